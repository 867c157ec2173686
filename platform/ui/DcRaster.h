#pragma once
// The rasteriser the drawing files of CDC share: logical to device coordinates, raster
// operations, GDI's dash patterns, and Drawer, which draws one operation on a raster target pixel
// by pixel or on a vector target through its painter, inside the clip. Not for code outside
// platform/ui.
#include "platform/ui/DcInternal.h"
#include "platform/ui/UiServices.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPathStroker>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dv::detail::raster {

// ---------------------------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------------------------
inline double ScaleX(const DcState& s) { return static_cast<double>(s.viewportExt.cx) / s.windowExt.cx; }
inline double ScaleY(const DcState& s) { return static_cast<double>(s.viewportExt.cy) / s.windowExt.cy; }
inline bool IsText(const DcState& s) { return s.windowExt.cx == s.viewportExt.cx && s.windowExt.cy == s.viewportExt.cy; }

inline int DevX(const DcState& s, int x)
{
    if (IsText(s)) return x - s.windowOrg.x + s.viewportOrg.x;
    return static_cast<int>(std::lround((x - s.windowOrg.x) * ScaleX(s))) + s.viewportOrg.x;
}
inline int DevY(const DcState& s, int y)
{
    if (IsText(s)) return y - s.windowOrg.y + s.viewportOrg.y;
    return static_cast<int>(std::lround((y - s.windowOrg.y) * ScaleY(s))) + s.viewportOrg.y;
}
inline QPoint Dev(const DcState& s, int x, int y) { return QPoint(DevX(s, x), DevY(s, y)); }
inline int LogX(const DcState& s, int x)
{
    return static_cast<int>(std::lround((x - s.viewportOrg.x) / ScaleX(s))) + s.windowOrg.x;
}
inline int LogY(const DcState& s, int y)
{
    return static_cast<int>(std::lround((y - s.viewportOrg.y) / ScaleY(s))) + s.windowOrg.y;
}
// A logical rectangle in device units, normalised, right and bottom exclusive.
inline QRect DevRect(const DcState& s, int l, int t, int r, int b)
{
    int x1 = DevX(s, l), y1 = DevY(s, t), x2 = DevX(s, r), y2 = DevY(s, b);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

inline QString ToQ(const char* text, int count)
{
    if (!text) return QString();
    if (count < 0) count = static_cast<int>(std::strlen(text));
    return QString::fromUtf8(CString(text, count).ToUtf8().c_str());
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers
// ---------------------------------------------------------------------------------------------
inline QPainter::CompositionMode Rop2Mode(int rop2)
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

inline QRgb ApplyRop2(int rop2, QRgb dst, QRgb pen)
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
inline std::vector<int> DashPattern(const GdiData& pen)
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

inline bool DashOn(const std::vector<int>& pattern, int pos)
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
    // The most operations of one drawing that a bitmap's memory keeps (see InkFrames).
    static constexpr size_t kMaxInkEntries = 4096;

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
        if (!m_s.hasClip) return true;
        if (m_s.clip.rectCount() <= 1) return m_s.clip.boundingRect().contains(x, y);
        return m_d.clipIndex.Of(m_s.clip).Contains(x, y);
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
                if (dr.m_s.clip.rectCount() > 1) m_region = &dr.m_d.clipIndex.Of(dr.m_s.clip);
            }
            m_left = bounds.left();
            m_top = bounds.top();
            m_right = bounds.left() + bounds.width();
            m_bottom = bounds.top() + bounds.height();
        }
        bool Inside(int x, int y) const
        {
            return x >= m_left && x < m_right && y >= m_top && y < m_bottom && (!m_region || m_region->Contains(x, y));
        }
        // True when the clip is the bounds rectangle (no complex region to test pixels against).
        bool Rectangular() const { return m_region == nullptr; }
        int Left() const { return m_left; }
        int Top() const { return m_top; }
        int Right() const { return m_right; } // exclusive
        int Bottom() const { return m_bottom; } // exclusive
        // The pixel at (x, y), which the caller has found inside the bounds.
        QRgb* Pixel(int x, int y) const { return m_bits + static_cast<qsizetype>(y) * m_stride + x; }
        qsizetype Stride() const { return m_stride; } // pixels from one row to the next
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
            if (m_region && !m_region->Contains(x, y)) return;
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
        const RegionIndex* m_region = nullptr; // a clip of more than one rectangle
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
        if (FillSolidRaster(r, brush)) return;
        QPainterPath path;
        path.addRect(r);
        FillPath(path, brush);
    }

    // The memory of a bitmap's drawings (see InkFrames) for an operation whose pixels are
    // described by `key` and which covers them in one opaque colour: true when the pixels were
    // written from the memory in `colour`; false when the caller draws the operation itself.
    // draw(painter, colour) draws the operation on a painter set up as Op sets it up.
    template <class Draw>
    bool DrawFromInk(std::string& key, QRgb colour, const Draw& draw)
    {
        GdiData* bitmap = m_s.bitmap.get();
        if (m_d.kind != DcKind::Memory || !bitmap || m_d.raster != &bitmap->image || !Raster() || Vector() ||
            m_s.rop2 != R2_COPYPEN)
            return false;
        const QImage& image = *m_d.raster;
        const QImage::Format format = image.format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return false;
        // What else decides the pixels: the picture's size and the clip.
        const int frame[4] = {image.width(), image.height(), static_cast<int>(format), m_s.hasClip ? 1 : 0};
        key.append(reinterpret_cast<const char*>(frame), sizeof(frame));
        if (m_s.hasClip)
            for (const QRect& r : m_s.clip) {
                const int box[4] = {r.left(), r.top(), r.width(), r.height()};
                key.append(reinterpret_cast<const char*>(box), sizeof(box));
            }
        if (!bitmap->ink) bitmap->ink = std::make_unique<InkFrames>();
        InkFrames& frames = *bitmap->ink;
        auto entry = frames.current.find(key);
        if (entry == frames.current.end()) {
            auto before = frames.previous.find(key);
            InkEntry made;
            if (before != frames.previous.end()) {
                made = std::move(before->second);
                made.fromPrevious = true;
                frames.previous.erase(before);
            }
            // A drawing of very many different operations keeps only the first ones.
            if (frames.current.size() >= kMaxInkEntries) return false;
            entry = frames.current.emplace(std::move(key), std::move(made)).first;
        }
        InkEntry& ink = entry->second;
        if (ink.state == InkEntry::State::Seen && ink.fromPrevious) LearnInk(ink, draw);
        if (ink.state != InkEntry::State::Ink) return false;
        QRgb* bits = reinterpret_cast<QRgb*>(m_d.raster->bits());
        const qsizetype stride = m_d.raster->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        static_assert(sizeof(wchar_t) == sizeof(QRgb));
        for (const InkSpan& span : ink.spans)
            std::wmemset(reinterpret_cast<wchar_t*>(bits + span.y * stride + span.left), static_cast<wchar_t>(colour),
                         static_cast<size_t>(span.right - span.left));
        if (m_d.clientContext) m_d.drawn += m_s.hasClip ? m_s.clip : QRegion(m_d.raster->rect());
        return true;
    }

    // An operation's pixels, found by drawing it in white on a black picture of the target's
    // size, format and clip: the spans of white. Pixels of any other colour (a blend) make the
    // operation unusable for the memory.
    template <class Draw>
    void LearnInk(InkEntry& ink, const Draw& draw)
    {
        constexpr QRgb kBlank = 0xFF000000u, kInk = 0xFFFFFFFFu;
        const QImage& target = *m_d.raster;
        thread_local QImage scratch;
        if (scratch.size() != target.size() || scratch.format() != target.format()) {
            scratch = QImage(target.size(), target.format());
            scratch.fill(kBlank);
        }
        scratch.setDevicePixelRatio(target.devicePixelRatio());
        scratch.setDotsPerMeterX(target.dotsPerMeterX());
        scratch.setDotsPerMeterY(target.dotsPerMeterY());
        {
            QPainter p(&scratch);
            if (m_s.hasClip) p.setClipRegion(m_s.clip);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            draw(p, QColor::fromRgba(kInk));
        }
        QRect bounds = scratch.rect();
        if (m_s.hasClip) bounds &= m_s.clip.boundingRect();
        ink.state = InkEntry::State::Ink;
        ink.spans.clear();
        const std::vector<QRgb> blankRow(static_cast<size_t>(std::max(0, bounds.width())), kBlank);
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(scratch.scanLine(y)) + bounds.left();
            const size_t width = static_cast<size_t>(bounds.width());
            if (std::memcmp(row, blankRow.data(), width * sizeof(QRgb)) == 0) continue;
            for (size_t x = 0; x < width;) {
                if (row[x] == kBlank) {
                    ++x;
                    continue;
                }
                const size_t start = x;
                while (x < width && row[x] == kInk) ++x;
                if (x < width && row[x] != kBlank) ink.state = InkEntry::State::Unusable;
                if (x > start)
                    ink.spans.push_back({y, bounds.left() + static_cast<int>(start), bounds.left() + static_cast<int>(x)});
                else
                    ++x;
            }
            std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(kBlank), width);
        }
        if (ink.state == InkEntry::State::Unusable) ink.spans.clear();
    }

    // A solid brush copied onto a 32-bit raster picture inside a rectangular clip: the pixels are
    // written straight, as the painter would write them (an opaque colour over what was there).
    // False, drawing nothing, for anything else.
    bool FillSolidRaster(const QRect& r, const GdiData& brush)
    {
        if (!Raster() || Vector() || brush.brush.lbStyle != BS_SOLID || m_s.rop2 != R2_COPYPEN) return false;
        const QImage::Format format = m_d.raster->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return false;
        PixelWriter out(*this);
        if (!out.Rectangular()) return false;
        const COLORREF c = brush.stockIndex == DC_BRUSH ? m_s.dcBrushColor : brush.brush.lbColor;
        const QRgb pixel = dv::detail::ToQColor(c).rgba();
        const int left = std::max(r.left(), out.Left()), right = std::min(r.left() + r.width(), out.Right());
        const int top = std::max(r.top(), out.Top()), bottom = std::min(r.top() + r.height(), out.Bottom());
        if (left >= right || top >= bottom) return true;
        // The C library's wide-character fill is its fastest fill of 32-bit words.
        static_assert(sizeof(wchar_t) == sizeof(QRgb));
        for (int y = top; y < bottom; ++y)
            std::wmemset(reinterpret_cast<wchar_t*>(out.Pixel(left, y)), static_cast<wchar_t>(pixel),
                         static_cast<size_t>(right - left));
        out.Record(QRect(left, top, right - left, bottom - top));
        return true;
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
        if (n > 0) out.Record(QRect(a, b).normalized());
        // Locals, so that the pixel writes (which the compiler cannot tell apart from the
        // context's members) do not reload them at every pixel.
        const int rop2 = m_s.rop2;
        const int stylePos = m_d.stylePos;
        const bool solid = dashes.empty();
        const int ax = a.x(), ay = a.y();
        m_d.stylePos += n;
        if (solid && out.Rectangular()) {
            // A solid line inside a rectangular clip: only the steps whose major coordinate lies
            // inside the clip are walked, each pixel written straight into the picture.
            const int aMajor = xMajor ? ax : ay, aMinor = xMajor ? ay : ax;
            const int lo = xMajor ? out.Left() : out.Top(), hi = xMajor ? out.Right() : out.Bottom();
            const int minorLo = xMajor ? out.Top() : out.Left(), minorHi = xMajor ? out.Bottom() : out.Right();
            long long first = majorStep > 0 ? static_cast<long long>(lo) - aMajor : static_cast<long long>(aMajor) - hi + 1;
            long long last = majorStep > 0 ? static_cast<long long>(hi) - 1 - aMajor : static_cast<long long>(aMajor) - lo;
            first = std::max(first, 0LL);
            last = std::min(last, static_cast<long long>(n) - 1);
            if (first > last) return;
            if (minor == 0 && rop2 == R2_COPYPEN) {
                // Horizontal and vertical lines (the grids): one run of pixels in a row or a column.
                if (aMinor < minorLo || aMinor >= minorHi) return;
                const QRgb pixel = ApplyRop2(R2_COPYPEN, 0, c);
                const int from = aMajor + majorStep * static_cast<int>(majorStep > 0 ? first : last);
                const size_t count = static_cast<size_t>(last - first + 1);
                if (xMajor) {
                    static_assert(sizeof(wchar_t) == sizeof(QRgb));
                    std::wmemset(reinterpret_cast<wchar_t*>(out.Pixel(from, aMinor)), static_cast<wchar_t>(pixel), count);
                } else {
                    QRgb* px = out.Pixel(aMinor, from);
                    for (size_t k = 0; k < count; ++k, px += out.Stride()) *px = pixel;
                }
                return;
            }
            const long long start = n + first * twoMinor;
            long long offset = start / twoN;
            long long remainder = start % twoN;
            const QRgb copied = ApplyRop2(R2_COPYPEN, 0, c);
            for (long long i = first; i <= last; ++i) {
                const int along = aMajor + majorStep * static_cast<int>(i);
                const int across = aMinor + minorStep * static_cast<int>(offset);
                if (across >= minorLo && across < minorHi) {
                    QRgb* px = xMajor ? out.Pixel(along, across) : out.Pixel(across, along);
                    *px = rop2 == R2_COPYPEN ? copied : ApplyRop2(rop2, *px, c);
                }
                remainder += twoMinor;
                if (remainder >= twoN) {
                    remainder -= twoN;
                    ++offset;
                }
            }
            return;
        }
        long long remainder = n;
        int offset = 0;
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
    }

    // Lines through device points with the current pen.
    void Polyline(const std::vector<QPoint>& pts) { Polyline(pts.data(), pts.size()); }
    void Polyline(const QPoint* pts, size_t count)
    {
        if (count < 2 || NullPen() || !CanDraw()) return;
        bool thin = ThinPen();
        if (Raster() && thin) {
            PixelWriter out(*this);
            const std::vector<int> dashes = DashPattern(Pen());
            for (size_t i = 1; i < count; ++i) ThinRasterLine(out, dashes, pts[i - 1], pts[i]);
            return;
        }
        int length = 0;
        for (size_t i = 1; i < count; ++i)
            length += std::max(std::abs(pts[i].x() - pts[i - 1].x()), std::abs(pts[i].y() - pts[i - 1].y()));
        QPolygon poly;
        poly.reserve(static_cast<qsizetype>(count));
        for (size_t i = 0; i < count; ++i) poly << pts[i];
        if (!thin) {
            // A wide line is one colour over the pixels its outline covers, which depend on the
            // points, the width and the ends and joins alone.
            const QPen pen = QtPen(false);
            std::string key = "polyline";
            const int shape[3] = {pen.width(), static_cast<int>(pen.capStyle()), static_cast<int>(pen.joinStyle())};
            key.append(reinterpret_cast<const char*>(shape), sizeof(shape));
            key.append(reinterpret_cast<const char*>(pts), count * sizeof(QPoint));
            const bool drawn = DrawFromInk(key, pen.color().rgba(), [&](QPainter& p, const QColor& colour) {
                QPen probe = pen;
                probe.setColor(colour);
                p.setPen(probe);
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(poly);
            });
            if (drawn) {
                m_d.stylePos += length;
                return;
            }
        }
        Op p(*this);
        if (Raster()) p->setCompositionMode(Rop2Mode(m_s.rop2));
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

inline void Drawer::ClippedText(QPainter& p, const QRectF& localBox, const std::function<void(QPainter&)>& draw)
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

inline int RegionType(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

inline QRect DeviceBounds(const DcImpl& d)
{
    if (d.raster) return d.raster->rect();
    return QRect(0, 0, std::max(1, d.horzRes), std::max(1, d.vertRes));
}

} // namespace dv::detail::raster
