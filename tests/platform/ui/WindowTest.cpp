/*
 * Drives the window layer through real widgets and checks that it behaves as Win32 and MFC code
 * expects. Small window and dialog classes record what reaches their handlers; the tests send Qt
 * events, messages or clicks and then compare the records, the window rectangles or pixels of a
 * rendered picture. Sent messages and events take effect at once, while posted messages and timers
 * need the event loop to run. Destroying a window clears the handle of its C++ object and of its
 * children's objects, which live on unless their class deletes itself in PostNcDestroy.
 */
#include "platform/base/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/Static.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WndInternal.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr COLORREF kGreen = RGB(0, 160, 0);

// A plain window that records what reaches its handlers.
class CRecorder : public CWnd {
public:
    // Handlers append in order of arrival, so back() tells what the latest call reached and
    // front() what came first.
    std::vector<std::string> events;
    CSize lastSize;
    UINT lastFlags = 0;
    CPoint lastPoint;
    int timerTicks = 0;
    // Starts out true, so the first close request is recorded and ignored; a test clears it to let
    // the base class destroy the window.
    bool closeRefused = true;
    bool destroyed = false;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        events.push_back("create");
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kGreen);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        // The old pen goes back before the function ends: pen is declared after dc and is
        // destroyed first, and it must not be selected at that time.
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 0);
        // With a client area of 200 x 100 the line falls one pixel for every two across, so it
        // passes through (50, 25), while (150, 20) stays green.
        dc.LineTo(r.right, r.bottom);
        dc.SelectObject(old);
        events.push_back("paint");
    }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        CWnd::OnSize(type, cx, cy);
        lastSize = CSize(cx, cy);
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint point)
    {
        lastFlags = flags;
        lastPoint = point;
        events.push_back("lbuttondown");
    }
    afx_msg void OnRButtonUp(UINT flags, CPoint point)
    {
        lastFlags = flags;
        lastPoint = point;
        events.push_back("rbuttonup");
    }
    afx_msg void OnLButtonDblClk(UINT, CPoint) { events.push_back("dblclk"); }
    afx_msg void OnTimer(UINT_PTR id)
    {
        // Other timer ids are ignored, so only the timer the test sets is counted.
        if (id == 7) ++timerTicks;
    }
    afx_msg void OnClose()
    {
        events.push_back("close");
        if (!closeRefused) CWnd::OnClose();
    }
    afx_msg void OnDestroy()
    {
        destroyed = true;
        CWnd::OnDestroy();
    }
    afx_msg LRESULT OnUser(WPARAM w, LPARAM l)
    {
        events.push_back("user " + std::to_string(w) + " " + std::to_string(l));
        // A value the default handling wouldn't give, so the test can tell that SendMessage
        // returned this handler's result.
        return 42;
    }
    DECLARE_MESSAGE_MAP()
};

// A handler is reached only through its entry here; declaring it in the class isn't enough.
BEGIN_MESSAGE_MAP(CRecorder, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_USER + 5, &CRecorder::OnUser)
END_MESSAGE_MAP()

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods)
{
    // Qt gives the buttons held after the event. A release therefore passes none, and the handler
    // sees only the modifier keys, as with MK_CONTROL alone below.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
    // Delivered before the call returns, so the caller can look at the recorded events straight
    // away.
    QCoreApplication::sendEvent(w, &e);
}

TEST(Window, MessageMapsReceivePaintSizeMouseAndUserMessages)
{
    CRecorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "Recorder", WS_OVERLAPPEDWINDOW, CRect(10, 10, 210, 110),
                             nullptr, 0));
    EXPECT_EQ(wnd.events.front(), "create");
    wnd.ShowWindow(SW_SHOW);
    EXPECT_TRUE(wnd.IsWindowVisible());
    QImage picture = dv::RenderWindow(&wnd);
    ASSERT_EQ(picture.size(), QSize(200, 100));
    EXPECT_EQ(QColor(picture.pixel(150, 20)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(picture.pixel(50, 25)), QColor(0, 0, 0)) << "the diagonal drawn by OnPaint";

    // The rectangle given to MoveWindow includes the frame; WM_SIZE reports the client area.
    wnd.MoveWindow(10, 10, 300, 150);
    CRect outer, client;
    wnd.GetWindowRect(&outer);
    wnd.GetClientRect(&client);
    EXPECT_EQ(outer.Size(), CSize(300, 150));
    EXPECT_EQ(wnd.lastSize, client.Size());

    QWidget* w = dv::QtWidget(&wnd);
    SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(30, 40), Qt::ShiftModifier);
    EXPECT_EQ(wnd.events.back(), "lbuttondown");
    EXPECT_EQ(wnd.lastFlags, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(wnd.lastPoint, CPoint(30, 40));
    SendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 6), Qt::ControlModifier);
    EXPECT_EQ(wnd.events.back(), "rbuttonup");
    EXPECT_EQ(wnd.lastFlags, MK_CONTROL);
    SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(5, 6), Qt::NoModifier);
    EXPECT_EQ(wnd.events.back(), "dblclk");

    EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 3, 4), 42);
    EXPECT_EQ(wnd.events.back(), "user 3 4");
    wnd.PostMessage(WM_USER + 5, 8, 9);
    // A posted message waits in the queue, so the last event is still that of the sent one.
    EXPECT_EQ(wnd.events.back(), "user 3 4");
    dv::test::ProcessEvents();
    // Searched for rather than taken from the end, because running the loop may record other
    // events, such as a paint, after it.
    EXPECT_NE(std::find(wnd.events.begin(), wnd.events.end(), "user 8 9"), wnd.events.end());

    // Closing: the handler may refuse; the default handling destroys the window.
    QCloseEvent close;
    QCoreApplication::sendEvent(w, &close);
    EXPECT_EQ(wnd.events.back(), "close");
    // The refused close leaves the window alive, so the same widget can take a second request.
    EXPECT_NE(wnd.m_hWnd, nullptr);
    wnd.closeRefused = false;
    QCloseEvent close2;
    QCoreApplication::sendEvent(w, &close2);
    EXPECT_TRUE(wnd.destroyed);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    dv::test::ProcessEvents();
}

TEST(Window, TimersTickUntilKilled)
{
    CRecorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "Plain", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_EQ(wnd.SetTimer(7, 5), 7u);
    QElapsedTimer clock;
    // Waits for three ticks instead of a fixed time; the 5 second limit only ends the loop if the
    // timer doesn't work.
    clock.start();
    while (wnd.timerTicks < 3 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(wnd.timerTicks, 3);
    EXPECT_TRUE(wnd.KillTimer(7));
    // A second kill finds no timer and answers FALSE.
    EXPECT_FALSE(wnd.KillTimer(7));
    int ticks = wnd.timerTicks;
    // 60 ms would be room for twelve more ticks of 5 ms, so a timer still running would show.
    clock.restart();
    while (clock.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(wnd.timerTicks, ticks);
    wnd.DestroyWindow();
}

TEST(Window, ShowHideEnableMoveAndCoordinates)
{
    CWnd parent;
    // Placed away from the screen origin, so that mixing up screen and client coordinates gives
    // wrong numbers.
    ASSERT_TRUE(parent.CreateEx(0, "Plain", "Parent", WS_POPUP | WS_VISIBLE, CRect(100, 50, 400, 250), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 30, 120, 52), &parent, 5001));
    EXPECT_EQ(parent.GetDlgItem(5001), &edit);
    EXPECT_EQ(edit.GetParent(), &parent);
    EXPECT_EQ(edit.GetDlgCtrlID(), 5001);
    EXPECT_EQ(dv::QtWidget(&edit)->objectName(), "5001");
    CRect r;
    edit.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(20, 30, 120, 52));
    CPoint p(3, 4);
    edit.ClientToScreen(&p);
    parent.ScreenToClient(&p);
    // The child's corner plus the point: 20 + 3 and 30 + 4. The edit's border adds no offset.
    EXPECT_EQ(p, CPoint(23, 34));
    // MoveWindow takes a width and height, while CRect holds edges: 40 + 80 = 120 and 60 + 22 =
    // 82.
    edit.MoveWindow(40, 60, 80, 22);
    edit.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(40, 60, 120, 82));
    // SWP_NOMOVE makes the two zeros count for nothing. The corner stays at 40, 60 and the new
    // size gives the edges 130 and 84.
    edit.SetWindowPos(nullptr, 0, 0, 90, 24, SWP_NOMOVE | SWP_NOZORDER);
    edit.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(40, 60, 130, 84));

    EXPECT_TRUE(edit.IsWindowVisible());
    // ShowWindow answers whether the window was visible before the call, not whether it is now:
    // TRUE when hiding it here, FALSE when showing it again.
    EXPECT_TRUE(edit.ShowWindow(SW_HIDE));
    EXPECT_FALSE(edit.IsWindowVisible());
    EXPECT_FALSE(edit.ShowWindow(SW_SHOWNA));
    EXPECT_TRUE(edit.IsWindowVisible());
    // EnableWindow answers whether the window was disabled before the call, hence FALSE now and
    // TRUE when it is enabled again.
    EXPECT_FALSE(edit.EnableWindow(FALSE));
    EXPECT_FALSE(edit.IsWindowEnabled());
    EXPECT_TRUE(edit.EnableWindow(TRUE));
    parent.ShowWindow(SW_HIDE);
    EXPECT_FALSE(edit.IsWindowVisible()) << "a child of a hidden window is not visible";
    EXPECT_NE(edit.GetStyle() & WS_VISIBLE, 0u) << "but keeps its own flag";

    // The text must come back unchanged, including the byte B5, which isn't valid UTF-8 on its
    // own. The escape ends before the s, as that is no hex digit.
    edit.SetWindowText("ºC and 5 \xB5s");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "ºC and 5 \xB5s");
    // The negative number passes through an unsigned parameter and return value; the casts on both
    // sides keep its bits. `ok` tells a number that was read from a failure.
    parent.SetDlgItemInt(5001, static_cast<UINT>(-42));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(parent.GetDlgItemInt(5001, &ok)), -42);
    EXPECT_TRUE(ok);
    parent.DestroyWindow();
    EXPECT_EQ(edit.m_hWnd, nullptr) << "destroying the parent destroys the child";
}

TEST(Window, ControlsCreatedAtRunTimeWithIdsOfTheirOwn)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Plain", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    // One label and one edit per value, ids from 5000 up, as the generic parameter dialog does.
    std::vector<std::unique_ptr<CWnd>> rows;
    // Labels get the even ids and edits the odd ones: 5000 and 5001, 5002 and 5003, 5004 and 5005.
    // As both are added in that order, a control's index in rows is its id less 5000.
    for (int i = 0; i < 3; ++i) {
        auto label = std::make_unique<CStatic>();
        ASSERT_TRUE(label->Create("Row", WS_CHILD | SS_RIGHT, CRect(10, 10 + 25 * i, 100, 26 + 25 * i), &host, 5000 + 2 * i));
        auto edit = std::make_unique<CEdit>();
        ASSERT_TRUE(edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL,
                                   CRect(110, 8 + 25 * i, 200, 30 + 25 * i), &host, 5001 + 2 * i));
        edit->SetFont(host.GetFont());
        // Only the pointer moves. The control keeps its address when the vector grows, so what the
        // host finds by id stays valid.
        rows.push_back(std::move(label));
        rows.push_back(std::move(edit));
    }
    EXPECT_FALSE(dv::test::IsVisible(host, 5003)) << "created hidden";
    host.GetDlgItem(5003)->ShowWindow(SW_SHOW);
    EXPECT_TRUE(dv::test::IsVisible(host, 5003));
    EXPECT_TRUE(dv::test::SetText(host, 5003, "4.7k"));
    CString value;
    host.GetDlgItemText(5003, value);
    EXPECT_EQ(value, "4.7k");
    EXPECT_EQ(host.GetDlgItem(5004), rows[4].get());
    EXPECT_EQ(host.GetDlgItem(5005)->GetExStyle() & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    host.DestroyWindow();
    // rows still owns the objects here; only their windows went with the host.
    for (auto& w : rows) EXPECT_EQ(w->m_hWnd, nullptr);
}

// The layer remembers the window it looked up last (a control's messages come in runs); a link
// made or destroyed for that very widget is what the next look finds, never the one remembered.
TEST(Window, LinksLookedUpFollowLinksMadeAndDestroyed)
{
    // Declared before its links, and locals are destroyed in reverse order, so the links go while
    // their widget still exists.
    QWidget widget;
    auto first = std::make_unique<dv::detail::WndLink>(&widget);
    EXPECT_EQ(dv::detail::LinkOf(&widget), first.get());
    EXPECT_EQ(dv::detail::LinkOf(&widget), first.get()) << "asked again, as a message does";
    // This link is the one looked up last, so a lookup that trusted its memory would return a
    // dangling pointer.
    first.reset();
    EXPECT_EQ(dv::detail::LinkOf(&widget), nullptr) << "a destroyed link is not found";
    auto second = std::make_unique<dv::detail::WndLink>(&widget);
    EXPECT_EQ(dv::detail::LinkOf(&widget), second.get());
    QWidget other;
    auto third = std::make_unique<dv::detail::WndLink>(&other);
    EXPECT_EQ(dv::detail::LinkOf(&other), third.get());
    // The lookup of the other widget came in between, so this answer has to change back with the
    // widget asked for.
    EXPECT_EQ(dv::detail::LinkOf(&widget), second.get());
    second.reset();
    auto fourth = std::make_unique<dv::detail::WndLink>(&widget); // looked up last: a new link in its place
    EXPECT_EQ(dv::detail::LinkOf(&widget), fourth.get());
}

// Modeless dialogs and windows that delete themselves.
constexpr UINT IDD_TOOL = 901;
// WS_VISIBLE makes Create show the dialog without a call to ShowWindow. Positions and sizes are in
// dialog units, not pixels.
const dv::DialogTemplate kTool = {IDD_TOOL, "Tool", 0, 0, 120, 60, WS_POPUP | WS_CAPTION | WS_VISIBLE, "MS Sans Serif", 8,
                                  {dv::rc::LTEXT("Working...", 2001, 7, 7, 100, 8),
                                   dv::rc::PUSHBUTTON("Close", IDCANCEL, 35, 35, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kTool)

int g_toolsAlive = 0;

// A modeless dialog that owns itself: the counter rises and falls with the objects, so a test can
// see the deletion without touching a dead pointer. It must be made with new, because
// PostNcDestroy deletes it.
class CToolDlg : public CDialog {
public:
    CToolDlg() { ++g_toolsAlive; }
    ~CToolDlg() override { --g_toolsAlive; }

protected:
    // Replaces the base handling, which ends a modal dialog; a modeless one has to destroy its
    // window.
    void OnCancel() override { DestroyWindow(); }
    // The last call a window's object gets, so nothing uses the object after the delete.
    void PostNcDestroy() override { delete this; }
};

TEST(Window, ModelessDialogsAndSelfDeletingWindows)
{
    auto* tool = new CToolDlg;
    ASSERT_TRUE(tool->Create(IDD_TOOL));
    EXPECT_EQ(g_toolsAlive, 1);
    EXPECT_TRUE(tool->IsWindowVisible()) << "the template asks to be shown";
    EXPECT_EQ(dv::test::Text(*tool, 2001), "Working...");
    EXPECT_TRUE(dv::test::Click(*tool, IDCANCEL)); // OnCancel destroys the window, which deletes the object
    // tool is dangling from here on, which is why the counter is asked and not the dialog.
    EXPECT_EQ(g_toolsAlive, 0);
    dv::test::ProcessEvents();

    auto* second = new CToolDlg;
    ASSERT_TRUE(second->Create(IDD_TOOL));
    // Destroying the window directly takes the same way to the deletion, without OnCancel.
    second->DestroyWindow();
    EXPECT_EQ(g_toolsAlive, 0);
}

// Colouring a control through WM_CTLCOLOR, and controls that paint themselves.
constexpr UINT IDD_PAINT = 902;
// One control for each way of drawing: 2001 is coloured by its parent, 2002 draws itself, 2003 is
// drawn by the parent and 2004 gets a picture.
const dv::DialogTemplate kPaint = {
    IDD_PAINT, "Paint", 0, 0, 160, 90, WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {dv::rc::LTEXT("Warning text", 2001, 7, 7, 80, 10),
     dv::rc::CONTROL("", 2002, WC_STATIC, SS_OWNERDRAW, 7, 25, 40, 20),
     dv::rc::CONTROL("Drawn", 2003, WC_BUTTON, BS_OWNERDRAW | WS_TABSTOP, 60, 25, 40, 20),
     dv::rc::PUSHBUTTON("Picture", 2004, 110, 25, 40, 20),
     dv::rc::DEFPUSHBUTTON("OK", IDOK, 55, 70, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kPaint)

class CBlueBox : public CStatic {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++draws;
        // FromHandle only wraps the handle it is given, so the context still belongs to the caller
        // and nothing has to be released.
        CDC* dc = CDC::FromHandle(item->hDC);
        dc->FillSolidRect(&item->rcItem, RGB(0, 0, 255));
    }
};

class CPaintDlg : public CDialog {
public:
    // The brush is a member made once, because OnCtlColor returns its handle and the caller paints
    // with it after the handler has ended.
    CPaintDlg() : CDialog(IDD_PAINT) { m_yellow.CreateSolidBrush(RGB(255, 255, 0)); }
    CBlueBox m_box;
    int buttonDraws = 0;
    UINT lastState = 0;
    CBitmap m_picture;

protected:
    // Ties m_box to the control the template made, so that 2002 draws through CBlueBox::DrawItem.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 2002, m_box); }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
    {
        // The base class goes first: it may set colours of its own, which the lines below then
        // replace for 2001. Other controls keep the brush it returns.
        HBRUSH hbr = CDialog::OnCtlColor(dc, wnd, ctlColor);
        if (wnd->GetDlgCtrlID() == 2001 && ctlColor == CTLCOLOR_STATIC) {
            dc->SetTextColor(RGB(255, 0, 0));
            return m_yellow;
        }
        return hbr;
    }
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item)
    {
        // Only 2003 is drawn here. The base class gets the others, which leaves 2002 to its own
        // DrawItem.
        if (id != 2003) {
            CDialog::OnDrawItem(id, item);
            return;
        }
        ++buttonDraws;
        lastState = item->itemState;
        CDC dc;
        dc.Attach(item->hDC);
        dc.FillSolidRect(&item->rcItem, RGB(0, 128, 0));
        // The context is borrowed. Without Detach the destructor of dc would delete it while the
        // caller still needs it.
        dc.Detach();
    }
    CBrush m_yellow;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST(Window, CtlColorOwnerDrawingAndBitmapButtons)
{
    dv::ModalScripts scripts;
    CPaintDlg dlg;
    // DoModal doesn't return until the dialog ends, so the checks are queued here first and run
    // while it is open. d is the same dialog as dlg, which gives access to the members of the
    // derived class.
    scripts.Add([&](CDialog& d) {
        // A 12 x 8 picture on push button 2004.
        CClientDC screen(&d);
        // Kept in the dialog, as the button is given only a handle and the bitmap must outlive
        // this function.
        dlg.m_picture.CreateCompatibleBitmap(&screen, 12, 8);
        static_cast<CButton*>(d.GetDlgItem(2004))->SetBitmap(dlg.m_picture);
        auto* pictureButton = qobject_cast<QPushButton*>(dv::test::Control(d, 2004));
        EXPECT_EQ(pictureButton->iconSize(), QSize(12, 8));
        EXPECT_EQ(pictureButton->text(), "Picture") << "a button without BS_BITMAP keeps its text beside the picture";

        // Rendering makes the controls paint, so it comes before the checks on the draw counters.
        // A control's geometry is relative to the dialog and can serve as pixel positions in the
        // picture.
        QImage picture = dv::RenderWindow(&d);
        dv::SavePng(&d, dv::uitest::OutputPath("paint_dialog.png"));
        QRect label = dv::test::Control(d, 2001)->geometry();
        bool red = false, yellow = false;
        // Where the letters fall depends on the font, so the whole label is searched for one pixel
        // of each exact colour.
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                QColor c(picture.pixel(x, y));
                red = red || c == QColor(255, 0, 0);
                yellow = yellow || c == QColor(255, 255, 0);
            }
        }
        EXPECT_TRUE(red) << "the static's text takes the colour its parent chose";
        EXPECT_TRUE(yellow) << "and the background the brush";
        QRect box = dv::test::Control(d, 2002)->geometry();
        EXPECT_EQ(QColor(picture.pixel(box.center())), QColor(0, 0, 255)) << "the subclassed static drew itself";
        EXPECT_GT(dlg.m_box.draws, 0);
        QRect button = dv::test::Control(d, 2003)->geometry();
        EXPECT_EQ(QColor(picture.pixel(button.center())), QColor(0, 128, 0)) << "the parent drew the owner-drawn button";
        EXPECT_GT(dlg.buttonDraws, 0);
        EXPECT_EQ(dlg.lastState & ODS_DISABLED, 0u);
        d.GetDlgItem(2003)->EnableWindow(FALSE);
        // lastState holds the state from the latest draw, so the button has to be painted again
        // after it is disabled.
        dv::RenderWindow(&d);
        EXPECT_NE(dlg.lastState & ODS_DISABLED, 0u);
        // Ends the dialog; without it DoModal would go on waiting.
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// A button that handles its own click (reflected notification).
class CCountingButton : public CButton {
public:
    int clicks = 0;

protected:
    afx_msg void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

// The reflected entry catches the click the button would send its parent and handles it in the
// button itself.
BEGIN_MESSAGE_MAP(CCountingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CCountingButton::OnClicked)
END_MESSAGE_MAP()

class CHost : public CWnd {
public:
    int parentClicks = 0;

protected:
    afx_msg void OnButton() { ++parentClicks; }
    DECLARE_MESSAGE_MAP()
};

// Both buttons are mapped, so a click on 3001 that did get through would be counted too.
BEGIN_MESSAGE_MAP(CHost, CWnd)
    ON_BN_CLICKED(3001, &CHost::OnButton)
    ON_BN_CLICKED(3002, &CHost::OnButton)
END_MESSAGE_MAP()

TEST(Window, NotificationsReflectedToTheControlDoNotReachTheParent)
{
    CHost host;
    ASSERT_TRUE(host.CreateEx(0, "Plain", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CCountingButton counting;
    CButton plain;
    ASSERT_TRUE(counting.Create("A", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 60, 30), &host, 3001));
    ASSERT_TRUE(plain.Create("B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(70, 5, 120, 30), &host, 3002));
    EXPECT_TRUE(dv::test::Click(host, 3001));
    EXPECT_TRUE(dv::test::Click(host, 3002));
    EXPECT_EQ(counting.clicks, 1);
    // The one click is that of 3002, the plain button; the click on 3001 stopped at the control.
    EXPECT_EQ(host.parentClicks, 1);
    host.DestroyWindow();
}

TEST(Window, ClientContextDrawingShowsAtTheNextRepaint)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(255, 255, 255))), "", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 60, 40), nullptr, 0));
    {
        // The inner block ends the context before the window is rendered, so the pixel has to
        // outlast the context it was drawn with.
        CClientDC dc(&wnd);
        // White already, although nothing has been drawn yet: the background brush of the class is
        // there from the start.
        EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 255, 255));
        dc.SetPixel(10, 10, RGB(255, 0, 0));
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    }
    QImage picture = dv::RenderWindow(&wnd);
    EXPECT_EQ(QColor(picture.pixel(10, 10)), QColor(255, 0, 0));
    wnd.DestroyWindow();
}

// A dialog without caption that lives inside another window, as a panel.
constexpr UINT IDD_PANEL = 903;
// The position and size are in dialog units, relative to the parent because of WS_CHILD.
const dv::DialogTemplate kPanel = {IDD_PANEL, "", 20, 16, 100, 50, WS_CHILD | WS_VISIBLE, "MS Sans Serif", 8,
                                   {dv::rc::LTEXT("fc(Hz)", 1080, 4, 4, 40, 8), dv::rc::EDITTEXT(1069, 48, 2, 40, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kPanel)

TEST(Window, ChildDialogsSitInsideTheirParent)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Plain", "Frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CDialog panel;
    ASSERT_TRUE(panel.Create(IDD_PANEL, &frame));
    EXPECT_TRUE(frame.IsChild(&panel));
    EXPECT_EQ(panel.GetParent(), &frame);
    EXPECT_TRUE(panel.IsWindowVisible());
    CRect r;
    panel.GetWindowRect(&r);
    frame.ScreenToClient(&r);
    // The numbers fit a base unit of 6 x 13 pixels: x is 20 * 6 / 4 = 30, y is 16 * 13 / 8 = 26,
    // the width is 100 * 6 / 4 = 150 and the height 50 * 13 / 8 = 81.25, cut to 81. That gives the
    // edges 180 and 107.
    EXPECT_EQ(r, CRect(30, 26, 180, 107)); // 20, 16, 100 x 50 dialog units
    EXPECT_TRUE(dv::test::SetText(panel, 1069, "10k"));
    frame.DestroyWindow();
    EXPECT_EQ(panel.m_hWnd, nullptr);
}

// A window that keeps a minimum size while the user sizes it.
class CSizedWindow : public CWnd {
public:
    int sizing = 0;

protected:
    afx_msg void OnSizing(UINT side, LPRECT rect)
    {
        ++sizing;
        // The rectangle is changed in place and the caller takes it as the new size. Left and top
        // stay, so 100 x 60 grows to 250 x 120 at the same corner.
        if (rect->right - rect->left < 250) rect->right = rect->left + 250;
        if (rect->bottom - rect->top < 120) rect->bottom = rect->top + 120;
        CWnd::OnSizing(side, rect);
    }
    // Sets the upper limit only; the other fields keep the values they came with.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) { info->ptMaxTrackSize = CPoint(800, 600); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSizedWindow, CWnd)
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

TEST(Window, SizingByTheUserGoesThroughWmSizing)
{
    CSizedWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "Plain", "Sized", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    EXPECT_EQ(wnd.sizing, 0) << "sizes the program sets are not the user's";
    // A size set through MoveWindow must not raise WM_SIZING, or the minimum would bind the
    // program as well as the user.
    wnd.MoveWindow(0, 0, 320, 220);
    EXPECT_EQ(wnd.sizing, 0);
    // The window system resizes the window, as when a frame edge is dragged.
    dv::QtWidget(&wnd)->resize(100, 60);
    EXPECT_GE(wnd.sizing, 1);
    CRect r;
    wnd.GetWindowRect(&r);
    // The widget was asked for 100 x 60; the handler's minimum has replaced both numbers.
    EXPECT_EQ(r.Width(), 250);
    EXPECT_EQ(r.Height(), 120);
    // At most 800 and not exactly that, since the limit covers the whole window and Qt's maximum
    // leaves out the frame.
    EXPECT_LE(dv::QtWidget(&wnd)->maximumWidth(), 800) << "WM_GETMINMAXINFO limits the size";
    wnd.DestroyWindow();
}

} // namespace

namespace {

// A top-level window shows whole inside the work area (here 1366 x 768 less a 40 px panel below):
// one placed reaching past an edge moves in by as little as it takes and keeps its size; one
// larger than the work area stands at its top left corner; one inside stays where it was put.
TEST(Window, ATopLevelWindowOpensWholeInsideTheWorkArea)
{
    dv::HeadlessScreen screen;
    screen.workArea = CRect(0, 0, 1366, 728);
    // Puts the test's screen in place for the life of scope. It is declared after screen and so
    // ends before it.
    dv::ScreenScope scope(&screen);
    // The first case ends at 800, 72 past 728, so its top goes from 600 to 528. The second is 134
    // too far right, 1500 against 1366, and 30 too high: its left becomes 1066, its top 0 and its
    // bottom 200. The larger one keeps its 1500 x 900.
    const struct {
        const char* name;
        CRect placed, shown;
    } cases[] = {
        {"reaching below", CRect(900, 600, 1300, 800), CRect(900, 528, 1300, 728)},
        {"reaching past the right and the top", CRect(1200, -30, 1500, 170), CRect(1066, 0, 1366, 200)},
        {"larger", CRect(-50, -50, 1450, 850), CRect(0, 0, 1500, 900)},
        {"inside", CRect(100, 100, 400, 300), CRect(100, 100, 400, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd window;
        // Made small and hidden, so that MoveWindow sets the rectangle under test before the
        // window is first shown.
        ASSERT_TRUE(
            window.CreateEx(0, "Plain", "Window", WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(0, 0, 10, 10), nullptr, 0));
        window.MoveWindow(&c.placed);
        window.ShowWindow(SW_SHOW);
        // Events queued by showing the window are handled before its rectangle is read, so the
        // check sees where it came to rest.
        dv::test::ProcessEvents();
        QCoreApplication::processEvents();
        CRect r;
        window.GetWindowRect(&r);
        EXPECT_EQ(r, c.shown);
        window.DestroyWindow();
    }
}

} // namespace
