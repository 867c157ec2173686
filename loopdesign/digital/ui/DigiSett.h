#pragma once
// CDigiSett: "Digital control settings". Switches the digital version of the compensators on or
// off and sets, per loop, the sampling frequency, the bits number and the accumulated delay.
// Single-loop designs show the first group only.
#include "platform/ui/Dialog.h"

class CDigiSett : public CDialog {
    DECLARE_DYNAMIC(CDigiSett)
public:
    enum { IDD = 266 };
    enum {
        IDC_CALCULATE = 1425, IDC_FIRST_GROUP = 1426,
        IDC_FS = 1427, IDC_BITS = 1428, IDC_DELAY = 1429,
        IDC_INNER_FS = 1430, IDC_INNER_BITS = 1431, IDC_INNER_DELAY = 1432,
        IDC_HELP_BUTTON = 1286,
    };
    static constexpr int kHelpTopic = 110;

    explicit CDigiSett(CWnd* parent = nullptr);

    int m_calculate = 0;
    CString m_delay, m_innerDelay, m_fs, m_innerFs;
    int m_bits = 0, m_innerBits = 0;
    double m_fsw = 0;
    int m_designType = 1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    bool HasInnerLoop() const;
    bool m_narrowed = false;
};
