// A frame with a toolbar, a status bar and a 2 x 3 splitter of views: the layout around the
// bars, idle updates of buttons and panes through the frame's handlers, and its picture.
#include "platform/base/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QImage>
#include <QWidget>

namespace {

// The toolbar template below and the bitmap RegisterFrameStrip registers share this id, so the
// single call LoadToolBar(kFrameBar) names both the button list and its picture.
constexpr UINT kFrameBar = 7101;
// kOpen and kChecked have command entries in the frame's message map. kUnhandled has none, which
// is what an idle pass must turn into a greyed button.
constexpr UINT kOpen = 300, kChecked = 301, kUnhandled = 302, kFc = 32781;

// Each button takes a 16 x 15 cell of the strip. The separator counts as an item but has no cell:
// kChecked is item 2 of the bar, yet its picture is the second in the strip.
const dv::ToolBarTemplate kFrameBarTable = {kFrameBar, 16, 15, {kOpen, ID_SEPARATOR, kChecked, kUnhandled}};
const dv::ToolBarTemplateRegistrar kFrameBarRegistrar(kFrameBarTable);
const dv::StringResource kFrameStrings[] = {{kFc, " fc(Hz)=_______________"}};
DV_REGISTER_STRING_TABLE(kFrameStrings)

// A view painted in one colour per pane.
class CColourView : public CView {
    DECLARE_DYNCREATE(CColourView)
public:
    void OnDraw(CDC* dc) override
    {
        static const COLORREF colours[] = {RGB(200, 220, 255), RGB(255, 220, 200), RGB(220, 255, 200),
                                           RGB(255, 255, 200), RGB(230, 200, 255), RGB(200, 255, 255)};
        // The splitter numbers its panes 16 ids to a row, counted from AFX_IDW_PANE_FIRST. The
        // pane at row 1, column 2 has offset 18, so index is (18 / 16) * 3 + 18 % 16 = 5, the last
        // colour.
        int pane = GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
        int index = (pane / 16) * 3 + pane % 16;
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, colours[index % 6]);
    }
};
IMPLEMENT_DYNCREATE(CColourView, CView)

class CBarsFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CSplitterWnd m_splitter;
    // This is the state OnUpdateChecked copies to the button. Changing it shows nothing until the
    // next idle update.
    int m_check = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // The base class comes first because it creates the client area through OnCreateClient, so
        // the splitter and its views exist before the bars. Returning -1 from here makes the
        // frame's Create fail.
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_toolBar.LoadToolBar(kFrameBar))
            return -1;
        // The order here fixes the pane indexes used by the test: 0 is the message pane, 1 the kFc
        // pane, 2 CAPS, 3 NUM and 4 SCRL.
        const UINT indicators[] = {ID_SEPARATOR, kFc, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 5)) return -1;
        // The bars were created after the base class had set up the client area, so the layout has
        // to run again to make room for them.
        RecalcLayout();
        return 0;
    }
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        // A static splitter needs a view in every one of its panes before it is laid out, so one
        // failed view gives up the whole frame.
        if (!m_splitter.CreateStatic(this, 2, 3)) return FALSE;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                if (!m_splitter.CreateView(r, c, RUNTIME_CLASS(CColourView), CSize(0, 0), context)) return FALSE;
        return TRUE;
    }
    // The body does nothing, but being mapped matters: kOpen has no update handler, and its button
    // stays enabled only because a command handler exists for it.
    afx_msg void OnOpen() {}
    afx_msg void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(m_check); }
    afx_msg void OnUpdateFc(CCmdUI* ui) { ui->SetText("fc=1.2k"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kOpen, &CBarsFrame::OnOpen)
    ON_COMMAND(kChecked, &CBarsFrame::OnOpen)
    ON_UPDATE_COMMAND_UI(kChecked, &CBarsFrame::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(kFc, &CBarsFrame::OnUpdateFc)
END_MESSAGE_MAP()

void RegisterFrameStrip()
{
    QImage strip(16 * 3, 15, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    const QRgb colours[] = {qRgb(0, 0, 160), qRgb(160, 0, 0), qRgb(0, 120, 0)};
    // Each cell gets a 10 x 9 block, x from 3 to 12 and y from 3 to 11, with the grey background
    // left around it.
    for (int i = 0; i < 3; ++i)
        for (int y = 3; y < 12; ++y)
            for (int x = 3; x < 13; ++x) strip.setPixel(16 * i + x, y, colours[i]);
    CString path = dv::uitest::OutputPath("frame-strip.png");
    ASSERT_TRUE(dv::SavePng(strip, path));
    dv::RegisterBitmapResource(kFrameBar, path);
}

TEST(FrameBars, BarsAroundASplitterAndTheirIdleUpdates)
{
    // This must come before Create, because OnCreate loads the toolbar and fails the creation if
    // that does not work.
    RegisterFrameStrip();
    auto* frame = new CBarsFrame; // a frame deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 420)));
    CRect client;
    frame->GetClientRect(&client);
    CSplitterWnd& splitter = frame->m_splitter;
    // The multiplication comes before the division to keep the integer percentage: a client 600
    // wide gives columns of 210, 210 and 180. These calls only record ideal sizes, and
    // RecalcLayout below applies them.
    for (int c = 0; c < 3; ++c) splitter.SetColumnInfo(c, client.Width() * (c < 2 ? 35 : 30) / 100, 0);
    splitter.SetRowInfo(0, client.Height() / 2, 0);
    splitter.SetRowInfo(1, client.Height() / 2, 0);
    frame->RecalcLayout();

    // Window rectangles are in screen coordinates. Converting them to the frame's client area
    // makes the expected values independent of where the window stands.
    auto placed = [&](CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    };
    CRect bar = placed(frame->m_toolBar), status = placed(frame->m_statusBar), pane = placed(splitter);
    EXPECT_EQ(bar, CRect(0, 0, client.Width(), 25));
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(pane, CRect(0, 25, client.Width(), status.top)) << "the splitter fills what the bars leave";

    // One idle pass: the handlers check and text the items, an item no map handles is greyed.
    frame->m_check = 1;
    // The message is sent by hand because the test runs no idle loop. TRUE asks for items without
    // a handler to be disabled, which is why kUnhandled goes grey.
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    CToolBarCtrl& buttons = frame->m_toolBar.GetToolBarCtrl();
    EXPECT_TRUE(buttons.IsButtonChecked(kChecked)) << "SetCheck shows on the button";
    EXPECT_TRUE(buttons.IsButtonEnabled(kOpen));
    EXPECT_FALSE(buttons.IsButtonEnabled(kUnhandled));
    EXPECT_EQ(frame->m_statusBar.GetPaneText(1), CString("fc=1.2k"));
    EXPECT_TRUE(frame->m_statusBar.GetPaneStyle(2) & SBPS_DISABLED) << "CAP is off";
    dv::SetLockKeyOn(VK_CAPITAL, true);
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(frame->m_statusBar.GetPaneStyle(2) & SBPS_DISABLED) << "CAP is on";
    EXPECT_TRUE(frame->m_statusBar.GetPaneStyle(3) & SBPS_DISABLED);
    // The key is put back to off, since the loop below counts on it: its first press must turn the
    // pane on and its second must turn it off.
    dv::SetLockKeyOn(VK_CAPITAL, false);
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    // Caps Lock pressed in the frame: the pane shows it at the next idle pass, and goes off
    // again with the next press.
    for (bool on : {true, false}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
        QCoreApplication::sendEvent(dv::QtWidget(frame), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
        QCoreApplication::sendEvent(dv::QtWidget(frame), &release);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_EQ((frame->m_statusBar.GetPaneStyle(2) & SBPS_DISABLED) == 0, on) << "CAP after a press";
    }
    frame->m_statusBar.SetPaneText(0, dv::LoadString(AFX_IDS_IDLEMESSAGE));

    QImage picture = dv::RenderWindow(frame);
    ASSERT_TRUE(dv::SavePng(picture, dv::uitest::OutputPath("frame-bars-splitter.png")));
    CRect checked;
    // Item 2 is the kChecked button, after kOpen and the separator. Its corner goes from toolbar
    // to screen to frame widget coordinates, because the picture was taken of the whole frame.
    frame->m_toolBar.GetItemRect(2, &checked);
    CPoint corner(checked.left, checked.top);
    frame->m_toolBar.ClientToScreen(&corner);
    QWidget* outer = dv::QtWidget(frame);
    QPoint at = outer->mapFromGlobal(QPoint(corner.x, corner.y));
    QRgb p = picture.pixel(at);
    EXPECT_EQ(RGB(qRed(p), qGreen(p), qBlue(p)), GetSysColor(COLOR_BTNSHADOW)) << "the checked button shows pressed";

    // The first pane is the frame's active view; the pane commands go round the panes.
    frame->InitialUpdateFrame(nullptr, FALSE);
    EXPECT_EQ(frame->GetActiveView(), splitter.GetPane(0, 0));
    // Qt gives keyboard focus only within the active window, so the frame is activated before the
    // first pane takes the focus.
    QApplication::setActiveWindow(dv::QtWidget(frame));
    splitter.GetPane(0, 0)->SetFocus();
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    EXPECT_EQ(frame->GetActiveView(), splitter.GetPane(0, 1));
    frame->SendMessage(WM_COMMAND, ID_PREV_PANE);
    // The first step back goes from pane (0, 1) to (0, 0), and this second one has to wrap to (1,
    // 2).
    frame->SendMessage(WM_COMMAND, ID_PREV_PANE);
    EXPECT_EQ(frame->GetActiveView(), splitter.GetPane(1, 2)) << "previous from the first goes round to the last";
    frame->SendMessage(WM_COMMAND, ID_WINDOW_SPLIT);
    EXPECT_TRUE(splitter.IsTracking()) << "the split command of the active view";
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(splitter.IsTracking());

    // Hiding the toolbar gives its room to the splitter.
    frame->ShowControlBar(&frame->m_toolBar, FALSE, FALSE);
    EXPECT_EQ(placed(splitter).top, 0);
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_STATUS_BAR), &frame->m_statusBar);

    // A highlighted menu item shows its prompt in the message pane; closing the menu brings back
    // the idle message.
    CMenu menu, file;
    ASSERT_TRUE(menu.CreateMenu() && file.CreatePopupMenu());
    file.AppendMenu(MF_STRING, ID_FILE_NEW, "&New");
    // Detach hands the popup's handle over to the menu bar's menu, so the destructor of file does
    // not destroy a submenu still in use.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    ASSERT_TRUE(frame->SetMenu(&menu));
    auto* menuBar = qobject_cast<QMenuBar*>(dv::QtMenuBar(frame));
    ASSERT_NE(menuBar, nullptr);
    ASSERT_FALSE(menuBar->actions().isEmpty());
    QMenu* popup = menuBar->actions()[0]->menu();
    ASSERT_NE(popup, nullptr);
    // No menu is really opened. The signals Qt sends on opening, highlighting and closing are
    // raised directly, and the popup's actions are looked at only after aboutToShow.
    Q_EMIT popup->aboutToShow();
    ASSERT_FALSE(popup->actions().isEmpty());
    popup->actions()[0]->hover();
    EXPECT_EQ(frame->m_statusBar.GetPaneText(0), CString("Create a new document"));
    Q_EMIT popup->aboutToHide();
    EXPECT_EQ(frame->m_statusBar.GetPaneText(0), CString("Ready"));
    // The menu is taken off first, so that destroying the window leaves it alone and the local
    // menu object still owns it.
    frame->SetMenu(nullptr);
    // The frame object is gone after this call, and with it the splitter and buttons references
    // taken from it.
    frame->DestroyWindow();
}

} // namespace
