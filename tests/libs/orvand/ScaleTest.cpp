#include "libs/orvand/Grafi.h"
#include "libs/orvand/GrafiDrawSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Scale {
    double min, max, major, minor;
};

Scale variantA(double a, double b)
{
    Scale s{-111, -111, -111, -111};
    CGrafi::CalculaEscala(a, b, &s.min, &s.max, &s.major, &s.minor, 0);
    return s;
}

Scale variantB(double a, double b, int limit)
{
    Scale s{-111, -111, -111, -111};
    CGrafi::CalculaEscala(a, b, &s.min, &s.max, &s.major, &s.minor, 0, limit);
    return s;
}

void expectScale(const Scale& got, const Scale& want, const char* what)
{
    EXPECT_DOUBLE_EQ(got.min, want.min) << what;
    EXPECT_DOUBLE_EQ(got.max, want.max) << what;
    EXPECT_DOUBLE_EQ(got.major, want.major) << what;
    EXPECT_DOUBLE_EQ(got.minor, want.minor) << what;
}

Scale xScale(const CGrafi& g)
{
    Scale s;
    double y[4];
    g.getMinMaxDivmayDivmen(&s.min, &s.max, &s.major, &s.minor, &y[0], &y[1], &y[2], &y[3]);
    return s;
}

Scale yScale(const CGrafi& g)
{
    Scale s;
    double x[4];
    g.getMinMaxDivmayDivmen(&x[0], &x[1], &x[2], &x[3], &s.min, &s.max, &s.major, &s.minor);
    return s;
}

// Each expected scale was worked out by hand with the rounding steps (grid fit, finer try, lower
// snap, halving, trim, minor step).
TEST(Scale, VariantAWorkedExamples)
{
    struct Case {
        double a, b;
        Scale want;
    };
    const Case cases[] = {
        {0, 100, {0, 100, 10, 5}},
        {12, 87, {10, 90, 10, 5}},
        {-180, 0, {-200, 0, 50, 10}},
        {3, 7, {3, 7, 1, 0.2}},
        {-45.3, 20.1, {-50, 30, 10, 5}},
        {5, 5, {0, 5, 1, 0.2}},
        {-3, -3, {-3, 0, 0.5, 0.1}},
        {-1, 3, {-1, 3, 1, 0.2}},   // decade exponents of a log axis: 0.1 to 1000
        {2, 2, {0, 2, 0.5, 0.1}},   // a flat series alone
        {0, 10, {0, 10, 1, 0.5}},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.a) + ".." + std::to_string(c.b);
        expectScale(variantA(c.a, c.b), c.want, what.c_str());
        // Reversed input gives the same scale.
        expectScale(variantA(c.b, c.a), c.want, ("reversed " + what).c_str());
    }
}

TEST(Scale, VariantBWorkedExamples)
{
    struct Case {
        double a, b;
        int limit;
        Scale want;
    };
    const Case cases[] = {
        {0, 100, 5, {0, 100, 25, 5}},
        {12, 87, 5, {0, 100, 25, 5}},
        {-3, -3, 5, {-3, 0, 1, 0.2}},
        {0, 100, 0, {0, 100, 10, 5}},
        {-180, 0, 0, {-200, 0, 100, 20}},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.a) + ".." + std::to_string(c.b) + " limit " + std::to_string(c.limit);
        expectScale(variantB(c.a, c.b, c.limit), c.want, what.c_str());
        expectScale(variantB(c.b, c.a, c.limit), c.want, ("reversed " + what).c_str());
    }
}

// A range gets the same steps at every power of ten: the time axis of two 50 Hz line periods,
// 0..40 ms, reads 0, 10 m, 20 m, 30 m, 40 m as 0..40 would, not steps halved to 5 m because the
// fill of its grid (0.8 exactly) was computed a hair below 0.8. Worked out by hand at the unit
// scale, both variants (B without a division limit, as the waveform panes' time axes).
TEST(Scale, TheSameRangeGetsTheSameStepsAtEveryPowerOfTen)
{
    struct Case {
        double a, b;
        Scale wantA, wantB;
    };
    const Case cases[] = {
        {0, 4, {0, 4, 1, 0.2}, {0, 4, 1, 0.2}},     // fills 0.8 of its grid to 5
        {1, 5, {1, 5, 1, 0.2}, {1, 5, 1, 0.2}},     // the same above a lower snap
        {0, 2, {0, 2, 0.5, 0.1}, {0, 2, 1, 0.2}},   // fills half of its grid to 4
        {0, 8, {0, 8, 1, 0.5}, {0, 8, 1, 0.5}},
    };
    for (const Case& c : cases) {
        for (int k = -12; k <= 9; ++k) {
            const double p = std::pow(10.0, k);
            SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b) + " x 1e" + std::to_string(k));
            for (const auto& [got, want] : {std::pair{variantA(c.a * p, c.b * p), c.wantA},
                                            std::pair{variantB(c.a * p, c.b * p, 0), c.wantB}}) {
                EXPECT_NEAR(got.min, want.min * p, 1e-9 * p);
                EXPECT_NEAR(got.max, want.max * p, 1e-9 * p);
                EXPECT_NEAR(got.major, want.major * p, 1e-9 * p);
                EXPECT_NEAR(got.minor, want.minor * p, 1e-9 * p);
            }
        }
    }
}

TEST(Scale, GraphWithoutSeriesKeepsItsScale)
{
    CGrafi g;
    g.setMinMaxDivmayDivmen(1, 2, 3, 4, 5, 6, 7, 8);
    g.CalMinMaxDivMayMen();
    g.CalMinMaxDivMayMen(0, 5);
    g.CalMinMaxDivMayMenImponeLasCotasY(-10, 10);
    g.CalculaCotas();
    expectScale(xScale(g), {1, 2, 3, 4}, "x");
    expectScale(yScale(g), {5, 6, 7, 8}, "y");
}

TEST(Scale, FlatSeriesCountsWithItsMiddle)
{
    const double x[] = {0, 10};
    const double flatY[] = {2, 2};
    const double rampY[] = {0, 10};
    CGrafi g;
    g.AllocNumFuncis(2);
    g.getPtrFunci(0)->LoadFunci(2, x, flatY);
    g.getPtrFunci(1)->LoadFunci(2, x, rampY);
    g.CalMinMaxDivMayMen();
    expectScale(yScale(g), {0, 10, 1, 0.5}, "flat and ramp");
    expectScale(xScale(g), {0, 10, 1, 0.5}, "x");

    CGrafi h;
    h.AllocNumFuncis(1);
    h.getPtrFunci(0)->LoadFunci(2, x, flatY);
    h.CalMinMaxDivMayMen();
    expectScale(yScale(h), {0, 2, 0.5, 0.1}, "flat alone");
}

// The plain bounds take a flat series with the margin of its own bounds (5 % of its value each
// way): a graph of only flat series keeps a Y range and is drawn. The midpoint rule belongs to the
// auto-scaling alone.
TEST(Scale, PlainBoundsKeepTheMarginOfAFlatSeries)
{
    const double x[] = {0, 10};
    const double flatY[] = {2, 2};
    CGrafi g;
    g.AllocNumFuncis(1);
    g.getPtrFunci(0)->LoadFunci(2, x, flatY);
    g.setMinMaxDivmayDivmen(0, 1, 7, 8, 0, 1, 9, 10);
    g.CalculaCotas();
    expectScale(yScale(g), {1.9, 2.1, 9, 10}, "flat alone");
    expectScale(xScale(g), {0, 10, 7, 8}, "x");
    const double rampY[] = {0, 10};
    g.AllocNumFuncis(2);
    g.getPtrFunci(0)->LoadFunci(2, x, flatY);
    g.getPtrFunci(1)->LoadFunci(2, x, rampY);
    g.CalculaCotas();
    expectScale(yScale(g), {0, 10, 9, 10}, "flat and ramp");
}

TEST(Scale, LogarithmicAxisIsScaledInExponents)
{
    const double x[] = {0.5, 3000};
    const double y[] = {0.1, 1000};
    CGrafi g;
    g.AllocNumFuncis(1);
    g.getPtrFunci(0)->LoadFunci(2, x, y);
    g.getPtrEjeY()->SetLog(1);
    // Log y bounds: -1 and 3 + 1 = 4 after decade rounding.
    double xMax, xMin, yMax, yMin;
    int flat;
    g.getCotasGeneral(0, &xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(yMin, -1);
    EXPECT_EQ(yMax, 4);
    EXPECT_EQ(xMin, 0.5); // X stays linear
    EXPECT_EQ(xMax, 3000);
    g.CalMinMaxDivMayMen();
    expectScale(yScale(g), variantA(-1, 4), "log y");
    // A series whose log bounds are -1..3: 0.1 to 1000 in decades.
    const double belowAThousand[] = {0.1, 999};
    g.getPtrFunci(0)->LoadFunci(2, x, belowAThousand);
    g.CalMinMaxDivMayMen();
    expectScale(yScale(g), {-1, 3, 1, 0.2}, "decades");
}

TEST(Scale, OtherAutoScalingOperations)
{
    const double x[] = {12, 87};
    const double y[] = {-180, 0};
    CGrafi g;
    g.AllocNumFuncis(1);
    g.getPtrFunci(0)->LoadFunci(2, x, y);
    g.CalMinMaxDivMayMen(0, 5);
    expectScale(xScale(g), variantB(12, 87, 0), "B x");
    expectScale(yScale(g), variantB(-180, 0, 5), "B y");
    g.CalMinMaxDivMayMenImponeLasCotasY(0, 100);
    expectScale(xScale(g), {10, 90, 10, 5}, "imposed x");
    expectScale(yScale(g), {0, 100, 10, 5}, "imposed y");
    g.setMinMaxDivmayDivmen(0, 1, 7, 8, 0, 1, 9, 10);
    g.CalculaCotas();
    expectScale(xScale(g), {12, 87, 7, 8}, "bounds x");
    expectScale(yScale(g), {-180, 0, 9, 10}, "bounds y");
    g.FijoAreaDeDibujoExternamente(0, 5, 100, 5);
    expectScale(xScale(g), {0, 100, 10, 5}, "fixed x");
    expectScale(yScale(g), {0, 5, 1, 0.2}, "fixed y");
    double a, b, c, d;
    g.getCotasInPhysicalCoord(&a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 100);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(g.getYmax(), 5);
    g.setMinMaxDivmayDivmenEjeX(1, 1, 0, 0); // no checks
    g.setMinMaxDivmayDivmenEjeY(-1, -2, -3, -4);
    expectScale(xScale(g), {1, 1, 0, 0}, "set x");
    expectScale(yScale(g), {-1, -2, -3, -4}, "set y");
}

TEST(Scale, TickTexts)
{
    EXPECT_EQ(CGrafi::CalStrFromVal1Electr(1e-9, 0.5), "0");
    EXPECT_EQ(CGrafi::CalStrFromVal1Electr(2000, 500), "2 k");
    EXPECT_EQ(CGrafi::CalStrFromVal1Electr(-0.25, 0.5), "-250 m");
    EXPECT_EQ(CGrafi::CalStrFromVal1(0.25, 0.5), "0.25");
    EXPECT_EQ(CGrafi::CalStrFromVal1(1e-12, 0.5), "0");
    EXPECT_EQ(CGrafi::CalStrFromVal(5), "  5");
    EXPECT_EQ(CGrafi::CalStrFromVal(-40), "-40");
    EXPECT_EQ(CGrafi::CalStrLogFromVal(3), "1 k");
    EXPECT_EQ(CGrafi::CalStrLogFromVal(-2), "10 m");
}

// Common engineering ranges, with the scale and the tick texts each must give: the zero of a
// waveform prints "0" and not its rounding, data starting at 0 gets an axis starting at 0, a
// tick at 1 reads "1" and not "1000 m", and a logarithmic axis has whole decades as major steps.
// Scales and texts from tests/data/orvand/make_scale_reference.py (the rules in exact arithmetic);
// logarithmic ranges are the decade bounds of the data named.
TEST(Scale, EngineeringRangesAndTheirTickTexts)
{
    struct Case {
        const char* what;
        double a, b;
        int log;
        Scale want;
        std::vector<std::string> yTexts; // "%3g" with the zero guard
        std::vector<std::string> xTexts; // engineering form with the zero guard
    };
    const Case cases[] = {
        {"+-0.25 A ripple", -0.25, 0.25, 0, {-0.3, 0.3, 0.1, 0.02},
         {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"},
         {"-300 m", "-200 m", "-100 m", "0", "100 m", "200 m", "300 m"}},
        {"0 .. 0.09", 0, 0.09, 0, {0, 0.09, 0.01, 0.005},
         {"0", "0.01", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09"},
         {"0", "10 m", "20 m", "30 m", "40 m", "50 m", "60 m", "70 m", "80 m", "90 m"}},
        {"0 .. 0.9", 0, 0.9, 0, {0, 0.9, 0.1, 0.05},
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"},
         {"0", "100 m", "200 m", "300 m", "400 m", "500 m", "600 m", "700 m", "800 m", "900 m"}},
        {"0 .. 0.3", 0, 0.3, 0, {0, 0.3, 0.05, 0.025},
         {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3"},
         {"0", "50 m", "100 m", "150 m", "200 m", "250 m", "300 m"}},
        {"0 .. 20 us", 0, 20e-6, 0, {0, 20e-6, 5e-6, 1e-6},
         {"0", "5e-06", "1e-05", "1.5e-05", "2e-05"},
         {"0", "5 u", "10 u", "15 u", "20 u"}},
        {"0 .. 1", 0, 1, 0, {0, 1, 0.1, 0.05},
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "  1"},
         {"0", "100 m", "200 m", "300 m", "400 m", "500 m", "600 m", "700 m", "800 m", "900 m", "1"}},
        {"sweep from 0.5 Hz to 1 MHz", -1, 7, 1, {-1, 7, 1, 0.5}, {}, {}},
        {"impedance 7 mOhm .. 159 Ohm", -3, 3, 1, {-3, 3, 1, 0.2}, {}, {}},
        {"0.002 .. 0.005", -3, -1, 1, {-3, -1, 1, 0.2}, {}, {}},
        {"two decades", 1, 3, 1, {1, 3, 1, 0.2}, {}, {}},
        {"four decades", 1, 5, 1, {1, 5, 1, 0.2}, {}, {}},
        {"one decade", 0, 1, 1, {0, 1, 1, 0.2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scale s{-111, -111, -111, -111};
        CGrafi::CalculaEscala(c.a, c.b, &s.min, &s.max, &s.major, &s.minor, c.log);
        EXPECT_NEAR(s.min, c.want.min, 1e-12 * c.want.major);
        EXPECT_NEAR(s.max, c.want.max, 1e-12 * c.want.major);
        EXPECT_DOUBLE_EQ(s.major, c.want.major);
        EXPECT_DOUBLE_EQ(s.minor, c.want.minor);
        EXPECT_LE(s.min, std::min(c.a, c.b)) << "the axis holds the data";
        EXPECT_GE(s.max, std::max(c.a, c.b));
        if (c.log) continue;
        std::vector<std::string> y, x;
        for (double v : orvand_draw::LinearTicks(s.min, s.max, s.major)) {
            y.push_back(CGrafi::CalStrFromVal1(v, s.major).c_str());
            x.push_back(CGrafi::CalStrFromVal1Electr(v, s.major).c_str());
        }
        EXPECT_EQ(y, c.yTexts);
        EXPECT_EQ(x, c.xTexts);
    }
}

// A logarithmic scale imposed by the caller, or one whose range needs no decade rounding, still
// gets whole decades; variant B too. The data stay inside.
TEST(Scale, LogarithmicStepsAreWholeDecades)
{
    const double ranges[][2] = {{-2.5, 0.3}, {0.2, 0.7}, {-1, 2}, {0, 3}, {-12, 9}, {0, 40},
                                {0.9999999999999, 2.0000000000001}};
    for (const auto& r : ranges) {
        for (int limit : {-1, 0, 5}) {
            Scale s{-111, -111, -111, -111};
            if (limit < 0) CGrafi::CalculaEscala(r[0], r[1], &s.min, &s.max, &s.major, &s.minor, 1);
            else CGrafi::CalculaEscala(r[0], r[1], &s.min, &s.max, &s.major, &s.minor, 1, limit);
            SCOPED_TRACE(std::to_string(r[0]) + ".." + std::to_string(r[1]) + " limit " + std::to_string(limit));
            EXPECT_GE(s.major, 1);
            EXPECT_EQ(s.major, std::floor(s.major));
            EXPECT_EQ(s.min, std::floor(s.min));
            EXPECT_EQ(s.max, std::floor(s.max));
            EXPECT_LE(s.min, r[0]);
            EXPECT_GE(s.max, r[1]);
            const double n = (s.max - s.min) / s.major;
            EXPECT_EQ(n, std::floor(n)) << "the maximum lies on a major line";
        }
    }
    // The same range on a linear axis keeps its fine steps: 1..3 is halved to 0.5.
    Scale lin = variantA(1, 3);
    EXPECT_DOUBLE_EQ(lin.major, 0.5);
}

// Bounds that the rounding cannot walk to in bounded time are refused: nothing is written, and a
// graph keeps that axis' scale.
TEST(Scale, NonFiniteAndHugeBoundsAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double refused[][2] = {{-inf, 0}, {0, inf}, {nan, 1}, {1, nan}, {-inf, inf}, {-1e301, 0},
                                 {0, 1e308}, {-1.7e308, 1.7e308}, {0, 1e-300}, {1e-295, 1e-295}};
    for (const auto& r : refused) {
        Scale s = variantA(r[0], r[1]);
        EXPECT_EQ(s.min, -111) << r[0] << " " << r[1];
        EXPECT_EQ(s.major, -111);
        s = variantB(r[0], r[1], 5);
        EXPECT_EQ(s.max, -111) << r[0] << " " << r[1];
    }
    // Within the limits.
    Scale s = variantA(-1e300, 1e300);
    EXPECT_LE(s.min, -1e300);
    EXPECT_GE(s.max, 1e300);
}

TEST(Scale, GraphKeepsTheAxisWhoseRangeIsRefused)
{
    // Loading leaves infinite values out of a series' bounds; its bounds are public, though, and an
    // infinite one set there must not reach the rounding either.
    const double x[] = {1, 2};
    const double y[] = {1, 2};
    CGrafi g;
    g.AllocNumFuncis(1);
    g.getPtrFunci(0)->LoadFunci(2, x, y);
    g.getPtrFunci(0)->m_yMin = -std::numeric_limits<double>::infinity();
    g.setMinMaxDivmayDivmenEjeY(-7, 7, 7, 1);
    g.CalMinMaxDivMayMen();
    expectScale(yScale(g), {-7, 7, 7, 1}, "kept");
    expectScale(xScale(g), variantA(1, 2), "x still scaled");
}

TEST(Scale, NarrowRangeFarFromZeroIsWidened)
{
    // 0.001 of span at 1e6: the grid walk from 0 would need 1e10 steps of 1e-4. The range is
    // widened about its middle to 1e-6 of its bound, here 1.
    Scale s = variantA(1e6, 1e6 + 1e-3);
    EXPECT_LE(s.min, 1e6);
    EXPECT_GE(s.max, 1e6 + 1e-3);
    EXPECT_LE(s.max - s.min, 2.0);
    EXPECT_GT(s.major, 0);
    Scale b = variantB(1e200, std::nextafter(1e200, 1e300), 5);
    EXPECT_LE(b.min, 1e200);
    EXPECT_GT(b.max, 1e200);
    // A range just wide enough is left alone: 1000..1000.01 rounds with the finer step 0.001 (by
    // hand 1000, 1000.01, 0.001, 0.0005; the walk's accumulated rounding may leave the top one
    // step higher).
    Scale n = variantA(1000, 1000.01);
    EXPECT_NEAR(n.min, 1000, 1e-6);
    EXPECT_GE(n.max, 1000.01);
    EXPECT_LE(n.max, 1000.011 + 1e-6);
    EXPECT_DOUBLE_EQ(n.major, 0.001);
    EXPECT_DOUBLE_EQ(n.minor, 0.0005);
}

// Random ranges over the whole double scale: each either is refused or gives a scale that covers
// it with a positive step and a bounded number of divisions.
TEST(Scale, EveryRangeEndsAndCoversItsData)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> expo(-320, 310);
    std::uniform_int_distribution<int> limit(0, 12);
    for (int i = 0; i < 4000; ++i) {
        double a = mant(rng) * std::pow(10.0, expo(rng));
        double b = (i % 3 == 0) ? a + mant(rng) * std::pow(10.0, expo(rng)) : mant(rng) * std::pow(10.0, expo(rng));
        if (i % 7 == 0) b = a;
        const bool useB = i % 2;
        Scale s = useB ? variantB(a, b, limit(rng)) : variantA(a, b);
        if (s.major == -111) continue;
        const double lo = std::min(a, b), hi = std::max(a, b);
        ASSERT_LE(s.min, lo == hi && lo > 0 ? 0 : lo) << a << " " << b;
        ASSERT_GE(s.max, lo == hi && hi < 0 ? 0 : hi) << a << " " << b;
        ASSERT_GT(s.major, 0) << a << " " << b;
        ASSERT_GT(s.minor, 0) << a << " " << b;
        ASSERT_LE((s.max - s.min) / s.major, 64) << a << " " << b;
    }
}

} // namespace
