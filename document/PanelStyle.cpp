/*
 * Puts a common look on a chart and can fill it from a graph set. ApplyPanelStyle writes titles,
 * axes, margins and colours but loads no series, so builders with their own curves call it
 * directly, while CopyFirstGraphOfSet calls it and then loads the curves. Nothing is kept between
 * calls: all results go into the graph passed in.
 */
#include "document/PanelStyle.h"

#include "core/GraphicsSetData.h"
#include "libs/orvand/Grafi.h"
#include "libs/orvand/LoadFunciVectors.h"


namespace {
// Each grey repeats one byte, so COLORREF's blue-green-red order makes no difference: 0x969696 is
// 150, 150, 150.
constexpr COLORREF kMajorGrid = 0x969696;
constexpr COLORREF kMinorGrid = 0xF0F0F0;
constexpr COLORREF kPlotWhite = 0xFFFFFF;
constexpr int kYAxisSize = 300;
} // namespace

void ApplyPanelStyle(CGrafi& graph, const PanelStyle& style, const CString& title, const CString& xTitle,
                     int xLog, const CString& yTitle)
{
    graph.setTitle(title);
    graph.setPaintInClientArea(1);
    graph.SetClientAreaMinSize(style.minWidth, style.minHeight);
    CEje* x = graph.getPtrEjeX();
    x->setTitle(xTitle);
    x->SetLog(xLog);
    x->setSize(style.xAxisSize);
    CEje* y = graph.getPtrEjeY();
    y->setTitle(yTitle);
    y->SetLog(0);
    y->setSize(kYAxisSize);
    graph.setMargPrint(style.printX, style.printY);
    graph.setMargenes(style.top, style.bottom, style.left, style.right);
    graph.setPeriBkColor(panel_style::kPanelFace);
    graph.setBkColor(style.faceBackground ? panel_style::kPanelFace : kPlotWhite);
    graph.setAxesColor(style.axesColor);
    graph.setDivMayorColor(kMajorGrid);
    graph.setDivMenorColor(kMinorGrid);
    graph.setTextGColor(0);
}

void SetFunciName(CFunci* series, const CString& name)
{
    // A null series is ignored.
    if (series) series->setName(name);
}

void CopyFirstGraphOfSet(CGrafi& graph, CGraphicsSetData& set, const PanelStyle& style, const CString& titleSuffix)
{
    // Emptied before the check, so an early return leaves no curves from a previous build.
    graph.ResetContent();
    if (set.getNumGraphics() < 1) return;
    ApplyPanelStyle(graph, style, set.getTitle(0) + titleSuffix, set.getXLabel(0), set.isLogX(0) ? 1 : 0,
                    set.getYLabel(0));
    const int count = set.getNumFunctions(0);
    // Allocated before getPtrFunci hands out series; a graph with zero curves still ends up
    // styled, just without series.
    graph.AllocNumFuncis(count);
    for (int i = 0; i < count; ++i) {
        CFunci* series = graph.getPtrFunci(i);
        LoadFunciVectors(series, *set.getXptr(0, i), *set.getYptr(0, i));
        series->setColor(set.getColor(0, i));
        series->setTipoGraf(set.getTipoGraf(0, i));
        series->setName(set.getName(0, i));
    }
}
