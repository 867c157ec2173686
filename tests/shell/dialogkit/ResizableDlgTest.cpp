#include "shell/dialogkit/ResizableDlg.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiServices.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

constexpr UINT kTestDialog = 61001;
constexpr int kItem = 1001;

// A resizable window with one static control, opening at the screen origin.
const dv::DialogTemplate kTemplate = {
    kTestDialog, "Resizable", 0, 0, 100, 50,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, "MS Shell Dlg", 8,
    {
        dv::rc::LTEXT("Item", kItem, 10, 10, 40, 10),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// The same, 100 x 50 units (150 x 81 pixels), asking to be centred.
constexpr UINT kCentredDialog = 61002;
const dv::DialogTemplate kCentred = {
    kCentredDialog, "Centred", 0, 0, 100, 50, DS_CENTER | WS_POPUP | WS_CAPTION | WS_THICKFRAME, "MS Shell Dlg", 8, {}};
DV_REGISTER_DIALOG_TEMPLATE(kCentred)

// Records what the base asks of its hooks; answers a chosen minimum size.
class CTestDlg : public CResizableDlg {
public:
    // width, height: the window's size when it opens (0: the template's).
    explicit CTestDlg(int width = 0, int height = 0, UINT id = kTestDialog)
        : CResizableDlg(id), m_openWidth(width), m_openHeight(height)
    {
    }
    ~CTestDlg() override
    {
        if (m_hWnd) DestroyWindow();
    }

    int minWidth = -1, minHeight = -1; // answers of GetMinWidth/GetMinHeight; -1 asks the base
    int moveCalls = 0, movedX = 0, movedY = 0, layoutCalls = 0;
    std::vector<char> areaOrder;

    void SetMinimumMembers(int w, int h)
    {
        m_minWidth = w;
        m_minHeight = h;
    }
    CRect WindowRect() const
    {
        CRect r;
        GetWindowRect(&r);
        return r;
    }

    bool MoveControls(int dx, int dy) override
    {
        ++moveCalls;
        movedX += dx;
        movedY += dy;
        return CResizableDlg::MoveControls(dx, dy);
    }
    bool LayoutArea(int dx, int dy) override
    {
        ++layoutCalls;
        return CResizableDlg::LayoutArea(dx, dy);
    }
    int GetMinWidth() override { return minWidth >= 0 ? minWidth : CResizableDlg::GetMinWidth(); }
    int GetMinHeight() override { return minHeight >= 0 ? minHeight : CResizableDlg::GetMinHeight(); }
    int GetAreaLeft() override { areaOrder.push_back('l'); return CResizableDlg::GetAreaLeft(); }
    int GetAreaRight() override { areaOrder.push_back('r'); return CResizableDlg::GetAreaRight(); }
    int GetAreaTop() override { areaOrder.push_back('t'); return CResizableDlg::GetAreaTop(); }
    int GetAreaBottom() override { areaOrder.push_back('b'); return CResizableDlg::GetAreaBottom(); }

protected:
    BOOL OnInitDialog() override
    {
        if (m_openWidth) MoveWindow(0, 0, m_openWidth, m_openHeight, FALSE);
        return CResizableDlg::OnInitDialog();
    }

private:
    int m_openWidth, m_openHeight;
};

class ResizableDlg : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }
    dv::HeadlessScreen screen; // 1920 x 1080, work area 1920 x 1040
    dv::ScreenScope screenScope{&screen};
};

TEST_F(ResizableDlg, HiddenOffscreenWindowsHaveNoFrame)
{
    // The expected rectangles below are window rectangles of windows not yet shown, which on the
    // offscreen platform have no frame (a shown one gets a thin one): the sizes asked for are
    // then the window's and its client area's. Should that change, this says why.
    CTestDlg dlg(400, 300);
    ASSERT_TRUE(dlg.Create(FALSE));
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(dlg.WindowRect().Size(), client.Size());
}

struct PlacementCase {
    const char* what;
    RECT saved;        // given with SetWindowRect before the window opens; bottom 0: nothing saved
    int width, height; // size of the window when it opens
    int topOffset, rightMargin;
    RECT expected;     // window rectangle after OnInitDialog
};

// Work area 0, 0, 1920, 1040.
const PlacementCase kPlacements[] = {
    {"new window goes to the right edge at the top offset", {0, 0, 0, 0}, 400, 300, 475, 60, {1460, 475, 1860, 775}},
    // 475 + 700 = 1175 passes 1040 by 135.
    {"new tall window moves up just enough", {0, 0, 0, 0}, 400, 700, 475, 60, {1460, 340, 1860, 1040}},
    {"size without position is read as width and height", {0, 0, 500, 200}, 300, 300, 100, 20, {1400, 100, 1900, 300}},
    // Bottom 1200 passes 1040 by 160, right 2000 passes 1920 by 80.
    {"saved past bottom and right moves up and left", {1700, 900, 2000, 1200}, 0, 0, 475, 60, {1620, 740, 1920, 1040}},
    {"saved above and left of the work area stays", {-50, -20, 350, 280}, 0, 0, 475, 60, {-50, -20, 350, 280}},
    {"saved inside stays", {100, 200, 500, 500}, 0, 0, 475, 60, {100, 200, 500, 500}},
};

TEST_F(ResizableDlg, PlacesTheWindowInTheWorkArea)
{
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.what);
        CTestDlg dlg(c.width, c.height);
        dlg.m_topOffset = c.topOffset;
        dlg.m_rightMargin = c.rightMargin;
        if (c.saved.bottom != 0) dlg.SetWindowRect(c.saved.left, c.saved.top, c.saved.right, c.saved.bottom);
        ASSERT_TRUE(dlg.Create(FALSE));
        EXPECT_EQ(dlg.WindowRect(), CRect(c.expected));
    }
}

TEST_F(ResizableDlg, ACentredTemplateKeepsItsPlace)
{
    // Centred in the work area, (1920 - 150) / 2 and (1040 - 81) / 2: a position, so it stays.
    CTestDlg dlg(0, 0, kCentredDialog);
    dlg.m_topOffset = 475;
    dlg.m_rightMargin = 60;
    ASSERT_TRUE(dlg.Create(FALSE));
    EXPECT_EQ(dlg.WindowRect(), CRect(885, 479, 1035, 560));
}

TEST_F(ResizableDlg, FitInWorkAreaMovesARectangleReadLater)
{
    CTestDlg dlg(400, 300);
    ASSERT_TRUE(dlg.Create(FALSE));
    dlg.SetWindowRect(1800, 1000, 2100, 1300);
    dlg.FitInWorkArea();
    // 1300 - 1040 = 260 up, 2100 - 1920 = 180 left; the saved rectangle follows.
    EXPECT_EQ(dlg.WindowRect(), CRect(1620, 740, 1920, 1040));
    EXPECT_EQ(dlg.GetSavedRect(), CRect(1620, 740, 1920, 1040));
}

TEST_F(ResizableDlg, SizingStopsAtTheMinimumWhicheverEdgeIsDragged)
{
    CTestDlg dlg(500, 400);
    dlg.minWidth = 400;
    dlg.minHeight = 300;
    ASSERT_TRUE(dlg.Create(FALSE));
    dlg.ApplyMinSize();
    const UINT sides[] = {WMSZ_LEFT,        WMSZ_RIGHT,  WMSZ_TOP,        WMSZ_TOPLEFT,
                          WMSZ_TOPRIGHT,    WMSZ_BOTTOM, WMSZ_BOTTOMLEFT, WMSZ_BOTTOMRIGHT};
    for (UINT side : sides) {
        SCOPED_TRACE(side);
        RECT proposed{200, 100, 450, 250}; // 250 x 150
        dlg.SendMessage(WM_SIZING, side, reinterpret_cast<LPARAM>(&proposed));
        EXPECT_EQ(CRect(proposed), CRect(200, 100, 600, 400));
        RECT wide{200, 100, 900, 250}; // wide enough, too low
        dlg.SendMessage(WM_SIZING, side, reinterpret_cast<LPARAM>(&wide));
        EXPECT_EQ(CRect(wide), CRect(200, 100, 900, 400));
    }
    // The window system resizing the shown window, as when a person drags an edge.
    dlg.ShowWindow(SW_SHOW);
    dv::QtWidget(&dlg)->resize(120, 80);
    EXPECT_EQ(dlg.WindowRect().Size(), CSize(400, 300));
}

TEST_F(ResizableDlg, AFixedSizeWindowSnapsBackToItsSavedSize)
{
    CTestDlg dlg;
    dlg.m_fixedSize = true;
    dlg.SetWindowRect(300, 200, 650, 450); // 350 x 250
    ASSERT_TRUE(dlg.Create(FALSE));
    dlg.ApplyMinSize();
    EXPECT_EQ(dlg.WindowRect(), CRect(300, 200, 650, 450));
    for (const RECT proposed : {RECT{300, 200, 900, 700}, RECT{300, 200, 400, 300}, RECT{10, 20, 900, 30}}) {
        RECT r = proposed;
        dlg.SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(CRect(r), CRect(proposed.left, proposed.top, proposed.left + 350, proposed.top + 250));
    }
    // A person dragging an edge of the shown window does not change its size.
    dlg.ShowWindow(SW_SHOW);
    dv::test::ProcessEvents();
    dv::QtWidget(&dlg)->resize(600, 500);
    EXPECT_EQ(dlg.WindowRect().Size(), CSize(350, 250));
    dv::QtWidget(&dlg)->resize(100, 80);
    EXPECT_EQ(dlg.WindowRect().Size(), CSize(350, 250));
}

TEST_F(ResizableDlg, MaximisingMovesControlsAndKeepsTheSavedRectangle)
{
    CTestDlg dlg;
    dlg.SetWindowRect(300, 200, 700, 500);
    ASSERT_TRUE(dlg.Create(TRUE));
    dv::test::ProcessEvents();
    const CRect saved = dlg.GetSavedRect();
    CRect before;
    dlg.GetClientRect(&before);
    dlg.moveCalls = dlg.movedX = dlg.movedY = 0;

    dlg.ShowWindow(SW_MAXIMIZE);
    dv::test::ProcessEvents();
    ASSERT_TRUE(dlg.IsZoomed());
    CRect zoomed;
    dlg.GetClientRect(&zoomed);
    ASSERT_NE(zoomed.Size(), before.Size()) << "the platform did not resize the maximised window";
    EXPECT_GE(dlg.moveCalls, 1);
    EXPECT_EQ(dlg.movedX, zoomed.Width() - before.Width());
    EXPECT_EQ(dlg.movedY, zoomed.Height() - before.Height());
    EXPECT_EQ(dlg.GetSavedRect(), saved);

    dlg.ShowWindow(SW_RESTORE);
    dv::test::ProcessEvents();
    EXPECT_EQ(dlg.movedX, 0) << "restoring moves the controls back";
    EXPECT_EQ(dlg.movedY, 0);
    // The normal rectangle is saved again. (The offscreen platform puts a restored window back a
    // frame's width off its old place, so only its size is compared with the first one.)
    const CRect normal = dlg.GetSavedRect();
    EXPECT_EQ(normal, dlg.WindowRect());
    EXPECT_EQ(normal.Size(), saved.Size());

    const int calls = dlg.moveCalls, layouts = dlg.layoutCalls;
    dlg.ShowWindow(SW_MINIMIZE);
    dv::test::ProcessEvents();
    ASSERT_TRUE(dlg.IsIconic());
    EXPECT_EQ(dlg.moveCalls, calls);
    EXPECT_EQ(dlg.layoutCalls, layouts);
    EXPECT_EQ(dlg.GetSavedRect(), normal);
}

TEST_F(ResizableDlg, SetWindowRect)
{
    {
        SCOPED_TRACE("four zeros store the minimum size at the origin");
        CTestDlg dlg;
        dlg.SetMinimumMembers(300, 200);
        dlg.SetWindowRect(0, 0, 0, 0);
        EXPECT_EQ(dlg.GetSavedRect(), CRect(0, 0, 300, 200));
    }
    {
        SCOPED_TRACE("a window up without a minimum takes it and grows, top-left kept");
        CTestDlg dlg(200, 100);
        dlg.SetWindowRect(40, 50, 240, 150);
        ASSERT_TRUE(dlg.Create(FALSE));
        ASSERT_EQ(dlg.WindowRect(), CRect(40, 50, 240, 150));
        dlg.minWidth = 300;
        dlg.minHeight = 250;
        dlg.SetWindowRect(40, 50, 240, 150);
        EXPECT_EQ(dlg.WindowRect(), CRect(40, 50, 340, 300));
    }
}

TEST_F(ResizableDlg, InitLayoutAddsTheExtraPercentTruncated)
{
    CTestDlg dlg(200, 100);
    dlg.SetWindowRect(40, 50, 240, 150);
    dlg.minWidth = 301;
    dlg.minHeight = 199;
    dlg.m_extraWidth = 33;  // 301 * 33 / 100 = 99.33 -> 99
    dlg.m_extraHeight = 50; // 199 * 50 / 100 = 99.5 -> 99
    ASSERT_TRUE(dlg.Create(FALSE));
    dlg.InitLayout();
    EXPECT_EQ(dlg.WindowRect(), CRect(40, 50, 40 + 400, 50 + 298));
}

TEST_F(ResizableDlg, CreateAndTheDrawingArea)
{
    {
        CTestDlg missing(0, 0, 61999); // no such template
        EXPECT_EQ(missing.Create(TRUE), 0);
        EXPECT_EQ(missing.m_hWnd, nullptr);
    }
    CTestDlg hidden(400, 300), shown(400, 300);
    EXPECT_EQ(hidden.Create(FALSE), 1);
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_EQ(shown.Create(TRUE), 1);
    EXPECT_TRUE(shown.IsWindowVisible());

    shown.areaOrder.clear();
    CRect area;
    shown.GetAreaRect(&area);
    // Shown, the window keeps its 400 x 300 rectangle and the frame the platform gives it comes
    // out of the client area.
    EXPECT_EQ(shown.WindowRect().Size(), CSize(400, 300));
    const QWidget* widget = dv::QtWidget(&shown);
    const QSize frame = widget->frameGeometry().size() - widget->size();
    EXPECT_EQ(area, CRect(0, 0, 400 - frame.width(), 300 - frame.height()));
    EXPECT_EQ(std::string(shown.areaOrder.begin(), shown.areaOrder.end()), "lrtb");
}

TEST_F(ResizableDlg, FixedSizeAnswersOfTheHooks)
{
    struct Case {
        bool fixed;
        int dx, dy;
        bool moves, lays;
    };
    const Case cases[] = {
        {false, 0, 0, true, true}, {false, 5, -3, true, true}, {true, 0, 0, false, true},
        {true, 5, 0, false, false}, {true, 0, -3, false, false},
    };
    for (const Case& c : cases) {
        CTestDlg dlg;
        dlg.m_fixedSize = c.fixed;
        EXPECT_EQ(dlg.MoveControls(c.dx, c.dy), c.moves);
        EXPECT_EQ(dlg.LayoutArea(c.dx, c.dy), c.lays);
    }
    CTestDlg fixed;
    fixed.m_fixedSize = true;
    fixed.SetWindowRect(10, 20, 360, 270);
    EXPECT_EQ(fixed.GetMinWidth(), 350);
    EXPECT_EQ(fixed.GetMinHeight(), 250);
    fixed.m_fixedSize = false;
    EXPECT_EQ(fixed.GetMinWidth(), 0);
    EXPECT_EQ(fixed.GetMinHeight(), 0);
}

TEST_F(ResizableDlg, MoveItemAndResizeItem)
{
    CTestDlg dlg(400, 300);
    ASSERT_TRUE(dlg.Create(FALSE));
    auto itemRect = [&] {
        CRect r;
        dlg.GetDlgItem(kItem)->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    };
    // 10, 10 to 50, 20 dialog units at 6 x 13 pixels per 4 x 8 units, rounded: 15, 16 to 75, 33.
    ASSERT_EQ(itemRect(), CRect(15, 16, 75, 33));
    dlg.MoveItem(kItem, 7, -4);
    EXPECT_EQ(itemRect(), CRect(22, 12, 82, 29));
    dlg.ResizeItem(kItem, 10, 5);
    EXPECT_EQ(itemRect(), CRect(22, 12, 92, 34));
}

} // namespace
