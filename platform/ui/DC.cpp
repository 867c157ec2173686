// Device contexts: construction and handles, the saved state, the objects selected, the
// mapping between logical and device units, and what the device can do.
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

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace dv::detail {

DcImpl::DcImpl(DcKind k, CDC* primary) : kind(k), owner(primary)
{
    Select(st.pen, Stock(BLACK_PEN));
    Select(st.brush, Stock(WHITE_BRUSH));
    Select(st.font, Stock(SYSTEM_FONT));
    SetScreenCaps();
}

DcImpl::~DcImpl() { ReleaseSelections(false); }

const RegionIndex& RegionIndex::Of(const QRegion& region)
{
    if (m_built && m_region == region) return *this;
    m_region = region;
    m_built = true;
    m_banded = true;
    m_rects.assign(region.begin(), region.end());
    m_bands.clear();
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const QRect& r = m_rects[i];
        if (!m_bands.empty() && m_bands.back().top == r.top() && m_bands.back().bottom == r.bottom()) {
            if (r.left() <= m_rects[i - 1].right()) m_banded = false;
            m_bands.back().end = i + 1;
            continue;
        }
        if (!m_bands.empty() && r.top() <= m_bands.back().bottom) m_banded = false;
        m_bands.push_back({r.top(), r.bottom(), i, i + 1});
    }
    return *this;
}

bool RegionIndex::Contains(int x, int y) const
{
    if (!m_banded) return m_region.contains(QPoint(x, y));
    auto band = std::lower_bound(m_bands.begin(), m_bands.end(), y, [](const Band& b, int v) { return b.bottom < v; });
    if (band == m_bands.end() || band->top > y) return false;
    const auto first = m_rects.begin() + static_cast<std::ptrdiff_t>(band->begin);
    const auto last = m_rects.begin() + static_cast<std::ptrdiff_t>(band->end);
    auto r = std::upper_bound(first, last, x, [](int v, const QRect& rect) { return v < rect.left(); });
    return r != first && x <= std::prev(r)->right();
}

void DcImpl::Select(std::shared_ptr<GdiData>& slot, const std::shared_ptr<GdiData>& value)
{
    if (slot == value) return;
    if (value) ++value->selections;
    if (slot) --slot->selections;
    slot = value;
}

void DcImpl::ReleaseSelections(bool report)
{
    auto check = [&](std::shared_ptr<GdiData>& slot) {
        if (!slot) return;
        if (report && !slot->IsStock() && slot != defaultBitmap && !slot->deletedWhileSelected)
            dv::ReportGdiFinding("device context released with its " + slot->Describe() + " still selected");
        if (slot->kind == GdiKind::Bitmap && slot->bitmapDc == this) slot->bitmapDc = nullptr;
        --slot->selections;
        slot.reset();
    };
    check(st.pen);
    check(st.brush);
    check(st.font);
    check(st.bitmap);
    saved.clear();
    raster = nullptr;
}

void DcImpl::SetScreenCaps()
{
    ScreenMetrics& s = dv::Screen();
    dpiX = s.LogicalDpiX();
    dpiY = s.LogicalDpiY();
    CRect r = s.ScreenRect();
    horzRes = r.Width();
    vertRes = r.Height();
    horzSizeMm = static_cast<int>(std::lround(horzRes * 25.4 / dpiX));
    vertSizeMm = static_cast<int>(std::lround(vertRes * 25.4 / dpiY));
    physWidth = physHeight = physOffsetX = physOffsetY = 0;
    technology = DT_RASDISPLAY;
    bitsPixel = 32;
}

} // namespace dv::detail

// ---------------------------------------------------------------------------------------------
// Construction and handles
// ---------------------------------------------------------------------------------------------
CDC::CDC() = default;

CDC::~CDC() { DeleteDC(); }

void CDC::SetImpl(std::shared_ptr<DcImpl> impl)
{
    m_impl = std::move(impl);
    m_attached = false;
    m_hDC = m_hAttribDC = reinterpret_cast<HDC>(m_impl.get());
    m_bPrinting = m_impl && m_impl->printing;
}

CDC* CDC::FromHandle(HDC handle)
{
    auto* impl = reinterpret_cast<DcImpl*>(handle);
    return impl ? impl->owner : nullptr;
}

BOOL CDC::Attach(HDC handle)
{
    CDC* other = FromHandle(handle);
    if (!other || !other->m_impl) return FALSE;
    DeleteDC();
    m_impl = other->m_impl;
    m_attached = true;
    m_hDC = m_hAttribDC = handle;
    m_bPrinting = other->m_bPrinting;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (m_attached) {
        m_impl.reset();
        m_attached = false;
        m_hDC = m_hAttribDC = nullptr;
    }
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    DeleteDC();
    auto impl = std::make_shared<DcImpl>(DcKind::Memory, this);
    if (dc && dc->m_impl) {
        const DcImpl& r = *dc->m_impl;
        impl->dpiX = r.dpiX;
        impl->dpiY = r.dpiY;
        impl->horzRes = r.horzRes;
        impl->vertRes = r.vertRes;
        impl->horzSizeMm = r.horzSizeMm;
        impl->vertSizeMm = r.vertSizeMm;
        impl->technology = r.technology == DT_RASPRINTER ? DT_RASPRINTER : DT_RASDISPLAY;
        impl->stockFontScale = r.stockFontScale;
    }
    // A new memory context holds a 1 x 1 bitmap of its own until the caller selects one.
    impl->defaultBitmap = dv::detail::NewData(GdiKind::Bitmap);
    impl->defaultBitmap->image = QImage(1, 1, QImage::Format_RGB32);
    impl->defaultBitmap->image.fill(qRgb(0, 0, 0));
    impl->defaultBitmap->bitsPixel = 1;
    impl->Select(impl->st.bitmap, impl->defaultBitmap);
    impl->defaultBitmap->bitmapDc = impl.get();
    impl->raster = &impl->defaultBitmap->image;
    SetImpl(std::move(impl));
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_impl) return FALSE;
    if (m_attached) {
        Detach();
        return TRUE;
    }
    DcImpl& d = *m_impl;
    if (d.painter && d.painter->isActive()) d.painter->end();
    d.docEnded = true;
    if (d.clientContext && d.wnd && !d.drawn.isEmpty()) dv::detail::ExposeClientDrawing(d.wnd, d.drawn);
    d.ReleaseSelections(true);
    d.owner = nullptr;
    m_impl.reset();
    m_hDC = m_hAttribDC = nullptr;
    return TRUE;
}

CWnd* CDC::GetWindow() const { return m_impl ? m_impl->wnd : nullptr; }

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------
int CDC::SaveDC()
{
    if (!m_impl) return 0;
    m_impl->saved.push_back(m_impl->st);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int savedDc)
{
    if (!m_impl) return FALSE;
    auto& saved = m_impl->saved;
    int n = static_cast<int>(saved.size());
    int index = savedDc < 0 ? n + savedDc : savedDc - 1;
    if (index < 0 || index >= n) return FALSE;
    DcState target = saved[static_cast<size_t>(index)];
    saved.resize(static_cast<size_t>(index));
    DcImpl& d = *m_impl;
    ++d.clipSerial;
    if (target.bitmap != d.st.bitmap && target.bitmap) {
        if (target.bitmap->bitmapDc && target.bitmap->bitmapDc != &d) return FALSE;
        if (d.st.bitmap && d.st.bitmap->bitmapDc == &d) d.st.bitmap->bitmapDc = nullptr;
        target.bitmap->bitmapDc = &d;
        d.raster = &target.bitmap->image;
    }
    d.Select(d.st.pen, target.pen);
    d.Select(d.st.brush, target.brush);
    d.Select(d.st.font, target.font);
    d.Select(d.st.bitmap, target.bitmap);
    auto keepPen = d.st.pen, keepBrush = d.st.brush, keepFont = d.st.font, keepBitmap = d.st.bitmap;
    d.st = target;
    d.st.pen = keepPen;
    d.st.brush = keepBrush;
    d.st.font = keepFont;
    d.st.bitmap = keepBitmap;
    return TRUE;
}

namespace {

CGdiObject* SelectInto(DcImpl* d, GdiData* data)
{
    if (!d || !data) return nullptr;
    std::shared_ptr<GdiData> value = data->shared_from_this();
    std::shared_ptr<GdiData>* slot = nullptr;
    switch (data->kind) {
    case GdiKind::Pen: slot = &d->st.pen; break;
    case GdiKind::Brush: slot = &d->st.brush; break;
    case GdiKind::Font: slot = &d->st.font; break;
    case GdiKind::Bitmap:
        if (d->kind != DcKind::Memory) return nullptr;
        if (data->bitmapDc && data->bitmapDc != d) return nullptr; // a bitmap lives in one context at a time
        slot = &d->st.bitmap;
        break;
    case GdiKind::Region: return nullptr;
    }
    std::shared_ptr<GdiData> previous = *slot;
    if (data->kind == GdiKind::Bitmap) {
        if (previous && previous->bitmapDc == d) previous->bitmapDc = nullptr;
        data->bitmapDc = d;
        d->raster = &data->image;
        if (previous != value && data->ink) data->ink->NextDrawing();
    }
    if (data->kind == GdiKind::Pen) d->stylePos = 0;
    d->Select(*slot, value);
    return previous ? previous->Object() : nullptr;
}

} // namespace

CPen* CDC::SelectObject(CPen* pen)
{
    return static_cast<CPen*>(SelectInto(m_impl.get(), pen ? pen->Data() : nullptr));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(SelectInto(m_impl.get(), brush ? brush->Data() : nullptr));
}

CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(SelectInto(m_impl.get(), font ? font->Data() : nullptr));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(SelectInto(m_impl.get(), bitmap ? bitmap->Data() : nullptr));
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    GdiData* d = object ? object->Data() : nullptr;
    if (d && d->kind == GdiKind::Region) {
        SelectClipRgn(static_cast<CRgn*>(object));
        return nullptr;
    }
    return SelectInto(m_impl.get(), d);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ handle)
{
    CGdiObject* previous = SelectObject(CGdiObject::FromHandle(handle));
    return previous ? previous->m_hObject : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    auto d = dv::detail::Stock(index);
    return d ? SelectInto(m_impl.get(), d.get()) : nullptr;
}

CPen* CDC::GetCurrentPen() const
{
    return m_impl && m_impl->st.pen ? static_cast<CPen*>(m_impl->st.pen->Object()) : nullptr;
}
CBrush* CDC::GetCurrentBrush() const
{
    return m_impl && m_impl->st.brush ? static_cast<CBrush*>(m_impl->st.brush->Object()) : nullptr;
}
CFont* CDC::GetCurrentFont() const
{
    return m_impl && m_impl->st.font ? static_cast<CFont*>(m_impl->st.font->Object()) : nullptr;
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return m_impl && m_impl->st.bitmap ? static_cast<CBitmap*>(m_impl->st.bitmap->Object()) : nullptr;
}

#define DV_DC_SETTER(type, Name, field)                      \
    type CDC::Set##Name(type value)                          \
    {                                                        \
        if (!m_impl) return type();                          \
        type previous = m_impl->st.field;                    \
        m_impl->st.field = value;                            \
        return previous;                                     \
    }                                                        \
    type CDC::Get##Name() const { return m_impl ? m_impl->st.field : type(); }

DV_DC_SETTER(COLORREF, TextColor, textColor)
DV_DC_SETTER(COLORREF, BkColor, bkColor)
DV_DC_SETTER(int, BkMode, bkMode)
DV_DC_SETTER(UINT, TextAlign, textAlign)
DV_DC_SETTER(int, ROP2, rop2)
DV_DC_SETTER(int, PolyFillMode, polyFillMode)
DV_DC_SETTER(int, StretchBltMode, stretchMode)
#undef DV_DC_SETTER

COLORREF CDC::SetDCBrushColor(COLORREF color)
{
    if (!m_impl) return CLR_INVALID;
    COLORREF previous = m_impl->st.dcBrushColor;
    m_impl->st.dcBrushColor = color;
    return previous;
}

COLORREF CDC::SetDCPenColor(COLORREF color)
{
    if (!m_impl) return CLR_INVALID;
    COLORREF previous = m_impl->st.dcPenColor;
    m_impl->st.dcPenColor = color;
    return previous;
}

// ---------------------------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------------------------
int CDC::SetMapMode(int mode)
{
    if (!m_impl || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DcState& s = m_impl->st;
    int previous = s.mapMode;
    s.mapMode = mode;
    int dx = m_impl->dpiX, dy = m_impl->dpiY;
    switch (mode) {
    case MM_TEXT: s.windowExt = CSize(1, 1); s.viewportExt = CSize(1, 1); break;
    case MM_LOMETRIC: s.windowExt = CSize(254, 254); s.viewportExt = CSize(dx, -dy); break;
    case MM_HIMETRIC: s.windowExt = CSize(2540, 2540); s.viewportExt = CSize(dx, -dy); break;
    case MM_LOENGLISH: s.windowExt = CSize(100, 100); s.viewportExt = CSize(dx, -dy); break;
    case MM_HIENGLISH: s.windowExt = CSize(1000, 1000); s.viewportExt = CSize(dx, -dy); break;
    case MM_TWIPS: s.windowExt = CSize(1440, 1440); s.viewportExt = CSize(dx, -dy); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        if (previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
            // Switching from a fixed mode keeps its scale until the extents are set.
        }
        break;
    }
    return previous;
}

int CDC::GetMapMode() const { return m_impl ? m_impl->st.mapMode : 0; }

CPoint CDC::SetViewportOrg(int x, int y)
{
    if (!m_impl) return CPoint();
    CPoint p = m_impl->st.viewportOrg;
    m_impl->st.viewportOrg = CPoint(x, y);
    return p;
}
CPoint CDC::GetViewportOrg() const { return m_impl ? m_impl->st.viewportOrg : CPoint(); }
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    CPoint p = GetViewportOrg();
    SetViewportOrg(p.x + dx, p.y + dy);
    return p;
}
CPoint CDC::SetWindowOrg(int x, int y)
{
    if (!m_impl) return CPoint();
    CPoint p = m_impl->st.windowOrg;
    m_impl->st.windowOrg = CPoint(x, y);
    return p;
}
CPoint CDC::GetWindowOrg() const { return m_impl ? m_impl->st.windowOrg : CPoint(); }
CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    CPoint p = GetWindowOrg();
    SetWindowOrg(p.x + dx, p.y + dy);
    return p;
}

namespace {
void FixIsotropic(DcState& s)
{
    if (s.mapMode != MM_ISOTROPIC) return;
    double sx = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    double sy = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
    if (sx > sy) {
        int sign = s.viewportExt.cx < 0 ? -1 : 1;
        s.viewportExt.cx = sign * static_cast<int>(std::lround(std::fabs(s.windowExt.cx) * sy));
    } else if (sy > sx) {
        int sign = s.viewportExt.cy < 0 ? -1 : 1;
        s.viewportExt.cy = sign * static_cast<int>(std::lround(std::fabs(s.windowExt.cy) * sx));
    }
}
} // namespace

CSize CDC::SetViewportExt(int cx, int cy)
{
    if (!m_impl) return CSize();
    DcState& s = m_impl->st;
    CSize previous = s.viewportExt;
    if ((s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        s.viewportExt = CSize(cx, cy);
        FixIsotropic(s);
    }
    return previous;
}
CSize CDC::GetViewportExt() const { return m_impl ? m_impl->st.viewportExt : CSize(); }
CSize CDC::SetWindowExt(int cx, int cy)
{
    if (!m_impl) return CSize();
    DcState& s = m_impl->st;
    CSize previous = s.windowExt;
    if ((s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        s.windowExt = CSize(cx, cy);
        FixIsotropic(s);
    }
    return previous;
}
CSize CDC::GetWindowExt() const { return m_impl ? m_impl->st.windowExt : CSize(); }

void CDC::LPtoDP(LPPOINT points, int count) const
{
    if (!m_impl || !points) return;
    for (int i = 0; i < count; ++i) {
        points[i].x = DevX(m_impl->st, points[i].x);
        points[i].y = DevY(m_impl->st, points[i].y);
    }
}
void CDC::LPtoDP(LPRECT r) const { LPtoDP(reinterpret_cast<LPPOINT>(r), 2); }
void CDC::LPtoDP(LPSIZE size) const
{
    if (!m_impl || !size) return;
    size->cx = static_cast<LONG>(std::lround(size->cx * std::fabs(ScaleX(m_impl->st))));
    size->cy = static_cast<LONG>(std::lround(size->cy * std::fabs(ScaleY(m_impl->st))));
}
void CDC::DPtoLP(LPPOINT points, int count) const
{
    if (!m_impl || !points) return;
    for (int i = 0; i < count; ++i) {
        points[i].x = LogX(m_impl->st, points[i].x);
        points[i].y = LogY(m_impl->st, points[i].y);
    }
}
void CDC::DPtoLP(LPRECT r) const { DPtoLP(reinterpret_cast<LPPOINT>(r), 2); }
void CDC::DPtoLP(LPSIZE size) const
{
    if (!m_impl || !size) return;
    size->cx = static_cast<LONG>(std::lround(size->cx / std::fabs(ScaleX(m_impl->st))));
    size->cy = static_cast<LONG>(std::lround(size->cy / std::fabs(ScaleY(m_impl->st))));
}

// ---------------------------------------------------------------------------------------------
// The device
// ---------------------------------------------------------------------------------------------
int CDC::GetDeviceCaps(int index) const
{
    if (!m_impl) return 0;
    const DcImpl& d = *m_impl;
    bool raster = d.kind == DcKind::Memory || d.kind == DcKind::Window;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return d.technology;
    case HORZSIZE: return d.horzSizeMm;
    case VERTSIZE: return d.vertSizeMm;
    case HORZRES: return d.horzRes;
    case VERTRES: return d.vertRes;
    case BITSPIXEL: return d.bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES: case NUMPENS: case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX: case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return d.dpiX;
    case LOGPIXELSY: return d.dpiY;
    case SIZEPALETTE: return 0;
    case PHYSICALWIDTH: return d.physWidth;
    case PHYSICALHEIGHT: return d.physHeight;
    case PHYSICALOFFSETX: return d.physOffsetX;
    case PHYSICALOFFSETY: return d.physOffsetY;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
               (raster ? RC_FLOODFILL : 0);
    default: return 0;
    }
}

int CDC::StartDoc(const DOCINFO* info)
{
    (void)info;
    if (!m_impl || m_impl->kind != DcKind::Printer) return -1;
    return 1;
}

int CDC::StartDoc(LPCTSTR documentName)
{
    DOCINFO info;
    info.lpszDocName = documentName;
    return StartDoc(&info);
}

int CDC::StartPage()
{
    if (!m_impl || m_impl->kind != DcKind::Printer || !m_impl->painter || !m_impl->painter->isActive()) return -1;
    if (!m_impl->pageOpen) {
        // The first page is open from the start; every later StartPage begins a new sheet.
        if (m_impl->docEnded) return -1;
        if (m_impl->pages) {
            // A recorded page is a picture of its own, drawn by a painter of its own: the clip
            // is put on it again before the next drawing.
            m_impl->painter->end();
            m_impl->pages->emplace_back();
            m_impl->painter->begin(&m_impl->pages->back());
            m_impl->painterClipSerial = ~0u;
        } else if (m_impl->sheets) {
            m_impl->painter->end();
            dv::detail::BeginRasterSheet(*m_impl);
            m_impl->painterClipSerial = ~0u;
        } else {
            m_impl->printer->newPage();
        }
        m_impl->pageOpen = true;
    }
    return 1;
}

int CDC::EndPage()
{
    if (!m_impl || m_impl->kind != DcKind::Printer) return -1;
    m_impl->pageOpen = false;
    return 1;
}

int CDC::EndDoc()
{
    if (!m_impl || m_impl->kind != DcKind::Printer) return -1;
    if (m_impl->painter && m_impl->painter->isActive()) m_impl->painter->end();
    m_impl->docEnded = true;
    return 1;
}

int CDC::AbortDoc()
{
    if (!m_impl || m_impl->kind != DcKind::Printer) return -1;
    QString file = m_impl->printer && !m_impl->pages && !m_impl->sheets ? m_impl->printer->outputFileName() : QString();
    EndDoc();
    if (!file.isEmpty()) QFile::remove(file);
    return 1;
}
