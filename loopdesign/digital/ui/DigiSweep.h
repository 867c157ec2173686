#pragma once
// CDigiSweep: "Digital factors sweep". Sweeps the sampling frequency, the bits number or the
// accumulated delay of the shown loop's compensator with a trackbar between a minimum and a
// maximum, applies every new value at once to the design, and warns when limit cycling can occur.
#include "loopdesign/digital/DigiSweepCalc.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

class CCtrolDoc;
class CDocDat;

class CDigiSweep : public CDialog {
    DECLARE_DYNAMIC(CDigiSweep)
public:
    enum { IDD = 269 };
    enum {
        IDC_SLIDER = 1074, IDC_LOOP = 1434,
        IDC_FACTOR_FS = 1435, IDC_FACTOR_BITS = 1436, IDC_FACTOR_DELAY = 1437,
        IDC_FS = 1439, IDC_FS_MIN = 1440, IDC_FS_MAX = 1441,
        IDC_BITS = 1442, IDC_BITS_MIN = 1443, IDC_BITS_MAX = 1444,
        IDC_DELAY = 1445, IDC_DELAY_MIN = 1446, IDC_DELAY_MAX = 1447,
        IDC_WARNINGS = 1448, IDC_APPLY = 1067, IDC_HELP_BUTTON = 1438,
        // The crossing, margins and stability of the loop as it runs.
        IDC_LOOP_FIGURES = 1449,
    };
    static constexpr int kHelpTopic = 111;
    static constexpr COLORREF kWarningColor = RGB(255, 100, 100);
    static constexpr COLORREF kWhite = RGB(255, 255, 255);

    explicit CDigiSweep(CWnd* parent = nullptr);

    // Writes the texts into the shown loop's record.
    void StoreValues();
    // Recalculates the design with the three current values; `repair` first repairs the ranges
    // and afterwards sets the trackbar up again.
    void ApplyValues(bool repair);
    // The document's active loop becomes the shown one, with its texts.
    void LoadLoopValues();
    void SetupSlider();
    // The warnings and the figures of the loop as it runs, shown.
    void UpdateWarnings();
    // The sampling frequency's value and range as the digital control settings take them; false
    // after the refusal, naming the field, with the focus on it and nothing applied.
    bool SamplingFrequencyPasses();
    // The switching frequency of the shown design (0 without a document).
    double SwitchingFrequency() const;
    // The background of the warnings for their text.
    static COLORREF WarningsBackground(const CString& text);

    CCtrolDoc* m_pDoc = nullptr;
    CDocDat* m_record = nullptr;
    digisweep::Texts m_texts;
    int m_factor = digisweep::kDelay;
    int m_position = 0;
    CString m_warnings;
    CString m_figures;
    CString m_loopText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSliderDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnApply();
    afx_msg void OnFactor();
    afx_msg void OnLoopChanged();
    afx_msg void OnHelpButton();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceInWorkArea();
    // A move of the thumb to `position` begins: the texts read and their ranges mended; false,
    // the thumb put back, when the sampling frequency is refused.
    bool BeginMove(int position);
    // The swept factor's new value shown, the thumb placed on it, and applied to the design.
    void ShowAndApply(double value);
    void PlaceThumb();
    CBrush m_redBrush, m_whiteBrush;
    CSliderCtrl m_slider;
    digisweep::Texts m_saved;
    int m_sliderReady = 0;
    int m_lastPosition = 0;
};
