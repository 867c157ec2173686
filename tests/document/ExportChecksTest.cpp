// The checks of the export dialogs: the first thing wrong, its text and the control that takes
// the focus; what is accepted.
#include "document/ExportChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace export_checks;

// The rows follow the order of the checks, number of points, minimum, then maximum, and the first
// failure alone is reported. In the row {4, "x", "y"} all three inputs are bad, yet the message
// and the focus belong to the points.
TEST(ExportChecks, FrequencyBandRefusalsInOrder)
{
    const char* points = "The number of points should be greater than 4 and less than 32800";
    // Both ends of the points range are excluded: 4 and 32800 are refused, 5 and 32799 pass. A
    // maximum of "1.0001M" is 1000100 Hz, just over the 1e6 limit, and "5" is below the lower
    // limit of 10, so it is out of range before it is compared with the minimum. Equal ends, 100
    // and 100, are accepted.
    struct Case {
        int n;
        const char* minimum;
        const char* maximum;
        const char* message; // null: accepted
        int focus;
    } cases[] = {
        {4, "x", "y", points, kPointsEdit},
        {32800, "10", "1k", points, kPointsEdit},
        {5, "x", "y", "Format for minimum frequency isn't correct.", kMinimumEdit},
        {5, "0", "1k", "Minimum frequency should be greater than zero.", kMinimumEdit},
        {5, "10", "y", "Format for maximum frequency isn't correct.", kMaximumEdit},
        {5, "10", "1.0001M", "Maximum frequency is out of range.", kMaximumEdit},
        {5, "10", "5", "Maximum frequency is out of range.", kMaximumEdit},
        {5, "100", "50", "Maximum frequency should be greater than the minimum one.", kMaximumEdit},
        {5, "10", "1k", nullptr, 0},
        {32799, "100", "100", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        SCOPED_TRACE(c.maximum);
        FrequencyBand band = FrequencyBand::Make("", 10, 1e6, 1, 999000, c.n, 0, 0);
        // Make has already filled both texts from the stored values, so they are replaced before
        // the check reads them.
        band.minimumText = c.minimum;
        band.maximumText = c.maximum;
        const Refusal r = CheckFrequencyBand(band);
        EXPECT_EQ(r.message, CString(c.message ? c.message : ""));
        EXPECT_EQ(r.focus, c.focus);
    }
    // Only the maximum is typed here; the minimum keeps the text Make gave it, where the stored 1
    // was raised to the lower limit 10.
    FrequencyBand band = FrequencyBand::Make("", 10, 1e6, 1, 999000, 100, 0, 0);
    band.maximumText = "1k";
    ASSERT_TRUE(CheckFrequencyBand(band).Accepted());
    EXPECT_EQ(band.fmax, 1000.0) << "the kilo suffix";
    EXPECT_EQ(band.fmin, 10.0) << "the stored minimum held within the band";
}

TEST(ExportChecks, BandLabelsAndStartTexts)
{
    // The labels show the limits 10 and 1e6, while the edit texts start from the stored 1 and
    // 999000; 1 lies under the limit and becomes "10".
    FrequencyBand band = FrequencyBand::Make("Digital compensator", 10, 1e6, 1, 999000, 100, 1, 2);
    EXPECT_EQ(band.LowerLabel(), CString("(>= 10Hz)"));
    EXPECT_EQ(band.UpperLabel(), CString("(<= 1MHz)"));
    EXPECT_EQ(band.minimumText, CString("10"));
    EXPECT_EQ(band.maximumText, CString("999k"));
}

TEST(ExportChecks, TimeExport)
{
    const char* format = "The number of points format isn't correct.\nPlease, fix the problem and try again.";
    // The count is cut to a whole number before it is compared: "4.5" becomes 4 and is refused,
    // "5.7" becomes 5 and passes. "1e12" is a number but does not fit an int, so it gets the
    // format message.
    struct Case {
        const char* points;
        const char* shift;
        const char* message;
        int expected;
    } cases[] = {
        {"4.5", "0", "The number of points should be greater than 4.\nPlease, fix the problem and try again.", 0},
        {"5.7", "0", nullptr, 5},
        {"1e3", "1m", nullptr, 1000},
        {"1e12", "0", format, 0},
        {"abc", "0", format, 0},
        {"100", "z", "The time shift format isn't correct.\nPlease, fix the problem and try again.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        TimeExport e;
        e.pointsText = c.points;
        e.shiftText = c.shift;
        const Refusal r = CheckTimeExport(e);
        EXPECT_EQ(r.message, CString(c.message ? c.message : ""));
        // A refused row's expected 0 is just a filler, so the count is compared for accepted rows
        // alone.
        if (!c.message) {
            EXPECT_EQ(e.points, c.expected);
        }
    }
}

} // namespace
