// The no-solution notice, checked through the pixels it leaves in a memory bitmap.
#include "core/ui/NoSolutionMessage.h"

#include "platform/ui/DC.h"
#include "tests/core/ui/CoreUi.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/UiServices.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class NoSolutionMessageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dv::coretest::EnsureQApplication(); }
    NoSolutionMessageTest()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 400, 200);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 400, 200, kOutside);
    }
    ~NoSolutionMessageTest() override { dc.SelectObject(old); }

    static constexpr COLORREF kOutside = 0x00FF00;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(NoSolutionMessageTest, PaintsTheBoxAndTwoCentredLines)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const HGDIOBJ pen = dc.GetCurrentPen()->m_hObject;
    const HGDIOBJ brush = dc.GetCurrentBrush()->m_hObject;
    const HGDIOBJ font = dc.GetCurrentFont()->m_hObject;
    PaintNoSolutionMessage(&dc, CRect(20, 10, 380, 190));

    // The box covers the rectangle, border included, and nothing outside it.
    EXPECT_EQ(dc.GetPixel(20, 10), face);
    EXPECT_EQ(dc.GetPixel(379, 189), face);
    EXPECT_EQ(dc.GetPixel(19, 100), kOutside);
    EXPECT_EQ(dc.GetPixel(380, 100), kOutside);

    // Text in the context's colour (black): the first line stands on y = 98, the second on
    // y = 114, both centred on x = 200, in a 14-unit font.
    int top = 200, bottom = -1, left = 400, right = -1, rows1 = 0, rows2 = 0;
    for (int y = 0; y < 200; ++y) {
        bool any = false;
        for (int x = 0; x < 400; ++x) {
            if (dc.GetPixel(x, y) != 0) continue;
            any = true;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (any && y < 98) ++rows1;
        if (any && y > 100 && y < 114) ++rows2;
    }
    EXPECT_GE(top, 98 - 14);
    EXPECT_LE(bottom, 114);
    EXPECT_GT(rows1, 5);
    EXPECT_GT(rows2, 5);
    EXPECT_LE(std::abs((left + right) / 2 - 200), 3);

    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, pen);
    EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, brush);
    EXPECT_EQ(dc.GetCurrentFont()->m_hObject, font);
}

} // namespace
