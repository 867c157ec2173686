// The PFC dialog's element formulas: the filter frequency checked against the filter it sizes,
// the multiplier gains, the modulator gain and the oscillator components with their zero guards.
#include "inputdlg/PfcFormulas.h"
#include "libs/nimbrel/Nimbrel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using namespace dv::pfc;
constexpr double pi = std::numbers::pi;

// |H(j w)| of the second-order low-pass wn^2 / (s^2 + 2 zeta wn s + wn^2).
double FilterMagnitude(double fn, double zeta, double f)
{
    const double wn = 2 * pi * fn;
    const std::complex<double> s(0, 2 * pi * f);
    return std::abs(wn * wn / (s * s + 2 * zeta * wn * s + wn * wn));
}

TEST(PfcFormulas, FilterFrequencyHoldsTheTwiceLineRippleToTheAllowance)
{
    struct Case {
        double fline, zeta, ripple;
        double expected; // the larger root worked apart (quadratic in wn^2, inputs as listed)
    };
    const Case cases[] = {
        {50, 0.7, 1.0, 12.246300440263186},
        {60, 0.7, 1.5, 17.99822776368699},
        {50, 0.7, 3.0, 21.214397921366693},
        {50, 0.1, 1.0, 12.158437109963055},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ripple);
        const double fn = FeedForwardFilterFrequency(c.fline, c.zeta, c.ripple);
        EXPECT_NEAR(fn, c.expected, 1e-9 * c.expected);
        // The filter of that frequency passes exactly the allowed fraction of the second harmonic
        // of the rectified line (2/3 of its mean per unit of first-harmonic ripple).
        EXPECT_NEAR(FilterMagnitude(fn, c.zeta, 2 * c.fline), c.ripple * 3 / 200, 1e-9);
    }
}

TEST(PfcFormulas, FilterFrequencyWithoutAFilterIsZeroNeverNaN)
{
    struct Case {
        const char* why;
        double fline, zeta, ripple;
    };
    const Case cases[] = {
        {"no ripple allowed", 50, 0.7, 0},
        {"negative discriminant", 50, 0.7, 100},
        {"negative root", 50, 1.0, 100},
        {"a ripple of exactly one harmonic", 50, 0.7, 200.0 / 3},
        {"no line", 0, 0.7, 1.0},
    };
    for (const Case& c : cases) {
        const double fn = FeedForwardFilterFrequency(c.fline, c.zeta, c.ripple);
        EXPECT_EQ(fn, 0.0) << c.why;
    }
}

TEST(PfcFormulas, MultiplierGains)
{
    EXPECT_DOUBLE_EQ(EffectiveFeedForwardGain(61, 0.1), 0.1 * pi / (2 * std::sqrt(2.0)));
    EXPECT_NEAR(EffectiveFeedForwardGain(61, 1.0), 1.1107207345395915, 1e-15);
    EXPECT_DOUBLE_EQ(EffectiveFeedForwardGain(62, kResistiveKff), 0.0176);
    EXPECT_DOUBLE_EQ(ResistiveMultiplierKb(20e3, 4e6, 9), 0.005);
    EXPECT_DOUBLE_EQ(ResistiveMultiplierKb(20e3, 0, 9), 9.0); // kept
}

TEST(PfcFormulas, ModulatorGainAndOscillator)
{
    // 100 kHz, a 3 V / 1 V ramp rising in 8 us: g = 1e5 * 8e-6 / 2 = 0.4,
    // Ct = 0.005 * (10 us - 8 us) / 2 V = 5 nF, Rset = 1500 * 0.8 / 0.2 = 6 kOhm.
    double g = -1;
    ASSERT_TRUE(InnerModulatorGain(100e3, 8e-6, 3, 1, g));
    EXPECT_DOUBLE_EQ(g, 0.4);
    EXPECT_NEAR(OscillatorCt(100e3, 8e-6, 3, 1), 5e-9, 1e-21);
    EXPECT_NEAR(OscillatorRset(100e3, 8e-6), 6000, 1e-9);

    struct Refused {
        double vp, vv;
    };
    for (const Refused& r : {Refused{2, 2}, Refused{1, 3}}) {
        g = -1;
        EXPECT_FALSE(InnerModulatorGain(100e3, 8e-6, r.vp, r.vv, g)) << r.vp << " " << r.vv;
        EXPECT_EQ(g, -1.0); // untouched
    }
    EXPECT_EQ(OscillatorCt(0, 8e-6, 3, 1), 0.0);
    EXPECT_EQ(OscillatorCt(100e3, 8e-6, 2, 2), 0.0);
    EXPECT_EQ(OscillatorRset(100e3, 10e-6), 0.0); // the ramp fills the period
    EXPECT_EQ(OscillatorCt(100e3, 10e-6, 3, 1), 0.0);

    // A ramp typed as "10 u" at 100 kHz fills the period too, although tr·Fsw is
    // 0.9999999999999999 in doubles; so do values within 1e-9 of it, and none further off.
    double typed = 0;
    ASSERT_TRUE(ElectToNumb("10 u", typed));
    ASSERT_NE(typed * 100e3, 1.0);
    for (double tr : {typed, 10e-6 * (1 + 0.9e-9), 10e-6 * (1 - 0.9e-9)}) {
        EXPECT_EQ(OscillatorCt(100e3, tr, 3, 1), 0.0) << tr;
        EXPECT_EQ(OscillatorRset(100e3, tr), 0.0) << tr;
    }
    // 1e-8 short of the period: Rset = 1500·(1 − 1e-8)/1e-8, Ct = 0.005·1e-13/2.
    const double shorter = 10e-6 * (1 - 1e-8);
    EXPECT_NEAR(OscillatorRset(100e3, shorter), 1500 * (1 - 1e-8) / 1e-8, 1e-4 * 1500 / 1e-8);
    EXPECT_NEAR(OscillatorCt(100e3, shorter, 3, 1), 0.005 * 1e-13 / 2, 1e-4 * 0.005 * 1e-13 / 2);
}

TEST(PfcFormulas, HallPoleText)
{
    EXPECT_EQ(HallPoleText(0), CString("500 G"));
    // 1 / (2 pi 1.5915494e-6) = 100 kHz.
    EXPECT_EQ(HallPoleText(1 / (2 * pi * 100e3)), CString("100k"));
}

} // namespace
