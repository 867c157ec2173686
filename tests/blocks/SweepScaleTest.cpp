#include "blocks/SweepScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SweepScale, FittingARangeAroundAValue)
{
    struct Case {
        double value, minimum, maximum;
        double fittedMin, fittedMax;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.0, 1.0},        // not fitted yet, value 0
        {-2.0, 0.0, 0.0, -20.0, -0.2},    // one decade either side of a negative value
        {100.0, 0.0, 0.0, 10.0, 1000.0},
        {100.0, 7.0, 7.0, 10.0, 1000.0},  // any equal limits count as not fitted
        {2000.0, 10.0, 1000.0, 10.0, 2000.0},
        {5.0, 10.0, 1000.0, 5.0, 1000.0},
        {50.0, 10.0, 1000.0, 10.0, 1000.0}, // inside: never shrinks
    };
    for (const Case& c : cases) {
        double lo = c.minimum, hi = c.maximum;
        FitSweepRange(c.value, lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.fittedMin) << c.value;
        EXPECT_DOUBLE_EQ(hi, c.fittedMax) << c.value;
    }
}

TEST(SweepScale, PositionsAndValues)
{
    struct Case {
        const char* what;
        double value, minimum, maximum;
        bool log;
        int position;
    };
    const Case cases[] = {
        {"linear, truncated", 0.999, 0.0, 1.0, false, 99},
        {"log decade", 10.0, 1.0, 100.0, true, 50},
        {"value 0 on 0..1", 0.0, 0.0, 1.0, false, 0},
        {"negative range", -15.0, -20.0, -0.2, false, 25}, // 25.25
        {"above the range", 3.0, 0.0, 1.0, false, 100},
        {"below the range", -3.0, 0.0, 1.0, false, 0},
        // Equal limits, which the range dialog accepts: no infinite position cast to int.
        {"equal limits", 5.0, 5.0, 5.0, false, 0},
        {"equal limits, log", 5.0, 5.0, 5.0, true, 0},
        {"NaN value", std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0, false, 0},
        // A log range not above 0 maps linearly.
        {"log with a zero minimum", 0.5, 0.0, 1.0, true, 50},
        {"log with a negative value", -1.0, -2.0, 2.0, true, 25},
        {"log with a zero value", 0.0, 1.0, 100.0, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SweepSliderPosition(c.value, c.minimum, c.maximum, c.log), c.position) << c.what;

    EXPECT_DOUBLE_EQ(SweepSliderValue(50, 1.0, 100.0, true), 10.0);
    EXPECT_DOUBLE_EQ(SweepSliderValue(25, -20.0, -0.2, false), -15.05);
    EXPECT_DOUBLE_EQ(SweepSliderValue(100, 10.0, 1000.0, true), 1000.0);
    EXPECT_DOUBLE_EQ(SweepSliderValue(30, 0.0, 1.0, true), 0.3); // not positive: linear, never NaN
    EXPECT_DOUBLE_EQ(SweepSliderValue(70, 5.0, 5.0, true), 5.0);
}

} // namespace
