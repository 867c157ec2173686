#include "platform/ui/DC.h"
#include "platform/ui/DcInternal.h"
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

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CClientDC)

using dv::detail::DcImpl;
using dv::detail::DcKind;
using dv::detail::DcState;
using dv::detail::GdiData;
using dv::detail::GdiKind;

namespace dv::detail {

DcImpl::DcImpl(DcKind k, CDC* primary) : kind(k), owner(primary)
{
    Select(st.pen, Stock(BLACK_PEN));
    Select(st.brush, Stock(WHITE_BRUSH));
    Select(st.font, Stock(SYSTEM_FONT));
    SetScreenCaps();
}

DcImpl::~DcImpl() { ReleaseSelections(false); }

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

namespace {

// ---------------------------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------------------------
double ScaleX(const DcState& s) { return static_cast<double>(s.viewportExt.cx) / s.windowExt.cx; }
double ScaleY(const DcState& s) { return static_cast<double>(s.viewportExt.cy) / s.windowExt.cy; }
bool IsText(const DcState& s) { return s.windowExt.cx == s.viewportExt.cx && s.windowExt.cy == s.viewportExt.cy; }

int DevX(const DcState& s, int x)
{
    if (IsText(s)) return x - s.windowOrg.x + s.viewportOrg.x;
    return static_cast<int>(std::lround((x - s.windowOrg.x) * ScaleX(s))) + s.viewportOrg.x;
}
int DevY(const DcState& s, int y)
{
    if (IsText(s)) return y - s.windowOrg.y + s.viewportOrg.y;
    return static_cast<int>(std::lround((y - s.windowOrg.y) * ScaleY(s))) + s.viewportOrg.y;
}
QPoint Dev(const DcState& s, int x, int y) { return QPoint(DevX(s, x), DevY(s, y)); }
int LogX(const DcState& s, int x)
{
    return static_cast<int>(std::lround((x - s.viewportOrg.x) / ScaleX(s))) + s.windowOrg.x;
}
int LogY(const DcState& s, int y)
{
    return static_cast<int>(std::lround((y - s.viewportOrg.y) / ScaleY(s))) + s.windowOrg.y;
}
// A logical rectangle in device units, normalised, right and bottom exclusive.
QRect DevRect(const DcState& s, int l, int t, int r, int b)
{
    int x1 = DevX(s, l), y1 = DevY(s, t), x2 = DevX(s, r), y2 = DevY(s, b);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

QString ToQ(const char* text, int count)
{
    if (!text) return QString();
    if (count < 0) count = static_cast<int>(std::strlen(text));
    return QString::fromUtf8(CString(text, count).ToUtf8().c_str());
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers
// ---------------------------------------------------------------------------------------------
QPainter::CompositionMode Rop2Mode(int rop2)
{
    switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QRgb ApplyRop2(int rop2, QRgb dst, QRgb pen)
{
    QRgb d = dst & 0xFFFFFF, p = pen & 0xFFFFFF, r;
    switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;
    }
    return 0xFF000000u | (r & 0xFFFFFF);
}

// The dash lengths of a thin pen, in pixels: on, off, on, off ... (empty: solid).
std::vector<int> DashPattern(const GdiData& pen)
{
    switch (pen.pen.lopnStyle & PS_STYLE_MASK) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> p;
        for (DWORD v : pen.userStyle) p.push_back(std::max<int>(1, static_cast<int>(v)));
        if (p.size() % 2) p.push_back(p.back());
        return p;
    }
    default: return {};
    }
}

bool DashOn(const std::vector<int>& pattern, int pos)
{
    if (pattern.empty()) return true;
    int total = 0;
    for (int v : pattern) total += v;
    pos %= total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) return i % 2 == 0;
        pos -= pattern[i];
    }
    return true;
}

class Drawer {
public:
    explicit Drawer(DcImpl& d) : m_d(d), m_s(d.st) {}

    bool Raster() const { return m_d.raster && !m_d.raster->isNull(); }
    bool Vector() const { return m_d.painter && m_d.painter->isActive(); }
    bool CanDraw() const { return Raster() || Vector(); }

    // A painter set up for one operation: antialiasing off, the clip, no transform.
    class Op {
    public:
        explicit Op(Drawer& dr)
        {
            if (dr.Vector()) {
                m_p = dr.m_d.painter.get();
                // The clip stays on the painter between operations (outside their save and
                // restore). The SVG writer drops clips: there the geometry is clipped instead.
                if (dr.m_d.kind == DcKind::Printer && dr.m_d.painterClipSerial != dr.m_d.clipSerial) {
                    if (dr.m_s.hasClip) m_p->setClipRegion(dr.m_s.clip);
                    else m_p->setClipping(false);
                    dr.m_d.painterClipSerial = dr.m_d.clipSerial;
                }
                m_p->save();
            } else {
                m_local.emplace(dr.m_d.raster);
                m_p = &*m_local;
                if (dr.m_s.hasClip) m_p->setClipRegion(dr.m_s.clip);
                // What a painter changes is not followed: the whole clip counts as drawn.
                if (dr.m_d.clientContext)
                    dr.m_d.drawn += dr.m_s.hasClip ? dr.m_s.clip : QRegion(dr.m_d.raster->rect());
            }
            m_p->setRenderHint(QPainter::Antialiasing, false);
            m_p->setRenderHint(QPainter::TextAntialiasing, false);
            m_p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        }
        ~Op()
        {
            if (!m_local) m_p->restore();
        }
        QPainter* operator->() { return m_p; }
        QPainter& operator*() { return *m_p; }

    private:
        QPainter* m_p = nullptr;
        std::optional<QPainter> m_local;
    };

    bool Inside(int x, int y) const
    {
        const QImage& img = *m_d.raster;
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return false;
        return !m_s.hasClip || m_s.clip.contains(QPoint(x, y));
    }

    // The raster target's pixels for one operation: the buffer is fetched (and detached from any
    // copy sharing it) once, and the clip is reduced to a rectangle test unless it is complex.
    class PixelWriter {
    public:
        explicit PixelWriter(Drawer& dr)
            : m_bits(reinterpret_cast<QRgb*>(dr.m_d.raster->bits())),
              m_stride(dr.m_d.raster->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
              m_drawn(dr.m_d.clientContext ? &dr.m_d.drawn : nullptr)
        {
            QRect bounds = dr.m_d.raster->rect();
            if (dr.m_s.hasClip) {
                bounds &= dr.m_s.clip.boundingRect();
                if (dr.m_s.clip.rectCount() > 1) m_region = &dr.m_s.clip;
            }
            m_left = bounds.left();
            m_top = bounds.top();
            m_right = bounds.left() + bounds.width();
            m_bottom = bounds.top() + bounds.height();
        }
        bool Inside(int x, int y) const
        {
            return x >= m_left && x < m_right && y >= m_top && y < m_bottom &&
                   (!m_region || m_region->contains(QPoint(x, y)));
        }
        PixelWriter(const PixelWriter&) = delete;
        PixelWriter& operator=(const PixelWriter&) = delete;
        ~PixelWriter()
        {
            if (m_drawn && m_minX <= m_maxX) *m_drawn += QRect(QPoint(m_minX, m_minY), QPoint(m_maxX, m_maxY));
        }
        void Plot(int x, int y, QRgb c, int rop2)
        {
            if (!Inside(x, y)) return;
            PlotUnrecorded(x, y, c, rop2);
            Record(QRect(x, y, 1, 1));
        }
        // For a caller that records the bounds of many pixels at once.
        void PlotUnrecorded(int x, int y, QRgb c, int rop2)
        {
            if (x < m_left || x >= m_right || y < m_top || y >= m_bottom) return;
            if (m_region && !m_region->contains(QPoint(x, y))) return;
            QRgb* px = m_bits + static_cast<qsizetype>(y) * m_stride + x;
            *px = ApplyRop2(rop2, *px, c);
        }
        void Record(const QRect& r)
        {
            if (!m_drawn) return;
            m_minX = std::min(m_minX, std::max(r.left(), m_left));
            m_maxX = std::max(m_maxX, std::min(r.right(), m_right - 1));
            m_minY = std::min(m_minY, std::max(r.top(), m_top));
            m_maxY = std::max(m_maxY, std::min(r.bottom(), m_bottom - 1));
        }

    private:
        QRgb* m_bits;
        qsizetype m_stride;
        // A client context's drawn area, which the window shows when the context goes: the bounds
        // of the pixels this operation wrote.
        QRegion* m_drawn;
        int m_minX = INT_MAX, m_minY = INT_MAX, m_maxX = INT_MIN, m_maxY = INT_MIN;
        int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0; // right and bottom exclusive
        const QRegion* m_region = nullptr;
    };

    // The SVG writer leaves clips out of the file, so on that target the layer clips the geometry
    // itself: what lies inside the clip goes out unchanged, what lies outside is left out, and what
    // crosses the clip's edge becomes its intersection with the clip area (strokes and text as
    // outlines), so that any viewer shows nothing outside the clip.
    bool ClipsGeometry() const { return m_d.kind == DcKind::Svg && Vector() && (m_s.hasClip || m_extraClip); }
    // A further clip for one operation (a text rectangle); the painter's own clip covers it elsewhere.
    void SetExtraClip(const QRect& r) { m_extraClip = r; }
    QRegion ClipRegion() const
    {
        QRegion r = m_s.hasClip ? m_s.clip : QRegion(DeviceBounds());
        return m_extraClip ? r.intersected(*m_extraClip) : r;
    }
    QPainterPath ClipArea()
    {
        auto area = [](const QRegion& r) {
            QPainterPath path;
            path.addRegion(r);
            return path.simplified();
        };
        if (m_extraClip) return area(ClipRegion());
        if (m_d.clipAreaSerial != m_d.clipSerial) {
            m_d.clipArea = area(m_s.clip);
            m_d.clipAreaSerial = m_d.clipSerial;
        }
        return m_d.clipArea;
    }
    enum class Side { Inside, Outside, Across };
    // Where a device box lies against the clip, in whole pixels.
    Side SideOf(const QRectF& box) const
    {
        const int l = static_cast<int>(std::floor(box.left())), t = static_cast<int>(std::floor(box.top()));
        const int r = std::max(l + 1, static_cast<int>(std::ceil(box.right())));
        const int b = std::max(t + 1, static_cast<int>(std::ceil(box.bottom())));
        const QRect pixels(l, t, r - l, b - t);
        const QRegion clip = ClipRegion();
        if (!clip.intersects(pixels)) return Side::Outside;
        return QRegion(pixels).subtracted(clip).isEmpty() ? Side::Inside : Side::Across;
    }
    // Fills a device path, clipped when the target needs it.
    void ClippedFill(QPainter& p, const QPainterPath& path, const QBrush& brush)
    {
        switch (SideOf(path.controlPointRect())) {
        case Side::Outside: return;
        case Side::Inside: p.fillPath(path, brush); return;
        case Side::Across: p.fillPath(path.intersected(ClipArea()), brush); return;
        }
    }
    // Fills and strokes a device path, clipped when the target needs it.
    void ClippedShape(QPainter& p, const QPainterPath& path, const QPen& pen, const QBrush& brush)
    {
        if (brush.style() != Qt::NoBrush) ClippedFill(p, path, brush);
        if (pen.style() == Qt::NoPen) return;
        const double reach = pen.widthF() + 1; // half the width, the caps and the mitre joins
        const QRectF box = path.controlPointRect().adjusted(-reach, -reach, reach, reach);
        switch (SideOf(box)) {
        case Side::Outside: return;
        case Side::Inside: p.strokePath(path, pen); return;
        case Side::Across: p.fillPath(QPainterPathStroker(pen).createStroke(path).intersected(ClipArea()), pen.brush()); return;
        }
    }
    // Lines through device points: runs of segments inside the clip go out as polylines, segments
    // across its edge as clipped outlines (the dash pattern carries on through both).
    void ClippedPolyline(QPainter& p, const QPolygon& poly, QPen pen)
    {
        const double reach = pen.widthF() + 1;
        const double startOffset = pen.dashOffset();
        double along = 0; // length drawn so far, in pen widths
        QPolygon run;
        double runStart = 0;
        auto flush = [&]() {
            if (run.size() >= 2) {
                pen.setDashOffset(startOffset + runStart);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(run);
            }
            run.clear();
        };
        for (int i = 1; i < poly.size(); ++i) {
            const QPoint a = poly[i - 1], b = poly[i];
            const QRectF box = QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach);
            const Side side = SideOf(box);
            if (side == Side::Inside) {
                if (run.isEmpty()) {
                    run << a;
                    runStart = along;
                }
                run << b;
            } else {
                flush();
                if (side == Side::Across) {
                    pen.setDashOffset(startOffset + along);
                    QPainterPath segment(a);
                    segment.lineTo(b);
                    p.fillPath(QPainterPathStroker(pen).createStroke(segment).intersected(ClipArea()), pen.brush());
                }
            }
            along += std::hypot(b.x() - a.x(), b.y() - a.y()) / std::max(1.0, pen.widthF());
        }
        flush();
    }
    // Text drawn by draw() as the painter p would draw it, clipped when the target needs it:
    // text across the clip's edge goes out as the outlines of its glyphs.
    void ClippedText(QPainter& p, const QRectF& localBox, const std::function<void(QPainter&)>& draw);

    const GdiData& Pen() const { return *m_s.pen; }
    bool NullPen() const { return (Pen().pen.lopnStyle & PS_STYLE_MASK) == PS_NULL; }
    COLORREF PenColor() const { return Pen().stockIndex == DC_PEN ? m_s.dcPenColor : Pen().pen.lopnColor; }
    int PenWidth() const
    {
        int w = Pen().pen.lopnWidth.x;
        if (w <= 1) return 1;
        return std::max(1, static_cast<int>(std::lround(w * std::fabs(ScaleX(m_s)))));
    }
    bool ThinPen() const { return PenWidth() <= 1; }

    QPen QtPen(bool thin) const
    {
        QPen p(dv::detail::ToQColor(PenColor()));
        p.setWidth(PenWidth());
        if (thin) {
            p.setCapStyle(Qt::FlatCap);
            p.setJoinStyle(Qt::MiterJoin);
            auto dashes = DashPattern(Pen());
            if (!dashes.empty()) {
                QList<qreal> q;
                for (int v : dashes) q << v;
                p.setDashPattern(q);
                p.setDashOffset(m_d.stylePos);
            }
        } else {
            UINT f = Pen().penFlags;
            p.setCapStyle((f & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT     ? Qt::FlatCap
                          : (f & PS_ENDCAP_MASK) == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                                                     : Qt::RoundCap);
            p.setJoinStyle((f & PS_JOIN_MASK) == PS_JOIN_MITER   ? Qt::MiterJoin
                           : (f & PS_JOIN_MASK) == PS_JOIN_BEVEL ? Qt::BevelJoin
                                                                 : Qt::RoundJoin);
        }
        return p;
    }

    QBrush QtBrush(const GdiData& b) const
    {
        COLORREF c = b.stockIndex == DC_BRUSH ? m_s.dcBrushColor : b.brush.lbColor;
        switch (b.brush.lbStyle) {
        case BS_NULL: return Qt::NoBrush;
        case BS_HATCHED: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            size_t h = std::min<size_t>(b.brush.lbHatch, 5);
            return QBrush(dv::detail::ToQColor(c), hatches[h]);
        }
        case BS_PATTERN: return b.pattern.isNull() ? QBrush(Qt::black) : QBrush(b.pattern);
        default: return QBrush(dv::detail::ToQColor(c));
        }
    }
    bool NullBrush(const GdiData& b) const { return b.brush.lbStyle == BS_NULL; }

    // Fills a device polygon or rectangle with a brush (hatches get the background colour
    // behind them when the background mode is opaque).
    void FillPath(const QPainterPath& path, const GdiData& brush)
    {
        if (NullBrush(brush)) return;
        Op p(*this);
        if (Raster()) p->setCompositionMode(Rop2Mode(m_s.rop2));
        if (ClipsGeometry()) {
            if (brush.brush.lbStyle == BS_HATCHED && m_s.bkMode == OPAQUE)
                ClippedFill(*p, path, dv::detail::ToQColor(m_s.bkColor));
            ClippedFill(*p, path, QtBrush(brush));
            return;
        }
        if (brush.brush.lbStyle == BS_HATCHED && m_s.bkMode == OPAQUE)
            p->fillPath(path, dv::detail::ToQColor(m_s.bkColor));
        p->fillPath(path, QtBrush(brush));
    }
    void FillDevRect(const QRect& r, const GdiData& brush)
    {
        if (r.isEmpty()) return;
        QPainterPath path;
        path.addRect(r);
        FillPath(path, brush);
    }

    // A one-pixel line from a towards b, b itself left out, continuing the dash pattern.
    void ThinRasterLine(PixelWriter& out, const std::vector<int>& dashes, QPoint a, QPoint b)
    {
        QRgb c = dv::detail::ToQRgb(PenColor());
        QRgb bk = dv::detail::ToQRgb(m_s.bkColor);
        bool opaqueGaps = !dashes.empty() && m_s.bkMode == OPAQUE;
        const int dx = b.x() - a.x(), dy = b.y() - a.y();
        const int n = std::max(std::abs(dx), std::abs(dy));
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const int minor = xMajor ? dy : dx;
        const int minorStep = minor < 0 ? -1 : 1;
        // The minor-axis offset of step i is (2 i |minor| + n) / 2n, rounded down: the ideal line
        // rounded to the nearest pixel, halves away from the start. It is kept as a quotient and
        // a remainder that grow step by step.
        const long long twoN = 2LL * n, twoMinor = 2LL * std::abs(minor);
        long long remainder = n;
        int offset = 0;
        if (n > 0) out.Record(QRect(a, b).normalized());
        // Locals, so that the pixel writes (which the compiler cannot tell apart from the
        // context's members) do not reload them at every pixel.
        const int rop2 = m_s.rop2;
        const int stylePos = m_d.stylePos;
        const bool solid = dashes.empty();
        const int ax = a.x(), ay = a.y();
        for (int i = 0; i < n; ++i) {
            const int along = majorStep * i, across = minorStep * offset;
            const int x = ax + (xMajor ? along : across);
            const int y = ay + (xMajor ? across : along);
            if (solid || DashOn(dashes, stylePos + i))
                out.PlotUnrecorded(x, y, c, rop2);
            else if (opaqueGaps)
                out.PlotUnrecorded(x, y, bk, rop2);
            remainder += twoMinor;
            if (remainder >= twoN) {
                remainder -= twoN;
                ++offset;
            }
        }
        m_d.stylePos += n;
    }

    // Lines through device points with the current pen.
    void Polyline(const std::vector<QPoint>& pts)
    {
        if (pts.size() < 2 || NullPen() || !CanDraw()) return;
        bool thin = ThinPen();
        if (Raster() && thin) {
            PixelWriter out(*this);
            const std::vector<int> dashes = DashPattern(Pen());
            for (size_t i = 1; i < pts.size(); ++i) ThinRasterLine(out, dashes, pts[i - 1], pts[i]);
            return;
        }
        Op p(*this);
        if (Raster()) p->setCompositionMode(Rop2Mode(m_s.rop2));
        QPolygon poly;
        for (const QPoint& q : pts) poly << q;
        if (thin && !DashPattern(Pen()).empty() && m_s.bkMode == OPAQUE) {
            QPen bkPen(dv::detail::ToQColor(m_s.bkColor), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            if (ClipsGeometry()) {
                ClippedPolyline(*p, poly, bkPen);
            } else {
                p->setPen(bkPen);
                p->drawPolyline(poly);
            }
        }
        if (ClipsGeometry()) {
            ClippedPolyline(*p, poly, QtPen(thin));
        } else {
            p->setPen(QtPen(thin));
            p->setBrush(Qt::NoBrush);
            p->drawPolyline(poly);
        }
        int length = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            length += std::max(std::abs(pts[i].x() - pts[i - 1].x()), std::abs(pts[i].y() - pts[i - 1].y()));
        m_d.stylePos += length;
    }

private:
    QRect DeviceBounds() const
    {
        if (m_d.raster) return m_d.raster->rect();
        return QRect(0, 0, std::max(1, m_d.horzRes), std::max(1, m_d.vertRes));
    }

    DcImpl& m_d;
    DcState& m_s;
    std::optional<QRect> m_extraClip;
};

// A paint device that keeps the outlines of the text drawn on it, in device units.
class TextOutlineEngine : public QPaintEngine {
public:
    TextOutlineEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform) m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QPainterPath glyphs;
        glyphs.addText(p, item.font(), item.text());
        outline.addPath(m_transform.map(glyphs));
    }
    Type type() const override { return QPaintEngine::User; }
    QPainterPath outline;

private:
    QTransform m_transform;
};

class TextOutlineDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QPainterPath Outline() const { return m_engine.outline; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 1 << 20;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable TextOutlineEngine m_engine;
};

void Drawer::ClippedText(QPainter& p, const QRectF& localBox, const std::function<void(QPainter&)>& draw)
{
    // Glyphs may reach a little beyond their cell (italics, accents).
    const double margin = std::max(2.0, p.fontMetrics().height() / 3.0);
    const QRectF box = p.transform().mapRect(localBox.adjusted(-margin, -margin, margin, margin));
    switch (SideOf(box)) {
    case Side::Outside: return;
    case Side::Inside: draw(p); return;
    case Side::Across: break;
    }
    TextOutlineDevice device;
    {
        QPainter outline(&device);
        outline.setTransform(p.transform());
        outline.setFont(p.font());
        outline.setPen(p.pen());
        draw(outline);
    }
    const QTransform t = p.transform();
    p.resetTransform();
    p.fillPath(device.Outline().intersected(ClipArea()), p.pen().color());
    p.setTransform(t);
}

int RegionType(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect DeviceBounds(const DcImpl& d)
{
    if (d.raster) return d.raster->rect();
    return QRect(0, 0, std::max(1, d.horzRes), std::max(1, d.vertRes));
}

} // namespace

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
// Lines and shapes
// ---------------------------------------------------------------------------------------------
CPoint CDC::MoveTo(int x, int y)
{
    if (!m_impl) return CPoint();
    CPoint previous = m_impl->st.position;
    m_impl->st.position = CPoint(x, y);
    m_impl->stylePos = 0;
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_impl) return FALSE;
    DcState& s = m_impl->st;
    Drawer(*m_impl).Polyline({Dev(s, s.position.x, s.position.y), Dev(s, x, y)});
    s.position = CPoint(x, y);
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return m_impl ? m_impl->st.position : CPoint(); }

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!m_impl || !points || count < 2) return FALSE;
    std::vector<QPoint> pts;
    for (int i = 0; i < count; ++i) pts.push_back(Dev(m_impl->st, points[i].x, points[i].y));
    m_impl->stylePos = 0;
    Drawer(*m_impl).Polyline(pts);
    return TRUE;
}

BOOL CDC::PolylineTo(const POINT* points, int count)
{
    if (!m_impl || !points || count < 1) return FALSE;
    DcState& s = m_impl->st;
    std::vector<QPoint> pts{Dev(s, s.position.x, s.position.y)};
    for (int i = 0; i < count; ++i) pts.push_back(Dev(s, points[i].x, points[i].y));
    Drawer(*m_impl).Polyline(pts);
    s.position = points[count - 1];
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!m_impl || !points || count < 2) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return FALSE;
    std::vector<QPoint> pts;
    QPolygon poly;
    for (int i = 0; i < count; ++i) {
        pts.push_back(Dev(m_impl->st, points[i].x, points[i].y));
        poly << pts.back();
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    path.setFillRule(m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    dr.FillPath(path, *m_impl->st.brush);
    pts.push_back(pts.front());
    m_impl->stylePos = 0;
    dr.Polyline(pts);
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return FALSE;
    QRect dev = DevRect(m_impl->st, l, t, r, b);
    if (dev.width() < 1 || dev.height() < 1) return TRUE;
    // The brush covers the box without its last column and row; the pen outlines the box.
    dr.FillDevRect(QRect(dev.left(), dev.top(), dev.width() - 1, dev.height() - 1), *m_impl->st.brush);
    if (dr.NullPen()) return TRUE;
    int x1 = dev.left(), y1 = dev.top(), x2 = dev.left() + dev.width() - 1, y2 = dev.top() + dev.height() - 1;
    if (dr.ThinPen()) {
        m_impl->stylePos = 0;
        dr.Polyline({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x1, y1)});
        if (x1 == x2 || y1 == y2) dr.Polyline({QPoint(x2, y2), QPoint(x2 + 1, y2)});
        return TRUE;
    }
    Drawer::Op p(dr);
    QPen pen = dr.QtPen(false);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    int w = dr.PenWidth();
    QRectF box(x1, y1, x2 - x1, y2 - y1);
    if ((m_impl->st.pen->pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME)
        box.adjust(w / 2.0 - 0.5, w / 2.0 - 0.5, -(w / 2.0 - 0.5), -(w / 2.0 - 0.5));
    if (dr.ClipsGeometry()) {
        QPainterPath path;
        path.addRect(box);
        dr.ClippedShape(*p, path, pen, Qt::NoBrush);
        return TRUE;
    }
    p->drawRect(box);
    return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int width, int height)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return FALSE;
    QRect dev = DevRect(m_impl->st, l, t, r, b);
    if (dev.width() < 2 || dev.height() < 2) return TRUE;
    Drawer::Op p(dr);
    if (dr.Raster()) p->setCompositionMode(Rop2Mode(m_impl->st.rop2));
    p->setPen(dr.NullPen() ? QPen(Qt::NoPen) : dr.QtPen(dr.ThinPen()));
    p->setBrush(dr.QtBrush(*m_impl->st.brush));
    const QRect box(dev.left(), dev.top(), dev.width() - 1, dev.height() - 1);
    if (dr.ClipsGeometry()) {
        QPainterPath path;
        path.addRoundedRect(box, width / 2.0, height / 2.0);
        dr.ClippedShape(*p, path, p->pen(), p->brush());
        return TRUE;
    }
    p->drawRoundedRect(box, width / 2.0, height / 2.0);
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return FALSE;
    QRect dev = DevRect(m_impl->st, l, t, r, b);
    if (dev.width() < 1 || dev.height() < 1) return TRUE;
    QRect box(dev.left(), dev.top(), dev.width() - 1, dev.height() - 1);
    if (!dr.NullBrush(*m_impl->st.brush)) {
        QPainterPath path;
        path.addEllipse(QRectF(box).adjusted(0.5, 0.5, 0.5, 0.5));
        dr.FillPath(path, *m_impl->st.brush);
    }
    if (dr.NullPen()) return TRUE;
    Drawer::Op p(dr);
    if (dr.Raster()) p->setCompositionMode(Rop2Mode(m_impl->st.rop2));
    p->setPen(dr.QtPen(dr.ThinPen()));
    p->setBrush(Qt::NoBrush);
    if (dr.ClipsGeometry()) {
        QPainterPath path;
        path.addEllipse(QRectF(box));
        dr.ClippedShape(*p, path, p->pen(), Qt::NoBrush);
        return TRUE;
    }
    p->drawEllipse(box);
    return TRUE;
}

namespace {
// Angle (degrees, counter-clockwise with y downwards as on screen) of the ray from the centre
// of box through (x, y).
double RayAngle(const QRectF& box, int x, int y)
{
    QPointF c = box.center();
    return std::atan2(c.y() - y, x - c.x()) * 180.0 / M_PI;
}
} // namespace

BOOL CDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw() || dr.NullPen()) return FALSE;
    QRect dev = DevRect(m_impl->st, l, t, r, b);
    QRectF box(dev.left(), dev.top(), dev.width() - 1, dev.height() - 1);
    QPoint s = Dev(m_impl->st, xs, ys), e = Dev(m_impl->st, xe, ye);
    double a1 = RayAngle(box, s.x(), s.y()), a2 = RayAngle(box, e.x(), e.y());
    double span = a2 - a1;
    if (span <= 0) span += 360;
    Drawer::Op p(dr);
    p->setPen(dr.QtPen(dr.ThinPen()));
    const int start16 = static_cast<int>(std::lround(a1 * 16)), span16 = static_cast<int>(std::lround(span * 16));
    if (dr.ClipsGeometry()) {
        QPainterPath path;
        path.arcMoveTo(box, start16 / 16.0);
        path.arcTo(box, start16 / 16.0, span16 / 16.0);
        dr.ClippedShape(*p, path, p->pen(), Qt::NoBrush);
        return TRUE;
    }
    p->drawArc(box, start16, span16);
    return TRUE;
}

BOOL CDC::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return FALSE;
    QRect dev = DevRect(m_impl->st, l, t, r, b);
    QRectF box(dev.left(), dev.top(), dev.width() - 1, dev.height() - 1);
    QPoint s = Dev(m_impl->st, xs, ys), e = Dev(m_impl->st, xe, ye);
    double a1 = RayAngle(box, s.x(), s.y()), a2 = RayAngle(box, e.x(), e.y());
    double span = a2 - a1;
    if (span <= 0) span += 360;
    Drawer::Op p(dr);
    p->setPen(dr.NullPen() ? QPen(Qt::NoPen) : dr.QtPen(dr.ThinPen()));
    p->setBrush(dr.QtBrush(*m_impl->st.brush));
    const int start16 = static_cast<int>(std::lround(a1 * 16)), span16 = static_cast<int>(std::lround(span * 16));
    if (dr.ClipsGeometry()) {
        QPainterPath path;
        path.moveTo(box.center());
        path.arcTo(box, start16 / 16.0, span16 / 16.0);
        path.closeSubpath();
        dr.ClippedShape(*p, path, p->pen(), p->brush());
        return TRUE;
    }
    p->drawPie(box, start16, span16);
    return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!m_impl || !rect || !brush || !brush->Data()) return;
    Drawer dr(*m_impl);
    if (!dr.CanDraw() || rect->right <= rect->left || rect->bottom <= rect->top) return;
    int savedRop = m_impl->st.rop2;
    m_impl->st.rop2 = R2_COPYPEN;
    dr.FillDevRect(DevRect(m_impl->st, rect->left, rect->top, rect->right, rect->bottom), *brush->Data());
    m_impl->st.rop2 = savedRop;
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
    CRect r(*rect);
    CRect top(r.left, r.top, r.right, r.top + 1), bottom(r.left, r.bottom - 1, r.right, r.bottom);
    CRect left(r.left, r.top, r.left + 1, r.bottom), right(r.right - 1, r.top, r.right, r.bottom);
    FillRect(&top, brush);
    FillRect(&bottom, brush);
    FillRect(&left, brush);
    FillRect(&right, brush);
}

void CDC::InvertRect(LPCRECT rect)
{
    if (!m_impl || !rect) return;
    Drawer dr(*m_impl);
    if (!dr.Raster()) return;
    Drawer::Op p(dr);
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillRect(DevRect(m_impl->st, rect->left, rect->top, rect->right, rect->bottom), Qt::white);
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    if (!m_impl || !rect) return;
    Drawer dr(*m_impl);
    if (!dr.Raster()) return;
    QRect r = DevRect(m_impl->st, rect->left, rect->top, rect->right, rect->bottom);
    // Every other pixel of the outline inverted, as the system draws a focus rectangle.
    Drawer::PixelWriter out(dr);
    int x2 = r.left() + r.width() - 1, y2 = r.top() + r.height() - 1;
    for (int x = r.left(); x <= x2; x += 2) {
        out.Plot(x, r.top(), qRgb(255, 255, 255), R2_XORPEN);
        out.Plot(x, y2, qRgb(255, 255, 255), R2_XORPEN);
    }
    for (int y = r.top() + 2; y < y2; y += 2) {
        out.Plot(r.left(), y, qRgb(255, 255, 255), R2_XORPEN);
        out.Plot(x2, y, qRgb(255, 255, 255), R2_XORPEN);
    }
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!m_impl || !rect) return;
    SetBkColor(color);
    ExtTextOut(0, 0, ETO_OPAQUE, rect, "", 0);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (!rect) return;
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return BitBlt(x, y, width, height, nullptr, 0, 0, rop);
}

// ---------------------------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------------------------
COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    if (!m_impl) return CLR_INVALID;
    Drawer dr(*m_impl);
    QPoint p = Dev(m_impl->st, x, y);
    if (dr.Raster()) {
        if (!dr.Inside(p.x(), p.y())) return CLR_INVALID;
        Drawer::PixelWriter(dr).Plot(p.x(), p.y(), dv::detail::ToQRgb(color), R2_COPYPEN);
        return color & 0xFFFFFF;
    }
    if (dr.Vector()) {
        Drawer::Op op(dr);
        if (dr.ClipsGeometry()) {
            QPainterPath dot;
            dot.addRect(QRect(p.x(), p.y(), 1, 1));
            dr.ClippedFill(*op, dot, dv::detail::ToQColor(color));
        } else {
            op->fillRect(QRect(p.x(), p.y(), 1, 1), dv::detail::ToQColor(color));
        }
        return color & 0xFFFFFF;
    }
    return CLR_INVALID;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_impl) return CLR_INVALID;
    Drawer dr(*m_impl);
    if (!dr.Raster()) return CLR_INVALID;
    QPoint p = Dev(m_impl->st, x, y);
    if (!dr.Inside(p.x(), p.y())) return CLR_INVALID;
    return dv::detail::FromQRgb(m_impl->raster->pixel(p));
}

BOOL CDC::FloodFill(int x, int y, COLORREF border) { return ExtFloodFill(x, y, border, FLOODFILLBORDER); }

BOOL CDC::ExtFloodFill(int x, int y, COLORREF color, UINT fillType)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.Raster()) return FALSE;
    QPoint start = Dev(m_impl->st, x, y);
    if (!dr.Inside(start.x(), start.y())) return FALSE;
    QImage& img = *m_impl->raster;
    const QRgb key = dv::detail::ToQRgb(color) & 0xFFFFFF;
    auto rgb = [&](int px, int py) { return reinterpret_cast<const QRgb*>(img.constScanLine(py))[px] & 0xFFFFFF; };
    auto fillable = [&](int px, int py) {
        QRgb c = rgb(px, py);
        return fillType == FLOODFILLSURFACE ? c == key : c != key;
    };
    if (!fillable(start.x(), start.y())) return FALSE;
    const GdiData& brush = *m_impl->st.brush;
    if (brush.brush.lbStyle == BS_NULL) return TRUE;
    QRgb fill = dv::detail::ToQRgb(dv::detail::BrushColor(brush));
    if (brush.stockIndex == DC_BRUSH) fill = dv::detail::ToQRgb(m_impl->st.dcBrushColor);
    const int w = img.width(), h = img.height();
    std::vector<std::uint8_t> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const bool clipped = m_impl->st.hasClip;
    auto visit = [&](int px, int py) -> bool {
        if (px < 0 || py < 0 || px >= w || py >= h) return false;
        size_t i = static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px);
        if (seen[i] || !fillable(px, py)) return false;
        return !clipped || m_impl->st.clip.contains(QPoint(px, py));
    };
    struct Run {
        int y, left, right;
    };
    std::vector<QPoint> seeds{start};
    std::vector<Run> runs;
    while (!seeds.empty()) {
        QPoint p = seeds.back();
        seeds.pop_back();
        if (!visit(p.x(), p.y())) continue;
        int left = p.x(), right = p.x();
        while (visit(left - 1, p.y())) --left;
        while (visit(right + 1, p.y())) ++right;
        std::fill(seen.begin() + static_cast<long>(p.y()) * w + left, seen.begin() + static_cast<long>(p.y()) * w + right + 1, 1);
        runs.push_back({p.y(), left, right});
        // One seed for each stretch of fillable pixels in the rows above and below.
        for (int ny : {p.y() - 1, p.y() + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inside = false;
            for (int px = left; px <= right; ++px) {
                bool v = visit(px, ny);
                if (v && !inside) seeds.emplace_back(px, ny);
                inside = v;
            }
        }
    }
    // Painted after the scan, so that a fill colour equal to the border colour cannot leak.
    const QRgb colour = 0xFF000000u | (fill & 0xFFFFFF);
    if (m_impl->clientContext) m_impl->drawn += img.rect();
    for (const Run& r : runs) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(r.y));
        std::fill(row + r.left, row + r.right + 1, colour);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------
namespace {

double FontScale(const DcImpl& d)
{
    double s = std::fabs(ScaleY(d.st));
    if (d.st.font && d.st.font->IsStock()) s *= d.stockFontScale;
    return s;
}

QFont CurrentFont(const DcImpl& d)
{
    // The last font realised, kept while the selected font and the scale stay the same.
    double scale = FontScale(d);
    if (d.fontCacheData != d.st.font.get() || d.fontCacheScale != scale ||
        std::memcmp(&d.fontCacheLog, &d.st.font->font, sizeof(LOGFONT)) != 0) {
        d.fontCache = dv::detail::RealizeFont(d.st.font->font, scale);
        d.fontCacheData = d.st.font.get();
        d.fontCacheScale = scale;
        d.fontCacheLog = d.st.font->font;
    }
    return d.fontCache;
}

// Draws text with its reference point at device point p, as the alignment flags place it.
// Returns the advance width in device units.
int DrawTextAt(DcImpl& d, QPoint p, const QString& text, const QRect* fillRect, const QRect* clipRect,
               const int* advances)
{
    Drawer dr(d);
    QFont font = CurrentFont(d);
    QFontMetrics fm(font);
    int width = 0;
    if (advances) {
        for (int i = 0; i < text.size(); ++i) width += advances[i];
    } else {
        width = fm.horizontalAdvance(text);
    }
    if (!dr.CanDraw()) return width;
    UINT align = d.st.textAlign;
    int dx = 0;
    switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
    case TA_RIGHT: dx = -width; break;
    case TA_CENTER: dx = -(width / 2); break;
    default: break;
    }
    int baseline = fm.ascent();
    switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BOTTOM: baseline = -fm.descent(); break;
    case TA_BASELINE: baseline = 0; break;
    default: break;
    }
    Drawer::Op op(dr);
    QPainter& painter = *op;
    auto fill = [&](const QRect& r) {
        const QColor colour = dv::detail::ToQColor(d.st.bkColor);
        if (!dr.ClipsGeometry()) {
            painter.fillRect(r, colour);
            return;
        }
        QPainterPath path;
        path.addRect(r);
        const QTransform t = painter.transform();
        painter.resetTransform();
        dr.ClippedFill(painter, t.map(path), colour);
        painter.setTransform(t);
    };
    if (fillRect && !fillRect->isEmpty()) fill(*fillRect);
    if (clipRect) {
        painter.setClipRect(*clipRect, Qt::IntersectClip);
        dr.SetExtraClip(*clipRect);
    }
    painter.translate(p);
    double escapement = d.st.font->font.lfEscapement / 10.0;
    if (escapement != 0) painter.rotate(-escapement);
    const QRect cell(dx, baseline - fm.ascent(), width, fm.ascent() + fm.descent());
    if (d.st.bkMode == OPAQUE && !text.isEmpty()) fill(cell);
    if (!text.isEmpty()) {
        painter.setFont(font);
        painter.setPen(dv::detail::ToQColor(d.st.textColor));
        auto draw = [&](QPainter& target) {
            if (advances) {
                int x = dx;
                for (int i = 0; i < text.size(); ++i) {
                    target.drawText(QPoint(x, baseline), QString(text[i]));
                    x += advances[i];
                }
            } else {
                target.drawText(QPoint(dx, baseline), text);
            }
        };
        if (dr.ClipsGeometry()) dr.ClippedText(painter, cell, draw);
        else draw(painter);
    }
    return width;
}

} // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    if (!m_impl || !text) return FALSE;
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(count < 0 ? std::strlen(text) : count));
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx)
{
    if (!m_impl) return FALSE;
    DcState& s = m_impl->st;
    bool update = (s.textAlign & TA_UPDATECP) != 0;
    QPoint p = update ? Dev(s, s.position.x, s.position.y) : Dev(s, x, y);
    QRect devRect;
    if (rect) devRect = DevRect(s, rect->left, rect->top, rect->right, rect->bottom);
    QString q = ToQ(text ? text : "", static_cast<int>(count));
    std::vector<int> devAdvances;
    if (dx) {
        for (int i = 0; i < q.size() && i < static_cast<int>(count); ++i)
            devAdvances.push_back(static_cast<int>(std::lround(dx[i] * std::fabs(ScaleX(s)))));
        while (static_cast<int>(devAdvances.size()) < q.size()) devAdvances.push_back(0);
    }
    const QRect* fill = (rect && (options & ETO_OPAQUE)) ? &devRect : nullptr;
    const QRect* clip = (rect && (options & ETO_CLIPPED)) ? &devRect : nullptr;
    int width = DrawTextAt(*m_impl, p, q, fill, clip, dx ? devAdvances.data() : nullptr);
    if (update) {
        int logicalWidth = static_cast<int>(std::lround(width / std::fabs(ScaleX(s))));
        switch (s.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
        case TA_RIGHT: s.position.x -= logicalWidth; break;
        case TA_CENTER: break;
        default: s.position.x += logicalWidth; break;
        }
    }
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx)
{
    return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
{
    if (!m_impl || !rect) return 0;
    QString q = ToQ(text, count);
    bool prefix = (format & DT_NOPREFIX) == 0;
    if (prefix) {
        QString stripped;
        for (int i = 0; i < q.size(); ++i) {
            if (q[i] == '&' && i + 1 < q.size()) ++i;
            else if (q[i] == '&') continue;
            stripped += q[i];
        }
        q = stripped;
    }
    DcState& s = m_impl->st;
    QFont font = CurrentFont(*m_impl);
    QFontMetrics fm(font);
    QRect box = DevRect(s, rect->left, rect->top, rect->right, rect->bottom);
    int flags = 0;
    if (format & DT_CENTER) flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
        else flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    QRect bound = (format & DT_SINGLELINE) ? fm.boundingRect(box, flags, q)
                                           : fm.boundingRect(QRect(box.left(), box.top(), std::max(1, box.width()), 1 << 20), flags, q);
    if (format & DT_SINGLELINE) bound.setHeight(fm.ascent() + fm.descent());
    int height = bound.height();
    if (format & DT_CALCRECT) {
        rect->right = rect->left + static_cast<LONG>(std::lround(bound.width() / std::fabs(ScaleX(s))));
        rect->bottom = rect->top + static_cast<LONG>(std::lround(height / std::fabs(ScaleY(s))));
        return static_cast<int>(std::lround(height / std::fabs(ScaleY(s))));
    }
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return height;
    Drawer::Op op(dr);
    if (!(format & DT_NOCLIP)) {
        op->setClipRect(box, Qt::IntersectClip);
        dr.SetExtraClip(box);
    }
    if (s.bkMode == OPAQUE) {
        const QRect back = bound.intersected(box.isEmpty() ? bound : box);
        if (dr.ClipsGeometry()) {
            QPainterPath path;
            path.addRect(back);
            dr.ClippedFill(*op, path, dv::detail::ToQColor(s.bkColor));
        } else {
            op->fillRect(back, dv::detail::ToQColor(s.bkColor));
        }
    }
    op->setFont(font);
    op->setPen(dv::detail::ToQColor(s.textColor));
    auto draw = [&](QPainter& target) {
        if (format & (DT_SINGLELINE | DT_WORDBREAK)) target.drawText(box, flags, q);
        else target.drawText(QRect(box.left(), box.top(), 1 << 20, 1 << 20), flags, q);
    };
    if (dr.ClipsGeometry()) dr.ClippedText(*op, bound, draw);
    else draw(*op);
    return static_cast<int>(std::lround(height / std::fabs(ScaleY(s))));
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text, text.GetLength(), rect, format);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    if (!m_impl) return CSize();
    QFontMetrics fm(CurrentFont(*m_impl));
    int w = fm.horizontalAdvance(ToQ(text ? text : "", count));
    int h = fm.ascent() + fm.descent();
    return CSize(static_cast<int>(std::lround(w / std::fabs(ScaleX(m_impl->st)))),
                 static_cast<int>(std::lround(h / std::fabs(ScaleY(m_impl->st)))));
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const
{
    if (!m_impl || !tm) return FALSE;
    QFont font = CurrentFont(*m_impl);
    QFontMetrics fm(font);
    double sy = std::fabs(ScaleY(m_impl->st)), sx = std::fabs(ScaleX(m_impl->st));
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
    const LOGFONT& lf = m_impl->st.font->font;
    *tm = TEXTMETRIC();
    tm->tmAscent = ly(fm.ascent());
    tm->tmDescent = ly(fm.descent());
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - ly(font.pixelSize()));
    tm->tmExternalLeading = std::max<LONG>(0, ly(fm.leading()));
    tm->tmAveCharWidth = lx(fm.averageCharWidth());
    tm->tmMaxCharWidth = lx(fm.maxWidth());
    tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = m_impl->dpiX;
    tm->tmDigitizedAspectY = m_impl->dpiY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    bool fixed = QFontInfo(font).fixedPitch();
    BYTE family = QFontInfo(font).family().contains("Mono") ? FF_MODERN
                  : QFontInfo(font).family().contains("Serif") ? FF_ROMAN : FF_SWISS;
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | family);
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(CString& face) const
{
    if (!m_impl) return 0;
    face = m_impl->st.font->font.lfFaceName;
    return face.GetLength();
}

BOOL CDC::GetCharWidth(UINT first, UINT last, int* widths) const
{
    if (!m_impl || !widths || last < first) return FALSE;
    QFontMetrics fm(CurrentFont(*m_impl));
    for (UINT c = first; c <= last; ++c) {
        char32_t u = c < 256 ? Cp1252ToUnicode(static_cast<unsigned char>(c)) : c;
        widths[c - first] = static_cast<int>(std::lround(fm.horizontalAdvance(QString::fromUcs4(&u, 1)) /
                                                         std::fabs(ScaleX(m_impl->st))));
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------------------------
int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    if (!m_impl) return ERROR;
    DcState& s = m_impl->st;
    GdiData* r = region ? region->Data() : nullptr;
    ++m_impl->clipSerial;
    if (!r) {
        if (mode != RGN_COPY) return ERROR;
        s.hasClip = false;
        s.clip = QRegion();
        return SIMPLEREGION;
    }
    QRegion current = s.hasClip ? s.clip : QRegion(DeviceBounds(*m_impl));
    switch (mode) {
    case RGN_AND: s.clip = current.intersected(r->region); break;
    case RGN_OR: s.clip = current.united(r->region); break;
    case RGN_XOR: s.clip = current.xored(r->region); break;
    case RGN_DIFF: s.clip = current.subtracted(r->region); break;
    case RGN_COPY: s.clip = r->region; break;
    default: return ERROR;
    }
    s.hasClip = true;
    return RegionType(s.clip);
}

// Combines the clip with a rectangle in logical units: kept inside it, or cut out of it.
int CDC::CombineClipRect(int l, int t, int r, int b, bool exclude)
{
    if (!m_impl) return ERROR;
    ++m_impl->clipSerial;
    DcState& s = m_impl->st;
    QRect dev = DevRect(s, l, t, r, b);
    QRegion current = s.hasClip ? s.clip : QRegion(DeviceBounds(*m_impl));
    s.clip = exclude ? current.subtracted(dev) : current.intersected(dev);
    s.hasClip = true;
    return RegionType(s.clip);
}

int CDC::IntersectClipRect(int l, int t, int r, int b) { return CombineClipRect(l, t, r, b, false); }

int CDC::ExcludeClipRect(int l, int t, int r, int b) { return CombineClipRect(l, t, r, b, true); }

int CDC::GetClipBox(LPRECT rect) const
{
    if (!m_impl || !rect) return ERROR;
    const DcState& s = m_impl->st;
    QRect b = s.hasClip ? s.clip.boundingRect() : DeviceBounds(*m_impl);
    if (b.isEmpty()) {
        *rect = RECT();
        return NULLREGION;
    }
    CRect r(LogX(s, b.left()), LogY(s, b.top()), LogX(s, b.left() + b.width()), LogY(s, b.top() + b.height()));
    r.NormalizeRect();
    *rect = r;
    return s.hasClip ? RegionType(s.clip) : SIMPLEREGION;
}

BOOL CDC::PtVisible(int x, int y) const
{
    if (!m_impl) return FALSE;
    QPoint p = Dev(m_impl->st, x, y);
    if (!DeviceBounds(*m_impl).contains(p)) return FALSE;
    return !m_impl->st.hasClip || m_impl->st.clip.contains(p);
}

BOOL CDC::RectVisible(LPCRECT rect) const
{
    if (!m_impl || !rect) return FALSE;
    QRect dev = DevRect(m_impl->st, rect->left, rect->top, rect->right, rect->bottom);
    QRegion visible = m_impl->st.hasClip ? m_impl->st.clip : QRegion(DeviceBounds(*m_impl));
    return visible.intersects(dev);
}

// ---------------------------------------------------------------------------------------------
// Blits
// ---------------------------------------------------------------------------------------------
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.CanDraw()) return FALSE;
    DcState& s = m_impl->st;
    QRect dest = DevRect(s, x, y, x + width, y + height);
    bool flipX = (width < 0) != (srcWidth < 0);
    bool flipY = (height < 0) != (srcHeight < 0);
    if (dest.isEmpty()) return TRUE;

    // Operations without a source.
    auto fill = [&](const QBrush& brush, QPainter::CompositionMode mode) {
        Drawer::Op op(dr);
        if (dr.Raster()) op->setCompositionMode(mode);
        if (dr.ClipsGeometry()) {
            QPainterPath path;
            path.addRect(dest);
            dr.ClippedFill(*op, path, brush);
        } else {
            op->fillRect(dest, brush);
        }
        return TRUE;
    };
    switch (rop) {
    case BLACKNESS: return fill(Qt::black, QPainter::CompositionMode_Source);
    case WHITENESS: return fill(Qt::white, QPainter::CompositionMode_Source);
    case DSTINVERT: return dr.Raster() ? fill(Qt::white, QPainter::RasterOp_NotDestination) : TRUE;
    case PATCOPY: return fill(dr.QtBrush(*s.brush), QPainter::CompositionMode_Source);
    case PATINVERT: return fill(dr.QtBrush(*s.brush), QPainter::RasterOp_SourceXorDestination);
    default: break;
    }

    DcImpl* src = source ? source->Impl() : nullptr;
    if (!src || !src->raster || src->raster->isNull()) return FALSE;
    const DcState& ss = src->st;
    QRect from = DevRect(ss, xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight);
    QImage piece = src->raster->copy(from); // a copy: source and destination may be one bitmap
    if (flipX || flipY) piece = piece.mirrored(flipX, flipY);
    QPainter::CompositionMode mode;
    switch (rop) {
    case SRCCOPY: mode = QPainter::CompositionMode_Source; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case SRCERASE: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
    case NOTSRCERASE: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case MERGEPAINT: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    default: return FALSE;
    }
    Drawer::Op op(dr);
    if (dr.Raster()) op->setCompositionMode(mode);
    if (dr.ClipsGeometry()) {
        switch (dr.SideOf(dest)) {
        case Drawer::Side::Outside: return TRUE;
        case Drawer::Side::Inside: break;
        case Drawer::Side::Across: {
            // The pixels outside the clip become transparent.
            QImage masked = piece.scaled(dest.size()).convertToFormat(QImage::Format_ARGB32);
            const QRegion clip = dr.ClipRegion();
            for (int y = 0; y < masked.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
                for (int x = 0; x < masked.width(); ++x)
                    if (!clip.contains(dest.topLeft() + QPoint(x, y))) row[x] = 0;
            }
            op->drawImage(dest.topLeft(), masked);
            return TRUE;
        }
        }
    }
    op->drawImage(dest, piece);
    return TRUE;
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
        m_impl->printer->newPage();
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
    QString file = m_impl->printer ? m_impl->printer->outputFileName() : QString();
    EndDoc();
    if (!file.isEmpty()) QFile::remove(file);
    return 1;
}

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
        if (!impl->raster) {
            impl->ownSurface = QImage(1, 1, QImage::Format_RGB32);
            impl->ownSurface.fill(qRgb(255, 255, 255));
            impl->raster = &impl->ownSurface;
        }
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
    QRect area = dv::detail::PaintAreaOf(wnd);
    if (!area.isEmpty())
        m_ps.rcPaint = CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    else if (m_impl->raster)
        m_ps.rcPaint = CRect(0, 0, m_impl->raster->width(), m_impl->raster->height());
}

CPaintDC::~CPaintDC() { DeleteDC(); }

CClientDC::CClientDC(CWnd* wnd)
{
    SetImpl(WindowImpl(this, wnd, false));
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
}

CClientDC::~CClientDC() { DeleteDC(); }

// ---------------------------------------------------------------------------------------------
// Printer and SVG contexts
// ---------------------------------------------------------------------------------------------
namespace dv {

IMPLEMENT_DYNAMIC(PdfPrinterDC, CDC)
IMPLEMENT_DYNAMIC(SvgDC, CDC)

namespace {

// Device capabilities and the document's painter for a printer context over printer.
void StartPrinterContext(DcImpl& impl, QPrinter& printer)
{
    impl.printer = &printer;
    impl.printing = true;
    impl.technology = DT_RASPRINTER;
    impl.bitsPixel = 24;
    impl.dpiX = impl.dpiY = printer.resolution();
    QRect full = printer.pageLayout().fullRectPixels(impl.dpiX);
    QRect paint = printer.pageLayout().paintRectPixels(impl.dpiX);
    impl.horzRes = paint.width();
    impl.vertRes = paint.height();
    impl.physWidth = full.width();
    impl.physHeight = full.height();
    impl.physOffsetX = paint.left() - full.left();
    impl.physOffsetY = paint.top() - full.top();
    impl.horzSizeMm = static_cast<int>(std::lround(paint.width() * 25.4 / impl.dpiX));
    impl.vertSizeMm = static_cast<int>(std::lround(paint.height() * 25.4 / impl.dpiY));
    impl.stockFontScale = impl.dpiY / 96.0;
    impl.painter = std::make_unique<QPainter>();
    impl.painter->begin(&printer);
    impl.pageOpen = true;
}

} // namespace

PdfPrinterDC::PdfPrinterDC(const CString& path, int dpi, Paper paper, bool landscape, double marginMm)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Printer, this);
    impl->ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *impl->ownPrinter;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromUtf8(path.ToUtf8().c_str()));
    printer.setResolution(dpi);
    printer.setFullPage(false);
    QPageLayout layout(QPageSize(paper == Letter ? QPageSize::Letter : QPageSize::A4),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    printer.setPageLayout(layout);
    StartPrinterContext(*impl, printer);
    SetImpl(std::move(impl));
}

PdfPrinterDC::PdfPrinterDC(QPrinter* printer)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Printer, this);
    if (printer) StartPrinterContext(*impl, *printer);
    SetImpl(std::move(impl));
}

PdfPrinterDC::~PdfPrinterDC() { DeleteDC(); }

SvgDC::SvgDC(const CString& path, int width, int height, const CString& title)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Svg, this);
    impl->svg = std::make_unique<QSvgGenerator>();
    QSvgGenerator& svg = *impl->svg;
    svg.setFileName(QString::fromUtf8(path.ToUtf8().c_str()));
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    if (!title.IsEmpty()) svg.setTitle(QString::fromUtf8(title.ToUtf8().c_str()));
    impl->technology = DT_METAFILE;
    impl->dpiX = impl->dpiY = 96;
    impl->horzRes = width;
    impl->vertRes = height;
    impl->horzSizeMm = static_cast<int>(std::lround(width * 25.4 / 96));
    impl->vertSizeMm = static_cast<int>(std::lround(height * 25.4 / 96));
    impl->bitsPixel = 24;
    impl->painter = std::make_unique<QPainter>();
    impl->painter->begin(&svg);
    SetImpl(std::move(impl));
}

SvgDC::~SvgDC() { DeleteDC(); }

void SvgDC::Close()
{
    if (m_impl && m_impl->painter && m_impl->painter->isActive()) m_impl->painter->end();
}

} // namespace dv
