// The digital-factors sweep's trackbar scales, range repairs, warnings and storing.
#include "loopdesign/digital/DigiSweepCalc.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace digisweep;

namespace {

// Three texts per factor, in the order value, minimum, maximum: sampling frequency, then bits,
// then delay. The tests index by this order, so an entry moved here shifts the meaning of the
// offsets + 1 and + 2 below.
Texts Defaults() { return {"100k", "50k", "500k", "12", "8", "24", "1u", "100n", "10u"}; }

std::string S(const CString& s) { return std::string(s); }

// Both directions of the trackbar are checked against the same limits: a position is turned into a
// value, then a value text is turned into a thumb position. Frequency and delay use a logarithmic
// scale, bits a linear one.
TEST(DigiSweepCalc, TrackbarPositionsAndValues)
{
    struct Case {
        int factor;
        int position;
        double value; // at the position
        const char* text; // value text whose thumb is `thumb`
        int thumb;
    };
    const Case cases[] = {
        // log10(100k / 50k) / log10(500k / 50k) = 0.30103
        {kSamplingFrequency, 500, std::sqrt(50e3 * 500e3), "100k", 301},
        // 1e-7 .. 1e-5: half way is the geometric mean
        {kDelay, 500, 1e-6, "1u", 500},
        // bits on one linear scale: 8 + 0.5 + 16 / 2 truncated
        {kBits, 500, 16, "16", 500},
        {kBits, 1000, 24, "8", 0},
    };
    for (const Case& k : cases) {
        Texts t = Defaults();
        double v = 0;
        // The value depends on the factor's two limits and the position, so it can be taken before
        // the value text is replaced.
        ASSERT_TRUE(ValueAtPosition(t, k.factor, k.position, v));
        EXPECT_NEAR(v, k.value, k.value * 1e-12) << k.factor;
        // Only the value text changes; the default limits stay. For 16 bits between 8 and 24 the
        // thumb is (16 - 8) / 16 * 1000 = 500.
        t[FirstText(k.factor)] = k.text;
        int p = -1;
        ASSERT_TRUE(SliderPosition(t, k.factor, p));
        EXPECT_EQ(p, k.thumb) << k.factor;
    }
    Texts t = Defaults();
    double v = 0;
    ASSERT_TRUE(ValueAtPosition(t, kSamplingFrequency, 500, v));
    EXPECT_EQ(S(NumbToElect(v)), "158.114k");
}

// Refusal means a false return and a thumb position of 0, so a caller still gets a position it can
// show. Equal ends would divide by a zero width, and a logarithmic scale has no place for zero or
// negative values.
TEST(DigiSweepCalc, PositionsThatAreNotNumbersAreRefused)
{
    // The cases are written low, value, high for reading, while the texts are stored value, low,
    // high; the three assignments in the loop do the reordering.
    struct Case {
        int factor;
        const char* lo;
        const char* value;
        const char* hi;
    };
    const Case cases[] = {
        {kBits, "12", "12", "12"},           // equal ends
        {kSamplingFrequency, "0", "1k", "10k"}, // log of 0
        {kDelay, "1u", "-1u", "10u"},        // log of a negative value
        {kDelay, "1u", "abc", "10u"},        // unreadable
    };
    for (const Case& k : cases) {
        Texts t = Defaults();
        const int f = FirstText(k.factor);
        t[f] = k.value;
        t[f + 1] = k.lo;
        t[f + 2] = k.hi;
        // Starting at -1 makes the later check for 0 prove that the refusing call wrote the
        // position.
        int p = -1;
        EXPECT_FALSE(SliderPosition(t, k.factor, p)) << k.lo << " " << k.value << " " << k.hi;
        EXPECT_EQ(p, 0);
    }
    Texts t = Defaults();
    // The way from position to value needs the logarithm of the minimum too, so a minimum of 0 is
    // refused there as well.
    t[kFsMin] = "0";
    double v = 0;
    EXPECT_FALSE(ValueAtPosition(t, kSamplingFrequency, 500, v));
}

// One text at a time is spoilt and the factor's whole triple is compared, since a repair may move
// a neighbour instead of the text that was typed. A readable value outside its limits is kept and
// the limit moves: 1M above 500k sets the maximum to 2M, twice the value, and 20k below 50k sets
// the minimum to 10k, half of it.
TEST(DigiSweepCalc, RangesAreRepaired)
{
    struct Case {
        int index;
        // An unreadable text is replaced by a fixed fallback. Some fallbacks are spelled
        // differently from the defaults, such as 100K for 100k or 0.1u for 100n, and the
        // comparison is by text, so the spelling matters.
        const char* text;
        // expected after repair: value, minimum, maximum of that factor
        const char* value;
        const char* lo;
        const char* hi;
    };
    const Case cases[] = {
        {kFs, "?", "100K", "50k", "500k"},
        {kFsMin, "?", "100k", "50K", "500k"},
        {kFsMax, "?", "100k", "50k", "500K"},
        {kBitsValue, "?", "12", "8", "24"},
        {kBitsMin, "?", "12", "8", "24"},
        {kBitsMax, "?", "12", "8", "24"},
        {kTd, "?", "1u", "100n", "10u"},
        {kTdMin, "?", "1u", "0.1u", "10u"},
        {kTdMax, "?", "1u", "100n", "10u"},
        {kBitsValue, "3", "12", "4", "24"},
        {kBitsValue, "6", "6", "3", "24"},
        {kFs, "1M", "1M", "50k", "2M"},
        {kFs, "20k", "20k", "10k", "500k"},
        {kFsMin, "-5k", "100k", "100K", "500k"},
        {kTdMin, "-1n", "1u", "1u", "10u"},
        {kTdMax, "50n", "1u", "100n", "2u"},
    };
    for (const Case& k : cases) {
        Texts t = Defaults();
        t[k.index] = k.text;
        ValidateRanges(t);
        // Integer division finds the first text of the triple: index 5, the largest bits, gives 5
        // / 3 * 3 = 3, the bits value.
        const int f = k.index / 3 * 3;
        EXPECT_EQ(S(t[f]), k.value) << k.index << " " << k.text;
        EXPECT_EQ(S(t[f + 1]), k.lo) << k.index << " " << k.text;
        EXPECT_EQ(S(t[f + 2]), k.hi) << k.index << " " << k.text;
    }
    Texts t = Defaults();
    // A minimum equal to the maximum leaves the scale without width; the maximum is then doubled,
    // 2 * 24 = 48.
    t[kBitsMin] = "24";
    ValidateRanges(t);
    EXPECT_EQ(S(t[kBitsMax]), "48");
}

// The integral-gain warning starts at 1.0 inclusive, as the cases 1.0 and 0.99 show, and the
// gain-margin warning stops between 10.2 and 10.22. Numbers are given in order of appearance, so
// the gain-margin warning is [1] alone and [2] after the other.
TEST(DigiSweepCalc, Warnings)
{
    const std::string ref = "\r\nPlease, see \"Limit cycling\" in help file.";
    struct Case {
        double lci, gm;
        std::string text;
    };
    const Case cases[] = {
        {0, 10, "[1] Limit cycling oscillations can occur due to gain margin." + ref},
        {1.5, 10.2, "[1] Limit cycling oscillations can occur due to the integral gain." + ref +
                        "\r\n\r\n[2] Limit cycling oscillations can occur due to gain margin." + ref},
        {1.0, 20, "[1] Limit cycling oscillations can occur due to the integral gain." + ref},
        {0.99, 10.22, "No warnings"},
        {0, kNoGainMargin, "No warnings"},
    };
    for (const Case& k : cases) EXPECT_EQ(S(Warnings(k.lci, k.gm)), k.text) << k.lci << " " << k.gm;
}

TEST(DigiSweepCalc, StoringKeepsWhatAnUnreadableTextWouldLose)
{
    CDocDat record;
    // A reference into the record, so the checks below see what the storing wrote.
    CMetaFunci& c = record.m_compensator;
    c.m_fs = 200e3;
    c.m_bits = 12;
    c.m_td = 4e-6;
    Texts t = LoadTexts(record);
    EXPECT_EQ(S(t[kFs]), "200k");
    // An unreadable text leaves the stored 200 kHz alone, while the other two texts are still
    // stored: 15.6 bits round to 16 and the upper delay becomes 20 us.
    t[kFs] = "abc";
    t[kBitsValue] = "15.6";
    t[kTdMax] = "20u";
    StoreValues(t, record);
    EXPECT_EQ(c.m_fs, 200e3);
    EXPECT_EQ(c.m_bits, 16);
    EXPECT_DOUBLE_EQ(c.m_tdEnd, 20e-6);
    // Applying fails on this record, which has no designed compensator, yet the bits stored before
    // remain 16.
    EXPECT_FALSE(ApplyValues(t, record, nullptr));
    EXPECT_EQ(c.m_bits, 16);
}

} // namespace

namespace {

// A Type 3 at fi 1 kHz, zeros 2 and 3 kHz, poles 40 and 80 kHz, digital at 200 kHz and 12 bits,
// designed at 20 kHz. Each step's quantised coefficients are those of the prewarped bilinear
// transform rounded to the word length, from a reference computation of that transform.
TEST(DigiSweepCalc, ApplyingRecomputesTheQuantisedCoefficients)
{
    // One record serves all the steps, so each step starts from what the previous one applied, and
    // the last step shows that going back to 200 kHz with fewer bits leaves no trace of 158114 Hz.
    CDocDat record;
    CMetaFunci& c = record.m_compensator;
    ASSERT_EQ(c.SetRegulatorFromFrequencies(1000, 2000, 3000, 40000, 80000, 4), 1);
    c.m_digital = 1;
    c.m_fs = 200e3;
    c.m_bits = 12;
    c.m_td = 0;
    record.m_dat.setFc(20e3);
    struct Step {
        const char* fs;
        const char* bits;
        // The coefficients are multiples of 2^-14 at 16 bits and of 2^-10 at 12 bits. The shorter
        // word cuts toward zero here: -1.0819091796875 is -1107.87 steps of 2^-10, and the
        // expected value is -1107 / 1024 = -1.0810546875.
        double b[4], a[4];
    };
    const Step steps[] = {
        {"200k", "16",
         {2.4727783203125, -2.0872802734375, -2.45831298828125, 2.10174560546875},
         {1, -1.0819091796875, 0.05426025390625, 0.02764892578125}},
        {"158114", "16",
         {2.51568603515625, -2.0150146484375, -2.49169921875, 2.03900146484375},
         {1, -0.8338623046875, -0.188232421875, 0.0220947265625}},
        {"200k", "12",
         {2.47265625, -2.0869140625, -2.4580078125, 2.1015625},
         {1, -1.0810546875, 0.0537109375, 0.02734375}},
    };
    for (const Step& s : steps) {
        // The texts are loaded again from the record, then two are replaced, so the remaining
        // limits and the delay come from the record itself.
        Texts t = LoadTexts(record);
        t[kFs] = s.fs;
        t[kBitsValue] = s.bits;
        ASSERT_TRUE(ApplyValues(t, record, nullptr));
        for (int i = 0; i < 4; ++i) {
            // Binary fractions of this length are exact in a double, so equality without a
            // tolerance is valid and a difference of one quantisation step fails.
            EXPECT_EQ(c.m_qb[i], s.b[i]) << s.fs << " " << s.bits << " b" << i;
            EXPECT_EQ(c.m_qa[i], s.a[i]) << s.fs << " " << s.bits << " a" << i;
        }
    }
}

} // namespace
