/*
 * Keeps an ordered list of graphs, each holding its own ordered list of curves, and reads or
 * changes both by position. Access by index goes through graph() and curve(), which check the
 * positions and throw std::out_of_range, so the getters and setters carry no checks of their own.
 * A graph has to be added before its curves, and the int returned on adding is the position later
 * calls expect. Those positions are not permanent: removing a curve renumbers the ones behind it.
 */
#include "core/GraphicsSetData.h"

#include <stdexcept>

namespace {
// Positions come in as int; a negative one is out of range like any other.
size_t position(int i)
{
    // Cast directly, -1 would become the largest size_t; at() would reject that too, but testing
    // first gives the exception a message that names the cause.
    if (i < 0) throw std::out_of_range("negative graph or curve index");
    return static_cast<size_t>(i);
}
} // namespace

CGraphicsSetData::~CGraphicsSetData() = default;

CGraphicData& CGraphicsSetData::graph(int g) { return m_graphics.at(position(g)); }
const CGraphicData& CGraphicsSetData::graph(int g) const { return m_graphics.at(position(g)); }
// The graph index is checked before the curve index. The reference points into a std::vector, so
// adding or removing curves in the same graph can leave it dangling; fetch it again afterwards.
CFunctionData& CGraphicsSetData::curve(int g, int c) { return graph(g).m_functions.at(position(c)); }
const CFunctionData& CGraphicsSetData::curve(int g, int c) const
{
    return graph(g).m_functions.at(position(c));
}

int CGraphicsSetData::AddGraphic(int graphicId, const CString& title, const CString& xLabel,
                                 bool logX, const CString& xUnits, const CString& yLabel,
                                 const CString& yUnits)
{
    // The id is stored without a search for duplicates and plays no part in addressing: the first
    // graph of an empty set is at position 0 whatever its graphicId.
    CGraphicData g;
    g.m_graphicId = graphicId;
    g.m_title = title;
    g.m_xLabel = xLabel;
    g.m_logX = logX;
    g.m_xUnits = xUnits;
    g.m_yLabel = yLabel;
    g.m_yUnits = yUnits;
    m_graphics.push_back(std::move(g));
    return static_cast<int>(m_graphics.size()) - 1;
}

int CGraphicsSetData::AddFunction(int g, int functionId, const CString& name, COLORREF color,
                                  int tipoGraf, int points)
{
    if (points < 0) throw std::length_error("negative point count for a curve");
    // Looking the graph up first makes a bad g throw before any sample storage is allocated.
    CGraphicData& target = graph(g);
    CFunctionData f;
    f.m_functionId = functionId;
    f.m_name = name;
    f.m_color = color;
    f.m_tipoGraf = tipoGraf;
    // Both vectors get the same length, filled with zeros, for the caller to overwrite through
    // getXptr and getYptr. With points = 300 each holds 300 zeros; with 0 both are empty.
    f.m_x.assign(static_cast<size_t>(points), 0.0);
    f.m_y.assign(static_cast<size_t>(points), 0.0);
    target.m_functions.push_back(std::move(f));
    return static_cast<int>(target.m_functions.size()) - 1;
}

int CGraphicsSetData::AddFunction(int g, const CFunctionData& curve)
{
    CGraphicData& target = graph(g);
    // The whole curve is copied, samples and display settings included. push_back accepts a
    // reference to one of its own elements, so a curve can be duplicated within its graph.
    target.m_functions.push_back(curve);
    return static_cast<int>(target.m_functions.size()) - 1;
}

void CGraphicsSetData::RemoveFunction(int g, int c)
{
    // Needed because erase() does no checking: an iterator outside the vector would be undefined
    // behaviour instead of an exception.
    curve(g, c); // range check
    std::vector<CFunctionData>& curves = graph(g).m_functions;
    // Later curves move down by one: after removing curve 1 of 0, 1, 2, the old curve 2 is curve
    // 1. To remove several, go from the highest position down.
    curves.erase(curves.begin() + c);
}

void CGraphicsSetData::RemoveAllFunctions()
{
    // The graphs keep their titles, labels and positions, so IsEmpty() gives the same answer as
    // before; RemoveAll drops the graphs as well.
    for (CGraphicData& g : m_graphics) g.m_functions.clear();
}

void CGraphicsSetData::RemoveAll() { m_graphics.clear(); }

int CGraphicsSetData::FindFunction(int g, int functionId) const
{
    const std::vector<CFunctionData>& curves = graph(g).m_functions;
    // The first match wins: with ids 5, 7, 7 a search for 7 gives 1. Test for -1 before using the
    // result as a position, since curve() throws on it.
    for (size_t c = 0; c < curves.size(); ++c)
        if (curves[c].m_functionId == functionId) return static_cast<int>(c);
    return -1;
}

CFunctionData CGraphicsSetData::getFunctionData(int g, int c) const { return curve(g, c); }

int CGraphicsSetData::getNumGraphics() const { return static_cast<int>(m_graphics.size()); }
int CGraphicsSetData::getNumFunctions(int g) const { return static_cast<int>(graph(g).m_functions.size()); }
bool CGraphicsSetData::IsEmpty() const { return m_graphics.empty(); }

int CGraphicsSetData::getNumFunctions24() const
{
    // The loop below indexes graph 0 without a check, so an empty set has to leave here.
    if (m_graphics.empty()) return 0;
    int count = 0;
    for (const CFunctionData& f : m_graphics[0].m_functions)
        if (f.m_functionId == kImportedFunction) ++count;
    return count;
}

int CGraphicsSetData::getGraphicId(int g) const { return graph(g).m_graphicId; }
CString CGraphicsSetData::getTitle(int g) const { return graph(g).m_title; }
void CGraphicsSetData::setTitle(int g, const CString& title) { graph(g).m_title = title; }
CString CGraphicsSetData::getXLabel(int g) const { return graph(g).m_xLabel; }
CString CGraphicsSetData::getXUnits(int g) const { return graph(g).m_xUnits; }
bool CGraphicsSetData::isLogX(int g) const { return graph(g).m_logX; }
CString CGraphicsSetData::getYLabel(int g) const { return graph(g).m_yLabel; }
CString CGraphicsSetData::getYUnits(int g) const { return graph(g).m_yUnits; }
int CGraphicsSetData::getAttribute(int g) const { return graph(g).m_attribute; }
void CGraphicsSetData::setAttribute(int g, int value) { graph(g).m_attribute = value; }
bool CGraphicsSetData::isShown(int g) const { return graph(g).m_shown; }
void CGraphicsSetData::setShown(int g, bool value) { graph(g).m_shown = value; }

int CGraphicsSetData::getFunctionId(int g, int c) const { return curve(g, c).m_functionId; }
CString CGraphicsSetData::getName(int g, int c) const { return curve(g, c).m_name; }
COLORREF CGraphicsSetData::getColor(int g, int c) const { return curve(g, c).m_color; }
void CGraphicsSetData::setColor(int g, int c, COLORREF value) { curve(g, c).m_color = value; }
int CGraphicsSetData::getTipoGraf(int g, int c) const { return curve(g, c).m_tipoGraf; }
void CGraphicsSetData::setTipoGraf(int g, int c, int value) { curve(g, c).m_tipoGraf = value; }
// Gives direct access to the stored samples, so writes change the curve itself. The pointer lasts
// only as long as the curve stays where it is in its vector.
std::vector<double>* CGraphicsSetData::getXptr(int g, int c) { return &curve(g, c).m_x; }
std::vector<double>* CGraphicsSetData::getYptr(int g, int c) { return &curve(g, c).m_y; }
bool CGraphicsSetData::isVisible(int g, int c) const { return curve(g, c).m_visible; }
void CGraphicsSetData::setVisible(int g, int c, bool value) { curve(g, c).m_visible = value; }
bool CGraphicsSetData::getCatalogFlag(int g, int c) const { return curve(g, c).m_catalogFlag; }
void CGraphicsSetData::setCatalogFlag(int g, int c, bool value) { curve(g, c).m_catalogFlag = value; }

void CGraphicsSetData::getXRange(int g, int c, double& min, double& max) const
{
    // The limits come from the stored range, not from scanning m_x. A bad index throws here,
    // before min or max is written.
    const CFunctionData& f = curve(g, c);
    min = f.m_rangeMin;
    max = f.m_rangeMax;
}

void CGraphicsSetData::setXRange(int g, int c, double min, double max)
{
    CFunctionData& f = curve(g, c);
    f.m_rangeMin = min;
    f.m_rangeMax = max;
}

bool CGraphicsSetData::isEnabled(int g, int c) const { return curve(g, c).m_enabled; }
void CGraphicsSetData::setEnabled(int g, int c, bool value) { curve(g, c).m_enabled = value; }
int CGraphicsSetData::getShade(int g, int c) const { return curve(g, c).m_shade; }
void CGraphicsSetData::setShade(int g, int c, int value) { curve(g, c).m_shade = value; }
COLORREF CGraphicsSetData::getShadeColor(int g, int c) const { return curve(g, c).m_shadeColor; }
void CGraphicsSetData::setShadeColor(int g, int c, COLORREF value) { curve(g, c).m_shadeColor = value; }
bool CGraphicsSetData::hasVertLine(int g, int c) const { return curve(g, c).m_hasVertLine; }
void CGraphicsSetData::setHasVertLine(int g, int c, bool value) { curve(g, c).m_hasVertLine = value; }
double CGraphicsSetData::getVertLine(int g, int c) const { return curve(g, c).m_vertLine; }
// Sets the position only; whether the curve has a line is the separate flag of setHasVertLine.
void CGraphicsSetData::setVertLine(int g, int c, double value) { curve(g, c).m_vertLine = value; }
