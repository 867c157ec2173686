#pragma once
// CDigitalCompData: the "Digital compensator" dialog. The ADC (range, bits, sampling), the
// coefficient format and the DPWM (type, counter steps, synchronisation) of a digital
// compensator, with a timing diagram of the DPWM counter, the sampling instants and the duty
// update. What it computes and checks is CDigitalCompCalc's; this is the window around it.
#include "libs/orvand/Grafi.h"
#include "loopdesign/digital/DigitalCompCalc.h"
#include "platform/ui/Dialog.h"

class CDigitalCompData : public CDialog, public CDigitalCompCalc {
    DECLARE_DYNAMIC(CDigitalCompData)
public:
    enum { IDD = 316 };
    enum {
        IDC_VMIN = 1768, IDC_VMAX = 1769, IDC_NBITS = 1770, IDC_FSAMP = 1427,
        IDC_VREF_DIGITAL = 1771, IDC_VREF_DIGITAL_LABEL = 1975,
        IDC_DUTY = 1977, IDC_DUTY_LABEL = 1976,
        IDC_VREF = 1702, IDC_VREF_LABEL = 1701,
        IDC_FLOATING = 1772, IDC_QXY = 1773,
        IDC_X = 1774, IDC_Y = 1775, IDC_X_LABEL = 1783, IDC_Y_LABEL = 1784,
        IDC_DPWM_TYPE = 1162,
        IDC_NSTEPS = 1776, IDC_NSTEPS_LABEL = 1779,
        IDC_TSYNC = 1777, IDC_TSYNC_LABEL = 1780,
        IDC_GMOD = 1778, IDC_GMOD_LABEL = 1781,
        IDC_TDELAY = 1654, IDC_TDELAY_LABEL = 1782,
        IDC_UPDATE = 1785, IDC_SET_DEFAULTS = 1786, IDC_HELP_BUTTON = 1660,
    };
    static constexpr int kHelpTopic = 109;

    explicit CDigitalCompData(CWnd* parent = nullptr);

    // The combo's selection (-1 none).
    int SelectedType() const;
    // Runs the checks on what the controls hold; false (after the message box) on a refusal.
    bool ValidateControls();

    CGrafi m_grafi;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPaint();
    afx_msg void OnUpdate();
    afx_msg void OnSetDefaults();
    afx_msg void OnDpwmTypeChanged();
    afx_msg void OnFormatChanged();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDpwmFields();
    void ShowFormatFields();
    void Show(int id, bool shown);
    void DrawTimingDiagram();
    void DrawPicture(CDC& dc);
    void FreeSamples();
};
