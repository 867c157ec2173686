/*
 * Archives shaded bands and appends new ones, built from loose values, to the graph's list.
 */
#include "libs/orvand/SombRect.h"

IMPLEMENT_SERIAL(CSombRect, CObject, 1)
IMPLEMENT_SERIAL(CSombRectLst, CObject, 1)

void CSombRect::Serialize(CArchive& ar)
{
    // m_spare is part of the record, so both branches must keep it.
    if (ar.IsStoring())
        ar << m_value << m_orient << m_side << m_color << m_spare;
    else
        ar >> m_value >> m_orient >> m_side >> m_color >> m_spare;
}

void CSombRectLst::AddSombRect(double value, int orient, int side, COLORREF color, int spare)
{
    CSombRect b;
    b.m_value = value;
    b.m_orient = orient;
    b.m_side = side;
    b.m_color = color;
    b.m_spare = spare;
    append(b);
}
