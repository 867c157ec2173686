/*
 * Keeps a graph's marker lists: labelled lines, points and rectangles. For plain lines and points,
 * a caller allocates a count, which replaces the earlier entries, then fills them by index; an
 * index outside the count is ignored. Styled vertical lines have their own list, which grows by
 * one per call.
 */
#include "libs/orvand/Grafi.h"

#include <new>

namespace {

// Replaces `v` by n default entries; false, with `v` empty, when the memory is not there.
template <class T>
bool allocate(std::vector<T>& v, int n)
{
    // Emptied first so that resize makes all n entries afresh instead of keeping old ones.
    v.clear();
    try {
        v.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        v.clear();
        return false;
    }
    return true;
}

// The pointer holds only until the vector is next resized or cleared. With 3 entries, i = 2 gives
// the last; -1 and 3 give null.
template <class T>
T* entry(std::vector<T>& v, int i)
{
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

} // namespace

int CGrafi::AllocateVertLines(int n)
{
    // Returns before allocate runs, so the existing lines stay; a failed allocation also gives 0
    // but leaves none.
    if (n <= 0) return 0;
    return allocate(m_vertLines, n) ? 1 : 0;
}

void CGrafi::setVertLine(int i, double x, const CString& label)
{
    if (GrafiLine* l = entry(m_vertLines, i)) {
        l->pos = x;
        l->label = label;
    }
}

void CGrafi::DeallocateVertLines() { m_vertLines.clear(); }

int CGrafi::AllocateHorzLines(int n)
{
    if (n <= 0) return 0;
    return allocate(m_horzLines, n) ? 1 : 0;
}

void CGrafi::setHorzLine(int i, double y, const CString& label)
{
    if (GrafiLine* l = entry(m_horzLines, i)) {
        l->pos = y;
        l->label = label;
    }
}

void CGrafi::DeallocateHorzLines() { m_horzLines.clear(); }

// Needs no allocation beforehand, and DeallocateVertLines leaves these lines in place.
int CGrafi::AddVertLineG(double x, int penStyle, int penWidth, COLORREF color, const CString& label)
{
    m_vertLinesG.push_back(GrafiLineG{x, penStyle, penWidth, color, label});
    return 1;
}

int CGrafi::AllocatePuntos(int n)
{
    if (n <= 0) return 0;
    return allocate(m_puntos, n) ? 1 : 0;
}

void CGrafi::setPunto(int i, double x, double y, int style, COLORREF color)
{
    // DibujaPolar takes x as the phase in degrees and y as the magnitude.
    if (GrafiPunto* p = entry(m_puntos, i)) *p = GrafiPunto{x, y, style, color};
}

void CGrafi::DeallocatePuntos() { m_puntos.clear(); }

void CGrafi::AllocRectangulos(int n) { m_RectanguloLst.AllocRectangulos(n); }

void CGrafi::setRectangulo(int i, double x1, double y1, double x2, double y2, COLORREF fill, COLORREF border)
{
    CRectangulo* r = m_RectanguloLst.getRectanguloPtr(i);
    if (!r) return;
    r->m_x1 = x1;
    r->m_y1 = y1;
    r->m_x2 = x2;
    r->m_y2 = y2;
    r->m_fillColor = fill;
    r->m_borderColor = border;
    // Comes last, once the new corners are stored in the rectangle it is given.
    CalculaLogiCoordOfRect(r);
}

void CGrafi::setRectangulo(int i, double x1, double y1, double x2, double y2, COLORREF color)
{
    setRectangulo(i, x1, y1, x2, y2, color, color);
}
