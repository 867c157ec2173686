#pragma once
// CWinApp: the application object. There is one; its constructor makes it the one AfxGetApp
// answers and puts it on the event path (PreTranslateMessage and OnIdle). AfxWinMain runs
// InitInstance, then Run (the event loop until the main window goes), then ExitInstance.
// It keeps the document templates and opens documents through them: File New, File Open
// (the templates' filters plus "All Files (*.*)"), OpenDocumentFile (a file already open is
// activated, not opened twice) and Exit (57665).
#include "platform/base/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/EventPath.h"

#include <memory>
#include <vector>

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
    virtual int ExitInstance() { return m_nExitCode; }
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

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();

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
