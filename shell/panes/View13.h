#pragma once
// CView13: the top waveform pane ("view13"): up to three stacked graphs of the converter's
// steady-state waveforms (voltages, currents, voltages), or for the PFC design the line
// waveform alone, on which a left click picks the line angle of the operating point.
#include "shell/panes/WaveformPane.h"

class CView13 : public CWaveformPane {
    DECLARE_DYNCREATE(CView13)
public:
    CView13();
    ~CView13() override;

    int GraphCount() const override { return 3; }
    void UpdateReadout(UINT flags, CPoint point) override;
    // The line angle (degrees, 0 to 90) of a line voltage y on a line of peak Vpk; false when no
    // angle can be picked (no line frequency, a peak not above 0).
    static bool OperatingAngle(double y, double Vpk, double lineFrequency, double* angle);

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

private:
    void PickOperatingPoint(CPoint point);
};
