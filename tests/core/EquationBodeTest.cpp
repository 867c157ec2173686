#include "core/EquationBode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(EvalEquationBode, ConstantAndIntegrator)
{
    const std::vector<double> f = {1, 10, 1000};
    std::vector<double> mag(3), phase(3);
    ASSERT_TRUE(EvalEquationBode(CString("return 10"), f, mag, phase));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(mag[i], 20.0, 1e-12);
        EXPECT_NEAR(phase[i], 0.0, 1e-12);
    }
    // 1/s at s = j·2πf: magnitude −20·log10(2πf), phase −90.
    ASSERT_TRUE(EvalEquationBode(CString("return 1/s"), f, mag, phase));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(mag[i], -20 * std::log10(2 * kPi * f[i]), 1e-9) << f[i];
        EXPECT_NEAR(phase[i], -90.0, 1e-9) << f[i];
    }
}

TEST(EvalEquationBode, PhaseIsUnwrapped)
{
    // Three real poles at 1 kHz: |H| in dB = −30·log10(1 + (f/1000)²), phase −3·atan(f/1000),
    // which passes −180 degrees between 1 and 3 kHz.
    const std::vector<double> f = {100, 1000, 3000, 10000};
    std::vector<double> mag(4), phase(4);
    const CString eq("w=6283.185307179586\r\nreturn 1/((1+s/w)*(1+s/w)*(1+s/w))");
    ASSERT_TRUE(EvalEquationBode(eq, f, mag, phase));
    for (size_t i = 0; i < f.size(); ++i) {
        const double x = f[i] / 1000;
        EXPECT_NEAR(mag[i], -30 * std::log10(1 + x * x), 1e-9) << f[i];
        EXPECT_NEAR(phase[i], -3 * std::atan(x) * 180 / kPi, 1e-9) << f[i];
    }
}

TEST(EvalEquationBode, StopsAtTheFirstFailure)
{
    // 1/s fails at 0 Hz (division by zero): the first value is written, the last stays.
    const std::vector<double> f = {10, 0, 100};
    std::vector<double> mag = {7, 7, 7}, phase = {8, 8, 8};
    EXPECT_FALSE(EvalEquationBode(CString("return 1/s"), f, mag, phase));
    EXPECT_NEAR(mag[0], -20 * std::log10(2 * kPi * 10), 1e-9);
    EXPECT_EQ(mag[2], 7.0);
    EXPECT_EQ(phase[2], 8.0);
    // An equation that never evaluates writes nothing.
    std::vector<double> m2 = {1, 2}, p2 = {3, 4};
    EXPECT_FALSE(EvalEquationBode(CString("return x"), std::vector<double>{1, 2}, m2, p2));
    EXPECT_EQ(m2, (std::vector<double>{1, 2}));
    EXPECT_EQ(p2, (std::vector<double>{3, 4}));
}

TEST(EvalEquationBode, OutputsShorterThanTheFrequenciesAreRefused)
{
    std::vector<double> mag(1), phase(3);
    EXPECT_FALSE(EvalEquationBode(CString("return 1"), std::vector<double>{1, 2, 3}, mag, phase));
    std::vector<double> none;
    EXPECT_TRUE(EvalEquationBode(CString("return 1"), none, none, none));
}

} // namespace
