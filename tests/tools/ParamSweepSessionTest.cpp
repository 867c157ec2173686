// The input-parameter sweep on the voltage-mode buck single loop (Type 3, K factor at 20 kHz and
// 60 degrees): the window's state and steps without the window.
#include "tools/SweepSession.h"

#include "tests/document/DesignFixtures.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"

#include "tests/ArchiveBytes.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using sweep::ParamSweepSession;

struct F {
    std::unique_ptr<CCtrolDoc> doc = dv::testing::Type3Design();
    ParamSweepSession session{*doc, 1, 0};
    F()
    {
        session.RebuildRows();
        session.lastPosition = session.sliderPosition; // as the window opens
    }
    CDat& Dat() { return doc->m_outerRecord.m_dat; }
};

TEST(ParamSweepSession, OpensOnTheDesignPointWithTheSliderInTheMiddle)
{
    F f;
    EXPECT_EQ(f.session.Labels()[0], "Cross freq.(Hz)");
    EXPECT_EQ(f.session.Labels()[1], "PhM(\xBA)");
    EXPECT_EQ(f.session.rows[0], (sweep::RowTexts{"20k", "10k", "30k"}));
    EXPECT_EQ(f.session.rows[1], (sweep::RowTexts{"60", "30", "90"}));
    EXPECT_EQ(f.session.sliderPosition, 5000);
    // The first paint reports the middle position, the one the window remembered as it opened: no
    // step.
    EXPECT_FALSE(f.session.SliderAt(5000));
    EXPECT_EQ(f.session.rows[0].value, "20k");
    // A step on the cross frequency, the design point itself, designs the loop for the value the
    // row shows (a kept compensator would move the design point to its own crossing, 20.05 kHz and
    // 59.98 degrees).
    EXPECT_TRUE(f.session.SliderAt(2500));
    EXPECT_EQ(f.session.rows[0].value, "25k"); // as the status bar and the rows as they opened write it
    EXPECT_EQ(f.Dat().getFc(), 25000);
    EXPECT_EQ(f.Dat().getPhM(), 60);
    EXPECT_NEAR(std::abs(dv::testing::LoopGainAt(f.doc->m_outerRecord, 25000)), 1.0, 1e-9);
    EXPECT_FALSE(f.session.SliderAt(2500)); // a position already seen
}

struct LStep {
    int position;
    const char* text;
};

TEST(ParamSweepSession, InductanceSweepKeepsTheCompensator)
{
    F f;
    f.session.SetTab(sweep::kTabPlant);
    f.session.RebuildRows();
    f.session.SelectRow(2);
    EXPECT_EQ(f.session.Labels()[2], "L(H)");
    EXPECT_EQ(f.session.rows[2], (sweep::RowTexts{"30u", "15u", "45u"}));
    EXPECT_EQ(f.session.sliderPosition, 5000);
    const LStep steps[] = {{0, "45u"},     {2500, "37.5u"}, {5000, "30u"},
                           {7500, "22.5u"}, {10000, "15u"},  {3333, "35.001u"}};
    const double R2 = f.doc->m_outerRecord.m_ccc.R2;
    for (const LStep& s : steps) {
        SCOPED_TRACE(s.position);
        ASSERT_TRUE(f.session.SliderAt(s.position));
        EXPECT_EQ(f.session.rows[2].value, s.text);
        EXPECT_NEAR(f.doc->m_outerRecord.GetPlant()->m_L, std::atof(s.text) * 1e-6, 1e-12);
        // The kept compensator moves the design point to where the loop now crosses.
        const dv::testing::LoopMargins truth = dv::testing::MarginsApart(f.doc->m_outerRecord);
        ASSERT_TRUE(truth.crossing);
        EXPECT_NEAR(f.Dat().getFc(), truth.fc, truth.fc * 1e-6);
        EXPECT_NEAR(f.Dat().getPhM(), truth.phM, 1e-4);
        EXPECT_TRUE(f.session.message.IsEmpty());
        EXPECT_EQ(f.doc->m_outerRecord.m_ccc.R2, R2);
    }
}

TEST(ParamSweepSession, CalculatedCompensatorFollowsTheSweepAndCrossesAtTheDesignPoint)
{
    F f;
    f.session.SetTab(sweep::kTabPlant);
    f.session.RebuildRows();
    f.session.SelectRow(2);
    ASSERT_TRUE(f.session.SliderAt(0));
    f.session.calculateOuter = true;
    ASSERT_TRUE(f.session.SliderAt(10000));
    // The design point stays where the kept compensator had put it at 45 uH; the new one is
    // designed for it.
    F kept;
    kept.session.SetTab(sweep::kTabPlant);
    kept.session.RebuildRows();
    kept.session.SelectRow(2);
    ASSERT_TRUE(kept.session.SliderAt(0));
    const dv::testing::LoopMargins at45u = dv::testing::MarginsApart(kept.doc->m_outerRecord);
    EXPECT_NEAR(f.Dat().getFc(), at45u.fc, at45u.fc * 1e-6);
    EXPECT_NEAR(f.Dat().getPhM(), at45u.phM, 1e-4);
    const std::complex<double> T = dv::testing::LoopGainAt(f.doc->m_outerRecord, f.Dat().getFc());
    EXPECT_NEAR(std::abs(T), 1.0, 1e-9);
}

// A compensator placed by hand (the Manual method, its zeros and poles where the K design put
// them): the swept cross frequency moves the crossing to the value the row shows, with or without
// "Calculate compensator", and the zeros and poles stay where the user put them.
TEST(ParamSweepSession, AManualDesignCrossesWhereTheSweptFieldSays)
{
    for (const bool calculate : {false, true}) {
        SCOPED_TRACE(calculate);
        F f;
        DocDatValues& v = f.doc->m_outerRecord.m_values;
        v.designMethod = 2;
        ASSERT_TRUE(f.doc->CalcSingleLoop(0, 0));
        const auto placed = v.manualFreqs;
        f.session.RebuildRows();
        f.session.SelectRow(0);
        f.session.calculateOuter = calculate;
        // The rows open on the design's own crossing, 50 % either side.
        const double opened = f.Dat().getFc();
        for (const int position : {2500, 9000, 1000}) {
            SCOPED_TRACE(position);
            ASSERT_TRUE(f.session.SliderAt(position));
            double shown = 0;
            ASSERT_TRUE(ElectToNumb(f.session.rows[0].value, shown));
            EXPECT_NEAR(shown, opened * (1.5 - position / 10000.0), opened * 1e-3);
            const dv::testing::LoopMargins truth = dv::testing::MarginsApart(f.doc->m_outerRecord);
            ASSERT_TRUE(truth.crossing);
            EXPECT_NEAR(truth.fc, shown, shown * 1e-6);
            EXPECT_NEAR(f.Dat().getFc(), shown, shown * 1e-6);
            for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(v.manualFreqs[k], placed[k]) << k;
        }
    }
}

// Every text of every kind of row is refused when it is no number or lies outside the row's range
// (or, for a swept quantity, outside its minimum and maximum, or when its minimum lies above its
// maximum): the message names the row, the text and the range; nothing is written, the texts stay
// as typed.
TEST(ParamSweepSession, RefusedDataWriteNothing)
{
    const CString incorrect = CString(ParamSweepSession::kIncorrectData) + "\n\nField: ";
    struct Case {
        int tab, row;
        sweep::RowTexts typed;
        std::vector<CString> boxes;
        int column; // the text the refusal names
    };
    const Case cases[] = {
        {sweep::kTabGeneral, 0, {"0", "10k", "30k"},
         {ParamSweepSession::kZeroCrossFrequency, incorrect + "Cross freq.(Hz), Value\nRange: above 0 Hz, up to 100 GHz"}, 0},
        {sweep::kTabGeneral, 0, {"1e308", "10k", "30k"}, {incorrect + "Cross freq.(Hz), Value\nRange: above 0 Hz, up to 100 GHz"}, 0},
        {sweep::kTabGeneral, 1, {"60", "30", "400"}, {incorrect + "PhM(\xBA), Maximum\nRange: from 0 \xBA to 360 \xBA"}, 2},
        {sweep::kTabPlant, 0, {"0", "0", "18"}, {incorrect + "Vin(V), Value\nRange: above 0 V, up to 10 kV"}, 0},
        {sweep::kTabPlant, 0, {"12", "-5", "18"}, {incorrect + "Vin(V), Minimum\nRange: above 0 V, up to 10 kV"}, 1},
        {sweep::kTabPlant, 1, {"-1m", "0", "1"}, {incorrect + "RL(Ohms), Value\nRange: from 0 Ohms to 1 kOhms"}, 0},
        {sweep::kTabPlant, 2, {"50u", "15u", "45u"}, {incorrect + "L(H), Value\nRange: from its Minimum, 15u, to its Maximum, 45u"}, 0},
        // A range upside down names both ends and puts the Minimum right first, the value
        // between them or not, on the General-data tab too.
        {sweep::kTabPlant, 0, {"12", "20", "18"}, {incorrect + "Vin(V), Minimum and Maximum\nThe Minimum, 20, lies above the Maximum, 18"}, 1},
        {sweep::kTabPlant, 2, {"30u", "45u", "15u"}, {incorrect + "L(H), Minimum and Maximum\nThe Minimum, 45u, lies above the Maximum, 15u"}, 1},
        {sweep::kTabGeneral, 1, {"60", "70", "50"}, {incorrect + "PhM(\xBA), Minimum and Maximum\nThe Minimum, 70, lies above the Maximum, 50"}, 1},
        {sweep::kTabPlant, 2, {"3x", "15u", "45u"}, {incorrect + "L(H), Value\nRange: above 0 H, up to 10 H"}, 0},
        {sweep::kTabPlant, 4, {"100u", "50u", "abc"}, {incorrect + "C(F), Maximum\nRange: above 0 F, up to 1 F"}, 2},
        {sweep::kTabPlant, 7, {"1e308", "1", "1e308"}, {incorrect + "Po(W), Value\nRange: above 0 W, up to 1 MW"}, 0},
        {sweep::kTabPlant, 9, {"0", "0", "200k"}, {incorrect + "Fsw(Hz), Value\nRange: above 0 Hz, up to 100 MHz"}, 0},
        {sweep::kTabSensor, 0, {"0", "0", "1"}, {incorrect + "Gain, Value\nRange: above 0, up to 1k"}, 0},
        {sweep::kTabCompensator, 0, {"0.5", "0.25", "1e308"}, {incorrect + "Gmod, Maximum\nRange: above 0, up to 1k"}, 2},
        {sweep::kTabCompensator, 1, {"0", "0", "20k"}, {incorrect + "R11, Value\nRange: above 0 Ohms, up to 1 GOhms"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.back().str());
        F f;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        f.session.SetTab(c.tab);
        f.session.RebuildRows();
        f.session.SelectRow(c.row);
        // The refusal clears the two status values: the bytes before are taken with them cleared.
        f.Dat().setAttenuationFsw(kStatusNoValue);
        f.Dat().setGainMargin(kStatusNoValue);
        const dv::testing::Bytes before = dv::testing::store(f.doc->m_outerRecord);
        f.Dat().setAttenuationFsw(1);
        f.Dat().setGainMargin(1);
        f.session.RowEdited();
        EXPECT_FALSE(f.session.sliderEnabled);
        f.session.rows[static_cast<size_t>(c.row)] = c.typed;
        EXPECT_EQ(f.session.Apply(true, true), 0);
        std::vector<CString> texts;
        for (const auto& e : boxes.log) texts.push_back(e.text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(f.session.refusedColumn, c.column);
        EXPECT_EQ(f.session.rows[static_cast<size_t>(c.row)], c.typed) << "the texts stay as typed";
        EXPECT_TRUE(f.session.sliderEnabled);
        EXPECT_EQ(f.Dat().getAttenuationFsw(), kStatusNoValue);
        EXPECT_EQ(f.Dat().getGainMargin(), kStatusNoValue);
        EXPECT_EQ(dv::testing::store(f.doc->m_outerRecord), before);
    }
}

// A quantity near an end of its range is offered a sweep up to that end, which applies as it
// stands; texts in engineering notation are taken.
TEST(ParamSweepSession, OfferedRangesStayInsideTheQuantitysRange)
{
    F f;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    f.session.SetTab(sweep::kTabPlant);
    f.session.RebuildRows();
    f.session.SelectRow(0);
    f.session.rows[0] = {"8k", "4k", "9.5 k"};
    ASSERT_EQ(f.session.Apply(false, true), 1);
    EXPECT_EQ(f.doc->m_outerRecord.GetPlant()->GetParamB(), 8000);
    f.session.RebuildRows();
    EXPECT_EQ(f.session.rows[0], (sweep::RowTexts{"8k", "4k", "10k"})) << "8k + 50 % stops at 10 kV";
    EXPECT_TRUE(boxes.log.empty());
}

TEST(ParamSweepSession, StepWithoutSolutionIsShownAndUndoneInTheRow)
{
    F f;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    f.session.SelectRow(1);
    f.session.rows[1].maximum = "178";
    f.session.calculateOuter = true;
    // No Type 3 gives 178 degrees of margin.
    ASSERT_TRUE(f.session.SliderAt(0));
    EXPECT_EQ(f.session.message, ParamSweepSession::kSolutionNotFound);
    EXPECT_EQ(f.session.rows[1].value, "60"); // the old value back
    EXPECT_EQ(f.doc->m_outerRecord.m_values.noSolution, 1);
    EXPECT_TRUE(boxes.log.empty());
    // OK now recommends Cancel; No stays.
    boxes.Answer(IDNO);
    EXPECT_FALSE(f.session.Ok());
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, ParamSweepSession::kRecommendCancel);
    EXPECT_EQ(boxes.log[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    // The next good step clears the field.
    ASSERT_TRUE(f.session.SliderAt(10000));
    EXPECT_TRUE(f.session.message.IsEmpty());
    EXPECT_EQ(f.doc->m_outerRecord.m_values.noSolution, 0);
    EXPECT_EQ(f.session.rows[1].value, "30");
}

TEST(ParamSweepSession, OkAsksOnlyWhileARegulatorIsKept)
{
    struct Case {
        bool calculate;
        int answer;
        size_t boxes;
        bool closed;
    };
    const Case cases[] = {{true, IDYES, 0, true}, {false, IDCANCEL, 1, false}, {false, IDNO, 1, true}};
    for (const Case& c : cases) {
        F f;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        f.doc->m_paramSweepActive = 1;
        f.session.calculateOuter = c.calculate;
        boxes.Answer(c.answer);
        EXPECT_EQ(f.session.Ok(), c.closed);
        EXPECT_EQ(boxes.log.size(), c.boxes);
        EXPECT_EQ(f.doc->m_paramSweepActive, c.closed ? 0 : 1);
    }
}

} // namespace
