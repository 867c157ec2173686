/*
 * Turns calls on a button into window messages and style changes. Check state, highlight and
 * picture travel as BM_ messages and are answered by the "Button" window class, while the type is
 * read from and written to the window style. This code keeps no copy of that state.
 */
#include "platform/ui/Button.h"
#include "platform/ui/WndInternal.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

// The cast is there because SendMessage is not const; the query itself changes nothing.
int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }

void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

UINT CButton::GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }

void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }

UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    // Only the bits under BS_TYPEMASK are replaced; other bits in `style` are ignored.
    ModifyStyle(BS_TYPEMASK, style & BS_TYPEMASK, 0);
    if (redraw) Invalidate();
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

// Paints nothing by default; an owner-drawn button gets its look from an override.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return dv::detail::ReflectOwnerDraw(this, message, wParam, lParam, result);
}
