#pragma once
// CRgExWay: "Exporting options" of the simulator export: how the regulator goes to the
// simulator (components, s-domain or z-domain coefficients, C code) and whether the simulator
// takes the power stage and sensors and the initial conditions, and whether each file is shown
// before it is written. What the design offers is decided by ExportOptions.
#include "document/ExportOptions.h"
#include "platform/ui/Dialog.h"

class CRgExWay : public CDialog {
    DECLARE_DYNAMIC(CRgExWay)
public:
    enum { IDD = 265 };
    enum {
        IDC_COMPONENTS = 1191, IDC_SDOMAIN = 1422, IDC_ZDOMAIN = 1423, IDC_CCODE = 1424,
        IDC_GET_POWER_STAGE = 1560, IDC_GET_INITIAL_CONDITIONS = 1561, IDC_SHOW_FILES = 1924,
        IDC_HELP_BUTTON = 1286,
    };
    static constexpr int kHelpTopic = 95;

    explicit CRgExWay(CWnd* parent = nullptr);

    // Filled by the caller before the dialog runs; the answers after OK.
    ExportOptions m_options;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
