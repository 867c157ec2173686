#pragma once
// CCompensatorSCode: the equation editor as the method panel hosts it for a compensator given by
// an equation (in s, or in z). Its sliders tune the constants of the equation live: each change
// compiles the equation, tabulates its response as the loop's compensator, lets the panel
// recalculate the loop and shows the resulting cross frequency, phase margin, gain margin and
// attenuation at the switching frequency.
#include "tools/ui/EquationEditorDlg.h"

class CMethod;

class CCompensatorSCode : public CEquationEditorDlg {
    DECLARE_DYNAMIC(CCompensatorSCode)
public:
    enum { IDD = 332 };
    enum {
        IDC_FC = 1069, IDC_PHM = 1070, IDC_FC_LABEL = 1080, IDC_PHM_LABEL = 1081, IDC_ATT = 1268, IDC_MG = 1269,
        IDC_HELP_BUTTON = 1286, IDC_ATT_LABEL = 1364, IDC_MG_LABEL = 1365,
    };
    static constexpr const char* kNoParameter = "The compensator equation does not have any parameter";
    static constexpr const char* kNotProcessed = "Transfer function couldn't be processed";

    // The owning panel is the parent when it is a method panel; with any other parent the editor
    // checks its equation but hands nothing on.
    explicit CCompensatorSCode(CWnd* parent);

    // Creates the window as a child of the panel; shown when `show` is set. 1, or 0 on failure.
    BOOL CreateInPanel(BOOL show);
    bool Recompile() override;

    CString m_fcText, m_phMText, m_attText, m_mgText;
    CMethod* m_owner = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};
