#include "platform/ui/Button.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/WndInternal.h"

#include <QAbstractButton>
#include <QPushButton>

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }

void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

UINT CButton::GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }

void CButton::SetState(BOOL highlight)
{
    if (auto* b = qobject_cast<QAbstractButton*>(dv::detail::WidgetOf(this))) b->setDown(highlight != FALSE);
}

UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    ModifyStyle(BS_TYPEMASK, style & BS_TYPEMASK, 0);
    if (redraw) Invalidate();
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    dv::detail::WndLink* link = dv::detail::LinkOf(this);
    auto* b = link ? qobject_cast<QAbstractButton*>(link->widget) : nullptr;
    if (!b) return nullptr;
    HBITMAP previous = link->bitmap ? reinterpret_cast<HBITMAP>(link->bitmap->Handle()) : nullptr;
    auto data = dv::detail::SharedOf(reinterpret_cast<HGDIOBJ>(bitmap));
    if (data && data->kind != dv::detail::GdiKind::Bitmap) data.reset();
    link->bitmap = data;
    if (data) {
        b->setIcon(QIcon(QPixmap::fromImage(data->image)));
        b->setIconSize(data->image.size());
    } else {
        b->setIcon(QIcon());
    }
    dv::detail::SetWidgetText(*link, link->text);
    return previous;
}

HBITMAP CButton::GetBitmap() const
{
    dv::detail::WndLink* link = dv::detail::LinkOf(this);
    return link && link->bitmap ? reinterpret_cast<HBITMAP>(link->bitmap->Handle()) : nullptr;
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return dv::detail::ReflectOwnerDraw(this, message, wParam, lParam, result);
}
