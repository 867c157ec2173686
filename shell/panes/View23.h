#pragma once
// CView23: the bottom waveform pane ("view23"): up to two stacked graphs of the design's extra
// waveforms (the compensator's design waveforms, or the sampling and timing of a digital one).
#include "shell/panes/WaveformPane.h"

class CView23 : public CWaveformPane {
    DECLARE_DYNCREATE(CView23)
public:
    CView23();
    ~CView23() override;

    int GraphCount() const override { return 2; }
    void UpdateReadout(UINT flags, CPoint point) override;

protected:
    int RecordGraphIndex(int k) const override;
    std::vector<int> CurveIds(CPlant& plant, int k) const override;
    double CurveValue(CPlant& plant, int id, double t) override;
    int NearestCurve(CPlant& plant, const std::vector<int>& ids, double t, double y) override;
    const char* ValueUnit(int k) const override;
    UINT GetEnhanceCommand() const override;
    UINT GetContextMenuId(UINT flags) override;
    void DrawGraphs(CDC* dc, const CRect& client) override;

    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
