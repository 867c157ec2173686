/*
 * Turns a list of macro lines into a static array of entries that pair a message, a notification
 * code and an id range with a lambda, which unpacks wParam and lParam and calls one member
 * function. CCmdTarget::DispatchToMap finds the entry and passes the object to the lambda, which
 * casts it down to the class that owns the table. The lambda's bool says whether the message
 * counts as handled, while a handler's return value travels through *result. BEGIN_MESSAGE_MAP and
 * END_MESSAGE_MAP supply the array around the entries, its closing entry and the link to the base
 * class.
 */
#pragma once
// Message maps. A window class lists its handlers in one table (BEGIN_MESSAGE_MAP ...
// END_MESSAGE_MAP in its .cpp, DECLARE_MESSAGE_MAP() in its class); the layer looks a message up
// in the table of the object's class, then of its base classes, and calls the member function.
// Handlers are named as pointers to members: ON_BN_CLICKED(IDC_APPLY, &CMyDlg::OnApply).
#include "platform/base/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WinDefs.h"

// Declarations are enough here because the macros are expanded later. A .cpp that uses an entry
// calling CDC::FromHandle or CWnd::FromHandle must include the full class; CScrollBar is only
// named in a pointer cast.
class CDC;
class CWnd;
class CScrollBar;

// The base layer has its own constants for these message numbers. Should they drift apart from the
// ones in WinDefs.h, the build stops here instead of messages missing their entries at run time.
static_assert(dv::detail::kMsgCommand == WM_COMMAND && dv::detail::kMsgNotify == WM_NOTIFY &&
              dv::detail::kMsgCtlColor == WM_CTLCOLOR && dv::detail::kMsgCtlColorFirst == WM_CTLCOLORMSGBOX &&
              dv::detail::kMsgCtlColorLast == WM_CTLCOLORSTATIC && dv::detail::kMsgReflectBase == WM_REFLECT_BASE);

// The static function returns the table of the class it is named on, which is how a derived map
// reaches its base; the virtual one returns the table of the object's real class, where a lookup
// starts. The macro leaves the access at protected, so members declared after it need their own
// access label.
#define DECLARE_MESSAGE_MAP()                                    \
protected:                                                       \
    static const ::dv::MessageMap* GetThisMessageMap();          \
    const ::dv::MessageMap* GetMessageMap() const override;

// Opens a function body and an array that END_MESSAGE_MAP closes, so only entry macros may stand
// between the two. The entries refer to the class through the alias ThisClass. Their lambdas lie
// inside a member function of the class, so handlers may be protected or private.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const ::dv::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::dv::MessageMap* theClass::GetThisMessageMap()                                   \
    {                                                                                       \
        using ThisClass [[maybe_unused]] = theClass;                                        \
        using TheBaseClass [[maybe_unused]] = baseClass;                                    \
        static const ::dv::MessageMapEntry entries[] = {

// The closing entry has a null handler, which is what stops the lookup loops, and it keeps the
// array from being empty when a class lists no entries. The base is linked by the address of its
// function, not of its table, so the maps of different .cpp files do not depend on the order in
// which they are initialised.
#define END_MESSAGE_MAP()                                                        \
            {0, 0, 0, 0, nullptr, nullptr}                                       \
        };                                                                       \
        static const ::dv::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                             \
    }

// The thunk of one entry: `call` sees t (the object as ThisClass), message, wParam, lParam and
// result, and evaluates to what the handler returns.
#define DV_MAP_ENTRY(msg, code, id, lastId, body)                                                   \
    {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), \
     [](CCmdTarget* target_, [[maybe_unused]] UINT message, [[maybe_unused]] WPARAM wParam,          \
        [[maybe_unused]] LPARAM lParam, [[maybe_unused]] LRESULT* result) -> bool {                  \
         [[maybe_unused]] ThisClass* t = static_cast<ThisClass*>(target_);                          \
         body;                                                                                       \
         return true;                                                                                \
     },                                                                                              \
     nullptr},

// Commands and control notifications
#define ON_COMMAND(id, fn) DV_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, (t->*(fn))())
// Handler: void fn(CCmdUI* item). A handler that calls item->ContinueRouting() counts as not
// having handled the item, so the next target along the route has its say too.
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                      \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CCmdTarget* target_, UINT, WPARAM, LPARAM lParam, LRESULT*) -> bool {                              \
         auto* item_ = static_cast<CCmdUI*>(reinterpret_cast<::dv::CommandItem*>(lParam));                                                  \
         if (!item_) return false;                                                                         \
         item_->m_bContinueRouting = FALSE;                                                                \
         (static_cast<ThisClass*>(target_)->*(fn))(item_);                                                 \
         return !item_->m_bContinueRouting;                                                                \
     },                                                                                                    \
     nullptr},
// A single id is a range with equal ends. The sender must pass the item in lParam as a
// dv::CommandItem pointer, as CCmdUI::DoUpdate does, because the thunk casts back from exactly
// that type; a null item counts as not handled.
#define ON_UPDATE_COMMAND_UI(id, fn) ON_UPDATE_COMMAND_UI_RANGE(id, id, fn)
// Both ends belong to the range, and the handler learns which id was meant from the low word of
// wParam. With first 100 and last 109, command 104 calls fn(104).
#define ON_COMMAND_RANGE(first, last, fn) \
    DV_MAP_ENTRY(WM_COMMAND, CN_COMMAND, first, last, (t->*(fn))(LOWORD(wParam)))
// Fits only when both the control's id and its notification code agree, so one control can have
// several entries with different codes. The handler gets no arguments and its message always
// counts as handled.
#define ON_CONTROL(code, id, fn) DV_MAP_ENTRY(WM_COMMAND, code, id, id, (t->*(fn))())
// One handler for a row of controls: the code must agree, and the sender's id comes from the low
// word of wParam.
#define ON_CONTROL_RANGE(code, first, last, fn) DV_MAP_ENTRY(WM_COMMAND, code, first, last, (t->*(fn))(LOWORD(wParam)))
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
// The lookup compares the number of the code, not the kind of control. CBN_SELCHANGE and
// LBN_SELCHANGE are both 1 in the Windows headers, so it is the id that keeps a combo box apart
// from a list box.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// Handler: void fn(NMHDR* header, LRESULT* result)
#define ON_NOTIFY(code, id, fn) \
    DV_MAP_ENTRY(WM_NOTIFY, code, id, id, (t->*(fn))(reinterpret_cast<NMHDR*>(lParam), result))
// Handler: void fn(UINT id, NMHDR* header, LRESULT* result). The id is read from the header, so
// lParam must point to a valid NMHDR. The result pointer is handed on as it came, without a test
// for null.
#define ON_NOTIFY_RANGE(code, first, last, fn) \
    DV_MAP_ENTRY(WM_NOTIFY, code, first, last, (t->*(fn))(static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom), reinterpret_cast<NMHDR*>(lParam), result))

// Notifications handled by the control that sent them (in the control class's own map).
#define ON_CONTROL_REFLECT(code, fn) DV_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (t->*(fn))())
// The id range is 0 to 0 because Matches does not look at ids for reflected notifications: the
// table belongs to the sending control, so the code alone selects the entry.
#define ON_NOTIFY_REFLECT(code, fn) \
    DV_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, (t->*(fn))(reinterpret_cast<NMHDR*>(lParam), result))
// Handler: void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() \
    DV_MAP_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, t->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
// Handler: void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_MEASUREITEM_REFLECT() \
    DV_MAP_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, t->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
// Handler: HBRUSH CtlColor(CDC* dc, UINT nCtlColor); a null brush lets the parent decide.
#define ON_WM_CTLCOLOR_REFLECT()                                                                          \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                               \
     [](CCmdTarget* target_, UINT message, WPARAM wParam, LPARAM, LRESULT* result) -> bool {              \
         HBRUSH b = static_cast<ThisClass*>(target_)->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), \
                                                                message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX); \
         if (result) *result = reinterpret_cast<LRESULT>(b);                                              \
         return b != nullptr;                                                                             \
     },                                                                                                    \
     nullptr},

// Window messages (the handler names and signatures of the class library)
#define ON_WM_CREATE() \
    DV_MAP_ENTRY(WM_CREATE, 0, 0, 0, if (result) *result = t->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
// The zeros for code and id are placeholders, since Matches compares just the message number here.
// A handler that returns void leaves *result as the caller set it.
#define ON_WM_DESTROY() DV_MAP_ENTRY(WM_DESTROY, 0, 0, 0, t->OnDestroy())
// The thunk does not touch t after the call, and DispatchToMap returns at once, so neither needs
// the object to outlive OnNcDestroy.
#define ON_WM_NCDESTROY() DV_MAP_ENTRY(WM_NCDESTROY, 0, 0, 0, t->OnNcDestroy())
#define ON_WM_PAINT() DV_MAP_ENTRY(WM_PAINT, 0, 0, 0, t->OnPaint())
// The handler is called as part of the assignment to *result, so the caller has to supply a result
// pointer for this message.
#define ON_WM_ERASEBKGND() \
    DV_MAP_ENTRY(WM_ERASEBKGND, 0, 0, 0, if (result) *result = t->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))))
// The low word of lParam is the width and the high word the height: 0x01E00280 gives 640 by 480.
#define ON_WM_SIZE() \
    DV_MAP_ENTRY(WM_SIZE, 0, 0, 0, t->OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
// The rectangle is the sender's own, not a copy, so a handler adjusts the size by writing into it.
#define ON_WM_SIZING() DV_MAP_ENTRY(WM_SIZING, 0, 0, 0, t->OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)))
// The words are read as signed, because a window can lie left of or above the origin: a low word
// of 0xFFFB is x = -5, not 65531.
#define ON_WM_MOVE() DV_MAP_ENTRY(WM_MOVE, 0, 0, 0, t->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
// All timers of a window arrive at this one entry, so the handler has to tell them apart by the
// id.
#define ON_WM_TIMER() DV_MAP_ENTRY(WM_TIMER, 0, 0, 0, t->OnTimer(static_cast<UINT_PTR>(wParam)))
#define ON_WM_CLOSE() DV_MAP_ENTRY(WM_CLOSE, 0, 0, 0, t->OnClose())
#define ON_WM_SHOWWINDOW() DV_MAP_ENTRY(WM_SHOWWINDOW, 0, 0, 0, t->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_ENABLE() DV_MAP_ENTRY(WM_ENABLE, 0, 0, 0, t->OnEnable(static_cast<BOOL>(wParam)))
// The handler answers by changing the structure in place; nothing is returned through *result.
#define ON_WM_GETMINMAXINFO() DV_MAP_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, t->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)))
// The window passed is the one that loses the focus; for ON_WM_KILLFOCUS it is the one that
// receives it.
#define ON_WM_SETFOCUS() DV_MAP_ENTRY(WM_SETFOCUS, 0, 0, 0, t->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() DV_MAP_ENTRY(WM_KILLFOCUS, 0, 0, 0, t->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
// Handler: void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd)
#define ON_WM_MDIACTIVATE()                                                                              \
    DV_MAP_ENTRY(WM_MDIACTIVATE, 0, 0, 0,                                                                 \
                 t->OnMDIActivate(reinterpret_cast<HWND>(lParam) == t->m_hWnd,                            \
                                  CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),                       \
                                  CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
// Unpacks the key flags and a signed point: lParam 0x0014FFF6 becomes CPoint(-10, 20). Negative
// values do occur, for instance while the mouse is captured and leaves the window.
#define DV_MOUSE_ENTRY(msg, fn) \
    DV_MAP_ENTRY(msg, 0, 0, 0, t->fn(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
// Unlike ON_COMMAND, these entries take no function argument. The class must have, or inherit, a
// member of exactly this name that accepts (UINT, CPoint).
#define ON_WM_MOUSEMOVE() DV_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() DV_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() DV_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() DV_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() DV_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() DV_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() DV_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() DV_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() DV_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// The wheel distance is the signed high word of wParam. Without the cast to short, one notch
// backwards, 0xFF88, would arrive as 65416 instead of -120. The point is in screen coordinates,
// unlike that of the button messages.
#define ON_WM_MOUSEWHEEL()                                                                              \
    DV_MAP_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                                \
                 if (result) *result = t->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), \
                                                       CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
// The point is in screen coordinates. A menu asked for from the keyboard has lParam -1, which
// unpacks to CPoint(-1, -1), so a handler must choose a place itself in that case.
#define ON_WM_CONTEXTMENU()                                                              \
    DV_MAP_ENTRY(WM_CONTEXTMENU, 0, 0, 0,                                                \
                 t->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),     \
                                  CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
// Splits lParam into the repeat count (low word) and the flags (high word): 0x001E0001 gives count
// 1 and flags 0x001E.
#define DV_KEY_ENTRY(msg, fn) \
    DV_MAP_ENTRY(msg, 0, 0, 0, t->fn(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_KEYDOWN() DV_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() DV_KEY_ENTRY(WM_KEYUP, OnKeyUp)
// Here wParam holds a character code, while for the two key messages above it is a virtual key.
#define ON_WM_CHAR() DV_KEY_ENTRY(WM_CHAR, OnChar)
// Handler: void OnHScroll(UINT code, UINT pos, CScrollBar* bar)
#define ON_WM_HSCROLL()                                                                         \
    DV_MAP_ENTRY(WM_HSCROLL, 0, 0, 0,                                                           \
                 t->OnHScroll(LOWORD(wParam), HIWORD(wParam),                                   \
                              reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
// The position is only 16 bits wide: 70000 would arrive as 4464, so longer ranges need the
// position asked from the bar itself. The cast to CScrollBar has to be a reinterpret_cast, since
// the class is merely declared in this header.
#define ON_WM_VSCROLL()                                                                         \
    DV_MAP_ENTRY(WM_VSCROLL, 0, 0, 0,                                                           \
                 t->OnVScroll(LOWORD(wParam), HIWORD(wParam),                                   \
                              reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
// Handler: void OnDrawItem(int id, LPDRAWITEMSTRUCT item)
#define ON_WM_DRAWITEM() \
    DV_MAP_ENTRY(WM_DRAWITEM, 0, 0, 0, t->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
// Handler: void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
#define ON_WM_MEASUREITEM() \
    DV_MAP_ENTRY(WM_MEASUREITEM, 0, 0, 0, t->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
// Handler: HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT nCtlColor); the entry answers every
// WM_CTLCOLOR... message.
#define ON_WM_CTLCOLOR()                                                                          \
    {WM_CTLCOLOR, 0, 0, 0,                                                                        \
     [](CCmdTarget* target_, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) -> bool {  \
         HBRUSH b = static_cast<ThisClass*>(target_)->OnCtlColor(                                 \
             CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), \
             message - WM_CTLCOLORMSGBOX);                                                        \
         if (result) *result = reinterpret_cast<LRESULT>(b);                                      \
         return true;                                                                             \
     },                                                                                            \
     nullptr},
// Handler: LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(msg, fn) DV_MAP_ENTRY(msg, 0, 0, 0, if (result) *result = (t->*(fn))(wParam, lParam))
// For messages whose number is known only at run time. The entry stores the address of var, so var
// must live as long as the table, as a global or static does. The message field stays 0 because
// Matches tests the pointer first. The handler runs even when result is null; its value is then
// dropped.
#define ON_REGISTERED_MESSAGE(var, fn)                                                              \
    {0, 0, 0, 0,                                                                                    \
     [](CCmdTarget* target_, UINT, WPARAM wParam, LPARAM lParam, LRESULT* result) -> bool {          \
         LRESULT r = (static_cast<ThisClass*>(target_)->*(fn))(wParam, lParam);                    \
         if (result) *result = r;                                                                   \
         return true;                                                                               \
     },                                                                                              \
     &(var)},
