#pragma once
// CGraphicsDlg: the base of every floating graph window. It owns a graph set, turns each shown
// graph of the set into a graph object, stacks the graphs in equal horizontal slots of the
// drawing area, paints them flicker-free through an off-screen bitmap, and gives every graph a
// cursor read-out and an optional Alt-drag zoom.
//
// Derived windows fill the set (m_set) and call RefreshGraphs or UpdateGraphics; they may change
// the margins and the option flags in their constructors and add lines in FillGraphic.
//
// Mouse gestures, compared on the exact key state of the mouse message:
//   Shift + move   read-out snapped to the nearest sample, a cross at that x in every graph
//   Ctrl + move    free read-out at the pointer in the graph under it
//   Shift + click  the read-out follows the curve nearest to the pointer
//   Alt + drag     zoom rectangle (when zoom is allowed); Alt + right click releases the y zoom,
//                  Alt + double click the whole zoom
//   right click    OnGraphRightClick (without Alt, or when zoom is not allowed)
#include "core/GraphicsSetData.h"
#include "libs/orvand/Grafi.h"
#include "shell/dialogkit/ResizableDlg.h"

#include <vector>

// One shown graph of a graph window.
class CGraphic {
public:
    virtual ~CGraphic() = default;

    CGrafi m_grafi;
    CString m_xUnits;
    bool m_logX = false;
    CString m_yUnits;
    // How many curves at the end of the graph's curve list the snapped read-out ignores.
    int m_excluded = 0;
};

class CGraphicsDlg : public CResizableDlg {
    DECLARE_DYNAMIC(CGraphicsDlg)
public:
    explicit CGraphicsDlg(UINT templateId);
    ~CGraphicsDlg() override;

    // Rebuilds the graphs from the set, lays them out and repaints with the next paint cycle.
    void UpdateGraphics();
    // Rebuilds, lays out and repaints now. Openers call it after replacing the set.
    virtual void RefreshGraphs();
    void RedrawNow();
    // Fills one graph object from graph `index` of the set. Overrides call this first.
    virtual void FillGraphic(CGraphic& graphic, CGraphicsSetData& set, int index);
    virtual void OnZoomChanged();
    // A right click on a graph (client coordinates) that is not a zoom gesture.
    virtual void OnGraphRightClick(int x, int y);
    virtual void DrawGraphic(CGraphic& graphic, CDC* dc, int width, int height);

    // Whether a slot-relative point lies in the graph's plot area (edges included).
    bool IsInPlotArea(int x, int y, CGrafi* grafi);

    // The value texts of the read-outs: the number with its prefix, a blank when it ends in a
    // digit, then the unit.
    static CString ValueText(double value, const CString& units);

    int GetShownCount() const { return m_shownCount; }
    const std::vector<CGraphic>& GetGraphs() const { return m_graphs; }
    // The slot height of the last layout (0 when nothing can be laid out).
    int GetSlotHeight() const { return m_slotHeight; }
    bool IsZoomed() const { return m_zoomed; }
    // Forgets the zoom; the next build spans the whole range again.
    void ZoomOff() { m_zoomed = false; }
    bool IsDragging() const { return m_dragging; }
    int GetZoomGraph() const { return m_zoomGraph; }
    void GetZoomX(double* min, double* max) const { *min = m_zoomXMin, *max = m_zoomXMax; }
    void GetZoomY(double* min, double* max) const { *min = m_zoomYMin, *max = m_zoomYMax; }
    int GetReadoutCurve() const { return m_readoutCurve; }

    // Options, set by derived windows or the opener.
    bool m_readoutEnabled = true;
    bool m_zoomAllowed = false;
    bool m_titleFromNames = false;
    bool m_colouredYLegend = true;

    // Margins of every graph, in pixels.
    int m_marginTop = 25;
    int m_marginBottom = 35;
    int m_marginLeft = 70;
    int m_marginRight = 10;

    // The graphs the window shows. The window reads it; derived windows may change visibility
    // and styles.
    CGraphicsSetData m_set;

    // Handlers, callable by derived windows' own handlers.
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void InitLayout() override;
    bool LayoutArea(int dx, int dy) override;

    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void BuildGraphics();
    void ComputeAxes();
    // The shown graph under a client point and the point relative to that graph's slot.
    bool HitTestGraph(CPoint point, int* graph, CPoint* slotPoint);
    double GetXValue(CGraphic& graphic, int x);
    bool IsInsideLimits(double x, double y, CGraphic& graphic);
    // Index of the sample of the first curve of the first graph nearest to x, or -1.
    int FindNearestSample(double x);
    void ShowReadout(UINT keys, CPoint slotPoint, int graph);
    // Sets label `which` (0 or 1) of the graph and invalidates the drawing area.
    void SetReadout(CGraphic& graphic, int which, bool shown, int x, int y, const CString& text1,
                    const CString& text2);
    void FillArea(CDC* dc, const RECT& rect, COLORREF colour);
    void RescaleGraphs();

    // True when the last layout left room for the graphs: something shown, slots at least a
    // pixel high and plot areas inside the margins.
    bool CanDraw() const { return m_canDraw; }

private:
    bool IsPaintable(int graph) const;
    void HideAllReadouts();
    // The y value of sample i of the read-out curve of a graph (its curve 0 when the graph has
    // fewer curves).
    double ReadoutValue(CGraphic& graphic, int sample) const;
    static bool AltDown();

    bool m_zoomed = false;
    bool m_dragging = false;
    int m_zoomGraph = -1;
    double m_zoomXMin = 0, m_zoomXMax = 0;
    double m_zoomYMin = 0, m_zoomYMax = 0;
    RECT m_zoomRect{};
    CPoint m_zoomStart;
    int m_shownCount = 0;
    std::vector<CGraphic> m_graphs;
    int m_readoutCurve = 0;
    int m_slotHeight = 0;
    bool m_canDraw = false;
};
