/*
 * Archives filled rectangles and adds them to the graph's list, one at a time or as a block of
 * defaults.
 */
#include "libs/orvand/Rectangulo.h"

IMPLEMENT_SERIAL(CRectangulo, CObject, 1)
IMPLEMENT_SERIAL(CRectanguloLst, CObject, 1)

void CRectangulo::Serialize(CArchive& ar)
{
    // The logical corners are archived too, between the data corners and the colours.
    if (ar.IsStoring())
        ar << m_y1 << m_y2 << m_x1 << m_x2 << m_lx1 << m_ly1 << m_lx2 << m_ly2 << m_fillColor << m_borderColor;
    else
        ar >> m_y1 >> m_y2 >> m_x1 >> m_x2 >> m_lx1 >> m_ly1 >> m_lx2 >> m_ly2 >> m_fillColor >> m_borderColor;
}

void CRectanguloLst::AddRectangulo(double y1, double y2, double x1, double x2, COLORREF fill, COLORREF border)
{
    CRectangulo r;
    r.m_y1 = y1;
    r.m_y2 = y2;
    r.m_x1 = x1;
    r.m_x2 = x2;
    r.m_fillColor = fill;
    r.m_borderColor = border;
    append(r);
}

void CRectanguloLst::AddRectangulo(double y1, double y2, double x1, double x2, COLORREF color)
{
    AddRectangulo(y1, y2, x1, x2, color, color);
}

void CRectanguloLst::AllocRectangulos(int n)
{
    // This also keeps a negative count from turning into a huge size_t below.
    if (n < 1) return;
    m_items.assign(static_cast<size_t>(n), CRectangulo());
}
