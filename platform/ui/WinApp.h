#pragma once
// CWinApp: the application object. There is one; its constructor makes it the one AfxGetApp
// answers and puts it on the event path (PreTranslateMessage and OnIdle). AfxWinMain runs
// InitInstance, then Run (the event loop until the main window goes), then ExitInstance.
// It keeps the document templates and opens documents through them: File New, File Open
// (the templates' filters plus "All Files (*.*)"), OpenDocumentFile (a file already open is
// activated, not opened twice) and Exit (57665).
#include "platform/base/RecentFileList.h"
#include "platform/base/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/EventPath.h"

#include <memory>
#include <vector>

class CCmdUI;
class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget, public dv::ApplicationHooks {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitApplication() { return TRUE; }
    // Sets the program up (templates, main window); FALSE ends it at once.
    virtual BOOL InitInstance() { return TRUE; }
    // The event loop, until the main window is destroyed; answers ExitInstance's code.
    virtual int Run();
    // Writes the recent-file list back to the profile; answers the exit code.
    virtual int ExitInstance();
    // Idle time: at count 0 the main frame's menus, bars and title are brought up to date.
    BOOL OnIdle(LONG count) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Templates: the application owns them.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    int GetOpenDocumentCount() const;

    // Opens path with the template that suits it best; a file already open only has its window
    // activated. Null when it could not be opened (the user was told why).
    virtual CDocument* OpenDocumentFile(LPCTSTR path);
    // The open dialog over all templates' filters and "All Files (*.*)"; FALSE on Cancel.
    BOOL DoPromptFileName(CString& fileName, UINT titleId, BOOL openFileDialog, CDocTemplate* docTemplate);
    // Asks every modified document whether to save it; FALSE when the user cancels.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    // The program's name (the application title string when none was given).
    LPCTSTR m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr;
    int m_nExitCode = 0;
    // How InitInstance shows the main window; a print run from the command line hides it.
    int m_nCmdShow = SW_SHOWNORMAL;
    // The command line being carried out while ProcessShellCommand prints (null otherwise): the
    // direct print takes its printer from it.
    CCommandLineInfo* m_pCmdInfo = nullptr;

    // The profile (WinAppProfile.cpp): values under HKEY_CURRENT_USER\Software\<company>\<this
    // program's name>\<section> in the settings store.
    void SetRegistryKey(LPCTSTR company);
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    // The buffer is made with new[]; the caller deletes it with delete[].
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes);
    // Reads the recent-file list of `maxRecent` entries (at most 16; 0: none) from the profile.
    void LoadStdProfileSettings(UINT maxRecent = 4);
    // Puts a file just opened or saved first in the recent-file list.
    virtual void AddToRecentFileList(LPCTSTR path);
    // Reads the program's arguments (dv::SetProgramArguments) into `info`.
    void ParseCommandLine(CCommandLineInfo& info);
    // New, open, print or nothing as `info` says; FALSE when the program should end (a print run,
    // or a document that could not be made or opened). A print run opens the file, prints its
    // active view without asking anything (its message boxes go to standard error with their
    // default answer) and leaves m_nExitCode 0 when the document was written, 1 when not.
    virtual BOOL ProcessShellCommand(CCommandLineInfo& info);
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

    // The icon of that id (::LoadIcon of the program's own resources); null when there is none.
    HICON LoadIcon(UINT id) const;

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    // Printer setup (57606): the printer dialog chooses the printer later prints go to (a
    // ".pdf" name: that PDF file); Cancel keeps the one before.
    afx_msg void OnFilePrintSetup();
    // A recent-file command (57616 ...): opens that file; one that cannot be opened leaves the list.
    afx_msg BOOL OnOpenRecentFile(UINT id);
    // Puts the recent files into the menu in place of its first recent-file item.
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* item);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_appName;
    std::vector<CDocTemplate*> m_templates;
    dv::ApplicationHooks* m_previousHooks = nullptr;
};

// The application object (null before it is made).
CWinApp* AfxGetApp();
// The application's main window (null when there is none).
CWnd* AfxGetMainWnd();
// InitApplication, InitInstance, Run, ExitInstance: what a program's main() calls after it has
// started the Qt side (dv::UiApplication).
int AfxWinMain();
// Ends the event loop with the code (as the main window going does, with 0).
void AfxPostQuitMessage(int exitCode);
