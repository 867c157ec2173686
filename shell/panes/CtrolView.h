#pragma once
// CCtrolView: the Bode magnitude pane of the design window ("ctrolview"). Besides drawing the
// magnitude graph of the active loop it is where the Bode plots are measured: Ctrl shows the
// coordinates at the pointer, Shift follows the chosen curve here, in the phase pane and (as the
// loop gain's point) in the Nyquist pane, a Shift click chooses the curve, and with the manual
// design method a press or a drag moves a pole or zero frequency of the compensator.
#include "shell/panes/ViewPane.h"

#include <vector>

class CPrintInfo;

class CCtrolView : public CViewPane {
    DECLARE_DYNCREATE(CCtrolView)
public:
    // The curves the Shift read-out can follow, by cursor-curve index.
    static constexpr int kCursorCurveCount = 20;

    CCtrolView();
    ~CCtrolView() override;


    // Magnitude (dB) and phase (degrees) of the followed curve at f (Hz); 0 when no curve is
    // followed. The phase is moved by 360 degrees onto the range of its drawn series.
    double GetCursorMagnitude(double f);
    double GetCursorPhase(double f);
    // Whether f lies between 10 to the graph's x bounds and value between its y bounds (bounds
    // included).
    static bool IsInsideGraph(double f, double value, const CGrafi& graph);
    // The shown curve whose magnitude at f is nearest to m (ties keep the lower index) becomes the
    // document's cursor curve; answers it, or -1 (index unchanged) when no curve is shown.
    int SelectNearestCurve(double f, double m);
    // Which of fz1, fz2, fp1, fp2, fi a press at f moves (0..4).
    int FindNearestManualFrequency(double f);
    // The read-out for a mouse message's key state at the pointer.
    void UpdateReadout(UINT flags, CPoint point);

    // Magnitude (dB) and phase (degrees) of curve `index` of the record at f; false (both 0)
    // for an index outside the table or a curve that cannot be evaluated.
    static bool EvaluateCurve(CCtrolDoc& doc, CDocDat& record, int index, double f, double* magnitude,
                              double* phase);
    // Whether curve `index` is shown in the record.
    static bool IsCurveShown(const CDocDat& record, int index);
    // The name of curve `index`'s series in the phase graph.
    static const char* PhaseSeriesName(int index);

    // Index 0-4 of the manual frequency that the current press or drag moves.
    int m_selectedManualFrequency = 0;

    // What an empty design window says, line by line: how to begin a design.
    static const std::vector<CString>& EmptyDesignHint();

protected:
    bool AnswersPrintCommands() const override { return true; }
    // An empty design shows its hint in place of the graph.
    void DrawPane(CDC* memory, const CRect& client) override;
    UINT GetEnhanceCommand() const override;
    UINT GetHelpCommand() const override { return pane_ids::kHelpMagnitude; }
    UINT GetContextMenuId(UINT flags) override;
    CGrafi* GetPaneGraph(CDocDat** record) override;
    CGrafi* GetPrintGraph(CDocDat** record) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnHelpBode();
    afx_msg void OnPrintCommand();
    afx_msg void OnPrintDirectCommand();
    afx_msg void OnPrintPreviewCommand();
    DECLARE_MESSAGE_MAP()

private:
    // The record whose manual frequencies a press moves; null when presses move nothing.
    CDocDat* ManualRecord(CCtrolDoc& doc) const;
    // Frequency at the pointer on the magnitude graph; false without the graph.
    bool FrequencyAt(CPoint point, double* f);
    void MoveManualFrequency(CPoint point, bool press);
    // Hides the crosses of the magnitude and phase graphs and the Nyquist cursor.
    void ClearReadout(CCtrolDoc& doc, CGrafi& magnitude, CGrafi* phase, CPoint point);
};
