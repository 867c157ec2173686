#pragma once
// CUserModulatorDlg: a plain gain Gmod between an equation compensator's output and the
// controlled quantity, for modulators the ramp model does not describe.
#include "plants/PwmModulatorData.h"
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

class CUserModulatorDlg : public CDialog {
    DECLARE_DYNAMIC(CUserModulatorDlg)
public:
    enum { IDD = 335 };
    enum { IDC_GMOD = 1971, IDC_HELP_BUTTON = 1972 };
    static constexpr int kHelpTopic = 90;
    // A block Gmod between the regulator output and the controlled quantity.
    static constexpr int kPicture = 336;

    explicit CUserModulatorDlg(CWnd* parent = nullptr);

    // The record's defaults without a plant: Gmod 1.
    void SetDefaults();

    PwmModulatorData m_data; // only Gmod is used
    CString m_gmodText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
