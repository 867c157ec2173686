#include "platform/ui/EventPath.h"
#include "platform/base/FrameworkIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndInternal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimerEvent>
#include <QWheelEvent>

#include <vector>

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

namespace {

dv::ApplicationHooks* g_hooks = nullptr;
// Idle time: the count of the next OnIdle, and whether idle time runs until the next input.
LONG g_idleCount = 0;
bool g_idleWanted = true;
bool g_inIdle = false;
// The message on the road, for TranslateAccelerator: its modifiers and the character typed.
Qt::KeyboardModifiers g_modifiers;
QString g_typed;

bool IsInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

UINT MouseMessage(QEvent::Type t, Qt::MouseButton b)
{
    switch (t) {
    case QEvent::MouseButtonPress:
        return b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease:
        return b == Qt::RightButton ? WM_RBUTTONUP : b == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick:
        return b == Qt::RightButton ? WM_RBUTTONDBLCLK : b == Qt::MiddleButton ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    default: return WM_MOUSEMOVE;
    }
}

// The key event being delivered now and the message the road built for it (valid false: the
// event stands for no message), so that the window receives the message its
// PreTranslateMessage saw.
const QEvent* g_roadEvent = nullptr;
bool g_roadValid = false;
MSG g_roadMsg;

// The message a Qt input event stands for, addressed to target; false for none.
bool MakeMsg(QWidget* receiver, QEvent* e, CWnd* target, MSG& msg)
{
    QWidget* targetWidget = dv::detail::WidgetOf(target);
    msg.hwnd = target->m_hWnd;
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto* ke = static_cast<QKeyEvent*>(e);
        g_modifiers = ke->modifiers();
        g_typed = ke->text();
        if (!dv::detail::MakeKeyMessage(*ke, target->m_hWnd, msg)) return false;
        QPoint cursor = targetWidget ? targetWidget->mapToGlobal(QPoint(0, 0)) : QPoint();
        msg.pt = CPoint(cursor.x(), cursor.y());
        return true;
    }
    QPoint global, local;
    if (e->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        msg.message = WM_MOUSEWHEEL;
        global = we->globalPosition().toPoint();
        auto delta = static_cast<short>(we->angleDelta().y());
        msg.wParam = MAKEWPARAM(dv::detail::KeyState(we->buttons(), we->modifiers()), static_cast<WORD>(delta));
        msg.lParam = MAKELPARAM(static_cast<DWORD>(global.x()), static_cast<DWORD>(global.y()));
        g_modifiers = we->modifiers();
    } else {
        auto* me = static_cast<QMouseEvent*>(e);
        msg.message = MouseMessage(e->type(), me->button());
        global = receiver->mapToGlobal(me->position().toPoint());
        QWidget* client = dv::detail::ClientWidgetOf(target);
        local = client ? client->mapFromGlobal(global) : global;
        msg.wParam = dv::detail::KeyState(me->buttons(), me->modifiers());
        msg.lParam = MAKELPARAM(static_cast<DWORD>(local.x()), static_cast<DWORD>(local.y()));
        g_modifiers = me->modifiers();
    }
    g_typed.clear();
    msg.pt = CPoint(global.x(), global.y());
    return true;
}

// The help key that no window and no accelerator took: the command ID_HELP for the window with
// the focus, then for its parents up to its top-level window, until one of them has a topic (a
// frame passes it on to its active view and document first); in a dialog that has none, its Help
// button. F1 with Shift, Ctrl or Alt is not the help key.
bool AskForHelp(CWnd* target)
{
    if (g_modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    CWnd* top = nullptr;
    for (CWnd* p = target; p; p = p->GetParent()) {
        if (p->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr)) return true;
        top = p;
        QWidget* w = dv::detail::WidgetOf(p);
        if (!w || w->isWindow()) break;
    }
    // A dialog without an answer of its own gives the key to its Help button, as a click.
    if (!dynamic_cast<CDialog*>(top)) return false;
    for (QPushButton* button : dv::detail::WidgetOf(top)->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled()) continue;
        if (button->text().remove(QLatin1Char('&')).trimmed().compare(QLatin1String("Help"), Qt::CaseInsensitive) != 0)
            continue;
        button->click();
        return true;
    }
    return false;
}

// Offers the message to the windows, the application and the frame's accelerators; true when
// one of them took it.
bool Offer(QWidget* receiver, QEvent* e)
{
    CWnd* target = dv::detail::NearestWnd(receiver);
    if (!target) return false;
    MSG msg;
    const bool isKey = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
    const bool made = MakeMsg(receiver, e, target, msg);
    if (isKey) {
        g_roadEvent = e;
        g_roadValid = made;
        g_roadMsg = msg;
    }
    if (!made) return false;
    for (CWnd* p = target; p; p = p->GetParent()) {
        if (p->PreTranslateMessage(&msg)) return true;
        QWidget* w = dv::detail::WidgetOf(p);
        if (!w || w->isWindow()) break;
    }
    if (g_hooks && g_hooks->PreTranslateMessage(&msg)) return true;
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    // The frame that holds the focus: the top-level window of the key's target. A modeless dialog
    // is a top-level window of its own, so a frame's keys never act inside one.
    QWidget* top = receiver->window();
    dv::detail::WndLink* frame = dv::detail::LinkOf(top);
    if (frame && frame->accelerators && frame->wnd &&
        TranslateAccelerator(frame->wnd->m_hWnd, frame->accelerators, &msg) != 0)
        return true;
    return msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && AskForHelp(target);
}

// Alt and a letter that the window with the focus did not take, in a window of the program
// without a menu of its own (a floating window beside the main window: a modeless dialog, a tool
// window), opens the main window's menu of that mnemonic, as the same letter does in the main
// window: the menus are reached alike from the keyboard and with the mouse whichever of the
// program's windows is active. Not while a modal dialog or a popup is open.
bool OpenMainMenuFromFloatingWindow(QWidget* receiver, const QKeyEvent* ke)
{
    if (ke->modifiers() != Qt::AltModifier || ke->isAutoRepeat()) return false;
    const int key = ke->key();
    if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))) return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    QWidget* top = receiver->window();
    CWnd* mainWnd = AfxGetMainWnd();
    QWidget* main = mainWnd ? dv::detail::WidgetOf(mainWnd) : nullptr;
    if (!main || top == main || !dv::detail::LinkOf(top) || top->findChild<QMenuBar*>()) return false;
    if (!main->isVisible() || !main->isEnabled()) return false;
    auto* bar = main->findChild<QMenuBar*>();
    if (!bar) return false;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)));
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || !action->isEnabled() || !action->menu()) continue;
        if (QKeySequence::mnemonic(action->text()) != wanted) continue;
        main->raise();
        main->activateWindow();
        bar->setActiveAction(action);
        return true;
    }
    return false;
}

// A message posted to a window is offered to the application object before the window gets it,
// in every loop, modal ones too: a message another program hands over reaches the application
// whatever dialog is open. Only the application sees it; the windows' own PreTranslateMessage
// handlers are written for input.
bool OfferPosted(QObject* receiver, QEvent* e)
{
    if (!g_hooks || !receiver->isWidgetType()) return false;
    CWnd* target = dv::detail::NearestWnd(static_cast<QWidget*>(receiver));
    if (!target) return false;
    auto* pm = static_cast<dv::detail::PostedMessage*>(e);
    MSG msg;
    msg.hwnd = target->m_hWnd;
    msg.message = pm->message;
    msg.wParam = pm->wParam;
    msg.lParam = pm->lParam;
    return g_hooks->PreTranslateMessage(&msg) != FALSE;
}

// X11's modifier bits in a key event's state: Lock is Caps Lock, Mod2 is where every current
// keymap puts Num Lock.
constexpr unsigned kX11LockMask = 0x02;
constexpr unsigned kX11Mod2Mask = 0x10;

void NoteLockKeys(const QKeyEvent* ke)
{
    if (ke->isAutoRepeat()) return;
    std::optional<unsigned> state;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) state = ke->nativeModifiers();
    dv::NoteLockKeys(dv::detail::VirtualKey(ke->key()), state);
}

// What starts idle time again from its first pass: every message but those that come by
// themselves while nothing happens (painting, Qt's own timers such as a caret's blink). Input, a
// window's timer, a posted message, a window gaining or losing activation, a window going.
bool RestartsIdle(QObject* receiver, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Timer: {
        auto* w = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
        dv::detail::WndLink* link = w ? dv::detail::LinkOf(w) : nullptr;
        return link && link->timers.count(static_cast<QTimerEvent*>(e)->timerId()) > 0;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange: return true;
    case QEvent::DeferredDelete: return receiver->isWidgetType();
    default: return e->type() == dv::detail::PostedMessage::Kind();
    }
}

void StartIdleAgain()
{
    g_idleCount = 0;
    g_idleWanted = true;
}

// One message taken from the queue at a time: a key that a control hands on to another widget
// inside its own handling is not offered again.
int g_offering = 0;

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv)
    {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
            QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [] { RunIdle(); });
    }

    bool notify(QObject* receiver, QEvent* e) override
    {
        if (RestartsIdle(receiver, e)) StartIdleAgain();
        if (e->type() == dv::detail::PostedMessage::Kind() && OfferPosted(receiver, e)) return true;
        if (g_offering > 0 || !IsInput(e->type()) || !receiver->isWidgetType()) return QApplication::notify(receiver, e);
        ++g_offering;
        struct Leave {
            ~Leave()
            {
                --g_offering;
                g_roadEvent = nullptr;
            }
        } leave;
        StartIdleAgain();
        if (e->type() == QEvent::KeyPress) NoteLockKeys(static_cast<QKeyEvent*>(e));
        if (Offer(static_cast<QWidget*>(receiver), e)) return true;
        const bool delivered = QApplication::notify(receiver, e);
        if (e->type() == QEvent::KeyPress && !e->isAccepted() &&
            OpenMainMenuFromFloatingWindow(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(e)))
            return true;
        return delivered;
    }

private:
    // The queue is empty and the loop is about to wait: one OnIdle; when it wants more, the loop
    // is woken at once and comes back here unless input arrived meanwhile.
    static void RunIdle()
    {
        if (!g_hooks || !g_idleWanted || g_inIdle) return;
        g_inIdle = true;
        BOOL more = g_hooks->OnIdle(g_idleCount++);
        g_inIdle = false;
        if (!more) {
            g_idleWanted = false;
        } else if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
            d->wakeUp();
        }
    }
};

} // namespace

void dv::NoteLockKeys(UINT virtualKey, const std::optional<unsigned>& platformState)
{
    if (platformState) {
        SetLockKeyOn(VK_CAPITAL, (*platformState & kX11LockMask) != 0);
        SetLockKeyOn(VK_NUMLOCK, (*platformState & kX11Mod2Mask) != 0);
    }
    if (virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL)
        SetLockKeyOn(virtualKey, !LockKeyOn(virtualKey));
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0) return nullptr;
    auto* table = new AcceleratorTable;
    table->entries.assign(entries, entries + count);
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    delete table;
    return table != nullptr;
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG* msg)
{
    if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
    CWnd* target = CWnd::FromHandle(window);
    if (!target) return 0;
    const bool shift = g_modifiers & Qt::ShiftModifier, control = g_modifiers & Qt::ControlModifier,
               alt = g_modifiers & Qt::AltModifier;
    for (const ACCEL& a : table->entries) {
        bool match;
        if (a.fVirt & FVIRTKEY) {
            match = a.key == msg->wParam && ((a.fVirt & FSHIFT) != 0) == shift &&
                    ((a.fVirt & FCONTROL) != 0) == control && ((a.fVirt & FALT) != 0) == alt;
        } else {
            // A character entry matches the character typed, whatever Shift made of it.
            match = g_typed.size() == 1 && g_typed[0].unicode() == a.key && ((a.fVirt & FALT) != 0) == alt;
        }
        if (!match) continue;
        target->SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

namespace dv {

BOOL ApplicationHooks::PreTranslateMessage(MSG*) { return FALSE; }
BOOL ApplicationHooks::OnIdle(LONG) { return FALSE; }

void RestartIdle() { StartIdleAgain(); }

ApplicationHooks* SetApplicationHooks(ApplicationHooks* hooks)
{
    ApplicationHooks* previous = g_hooks;
    g_hooks = hooks;
    g_idleCount = 0;
    g_idleWanted = true;
    return previous;
}

void SetFrameAccelerators(CWnd* frame, HACCEL table)
{
    if (detail::WndLink* link = detail::LinkOf(frame)) link->accelerators = table;
}

namespace detail {

// F10, the key of the menu bar.
constexpr UINT kVkF10 = VK_F1 + 9;

bool MakeKeyMessage(const QKeyEvent& e, HWND hwnd, MSG& msg)
{
    const bool down = e.type() == QEvent::KeyPress;
    // A held key repeats its press only: the release Qt adds to each repeat stands for nothing.
    if (!down && e.isAutoRepeat()) return false;
    const UINT vk = VirtualKey(e.key());
    const bool alt = (e.modifiers() & Qt::AltModifier) || vk == VK_MENU;
    // Keys pressed with Alt, and F10 (the menu bar's key), are the system's keys.
    const bool system = alt || vk == kVkF10;
    msg.hwnd = hwnd;
    msg.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg.wParam = vk;
    // Repeat count 1 in bits 0-15; bit 29 Alt held; bit 30 the key was already down (a repeat, or
    // any release); bit 31 the key is being released.
    DWORD flags = 1;
    if (alt) flags |= 1u << 29;
    if (!down || e.isAutoRepeat()) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;
    msg.lParam = static_cast<LPARAM>(flags);
    return true;
}

bool KeyMessageFor(const QKeyEvent& e, HWND hwnd, MSG& msg)
{
    if (&e != g_roadEvent) return MakeKeyMessage(e, hwnd, msg);
    if (g_roadValid) msg = g_roadMsg;
    return g_roadValid;
}

std::unique_ptr<QApplication> NewApplication(int& argc, char** argv) { return std::make_unique<Application>(argc, argv); }

} // namespace detail
} // namespace dv
