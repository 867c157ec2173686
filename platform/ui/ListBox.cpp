/*
 * Turns each list box call into one LB_ message to the control and casts the answer back to the
 * method's type. The class keeps no copy of items, selection or scroll position, so every query
 * reflects the control's present state. Owner drawing runs the other way: notifications arrive in
 * OnChildNotify and are handed to a shared helper.
 */
#include "platform/ui/ListBox.h"
#include "platform/ui/WndInternal.h"

#include <string>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

// The list is worked through the messages its window class answers (ListBoxClass.cpp).
namespace {

// The message must be answered before this returns: GetText reads its buffer straight afterwards.
LRESULT Send(const CListBox* list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return dv::detail::SendToControl(list, LB_ERR, message, wParam, lParam);
}

LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }

} // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTBOX, "", style, rect, parent, id);
}

int CListBox::GetCount() const { return static_cast<int>(Send(this, LB_GETCOUNT)); }

int CListBox::GetCurSel() const { return static_cast<int>(Send(this, LB_GETCURSEL)); }

// An index of -1 widens to an all-ones WPARAM, which Win32 list boxes take as "select nothing".
int CListBox::SetCurSel(int index) { return static_cast<int>(Send(this, LB_SETCURSEL, static_cast<WPARAM>(index))); }

int CListBox::AddString(LPCTSTR text) { return static_cast<int>(Send(this, LB_ADDSTRING, 0, Text(text))); }

int CListBox::InsertString(int index, LPCTSTR text)
{
    return static_cast<int>(Send(this, LB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}

int CListBox::DeleteString(UINT index) { return static_cast<int>(Send(this, LB_DELETESTRING, index)); }

void CListBox::ResetContent() { Send(this, LB_RESETCONTENT); }

void CListBox::GetText(int index, CString& text) const
{
    // The length is checked while still signed; LB_ERR (-1) cast to size_t would wrap. On failure
    // the caller's string is emptied instead of keeping its old text.
    int length = GetTextLen(index);
    if (length < 0) {
        text = CString();
        return;
    }
    // The length leaves out the terminating zero, so "Oak" gives 3 and needs 4 bytes.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    Send(this, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = CString(buffer.c_str());
}

int CListBox::GetTextLen(int index) const { return static_cast<int>(Send(this, LB_GETTEXTLEN, static_cast<WPARAM>(index))); }

int CListBox::FindString(int start, LPCTSTR text) const
{
    return static_cast<int>(Send(this, LB_FINDSTRING, static_cast<WPARAM>(start), Text(text)));
}

int CListBox::FindStringExact(int start, LPCTSTR text) const
{
    return static_cast<int>(Send(this, LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), Text(text)));
}

int CListBox::SelectString(int start, LPCTSTR text)
{
    return static_cast<int>(Send(this, LB_SELECTSTRING, static_cast<WPARAM>(start), Text(text)));
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(Send(this, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

// An LB_ERR answer comes back as all bits set, which looks the same as an item storing that value.
DWORD_PTR CListBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(Send(this, LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int CListBox::GetSel(int index) const { return static_cast<int>(Send(this, LB_GETSEL, static_cast<WPARAM>(index))); }

// LB_SETSEL takes the flag in wParam and the index in lParam, the reverse of the other indexed
// messages here.
int CListBox::SetSel(int index, BOOL select)
{
    return static_cast<int>(Send(this, LB_SETSEL, static_cast<WPARAM>(select), static_cast<LPARAM>(index)));
}

int CListBox::GetSelCount() const { return static_cast<int>(Send(this, LB_GETSELCOUNT)); }

// The control writes into the caller's array, so items needs room for maxItems ints.
int CListBox::GetSelItems(int maxItems, int* items) const
{
    return static_cast<int>(Send(this, LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(items)));
}

int CListBox::GetTopIndex() const { return static_cast<int>(Send(this, LB_GETTOPINDEX)); }

int CListBox::SetTopIndex(int index) { return static_cast<int>(Send(this, LB_SETTOPINDEX, static_cast<WPARAM>(index))); }

// Does nothing by default, so an owner-drawn list needs a derived class that overrides it.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return dv::detail::ReflectOwnerDraw(this, message, wParam, lParam, result);
}
