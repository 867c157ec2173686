#pragma once
// CToFpgaStep: "Send step amplitude to FPGA". Sends reference steps to the FPGA control board
// with an amplitude from -10 % to +10 % chosen on a vertical slider; it stays open, so that steps
// can be sent one after the other while the user watches the converter.
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

class CToFpgaStep : public CDialog {
    DECLARE_DYNAMIC(CToFpgaStep)
public:
    enum { IDD = 323 };
    enum { IDC_SLIDER = 1074, IDC_PORT = 1840, IDC_AMPLITUDE = 1841, IDC_HELP_BUTTON = 1843 };
    static constexpr int kHelpTopic = 8;

    explicit CToFpgaStep(CWnd* parent = nullptr);

    int m_amplitude = 0; // percent, -10..10 (the top of the slider is +10)
    CString m_port;
    CString m_amplitudeText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Send: the dialog stays open.
    void OnOK() override;
    afx_msg void OnSliderDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    CSliderCtrl m_slider;
};
