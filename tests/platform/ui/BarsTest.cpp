// Toolbars, the status bar and the layout of bars around a window's left-over child.
#include "platform/base/StringTable.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <limits>
#include <map>
#include <vector>

namespace {

constexpr UINT kBar = 7001;
constexpr UINT kCheckBar = 7002;

// Buttons of 16 x 15 pictures: 23 x 21 pixels with their borders; 0 marks a separator.
const dv::ToolBarTemplate kBarTable = {kBar, 16, 15, {100, 101, ID_SEPARATOR, 102, ID_SEPARATOR, ID_SEPARATOR, 103}};
const dv::ToolBarTemplateRegistrar kBarRegistrar(kBarTable);
const dv::ToolBarTemplate kCheckTable = {kCheckBar, 16, 15, {200, 201}};
const dv::ToolBarTemplateRegistrar kCheckRegistrar(kCheckTable);
constexpr UINT kLongBar = 7003;
const dv::ToolBarTemplate kLongTable = {kLongBar, 16, 15, {300, 301, 302, 303, 304, 305, 306}};
const dv::ToolBarTemplateRegistrar kLongRegistrar(kLongTable);

// An image strip of `count` pictures: light grey (the strip's background) with a black square in
// each picture, as a bitmap resource of id.
void RegisterStrip(UINT id, int count)
{
    QImage strip(16 * count, 15, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    for (int i = 0; i < count; ++i) {
        for (int y = 4; y < 11; ++y)
            for (int x = 4; x < 12; ++x) strip.setPixel(16 * i + x, y, qRgb(0, 0, 0));
    }
    CString path = dv::uitest::OutputPath(("strip" + std::to_string(id) + ".png").c_str());
    ASSERT_TRUE(dv::SavePng(strip, path));
    dv::RegisterBitmapResource(id, path);
}

// A window that records the commands its bars send.
class CBarHost : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    BOOL Make(int width, int height)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
    }
};

// A host window `width` pixels wide with a dynamic toolbar of the table along its top.
bool MakeDynamicBar(CBarHost& host, CToolBar& bar, int width, UINT table)
{
    return host.Make(width, 300) &&
           bar.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC) &&
           bar.LoadToolBar(table);
}

void Click(CWnd& wnd, CPoint at)
{
    wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

TEST(ToolBar, ItemRectanglesCountSeparators)
{
    RegisterStrip(kBar, 4);
    CBarHost host;
    ASSERT_TRUE(host.Make(300, 200));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_TRUE(bar.LoadToolBar(kBar));
    EXPECT_EQ(bar.GetCount(), 7);

    // Left border 2, top border 2; buttons 23 wide, separators 8.
    struct Case {
        int index;
        CRect rect;
        UINT id;
    } cases[] = {
        {0, CRect(2, 2, 25, 23), 100},  {1, CRect(25, 2, 48, 23), 101}, {2, CRect(48, 2, 56, 23), ID_SEPARATOR},
        {3, CRect(56, 2, 79, 23), 102}, {4, CRect(79, 2, 87, 23), ID_SEPARATOR}, {5, CRect(87, 2, 95, 23), ID_SEPARATOR},
        {6, CRect(95, 2, 118, 23), 103},
    };
    for (const Case& c : cases) {
        CRect r;
        bar.GetItemRect(c.index, &r);
        EXPECT_EQ(r, c.rect) << "item " << c.index;
        EXPECT_EQ(bar.GetItemID(c.index), c.id) << "item " << c.index;
    }
    EXPECT_EQ(bar.CommandToIndex(102), 3);
    EXPECT_EQ(bar.CommandToIndex(999), -1);
    CRect none;
    bar.GetItemRect(7, &none);
    EXPECT_TRUE(none.IsRectNull());

    // A separator's image is its width: a wider one moves the items after it.
    bar.SetButtonInfo(2, ID_SEPARATOR, TBBS_SEPARATOR, 10);
    CRect r;
    bar.GetItemRect(3, &r);
    EXPECT_EQ(r, CRect(58, 2, 81, 23));
    UINT id = 0, style = 0;
    int image = 0;
    bar.GetButtonInfo(3, id, style, image);
    EXPECT_EQ(id, 102u);
    EXPECT_EQ(style, TBBS_BUTTON);
    EXPECT_EQ(image, 2) << "images are counted over the buttons, not the separators";

    // A blank bar of n separators is filled in by SetButtonInfo.
    ASSERT_TRUE(bar.SetButtons(nullptr, 2));
    bar.SetButtonInfo(0, 103, TBBS_CHECKBOX, 3);
    bar.GetItemRect(1, &r);
    EXPECT_EQ(r, CRect(25, 2, 33, 23));
    EXPECT_EQ(bar.GetToolBarCtrl().GetButtonCount(), 2);
    host.DestroyWindow();
}

TEST(ToolBar, ACheckButtonTogglesBeforeItsCommandAndShowsPressed)
{
    RegisterStrip(kCheckBar, 2);
    CBarHost host;
    ASSERT_TRUE(host.Make(200, 100));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(bar.LoadToolBar(kCheckBar));
    bar.SetButtonInfo(1, 201, TBBS_CHECKBOX, 1);
    host.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);

    CRect plain, check;
    bar.GetItemRect(0, &plain);
    bar.GetItemRect(1, &check);
    Click(bar, plain.CenterPoint());
    Click(bar, check.CenterPoint());
    EXPECT_EQ(host.commands, (std::vector<UINT>{200, 201}));
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonChecked(200)) << "a plain button keeps no state";
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonChecked(201));
    EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_CHECKED);

    // Away from the button: the checked one shows sunken (shadow at its top-left corner), the
    // plain one flat (face colour there), both with their picture inside.
    bar.SendMessage(WM_MOUSELEAVE);
    QImage picture = dv::RenderWindow(&bar);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE);
    auto at = [&](int x, int y) {
        QRgb p = picture.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    EXPECT_EQ(at(check.left, check.top), shadow);
    EXPECT_EQ(at(plain.left, plain.top), face);
    EXPECT_EQ(at(plain.left + 11, plain.top + 10), RGB(0, 0, 0)) << "the picture, centred in the button";
    EXPECT_EQ(at(plain.left + 4, plain.top + 4), face) << "the strip's grey shows as the button face";

    // A disabled button sends nothing; checking by command id works as the control's message.
    bar.GetToolBarCtrl().EnableButton(200, FALSE);
    Click(bar, plain.CenterPoint());
    EXPECT_EQ(host.commands.size(), 2u);
    EXPECT_TRUE(bar.GetToolBarCtrl().CheckButton(201, FALSE));
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonChecked(201));
    EXPECT_FALSE(bar.GetToolBarCtrl().CheckButton(999, TRUE)) << "no such button";
    host.DestroyWindow();
}

TEST(ToolBar, LoadFailsForAnUnknownTableOrStrip)
{
    CBarHost host;
    ASSERT_TRUE(host.Make(200, 100));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&host));
    EXPECT_FALSE(bar.LoadToolBar(7999)) << "no table";
    const dv::ToolBarTemplate noStrip = {7998, 16, 15, {1, 2}};
    dv::RegisterToolBarTemplate(&noStrip);
    EXPECT_FALSE(bar.LoadToolBar(7998)) << "no image strip";
    host.DestroyWindow();
}

// The bars take their thickness off the client area in the order they were made; the left-over
// window gets the rest; a hidden bar takes nothing.
TEST(RepositionBars, BarsAlongTheEdgesAndTheRestForTheLeftOverWindow)
{
    RegisterStrip(kBar, 4);
    CBarHost host;
    ASSERT_TRUE(host.Make(400, 300));
    CToolBar top, second;
    CStatusBar status;
    ASSERT_TRUE(top.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(top.LoadToolBar(kBar));
    ASSERT_TRUE(second.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR + 2));
    ASSERT_TRUE(second.LoadToolBar(kBar));
    ASSERT_TRUE(status.Create(&host));
    status.SetIndicators(nullptr, 0);
    CWnd pane;
    ASSERT_TRUE(pane.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, AFX_IDW_PANE_FIRST));

    // Toolbar: 21-pixel buttons and 2 + 2 border; status bar: 2 above a pane of text height + 4.
    const int barHeight = 25;
    CSize statusSize = status.CalcFixedLayout(TRUE, TRUE);
    ASSERT_GT(statusSize.cy, 10);

    host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    auto placed = [&](CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        host.ScreenToClient(&r);
        return r;
    };
    EXPECT_EQ(placed(top), CRect(0, 0, 400, barHeight));
    EXPECT_EQ(placed(status), CRect(0, 300 - statusSize.cy, 400, 300));
    EXPECT_EQ(placed(pane), CRect(0, barHeight, 400, 300 - statusSize.cy));

    second.ShowWindow(SW_SHOW);
    host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    EXPECT_EQ(placed(top), CRect(0, 0, 400, barHeight)) << "the first bar made stays outermost";
    EXPECT_EQ(placed(second), CRect(0, barHeight, 400, 2 * barHeight));
    EXPECT_EQ(placed(pane), CRect(0, 2 * barHeight, 400, 300 - statusSize.cy));

    // A query moves nothing and answers the free rectangle.
    top.ShowWindow(SW_HIDE);
    second.ShowWindow(SW_HIDE);
    CRect free;
    host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free);
    EXPECT_EQ(free, CRect(0, 0, 400, 300 - statusSize.cy));
    EXPECT_EQ(placed(pane), CRect(0, 2 * barHeight, 400, 300 - statusSize.cy));
    // reposExtra keeps a border inside the free rectangle.
    CRect border(3, 4, 5, 6);
    host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &border);
    EXPECT_EQ(placed(pane), CRect(3, 4, 395, 300 - statusSize.cy - 6));
    host.DestroyWindow();
}

// A bar of CBRS_SIZE_DYNAMIC (a main window's toolbars) that its parent is too narrow for puts
// its buttons in more rows instead of cutting one at the parent's edge: a group between separators
// moves down whole where the row has no room for it; the window below moves down with the bar.
TEST(RepositionBars, ADynamicToolBarBreaksIntoRowsWhereItsParentIsNarrow)
{
    RegisterStrip(kBar, 4);
    // The buttons 100, 101 | 102 | | 103: 23 wide, separators 8, borders 2; rows 21 high.
    const struct {
        int width;
        std::vector<CRect> rects; // the buttons', in the bar's client coordinates
    } cases[] = {
        {300, {CRect(2, 2, 25, 23), CRect(25, 2, 48, 23), CRect(56, 2, 79, 23), CRect(95, 2, 118, 23)}},
        // 79 would end past the row's end at 78: 102 starts the second row with its group.
        {80, {CRect(2, 2, 25, 23), CRect(25, 2, 48, 23), CRect(2, 23, 25, 44), CRect(41, 23, 64, 44)}},
        // One button a row, the empty group between the two separators kept with 102.
        {40, {CRect(2, 2, 25, 23), CRect(2, 23, 25, 44), CRect(2, 44, 25, 65), CRect(2, 65, 25, 86)}},
    };
    const int buttons[] = {0, 1, 3, 6};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CBarHost host;
        CToolBar bar;
        ASSERT_TRUE(MakeDynamicBar(host, bar, c.width, kBar));
        CWnd pane;
        ASSERT_TRUE(pane.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host,
                                AFX_IDW_PANE_FIRST));
        host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
        int bottom = 0;
        for (size_t k = 0; k < std::size(buttons); ++k) {
            CRect r;
            bar.GetItemRect(buttons[k], &r);
            EXPECT_EQ(r, c.rects[k]) << "button " << buttons[k];
            EXPECT_LE(r.right, c.width - 2) << "button " << buttons[k] << " past the bar's end";
            bottom = std::max<int>(bottom, r.bottom);
        }
        CRect barRect, paneRect;
        bar.GetWindowRect(&barRect);
        pane.GetWindowRect(&paneRect);
        host.ScreenToClient(&barRect);
        host.ScreenToClient(&paneRect);
        EXPECT_EQ(barRect, CRect(0, 0, c.width, bottom + 2));
        EXPECT_EQ(paneRect.top, bottom + 2) << "the window below the bar";
        // The last button answers a click where it is drawn.
        Click(bar, c.rects.back().CenterPoint());
        EXPECT_EQ(host.commands, std::vector<UINT>{103});
        host.DestroyWindow();
    }
}

// A dynamic bar broken into rows shares its buttons between them evenly: no button stands alone on
// the last row while the rows above are full.
TEST(RepositionBars, ADynamicToolBarsRowsShareTheButtonsEvenly)
{
    RegisterStrip(kLongBar, 7);
    // The buttons 300..306, 23 wide, borders 2. Each case: the bar's width and the buttons of each
    // row, worked out by hand.
    const struct {
        int width;
        std::vector<std::vector<UINT>> rows;
    } cases[] = {
        // One row: 2 + 7 x 23 = 163, and the border 2.
        {165, {{300, 301, 302, 303, 304, 305, 306}}},
        // Room for six a row (2 + 6 x 23 = 140): filled greedily, 306 would stand alone; two rows
        // of four and three.
        {142, {{300, 301, 302, 303}, {304, 305, 306}}},
        // Room for four: the same two rows.
        {96, {{300, 301, 302, 303}, {304, 305, 306}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CBarHost host;
        CToolBar bar;
        ASSERT_TRUE(MakeDynamicBar(host, bar, c.width, kLongBar));
        host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
        std::map<int, std::vector<UINT>> byRow;
        for (int i = 0; i < bar.GetCount(); ++i) {
            if (bar.GetItemID(i) == ID_SEPARATOR) continue;
            CRect r;
            bar.GetItemRect(i, &r);
            EXPECT_LE(r.right, c.width - 2) << bar.GetItemID(i) << " past the bar's end";
            byRow[r.top].push_back(bar.GetItemID(i));
        }
        std::vector<std::vector<UINT>> rows;
        for (const auto& [top, ids] : byRow) rows.push_back(ids);
        EXPECT_EQ(rows, c.rows);
        host.DestroyWindow();
    }
}

// A tool window standing over a main window's right part (SetCoverLimit) ends the main window's
// dynamic bars' rows where it begins: a button under it could not be clicked.
TEST(RepositionBars, AMainWindowsDynamicBarsEndWhereAToolWindowCoversIt)
{
    RegisterStrip(kBar, 4);
    CToolBar bar;
    // A frame deletes itself when its window goes.
    auto* main = new CMDIFrameWnd;
    CMDIFrameWnd& frame = *main;
    ASSERT_TRUE(frame.Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    ASSERT_TRUE(bar.LoadToolBar(kBar));
    frame.RecalcLayout();
    CRect last;
    bar.GetItemRect(6, &last);
    EXPECT_EQ(last.top, 2) << "one row while nothing covers the window";
    // Covered from 80 pixels right of the client area's left edge on: two rows, as in a bar 80 wide.
    CPoint origin(0, 0);
    frame.ClientToScreen(&origin);
    frame.SetCoverLimit(origin.x + 80);
    bar.GetItemRect(6, &last);
    EXPECT_EQ(last, CRect(41, 23, 64, 44));
    frame.SetCoverLimit(std::numeric_limits<int>::max());
    bar.GetItemRect(6, &last);
    EXPECT_EQ(last.top, 2) << "back in one row once uncovered";
    frame.DestroyWindow();
}

TEST(StatusBar, FixedPanesKeepTheirWidthsAndTheMessagePaneTakesTheRest)
{
    CBarHost host;
    ASSERT_TRUE(host.Make(500, 200));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&host));
    const UINT ids[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(ids, 1));
    EXPECT_EQ(status.GetPaneStyle(0), SBPS_NOBORDERS | SBPS_STRETCH);
    // Add two panes by hand: 100 and 40 pixels of text, 6 of border each, gaps of 2.
    const UINT more[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(more, 3));
    status.SetPaneInfo(1, 9001, SBPS_NORMAL, 100);
    status.SetPaneInfo(2, 9002, SBPS_DISABLED, 40);
    host.RepositionBars(0, 0xFFFF, 0);
    CRect r0, r1, r2;
    status.GetItemRect(0, &r0);
    status.GetItemRect(1, &r1);
    status.GetItemRect(2, &r2);
    EXPECT_EQ(r2.right, 500);
    EXPECT_EQ(r2.Width(), 46);
    EXPECT_EQ(r1.Width(), 106);
    EXPECT_EQ(r1.right, r2.left - 2);
    EXPECT_EQ(r0.left, 0);
    EXPECT_EQ(r0.right, r1.left - 2) << "the message pane takes what the others leave";
    EXPECT_EQ(status.CommandToIndex(9002), 2);

    EXPECT_TRUE(status.SetPaneText(1, "fc=1k"));
    EXPECT_EQ(status.GetPaneText(1), CString("fc=1k"));
    EXPECT_FALSE(status.SetPaneText(3, "x")) << "no such pane";
    dv::ShowMessageString(&host, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(status.GetPaneText(0), CString("Ready"));
    host.DestroyWindow();
}

// A pane's background goes with the text it was set for: the same text keeps it, another text
// (a prompt replacing a warning) shows on the bar's own face; it is drawn behind the text.
TEST(StatusBar, APaneColourGoesWithItsText)
{
    CBarHost host;
    ASSERT_TRUE(host.Make(500, 200));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&host));
    const UINT ids[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(ids, 1));
    host.RepositionBars(0, 0xFFFF, 0);
    EXPECT_EQ(status.GetPaneBackground(0), CStatusBar::kNoPaneColour);
    status.SetPaneText(0, "warning");
    status.SetPaneBackground(0, RGB(255, 0, 0));
    status.SetPaneText(0, "warning");
    EXPECT_EQ(status.GetPaneBackground(0), RGB(255, 0, 0));
    const QImage red = dv::RenderWindow(&status);
    CRect pane;
    status.GetItemRect(0, &pane);
    EXPECT_EQ(red.pixelColor(pane.right - 20, pane.CenterPoint().y), QColor(255, 0, 0));
    status.SetPaneText(0, "prompt");
    EXPECT_EQ(status.GetPaneBackground(0), CStatusBar::kNoPaneColour);
    const QImage face = dv::RenderWindow(&status);
    EXPECT_NE(face.pixelColor(pane.right - 20, pane.CenterPoint().y), QColor(255, 0, 0));
    EXPECT_EQ(status.GetPaneBackground(5), CStatusBar::kNoPaneColour) << "no such pane";
    host.DestroyWindow();
}

// A pane too narrow for its text (a long note beside the figures) gives the whole text as the tip
// where the pointer rests on it; a pane whose text fits, or an empty one, gives none.
TEST(StatusBar, ACutPaneGivesItsWholeTextAsItsTip)
{
    CBarHost host;
    ASSERT_TRUE(host.Make(300, 200));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&host));
    const UINT ids[] = {ID_SEPARATOR, ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(ids, 2));
    status.SetPaneInfo(1, 9001, SBPS_NORMAL, 100);
    host.RepositionBars(0, 0xFFFF, 0);
    CRect message, fixed;
    status.GetItemRect(0, &message);
    status.GetItemRect(1, &fixed);
    QWidget* widget = dv::QtWidget(&status);
    const CPoint inMessage = message.CenterPoint(), inFixed = fixed.CenterPoint();
    const CString note = "Cross frequency should be less than half the switching frequency (125kHz): the loop "
                         "crosses 0 dB at 973.6kHz.";
    status.SetPaneText(0, note);
    status.SetPaneText(1, "fc(Hz) = 8.105M");
    status.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inMessage.x, inMessage.y));
    EXPECT_EQ(widget->toolTip(), dv::detail::Q(note));
    EXPECT_TRUE(widget->window()->testAttribute(Qt::WA_AlwaysShowToolTips)) << "shown while another window is active";
    status.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inFixed.x, inFixed.y));
    EXPECT_EQ(widget->toolTip(), QString()) << "the figure fits its pane";
    status.SetPaneText(1, "fc(Hz) = a figure far too long for its pane");
    EXPECT_EQ(widget->toolTip(), QString("fc(Hz) = a figure far too long for its pane"))
        << "a new text under the resting pointer";
    status.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inMessage.x, inMessage.y));
    status.SetPaneText(0, "Ready");
    EXPECT_EQ(widget->toolTip(), QString()) << "the short text fits";
    status.SetPaneText(0, note);
    EXPECT_EQ(widget->toolTip(), dv::detail::Q(note));
    status.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(widget->toolTip(), QString()) << "the pointer left the bar";
    status.SetPaneText(0, note + " again");
    EXPECT_EQ(widget->toolTip(), QString()) << "a new text with the pointer elsewhere";
    host.DestroyWindow();
}

// The status values of a design window: each pane is as wide as its string in the bar's font
// (the dialog font, "MS Shell Dlg" at 11 pixels, which is Liberation Sans), measured here by Qt.
const dv::StringResource kIndicatorStrings[] = {
    {32781, " fc(Hz)=_______________"},
    {32794, "PhM(\xBA)=_______________"},
    {32795, "GM(dB)=_______________"},
    {32796, "Att(dB)=______________"},
    {32800, "Open the design\nOpen design"},
};
DV_REGISTER_STRING_TABLE(kIndicatorStrings)

TEST(StatusBar, IndicatorPanesAreAsWideAsTheirStrings)
{
    CBarHost host;
    ASSERT_TRUE(host.Make(900, 200));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&host));
    const UINT ids[] = {ID_SEPARATOR, 32781, 32794, 32795, 32796, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    ASSERT_TRUE(status.SetIndicators(ids, 8));
    host.RepositionBars(0, 0xFFFF, 0);

    QFont font("Liberation Sans");
    font.setPixelSize(11);
    // As GDI sets text: whole pixels, no kerning, no smoothing.
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    QFontMetrics metrics(font);
    const char* texts[] = {" fc(Hz)=_______________", "PhM(\u00BA)=_______________", "GM(dB)=_______________",
                           "Att(dB)=______________", "CAP", "NUM", "SCRL"};
    int right = 900;
    for (int i = 7; i >= 1; --i) {
        UINT id = 0, style = 0;
        int width = 0;
        status.GetPaneInfo(i, id, style, width);
        EXPECT_EQ(id, ids[i]);
        EXPECT_EQ(width, metrics.horizontalAdvance(QString::fromUtf8(texts[i - 1]))) << "pane " << i;
        CRect r;
        status.GetItemRect(i, &r);
        EXPECT_EQ(r.right, right) << "pane " << i;
        EXPECT_EQ(r.Width(), width + CStatusBar::kPaneBorder) << "pane " << i;
        right = r.left - CStatusBar::kPaneGap;
    }
    CRect message;
    status.GetItemRect(0, &message);
    EXPECT_EQ(message, CRect(0, message.top, right, message.bottom)) << "the message pane takes the rest";
    EXPECT_EQ(status.GetPaneText(1), CString(" fc(Hz)=_______________")) << "a pane starts with its string";

    // The message pane shows a command's prompt and, at rest, "Ready".
    dv::ShowMessageString(&host, 32800);
    EXPECT_EQ(status.GetPaneText(0), CString("Open the design"));
    dv::ShowMessageString(&host, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(status.GetPaneText(0), CString("Ready"));

    const UINT unknown[] = {ID_SEPARATOR, 32999};
    EXPECT_FALSE(status.SetIndicators(unknown, 2)) << "an indicator without a string";
    host.DestroyWindow();
}

// A window whose own texts answer the tool tip request of its bar, as a graph window does.
class CTipOwner : public CBarHost {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (info->hdr.code != TTN_NEEDTEXTA || info->hdr.idFrom != 201) return FALSE;
        std::snprintf(info->szText, sizeof(info->szText), "%s", "Inner loop");
        if (result) *result = TRUE;
        return TRUE;
    }
};

TEST(ToolBar, TipsAndFlyByPromptsFollowThePointer)
{
    RegisterStrip(kCheckBar, 2);
    const dv::StringResource strings[] = {{200, "Open the design\nOpen design"}, {201, "Loop choice\nLoop"}};
    dv::StringTableRegistration registration(strings);
    CTipOwner host;
    ASSERT_TRUE(host.Make(300, 200));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_TRUE(bar.LoadToolBar(kCheckBar));
    CStatusBar status;
    ASSERT_TRUE(status.Create(&host));
    const UINT ids[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(ids, 1));
    host.RepositionBars(0, 0xFFFF, 0);

    CRect first, second;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &second);
    QWidget* widget = dv::QtWidget(&bar);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.left + 3, first.top + 3));
    EXPECT_EQ(widget->toolTip(), QString("Open design")) << "the tip is the text after the newline";
    EXPECT_EQ(status.GetPaneText(0), CString("Open the design")) << "the prompt, before it";
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.left + 3, second.top + 3));
    EXPECT_EQ(widget->toolTip(), QString("Inner loop")) << "the owner's own answer wins";
    EXPECT_EQ(status.GetPaneText(0), CString("Loop choice"));
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(widget->toolTip(), QString());
    EXPECT_EQ(status.GetPaneText(0), CString("Ready"));
    host.DestroyWindow();
}

} // namespace
