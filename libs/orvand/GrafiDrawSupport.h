#pragma once
// What the drawing files of the graph share: pens, brushes and fonts selected for one scope and
// put back (and released) when it ends, on every path; the conversion of a value to the exponent
// a logarithmic axis draws; and the bound on grid loops driven by a stored scale.
// Internal to the library.
#include "platform/ui/DC.h"

#include <cmath>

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

// Grid lines are laid out by repeated addition of a step that comes from the stored scale, which
// an archive may have set to anything. More lines than this (or a step that is not a positive
// number) make no readable grid: none is drawn, and no loop can run away.
constexpr int kMaxGridLines = 20000;

// Calls draw(v) for v = first, first + step, first + 2 step, ... (repeated addition) while
// v < end, within the bound above.
template <class Draw>
void ForEachStep(double first, double step, double end, Draw draw)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(first) || !std::isfinite(end)) return;
    if ((end - first) / step > kMaxGridLines) return;
    int count = 0;
    for (double v = first; v < end && count < kMaxGridLines; v += step, ++count) draw(v);
}

} // namespace orvand_draw
