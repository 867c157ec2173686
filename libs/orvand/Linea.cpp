/*
 * Moves marker lines to and from an archive and builds new list entries from loose values.
 */
#include "libs/orvand/Linea.h"

IMPLEMENT_SERIAL(CLinea, CObject, 1)
IMPLEMENT_SERIAL(CLineaLst, CObject, 1)

void CLinea::Serialize(CArchive& ar)
{
    // The archive is read back by position, so both branches must name the fields in the same
    // order.
    if (ar.IsStoring())
        ar << m_pos << m_orient << m_color << m_penStyle << m_penWidth << m_text << m_labelOption << m_labelColor;
    else
        ar >> m_pos >> m_orient >> m_color >> m_penStyle >> m_penWidth >> m_text >> m_labelOption >> m_labelColor;
}

void CLineaLst::AddLinea(double pos, int orient, COLORREF color, int penStyle, int penWidth, CString text,
                         int labelOption, COLORREF labelColor)
{
    CLinea l;
    l.m_pos = pos;
    l.m_orient = orient;
    l.m_color = color;
    l.m_penStyle = penStyle;
    l.m_penWidth = penWidth;
    l.m_text = text;
    l.m_labelOption = labelOption;
    l.m_labelColor = labelColor;
    // The list takes the filled local object as its new element.
    append(l);
}
