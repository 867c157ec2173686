// The width a window needs for a window manager's title bar to show its caption whole, against
// what openbox was seen to show: "Method" whole in a window 160 pixels wide and cut to "M...od"
// at 150; "Digital control settings" cut in one 200 pixels wide.
#include "platform/ui/TitleBar.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleBar, ACaptionNeedsTheWidthOpenboxShowsItWholeAt)
{
    EXPECT_GE(dv::CaptionWindowWidth("Method"), 160);
    EXPECT_GT(dv::CaptionWindowWidth("Digital control settings"), 200);
    // A longer caption needs more; a leading blank (which the title bar drops) nothing more.
    EXPECT_GT(dv::CaptionWindowWidth("Digital control settings"), dv::CaptionWindowWidth("Method"));
    EXPECT_EQ(dv::CaptionWindowWidth(" Method"), dv::CaptionWindowWidth("Method"));
}

} // namespace
