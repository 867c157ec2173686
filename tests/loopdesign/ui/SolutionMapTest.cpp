// The solution-map window on its own: the status line and its colours, the plot that fills the
// window without it, and which mouse gestures pick a design point where.
#include "blocks/ui/SolutionMapDlg.h"

#include "core/GraphPresets.h"
#include "document/CtrolDoc.h"
#include "loopdesign/method/MethodRules.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Screen.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Drives a real solution-map window through its public calls and through window messages, then
// reads back the status line, plot geometry and design point. Each test calls Make first, which
// fills the plot data, sets a starting design point and creates the window. Gestures are given as
// plot values, which At turns into pixels and Mouse sends to the window. TearDown destroys
// whatever window is left.
class SolutionMap : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }
    void TearDown() override
    {
        // The handle check covers a test that never created its window or has already destroyed
        // it.
        if (map && map->GetSafeHwnd()) map->DestroyWindow();
        map.reset();
        dv::test::ProcessEvents();
    }

    // A map of flat limits over 10 Hz .. 1 MHz, made with or without its status line.
    void Make(bool statusLine)
    {
        map = std::make_unique<CSolutionMapDlg>();
        // The choice of status line is made before Create, as is the filling of the plot data.
        if (statusLine) map->ShowStatusLine();
        CGraphicsSetData& set = map->m_set;
        const int g = AddGraphSolutionMap(set);
        const int lo = AddFunctionFMin(g, 100, set), hi = AddFunctionFMax(g, 100, set);
        for (int i = 0; i < 100; ++i) {
            // Log-spaced points: i = 0 gives 10^1 = 10 Hz and i = 99 gives 10^6 = 1 MHz.
            const double f = std::pow(10.0, 1 + 5.0 * i / 99);
            (*set.getXptr(g, lo))[i] = (*set.getXptr(g, hi))[i] = f;
            (*set.getYptr(g, lo))[i] = 20;
            (*set.getYptr(g, hi))[i] = 80;
        }
        // ARefusedPointStaysOut compares against these exact numbers, so change both together.
        map->SetDesignPoint(20000, 60);
        // A failed ASSERT here returns from Make only; the calling test still runs on.
        ASSERT_TRUE(map->Create(TRUE));
        map->ShowDesignPoint();
    }

    // The client point of a value pair of the plot.
    CPoint At(double f, double phM)
    {
        CGrafi& plot = *map->GetPlot();
        // The x axis works in decades, so 12000 Hz is passed as about 4.08; the y value goes in
        // unchanged.
        return CPoint(plot.getXLunits(std::log10(f)), plot.getYLunits(phM));
    }

    // SendMessage returns only after the window has handled the message, so the design point can
    // be read straight afterwards.
    void Mouse(UINT message, UINT keys, CPoint p) { map->SendMessage(message, keys, MAKELPARAM(p.x, p.y)); }

    std::unique_ptr<CSolutionMapDlg> map;
};

TEST_F(SolutionMap, StatusLineAndItsColours)
{
    Make(true);
    EXPECT_TRUE(dv::test::IsVisible(*map, CSolutionMapDlg::IDC_STATUS));
    EXPECT_TRUE(map->GetDlgItem(CSolutionMapDlg::IDC_STATUS)->GetStyle() & ES_READONLY);
    struct Case {
        const char* text;
        // COLORREF is laid out 0x00BBGGRR, so 0x9696FF below is red 255 with green and blue 150.
        COLORREF colour;
    } cases[] = {
        {"OK", GetSysColor(COLOR_BTNFACE)},
        {"", GetSysColor(COLOR_BTNFACE)},
        {method::kTextUnstable, 0x9696FF},
        {"Voltage divider is dissipating 260 mW", 0xB4B4EB},
        {method::kTextNoCrossing, 0x6464FF},
    };
    for (const Case& c : cases) {
        map->SetStatusText(c.text);
        EXPECT_EQ(dv::test::Text(*map, CSolutionMapDlg::IDC_STATUS), CString(c.text));
        EXPECT_EQ(map->StatusColour(), c.colour) << c.text;
    }
}

TEST_F(SolutionMap, WithoutAStatusLineThePlotFillsTheWindow)
{
    Make(false);
    EXPECT_FALSE(dv::test::IsVisible(*map, CSolutionMapDlg::IDC_STATUS));
    CRect client;
    map->GetClientRect(&client);
    EXPECT_EQ(map->GetAreaBottom(), client.bottom);
}

TEST_F(SolutionMap, PickingAPoint)
{
    Make(true);
    // A three-phase window takes the point itself; the classic one asks its document.
    int link = 0;
    map->m_modelLink = &link;
    struct Case {
        UINT message;
        UINT keys;
        double f, phM;
        bool picks;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 12000, 45, true},
        {WM_MOUSEMOVE, MK_LBUTTON, 3000, 50, true},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 5000, 30, false},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 5000, 30, false},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 5000, 30, false},
        {WM_MOUSEMOVE, 0, 5000, 30, false},
    };
    // The rows share one window and run in order, so a gesture that must not pick is compared with
    // the point left by the rows before it.
    for (const Case& c : cases) {
        double f0 = 0, p0 = 0;
        map->GetDesignPoint(f0, p0);
        Mouse(c.message, c.keys, At(c.f, c.phM));
        double f = 0, p = 0;
        map->GetDesignPoint(f, p);
        if (c.picks) {
            // Whole-pixel mouse positions cannot hit a value exactly; on a log axis the error
            // scales with frequency, hence a relative tolerance: 240 Hz at 12000.
            EXPECT_NEAR(f, c.f, c.f * 0.02) << c.f;
            EXPECT_NEAR(p, c.phM, 0.5) << c.f;
        } else {
            EXPECT_EQ(f, f0) << c.keys;
            EXPECT_EQ(p, p0) << c.keys;
        }
    }
    // The left edge of the logarithmic axis is 10 Hz, not 1.
    CGrafi& plot = *map->GetPlot();
    int left = 0, right = 0, top = 0, bottom = 0;
    plot.getCotasInLogicalCoord(&left, &right, &top, &bottom);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(left, (top + bottom) / 2));
    double f = 0, p = 0;
    map->GetDesignPoint(f, p);
    EXPECT_NEAR(f, 10, 0.01);
    Mouse(WM_LBUTTONUP, 0, CPoint(left, (top + bottom) / 2));
}

TEST_F(SolutionMap, ARefusedPointStaysOut)
{
    Make(true);
    CCtrolDoc doc; // refuses: it has no method panel
    map->m_doc = &doc;
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, At(12000, 45));
    double f = 0, p = 0;
    map->GetDesignPoint(f, p);
    EXPECT_EQ(f, 20000);
    EXPECT_EQ(p, 60);
    Mouse(WM_LBUTTONUP, 0, At(12000, 45));
    // The local doc dies at the end of this body, before TearDown runs, so the window is destroyed
    // while m_doc still points to a live object.
    map->DestroyWindow();
}

} // namespace
