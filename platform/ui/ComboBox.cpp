/*
 * Turns combo box calls into CB_ messages: the arguments are packed into wParam and lParam, sent
 * through one helper, and the answer is cast back to the return type. Items, selection and edit
 * text stay with the window, so nothing is cached here. Owner drawing runs the other way:
 * OnChildNotify takes the parent's message and the empty DrawItem and MeasureItem are there to be
 * overridden.
 */
#include "platform/ui/ComboBox.h"
#include "platform/ui/WndInternal.h"

#include <string>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

// The box is worked through the messages its window class answers (ComboBoxClass.cpp).
namespace {

// noWindow is the answer for a box without a window; methods for which CB_ERR would read as a real
// value pass their own.
LRESULT Send(const CComboBox* box, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT noWindow = CB_ERR)
{
    return dv::detail::SendToControl(box, noWindow, message, wParam, lParam);
}

LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }

} // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_COMBOBOX, "", style, rect, parent, id);
}

int CComboBox::GetCount() const { return static_cast<int>(Send(this, CB_GETCOUNT)); }

int CComboBox::GetCurSel() const { return static_cast<int>(Send(this, CB_GETCURSEL)); }

// A -1 survives the trip through WPARAM because the window class casts it back to int. Clearing
// the selection this way also answers CB_ERR.
int CComboBox::SetCurSel(int index) { return static_cast<int>(Send(this, CB_SETCURSEL, static_cast<WPARAM>(index))); }

int CComboBox::AddString(LPCTSTR text) { return static_cast<int>(Send(this, CB_ADDSTRING, 0, Text(text))); }

int CComboBox::InsertString(int index, LPCTSTR text)
{
    return static_cast<int>(Send(this, CB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}

// Answers the number of items left, not an index.
int CComboBox::DeleteString(UINT index) { return static_cast<int>(Send(this, CB_DELETESTRING, index)); }

void CComboBox::ResetContent() { Send(this, CB_RESETCONTENT); }

void CComboBox::GetLBText(int index, CString& text) const
{
    // A bad index or a missing window gives CB_ERR, which is negative, and the caller then gets an
    // empty string.
    int length = GetLBTextLen(index);
    if (length < 0) {
        text = CString();
        return;
    }
    // One byte more than the length, as the message also writes the terminator: a 5-byte item
    // needs 6.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    Send(this, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = CString(buffer.c_str());
}

int CComboBox::GetLBText(int index, LPTSTR buffer) const
{
    if (!buffer) return CB_ERR;
    return static_cast<int>(Send(this, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

int CComboBox::GetLBTextLen(int index) const { return static_cast<int>(Send(this, CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }

int CComboBox::FindString(int start, LPCTSTR text) const
{
    return static_cast<int>(Send(this, CB_FINDSTRING, static_cast<WPARAM>(start), Text(text)));
}

int CComboBox::FindStringExact(int start, LPCTSTR text) const
{
    return static_cast<int>(Send(this, CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), Text(text)));
}

int CComboBox::SelectString(int start, LPCTSTR text)
{
    return static_cast<int>(Send(this, CB_SELECTSTRING, static_cast<WPARAM>(start), Text(text)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(Send(this, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

// For a bad index CB_ERR comes back as a DWORD_PTR with every bit set, the same value as an item
// whose data is -1.
DWORD_PTR CComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(Send(this, CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

void CComboBox::ShowDropDown(BOOL show) { Send(this, CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }

// FALSE without a window, since CB_ERR is not zero and would read as an open list.
BOOL CComboBox::GetDroppedState() const { return Send(this, CB_GETDROPPEDSTATE, 0, 0, FALSE) ? TRUE : FALSE; }

BOOL CComboBox::LimitText(int max) { return Send(this, CB_LIMITTEXT, static_cast<WPARAM>(max), 0, FALSE) == TRUE; }

BOOL CComboBox::SetEditSel(int start, int end)
{
    // Each end gets 16 bits: 2 and 5 become 0x00050002, and -1 becomes 0xFFFF, which the window
    // class reads back as -1.
    LPARAM selection = MAKELONG(static_cast<DWORD>(start), static_cast<DWORD>(end));
    // Compared with TRUE because a box without an edit field answers CB_ERR, which is also
    // non-zero.
    return Send(this, CB_SETEDITSEL, 0, selection, FALSE) == TRUE;
}

DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(Send(this, CB_GETEDITSEL, 0, 0, 0)); }

int CComboBox::SetDroppedWidth(UINT width) { return static_cast<int>(Send(this, CB_SETDROPPEDWIDTH, width)); }

int CComboBox::GetDroppedWidth() const { return static_cast<int>(Send(this, CB_GETDROPPEDWIDTH)); }

int CComboBox::SetItemHeight(int index, UINT height)
{
    // The selection field (-1) keeps the height of the style, with or without a window.
    if (index < 0) return 0;
    return static_cast<int>(Send(this, CB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<LPARAM>(height)));
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return dv::detail::ReflectOwnerDraw(this, message, wParam, lParam, result);
}
