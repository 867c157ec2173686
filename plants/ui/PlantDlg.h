#pragma once
// CPlantDlg: the circuit parameters of a predefined plant, with the steady-state operating point
// that follows from them, its topology picture, and buttons that recompute the plant and show its
// Bode and waveform graphs in the design document's windows. The input rows come from the
// generic parameter dialog; Cancel restores the plant as it was when the dialog opened.
#include "shell/dialogkit/InputDialog.h"

#include <memory>
#include <vector>

class CBmpPixs;
class CCtrolDoc;
class CDC;
class CPlant;

// Copies a picture of the picture library to (x, y) at its own size, framed by a 1-pixel black
// line; an empty picture draws nothing.
void DrawFramedPicture(CDC& dc, const CBmpPixs* pixels, int x, int y);
// Draws a picture of the picture library at its own size, or scaled down, its proportions kept,
// where `area` less `margin` on every side is smaller, and frames it with a 1-pixel black line
// `margin` pixels out on white, from the area's top left corner. Answers the frame drawn (empty for
// an empty picture, which draws nothing).
CRect DrawPictureInFrame(CDC& dc, const CBmpPixs* pixels, const CRect& area, int margin);

class CPlantDlg : public CInputDialog {
    DECLARE_DYNAMIC(CPlantDlg)
public:
    enum { IDD = 338 };
    enum {
        IDC_SET_DEFAULTS = 1152,
        IDC_CALCULATE = 1823,
        IDC_WAVEFORMS = 1660,
        IDC_TRANSFER = 1661,
        IDC_HELP_BUTTON = 9,
        IDC_OUTPUT_TITLE = 2032,
        IDC_FIRST_OUTPUT_LABEL = 2004,
        IDC_FIRST_OUTPUT_VALUE = 2005,
    };
    static constexpr int kOutputRows = 12;
    // Points of the plant's Bode graphs in the document's transfer-function set.
    static constexpr int kBodePoints = 300;

    // The plant (null allowed) is edited in place. The document receives the graphs of
    // Calculate, Waveforms and Transfer func.; without one those buttons only apply the values.
    explicit CPlantDlg(CPlant* plant, CCtrolDoc* doc = nullptr, CWnd* parent = nullptr);
    ~CPlantDlg() override;

    // The plant element is still empty: start from its defaults and let Cancel restore nothing.
    bool m_newPlant = false;
    int m_pictureSubCode = 0;

    // Reads, checks and writes the inputs into the plant and shows the operating point; false
    // (after its message, focus on the offending control) when something is refused.
    bool Apply();
    const std::vector<CString>& ValueTexts() const { return m_outputTexts; }

    afx_msg void OnSetDefaultsButton();
    afx_msg void OnCalculate();
    afx_msg void OnWaveforms();
    afx_msg void OnTransferFunctions();
    afx_msg void OnPlantHelp();

    bool MoveControls(int dx, int dy) override;
    int GetAreaRight() override;
    int GetAreaBottom() override;
    int GetMinWidth() override;
    int GetMinHeight() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void RefuseCalculation(const std::pair<int, int>& result);
    void ShowOperatingPoint();
    void FillBode();
    void FillWaveforms();
    int VisibleOutputRows() const;

    CPlant* m_plant;
    CCtrolDoc* m_doc;
    std::unique_ptr<CPlant> m_backup;
    std::vector<int> m_labelIds;
    std::vector<CString> m_outputTexts;
    std::vector<int> m_valueIds;
};
