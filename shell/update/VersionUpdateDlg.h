#pragma once
// CVersionUpdateDlg: the update check and its "Version Update" dialog. The check reads a small
// version file ("<major>.<minor>.<patch>;<package name>") from the download site over HTTPS and
// compares it with the installed version (the manual check) or with the reference version of the
// state file (the automatic check, once a calendar day). Skip remembers the choice; Update ends
// the dialog with IDOK and the caller opens the download page in the browser: nothing the server
// sends is downloaded or run by the program.
//
// State file "DVLVerUpdate.cfg" in the per-user configuration folder, archive encodings:
//   int32 do-not-notify flag, string reference version, string check date ("%m%d%Y")
#include "platform/ui/Dialog.h"

class CVersionUpdateDlg : public CDialog {
    DECLARE_DYNAMIC(CVersionUpdateDlg)
public:
    enum { IDD = 405 };
    static constexpr int IDC_WARNING_ICON = 1498;
    static constexpr int IDC_NEW_VERSION = 2085;
    static constexpr int IDC_INSTALLED_VERSION = 2086;
    static constexpr int IDC_DO_NOT_NOTIFY = 2084;
    static constexpr int IDC_HINT = 2083;
    static constexpr int IDC_UPDATE_TEXT = 2110;
    static constexpr int IDC_UPDATE = 2089;
    static constexpr int IDC_SKIP = 2091;
    static constexpr const char* kStateFileName = "DVLVerUpdate.cfg";
    static constexpr size_t kMaxVersionFileBytes = 511;

    explicit CVersionUpdateDlg(CWnd* parent = nullptr);

    // The state file: false when it is missing, short or damaged (such a file counts as missing,
    // and the members are then written as a new one).
    bool ReadState(int& flag, CString& referenceVersion, CString& checkDate);
    void WriteState(int flag, const CString& referenceVersion, const CString& checkDate);

    // Fetches the version file into the new-version and package members; on failure the members
    // stay as they were and m_message says why.
    bool CheckForUpdates();
    // Whether candidate is newer than current; sets m_majorOrMinor (true when the major or minor
    // number is the newer one). Missing or non-numeric fields count 0, huge ones saturate.
    bool IsNewerVersion(const CString& current, const CString& candidate);
    // Once a day at start-up; true when the dialog must be shown. Silent on failure, and skipped
    // (state file untouched) while no update server is set.
    bool AutoCheck();
    // The manual check; true when a newer version than the installed one exists, else m_message
    // says why not (with no update server set: that none is, and how to set one).
    bool CheckNow();

    // Today in the state file's form, "%m%d%Y", from the clock service.
    static CString Today();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString m_stateFileName = kStateFileName;
    int m_doNotNotify = 0;
    CString m_referenceVersion;
    CString m_checkDate;
    CString m_newVersion;
    CString m_installerName;
    CString m_message;
    bool m_majorOrMinor = false;
    // How long the server may take to answer.
    int m_timeoutMs = 10000;

protected:
    afx_msg void OnSkip();
    afx_msg void OnUpdate();
    afx_msg void OnDoNotNotify();
    DECLARE_MESSAGE_MAP()
};
