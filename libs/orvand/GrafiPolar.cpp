// The polar (Nyquist) drawing: a disc with its axes and scale bar, the first series as a curve of
// phase (degrees) and magnitude, the unit circle with the critical point "-1", the point markers,
// and on screen the read-out of the point under the mouse.
#include "libs/orvand/Grafi.h"
#include "libs/orvand/GrafiDrawSupport.h"
#include "libs/orvand/GrafiGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace orvand_draw;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 0xFFFFFF;
// The zoom runs from 1 (magnitude 1 at the rim) to 1000 (the graph's Y maximum at the rim).
constexpr double kZoomMin = 1;
constexpr double kZoomMax = 1000;

// Magnitude at the rim of the disc for a zoom (not clamped).
double RimMagnitude(double zoom, double yMax) { return (zoom - 1) * (yMax - 1) / 999 + 1; }

// The circle is a polygon of 5-degree steps; the last step passes 360 degrees so that the
// polygon closes on itself whatever the rounding of the vertices.
constexpr double kCircleStep = 0.08726646259971647;  // pi / 36
constexpr double kCircleEnd = 6.370451769779303;     // 365 degrees

} // namespace

void CGrafi::CalculaCotasCircLogiCoord(int* x0, int* y0, int* x1, int* y1)
{
    const CSize total = getTotalSizeGraf();
    *x0 = 0;
    *y0 = 0;
    *x1 = total.cx;
    *y1 = total.cy;
    getCotasInLogicalCoord(&m_plotLeft, &m_plotRight, &m_plotTop, &m_plotBottom);
    StorePolarSquare();
}

void CGrafi::StorePolarSquare()
{
    const long long side = std::min(static_cast<long long>(m_plotRight) - m_plotLeft,
                                    static_cast<long long>(m_plotBottom) - m_plotTop);
    m_polarRight = static_cast<int>(std::clamp(m_plotLeft + side, -2LL * kMaxLogical, 2LL * kMaxLogical));
    m_polarBottom = static_cast<int>(std::clamp(m_plotTop + side, -2LL * kMaxLogical, 2LL * kMaxLogical));
}

CPoint CGrafi::getPointInLogCoorFromCoordPolar(double phaseDegrees, double magnitude, double zoom)
{
    const double s = RimMagnitude(zoom, m_yMax);
    int x0, y0, x1, y1;
    CalculaCotasCircLogiCoord(&x0, &y0, &x1, &y1);
    const int cx = static_cast<int>((m_plotLeft + m_polarRight) * 0.5);
    const int cy = static_cast<int>((m_plotTop + m_polarBottom) * 0.5);
    const double phi = phaseDegrees * kDegToRad;
    const double dx = std::cos(phi) * magnitude * (m_polarRight - cx) / s;
    const double dy = std::sin(phi) * magnitude * (m_plotTop - cy) / s;
    auto clampInt = [](double v) {
        if (!(v > -kMaxLogical)) return -kMaxLogical;
        if (v > kMaxLogical) return kMaxLogical;
        return static_cast<int>(v);
    };
    return CPoint(clampInt(dx) + cx, clampInt(dy) + cy);
}

void CGrafi::MyCircle(CDC* dc, int cx, int cy, int r)
{
    dc->MoveTo(cx + static_cast<int>(r * std::cos(0.0)), cy + static_cast<int>(r * std::sin(0.0)));
    // One line through the vertices from the current position: with the round pens the circle is
    // drawn with, what a line to each vertex in turn draws (round ends and round joins cover the
    // same pixels), in one operation instead of 73.
    std::vector<POINT> vertices;
    vertices.reserve(74);
    for (double a = 0; a < kCircleEnd; a += kCircleStep)
        vertices.push_back({cx + static_cast<int>(r * std::cos(a)), cy + static_cast<int>(r * std::sin(a))});
    dc->PolylineTo(vertices.data(), static_cast<int>(vertices.size()));
}

void CGrafi::DibujaPolar(CDC* dc, int, int, int print, int mono, int, double* zoom, CPoint* mouse, int showMouse,
                         COLORREF surround, COLORREF disc, int unitWidth, COLORREF unitColour, COLORREF mouseColour)
{
    m_printing = print;
    CRect whole;
    if (print) {
        CRect plot;
        ComputeAreas(&whole, &plot);
        m_plotLeft = plot.left;
        m_plotRight = plot.right;
        m_plotTop = plot.top;
        m_plotBottom = plot.bottom;
        StorePolarSquare();
    } else {
        int x0, y0, x1, y1;
        CalculaCotasCircLogiCoord(&x0, &y0, &x1, &y1);
        whole = CRect(x0, y0, x1, y1);
    }
    const int left = m_plotLeft, top = m_plotTop, sqRight = m_polarRight, sqBottom = m_polarBottom;
    const bool plain = print || mono > 0;

    {
        ScopedPen pen(dc, PS_SOLID, 1, plain ? kWhite : surround);
        ScopedBrush brush(dc, plain ? kWhite : surround);
        dc->Rectangle(whole.left, whole.top, whole.right, whole.bottom);
    }
    {
        ScopedPen pen(dc, PS_SOLID, 1, kBlack);
        ScopedBrush brush(dc, plain ? kWhite : disc);
        dc->Ellipse(left, top, sqRight, sqBottom);
    }

    dc->SetTextAlign(TA_BOTTOM | TA_CENTER);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_textGColor);
    if (print) {
        dc->TextOut((left + sqRight) / 2, top - 4, m_title);
    } else {
        ScopedStock font(dc, ANSI_VAR_FONT);
        dc->TextOut((left + sqRight) / 2, top - 4, m_title);
    }

    const int cx = static_cast<int>((left + sqRight) * 0.5);
    const int cy = static_cast<int>((top + sqBottom) * 0.5);
    const int R = sqRight - cx;
    {
        ScopedPen pen(dc, PS_SOLID, 1, kBlack);
        dc->MoveTo(cx, top);
        dc->LineTo(cx, sqBottom + 6);
        dc->MoveTo(cx - 4, sqBottom + 4);
        dc->LineTo(sqRight + 4, sqBottom + 4);
        dc->MoveTo(sqRight - 1, sqBottom);
        dc->LineTo(sqRight - 1, sqBottom + 8);
        dc->MoveTo(left, cy);
        dc->LineTo(sqRight, cy);
    }

    // The magnitude at the rim follows the zoom; the zoom the caller keeps is brought back into
    // its range.
    if (std::isnan(*zoom)) *zoom = kZoomMin;
    double s = RimMagnitude(*zoom, m_yMax);
    if (s > m_yMax) {
        s = m_yMax;
        *zoom = kZoomMax;
    }
    if (!(s >= 1)) {
        s = 1;
        *zoom = kZoomMin;
    }
    *zoom = std::clamp(*zoom, kZoomMin, kZoomMax);

    CString text;
    dc->SetTextAlign(TA_TOP | TA_CENTER);
    dc->TextOut(cx, sqBottom + 8, "0");
    text.Format("%.2f dB", 20 * std::log10(s));
    // In the square's bottom right corner, where the rim leaves it room; in a small square the
    // rim runs through the text there, which then stands under the rim's magnitude when the
    // area has room below the square, else right of the square.
    const CSize ext = dc->GetTextExtent(text);
    const double gapX = std::max(0, R - static_cast<int>(ext.cx)), gapY = std::max(0, R - static_cast<int>(ext.cy));
    UINT align = TA_BOTTOM | TA_RIGHT;
    CPoint at(sqRight, sqBottom);
    const bool clearOfRim = gapX * gapX + gapY * gapY > double(R + 2) * (R + 2);
    if (!clearOfRim && sqBottom + 9 + 2 * ext.cy <= whole.bottom) {
        align = TA_TOP | TA_RIGHT;
        at.y = sqBottom + 9 + ext.cy;
    } else if (!clearOfRim && sqRight + 6 + ext.cx <= whole.right) {
        align = TA_BOTTOM | TA_LEFT;
        at.x = sqRight + 6;
    }
    dc->SetTextAlign(align);
    dc->TextOut(at.x, at.y, text);
    text.Format("%.2f", s);
    dc->SetTextAlign(TA_TOP | TA_RIGHT);
    dc->TextOut(sqRight, sqBottom + 8, text);

    const double u = R / s;
    m_unitRadius = u;

    bool mouseMarks = false;
    double phase = 0, m = 0;
    if (!print && showMouse && mouse) {
        // The mouse's angle about the centre, measured as the curve is drawn (phase 0 to the
        // right, growing counter-clockwise), in [-360, 0): a curve point of phase -90 (below the
        // centre) reads -90.
        CPoint at = *mouse;
        GetRCita(&at, cx, cy, u, &phase, &m);
        if (m < s) {
            mouseMarks = true;
            TEXTMETRIC tm;
            dc->GetTextMetrics(&tm);
            dc->SetTextAlign(TA_TOP | TA_LEFT);
            text.Format("|T|      = %.2f", m);
            dc->TextOut(5, 5, text);
            if (m > 0) {
                text.Format("|T|(dB)  = %.2f", 20 * std::log10(m));
                dc->TextOut(5, 5 + tm.tmHeight, text);
            }
            dc->SetTextAlign(TA_BOTTOM | TA_LEFT);
            text.Format("T(phase) = %4.0f\xB0", phase);
            dc->TextOut(5, m_plotBottom, text);
        }
    }

    dc->SaveDC();
    CRgn discRegion;
    discRegion.CreateEllipticRgn(left, top, sqRight, sqBottom);
    dc->SelectClipRgn(&discRegion);

    if (mouseMarks) {
        ScopedPen pen(dc, PS_SOLID, 1, mouseColour);
        dc->MoveTo(cx, cy);
        dc->LineTo(static_cast<int>(cx + std::cos(phase * kDegToRad) * R),
                   static_cast<int>(cy - std::sin(phase * kDegToRad) * R));
        ScopedStock hollow(dc, HOLLOW_BRUSH);
        const int r = static_cast<int>(std::min(u * m, static_cast<double>(kMaxLogical)));
        dc->Ellipse(cx - r, cy - r, cx + 1 + r, cy + 1 + r);
    }

    const CFunci* f = getPtrFunci(0);
    // On a page the pens are as wide as the screen's look (see DotSize).
    const int k = DotSize(dc, print != 0);
    std::vector<POINT> curve;
    if (f && f->getnNumPoints() >= 2) {
        {
            const COLORREF color = mono == 2 ? GrayFromColor(f->getColor()) : f->getColor();
            ScopedPen pen(dc, PS_SOLID, (f->getTipoGraf() == CFunci::kLine2 ? 2 : 1) * k, color);
            auto at = [&](int i) {
                const double angle = f->getx(i) * kPi / 180;
                return CPoint(getXPol(angle, f->gety(i), u, cx), getYPol(angle, f->gety(i), u, cy));
            };
            const CRect square(left, top, sqRight, sqBottom);
            auto inSquare = [&](const CPoint& p) {
                return square.left <= p.x && p.x <= square.right && square.top <= p.y && p.y <= square.bottom;
            };
            // Runs of connected points go out as one polyline each: on screen the whole curve
            // (the disc clips it); on a printed page a segment that leaves the square is left out
            // instead, which breaks the run.
            std::vector<POINT> run;
            auto flush = [&]() {
                if (run.size() >= 2) dc->Polyline(run.data(), static_cast<int>(run.size()));
                run.clear();
            };
            CPoint prev = at(0);
            dc->MoveTo(prev.x, prev.y);
            dc->SetPixel(prev.x, prev.y, kBlack);
            run.push_back(prev);
            curve.push_back(prev);
            for (int i = 1; i < f->getnNumPoints(); ++i) {
                const CPoint p = at(i);
                curve.push_back(p);
                if (print && !(inSquare(p) && inSquare(prev))) flush();
                run.push_back(p);
                prev = p;
            }
            flush();
            dc->MoveTo(prev.x, prev.y);
        }

        const int r1 = getXPol(0, 1, u, cx) - getXPol(0, 0, u, cx);
        {
            ScopedPen pen(dc, PS_SOLID, unitWidth * k, unitColour);
            MyCircle(dc, cx, cy, r1);
        }
        dc->SetTextColor(unitColour);
        const orvand_draw::PlacedText minusOne =
            CriticalPointLabel(dc, cx, cy, r1, unitWidth * k, curve, (f->getTipoGraf() == CFunci::kLine2 ? 2 : 1) * k);
        dc->SetTextAlign(minusOne.align);
        dc->TextOut(minusOne.x, minusOne.y, minusOne.text);

        for (const GrafiPunto& p : m_puntos) {
            const double angle = p.x * kPi / 180;
            DibujaPunto(dc, getXPol(angle, p.y, u, cx), getYPol(angle, p.y, u, cy), p.style, p.color);
        }
    }

    dc->RestoreDC(-1);
}

orvand_draw::PlacedText CGrafi::CriticalPointLabel(CDC* dc, int cx, int cy, int r1, int circleWidth,
                                                   const std::vector<POINT>& curve, int curveWidth) const
{
    // The label keeps a gap from the unit circle, the real axis and the curve: beside the
    // critical point outside the circle above the axis, then below it, then inside the circle.
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int gap = circleWidth / 2 + std::max(2, static_cast<int>(tm.tmAveCharWidth / 2));
    const int x = cx - r1;
    // Nearest first: outside the circle above and below the axis, then inside it, then further
    // out in the same four directions.
    std::vector<orvand_draw::PlacedText> places;
    for (int k : {1, 2, 3, 4, 6}) {
        for (int j : {1, 2, 4}) {
            if (j > k) continue;
            places.push_back({x - k * gap, cy - j * gap, TA_BOTTOM | TA_RIGHT, "-1"});
            places.push_back({x - k * gap, cy + j * gap, TA_TOP | TA_RIGHT, "-1"});
            places.push_back({x + k * gap, cy - j * gap, TA_BOTTOM | TA_LEFT, "-1"});
            places.push_back({x + k * gap, cy + j * gap, TA_TOP | TA_LEFT, "-1"});
        }
    }
    // A place is only good inside the disc, which clips what is drawn.
    const CRect square(m_plotLeft, m_plotTop, m_polarRight, m_polarBottom);
    auto inDisc = [&](const CRect& b) {
        const double rx = (square.right - square.left) / 2.0, ry = (square.bottom - square.top) / 2.0;
        if (rx <= 0 || ry <= 0) return false;
        const double mx = (square.left + square.right) / 2.0, my = (square.top + square.bottom) / 2.0;
        for (const POINT& c : {POINT{b.left, b.top}, POINT{b.right, b.top}, POINT{b.left, b.bottom},
                               POINT{b.right, b.bottom}}) {
            const double dx = (c.x - mx) / rx, dy = (c.y - my) / ry;
            if (dx * dx + dy * dy > 1) return false;
        }
        return true;
    };
    std::vector<POINT> circle;
    for (double a = 0; a < kCircleEnd; a += kCircleStep)
        circle.push_back({cx + static_cast<int>(r1 * std::cos(a)), cy + static_cast<int>(r1 * std::sin(a))});
    const orvand_draw::PlacedText* best = &places.front();
    int fewest = -1;
    for (const orvand_draw::PlacedText& p : places) {
        CRect box = orvand_draw::TextBox(dc, p);
        CRect widened = box;
        widened.InflateRect(curveWidth / 2 + 1, curveWidth / 2 + 1);
        CRect byCircle = box;
        byCircle.InflateRect(circleWidth / 2 + 1, circleWidth / 2 + 1);
        const int n = orvand_geometry::PolylineMeetsBox(curve, widened) + orvand_geometry::PolylineMeetsBox(circle, byCircle) +
                      (inDisc(box) ? 0 : 1000);
        if (n == 0) return p;
        if (fewest < 0 || n < fewest) {
            fewest = n;
            best = &p;
        }
    }
    return *best;
}
