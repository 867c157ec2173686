#pragma once
// CGlobExport: "Export (global)", the files of the active design written in one go under one path
// prefix: loop data, transients, loop functions and additional functions, each file with its box.
// The boxes are remembered in a small settings file; what they mean and what OK writes is plain
// code (export/GlobalExportTexts.h).
#include "export/GlobalExportTexts.h"
#include "platform/ui/Dialog.h"

class CCtrolDoc;

class CGlobExport : public CDialog {
    DECLARE_DYNAMIC(CGlobExport)
public:
    enum { IDD = 288 };
    enum {
        IDC_INNER_LOOP_DATA = 1522, IDC_OUTER_LOOP_DATA = 1523, IDC_REF_STEP = 1524, IDC_IO_STEP = 1525,
        IDC_VIN_STEP = 1526, IDC_G = 1536, IDC_K = 1537, IDC_A = 1538, IDC_KR = 1539, IDC_R = 1540, IDC_T = 1541,
        IDC_CL = 1542, IDC_OUTER_TF = 1544, IDC_INNER_TF = 1545,
        IDC_CHECK_LOOP_FUNCTIONS = 1286, IDC_UNCHECK_LOOP_FUNCTIONS = 1543,
        IDC_CHECK_ADDITIONAL = 1555, IDC_UNCHECK_ADDITIONAL = 1556, IDC_HELP_BUTTON = 1557,
    };
    static constexpr int kHelpTopic = 91;

    explicit CGlobExport(CWnd* parent = nullptr);

    // Set by the opener before DoModal.
    CCtrolDoc* m_pDoc = nullptr;
    // Where the boxes are remembered (the per-user settings file unless the opener says otherwise).
    CString m_settingsPath;
    GlobalExportChecks m_checks;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnOuterFunctions();
    afx_msg void OnCheckLoopFunctions();
    afx_msg void OnUncheckLoopFunctions();
    afx_msg void OnCheckAdditional();
    afx_msg void OnUncheckAdditional();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateLoopFunctionBoxes();
    // Reads the boxes, sets the group's states to `state`, writes them back.
    void SetStates(bool additional, int state);
};
