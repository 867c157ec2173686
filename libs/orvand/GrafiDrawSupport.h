#pragma once
// What the drawing files of the graph share: pens, brushes and fonts selected for one scope and
// put back (and released) when it ends, on every path; the conversion of a value to the exponent
// a logarithmic axis draws; and the bound on grid loops driven by a stored scale.
// Internal to the library.
#include "platform/ui/DC.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace orvand_draw {

// A pen made for a scope and selected into the context; the previous pen is selected back and
// this one released when the scope ends.
class ScopedPen {
public:
    ScopedPen(CDC* dc, int style, int width, COLORREF color) : m_dc(dc)
    {
        m_pen.CreatePen(style, width, color);
        m_old = m_dc->SelectObject(&m_pen);
    }
    ~ScopedPen() { m_dc->SelectObject(m_old); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

class ScopedBrush {
public:
    ScopedBrush(CDC* dc, COLORREF color) : m_dc(dc)
    {
        m_brush.CreateSolidBrush(color);
        m_old = m_dc->SelectObject(&m_brush);
    }
    ~ScopedBrush() { m_dc->SelectObject(m_old); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    CDC* m_dc;
    CBrush m_brush;
    CBrush* m_old = nullptr;
};

// A stock object (font or brush) selected for a scope; stock objects are never released.
class ScopedStock {
public:
    ScopedStock(CDC* dc, int index) : m_dc(dc) { m_old = m_dc->SelectStockObject(index); }
    ~ScopedStock()
    {
        if (m_old) m_dc->SelectObject(m_old);
    }
    ScopedStock(const ScopedStock&) = delete;
    ScopedStock& operator=(const ScopedStock&) = delete;

private:
    CDC* m_dc;
    CGdiObject* m_old = nullptr;
};

// The value an axis draws: the decade exponent on a logarithmic axis, where a value that is not
// positive stands at the exponent 1e-25 (next to 10^0).
inline double AxisValue(double v, bool log)
{
    if (!log) return v;
    return v > 0 ? std::log10(v) : 1e-25;
}

// Grid lines and tick values come from the stored scale, which an archive may have set to
// anything. More lines than this (or a step that is not a positive number) make no readable grid:
// none is drawn, and no loop can run away. Dotted lines and cursor dashes are bounded by the same
// count of dash periods.
constexpr int kMaxGridLines = 20000;

// Calls draw(v) for v = start + i step, i = 1, 2, ..., while v < end, within the bound above.
// Each value is computed from the start, not summed, so it carries no accumulated rounding.
template <class Draw>
void ForEachStep(double start, double step, double end, Draw draw)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end)) return;
    if ((end - start) / step > kMaxGridLines + 1) return;
    for (int i = 1; i <= kMaxGridLines; ++i) {
        const double v = start + i * step;
        if (!(v < end)) break;
        draw(v);
    }
}

// The tick values of a linear axis: the minimum, the inner values min + i step that lie more
// than a hundredth of a step below the maximum, and the maximum.
std::vector<double> LinearTicks(double min, double max, double step);

// Calls dash(p) for p = first, first + period, ... while p < end, for the dashes that reach into
// [visibleLo, visibleHi] (the part of the context that shows, see VisibleBox), at most
// kMaxGridLines times: the pattern keeps its phase, and a plot far larger than the device costs
// no more than one that fits.
template <class Dash>
void ForEachDash(int first, int period, int end, int visibleLo, int visibleHi, Dash dash)
{
    long long p = first;
    if (visibleLo - period > p) p += (static_cast<long long>(visibleLo) - period - p) / period * period;
    const long long stop = std::min<long long>(end, static_cast<long long>(visibleHi) + period);
    for (int count = 0; p < stop && count < kMaxGridLines; p += period, ++count) dash(static_cast<int>(p));
}

// The logical box of the context that can show anything (its clipping or its whole surface).
inline CRect VisibleBox(CDC* dc)
{
    CRect box;
    if (dc->GetClipBox(&box) == ERROR) return CRect(-kMaxGridLines, -kMaxGridLines, kMaxGridLines, kMaxGridLines);
    return box;
}

// The size of one dot of a dotted line, and the factor of a curve's pen on a page: a pixel on
// screen; on a page, the square a screen pixel (at 96 dots per inch) covers there, so that the
// page shows what the screen shows instead of dots and lines too fine to see.
inline int DotSize(CDC* dc, bool printing)
{
    return printing ? std::max(1, dc->GetDeviceCaps(LOGPIXELSY) / 96) : 1;
}

// A text to draw at (x, y) with a GDI text alignment.
struct PlacedText {
    int x = 0;
    int y = 0;
    UINT align = 0;
    CString text;
};

// The box a text covers when drawn at its place with the context's current font.
CRect TextBox(CDC* dc, const PlacedText& t);

// The labels to draw, by index, of boxes taken in order: each one whose box would come closer
// than `gap` units to a label already kept is left out. With keepLast the last label (the end of
// an axis) is kept in preference to the ones before it, except the first.
std::vector<size_t> KeepApart(const std::vector<CRect>& boxes, int gap, bool keepLast);
// Draws the labels that KeepApart keeps.
void DrawApart(CDC* dc, const std::vector<PlacedText>& labels, int gap, bool keepLast);
// The tick labels of an axis to draw, by index, at even steps: those on the multiples of k steps,
// k the smallest whose multiples are a round number (1, 2, 2.5 or 5 times a power of ten; k = 1
// always counts) and whose labels keep `gap` units apart. Labels left out one by one where they
// would run together read as uneven steps (0, 5 m, 15 m, 25 m, 40 m); these read 0, 10 m, 20 m,
// 30 m, 40 m. A tick counts as on a multiple within a hundredth of a step (an axis end just past
// its last whole step). An axis whose ticks miss the multiples (its minimum between two) counts
// them from its first tick instead. An end off the multiples has no label. `boxes` are the
// labels' boxes as drawn at `ticks` (LinearTicks, `step` apart).
std::vector<size_t> EvenlySpacedLabels(const std::vector<CRect>& boxes, const std::vector<double>& ticks, double step,
                                       int gap);
// A row of tick labels whose two ends are aligned inwards, so that they stay over the axis: an end
// that comes closer than `gap` to its neighbour is centred on its tick instead, where the centred
// box stays within `room` (left to right; moved in as far as needed) and clear of the boxes in
// `clear` (on the print they may only touch with the blank above and below the letters), so that
// its neighbour keeps its label.
void CentreCrowdedEnds(CDC* dc, std::vector<PlacedText>& labels, int gap, const CRect& room,
                       const std::vector<CRect>& clear);

// The lines a title stands in where `room` units across and at most `maxLines` lines are free
// (measure answers a text's width): broken between words only, in as few lines as hold it, their
// widths evened out. A title that does not fit in them ends its last line with "..." after the
// last whole word that still fits: a word cut in two reads as another word. A title that ends in
// figures (a word with a digit, with its parenthesis) keeps them: the words before them give way,
// "..." standing between. Empty when not even the first word fits.
std::vector<CString> TitleLines(const CString& title, int room, int maxLines,
                                const std::function<int(const CString&)>& measure);

// A title on a printed page, which has no pixels to turn over: the context's font turned by 90
// degrees (reading upwards), centred on (x, y) as the screen's picture of a vertical title is.
void PrintVerticalText(CDC* dc, int x, int y, const CString& text, COLORREF color);

} // namespace orvand_draw
