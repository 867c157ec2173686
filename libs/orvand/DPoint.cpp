/*
 * Stores and reloads a marked point, with the same field order in both directions, and appends new
 * points to a graph's list.
 */
#include "libs/orvand/DPoint.h"

IMPLEMENT_SERIAL(CDPoint, CObject, 1)
IMPLEMENT_SERIAL(CDPointLst, CObject, 1)

void CDPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_x << m_y << m_color << m_style;
    else
        ar >> m_x >> m_y >> m_color >> m_style;
}

void CDPointLst::AddDPoint(double x, double y, COLORREF color, int style)
{
    CDPoint p;
    p.m_x = x;
    p.m_y = y;
    p.m_color = color;
    p.m_style = style;
    append(p);
}
