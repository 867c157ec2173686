/*
 * Stacks the shown graphs of a set in equal horizontal slots and handles painting, zooming and
 * read-outs with the mouse. BuildGraphics copies the set into plot objects, ComputeAxes then fits
 * them to the window, and OnPaint draws the result; this order matters because each step uses what
 * the one before left. The mouse handlers first turn a client point into a slot number and a point
 * relative to that slot. Zoom state lives in the window rather than in the graphs, so it survives
 * a rebuild and is applied again by ComputeAxes.
 */
#include "shell/graphwin/GraphicsDlg.h"

#include "libs/nimbrel/Nimbrel.h"
#include "libs/orvand/LoadFunciVectors.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WinDefs.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// COLORREF values are laid out as 0x00BBGGRR, which is why red is 0x0000FF.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kMajorGrid = 0x969696;
constexpr COLORREF kMinorGrid = 0xF0F0F0;

// Margins of the printed graph.
constexpr int kPrintMarginX = 300;
constexpr int kPrintMarginY = 200;

COLORREF ButtonFace()
{
    return GetSysColor(COLOR_BTNFACE);
}

} // namespace

IMPLEMENT_DYNAMIC(CGraphicsDlg, CResizableDlg)

BEGIN_MESSAGE_MAP(CGraphicsDlg, CResizableDlg)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CGraphicsDlg::CGraphicsDlg(UINT templateId) : CResizableDlg(templateId) {}

CGraphicsDlg::~CGraphicsDlg() = default;

void CGraphicsDlg::DoDataExchange(CDataExchange* dx)
{
    CResizableDlg::DoDataExchange(dx);
}

BOOL CGraphicsDlg::OnInitDialog()
{
    CResizableDlg::OnInitDialog();
    RefreshGraphs();
    return TRUE;
}

// Enter and Escape never close a graph window.
void CGraphicsDlg::OnOK() {}
void CGraphicsDlg::OnCancel() {}

// A graph window takes the size of its template or of its saved rectangle.
void CGraphicsDlg::InitLayout() {}

bool CGraphicsDlg::LayoutArea(int, int)
{
    // A new window size changes only the slots and scales, so the plot objects are kept and not
    // rebuilt from the set.
    ComputeAxes();
    return true;
}

// Rebuilds the graphs but leaves the painting to the next paint message, with the background
// erased. RefreshGraphs instead paints at once and without erasing.
void CGraphicsDlg::UpdateGraphics()
{
    BuildGraphics();
    ComputeAxes();
    RECT area;
    GetAreaRect(&area);
    InvalidateRect(&area, TRUE);
}

void CGraphicsDlg::RefreshGraphs()
{
    BuildGraphics();
    ComputeAxes();
    RedrawNow();
}

void CGraphicsDlg::RedrawNow()
{
    // Graphs may be prepared before the window exists; there is then nothing to repaint.
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

// Called after the zoom fields have changed. The base does not rescale here, so an override that
// wants the new range on screen has to do so, for instance through RescaleGraphs.
void CGraphicsDlg::OnZoomChanged() {}

void CGraphicsDlg::OnGraphRightClick(int, int) {}

// Shown graphs are packed together, so a slot number is not an index into the set: with flags 1,
// 0, 1 there are two slots and slot 1 holds set graph 2. References into m_graphs and any visible
// read-outs do not outlast this call.
void CGraphicsDlg::BuildGraphics()
{
    m_shownCount = 0;
    for (int i = 0; i < m_set.getNumGraphics(); ++i) m_shownCount += m_set.isShown(i) ? 1 : 0;
    // Clearing before resizing gives every slot a fresh plot object instead of one that keeps old
    // cursors.
    m_graphs.clear();
    m_graphs.resize(static_cast<size_t>(m_shownCount));
    int k = 0;
    for (int i = 0; i < m_set.getNumGraphics(); ++i) {
        if (m_set.isShown(i)) FillGraphic(m_graphs[static_cast<size_t>(k++)], m_set, i);
    }
}

void CGraphicsDlg::FillGraphic(CGraphic& graphic, CGraphicsSetData& set, int index)
{
    CGrafi& g = graphic.m_grafi;
    g.ResetContent();
    // Painting is enabled only at the very end, so a graph left by one of the early returns stays
    // unpaintable and the mouse code ignores it too.
    g.setEnablePaint(0);
    const int n = set.getNumFunctions(index);
    if (n == 0) return;
    int visible = 0;
    for (int c = 0; c < n; ++c) visible += set.isVisible(index, c) ? 1 : 0;
    if (visible == 0) return; // nothing to draw: the slot stays button face

    graphic.m_xUnits = set.getXUnits(index);
    graphic.m_logX = set.isLogX(index);
    graphic.m_yUnits = set.getYUnits(index);
    // OnLButtonUp treats this as the number of trailing curves that a click cannot pick: with 5
    // functions and a value of 2, it chooses among 0 to 2. When it equals the function count, the
    // Shift read-out is off for this graph.
    graphic.m_excluded = set.getAttribute(index);

    CString title;
    if (m_titleFromNames) {
        // Unnamed curves (the lighter companions of the transient curves) add no entry: the
        // title would otherwise show empty items between separators.
        for (int c = 0; c < n; ++c) {
            if (!set.isVisible(index, c) || set.getName(index, c).IsEmpty()) continue;
            if (!title.IsEmpty()) title += ", ";
            title += set.getName(index, c);
        }
    } else {
        title = set.getTitle(index);
    }
    g.setTitle(title);
    g.m_colouredTitle = m_titleFromNames ? 1 : 0;
    g.setPaintInClientArea(0);

    CEje* x = g.getPtrEjeX();
    x->setTitle(set.getXLabel(index));
    x->SetLog(set.isLogX(index) ? 1 : 0);
    CEje* y = g.getPtrEjeY();
    y->SetLog(0);
    y->setTitle(set.getYLabel(index));
    g.m_draw.yTitle = 1;
    g.m_colouredYTitle = (!m_titleFromNames && m_colouredYLegend) ? 1 : 0;

    g.setMargPrint(kPrintMarginX, kPrintMarginY);
    g.setMargenes(m_marginTop, m_marginBottom, m_marginLeft, m_marginRight);
    g.setPeriBkColor(ButtonFace());
    g.setBkColor(kWhite);
    g.setAxesColor(0);
    g.setDivMayorColor(kMajorGrid);
    g.setDivMenorColor(kMinorGrid);
    g.setTextGColor(0);

    g.AllocNumFuncis(visible);
    int f = 0;
    for (int c = 0; c < n; ++c) {
        if (!set.isVisible(index, c)) continue;
        // Only visible curves get a function, so numbers shift: with visibility 0, 1, 1 the set's
        // curve 2 becomes function 1.
        CFunci* series = g.getPtrFunci(f++);
        LoadFunciVectors(series, *set.getXptr(index, c), *set.getYptr(index, c));
        series->setTipoGraf(set.getTipoGraf(index, c));
        series->setName(set.getName(index, c));
        series->setColor(set.getColor(index, c));
        if (set.getShade(index, c) != 0) {
            series->m_shadeMode = set.getShade(index, c);
            series->m_shadeColor = set.getShadeColor(index, c);
        }
    }
    g.setEnablePaint(1);
}

void CGraphicsDlg::ComputeAxes()
{
    // Cleared first so that every early return below leaves a state in which OnPaint and
    // HitTestGraph use no slots.
    m_canDraw = false;
    m_slotHeight = 0;
    const int n = m_shownCount;
    // Nothing shown: no slots to divide the area into.
    if (n <= 0 || !GetSafeHwnd()) return;
    RECT area;
    GetAreaRect(&area);
    // The division drops the remainder: 400 rows for 3 graphs give slots of 133 and one spare row,
    // which OnPaint fills. With margins of 35 and 45 each slot then keeps 53 rows for its plot.
    const int h = (area.bottom - area.top + 1) / n;
    m_slotHeight = h > 0 ? h : 0;
    const int xSize = area.right - area.left - m_marginLeft - m_marginRight;
    const int ySize = h - m_marginTop - m_marginBottom;
    // An area lower than the graph count, or smaller than the margins, has no room for a plot.
    if (h <= 0 || xSize <= 0 || ySize <= 0) return;
    m_canDraw = true;

    for (int k = 0; k < n; ++k) {
        CGraphic& graphic = m_graphs[static_cast<size_t>(k)];
        CGrafi& g = graphic.m_grafi;
        g.getPtrEjeX()->setSize(xSize);
        g.getPtrEjeY()->setSize(ySize);
        if (!g.IsPaintEnable()) continue;
        // The y zoom belongs to the graph it was dragged in; the others scale to their own data. A
        // zoom graph of -1 matches no slot, so all of them do.
        if (m_zoomed && k == m_zoomGraph) g.CalMinMaxDivMayMenImponeLasCotasY(m_zoomYMin, m_zoomYMax);
        else g.CalMinMaxDivMayMen();
    }
    if (!m_zoomed) return;
    // The x zoom goes on after the scaling pass and reaches every paintable graph, so stacked
    // graphs share one x range.
    for (CGraphic& graphic : m_graphs) {
        CGrafi& g = graphic.m_grafi;
        if (!g.IsPaintEnable()) continue;
        // A logarithmic x scale is held in decades; a linear one takes the range as it is.
        if (g.getPtrEjeX()->IsLog()) {
            // Logarithms need positive limits; otherwise the automatic range stays. A zoom from
            // 100 to 10000 is stored as 2 to 4.
            if (m_zoomXMin > 0 && m_zoomXMax > 0) {
                g.m_xMin = std::log10(m_zoomXMin);
                g.m_xMax = std::log10(m_zoomXMax);
            }
        } else {
            g.m_xMin = m_zoomXMin;
            g.m_xMax = m_zoomXMax;
        }
    }
}

void CGraphicsDlg::DrawGraphic(CGraphic& graphic, CDC* dc, int width, int height)
{
    graphic.m_grafi.Dibuja(dc, width, height, 0, 0, 21, 0, 0);
}

void CGraphicsDlg::FillArea(CDC* dc, const RECT& rect, COLORREF colour)
{
    // A pen in the fill colour keeps Rectangle from drawing a visible outline.
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CGraphicsDlg::OnPaint()
{
    CPaintDC dc(this);
    RECT area;
    GetAreaRect(&area);
    CRect client;
    GetClientRect(&client);
    if (!m_canDraw) {
        FillArea(&dc, area, ButtonFace());
        return;
    }
    const int n = m_shownCount, h = m_slotHeight, width = area.right - area.left;

    // Each graph is drawn off screen and copied over in one go, which avoids flicker. One bitmap
    // of slot size serves all slots in turn.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, width, h);
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    FillArea(&memory, CRect(0, 0, width, h), kWhite);
    for (int k = 0; k < n; ++k) {
        const int top = area.top + k * h;
        if (IsPaintable(k)) {
            DrawGraphic(m_graphs[static_cast<size_t>(k)], &memory, width, h);
            dc.BitBlt(area.left, top, width, h, &memory, 0, 0, SRCCOPY);
        } else {
            FillArea(&dc, CRect(area.left, top, area.right, top + h), ButtonFace());
        }
    }
    // The bitmap must leave the memory context before both are destroyed.
    memory.SelectObject(oldBitmap);

    if (area.top + n * h < client.bottom)
        FillArea(&dc, CRect(area.left, area.top + n * h, area.right, client.bottom), ButtonFace());

    // Drawn last, straight onto the window, because the copied slots would cover it. Its corners
    // are client coordinates, unlike the slot points used for reading values.
    if (m_dragging) {
        CPen red(PS_SOLID, 1, kRed);
        CPen* old = dc.SelectObject(&red);
        dc.MoveTo(m_zoomRect.left, m_zoomRect.top);
        dc.LineTo(m_zoomRect.right, m_zoomRect.top);
        dc.LineTo(m_zoomRect.right, m_zoomRect.bottom);
        dc.LineTo(m_zoomRect.left, m_zoomRect.bottom);
        dc.LineTo(m_zoomRect.left, m_zoomRect.top);
        dc.SelectObject(old);
    }
}

bool CGraphicsDlg::IsPaintable(int graph) const
{
    return graph >= 0 && graph < static_cast<int>(m_graphs.size()) &&
           m_graphs[static_cast<size_t>(graph)].m_grafi.IsPaintEnable();
}

// Finds the slot under a client point and the position within it; the outputs are written only
// when the answer is true. With the area top at 40 and slots of 150, y = 200 gives graph 1 and
// slot y 10.
bool CGraphicsDlg::HitTestGraph(CPoint point, int* graph, CPoint* slotPoint)
{
    // No slots (nothing shown, or an area lower than the graph count) or no room for a plot:
    // nothing under the mouse.
    if (!m_canDraw || m_shownCount <= 0 || m_slotHeight <= 0) return false;
    RECT area;
    GetAreaRect(&area);
    const int h = m_slotHeight;
    if (point.x < area.left || point.x > area.right) return false;
    if (point.y < area.top || point.y >= area.top + m_shownCount * h) return false;
    *graph = (point.y - area.top) / h;
    *slotPoint = CPoint(point.x - area.left, (point.y - area.top) % h);
    return true;
}

// Takes slot coordinates, not client ones, and counts both edges as inside: a left margin of 70
// and an x size of 390 accept 70 to 460.
bool CGraphicsDlg::IsInPlotArea(int x, int y, CGrafi* grafi)
{
    if (!grafi) return false;
    int top = 0, bottom = 0, left = 0, right = 0;
    grafi->getMargenes(&top, &bottom, &left, &right);
    const int xSize = grafi->getPtrEjeX()->getSize(), ySize = grafi->getPtrEjeY()->getSize();
    return left <= x && x <= left + xSize && top <= y && y <= top + ySize;
}

double CGraphicsDlg::GetXValue(CGraphic& graphic, int x)
{
    // On a logarithmic axis the plot works in decades, so a position at 3 stands for the value
    // 1000.
    const double v = graphic.m_grafi.getXRealUnits(x);
    return graphic.m_grafi.getPtrEjeX()->IsLog() ? std::pow(10.0, v) : v;
}

bool CGraphicsDlg::IsInsideLimits(double x, double y, CGraphic& graphic)
{
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    graphic.m_grafi.getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
    if (graphic.m_grafi.getPtrEjeX()->IsLog()) {
        xMin = std::pow(10.0, xMin);
        xMax = std::pow(10.0, xMax);
    }
    return xMin <= x && x <= xMax && yMin <= y && y <= yMax;
}

CString CGraphicsDlg::ValueText(double value, const CString& units)
{
    CString text = NumbToElect(value, false);
    const int len = text.GetLength();
    // A space separates a bare number from its unit, while text ending in a letter takes the unit
    // directly: 4.7 and V give "4.7 V", but 4.7k and Hz give "4.7kHz".
    if (len > 0 && std::isdigit(static_cast<unsigned char>(text[len - 1]))) text += " ";
    return text + units;
}

// Searches the first curve of the first slot, whose x values must be ascending, and returns -1
// outside its range. For samples at 0, 1 and 2, x = 1.4 gives index 1, while 1.5 is a tie and goes
// to the later one, index 2.
int CGraphicsDlg::FindNearestSample(double x)
{
    if (m_graphs.empty()) return -1;
    const CFunci* curve = m_graphs.front().m_grafi.getPtrFunci(0);
    if (!curve) return -1;
    const int n = curve->getnNumPoints();
    if (n == 0) return -1;
    if (x < curve->getx(0) || x > curve->getx(n - 1)) return -1;
    int i = 0;
    while (i < n && curve->getx(i) < x) ++i;
    if (i >= n) return -1;
    if (i > 0 && (curve->getx(i) - x) > (x - curve->getx(i - 1))) return i - 1;
    return i;
}

double CGraphicsDlg::ReadoutValue(CGraphic& graphic, int sample) const
{
    if (sample < 0) return 0.0;
    CGrafi& g = graphic.m_grafi;
    // The picked curve number is shared by all slots, so a graph with fewer curves falls back to
    // its first. The sample index comes from the first slot's curve, which means that curves read
    // together need the same x samples.
    const int c = m_readoutCurve < g.getnNumFuncis() ? m_readoutCurve : 0;
    const CFunci* curve = g.getPtrFunci(c);
    return curve ? curve->gety(sample) : 0.0;
}

void CGraphicsDlg::SetReadout(CGraphic& graphic, int which, bool shown, int x, int y, const CString& text1,
                              const CString& text2)
{
    GrafiCursor& cursor = which == 0 ? graphic.m_grafi.m_cursor1 : graphic.m_grafi.m_cursor2;
    cursor.shown = shown ? 1 : 0;
    cursor.x = x;
    cursor.y = y;
    cursor.label1 = text1;
    cursor.label2 = text2;
    if (which == 1) {
        cursor.lineColor = kRed;
        cursor.gapColor = kRed;
        cursor.labelBkColor = kWhite;
    }
    // Repainting without erasing is enough, since the slots are copied over whole.
    RECT area;
    GetAreaRect(&area);
    InvalidateRect(&area, FALSE);
}

void CGraphicsDlg::HideAllReadouts()
{
    bool changed = false;
    for (CGraphic& graphic : m_graphs) {
        // Noting whether a read-out was visible spares a repaint on every plain mouse move.
        changed = changed || graphic.m_grafi.m_cursor1.shown || graphic.m_grafi.m_cursor2.shown;
        graphic.m_grafi.m_cursor1.shown = 0;
        graphic.m_grafi.m_cursor2.shown = 0;
    }
    if (changed) {
        RECT area;
        GetAreaRect(&area);
        InvalidateRect(&area, FALSE);
    }
}

void CGraphicsDlg::ShowReadout(UINT keys, CPoint point, int graph)
{
    if (!IsPaintable(graph)) return;
    CGraphic& here = m_graphs[static_cast<size_t>(graph)];
    CGrafi& g = here.m_grafi;
    // The test is for equality, so Shift together with a mouse button or Control does not count
    // and ends in hiding the read-outs.
    if (keys == MK_SHIFT) {
        const double x = GetXValue(here, point.x);
        const double y = g.getYRealUnits(point.y);
        if (!IsInsideLimits(x, y, here)) {
            HideAllReadouts();
        } else if (m_readoutEnabled && g.getnNumFuncis() != here.m_excluded) {
            const CString xText = ValueText(x, here.m_xUnits);
            const int i = FindNearestSample(x);
            const double v = ReadoutValue(here, i);
            // The mouse can be inside the plot while the curve's value at that x lies outside a
            // zoomed y range, so the value is checked as well.
            if (!IsInsideLimits(x, v, here)) {
                HideAllReadouts();
            } else {
                // The cursor stands at the mouse's x, but its height and value come from the
                // nearest sample; nothing is interpolated.
                SetReadout(here, 1, true, point.x, g.getYLunits(v), xText, ValueText(v, here.m_yUnits));
                for (int j = 0; j < static_cast<int>(m_graphs.size()); ++j) {
                    if (j == graph || !IsPaintable(j)) continue;
                    CGraphic& other = m_graphs[static_cast<size_t>(j)];
                    const double vj = ReadoutValue(other, i);
                    const bool log = other.m_grafi.getPtrEjeX()->IsLog() != 0;
                    // Each graph may have its own kind of x axis, and a logarithmic one expects
                    // decades: x = 1000 is passed as 3.
                    const int px = other.m_grafi.getXLunits(log ? std::log10(x) : x);
                    SetReadout(other, 1, true, px, other.m_grafi.getYLunits(vj), xText,
                               ValueText(vj, other.m_yUnits));
                }
            }
        }
    } else if (keys == MK_CONTROL) {
        // Control reads the free position under the mouse rather than a curve, and sets the
        // read-out in this graph only.
        const double x = GetXValue(here, point.x);
        const double y = g.getYRealUnits(point.y);
        if (IsInsideLimits(x, y, here))
            SetReadout(here, 1, true, point.x, point.y, ValueText(x, here.m_xUnits), ValueText(y, here.m_yUnits));
        else
            HideAllReadouts();
    } else {
        HideAllReadouts();
    }
    // Painting at once lets the read-out keep up with the mouse.
    UpdateWindow();
}

bool CGraphicsDlg::AltDown()
{
    // The high bit of the key state makes the value negative while the key is down. Mouse message
    // flags carry Shift and Control but not Alt, hence the separate query.
    return GetKeyState(VK_MENU) < 0;
}

void CGraphicsDlg::RescaleGraphs()
{
    // Only the scales are worked out again; curves and read-outs stay in place.
    ComputeAxes();
    RECT area;
    GetAreaRect(&area);
    InvalidateRect(&area, TRUE);
}

void CGraphicsDlg::OnLButtonDown(UINT flags, CPoint point)
{
    int k = 0;
    CPoint rel;
    if (!HitTestGraph(point, &k, &rel)) {
        CResizableDlg::OnLButtonDown(flags, point);
        return;
    }
    if (!IsPaintable(k)) return;
    if (m_zoomAllowed && AltDown() && IsInPlotArea(rel.x, rel.y, &m_graphs[static_cast<size_t>(k)].m_grafi)) {
        // The frame is kept in client coordinates for painting, the starting point in slot
        // coordinates for conversion to axis values on release.
        m_zoomRect = RECT{point.x, point.y, point.x, point.y};
        m_zoomStart = rel;
        m_zoomGraph = k;
        m_dragging = true;
    }
    CResizableDlg::OnLButtonDown(flags, point);
}

void CGraphicsDlg::OnMouseMove(UINT flags, CPoint point)
{
    int k = 0;
    CPoint rel;
    if (HitTestGraph(point, &k, &rel)) {
        if (m_dragging) {
            // Releasing Alt or moving to another graph or into the margins abandons the drag, and
            // the repaint below removes the frame.
            if (AltDown() && k == m_zoomGraph &&
                IsInPlotArea(rel.x, rel.y, &m_graphs[static_cast<size_t>(k)].m_grafi)) {
                m_zoomRect.right = point.x;
                m_zoomRect.bottom = point.y;
            } else {
                m_dragging = false;
            }
            RECT area;
            GetAreaRect(&area);
            InvalidateRect(&area, FALSE);
        }
        ShowReadout(flags, rel, k);
    }
    CResizableDlg::OnMouseMove(flags, point);
}

void CGraphicsDlg::OnLButtonUp(UINT flags, CPoint point)
{
    int k = 0;
    CPoint rel;
    if (!HitTestGraph(point, &k, &rel)) {
        m_dragging = false;
        CResizableDlg::OnLButtonUp(flags, point);
        return;
    }
    if (!IsPaintable(k)) {
        m_dragging = false;
        return;
    }
    CGraphic& here = m_graphs[static_cast<size_t>(k)];
    if (m_dragging && m_zoomAllowed && AltDown() && k == m_zoomGraph && IsInPlotArea(rel.x, rel.y, &here.m_grafi)) {
        m_zoomRect.right = point.x;
        m_zoomRect.bottom = point.y;
        // Both sides must exceed 2 pixels, so a click or a thin drag, say 2 by 50, does not zoom.
        if (std::abs(m_zoomRect.right - m_zoomRect.left) > 2 && std::abs(m_zoomRect.bottom - m_zoomRect.top) > 2) {
            const double x1 = GetXValue(here, m_zoomStart.x), x2 = GetXValue(here, rel.x);
            const double y1 = here.m_grafi.getYRealUnits(m_zoomStart.y), y2 = here.m_grafi.getYRealUnits(rel.y);
            // The drag may run in any direction, so the limits are put in order before they are
            // stored.
            m_zoomXMin = std::min(x1, x2);
            m_zoomXMax = std::max(x1, x2);
            m_zoomYMin = std::min(y1, y2);
            m_zoomYMax = std::max(y1, y2);
            m_zoomed = true;
            // Ended before the hook runs, so that a repaint from there no longer shows the frame.
            m_dragging = false;
            OnZoomChanged();
        }
    }
    // Still dragging here means that no zoom came of it, and the frame has to be painted away.
    if (m_dragging) {
        RECT area;
        GetAreaRect(&area);
        InvalidateRect(&area, FALSE);
    }
    m_dragging = false;

    if (flags == MK_SHIFT && m_readoutEnabled) {
        CGrafi& g = here.m_grafi;
        const int candidates = g.getnNumFuncis() - here.m_excluded;
        if (g.getnNumFuncis() != here.m_excluded) {
            const double x = GetXValue(here, rel.x);
            const double y = g.getYRealUnits(rel.y);
            // Curve 0 stays picked when the click has no matching sample.
            m_readoutCurve = 0;
            const int i = FindNearestSample(x);
            if (i != -1) {
                double best = 0;
                for (int c = 0; c < candidates; ++c) {
                    const CFunci* curve = g.getPtrFunci(c);
                    if (!curve) continue;
                    // Closeness is judged by y alone at the nearest sample: for curve values 2 and
                    // 5 and a click at 4, the distances are 2 and 1, so curve 1 is picked. On a
                    // tie the earlier curve wins.
                    const double d = std::fabs(curve->gety(i) - y);
                    if (c == 0 || d < best) {
                        best = d;
                        m_readoutCurve = c;
                    }
                }
            }
            ShowReadout(MK_SHIFT, rel, k);
        }
    }
    CResizableDlg::OnLButtonUp(flags, point);
}

void CGraphicsDlg::OnRButtonUp(UINT flags, CPoint point)
{
    int k = 0;
    CPoint rel;
    if (!HitTestGraph(point, &k, &rel)) {
        CResizableDlg::OnRButtonUp(flags, point);
        return;
    }
    if (!IsPaintable(k)) return;
    if (m_zoomAllowed && AltDown()) {
        if (IsInPlotArea(rel.x, rel.y, &m_graphs[static_cast<size_t>(k)].m_grafi)) {
            // Gives every graph its automatic y scale back, while the x zoom stays because
            // m_zoomed is untouched.
            m_zoomGraph = -1;
            RescaleGraphs();
        }
    } else {
        // The hook receives client coordinates, not slot ones.
        OnGraphRightClick(point.x, point.y);
    }
    CResizableDlg::OnRButtonUp(flags, point);
}

void CGraphicsDlg::OnLButtonDblClk(UINT flags, CPoint point)
{
    int k = 0;
    CPoint rel;
    if (!HitTestGraph(point, &k, &rel)) {
        CResizableDlg::OnLButtonDblClk(flags, point);
        return;
    }
    if (!IsPaintable(k)) return;
    if (m_zoomAllowed && AltDown() && IsInPlotArea(rel.x, rel.y, &m_graphs[static_cast<size_t>(k)].m_grafi)) {
        // Drops the x and y zoom together; the stored limits remain but are no longer read.
        m_zoomed = false;
        OnZoomChanged();
    }
    CResizableDlg::OnLButtonDblClk(flags, point);
}
