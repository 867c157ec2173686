#pragma once
// The two generic-topology pickers: whether a plant given as an s-domain model (CImportTrafunct)
// or as a txt frequency-response file (CImportTrafunct1) is voltage- or current-mode controlled.
// Both open in voltage mode; OK answers the mode (0 voltage, 1 current).
#include "platform/ui/Dialog.h"

class CImportTrafunct : public CDialog {
    DECLARE_DYNAMIC(CImportTrafunct)
public:
    enum { IDD = 314 };
    static constexpr int IDC_VOLTAGE_MODE = 1746;
    static constexpr int IDC_CURRENT_MODE = 1747;
    static constexpr int IDC_HELP_BUTTON = 1286;

    explicit CImportTrafunct(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    int m_controlMode = 0;

protected:
    CImportTrafunct(UINT templateId, int firstRadio, int helpTopic, CWnd* parent);
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    int m_firstRadio;
    int m_helpTopic;
};

class CImportTrafunct1 : public CImportTrafunct {
    DECLARE_DYNAMIC(CImportTrafunct1)
public:
    enum { IDD = 315 };
    static constexpr int IDC_VOLTAGE_MODE = 1750;
    static constexpr int IDC_CURRENT_MODE = 1751;

    explicit CImportTrafunct1(CWnd* parent = nullptr);
};
