#include "threephase/PiDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace pidesign;

namespace {

constexpr double kPi = std::numbers::pi;

double Degrees(Complex x) { return std::atan2(x.imag(), x.real()) * 180.0 / kPi; }

// A loop that is exactly 0 dB at one grid frequency, above it below and below it above.
LoopFunction StepAt(double f0)
{
    return [f0](Complex s) {
        const double w0 = kTwoPi * f0;
        if (s.imag() == w0)
            return Complex(1.0);
        return Complex(s.imag() < w0 ? 2.0 : 0.5);
    };
}

// A current loop of a grid-tied filter: 1/(sL + R) with a delay of one and a half sampling periods
// and a gain, the shape a compensator of this program meets.
LoopFunction CurrentLikeLoop(double T)
{
    return [T](Complex s) { return 3.0 * std::exp(-1.5 * T * s) / (s * 2e-3 + 0.1); };
}

} // namespace

TEST(PiDesignGrid, SixDecadesInThousandSteps)
{
    EXPECT_EQ(GridFrequency(0), 1.0);
    EXPECT_NEAR(GridFrequency(500), 1000.0, 1e-9);
    EXPECT_NEAR(GridFrequency(1000), 1e6, 1e-6);
    EXPECT_LT(GridFrequency(999), 1e6);
}

TEST(PiDesignCrossover, FirstBracketingPairGivesTheMean)
{
    // An exact 0 dB at grid point 500: the pair (499, 500) qualifies first, not the point itself.
    EXPECT_DOUBLE_EQ(FindCrossover(StepAt(GridFrequency(500))), (GridFrequency(499) + GridFrequency(500)) * 0.5);

    // A rising magnitude crossing 0 dB at 100 Hz counts as well.
    const LoopFunction rising = [](Complex s) { return s / Complex(0.0, kTwoPi * 100.0); };
    const double fc = FindCrossover(rising);
    int k = 1;
    while (GridFrequency(k) < 100.0)
        ++k;
    EXPECT_DOUBLE_EQ(fc, (GridFrequency(k - 1) + GridFrequency(k)) * 0.5);

    // An integrator crossing at 2 kHz, falling.
    const LoopFunction falling = [](Complex s) { return Complex(0.0, kTwoPi * 2000.0) / s; };
    const double fi = FindCrossover(falling);
    EXPECT_GT(fi, 2000.0 * std::exp(-std::log(1e6) / 1000.0));
    EXPECT_LT(fi, 2000.0 * std::exp(std::log(1e6) / 1000.0));
}

TEST(PiDesignCrossover, NoCrossingGivesOneHertz)
{
    EXPECT_EQ(FindCrossover([](Complex) { return Complex(2.0); }), 1.0);
    EXPECT_EQ(FindCrossover([](Complex) { return Complex(0.1); }), 1.0);
    // A crossing above the last grid point is not found.
    EXPECT_EQ(FindCrossover([](Complex s) { return Complex(0.0, kTwoPi * 999500.0) / s; }), 1.0);
}

TEST(PiDesignCrossover, AnalysisGivesMarginAtTheCrossover)
{
    // 1/s: phase -90 everywhere, margin 90.
    const CrossoverPoint p = AnalyseLoop([](Complex s) { return Complex(kTwoPi * 300.0) / s; });
    EXPECT_NEAR(p.Fc, 300.0, 300.0 * 0.007);
    EXPECT_NEAR(p.PhM, 90.0, 1e-9);
    EXPECT_NEAR(LoopPhase([](Complex) { return Complex(-1.0, 0.0); }, 10.0), 180.0, 1e-12);
}

TEST(PiDesignAnalogPi, IntegratorPlantByHand)
{
    // G = 1/(j wc): Ti = tan(phm)/wc, Kp = wc sin(phm).
    const double wc = 1000.0;
    const PiGains g = DesignAnalogPi(1.0 / Complex(0.0, wc), wc, 45.0 * kRadPerDegree);
    EXPECT_NEAR(g.Ti, 1e-3, 1e-15);
    EXPECT_NEAR(g.Kp, 707.10678118654752, 1e-9);
}

// Every design puts |L(j wc)| at 1 and the loop phase at PhM - 180 degrees.
struct DesignCase {
    double Fc;
    double PhM;
};

constexpr DesignCase kDesignCases[] = {{1000.0, 50.0}, {1200.0, 50.0}, {300.0, 70.0}, {2500.0, 35.0}};

TEST(PiDesignPlacement, AnalogPiMeetsMarginAndCrossover)
{
    const double T = 25e-6;
    const LoopFunction lu = CurrentLikeLoop(T);
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE(c.Fc);
        const double wc = kTwoPi * c.Fc;
        const Complex s(0.0, wc);
        const PiGains g = DesignAnalogPi(lu(s), wc, c.PhM * kRadPerDegree);
        const Complex standard = lu(s) * EvalAnalogPiStandard(g.Kp, g.Ti, s);
        EXPECT_NEAR(std::abs(standard), 1.0, 1e-12);
        EXPECT_NEAR(Degrees(standard), c.PhM - 180.0, 1e-9);
        // The parallel form with Ki = Kp/Ti is the same controller.
        const Complex parallel = lu(s) * EvalAnalogPiParallel(g.Kp, g.Kp / g.Ti, s);
        EXPECT_NEAR(std::abs(parallel - standard), 0.0, 1e-12);
    }
}

TEST(PiDesignPlacement, DigitalPiMeetsMarginAndCrossover)
{
    const double T = 25e-6;
    const LoopFunction lu = CurrentLikeLoop(T);
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE(c.Fc);
        const double wc = kTwoPi * c.Fc;
        const Complex s(0.0, wc);
        const DigitalPi d = DesignDigitalPi(lu(s), wc, c.PhM * kRadPerDegree, T);
        const Complex L = lu(s) * EvalDigitalPi(d.Kz, d.Rz, T, s);
        EXPECT_NEAR(std::abs(L), 1.0, 1e-12);
        EXPECT_NEAR(Degrees(L), c.PhM - 180.0, 1e-9);
        // Ti and Kp are the standard-form values of the same zero and gain.
        EXPECT_NEAR(d.Rz, d.Ti / (d.Ti + T), 1e-14);
        EXPECT_NEAR(d.Kz, d.Kp * (d.Ti + T) / d.Ti, 1e-12 * d.Kz);
    }
}

TEST(PiDesignPlacement, ResonantMeetsMarginAndCrossover)
{
    const double T = 25e-6, w0 = kTwoPi * 50.0;
    const LoopFunction lu = CurrentLikeLoop(T);
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE(c.Fc);
        const double wc = kTwoPi * c.Fc;
        const Complex s(0.0, wc);
        const ResonantGains r = DesignResonant(lu(s), wc, c.PhM * kRadPerDegree, w0);
        const Complex L = lu(s) * EvalAnalogResonant(r.Kp, r.Ki, w0, s);
        EXPECT_NEAR(std::abs(L), 1.0, 1e-12);
        EXPECT_NEAR(Degrees(L), c.PhM - 180.0, 1e-9);
    }
}

TEST(PiDesignBackwardEuler, KpTiAndKzRzAreInverse)
{
    const DigitalPi d = DigitalPiFromKpTi(0.005, 2e-4, 25e-6);
    EXPECT_NEAR(d.Kz, 0.005625, 1e-15);
    EXPECT_NEAR(d.Rz, 8.0 / 9.0, 1e-15);
    const DigitalPi back = DigitalPiFromKzRz(d.Kz, d.Rz, 25e-6);
    EXPECT_NEAR(back.Kp, 0.005, 1e-15);
    EXPECT_NEAR(back.Ti, 2e-4, 1e-16);
    // Rz = 1 is a pure integrator: Ti infinite.
    EXPECT_TRUE(std::isinf(DigitalPiFromKzRz(1.0, 1.0, 25e-6).Ti));
}

TEST(PiDesignRows, ResonantRowsOfGivenGains)
{
    const double w0 = kTwoPi * 50.0;
    const Coefficients analog = AnalogResonantRow(2.27483449, 11803.64606, w0);
    EXPECT_EQ(analog.b2, 2.27483449);
    EXPECT_EQ(analog.b1, 11803.64606);
    EXPECT_NEAR(analog.b0, 224517.1649, 1e-4);
    EXPECT_EQ(analog.a2, 1.0);
    EXPECT_EQ(analog.a1, 0.0);
    EXPECT_NEAR(analog.a0, 98696.04401, 1e-5);

    const Coefficients digital = DigitalResonantRow(2.651632233, 8149.169263, w0, 25e-6);
    EXPECT_NEAR(digital.b2, 2.85552503, 1e-8);
    EXPECT_NEAR(digital.b1, -5.506993697, 1e-9);
    EXPECT_EQ(digital.b0, 2.651632233);
    EXPECT_NEAR(digital.a2, 1.000061685, 1e-9);
    EXPECT_EQ(digital.a1, -2.0);
    EXPECT_EQ(digital.a0, 1.0);
}

TEST(PiDesignRows, RowsEvaluateToTheirShapes)
{
    const double T = 25e-6, w0 = kTwoPi * 50.0;
    for (double f : {10.0, 50.5, 1000.0, 7000.0}) {
        SCOPED_TRACE(f);
        const Complex s(0.0, kTwoPi * f);
        // The digital resonant row is the analog one with s -> (1 - 1/z)/T.
        const Complex euler = (1.0 - std::exp(-s * T)) / T;
        const Complex expected = EvalAnalogResonant(1.7, 9000.0, w0, euler);
        const Complex got = EvalDigitalResonant(DigitalResonantRow(1.7, 9000.0, w0, T), T, s);
        EXPECT_NEAR(std::abs(got - expected), 0.0, 1e-9 * std::abs(expected));

        const Coefficients pi = AnalogPiRow(2.0, 3e-4);
        const Complex rowPi = (pi.b1 * s + pi.b0) / (pi.a1 * s + pi.a0);
        EXPECT_NEAR(std::abs(rowPi - EvalAnalogPiStandard(2.0, 3e-4, s)), 0.0, 1e-12 * std::abs(rowPi));

        const Coefficients dz = DigitalPiRow(0.8, 0.9);
        const Complex z = std::exp(s * T);
        const Complex rowZ = (dz.b1 * z + dz.b0) / (dz.a1 * z + dz.a0);
        EXPECT_NEAR(std::abs(rowZ - EvalDigitalPi(0.8, 0.9, T, s)), 0.0, 1e-12 * std::abs(rowZ));
    }
}
