/*
 * Turns typed calls into messages to the rich edit and converts the replies. No state is held
 * here: text, selection and formats live in the control. Apart from Create and the reading of the
 * window text, the calls go through Send and use its result directly, so pointers to locals can
 * travel in lParam.
 */
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/WndInternal.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CEdit)

// The rich edit is worked through the messages its window class answers (RichEditClass.cpp).
namespace {

LRESULT Send(const CRichEditCtrl* edit, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return dv::detail::SendToControl(edit, 0, message, wParam, lParam);
}

} // namespace

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("RichEdit20A", "", style, rect, parent, id);
}

void CRichEditCtrl::SetSel(long start, long end)
{
    CHARRANGE range{static_cast<LONG>(start), static_cast<LONG>(end)};
    SetSel(range);
}

void CRichEditCtrl::SetSel(CHARRANGE& range) { Send(this, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }

void CRichEditCtrl::GetSel(long& start, long& end) const
{
    CHARRANGE range;
    GetSel(range);
    start = range.cpMin;
    end = range.cpMax;
}

void CRichEditCtrl::GetSel(CHARRANGE& range) const
{
    // Cleared first, so the caller reads an empty selection at 0 if no control answers.
    range = CHARRANGE{};
    Send(this, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

BOOL CRichEditCtrl::SetCharFormat(WPARAM which, CHARFORMAT& format)
{
    // The handler answers 0 when cbSize is below the size of CHARFORMAT, which becomes FALSE;
    // unlike the getters, this call leaves cbSize to the caller.
    return Send(this, EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format)) ? TRUE : FALSE;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format) { return SetCharFormat(SCF_SELECTION, format); }

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format) { return SetCharFormat(SCF_DEFAULT, format); }

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const
{
    format.cbSize = sizeof(CHARFORMAT);
    return static_cast<DWORD>(Send(this, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const
{
    format.cbSize = sizeof(CHARFORMAT);
    return static_cast<DWORD>(Send(this, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}

DWORD CRichEditCtrl::GetEventMask() const { return static_cast<DWORD>(Send(this, EM_GETEVENTMASK)); }

DWORD CRichEditCtrl::SetEventMask(DWORD mask) { return static_cast<DWORD>(Send(this, EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask))); }

void CRichEditCtrl::HideSelection(BOOL hide, BOOL) { Send(this, EM_HIDESELECTION, static_cast<WPARAM>(hide)); }

void CRichEditCtrl::SetRect(LPCRECT rect) { Send(this, EM_SETRECT, 0, reinterpret_cast<LPARAM>(rect)); }

void CRichEditCtrl::GetRect(LPRECT rect) const { Send(this, EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }

CString CRichEditCtrl::GetSelText() const
{
    long start = 0, end = 0;
    GetSel(start, end);
    CString text;
    GetWindowText(text);
    // The window text has two characters per line break where positions count one.
    CString out;
    long position = 0;
    // position advances once per break, on the '\n'. For "ab\r\ncd" with a selection of 1 to 4, a
    // is passed over at 0, then b, the break and c are taken at 1, 2 and 3, and the loop stops at
    // 4 with "b\r\nc".
    for (int i = 0; i < text.GetLength() && position < end; ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.GetLength() && text[i + 1] == '\n') continue;
        if (position >= start) out += c == '\n' ? CString("\r\n") : CString(c);
        ++position;
    }
    return out;
}
