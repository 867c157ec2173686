#pragma once
// CWaveformPane: what the two waveform panes of the design window's right column share. Each
// stacks time graphs of the outer design record that share one time axis; Ctrl reads time and
// value at the pointer, Shift follows the document's cursor curve in the graph under the
// pointer, and a Shift click chooses that curve. The top pane (CView13) shows the converter's
// waveforms, the bottom one (CView23) the design's extra waveforms.
#include "shell/panes/ViewPane.h"

#include <vector>

class CPlant;

class CWaveformPane : public CViewPane {
    DECLARE_DYNAMIC(CWaveformPane)
public:
    // Index of the graph under the pointer, -1 for none.
    int HitGraph(CPoint point);
    // The followed curve's value in graph `graph` at time t; false (nothing to follow) when the
    // design type has no waveforms or the plant lists no curves for that graph.
    bool GetCursorValue(int graph, double t, double* value);
    // Whether (t, value) lies within the graph's bounds (linear time axis; bounds included).
    static bool IsInsideGraph(double t, double value, const CGrafi& graph);
    // The curve of graph `graph` nearest to (t, y) becomes the document's cursor curve; false
    // when the graph's plant lists no curves.
    bool SelectNearestCurve(int graph, double t, double y);

    // Graph k of this pane (null outside the pane's graphs or without a document).
    CGrafi* GetGraph(int k);
    // How many graphs the pane stacks.
    virtual int GraphCount() const = 0;

protected:
    // The design-record graph index of the pane's graph k.
    virtual int RecordGraphIndex(int k) const = 0;
    // The curve ids that the plant lists for the pane's graph k.
    virtual std::vector<int> CurveIds(CPlant& plant, int k) const = 0;
    // The value of curve `id` at time t, and the curve nearest to (t, y) among `ids`.
    virtual double CurveValue(CPlant& plant, int id, double t) = 0;
    virtual int NearestCurve(CPlant& plant, const std::vector<int>& ids, double t, double y) = 0;
    // The unit of graph k's values.
    virtual const char* ValueUnit(int k) const = 0;

    // The texts of a cross: time with " sec"/"sec" and value with the graph's unit.
    CString TimeText(double t) const;
    CString ValueText(int k, double v) const;
    // The read-out at the pointer over graph k; answers whether a cross is shown.
    bool ShowReadoutOver(int k, UINT flags, CPoint point);
    // Design types with waveforms: single loop, DC-DC and PFC double loop, peak current mode.
    bool HasWaveformDesign() const;

    // Draws into printer contexts straight, with the client size, without the paper layout.
    void PrintPane(CDC* printer) override;
    void DrawPane(CDC* memory, const CRect& client) override;
    virtual void DrawGraphs(CDC* dc, const CRect& client) = 0;
    // Lays the pane's graphs out for the client area when `stacked` graphs share it, the decider's
    // paint mode and sizes deciding for all: each graph keeps at least its minimum size, and a
    // pane too small for that scrolls over the whole stack. Answers the area the graphs are
    // drawn in (from the origin, at least the client area).
    CRect LayOutStack(const CGrafi& decider, const CRect& client, int stacked);
    // Draws graph k with the client size, the printing flag and the outer record's drawing values.
    void DrawGraph(CDC* dc, int k, const CRect& client, int mode);

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    virtual void UpdateReadout(UINT flags, CPoint point) = 0;
    // The Shift click's pick over the graph under the pointer, then the Shift read-out.
    void PickCurve(UINT flags, CPoint point);
};
