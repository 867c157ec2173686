// Lines, shapes, rectangles and pixels of a device context, drawn with the shared rasteriser.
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

// ---------------------------------------------------------------------------------------------
// Lines and shapes
// ---------------------------------------------------------------------------------------------
CPoint CDC::MoveTo(int x, int y)
{
    if (!m_impl) return CPoint();
    // The old position is returned in logical units, exactly as the caller last set it, so passing
    // it back to MoveTo restores it. Before any move it is whatever the state holds.
    CPoint previous = m_impl->st.position;
    m_impl->st.position = CPoint(x, y);
    // Resetting the style position makes a dashed pen begin its pattern afresh at the new point.
    // LineTo leaves it alone, so a chain of LineTo calls is not restarted at each corner.
    m_impl->stylePos = 0;
    return previous;
}

// The current position is kept in logical units and mapped by Dev only here, so a mapping change
// between two calls also moves the start of the next segment.
BOOL CDC::LineTo(int x, int y)
{
    if (!m_impl) return FALSE;
    DcState& s = m_impl->st;
    const QPoint line[2] = {Dev(s, s.position.x, s.position.y), Dev(s, x, y)};
    Drawer(*m_impl).Polyline(line, 2);
    s.position = CPoint(x, y);
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return m_impl ? m_impl->st.position : CPoint(); }

// Neither reads nor moves the current position, unlike PolylineTo. Fewer than two points fail,
// since they make no segment.
BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!m_impl || !points || count < 2) return FALSE;
    std::vector<QPoint> pts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) pts[static_cast<size_t>(i)] = Dev(m_impl->st, points[i].x, points[i].y);
    m_impl->stylePos = 0;
    Drawer(*m_impl).Polyline(pts);
    return TRUE;
}

BOOL CDC::PolylineTo(const POINT* points, int count)
{
    if (!m_impl || !points || count < 1) return FALSE;
    DcState& s = m_impl->st;
    // Starting the list with the current position is why a single point is enough here: it already
    // gives one segment.
    std::vector<QPoint> pts{Dev(s, s.position.x, s.position.y)};
    for (int i = 0; i < count; ++i) pts.push_back(Dev(s, points[i].x, points[i].y));
    Drawer(*m_impl).Polyline(pts);
    // The last point is stored unmapped, because st.position holds logical coordinates and LineTo
    // maps it again.
    s.position = points[count - 1];
    return TRUE;
}

// The interior is filled first and the outline drawn afterwards, so that the pen lies on top of
// the brush along the edge.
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
    // Anything but WINDING counts as odd-even. In a five-pointed star drawn in one stroke,
    // odd-even leaves the middle pentagon empty while winding fills it.
    path.setFillRule(m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    dr.FillPath(path, *m_impl->st.brush);
    // The polyline is not closed by itself, so the first point is repeated to draw the last side.
    // The path above was closed separately and needs no such point.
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
    // An empty box counts as success with nothing drawn; only a missing context or one that cannot
    // draw gives FALSE.
    if (dev.width() < 1 || dev.height() < 1) return TRUE;
    // The brush covers the box without its last column and row; the pen outlines the box.
    dr.FillDevRect(QRect(dev.left(), dev.top(), dev.width() - 1, dev.height() - 1), *m_impl->st.brush);
    if (dr.NullPen()) return TRUE;
    // x2 and y2 are the last column and row inside the box, not one past it: left 10 and width 5
    // give x2 = 14, while the fill above stops at column 13.
    int x1 = dev.left(), y1 = dev.top(), x2 = dev.left() + dev.width() - 1, y2 = dev.top() + dev.height() - 1;
    if (dr.ThinPen()) {
        m_impl->stylePos = 0;
        dr.Polyline({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x1, y1)});
        // With a box of one pixel by one pixel the five outline points coincide and the path has
        // no length, so a short segment from the corner gives the pen something to draw.
        if (x1 == x2 || y1 == y2) dr.Polyline({QPoint(x2, y2), QPoint(x2 + 1, y2)});
        return TRUE;
    }
    Drawer::Op p(dr);
    QPen pen = dr.QtPen(false);
    // Mitred joins keep the corners of a wide outline square.
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    int w = dr.PenWidth();
    QRectF box(x1, y1, x2 - x1, y2 - y1);
    // A wide pen straddles its path, so for this style the path moves inwards by half the pen less
    // half a pixel. Width 5 moves it by 2, which puts the outer edge of the stroke on the edge of
    // the box; width 1 moves it by 0.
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
    // The box is reduced by one in each direction below, so a side of one pixel would leave
    // nothing to draw.
    if (dev.width() < 2 || dev.height() < 2) return TRUE;
    Drawer::Op p(dr);
    if (dr.Raster()) p->setCompositionMode(Rop2Mode(m_impl->st.rop2));
    p->setPen(dr.NullPen() ? QPen(Qt::NoPen) : dr.QtPen(dr.ThinPen()));
    p->setBrush(dr.QtBrush(*m_impl->st.brush));
    const QRect box(dev.left(), dev.top(), dev.width() - 1, dev.height() - 1);
    if (dr.ClipsGeometry()) {
        QPainterPath path;
        // The corner arguments are full diameters of the corner ellipse, whereas Qt takes radii: a
        // width of 20 becomes 10.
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
        // Adding 0.5 to all four edges shifts the ellipse without resizing it. For left 0 and
        // width 10 the box spans 0 to 9 and the shifted one 0.5 to 9.5, from the centre of the
        // first pixel to the centre of the last.
        path.addEllipse(QRectF(box).adjusted(0.5, 0.5, 0.5, 0.5));
        dr.FillPath(path, *m_impl->st.brush);
    }
    if (dr.NullPen()) return TRUE;
    // The painter is opened only after FillPath has finished, and it strokes with no brush so that
    // the interior is not filled a second time.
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
    // Subtracting y from the centre turns the downward axis round. With the centre at (50, 50),
    // the point (50, 0) gives 90 and (0, 50) gives 180. Results lie between -180 and 180, so
    // callers must normalise differences.
    return std::atan2(c.y() - y, x - c.x()) * 180.0 / M_PI;
}
} // namespace

// Runs counter-clockwise from the ray through the start point to the ray through the end point.
// Those points only give directions and need not lie on the ellipse. A null pen returns FALSE
// here, whereas Pie carries on because it can still fill.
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
    // Keeps the sweep positive: a start at 90 and an end at 0 give -90, which becomes 270. Equal
    // angles give 0 and so become a full turn of 360.
    if (span <= 0) span += 360;
    Drawer::Op p(dr);
    p->setPen(dr.QtPen(dr.ThinPen()));
    // Qt's drawArc takes whole sixteenths of a degree, so 90 becomes 1440. The clipped branch
    // divides the same rounded values by 16, which keeps both branches on the same angles.
    const int start16 = static_cast<int>(std::lround(a1 * 16)), span16 = static_cast<int>(std::lround(span * 16));
    if (dr.ClipsGeometry()) {
        QPainterPath path;
        // Without this move, arcTo would first draw a straight line from the path's origin to the
        // start of the arc.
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
        // Starting at the centre makes arcTo add the first radius as a connecting line; closing
        // the subpath adds the second.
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
    // FillRect must copy the brush whatever drawing mode is selected, so the mode is replaced for
    // this one call and put back. An early return added between these lines would leave the
    // context in the wrong mode.
    m_impl->st.rop2 = R2_COPYPEN;
    dr.FillDevRect(DevRect(m_impl->st, rect->left, rect->top, rect->right, rect->bottom), *brush->Data());
    m_impl->st.rop2 = savedRop;
}

// Builds the frame from four strips one logical unit thick, inside the rectangle because right and
// bottom are exclusive. The corners are painted twice, which does no harm since FillRect copies
// instead of combining. Null brushes are turned away by FillRect.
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
    // This mode flips the destination and ignores the source, so the white passed below has no
    // influence. Inverting the same rectangle twice restores the pixels.
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillRect(DevRect(m_impl->st, rect->left, rect->top, rect->right, rect->bottom), Qt::white);
}

// Drawn by exclusive-or with white, so a second call with the same rectangle removes the first.
// Nothing is drawn on a context without a raster.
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
    // The columns start two rows down because the horizontal loop has already plotted the top left
    // corner, and a second exclusive-or would cancel it. The bottom row is left out for the same
    // reason. A height of 5 plots only row 2 here.
    for (int y = r.top() + 2; y < y2; y += 2) {
        out.Plot(r.left(), y, qRgb(255, 255, 255), R2_XORPEN);
        out.Plot(x2, y, qRgb(255, 255, 255), R2_XORPEN);
    }
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!m_impl || !rect) return;
    // The background colour stays changed after the call; callers that need the old one must save
    // it themselves.
    SetBkColor(color);
    ExtTextOut(0, 0, ETO_OPAQUE, rect, "", 0);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Size becomes edges without any reordering, so a negative cx gives a right edge smaller than
    // the left. Draw3dRect makes use of this.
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
    // The top and left strips stop one short, which leaves the top right and bottom left corners
    // to the bottomRight colour. That colour is also the background colour afterwards.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 describes the column just inside the right edge: x = 10 and cx = 20 give edges
    // 30 and 29. This relies on reversed edges being accepted further down.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    // There is no source context, so the operation should be one that combines only the brush and
    // the destination.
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
        // The bounds test applies only to rasters; a vector context has no pixels to test against
        // and gets a rectangle of one by one instead.
        if (!dr.Inside(p.x(), p.y())) return CLR_INVALID;
        Drawer::PixelWriter(dr).Plot(p.x(), p.y(), dv::detail::ToQRgb(color), R2_COPYPEN);
        // Returns the requested colour, not one read back. The mask clears the top byte, so
        // success can never equal CLR_INVALID, which SetPixelV depends on.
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
    // Must come before the read, since QImage::pixel needs a position inside the image.
    if (!dr.Inside(p.x(), p.y())) return CLR_INVALID;
    return dv::detail::FromQRgb(m_impl->raster->pixel(p));
}

BOOL CDC::FloodFill(int x, int y, COLORREF border) { return ExtFloodFill(x, y, border, FLOODFILLBORDER); }

// Collects horizontal runs of connected pixels from a stack of seeds, then paints them all at the
// end. FLOODFILLSURFACE spreads over pixels equal to the colour; any other type spreads until it
// meets the colour.
BOOL CDC::ExtFloodFill(int x, int y, COLORREF color, UINT fillType)
{
    if (!m_impl) return FALSE;
    Drawer dr(*m_impl);
    if (!dr.Raster()) return FALSE;
    QPoint start = Dev(m_impl->st, x, y);
    if (!dr.Inside(start.x(), start.y())) return FALSE;
    QImage& img = *m_impl->raster;
    // The top byte is masked off here and in rgb, so alpha never affects the comparison. Reading
    // rows as QRgb requires an image with 32 bits per pixel.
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
    // The stock DC brush takes its colour from the context state, not from the brush object.
    if (brush.stockIndex == DC_BRUSH) fill = dv::detail::ToQRgb(m_impl->st.dcBrushColor);
    const int w = img.width(), h = img.height();
    // The image stays unpainted during the scan, so a visited pixel still looks fillable; without
    // these marks the loop would never end.
    std::vector<std::uint8_t> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const bool clipped = m_impl->st.hasClip;
    const dv::detail::RegionIndex* clip = clipped ? &m_impl->clipIndex.Of(m_impl->st.clip) : nullptr;
    auto visit = [&](int px, int py) -> bool {
        // The bounds test must come first, because the index and the pixel read below assume a
        // position inside the image.
        if (px < 0 || py < 0 || px >= w || py >= h) return false;
        size_t i = static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px);
        if (seen[i] || !fillable(px, py)) return false;
        return !clip || clip->Contains(px, py);
    };
    struct Run {
        int y, left, right;
    };
    std::vector<QPoint> seeds{start};
    std::vector<Run> runs;
    while (!seeds.empty()) {
        QPoint p = seeds.back();
        seeds.pop_back();
        // A seed may have been covered by another run since it was pushed, so it is checked again
        // when popped. A start outside the clip also ends here, leaving no runs but still
        // returning TRUE.
        if (!visit(p.x(), p.y())) continue;
        int left = p.x(), right = p.x();
        while (visit(left - 1, p.y())) --left;
        while (visit(right + 1, p.y())) ++right;
        // Marks the whole run, with the end exclusive. In an image 100 wide, row 2 with columns 5
        // to 9 marks indices 205 to 209.
        std::fill(seen.begin() + static_cast<long>(p.y()) * w + left, seen.begin() + static_cast<long>(p.y()) * w + right + 1, 1);
        runs.push_back({p.y(), left, right});
        // One seed for each stretch of fillable pixels in the rows above and below.
        for (int ny : {p.y() - 1, p.y() + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inside = false;
            // Only columns under the run are searched; a seed grows sideways past them when it is
            // popped. If columns 3, 4 and 7 are fillable, seeds go to 3 and 7.
            for (int px = left; px <= right; ++px) {
                bool v = visit(px, ny);
                if (v && !inside) seeds.emplace_back(px, ny);
                inside = v;
            }
        }
    }
    // Painted after the scan, so that a fill colour equal to the border colour cannot leak.
    const QRgb colour = 0xFF000000u | (fill & 0xFFFFFF);
    // The whole image is recorded as drawn, not just the painted runs.
    if (m_impl->clientContext) m_impl->drawn += img.rect();
    for (const Run& r : runs) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(r.y));
        std::fill(row + r.left, row + r.right + 1, colour);
    }
    return TRUE;
}
