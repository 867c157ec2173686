// The method panel's rules without its window: slider positions both ways, the range of the Kp
// and Ti sliders, the checks of the edit texts, the warning texts and colours, and the two PFC
// estimates against values worked out apart.
#include "loopdesign/method/MethodRules.h"

#include "libs/nimbrel/Nimbrel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace method;

TEST(MethodRules, SliderPositionsOfTheCrossFrequencyAndPhaseMargin)
{
    // 10 Hz .. 1 MHz is five decades over 10000 positions: 2000 a decade.
    struct Case {
        double fc, fmin, fmax;
        int position;
    } cases[] = {
        {20000, 10, 1e6, 6602}, // (log10 2e4 - 1) * 2000 = 6602.06
        {15000, 10, 1e6, 6352},
        {10, 10, 1e6, 0},
        {1e6, 10, 1e6, 10000},
        {0, 10, 1e6, 0},
        {1000, 0, 1e6, 0},
        {1000, 100, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FcSliderPosition(c.fc, c.fmin, c.fmax), c.position) << c.fc;

    struct PhCase {
        double phM;
        int position;
    } phCases[] = {{60, 1666}, {50, 1388}, {-5, 0}, {400, 10000}, {360, 10000}};
    for (const PhCase& c : phCases) EXPECT_EQ(PhMSliderPosition(c.phM), c.position) << c.phM;

    EXPECT_NEAR(FcFromSliderPosition(5000, 10, 1e6), 3162.2776601683795, 1e-9);
    EXPECT_NEAR(FcFromSliderPosition(0, 10, 1e6), 10, 1e-12);
    EXPECT_EQ(FcFromSliderPosition(5000, 0, 1e6), 10000.0);
    EXPECT_EQ(FcFromSliderPosition(10001, 10, 1e6), 10000.0);
    EXPECT_NEAR(PhMFromSliderPosition(1667), 60.012, 1e-12);
}

TEST(MethodRules, KpAndTiRanges)
{
    struct Case {
        double value, min, max;
        double newMin, newMax;
        int position;
    } cases[] = {
        {0, 0, 0, 0, 1, 0},         // a range of one point around 0
        {2, 0, 0, 0.2, 20, 9},      // (2 - 0.2) * 100 / 19.8 = 9.09
        {5, 1, 10, 1, 10, 44},      // inside: unchanged
        {0.5, 1, 10, 0.5, 10, 0},   // below: the minimum follows
        {20, 1, 10, 1, 20, 100},    // above: the maximum follows
    };
    for (const Case& c : cases) {
        double min = c.min, max = c.max;
        AdjustRange(c.value, min, max);
        EXPECT_DOUBLE_EQ(min, c.newMin) << c.value;
        EXPECT_DOUBLE_EQ(max, c.newMax) << c.value;
        EXPECT_EQ(RangeSliderPosition(c.value, min, max), c.position) << c.value;
    }
    // Outside the range, and a range of one point holding its value (no 0/0).
    EXPECT_EQ(RangeSliderPosition(11, 1, 10), 100);
    EXPECT_EQ(RangeSliderPosition(0.5, 1, 10), 0);
    EXPECT_EQ(RangeSliderPosition(3, 3, 3), 0);
}

// Each field has one range, and every message about it gives that range: the manual frequencies
// that of the calculation (0.00001 Hz to 1 GHz), the cross frequency below half a known switching
// frequency (the panel refuses a design from there on).
TEST(MethodRules, EditTextChecksInFieldOrder)
{
    const MethodTexts good{"15k", "50", "1k", "2k", "20k", "50k", "800"};
    const char* const kFc = "Please, enter an appropriate value for cross frequency (above 0 Hz, up to 100 GHz)";
    const char* const kFcBelowHalfFsw =
        "Please, enter an appropriate value for cross frequency (above 0 Hz, below half the switching frequency: "
        "125kHz)";
    struct Case {
        int tab;
        const char* field;
        const char* text;
        double fsw;
        const char* message;
    } cases[] = {
        {0, "fc", "abc", 0, kFc},
        {0, "fc", "0", 0, kFc},
        {1, "fc", "1.1e11", 0, kFc},
        {0, "fc", "100G", 0, ""}, // 1e11 itself passes
        {0, "fc", "1e15", 250e3, kFcBelowHalfFsw},
        {1, "fc", "-1", 250e3, kFcBelowHalfFsw},
        {0, "phM", "361", 0, "Please, enter an appropriate value for phase margin (from 0 to 360\xBA)"},
        {1, "phM", "-1", 0, "Please, enter an appropriate value for phase margin (from 0 to 360\xBA)"},
        {0, "phM", "360", 0, ""},
        {2, "fz2", "-1", 0, "Please, enter an appropriate value for fz2 (from 10 uHz to 1 GHz)"},
        {2, "fz1", "x", 0, "Please, enter an appropriate value for fz1 (from 10 uHz to 1 GHz)"},
        {2, "fp1", "0", 0, "Please, enter an appropriate value for fp1 (from 10 uHz to 1 GHz)"},
        {2, "fp2", "", 0, "Please, enter an appropriate value for fp2 (from 10 uHz to 1 GHz)"},
        {2, "fz1", "0.000009", 0, "Please, enter an appropriate value for fz1 (from 10 uHz to 1 GHz)"},
        {2, "fz1", "0.00001", 0, ""},
        // The range the calculation takes, whatever the switching frequency: 1e15 and 100G alike.
        {2, "fi", "1e15", 250e3, "Please, enter an appropriate value for fi (from 10 uHz to 1 GHz)"},
        {2, "fi", "100G", 250e3, "Please, enter an appropriate value for fi (from 10 uHz to 1 GHz)"},
        {2, "fi", "1G", 250e3, ""},
        {2, "fc", "abc", 0, ""}, // the manual tab does not look at fc
        {3, "fc", "abc", 0, ""},
    };
    for (const Case& c : cases) {
        MethodTexts t = good;
        CString field = c.field;
        CString* slot = field == "fc" ? &t.fc : field == "phM" ? &t.phM : field == "fz1" ? &t.fz1
                      : field == "fz2" ? &t.fz2 : field == "fp1" ? &t.fp1 : field == "fp2" ? &t.fp2 : &t.fi;
        *slot = c.text;
        EXPECT_EQ(ValidateMethodTexts(c.tab, t, c.fsw), CString(c.message)) << c.tab << " " << c.field << " " << c.text;
        // A text the check passes is one the calculation takes.
        if (c.tab == 2 && field != "fc" && std::string(c.message).empty()) {
            double f = 0;
            ASSERT_TRUE(ElectToNumb(*slot, f));
            EXPECT_TRUE(ManualFrequenciesInRange({f, 1, 1, 1, 1})) << c.text;
        }
    }
    // With two bad fields the first in order is named.
    MethodTexts two = good;
    two.fp1 = "x";
    two.fz2 = "y";
    EXPECT_EQ(ValidateMethodTexts(2, two, 0),
              CString("Please, enter an appropriate value for fz2 (from 10 uHz to 1 GHz)"));
}

TEST(MethodRules, ManualFrequencyRangeAndOrder)
{
    EXPECT_TRUE(ManualFrequenciesInRange({0.00001, 1, 1, 1, 1e9}));
    EXPECT_FALSE(ManualFrequenciesInRange({0.000009, 1, 1, 1, 1}));
    EXPECT_FALSE(ManualFrequenciesInRange({1, 1, 1, 1, 1e11}));
    EXPECT_FALSE(ManualFrequenciesInRange({1, NAN, 1, 1, 1}));

    EXPECT_TRUE(ManualOrderHasSolution({1000, 2000, 20000, 50000}));
    EXPECT_TRUE(ManualOrderHasSolution({2500, 2500, 70000, 70000}));
    EXPECT_FALSE(ManualOrderHasSolution({2000, 1000, 20000, 50000})); // fz2 < fz1
    EXPECT_FALSE(ManualOrderHasSolution({1000, 30000, 20000, 50000})); // fp1 < fz2
    EXPECT_FALSE(ManualOrderHasSolution({1000, 2000, 60000, 50000})); // fp1 > fp2
}

TEST(MethodRules, WarningTextsAndColours)
{
    EXPECT_EQ(CrossFrequencyMessage(4, 10000, 10200),
              CString("Frequency imposed (10kHz) differs from the real one (10.2kHz), so the method used is failing."
                      " Manual method is recommended."));
    EXPECT_EQ(CrossFrequencyMessage(30, 10000, 10200),
              CString("Frequency imposed (10kHz) differs from the real one (10.2kHz), so the method used is failing."));
    EXPECT_EQ(DividerMessage(0.26), CString("Voltage divider is dissipating 260 mW"));
    EXPECT_EQ(DividerMessage(0.25), CString(""));
    EXPECT_EQ(DividerMessage(0.24), CString(""));

    const COLORREF face = 0xC0C0C0;
    struct Case {
        const char* text;
        COLORREF colour;
    } cases[] = {
        {"", face},
        {"OK", face},
        {kTextUnstable, 0x9696FF},
        {"Voltage divider is dissipating 260 mW", 0xB4B4EB},
        {kTextNoCrossing, 0x6464FF},
        {kTextSolutionNotFound, 0x6464FF},
        {"Voltage", 0x6464FF}, // fewer than nine characters
    };
    for (const Case& c : cases) EXPECT_EQ(StatusLineColour(c.text, face), c.colour) << c.text;

    // A loop run digitally that is not stable: its unstable poles counted, or, where it has no
    // value somewhere, no count of poles that would read as none; both in the unstable colour.
    const CString counted = DigitalUnstableText(2), noValue = DigitalUnstableText(0, false);
    EXPECT_NE(counted.Find("2 poles of the closed loop outside the unit circle"), -1) << counted.c_str();
    EXPECT_EQ(noValue.Find("pole"), -1) << noValue.c_str();
    EXPECT_NE(noValue.Find("no finite value"), -1) << noValue.c_str();
    for (const CString& text : {counted, noValue}) {
        EXPECT_TRUE(IsDigitalUnstableLine(text));
        EXPECT_EQ(StatusLineColour(text, face), StatusLineColour(kTextUnstable, face)) << text.c_str();
    }

    EXPECT_TRUE(AttenuationIsWarning(-9));
    EXPECT_FALSE(AttenuationIsWarning(-10));
    EXPECT_TRUE(PhaseMarginIsWarning(9));
    EXPECT_TRUE(PhaseMarginIsWarning(171));
    EXPECT_FALSE(PhaseMarginIsWarning(90));
    EXPECT_FALSE(PhaseMarginIsWarning(10));
}

TEST(MethodRules, HelpTopicsOfTheTabs)
{
    struct Case {
        const char* tab;
        int topic;
    } cases[] = {{"K", 100}, {"Kplus", 101}, {"Manual", 102}, {"PI tuning", 103}, {"Single pole tuning", 104}, {"", 0}, {"X", 0}};
    for (const Case& c : cases) EXPECT_EQ(HelpTopicOfTab(c.tab), c.topic) << c.tab;
}

// A 400 V PFC stage at 300 W with a single-pole voltage compensator carrying its own 2.5 V
// reference (R1 1 MΩ), a multiplier of Km 1, Rmo 5 kΩ, Rac 1 MΩ, kff 0.0045 and a 0.25 current
// sensor.
VoEstimateInputs PfcSinglePole(double R2)
{
    VoEstimateInputs in;
    in.R1 = 1e6;
    in.Vref = 2.5;
    EXPECT_TRUE(ReferenceDividerResistance(in.Vref, in.R1, 400, in.Rb));
    in.ks = 1;
    in.R2 = R2;
    in.Km = 1;
    in.Rmo = 5000;
    in.Rac = 1e6;
    in.kff = 0.0045;
    in.ki = 0.25;
    in.RL = 400.0 * 400.0 / 300.0;
    return in;
}

TEST(MethodRules, OutputVoltageEstimate)
{
    double v = 0;
    ASSERT_TRUE(EstimateOutputVoltage(PfcSinglePole(100e3), v));
    EXPECT_NEAR(v, 421.6251894, 1e-6);
    EXPECT_FALSE(VoEstimateIsOff(400, v));
    ASSERT_TRUE(EstimateOutputVoltage(PfcSinglePole(10e3), v));
    EXPECT_NEAR(v, 585.0251388, 1e-6);
    EXPECT_TRUE(VoEstimateIsOff(400, v));

    VoEstimateInputs noR1 = PfcSinglePole(100e3);
    noR1.R1 = 0;
    EXPECT_FALSE(EstimateOutputVoltage(noR1, v));
    VoEstimateInputs noRac = PfcSinglePole(100e3);
    noRac.Rac = 0;
    EXPECT_FALSE(EstimateOutputVoltage(noRac, v));
    double Rb = 0;
    EXPECT_FALSE(ReferenceDividerResistance(400, 1e6, 400, Rb));
}

TEST(MethodRules, ZeroCrossPhaseEstimate)
{
    ZeroCrossInputs in;
    in.fl = 50;
    in.Fm0 = 1 / 1.8;
    in.Vo = 400;
    in.Vin = 230;
    in.L = 1e-3;
    in.ki = 0.25;
    in.KB = in.Km = 1;
    in.C = 2;
    in.kff = 0.0045;
    struct Case {
        std::complex<double> Ri;
        double degrees;
    } cases[] = {{{0.5, -1}, 29.71514424}, {{2, -30}, 1.900677669}};
    for (const Case& c : cases) {
        in.Ri = c.Ri;
        EXPECT_NEAR(EstimateZeroCrossPhase(in), c.degrees, 1e-8) << c.Ri;
    }
    in.fl = 0;
    EXPECT_EQ(EstimateZeroCrossPhase(in), kNoEstimate);
    in.fl = 50;
    in.L = 0;
    in.Ri = 0;
    EXPECT_EQ(EstimateZeroCrossPhase(in), kNoEstimate);
}

} // namespace
