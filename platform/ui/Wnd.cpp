/*
 * Carries a Windows-style window object, CWnd, on top of Qt widgets. A window handle is the
 * widget's address, and a WndLink found through a table of live widgets holds the window's style,
 * id, font, timers and bound object. Messages go through Deliver, which records them on a stack
 * and calls WindowProc; that tries OnWndMsg and the message map first and DefWindowProc after.
 * Control notifications go to the nearest parent object, which may reflect them back to the
 * control. Destruction runs in two passes over the widget tree, and a widget is deleted later
 * rather than at once while a message is being handled.
 */
#include "platform/ui/Wnd.h"

#include "platform/base/GlobalAtoms.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DcInternal.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRect.h"
#include "platform/ui/WndInternal.h"
#include "platform/ui/WndClass.h"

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
#include <tuple>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// The messages being handled, innermost last. They live here rather than in the window object
// because a handler may destroy its window and delete the object.
struct Dispatch {
    // Compared by address alone in InnermostDispatchOf, so an entry does no harm after its object
    // has been deleted.
    CWnd* wnd;
    // The message as it was delivered. Default() sends this copy on, so a handler that changes its
    // own parameters does not change what the default handling sees.
    MSG msg;
    // Set when the default handling runs, either because the map had no handler or because a
    // handler called Default(). Deliver then answers false even if the map did handle the message.
    bool defaultCalled = false;
    bool mapHandled = false;
};

// Nested deliveries push onto this vector and may move its elements, so a pointer or reference to
// an entry must not be kept across a call that can deliver another message.
std::vector<Dispatch>& Dispatches()
{
    static std::vector<Dispatch> dispatches;
    return dispatches;
}

// Searches from the newest entry back, because a window can be handling several messages at once
// and calls made from its handler concern the latest. Entries of other windows in between are
// passed over. The pointer holds until the next delivery.
Dispatch* InnermostDispatchOf(const CWnd* wnd)
{
    auto& dispatches = Dispatches();
    for (size_t i = dispatches.size(); i-- > 0;) {
        if (dispatches[i].wnd == wnd) return &dispatches[i];
    }
    return nullptr;
}

} // namespace

namespace dv::detail {

namespace {

// The layer's widgets alive now, each with its link (the link of a DvWidget, found without a
// cross-cast through the widget's class hierarchy: lists and their cells ask for it at every
// message).
std::unordered_map<const QWidget*, WndLink*>& LiveWidgets()
{
    // Allocated once and not deleted, so the table still exists for widgets that are destroyed
    // while the program's static objects are going.
    static auto* live = new std::unordered_map<const QWidget*, WndLink*>();
    return *live;
}

// The number of DispatchGuard objects alive, which is how many handlings are nested now.
// DestroyWindow and the settles below both decide by it.
int g_dispatchDepth = 0;

// The widget looked up last and its link. A control's messages come in runs (filling a list sends
// one per cell) and each asks for the link more than once; any link made or destroyed clears it,
// so it always answers what the table would.
struct LastLook {
    const QWidget* widget = nullptr;
    WndLink* link = nullptr;
};
LastLook g_lastLook;


} // namespace

SurfaceDC::SurfaceDC(QImage* surface, CWnd* wnd)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Window, this);
    impl->raster = surface;
    impl->wnd = wnd;
    impl->window = WidgetOf(wnd);
    SetImpl(std::move(impl));
}

SurfaceDC::~SurfaceDC() { DeleteDC(); }

namespace {

// Work put off until the sender of a message has finished. It is dropped if its owner has been
// destroyed by then.
struct Settle {
    int depth; // due when the handling at this depth is over
    QPointer<QObject> owner;
    std::function<void()> run;
};

std::vector<Settle>& Settles()
{
    static std::vector<Settle> settles;
    return settles;
}

// Due entries are moved out of the list before any of them runs, because a settle may deliver
// messages, and the guards of those messages come back here and change the list. An entry with
// depth 1 stays while the depth is 1 or more and runs when it falls to 0.
void RunDueSettles()
{
    std::vector<Settle> due;
    auto& settles = Settles();
    for (size_t i = 0; i < settles.size();) {
        if (settles[i].depth > g_dispatchDepth) {
            due.push_back(std::move(settles[i]));
            settles.erase(settles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // An earlier settle in this loop may destroy the owner of a later one, so the owner is checked
    // just before each call.
    for (Settle& s : due)
        if (s.owner) s.run();
}

} // namespace

DispatchGuard::DispatchGuard() { ++g_dispatchDepth; }
DispatchGuard::~DispatchGuard()
{
    // The depth goes down before the list is looked at, so that work waiting for the handling that
    // ends here counts as due.
    --g_dispatchDepth;
    if (!Settles().empty()) RunDueSettles();
}
int DispatchGuard::Depth() { return g_dispatchDepth; }

// Runs settle once the code that sent the current message is done with its own handling. For a
// message at depth 2 the sender is at depth 1, so the work is stored with 1 and runs when the
// outermost guard goes.
void SettleAfterSender(QObject* owner, std::function<void()> settle)
{
    // The message being handled is at the current depth; its sender's handling one level out.
    const int senderDepth = g_dispatchDepth - 1;
    // At depth 0 or 1 there is no outer handling to wait for, so the work runs at once.
    if (senderDepth <= 0) {
        settle();
        return;
    }
    Settles().push_back({senderDepth, owner, std::move(settle)});
}

// From here on the widget's address is a valid window handle: LinkOf and WidgetOf recognise a
// widget by its entry in this table.
WndLink::WndLink(QWidget* w) : widget(w)
{
    g_lastLook = {};
    LiveWidgets()[w] = this;
}

WndLink::~WndLink()
{
    // Done first, while the link is still whole and can still be found in the table.
    ForgetWindowRect(*this);
    g_lastLook = {};
    LiveWidgets().erase(widget);
    // The object may have been bound to another widget since, and then its handle is not this
    // link's to clear.
    if (wnd && wnd->m_hWnd == reinterpret_cast<HWND>(widget)) wnd->m_hWnd = nullptr;
}

// Finds the link by address without reading the widget, so a handle whose widget is gone gives
// null instead of a read of freed memory. A hit is remembered for the next call; a miss is not.
WndLink* LinkOf(const QWidget* widget)
{
    if (!widget) return nullptr;
    if (widget == g_lastLook.widget) return g_lastLook.link;
    const auto found = LiveWidgets().find(widget);
    if (found == LiveWidgets().end()) return nullptr;
    g_lastLook = {widget, found->second};
    return found->second;
}

// Turns the object's handle back into a widget, but answers null unless the table still knows that
// address. Callers use this as the test that the window exists.
QWidget* WidgetOf(const CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd) return nullptr;
    auto* w = reinterpret_cast<QWidget*>(wnd->m_hWnd);
    return LinkOf(w) ? w : nullptr;
}

WndLink* LinkOf(const CWnd* wnd)
{
    return wnd && wnd->m_hWnd ? LinkOf(reinterpret_cast<const QWidget*>(wnd->m_hWnd)) : nullptr;
}

QWidget* ClientWidgetOf(const CWnd* wnd)
{
    WndLink* l = LinkOf(wnd);
    return l ? l->Client() : nullptr;
}

// A detached link has already had its WM_NCDESTROY. Its widget may live on until Qt deletes it,
// but it no longer counts as a window.
CWnd* WndOf(const QWidget* widget)
{
    WndLink* l = LinkOf(widget);
    return l && !l->detached ? l->wnd : nullptr;
}

// Climbs from the widget itself through its parents, passing over plain Qt widgets that have no
// window object. It does not stop at a top-level window, so from a dialog's parent widget it can
// reach the owner.
CWnd* NearestWnd(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (CWnd* wnd = WndOf(w)) return wnd;
    }
    return nullptr;
}

// Keeps the two directions in step: link.wnd names the object and the object's m_hWnd names the
// widget. The object bound before loses its handle, so that two objects never both claim the
// widget through this link. A null wnd leaves the link without an object.
void Bind(WndLink& link, CWnd* wnd)
{
    if (link.wnd && link.wnd != wnd && link.wnd->m_hWnd == reinterpret_cast<HWND>(link.widget))
        link.wnd->m_hWnd = nullptr;
    link.wnd = wnd;
    if (wnd) wnd->m_hWnd = reinterpret_cast<HWND>(link.widget);
}

// Sends a message to an object and waits for it. Answers true if the map handled the message and
// the default handling did not run as well; the handler's return value goes to result. A null wnd
// gives false and leaves result untouched.
bool Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!wnd) return false;
    // Declared before the rest so that it is destroyed last: settles that become due run after
    // this message's entry has left the stack. While it lives, DestroyWindow puts off deleting
    // widgets.
    DispatchGuard guard;
    auto& dispatches = Dispatches();
    Dispatch dispatch;
    dispatch.wnd = wnd;
    dispatch.msg.hwnd = wnd->m_hWnd;
    dispatch.msg.message = message;
    dispatch.msg.wParam = wParam;
    dispatch.msg.lParam = lParam;
    // The entry is found again by its index, because messages sent from inside the handler can
    // make the vector move its storage.
    size_t depth = dispatches.size();
    dispatches.push_back(dispatch);
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    // The handler may have destroyed the window and deleted its object: only the dispatch is used.
    Dispatch done = dispatches[depth];
    dispatches.resize(depth);
    if (result) *result = r;
    return done.mapHandled && !done.defaultCalled;
}

// Sends WM_COMMAND with the id in the low word and the code in the high word: id 0x3E9 with code
// 0x300 gives 0x030003E9, which OnCommand takes apart again. Nothing is sent for a control without
// a bound object or a parent window.
void NotifyParent(QWidget* control, UINT code)
{
    WndLink* link = LinkOf(control);
    if (!link || link->detached || !link->wnd) return;
    CWnd* parent = NearestWnd(control->parentWidget());
    if (!parent) return;
    Deliver(parent, WM_COMMAND, MAKEWPARAM(static_cast<DWORD>(link->id), code),
            reinterpret_cast<LPARAM>(link->wnd->m_hWnd));
}

// Fills in the sender's handle and id; the code in the header must be set by the caller. The
// answer is the parent's result, or 0 when there is nobody to ask.
LRESULT NotifyParent(QWidget* control, NMHDR& header)
{
    WndLink* link = LinkOf(control);
    if (!link || link->detached || !link->wnd) return 0;
    CWnd* parent = NearestWnd(control->parentWidget());
    if (!parent) return 0;
    header.hwndFrom = link->wnd->m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(link->id);
    LRESULT r = 0;
    Deliver(parent, WM_NOTIFY, static_cast<WPARAM>(link->id), reinterpret_cast<LPARAM>(&header), &r);
    return r;
}

namespace {

// Lists a parent before its children. Qt counts an owned top-level window among its owner's
// children, so dialogs owned by a window inside the tree are collected too.
void CollectLinks(QWidget* root, std::vector<WndLink*>& out)
{
    if (WndLink* l = LinkOf(root)) out.push_back(l);
    for (QObject* child : root->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) CollectLinks(w, out);
    }
}

} // namespace

// Tells a whole tree of windows that it is going, without deleting the widgets. WM_DESTROY goes
// from parents to children, while the children still exist; WM_NCDESTROY goes back from children
// to parents, and each object is let go of there.
void DestroyTree(QWidget* root)
{
    std::vector<WndLink*> links;
    CollectLinks(root, links);
    // A handler may delete widgets of this tree, and their links with them. The link pointers are
    // therefore used only after the matching widget has been seen to be alive.
    std::vector<QPointer<QWidget>> alive;
    for (WndLink* l : links) alive.emplace_back(l->widget);
    for (size_t i = 0; i < links.size(); ++i) {
        if (!alive[i]) continue;
        WndLink* l = links[i];
        if (l->destroyed) continue;
        // Set before the message is sent, so that a handler that calls DestroyWindow again does
        // not cause a second WM_DESTROY.
        l->destroyed = true;
        if (l->wnd) Deliver(l->wnd, WM_DESTROY, 0, 0);
    }
    for (size_t i = links.size(); i-- > 0;) {
        if (!alive[i]) continue;
        WndLink* l = links[i];
        if (l->detached) continue;
        // The map's key is Qt's timer id, which is what killTimer needs. Timers stop before
        // WM_NCDESTROY, as the object may be deleted soon after it.
        for (auto& t : l->timers) l->widget->killTimer(t.first);
        l->timers.clear();
        CWnd* wnd = l->wnd;
        if (wnd) Deliver(wnd, WM_NCDESTROY, 0, 0);
        // The link lets go of the object before PostNcDestroy, where an override may delete it.
        // With m_hWnd already null, the destructor of CWnd does not start another DestroyWindow.
        l->detached = true;
        l->wnd = nullptr;
        if (wnd) {
            wnd->m_hWnd = nullptr;
            wnd->PostNcDestroy();
        }
        // Released last, because the object just told about its end may be this very wrapper. The
        // former wrappers were kept until now for code that still held pointers to them.
        l->ownWrapper.reset();
        l->formerWrappers.clear();
    }
}

// For a widget that goes without DestroyWindow: its windows still get their last messages. After
// DestroyWindow the link is detached and nothing is sent twice.
void WidgetDying(QWidget* widget)
{
    WndLink* l = LinkOf(widget);
    if (l && !l->detached) DestroyTree(widget);
}


} // namespace dv::detail

using dv::detail::Deliver;
using dv::detail::LinkOf;
using dv::detail::WidgetOf;
using dv::detail::WndLink;

// ---------------------------------------------------------------------------------------------
// CWnd
// ---------------------------------------------------------------------------------------------
CWnd::CWnd() = default;

// By now the derived parts of the object are gone, so the messages sent from here reach CWnd's own
// virtual methods, not a derived class's handlers. A class that needs WM_DESTROY must destroy its
// window earlier.
CWnd::~CWnd()
{
    if (m_hWnd && WidgetOf(this)) DestroyWindow();
}

// Answers only for a widget of this layer that has a bound object and is not detached; no
// temporary object is made for other handles.
CWnd* CWnd::FromHandle(HWND handle) { return dv::detail::WndOf(reinterpret_cast<QWidget*>(handle)); }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context)
{
    // The creation context reaches WM_CREATE as the creation parameter (a view finds its
    // document there).
    return CreateEx(0, className, windowName, style, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT id, LPVOID param)
{
    // Position and size become edges here and are turned back in the other CreateEx: x 10 and
    // width 200 give a right edge of 210, from which cx comes out as 200 again.
    return CreateEx(exStyle, className, windowName, style, CRect(x, y, x + width, y + height), FromHandle(parent), id,
                    param);
}

// Returns the name of a window class with these properties, registering it at the first request.
// The pointer stays valid for the program's life, because entries of a std::map do not move and
// none are removed.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // One class per style, background and icon; the table keeps the name's characters.
    static std::map<std::tuple<UINT, void*, void*>, std::string> names;
    auto key = std::make_tuple(classStyle, static_cast<void*>(background), static_cast<void*>(icon));
    auto it = names.find(key);
    if (it == names.end()) {
        static int counter = 0;
        std::string name;
        // Passes over names that the program has registered itself.
        do {
            name = "DvWnd" + std::to_string(++counter);
        } while (dv::detail::FindWndClass(name.c_str()));
        WNDCLASS wc;
        wc.style = classStyle;
        wc.hIcon = icon;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = name.c_str();
        RegisterClass(&wc);
        it = names.emplace(key, name).first;
    }
    return it->second.c_str();
}

// Returns 0 for a missing name or when the table refuses the entry. A number is used up only by a
// registration that succeeds.
ATOM RegisterClass(const WNDCLASS* wndClass)
{
    if (!wndClass || !wndClass->lpszClassName) return 0;
    dv::detail::WndClassEntry entry;
    entry.name = wndClass->lpszClassName;
    entry.classStyle = wndClass->style;
    entry.icon = wndClass->hIcon;
    entry.background = dv::detail::SharedOf(reinterpret_cast<HGDIOBJ>(wndClass->hbrBackground));
    static ATOM next = 0xC000; // the numbers of registered classes start here, as on Windows
    if (!dv::detail::RegisterWndClass(std::move(entry))) return 0;
    return next++;
}

UINT RegisterWindowMessage(LPCTSTR name)
{
    // Numbers shared with the user's other processes, so that a message posted to a window of
    // another program means the same there.
    return dv::RegisteredMessageNumber(name);
}

// Makes the widget, fills its link, binds this object and then sends WM_CREATE. An object that
// already has a window is refused.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // An override may change cs or refuse the window before any widget exists. Style, class, name,
    // place and size are read back from cs below; the parent is taken from the argument.
    if (!PreCreateWindow(cs)) return FALSE;
    style = static_cast<DWORD>(cs.style);
    exStyle = cs.dwExStyle;
    CString cls = cs.lpszClass ? cs.lpszClass : "";
    // Children go into the parent's client widget, the same one GetDlgItem and GetWindow search.
    QWidget* parentWidget = parent ? dv::detail::ClientWidgetOf(parent) : nullptr;
    // WS_CHILD without a usable parent does not make a child: an ordinary window then becomes a
    // top-level one, and a control class is refused.
    bool child = (style & WS_CHILD) && parentWidget;
    QWidget* widget = nullptr;
    if (dv::detail::IsControlClass(cls)) {
        if (!child) return FALSE;
        widget = dv::detail::NewControlWidget(cls, style, exStyle, parentWidget);
    } else {
        auto* plain = new dv::detail::DvWidget<QWidget>(child ? parentWidget : nullptr);
        if (!child) {
            plain->setWindowFlags(Qt::Window);
            // A window with a parent but no child status is owned by the parent's top-level
            // window. Qt keeps it above that window and deletes it together with it.
            if (parentWidget) plain->setParent(parentWidget->window(), Qt::Window);
        }
        // Qt need not clear the background first, since the window's own erasing and painting
        // cover it. Mouse tracking below is needed because Qt otherwise reports movement only
        // while a button is down.
        plain->setAttribute(Qt::WA_OpaquePaintEvent);
        plain->setFocusPolicy(Qt::StrongFocus);
        plain->setMouseTracking(true);
        widget = plain;
    }
    WndLink* link = LinkOf(widget);
    link->className = cls;
    link->id = static_cast<int>(id);
    link->style = style;
    link->exStyle = exStyle;
    link->generic = !dv::detail::IsControlClass(cls);
    if (link->generic) {
        if (const dv::detail::WndClassEntry* wc = dv::detail::FindWndClass(cls)) {
            link->classBrush = wc->background;
            // A top-level window shows its class's icon until SetIcon gives it another.
            if (wc->icon && widget->isWindow()) widget->setWindowIcon(wc->icon->icon);
        }
    }
    widget->setObjectName(QString::number(static_cast<int>(id)));
    // From here on the handle is valid, so messages caused by the geometry, text and style calls
    // below find this object.
    dv::detail::Bind(*link, this);
    // A rectangle with its edges swapped gives a negative size, which is taken as 0: left 50 and
    // right 40 make cx -10 and the width 0.
    if (child) dv::detail::SetControlGeometry(widget, QRect(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy)));
    else widget->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    link->expectedSize = widget->size();
    if (cs.lpszName) dv::detail::SetWidgetText(*link, cs.lpszName);
    // The second argument stands for the previous style, as in ModifyStyle. With these two bits
    // inverted, both visibility and enabling look changed and are applied whatever their value: a
    // visible, enabled window is compared with a hidden, disabled one.
    dv::detail::ApplyStyle(*link, style ^ (WS_VISIBLE | WS_DISABLED));
    LRESULT r = 0;
    Deliver(this, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), &r);
    // A WM_CREATE handler refuses the window with -1, and what was built so far is taken down
    // again.
    if (r == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may also have destroyed the window itself, which leaves no handle.
    if (!m_hWnd) return FALSE;
    return TRUE;
}

// Stores the icon in the big or the small slot and returns what was there. The widget shows one
// icon, the big one if there is one; when both slots are empty a top-level window goes back to the
// icon of its class.
HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    WndLink* link = LinkOf(this);
    if (!link) return nullptr;
    HICON& slot = bigIcon ? link->bigIcon : link->smallIcon;
    HICON previous = slot;
    slot = icon;
    HICON shown = link->bigIcon ? link->bigIcon : link->smallIcon;
    if (link->widget->isWindow()) {
        if (shown) {
            link->widget->setWindowIcon(shown->icon);
        } else {
            const dv::detail::WndClassEntry* wc = dv::detail::FindWndClass(link->className);
            link->widget->setWindowIcon(wc && wc->icon ? wc->icon->icon : QIcon());
        }
    }
    return previous;
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    const WndLink* link = LinkOf(this);
    if (!link) return nullptr;
    return bigIcon ? link->bigIcon : link->smallIcon;
}

BOOL CWnd::DestroyWindow()
{
    QWidget* w = WidgetOf(this);
    if (!w) return FALSE;
    // After this call the object may no longer exist, so only the local widget pointer is used
    // below.
    dv::detail::DestroyTree(w); // may delete this object (PostNcDestroy)
    if (dv::detail::DispatchGuard::Depth() > 0) {
        // Qt may still be inside an event of this widget or one of its children.
        w->hide();
        w->deleteLater();
    } else {
        delete w;
    }
    return TRUE;
}

void CWnd::PostNcDestroy() {}

// Binds this object to an existing window in place of the one it had. It fails if this object
// already has a window or the handle names no live one.
BOOL CWnd::SubclassWindow(HWND handle)
{
    QWidget* w = reinterpret_cast<QWidget*>(handle);
    WndLink* link = LinkOf(w);
    if (!link || link->detached || m_hWnd) return FALSE;
    if (link->wnd == this) return TRUE;
    if (link->ownWrapper && link->wnd == link->ownWrapper.get()) {
        // The replaced wrapper loses its handle first, so that its destructor will not destroy the
        // window. It is kept rather than deleted because callers may still hold the pointer
        // GetDlgItem gave them.
        link->ownWrapper->m_hWnd = nullptr;
        link->formerWrappers.push_back(std::move(link->ownWrapper));
    }
    dv::detail::Bind(*link, this);
    PreSubclassWindow();
    return TRUE;
}

// Takes over a window as SubclassWindow does, but without calling PreSubclassWindow.
BOOL CWnd::Attach(HWND handle)
{
    QWidget* w = reinterpret_cast<QWidget*>(handle);
    WndLink* link = LinkOf(w);
    if (!link || link->detached || m_hWnd) return FALSE;
    if (link->wnd == this) return TRUE;
    if (link->ownWrapper && link->wnd == link->ownWrapper.get()) {
        link->ownWrapper->m_hWnd = nullptr;
        link->formerWrappers.push_back(std::move(link->ownWrapper));
    }
    dv::detail::Bind(*link, this);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* control = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return control ? SubclassWindow(control->m_hWnd) : FALSE;
}

// Gives the window back to a new object made for its class, so that it keeps answering messages.
// The handle is read first, because Bind clears it in this object.
HWND CWnd::UnsubclassWindow()
{
    WndLink* link = LinkOf(this);
    if (!link) return nullptr;
    HWND h = m_hWnd;
    auto own = dv::detail::NewControlObject(link->className);
    dv::detail::Bind(*link, own.get());
    link->ownWrapper = std::move(own);
    m_hWnd = nullptr;
    return h;
}

void CWnd::PreSubclassWindow() {}

// Messages --------------------------------------------------------------------------------------
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    Deliver(this, message, wParam, lParam, &r);
    return r;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = WidgetOf(this);
    if (!w) return FALSE;
    // Qt owns the event from here and drops it if the widget is destroyed first. The parameters
    // travel as plain values, so anything they point to must live until the message is handled.
    QCoreApplication::postEvent(w, new dv::detail::PostedMessage(message, wParam, lParam));
    return TRUE;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* c = GetDlgItem(id);
    return c ? c->SendMessage(message, wParam, lParam) : 0;
}

// The message map comes first and the default handling runs if the map declines. Nothing of the
// object is used after DefWindowProc, since WM_CLOSE may have ended in its deletion.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    if (!OnWndMsg(message, wParam, lParam, &r)) {
        if (Dispatch* f = InnermostDispatchOf(this)) f->defaultCalled = true;
        r = DefWindowProc(message, wParam, lParam);
    }
    return r;
}

// Commands and notifications take their own routes, because they are looked up by code and control
// id; other messages go to the map by number.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    bool handled = false;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam) != FALSE;
        if (handled && result) *result = 0;
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wParam, lParam, result) != FALSE;
    } else {
        handled = DispatchToMap(message, 0, 0, wParam, lParam, result);
    }
    if (handled) {
        // The entry is looked up after the handler has run, not before, since deliveries nested in
        // the handler may have moved the stack.
        if (Dispatch* f = InnermostDispatchOf(this)) f->mapHandled = true;
    }
    return handled ? TRUE : FALSE;
}

namespace {

// Asks the update handlers whether a command may run now, touching no menu, bar or control.
class EnableProbe : public CCmdUI {
public:
    // Starts as TRUE, so a command that no update handler speaks for is allowed to run.
    BOOL enabled = TRUE;
    void Enable(BOOL on = TRUE) override
    {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int = 1) override {}
    void SetRadio(BOOL = TRUE) override {}
    void SetText(LPCTSTR) override {}
};

} // namespace

// Handles commands from controls, where lParam is the control's handle, and from menus and
// accelerators, where it is 0.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    // A menu item or accelerator may fire after its command was greyed (a key is never greyed):
    // what its update handler disables does not run.
    if (!lParam && id != 0 && id < 0xF000) {
        // Done for ids from 1 to 0xEFFF; others go on without being asked about.
        EnableProbe probe;
        probe.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        // A disabled command counts as handled, so neither its handler nor the default handling
        // sees it.
        if (!probe.enabled) return TRUE;
    }
    // A command from a menu (high word 0) or an accelerator (1) has no control: both are
    // commands to the map, whatever the high word says.
    int code = lParam ? HIWORD(wParam) : CN_COMMAND;
    if (lParam) {
        // The control gets its own notification first. If its class handles it, the parent's map
        // is not asked; a window is not asked about a message it sent to itself.
        CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam));
        if (control && control != this && control->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// Offers the notification to the control that sent it and then looks in this window's map by the
// code and id of the header.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    CWnd* control = FromHandle(header->hwndFrom);
    if (control && control != this && control->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, result)) return TRUE;
    return DispatchToMap(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), header->idFrom, lParam, result);
}

// Runs in the control for a message its parent received. The number is raised by WM_REFLECT_BASE
// so that the map can tell a reflected message from one sent to the control itself. FALSE means
// the control has no entry or declined, and the parent goes on.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    UINT code = 0;
    if (message == WM_COMMAND) code = HIWORD(wParam);
    if (message == WM_NOTIFY && lParam) code = reinterpret_cast<NMHDR*>(lParam)->code;
    if (!HasMapEntry(WM_REFLECT_BASE + message, code)) return FALSE;
    return DispatchToMap(WM_REFLECT_BASE + message, code, 0, wParam, lParam, result) ? TRUE : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Runs the default handling of the message this window is handling now, with its original
// parameters. Outside any handling there is no message and the answer is 0.
LRESULT CWnd::Default()
{
    Dispatch* f = InnermostDispatchOf(this);
    if (!f) return 0;
    f->defaultCalled = true;
    // Copied, because DefWindowProc can deliver further messages, which may move the entry f
    // points to.
    MSG m = f->msg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// The pointer leads into the dispatch stack: use it before anything delivers another message, and
// not after the handler has returned.
const MSG* CWnd::GetCurrentMessage() const
{
    Dispatch* f = InnermostDispatchOf(this);
    return f ? &f->msg : nullptr;
}

// What happens to a message no handler took, or that a handler passed on through Default().
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WndLink* link = LinkOf(this);
    switch (message) {
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // 0 says that the background was not erased.
        if (!dc || !link) return 0;
        CRect r;
        GetClientRect(&r);
        if (link->isDialog) {
            // The dialog asks itself for its brush, so a handler for the colour message can change
            // the background. Without one the message comes back to the colour cases below and
            // gives the button face colour.
            auto brush = reinterpret_cast<HBRUSH>(SendMessage(WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(m_hWnd)));
            CBrush* b = CBrush::FromHandle(brush);
            dc->FillRect(&r, b ? b : CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE)));
            return 1;
        }
        if (link->generic) {
            CBrush* b = link->classBrush ? static_cast<CBrush*>(link->classBrush->Object()) : nullptr;
            if (!b) b = CBrush::FromHandle(GetSysColorBrush(COLOR_WINDOW));
            if (!dv::detail::EraseLeavesBlank(this, *dc, r, *b)) dc->FillRect(&r, b);
            return 1;
        }
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam));
        LRESULT r = 0;
        // The control may choose its own brush by reflection. A zero result counts as no choice,
        // and the system colour is used: the window colour for edits and list boxes, the button
        // face for the rest.
        if (control && control != this && control->OnChildNotify(message, wParam, lParam, &r) && r) return r;
        bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        CWnd* control = item ? FromHandle(item->hwndItem) : nullptr;
        if (control) control->OnChildNotify(WM_DRAWITEM, wParam, lParam, nullptr);
        return TRUE;
    }
    case WM_MEASUREITEM: {
        // The record names no window: the control is the child with the record's id.
        auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        CWnd* control = item ? GetDlgItem(static_cast<int>(item->CtlID)) : nullptr;
        if (control && control != this) control->OnChildNotify(WM_MEASUREITEM, wParam, lParam, nullptr);
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // A message from the window's own scroll bar has no control handle, so nothing is
        // reflected.
        CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam));
        if (control && control != this) control->OnChildNotify(message, wParam, lParam, nullptr);
        return 0;
    }
    case WM_SETTEXT:
        SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
        return TRUE;
    case WM_GETTEXTLENGTH: return GetWindowTextLength();
    case WM_GETTEXT: return GetWindowText(reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    case WM_SETFONT: SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)), static_cast<BOOL>(lParam)); return 0;
    case WM_GETFONT: {
        CFont* f = GetFont();
        return f ? reinterpret_cast<LRESULT>(f->m_hObject) : 0;
    }
    default: {
        // The messages of the window's own class (BM_CLICK to a button ...).
        LRESULT r = 0;
        if (link && dv::detail::ClassMessage(*link, message, wParam, lParam, r)) return r;
        return 0;
    }
    }
}

// Data exchange ---------------------------------------------------------------------------------
void CWnd::DoDataExchange(CDataExchange*) {}

// Moves data between controls and members in the direction given by the flag. A CUserException
// stops the exchange and gives FALSE, with the transfers made before it left in place; other
// exceptions pass through.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

// State -----------------------------------------------------------------------------------------
BOOL CWnd::ShowWindow(int command)
{
    QWidget* w = WidgetOf(this);
    WndLink* link = LinkOf(this);
    if (!w || !link) return FALSE;
    // The answer is the state before the call, taken from the style bit. The bit is changed before
    // Qt shows or hides the widget, so that handlers running meanwhile see the new state.
    BOOL wasVisible = (link->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        link->style &= ~WS_VISIBLE;
        w->hide();
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE:
        link->style |= WS_VISIBLE;
        // Set for this one showing and cleared again, so that a later ordinary show can activate
        // the window.
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        if (command == SW_SHOWMINNOACTIVE && w->isWindow()) w->showMinimized();
        else w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        link->style |= WS_VISIBLE;
        // A child cannot be minimised on its own here; it is simply shown.
        if (w->isWindow()) w->showMinimized(); else w->show();
        break;
    case SW_MAXIMIZE:
        link->style |= WS_VISIBLE;
        if (w->isWindow()) w->showMaximized(); else w->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        link->style |= WS_VISIBLE;
        if (w->isWindow()) w->showNormal(); else w->show();
        break;
    default:
        link->style |= WS_VISIBLE;
        w->show();
        if (w->isWindow()) {
            w->raise();
            w->activateWindow();
        }
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = WidgetOf(this);
    WndLink* link = LinkOf(this);
    // The window's own bit is not enough: a child inside a hidden parent is not visible either.
    // The walk ends at the top-level window, so a hidden owner makes no difference.
    if (!w || !link || !(link->style & WS_VISIBLE)) return FALSE;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isHidden()) return FALSE;
        if (p->isWindow()) break;
    }
    return TRUE;
}

// Returns whether the window was disabled before, not whether the call worked. The bit in the link
// is what IsWindowEnabled reads, so a control in a disabled parent still answers by its own state.
BOOL CWnd::EnableWindow(BOOL enable)
{
    QWidget* w = WidgetOf(this);
    WndLink* link = LinkOf(this);
    if (!w || !link) return FALSE;
    BOOL wasDisabled = (link->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable) link->style &= ~WS_DISABLED;
    else link->style |= WS_DISABLED;
    w->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    WndLink* link = LinkOf(this);
    return link && !(link->style & WS_DISABLED);
}

// A top-level window, or an MDI child in its sub-window, can be minimised and maximised.
BOOL CWnd::IsIconic() const
{
    const WndLink* link = LinkOf(this);
    QWidget* w = link ? dv::detail::RectWidgetOf(*link) : nullptr;
    return w && (w->isWindow() || w != link->widget) && w->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    const WndLink* link = LinkOf(this);
    QWidget* w = link ? dv::detail::RectWidgetOf(*link) : nullptr;
    return w && (w->isWindow() || w != link->widget) && w->isMaximized();
}

DWORD CWnd::GetStyle() const
{
    WndLink* link = LinkOf(this);
    return link ? link->style : 0;
}

DWORD CWnd::GetExStyle() const
{
    WndLink* link = LinkOf(this);
    return link ? link->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    WndLink* link = LinkOf(this);
    if (!link) return FALSE;
    DWORD old = link->style;
    // Bits in both masks end up set, because add is applied last: old 5, remove 4 and add 2 give
    // 3.
    link->style = (old & ~remove) | add;
    if (link->style == old) return FALSE;
    dv::detail::ApplyStyle(*link, old);
    if (flags & SWP_FRAMECHANGED) dv::detail::InvalidateLink(*link, nullptr);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    WndLink* link = LinkOf(this);
    if (!link) return FALSE;
    DWORD old = link->exStyle;
    link->exStyle = (old & ~remove) | add;
    // The current style is passed as the previous one, so the ordinary style shows no change and
    // only the extended style is new.
    if (link->exStyle != old) dv::detail::ApplyStyle(*link, link->style);
    return link->exStyle != old;
}

int CWnd::GetDlgCtrlID() const
{
    WndLink* link = LinkOf(this);
    return link ? link->id : 0;
}

int CWnd::SetDlgCtrlID(int id)
{
    WndLink* link = LinkOf(this);
    if (!link) return 0;
    int previous = link->id;
    link->id = id;
    link->widget->setObjectName(QString::number(id));
    return previous;
}

CWnd* CWnd::GetParent() const
{
    QWidget* w = WidgetOf(this);
    if (!w) return nullptr;
    if (w->isWindow()) return dv::detail::NearestWnd(w->parentWidget());
    return dv::detail::NearestWnd(w->parentWidget());
}

CWnd* CWnd::GetTopLevelParent() const
{
    QWidget* w = WidgetOf(this);
    if (!w) return nullptr;
    return dv::detail::NearestWnd(w->window());
}

// Looks at direct children, not deeper, and takes the first with the id. Owned top-level windows
// are left out although Qt lists them as children.
CWnd* CWnd::GetDlgItem(int id) const
{
    // Child windows live in the client widget (a frame's area between its bars).
    QWidget* w = dv::detail::ClientWidgetOf(this);
    if (!w) return nullptr;
    for (QObject* child : w->children()) {
        auto* cw = qobject_cast<QWidget*>(child);
        WndLink* l = LinkOf(cw);
        if (l && !l->detached && l->id == id && !cw->isWindow()) return l->wnd;
    }
    return nullptr;
}

namespace {

// Sibling windows in z-order (creation order unless moved), the way Windows walks a dialog.
std::vector<WndLink*> Siblings(QWidget* parent)
{
    std::vector<WndLink*> out;
    if (!parent) return out;
    for (QObject* child : parent->children()) {
        auto* cw = qobject_cast<QWidget*>(child);
        WndLink* l = LinkOf(cw);
        if (l && !l->detached && l->wnd && !cw->isWindow()) out.push_back(l);
    }
    return out;
}

} // namespace

CWnd* CWnd::GetWindow(UINT command) const
{
    QWidget* w = WidgetOf(this);
    if (!w) return nullptr;
    if (command == GW_CHILD) {
        auto kids = Siblings(dv::detail::ClientWidgetOf(this));
        return kids.empty() ? nullptr : kids.front()->wnd;
    }
    if (command == GW_OWNER) return GetParent();
    auto sibs = Siblings(w->parentWidget());
    auto it = std::find_if(sibs.begin(), sibs.end(), [&](WndLink* l) { return l->widget == w; });
    // A top-level window is not among the siblings, so the commands below give null for it.
    if (it == sibs.end()) return nullptr;
    switch (command) {
    case GW_HWNDFIRST: return sibs.front()->wnd;
    case GW_HWNDLAST: return sibs.back()->wnd;
    case GW_HWNDNEXT: return ++it == sibs.end() ? nullptr : (*it)->wnd;
    case GW_HWNDPREV: return it == sibs.begin() ? nullptr : (*--it)->wnd;
    default: return nullptr;
    }
}

// Walks round the control's group, skipping hidden and disabled members. An unknown control gives
// the first sibling; a group with no usable member gives the control back.
CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const
{
    auto sibs = Siblings(WidgetOf(this));
    if (sibs.empty()) return nullptr;
    auto pos = std::find_if(sibs.begin(), sibs.end(), [&](WndLink* l) { return l->wnd == control; });
    if (pos == sibs.end()) return sibs.front()->wnd;
    size_t i = static_cast<size_t>(pos - sibs.begin());
    // The group runs from the nearest WS_GROUP control at or before i to the next one.
    size_t start = i;
    while (start > 0 && !(sibs[start]->style & WS_GROUP)) --start;
    size_t end = i + 1;
    while (end < sibs.size() && !(sibs[end]->style & WS_GROUP)) ++end;
    size_t n = end - start;
    for (size_t step = 1; step <= n; ++step) {
        // With start 2, end 5 and i 4, n is 3: the next one is 2 + (2 + 1) % 3 = 2, the previous
        // one 2 + (2 + 3 - 1) % 3 = 3. Adding n before subtracting keeps the unsigned value from
        // going below zero. The last step comes back to the control itself.
        size_t k = previous ? start + (i - start + n - step) % n : start + (i - start + step) % n;
        if (sibs[k]->widget->isVisible() && sibs[k]->widget->isEnabled()) return sibs[k]->wnd;
    }
    return control;
}

// Like the group walk, but over all siblings and for those with WS_TABSTOP. An unknown control
// counts as position 0, so a forward search tries position 1 first. Null means that no sibling can
// take the focus.
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    auto sibs = Siblings(WidgetOf(this));
    if (sibs.empty()) return nullptr;
    auto pos = std::find_if(sibs.begin(), sibs.end(), [&](WndLink* l) { return l->wnd == control; });
    size_t i = pos == sibs.end() ? 0 : static_cast<size_t>(pos - sibs.begin());
    size_t n = sibs.size();
    for (size_t step = 1; step <= n; ++step) {
        size_t k = previous ? (i + n - step) % n : (i + step) % n;
        if ((sibs[k]->style & WS_TABSTOP) && sibs[k]->widget->isVisible() && sibs[k]->widget->isEnabled())
            return sibs[k]->wnd;
    }
    return nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    QWidget* me = WidgetOf(this);
    QWidget* other = WidgetOf(wnd);
    if (!me || !other || me == other) return FALSE;
    for (QWidget* p = other->parentWidget(); p; p = p->parentWidget()) {
        if (p == me) return TRUE;
        // An owned window is not a child of its owner, so the climb stops at the first top-level
        // window.
        if (p->isWindow()) break;
    }
    return FALSE;
}

// Text ------------------------------------------------------------------------------------------
void CWnd::SetWindowText(LPCTSTR text)
{
    WndLink* link = LinkOf(this);
    if (link) dv::detail::SetWidgetText(*link, text ? text : "");
}

void CWnd::GetWindowText(CString& text) const
{
    WndLink* link = LinkOf(this);
    text = link ? dv::detail::GetWidgetText(*link) : CString();
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const
{
    if (!buffer || maxCount <= 0) return 0;
    CString t;
    GetWindowText(t);
    // maxCount includes the terminating zero: "Hello" with a maxCount of 4 copies 3 characters and
    // gives "Hel". The count returned leaves the zero out.
    int n = std::min(t.GetLength(), maxCount - 1);
    std::memcpy(buffer, t.c_str(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const
{
    CString t;
    GetWindowText(t);
    return t.GetLength();
}

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    CWnd* c = GetDlgItem(id);
    if (!c) {
        text.Empty();
        return 0;
    }
    c->GetWindowText(text);
    return text.GetLength();
}

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int maxCount) const
{
    CWnd* c = GetDlgItem(id);
    if (!c) {
        if (buffer && maxCount > 0) buffer[0] = '\0';
        return 0;
    }
    return c->GetWindowText(buffer, maxCount);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    CString s;
    if (isSigned) s.Format("%d", static_cast<int>(value));
    else s.Format("%u", value);
    SetDlgItemText(id, s);
}

// Returns 0 both for the text "0" and for text that is not a number; translated tells the two
// apart.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString s;
    GetDlgItemText(id, s);
    s.Trim();
    const char* p = s.c_str();
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    // The whole trimmed text must be a number: empty text leaves end at p, and "12a" leaves a
    // character over. The value is read in 64 bits so that one too large for 32 is noticed rather
    // than cut. "-1" is refused when unsigned and gives 0xFFFFFFFF when signed.
    bool ok = end != p && *end == '\0' && (isSigned || v >= 0) && v >= -2147483648LL && v <= 4294967295LL;
    if (translated) *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* c = GetDlgItem(id)) c->SendMessage(BM_SETCHECK, check, 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* c = GetDlgItem(id);
    return c ? static_cast<UINT>(c->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // Goes through the ids in order, clearing all but checkId. Ids in the range without a control
    // are passed over by CheckDlgButton.
    for (int id = firstId; id <= lastId; ++id) CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    }
    return 0;
}

// Geometry --------------------------------------------------------------------------------------
void CWnd::GetClientRect(LPRECT rect) const
{
    QWidget* w = dv::detail::ClientWidgetOf(this);
    if (!rect) return;
    *rect = w ? CRect(0, 0, w->width(), w->height()) : CRect();
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    QWidget* w = dv::detail::ClientWidgetOf(this);
    if (!w || !point) return;
    QPoint g = w->mapToGlobal(QPoint(point->x, point->y));
    point->x = g.x();
    point->y = g.y();
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    // A RECT is laid out as two points, left and top followed by right and bottom, so each corner
    // is converted as a POINT.
    ClientToScreen(reinterpret_cast<LPPOINT>(rect));
    ClientToScreen(reinterpret_cast<LPPOINT>(rect) + 1);
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    QWidget* w = dv::detail::ClientWidgetOf(this);
    if (!w || !point) return;
    QPoint c = w->mapFromGlobal(QPoint(point->x, point->y));
    point->x = c.x();
    point->y = c.y();
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ScreenToClient(reinterpret_cast<LPPOINT>(rect));
    ScreenToClient(reinterpret_cast<LPPOINT>(rect) + 1);
}

// Goes through screen coordinates; with a null target the points stay in them.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    for (UINT i = 0; i < count; ++i) {
        ClientToScreen(&points[i]);
        if (to) to->ScreenToClient(&points[i]);
    }
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const { MapWindowPoints(to, reinterpret_cast<LPPOINT>(rect), 2); }

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    QWidget* w = WidgetOf(this);
    WndLink* link = LinkOf(this);
    if (!w || !link) return;
    if (!w->isWindow()) {
        // A child: in its parent's client area.
        CRect area, mine;
        // The client rectangle starts at 0,0, and of the window's screen rectangle only the size
        // is used. A client 400 wide and a child 100 wide put the child at 150.
        if (CWnd* parent = GetParent()) parent->GetClientRect(&area);
        GetWindowRect(&mine);
        SetWindowPos(nullptr, area.left + (area.Width() - mine.Width()) / 2, area.top + (area.Height() - mine.Height()) / 2,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // A top-level window: on its owner, or on the work area, and inside the work area.
    CRect area;
    if (CWnd* owner = alternateOwner ? alternateOwner : GetParent()) owner->GetWindowRect(&area);
    else area = dv::Screen().WorkArea();
    const CRect work = dv::Screen().WorkArea();
    dv::detail::CentreWindowRect(*link, QRect(area.left, area.top, area.Width(), area.Height()),
                                 QRect(work.left, work.top, work.Width(), work.Height()));
}

void CWnd::BringWindowToTop()
{
    if (QWidget* w = WidgetOf(this)) {
        w->raise();
        if (w->isWindow()) w->activateWindow();
    }
}

BOOL CWnd::SetForegroundWindow()
{
    QWidget* w = WidgetOf(this);
    if (!w) return FALSE;
    w->window()->raise();
    w->window()->activateWindow();
    return TRUE;
}

// Painting --------------------------------------------------------------------------------------
void CWnd::Invalidate(BOOL) { InvalidateRect(nullptr); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL)
{
    QWidget* w = WidgetOf(this);
    if (!w) return;
    WndLink* l = LinkOf(this);
    if (!l) return;
    if (rect) {
        // The right and bottom edges are exclusive, so the differences are the width and height:
        // 10,20,50,60 becomes a 40 by 40 rectangle at 10,20.
        QRect r(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        dv::detail::InvalidateLink(*l, &r);
    } else {
        dv::detail::InvalidateLink(*l, nullptr);
    }
}

void CWnd::UpdateWindow()
{
    // A guarded pointer, because the WM_PAINT handler may destroy the window before the repaint
    // below.
    QPointer<QWidget> w = WidgetOf(this);
    if (!w || !w->isVisible()) return;
    // WM_PAINT runs now for what is invalid, even before Qt has put the window on the screen.
    if (WndLink* l = LinkOf(this); l && !l->invalid.isEmpty()) dv::detail::RepaintNow(*l);
    if (w) w->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn*, UINT flags)
{
    // Invalidating comes first, so that an immediate update paints the new area as well.
    if (flags & (RDW_INVALIDATE | RDW_ERASE)) InvalidateRect(rect);
    if (flags & RDW_UPDATENOW) UpdateWindow();
    return TRUE;
}

void CWnd::SetRedraw(BOOL redraw)
{
    if (QWidget* w = WidgetOf(this)) w->setUpdatesEnabled(redraw != FALSE);
}

// The caller owns the device context and gives it back through ReleaseDC, which deletes it.
CDC* CWnd::GetDC() { return m_hWnd ? new CClientDC(this) : nullptr; }

int CWnd::ReleaseDC(CDC* dc)
{
    delete dc;
    return 1;
}

// Focus -----------------------------------------------------------------------------------------
CWnd* CWnd::SetFocus()
{
    // Read before anything moves the focus, since it is the return value.
    CWnd* previous = GetFocus();
    if (QWidget* w = WidgetOf(this)) {
        // The focus into another top-level window of the program activates that window, as the
        // system does (a refused field of a modeless panel gets its focus back although the
        // panel was not the active window); a window behind a modal one stays as it is.
        QWidget* top = w->window();
        QWidget* modal = QApplication::activeModalWidget();
        if (top && top != w && top->isVisible() && !top->isActiveWindow() && (!modal || modal == top))
            top->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        // If the widget did not become its window's focus widget, the window itself takes the
        // focus.
        if (QWidget* top = w->window(); top && top->focusWidget() != w) top->setFocus();
    }
    return previous;
}

// When Qt reports no focus widget, the one remembered by the active window, or else by the active
// modal window, is used.
CWnd* CWnd::GetFocus()
{
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        QWidget* active = QApplication::activeWindow();
        if (!active) active = QApplication::activeModalWidget();
        if (active) f = active->focusWidget();
    }
    return f ? dv::detail::NearestWnd(f) : nullptr;
}

CWnd* CWnd::GetActiveWindow()
{
    QWidget* a = QApplication::activeWindow();
    if (!a) a = QApplication::activeModalWidget();
    return a ? dv::detail::NearestWnd(a) : nullptr;
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* previous = GetActiveWindow();
    if (QWidget* w = WidgetOf(this)) w->window()->activateWindow();
    return previous;
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    if (QWidget* w = WidgetOf(this)) w->grabMouse();
    return previous;
}

CWnd* CWnd::GetCapture()
{
    QWidget* g = QWidget::mouseGrabber();
    return g ? dv::detail::NearestWnd(g) : nullptr;
}

BOOL ReleaseCapture()
{
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    return TRUE;
}

BOOL IsWindow(HWND handle) { return CWnd::FromHandle(handle) != nullptr; }

// Fonts -----------------------------------------------------------------------------------------
void CWnd::SetFont(CFont* font, BOOL redraw)
{
    WndLink* link = LinkOf(this);
    if (!link) return;
    // A null font clears the link's record, and GetFont then answers with the parent's font.
    auto data = font ? dv::detail::SharedOf(font->m_hObject) : nullptr;
    link->font = data;
    if (data) link->widget->setFont(dv::detail::RealizeFont(data->font, 1.0));
    if (redraw) dv::detail::InvalidateLink(*link, nullptr);
}

CFont* CWnd::GetFont() const
{
    WndLink* link = LinkOf(this);
    if (!link) return nullptr;
    if (link->font) return static_cast<CFont*>(link->font->Object());
    // A child without a font of its own uses its parent's, and so on upwards. The search ends at a
    // top-level window, which does not take its owner's font.
    if (!link->widget->isWindow()) {
        CWnd* parent = GetParent();
        return parent ? parent->GetFont() : nullptr;
    }
    return nullptr;
}

// Timers ----------------------------------------------------------------------------------------
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void (*)(HWND, UINT, UINT_PTR, DWORD))
{
    WndLink* link = LinkOf(this);
    if (!link || link->detached) return 0;
    // Setting a timer with an id in use replaces the running one.
    KillTimer(id);
    // An interval of 0 is raised to 1 millisecond.
    int qtId = link->widget->startTimer(static_cast<int>(std::max<UINT>(elapse, 1)));
    if (!qtId) return 0;
    link->timers[qtId] = id;
    // 0 means failure to the caller, so a timer with id 0 is reported as 1.
    return id ? id : 1;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    WndLink* link = LinkOf(this);
    if (!link) return FALSE;
    // The map is keyed by Qt's id, so the program's id has to be searched for among the values.
    for (auto it = link->timers.begin(); it != link->timers.end(); ++it) {
        if (it->second == id) {
            link->widget->killTimer(it->first);
            link->timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// Default handlers ------------------------------------------------------------------------------
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// These handlers pass the message on through Default(), which uses the message as delivered and
// not the arguments given here. A derived handler that calls one of them with changed arguments
// still gets the original handling, and Deliver then reports the message as not fully handled.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
// The default handling of WM_CLOSE destroys the window, so an override that does not call this
// keeps it open.
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
// The default handling first lets the control choose its brush by reflection and then falls back
// on a system colour.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
