// The digital compensator's DPWM quantities, carrier and field checks, on a buck at 100 kHz with
// D = 0.4 (ordinary modulation: fe = fsw, Te = 10 us). Expected numbers are worked by hand from
// Te, Nsteps = 4096 and the duty cycle.
#include "loopdesign/digital/DigitalCompCalc.h"

#include "libs/nimbrel/Nimbrel.h"
#include "tests/loopdesign/DocDatTestPlant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The flag stays false in these tests, so the plant reports ordinary modulation; the ad-hoc case
// further down is chosen through the DPWM type instead.
class BuckPlant : public dv::testing::ProbePlant {
public:
    bool IsAdHocModulation() const override { return adHoc; }
    bool adHoc = false;
};

// A bridge: the modulator acts at twice the switching frequency.
class BridgePlant : public dv::testing::ProbePlant {
public:
    // Frequency and period are separate overrides and must stay reciprocal: at 100 kHz they give
    // 200 kHz and 5 us.
    double GetModulationFrequency(double x) const override { return 2 * x; }
    double GetModulationPeriod(double x) const override { return x / 2; }
};

// The plant and the operating values are set before LoadValues, which builds the opening texts and
// settings from them. The calculation keeps a bare pointer, so the plant must outlive the returned
// object.
CDigitalCompCalc Opened(const CPlant* plant)
{
    CDigitalCompCalc c;
    c.m_plant = plant;
    c.m_fsw = 100e3;
    c.m_D = 0.4;
    c.m_Vref = 2.5;
    c.m_showVref = 1;
    c.LoadValues();
    return c;
}

TEST(DigitalCompCalc, DefaultsAndUpdateGiveTheOpeningTexts)
{
    BuckPlant plant;
    CDigitalCompCalc c = Opened(&plant);
    c.UpdateDpwm(CDigitalCompCalc::kLeadingEdge);
    // The test formats this text itself, from the setting that UpdateDpwm has just computed; the
    // flag puts a space before the prefix.
    c.m_VrefDigitalText = NumbToElect(c.m_settings.Vref_Digital, true);
    const CString texts[] = {c.m_VminText,   c.m_VmaxText, c.m_NbitsText, c.m_FsampText,  c.m_tsyncText,
                             c.m_VrefDigitalText, c.m_VrefText, c.m_XText, c.m_YText, c.m_NstepsText,
                             c.m_GmodText, c.m_tdelayText, c.m_DutyText};
    // Same order as the texts above, as the two arrays are compared by index. Gmod is 1 / 4095 =
    // 244.2 u, because the counter runs from 0 to Nsteps - 1.
    const char* expected[] = {"0", "5", "12", "100 k", "10 u", "2.047 k", "2.5", "0", "15",
                              "4.096 k", "244.2 u", "666.7 n", "400 m"};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(std::string(texts[i]), expected[i]) << i;
    EXPECT_DOUBLE_EQ(c.m_settings.Gmod, 1.0 / 4095);
    // Vref is scaled from the 0 to 5 V range to the counter: 2.5 / 5 * 4095 = 2047.5. The compare
    // level is D times the top, 0.4 * 4095 = 1638.
    EXPECT_DOUBLE_EQ(c.m_settings.Vref_Digital, 2047.5);
    EXPECT_NEAR(c.m_compare, 1638, 1e-9);
}

// The update instant is (1 - D) Te = 6 us for the leading edge, D Te = 4 us for the trailing edge
// and D Te / 2 = 2 us for the triangular carrier.
TEST(DigitalCompCalc, DpwmTypesGiveDelayAndCarrier)
{
    struct Case {
        int type;
        double dutyUpdate; // s
        // The 300 samples cover three periods, so a sawtooth moves 3 * 4095 / 299 = 41.087 per
        // sample: down from 3685.5 for the leading edge, up for the trailing edge. The triangle
        // covers the range twice per period and moves 82.174.
        double carrier[4]; // at i = 0, 1, 150, 299
    };
    const Case cases[] = {
        {CDigitalCompCalc::kLeadingEdge, 6e-6, {3685.5, 3644.41304, 1617.45652, 3685.5}},
        {CDigitalCompCalc::kTrailingEdge, 4e-6, {3685.5, 3726.58696, 1658.54348, 3685.5}},
        {CDigitalCompCalc::kTriangular, 2e-6, {2457, 2374.82609, 1679.08696, 2457}},
    };
    BuckPlant plant;
    for (const Case& k : cases) {
        CDigitalCompCalc c = Opened(&plant);
        c.UpdateDpwm(k.type);
        EXPECT_NEAR(c.m_dutyUpdate, k.dutyUpdate, 1e-15) << k.type;
        // floor(tsync fe) Te + update - tsync with tsync = Ts = Te: the update instant itself.
        EXPECT_NEAR(c.m_td, k.dutyUpdate, 1e-15) << k.type;
        EXPECT_DOUBLE_EQ(c.m_tsyncEff, 10e-6);
        // The order matters: BuildCarrier samples at the times in m_time and shifts them by m_td,
        // so the axis and UpdateDpwm must come first.
        c.FillTimeAxis();
        c.BuildCarrier(k.type);
        const int at[] = {0, 1, 150, 299};
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(c.m_carrier[at[j]], k.carrier[j], 1e-5) << k.type << " i=" << at[j];
        // The compare level is a flat line over the whole axis, at D * 4095.
        for (double d : c.m_Ddpwm) ASSERT_NEAR(d, 1638, 1e-9);
    }
}

TEST(DigitalCompCalc, TriangularCarrierPeaksAtTheTopHalfWayThroughThePeriod)
{
    BuckPlant plant;
    CDigitalCompCalc c = Opened(&plant);
    c.UpdateDpwm(CDigitalCompCalc::kTriangular);
    // A hand-made axis replaces FillTimeAxis. Subtracting m_td cancels the shift in BuildCarrier,
    // so sample i sits i * 0.1 us into the period: sample 50 is the middle and sample 25 half way
    // up the rising side.
    c.m_time.clear();
    for (int i = 0; i <= 100; ++i) c.m_time.push_back(i * 1e-7 - c.m_td); // u = 0 .. Te
    c.BuildCarrier(CDigitalCompCalc::kTriangular);
    EXPECT_NEAR(c.m_carrier[50], 4095, 1e-6);
    EXPECT_NEAR(c.m_carrier[25], 4095 / 2.0, 1e-6);
    EXPECT_NEAR(c.m_carrier[0], 0, 1e-6);
}

TEST(DigitalCompCalc, SlowSamplingLengthensTsyncAndHalfDutyGivesHalfTheCounter)
{
    BuckPlant plant;
    CDigitalCompCalc c = Opened(&plant);
    // Changed after LoadValues, which would otherwise set the defaults over it, and before
    // UpdateDpwm, which reads it. Ts is then 20 us against Te = 10 us, so tsync grows from 10 us
    // to 10 + (20 - 10) / 2 = 15 us.
    c.m_settings.Fsamp = 50e3;
    c.m_D = 0.5;
    c.UpdateDpwm(CDigitalCompCalc::kLeadingEdge);
    EXPECT_NEAR(c.m_tsyncEff, 15e-6, 1e-18); // tsync + (Ts - Te)/2
    EXPECT_DOUBLE_EQ(c.m_compare, 2047.5);
}

TEST(DigitalCompCalc, ExportCalculationGivesTheCarrierPhase)
{
    BuckPlant plant;
    CDigitalCompCalc c = Opened(&plant);
    c.CalculateDpwm(); // the defaults' leading edge
    EXPECT_NEAR(c.m_td, 6e-6, 1e-15);
    // The phase is the delay as a negative share of the modulation period: -360 * 6 / 10 = -216
    // degrees.
    EXPECT_NEAR(c.m_carrierPhase, -216, 1e-9);
    EXPECT_DOUBLE_EQ(c.m_edgeFraction, 0.0);

    // On a bridge the update instant still follows fsw, while the phase wraps on Te = 5 us:
    // td = floor(10u * 200k) 5u + 6u - 10u + (ceil(100k / 200k) - 1) 10u = 6u -> 1u of 5u.
    BridgePlant bridge;
    CDigitalCompCalc b = Opened(&bridge);
    // Sampling and synchronisation are set outright, so the numbers worked above do not depend on
    // the defaults loaded for a bridge.
    b.m_settings.Fsamp = 100e3;
    b.m_settings.tsync = 10e-6;
    b.CalculateDpwm();
    EXPECT_NEAR(b.m_dutyUpdate, 6e-6, 1e-15);
    EXPECT_NEAR(b.m_td, 6e-6, 1e-15);
    // The delay of 6 us exceeds the 5 us period, and the 1 us left over gives -360 / 5 = -72
    // degrees.
    EXPECT_NEAR(b.m_carrierPhase, -72, 1e-6);
}

// The upper bounds of tsync and Fsamp are inclusive, as 1m and 10M pass. Vmin must stay strictly
// below Vmax, so 5 against the default 5 V is refused. X is read only when the coefficient format
// is 1; with format 0 an unreadable X passes.
TEST(DigitalCompCalc, RefusalsNameTheirBound)
{
    struct Case {
        const char* field;
        const char* text;
        int format;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"tsync", "99n", 0, "tsync should be greater than 100 ns .\nFix the problem and try again."},
        {"tsync", "1.0001m", 0, "tsync should not be greater than 1 ms.\nFix the problem and try again."},
        {"tsync", "1m", 0, ""},
        {"tsync", "x", 0, "Tsync format isn't correct.\nFix the problem and try again."},
        {"Fsamp", "999.9", 0, "fsamp should be greater than 1 kHz .\nFix the problem and try again."},
        {"Fsamp", "10.1M", 0, "fsamp should not be greater than 10 MHz.\nFix the problem and try again."},
        {"Fsamp", "10M", 0, ""},
        {"Nsteps", "2e20", 0, "Nsteps should not be greater than 18446744073709551615.\nFix the problem and try again."},
        {"Nsteps", "1", 0, "Nsteps should be greater than 1.\nFix the problem and try again."},
        {"Nsteps", "2", 0, ""},
        {"Vmin", "5", 0, "Vmax should be greater than Vmin (5 V).\nFix the problem and try again."},
        {"Vmin", "-1001", 0, "Vmin should be greater than -1 kV.\nFix the problem and try again."},
        {"Nbits", "0", 0, "Nbits should be greater than 1 .\nFix the problem and try again."},
        {"Nbits", "65", 0, "Nbits should not be greater than 64.\nFix the problem and try again."},
        {"X", "x", 0, ""},
        {"X", "x", 1, "X format isn't correct.\nFix the problem and try again."},
        {"D", "1.1", 0, "Duty cycle should not be greater than 1.0\nFix the problem and try again."},
    };
    BuckPlant plant;
    for (const Case& k : cases) {
        // A fresh object per case, so that a bad text from one case cannot cause the refusal seen
        // in the next.
        CDigitalCompCalc c = Opened(&plant);
        const std::string f = k.field;
        // A name not listed here falls through to the duty text, which is how "D" is reached. A
        // new field needs its own branch, or its case would test the duty cycle.
        CString& text = f == "tsync" ? c.m_tsyncText : f == "Fsamp" ? c.m_FsampText : f == "Nsteps" ? c.m_NstepsText
                      : f == "Vmin" ? c.m_VminText : f == "Nbits" ? c.m_NbitsText : f == "X" ? c.m_XText : c.m_DutyText;
        text = k.text;
        c.m_format = k.format;
        EXPECT_EQ(std::string(c.ValidateInputs(CDigitalCompCalc::kLeadingEdge)), k.message) << k.field << " " << k.text;
    }
}

// The delay in the settings is derived from the DPWM type, not read from its text: tsync = 10 us
// for both edges, 0.6 * 10 / 2 = 3 us for the triangular carrier.
TEST(DigitalCompCalc, AcceptedFieldsReachTheSettingsWithTheDerivedDelay)
{
    struct Case {
        int type;
        double tdelay;
    };
    // Edges: the synchronisation time; triangular: (1 - D) Te / 2.
    const Case cases[] = {{0, 10e-6}, {1, 10e-6}, {2, 3e-6}};
    BuckPlant plant;
    for (const Case& k : cases) {
        CDigitalCompCalc c = Opened(&plant);
        // The text has a space before the prefix, as the opening texts do, so this also shows that
        // the calculation's own formatting can be read back.
        c.m_FsampText = "200 k";
        // Format 1 is needed for X and Y to be checked and stored.
        c.m_format = 1;
        c.m_XText = "1";
        c.m_YText = "12";
        ASSERT_EQ(std::string(c.ValidateInputs(k.type)), "");
        EXPECT_NEAR(c.m_settings.tdelay, k.tdelay, 1e-18) << k.type;
        EXPECT_EQ(c.m_settings.Fsamp, 200e3);
        EXPECT_EQ(c.m_settings.DpwmType, k.type);
        EXPECT_EQ(c.m_settings.CoefFormat, 1);
        EXPECT_EQ(c.m_settings.X, 1);
        EXPECT_EQ(c.m_settings.Y, 12);
    }
    // Ad-hoc takes the typed gain and delay, and checks their format.
    CDigitalCompCalc c = Opened(&plant);
    c.m_tdelayText = "3u";
    c.m_GmodText = "1m";
    ASSERT_EQ(std::string(c.ValidateInputs(CDigitalCompCalc::kAdHoc)), "");
    EXPECT_DOUBLE_EQ(c.m_settings.tdelay, 3e-6);
    EXPECT_DOUBLE_EQ(c.m_settings.Gmod, 1e-3);
    c.m_GmodText = "g";
    EXPECT_EQ(std::string(c.ValidateInputs(CDigitalCompCalc::kAdHoc)), "Gmod format isn't correct.\nFix the problem and try again.");
}

// The fixed period wins over the switching frequency: 1 / 5 us = 200 kHz, although fsw is 100 kHz.
// The object is built by hand because the fixed period must be in place before LoadValues, which
// Opened already calls.
TEST(DigitalCompCalc, FixedSamplingPeriodSetsTheSamplingFrequency)
{
    BuckPlant plant;
    CDigitalCompCalc c;
    c.m_plant = &plant;
    c.m_fsw = 100e3;
    c.m_samplingFixed = 1;
    c.m_fixedTs = 5e-6;
    c.LoadValues();
    EXPECT_EQ(std::string(c.m_FsampText), "200 k");
    EXPECT_EQ(std::string(c.m_VrefText), "2.5"); // Vref not shown: the default stands in
}

// Either fs / fsw or fsw / fs must be whole: 300k gives 3 and 50k gives 1 / 2, while 150k gives
// 1.5 one way and 0.67 the other. A whole ratio is not enough, as -100k gives -1 and is refused;
// zero and infinity are refused too.
TEST(DigitalCompCalc, SamplingMustBeAWholeMultipleOrSubmultiple)
{
    struct Case {
        double fs;
        bool ok;
    };
    const Case cases[] = {{50e3, true}, {100e3, true}, {300e3, true}, {150e3, false},
                          {0, false}, {-1, false}, {-100e3, false}, {INFINITY, false}};
    for (const Case& k : cases) EXPECT_EQ(IsMultipleOrSubmultiple(k.fs, 100e3), k.ok) << k.fs;
}

} // namespace
