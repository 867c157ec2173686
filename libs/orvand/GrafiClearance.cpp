// Where the series of the last drawing put their ink, so that a text or a block of texts can be
// placed on the plot without covering a curve: the plot area as drawn, the logical points of a
// series, and the search for a box of a given size that no series passes through.
#include "libs/orvand/Grafi.h"
#include "libs/orvand/GrafiGeometry.h"

#include <algorithm>
#include <limits>

namespace orvand_geometry {

int PlotTypePenWidth(int plotType)
{
    switch (plotType) {
    case CFunci::kLine2: return 2;
    case CFunci::kSquares: return 3;
    case CFunci::kBars: return 3;
    default:
        if (plotType > CFunci::kLineWidth1 && plotType <= CFunci::kLineWidth9) return plotType - 50;
        return 1;
    }
}

namespace {

// The outcode of a point against a box (Cohen-Sutherland).
int Outcode(double x, double y, const CRect& box)
{
    int code = 0;
    if (x < box.left) code |= 1;
    else if (x > box.right) code |= 2;
    if (y < box.top) code |= 4;
    else if (y > box.bottom) code |= 8;
    return code;
}

} // namespace

bool SegmentMeetsBox(POINT a, POINT b, const CRect& box)
{
    double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    int c0 = Outcode(x0, y0, box), c1 = Outcode(x1, y1, box);
    // Each pass moves one end onto an edge line of the box; four passes settle any segment.
    for (int pass = 0; pass < 8; ++pass) {
        if (!(c0 | c1)) return true;
        if (c0 & c1) return false;
        const int out = c0 ? c0 : c1;
        double x = 0, y = 0;
        if (out & 8) {
            x = x0 + (x1 - x0) * (box.bottom - y0) / (y1 - y0);
            y = box.bottom;
        } else if (out & 4) {
            x = x0 + (x1 - x0) * (box.top - y0) / (y1 - y0);
            y = box.top;
        } else if (out & 2) {
            y = y0 + (y1 - y0) * (box.right - x0) / (x1 - x0);
            x = box.right;
        } else {
            y = y0 + (y1 - y0) * (box.left - x0) / (x1 - x0);
            x = box.left;
        }
        if (out == c0) {
            x0 = x;
            y0 = y;
            c0 = Outcode(x0, y0, box);
        } else {
            x1 = x;
            y1 = y;
            c1 = Outcode(x1, y1, box);
        }
    }
    return !(c0 | c1);
}

int PolylineMeetsBox(const std::vector<POINT>& points, const CRect& box)
{
    if (points.size() == 1) return Outcode(points[0].x, points[0].y, box) == 0 ? 1 : 0;
    int n = 0;
    for (size_t i = 1; i < points.size(); ++i) n += SegmentMeetsBox(points[i - 1], points[i], box) ? 1 : 0;
    return n;
}

} // namespace orvand_geometry

using namespace orvand_geometry;

CRect CGrafi::DrawnPlotArea() const
{
    if (m_printing) {
        CRect whole, plot;
        ComputeAreas(&whole, &plot);
        return plot;
    }
    return CRect(m_plotLeft, m_plotTop, m_plotRight, m_plotBottom);
}

CPoint CGrafi::SeriesPoint(const CFunci* f, int i, bool useLogs) const
{
    const bool xLog = useLogs && m_ejeX.IsLog();
    const bool yLog = useLogs && m_ejeY.IsLog();
    return CPoint(getXLunits(xLog ? f->getlx(i) : f->getx(i)), getYLunits(yLog ? f->getly(i) : f->gety(i)));
}

int CGrafi::SeriesInkIn(const CRect& box, int penScale) const
{
    const bool xLog = m_ejeX.IsLog(), yLog = m_ejeY.IsLog();
    int n = 0;
    std::vector<POINT> points;
    for (const CFunci& f : m_funcis) {
        const int count = f.getnNumPoints();
        if (count < 1) continue;
        const int type = f.getTipoGraf();
        // Lines are drawn from the log copies and only when every value has one; the marks of the
        // other types stand at their points whatever the axes.
        const bool line = type != CFunci::kPoints && type != CFunci::kSquares && type != CFunci::kBars &&
                          type != CFunci::kCuts;
        if (line && !LogAvailable(&f, xLog, yLog)) continue;
        // A box that a pen of width w touches is one that the line comes within w / 2 of; one
        // unit more leaves a blank between the ink and whatever fills the box.
        const int reach = (PlotTypePenWidth(type) * std::max(1, penScale) + 1) / 2 + 1;
        CRect widened = box;
        widened.InflateRect(reach, reach);
        const bool plain = type == CFunci::kBars || type == CFunci::kCuts;
        if (type == CFunci::kBars) {
            // Each bar rises from the bottom of the scale to its point.
            const int base = getYLunits(m_yMin);
            for (int i = 0; i < count; ++i) {
                const CPoint p = SeriesPoint(&f, i, false);
                n += PolylineMeetsBox({POINT{p.x, base}, POINT{p.x, p.y}}, widened);
            }
            continue;
        }
        points.clear();
        points.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) points.push_back(SeriesPoint(&f, i, !plain));
        if (line || type == CFunci::kCuts) {
            n += PolylineMeetsBox(points, widened);
        } else {
            for (const POINT& p : points) n += PolylineMeetsBox({p}, widened);
        }
    }
    return n;
}

CRect CGrafi::ClearBoxInPlot(CSize size, int inset, int penScale) const
{
    const CRect plot = DrawnPlotArea();
    const int x0 = plot.left + inset, y0 = plot.top + inset;
    const int x1 = plot.right - inset - size.cx, y1 = plot.bottom - inset - size.cy;
    const CRect first(CPoint(x0, y0), size);
    // A box larger than the plot would stand out of it, cut at the pane's edge: there is none.
    if (x1 < x0 || y1 < y0) return CRect(0, 0, 0, 0);
    // The corners first, where a block reads as apart from the curves; then down both sides, then
    // anywhere on a grid of half the block's size.
    std::vector<CPoint> places = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    const int stepY = std::max(1, static_cast<int>(size.cy / 2));
    const int stepX = std::max(1, static_cast<int>(size.cx / 2));
    for (int y = y0 + stepY; y < y1; y += stepY) {
        places.emplace_back(x0, y);
        places.emplace_back(x1, y);
    }
    for (int y = y0; y <= y1; y += stepY)
        for (int x = x0 + stepX; x < x1; x += stepX) places.emplace_back(x, y);
    CRect best = first;
    int fewest = std::numeric_limits<int>::max();
    for (const CPoint& p : places) {
        const CRect box(p, size);
        const int n = SeriesInkIn(box, penScale);
        if (n == 0) return box;
        if (n < fewest) {
            fewest = n;
            best = box;
        }
    }
    return best;
}
