#include "libs/zurorezor/SeleAlgor.h"
#include "libs/zurorezor/TextTables.h"
#include "libs/zurorezor/ZurorezorFile.h"

#include "tests/libs/zurorezor/ZuroTestSupport.h"

#include "platform/base/Paths.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

namespace {

struct Starter : zuro::OwnedLists {
    zuro::ZurorezorLists lists() { return view(); }
    std::string tables() const { return dv::JoinPath(dv::InstalledDataFolder(), "zurorezor").str(); }
};

std::string fileText(const std::string& path)
{
    const zurotest::Bytes b = zurotest::readBytes(path);
    return std::string(b.begin(), b.end());
}

} // namespace

TEST(ZuroStarterDatabase, RegeneratedFileHasTheShippedBytes)
{
    Starter s;
    CString error;
    ASSERT_TRUE(zuro::ImportStarterTables(s.tables().c_str(), s.lists(), &error)) << error.str();
    const std::string out = dv::testing::TestOutputFolder("zurorezor") + "/Dravoline.wrh";
    ASSERT_TRUE(zuro::ZurorezorFile::WriteTo(out.c_str(), s.lists()));
    const zurotest::Bytes shipped = zurotest::readBytes(dv::JoinPath(dv::InstalledDataFolder(), "Dravoline.wrh").str());
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(zurotest::readBytes(out), shipped) << "run scripts/make-zurorezor.sh";
}

TEST(ZuroStarterDatabase, TablesAreInTheirExportedForm)
{
    // Exporting what was imported gives the tables back byte for byte: CR LF, tabs, "%g" values
    // (at most six significant digits) and names the import keeps whole.
    Starter s;
    CString error;
    ASSERT_TRUE(zuro::ImportStarterTables(s.tables().c_str(), s.lists(), &error)) << error.str();
    const std::string dir = s.tables() + "/";
    EXPECT_EQ(zuro::ExportText(s.conductors).str(), fileText(dir + "conductors.txt"));
    EXPECT_EQ(zuro::ExportText(s.capacitors).str(), fileText(dir + "capacitors.txt"));
    EXPECT_EQ(zuro::ExportText(s.diodes).str(), fileText(dir + "diodes.txt"));
    EXPECT_EQ(zuro::ExportText(s.mosfets).str(), fileText(dir + "mosfets.txt"));
    EXPECT_EQ(zuro::ExportText(s.cores).str(), fileText(dir + "cores.txt"));
    EXPECT_EQ(zuro::ExportText(s.materials).str(), fileText(dir + "materials.txt"));
}

TEST(ZuroStarterDatabase, SelectorFindsPartsWithoutDefaults)
{
    const zurotest::Bytes shipped = zurotest::readBytes(dv::JoinPath(dv::InstalledDataFolder(), "Dravoline.wrh").str());
    zurotest::PrivateFolders folders("starter");
    zurotest::writeBytes(folders.shippedFile(), shipped);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CSeleAlgor s;
    CString msg;
    // At least five MOSFETs and five diodes have every value, so automatic lists are never empty
    // for ratings they cover.
    s.m_MosfetV = 1;
    s.m_MosfetI = 1;
    ASSERT_EQ(s.SelectMosfets(0, "", &msg), 1);
    EXPECT_GE(s.m_MosfetCandidates.GetCount(), 5);
    s.m_Diode[0].V = 1;
    s.m_Diode[0].I = 1;
    ASSERT_EQ(s.SelectDiodes(0, "", 1, &msg), 1);
    EXPECT_GE(s.m_DiodeCandidates[0].GetCount(), 5);
    // A 400 V PFC stage and a 48 V buck find their switches without the default part.
    s.m_MosfetV = 400;
    s.m_MosfetI = 10;
    ASSERT_EQ(s.SelectMosfets(0, "", &msg), 1);
    EXPECT_NE(s.m_MosfetCandidates.getMosfetPtr(0)->Name, "IPA50R280CE");
    s.m_Diode[0].V = 400;
    s.m_Diode[0].I = 5;
    ASSERT_EQ(s.SelectDiodes(0, "", 1, &msg), 1);
    EXPECT_NE(s.m_DiodeCandidates[0].getDiodePtr(0)->Name, "RURG3020CC");
    EXPECT_TRUE(boxes.log.empty());
    s.m_Fsw = 100000;
    ASSERT_EQ(s.SelectCoreMaterial(&msg), 1);
    EXPECT_EQ(s.m_MaterialName, "3C90");
    s.m_CapV = 48;
    s.m_CapC = 100e-6;
    s.m_CapI = 1;
    ASSERT_EQ(s.SelectCapacitor(0, "", 1, &msg), 1) << msg.str();
    s.m_LIrms = 3;
    ASSERT_EQ(s.SelectConductor(&msg), 1) << msg.str();
    s.m_CoreL = 100e-6;
    s.m_CoreIpk = 5;
    s.m_CoreBmax = 0.25;
    s.m_CoreCuArea = 0.5e-6;
    ASSERT_EQ(s.SelectCoreGeometry(&msg), 1) << msg.str();
}
