#pragma once
// The common controls: progress bar, trackbar (slider), tab control, tooltips, scroll bar.
#include "platform/ui/Wnd.h"

#include <map>

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetScrollPos() const;
    int SetScrollPos(int pos, BOOL redraw = TRUE);
    void GetScrollRange(int* minPos, int* maxPos) const;
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    int SetPos(int pos);
    int OffsetPos(int delta);
    int SetStep(int step);
    // Advances by the step; past the upper end it starts again from the lower end.
    int StepIt();

private:
    int m_step = 10;
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
    void SetRangeMin(int minPos, BOOL redraw = FALSE);
    void SetRangeMax(int maxPos, BOOL redraw = FALSE);
    void GetRange(int& minPos, int& maxPos) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    int GetPos() const;
    // Moves the thumb without notifying the parent.
    void SetPos(int pos);
    BOOL SetTicFreq(int frequency);
    void ClearTics(BOOL redraw = FALSE);
    BOOL SetTic(int position);
    int SetLineSize(int size);
    int GetLineSize() const;
    int SetPageSize(int size);
    int GetPageSize() const;
};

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

private:
    std::map<int, LPARAM> m_params;
};

// Tooltips for the controls of a window.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    using CWnd::Create;
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* tool, LPCTSTR text = nullptr, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* tool, UINT_PTR id = 0);
    void UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR id = 0);
    void GetText(CString& text, CWnd* tool, UINT_PTR id = 0) const;
    void Activate(BOOL activate);
    void RelayEvent(LPMSG) {}
    void SetDelayTime(UINT) {}
    int SetMaxTipWidth(int width);
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }

private:
    void Apply();
    std::map<HWND, CString> m_tools;
    bool m_active = true;
    int m_maxWidth = -1;
};
