#pragma once
// CToFpga: "Export to FPGA". Sends a single-loop digital design's compensator coefficients to
// an FPGA control board on a serial port, or starts one of five test excitations on it (a
// reference step, a single step or a pulse train of the input voltage or of the output current),
// or stops its control. The excitation's fields show next to a sketch of the waveform they set.
#include "export/FpgaLink.h"

#include "platform/ui/Dialog.h"

class CToFpga : public CDialog {
    DECLARE_DYNAMIC(CToFpga)
public:
    enum { IDD = 322 };
    enum {
        IDC_COEFFICIENTS = 1837,
        IDC_PORT = 1838,
        IDC_HELP_BUTTON = 1839,
        IDC_SEND_COEFFICIENTS = 1925, // the radio group 1925..1930, in the order of fpga::Excitation
        IDC_SEND_REFERENCE_STEP = 1926,
        IDC_SEND_INPUT_STEP = 1927,
        IDC_SEND_INPUT_PULSES = 1928,
        IDC_SEND_OUTPUT_STEP = 1929,
        IDC_SEND_OUTPUT_PULSES = 1930,
        IDC_STEP_VALUE = 1932,
        IDC_DUTY = 1933,
        IDC_PERIOD = 1934,
        IDC_PULSES = 1935,
        IDC_PULSES_LABEL = 1936,
        IDC_PERIOD_LABEL = 1937,
        IDC_DUTY_LABEL = 1938,
        IDC_STEP_LABEL = 1939,
        IDC_STOP_CONTROL = 1941,
    };
    static constexpr int kHelpTopic = 96;

    explicit CToFpga(CWnd* parent = nullptr);

    // ShowParameterFields modes: enable or disable, show or hide.
    enum { kEnable = 0, kShow = 1 };
    // The coefficient box, the four fields and their labels together.
    void ShowParameterFields(int mode, bool flag);
    // Fills the coefficient box.
    void ShowCoefficients();
    // The frame of the chosen excitation from the members, or empty after a refusal's message.
    CString MakeFrame();

    // Filled by the opener.
    fpga::Compensator m_compensator;
    CString m_port;
    // The dialog's state.
    int m_excitation = fpga::kSendCoefficients;
    fpga::Fields m_fields;
    double m_duty = 0.5; // the pulse trains' sketch

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnExcitation(UINT id);
    afx_msg void OnDutyChanged();
    afx_msg void OnStopControl();
    afx_msg void OnHelpButton();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
