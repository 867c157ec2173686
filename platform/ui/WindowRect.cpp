// The window rectangle: one rule for every function that places a window or reads where it is.
//
// A window's rectangle is its outer rectangle, frame included: in screen coordinates for a
// top-level window and in the parent's client coordinates for a child. Qt places a top-level
// window by its client area and learns the frame only from the window system: the platform tells
// it when the window is first shown, a window manager some time after it maps the window, and
// without a window manager there is none. A rectangle given while no frame is known is therefore
// kept, and the client is sized and placed again from it when a frame arrives, so that a window
// placed at a rectangle and shown reads back that rectangle, and a rectangle saved and restored
// does not creep. Until its frame is known a window counts with the frame that the window
// manager gave the windows of its kind before (none before any): a dialog measured to be centred
// before it shows is measured frame and all, and stands where it was put once framed; a window
// centred before it shows is centred again when its own frame arrives.
//
// An MDI child sits inside a sub-window that draws its title bar and border: the sub-window's
// geometry is the child's window rectangle, the child's own widget its client side.
//
// A top-level window opens whole inside the work area of its screen: once it shows with its frame
// known, a window that reaches past the work area (placed before its frame was known, or at a
// place saved on a larger screen) is moved in, by as little as it takes.
#include "platform/ui/WindowRect.h"

#include "platform/base/Screen.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/WndInternal.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#ifdef DV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace dv::detail {

namespace {

// How long a window settles after it shows or changes state (see RectState::settleUntil).
constexpr int kSettleMs = 2000;

bool IsNormal(const QWidget* w)
{
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// What the rule keeps for a window beside its link.
struct RectState {
    QPointer<QWidget> wrapper;      // carries the rectangle (an MDI child's sub-window)
    // The outer position and size asked for while no frame was known, placed again once one is
    // (a move alone holds the position, a sizing alone the size).
    std::optional<QPoint> heldPosition;
    std::optional<QSize> heldSize;
    QMargins frame;                 // the frame the client was last placed with
    int replacements = 0;           // placings after the frame arrived, while the hold lasts
    // Until when the hold outlasts a window that stands where it should: a window manager that
    // restores a window from maximised first reports the maximised frame, then moves it.
    qint64 settleUntil = 0;
    bool restoring = false;         // back from maximised or minimised, not placed again yet
    // Until when a window just back from maximised or minimised still has the frame of that
    // state: the window manager gives it its normal frame (and may move it) some time later.
    qint64 restoredUntil = 0;
    // The frame the window had while maximised or minimised: kept by a window just back from that
    // state until the window manager gives it its normal one, and no guide to it meanwhile.
    QMargins stateFrame;
    // A window centred before its frame was known: the area it is centred on and the area it is
    // kept inside, so that it is centred again with its real frame.
    std::optional<QRect> centreOn;
    QRect centreBounds;
    // Shown and not yet seen whole inside the work area.
    bool opening = false;
    bool Held() const { return heldPosition || heldSize; }
};

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

// The frames the window manager gave windows of each kind so far: it gives every window of a
// kind the same one, so a window not framed yet will most likely get the last one seen.
int FrameKind(const WndLink& link)
{
    return ((link.style & WS_THICKFRAME) ? 1 : 0) | ((link.exStyle & WS_EX_TOOLWINDOW) ? 2 : 0);
}

// Kind -1: the last frame seen on any window, the guess for a kind not seen yet.
std::unordered_map<int, QMargins>& SeenFrames()
{
    static std::unordered_map<int, QMargins> frames;
    return frames;
}

void NoteFrame(const WndLink& link, const QWidget* w, const QMargins& frame)
{
    if (frame.isNull() || !IsNormal(w)) return;
    SeenFrames()[FrameKind(link)] = frame;
    SeenFrames()[-1] = frame;
}

#ifdef DV_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
#endif

// The frame the window manager says it would give the window, asked before the window maps
// (_NET_REQUEST_FRAME_EXTENTS): a window manager gives a window that can be sized another frame
// than one of fixed size (a sizing handle under it), so the frame of one kind is no guess for the
// other. Null where there is no answer within a tenth of a second (no X, no window manager).
QMargins AskedFrame(const WndLink& link)
{
#ifdef DV_HAVE_XCB
    QWidget* w = link.widget;
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!w || !w->isWindow() || !w->testAttribute(Qt::WA_WState_Created) || !x11 || !x11->connection()) return {};
    xcb_connection_t* c = x11->connection();
    const xcb_window_t window = static_cast<xcb_window_t>(w->winId());
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS"), extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (screens.rem <= 0 || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return {};
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = request;
    xcb_send_event(c, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    QElapsedTimer clock;
    clock.start();
    do {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        QMargins frame;
        bool answered = false;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            frame = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                             static_cast<int>(v[3]));
            answered = true;
        }
        std::free(reply);
        if (answered) return frame;
        QThread::msleep(2);
    } while (clock.elapsed() < 100);
#else
    (void)link;
#endif
    return {};
}

QMargins ExpectedFrame(const WndLink& link)
{
    const int kind = FrameKind(link);
    auto it = SeenFrames().find(kind);
    if (it == SeenFrames().end()) {
        // A kind not seen yet: the window manager is asked once, for the first window of that
        // kind that has its own window to ask about.
        static std::unordered_map<int, bool> asked;
        if (!asked[kind] && link.widget && link.widget->testAttribute(Qt::WA_WState_Created)) {
            asked[kind] = true;
            const QMargins frame = AskedFrame(link);
            if (!frame.isNull()) return SeenFrames()[kind] = frame;
        }
        it = SeenFrames().find(-1);
    }
    return it == SeenFrames().end() ? QMargins() : it->second;
}

// The frame a top-level window has, or, before the window manager has framed it, the frame it
// will most likely get: so that a window measured before it first shows (to centre it, to place
// it beside another) is measured with its frame.
QMargins FrameOrExpected(const WndLink& link, const QWidget* w)
{
    const QMargins frame = FrameMarginsOf(w);
    return frame.isNull() ? ExpectedFrame(link) : frame;
}

// Where a window of the outer size stands centred on the area, inside the bounds.
QPoint CentredIn(const QRect& area, const QSize& outer, const QRect& bounds)
{
    int x = area.left() + (area.width() - outer.width()) / 2;
    int y = area.top() + (area.height() - outer.height()) / 2;
    if (!bounds.isEmpty()) {
        x = std::max(bounds.left(), std::min(x, bounds.left() + bounds.width() - outer.width()));
        y = std::max(bounds.top(), std::min(y, bounds.top() + bounds.height() - outer.height()));
    }
    return {x, y};
}

std::unordered_map<const WndLink*, RectState>& States()
{
    static std::unordered_map<const WndLink*, RectState> states;
    return states;
}

RectState* StateOf(const WndLink& link)
{
    auto it = States().find(&link);
    return it == States().end() ? nullptr : &it->second;
}

// The widget in whose coordinates a child's rectangle counts: the parent window's client.
QWidget* ParentClientOf(const WndLink& link)
{
    CWnd* parent = link.wnd ? link.wnd->GetParent() : nullptr;
    return parent ? ClientWidgetOf(parent) : nullptr;
}

void FollowFrameSoon(WndLink& link);

// Places a top-level window's client for an outer position, an outer size or both, and the
// frame known now; what is not given stays as it is.
void PlaceTopLevel(WndLink& link, QWidget* w, std::optional<QPoint> position, std::optional<QSize> size,
                   bool following = false)
{
    const bool framed = !FrameMarginsOf(w).isNull();
    QMargins frame = FrameOrExpected(link, w);
    RectState& state = States()[&link];
    // Before its frame is known a window reads back its client size with the frame it expects as
    // its size: given back unchanged (a dialog placed at the size of its template), that size is
    // no sizing, and the frame comes around the client when it arrives.
    if (!framed && size && *size == w->size().grownBy(frame) && !state.heldSize && !following) size.reset();
    if (!following) state.centreOn.reset();
    // Just back from maximised, the window still has the frame of that state, and the window
    // manager may yet move it to where it stood before. The client is placed in the frame the
    // window manager gives a normal window of its kind, when one was seen: placed in the old
    // state's frame, it would be placed and drawn again a moment later, every child moving.
    const bool restoring = framed && Now() < state.restoredUntil;
    if (restoring && frame == state.stateFrame && !ExpectedFrame(link).isNull()) frame = ExpectedFrame(link);
    // No frame known: the window has not been shown, or its window manager has not framed it
    // yet (without one there never is a frame, and the rectangle is right as it is).
    if (!framed || (restoring && !following)) {
        // A window showing but not framed yet is placed again when its frame arrives.
        if (!framed && !following && (position || size) && w->isVisible()) FollowFrameSoon(link);
        if (position) state.heldPosition = position;
        if (size) state.heldSize = size;
        state.replacements = 0;
        if (restoring && (position || size)) {
            state.restoring = true;
            state.settleUntil = state.restoredUntil;
            if (w->isVisible()) FollowFrameSoon(link);
        }
    } else if (!following) {
        state.heldPosition.reset();
        state.heldSize.reset();
    }
    state.frame = frame;
    const QSize client = size ? QSize(std::max(0, size->width() - frame.left() - frame.right()),
                                      std::max(0, size->height() - frame.top() - frame.bottom()))
                              : w->size();
    const QPoint at = position ? *position + QPoint(frame.left(), frame.top()) : w->geometry().topLeft();
    link.expectedSize = client;
    if (HasFixedSize(link)) w->setFixedSize(client);
    w->setGeometry(QRect(at, client));
}

// A window just shown, once its frame is known (or there is none to wait for), is kept whole
// inside the work area of the screen it is on.
void KeepInsideWorkArea(WndLink& link)
{
    QWidget* w = link.widget;
    RectState* state = StateOf(link);
    if (!state || !state->opening || !w->isWindow() || !w->isVisible() || !IsNormal(w)) return;
    QMargins frame = FrameMarginsOf(w);
    // Without a window manager there is no frame to wait for.
    if (frame.isNull() && !SeenFrames().empty()) return;
    state->opening = false;
    const QSize outerSize = state->heldSize ? *state->heldSize : w->size().grownBy(frame);
    const QPoint at = state->heldPosition ? *state->heldPosition : w->geometry().topLeft() - QPoint(frame.left(), frame.top());
    const QRect outer(at, outerSize);
    const QPoint centre = outer.center();
    const CRect work = dv::Screen().WorkAreaAt(POINT{centre.x(), centre.y()});
    const QPoint inside = InsideArea(outer, QRect(work.left, work.top, work.Width(), work.Height()));
    if (inside == at) return;
    // A window still held to a place is held to the one inside.
    if (state->heldPosition) state->heldPosition = inside;
    PlaceTopLevel(link, w, inside, state->heldSize, state->Held());
}

// Once a frame is known, or when the window comes back from maximised, the window is placed
// again until its outer rectangle is the one held (a window manager restoring a window puts it
// back where it first mapped it, and may do so after the window heard of its new state); a few
// times at most, so that a window manager that insists on its own place is not fought. A change
// of the window's rectangle with the frame as it was is someone else's (a person sizing the
// window): the hold ends there.
void FollowFrame(WndLink& link)
{
    QWidget* w = link.widget;
    RectState* state = StateOf(link);
    if (!state || !state->Held() || !w->isWindow() || !w->isVisible() || !IsNormal(w)) return;
    const QMargins frame = FrameMarginsOf(w);
    if (frame.isNull()) return;
    // Centred before the frame was known: centred again with the frame the window got.
    if (state->centreOn) {
        const QSize outerSize = state->heldSize ? *state->heldSize : w->size().grownBy(frame);
        state->heldPosition = CentredIn(*state->centreOn, outerSize, state->centreBounds);
        state->centreOn.reset();
    }
    KeepInsideWorkArea(link);
    const QRect outer = w->geometry().marginsAdded(frame);
    const bool placed = (!state->heldPosition || outer.topLeft() == *state->heldPosition) &&
                        (!state->heldSize || outer.size() == *state->heldSize);
    if (placed && Now() < state->settleUntil) return;
    if (!placed && (frame != state->frame || state->restoring) && state->replacements < 3) {
        ++state->replacements;
        state->restoring = false;
        const std::optional<QPoint> position = state->heldPosition;
        const std::optional<QSize> size = state->heldSize;
        PlaceTopLevel(link, w, position, size, true);
        return;
    }
    state->heldPosition.reset();
    state->heldSize.reset();
    state->restoring = false;
    state->frame = frame;
}

// A window manager frames a window after it maps it and says so with a property change that
// reaches Qt but no widget: look again a few times while the window settles, and a few times more
// later, for a window manager kept waiting on a loaded machine.
void FollowFrameSoon(WndLink& link)
{
    QPointer<QWidget> w = link.widget;
    for (int delay : {20, 100, 400, 1500, kSettleMs + 100, 4000, 7000, 12000}) {
        QTimer::singleShot(delay, w, [w] {
            if (WndLink* l = w ? LinkOf(w.data()) : nullptr; l && !l->detached) FollowFrame(*l);
        });
    }
}

} // namespace

void SetRectWidget(WndLink& link, QWidget* wrapper) { States()[&link].wrapper = wrapper; }

QWidget* RectWidgetOf(const WndLink& link)
{
    const RectState* state = StateOf(link);
    return state && state->wrapper ? state->wrapper.data() : link.widget;
}

QMargins FrameMarginsOf(const QWidget* w)
{
    if (!w || !w->isWindow()) return {};
    QWindow* handle = w->windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

QRect WindowRectOnScreen(const WndLink& link)
{
    QWidget* w = RectWidgetOf(link);
    if (w->isWindow()) return w->geometry().marginsAdded(FrameOrExpected(link, w));
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

QRect WindowRectInParent(const WndLink& link)
{
    QWidget* w = RectWidgetOf(link);
    if (w->isWindow()) return WindowRectOnScreen(link);
    QWidget* parentClient = ParentClientOf(link);
    if (!parentClient || parentClient == w->parentWidget()) return w->geometry();
    return {parentClient->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size()};
}

bool HasFixedSize(const WndLink& link)
{
    return link.isDialog && link.widget && link.widget->isWindow() && !(link.style & WS_THICKFRAME);
}

void SetClientSize(WndLink& link, QWidget* w, const QSize& client)
{
    if (HasFixedSize(link)) w->setFixedSize(client);
    else w->resize(client);
}

void PlaceWindowRect(WndLink& link, const QRect& rect, bool move, bool size)
{
    QWidget* w = RectWidgetOf(link);
    const QRect r(rect.topLeft(), QSize(std::max(0, rect.width()), std::max(0, rect.height())));
    if (w->isWindow()) {
        const std::optional<QPoint> position = move ? std::optional<QPoint>(r.topLeft()) : std::nullopt;
        const std::optional<QSize> outerSize = size ? std::optional<QSize>(r.size()) : std::nullopt;
        if (IsNormal(w)) {
            PlaceTopLevel(link, w, position, outerSize);
        } else {
            // A maximised or minimised window takes the rectangle as the one it returns to.
            RectState& state = States()[&link];
            if (position) state.heldPosition = position;
            if (outerSize) state.heldSize = outerSize;
            state.replacements = 0;
        }
        return;
    }
    QWidget* parentClient = ParentClientOf(link);
    if (w == link.widget || !parentClient || parentClient == w->parentWidget()) {
        SetControlGeometry(w, r);
        return;
    }
    const QPoint at = w->parentWidget()->mapFromGlobal(parentClient->mapToGlobal(r.topLeft()));
    w->setGeometry(QRect(at, r.size()));
}

void NoteWindowEvent(WndLink& link, QEvent::Type type)
{
    switch (type) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::ActivationChange:
    case QEvent::UpdateRequest: break;
    default: return;
    }
    if (!link.widget->isWindow()) return;
    const QMargins frame = FrameMarginsOf(link.widget);
    if (!IsNormal(link.widget) && !frame.isNull()) States()[&link].stateFrame = frame;
    if (type == QEvent::WindowStateChange && IsNormal(link.widget))
        States()[&link].restoredUntil = Now() + kSettleMs;
    // A window just back from maximised still wears that state's frame: not a normal one.
    if (const RectState* s = StateOf(link); !s || Now() >= s->restoredUntil || frame != s->stateFrame)
        NoteFrame(link, link.widget, frame);
    if (type == QEvent::Show) States()[&link].opening = true;
    const RectState* state = StateOf(link);
    if (state && !state->Held()) KeepInsideWorkArea(link);
    if (!state || !state->Held()) return;
    if (type == QEvent::Show || type == QEvent::WindowStateChange) {
        RectState& settling = States()[&link];
        settling.settleUntil = Now() + kSettleMs;
        if (type == QEvent::WindowStateChange && IsNormal(link.widget)) settling.restoring = true;
        FollowFrameSoon(link);
    }
    FollowFrame(link);
}

void CentreWindowRect(WndLink& link, const QRect& area, const QRect& bounds)
{
    QWidget* w = RectWidgetOf(link);
    if (!w->isWindow()) return;
    const bool framed = !FrameMarginsOf(w).isNull();
    RectState& state = States()[&link];
    // The outer size: with the frame the window has, or, before it has one, with the frame that
    // windows of its kind got.
    const QSize outer = !framed && state.heldSize ? *state.heldSize : w->size().grownBy(FrameOrExpected(link, w));
    PlaceTopLevel(link, w, CentredIn(area, outer, bounds), std::nullopt);
    if (!framed) {
        state.centreOn = area;
        state.centreBounds = bounds;
    }
}

void ForgetWindowRect(const WndLink& link) { States().erase(&link); }

} // namespace dv::detail

// The geometry functions of CWnd and the placement ---------------------------------------------------
using dv::detail::LinkOf;
using dv::detail::WndLink;

namespace {

CRect ToCRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

} // namespace

void CWnd::GetWindowRect(LPRECT rect) const
{
    const WndLink* link = LinkOf(this);
    if (!link || !rect) return;
    *rect = ToCRect(dv::detail::WindowRectOnScreen(*link));
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    WndLink* link = LinkOf(this);
    if (!link) return;
    dv::detail::PlaceWindowRect(*link, QRect(x, y, width, height));
    if (repaint) dv::detail::InvalidateLink(*link, nullptr);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    if (rect) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WndLink* link = LinkOf(this);
    if (!link) return FALSE;
    QWidget* w = link->widget;
    const bool move = !(flags & SWP_NOMOVE), size = !(flags & SWP_NOSIZE);
    if (move || size) {
        // A move alone keeps the size as it is (and a sizing alone the place): a window whose
        // frame is not known yet keeps its client size when it is only moved.
        const QRect now = dv::detail::WindowRectInParent(*link);
        const QRect r(move ? QPoint(x, y) : now.topLeft(), size ? QSize(cx, cy) : now.size());
        dv::detail::PlaceWindowRect(*link, r, move, size);
        if (!(flags & SWP_NOREDRAW)) dv::detail::InvalidateLink(*link, nullptr);
    }
    if (!(flags & SWP_NOZORDER) && insertAfter) {
        QWidget* stacked = dv::detail::RectWidgetOf(*link);
        if (insertAfter == &wndTop) stacked->raise();
        else if (insertAfter == &wndBottom) stacked->lower();
        else if (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost) {
            if (w->isWindow()) {
                bool visible = w->isVisible();
                w->setWindowFlag(Qt::WindowStaysOnTopHint, insertAfter == &wndTopMost);
                if (visible) w->show();
            }
        } else if (const WndLink* other = LinkOf(insertAfter)) {
            stacked->stackUnder(dv::detail::RectWidgetOf(*other));
        }
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    CWnd* wnd = CWnd::FromHandle(window);
    const WndLink* link = wnd ? LinkOf(wnd) : nullptr;
    if (!link || !placement) return FALSE;
    QWidget* w = dv::detail::RectWidgetOf(*link);
    const bool framed = w->isWindow() || w != link->widget; // can be minimised and maximised
    const bool minimized = framed && w->isMinimized(), maximized = framed && w->isMaximized();
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    if (!wnd->IsWindowVisible()) placement->showCmd = SW_HIDE;
    else placement->showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    QRect normal = dv::detail::WindowRectInParent(*link);
    if (minimized || maximized) {
        const dv::detail::RectState* state = dv::detail::StateOf(*link);
        if (w->isWindow()) {
            // Qt keeps the client rectangle the window returns to; the frame is the one it had.
            normal = w->normalGeometry().marginsAdded(state ? state->frame : QMargins());
        }
        // Placed while its frame was unknown, or while not normal: it returns there.
        if (state && state->heldPosition) normal.moveTopLeft(*state->heldPosition);
        if (state && state->heldSize) normal.setSize(*state->heldSize);
    }
    placement->rcNormalPosition = ToCRect(normal);
    return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement)
{
    CWnd* wnd = CWnd::FromHandle(window);
    WndLink* link = wnd ? LinkOf(wnd) : nullptr;
    if (!link || !placement) return FALSE;
    QWidget* w = dv::detail::RectWidgetOf(*link);
    const bool framed = w->isWindow() || w != link->widget;
    // The normal rectangle first, then the state: a maximised window returns to the rectangle.
    if (framed && !dv::detail::IsNormal(w)) w->showNormal();
    const RECT& r = placement->rcNormalPosition;
    wnd->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    const UINT command = placement->showCmd;
    if (framed && !w->isWindow()) {
        // An MDI child: its sub-window is maximised or minimised inside the MDI client.
        if (command == SW_HIDE) {
            wnd->ShowWindow(SW_HIDE);
            return TRUE;
        }
        wnd->ShowWindow(SW_SHOWNA);
        if (command == SW_SHOWMAXIMIZED || command == SW_MAXIMIZE) w->showMaximized();
        else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE) w->showMinimized();
        else w->showNormal();
        return TRUE;
    }
    wnd->ShowWindow(static_cast<int>(command));
    return TRUE;
}
