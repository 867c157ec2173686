// The translation of Qt's events into window messages.
#include "platform/ui/Wnd.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DcInternal.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WindowRect.h"
#include "platform/ui/WndInternal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>

namespace dv::detail {

// Builds the MK_ mask from the state the event carries: the left button held with Shift gives
// MK_LBUTTON | MK_SHIFT. Qt leaves the button just released out of buttons(), so a WM_LBUTTONUP
// carries no MK_LBUTTON.
UINT KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Letters, digits and F1 to F12 are contiguous in both numberings, so an offset converts them:
// Key_F5 is four past Key_F1 and gives VK_F1 + 4. Qt names a letter key the same with or without
// Shift, so letters always give the capital's code.
UINT VirtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab; here both are the Tab key, and Shift
    // has to be read from the key state.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return 0;
    }
}

namespace {

// The events that belong to the client area. ClientFilter and HandleQtEvent both ask this, so that
// with an inset client widget such an event is taken from that widget and not from the outer one
// as well.
bool IsClientEvent(QEvent::Type t)
{
    switch (t) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// Sends the painting and mouse events of a window's client widget to the window.
class ClientFilter : public QObject {
public:
    explicit ClientFilter(WndLink& link) : m_link(link) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // False lets the event go on to the client widget. Once that widget is gone, Client()
        // falls back to the outer widget and nothing watched here matches.
        if (watched != m_link.Client() || !IsClientEvent(e->type())) return false;
        return HandleQtEvent(m_link, e, true);
    }

private:
    // The link owns this filter through clientFilter, so the reference stays valid as long as the
    // filter exists.
    WndLink& m_link;
};

} // namespace

// Can be called repeatedly: the filter of the former client is taken off before it is deleted, and
// link.client, a QPointer, is null by then if that widget has already died.
void SetClientWidget(WndLink& link, QWidget* client)
{
    if (link.clientFilter && link.client) link.client->removeEventFilter(link.clientFilter.get());
    link.clientFilter.reset();
    // The outer widget is stored as null. Client() still answers it, and HandleQtEvent, which
    // drops client events of the outer widget when link.client is set, goes on accepting them.
    link.client = client == link.widget ? nullptr : client;
    // The kept picture shows the former client's area, so it is dropped with it.
    link.backing = QImage();
    if (link.client) {
        link.clientFilter = std::make_unique<ClientFilter>(link);
        link.client->installEventFilter(link.clientFilter.get());
    }
}

// DvWidget::event calls this for the outer widget before Qt's own handling, and ClientFilter calls
// it for an inset client. True ends the event there; false lets the Qt class handle it too, which
// is why size, move, show and focus events answer false even after their message was delivered.
bool HandleQtEvent(WndLink& link, QEvent* e, bool fromClient)
{
    if (link.detached || !link.wnd) return false;
    // The outer widget's own area (around an inset client widget) is Qt's.
    if (IsClientEvent(e->type()) && link.client && !fromClient) return false;
    CWnd* wnd = link.wnd;
    QWidget* w = fromClient ? link.Client() : link.widget;
    if (!fromClient) NoteWindowEvent(link, e->type());
    switch (e->type()) {
    case QEvent::Paint: return HandlePaint(link, static_cast<QPaintEvent*>(e));
    case QEvent::Resize: {
        // A size set by the program equals expectedSize and raises no WM_SIZING. Child windows,
        // hidden windows and windows without a map entry for it skip this step as well.
        if (w->isWindow() && w->isVisible() && w->size() != link.expectedSize && wnd->HasMapEntry(WM_SIZING)) {
            // A size the program did not ask for: the user is sizing the window. The window may
            // change the proposed rectangle, as it does while a frame edge is dragged.
            CRect proposed;
            wnd->GetWindowRect(&proposed);
            // The handler edits proposed in place through lParam; this copy shows afterwards
            // whether it did.
            CRect asked = proposed;
            Deliver(wnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
            bool changed = proposed.left != asked.left || proposed.top != asked.top ||
                           proposed.right != asked.right || proposed.bottom != asked.bottom;
            if (changed) {
                // The size the handler turned down gets no WM_SIZE and is not remembered as
                // expected.
                wnd->MoveWindow(&proposed, TRUE);
                return false;
            }
            // The accepted size becomes the expected one, so another resize event at the same size
            // does not ask again.
            link.expectedSize = w->size();
        }
        UINT type = w->isWindow() && w->isMaximized() ? SIZE_MAXIMIZED
                    : w->isWindow() && w->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        QWidget* client = link.Client();
        // The sizes are those of the client widget, width in the low word and height in the high
        // word: 640 by 480 gives 0x01E00280.
        Deliver(wnd, WM_SIZE, type,
                MAKELPARAM(static_cast<DWORD>(client->width()), static_cast<DWORD>(client->height())));
        return false;
    }
    case QEvent::Move: {
        // For a top-level window pos() would include the frame, while geometry() starts at the
        // area inside it, which is the origin WM_MOVE reports. A child gives its position in its
        // parent.
        QPoint p = w->isWindow() ? w->geometry().topLeft() : w->pos();
        Deliver(wnd, WM_MOVE, 0, MAKELPARAM(static_cast<DWORD>(p.x()), static_cast<DWORD>(p.y())));
        return false;
    }
    case QEvent::Show:
    case QEvent::Hide: {
        bool shown = e->type() == QEvent::Show;
        if (shown && w->isWindow() && wnd->HasMapEntry(WM_GETMINMAXINFO)) {
            // The smallest and largest sizes the window accepts, in window (frame) units.
            MINMAXINFO info;
            CRect screen = dv::Screen().ScreenRect();
            info.ptMaxSize = CPoint(screen.Width(), screen.Height());
            info.ptMinTrackSize = CPoint(GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN));
            info.ptMaxTrackSize = CPoint(screen.Width() * 2, screen.Height() * 2);
            MINMAXINFO asked = info;
            Deliver(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            // The limits in MINMAXINFO include the frame, but Qt's minimum and maximum sizes do
            // not. With a frame of 16 by 39, a least size of 400 by 300 becomes 384 by 261.
            QSize frame = w->frameGeometry().size() - w->size();
            // A limit the handler left alone is not applied, so the widget keeps the limits it
            // already has.
            if (info.ptMinTrackSize.x != asked.ptMinTrackSize.x || info.ptMinTrackSize.y != asked.ptMinTrackSize.y)
                w->setMinimumSize(std::max(0, static_cast<int>(info.ptMinTrackSize.x) - frame.width()),
                                  std::max(0, static_cast<int>(info.ptMinTrackSize.y) - frame.height()));
            if (info.ptMaxTrackSize.x != asked.ptMaxTrackSize.x || info.ptMaxTrackSize.y != asked.ptMaxTrackSize.y)
                w->setMaximumSize(std::max(1, static_cast<int>(info.ptMaxTrackSize.x) - frame.width()),
                                  std::max(1, static_cast<int>(info.ptMaxTrackSize.y) - frame.height()));
        }
        // A window shown or hidden by Qt (a modal dialog, a menu) keeps its style in step; a
        // child keeps its own flag when only its parent is hidden.
        if (w->isWindow()) link.style = shown ? (link.style | WS_VISIBLE) : (link.style & ~WS_VISIBLE);
        // Sent after the style is updated, so a handler that reads the style finds WS_VISIBLE
        // already in step.
        Deliver(wnd, WM_SHOWWINDOW, shown ? TRUE : FALSE, 0);
        return false;
    }
    case QEvent::WindowStateChange: {
        // A top-level window minimised or brought back from it hears so as the window system tells
        // it: WM_SIZE with SIZE_MINIMIZED, then SIZE_RESTORED (or SIZE_MAXIMIZED). The client
        // keeps its size meanwhile, and so do the sizes given.
        if (!w->isWindow()) return false;
        const bool minimised = w->isMinimized();
        const bool was = (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) != 0;
        // Only a change into or out of the minimised state goes on. Maximising a normal window
        // leaves both flags false and is reported by the Resize branch instead.
        if (minimised == was) return false;
        const UINT type = minimised ? SIZE_MINIMIZED : w->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        QWidget* client = link.Client();
        Deliver(wnd, WM_SIZE, type,
                MAKELPARAM(static_cast<DWORD>(client->width()), static_cast<DWORD>(client->height())));
        return false;
    }
    case QEvent::EnabledChange: Deliver(wnd, WM_ENABLE, w->isEnabled() ? TRUE : FALSE, 0); return false;
    case QEvent::Close:
        // The event is ignored whatever the handler does, so Qt does not close the window by
        // itself; closing it is left to the handling of WM_CLOSE.
        Deliver(wnd, WM_CLOSE, 0, 0);
        e->ignore();
        return true;
    case QEvent::Timer: {
        auto it = link.timers.find(static_cast<QTimerEvent*>(e)->timerId());
        // Qt widgets run timers of their own; an id not in the map is left to the Qt class.
        if (it == link.timers.end()) return false;
        Deliver(wnd, WM_TIMER, it->second, 0);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // A disabled window, or one inside a disabled window, takes no mouse input.
        if (!w->isEnabled()) return true;
        auto* me = static_cast<QMouseEvent*>(e);
        UINT message = 0;
        Qt::MouseButton b = me->button();
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            message = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
            break;
        case QEvent::MouseButtonRelease:
            message = b == Qt::RightButton ? WM_RBUTTONUP : b == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
            break;
        case QEvent::MouseButtonDblClick:
            message = b == Qt::RightButton ? WM_RBUTTONDBLCLK : b == Qt::MiddleButton ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
            break;
        default: message = WM_MOUSEMOVE; break;
        }
        bool press = e->type() == QEvent::MouseButtonPress, dbl = e->type() == QEvent::MouseButtonDblClick;
        // Comes before the map check below, so the parent is notified even when the control has no
        // handler for the mouse message. It is sent on the press, not on the release.
        if ((press || dbl) && b == Qt::LeftButton) {
            if (UINT code = BehaviourOf(link).ClickNotification(link, dbl)) NotifyParent(w, code);
        }
        // Without a handler the event stays with Qt, so the widget keeps its native mouse
        // behaviour.
        if (!wnd->HasMapEntry(message)) return false;
        QPoint p = me->position().toPoint();
        return Deliver(wnd, message, KeyState(me->buttons(), me->modifiers()),
                       MAKELPARAM(static_cast<DWORD>(p.x()), static_cast<DWORD>(p.y())));
    }
    case QEvent::Wheel: {
        if (!wnd->HasMapEntry(WM_MOUSEWHEEL)) return false;
        auto* we = static_cast<QWheelEvent*>(e);
        // Wheel messages carry screen coordinates, unlike the button and move messages above,
        // which use client coordinates.
        QPoint g = we->globalPosition().toPoint();
        UINT flags = KeyState(we->buttons(), we->modifiers());
        // The signed delta travels in the high word: one notch towards the user is -120, stored as
        // 0xFF88, and a handler reads it back as a short.
        auto delta = static_cast<short>(we->angleDelta().y());
        return Deliver(wnd, WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)),
                       MAKELPARAM(static_cast<DWORD>(g.x()), static_cast<DWORD>(g.y())));
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The message PreTranslateMessage saw on its way from the queue (EventPath.cpp), for the
        // window it is addressed to: a key a widget leaves goes on to its Qt parents, not to the
        // parent windows.
        MSG msg;
        if (!KeyMessageFor(*ke, wnd->m_hWnd, msg) || msg.hwnd != wnd->m_hWnd) return false;
        bool consumed = false;
        // A key with code 0 sends no key message, but its text can still arrive as WM_CHAR below.
        if (msg.wParam && wnd->HasMapEntry(msg.message)) consumed = Deliver(wnd, msg.message, msg.wParam, msg.lParam);
        // Only WM_KEYDOWN leads to WM_CHAR: releases and the WM_SYSKEYDOWN of Alt combinations do
        // not.
        if (msg.message == WM_KEYDOWN && !ke->text().isEmpty() && wnd->HasMapEntry(WM_CHAR)) {
            CString ch = C(ke->text());
            if (ch.GetLength() > 0)
                consumed = Deliver(wnd, WM_CHAR, static_cast<unsigned char>(ch[0]), msg.lParam) || consumed;
        }
        return consumed;
    }
    case QEvent::ContextMenu: {
        if (!wnd->HasMapEntry(WM_CONTEXTMENU)) return false;
        auto* ce = static_cast<QContextMenuEvent*>(e);
        // A menu asked for by keyboard has no mouse position; -1, -1 tells the handler so.
        QPoint g = ce->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : ce->globalPos();
        return Deliver(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd->m_hWnd),
                       MAKELPARAM(static_cast<DWORD>(g.x()), static_cast<DWORD>(g.y())));
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        bool in = e->type() == QEvent::FocusIn;
        // The window hears of the focus change before its parent does. The 0 means that the other
        // window involved is not named.
        Deliver(wnd, in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
        if (UINT code = FocusNotification(link, in)) NotifyParent(w, code);
        return false;
    }
    default:
        // The posted kind is registered at run time, so it cannot be a case label and is compared
        // here.
        if (e->type() == PostedMessage::Kind()) {
            auto* pm = static_cast<PostedMessage*>(e);
            Deliver(wnd, pm->message, pm->wParam, pm->lParam);
            return true;
        }
        return false;
    }
}

} // namespace dv::detail
