#include "powerstage/Losses.h"
#include "tests/powerstage/NumericFourier.h"
#include "tests/powerstage/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace dv::testing;

struct Term {
    const char* name;
    double LossesValues::*member;
    double value;  // as printed in the design's figures
    double digits; // half a unit of the last printed digit
};

TEST(LossesCalculate, ReferenceBuckAtSixtyVoltsFortyWatts)
{
    CLosses l;
    ASSERT_EQ(l.Calculate(ReferenceBuck()), 1);
    EXPECT_EQ(l.m_DCM, 0);
    EXPECT_EQ(l.m_Topology, 3);
    EXPECT_DOUBLE_EQ(l.m_PlantTs, 5e-6);
    const Term terms[] = {
        {"PswCond", &LossesValues::m_PswCond, 13.5583e-3, 0.5e-7},
        {"PswSwitch", &LossesValues::m_PswSwitch, 206.551e-3, 0.5e-6},
        {"PswGate", &LossesValues::m_PswGate, 40e-3, 1e-12},
        {"PdCond", &LossesValues::m_PdCond, 445.422e-3, 0.5e-6},
        {"PdSwitch", &LossesValues::m_PdSwitch, 96e-3, 1e-12},
        {"PCap", &LossesValues::m_PCap, 11.7187e-3, 0.5e-7},
        {"PLcopper", &LossesValues::m_PLcopper, 42.4421e-3, 0.5e-7},
        {"PLcore", &LossesValues::m_PLcore, 88.8216e-3, 0.5e-7},
        {"PDivider", &LossesValues::m_PDivider, 40e-3, 1e-12},
        {"PTotal", &LossesValues::m_PTotal, 0.984513, 0.5e-6},
        {"Pin", &LossesValues::m_Pin, 40.9845, 0.5e-4},
        {"Efficiency", &LossesValues::m_Efficiency, 97.5978, 0.5e-4},
    };
    for (const Term& t : terms) EXPECT_NEAR(l.*t.member, t.value, t.digits) << t.name;
    // Output power is what the losses point delivers.
    EXPECT_NEAR(l.m_Pout, 40, 1e-9);
    EXPECT_DOUBLE_EQ(l.m_PMax, l.m_PdCond);
    EXPECT_DOUBLE_EQ(l.m_PswTotal, l.m_PswCond + l.m_PswSwitch + l.m_PswGate);
    EXPECT_DOUBLE_EQ(l.m_PdTotal, l.m_PdCond + l.m_PdSwitch);
    EXPECT_DOUBLE_EQ(l.m_PLTotal, l.m_PLcopper + l.m_PLcore);
    for (double LossesValues::*extra : {&LossesValues::m_PD4Total, &LossesValues::m_PD3Total,
                                        &LossesValues::m_PD2Total, &LossesValues::m_PTrTotal,
                                        &LossesValues::m_PSnubR, &LossesValues::m_PSnubC})
        EXPECT_EQ(l.*extra, 0.0);
}

// The losses point's power is the delivered power: at 50 W the input is 50 W plus the losses.
TEST(LossesCalculate, InputPowerIsLossesPointPowerPlusLosses)
{
    LossInputs in = ReferenceBuck();
    in.document.PoLoss = 50;
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);
    EXPECT_NEAR(l.m_Pin - l.m_PTotal, 50, 1e-9);
    EXPECT_NEAR(l.m_Pin, 51.185, 0.5e-3);
    EXPECT_NEAR(l.m_Efficiency, 5000 / l.m_Pin, 1e-9);
}

// The same losses worked out the textbook way, independently of the design's formulas: the switch
// and diode currents as trapezoids, switching times from the gate charge, recovery charge, the
// capacitor's triangle ripple, Dowell's factor for two whole layers with the triangle's Fourier
// series, and the closed-form improved Steinmetz loss of a triangular flux.
TEST(LossesCalculate, ReferenceBuckAgreesWithTextbookCalculation)
{
    const LossInputs in = ReferenceBuck();
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);

    const double V = 60, Vo = 24, P = 40, L = 96e-6, f = 200e3, Ts = 1 / f;
    const double D = Vo / V;
    const double dI = (V - Vo) * D * Ts / L;
    const double Io = P / Vo;
    const double lo = Io - dI / 2, hi = Io + dI / 2;
    const double trapezoid = (lo * lo + lo * hi + hi * hi) / 3; // mean square over the conduction time
    const double rel = 1e-9;

    const double pswCond = 0.012 * D * trapezoid;
    EXPECT_NEAR(l.m_PswCond, pswCond, rel * pswCond);

    const double rg = 1 + 2 + 3.3, qs = 6e-9 / 2 + 5e-9;
    const double tOff = qs * rg / 4.6, tOn = qs * rg / (10 - 4.6);
    const double pswSwitch = 0.5 * V * (hi * tOff + lo * tOn) * f;
    EXPECT_NEAR(l.m_PswSwitch, pswSwitch, rel * pswSwitch);
    EXPECT_NEAR(l.m_PswGate, 20e-9 * 10 * f, rel * 0.04);

    const double pdCond = 0.42 * Io * (1 - D) + 0.015 * (1 - D) * trapezoid;
    EXPECT_NEAR(l.m_PdCond, pdCond, rel * pdCond);
    EXPECT_NEAR(l.m_PdSwitch, 8e-9 * V * f, rel * 0.096);

    // The design's capacitor current divides the ripple by 3.464102 where 2·sqrt(3) is
    // 3.4641016: 2.2e-7 more loss.
    const double pCap = 0.25 * dI * dI / 12;
    EXPECT_NEAR(l.m_PCap / pCap - 1, 12 / (3.464102 * 3.464102) - 1, 1e-9);
    EXPECT_NEAR(12 / (3.464102 * 3.464102) - 1, -2.2e-7, 0.05e-7);

    const double delta0 = 0.1e-3 / std::sqrt(CopperRho() / (std::numbers::pi * f * kMu0));
    auto dowellTwoLayers = [](double x) {
        return x * ((std::sinh(2 * x) + std::sin(2 * x)) / (std::cosh(2 * x) - std::cos(2 * x)) +
                    2 * (2 * 2 - 1) / 3.0 * (std::sinh(x) - std::sin(x)) / (std::cosh(x) + std::cos(x)));
    };
    double ac = 0;
    for (int k = 1; k <= 25; ++k) {
        const double pk = std::numbers::pi * k;
        const double ak = dI * std::fabs(std::sin(pk * D)) / (std::numbers::pi * std::numbers::pi * k * k * D * (1 - D));
        ac += dowellTwoLayers(std::sqrt(k) * delta0) * ak * ak / 2;
    }
    const double pCopper = in.design.RL * (Io * Io + ac);
    EXPECT_NEAR(l.m_PLcopper, pCopper, rel * pCopper);

    const double alpha = 1.4, beta = 2.8, Ae = 52e-6, Ve = 52e-6 * 57.5e-3;
    const double dB = (V - Vo) * D * Ts / (14 * Ae);
    const double ki = 80000 * std::pow(1000, -alpha) /
                      (std::pow(2, beta + 1) * std::pow(std::numbers::pi, alpha - 1) * (0.2761 + 1.7061 / (alpha + 1.354)));
    const double pCore = Ve * ki * std::pow(dB, beta) * std::pow(f, alpha) *
                         (std::pow(D, 1 - alpha) + std::pow(1 - D, 1 - alpha));
    // The design integrates the flux over 100 points of the period, which reads 7.2 % more.
    EXPECT_NEAR(l.m_PLcore / pCore, 1.072, 0.0005);

    const double total = pswCond + pswSwitch + 0.04 + pdCond + 0.096 + pCap + pCopper + pCore + 24 * 24 / 14400.0;
    // 97.6120 % as the figures print it, the fourth decimal cut.
    const double efficiency = 100 * P / (P + total);
    EXPECT_GE(efficiency, 97.6120);
    EXPECT_LT(efficiency, 97.6121);
}

// At 5 W the reference buck runs discontinuous: the switch turns on at zero current and the diode
// turns off at zero current.
TEST(LossesCalculate, ReferenceBuckAtFiveWattsIsDiscontinuous)
{
    LossInputs in = ReferenceBuck();
    in.document.PoLoss = 5;
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);
    EXPECT_EQ(l.m_DCM, 1);
    EXPECT_EQ(l.m_PdSwitch, 0.0);

    const double V = 60, Vo = 24, P = 5, L = 96e-6, Ts = 5e-6;
    // Charge balance: the triangle's mean over the period is the load current.
    const double d1 = std::sqrt(2 * L * (P / Vo) * Vo / ((V - Vo) * V * Ts));
    const double peak = d1 * (V - Vo) * Ts / L;
    const double d2 = d1 * (V - Vo) / Vo;
    EXPECT_NEAR(peak * (d1 + d2) / 2, P / Vo, 1e-12);
    const double turnOff = 6.3 * 8e-9 / 4.6 * 100e3 * peak * V;
    EXPECT_NEAR(l.m_PswSwitch, turnOff, 1e-9 * turnOff);
    const double switchRms2 = peak * peak * d1 / 3, diodeRms2 = peak * peak * d2 / 3;
    EXPECT_NEAR(l.m_PswCond, 0.012 * switchRms2, 1e-12);
    EXPECT_NEAR(l.m_PdCond, 0.42 * peak * d2 / 2 + 0.015 * diodeRms2, 1e-12);
    EXPECT_NEAR(l.m_Pin - l.m_PTotal, 5, 1e-9);
}

// Capacitors in parallel share the ripple current: the bank's loss is one capacitor's ESR over
// their number times the whole current's square.
TEST(LossesCalculate, ParallelCapacitorsShareTheRipple)
{
    LossInputs in = ReferenceBuck();
    const double dI = (60 - 24) * 0.4 * 5e-6 / 96e-6;
    for (int count : {1, 2, 3}) {
        in.document.nCapacitors = count;
        CLosses l;
        ASSERT_EQ(l.Calculate(in), 1);
        const double one = dI / count / 3.464102;
        EXPECT_NEAR(l.m_PCap, count * one * one * 0.25, 1e-15) << count;
    }
}

double SumOfTerms(const CLosses& l)
{
    return l.m_PswCond + l.m_PswSwitch + l.m_PswGate + l.m_PdCond + l.m_PdSwitch + l.m_PLcore + l.m_PLcopper +
           l.m_PCap + l.m_PDivider + l.m_PD4Cond + l.m_PD4Switch + l.m_PSnubR + l.m_PSnubC + l.m_PD3Cond +
           l.m_PD3Switch + l.m_PD2Cond + l.m_PD2Switch + l.m_PTrCore + l.m_PTrCopper;
}

TEST(LossesCalculate, FlybackAddsItsSnubber)
{
    const LossInputs in = ReferenceFlyback();
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);
    EXPECT_EQ(l.m_DCM, 0);
    EXPECT_EQ(l.m_Ratio, in.design.nFlyback);
    EXPECT_EQ(l.m_N1fly, 20);
    EXPECT_EQ(l.m_N2fly, 6);
    // Two 8.2 kΩ at the snubber's worst point, 36 V and 50 W.
    EXPECT_NEAR(l.m_PSnubR, 2.8146, 0.5e-4);
    EXPECT_GT(l.m_PSnubC, 0);
    EXPECT_GT(l.m_PD4Cond, 0);
    EXPECT_NEAR(l.m_PTotal, SumOfTerms(l), 1e-12);
    EXPECT_NEAR(l.m_Pin - l.m_PTotal, 50, 1e-9);
    EXPECT_DOUBLE_EQ(l.m_PD4Total, l.m_PD4Cond + l.m_PD4Switch);
    // The snubber's four terms together outweigh any single term.
    EXPECT_DOUBLE_EQ(l.m_PMax, l.m_PD4Cond + l.m_PD4Switch + l.m_PSnubR + l.m_PSnubC);
    for (double v : {l.m_PD3Total, l.m_PD2Total, l.m_PTrTotal}) EXPECT_EQ(v, 0.0);
}

// With strands far thinner than the skin depth each winding's loss is its resistance times the
// mean square of its current's DC part and first 25 harmonics: the switch's ramp on the primary,
// the falling ramp times N1/N2 on the secondary.
TEST(LossesCalculate, FlybackWindingsCarryTheirOwnCurrents)
{
    LossInputs in = ReferenceFlyback();
    in.design.primary.d = in.design.secondary.d = 1e-7;
    in.design.R2 = 3 * in.design.R1; // unlike resistances show which current each one carries
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);

    const double V = 72, P = 50, Vo = 12, n = in.design.nFlyback, L = in.design.Lreal, Ts = 5e-6;
    const double D = Vo / (n * V + Vo);
    const double iavg = n * P / Vo + P / V, ripple = D * V * Ts / L;
    const double lo = iavg - ripple / 2, hi = iavg + ripple / 2;
    double primary = (P / V) * (P / V), secondary = (P / Vo) * (P / Vo);
    for (int k = 1; k <= 25; ++k) {
        const double a1 = NumericHarmonic(k, Ts, {0, D * Ts, Ts}, [&](double t) {
            return t < D * Ts ? lo + (hi - lo) * t / (D * Ts) : 0;
        });
        const double a2 = NumericHarmonic(k, Ts, {0, D * Ts, Ts}, [&](double t) {
            return t < D * Ts ? 0 : 20.0 / 6 * (hi + (lo - hi) * (t - D * Ts) / ((1 - D) * Ts));
        });
        primary += a1 * a1 / 2;
        secondary += a2 * a2 / 2;
    }
    const double want = in.design.R1 * primary + in.design.R2 * secondary;
    EXPECT_NEAR(l.m_PLcopper, want, 1e-7 * want);
}

// The forward's transformer windings the same way: the primary carries the output inductor's
// rising ramp times N2/N1 while the switch is on, the secondary the ramp itself; each winding's
// resistance from its turns, the core's mean turn and its strands.
TEST(LossesCalculate, ForwardWindingsCarryTheirOwnCurrents)
{
    LossInputs in = ReferenceForward();
    in.design.fwPrimary.d = in.design.fwSecondary.d = 1e-7;
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);

    const double V = 36, P = 100, Vo = 12, n = 2.0 / 3, L = 18e-6, Ts = 5e-6;
    const double D = Vo / (n * V);
    const double ripple = D * (n * V - Vo) * Ts / L;
    const double lo = P / Vo - ripple / 2, hi = P / Vo + ripple / 2;
    const double r1 = WindingR(18, 60e-3, 1e-7, 60), r2 = WindingR(12, 60e-3, 1e-7, 200);
    double primary = (P / V) * (P / V), secondary = (P / V / n) * (P / V / n);
    for (int k = 1; k <= 25; ++k) {
        auto ramp = [&](double t) { return t < D * Ts ? lo + (hi - lo) * t / (D * Ts) : 0; };
        const double a1 = NumericHarmonic(k, Ts, {0, D * Ts, Ts}, [&](double t) { return 12.0 / 18 * ramp(t); });
        const double a2 = NumericHarmonic(k, Ts, {0, D * Ts, Ts}, ramp);
        primary += a1 * a1 / 2;
        secondary += a2 * a2 / 2;
    }
    const double want = r1 * primary + r2 * secondary;
    EXPECT_NEAR(l.m_PTrCopper, want, 1e-7 * want);
}

// The forward's transformer core against the closed-form improved Steinmetz loss of its flux: a
// rise of ΔB = Vin·D·Ts/(N1·Ae) over D·Ts, the fall over the reset time r·D·Ts (r = N3/N1), flat
// for the rest. The 100-point integration reads high by its overshoot at each edge.
TEST(LossesCalculate, ForwardTransformerCoreFollowsThePrimaryTurns)
{
    const LossInputs in = ReferenceForward();
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);
    EXPECT_EQ(l.m_DCM, 0);
    EXPECT_DOUBLE_EQ(l.m_Ratio31, 16.0 / 18);

    const double V = 36, D = 12 / (2.0 / 3 * V), Ts = 5e-6, f = 200e3, alpha = 1.4, beta = 2.8;
    const double r = 16.0 / 18, Ae = 83e-6, Ve = 83e-6 * 74e-3;
    const double dB = V * D * Ts / (18 * Ae);
    EXPECT_NEAR(dB, 0.060241, 0.5e-6);
    const double ki = 50000 * std::pow(1000, -alpha) /
                      (std::pow(2, beta + 1) * std::pow(std::numbers::pi, alpha - 1) * (0.2761 + 1.7061 / (alpha + 1.354)));
    const double closed = Ve * ki * std::pow(dB, beta) * std::pow(f, alpha) *
                          (std::pow(D, 1 - alpha) + std::pow(r * D, 1 - alpha));
    EXPECT_GT(l.m_PTrCore / closed, 1.0);
    EXPECT_LT(l.m_PTrCore / closed, 1.15);

    EXPECT_GT(l.m_PD2Cond, 0);
    EXPECT_GT(l.m_PD3Cond, 0);
    EXPECT_GT(l.m_PTrCopper, 0);
    EXPECT_NEAR(l.m_PTotal, SumOfTerms(l), 1e-12);
    EXPECT_NEAR(l.m_Pin - l.m_PTotal, 100, 1e-9);
    // Main and output diodes carry the same average current here: their conduction together is
    // the largest figure.
    EXPECT_DOUBLE_EQ(l.m_PMax, l.m_PdCond + l.m_PD2Cond + l.m_PD3Cond);
    for (double v : {l.m_PD4Total, l.m_PSnubR, l.m_PSnubC}) EXPECT_EQ(v, 0.0);
}

// At 5 W the forward runs discontinuous: its output diode and reset diode switch at zero current,
// and the reset keeps the ratio it was given.
TEST(LossesCalculate, ForwardAtLowPowerIsDiscontinuous)
{
    LossInputs in = ReferenceForward();
    in.design.diode3.tfr = 50e-9, in.design.diode3.VFp = 2; // a reset diode with forward recovery
    CLosses ccm;
    ASSERT_EQ(ccm.Calculate(in), 1);
    EXPECT_GT(ccm.m_PD2Switch, 0);
    EXPECT_GT(ccm.m_PD3Switch, 0);

    in.document.PoLoss = 5;
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);
    EXPECT_EQ(l.m_DCM, 1);
    EXPECT_EQ(l.m_PD2Switch, 0.0);
    EXPECT_EQ(l.m_PD3Switch, 0.0);
    EXPECT_DOUBLE_EQ(l.m_Ratio31, 10.0 / 11);
    EXPECT_NEAR(l.m_Pin - l.m_PTotal, 5, 1e-9);
}

// Parts chosen by name may lack values (-1 in the database): those add no loss instead of a
// negative one. M100V-nodata has no driver resistance, D100V5A-nodata no recovery data.
TEST(LossesCalculate, ValuesNotGivenAddNoLoss)
{
    LossInputs in = ReferenceBuck();
    in.design.mosfet = {0.02, 40e-9, 10e-9, 8e-9, 4.6, -1, 1, 3.3, 10};
    in.design.diode = {0.5, 0.04, 0, 0, -1, -1};
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);
    const double V = 60, f = 200e3, dI = 0.75, Io = 40 / 24.0;
    const double rg = 1 + 3.3, qs = 10e-9 / 2 + 8e-9;
    const double switching = rg * qs * (f / 2) * V * ((Io + dI / 2) / 4.6 + (Io - dI / 2) / (10 - 4.6));
    EXPECT_NEAR(l.m_PswSwitch, switching, 1e-9 * switching);
    EXPECT_EQ(l.m_PdSwitch, 0.0);
    EXPECT_GT(l.m_PTotal, 0.5);
    EXPECT_LT(l.m_Efficiency, 100);

    // A driver that does not reach the plateau, or no plateau at all: that transition is left out.
    struct Case {
        double vplateau, vdd;
        bool off, on;
    } cases[] = {{4.6, 4.0, true, false}, {-1, 10, false, true}, {-1, -1, false, false}};
    for (const Case& c : cases) {
        in.design.mosfet.Vplateau = c.vplateau, in.design.mosfet.Vdd = c.vdd;
        CLosses m;
        ASSERT_EQ(m.Calculate(in), 1);
        const double off = c.off ? rg * qs * (f / 2) * V * (Io + dI / 2) / c.vplateau : 0;
        const double on = c.on ? rg * qs * (f / 2) * V * (Io - dI / 2) / c.vdd : 0;
        EXPECT_NEAR(m.m_PswSwitch, off + on, 1e-12) << c.vplateau << " " << c.vdd;
        EXPECT_GE(m.m_PswGate, 0.0);
    }
}

TEST(LossesCalculate, OtherDesignTypeKeepsTheTerms)
{
    for (int type : {0, 2, 3}) {
        LossInputs in = ReferenceBuck();
        in.document.designType = type;
        CLosses l;
        l.m_PswCond = 7, l.m_PTotal = 8, l.m_Efficiency = 55;
        EXPECT_EQ(l.Calculate(in), 0) << type;
        EXPECT_EQ(l.m_PswCond, 7.0);
        EXPECT_EQ(l.m_PTotal, 8.0);
        EXPECT_EQ(l.m_Efficiency, 55.0);
        EXPECT_EQ(l.m_Topology, 3); // the plant is still read
        EXPECT_EQ(l.m_VinLoss, 60.0);
    }
}

TEST(LossesCalculate, EfficiencyStaysBetweenZeroAndHundred)
{
    struct Case {
        double pin, loss, efficiency;
    } cases[] = {
        {0, 0, 0},        // nothing drawn: 0, never −1
        {0, 1, 0},
        {10, -1, 100},    // a negative loss (a part's missing value) would read 110 %
        {10, 11, 0},      // losses above the input
        {10, 2.5, 75},
    };
    for (const Case& c : cases) {
        CLosses l;
        l.m_Pin = c.pin;
        l.m_PCap = c.loss;
        EXPECT_EQ(l.ComputeTotals(), 1);
        EXPECT_DOUBLE_EQ(l.m_Efficiency, c.efficiency) << c.pin << " " << c.loss;
        EXPECT_DOUBLE_EQ(l.m_Pout, c.pin - c.loss);
    }
}

TEST(LossesCalculate, ForwardWithoutOutputDiodeFails)
{
    LossInputs in = ReferenceBuck();
    in.document.plantType = in.design.point.topology = OperatingPoint::kForward;
    in.design.hasDiode2 = false;
    CLosses l;
    EXPECT_EQ(l.Calculate(in), 0);
}

TEST(LossesCalculate, DowellFactorLimits)
{
    // Below the skin depth a winding is its DC resistance; one layer of one whole turn per layer
    // is the skin effect alone, Δ·(sinh 2Δ + sin 2Δ)/(cosh 2Δ − cos 2Δ), which grows as Δ for
    // thick wire.
    EXPECT_NEAR(CLosses::DowellFactor(1e-6, 14, 10e-3, 1.4e-3), 1, 1e-12);
    EXPECT_NEAR(CLosses::DowellFactor(0.01, 14, 10e-3, 1.4e-3), 1, 1e-6);
    EXPECT_NEAR(CLosses::DowellFactor(20, 1, 1e-3, 1e-3), 20, 1e-9);
    // Half a layer more adds loss over two whole layers.
    EXPECT_GT(CLosses::DowellFactor(2, 17, 10e-3, 1.4e-3), CLosses::DowellFactor(2, 14, 10e-3, 1.4e-3));
}

} // namespace
