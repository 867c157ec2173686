// The three-phase loops the blocks design, checked on models written here from the circuit: the
// averaged dq model of the L filter with the DC link, its exact zero-order-hold discrete form with
// one sample of computation delay, and the phase-locked loop's characteristic polynomial. Every
// design a block accepts must be stable there and meet the margin it shows; a point the block
// cannot reach must have no design and leave the gains as they were.
#include "../blocks/ThreePhaseFixture.h"
#include "../helpers/IndependentMargins.h"
#include "AveragedDqModel.h"
#include "PllTestModel.h"
#include "StageOfConverter.h"
#include "libs/nimbrel/Nimbrel.h"
#include "threephase/Synch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using namespace three_phase_test;

namespace {

constexpr double kPi = std::numbers::pi;

using pll_test::Plus;
using pll_test::RootsOf;
using pll_test::Times;

// The default power stage (L = 470 µH, R_L = 10 mΩ, C = 470 µF, 800 V, 30 kW, 400 V, 50 Hz,
// 40 kHz) with ideal sensors: the current loop sees the filter, 1/(sL + R_L). The DC link's
// coupling, which these references leave out, moves the program's plant by less than half a degree
// from 1 kHz up (0.8 degrees at 500 Hz, 5 at 50 Hz), so the sampled crossovers here are 1 kHz and
// above.
struct DefaultDesign : ::testing::Test {
    CConverter converter{CreateEntity};
    const double L = 470e-6, RL = 0.01, T = 1.0 / 40000.0;

    void SetUp() override
    {
        SetTransducer(CurrentSensor(converter), 1e9);
        SetTransducer(VoltageSensor(converter), 1e9);
    }
    CSynch& Pll() { return BlockOf<CSynch>(converter, 6); }

    // The margin of a loop function of ω, found by the independent sweep.
    static double MarginOf(const std::function<Complex(double w)>& loop, double fmin, double fmax)
    {
        const dv::testing::LoopMargins m =
            dv::testing::FindMarginsApart([&](double f) { return loop(2 * kPi * f); }, fmin, fmax);
        EXPECT_TRUE(m.crossing);
        return m.phM;
    }
};

} // namespace

// The analog current PI on the averaged model: closed loop L·Ti·s² + (R·Ti + Kp·Ti)·s + Kp.
TEST_F(DefaultDesign, AnalogCurrentDesignsAreStableAndMeetTheirMargin)
{
    auto& k = CurrentCompensator(converter);
    const struct {
        double Fc, PhM;
    } points[] = {{1000, 50}, {300, 80}, {2500, 45}, {5000, 30}, {150, 89}};
    for (const auto& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.Fc << " Hz, " << pt.PhM << " deg");
        k.ApplyDesignPoint(pt.Fc, pt.PhM);
        ASSERT_TRUE(k.GetDesignProblem().IsEmpty()) << k.GetDesignProblem().c_str();
        const double Kp = k.GetFields().Kp, Ti = k.GetFields().Ti;
        EXPECT_GT(Kp, 0);
        EXPECT_GT(Ti, 0);
        for (const Complex& p : RootsOf({Kp, RL * Ti + Kp * Ti, L * Ti})) EXPECT_LT(p.real(), 0) << p;
        const double pm = MarginOf(
            [&](double w) {
                const Complex s(0, w);
                return Kp * (1.0 + 1.0 / (Ti * s)) / (s * L + RL);
            },
            1, 1e6);
        EXPECT_NEAR(pm, pt.PhM, 0.5);
    }
}

// The digital current PI on the exact discrete model of the filter behind a zero-order hold, with
// one sample of computation delay: G(z) = (1 − a)/R_L / (z·(z − a)), a = e^(−R_L·T/L).
TEST_F(DefaultDesign, DigitalCurrentDesignsAreStableOnTheSampledModel)
{
    Diagram(converter).SetDigital(true);
    CurrentSensor(converter).SetModulatingTechnique(CSensorCurrent::kSingleUpdate);
    auto& k = CurrentCompensator(converter);
    const double a = std::exp(-RL * T / L);
    const struct {
        double Fc, PhM;
    } points[] = {{1000, 50}, {1000, 70}, {2000, 45}, {1500, 60}, {3000, 40}};
    for (const auto& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.Fc << " Hz, " << pt.PhM << " deg");
        k.ApplyDesignPoint(pt.Fc, pt.PhM);
        ASSERT_TRUE(k.GetDesignProblem().IsEmpty()) << k.GetDesignProblem().c_str();
        const double Kz = k.GetFields().Kz, Rz = k.GetFields().Rz;
        EXPECT_GT(Kz, 0);
        EXPECT_GE(Rz, 0);
        EXPECT_LT(Rz, 1);
        // z·(z − a)·(z − 1) + b·(z − Rz), b = Kz·(1 − a)/R_L.
        const double b = Kz * (1 - a) / RL;
        const std::vector<double> chi = Plus(Times(Times({0, 1}, {-a, 1}), {-1, 1}), {-b * Rz, b});
        for (const Complex& p : RootsOf(chi)) EXPECT_LT(std::abs(p), 1.0) << p;
        const double pm = MarginOf(
            [&](double w) {
                const Complex z = std::exp(Complex(0, w * T));
                return Kz * (z - Rz) / (z - 1.0) * (1 - a) / RL / (z * (z - a));
            },
            1, 0.499 / T);
        EXPECT_NEAR(pm, pt.PhM, 0.5);
    }
}

// What a digital current loop's controller drives: one axis of the filter behind a zero-order hold,
// its voltage applied one sample after the current was sampled. Under alpha-beta control the
// uncompensated loop is that path alone (ideal sensors, the DC voltage sensed as it is), written
// here from the circuit: L1 (R_L1) from the converter to the node b, L2 (R_L2) from b to the grid
// (a short), Cf behind Rcf from b to the neutral and, damped, Cd behind Rd beside it; the states
// i1, i2, vCf (, vCd) taken from sample to sample exactly, x[k+1] = Φ·x[k] + Γ·u[k] with
// [[Φ, Γ], [0, 1]] = exp([[A, b], [0, 0]]·T), and G(z) = (z·I − Φ)⁻¹·Γ read at i2, over z. The
// L filter's is (1 − a)/R_L/(z·(z − a)), a = e^(−R_L·T/L). Near the LCL filter's resonance
// (17.6 kHz, just under half the sampling frequency) the hold reshapes it most.
TEST_F(DefaultDesign, TheSampledPlantIsTheFilterBehindAHoldOneSampleLate)
{
    const auto& v = converter.GetTypedBlocks().powerStage->GetValues();
    Diagram(converter).SetControl(CUnifilar::kControlAlphaBetaPI);
    Diagram(converter).SetDigital(true);
    CurrentSensor(converter).SetModulatingTechnique(CSensorCurrent::kSingleUpdate);
    const auto lclAt = [&](bool damped, Complex z) {
        const size_t n = damped ? 4 : 3;
        // The rates at x with the converter's voltage u; the node's voltage from its currents.
        const auto rates = [&](const std::vector<double>& x, double u) {
            const double i1 = x[0], i2 = x[1], vcf = x[2], vcd = damped ? x[3] : 0.0;
            const double vb = damped ? (i1 - i2 + vcf / v.Rcf + vcd / v.Rd) / (1 / v.Rcf + 1 / v.Rd) : vcf + v.Rcf * (i1 - i2);
            std::vector<double> r{(u - v.RL1 * i1 - vb) / v.L1, (vb - v.RL2 * i2) / v.L2, (vb - vcf) / v.Rcf / v.Cf};
            if (damped) r.push_back((vb - vcd) / v.Rd / v.Cd);
            return r;
        };
        dq_model::Mat aug = dq_model::Zeros(n + 1, n + 1);
        for (size_t j = 0; j <= n; ++j) {
            std::vector<double> x(n, 0.0);
            if (j < n) x[j] = 1;
            const std::vector<double> r = rates(x, j == n ? 1.0 : 0.0);
            for (size_t i = 0; i < n; ++i) aug[i][j] = r[i] * T;
        }
        const dq_model::Mat e = dq_model::Expm(aug);
        dq_model::Mat phi = dq_model::Zeros(n, n);
        dq_model::Vec gamma(n), out(n, 0.0);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) phi[i][j] = e[i][j];
            gamma[i] = e[i][n];
        }
        out[1] = 1;
        return dq_model::Transfer(phi, gamma, out, 0.0, z) / z;
    };
    const struct {
        int filter;
        const char* what;
    } filters[] = {{CUnifilar::kFilterL, "L"}, {CUnifilar::kFilterLCL, "LCL"}, {CUnifilar::kFilterLCLPassive, "LCL, damped"}};
    for (const auto& k : filters) {
        Diagram(converter).SetMainFilter(k.filter);
        for (double f : {50.0, 1000.0, 5000.0, 10000.0, 15000.0, 17000.0, 17500.0, 17700.0, 18500.0, 19900.0}) {
            SCOPED_TRACE(testing::Message() << k.what << " at " << f << " Hz");
            const Complex s(0, 2 * kPi * f), z = std::exp(s * T);
            const double a = std::exp(-RL * T / L);
            const Complex filter = k.filter == CUnifilar::kFilterL ? (1 - a) / RL / (z * (z - a))
                                                                   : lclAt(k.filter == CUnifilar::kFilterLCLPassive, z);
            const Complex expected = filter / (1.0 + s / (2 * kPi * 1e9));
            const Complex loop = converter.EvalUncompensatedCurrentLoop(s);
            EXPECT_NEAR(std::abs(loop / expected - 1.0), 0.0, 1e-10) << 20 * std::log10(std::abs(loop / expected)) << " dB, "
                                                                     << std::arg(loop / expected) * 180 / kPi << " deg";
        }
    }
}

// Points no PI reaches: the filter lags by 90 degrees at 1 kHz, so a PI gives 0 to 90 degrees of
// margin there; sampled, 1.5 samples of delay lag by 13.5 degrees more and a zero in [0, 1) leaves
// the PI lagging by at least 4.5 less than 90, so at most 76.5 degrees. The voltage loop lags by
// about 151 degrees at 800 Hz: at most 29 degrees. A map pick changes nothing; a point asked
// through the values keeps the gains; every figure says why.
TEST_F(DefaultDesign, PointsNoPiReachesKeepTheGainsAndSaySo)
{
    struct Case {
        const char* what;
        bool digital;
        int type;
        double Fc, PhM;
    };
    const Case cases[] = {
        {"analog current, 1 kHz, 100 deg", false, 10, 1000, 100},
        {"analog voltage, 800 Hz, 50 deg", false, 12, 800, 50},
        {"digital current, 1 kHz, 80 deg", true, 10, 1000, 80},
        {"digital voltage, 800 Hz, 50 deg", true, 12, 800, 50},
        {"digital voltage, 800 Hz, 170 deg", true, 12, 800, 170},
        {"digital current above half the sampling frequency", true, 10, 25000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Diagram(converter).SetDigital(c.digital);
        auto& k = BlockOf<CCompensatorBlock>(converter, c.type);
        k.SetEditGroup(CCompensatorBlock::kGroupPhMFc);
        k.Calculate();
        const CCompensatorBlock::Fields before = k.GetFields();
        ASSERT_TRUE(k.GetDesignProblem().IsEmpty());
        // Picked on the map: nothing changes.
        k.ApplyDesignPoint(c.Fc, c.PhM);
        EXPECT_EQ(k.GetFields(), before);
        const CString problem = k.GetDesignProblem();
        EXPECT_EQ(problem.Left(19), CString("Solution not found."));
        EXPECT_NE(k.GetLoopStatus().Find("Solution not found."), -1);
        EXPECT_NE(k.GetReport().Find("Solution not found."), -1);
        // Asked through the values (a sweep): the gains stay, the point asked stays.
        k.SetValues(c.PhM, c.Fc, before.Kp, before.Ti, before.Ki, before.Kz, before.Rz);
        k.Calculate();
        EXPECT_EQ(k.GetFields().Kp, before.Kp);
        EXPECT_EQ(k.GetFields().Ti, before.Ti);
        EXPECT_EQ(k.GetFields().Kz, before.Kz);
        EXPECT_EQ(k.GetFields().Rz, before.Rz);
        EXPECT_FALSE(k.GetDesignProblem().IsEmpty());
        // Back to the point it had.
        k.SetValues(before.PhM, before.Fc, before.Kp, before.Ti, before.Ki, before.Kz, before.Rz);
        k.Calculate();
        EXPECT_TRUE(k.GetDesignProblem().IsEmpty());
    }
}

// The analog current loop at 1 kHz: the map's band is that of the filter's phase, -89.98 degrees
// (atan(ωL/R_L)), plus 90 to 180: about 0 to 90.
TEST_F(DefaultDesign, TheMapShadesWhatTheDesignRefuses)
{
    auto& k = CurrentCompensator(converter);
    CGraphicsSetData set;
    k.FillSolutionMapBounds(set);
    // A copy: the frequencies are read again after the set is filled anew.
    const std::vector<double> f = *set.getXptr(0, 0);
    const std::vector<double>& low = *set.getYptr(0, 0);
    const std::vector<double>& high = *set.getYptr(0, 1);
    for (size_t i = 0; i < f.size(); i += 13) {
        const double filter = -std::atan(2 * kPi * f[i] * L / RL) * 180 / kPi;
        EXPECT_NEAR(low[i], std::max(0.0, filter + 90), 0.5) << f[i];
        EXPECT_NEAR(high[i], std::min(180.0, filter + 180), 0.5) << f[i];
        EXPECT_LE(high[i], 180.0);
    }
    // Digital: nothing from half the sampling frequency on, and no margin above 180 anywhere.
    Diagram(converter).SetDigital(true);
    set.RemoveAll();
    k.FillSolutionMapBounds(set);
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_LE((*set.getYptr(0, 1))[i], 180.0) << f[i];
        if (f[i] >= 0.5 / T) {
            EXPECT_EQ((*set.getYptr(0, 0))[i], 180.0) << f[i];
        }
    }
}

// Both kinds of PLL in both domains, on a grid of crossovers (points of the solution map's
// frequency scale, from 2.5 Hz to just below half the sampling frequency of 10 kHz) and phase
// margins, against the model of PllTestModel.h: a point has a design exactly where a PI places
// the model's crossing there with a closed loop that is stable and stays so as its gain falls,
// and the map shades the others; a design is stable in
// the model, its margin is the model's (0.5 degrees, digitally 1) and its gain margin the model's
// least change of gain to a boundary pole (1 dB), or unbounded in both.
TEST_F(DefaultDesign, PllAnswersOnAGridMatchTheLoopAsItRuns)
{
    CSynch& pll = Pll();
    const double G = 400 * std::sqrt(2.0 / 3.0), Ts = 1e-4, w = 2 * kPi * 50;
    const int mapIndices[] = {20, 35, 50, 65, 80, 95, 110, 125, 140, 155, 170, 184};
    const double margins[] = {1, 5, 10, 15, 20, 30, 40, 45, 50, 60, 70, 80, 85, 89, 95, 120, 170};
    for (const bool digital : {false, true}) {
        for (const bool qsg : {false, true}) {
            SCOPED_TRACE(testing::Message() << (digital ? "digital " : "analog ") << (qsg ? "QSG" : "SRF"));
            Diagram(converter).SetDigital(digital);
            Diagram(converter).SetSynch(qsg ? CUnifilar::kSynchQSG : CUnifilar::kSynchSRF);
            ASSERT_EQ(pll.GetFields().gain, G);
            const pll_test::LoopModel model = pll_test::LoopModel::Of(digital, G, Ts, qsg ? w : 0.0);
            CGraphicsSetData map;
            pll.FillSolutionMapBounds(map);
            int accepted = 0, refused = 0;
            for (const int i : mapIndices) {
                const double fc = (*map.getXptr(0, 0))[i];
                const double low = (*map.getYptr(0, 0))[i], high = (*map.getYptr(0, 1))[i];
                for (const double PhM : margins) {
                    SCOPED_TRACE(testing::Message() << fc << " Hz, " << PhM << " deg");
                    double p = 0, q = 0;
                    std::vector<double> critical;
                    const bool placed = model.Place(fc, PhM, p, q) && model.Stable(p, q);
                    if (placed) critical = model.CriticalGains(p, q);
                    const bool reachable = placed && model.HoldsAsGainFalls(p, q, critical);
                    const synch::Values before = pll.GetValues();
                    pll.ApplyDesignPoint(fc, PhM);
                    const bool designed = pll.GetDesignProblem().IsEmpty();
                    EXPECT_EQ(designed, reachable);
                    EXPECT_EQ(PhM > low && PhM < high, designed) << "map " << low << " to " << high;
                    if (!designed) {
                        EXPECT_EQ(pll.GetValues(), before);
                        ++refused;
                        continue;
                    }
                    ++accepted;
                    const synch::Values& v = pll.GetValues();
                    const double gp = digital ? v.Kz : v.Kp, gq = digital ? v.Rz : v.Ti;
                    EXPECT_TRUE(model.Stable(gp, gq));
                    const dv::testing::LoopMargins m = dv::testing::FindMarginsApart(
                        [&](double f) { return model.Loop(gp, gq, f); }, fc * 1e-3, digital ? 0.4999 / Ts : 1e7);
                    ASSERT_TRUE(m.crossing);
                    // (The loop's phase starts at −180° far below: followed from there it may be
                    // counted a turn round.)
                    EXPECT_NEAR(std::remainder(m.phM - PhM, 360.0), 0.0, digital ? 1.0 : 0.5);
                    EXPECT_NEAR(v.PhM, PhM, 1e-12) << "the margin shown";
                    EXPECT_EQ(pll.GetLoopStatus().Left(2), CString("OK")) << pll.GetLoopStatus().c_str();
                    // The gain change nearest 0 dB that puts a pole on the boundary: up, as the loop
                    // holds when its gain falls (the design's gains are those placed here, within
                    // rounding).
                    const double nearest = model.NearestCriticalGainDb(gp, gq, critical);
                    const double gm = pll.GetGainMargin();
                    if (std::isinf(nearest)) {
                        EXPECT_TRUE(std::isinf(gm) && gm > 0) << gm;
                    } else {
                        EXPECT_GT(nearest, 0.0);
                        EXPECT_NEAR(gm, nearest, 1.0);
                    }
                }
            }
            // The grid holds points of both answers in every kind.
            EXPECT_GT(accepted, 30);
            EXPECT_GT(refused, 30);
        }
    }
}

// An analog SRF PLL lags by 90 to 180 degrees (PI and integrator): 120 degrees of margin is out of
// reach, and the gains stay.
TEST_F(DefaultDesign, PllPointsOutOfReachKeepTheGains)
{
    CSynch& pll = Pll();
    pll.SetNormalized(true);
    const synch::Values before = pll.GetValues();
    pll.ApplyDesignPoint(100.12, 120);
    EXPECT_EQ(pll.GetValues(), before);
    EXPECT_EQ(pll.GetDesignProblem().Left(19), CString("Solution not found."));
    EXPECT_NE(pll.GetDesignProblem().Find("between 0\xBA and 90\xBA only"), -1) << pll.GetDesignProblem().c_str();
}

// The QSG PLL chosen in the single-line diagram with the SRF PLL at 20.1 degrees at 65 Hz: there
// its generator (the test model's, tuned by the PLL's frequency) lags by about 86 degrees and
// leaves a PI less than 5. It comes up designed for 20.1 degrees at the crossover where the
// generator (with the sampled loop's half sample) lags by as much as the PI, (90 − 20.1)/2
// degrees, stable in the model, and the user is told, and whether the SRF gains would have held.
// Back on the SRF PLL that point has its design at once.
TEST_F(DefaultDesign, QsgChosenInTheDiagramComesUpStableAtAPointItsLoopReaches)
{
    CSynch& pll = Pll();
    const double w = 2 * kPi * 50, Ts = 1e-4, G = 400 * std::sqrt(2.0 / 3.0);
    for (const bool digital : {false, true}) {
        SCOPED_TRACE(digital ? "digital" : "analog");
        Diagram(converter).SetSynch(CUnifilar::kSynchSRF);
        Diagram(converter).SetDigital(digital);
        pll.ApplyDesignPoint(65, 20.1);
        ASSERT_TRUE(pll.GetDesignProblem().IsEmpty());
        const synch::Values srf = pll.GetValues();
        // The generator's lag, and a sampled loop's half sample, at f.
        const pll_test::Linear generator = pll_test::Generator(w);
        const pll_test::Linear sampled = pll_test::Trapezoidal(generator, Ts);
        const auto lag = [&](double f) {
            const double wf = 2 * kPi * f;
            if (!digital) return -std::arg(pll_test::Response(generator, Complex(0, wf))) * 180 / kPi;
            return wf * Ts / 2 * 180 / kPi - std::arg(pll_test::Response(sampled, std::exp(Complex(0, wf * Ts)))) * 180 / kPi;
        };
        double lo = 1, hi = 65;
        for (int i = 0; i < 100; ++i) ((lag((lo + hi) / 2) < (90 - 20.1) / 2) ? lo : hi) = (lo + hi) / 2;
        EXPECT_GT(lag(65), 90 - 20.1) << "the point asked is out of the QSG loop's reach";
        const pll_test::LoopModel model = pll_test::LoopModel::Of(digital, G, Ts, w);
        const bool srfHolds = model.Stable(digital ? srf.Kz : srf.Kp, digital ? srf.Rz : srf.Ti);

        Diagram(converter).SetSynch(CUnifilar::kSynchQSG);
        const synch::Values& v = pll.GetValues();
        EXPECT_TRUE(pll.GetDesignProblem().IsEmpty()) << pll.GetDesignProblem().c_str();
        EXPECT_EQ(v.PhM, 20.1);
        EXPECT_NEAR(v.Fc, lo, 1e-6 * lo);
        EXPECT_EQ(pll.GetLoopStatus().Left(2), CString("OK")) << pll.GetLoopStatus().c_str();
        // Stable where it runs.
        EXPECT_TRUE(model.Stable(digital ? v.Kz : v.Kp, digital ? v.Rz : v.Ti));
        // What the user reads at the switch.
        const CString notice = converter.GetPLLKindNotice();
        EXPECT_EQ(notice, pll.GetKindNotice());
        EXPECT_EQ(notice.Find("The QSG-SRFPLL's loop does not reach a phase margin of 20.1\xBA at 65Hz"), 0)
            << notice.c_str();
        EXPECT_EQ(notice.Find("The previous gains would make it unstable.") != -1, !srfHolds) << notice.c_str();
        EXPECT_NE(notice.Find("It is designed for 20.1\xBA at " + NumbToElect(v.Fc, false) + "Hz"), -1)
            << notice.c_str();

        // The SRF PLL reaches that point: designed there, nothing to tell.
        Diagram(converter).SetSynch(CUnifilar::kSynchSRF);
        EXPECT_TRUE(pll.GetDesignProblem().IsEmpty());
        EXPECT_NEAR(pll.GetValues().Fc, lo, 1e-6 * lo);
        EXPECT_TRUE(converter.GetPLLKindNotice().IsEmpty());
    }
}

// A new design's PLL has the point every new block starts with, which the user never typed: a new
// kind of PLL that does not reach it is designed where it can be, and nothing is told about
// "previous gains". The PLL's own status says what the loop reaches.
TEST_F(DefaultDesign, ANewDesignsPointMovesSilentlyToANewKindOfPll)
{
    CSynch& pll = Pll();
    for (const int kind : {CUnifilar::kSynchQSG, CUnifilar::kSynchSRF, CUnifilar::kSynchQSG}) {
        SCOPED_TRACE(kind);
        Diagram(converter).SetSynch(kind);
        EXPECT_TRUE(converter.GetPLLKindNotice().IsEmpty()) << converter.GetPLLKindNotice().c_str();
        EXPECT_EQ(pll.GetLoopStatus().Left(2), CString("OK")) << pll.GetLoopStatus().c_str();
    }
    // A point the user gives is the user's: the same switch then tells about it.
    Diagram(converter).SetSynch(CUnifilar::kSynchSRF);
    pll.ApplyDesignPoint(65, 20.1);
    ASSERT_TRUE(pll.GetDesignProblem().IsEmpty());
    Diagram(converter).SetSynch(CUnifilar::kSynchQSG);
    EXPECT_EQ(converter.GetPLLKindNotice().Find("The QSG-SRFPLL's loop does not reach a phase margin of 20.1\xBA at 65Hz"), 0)
        << converter.GetPLLKindNotice().c_str();
}

// Gains given as such (Kp and Ti) are the user's: the QSG PLL keeps them, and at the switch the
// user hears that they do not hold on its loop; its status says so and its step response is not
// drawn.
TEST_F(DefaultDesign, GainsThatDoNotHoldOnTheQsgLoopAreToldAtTheSwitch)
{
    CSynch& pll = Pll();
    pll.SetNormalized(true);
    pll.SetEditGroup(synch::kKpTi);
    pll.Calculate();
    const synch::Values before = pll.GetValues();
    Diagram(converter).SetSynch(CUnifilar::kSynchQSG);
    EXPECT_EQ(pll.GetValues().Kp, before.Kp);
    EXPECT_EQ(pll.GetValues().Ti, before.Ti);
    const CString notice = converter.GetPLLKindNotice();
    EXPECT_EQ(notice.Find("With the QSG-SRFPLL the PLL's gains do not hold:"), 0) << notice.c_str();
    EXPECT_NE(notice.Find("\r\nUnstable system"), -1) << notice.c_str();
    EXPECT_EQ(pll.GetLoopStatus().Left(8), CString("Unstable")) << pll.GetLoopStatus().c_str();
    CGraphicsSetData set;
    pll.FillTransients(set, nullptr, nullptr);
    EXPECT_NE(set.getTitle(0).Find("unstable"), -1);
    EXPECT_TRUE(set.getXptr(0, 0)->empty());
    // Any later change is no switch: nothing more to tell.
    pll.SetNormalized(false);
    EXPECT_TRUE(converter.GetPLLKindNotice().IsEmpty());
}

// A sampled loop's curves end below half its sampling frequency (20 kHz at 40 kHz with single
// update): above it the response only repeats what lies below. So do the power-stage models'
// (the plants, the loops without compensator, the closed loop's responses), whose modulator path
// is the sampled one. Back in analog mode they run over the whole sweep again.
TEST_F(DefaultDesign, SampledLoopCurvesStopAtHalfTheSamplingFrequency)
{
    const auto lastFrequencies = [&] {
        std::vector<double> last;
        CGraphicsSetData& set = converter.GetBodeSet();
        for (int id : {9, 10, 11, 12, 13, 14, 15, 16, 17, 32, 34, 35}) {
            const int c = set.FindFunction(0, id);
            EXPECT_GE(c, 0) << id;
            last.push_back(c >= 0 && !set.getXptr(0, c)->empty() ? set.getXptr(0, c)->back() : 0.0);
            if (c >= 0) {
                EXPECT_EQ(set.getXptr(0, c)->size(), set.getYptr(1, c)->size()) << id;
            }
        }
        return last;
    };
    Diagram(converter).SetDigital(true);
    converter.FillBodeSet(300, 1.0, 999000.0);
    for (double f : lastFrequencies()) {
        EXPECT_LT(f, 0.5 / T);
        EXPECT_GT(f, 0.45 / T);
    }
    Diagram(converter).SetDigital(false);
    for (double f : lastFrequencies()) EXPECT_NEAR(f, 999000.0, 1.0);
}

// ---- Every compensator kind over a grid of design points ---------------------------------------
//
// The current compensator's PI under dq control with the L filter, the LCL filter and the LCL
// filter with passive damping, its P-resonant controller under alpha-beta control with the L
// filter, and the voltage compensator's PI with a resistive and a constant-power load; each analog
// and sampled at 40 kHz with single update, ideal sensors. For every point of a grid of 10 to 13
// crossovers and 17 margins (5 to 165 degrees) the block designs or refuses, and a model written
// here from the circuit says what it should: the averaged dq model of AveragedDqModel.h for the
// PIs (sampled: the circuit discretised exactly over a period with the duty held and applied one
// period late), one axis of the L filter in the fixed frame for the P-resonant controller (sampled:
// the filter behind a zero-order hold, one period of delay, the controller's difference
// equation). An accepted design must close a stable loop in the model, with the lowest margin the
// block shows within 0.5 degrees (sampled 1) of the model's least and the gain margin within 1 dB
// of the model's passage through -180 degrees nearest 0 dB; a refused point must have no
// controller of the block's shape that meets it and leaves the model stable; the solution map
// must leave open exactly the accepted points.

namespace {

struct SweepKind {
    const char* name;
    int type; // 10 current compensator, 12 voltage compensator
    int filter, control, load;
    bool digital;
    std::vector<double> fcs;
};

// Named in the test's listing by its kind rather than by its bytes.
void PrintTo(const SweepKind& kind, std::ostream* os) { *os << kind.name; }

const std::vector<double> kCurrentFcs{200, 300, 500, 700, 1000, 1500, 2000, 3000, 5000, 7000};
// Sampled at 40 kHz, over the same range, denser where the sampling counts: past about 6.7 kHz the
// filter's quarter turn and one and a half periods of lag leave a digital PI no margin at all.
const std::vector<double> kSampledCurrentFcs{200, 300, 500, 1000, 2000, 3000, 4000, 5000, 6000, 7000};
const std::vector<double> kResonantFcs{10, 20, 30, 40, 70, 150, 300, 700, 1500, 3000};
// The sampled P-resonant controller up to where its lag leaves no margin either.
const std::vector<double> kSampledResonantFcs{10, 20, 30, 40, 70, 150, 300, 700, 1500, 3000, 4000, 5000, 6000};
const std::vector<double> kVoltageFcs{3, 5, 10, 20, 40, 80, 150, 300, 500, 800};

const SweepKind kSweepKinds[] = {
    {"AnalogPiL", 10, CUnifilar::kFilterL, CUnifilar::kControlDq, CUnifilar::kLoadR, false, kCurrentFcs},
    {"SampledPiL", 10, CUnifilar::kFilterL, CUnifilar::kControlDq, CUnifilar::kLoadR, true, kSampledCurrentFcs},
    {"AnalogPiLcl", 10, CUnifilar::kFilterLCL, CUnifilar::kControlDq, CUnifilar::kLoadR, false, kCurrentFcs},
    {"SampledPiLcl", 10, CUnifilar::kFilterLCL, CUnifilar::kControlDq, CUnifilar::kLoadR, true, kSampledCurrentFcs},
    {"AnalogPiLclPassive", 10, CUnifilar::kFilterLCLPassive, CUnifilar::kControlDq, CUnifilar::kLoadR, false,
     kCurrentFcs},
    {"SampledPiLclPassive", 10, CUnifilar::kFilterLCLPassive, CUnifilar::kControlDq, CUnifilar::kLoadR, true,
     kSampledCurrentFcs},
    {"AnalogResonantL", 10, CUnifilar::kFilterL, CUnifilar::kControlAlphaBetaPR, CUnifilar::kLoadR, false,
     kResonantFcs},
    {"SampledResonantL", 10, CUnifilar::kFilterL, CUnifilar::kControlAlphaBetaPR, CUnifilar::kLoadR, true,
     kSampledResonantFcs},
    {"AnalogVoltageResistor", 12, CUnifilar::kFilterL, CUnifilar::kControlDq, CUnifilar::kLoadR, false, kVoltageFcs},
    {"SampledVoltageResistor", 12, CUnifilar::kFilterL, CUnifilar::kControlDq, CUnifilar::kLoadR, true, kVoltageFcs},
    {"AnalogVoltageConstantPower", 12, CUnifilar::kFilterL, CUnifilar::kControlDq, CUnifilar::kLoadCPL, false,
     kVoltageFcs},
    {"SampledVoltageConstantPower", 12, CUnifilar::kFilterL, CUnifilar::kControlDq, CUnifilar::kLoadCPL, true,
     kVoltageFcs},
};

bool Resonant(const SweepKind& k) { return k.control == CUnifilar::kControlAlphaBetaPR; }

// A controller of the block's shape as Kp-like gain a and integral-like gain b: a + b·Q with Q =
// 1/s (PI: a = Kp, b = Kp/Ti), 1/(z − 1) (digital PI: a = Kz, b = Kz·(1 − Rz)), s/(s² + w0²)
// (P-resonant: a = Kp, b = Ki) or its backward difference T·(1 − 1/z)/((1 + w0²T²) − 2/z + 1/z²).
struct Gains {
    double a = 0, b = 0;
};
Complex ShapeTerm(const SweepKind& k, double w0, double T, double f)
{
    const Complex s(0, 2 * kPi * f), z = std::exp(s * T);
    if (Resonant(k)) return k.digital ? T * (1.0 - 1.0 / z) / (1 + w0 * w0 * T * T - 2.0 / z + 1.0 / (z * z)) : s / (s * s + w0 * w0);
    return k.digital ? 1.0 / (z - 1.0) : 1.0 / s;
}
Gains GainsOf(const SweepKind& k, const CCompensatorBlock::Fields& f)
{
    if (Resonant(k)) return {f.Kp, f.Ki};
    return k.digital ? Gains{f.Kz, f.Kz * (1 - f.Rz)} : Gains{f.Kp, f.Kp / f.Ti};
}
CCompensatorBlock::Fields FieldsOf(const SweepKind& k, Gains g)
{
    CCompensatorBlock::Fields f;
    f.Kp = g.a;
    f.Ki = g.b;
    f.Ti = g.a / g.b;
    f.Kz = g.a;
    f.Rz = 1 - g.b / g.a;
    (void)k;
    return f;
}

// The model's closed loop: stable when every pole is in the left half-plane (inside the unit
// circle), states that nothing reads (the integrators of the loops held open, whose columns the
// central differences give to within rounding) left out.
bool StablePoles(dq_model::Mat A, bool sampled)
{
    for (size_t j = A.size(); j-- > 0;) {
        bool unread = true;
        for (size_t i = 0; i < A.size(); ++i) unread = unread && std::abs(A[i][j] - (sampled && i == j ? 1.0 : 0.0)) < 1e-9;
        if (!unread) continue;
        A.erase(A.begin() + static_cast<long>(j));
        for (auto& row : A) row.erase(row.begin() + static_cast<long>(j));
    }
    for (const Complex& p : dq_model::Eigenvalues(A))
        if (sampled ? std::abs(p) >= 1 : p.real() >= 0) return false;
    return true;
}

// A linear model with its loop closed at the break: in = out.
dq_model::Mat Closed(const dq_model::Linear& l)
{
    dq_model::Mat A = l.A;
    for (size_t i = 0; i < A.size(); ++i)
        for (size_t j = 0; j < A.size(); ++j) A[i][j] += l.b[i] * l.c[j] / (1 - l.d);
    return A;
}

struct KindModel {
    std::function<Complex(double)> loop; // broken at the block's output, its controller in it
    bool stable = false;
};

// The model of the kind with the block's controller `g` (and the other compensator as it is).
KindModel ModelOf(const SweepKind& k, const dq_model::Stage& st, Gains g, const CCompensatorBlock::Fields& other,
                  double T)
{
    using namespace dq_model;
    KindModel m;
    if (Resonant(k)) {
        // One axis of the L filter, L·di/dt = u − R_L·i; the controller's input −i.
        const double w0 = st.w, L = st.L, R = st.RL;
        if (!k.digital) {
            m.loop = [=](double f) {
                const Complex s(0, 2 * kPi * f);
                return (g.a + g.b * s / (s * s + w0 * w0)) / (s * L + R);
            };
            // i, then x1' = x2, x2' = −w0²·x1 − i with u = Kp·(−i) + Ki·x2.
            m.stable = StablePoles({{-(R + g.a) / L, 0, g.b / L}, {0, 0, 1}, {-1, -w0 * w0, 0}}, false);
            return m;
        }
        const double a = std::exp(-R * T / L), b = (1 - a) / R, d = 1 + w0 * w0 * T * T;
        m.loop = [=](double f) {
            const Complex z = std::exp(Complex(0, 2 * kPi * f * T));
            return (g.a + g.b * T * (1.0 - 1.0 / z) / (d - 2.0 / z + 1.0 / (z * z))) * b / (z * (z - a));
        };
        // i, the voltage applied, r[k−1], r[k−2], e[k−1]: r = (T·(e − e[k−1]) + 2·r[k−1] − r[k−2])/d.
        const auto next = [=](const Vec& x) {
            const double e = -x[0], r = (T * (e - x[4]) + 2 * x[2] - x[3]) / d;
            return Vec{a * x[0] + b * x[1], g.a * e + g.b * r, r, x[2], e};
        };
        Mat A = Zeros(5, 5);
        for (size_t j = 0; j < 5; ++j) {
            Vec unit(5, 0.0);
            unit[j] = 1;
            const Vec col = next(unit);
            for (size_t i = 0; i < 5; ++i) A[i][j] = col[i];
        }
        m.stable = StablePoles(A, true);
        return m;
    }
    const bool current = k.type == 10;
    const CCompensatorBlock::Fields mine = FieldsOf(k, g);
    const CCompensatorBlock::Fields& i = current ? mine : other;
    const CCompensatorBlock::Fields& v = current ? other : mine;
    const Break at = current ? Break::kCurrentD : Break::kVoltage;
    if (!k.digital) {
        const AnalogLoop loop(st, {i.Kp, i.Ti}, {v.Kp, v.Ti});
        const Linear open = loop.At(at);
        m.loop = [open](double f) { return open.LoopAt(Complex(0, 2 * kPi * f)); };
        m.stable = StablePoles(current ? Closed(open) : loop.At(Break::kNone).A, false);
    } else {
        const SampledLoop loop(st, {i.Kz, i.Rz}, {v.Kz, v.Rz}, T);
        const Linear open = loop.At(at);
        m.loop = [open, T](double f) { return open.LoopAt(std::exp(Complex(0, 2 * kPi * f * T))); };
        m.stable = StablePoles(current ? Closed(open) : loop.At(Break::kNone).A, true);
    }
    return m;
}

// The margins of a model's loop over its whole range. A sampled loop is real at half its sampling
// frequency, where its Nyquist curve meets its mirror image: a negative value there is a passage of
// the negative real axis too.
dv::testing::EveryMargin MarginsOf(const SweepKind& k, const KindModel& m, double T, double w0)
{
    const std::vector<double> poles = Resonant(k) ? std::vector<double>{w0 / (2 * kPi)} : std::vector<double>{};
    dv::testing::EveryMargin e = dv::testing::FindEveryMarginApart(m.loop, 0.01, k.digital ? 0.4999 / T : 1e8, 3000, poles);
    if (k.digital && m.loop(0.5 / T).real() < 0) {
        e.passageF.push_back(0.5 / T);
        e.passageDb.push_back(20 * std::log10(std::abs(m.loop(0.5 / T))));
    }
    return e;
}

// A number the status shows after `label`, up to `end` (or the line's end); nullopt without it.
std::optional<double> ShownNumber(const CString& status, const CString& label, const char* end = "\r")
{
    const int at = status.Find(label);
    if (at < 0) return std::nullopt;
    CString text = status.Mid(at + label.GetLength());
    const int stop = text.Find(end);
    if (stop >= 0) text = text.Left(stop);
    text.Trim();
    if (text.Left(9) == "unbounded") return std::numeric_limits<double>::infinity();
    double v = 0;
    if (!ElectToNumb(text, v)) return std::nullopt;
    return v;
}

class CompensatorSweep : public ::testing::TestWithParam<SweepKind> {};

} // namespace

TEST_P(CompensatorSweep, AcceptedDesignsAreStableWithTheirMarginsRefusedOnesUnreachableAndTheMapAgrees)
{
    const SweepKind& kind = GetParam();
    CConverter c{CreateEntity};
    SetTransducer(CurrentSensor(c), 1e9);
    SetTransducer(VoltageSensor(c), 1e9);
    CUnifilar& d = Diagram(c);
    d.SetMainFilter(kind.filter);
    d.SetControl(kind.control);
    d.SetLoad(kind.load);
    d.SetDigital(kind.digital);
    if (kind.digital) CurrentSensor(c).SetModulatingTechnique(CSensorCurrent::kSingleUpdate);
    auto& ki = CurrentCompensator(c);
    auto& kv = VoltageCompensator(c);
    ki.Calculate();
    kv.Calculate();
    ASSERT_TRUE(ki.GetDesignProblem().IsEmpty()) << ki.GetDesignProblem().c_str();
    ASSERT_TRUE(kv.GetDesignProblem().IsEmpty()) << kv.GetDesignProblem().c_str();
    CCompensatorBlock& k = kind.type == 10 ? static_cast<CCompensatorBlock&>(ki) : kv;
    const CCompensatorBlock::Fields other = kind.type == 10 ? kv.GetFields() : ki.GetFields();
    const dq_model::Load loads[] = {dq_model::Load::kResistive, dq_model::Load::kConstantPower,
                                    dq_model::Load::kConstantCurrent};
    const dq_model::Stage st = StageOf(c, loads[kind.load], kind.digital);
    const double T = k.GetSamplingPeriod(), w0 = st.w;

    // The map, read between its columns in log f.
    CGraphicsSetData map;
    k.FillSolutionMapBounds(map);
    const std::vector<double> mapF = *map.getXptr(0, 0), mapLow = *map.getYptr(0, 0), mapHigh = *map.getYptr(0, 1);
    const auto mapAt = [&](double f) {
        const size_t i = std::upper_bound(mapF.begin(), mapF.end(), f) - mapF.begin();
        const double t = std::log(f / mapF[i - 1]) / std::log(mapF[i] / mapF[i - 1]);
        return std::pair{mapLow[i - 1] + t * (mapLow[i] - mapLow[i - 1]), mapHigh[i - 1] + t * (mapHigh[i] - mapHigh[i - 1])};
    };
    // What the block's shape sees at f: the model's loop over the controller in place.
    const KindModel before = ModelOf(kind, st, GainsOf(kind, k.GetFields()), other, T);
    const Gains inPlace = GainsOf(kind, k.GetFields());

    int accepted = 0, refused = 0, edges = 0;
    for (double Fc : kind.fcs) {
        const Complex plant = before.loop(Fc) / (inPlace.a + inPlace.b * ShapeTerm(kind, w0, T, Fc));
        const Complex q = ShapeTerm(kind, w0, T, Fc);
        const auto [low, high] = mapAt(Fc);
        for (double PhM = 5; PhM < 170; PhM += 10) {
            SCOPED_TRACE(testing::Message() << kind.name << " at " << Fc << " Hz, " << PhM << " deg");
            // The one controller of the shape that crosses 0 dB at Fc with the margin PhM on the
            // model: its gains, whether they have the shape's signs, and whether it is stable.
            const Complex wanted = std::polar(1.0, (PhM - 180) * kPi / 180) / plant;
            Gains g;
            g.b = wanted.imag() / q.imag();
            g.a = wanted.real() - g.b * q.real();
            const bool signs = g.a > 0 && g.b > 0 && (!kind.digital || Resonant(kind) || g.b <= g.a);
            // A point within a degree of the shape's reach goes either way.
            const double turn = std::arg(wanted) * 180 / kPi, qTurn = std::arg(q) * 180 / kPi;
            const bool nearReach = std::min(std::abs(std::remainder(turn, 360.0)), std::abs(std::remainder(turn - qTurn, 360.0))) < 1.0;
            bool reachable = false, nearStability = false;
            if (signs) {
                const KindModel m = ModelOf(kind, st, g, other, T);
                reachable = m.stable;
                const dv::testing::EveryMargin e = MarginsOf(kind, m, T, w0);
                nearStability = std::abs(e.NearestPhM()) < 1.0 || e.NearestDb() < 0.5;
            }

            k.SetEditGroup(CCompensatorBlock::kGroupPhMFc);
            k.SetOperatingPair(Fc, PhM);
            k.Calculate();
            const bool designed = k.GetDesignProblem().IsEmpty();
            if (nearReach || nearStability) {
                ++edges;
                continue;
            }
            EXPECT_EQ(designed, reachable) << (signs ? "the model's controller of this shape is " : "no controller of this shape: ")
                                           << (signs ? (reachable ? "stable" : "unstable") : "") << "; "
                                           << k.GetDesignProblem().c_str();
            // The map, off its edges.
            if (std::min(std::abs(PhM - low), std::abs(PhM - high)) > 1.5) {
                EXPECT_EQ(designed, PhM > low && PhM < high) << "the map leaves " << low << " to " << high;
            }
            if (!designed) {
                ++refused;
                continue;
            }
            ++accepted;
            const KindModel m = ModelOf(kind, st, GainsOf(kind, k.GetFields()), other, T);
            EXPECT_TRUE(m.stable);
            const dv::testing::EveryMargin e = MarginsOf(kind, m, T, w0);
            const CString status = k.GetLoopStatus();
            ASSERT_EQ(status.Left(2), CString("OK")) << status.c_str();
            const double shownPhM = ShownNumber(status, "Lowest PhM(\xBA) = ", " at ").value_or(k.GetFields().PhM);
            EXPECT_NEAR(shownPhM, e.NearestPhM(), kind.digital ? 1.0 : 0.5) << status.c_str();
            const std::optional<double> shownGm = ShownNumber(status, "GM(dB) = ");
            ASSERT_TRUE(shownGm.has_value()) << status.c_str();
            if (std::isinf(e.NearestDb())) {
                EXPECT_TRUE(std::isinf(*shownGm)) << status.c_str();
            } else {
                EXPECT_NEAR(*shownGm, e.NearestDb(), 1.0) << status.c_str();
            }
        }
    }
    std::printf("%s: %d accepted, %d refused, %d within a degree of the reach or of stability\n", kind.name, accepted,
                refused, edges);
    EXPECT_GE(accepted, 10);
    EXPECT_GE(refused, 10);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CompensatorSweep, ::testing::ValuesIn(kSweepKinds),
                         [](const ::testing::TestParamInfo<SweepKind>& info) { return std::string(info.param.name); });

