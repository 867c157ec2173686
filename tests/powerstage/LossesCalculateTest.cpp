#include "powerstage/Losses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kMu0 = 1.2566370614359173e-06;

// Copper at 25 °C from 0.0172 ohm·mm²/m at 20 °C and 0.00393 /°C, as the design computes it.
double CopperRho()
{
    const double k = 1 / 0.00393 - (20 - 25.0);
    return (1 - (20 - 25.0) / k) * 0.0172 * 1e-6;
}

double WindingR(double N, double mlt, double d, double strands)
{
    return N * mlt * CopperRho() / (std::numbers::pi * d * d / 4 * strands);
}

// The reference buck: 40–60 V in, 24 V out, 40–60 W, designed at 200 kHz with 96 µH (14 turns of
// Litz 100 × 0.1 mm on an E25/13/7 core of 3C90), one 22 µF 63 V capacitor, MOSFET M100Vb, diode
// D100V10A, divider 12900 Ω + 1500 Ω; losses at 60 V, 40 W.
LossInputs ReferenceBuck()
{
    LossInputs in;
    LossDesignInputs& d = in.design;
    d.point.topology = OperatingPoint::kBuck;
    d.point.Vo = d.point.Vs = 24;
    d.point.fsw = 200e3;
    d.point.Ts = 1 / 200e3;
    d.L = d.Lreal = 96e-6;
    d.fsw = 200e3;
    d.RL = WindingR(14, 48e-3, 0.1e-3, 100);
    d.rho = CopperRho();
    d.mu0 = kMu0;
    d.mosfet = {0.012, 20e-9, 6e-9, 5e-9, 4.6, 2, 1, 3.3, 10};
    d.diode = {0.42, 0.015, 0, 0, 8e-9, 8e-9};
    d.capacitorESR = 0.25;
    d.core = {52e-6, 52e-6 * 57.5e-3, 48e-3, 10e-3};
    d.material = {80000, 1.4, 2.8};
    d.inductor = {14, 0.1e-3, 100, 1.4e-3};

    LossDocumentInputs& doc = in.document;
    doc.designType = 1;
    doc.plantType = OperatingPoint::kBuck;
    doc.plantFsw = 200e3;
    doc.plantVo = 24;
    doc.plantVin = 50;
    doc.plantL = 96e-6;
    doc.plantRL = d.RL;
    doc.plantC = 22e-6;
    doc.plantRc = 0.25;
    doc.VinMin = 40, doc.VinCtrl = 50, doc.VinLoss = 60, doc.VinMax = 60;
    doc.PoMin = 40, doc.PoCtrl = 50, doc.PoLoss = 40, doc.PoMax = 60;
    doc.nCapacitors = 1;
    doc.Ra = 12900, doc.Rb = 1500;
    return in;
}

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
