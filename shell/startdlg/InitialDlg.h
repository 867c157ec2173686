#pragma once
// CInitialDlg: the start choices. Each of its twelve picture buttons ends the dialog with IDOK and
// the code of its choice; Close ends it with IDCANCEL and saves the do-not-open box, which stops
// the dialog from opening by itself at start-up (File > Initial dialog still shows it).
#include "platform/ui/Dialog.h"

class CInitialDlg : public CDialog {
    DECLARE_DYNAMIC(CInitialDlg)
public:
    enum { IDD = 254 };
    static constexpr int IDC_CLOSE = 2113;
    static constexpr int IDC_DO_NOT_OPEN = 2112;
    static constexpr int IDC_HELP_BUTTON = 1413;
    static constexpr const char* kStateFileName = "DVLInitial.cfg";

    explicit CInitialDlg(CWnd* parent = nullptr);

    // Loads the do-not-open flag from the state file; true unless it holds 1.
    bool ShouldOpen();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // A choice button and the code it answers.
    struct Choice {
        int buttonId;
        UINT bitmapId;
        int code;
    };
    static const Choice kChoices[12];

    // Where the dialog goes in a work area: centred, by integer division.
    static CPoint CentredIn(const RECT& workArea, const CSize& dialogSize);

    CString m_stateFileName = kStateFileName;
    int m_choice = -1;
    int m_doNotOpen = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDoNotOpen();
    afx_msg void OnHelpButton();
    afx_msg void OnButtonClose();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void CentreOnWorkArea();
};
