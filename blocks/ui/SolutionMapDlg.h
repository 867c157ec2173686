#pragma once
// CSolutionMapDlg: the solution map of a loop: phase margin against cross frequency, with the
// regions where no valid design exists shaded and the current design point in red. A left click,
// or a drag with the left button alone, picks a new design point; the classic designs hand it to
// the document, which takes it or refuses it. The classic method panel shows a status line under
// the plot with the warnings of its last calculation.
#include "shell/graphwin/ConverterGraphicsDlg.h"

#include "platform/ui/Brush.h"

#include <vector>

// One shaded band of the map: its bound, the side flag and the colour.
struct SolutionMapShading {
    double bound = 0;
    BYTE side = 0;
    COLORREF colour = 0;
};

class CSolutionMapDlg : public CConverterGraphicsDlg {
    DECLARE_DYNAMIC(CSolutionMapDlg)
public:
    enum { IDD = 355 };
    enum { IDC_STATUS = 1498 };
    // Gap between the plot and the status line, in pixels.
    static constexpr int kStatusGap = 10;

    CSolutionMapDlg();
    ~CSolutionMapDlg() override;

    // Must come before the window is made: without it the status line is hidden and the plot
    // takes the whole window.
    void ShowStatusLine() { m_statusShown = true; }
    bool IsStatusLineShown() const { return m_statusShown; }
    void SetStatusText(const CString& text);
    const CString& GetStatusText() const { return m_statusText; }
    // Replaces the shaded bands; drawn from the next graph fill on.
    void SetShading(const std::vector<SolutionMapShading>& shading) { m_shading = shading; }
    // Moves the plot's point 0 to the stored design point (needs the graphs filled).
    void ShowDesignPoint();

    void SetDesignPoint(double fc, double phM) override
    {
        m_fc = fc;
        m_phM = phM;
    }
    void GetDesignPoint(double& fc, double& phM) const override
    {
        fc = m_fc;
        phM = m_phM;
    }
    // The plot of the last graph fill (not owned); null before.
    CGrafi* GetPlot() const { return m_plot; }
    // The status line's background for the current text.
    COLORREF StatusColour() const;

    // The bottom screen coordinate of the opener's map button (kept for the opener).
    int m_buttonBottom = 0;

    bool MoveControls(int dx, int dy) override;
    void SaveWindowRect() override;
    int GetAreaBottom() override;
    bool LayoutArea(int dx, int dy) override;
    void FillGraphic(CGraphic& graphic, CGraphicsSetData& set, int index) override;

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    // Hands a point under the pointer to the document; stored when it is taken.
    void PickPoint(CPoint point);

    double m_fc = 0;
    double m_phM = 0;
    CGrafi* m_plot = nullptr;
    CString m_statusText;
    bool m_statusShown = false;
    std::vector<SolutionMapShading> m_shading;
    // One brush a status colour, made with the window.
    CBrush m_faceBrush, m_unstableBrush, m_dividerBrush, m_redBrush;
};
