// The graph's archive record. It begins with a version marker, "kestro120703" and five digits of
// format version; a record without one is the older layout, which ends before the rectangle list.
#include "libs/orvand/Grafi.h"

#include "platform/base/CLocale.h"

#include <cstring>

namespace {

constexpr int kMarkerLength = 18;
constexpr int kMarkerNameLength = 12;

// Smallest stored entry of each marker table: a double or two, ints, an empty label.
constexpr unsigned kLineRecordBytes = 8 + 1;
constexpr unsigned kLineGRecordBytes = 8 + 4 + 4 + 4 + 1;
constexpr unsigned kPuntoRecordBytes = 8 + 8 + 4 + 4;

bool isMarker(const CString& s)
{
    return s.GetLength() == kMarkerLength && std::strncmp(s.c_str(), CGrafi::kVersionMarker, kMarkerNameLength) == 0;
}

// Reads a count and makes room for that many entries. A count of 0 or below means no entries; a
// count the rest of the archive cannot hold raises the end-of-file error before any allocation.
template <class T>
void loadCount(CArchive& ar, std::vector<T>& v, unsigned minRecordBytes)
{
    int n = 0;
    ar >> n;
    v.clear();
    if (n <= 0) return;
    ar.EnsureAvailable(static_cast<unsigned>(n), minRecordBytes);
    v.resize(static_cast<size_t>(n));
}

} // namespace

void CGrafi::setVersion(const CString& marker) { m_version = dv::CAtoi(marker.Right(5).c_str()); }

void CGrafi::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << CString(kVersionMarker) << m_title;
        ar << getnNumFuncis();
        for (CFunci& f : m_funcis) f.Serialize(ar);
        ar << static_cast<int>(m_vertLines.size());
        for (const GrafiLine& l : m_vertLines) ar << l.pos << l.label;
        ar << static_cast<int>(m_vertLinesG.size());
        for (const GrafiLineG& l : m_vertLinesG) ar << l.x << l.penStyle << l.penWidth << l.color << l.label;
        ar << static_cast<int>(m_horzLines.size());
        for (const GrafiLine& l : m_horzLines) ar << l.pos << l.label;
        ar << static_cast<int>(m_puntos.size());
        for (const GrafiPunto& p : m_puntos) ar << p.x << p.y << p.style << p.color;
        ar << m_periBkColor << m_bkColor << m_axesColor << m_divMayorColor << m_divMenorColor << m_textGColor;
        ar << m_xMin << m_xMax << m_xDivMayor << m_xDivMenor;
        ar << m_yMin << m_yMax << m_yDivMayor << m_yDivMenor;
        ar << m_margTop << m_margBottom << m_margLeft << m_margRight << m_margPrintX << m_margPrintY;
        ar << m_paintInClientArea << static_cast<const SIZE&>(m_clientAreaMinSize) << m_enablePaint
           << static_cast<const SIZE&>(m_clientSize);
        for (int v : m_prntInfo) ar << v;
        ar << m_printing << m_lightness;
        ar << m_draw.title << m_draw.xTitle << m_draw.yTitle << m_draw.xValues << m_draw.yValues << m_draw.vertGrid
           << m_draw.vertMinor << m_draw.horzGrid << m_draw.horzMinor;
        m_ejeX.Serialize(ar);
        m_ejeY.Serialize(ar);
        m_SombRectLst.Serialize(ar);
        m_LineaLst.Serialize(ar);
        m_DPointLst.Serialize(ar);
        m_RectanguloLst.Serialize(ar);
        return;
    }

    CString first;
    ar >> first;
    if (isMarker(first)) {
        ar >> m_title;
        setVersion(first);
    } else {
        m_title = first;
    }
    int s = 0;
    ar >> s;
    if (s > 0) {
        ar.EnsureAvailable(static_cast<unsigned>(s), CFunci::kMinRecordBytes);
        m_funcis = std::vector<CFunci>(static_cast<size_t>(s));
        for (CFunci& f : m_funcis) f.Serialize(ar);
    } else {
        m_funcis.clear();
    }
    loadCount(ar, m_vertLines, kLineRecordBytes);
    for (GrafiLine& l : m_vertLines) ar >> l.pos >> l.label;
    loadCount(ar, m_vertLinesG, kLineGRecordBytes);
    for (GrafiLineG& l : m_vertLinesG) ar >> l.x >> l.penStyle >> l.penWidth >> l.color >> l.label;
    loadCount(ar, m_horzLines, kLineRecordBytes);
    for (GrafiLine& l : m_horzLines) ar >> l.pos >> l.label;
    loadCount(ar, m_puntos, kPuntoRecordBytes);
    for (GrafiPunto& p : m_puntos) ar >> p.x >> p.y >> p.style >> p.color;
    ar >> m_periBkColor >> m_bkColor >> m_axesColor >> m_divMayorColor >> m_divMenorColor >> m_textGColor;
    // The Y scale is stored minimum, maximum, major, minor, unlike its order in memory.
    ar >> m_xMin >> m_xMax >> m_xDivMayor >> m_xDivMenor;
    ar >> m_yMin >> m_yMax >> m_yDivMayor >> m_yDivMenor;
    ar >> m_margTop >> m_margBottom >> m_margLeft >> m_margRight >> m_margPrintX >> m_margPrintY;
    ar >> m_paintInClientArea >> static_cast<SIZE&>(m_clientAreaMinSize) >> m_enablePaint
        >> static_cast<SIZE&>(m_clientSize);
    for (int& v : m_prntInfo) ar >> v;
    ar >> m_printing >> m_lightness;
    ar >> m_draw.title >> m_draw.xTitle >> m_draw.yTitle >> m_draw.xValues >> m_draw.yValues >> m_draw.vertGrid
        >> m_draw.vertMinor >> m_draw.horzGrid >> m_draw.horzMinor;
    m_ejeX.Serialize(ar);
    m_ejeY.Serialize(ar);
    m_SombRectLst.Serialize(ar);
    m_LineaLst.Serialize(ar);
    m_DPointLst.Serialize(ar);
    // The older layout, without a marker or with a version of 0 or below, has no rectangle list.
    if (m_version > 0) m_RectanguloLst.Serialize(ar);
}
