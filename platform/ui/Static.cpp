#include "platform/ui/Static.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/WndInternal.h"

#include <QLabel>

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    dv::detail::WndLink* link = dv::detail::LinkOf(this);
    auto* label = link ? qobject_cast<QLabel*>(link->widget) : nullptr;
    if (!label) return nullptr;
    HBITMAP previous = link->bitmap ? reinterpret_cast<HBITMAP>(link->bitmap->Handle()) : nullptr;
    auto data = dv::detail::SharedOf(reinterpret_cast<HGDIOBJ>(bitmap));
    if (data && data->kind != dv::detail::GdiKind::Bitmap) data.reset();
    link->bitmap = data;
    if (data) {
        label->setPixmap(QPixmap::fromImage(data->image));
        // A picture static takes the size of its picture unless it centres it.
        if (!(link->style & SS_CENTERIMAGE)) label->resize(data->image.size());
    } else {
        label->setPixmap(QPixmap());
    }
    return previous;
}

HBITMAP CStatic::GetBitmap() const
{
    dv::detail::WndLink* link = dv::detail::LinkOf(this);
    return link && link->bitmap ? reinterpret_cast<HBITMAP>(link->bitmap->Handle()) : nullptr;
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return dv::detail::ReflectOwnerDraw(this, message, wParam, lParam, result);
}
