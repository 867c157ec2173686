// The mappings of the transient parameters dialog between slider positions and values, the
// shown-time limit, and the record's share of the computed span.
#include "loopdesign/TransientSettings.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace transient_settings;

// The points slider doubles from 512, so position p gives 2^(9 + p): position 3 gives 2^12 = 4096.
// The time-step slider is logarithmic from 1/fmax to 1/fmin in 1000 steps, so with these six
// decades position 1 is 10^(-6 + 0.006) = 10^-5.994.
TEST(TransientSettings, SliderPositionsAndValues)
{
    struct Case {
        int position;
        int points;
        double timeStep; // fmin 1 Hz, fmax 1 MHz
    } cases[] = {{0, 512, 1e-6}, {1, 1024, std::pow(10.0, -5.994)}, {3, 4096, std::pow(10.0, -5.982)},
                 {6, 32768, std::pow(10.0, -5.964)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(PointsAt(c.position), c.points);
        EXPECT_EQ(PositionOfPoints(c.points), c.position);
        EXPECT_NEAR(TimeStepAt(c.position, 1, 1e6), c.timeStep, c.timeStep * 1e-9);
    }
    EXPECT_EQ(PositionOfPoints(257), 0) << "a count of no position shows the first";
    EXPECT_NEAR(TimeStepAt(500, 1, 1e6), 1e-3, 1e-12);
    EXPECT_NEAR(TimeStepAt(1000, 1, 1e6), 1.0, 1e-9);
    // The factor 1.0001 puts the value just above the position, because the result is cut to a
    // whole number and rounding error on an exact 1e-3 could give 499.
    EXPECT_EQ(PositionOfTimeStep(1e-3 * 1.0001, 1, 1e6), 500);
    EXPECT_EQ(PositionOfTimeStep(1e-9, 1, 1e6), 0) << "held within the slider";
    EXPECT_EQ(PositionOfTimeStep(100, 1, 1e6), 1000);
    // 1e-4 lies two decades above 1e-6, and 1000 * 2 / 14 = 142.86 is cut to 142.
    EXPECT_EQ(PositionOfTimeStep(1e-4, 0, 1e6), 142) << "fmin 0 counts as 1e-8 Hz: 14 decades";
    // This slider is linear with 1200 steps over Np * ts: 600 / 1200 * 1024 us = 512 us.
    EXPECT_NEAR(ShownTimeAt(600, 1024, 1e-6), 512e-6, 1e-15);
    EXPECT_EQ(PositionOfShownTime(512e-6 * 1.0001, 1024, 1e-6), 600);
    EXPECT_EQ(PositionOfShownTime(1, 1024, 1e-6), 1200);
}

TEST(TransientSettings, ShownTimeLimitHasATenthOfAPercentMargin)
{
    // The limit is 1024 * 1 us = 1.024 ms and the margin stretches it to about 1.025 ms, so 1.0245
    // ms passes and 1.03 ms does not. The message quotes the limit without the margin.
    EXPECT_EQ(CheckShownTime(1.0245e-3, 1024, 1e-6), CString());
    EXPECT_EQ(CheckShownTime(1.03e-3, 1024, 1e-6),
              CString("According to Np and ts values, tt cannot be greater than 1.024 ms.\tPlease, fix the problem "
                      "and try again."));
}

TEST(TransientSettings, ShareReadAndWrittenBackIsUnchanged)
{
    DocDatValues v; // Np 257, r 0.8
    v.transientTimeStep = 2e-6;
    Settings s = Settings::Of(v);
    const double tt = s.ShownTime();
    // With 257 points the span counts 256 steps, so the shown time is 0.8 * 256 * 2 us = 409.6 us.
    EXPECT_DOUBLE_EQ(tt, 0.8 * 256 * 2e-6);
    s.shownShare = Settings::ShareOf(tt, s.points, s.timeStep);
    DocDatValues back = v;
    s.WriteTo(back);
    // Exact equality is intended here: a share off by one rounding step would make an untouched
    // record compare as changed.
    EXPECT_EQ(back.transientShown, 0.8) << "an unchanged shown time keeps the share exactly";
    EXPECT_TRUE(back == v);
}

TEST(TransientSettings, BandwidthTexts)
{
    EXPECT_EQ(BandwidthText(0), CString());
    EXPECT_EQ(FrequencyStepText(0, 1024), CString());
    EXPECT_EQ(BandwidthText(2000), CString("2k"));
    // A bandwidth a hair below 1 MHz rounds to 1M, never to "1000k".
    EXPECT_EQ(BandwidthText(999999.9996), CString("1M"));
    EXPECT_EQ(FrequencyStepText(2000, 1024), NumbToElect(3.90625));
    // 257 / 2 gives 128 and 2000 / 128 = 15.625; a division by 128.5 would give about 15.56.
    EXPECT_EQ(FrequencyStepText(2000, 257), NumbToElect(15.625)) << "Np / 2 is an integer division";
}

} // namespace
