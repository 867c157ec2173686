/*
 * Wraps an edit control in typed calls, each turned into one window message. Send passes the
 * message to SendToControl, and EditClass::Message answers it by working the Qt widget,
 * single-line or multi-line. The wrapper holds no text or selection itself, so results are read
 * from the widget on each call.
 */
#include "platform/ui/Edit.h"
#include "platform/ui/WndInternal.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

// The edit is worked through the messages its window class answers (EditClass.cpp).
namespace {

// noWindow is the fallback answer; callers pass one where 0 would mislead, such as 1 for the line
// count.
LRESULT Send(const CEdit* edit, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT noWindow = 0)
{
    return dv::detail::SendToControl(edit, noWindow, message, wParam, lParam);
}

} // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_EDIT, "", style, rect, parent, id);
}

// Casting keeps -1 intact, since EditClass casts back to int: SetSel(0, -1) selects everything.
// The noScroll argument is ignored.
void CEdit::SetSel(int start, int end, BOOL)
{
    Send(this, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD s = 0, e = 0;
    Send(this, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

// Each position gets 16 bits: 3 and 7 give 0x00070003. Positions above 65535 are cut, so long
// texts need the two-argument overload.
DWORD CEdit::GetSel() const
{
    int s, e;
    GetSel(s, e);
    return MAKELONG(static_cast<DWORD>(s), static_cast<DWORD>(e));
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo)
{
    Send(this, EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

BOOL CEdit::SetReadOnly(BOOL readOnly) { return Send(this, EM_SETREADONLY, static_cast<WPARAM>(readOnly), 0, TRUE) ? TRUE : FALSE; }

// A max of 0 lifts the limit; multi-line edits ignore the message.
void CEdit::SetLimitText(UINT max) { Send(this, EM_SETLIMITTEXT, max); }

UINT CEdit::GetLimitText() const { return static_cast<UINT>(Send(this, EM_GETLIMITTEXT, 0, 0, 0x7FFFFFFE)); }

int CEdit::GetLineCount() const { return static_cast<int>(Send(this, EM_GETLINECOUNT, 0, 0, 1)); }

int CEdit::GetLine(int index, LPTSTR buffer, int maxLength) const
{
    if (!buffer || maxLength <= 0) return 0;
    // The message takes the buffer's size in its first WORD; a scratch buffer keeps that WORD
    // inside memory of our own when the caller's is shorter than two characters or larger than
    // a WORD counts.
    const int room = std::min(maxLength, 0xFFFF);
    std::vector<char> scratch(static_cast<size_t>(std::max(room, 2)), '\0');
    const WORD size = static_cast<WORD>(room);
    std::memcpy(scratch.data(), &size, sizeof size);
    int n = static_cast<int>(Send(this, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(scratch.data())));
    n = std::clamp(n, 0, room);
    std::memcpy(buffer, scratch.data(), static_cast<size_t>(n));
    // The message adds no terminator, so one is written only if it fits: "Hello" with maxLength 10
    // gets it at index 5, with maxLength 4 yields "Hell" unterminated. Callers must use the
    // returned count.
    if (n < maxLength) buffer[n] = '\0';
    return n;
}

void CEdit::SetMargins(UINT left, UINT right)
{
    // Both flags are set, so both margins change together. A multi-line edit uses the larger all
    // round: 4 and 6 give 6.
    Send(this, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, static_cast<LPARAM>(MAKELONG(left, right)));
}

DWORD CEdit::GetMargins() const { return static_cast<DWORD>(Send(this, EM_GETMARGINS)); }

// The unsigned step stops characters above 127 from sign-extending; 0 shows plain text again.
void CEdit::SetPasswordChar(char ch) { Send(this, EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch))); }

void CEdit::Clear() { Send(this, WM_CLEAR); }

void CEdit::Copy() { Send(this, WM_COPY); }

void CEdit::Cut() { Send(this, WM_CUT); }

void CEdit::Paste() { Send(this, WM_PASTE); }

BOOL CEdit::Undo() { return Send(this, EM_UNDO) ? TRUE : FALSE; }

BOOL CEdit::CanUndo() const { return Send(this, EM_CANUNDO) ? TRUE : FALSE; }

void CEdit::SetModify(BOOL modified) { Send(this, EM_SETMODIFY, static_cast<WPARAM>(modified)); }

BOOL CEdit::GetModify() const { return Send(this, EM_GETMODIFY) ? TRUE : FALSE; }

void CEdit::LineScroll(int lines, int chars)
{
    // Columns travel in wParam, lines in lParam; EditClass reads only the lines.
    Send(this, EM_LINESCROLL, static_cast<WPARAM>(chars), static_cast<LPARAM>(lines));
}

void CEdit::GetRect(LPRECT rect) const
{
    if (rect) Send(this, EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect));
}

int CEdit::GetFirstVisibleLine() const { return static_cast<int>(Send(this, EM_GETFIRSTVISIBLELINE)); }
