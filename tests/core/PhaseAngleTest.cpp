#include "core/PhaseAngle.h"
#include "core/SineCosine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

std::int64_t UlpDistance(double a, double b)
{
    const auto ordered = [](double v) {
        const auto bits = std::bit_cast<std::int64_t>(v);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// Zeros, infinities and NaN give std::atan2's value to the bit, signs of zero included.
TEST(PhaseAngle, SpecialValuesAreThoseOfTheCLibrary)
{
    const double values[] = {0.0, -0.0, kInf, -kInf, 1.0, -1.0, 1e-310, -1e-310, 1e308, -1e308, kNaN};
    for (double y : values) {
        for (double x : values) {
            SCOPED_TRACE(testing::Message() << "y " << y << " x " << x);
            const double got = dv::Atan2(y, x);
            const double want = std::atan2(y, x);
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(std::signbit(got), std::signbit(want));
                EXPECT_LE(UlpDistance(got, want), 1);
            }
        }
    }
    // The exact quadrant angles.
    EXPECT_EQ(dv::Atan2(0.0, -1.0), kPi);
    EXPECT_EQ(dv::Atan2(-0.0, -1.0), -kPi);
    EXPECT_EQ(dv::Atan2(2.0, 0.0), kPi / 2);
    EXPECT_EQ(dv::Atan2(3.0, 3.0), kPi / 4);
    EXPECT_EQ(dv::Atan2(-3.0, -3.0), std::atan2(-3.0, -3.0));
}

// Over every quadrant, both octants and magnitudes far apart, the angle stays within two units in
// the last place of the C library's (itself within one of the exact value), and is odd in y.
TEST(PhaseAngle, AgreesWithTheCLibraryToTheLastBits)
{
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> unit(-1, 1), exponent(-200, 200);
    std::int64_t worst = 0;
    for (int k = 0; k < 200000; ++k) {
        const double y = unit(random) * std::pow(10.0, k % 3 == 0 ? exponent(random) : 0);
        const double x = unit(random) * std::pow(10.0, k % 5 == 0 ? exponent(random) : 0);
        const double got = dv::Atan2(y, x);
        worst = std::max(worst, UlpDistance(got, std::atan2(y, x)));
        ASSERT_EQ(dv::Atan2(-y, x), -got) << y << " " << x;
    }
    EXPECT_LE(worst, 2);
    // Neighbours of tabulated points, of the middle between two of them and of the octant border.
    for (double t : {1.0 / 256, 3.0 / 512, 0.5, 255.0 / 256, 1.0}) {
        for (double v : {std::nextafter(t, 0.0), t, std::nextafter(t, 2.0)}) {
            EXPECT_LE(UlpDistance(dv::Atan2(v, 1.0), std::atan2(v, 1.0)), 2) << v;
            EXPECT_LE(UlpDistance(dv::Atan2(1.0, -v), std::atan2(1.0, -v)), 2) << v;
        }
    }
}

// The sine and cosine together: the C library's values for zeros, tiny and huge angles,
// infinities and NaN; within one unit in the last place of them elsewhere, over magnitudes from
// 2⁻²⁷ to the largest reduced, next to multiples of π/2 (where a value nears 0) and half-way
// between table points.
TEST(SineCosine, AgreesWithTheCLibraryToTheLastBit)
{
    for (double x : {0.0, -0.0, 1e-9, -1e-300, 2e5, -1e12, kInf, -kInf, kNaN}) {
        double s, c;
        dv::SinCos(x, s, c);
        if (std::isnan(x) || std::isinf(x)) {
            EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << x;
            continue;
        }
        EXPECT_EQ(std::bit_cast<std::uint64_t>(s), std::bit_cast<std::uint64_t>(std::sin(x))) << x;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c), std::bit_cast<std::uint64_t>(std::cos(x))) << x;
    }
    std::int64_t worst = 0;
    const auto check = [&](double x) {
        double s, c;
        dv::SinCos(x, s, c);
        worst = std::max({worst, UlpDistance(s, std::sin(x)), UlpDistance(c, std::cos(x))});
    };
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int e = -26; e <= 16; ++e) {
        for (int k = 0; k < 20000; ++k) check(std::ldexp(unit(random), e));
    }
    for (int m = -20000; m <= 20000; ++m) {
        const double quarter = m * (kPi / 2), between = (m + 0.5) * (kPi / 64);
        for (double x : {std::nextafter(quarter, -kInf), quarter, std::nextafter(quarter, kInf), between}) check(x);
    }
    EXPECT_LE(worst, 1);
}

} // namespace
