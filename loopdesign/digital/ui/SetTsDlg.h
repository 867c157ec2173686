#pragma once
// CSetTsDlg: "Define the sampling period." Asks for the sampling period of an equation written
// in z that names none.
#include "platform/ui/Dialog.h"

class CSetTsDlg : public CDialog {
    DECLARE_DYNAMIC(CSetTsDlg)
public:
    enum { IDD = 336 };
    enum { IDC_TS = 1974, IDC_PROMPT = 1978 };
    static constexpr const char* kBadFormat = "Ts value format is not correct.";

    explicit CSetTsDlg(CWnd* parent = nullptr);

    CString m_TsText;
    CString m_prompt;
    double m_Ts = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()
};
