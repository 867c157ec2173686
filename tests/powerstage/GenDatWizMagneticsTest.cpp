#include "tests/powerstage/GenDatWizFixture.h"

#include "plants/Plant.h"

#include <limits>

using namespace dv::testing;

namespace {

// Vin 36-72 V, Vo 12 V, Po 40-50 W: n 0.305556, L 215.253 µH, 200 kHz.
const Requirements kFlyback{12, 36, 72, 12, 40, 50};
// Vin 36-72 V, Vo 12 V, Po 90-100 W: n21 2/3, n31 10/11, L 18 µH, 200 kHz.
const Requirements kForward{32, 36, 72, 12, 90, 100};

// The flyback's peak primary current, written out: magnetizing ramp plus the currents that carry
// the power on both sides.
double FlybackIpk(double n, double Vo, double V, double P, double L, double Ts)
{
    return Vo * V * Ts / ((n * V + Vo) * 2 * L) + P * n / Vo + P / V;
}

const char* const kNoSnubber = "It wasn't possible to design the snubber with the specified conditions";

} // namespace

// With the coefficient 1.5 the clamp is at 1.5·(12/n + 72) = 166.909 V. The smallest resistance
// that keeps it is at 72 V and 50 W; from 4791.29 Ω the snubber takes two 8.2 kΩ resistors of 2 W
// (one 3.9 kΩ would dissipate 2.85 W): 107.424 V on the clamp, 24.39 nF. Worked with the design's
// own inductance as the inductance obtained.
TEST(GenDatWizFlyback, SnubberOfTheReferenceFlyback)
{
    Boxes b;
    auto w = Design(kFlyback);
    w->m_SnubCoef = 1.5;
    ASSERT_EQ(w->Calculate(), 1);
    const double n = ((12.0 / 36) / 3 + (12.0 / 72) * 3) / 2;
    const double L = w->m_L, Ts = 5e-6, fsw = 200000;
    EXPECT_NEAR(w->m_n, 0.305556, 5e-7);
    EXPECT_REL(L, 215.253e-6, 1e-5);
    EXPECT_REL(w->m_Vclamp, 1.5 * (12 / n + 72), 1e-12);
    EXPECT_REL(w->m_Vclamp, 166.909, 1e-6);
    const double Vr = 12 / n, Ipk = FlybackIpk(n, 12, 72, 50, L, Ts);
    const double a = 2 * (w->m_Vclamp - 72) - Vr;
    EXPECT_REL(w->m_Rsnub, (a * a - Vr * Vr) / (2 * Ipk * Ipk * (L / 100) * fsw), 1e-12);
    EXPECT_REL(w->m_Rsnub, 4791.29, 1e-6);

    w->m_LUser = w->m_L;
    b.boxes.log.clear();
    w->DesignSnubber();
    EXPECT_EQ(w->m_SnubRpar, 2);
    EXPECT_EQ(w->m_SnubRunit, 8200);
    EXPECT_EQ(w->m_SnubR, 4100);
    EXPECT_EQ(w->m_SnubPower, 2.0);
    EXPECT_REL(w->m_SnubC, 1 / (4100 * fsw * 0.05), 1e-12);
    EXPECT_REL(w->m_SnubC, 24.39e-9, 1e-4);
    const double Vc = w->m_Selector.m_SnubV;
    EXPECT_REL(Vc, 107.424, 1e-5);
    // The resistor burns what the leakage inductance (L/100) hands it each period, stretched by
    // the time the clamp needs to take the leakage current to zero.
    const double I36 = FlybackIpk(n, 12, 36, 50, L, Ts);
    const double leakagePower = 0.5 * (L / 100) * I36 * I36 * fsw * Vc / (Vc - 12 / n);
    EXPECT_REL(Vc * Vc / 4100, leakagePower, 1e-9);
    EXPECT_REL(leakagePower, 2.8146, 1e-4);
    EXPECT_EQ(w->m_Selector.m_SnubI, w->m_SnubPloss);
    EXPECT_GT(w->m_SnubPloss, 0);
    // No capacitor of this database stands 1.3·107 V: said, and the design goes on.
    EXPECT_EQ(b.texts(), (std::vector<std::string>{
                             "It wasn't possible to find an appropriate set of capacitors fulfilling the specified conditions"}));
}

// The flyback's windings, its inductor resistance (from the conductor chosen for the current, as
// for every topology) and the plant's turns ratio.
TEST(GenDatWizFlyback, WindingsAndPlant)
{
    Boxes b;
    auto w = Design(kFlyback);
    ASSERT_EQ(w->Calculate(), 1);
    const CSeleAlgor& s = w->m_Selector;
    EXPECT_EQ(s.m_CoreName, "E32/16/9");
    EXPECT_EQ(w->m_N1, static_cast<int>(s.m_CoreN));
    EXPECT_EQ(w->m_N2, static_cast<int>(s.m_CoreN * w->m_nFlyback + 0.5));
    EXPECT_EQ(s.m_TrLgap, s.m_CoreLgap);
    EXPECT_EQ(w->m_strCond, "Litz100x0.1");
    const double rho = (1 + 5 / (1 / 0.00393 + 5)) * 1.72e-8;
    const double strand = kPi * 0.1e-3 * 0.1e-3 / 4;
    EXPECT_REL(w->m_RL, s.m_CoreN * 60e-3 * rho / (strand * 100), 1e-12);
    EXPECT_EQ(w->m_strCond1, "Litz60x0.1");
    EXPECT_EQ(w->m_strCond2, "Litz200x0.1");
    EXPECT_REL(w->m_R1, w->m_N1 * 60e-3 * rho / (strand * 60), 1e-12);
    EXPECT_REL(w->m_R2, w->m_N2 * 60e-3 * rho / (strand * 200), 1e-12);
    EXPECT_REL(w->m_Cond1Area, kPi * 1.1e-3 * 1.1e-3 / 4, 1e-12);
    EXPECT_EQ(w->m_nPlant, w->m_nFlyback);
    ASSERT_TRUE(w->m_pPlant);
    EXPECT_EQ(w->m_pPlant->m_type, 12);
    EXPECT_EQ(w->m_pPlant->m_Nt, w->m_nFlyback);
}

TEST(GenDatWizFlyback, ClampVoltageOfTheLimit)
{
    CGenDatWiz w;
    w.m_Topology = 12;
    w.m_SnubCoef = 1.5;
    w.m_Vo = 12;
    w.m_nFlyback = 0.25;
    w.m_VinMin = 36;
    w.m_VinMax = 72;
    w.m_PoMin = 40;
    w.m_PoMax = 50;
    w.m_L = 100e-6;
    w.m_Ts = 5e-6;
    w.m_SwitchFreq = 200000;
    EXPECT_EQ(w.SnubberResistanceLimit(), 1);
    EXPECT_DOUBLE_EQ(w.m_Vclamp, 180); // (12/0.25 + 72)·1.5
    CGenDatWiz buck;
    buck.m_Vclamp = 7;
    EXPECT_EQ(buck.SnubberResistanceLimit(), 0);
    EXPECT_EQ(buck.m_Vclamp, 7);
}

// The largest standard value of which u in parallel, 5 % high, stay within the limit.
TEST(GenDatWizFlyback, StandardResistorValues)
{
    struct Case {
        double Rs;
        int parallel;
        double value;
    };
    const Case cases[] = {
        {1000, 1, 820},       // 1 kΩ·1.05 is over 1000 Ω
        {1050, 1, 1000},      // exactly 5 % over
        {4791.29, 1, 3900},   // 4.7 kΩ·1.05 = 4935 Ω
        {4791.29, 2, 8200},   //
        {540, 1, 510},        // 5.1 is among the mantissas
        {1e9, 1, 8.2e6},      // the largest value there is
        {1.05, 1, 1},         // the smallest
        {1.04, 1, 0},         // none
        {1.04, 2, 1.8},       //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rs << " / " << c.parallel);
        EXPECT_DOUBLE_EQ(CGenDatWiz::SnubberStandardValue(c.Rs, c.parallel), c.value);
    }
}

// A resistance limit that is not a positive number cannot give a snubber: said, nothing designed,
// and the design of the stage goes on.
TEST(GenDatWizFlyback, NoSnubberFromAnUnusableLimit)
{
    for (double Rs : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                      1e-12}) {
        SCOPED_TRACE(Rs);
        Boxes b;
        auto w = Design(kFlyback);
        ASSERT_EQ(w->Calculate(), 1);
        w->m_LUser = w->m_L;
        w->m_Rsnub = Rs;
        w->m_SnubR = w->m_SnubC = 0;
        b.boxes.log.clear();
        w->DesignSnubber();
        EXPECT_EQ(b.texts(), std::vector<std::string>{kNoSnubber});
        EXPECT_EQ(w->m_SnubR, 0);
        EXPECT_EQ(w->m_SnubC, 0);
    }
    // A coefficient of 1 puts the clamp at Vr + Vin_max: no resistance keeps it at 72 V.
    Boxes b;
    auto w = Design(kFlyback);
    w->m_SnubCoef = 1;
    EXPECT_EQ(w->Calculate(), 1);
    EXPECT_NEAR(w->m_Rsnub, 0, 1e-9);
    const std::vector<std::string> texts = b.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kNoSnubber), 1);
    EXPECT_TRUE(w->m_pPlant);
}

// Forward 36-72 V to 12 V, 100 W, with the design's inductance as the inductance obtained: E32/16/9
// with 18, 12 and 16 turns; the flux swing Vin_min·D·Ts/(N1·Ae) at D 0.5 and the magnetizing
// inductance μ0·μi·N1²·Ae/le.
TEST(GenDatWizForward, TransformerOfTheReferenceForward)
{
    Boxes b;
    auto w = Design(kForward);
    // This database has no wire for the 8.3 A output inductor: the transformer is designed from
    // what the design had reached.
    EXPECT_EQ(w->DesignPowerStage(), 0);
    CSeleAlgor& s = w->m_Selector;
    s.m_Fsw = w->m_SwitchFreq;
    CString message;
    ASSERT_EQ(s.SelectCoreMaterial(&message), 1);
    w->m_LUser = w->m_L;
    b.boxes.log.clear();
    ASSERT_EQ(w->DesignForwardTransformer(), 1);
    EXPECT_TRUE(b.texts().empty());

    // Primary: 100 W/36 V with the ripple ratio x = n·1.6667 A/8.3333 A: 2.77983 A.
    const double x = (2.0 / 3) * (0.5 * 12 * 5e-6 / 18e-6) / (100 / 12.0);
    EXPECT_REL(s.m_Winding[0].I, 100 / 36.0 * std::sqrt(1 + x * x / 12), 1e-12);
    EXPECT_REL(s.m_Winding[1].I, s.m_Winding[0].I * 1.5, 1e-12);
    EXPECT_EQ(w->m_strFwCond1, "Litz100x0.1");
    EXPECT_EQ(w->m_strFwCond2, "Litz200x0.1");
    EXPECT_EQ(s.m_Winding[2].Name, "AWG22");
    EXPECT_REL(w->m_FwA1, kPi * 1.4e-3 * 1.4e-3 / 4, 1e-12);
    EXPECT_REL(w->m_FwA2, kPi * 1.9e-3 * 1.9e-3 / 4, 1e-12);
    EXPECT_EQ(w->m_FwDext3, 0.7e-3);

    EXPECT_EQ(s.m_TrCoreName, "E32/16/9");
    EXPECT_EQ(w->m_FwN1, 18);
    EXPECT_EQ(w->m_FwN2, 12);
    EXPECT_EQ(w->m_FwN3, 16);
    EXPECT_NEAR(w->m_FwFill, 58.79, 5e-3);
    EXPECT_NEAR(36 * 0.5 * 5e-6 / (w->m_FwN1 * 83e-6), 0.060241, 1e-6);
    EXPECT_REL(w->m_FwLm, 4e-7 * kPi * 2300 * 18 * 18 * 83e-6 / 74e-3, 1e-9);
    EXPECT_REL(w->m_FwLm, 1.05034e-3, 1e-5);
    EXPECT_EQ(w->m_Lm, w->m_FwLm);
    // Reset winding: sqrt(n31·D/3)·Vin_min·D·Ts/(Lm·n31).
    const double n31 = 10.0 / 11;
    EXPECT_REL(s.m_Winding[2].I, std::sqrt(n31 * 0.5 / 3) * 36 * 0.5 * 5e-6 / (w->m_FwLm * n31), 1e-9);
}

// A step-up forward (10-20 V to 24 V, n21 3.6) whose primary needs more wire than the inductor:
// the transformer fails and says so, and the stage is still built with what was obtained.
TEST(GenDatWizForward, AFailedTransformerStillGivesThePlant)
{
    Boxes b;
    auto w = Design({32, 10, 20, 24, 10, 12});
    w->m_Selector.m_ConductorLst.ResetContent();
    w->m_Selector.m_ConductorLst.AddConductor("AWG22", 1.0, .644e-3, .7e-3);
    ASSERT_EQ(w->Calculate(), 1);
    const std::vector<std::string> texts = b.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "It wasn't possible to find a conductor in the database, with the specified conditions");
    EXPECT_EQ(w->m_FwN1, 0);
    ASSERT_TRUE(w->m_pPlant);
    EXPECT_EQ(w->m_pPlant->m_type, 32);
    EXPECT_EQ(w->m_pPlant->m_Nt, w->m_n21);
    EXPECT_GT(w->m_n21, 1);
}

namespace {

// The small database with a 400 V diode for the reset and snubber diodes.
std::unique_ptr<CGenDatWiz> DesignWithExtras(const Requirements& spec)
{
    auto w = Design(spec);
    w->m_Selector.m_DiodeLst.AddDiode("D400V2A", .9, .1, 0.0, 0.0, 20e-9, 30e-9, 2.0, 400.0);
    return w;
}

} // namespace

// A design from the requirements keeps the extra diodes it took by name, so that it can be
// recalculated with the user's values; a recalculation without those names (a design that was
// reopened) chooses them again from their ratings.
TEST(GenDatWizExtraDiodes, KeptByNameAndChosenAgainWithoutOne)
{
    struct Case {
        Requirements spec;
        std::vector<int> positions;
        std::vector<std::string> names;
    };
    // Forward 36-72 V to 12 V at 50 W: DIODE2 blocks 52.8 V at 2.08 A, DIODE3 137 V; flyback:
    // DIODE4 179 V.
    const Case cases[] = {{{32, 36, 72, 12, 40, 50}, {2, 3}, {"D100V3A", "D400V2A"}}, {kFlyback, {4}, {"D400V2A"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.topology);
        Boxes b;
        auto w = DesignWithExtras(c.spec);
        ASSERT_EQ(w->Calculate(), 1) << ::testing::PrintToString(b.texts());
        CString* names[] = {nullptr, nullptr, &w->m_strDiode2, &w->m_strDiode3, &w->m_strDiode4};
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(names[c.positions[i]]->str(), c.names[i]);
            EXPECT_EQ(w->m_Selector.m_Diode[c.positions[i] - 1].Name, c.names[i].c_str());
        }

        UseTheseValues(*w);
        ASSERT_EQ(w->Calculate(), 1);
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const int p = c.positions[i];
            EXPECT_EQ(w->m_Selector.m_Diode[p - 1].Name, c.names[i].c_str());
            EXPECT_EQ(w->m_Selector.m_DiodeCandidates[p - 1].GetCount(), 0) << "by name";
        }

        for (int p : c.positions) *names[p] = CString();
        ASSERT_EQ(w->Calculate(), 1);
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const int p = c.positions[i];
            EXPECT_EQ(names[p]->str(), c.names[i]);
            EXPECT_EQ(w->m_Selector.m_Diode[p - 1].Name, c.names[i].c_str());
            EXPECT_GT(w->m_Selector.m_DiodeCandidates[p - 1].GetCount(), 0) << "from the ratings";
        }
        const std::vector<std::string> texts = b.texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(),
                             "It wasn't possible to find a diode in the database, with the specified conditions"),
                  0);
    }
}

// The stand-in diode offered when nothing in the database fits is not kept by name: a
// recalculation could not find it.
TEST(GenDatWizExtraDiodes, TheStandInPartIsNotKept)
{
    Boxes b;
    auto w = Design(kFlyback); // no diode for the snubber's 179 V
    ASSERT_EQ(w->Calculate(), 1);
    EXPECT_EQ(w->m_Selector.m_Diode[3].Name, CSeleAlgor::kDefaultDiodeName);
    EXPECT_EQ(w->m_strDiode4, "");
    UseTheseValues(*w);
    ASSERT_EQ(w->Calculate(), 1);
    EXPECT_EQ(w->m_Selector.m_Diode[3].Name, CSeleAlgor::kDefaultDiodeName);
}
