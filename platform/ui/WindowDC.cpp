// The contexts of a window: its paint cycle (CPaintDC) and its client area outside it (CClientDC).
#include "platform/ui/DC.h"
#include "platform/ui/DcInternal.h"
#include "platform/ui/DcRaster.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"

#include <QFile>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

using dv::detail::DcImpl;
using dv::detail::DcKind;
using dv::detail::DcState;
using dv::detail::GdiData;
using dv::detail::GdiKind;
using namespace dv::detail::raster;

// Both constructors get a DcImpl from WindowImpl, which picks the image that drawing lands on, and
// attach it with SetImpl; the destructors end the context through DeleteDC. A paint context uses
// the window's paint surface if there is one, and otherwise shares the client context's path.
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CClientDC)

// ---------------------------------------------------------------------------------------------
// Window contexts
// ---------------------------------------------------------------------------------------------
namespace {

std::shared_ptr<DcImpl> WindowImpl(CDC* owner, CWnd* wnd, bool paint)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Window, owner);
    impl->wnd = wnd;
    impl->window = dv::detail::WidgetOf(wnd);
    QImage* surface = paint ? dv::detail::PaintSurfaceOf(wnd) : nullptr;
    if (surface) {
        impl->raster = surface;
    } else {
        // A client context draws straight into the window's picture; the window shows it when
        // the context goes, without a paint cycle.
        impl->raster = dv::detail::ClientSurfaceOf(wnd);
        // With no client surface either, a white 1x1 image takes its place, so raster is not left
        // null.
        if (!impl->raster) {
            impl->ownSurface = QImage(1, 1, QImage::Format_RGB32);
            impl->ownSurface.fill(qRgb(255, 255, 255));
            // This points into the same DcImpl, so the object must not be copied or moved while
            // raster is in use.
            impl->raster = &impl->ownSurface;
        }
        // Also set for a CPaintDC that found no paint surface: the flag follows the surface
        // chosen, not the class.
        impl->clientContext = true;
    }
    return impl;
}

} // namespace

CPaintDC::CPaintDC(CWnd* wnd)
{
    SetImpl(WindowImpl(this, wnd, true));
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    m_ps.hdc = m_hDC;
    m_ps.fErase = FALSE;
    // QRect's right and bottom are inclusive, hence the +1: left 10 and width 30 give right() 39
    // and a CRect edge of 40. An empty area selects the whole raster.
    QRect area = dv::detail::PaintAreaOf(wnd);
    if (!area.isEmpty())
        m_ps.rcPaint = CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    else if (m_impl->raster)
        m_ps.rcPaint = CRect(0, 0, m_impl->raster->width(), m_impl->raster->height());
}

CPaintDC::~CPaintDC() { DeleteDC(); }

CClientDC::CClientDC(CWnd* wnd)
{
    // Passing false skips the paint surface even if the window has one.
    SetImpl(WindowImpl(this, wnd, false));
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
}

CClientDC::~CClientDC() { DeleteDC(); }
