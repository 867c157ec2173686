#include "libs/zurorezor/SeleAlgor.h"
#include "libs/zurorezor/TextTables.h"
#include "libs/zurorezor/ZurorezorFile.h"

#include "tests/libs/zurorezor/ZuroTestSupport.h"

#include "platform/base/Paths.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

namespace {

struct Starter : zuro::OwnedLists {
    zuro::ZurorezorLists lists() { return view(); }
    std::string tables() const { return dv::JoinPath(dv::InstalledDataFolder(), "zurorezor").str(); }
};

// A rating written in a name ("8.7" of "8.7mR") against the value it states, in the unit of the
// name's token (`scale` turns the SI value into it).
void expectRating(const std::string& text, double value, double scale, const std::string& name)
{
    EXPECT_NEAR(std::stod(text), value * scale, 1e-9 * std::fabs(value * scale)) << name;
}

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
    EXPECT_NE(s.m_MosfetCandidates.getMosfetPtr(0)->Name, CSeleAlgor::kDefaultMosfetName);
    s.m_Diode[0].V = 400;
    s.m_Diode[0].I = 5;
    ASSERT_EQ(s.SelectDiodes(0, "", 1, &msg), 1);
    EXPECT_NE(s.m_DiodeCandidates[0].getDiodePtr(0)->Name, CSeleAlgor::kDefaultDiodeName);
    EXPECT_TRUE(boxes.log.empty());
    s.m_Fsw = 100000;
    ASSERT_EQ(s.SelectCoreMaterial(&msg), 1);
    EXPECT_EQ(s.m_MaterialName, "Ferrite_200kHz_0.38T");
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

// The starter parts claim no product: each name is a class word of a fixed list followed by its
// ratings, and every rating is the value its row holds. Core geometries and wires go by their
// standard forms, an AWG wire with the diameter of the gauge's definition.
TEST(ZuroStarterDatabase, EveryNameStatesItsClassAndRatings)
{
    Starter s;
    CString error;
    ASSERT_TRUE(zuro::ImportStarterTables(s.tables().c_str(), s.lists(), &error)) << error.str();
    std::set<std::string> names;
    const auto fresh = [&names](const std::string& name) { EXPECT_TRUE(names.insert(name).second) << name; };
    std::smatch m;

    ASSERT_GT(s.mosfets.GetCount(), 0);
    const std::regex mosfet(R"(NMOS_([0-9.]+)V_([0-9.]+)A_([0-9.]+)mR)");
    for (int i = 0; i < s.mosfets.GetCount(); ++i) {
        const CMosfet& d = *s.mosfets.Get(i);
        const std::string name = d.Name.str();
        fresh(name);
        ASSERT_TRUE(std::regex_match(name, m, mosfet)) << name;
        expectRating(m[1], d.Vdss, 1, name);
        expectRating(m[2], d.Id, 1, name);
        expectRating(m[3], d.Rds_on, 1e3, name);
    }

    ASSERT_GT(s.diodes.GetCount(), 0);
    // A Schottky diode has no reverse recovery to state; an ultrafast one states its trr.
    const std::regex diode(R"((Schottky|SiC-Schottky|Ultrafast)_([0-9.]+)V_([0-9.]+)A(_([0-9.]+)ns)?)");
    for (int i = 0; i < s.diodes.GetCount(); ++i) {
        const CDiode& d = *s.diodes.Get(i);
        const std::string name = d.Name.str();
        fresh(name);
        ASSERT_TRUE(std::regex_match(name, m, diode)) << name;
        expectRating(m[2], d.Vrrm, 1, name);
        expectRating(m[3], d.Ifav, 1, name);
        EXPECT_EQ(m[1] == "Ultrafast", m[4].matched) << name;
        if (m[4].matched) expectRating(m[5], d.trr, 1e9, name);
    }

    ASSERT_GT(s.capacitors.GetCount(), 0);
    const std::regex capacitor(R"((Al-el|Polymer|Film|Ceramic)_([0-9.]+)([pnu])_([0-9.]+)V)");
    for (int i = 0; i < s.capacitors.GetCount(); ++i) {
        const CCapacitor& c = *s.capacitors.Get(i);
        const std::string name = c.Name.str();
        fresh(name);
        ASSERT_TRUE(std::regex_match(name, m, capacitor)) << name;
        const double scale = m[3] == "p" ? 1e12 : m[3] == "n" ? 1e9 : 1e6;
        expectRating(m[2], c.Cr, scale, name);
        expectRating(m[4], c.Vr, 1, name);
    }

    ASSERT_GT(s.materials.GetCount(), 0);
    const std::regex material(R"(Ferrite_([0-9]+)kHz_([0-9.]+)T)");
    for (int i = 0; i < s.materials.GetCount(); ++i) {
        const CFerromag& f = *s.materials.Get(i);
        const std::string name = f.Name.str();
        fresh(name);
        ASSERT_TRUE(std::regex_match(name, m, material)) << name;
        expectRating(m[2], f.Bsat, 1, name);
    }

    ASSERT_GT(s.cores.GetCount(), 0);
    const std::regex core(R"(E[0-9]+/[0-9]+/[0-9]+|ETD[0-9]+|PQ[0-9]+/[0-9]+|RM[0-9]+)");
    for (int i = 0; i < s.cores.GetCount(); ++i) {
        const std::string name = s.cores.Get(i)->Name.str();
        fresh(name);
        EXPECT_TRUE(std::regex_match(name, core)) << name;
    }

    ASSERT_GT(s.conductors.GetCount(), 0);
    const std::regex awg(R"(AWG([0-9]+))"), litz(R"(Litz([0-9]+)x([0-9.]+))");
    for (int i = 0; i < s.conductors.GetCount(); ++i) {
        const CConductor& c = *s.conductors.Get(i);
        const std::string name = c.Name.str();
        fresh(name);
        if (std::regex_match(name, m, awg)) {
            // d = 0.127 mm · 92^((36 − n)/39), to the micrometre.
            const double d = std::round(0.127 * std::pow(92.0, (36 - std::stoi(m[1])) / 39.0) * 1000) / 1000;
            EXPECT_EQ(c.n_c, 1) << name;
            EXPECT_NEAR(c.D, d * 1e-3, 1e-12) << name;
        } else {
            ASSERT_TRUE(std::regex_match(name, m, litz)) << name;
            expectRating(m[1], c.n_c, 1, name);
            expectRating(m[2], c.D, 1e3, name);
        }
    }
}

// The selector takes each starter ferrite for the band its name states.
TEST(ZuroStarterDatabase, EachFerriteServesTheBandItsNameStates)
{
    const zurotest::Bytes shipped = zurotest::readBytes(dv::JoinPath(dv::InstalledDataFolder(), "Dravoline.wrh").str());
    zurotest::PrivateFolders folders("starter-ferrites");
    zurotest::writeBytes(folders.shippedFile(), shipped);
    const struct {
        double fsw;
        const char* material;
    } cases[] = {{20000, "Ferrite_200kHz_0.38T"},  {200000, "Ferrite_200kHz_0.38T"}, {200001, "Ferrite_400kHz_0.38T"},
                 {400000, "Ferrite_400kHz_0.38T"}, {400001, "Ferrite_500kHz_0.37T"}};
    for (const auto& c : cases) {
        CSeleAlgor s;
        s.m_Fsw = c.fsw;
        CString msg;
        ASSERT_EQ(s.SelectCoreMaterial(&msg), 1) << msg.str();
        EXPECT_EQ(s.m_MaterialName, c.material) << c.fsw;
    }
}
