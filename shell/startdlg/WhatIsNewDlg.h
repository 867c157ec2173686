#pragma once
// CWhatIsNewDlg: what this version brings. Like the initial dialog it keeps a do-not-open box in
// a state file; Close saves it and ends the dialog with IDOK. 1921 opens the program's website.
#include "platform/ui/Dialog.h"

class CWhatIsNewDlg : public CDialog {
    DECLARE_DYNAMIC(CWhatIsNewDlg)
public:
    enum { IDD = 331 };
    static constexpr int IDC_CLOSE = 2113;
    static constexpr int IDC_DO_NOT_OPEN = 1522;
    static constexpr int IDC_WEBSITE = 1921;
    static constexpr const char* kStateFileName = "DVLWhatIsNew.cfg";

    explicit CWhatIsNewDlg(CWnd* parent = nullptr);

    // Loads the do-not-open flag from the state file; true unless it holds 1.
    bool ShouldOpen();
    void DoDataExchange(CDataExchange* dx) override;

    // The website: "https://" + the download host + "/"; while no update server is set, the
    // button says so instead of opening anything.
    static CString WebsiteUrl();

    CString m_stateFileName = kStateFileName;
    int m_doNotOpen = 0;

protected:
    afx_msg void OnDoNotOpen();
    afx_msg void OnWebsite();
    afx_msg void OnButtonClose();
    DECLARE_MESSAGE_MAP()
};
