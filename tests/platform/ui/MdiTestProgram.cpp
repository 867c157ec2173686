// The maps and run-time classes of the test program (MdiTestProgram.h).
#include "tests/platform/ui/MdiTestProgram.h"

namespace mdi {

// Joins the classes to the framework: the run-time class entries let a document template create
// document, view and frames by class, and the maps lead command ids to handlers. ID_TEST_BOTH
// stands in two maps, so the view, asked first, answers before the document.
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_TEST_BOTH, &CTestDoc::OnBoth)
    ON_COMMAND(ID_TEST_DOC, &CTestDoc::OnDoc)
    ON_COMMAND(ID_TEST_TICK, &CTestDoc::OnTick)
    ON_UPDATE_COMMAND_UI(ID_TEST_TICK, &CTestDoc::OnUpdateTick)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_TEST_BOTH, &CTestView::OnBoth)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

} // namespace mdi
