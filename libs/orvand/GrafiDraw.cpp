// The Cartesian drawing of a graph: the layout, the surround and plot background, the grid with
// its tick values and the logarithmic minor divisions, the frame and the titles, and the element
// routines (series, shading, bands, marker lines, points, cursors) in their fixed order.
#include "libs/orvand/Grafi.h"
#include "libs/orvand/GrafiDrawSupport.h"

#include <algorithm>
#include <cmath>

using namespace orvand_draw;

namespace {

// Monochrome pictures keep fixed greys for the grid.
constexpr COLORREF kMonoMajorGrid = 0xBEBEBE;
constexpr COLORREF kMonoMinorGrid = 0xDCDCDC;
constexpr COLORREF kWhite = 0xFFFFFF;

// A fill of a rectangle with a brush and a pen of one colour.
void FillArea(CDC* dc, const CRect& r, COLORREF color)
{
    ScopedPen pen(dc, PS_SOLID, 1, color);
    ScopedBrush brush(dc, color);
    dc->Rectangle(r.left, r.top, r.right, r.bottom);
}

// A graph's title, the bottom of its last line at y: in as many lines as the margin above the plot
// holds (from the area's top down to y), each centred over the plot, moved left as far as the
// plot's left edge where the area ends before its right end. The lines take the plot's width and
// the area's right part; what does not fit is left out by whole words: a title cut at the pane's
// edge, cut inside a word, or moved over the Y axis's values reads as something else or nothing.
void TitleInArea(CDC* dc, const CString& title, const CRect& plot, int y, const CRect& whole)
{
    // Clear of the area's side by a few pixels: a title that runs up to a pane's border reads as
    // one cut there.
    constexpr int kEdge = 4;
    const int left = static_cast<int>(plot.left), right = static_cast<int>(whole.right) - kEdge;
    const int room = right - left;
    if (room <= 0 || title.IsEmpty()) return;
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int lineHeight = std::max<int>(1, tm.tmHeight);
    const int maxLines = std::max(1, (y - static_cast<int>(whole.top)) / lineHeight);
    const std::vector<CString> lines = orvand_draw::TitleLines(
        title, room, maxLines, [dc](const CString& text) { return static_cast<int>(dc->GetTextExtent(text).cx); });
    const int centre = static_cast<int>(plot.left + plot.right) / 2;
    int bottom = y - (static_cast<int>(lines.size()) - 1) * lineHeight;
    for (const CString& line : lines) {
        const int width = static_cast<int>(dc->GetTextExtent(line).cx);
        const int x = std::clamp(centre, left + width / 2, std::max(left + width / 2, right - (width + 1) / 2));
        dc->TextOut(x, bottom, line);
        bottom += lineHeight;
    }
}

// Decades of a logarithmic axis are walked one by one; no double scale spans more than this.
constexpr int kMaxDecades = 700;

// Exponents that compare equal as labels of the scale's ends: the scale of a logarithmic axis is
// made of whole decades, but an exponent computed as log10 of a power may be off in its last bit.
bool SameExponent(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Walks the division lines of a logarithmic axis whose scale runs from the exponent lo to hi: for
// each decade d = 10^e, starting at the decade of lo (e truncated toward zero), the exponents
// log10(k d) for k = 1 to 9, until the first one beyond hi. visit(v, k - 1) is called for those
// at or above lo; k = 1 is the decade line itself.
template <class Visit>
void WalkLogLines(double lo, double hi, Visit visit)
{
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    double d = std::pow(10.0, std::trunc(lo));
    for (int decade = 0; decade < kMaxDecades; ++decade) {
        if (!(d > 0) || !std::isfinite(d)) return;
        for (int k = 0; k < 9; ++k) {
            const double v = std::log10((k + 1) * d);
            if (v > hi) return;
            if (v >= lo) visit(v, k);
        }
        const double next = std::log10(10 * d);
        if (!(hi >= next)) return;
        d = std::pow(10.0, next);
    }
}

// The lines of every division, with a label on each decade line; the number of decade labels.
template <class Line, class Label>
int LogDivisions(double lo, double hi, Line line, Label label)
{
    int labels = 0;
    WalkLogLines(lo, hi, [&](double v, int k) {
        line(v);
        if (k == 0) {
            label(v);
            ++labels;
        }
    });
    return labels;
}

// With fewer than two decades in view, the lines between them are labelled as well.
template <class Label>
void LogIntermediateLabels(double lo, double hi, Label label)
{
    WalkLogLines(lo, hi, [&](double v, int k) {
        if (k != 0) label(v);
    });
}

} // namespace

namespace orvand_draw {

std::vector<double> LinearTicks(double min, double max, double step)
{
    std::vector<double> ticks{min};
    ForEachStep(min, step, max - step / 100, [&](double v) { ticks.push_back(v); });
    ticks.push_back(max);
    return ticks;
}

namespace {

// The words of a text: the runs between blanks, as their first and end positions.
std::vector<std::pair<int, int>> Words(const CString& text)
{
    std::vector<std::pair<int, int>> words;
    const int n = text.GetLength();
    for (int i = 0; i < n;) {
        while (i < n && text[i] == ' ') ++i;
        const int first = i;
        while (i < n && text[i] != ' ') ++i;
        if (i > first) words.emplace_back(first, i);
    }
    return words;
}

// Where the figures a title carries begin: at its last word with a digit in it, taken back to the
// word that opens a parenthesis the figures close and over the name given them before "=" or ":"
// ("(THD=0.183 %)", "(small signal, 0.1%)", "THD = 3 %"). The title's end is kept from there
// on. n (none) when no word has a digit, or when the figures start the title: nothing before them
// could give way.
size_t FiguresStart(const CString& title, const std::vector<std::pair<int, int>>& words)
{
    const size_t n = words.size();
    auto count = [&](size_t w, char c) {
        int k = 0;
        for (int i = words[w].first; i < words[w].second; ++i) k += title[i] == c;
        return k;
    };
    size_t start = n;
    for (size_t w = n; w-- > 0 && start == n;)
        for (int i = words[w].first; i < words[w].second; ++i)
            if (title[i] >= '0' && title[i] <= '9') start = w;
    if (start == n) return n;
    int open = 0;
    for (size_t w = start; w < n; ++w) open += count(w, ')') - count(w, '(');
    while (open > 0 && start > 0) {
        --start;
        open += count(start, ')') - count(start, '(');
    }
    // The name a figure is given ("THD=", "THD =") goes with it.
    const auto naming = [&](size_t w) {
        const char last = title[words[w].second - 1];
        return last == '=' || last == ':';
    };
    if (start > 0 && naming(start - 1)) {
        --start;
        if (start > 0 && words[start].second - words[start].first == 1) --start;
    }
    return start == 0 ? n : start;
}

} // namespace

std::vector<CString> TitleLines(const CString& title, int room, int maxLines,
                                const std::function<int(const CString&)>& measure)
{
    const std::vector<std::pair<int, int>> words = Words(title);
    const size_t n = words.size();
    // Words first to last on one line keep the blanks the title has between them.
    auto line = [&](size_t first, size_t last) {
        return title.Mid(words[first].first, words[last].second - words[first].first);
    };
    // The lines of at most `width` each, filled in turn; each line holds at least one word.
    auto fill = [&](int width) {
        std::vector<std::pair<size_t, size_t>> spans;
        for (size_t i = 0; i < n;) {
            size_t last = i;
            while (last + 1 < n && measure(line(i, last + 1)) <= width) ++last;
            spans.emplace_back(i, last);
            i = last + 1;
        }
        return spans;
    };
    std::vector<CString> lines;
    if (n == 0 || room <= 0 || maxLines < 1) return lines;
    int widest = 0;
    for (size_t i = 0; i < n; ++i) widest = std::max(widest, measure(line(i, i)));
    if (widest <= room && fill(room).size() <= static_cast<size_t>(maxLines)) {
        // It fits: the narrowest width that needs no more lines evens them out.
        const size_t count = fill(room).size();
        int lo = widest, hi = room;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fill(mid).size() <= count) hi = mid;
            else lo = mid + 1;
        }
        for (const auto& [first, last] : fill(lo)) lines.push_back(line(first, last));
        return lines;
    }
    // Lines filled with the words before `end` as far as they go, all but the last line the
    // margin holds; answers the first word left.
    const auto wholeLines = [&](size_t end) {
        size_t next = 0;
        while (next < end && static_cast<int>(lines.size()) + 1 < maxLines) {
            if (measure(line(next, next)) > room) break;
            size_t last = next;
            while (last + 1 < end && measure(line(next, last + 1)) <= room) ++last;
            lines.push_back(line(next, last));
            next = last + 1;
        }
        return next;
    };
    // Too long, with figures at its end: the words before them give way, whole lines while they
    // last, then on the last line as many as fit before "..." and the figures. A title shortened
    // after its first words would lose what it was drawn to tell (the line current's distortion).
    if (const size_t figures = FiguresStart(title, words); figures < n) {
        const CString kept = title.Mid(words[figures].first, words[n - 1].second - words[figures].first);
        const size_t next = wholeLines(figures);
        size_t count = 0;
        while (next + count < figures && measure(line(next, next + count) + "... " + kept) <= room) ++count;
        const CString end = count > 0       ? line(next, next + count - 1) + "... " + kept
                            : next < figures ? CString("... ") + kept
                                             : kept;
        if (measure(end) <= room) {
            lines.push_back(end);
            return lines;
        }
        // Not even the figures fit: the title is shortened from its end as any other.
        lines.clear();
    }
    // Too long: whole lines while they last, then as many words as fit before "...".
    size_t next = wholeLines(n);
    while (next < n) {
        size_t count = 0;
        while (next + count < n && measure(line(next, next + count) + "...") <= room) ++count;
        if (count > 0) {
            lines.push_back(line(next, next + count - 1) + "...");
            break;
        }
        // Not even one more word: the line before ends the title instead, a word shorter.
        if (lines.empty()) break;
        const std::vector<std::pair<int, int>> kept = Words(lines.back());
        lines.pop_back();
        next -= kept.size();
    }
    return lines;
}

CRect TextBox(CDC* dc, const PlacedText& t)
{
    const CSize size = dc->GetTextExtent(t.text);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    int left = t.x;
    if ((t.align & TA_CENTER) == TA_CENTER) left = t.x - size.cx / 2;
    else if ((t.align & TA_RIGHT) == TA_RIGHT) left = t.x - size.cx;
    int top = t.y;
    if ((t.align & TA_BASELINE) == TA_BASELINE) top = t.y - tm.tmAscent;
    else if ((t.align & TA_BOTTOM) == TA_BOTTOM) top = t.y - size.cy;
    return CRect(left, top, left + size.cx, top + size.cy);
}

namespace {

bool TooClose(const CRect& a, const CRect& b, int gap)
{
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
}

} // namespace

std::vector<size_t> KeepApart(const std::vector<CRect>& boxes, int gap, bool keepLast)
{
    std::vector<size_t> kept;
    auto fits = [&](size_t i) {
        for (size_t k : kept)
            if (TooClose(boxes[i], boxes[k], gap)) return false;
        return true;
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (fits(i)) {
            kept.push_back(i);
        } else if (keepLast && i + 1 == boxes.size()) {
            // The axis end: the labels just before it give way (never the first one).
            while (kept.size() > 1 && TooClose(boxes[i], boxes[kept.back()], gap)) kept.pop_back();
            if (fits(i)) kept.push_back(i);
        }
    }
    return kept;
}

void CentreCrowdedEnds(CDC* dc, std::vector<PlacedText>& labels, int gap, const CRect& room,
                       const std::vector<CRect>& clear)
{
    if (labels.size() < 3) return;
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    for (const size_t end : {size_t{0}, labels.size() - 1}) {
        const size_t next = end == 0 ? 1 : end - 1;
        const CRect neighbour = TextBox(dc, labels[next]);
        if (!TooClose(TextBox(dc, labels[end]), neighbour, gap)) continue;
        PlacedText centred = labels[end];
        centred.align = (centred.align & ~(TA_LEFT | TA_RIGHT | TA_CENTER)) | TA_CENTER;
        CRect box = TextBox(dc, centred);
        // Short of room, as near its tick as the room allows.
        const int shift = box.left < room.left ? room.left - box.left : box.right > room.right ? room.right - box.right : 0;
        centred.x += shift;
        box.OffsetRect(shift, 0);
        if (box.left < room.left || box.right > room.right || TooClose(box, neighbour, gap)) continue;
        // The letters' print: below the leading at the top, above the descent at the bottom.
        const CRect print(box.left, box.top + tm.tmInternalLeading, box.right, box.bottom - tm.tmDescent);
        bool free = true;
        for (const CRect& other : clear) {
            const CRect otherPrint(other.left, other.top + tm.tmInternalLeading, other.right, other.bottom - tm.tmDescent);
            if (print.left < otherPrint.right && otherPrint.left < print.right && print.top < otherPrint.bottom &&
                otherPrint.top < print.bottom)
                free = false;
        }
        if (free) labels[end] = centred;
    }
}

namespace {

// Whether a label step is a round number: 1, 2, 2.5 or 5 times a power of ten.
bool RoundStep(double step)
{
    if (!(step > 0) || !std::isfinite(step)) return false;
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    for (double round : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (std::fabs(mantissa - round) < 1e-9 * round) return true;
    return false;
}

// The ticks on the multiples of `every` (from `origin`), within a hundredth of `step`.
std::vector<size_t> TicksOnMultiples(const std::vector<double>& ticks, double origin, double every, double step)
{
    std::vector<size_t> on;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const double q = (ticks[i] - origin) / every;
        if (std::fabs(q - std::nearbyint(q)) * every < step / 100) on.push_back(i);
    }
    return on;
}

} // namespace

std::vector<size_t> EvenlySpacedLabels(const std::vector<CRect>& boxes, const std::vector<double>& ticks, double step,
                                       int gap)
{
    const size_t n = boxes.size();
    if (n == 0) return {};
    if (ticks.size() != n || !(step > 0) || !std::isfinite(step)) return KeepApart(boxes, gap, true);
    const auto apart = [&](const std::vector<size_t>& chosen) {
        for (size_t j = 1; j < chosen.size(); ++j)
            if (TooClose(boxes[chosen[j - 1]], boxes[chosen[j]], gap)) return false;
        return true;
    };
    std::vector<size_t> chosen;
    for (size_t k = 1; k <= n; ++k) {
        if (k > 1 && !RoundStep(static_cast<double>(k) * step)) continue;
        const double every = static_cast<double>(k) * step;
        chosen = TicksOnMultiples(ticks, 0.0, every, step);
        if (chosen.empty()) chosen = TicksOnMultiples(ticks, ticks[0], every, step);
        if (apart(chosen)) return chosen;
    }
    // Not even two labels a whole axis apart fit: the first one alone.
    return {0};
}

void DrawApart(CDC* dc, const std::vector<PlacedText>& labels, int gap, bool keepLast)
{
    std::vector<CRect> boxes;
    boxes.reserve(labels.size());
    for (const PlacedText& t : labels) boxes.push_back(TextBox(dc, t));
    for (size_t k : KeepApart(boxes, gap, keepLast)) {
        dc->SetTextAlign(labels[k].align);
        dc->TextOut(labels[k].x, labels[k].y, labels[k].text);
    }
}

} // namespace orvand_draw

void CGrafi::Dibuja(CDC* dc, int cx, int cy, int print, int mono, int a, int b, int c)
{
    m_drawMode = kModeWhole;
    Dibuja(dc, cx, cy, print, mono, a, b, c, kModeWhole, 10, 10);
}

void CGrafi::Dibuja(CDC* dc, int cx, int cy, int print, int mono, int a, int b, int c, int mode)
{
    Dibuja(dc, cx, cy, print, mono, a, b, c, mode, 10, 10);
}

void CGrafi::Dibuja(CDC* dc, int cx, int cy, int print, int mono, int, int, int, int mode, int offsetX, int offsetY)
{
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);

    m_printing = print;
    m_drawMode = mode;
    if (mode == kModeOffset) {
        m_offsetX = offsetX;
        m_offsetY = offsetY;
    }
    CRect whole, plot;
    ComputeAreas(&whole, &plot);
    if (!print) {
        m_plotLeft = plot.left;
        m_plotRight = plot.right;
        m_plotTop = plot.top;
        m_plotBottom = plot.bottom;
    }
    const bool plain = print || mono > 0;

    FillArea(dc, whole, plain ? kWhite : m_periBkColor);
    m_plotFill = plain ? kWhite : ClaroOscuro(m_bkColor);
    FillArea(dc, plot, m_plotFill);

    DibujoRectangulos(dc);
    DibujaSombrasDeFuncis(dc, plot.left, plot.top, plot.right, plot.bottom);
    DibujaSombrasRect(dc, plot.left, plot.top, plot.right, plot.bottom);

    // Titles. A coloured title is a screen feature: a printed page shows the plain one.
    if (print || !m_colouredTitle) {
        dc->SetTextColor(m_textGColor);
        dc->SetTextAlign(TA_BOTTOM | TA_CENTER);
        dc->SetBkMode(TRANSPARENT);
        if (m_draw.title) {
            if (print) {
                TitleInArea(dc, m_title, plot, plot.top - 4, whole);
            } else {
                ScopedStock font(dc, ANSI_VAR_FONT);
                TitleInArea(dc, m_title, plot, plot.top - 4, whole);
            }
        }
    } else {
        PonTituloGeneralColoreado(dc, m_title, plot.left, plot.top);
    }
    dc->SetBkMode(TRANSPARENT);
    if (m_draw.xTitle) {
        dc->SetTextAlign(TA_TOP | TA_CENTER);
        dc->TextOut((plot.left + plot.right) / 2, (plot.bottom + whole.bottom) / 2, m_ejeX.getTitle());
    }

    {
        ScopedPen minorPen(dc, PS_SOLID, 1, mono > 0 ? kMonoMinorGrid : ClaroOscuro(m_divMenorColor));

        // A Y scale that maps to nothing visible (empty, or entirely off the drawing) ends the
        // picture here.
        const int yBottom = getYLunits(m_yMin);
        const int yTop = getYLunits(m_yMax);
        if (yBottom < whole.top || yTop > whole.bottom || yBottom == yTop) return;

        if (m_draw.vertMinor) DibujaDivMenVertYValorSiLog(dc);
        if (m_draw.horzMinor) DibujaDivMenHorzYValorSiLog(dc);

        ScopedPen majorPen(dc, PS_SOLID, 1, mono > 0 ? kMonoMajorGrid : ClaroOscuro(m_divMayorColor));
        if (m_draw.vertGrid) {
            const int y0 = getYLunits(m_yMin), y1 = getYLunits(m_yMax);
            ForEachStep(m_xMin, m_xDivMayor, m_xMax, [&](double x) {
                const int lx = getXLunits(x);
                dc->MoveTo(lx, y0);
                dc->LineTo(lx, y1);
            });
        }
        if (m_draw.xValues && !m_ejeX.IsLog()) {
            dc->SetTextColor(m_textGColor);
            const int ly = getYLunits(m_yMin) + 2;
            const std::vector<double> ticks = LinearTicks(m_xMin, m_xMax, m_xDivMayor);
            std::vector<PlacedText> all;
            std::vector<CRect> boxes;
            for (size_t i = 0; i < ticks.size(); ++i) {
                UINT align = TA_TOP | TA_CENTER;
                if (i == 0) align = TA_TOP | TA_LEFT;
                else if (i + 1 == ticks.size()) align = TA_TOP | TA_RIGHT;
                all.push_back({getXLunits(ticks[i]), ly, align, CalStrFromVal1Electr(ticks[i], m_xDivMayor)});
                boxes.push_back(TextBox(dc, all.back()));
            }
            // The labels at even steps; the ends among them keep their inward alignment.
            std::vector<PlacedText> labels;
            for (size_t i : EvenlySpacedLabels(boxes, ticks, m_xDivMayor, tm.tmAveCharWidth)) labels.push_back(all[i]);
            // An end pushed against its neighbour stands on its tick where there is room, beside the
            // lowest Y label at the left.
            std::vector<CRect> clear;
            if (m_draw.yValues && !m_ejeY.IsLog())
                clear.push_back(TextBox(dc, {getXLunits(m_xMin) - 2, getYLunits(m_yMin) + tm.tmHeight / 2 - 1,
                                             TA_BOTTOM | TA_RIGHT, CalStrFromVal1(m_yMin, m_yDivMayor)}));
            CentreCrowdedEnds(dc, labels, tm.tmAveCharWidth, whole, clear);
            // Labels wider than their spacing would run into each other: keep a blank between.
            DrawApart(dc, labels, tm.tmAveCharWidth, true);
        }
        if (m_draw.horzGrid) {
            const int x0 = getXLunits(m_xMin), x1 = getXLunits(m_xMax);
            ForEachStep(m_yMin, m_yDivMayor, m_yMax, [&](double y) {
                const int ly = getYLunits(y);
                dc->MoveTo(x0, ly);
                dc->LineTo(x1, ly);
            });
        }
    }

    if (m_draw.yValues && !m_ejeY.IsLog()) {
        dc->SetTextColor(m_textGColor);
        const int lx = getXLunits(m_xMin) - 2;
        const int dy = tm.tmHeight / 2 - 1;
        std::vector<PlacedText> all;
        std::vector<CRect> boxes;
        // Texts with the zero guard: a tick that should be 0 prints "0", not its rounding.
        const std::vector<double> ticks = LinearTicks(m_yMin, m_yMax, m_yDivMayor);
        for (double y : ticks) {
            all.push_back({lx, getYLunits(y) + dy, TA_BOTTOM | TA_RIGHT, CalStrFromVal1(y, m_yDivMayor)});
            boxes.push_back(TextBox(dc, all.back()));
        }
        std::vector<PlacedText> labels;
        for (size_t i : EvenlySpacedLabels(boxes, ticks, m_yDivMayor, 0)) labels.push_back(all[i]);
        DrawApart(dc, labels, 0, true);
    }

    DibujoLineas(dc, plot.left, plot.top, plot.right, plot.bottom);

    {
        ScopedPen framePen(dc, PS_SOLID, 1, mono > 0 ? 0 : m_axesColor);
        const int x0 = getXLunits(m_xMin), x1 = getXLunits(m_xMax);
        const int y0 = getYLunits(m_yMin), y1 = getYLunits(m_yMax);
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y0);
        dc->LineTo(x1, y1);
        dc->LineTo(x0, y1);
        dc->LineTo(x0, y0);
    }

    // Series and point marks stay inside the plot, widened by the width of a thick line.
    dc->SaveDC();
    dc->IntersectClipRect(plot.left - 1, plot.top - 2, plot.right + 1, plot.bottom + 2);
    // The marker-line labels stay readable: nothing of this step is drawn over them.
    for (const CRect& box : MarkerLabelBoxes(dc, plot.left, plot.top, plot.right, plot.bottom))
        dc->ExcludeClipRect(box.left, box.top, box.right, box.bottom);
    for (int i = 0; i < getnNumFuncis(); ++i) DibujoFuncion(dc, i, mono);
    if (!m_vertLines.empty()) DibujaLineasVert(dc);
    if (!m_vertLinesG.empty()) DibujaLineasVerticalesG(dc);
    if (!m_horzLines.empty()) DibujaLineasHorz(dc);
    if (!m_puntos.empty()) DibujaPuntos(dc);
    DibujoDPoints(dc);
    dc->RestoreDC(-1);

    if (m_draw.yTitle) {
        TEXTMETRIC now;
        dc->GetTextMetrics(&now);
        const int x = std::max(static_cast<int>(plot.left - 10 * now.tmAveCharWidth), static_cast<int>(now.tmHeight));
        // A coloured title prints plain, as the general title does.
        if (print) {
            orvand_draw::PrintVerticalText(dc, x, (plot.top + plot.bottom) / 2, m_ejeY.getTitle(), m_textGColor);
        } else {
            TextOutVertical(x, (plot.top + plot.bottom) / 2, cx, cy, dc, m_ejeY.getTitle());
        }
    }

    // The screen tells the curves apart by the coloured names of the title; a page, with its
    // plain title, by a legend under the graph.
    if (print) DrawPrintLegend(dc, whole, plot, mono);

    if (m_cursor1.shown) DibujoCruz(dc, 0);
    if (m_cursor2.shown) DibujoCruz(dc, 1);
}

// The minor divisions of the X axis: lines at every minor step, or on a logarithmic axis the
// lines at 1, 2, ... 9 times each decade with the decades labelled.
void CGrafi::DibujaDivMenVertYValorSiLog(CDC* dc)
{
    const int y0 = getYLunits(m_yMin), y1 = getYLunits(m_yMax);
    if (!m_ejeX.IsLog()) {
        ForEachStep(m_xMin, m_xDivMenor, m_xMax, [&](double x) {
            const int lx = getXLunits(x);
            dc->MoveTo(lx, y0);
            dc->LineTo(lx, y1);
        });
        return;
    }
    dc->SetTextColor(m_textGColor);
    const int labelY = y0 + 2;
    std::vector<PlacedText> labels;
    UINT align = TA_TOP | TA_CENTER;
    auto label = [&](double v) {
        align = TA_TOP | TA_CENTER;
        if (SameExponent(v, m_xMin)) align = TA_TOP | TA_LEFT;
        else if (SameExponent(v, m_xMax)) align = TA_TOP | TA_RIGHT;
        labels.push_back({getXLunits(v), labelY, align, CalStrLogFromVal(v)});
    };
    auto line = [&](double v) {
        const int lx = getXLunits(v);
        dc->MoveTo(lx, y0);
        dc->LineTo(lx, y1);
    };
    const int decadeLabels = LogDivisions(m_xMin, m_xMax, line, label);
    // The lines between decades are labelled with the alignment the last decade label had.
    if (decadeLabels < 2) LogIntermediateLabels(m_xMin, m_xMax, [&](double v) {
        labels.push_back({getXLunits(v), labelY, align, CalStrLogFromVal(v)});
    });
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    DrawApart(dc, labels, tm.tmAveCharWidth, false);
}

void CGrafi::DibujaDivMenHorzYValorSiLog(CDC* dc)
{
    const int x0 = getXLunits(m_xMin), x1 = getXLunits(m_xMax);
    if (!m_ejeY.IsLog()) {
        ForEachStep(m_yMin, m_yDivMenor, m_yMax, [&](double y) {
            const int ly = getYLunits(y);
            dc->MoveTo(x0, ly);
            dc->LineTo(x1, ly);
        });
        return;
    }
    dc->SetTextColor(m_textGColor);
    const int labelX = x0 - 2;
    std::vector<PlacedText> labels;
    UINT align = TA_RIGHT | TA_BASELINE;
    auto label = [&](double v) {
        align = TA_RIGHT | TA_BASELINE;
        if (SameExponent(v, m_yMin)) align = TA_RIGHT | TA_BOTTOM;
        else if (SameExponent(v, m_yMax)) align = TA_RIGHT | TA_TOP;
        labels.push_back({labelX, getYLunits(v), align, CalStrLogFromVal(v)});
    };
    auto line = [&](double v) {
        const int ly = getYLunits(v);
        dc->MoveTo(x0, ly);
        dc->LineTo(x1, ly);
    };
    const int decadeLabels = LogDivisions(m_yMin, m_yMax, line, label);
    if (decadeLabels < 2) LogIntermediateLabels(m_yMin, m_yMax, [&](double v) {
        labels.push_back({labelX, getYLunits(v), align, CalStrLogFromVal(v)});
    });
    DrawApart(dc, labels, 0, false);
}
