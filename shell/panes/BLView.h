#pragma once
// CBLView: the Bode phase pane ("blview"). Ctrl reads the phase at the pointer; the Shift cross
// is set by the magnitude pane. A Ctrl+Shift sweep with the left button zooms the phase axis onto
// the swept range; a Ctrl+Shift right click removes the zoom.
#include "shell/panes/ViewPane.h"

class CPrintInfo;

class CBLView : public CViewPane {
    DECLARE_DYNCREATE(CBLView)
public:
    CBLView();
    ~CBLView() override;

    void UpdateReadout(UINT flags, CPoint point);

    // Phase values (degrees) of the last Ctrl+Shift sweep.
    double m_zoomStart = 0;
    double m_zoomEnd = 0;
    double m_zoomLower = 0;
    double m_zoomUpper = 0;

    // Points of the Bode graphs rebuilt for a zoom.
    static constexpr int kZoomPoints = 300;

protected:
    UINT GetEnhanceCommand() const override;
    UINT GetHelpCommand() const override { return pane_ids::kHelpPhase; }
    CGrafi* GetPaneGraph(CDocDat** record) override;
    CGrafi* GetPrintGraph(CDocDat** record) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnHelpPhase();
    DECLARE_MESSAGE_MAP()

private:
    // The phase at the pointer, -1 without the phase graph.
    double PhaseAt(CPoint point);
};
