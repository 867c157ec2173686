/*
 * Runs the program's life around one current CWinApp and its list of document templates. The
 * constructor makes the object current, AfxWinMain initialises it and calls Run, and Run closes
 * the documents and ends in ExitInstance. Opening, saving and closing go through the templates,
 * which the application owns. A quit is kept in shared flags, so it works both before and during
 * the event loop.
 */
#include "platform/ui/WinApp.h"

#include "platform/base/FileDialogs.h"
#include "platform/base/PrintDialogs.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"

#include <QApplication>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
    ON_COMMAND_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;
// A quit asked for before the event loop runs ends Run at once.
bool g_quitPending = false;
int g_quitCode = 0;
// Run's event loop is running (Qt's exit outside it would end the next modal loop at once).
bool g_running = false;

} // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void AfxPostQuitMessage(int exitCode)
{
    // Recorded first, so a quit posted during InitInstance is not lost: Run sees the flag, skips
    // the loop and takes the code from g_quitCode.
    g_quitPending = true;
    g_quitCode = exitCode;
    if (g_running && QCoreApplication::instance()) QCoreApplication::exit(exitCode);
}

int AfxWinMain()
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    // InitInstance is not called when InitApplication fails. Either failure still closes the
    // documents and lets ExitInstance give the exit code.
    if (!app->InitApplication() || !app->InitInstance()) {
        app->CloseAllDocuments(TRUE);
        return app->ExitInstance();
    }
    return app->Run();
}

CWinApp::CWinApp(LPCTSTR appName)
{
    m_appName = appName ? CString(appName) : dv::LoadString(AFX_IDS_APP_TITLE);
    // Points into m_appName's own buffer, so changing m_appName later can leave this pointer
    // stale.
    m_pszAppName = m_appName.c_str();
    g_app = this;
    g_quitPending = false;
    m_previousHooks = dv::SetApplicationHooks(this);
}

CWinApp::~CWinApp()
{
    // Documents are closed through their templates, so this must come before the templates are
    // deleted.
    CloseAllDocuments(TRUE);
    for (CDocTemplate* t : m_templates) delete t;
    m_templates.clear();
    dv::SetApplicationHooks(m_previousHooks);
    // A newer application object may have become current; its pointer is left alone.
    if (g_app == this) g_app = nullptr;
}

int CWinApp::Run()
{
    if (!g_quitPending && QCoreApplication::instance()) {
        g_running = true;
        m_nExitCode = QApplication::exec();
        g_running = false;
    } else {
        // Reached after an early quit or without a Qt application; the loop is not entered.
        m_nExitCode = g_quitCode;
    }
    // Cleared so that a later Run is not ended by this quit.
    g_quitPending = false;
    CloseAllDocuments(TRUE);
    return ExitInstance();
}

void CWinApp::OnFilePrintSetup()
{
    CString printer = dv::CurrentPrinter();
    if (dv::PrintDialogs().SetupPrinter(&printer)) dv::CurrentPrinter() = printer;
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(id)); }

BOOL CWinApp::OnIdle(LONG count)
{
    // The work is done on the first idle pass; FALSE asks for no further pass.
    if (count > 0) return FALSE;
    if (auto* frame = DvDynamicDowncast<CFrameWnd>(m_pMainWnd); frame && frame->m_hWnd) frame->OnIdleUpdateCmdUI();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // The list takes ownership and the destructor deletes each entry, so a template must come from
    // new and be added once.
    if (docTemplate) m_templates.push_back(docTemplate);
}

int CWinApp::GetOpenDocumentCount() const
{
    int n = 0;
    for (CDocTemplate* t : m_templates) n += static_cast<int>(t->GetDocuments().size());
    return n;
}

void CWinApp::OnFileNew()
{
    // The program has one kind of document: New makes one of the first template.
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString path;
    if (!DoPromptFileName(path, AFX_IDS_OPENFILE, TRUE, nullptr)) return;
    OpenDocumentFile(path.c_str());
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, BOOL openFileDialog, CDocTemplate* docTemplate)
{
    dv::FileDialogRequest request;
    request.open = openFileDialog != FALSE;
    request.title = dv::LoadString(titleId);
    // Opening starts with an empty name, while saving suggests the name passed in.
    request.fileName = openFileDialog ? CString() : fileName;
    CString filter;
    for (CDocTemplate* t : m_templates) {
        // A null docTemplate collects the filters of all templates; otherwise the others are
        // passed over.
        if (docTemplate && t != docTemplate) continue;
        filter += t->GetFilter();
    }
    filter += dv::LoadString(AFX_IDS_ALLFILTER) + "|*.*||";
    request.filter = filter;
    CString path;
    // On cancel or an empty path the caller's fileName stays as it was.
    if (!dv::FileDialogs().Run(request, path) || path.IsEmpty()) return FALSE;
    fileName = path;
    return TRUE;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR path)
{
    if (!path || !*path) return nullptr;
    CDocTemplate* best = nullptr;
    // A template that answers noAttempt is not chosen, since a match must be strictly better. For
    // the same reason the template added first wins a tie.
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (CDocTemplate* t : m_templates) {
        CDocument* open = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(path, open);
        if (c == CDocTemplate::yesAlreadyOpen) {
            // Already open: its window comes to the front instead.
            for (CDocumentView* v : open->GetViews()) {
                auto* view = dynamic_cast<CView*>(v);
                if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) {
                    frame->ActivateFrame();
                    break;
                }
            }
            // Returns at once, without asking the remaining templates or touching the recent file
            // list.
            return open;
        }
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
        }
    }
    CDocument* doc = best ? best->OpenDocumentFile(path) : nullptr;
    // A failed open leaves the list unchanged; otherwise the path the document holds is added, not
    // the one passed in.
    if (doc) AddToRecentFileList(doc->GetPathName().c_str());
    return doc;
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first template that refuses, so later ones are not asked.
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* t : m_templates) t->CloseAllDocuments(endSession);
}

void CWinApp::OnAppExit()
{
    // Sends a close message instead of quitting directly, so the main window's own close handling
    // runs.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}
