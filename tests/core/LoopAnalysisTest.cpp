// The whole-loop analysis against closed forms: the count of unstable closed-loop poles against the
// roots of the characteristic polynomial of rational loops (analog and sampled, an integrator, a
// double integrator, a resonator on the axis, poles of the open loop in the right half-plane), the
// gain margin against the passages through -180 degrees worked out here, and the crossings against
// |L| = 1 solved by hand, far above any design's range too.
#include "core/LoopAnalysis.h"
#include "libs/orvand/Roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

using namespace loop_analysis;

namespace {

constexpr double kPi = std::numbers::pi;

using Poly = std::vector<double>; // ascending powers

Poly Times(const Poly& a, const Poly& b)
{
    Poly r(a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
    return r;
}
Poly Plus(Poly a, const Poly& b, double k = 1.0)
{
    if (b.size() > a.size()) a.resize(b.size(), 0.0);
    for (size_t i = 0; i < b.size(); ++i) a[i] += k * b[i];
    return a;
}
Complex Eval(const Poly& p, Complex x)
{
    Complex v = 0;
    for (size_t k = p.size(); k-- > 0;) v = v * x + p[k];
    return v;
}
// A loop of gain k: its response and its characteristic polynomial (ascending powers of s).
struct Rational {
    const char* what;
    std::function<Complex(double k, Complex s)> loop;
    std::function<Poly(double k)> characteristic;
    std::vector<double> gains;
    std::vector<double> axisPoles; // Hz
};

Rational Ratio(const char* what, const Poly& num, const Poly& den, std::vector<double> gains)
{
    return {what, [=](double k, Complex s) { return k * Eval(num, s) / Eval(den, s); },
            [=](double k) { return Plus(den, num, k); }, std::move(gains), {}};
}

// The roots of a polynomial in the right half-plane, or outside the unit circle.
int UnstableRoots(Poly c, bool sampled)
{
    while (c.size() > 1 && c.back() == 0.0) c.pop_back();
    std::vector<Complex> roots(c.size() - 1);
    double step = 0;
    EXPECT_EQ(rootsPolinomio(int(c.size()) - 1, c.data(), roots.data(), 1, &step), 1);
    int n = 0;
    for (const Complex& r : roots) n += sampled ? std::abs(r) > 1.0 : r.real() > 0.0;
    return n;
}

} // namespace

// Analog loops: a third-order lag (stable below k = 8), a conditionally stable type-3 loop (stable
// only between two gains), a PI on an integrator with a lag, a double integrator with a zero in
// the right half-plane (one unstable pole whatever k), and Kp = 2.9 with a resonant gain k on an L
// filter, 2.9 + k·s/(s² + w0²) over sL + R, its poles on the axis at 50 Hz (k < 0 leaves two
// unstable).
TEST(WholeLoop, CountOfUnstablePolesIsThatOfTheCharacteristicRoots)
{
    const double w = kTwoPi * 100, w0 = kTwoPi * 50, L = 470e-6, R = 0.01;
    const Poly lag = {1, 1 / w}, resonator = {w0 * w0, 0, 1};
    Rational resonant{"P-resonant on sL + R",
                      [=](double k, Complex s) {
                          const Complex r = s * s + w0 * w0;
                          return (2.9 * r + k * s) / (r * (s * L + R));
                      },
                      [=](double k) { return Plus(Times(resonator, {R + 2.9, L}), {0, k}); },
                      {1000, 10, -10, -1000},
                      {50.0}};
    const Rational loops[] = {
        Ratio("k/(1 + s/w)^3", {1}, Times(Times(lag, lag), lag), {1, 5, 7.9, 8.1, 20, 300}),
        Ratio("k(s + 10)^2/(s^3 (1 + s/1e4))", Times({10, 1}, {10, 1}), Times({0, 0, 0, 1}, {1, 1e-4}),
              {0.05, 0.5, 2, 100, 1e4, 3e4, 1e5}),
        Ratio("k(1 + 1/(0.01 s))/(s (1 + s/1e3))", {1, 0.01}, Times({0, 0, 0.01}, {1, 1e-3}), {1, 100, 1e3, 1e4, 1e5}),
        Ratio("k(s - 200)/s^2", {-200, 1}, {0, 0, 1}, {1, 1e3}),
        resonant,
    };
    int stable = 0, unstable = 0;
    for (const Rational& r : loops) {
        for (double k : r.gains) {
            SCOPED_TRACE(testing::Message() << r.what << ", k = " << k);
            LoopShape shape;
            shape.axisPoles = r.axisPoles;
            const LoopAnalysis a = AnalyseWholeLoop([&](Complex s) { return r.loop(k, s); }, shape);
            const int expected = UnstableRoots(r.characteristic(k), false);
            EXPECT_EQ(a.unstablePoles, expected);
            EXPECT_EQ(a.Stable(), a.GM > 0) << a.GM;
            (expected ? unstable : stable) += 1;
        }
    }
    EXPECT_GT(stable, 8);
    EXPECT_GT(unstable, 8);
}

// A PI Kz(z - Rz)/(z - 1) on the sampled L filter, b/(z (z - a)) (a zero-order hold and one period
// of delay): the count over 0 to half the sampling frequency is that of the roots outside the unit
// circle of z (z - a)(z - 1) + Kz b (z - Rz), below and above the gain that destabilises it.
TEST(WholeLoop, SampledCountOverHalfTheSamplingFrequency)
{
    const double T = 25e-6, L = 470e-6, R = 0.01, a = std::exp(-R * T / L), b = (1 - a) / R, Rz = 0.9;
    const Poly den = Times(Times({0, 1}, {-a, 1}), {-1, 1}), num = {-b * Rz, b};
    LoopShape shape;
    shape.fTop = 0.5 / T;
    int unstable = 0;
    for (double Kz : {0.5, 3.0, 10.0, 20.0, 25.0, 30.0, 40.0, 80.0}) {
        SCOPED_TRACE(testing::Message() << "Kz = " << Kz);
        const LoopAnalysis an = AnalyseWholeLoop(
            [&](Complex s) {
                const Complex z = std::exp(s * T);
                return Kz * Eval(num, z) / Eval(den, z);
            },
            shape);
        const int expected = UnstableRoots(Plus(den, num, Kz), true);
        EXPECT_EQ(an.unstablePoles, expected);
        unstable += expected > 0;
    }
    EXPECT_GT(unstable, 1);
    EXPECT_LT(unstable, 7);
}

// k/(1 + s/w)^3 passes -180 degrees at sqrt(3)·w with |L| = k/8 and crosses 0 dB at
// w·sqrt(k^(2/3) - 1) with 180 - 3·atan(that/w) of margin. The conditionally stable
// k(s + 10)^2/(s^3 (1 + s/1e3)^2) passes -180 twice, where 2·atan(x/10) - 2·atan(x/1e3) = 90
// degrees; the margin shown is the passage nearer 0 dB, positive while stable.
TEST(WholeLoop, GainMarginIsThePassageNearestZeroDecibels)
{
    const double w = kTwoPi * 100;
    for (double k : {2.0, 5.0, 16.0}) {
        SCOPED_TRACE(k);
        const LoopAnalysis a = AnalyseWholeLoop([&](Complex s) { return k / std::pow(1.0 + s / w, 3); });
        const double gm = 20 * std::log10(8 / k);
        EXPECT_NEAR(a.GM, k < 8 ? gm : -std::abs(gm), 1e-6);
        EXPECT_NEAR(a.gmFrequency, std::sqrt(3.0) * w / kTwoPi, 1e-6 * w);
        ASSERT_EQ(a.crossings.size(), 1u);
        const double wc = w * std::sqrt(std::pow(k, 2.0 / 3.0) - 1);
        EXPECT_NEAR(a.First().Fc, wc / kTwoPi, 1e-6 * wc);
        EXPECT_NEAR(a.First().PhM, 180 - 3 * std::atan(wc / w) * 180 / kPi, 1e-6);
    }
    const auto above = [](double x) { return 2 * std::atan(x / 10) - 2 * std::atan(x / 1e3) - kPi / 2; };
    const auto loop = [](double k, Complex s) {
        const Complex lag = 1.0 + s / 1e3;
        return k * (s + 10.0) * (s + 10.0) / (s * s * s * lag * lag);
    };
    const auto root = [&](double lo, double hi) {
        for (int i = 0; i < 200; ++i) {
            const double m = std::sqrt(lo * hi);
            (above(m) < 0) == (above(lo) < 0) ? lo = m : hi = m;
        }
        return lo;
    };
    const double x1 = root(1, 100), x2 = root(100, 1e6);
    ASSERT_GT(above(100), 0);
    int stable = 0;
    for (double k : {5.0, 30.0, 100.0, 300.0}) {
        SCOPED_TRACE(k);
        const LoopAnalysis a = AnalyseWholeLoop([&](Complex s) { return loop(k, s); });
        const double l1 = 20 * std::log10(std::abs(loop(k, Complex(0, x1))));
        const double l2 = 20 * std::log10(std::abs(loop(k, Complex(0, x2))));
        const double nearest = std::min(std::abs(l1), std::abs(l2));
        EXPECT_NEAR(a.GM, a.Stable() ? nearest : -nearest, 1e-4);
        const Poly lag = {1, 1e-3};
        EXPECT_EQ(a.Stable(), UnstableRoots(Plus(Times(Times({0, 0, 0, 1}, lag), lag), Times({10, 1}, {10, 1}), k), false) == 0);
        stable += a.Stable();
    }
    EXPECT_GT(stable, 0);
    EXPECT_LT(stable, 4);
}

// A loop that never passes -180 degrees has no gain margin: unbounded, stable or not.
TEST(WholeLoop, NoPassageLeavesTheGainMarginUnbounded)
{
    EXPECT_EQ(AnalyseWholeLoop([](Complex s) { return 100.0 / s; }).GM, kNoLimit);
    const LoopAnalysis unstable = AnalyseWholeLoop([](Complex s) { return 2000.0 * (s - 200.0) / (s * s); });
    EXPECT_FALSE(unstable.Stable());
    EXPECT_TRUE(std::isinf(unstable.GM));
}

// Poles of the open loop in the right half-plane are counted with the encirclements:
// k(s + 50)/((s - 100)(s + 1000)) needs enough gain to pull its pole over, and the lead-lag loop of
// an unstable plant k(s + 20)/((s - 30)(1 + s/5e4)^2) is stable only between two gains.
TEST(WholeLoop, OpenLoopUnstablePolesCount)
{
    const Poly lag = {1, 2e-5};
    const Rational loops[] = {
        Ratio("k(s + 50)/((s - 100)(s + 1000))", {50, 1}, Times({-100, 1}, {1000, 1}), {10, 150, 300, 1e4}),
        Ratio("k(s + 20)/((s - 30)(1 + s/5e4)^2)", {20, 1}, Times(Times({-30, 1}, lag), lag), {0.5, 5, 500, 1e5, 1e6}),
    };
    int stable = 0, unstable = 0;
    for (const Rational& r : loops)
        for (double k : r.gains) {
            SCOPED_TRACE(testing::Message() << r.what << ", k = " << k);
            LoopShape shape;
            shape.openLoopUnstable = 1;
            const int expected = UnstableRoots(r.characteristic(k), false);
            EXPECT_EQ(AnalyseWholeLoop([&](Complex s) { return r.loop(k, s); }, shape).unstablePoles, expected);
            (expected ? unstable : stable) += 1;
        }
    EXPECT_GE(stable, 3);
    EXPECT_GE(unstable, 3);
}

// An integrator crossing at 1 kHz, its loop lifted again by a resonance far above any design's
// range: (w1/s)/(1 + s/(Q w0) + s^2/w0^2) at 5 MHz with Q = 1e4 crosses 0 dB twice more round
// 5 MHz, and leaves two closed-loop poles unstable (s^3 + (w0/Q) s^2 + w0^2 s + w1 w0^2 fails Routh's
// test where w0/Q < w1). The crossings round the resonance are where |L| = 1, solved here on the
// magnitude alone by bisection.
TEST(WholeLoop, CrossingsAboveTheGridAreFound)
{
    const double w1 = kTwoPi * 1e3, w0 = kTwoPi * 5e6, Q = 1e4;
    const auto loop = [&](Complex s) { return w1 / s / (1.0 + s / (Q * w0) + s * s / (w0 * w0)); };
    LoopShape shape;
    shape.fHigh = 1e7;
    const LoopAnalysis a = AnalyseWholeLoop(loop, shape);
    EXPECT_EQ(a.unstablePoles, UnstableRoots({w1 * w0 * w0, w0 * w0, w0 / Q, 1}, false));
    EXPECT_EQ(a.unstablePoles, 2);
    ASSERT_EQ(a.crossings.size(), 3u);
    const auto level = [&](double f) { return std::abs(loop(Complex(0, kTwoPi * f))) - 1; };
    const auto bisect = [&](double lo, double hi) {
        const bool below = level(lo) < 0;
        for (int i = 0; i < 200; ++i) {
            const double m = 0.5 * (lo + hi);
            (level(m) < 0) == below ? lo = m : hi = m;
        }
        return lo;
    };
    EXPECT_NEAR(a.crossings[0].f, 1e3, 1e-3);
    EXPECT_NEAR(a.crossings[1].f, bisect(4e6, 5e6), 1e-6 * 5e6);
    EXPECT_NEAR(a.crossings[2].f, bisect(5e6, 6e6), 1e-6 * 5e6);
    EXPECT_TRUE(a.followedToItsEnd);
}

// The quick count and crossings a design's acceptance reads agree with the full analysis on the
// same path; a loop still above 0 dB where it is known up to says so.
TEST(WholeLoop, QuickCrossingsAgreeWithTheFullAnalysis)
{
    const auto loop = [](double k, Complex s) {
        const Complex lag = 1.0 + s / 1e3;
        return k * (s + 10.0) * (s + 10.0) / (s * s * s * lag * lag);
    };
    const LoopPath path([&](Complex s) { return loop(1.0, s); }, LoopShape{});
    for (double k : {5.0, 30.0, 100.0, 300.0}) {
        SCOPED_TRACE(k);
        const auto K = [k](Complex) { return Complex(k); };
        const LoopAnalysis full = AnalyseOnPath(path, K);
        std::vector<Complex> values;
        for (const LoopPath::Point& p : path.Points()) values.push_back(k * p.value);
        const LoopAnalysis quick = CountAndCrossings(path, values);
        EXPECT_EQ(quick.unstablePoles, full.unstablePoles);
        ASSERT_EQ(quick.crossings.size(), full.crossings.size());
        for (size_t i = 0; i < full.crossings.size(); ++i) {
            EXPECT_NEAR(quick.crossings[i].f, full.crossings[i].f, 1e-9 * full.crossings[i].f);
            EXPECT_NEAR(quick.crossings[i].angleMargin, full.crossings[i].angleMargin, 1e-9);
        }
        EXPECT_NEAR(quick.Lowest().Fc, full.Lowest().Fc, 1e-9 * full.Lowest().Fc);
    }
    LoopShape table;
    table.fEnd = 1e4;
    EXPECT_FALSE(AnalyseWholeLoop([](Complex s) { return 1e6 / (s + 1.0); }, table).followedToItsEnd);
    EXPECT_TRUE(AnalyseWholeLoop([](Complex s) { return 1e3 / (s + 1.0); }, table).followedToItsEnd);
}

// A resonance whose peak passes 0 dB by a fiftieth of a dB between two points of the path (no point
// above 0 dB) crosses it twice, where |L| = 1 solves by hand; a peak 1e-5 dB over 0 dB only
// touches it. The full analysis and the quick one say the same.
TEST(WholeLoop, APeakGrazingZeroDbBetweenThePathsPointsCrossesIt)
{
    const double wn = 2 * kPi * 1234.5, zeta = 0.3;
    const double peak = 1 / (2 * zeta * std::sqrt(1 - zeta * zeta));
    for (const double overDb : {0.02, 1e-5}) {
        SCOPED_TRACE(overDb);
        const double g = std::pow(10.0, overDb / 20) / peak;
        const LoopFunction L = [&](Complex s) { return g * wn * wn / (s * s + 2 * zeta * wn * s + wn * wn); };
        LoopShape shape;
        shape.gridStride = 8;
        const LoopPath path(L, shape);
        std::vector<Complex> values;
        for (const LoopPath::Point& p : path.Points()) {
            values.push_back(p.value);
            ASSERT_LT(std::abs(p.value), 1.0) << "a point of the path at " << p.f << " Hz shows the peak";
        }
        // |L|^2 = 1: x^2 + (4 zeta^2 - 2) wn^2 x + wn^4 (1 - g^2) = 0 with x = w^2.
        const double b = (4 * zeta * zeta - 2) * wn * wn, c = std::pow(wn, 4) * (1 - g * g);
        const double root = std::sqrt(b * b - 4 * c);
        const std::vector<double> f = {std::sqrt(0.5 * (-b - root)) / (2 * kPi), std::sqrt(0.5 * (-b + root)) / (2 * kPi)};
        for (const LoopAnalysis& a : {AnalyseValues(path, values, &L), CountAndCrossings(path, values, &L)}) {
            if (overDb < 1e-3) {
                EXPECT_TRUE(a.crossings.empty());
                continue;
            }
            ASSERT_EQ(a.crossings.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_NEAR(a.crossings[i].f, f[i], 1e-6 * f[i]);
                const double phase = std::arg(L(Complex(0, 2 * kPi * f[i]))) * 180 / kPi;
                EXPECT_NEAR(a.crossings[i].angleMargin, 180 + phase, 1e-6);
            }
            EXPECT_TRUE(a.Stable());
        }
    }
}

// A loop that has no finite value somewhere is not described by its analysis and not called
// stable: an integrator with no number above 3 kHz, one whose value overflows at low frequency,
// and the same integrator with a compensator that gives no number; the first point without a
// value is told. A loop that is zero at a point (a zero on the axis) stays finite.
TEST(WholeLoop, ALoopWithoutAFiniteValueSomewhereIsNotCalledStable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        LoopFunction factor;
        ControllerFunction K;
        double from, to; // Hz: where the first value is missing
    };
    const Case cases[] = {
        {"NaN above 3 kHz", [&](Complex s) { return std::abs(s) > kTwoPi * 3e3 ? Complex(nan, 0) : 100.0 / s; }, {},
         3e3, 3.1e3},
        {"infinite below 1 Hz", [&](Complex s) { return std::abs(s) < kTwoPi ? Complex(INFINITY, 0) : 100.0 / s; },
         {}, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoopPath path(c.factor, {});
        EXPECT_FALSE(path.Finite());
        EXPECT_GE(path.NonFiniteHz(), c.from);
        EXPECT_LE(path.NonFiniteHz(), c.to);
        const LoopAnalysis a = AnalyseOnPath(path, {}, &c.factor);
        EXPECT_FALSE(a.finite);
        EXPECT_FALSE(a.Stable());
        EXPECT_FALSE(CountAndCrossings(path, std::vector<Complex>(path.Points().size(), 1.0)).finite);
    }
    const LoopFunction integrator = [](Complex s) { return 100.0 / s; };
    const LoopPath path(integrator, {});
    EXPECT_TRUE(path.Finite());
    EXPECT_TRUE(AnalyseOnPath(path, {}).Stable());
    const LoopAnalysis spoilt = AnalyseOnPath(path, [&](Complex s) { return std::abs(s) > kTwoPi * 1e4 ? Complex(nan, nan) : Complex(1.0); });
    EXPECT_FALSE(spoilt.finite);
    EXPECT_FALSE(spoilt.Stable());
    // A zero on the axis at 1 Hz, a point of the path, where the loop is exactly 0.
    const LoopFunction withZero = [](Complex s) { return 100.0 * (s - Complex(0, kTwoPi)) / (s * s); };
    EXPECT_EQ(withZero(Complex(0, kTwoPi * GridFrequency(0))), Complex(0.0));
    const LoopPath zero(withZero, {});
    EXPECT_TRUE(zero.Finite());
    EXPECT_TRUE(AnalyseOnPath(zero, {}).finite);
}
