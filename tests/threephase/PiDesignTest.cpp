#include "threephase/PiDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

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
    const PiGains g = DesignAnalogPi(1.0 / Complex(0.0, wc), wc, 45.0 * kRadPerDegree).value();
    EXPECT_NEAR(g.Ti, 1e-3, 1e-15);
    EXPECT_NEAR(g.Kp, 707.10678118654752, 1e-9);
}

// Every design puts |L(j wc)| at 1 and the loop phase at PhM - 180 degrees.
struct DesignCase {
    double Fc;
    double PhM;
};

constexpr DesignCase kDesignCases[] = {{1000.0, 50.0}, {1200.0, 50.0}, {300.0, 70.0}, {2500.0, 35.0}};

// The controller each design makes, evaluated at s, for a given loop value G at the crossover.
struct Shape {
    const char* what;
    std::function<Complex(Complex G, double wc, double phm, Complex s)> designAndEvaluate;
};

TEST(PiDesignPlacement, EveryDesignMeetsMarginAndCrossover)
{
    const double T = 25e-6, w0 = kTwoPi * 50.0;
    const Shape shapes[] = {
        {"analog PI, standard form",
         [](Complex G, double wc, double phm, Complex s) {
             const PiGains g = DesignAnalogPi(G, wc, phm).value();
             return EvalAnalogPiStandard(g.Kp, g.Ti, s);
         }},
        {"analog PI, parallel form with Ki = Kp/Ti",
         [](Complex G, double wc, double phm, Complex s) {
             const PiGains g = DesignAnalogPi(G, wc, phm).value();
             return EvalAnalogPiParallel(g.Kp, g.Kp / g.Ti, s);
         }},
        {"digital PI",
         [T](Complex G, double wc, double phm, Complex s) {
             const DigitalPi d = DesignDigitalPi(G, wc, phm, T).value();
             // Ti and Kp are the standard-form values of the same zero and gain.
             EXPECT_NEAR(d.Rz, d.Ti / (d.Ti + T), 1e-14);
             EXPECT_NEAR(d.Kz, d.Kp * (d.Ti + T) / d.Ti, 1e-12 * d.Kz);
             return EvalDigitalPi(d.Kz, d.Rz, T, s);
         }},
        {"P-resonant",
         [w0](Complex G, double wc, double phm, Complex s) {
             const ResonantGains r = DesignResonant(G, wc, phm, w0).value();
             return EvalAnalogResonant(r.Kp, r.Ki, w0, s);
         }},
    };
    const LoopFunction lu = CurrentLikeLoop(T);
    for (const Shape& shape : shapes) {
        for (const DesignCase& c : kDesignCases) {
            SCOPED_TRACE(testing::Message() << shape.what << " at " << c.Fc);
            const double wc = kTwoPi * c.Fc;
            const Complex s(0.0, wc);
            const Complex L = lu(s) * shape.designAndEvaluate(lu(s), wc, c.PhM * kRadPerDegree, s);
            EXPECT_NEAR(std::abs(L), 1.0, 1e-12);
            EXPECT_NEAR(Degrees(L), c.PhM - 180.0, 1e-9);
        }
    }
}

// A controller reaches a margin at wc only with the sign that closes the loop negatively: an
// analog PI (Kp, Ti > 0) lags by 0 to 90 degrees, a digital one (Kz > 0, 0 <= Rz < 1) by 0 to
// 90 - wc*T/2 degrees, a P-resonant one (Kp, Ki > 0) above its resonance lags by 0 to 90. Every loop angle
// and margin is tried: the controllers the designs give are checked on the loop itself, and where a
// design has no solution a scan of the controller's own parameters finds none either.
TEST(PiDesignReach, ADesignExistsExactlyWhereTheControllerReachesTheMargin)
{
    const double T = 25e-6, w0 = kTwoPi * 50.0;
    const double fc = 1000.0, wc = kTwoPi * fc;
    const Complex s(0.0, wc);
    const Complex z1 = std::exp(s * T);
    // The phases (degrees) each controller reaches at wc, scanned over its free parameter.
    std::vector<double> analogPhases, digitalPhases, resonantPhases;
    for (int i = 0; i <= 4000; ++i) {
        const double Ti = std::pow(10.0, -9.0 + 12.0 * i / 4000.0);
        analogPhases.push_back(Degrees(EvalAnalogPiStandard(1.0, Ti, s)));
        const double Rz = i / 4000.0 * (1.0 - 1e-9);
        digitalPhases.push_back(Degrees((z1 - Rz) / (z1 - 1.0)));
        const double Ki = std::tan(i / 4000.0 * 1.5705) * wc * 10.0;
        resonantPhases.push_back(Degrees(EvalAnalogResonant(1.0, Ki, w0, s)));
    }
    const auto reached = [](const std::vector<double>& phases, double wanted) {
        for (double p : phases)
            if (std::fabs(std::remainder(p - wanted, 360.0)) < 0.5) return true;
        return false;
    };
    int designs = 0, refusals = 0;
    for (int a = -179; a <= 180; a += 7) {
        const Complex G = std::polar(0.3, a * kPi / 180.0);
        for (double pm : {-10.0, 0.0, 5.0, 30.0, 60.0, 89.0, 120.0, 170.0, 180.0, 200.0}) {
            SCOPED_TRACE(testing::Message() << "loop angle " << a << ", margin " << pm);
            const double phm = pm * kRadPerDegree;
            // The controller's phase the margin needs: the loop at pm - 180 degrees.
            const double wanted = pm - 180.0 - a;
            const bool askable = pm > 0 && pm < 180;
            const std::optional<PiGains> g = DesignAnalogPi(G, wc, phm);
            const std::optional<DigitalPi> d = DesignDigitalPi(G, wc, phm, T);
            const std::optional<ResonantGains> r = DesignResonant(G, wc, phm, w0);
            const std::optional<Complex> K[] = {
                g ? std::optional<Complex>(EvalAnalogPiStandard(g->Kp, g->Ti, s)) : std::nullopt,
                d ? std::optional<Complex>(EvalDigitalPi(d->Kz, d->Rz, T, s)) : std::nullopt,
                r ? std::optional<Complex>(EvalAnalogResonant(r->Kp, r->Ki, w0, s)) : std::nullopt};
            const std::vector<double>* phases[] = {&analogPhases, &digitalPhases, &resonantPhases};
            for (int k = 0; k < 3; ++k) {
                if (K[k]) {
                    ++designs;
                    EXPECT_NEAR(std::abs(G * *K[k]), 1.0, 1e-9) << k;
                    EXPECT_NEAR(std::remainder(Degrees(G * *K[k]) - (pm - 180.0), 360.0), 0.0, 1e-7) << k;
                } else {
                    ++refusals;
                    // Half a degree off the band's edges either way may go either way.
                    if (askable && reached(*phases[k], wanted)) {
                        bool nearEdge = false;
                        for (double dp : {-0.6, 0.6})
                            nearEdge = nearEdge || !reached(*phases[k], wanted + dp);
                        EXPECT_TRUE(nearEdge) << "controller " << k << " reaches the margin but no design";
                    }
                }
            }
            if (g) {
                EXPECT_GT(g->Kp, 0.0);
                EXPECT_GT(g->Ti, 0.0);
            }
            if (d) {
                EXPECT_GT(d->Kz, 0.0);
                EXPECT_GE(d->Rz, 0.0);
                EXPECT_LT(d->Rz, 1.0);
            }
            if (r) {
                EXPECT_GT(r->Kp, 0.0);
            }
            // The solution maps' bands agree with the designs (off their very edges).
            const auto agrees = [pm](const MarginBand& band, bool designed) {
                return std::fabs(pm - band.low) < 1e-6 || std::fabs(pm - band.high) < 1e-6 ||
                       band.Contains(pm) == designed;
            };
            EXPECT_TRUE(agrees(PiMarginBand(a, wc, 0.0), g.has_value()));
            EXPECT_TRUE(agrees(PiMarginBand(a, wc, T), d.has_value()));
            EXPECT_TRUE(agrees(ResonantMarginBand(a, wc, w0), r.has_value()));
        }
    }
    EXPECT_GT(designs, 200);
    EXPECT_GT(refusals, 300);
}

TEST(PiDesignReach, DigitalPiOnlyBelowHalfTheSamplingFrequency)
{
    const double T = 25e-6;
    for (double fc : {20e3, 25e3, 45e3}) {
        const double wc = kTwoPi * fc;
        EXPECT_FALSE(DesignDigitalPi(std::polar(0.5, -2.0), wc, 0.5, T)) << fc;
        const MarginBand band = PiMarginBand(-100.0, wc, T);
        EXPECT_FALSE(band.high > band.low) << fc;
    }
    // Just below, the band narrows to what a zero in [0, 1) gives: 90 - 360*fc*T/2 degrees wide.
    const MarginBand band = PiMarginBand(-100.0, kTwoPi * 10e3, T);
    EXPECT_NEAR(band.low, -100.0 + 90.0 + 45.0, 1e-9);
    EXPECT_NEAR(band.high, 80.0, 1e-9);
}

TEST(PiDesignMargins, NeverMoreThanHalfATurn)
{
    // A loop whose phase at the crossover is +30 degrees has a margin of -150, not 210.
    EXPECT_NEAR(MarginOfPhase(30.0), -150.0, 1e-12);
    EXPECT_NEAR(MarginOfPhase(-130.0), 50.0, 1e-12);
    EXPECT_NEAR(MarginOfPhase(180.0), 0.0, 1e-12);
    // An integrator turned by +120 degrees crosses at 300 Hz with its phase at +30 degrees.
    const CrossoverPoint p =
        AnalyseLoop([](Complex s) { return std::polar(1.0, 120.0 * kRadPerDegree) * (kTwoPi * 300.0) / s; });
    EXPECT_NEAR(p.PhM, -150.0, 1e-9);
}

// The gain margin: -20 log|L| where the phase passes -180 degrees; a phase above -180 everywhere
// leaves it unbounded.
TEST(PiDesignMargins, GainMarginAtThePhaseCrossover)
{
    // K/(s (1 + s/w1)^2): -180 at w1, |L| = K/(2 w1) there.
    const double w1 = kTwoPi * 1000.0, K = 0.5 * w1;
    const LoopFunction third = [&](Complex s) { return K / (s * (1.0 + s / w1) * (1.0 + s / w1)); };
    EXPECT_NEAR(GainMargin(third), -20.0 * std::log10(K / (2.0 * w1)), 0.02);
    // Sampled at T, the loop K·T/(z − 1) lags by 90 degrees and half a sample: it reaches -180 degrees
    // only at half the sampling frequency, where it is real, -K·T/2. With a sample of lead,
    // K·T·z/(z − 1) stands at 0 degrees there and never reaches -180.
    const double T = 1e-4;
    const auto sampled = [&](bool lead) {
        return LoopFunction([=](Complex s) {
            const Complex z = std::exp(s * T);
            return K * T * (lead ? z : 1.0) / (z - 1.0);
        });
    };
    EXPECT_NEAR(GainMargin(sampled(false), 0.5 / T), -20.0 * std::log10(K * T / 2.0), 1e-9);
    EXPECT_TRUE(std::isinf(GainMargin(sampled(true), 0.5 / T)));
    EXPECT_TRUE(std::isinf(GainMargin([](Complex s) { return Complex(100.0) / s; })));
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
