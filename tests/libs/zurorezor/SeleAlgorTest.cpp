#include "libs/zurorezor/KindList.h"
#include "libs/zurorezor/SeleAlgor.h"
#include "libs/zurorezor/ZurorezorFile.h"

#include "tests/libs/zurorezor/ZuroTestSupport.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A selector whose database is what the test puts in its lists.
struct Selector : CSeleAlgor {
    Selector() { m_ZurorezorLoaded = 1; }
};

struct Boxes {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& e : boxes.log) t.push_back(e.text.str());
        return t;
    }
};

// Records what the selector asked and answers with a scripted number (or "continue").
struct FakeQuestion : zuro::ParallelCapsQuestion {
    struct Asked {
        int mode, proposed;
        double one, required;
    };
    std::vector<Asked> asked;
    int answer = 0; // 0: continue
    bool Ask(int mode, int proposed, double one, double required, int& number) override
    {
        asked.push_back({mode, proposed, one, required});
        if (answer == 0) return false;
        number = answer;
        return true;
    }
};

void addMosfet(CMosfetLst& l, const char* name, double Vdss, double Id, double Rds_on = 0.1)
{
    l.AddMosfet(name, Rds_on, 1e-8, 2e-9, 3e-9, 5, 1, 1, 2, 10, Vdss, Id);
}

} // namespace

TEST(ZuroSelectorMosfets, RatingsAtExactlyTheMarginPassAndTiesGoToTheSmallerCurrent)
{
    Selector s;
    s.m_MosfetV = 100;
    s.m_MosfetI = 10;
    addMosfet(s.m_MosfetLst, "big", 1.3 * 100, 40);
    addMosfet(s.m_MosfetLst, "low", 1.3 * 100 - 1e-9, 40);
    addMosfet(s.m_MosfetLst, "exact", 1.3 * 100, 1.3 * 10);
    CString msg;
    ASSERT_EQ(s.SelectMosfet(0, "", &msg), 1);
    EXPECT_EQ(s.m_MosfetName, "exact");
    EXPECT_EQ(s.m_Vdd, 10);
    ASSERT_EQ(s.SelectMosfets(0, "", &msg), 1);
    ASSERT_EQ(s.m_MosfetCandidates.GetCount(), 2);
    EXPECT_EQ(s.m_MosfetCandidates.getMosfetPtr(0)->Name, "exact");
    EXPECT_EQ(s.m_MosfetCandidates.getMosfetPtr(1)->Name, "big");
}

TEST(ZuroSelectorMosfets, UnknownValuesOnlyByNameWithBothWarnings)
{
    Boxes b;
    Selector s;
    s.m_MosfetV = 400;
    s.m_MosfetI = 10;
    s.m_MosfetLst.AddMosfet("unknown", 0.1, -1, 1e-9, 1e-9, 5, 1, 1, 1, 10, 650, 20);
    CString msg;
    EXPECT_EQ(s.SelectMosfet(0, "", &msg), 0);
    EXPECT_EQ(msg, "It wasn't possible to find a mosfet in the database, with the specified conditions");
    // Candidates: the list has a device, none fits automatically: the default part.
    ASSERT_EQ(s.SelectMosfets(0, "", &msg), 1);
    ASSERT_EQ(s.m_MosfetCandidates.GetCount(), 1);
    const CMosfet& d = *s.m_MosfetCandidates.getMosfetPtr(0);
    EXPECT_EQ(d.Name, "NMOS_default");
    EXPECT_EQ(d.Vdss, 1.3 * 400);
    EXPECT_EQ(d.Id, 1.3 * 10);
    EXPECT_EQ(b.texts(), std::vector<std::string>{"It wasn't possible to find a suitable mosfet in the zurorezor, so a default mosfet has been taken"});

    s.m_MosfetV = 600;
    s.m_MosfetI = 20;
    ASSERT_EQ(s.SelectMosfets(1, "unknown", &msg), 1);
    EXPECT_EQ(s.m_MosfetCandidates.GetCount(), 0);
    EXPECT_EQ(s.m_Qg, -1);
    EXPECT_EQ(b.texts().size(), 3u);
    EXPECT_EQ(b.texts()[1], "The selected MOSFET can not withstand the required current, anyway calculations will not be stopped.");
    EXPECT_EQ(b.texts()[2],
              "The selected MOSFET can not withstand the required drain-source voltage, anyway calculations will not be stopped.");
    EXPECT_EQ(s.SelectMosfet(1, "Unknown", &msg), 0);
}

TEST(ZuroSelectorMosfets, EmptyListNeverGivesTheDefault)
{
    Boxes b;
    Selector s;
    CString msg;
    EXPECT_EQ(s.SelectMosfets(0, "", &msg), 0);
    EXPECT_EQ(msg, "The data base of the mosfets is empty");
    EXPECT_EQ(s.m_MosfetCandidates.GetCount(), 0);
    EXPECT_TRUE(b.texts().empty());
}

TEST(ZuroSelectorDiodes, CandidatesWarningsAndDefault)
{
    Boxes b;
    Selector s;
    s.m_Diode[1].V = 100;
    s.m_Diode[1].I = 10;
    s.m_DiodeLst.AddDiode("noQrr", 0.5, 0.01, 1, 1e-8, -1, 5e-8, 30, 200);
    s.m_DiodeLst.AddDiode("big", 0.5, 0.01, 1, 1e-8, 1e-7, 5e-8, 60, 600);
    s.m_DiodeLst.AddDiode("small", 0.5, 0.01, 1, 1e-8, 1e-7, 5e-8, 30, 200);
    CString msg;
    ASSERT_EQ(s.SelectDiodes(0, "", 2, &msg), 1);
    ASSERT_EQ(s.m_DiodeCandidates[1].GetCount(), 2);
    EXPECT_EQ(s.m_DiodeCandidates[1].getDiodePtr(0)->Name, "small");
    EXPECT_EQ(s.m_DiodeCandidates[1].getDiodePtr(1)->Name, "big");

    s.m_Diode[1].V = 1000;
    s.m_Diode[1].I = 100;
    ASSERT_EQ(s.SelectDiodes(1, "noQrr", 2, &msg), 1);
    EXPECT_EQ(s.m_Diode[1].Name, "noQrr");
    EXPECT_EQ(s.m_Diode[1].Qrr, -1);
    ASSERT_EQ(s.SelectDiodes(0, "", 2, &msg), 1);
    EXPECT_EQ(s.m_DiodeCandidates[1].getDiodePtr(0)->Name, "Ultrafast_default");
    EXPECT_EQ(s.m_DiodeCandidates[1].getDiodePtr(0)->Vrrm, 1.3 * 1000);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{
                             "The selected DIODE2 can not withstand the required voltage, anyway calculations will not be stopped.",
                             "The selected DIODE2 can not withstand the required current, anyway calculations will not be stopped.",
                             "It wasn't possible to find a suitable diode in the zurorezor, so a default diode has been taken"}));
    // Position 4 is taken by name without a warning.
    s.m_Diode[3] = s.m_Diode[1];
    ASSERT_EQ(s.SelectDiodes(1, "big", 4, &msg), 1);
    EXPECT_EQ(b.texts().size(), 3u);
}

TEST(ZuroSelectorCapacitors, AutomaticSearchesMoreInParallel)
{
    Selector s;
    s.m_CapV = 100;
    s.m_CapC = 1e-3;
    s.m_CapI = 2;
    s.m_CapacitorLst.AddCapacitor("C470", 200, 470e-6, 1, 0.05);
    CString msg;
    ASSERT_EQ(s.SelectCapacitor(0, "", 1, &msg), 1);
    EXPECT_EQ(s.m_CapName, "C470");
    EXPECT_EQ(s.m_CapParallel, 3);
    EXPECT_EQ(s.m_CapESR, 0.05);

    Selector low;
    low.m_CapV = 100;
    low.m_CapC = 1e-3;
    low.m_CapI = 2;
    low.m_CapacitorLst.AddCapacitor("V63", 63, 470e-6, 1, 0.05);
    low.m_CapacitorLst.AddCapacitor("V100", 100, 220e-6, 1, 0.05);
    EXPECT_EQ(low.SelectCapacitor(0, "", 1, &msg), 0);
    EXPECT_EQ(msg, "It wasn't possible to find an appropriate set of capacitors fulfilling the specified conditions");
}

TEST(ZuroSelectorCapacitors, ByNameAsksAboutTheNumberInParallel)
{
    Boxes b;
    Selector s;
    FakeQuestion q;
    s.SetParallelCapsQuestion(&q);
    s.m_CapV = 100;
    s.m_CapC = 1e-3;
    s.m_CapI = 2;
    s.m_CapacitorLst.AddCapacitor("C470", 63, 470e-6, 1, 0.05);
    CString msg;
    // Four where three are needed: asked although the capacitance is enough; then the current
    // (4 A for 2.6 A) is fine.
    ASSERT_EQ(s.SelectCapacitor(1, "C470", 4, &msg), 1);
    ASSERT_EQ(q.asked.size(), 1u);
    EXPECT_EQ(q.asked[0].mode, 0);
    EXPECT_EQ(q.asked[0].proposed, 4);
    EXPECT_EQ(q.asked[0].one, 470e-6);
    EXPECT_EQ(q.asked[0].required, 1.3 * 1e-3);
    EXPECT_EQ(s.m_CapParallel, 4);
    EXPECT_EQ(b.texts(), std::vector<std::string>{
                             "The selected CAPACITOR can not withstand the required voltage, anyway calculations will not be stopped."});
    // Two: too little capacitance and current; the answer 2 for the first question stands for the second.
    q.asked.clear();
    q.answer = 2;
    ASSERT_EQ(s.SelectCapacitor(1, "C470", 2, &msg), 1);
    ASSERT_EQ(q.asked.size(), 2u);
    EXPECT_EQ(q.asked[1].mode, 1);
    EXPECT_EQ(q.asked[1].one, 1);
    EXPECT_EQ(q.asked[1].required, 1.3 * 2);
    // Three: nothing to ask.
    q.asked.clear();
    ASSERT_EQ(s.SelectCapacitor(1, "C470", 3, &msg), 1);
    EXPECT_TRUE(q.asked.empty());
    EXPECT_EQ(s.SelectCapacitor(1, "c470", 3, &msg), 0);
    EXPECT_EQ(msg, "It wasn't possible to find a capacitor in the database, with the specified conditions");
}

TEST(ZuroSelectorCapacitors, SnubberTotals)
{
    Selector s;
    s.m_SnubV = 300;
    s.m_SnubC = 2.5e-9;
    s.m_SnubI = 0.1;
    s.m_CapacitorLst.AddCapacitor("C1n", 630, 1e-9, 1, 0.2);
    CString msg;
    // 1.3 × 2.5 nF = 3.25 nF: four in parallel, although three already give the bare 2.5 nF.
    ASSERT_EQ(s.SelectSnubberCapacitor(0, "", 1, &msg), 1);
    EXPECT_EQ(s.m_SnubParallel, 4);
    EXPECT_DOUBLE_EQ(s.m_SnubCtotal, 4e-9);
    EXPECT_DOUBLE_EQ(s.m_SnubESReq, 0.05);
}

TEST(ZuroSelectorForward, TurnsRatiosFromTheFirstMosfetThatAllowsThem)
{
    Selector s;
    for (double v : {650.0, 60.0, 150.0, 100.0}) addMosfet(s.m_MosfetLst, "m", v, 10);
    double n21 = 0, n31 = 0;
    CString msg;
    ASSERT_TRUE(s.Calcula_n21_n31_Forward(72, 36, 12, 0.75, 0.25, 1.1, &n21, &n31, &msg));
    // 650 V: D = 0.75, n21 = 12 / (0.75 · 36) = 4/9, raised to the limit 12 / (72 · 0.25) = 2/3;
    // y = 12 / (2/3 · 36) = 1/2, n31 = (1 − y) / (y · 1.1) = 10/11.
    EXPECT_DOUBLE_EQ(n21, 2.0 / 3);
    EXPECT_DOUBLE_EQ(n31, 10.0 / 11);
    Selector low;
    for (double v : {60.0, 100.0, 150.0}) addMosfet(low.m_MosfetLst, "m", v, 10);
    EXPECT_FALSE(low.Calcula_n21_n31_Forward(72, 36, 12, 0.75, 0.25, 1.1, &n21, &n31, &msg));
    EXPECT_EQ(msg, "n21 couldn't be calculated");
    EXPECT_EQ(CSeleAlgor::Calcula_n21(0, 5, 2), 1);
    EXPECT_EQ(CSeleAlgor::miround(2.5), 3);
    EXPECT_EQ(CSeleAlgor::miround(2.49), 2);
}

TEST(ZuroSelectorMagnetics, MaterialByFrequency)
{
    // A user's table names the materials by grade (any case); the starter table by class and band,
    // whose names the selector keeps as written. A name that only begins like a band is no match.
    const std::vector<const char*> grades = {"3F3", "3c94", "3C90"};
    const std::vector<const char*> starter = {"Ferrite_500kHz_0.37T", "Ferrite_400kHz", "ferrite_200KHZ_x"};
    const struct {
        std::vector<const char*> names;
        double fsw;
        const char* material; // null: none fits
    } cases[] = {
        {grades, 100000, "3C90"},
        {grades, 200000, "3C90"},
        {grades, 200001, "3C94"},
        {grades, 400000, "3C94"},
        {grades, 400001, "3F3"},
        {{"3F3"}, 100000, "3F3"},
        {starter, 200000, "ferrite_200KHZ_x"},
        {starter, 200001, "Ferrite_400kHz"},
        {starter, 400001, "Ferrite_500kHz_0.37T"},
        {{"Ferrite_200kHzX", "Ferrite_400kHz"}, 100000, "Ferrite_400kHz"},
        {{"N87"}, 100000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.names.front()) + " at " + std::to_string(c.fsw));
        Selector s;
        for (const char* name : c.names) s.m_FerromagLst.AddFerromag(name, 0.38, 2300, 1, 1, 1);
        s.m_Fsw = c.fsw;
        CString msg;
        if (!c.material) {
            EXPECT_EQ(s.SelectCoreMaterial(&msg), 0);
            EXPECT_EQ(msg, "It wasn't possible to find a core material fulfilling the specified conditions");
            continue;
        }
        ASSERT_EQ(s.SelectCoreMaterial(&msg), 1);
        EXPECT_EQ(s.m_MaterialName, c.material);
        // A grade is taken in capitals in the selector's own list.
        if (c.names == grades) {
            EXPECT_EQ(s.m_FerromagLst.getFerromagPtr(1)->Name, "3C94");
        }
    }
}

namespace {

// An inductor of 7 turns at 6.8/7 of Bmax: L · I / (Ae · Bmax) = 6.8 rounds to 7. The conductor
// area and the window are binary fractions, so the fill is exactly 700 · area / Wa.
struct InductorCase : Selector {
    InductorCase()
    {
        m_muini = 2000;
        m_CoreBmax = 0.25;
        m_CoreIpk = 4;
        m_CoreL = 6.8 * 1e-4 * 0.25 / 4; // Ae 1e-4
        m_CoreCuArea = std::ldexp(1.0, -20);
    }
    void addCore(const char* name, double Wa, double Ae = 1e-4) { m_CoreLst.AddCore(name, Ae, Wa, 0.05, 500, 5e-6, 0.05, 0.01); }
};

} // namespace

TEST(ZuroSelectorMagnetics, InductorCoreFillAndFluxBounds)
{
    CString msg;
    InductorCase at70;
    at70.addCore("at70", 10 * std::ldexp(1.0, -20));
    ASSERT_EQ(at70.SelectCoreGeometry(&msg), 1);
    EXPECT_EQ(at70.m_CoreFill, 70);
    EXPECT_EQ(at70.m_CoreN, 7);
    EXPECT_NEAR(at70.m_CoreLgap, at70.m_CoreL, 1e-12); // the gap restores the inductance

    InductorCase above;
    above.addCore("above", 700 * std::ldexp(1.0, -20) / 70.0001);
    EXPECT_EQ(above.SelectCoreGeometry(&msg), 0);
    EXPECT_EQ(msg, "It wasn't possible to find a core geometry in the database, with the specified conditions");

    // 7.4 rounds to 7: the flux density is above Bmax.
    InductorCase over;
    over.m_CoreL = 7.4 * 1e-4 * 0.25 / 4;
    over.addCore("over", 1);
    EXPECT_EQ(over.SelectCoreGeometry(&msg), 0);

    // 0.4 rounds to no turn at all: the core fails, nothing is divided by zero.
    InductorCase none;
    none.m_CoreL = 0.4 * 1e-4 * 0.25 / 4;
    none.addCore("none", 1);
    EXPECT_EQ(none.SelectCoreGeometry(&msg), 0);

    Selector noMaterial;
    EXPECT_EQ(noMaterial.SelectCoreGeometry(&msg), 0);
    EXPECT_EQ(msg, "Core geometry cannot be calculated because core material hasn't be calculated as yet");
}

TEST(ZuroSelectorMagnetics, InductorCoreAtExactlyBmaxFails)
{
    // L · I / (Ae · Bmax) = 8 exactly, with binary values throughout: B equals Bmax.
    InductorCase s;
    s.m_muini = 1;
    s.m_CoreBmax = 0.25;
    s.m_CoreIpk = 4;
    const double Ae = std::ldexp(1.0, -13);
    s.m_CoreL = 8 * Ae * 0.25 / 4;
    s.m_CoreLst.AddCore("exact", Ae, 1, 0.0625, 1024, 1e-6, 0.05, 0.01);
    CString msg;
    EXPECT_EQ(s.SelectCoreGeometry(&msg), 0);
    s.m_CoreBmax = 0.2500001;
    EXPECT_EQ(s.SelectCoreGeometry(&msg), 1);
}

TEST(ZuroSelectorMagnetics, ConductorCurrentDensityWithSkinDepth)
{
    CString msg;
    const double pi12 = 3.141592653589;
    // At 200 kHz the skin depth is 0.07206 / sqrt(200000) = 0.161131 mm: a 0.3 mm strand carries
    // current in its whole section (k = 1).
    Selector s;
    s.m_Fsw = 200000;
    s.m_ConductorLst.AddConductor("s03", 1, 0.3e-3, 0.35e-3);
    const double area03 = pi12 * 0.3 * 0.3 / 4; // mm²
    s.m_LIrms = 5 * area03;                  // exactly the limit: fails
    EXPECT_EQ(s.SelectConductor(&msg), 0);
    EXPECT_EQ(msg, "It wasn't possible to find a conductor in the database, with the specified conditions");
    s.m_LIrms = 4.99 * area03;
    ASSERT_EQ(s.SelectConductor(&msg), 1);
    EXPECT_EQ(s.m_CondName, "s03");

    // A 0.5 mm strand carries current in a ring: k = 0.25 / (0.25 − (0.5 − 0.322262)²) = 1.144640,
    // so 4.5 A/mm² on its section is 5.15 A/mm² in the ring.
    Selector t;
    t.m_Fsw = 200000;
    t.m_ConductorLst.AddConductor("s05", 1, 0.5e-3, 0.55e-3);
    t.m_Winding[1].I = 4.5 * pi12 * 0.25 / 4;
    EXPECT_EQ(t.SelectConductor_2_delTrafo(&msg), 0);
    t.m_Winding[1].I = 4.3 * pi12 * 0.25 / 4; // 4.92 A/mm² in the ring
    ASSERT_EQ(t.SelectConductor_2_delTrafo(&msg), 1);
    EXPECT_EQ(t.m_Winding[1].D_ext, 0.55e-3);
    EXPECT_TRUE(t.m_Winding[0].Name.IsEmpty());
}

TEST(ZuroSelectorMagnetics, ForwardTransformerCountsTheCoreVolume)
{
    // A 100 W, 100 kHz forward converter, 48 V to 12 V with n = 0.5, on a ferrite of
    // 54 kW/m³ · f[kHz]^1.46 · B^2.75 (80 kW/m³ at 100 kHz and 100 mT): per cubic metre the loss
    // is far above the power, per core volume (2.99 cm³) it is a fraction of a watt.
    Selector s;
    s.m_muini = 2300;
    s.m_Kc = 54090;
    s.m_alfa = 1.46;
    s.m_beta = 2.75;
    s.m_Fsw = s.m_FwFsw = 100000;
    s.m_Temp = 100;
    s.m_TrBmax = 0.2;
    s.m_TrRatio = s.m_FwRatio = 0.5;
    s.m_Trn31 = s.m_Fwn31 = 1;
    s.m_TrVo = 12;
    s.m_TrVin = 48;
    s.m_TrPo = 100;
    s.m_TrT = 1e-5;
    s.m_TrA1 = s.m_FwA1 = 0.3e-6;
    s.m_TrA2 = s.m_FwA2 = 1e-6;
    s.m_FwD1 = s.m_FwD2 = 0.2e-3;
    s.m_Fwn_c1 = 10;
    s.m_Fwn_c2 = 60;
    s.m_Winding[0].I = 2.5;
    s.m_Winding[1].I = 8;
    s.m_CoreLst.AddCore("E25/13/7", 5.2e-5, 6.1e-5, 0.0575, 1105.77, 2.99e-6, 0.048, 0.01);
    CString msg;
    ASSERT_EQ(s.SelectCoreGeometry_delTrafo_Forward(&msg), 1) << msg.str();
    EXPECT_EQ(s.m_TrCoreName, "E25/13/7");
    const int N = s.m_FwN1;
    EXPECT_GT(N, 0);
    EXPECT_LE(s.m_FwFill, 70);
    EXPECT_LE(12 * 1e-5 / (0.5 * N * 5.2e-5), 0.2); // the flux swing
    EXPECT_EQ(s.m_FwN2, CSeleAlgor::miround(N * 0.5));
    EXPECT_EQ(s.m_FwN3, N);

    // No output power: the magnetizing test never ends by itself; the window does.
    s.m_TrPo = 0;
    EXPECT_EQ(s.SelectCoreGeometry_delTrafo_Forward(&msg), 0);
    EXPECT_EQ(msg, "It wasn't possible to find a transformer core geometry in the database, with the specified conditions");
}

TEST(ZuroSelectorLoading, AFailedLoadIsRetriedAndAGoodOneKept)
{
    zurotest::PrivateFolders folders("selector");
    Boxes b;
    CSeleAlgor s;
    CString msg = "untouched";
    EXPECT_EQ(s.SelectMosfets(0, "", &msg), 0);
    EXPECT_EQ(msg, "untouched");
    ASSERT_EQ(b.texts().size(), 2u);
    EXPECT_EQ(b.texts()[1], "Dravoline.wrh file (the zurorezor) couldn't be loaded.\nThis file should be saved in the same folder as the executer.");
    EXPECT_EQ(s.m_ZurorezorLoaded, 0);

    CMosfetLst m;
    addMosfet(m, "M", 650, 20);
    CConductorLst c;
    CCapacitorLst k;
    CDiodeLst d;
    CCoreLst g;
    CFerromagLst f;
    ASSERT_EQ(zuro::ZurorezorFile::Save({&c, &k, &d, &m, &g, &f}), 1);
    ASSERT_EQ(s.SelectMosfets(0, "", &msg), 1);
    EXPECT_EQ(s.m_MosfetCandidates.getMosfetPtr(0)->Name, "M");
    std::filesystem::remove(folders.userFile());
    ASSERT_EQ(s.SelectMosfets(0, "", &msg), 1);
    EXPECT_EQ(b.texts().size(), 2u);
}

// A device typed into the device form with nothing but its ratings keeps its other values "not
// given"; the automatic choice passes it by, although its ratings fit best (the lowest).
TEST(ZuroSelectorMosfets, ADeviceTypedWithOnlyItsRatingsIsNeverChosenAutomatically)
{
    Boxes b;
    Selector s;
    s.m_MosfetV = 100;
    s.m_MosfetI = 5;
    zuro::ViewOf(s.m_MosfetLst)->Append("ZeroFET", {"650", "20"});
    addMosfet(s.m_MosfetLst, "full", 800, 30);
    s.m_Diode[0].V = 100;
    s.m_Diode[0].I = 5;
    zuro::ViewOf(s.m_DiodeLst)->Append("ZeroDiode", {"", "", "", "", "", "", "20", "600"});
    s.m_DiodeLst.AddDiode("fullDiode", 0.9, 0.04, 2, 5e-8, 1e-7, 5e-8, 30, 800);
    CString msg;
    ASSERT_EQ(s.SelectMosfets(0, "", &msg), 1);
    ASSERT_EQ(s.m_MosfetCandidates.GetCount(), 1);
    EXPECT_EQ(s.m_MosfetCandidates.getMosfetPtr(0)->Name, "full");
    ASSERT_EQ(s.SelectDiodes(0, "", 1, &msg), 1);
    ASSERT_EQ(s.m_DiodeCandidates[0].GetCount(), 1);
    EXPECT_EQ(s.m_DiodeCandidates[0].getDiodePtr(0)->Name, "fullDiode");
    EXPECT_TRUE(b.texts().empty());
}
