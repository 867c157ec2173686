// The three sliders' mappings and the closing question of the input-parameter sweep.
#include "tools/SweepMaps.h"

#include <gtest/gtest.h>

namespace {

using namespace sweep;

TEST(SweepMaps, SliderMappings)
{
    // Input parameters: 10000 steps, top = maximum.
    EXPECT_EQ(ParamValueFromPosition(10, 30, 0), 30);
    EXPECT_EQ(ParamValueFromPosition(10, 30, 10000), 10);
    // The value is maximum - (maximum - minimum) * position / 10000, here 30 - 20 * 0.25 = 25.
    EXPECT_EQ(ParamValueFromPosition(10, 30, 2500), 25);
    EXPECT_EQ(ParamValueFromPosition(7, 7, 1234), 7);
    EXPECT_EQ(ParamPositionFromValue(10, 30, 20), 5000);
    // (45 - 35.001) / 30 * 10000 gives 3333.
    EXPECT_EQ(ParamPositionFromValue(15e-6, 45e-6, 35.001e-6), 3333);
    // When minimum and maximum are equal, a value has no single position. This mapping answers
    // with an empty result, the component one with 0 and the source one with 500.
    EXPECT_FALSE(ParamPositionFromValue(7, 7, 7).has_value());

    // Components: 1000 steps.
    EXPECT_EQ(ComponentValueFromPosition(8e3, 12e3, 0), 12e3);
    EXPECT_EQ(ComponentValueFromPosition(8e3, 12e3, 1000), 8e3);
    EXPECT_EQ(ComponentPositionFromValue(8e3, 12e3, 10e3), 500);
    EXPECT_EQ(ComponentPositionFromValue(5, 5, 5), 0);

    // Source code: 100 in 10..1000.
    EXPECT_EQ(SourceValueFromPosition(10, 1000, 0), 1000);
    EXPECT_EQ(SourceValueFromPosition(10, 1000, 1000), 10);
    EXPECT_EQ(SourceValueFromPosition(10, 1000, 500), 505);
    EXPECT_EQ(SourceValueFromPosition(10, 1000, -3), 505);   // outside: the middle
    EXPECT_EQ(SourceValueFromPosition(10, 1000, 1001), 505);
    // (1000 - 100) / 990 * 1000 = 909.09, which becomes step 909. The next line sweeps the same
    // ratios, a tenth to ten times the value, and lands on the same step.
    EXPECT_EQ(SourcePositionFromValue(10, 1000, 100), 909);
    EXPECT_EQ(SourcePositionFromValue(3e-6, 3e-4, 3e-5), 909);
    // A value of 0 gives a range of one value: every position yields it, the slider stays centred.
    EXPECT_EQ(SourcePositionFromValue(0, 0, 0), 500);
    EXPECT_EQ(SourceValueFromPosition(0, 0, 17), 0);
}

TEST(SweepMaps, RangeShares)
{
    // The index counts from 0, so the share is (index + 1) / 10.
    EXPECT_DOUBLE_EQ(RangeShare(0), 0.1);
    EXPECT_DOUBLE_EQ(RangeShare(1), 0.2);
    EXPECT_DOUBLE_EQ(RangeShare(8), 0.9);
    RangeTexts t[2] = {{"10k", "", ""}, {"bad", "1", "2"}};
    // The share is a fraction here, 0.5 for 50 %, whereas FillRows takes 50. A value that cannot
    // be read leaves the minimum and maximum of its row alone.
    ApplyRangePercent(t, 2, 0.5);
    EXPECT_EQ(t[0], (RangeTexts{"10k", "5k", "15k"}));
    EXPECT_EQ(t[1], (RangeTexts{"bad", "1", "2"}));
}

TEST(SweepMaps, ClosingQuestion)
{
    // This ending serves the questions that name one regulator. With two, the text says
    // REGULATORS, so that case is written out whole.
    const char* const tail =
        "\r\nClicking on:\r\n\r\nYes\r\nThis dialog box will be closed and REGULATOR WILL BE UPDATED according to "
        "current data.\r\n\r\nNo\r\nThis dialog box will be closed and parameter modifications will be "
        "discarded.\r\n\r\nCancel\r\nTo continue sweeping parameters.\r\n";
    // The arguments are the number of loops, then whether the outer and the inner compensator are
    // being calculated. Each one that is not gets its sentence.
    EXPECT_EQ(*ConfirmCloseText(1, false, false),
              CString("Regulator isn't being updated during parametric sweep.\r\n") + tail);
    EXPECT_EQ(*ConfirmCloseText(2, true, false),
              CString("Inner regulator isn't being updated during parametric sweep.\r\n") + tail);
    EXPECT_EQ(*ConfirmCloseText(2, false, false),
              CString("Outer regulator isn't being updated during parametric sweep.\r\n"
                      "Inner regulator isn't being updated during parametric sweep.\r\n"
                      "\r\nClicking on:\r\n\r\nYes\r\nThis dialog box will be closed and REGULATORS WILL BE UPDATED "
                      "according to current data.\r\n\r\nNo\r\nThis dialog box will be closed and parameter "
                      "modifications will be discarded.\r\n\r\nCancel\r\nTo continue sweeping parameters.\r\n"));
    // With one loop the inner flag does not count: false raises no question here. A loop count of
    // 3 gives none either, even with both flags false.
    EXPECT_FALSE(ConfirmCloseText(1, true, false).has_value());
    EXPECT_FALSE(ConfirmCloseText(2, true, true).has_value());
    EXPECT_FALSE(ConfirmCloseText(3, false, false).has_value());
}

} // namespace
