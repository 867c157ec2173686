#include "core/DigitalCoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expectRel(double expected, double actual, double rel, const char* what)
{
    if (expected == 0) {
        EXPECT_NEAR(actual, 0.0, 1e-15) << what;
    } else {
        EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << what;
    }
}

// Reference coefficients from an independent Tustin discretisation: s = K·(z − 1)/(z + 1) with
// K = 2π·fp/tan(π·fp/fs) substituted into N(s)/D(s), both multiplied by (z + 1)^order and
// expanded in exact rational arithmetic (python3 fractions), then divided by the leading
// denominator coefficient. Computed once and pasted here.
struct TustinCase {
    const char* name;
    int kind;
    double n2, n1, n0, d3, d2, d1, d0;
    double fp, fs;
    double b[4], a[4];
};

const TustinCase kTustin[] = {
    {"type 3", 4, 2.5e-9, 1.2e-4, 1.0, 3e-14, 4e-9, 1e-4, 0, 5e3, 1e5,
     {0.29942455419729164, -0.17396583946673566, -0.2896999327438896, 0.1836904609201377},
     {1.0, -2.0419055175129115, 1.276701190487746, -0.23479567297483467}},
    {"type 3 unattenuated", 35, 2.5e-9, 1.2e-4, 1.0, 3e-14, 4e-9, 1e-4, 0, 5e3, 1e5,
     {0.29942455419729164, -0.17396583946673566, -0.2896999327438896, 0.1836904609201377},
     {1.0, -2.0419055175129115, 1.276701190487746, -0.23479567297483467}},
    {"type 2", 17, 0, 1e-4, 1.0, 0, 2e-9, 1e-4, 0, 2e3, 2e5,
     {0.0, 0.11392312014253746, 0.005559009725235208, -0.10836411041730225},
     {0.0, 1.0, -1.7777127694401602, 0.7777127694401603}},
    {"PI", 30, 0, 1e-3, 1.0, 0, 0, 1e-4, 0, 1e3, 5e4,
     {0.0, 0.0, 10.100131802864002, -9.899868197135998},
     {0.0, 0.0, 1.0, -1.0}},
    {"single pole", 31, 0, 0, 2.0, 0, 0, 1e-5, 1.0, 3e3, 1e5,
     {0.0, 0.0, 0.6679859996551178, 0.6679859996551178},
     {0.0, 0.0, 1.0, -0.33201400034488215}},
};

TEST(BilinearTransform, AgreesWithAnIndependentPrewarpedTustin)
{
    for (const TustinCase& c : kTustin) {
        double b[4] = {9, 9, 9, 9}, a[4] = {9, 9, 9, 9}, gi = 0;
        ASSERT_EQ(BilinearTransform(c.n2, c.n1, c.n0, c.d3, c.d2, c.d1, c.d0, c.fp, c.fs, c.kind,
                                    b[0], b[1], b[2], b[3], a[0], a[1], a[2], a[3], gi),
                  1)
            << c.name;
        for (int i = 0; i < 4; ++i) {
            expectRel(c.b[i], b[i], 1e-9, c.name);
            expectRel(c.a[i], a[i], 1e-9, c.name);
        }
    }
}

TEST(BilinearTransform, PIWithoutDirectTermHasItsPoleExactlyAtOne)
{
    double b0, b1, b2, b3, a0, a1, a2, a3, gi;
    ASSERT_EQ(BilinearTransform(0, 2e-3, 5, 0, 0, 3e-4, 0, 1234.5, 77000, 30, b0, b1, b2, b3, a0,
                                a1, a2, a3, gi),
              1);
    EXPECT_EQ(a2, 1.0);
    EXPECT_EQ(a3, -1.0);
    // First order: the integral gain is the sum of the numerator.
    EXPECT_DOUBLE_EQ(gi, b2 + b3);
}

TEST(BilinearTransform, RefusesWhatItCannotTransform)
{
    struct Case {
        const char* why;
        int kind;
        double n1, d3, d2, d1, d0, fp, fs;
    };
    const Case cases[] = {
        {"no sampling frequency", 30, 1e-3, 0, 0, 1e-4, 0, 1e3, 0},
        {"prewarp at 0 Hz", 30, 1e-3, 0, 0, 1e-4, 0, 0, 5e4},
        {"third order without denominator", 4, 1e-3, 0, 0, 0, 0, 1e3, 5e4},
        {"second order without denominator", 17, 1e-3, 0, 0, 0, 0, 1e3, 5e4},
        {"first order without denominator", 30, 1e-3, 0, 0, 0, 0, 1e3, 5e4},
        {"kind it does not know", 18, 1e-3, 0, 0, 1e-4, 0, 1e3, 5e4},
    };
    for (const Case& c : cases) {
        double b0, b1, b2, b3, a0, a1, a2, a3, gi;
        EXPECT_EQ(BilinearTransform(0, c.n1, 1, c.d3, c.d2, c.d1, c.d0, c.fp, c.fs, c.kind, b0, b1,
                                    b2, b3, a0, a1, a2, a3, gi),
                  0)
            << c.why;
    }
}

TEST(QuantizeCoefficients, IntegerBitsOfTheLargestCoefficient)
{
    struct Case {
        double m;
        int bits;
    };
    const Case cases[] = {
        {1.9, 0}, {4.5, 2}, {2.0, 1}, {2.99, 1}, {3.0, 2}, {8.0, 3}, {1.0, 0},
        // Below 1 the truncated maximum is 0: no integer bits (its logarithm does not exist).
        {0.999, 0}, {0.0, 0},
        // Beyond the range of a 32-bit word the truncation is still exact.
        {3e9, 32},
    };
    for (const Case& c : cases) EXPECT_EQ(IntegerBitsFor(c.m), c.bits) << c.m;
}

TEST(QuantizeCoefficients, StepFollowsWordLengthAndIntegerBits)
{
    // Largest magnitude 2.5: one integer bit; 16 bits leave 14 fractional bits.
    double qb[4], qa[4];
    ASSERT_EQ(QuantizeCoefficients(0.3, 0.2, 0.1, 0.05, 1, -2.5, 1.7, -0.2, 16, qb[0], qb[1],
                                   qb[2], qb[3], qa[0], qa[1], qa[2], qa[3]),
              1);
    const double step = std::ldexp(1.0, -14);
    EXPECT_EQ(qb[0], std::trunc(0.3 / step) * step);
    EXPECT_EQ(qb[1], 3276 * step); // 0.2 / 2^-14 = 3276.8, truncated
    EXPECT_EQ(qa[1], -2.5);
    EXPECT_EQ(qa[2], 27852 * step); // 1.7 / 2^-14 = 27852.8
    EXPECT_EQ(qa[3], -(qa[0] + qa[1] + qa[2]));
}

TEST(QuantizeCoefficients, MatchesIndependentFixedPointRounding)
{
    // Reference from a separate python3 rounding of the same coefficients (truncation toward
    // zero on the step grid, denominator closed at z = 1).
    struct Case {
        double c[8];
        int bits;
        double qb[4], qa[4];
    };
    const Case cases[] = {
        {{0.29942455419729164, -0.17396583946673566, -0.2896999327438896, 0.1836904609201377, 1.0,
          -2.0419055175129115, 1.276701190487746, -0.23479567297483467},
         12,
         {0.298828125, -0.173828125, -0.2890625, 0.18359375},
         {1.0, -2.041015625, 1.2763671875, -0.2353515625}},
        {{0.0, 0.0, 10.100131802864002, -9.899868197135998, 0, 0, 1, -1},
         16,
         {0, 0, 10.10009765625, -9.8994140625},
         {0.0, 0.0, 1.0, -1.0}},
    };
    for (const Case& k : cases) {
        double qb[4], qa[4];
        ASSERT_EQ(QuantizeCoefficients(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4], k.c[5], k.c[6],
                                       k.c[7], k.bits, qb[0], qb[1], qb[2], qb[3], qa[0], qa[1],
                                       qa[2], qa[3]),
                  1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(qb[i], k.qb[i]) << i;
            EXPECT_EQ(qa[i], k.qa[i]) << i;
        }
    }
}

TEST(QuantizeCoefficients, NumeratorThatRoundsToZeroSumGetsOneStep)
{
    // Largest magnitude 1 (the denominator): 0 integer bits, 8 bits -> step 2^-7.
    const double step = std::ldexp(1.0, -7);
    struct Case {
        double b[4];
        double expected[4];
    };
    const Case cases[] = {
        // Third order: the sum 0.5 − 0.5 is exactly 0, so b0 takes the step.
        {{0.5, -0.5, 0, 0}, {0.5 + step, -0.5, 0, 0}},
        // Second order: both tiny values truncate to 0, so b1 takes the step.
        {{0, 0.001, 0.001, 0}, {0, step, 0, 0}},
        // First order: b2 takes the step.
        {{0, 0, 0.003, -0.002}, {0, 0, step, 0}},
    };
    for (const Case& c : cases) {
        double qb[4], qa[4];
        ASSERT_EQ(QuantizeCoefficients(c.b[0], c.b[1], c.b[2], c.b[3], 0, 0, 1, -1, 8, qb[0],
                                       qb[1], qb[2], qb[3], qa[0], qa[1], qa[2], qa[3]),
                  1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(qb[i], c.expected[i]) << i;
        EXPECT_EQ(qa[2] + qa[3], 0.0);
    }
}

TEST(QuantizeCoefficients, RefusesShortWordsAndNonFiniteCoefficients)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double b0, a1;
        int bits;
    };
    const Case cases[] = {{0.5, 0.5, 1}, {0.5, 0.5, 0}, {nan, 0.5, 16}, {0.5, inf, 16},
                          {0.5, -inf, 16}};
    for (const Case& c : cases) {
        double qb[4] = {7, 7, 7, 7}, qa[4] = {7, 7, 7, 7};
        EXPECT_EQ(QuantizeCoefficients(c.b0, 0, 0, 0, 1, c.a1, 0, 0, c.bits, qb[0], qb[1], qb[2],
                                       qb[3], qa[0], qa[1], qa[2], qa[3]),
                  0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(qb[i], 7);
            EXPECT_EQ(qa[i], 7);
        }
    }
}

} // namespace
