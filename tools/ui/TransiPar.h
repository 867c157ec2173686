#pragma once
// CTransiPar: "Transient parameters", how a design's step responses are computed and shown
// (frequency resolution Np, time step ts, shown time tt, automatic or custom). Every change is
// applied at once through the input's apply; the opener decides what Cancel takes back.
#include "loopdesign/TransientSettings.h"

#include "platform/ui/CommonControls.h"
#include "platform/ui/Dialog.h"

class CTransiPar : public CDialog {
    DECLARE_DYNAMIC(CTransiPar)
public:
    enum { IDD = 286 };
    enum {
        IDC_AUTOMATIC = 1519, IDC_CUSTOM = 1520, IDC_POINTS = 1527, IDC_RESOLUTION = 1528, IDC_TIME_STEP = 1529,
        IDC_TIME_STEP_BAR = 1075, IDC_SHOWN_TIME = 1531, IDC_SHOWN_TIME_BAR = 1530, IDC_BANDWIDTH = 1533,
        IDC_FREQUENCY_STEP = 1532, IDC_SHOW_PARAMETERS = 1509, IDC_APPLY = 1067, IDC_HELP_BUTTON = 1286
    };

    CTransiPar(transient_settings::DialogInput& input, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnApply();
    afx_msg void OnAutomatic();
    afx_msg void OnCustom();
    afx_msg void OnHelpButton();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    // Reads the texts and the check box; false when ts or tt is not a number or tt is too long
    // (that one with its message).
    bool Apply();
    // Shows Np, ts and tt with their slider positions.
    void ShowValues();
    void ShowBandwidth();
    void ShowTimeStep(double ts);
    void ShowShownTime(double tt);
    // The sliders are shown and the two edits enabled in custom mode only.
    void ShowMode();
    void LoadFromRecord();
    CSliderCtrl* Slider(int id);

    transient_settings::DialogInput& m_input;
    transient_settings::Settings m_settings;
    double m_shownTime = 0;
    CString m_timeStepText;  // the texts as last written, standing for the exact values
    CString m_shownTimeText;
};
