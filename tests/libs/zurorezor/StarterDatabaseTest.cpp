#include "libs/zurorezor/KindList.h"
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
    std::set<std::string> seen;
    // Every name of the list is one of its own, follows the rule, and agrees with its row.
    const auto expectNames = [&seen](const auto& list, const char* rule, auto agrees) {
        ASSERT_GT(list.GetCount(), 0);
        const std::regex pattern(rule);
        for (int i = 0; i < list.GetCount(); ++i) {
            const auto& row = *list.Get(i);
            const std::string name = row.Name.str();
            EXPECT_TRUE(seen.insert(name).second) << name;
            std::smatch m;
            if (!std::regex_match(name, m, pattern)) {
                ADD_FAILURE() << name << " is not " << rule;
                continue;
            }
            agrees(row, m, name);
        }
    };
    expectNames(s.mosfets, R"(NMOS_([0-9.]+)V_([0-9.]+)A_([0-9.]+)mR)",
                [](const CMosfet& d, const std::smatch& m, const std::string& name) {
                    expectRating(m[1], d.Vdss, 1, name);
                    expectRating(m[2], d.Id, 1, name);
                    expectRating(m[3], d.Rds_on, 1e3, name);
                });
    // A Schottky diode has no reverse recovery to state; an ultrafast one states its trr.
    expectNames(s.diodes, R"((Schottky|SiC-Schottky|Ultrafast)_([0-9.]+)V_([0-9.]+)A(_([0-9.]+)ns)?)",
                [](const CDiode& d, const std::smatch& m, const std::string& name) {
                    expectRating(m[2], d.Vrrm, 1, name);
                    expectRating(m[3], d.Ifav, 1, name);
                    EXPECT_EQ(m[1] == "Ultrafast", m[4].matched) << name;
                    if (m[4].matched) expectRating(m[5], d.trr, 1e9, name);
                });
    expectNames(s.capacitors, R"((Al-el|Polymer|Film|Ceramic)_([0-9.]+)([pnu])_([0-9.]+)V)",
                [](const CCapacitor& c, const std::smatch& m, const std::string& name) {
                    expectRating(m[2], c.Cr, m[3] == "p" ? 1e12 : m[3] == "n" ? 1e9 : 1e6, name);
                    expectRating(m[4], c.Vr, 1, name);
                });
    expectNames(s.materials, R"(Ferrite_([0-9]+)kHz_([0-9.]+)T)",
                [](const CFerromag& f, const std::smatch& m, const std::string& name) { expectRating(m[2], f.Bsat, 1, name); });
    expectNames(s.cores, R"(E[0-9]+/[0-9]+/[0-9]+|ETD[0-9]+|PQ[0-9]+/[0-9]+|RM[0-9]+)",
                [](const CCore&, const std::smatch&, const std::string&) {});
    expectNames(s.conductors, R"(AWG([0-9]+)|Litz([0-9]+)x([0-9.]+))",
                [](const CConductor& c, const std::smatch& m, const std::string& name) {
                    if (m[1].matched) {
                        // d = 0.127 mm · 92^((36 − n)/39), to the micrometre.
                        const double d = std::round(0.127 * std::pow(92.0, (36 - std::stoi(m[1])) / 39.0) * 1000) / 1000;
                        EXPECT_EQ(c.n_c, 1) << name;
                        EXPECT_NEAR(c.D, d * 1e-3, 1e-12) << name;
                    } else {
                        expectRating(m[2], c.n_c, 1, name);
                        expectRating(m[3], c.D, 1e3, name);
                    }
                });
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

// Every shipped device opened for Modify and confirmed unchanged passes the form's checks: the
// ranges of the typed values hold every part of the starter database.
TEST(ZuroStarterDatabase, EveryDeviceFitsTheRangesOfTheForm)
{
    Starter s;
    CString error;
    ASSERT_TRUE(zuro::ImportStarterTables(s.tables().c_str(), s.lists(), &error)) << error.str();
    const std::unique_ptr<zuro::KindList> views[] = {zuro::ViewOf(s.conductors), zuro::ViewOf(s.capacitors),
                                                     zuro::ViewOf(s.diodes),     zuro::ViewOf(s.mosfets),
                                                     zuro::ViewOf(s.cores),      zuro::ViewOf(s.materials)};
    for (const auto& view : views) {
        ASSERT_GT(view->Count(), 0);
        for (int i = 0; i < view->Count(); ++i) {
            const zuro::TypedDeviceProblem problem = zuro::CheckTypedDevice(*view, view->Name(i), view->ValueTexts(i), false);
            EXPECT_TRUE(problem.ok()) << view->Name(i).str() << ": " << problem.message.str();
        }
    }
}
