#pragma once
// CScodeParSweep: the modal "Source code parametric sweep". The equation text of the design's
// plant or sensor is shown coloured; the user selects one assignment "name = number", and the
// slider then moves that number between a minimum and a maximum: each position rewrites the line,
// tabulates the element from the new text and recalculates the loop.
#include "tools/SourceSweep.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SliderCtrl.h"

class CCtrolDoc;

class CScodeParSweep : public CDialog {
    DECLARE_DYNAMIC(CScodeParSweep)
public:
    enum { IDD = 325 };
    enum {
        IDC_SOURCE = 1826, IDC_PLANT = 1844, IDC_SENSOR = 1845, IDC_ENABLE = 1850, IDC_SLIDER = 1074,
        IDC_SET_VALUE = 1855, IDC_MODIFY_RANGE = 1851, IDC_RESET = 1852, IDC_APPLY_SOURCE = 1856,
        IDC_EDITOR = 1857, IDC_CALCULATE = 1854, IDC_SIZE = 1660, IDC_HELP_BUTTON = 1853,
        IDC_PARAMETER = 1848, IDC_MINIMUM = 1846, IDC_VALUE = 1849, IDC_MAXIMUM = 1847,
    };
    static constexpr UINT_PTR kRecolourTimer = 20;
    static constexpr UINT kRecolourPeriod = 2000; // ms
    static constexpr int kHelpTopic = 108;
    static constexpr int kStripWidth = 200;                       // pixels, the reduced window
    static constexpr int kFullWidth = 552, kFullHeight = 718;     // pixels, the full window
    static constexpr const char* kSelectParameter = "Please, select a parameter, in the window above, and try again.";
    static constexpr const char* kNoParameter =
        "Please, select a parameter in the source code, enable sweeping and try again.";
    static constexpr const char* kBadValue = "Please, set a valid number in Value box and try again.";

    CScodeParSweep() : CDialog(IDD, nullptr) {}

    CCtrolDoc* m_pDoc = nullptr;
    int m_source = 0; // 0 plant, 1 sensor
    CString m_sourceText;
    CString m_initialPlant, m_initialSensor;
    sweep::SourceSplit m_split;
    CString m_name, m_minimumText, m_valueText, m_maximumText;
    double m_minimum = 0, m_value = 0, m_maximum = 0;
    int m_lastPosition = 0;
    bool m_textChanged = false;
    bool m_expanded = true;
    int m_calculate = 0;

    // What the buttons run (the window's handlers call them; tests too).
    void EnableSweep();
    void SliderMoved(int position);
    void SetThisValue();
    void ResetToInitial();
    void ApplySourceCode();
    void ChooseSource(int source);
    void Recalculate();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSourceChange();
    afx_msg void OnEnableSweep() { EnableSweep(); }
    afx_msg void OnSliderCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnSetValue() { SetThisValue(); }
    afx_msg void OnModifyRange();
    afx_msg void OnReset() { ResetToInitial(); }
    afx_msg void OnApplySource() { ApplySourceCode(); }
    afx_msg void OnEditor();
    afx_msg void OnCalculate();
    afx_msg void OnPlant() { ChooseSource(0); }
    afx_msg void OnSensor() { ChooseSource(1); }
    afx_msg void OnSize();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void RebuildSource(const CString& valueText, bool recolour);
    void ClearValueBoxes();
    void ShowSlider(bool show);
    void StartSlider();
    void Recolour();
    CString& InitialText(int source) { return source == 1 ? m_initialSensor : m_initialPlant; }

    CRichEditCtrl m_editor;
    CSliderCtrl m_slider;
};
