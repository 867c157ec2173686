#include "core/NumericHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Interpolate, TwoPointForms)
{
    EXPECT_DOUBLE_EQ(InterpolateY(1.5, 1, 10, 2, 20), 15.0);
    EXPECT_DOUBLE_EQ(InterpolateY(3, 1, 10, 2, 20), 30.0); // extrapolates
    EXPECT_EQ(InterpolateY(5, 2, 10, 2, 20), 0.0);
    EXPECT_DOUBLE_EQ(InterpolateYOrMean(10, 1, 20, 2, 1.25), 12.5);
    EXPECT_EQ(InterpolateYOrMean(10, 2, 20, 2, 7), 15.0);
}

TEST(Interpolate, Table)
{
    const double xs[] = {0, 1, 2, 4};
    const double ys[] = {0, 10, 40, 0};
    struct Case {
        double x, expected;
    };
    const Case cases[] = {
        {-1, 0}, {0, 0}, {0.5, 5}, {1, 10}, {1.5, 25}, {3, 20}, {4, 0}, {9, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(InterpolateTable(c.x, 4, xs, ys), c.expected) << c.x;
    // At a shared abscissa the last interval that holds x is used.
    const double xd[] = {0, 1, 1, 2};
    const double yd[] = {0, 10, 20, 40};
    EXPECT_DOUBLE_EQ(InterpolateTable(1, 4, xd, yd), 20.0);
    // No interval holds a NaN: 0, and nothing outside the arrays is read.
    EXPECT_EQ(InterpolateTable(kNaN, 4, xs, ys), 0.0);
    EXPECT_EQ(InterpolateTable(1, 0, xs, ys), 0.0);
    const double one[] = {5};
    const double oneY[] = {7};
    EXPECT_EQ(InterpolateTable(3, 1, one, oneY), 7.0);
}

TEST(UnwrapPhase, ExamplesOfTheRule)
{
    struct Case {
        std::vector<double> raw, expected;
    };
    const Case cases[] = {
        // An upward jump of 345 degrees: offset −360.
        {{-170, 175}, {-170, -185}},
        // A downward step of 190 with the raw value above −360 keeps offset 0.
        {{-10, -200}, {-10, -200}},
        // A phase falling through −180 as atan2 gives it.
        {{-170, -178, 178, 174, 170}, {-170, -178, -182, -186, -190}},
        // A raw value at most −360 after a jump: offset +360.
        {{0, -400}, {0, -40}},
        // The second wrap: the offset is set to −360 again, not to −720 (replaced, not added).
        {{0, -90, -179, 179, 90, 1, -90, -179, 179}, {0, -90, -179, -181, -270, -359, -450, -539, -181}},
        // The first value is never rewritten, whatever it is.
        {{500}, {500}},
    };
    for (const Case& c : cases) {
        std::vector<double> v = c.raw;
        EXPECT_EQ(UnwrapPhase(v), static_cast<int>(v.size()));
        EXPECT_EQ(v, c.expected);
        std::vector<double> w = c.raw;
        EXPECT_EQ(UnwrapPhase(static_cast<int>(w.size()), w.data()), static_cast<int>(w.size()));
        EXPECT_EQ(w, c.expected);
    }
    std::vector<double> empty;
    EXPECT_EQ(UnwrapPhase(empty), 0);
}

TEST(UnitPhasor, Values)
{
    EXPECT_EQ(UnitPhasor(0), std::complex<double>(1, 0));
    std::complex<double> v = UnitPhasor(3.14159265358979323846 / 2);
    EXPECT_NEAR(v.real(), 0, 1e-16);
    EXPECT_DOUBLE_EQ(v.imag(), 1.0);
}

TEST(Modulo, Helpers)
{
    struct Case {
        double a, b, positive, modulo, multiple;
    };
    const Case cases[] = {
        {7, 3, 1, 1, 6},
        {-7, 3, 2, -1, -6},
        {-6, 3, 0, 0, -6},
        {5.5, 2, 1.5, 1.5, 4},
        {-0.5, 2, 1.5, -0.5, 0},
        {0, 4, 0, 0, 0},
        {370, 360, 10, 10, 360},
        {-370, 360, 350, -10, -360},
        {3, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PositiveModulo(c.a, c.b), c.positive, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(Modulo(c.a, c.b), c.modulo, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(TruncToMultiple(c.a, c.b), c.multiple, 1e-12) << c.a << " " << c.b;
    }
    // Quotients beyond a 32-bit integer: the remainder still lies in the modulus' range.
    const Case large[] = {
        {3e9, 1, 0, 0, 3e9},
        {-3e9, 1, 0, 0, -3e9},
        {3e9 + 0.5, 1, 0.5, 0.5, 3e9 + 0.5},
        {-(3e9 + 0.25), 1, 0.75, -0.25, -(3e9 + 0.25)},
        {1e10 + 370, 360, 290, 290, 1e10 + 80}, // 1e10 + 370 = 27777778 * 360 + 290
    };
    for (const Case& c : large) {
        EXPECT_NEAR(PositiveModulo(c.a, c.b), c.positive, 1e-6) << c.a << " " << c.b;
        EXPECT_NEAR(Modulo(c.a, c.b), c.modulo, 1e-6) << c.a << " " << c.b;
        EXPECT_NEAR(TruncToMultiple(c.a, c.b), c.multiple, 1e-6) << c.a << " " << c.b;
    }
    // Beyond 1e9 multiples the value is returned as it is.
    EXPECT_EQ(TruncToMultiple(1e10, 1), 1e10);
    EXPECT_EQ(TruncToMultiple(-3e9, 2), -3e9);
    EXPECT_EQ(TruncToMultiple(2e9 + 1, 2), 2e9 + 1);
    EXPECT_EQ(TruncToMultiple(1999999999, 2), 1999999998); // below 1e9 multiples: truncated
}

TEST(Modulo, TruncationIsThatOfAThirtyTwoBitInteger)
{
    EXPECT_EQ(TruncToInt32(2.9), 2);
    EXPECT_EQ(TruncToInt32(-2.9), -2);
    EXPECT_EQ(TruncToInt32(2147483647.5), 2147483647);
    EXPECT_EQ(TruncToInt32(-2147483648.5), INT_MIN);
    EXPECT_EQ(TruncToInt32(2147483648.0), INT_MIN);
    EXPECT_EQ(TruncToInt32(-1e20), INT_MIN);
    EXPECT_EQ(TruncToInt32(kNaN), INT_MIN);
}

TEST(FindZeroCrossings, Cases)
{
    double out[8];
    int count = -1;
    {
        const double xs[] = {0, 2}, ys[] = {1, -1};
        FindZeroCrossings(2, xs, ys, 8, count, out);
        ASSERT_EQ(count, 1);
        EXPECT_DOUBLE_EQ(out[0], 1.0);
    }
    {
        // A sample at zero is reported once, at the pair that begins with it.
        const double xs[] = {0, 1, 2}, ys[] = {1, 0, -1};
        FindZeroCrossings(3, xs, ys, 8, count, out);
        ASSERT_EQ(count, 1);
        EXPECT_DOUBLE_EQ(out[0], 1.0);
    }
    {
        // Two zero samples in a row: the pair (0, 0) gives its midpoint.
        const double xs[] = {0, 2, 6}, ys[] = {0, 0, 3};
        FindZeroCrossings(3, xs, ys, 8, count, out);
        ASSERT_EQ(count, 2);
        EXPECT_DOUBLE_EQ(out[0], 1.0);
        EXPECT_DOUBLE_EQ(out[1], 2.0);
    }
    {
        // Upward crossing from −3 to 1 between 10 and 14: at 13. A positive run has none.
        const double xs[] = {10, 14, 15}, ys[] = {-3, 1, 2};
        FindZeroCrossings(3, xs, ys, 8, count, out);
        ASSERT_EQ(count, 1);
        EXPECT_DOUBLE_EQ(out[0], 13.0);
    }
    {
        // The scan stops at maxCount.
        const double xs[] = {0, 1, 2, 3, 4}, ys[] = {1, -1, 1, -1, 1};
        out[2] = 99;
        FindZeroCrossings(5, xs, ys, 2, count, out);
        ASSERT_EQ(count, 2);
        EXPECT_DOUBLE_EQ(out[0], 0.5);
        EXPECT_DOUBLE_EQ(out[1], 1.5);
        EXPECT_EQ(out[2], 99.0);
        FindZeroCrossings(5, xs, ys, 0, count, out);
        EXPECT_EQ(count, 0);
    }
    {
        const double xs[] = {0}, ys[] = {0};
        FindZeroCrossings(1, xs, ys, 8, count, out);
        EXPECT_EQ(count, 0);
    }
}

TEST(SignRelation, Table)
{
    struct Case {
        double a, b;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 1}, {0, 5, 1}, {2, 0, 2}, {-1, -3, 0}, {1, 3, 0}, {1, -3, 3}, {-1, 3, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(SignRelation(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(LogSpace, Values)
{
    std::vector<double> v(4);
    LogSpace(v, 1, 1000);
    EXPECT_DOUBLE_EQ(v[0], 1);
    EXPECT_DOUBLE_EQ(v[1], 10);
    EXPECT_DOUBLE_EQ(v[2], 100);
    EXPECT_DOUBLE_EQ(v[3], 1000);
    std::vector<double> w(3);
    LogSpace(w, 10, 1000);
    EXPECT_DOUBLE_EQ(w[1], 100);
    std::vector<double> e(4);
    LogSpaceExp(e, -1, 2);
    EXPECT_DOUBLE_EQ(e[0], 0.1);
    EXPECT_DOUBLE_EQ(e[1], 1);
    EXPECT_DOUBLE_EQ(e[2], 10);
    EXPECT_DOUBLE_EQ(e[3], 100);
    // 300 points over 1 Hz..1 MHz: each step a factor 10^(6/299).
    std::vector<double> f(300);
    LogSpace(f, 1, 1e6);
    EXPECT_DOUBLE_EQ(f.front(), 1);
    EXPECT_NEAR(f.back(), 1e6, 1e-6);
    EXPECT_NEAR(f[1] / f[0], std::pow(10.0, 6.0 / 299), 1e-13);
}

TEST(CompareDoubles, Order)
{
    EXPECT_EQ(CompareDoubles(1, 2), 1);
    EXPECT_EQ(CompareDoubles(2, 1), -1);
    EXPECT_EQ(CompareDoubles(2, 2), 0);
    EXPECT_EQ(CompareDoubles(kNaN, 2), 0);
}

TEST(AddUnits, Modes)
{
    struct Case {
        int mode;
        const char *label, *units, *expected;
    };
    const Case cases[] = {
        {0, "Vo", "(V)", "Vo(V)"}, {0, "R1", "(Ohm)", "R1 (Ohm)"}, {0, "", "V", "V"},
        {1, "R1", "V", "R1V"},     {2, "R1", "V", "R1 V"},         {2, "a", "", "a "},
        {3, "R1", "V", "R1"},      {-1, "R1", "V", "R1"},
    };
    for (const Case& c : cases) {
        CString label(c.label);
        AddUnits(c.mode, label, CString(c.units));
        EXPECT_EQ(label, c.expected) << c.mode << " " << c.label;
    }
}

TEST(CalPhaseMarginRange, Kinds)
{
    // atan(8) is 82.8749836510982 degrees.
    const double atan8 = 82.8749836510982;
    struct Case {
        int kind;
        double phi, lower, upper;
    };
    const Case cases[] = {
        {39, -120, 0, 60},           // PI: −30 raised to 0
        {30, -60, 30, 120},          {31, -200, 0, 0}, {36, 0, 90, 180}, {37, -90, 0, 90},
        {4, -100, 0, -100 + 4 * atan8 - 90}, {35, -80, 10, -80 + 4 * atan8 - 90},
        {17, -150, 0, -150 + 2 * atan8},     {34, -60, 30, -60 + 2 * atan8},
        {18, -60, 0, 0},             {0, 45, 0, 0},
    };
    for (const Case& c : cases) {
        double lower = -1, upper = -1;
        CalPhaseMarginRange(lower, upper, c.phi, c.kind);
        EXPECT_NEAR(lower, c.lower, 1e-12) << c.kind;
        EXPECT_NEAR(upper, c.upper, 1e-12) << c.kind;
    }
}

TEST(DeleteSpaces, KeepsTabs)
{
    EXPECT_EQ(DeleteSpaces(CString(" a b\tc ")), "ab\tc");
    EXPECT_EQ(DeleteSpaces(CString("")), "");
}

} // namespace
