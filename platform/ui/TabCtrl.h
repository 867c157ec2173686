#pragma once
// A tab control and its items.
#include "platform/ui/Wnd.h"

// An item of a tab control.
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

// The tab control's own messages (the item ones take a TCITEM* in lParam).
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 5;    // wParam: index
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 6;    // wParam: index
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7; // wParam: index; answers where it went, -1 on failure
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10; // wParam: index, lParam: RECT*
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;   // answers the previous selection, -1 on failure
inline constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;  // lParam: MAKELPARAM(cx, cy)
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;  // wParam: larger, lParam: RECT*

// A row of tabs over a framed page; the controls of each page are siblings that the dialog
// shows and hides on TCN_SELCHANGE.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    LONG InsertItem(int index, LPCTSTR text);
    LONG InsertItem(int index, TCITEM* item);
    BOOL GetItem(int index, TCITEM* item) const;
    BOOL SetItem(int index, TCITEM* item);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // Selects a tab without notifying the parent; answers the previous selection.
    int SetCurSel(int index);
    BOOL GetItemRect(int index, LPRECT rect) const;
    // larger FALSE: the page area inside a window rectangle; TRUE: the reverse.
    void AdjustRect(BOOL larger, LPRECT rect) const;
    // The space around each tab's text, in pixels: cx left and right, cy above and below.
    void SetPadding(CSize size);
};
