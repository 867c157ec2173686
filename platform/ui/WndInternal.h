#pragma once
// How windows meet Qt widgets inside the layer. Not for code outside platform/ui.
#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class QAbstractItemDelegate;
class QKeyEvent;
class QModelIndex;

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct AcceleratorTable;

// What an icon handle stands for: a picture the window system scales to the sizes it shows.
struct HICON__ {
    QIcon icon;
};

namespace dv::detail {

class WndClassBehaviour;

struct GdiData;

// Everything the layer keeps for one window, owned by its widget.
class WndLink {
public:
    explicit WndLink(QWidget* widget);
    ~WndLink();
    WndLink(const WndLink&) = delete;
    WndLink& operator=(const WndLink&) = delete;

    QWidget* widget;                   // the outer widget: window rectangle, MoveWindow, GetWindowRect
    // The client widget: client rectangle, painting, mouse messages, client coordinates and the
    // parent of child windows. The outer widget itself unless a frame, an MDI child or a scroll
    // view sets one inside it (SetClientWidget).
    QPointer<QWidget> client;
    std::unique_ptr<QObject> clientFilter; // routes the client widget's events to the window
    QWidget* Client() const { return client ? client.data() : widget; }
    CWnd* wnd = nullptr;               // the C++ object that stands for the window
    std::unique_ptr<CWnd> ownWrapper;  // the layer's own object, until code subclasses the window
    CString className;                 // "Button", "Edit", ... or the class given to CreateEx
    // The behaviour of the registered class of that name, found once (classes stay registered).
    mutable const WndClassBehaviour* behaviour = nullptr;
    mutable CString behaviourOf;       // the class name it was found for
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HICON bigIcon = nullptr;           // set by SetIcon (WM_SETICON)
    HICON smallIcon = nullptr;
    bool destroyed = false;            // WM_DESTROY sent
    bool detached = false;             // WM_NCDESTROY sent, the C++ object let go
    bool isDialog = false;
    bool painting = false;
    QImage* paintSurface = nullptr;    // during a paint cycle
    QRect paintArea;                   // during a paint cycle: the bounds of what is repainted
    // During the erase of a whole paint cycle: the pixels of the surface as the cycle's white fill
    // left them, and a second reference to them, so that a drawing on the surface meanwhile takes
    // a copy of them, at another address. The erase itself lets the reference go before it fills:
    // a fill over the whole picture need not copy it first.
    const uchar* blankPixels = nullptr;
    QImage blankWitness;
    // The window's picture as the program drew it (windows the layer paints: dialogs, plain
    // windows, owner-drawn controls). WM_PAINT repaints only its invalid part, client contexts
    // draw straight into it, and showing the window only copies it to the screen.
    QImage backing;
    QRegion invalid;                   // what the next paint cycle repaints
    bool exposeOnly = false;           // the pending Qt paint only shows what client contexts drew
    QRegion exposed;                   // what client contexts drew since the window last showed it
    std::shared_ptr<GdiData> font;     // WM_SETFONT
    std::shared_ptr<GdiData> bitmap;   // image of a bitmap button or picture static
    std::map<int, UINT_PTR> timers;    // Qt timer id -> timer id
    COLORREF ctlText = CLR_INVALID;    // colours last applied from WM_CTLCOLOR
    COLORREF ctlBack = CLR_INVALID;
    bool programmatic = false;         // a change made by code, not by the user
    bool generic = false;              // a plain window (not a control, not a dialog)
    CString text;                      // the window text as code set it
    std::shared_ptr<GdiData> classBrush; // background of a plain window's class
    std::vector<std::unique_ptr<CWnd>> formerWrappers; // layer objects replaced by subclassing
    int pendingScrollCode = -1;        // trackbars: the action behind the next value change
    QSize expectedSize;                // the client size the program gave a top-level window last
    AcceleratorTable* accelerators = nullptr; // a frame's keys (SetFrameAccelerators)
};

// Implemented by every widget the layer creates (DvWidget<QtClass>).
class LinkedWidget {
public:
    virtual ~LinkedWidget() = default;
    virtual WndLink& Link() = 0;
};

WndLink* LinkOf(const QWidget* widget);
WndLink* LinkOf(const CWnd* wnd);
QWidget* WidgetOf(const CWnd* wnd);
// The client widget of a window (see WndLink::client).
QWidget* ClientWidgetOf(const CWnd* wnd);
CWnd* WndOf(const QWidget* widget);
// The nearest window with a C++ object, walking up from widget.
CWnd* NearestWnd(QWidget* widget);

// Paint cycle support for CPaintDC and CClientDC.
QImage* PaintSurfaceOf(const CWnd* wnd);
// True when erasing rect (the client area) with brush through dc would leave every pixel of the
// paint surface as it is: the surface still holds the cycle's white fill and the brush is white.
// Asked by the erase just before it fills, once: the surface is then the window's own again.
bool EraseLeavesBlank(const CWnd* wnd, const CDC& dc, const RECT& rect, const CBrush& brush);
QRect PaintAreaOf(const CWnd* wnd);
// The window's backing image for a client context, brought up to date first when the window has
// never been painted at its present size; null for a window without one.
QImage* ClientSurfaceOf(const CWnd* wnd);
// Shows what a client context drew (area, in client coordinates), without a paint cycle.
void ExposeClientDrawing(const CWnd* wnd, const QRegion& area);
// Runs the paint cycle for the invalid part of the window into its picture now.
void RepaintNow(WndLink& link);
// Marks part of a window (all of it when rect is null) for repainting.
void InvalidateLink(WndLink& link, const QRect* rect);

// The mouse-message key flags (MK_LBUTTON, MK_SHIFT ...) and the virtual-key code of a Qt key (0: none).
UINT KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
UINT VirtualKey(int key);
// The key message a Qt key event stands for, addressed to hwnd: WM_KEYDOWN and WM_KEYUP, or
// WM_SYSKEYDOWN and WM_SYSKEYUP with Alt held or for F10; lParam holds the repeat count 1, the
// Alt bit 29, the previous-state bit 30 and the transition bit 31. False for an auto-repeated
// release, which stands for no message.
bool MakeKeyMessage(const QKeyEvent& event, HWND hwnd, MSG& msg);
// The message of a key event as the window receives it: the one the event path built (and offered
// to PreTranslateMessage) while it delivers that event, else MakeKeyMessage's.
bool KeyMessageFor(const QKeyEvent& event, HWND hwnd, MSG& msg);
// The application whose notify runs the event path of every keyboard and mouse message.
std::unique_ptr<QApplication> NewApplication(int& argc, char** argv);
// A message posted with PostMessage, delivered when the event loop reaches it.
class PostedMessage : public QEvent {
public:
    static QEvent::Type Kind()
    {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    PostedMessage(UINT m, WPARAM w, LPARAM l) : QEvent(Kind()), message(m), wParam(w), lParam(l) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The paint cycle of a window for a Qt paint event; false when Qt paints the window itself.
bool HandlePaint(WndLink& link, QPaintEvent* event);
// Turns a Qt event into messages for the window; true when the window consumed it. Painting,
// mouse and wheel events count only when they reach the client widget (fromClient, or the
// window's own widget when that is its client).
bool HandleQtEvent(WndLink& link, QEvent* event, bool fromClient = false);
// Called by a dying widget: WM_DESTROY and WM_NCDESTROY for the windows of its subtree.
void WidgetDying(QWidget* widget);
// WM_DESTROY parent first, then WM_NCDESTROY children first, for every window of the subtree.
void DestroyTree(QWidget* root);
// Gives a window a client widget inside its outer widget (client null or the outer widget: none).
void SetClientWidget(WndLink& link, QWidget* client);
// Makes wnd the object of link's window.
void Bind(WndLink& link, CWnd* wnd);
// Sends a message and reports whether a map entry handled it without asking for the default.
bool Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
// WM_COMMAND from a control to its parent window.
void NotifyParent(QWidget* control, UINT code);
// WM_NOTIFY from a control to its parent window; answers the handler's result.
LRESULT NotifyParent(QWidget* control, NMHDR& header);

// A widget of one of the layer's classes; every window the layer makes is one of these.
template <class Base>
class DvWidget : public Base, public LinkedWidget {
public:
    template <class... Args>
    explicit DvWidget(Args&&... args) : Base(std::forward<Args>(args)...), m_link(this) {}
    ~DvWidget() override { WidgetDying(this); }
    WndLink& Link() override { return m_link; }

protected:
    bool event(QEvent* e) override
    {
        if (HandleQtEvent(m_link, e)) return true;
        return Base::event(e);
    }

private:
    WndLink m_link;
};

// Creates the Qt widget of a control class with its style (no C++ object bound yet), and the
// layer's own object of the matching class (CButton for "Button", ...).
QWidget* NewControlWidget(const CString& className, DWORD style, DWORD exStyle, QWidget* parent);
std::unique_ptr<CWnd> NewControlObject(const CString& className);
bool IsControlClass(const CString& className);
// Window text of a widget, as the control shows it.
void SetWidgetText(WndLink& link, const CString& text);
CString GetWidgetText(const WndLink& link);
// Controls that draw themselves through WM_DRAWITEM.
bool IsOwnerDrawn(const WndLink& link);
// A message of the window's class (BM_CLICK ...): true when the class handled it.
bool ClassMessage(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The code a control sends its parent when it gains or loses the focus, 0 for none.
UINT FocusNotification(const WndLink& link, bool gained);
// Applies a style change to the widget (visibility, enabling, owner drawing, alignment...).
void ApplyStyle(WndLink& link, DWORD oldStyle);
// Labels with a mnemonic ("&Name") pass the focus to the next control of their window.
void AssignLabelBuddies(QWidget* parent);
// Places a control; a combo box keeps its closed height (its rectangle includes the open list).
void SetControlGeometry(QWidget* widget, const QRect& rect);
// Runs a change made by code: the control sends no notification for it.
template <class F>
void Quietly(WndLink* link, F f)
{
    bool was = link ? link->programmatic : false;
    if (link) link->programmatic = true;
    f();
    if (link) link->programmatic = was;
}
template <class F>
void Quietly(const CWnd* wnd, F f)
{
    Quietly(LinkOf(wnd), f);
}
// Combo box and list box operations shared by the control classes and data exchange.
// The first of count items after start (-1: from the top, going round) whose text begins with
// text, or equals it when exact, ignoring case; -1 when none.
int FindItemText(int count, const std::function<QString(int)>& textAt, int start, LPCTSTR text, bool exact);
// Where a sorted box puts a new item: after every item that sorts before it or with it, ignoring case.
int SortedPosition(int count, const std::function<QString(int)>& textAt, LPCTSTR text);
// An owner-drawn box without CBS_HASSTRINGS / LBS_HASSTRINGS keeps what AddString is given as
// the item's data instead of a string.
bool KeepsNoStrings(const WndLink* link);
// A control's public class (CComboBox ...) works its window through the messages of the window's
// class; an object without a window answers noWindow instead.
template <class Wnd>
LRESULT SendToControl(const Wnd* wnd, LRESULT noWindow, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    if (!LinkOf(wnd)) return noWindow;
    return const_cast<Wnd*>(wnd)->SendMessage(message, wParam, lParam);
}
// Windows-1252 <-> Qt text.
inline QString Q(const CString& s) { return QString::fromUtf8(s.ToUtf8().c_str()); }
inline CString C(const QString& s) { return CString::FromUtf8(s.toUtf8().toStdString()); }

// A device context over a paint surface, for WM_ERASEBKGND and WM_DRAWITEM.
class SurfaceDC : public CDC {
public:
    SurfaceDC(QImage* surface, CWnd* wnd);
    ~SurfaceDC() override;
};

// Owner-drawn combo box and list box items (CBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE ...): the
// control's parent measures them with WM_MEASUREITEM and paints them with WM_DRAWITEM.
bool OwnerDrawsItems(const WndLink& link);
// The item delegate that asks for those messages, for a combo box or list box to install;
// variable: each item has a height of its own.
QAbstractItemDelegate* NewItemOwnerDrawDelegate(QWidget* control, bool variable);
// Paints one item of the control through WM_DRAWITEM into rect of painter (rect in the
// coordinates of the window the item shows in); row -1 is no item.
void PaintOwnerDrawnItem(QWidget* control, QPainter& painter, const QRect& rect, int row, UINT state);
// Sets the height of the owner-drawn item at index (of every item when they are of one height);
// false when delegate is not the owner-drawing one.
bool SetOwnerDrawnItemHeight(QAbstractItemDelegate* delegate, const QModelIndex& index, int height);

// Owner-drawing messages a control class answers with its own DrawItem (and MeasureItem, where it
// has one) unless its map takes them; other messages go the usual way.
template <class Control>
BOOL ReflectOwnerDraw(Control* control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    bool draw = message == WM_DRAWITEM;
    bool measure = false;
    if constexpr (requires { control->MeasureItem(LPMEASUREITEMSTRUCT{}); }) measure = message == WM_MEASUREITEM;
    if ((!draw && !measure) || control->HasMapEntry(WM_REFLECT_BASE + message))
        return control->CWnd::OnChildNotify(message, wParam, lParam, result);
    if (draw) control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if constexpr (requires { control->MeasureItem(LPMEASUREITEMSTRUCT{}); }) {
        if (measure) control->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    }
    return TRUE;
}

// Counts handlers on the stack, so that a window destroyed from inside one of its own events
// is deleted once Qt has finished with the event.
struct DispatchGuard {
    DispatchGuard();
    ~DispatchGuard();
    static int Depth();
};

// Runs `settle` once the handler that sent the message being handled now has returned (at once
// when no handler sent it), unless `owner` is gone by then. A control may put off work that only
// matters once its parent has finished filling it from a handler (OnInitDialog filling a list).
void SettleAfterSender(QObject* owner, std::function<void()> settle);

} // namespace dv::detail
