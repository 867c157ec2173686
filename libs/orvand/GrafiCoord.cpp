// Where the graph lies in logical units (margins, axis lengths, drawing modes, the print layout)
// and the conversions between axis values and logical coordinates.
#include "libs/orvand/Grafi.h"

#include <cmath>

namespace {

// Truncation toward zero into the logical range. A value far outside the plot (or an infinite one,
// from a -inf dB point) stays far outside without overflowing an int; an undefined value goes to
// the far negative side, as the x86 conversion of such a value does.
int toLogical(double v)
{
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, where
    // converting it to int is undefined.
    if (std::isnan(v)) return -CGrafi::kMaxLogical;
    if (v >= CGrafi::kMaxLogical) return CGrafi::kMaxLogical;
    if (v <= -CGrafi::kMaxLogical) return -CGrafi::kMaxLogical;
    return static_cast<int>(v);
}

// The exponent that a rectangle corner takes on a logarithmic axis.
double rectValue(double v, bool log)
{
    // The scale of a logarithmic axis holds exponents, so a corner at 1000 has to become 3 before
    // it is mapped.
    if (!log) return v;
    return v > 0 ? std::log10(v) : 1e-25;
}

} // namespace

// The layout is computed in 64 bits: margins, sizes and the print layout may come from an archive
// with any values, and no sum of them may overflow.
void CGrafi::xInterval(bool screenOnly, long long* left, long long* right) const
{
    // Entries 0 and 1 of m_prntInfo are the page area's left and width. With 300 and 1200 the area
    // runs from 300 to 1500 and the plot from 500 to 1425, the same as in ComputeAreas.
    if (m_printing && !screenOnly) {
        const long long p1 = m_prntInfo[0];
        *left = 5 * p1 / 3;
        *right = 3 * p1 / 4 + m_prntInfo[1];
        return;
    }
    const long long len = m_ejeX.getSize();
    const long long ml = m_margLeft, mr = m_margRight;
    // screenOnly leaves out both the offset and the print layout; the inverse conversions ask for
    // that interval.
    long long l = ml + (m_drawMode == kModeOffset && !screenOnly ? m_offsetX : 0);
    long long r = l + len;
    // Each half keeps full margins of its own. With margins 50 and 30 and an axis of 400, the left
    // half ends at 50 + 160 = 210 and the right half starts at 450 - 160 = 290.
    if (m_drawMode == kModeLeftHalf) r = l + (len - mr - ml) / 2;
    else if (m_drawMode == kModeRightHalf) l = r - (len - mr - ml) / 2;
    *left = l;
    *right = r;
}

void CGrafi::yInterval(bool screenOnly, long long* top, long long* bottom) const
{
    if (m_printing && !screenOnly) {
        const long long p4 = m_prntInfo[3];
        *top = 3 * p4 / 2;
        *bottom = p4 / 4 + m_prntInfo[4];
        return;
    }
    const long long len = m_ejeY.getSize();
    const long long mt = m_margTop, mb = m_margBottom;
    long long t = mt + (m_drawMode == kModeOffset && !screenOnly ? m_offsetY : 0);
    long long b = t + len;
    switch (m_drawMode) {
    case kModeUpperHalf: b = t + (len - mb - mt) / 2; break;
    case kModeLowerHalf: t = b - (len - mb - mt) / 2; break;
    // Here b + mb is the full height with margins. With margins 20 and 40 and an axis of 540 it is
    // 600, and the thirds run 20 to 160, 220 to 360 and 420 to 560. The middle third must set t
    // before b, because both are computed from the old b.
    case kModeUpperThird: b = (b + mb) / 3 - mb; break;
    case kModeMiddleThird: t = (b + mb) / 3 + mt; b = 2 * (b + mb) / 3 - mb; break;
    case kModeLowerThird: t = 2 * (b + mb) / 3 + mt; break;
    default: break;
    }
    *top = t;
    *bottom = b;
}

// Maps m_xMin to the left end of the interval and m_xMax to the right. On a logarithmic axis x
// must already be an exponent. Values off the scale are extrapolated, not clipped to the plot.
int CGrafi::getXLunits(double x) const
{
    long long l, r;
    xInterval(false, &l, &r);
    if (m_xMin == m_xMax) return 0;
    // The added 0.5 makes the truncation round positive coordinates to the nearest unit.
    return toLogical(static_cast<double>(r - l) * (x - m_xMin) / (m_xMax - m_xMin) + (static_cast<double>(l) + 0.5));
}

int CGrafi::getYLunits(double y) const
{
    long long t, b;
    yInterval(false, &t, &b);
    // An empty scale would divide by zero. Both of its ends map to 0 instead, and Dibuja takes
    // equal ends as the sign to stop drawing.
    if (m_yMin == m_yMax) return 0;
    // t - b is negative because logical y grows downward. From 20 to 260 with a scale of 0 to 8,
    // the value 2 gives -60 + 260.5, so 200.
    return toLogical(static_cast<double>(t - b) * (y - m_yMin) / (m_yMax - m_yMin) + (static_cast<double>(b) + 0.5));
}

// Inverse of getXLunits for the screen layout without offset; on a logarithmic axis the result is
// an exponent.
double CGrafi::getXRealUnits(int x) const
{
    long long l, r;
    xInterval(true, &l, &r);
    if (l == r) return 0.0;
    return m_xMin + (m_xMax - m_xMin) * static_cast<double>(x - l) / static_cast<double>(r - l);
}

double CGrafi::getYRealUnits(int y) const
{
    long long t, b;
    yInterval(true, &t, &b);
    if (t == b) return 0.0;
    return m_yMin + (m_yMax - m_yMin) * static_cast<double>(y - b) / static_cast<double>(t - b);
}

// Reads a point against the plot rectangle that Dibuja stored for the last screen drawing, edges
// included. On a return of 0 the outputs are left untouched. The relative values are percentages
// of period * 36, so period must not be zero.
int CGrafi::GetCoord(CPoint p, double* x, double* xRel, double* y, double* yRel, double period) const
{
    if (getnNumFuncis() == 0) return 0;
    if (p.x < m_plotLeft || p.x > m_plotRight || p.y < m_plotTop || p.y > m_plotBottom) return 0;
    // A point can lie on a plot of zero width or height and pass the test above, yet the divisions
    // below need both sizes.
    if (m_plotRight == m_plotLeft || m_plotBottom == m_plotTop) return 0;
    *x = m_xMin + (m_xMax - m_xMin) * (p.x - m_plotLeft) / (m_plotRight - m_plotLeft);
    *y = m_yMin + (m_yMax - m_yMin) * (m_plotBottom - p.y) / (m_plotBottom - m_plotTop);
    *xRel = *x * 100 / (period * 36);
    *yRel = *y * 100 / (period * 36);
    return 1;
}

// The stored corners hold for the scale, margins and drawing mode of this moment; after a change
// to one of these they must be computed again.
void CGrafi::CalculaLogiCoordOfRect(CRectangulo* r) const
{
    if (!r) return;
    const bool xLog = m_ejeX.IsLog() != 0;
    const bool yLog = m_ejeY.IsLog() != 0;
    r->m_lx1 = getXLunits(rectValue(r->m_x1, xLog));
    r->m_ly1 = getYLunits(rectValue(r->m_y1, yLog));
    r->m_lx2 = getXLunits(rectValue(r->m_x2, xLog));
    r->m_ly2 = getYLunits(rectValue(r->m_y2, yLog));
}

void CGrafi::CalculaLogiCoordOfRects()
{
    for (CRectangulo& r : m_RectanguloLst.m_items) CalculaLogiCoordOfRect(&r);
}

// The plot of the undivided screen graph, whatever the drawing mode, offset or printing state.
void CGrafi::getCotasInLogicalCoord(int* left, int* right, int* top, int* bottom) const
{
    *left = m_margLeft;
    *right = static_cast<int>(static_cast<long long>(m_margLeft) + m_ejeX.getSize());
    *top = m_margTop;
    *bottom = static_cast<int>(static_cast<long long>(m_margTop) + m_ejeY.getSize());
}

// Printing does not overwrite these edges, so they still describe the screen after a page has been
// drawn.
void CGrafi::getxgs(int* left, int* right, int* top, int* bottom) const
{
    *left = m_plotLeft;
    *right = m_plotRight;
    *top = m_plotTop;
    *bottom = m_plotBottom;
}

CSize CGrafi::getTotalSizeGraf() const
{
    const long long w = static_cast<long long>(m_margLeft) + m_ejeX.getSize() + m_margRight;
    const long long h = static_cast<long long>(m_margTop) + m_ejeY.getSize() + m_margBottom;
    return CSize(static_cast<int>(w), static_cast<int>(h));
}

// The fills and the clipping use these rectangles, while curves and grid go through xInterval and
// yInterval. A change to a mode here has to be made there too.
void CGrafi::ComputeAreas(CRect* whole, CRect* plot) const
{
    struct Box {
        long long l, t, r, b;
        CRect rect() const
        {
            return CRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
        }
    };
    Box wb, pb;
    if (m_printing) {
        const long long p1 = m_prntInfo[0], p2 = m_prntInfo[1], p4 = m_prntInfo[3], p5 = m_prntInfo[4];
        wb = Box{p1, p4, p1 + p2, p4 + p5};
        pb = Box{5 * p1 / 3, 3 * p4 / 2, 3 * p1 / 4 + p2, p4 / 4 + p5};
    } else {
        const long long ml = m_margLeft, mr = m_margRight, mt = m_margTop, mb = m_margBottom;
        const long long xLen = m_ejeX.getSize(), yLen = m_ejeY.getSize();
        const long long w = ml + xLen + mr;
        const long long h = mt + yLen + mb;
        wb = Box{0, 0, w, h};
        pb = Box{ml, mt, ml + xLen, mt + yLen};
        switch (m_drawMode) {
        case kModeUpperHalf: wb.b = h / 2; pb.b = h / 2 - mb; break;
        case kModeLowerHalf: wb.t = h / 2; pb.t = h / 2 + mt; break;
        case kModeLeftHalf: wb.r = w / 2; pb.r = w / 2 - mr; break;
        case kModeRightHalf: wb.l = w / 2; pb.l = w / 2 + ml; break;
        case kModeOffset:
            // Both boxes move by the same offset, so the margins between them stay as they were.
            wb = Box{wb.l + m_offsetX, wb.t + m_offsetY, wb.r + m_offsetX, wb.b + m_offsetY};
            pb = Box{pb.l + m_offsetX, pb.t + m_offsetY, pb.r + m_offsetX, pb.b + m_offsetY};
            break;
        case kModeUpperThird: wb.b = h / 3; pb.b = h / 3 - mb; break;
        case kModeMiddleThird:
            wb.t = h / 3;
            wb.b = 2 * h / 3;
            pb.t = h / 3 + mt;
            pb.b = 2 * h / 3 - mb;
            break;
        case kModeLowerThird: wb.t = 2 * h / 3; pb.t = 2 * h / 3 + mt; break;
        default: break;
        }
    }
    *whole = wb.rect();
    *plot = pb.rect();
}

void CGrafi::GetRCita(CPoint* p, double px, double py, double unitRadius, double* phase, double* magnitude)
{
    // The y difference is reversed so that angles grow counterclockwise on the screen. The phase
    // is then shifted to run from -360 up to 0: a point straight above the centre gives 90, stored
    // as -270.
    double ph = std::atan2(py - p->y, p->x - px) * 57.29577951308232;
    if (ph < 0) ph += 360;
    *phase = ph - 360;
    double dy = p->y - py;
    double dx = p->x - px;
    *magnitude = std::sqrt(dy * dy + dx * dx) / unitRadius;
}

// The angle is in radians, unlike the degrees that GetRCita returns.
int CGrafi::getXPol(double angle, double magnitude, double radius, double cx)
{
    return toLogical(std::cos(angle) * (magnitude * radius) + (cx + 0.5));
}

int CGrafi::getYPol(double angle, double magnitude, double radius, double cy)
{
    // The sine is subtracted because a positive angle must go up, toward smaller y.
    return toLogical((cy + 0.5) - std::sin(angle) * (magnitude * radius));
}

void CGrafi::getcartes(double r, double angle, int* x, int* y)
{
    *x = toLogical(std::cos(angle) * r);
    *y = toLogical(std::sin(angle) * r);
}

void CGrafi::getcartes(double r, double angle, double* x, double* y)
{
    *x = std::cos(angle) * r;
    *y = std::sin(angle) * r;
}
