/*
 * Drives scroll bars, progress bars, trackbars and tab controls by packing each call into a window
 * message and casting the answer back, so their positions, ranges and items stay with the window.
 * Tooltips work differently: CToolTipCtrl keeps its own table from window handle to text, and
 * Apply writes the table to the tooltips of the Qt widgets. Changes to a tip's text or to the
 * active state therefore go into the object first and reach the screen through Apply.
 */
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndInternal.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

// Each control is worked through the messages its window class answers (ScrollBarClass.cpp,
// ProgressClass.cpp, TrackbarClass.cpp, TabClass.cpp); an object without a window answers as
// the control would with nothing in it.
namespace {

// A template, so that one helper serves the different control classes. noWindow is 0 by default;
// where 0 is a real answer, such as a tab index, the caller passes another value.
template <class Control>
LRESULT Send(const Control* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT noWindow = 0)
{
    return dv::detail::SendToControl(control, noWindow, message, wParam, lParam);
}

} // namespace

// Scroll bar ------------------------------------------------------------------------------------
BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_SCROLLBAR, "", style, rect, parent, id);
}

int CScrollBar::GetScrollPos() const { return static_cast<int>(Send(this, SBM_GETPOS)); }

int CScrollBar::SetScrollPos(int pos, BOOL redraw)
{
    return static_cast<int>(Send(this, SBM_SETPOS, static_cast<WPARAM>(pos), static_cast<LPARAM>(redraw)));
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const
{
    // The locals give the message two valid addresses even when the caller passes null for an end
    // it does not want, and they answer 0 to 0 when there is no window.
    int low = 0, high = 0;
    Send(this, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    if (minPos) *minPos = low;
    if (maxPos) *maxPos = high;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw)
{
    Send(this, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), static_cast<LPARAM>(maxPos));
}

// Progress bar ----------------------------------------------------------------------------------
BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(PROGRESS_CLASS, "", style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    // Each end has a parameter to itself, so full 32-bit values and negative ones pass without
    // being packed into 16 bits.
    Send(this, PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE range;
    // The limits are taken from the structure, and the message's own return value is not used.
    Send(this, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

int CProgressCtrl::GetPos() const { return static_cast<int>(Send(this, PBM_GETPOS)); }

int CProgressCtrl::SetPos(int pos) { return static_cast<int>(Send(this, PBM_SETPOS, static_cast<WPARAM>(pos))); }

int CProgressCtrl::OffsetPos(int delta) { return static_cast<int>(Send(this, PBM_DELTAPOS, static_cast<WPARAM>(delta))); }

// A bar without a window keeps no step: it answers 10, the step every new bar starts with.
int CProgressCtrl::SetStep(int step) { return static_cast<int>(Send(this, PBM_SETSTEP, static_cast<WPARAM>(step), 0, 10)); }

int CProgressCtrl::StepIt() { return static_cast<int>(Send(this, PBM_STEPIT)); }

// Trackbar --------------------------------------------------------------------------------------
BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(TRACKBAR_CLASS, "", style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL redraw)
{
    // Two messages, as TBM_SETRANGE packs both ends into 16 bits each.
    Send(this, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(minPos));
    // The first message was sent with FALSE and this one carries the caller's choice, so a redraw
    // is asked for once, with both ends in place.
    Send(this, TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), static_cast<LPARAM>(maxPos));
}

void CSliderCtrl::SetRangeMin(int minPos, BOOL redraw)
{
    Send(this, TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), static_cast<LPARAM>(minPos));
}

void CSliderCtrl::SetRangeMax(int maxPos, BOOL redraw)
{
    Send(this, TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), static_cast<LPARAM>(maxPos));
}

void CSliderCtrl::GetRange(int& minPos, int& maxPos) const
{
    minPos = GetRangeMin();
    maxPos = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const { return static_cast<int>(Send(this, TBM_GETRANGEMIN)); }

int CSliderCtrl::GetRangeMax() const { return static_cast<int>(Send(this, TBM_GETRANGEMAX)); }

int CSliderCtrl::GetPos() const { return static_cast<int>(Send(this, TBM_GETPOS)); }

// TRUE asks for a redraw, so the thumb moves with the value.
void CSliderCtrl::SetPos(int pos) { Send(this, TBM_SETPOS, TRUE, static_cast<LPARAM>(pos)); }

BOOL CSliderCtrl::SetTicFreq(int frequency)
{
    // The message answers nothing; TRUE says the window was there to take it.
    if (!dv::detail::LinkOf(this)) return FALSE;
    Send(this, TBM_SETTICFREQ, static_cast<WPARAM>(frequency));
    return TRUE;
}

void CSliderCtrl::ClearTics(BOOL redraw) { Send(this, TBM_CLEARTICS, static_cast<WPARAM>(redraw)); }

BOOL CSliderCtrl::SetTic(int position) { return Send(this, TBM_SETTIC, 0, static_cast<LPARAM>(position)) ? TRUE : FALSE; }

int CSliderCtrl::SetLineSize(int size) { return static_cast<int>(Send(this, TBM_SETLINESIZE, 0, static_cast<LPARAM>(size))); }

int CSliderCtrl::GetLineSize() const { return static_cast<int>(Send(this, TBM_GETLINESIZE)); }

int CSliderCtrl::SetPageSize(int size) { return static_cast<int>(Send(this, TBM_SETPAGESIZE, 0, static_cast<LPARAM>(size))); }

int CSliderCtrl::GetPageSize() const { return static_cast<int>(Send(this, TBM_GETPAGESIZE)); }

// Tab control -----------------------------------------------------------------------------------
BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_TABCONTROL, "", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCTSTR text)
{
    TCITEM item;
    // The mask names the text as the one field that counts; the other fields of the item are not
    // to be read.
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPTSTR>(text);
    return InsertItem(index, &item);
}

LONG CTabCtrl::InsertItem(int index, TCITEM* item)
{
    // Answers -1 without a window, as 0 would mean the tab was inserted first.
    return static_cast<LONG>(Send(this, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item), -1));
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const
{
    return Send(this, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
}

BOOL CTabCtrl::SetItem(int index, TCITEM* item)
{
    return Send(this, TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
}

void CTabCtrl::SetPadding(CSize size)
{
    // The width goes in the low word and the height in the high one: 6 by 3 becomes 0x00030006.
    // Each is cut to 16 bits.
    Send(this, TCM_SETPADDING, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL CTabCtrl::DeleteItem(int index) { return Send(this, TCM_DELETEITEM, static_cast<WPARAM>(index)) ? TRUE : FALSE; }

BOOL CTabCtrl::DeleteAllItems() { return Send(this, TCM_DELETEALLITEMS) ? TRUE : FALSE; }

int CTabCtrl::GetItemCount() const { return static_cast<int>(Send(this, TCM_GETITEMCOUNT)); }

// No window means no selection, -1; the default 0 would name the first tab.
int CTabCtrl::GetCurSel() const { return static_cast<int>(Send(this, TCM_GETCURSEL, 0, 0, -1)); }

int CTabCtrl::SetCurSel(int index) { return static_cast<int>(Send(this, TCM_SETCURSEL, static_cast<WPARAM>(index), 0, -1)); }

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const
{
    return Send(this, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)) ? TRUE : FALSE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const
{
    Send(this, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}

// Tooltips --------------------------------------------------------------------------------------
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!parent) return FALSE;
    // The rectangle can be empty because the tips appear through the tooltips of the tools' own
    // widgets, not in this window.
    return CWnd::CreateEx(0, TOOLTIPS_CLASS, "", WS_CHILD | style, CRect(0, 0, 0, 0), parent, 0);
}

// The rectangle and the id are ignored: a tool is a whole window with one text, and adding the
// same window again replaces that text.
BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text, LPCRECT, UINT_PTR)
{
    // The handle is the key of the table, so the tool's window must exist before it is added.
    if (!tool || !tool->m_hWnd) return FALSE;
    m_tools[tool->m_hWnd] = text ? text : "";
    Apply();
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* tool, UINT_PTR)
{
    if (!tool) return;
    // The widget's tip is cleared here because Apply visits only windows still in the table and
    // would leave the old text showing once the entry is gone. A handle that is not in the table
    // is harmless to erase.
    if (QWidget* w = dv::detail::WidgetOf(tool)) w->setToolTip(QString());
    m_tools.erase(tool->m_hWnd);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR)
{
    if (!tool) return;
    auto it = m_tools.find(tool->m_hWnd);
    // A window that was not added is left alone; this call changes a text but does not register a
    // tool.
    if (it == m_tools.end()) return;
    it->second = text ? text : "";
    Apply();
}

void CToolTipCtrl::GetText(CString& text, CWnd* tool, UINT_PTR) const
{
    // A null or unregistered tool leads to end(), and the caller's string is then emptied rather
    // than left as it was.
    auto it = tool ? m_tools.find(tool->m_hWnd) : m_tools.end();
    text = it == m_tools.end() ? CString() : it->second;
}

void CToolTipCtrl::Activate(BOOL activate)
{
    // The texts stay in the table while tips are off: Apply blanks the widgets, and switching on
    // again brings the same texts back.
    m_active = activate != FALSE;
    Apply();
}

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    int previous = m_maxWidth;
    m_maxWidth = width;
    return previous;
}

// Writes the whole table again on each change, so the result does not depend on what the widgets
// showed before.
void CToolTipCtrl::Apply()
{
    for (auto& [hwnd, text] : m_tools) {
        CWnd* tool = CWnd::FromHandle(hwnd);
        // A handle that leads to no widget is skipped and its entry stays in the table.
        if (QWidget* w = dv::detail::WidgetOf(tool)) w->setToolTip(m_active ? dv::detail::Q(text) : QString());
    }
}
