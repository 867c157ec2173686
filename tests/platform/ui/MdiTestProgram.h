#pragma once
// A small program with several document windows, for the application-framework tests and the
// start-up benchmark: a document with a message map and a number it saves, a view that draws
// its document's title, a child frame, a main frame with a toolbar and a status bar, menus, keys
// and the application object.
// Include it in one source file of an executable.
#include "platform/base/Archive.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "tests/TestOutput.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace mdi {

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_CONTROLTYPE = 129;
inline constexpr UINT ID_TEST_BOTH = 32771; // mapped by the view and the document
inline constexpr UINT ID_TEST_DOC = 32772;  // mapped by the document only
inline constexpr UINT ID_TEST_TICK = 32773; // the document ticks it (update handler)
inline constexpr UINT ID_TEST_NONE = 32774; // mapped by nobody

using namespace dv::rc;

inline const dv::MenuTemplate kMainMenu = {
    IDR_MAINFRAME,
    {POPUP("&File", {MENUITEM("&New\tCtrl+N", ID_FILE_NEW), MENUITEM("&Open...\tCtrl+O", ID_FILE_OPEN), SEPARATOR(),
                     MENUITEM("E&xit", ID_APP_EXIT)}),
     POPUP("&Help", {MENUITEM("&About", ID_APP_ABOUT)})}};
inline const dv::MenuTemplate kControlMenu = {
    IDR_CONTROLTYPE,
    {POPUP("&File", {MENUITEM("&New\tCtrl+N", ID_FILE_NEW), MENUITEM("&Open...\tCtrl+O", ID_FILE_OPEN),
                     MENUITEM("&Close", ID_FILE_CLOSE), MENUITEM("&Save", ID_FILE_SAVE),
                     MENUITEM("Save &As...", ID_FILE_SAVE_AS), SEPARATOR(), MENUITEM("E&xit", ID_APP_EXIT)}),
     POPUP("&Test", {MENUITEM("&Both", ID_TEST_BOTH), MENUITEM("&Document", ID_TEST_DOC),
                     MENUITEM("&Tick", ID_TEST_TICK), MENUITEM("&Nobody", ID_TEST_NONE)}),
     POPUP("&Window", {MENUITEM("&New window", ID_WINDOW_NEW), MENUITEM("&Cascade", ID_WINDOW_CASCADE),
                       MENUITEM("&Tile", ID_WINDOW_TILE_HORZ)})}};
inline const dv::MenuTemplateRegistrar kRegisterMainMenu(kMainMenu);
inline const dv::MenuTemplateRegistrar kRegisterControlMenu(kControlMenu);

inline const dv::StringResource kStrings[] = {
    {IDR_MAINFRAME, "MDI Test"},
    {IDR_CONTROLTYPE, "\nControl\nControl\nControl files (*.tro)\n.tro\nMdiTest.Document\nMdiTest Document"},
};
inline const dv::StringTableRegistration kRegisterStrings(kStrings);

inline const dv::FrameResources kMainResources = {
    IDR_MAINFRAME, "MDI Test", nullptr,
    {{FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(ID_FILE_NEW)},
     {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(ID_FILE_OPEN)}}};
inline const dv::FrameResources kControlResources = {IDR_CONTROLTYPE, "\nControl", nullptr, {}};
inline const dv::FrameResourcesRegistrar kRegisterMain(kMainResources);
inline const dv::FrameResourcesRegistrar kRegisterControl(kControlResources);

// Every command that reached a handler, as "<who> <id>".
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    std::int32_t value = 0;
    bool tick = false;
    bool failWriting = false; // the next save throws halfway through

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << value;
            if (failWriting) throw CArchiveException(CArchiveException::genericException);
            ar << value;
        } else {
            ar >> value;
            std::int32_t check = 0;
            ar >> check;
            if (check != value) throw CArchiveException(CArchiveException::badSchema);
        }
    }

protected:
    afx_msg void OnBoth() { Log().push_back("doc " + std::to_string(ID_TEST_BOTH)); }
    afx_msg void OnDoc() { Log().push_back("doc " + std::to_string(ID_TEST_DOC)); }
    afx_msg void OnTick() { tick = !tick; }
    afx_msg void OnUpdateTick(CCmdUI* item)
    {
        item->SetCheck(tick ? 1 : 0);
        // Says what the tick is for while it is off; nothing once on.
        item->SetTip(tick ? "" : "Ticks the document");
    }
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    // The window's client area on the screen, the printable area of the sheet on a printer.
    void OnDraw(CDC* dc) override
    {
        CRect r;
        if (dc->IsPrinting())
            r.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        else
            GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        dc->Rectangle(10, 10, r.right - 10, r.bottom - 10);
        if (CDocument* doc = GetDocument()) dc->TextOut(20, 20, doc->GetTitle());
    }
    // One page; what the page's context answered is kept for the tests.
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(1);
        return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        printedSize = CSize(dc->GetDeviceCaps(HORZSIZE), dc->GetDeviceCaps(VERTSIZE));
        CView::OnPrint(dc, info);
    }
    CSize printedSize{0, 0}; // millimetres of the last page printed

protected:
    afx_msg void OnBoth() { Log().push_back("view " + std::to_string(ID_TEST_BOTH)); }
    DECLARE_MESSAGE_MAP()
};

// A document window with a 2 x 3 splitter of test views.
class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CSplitterWnd m_splitter;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        if (!m_splitter.CreateStatic(this, 2, 3)) return FALSE;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                if (!m_splitter.CreateView(r, c, RUNTIME_CLASS(CTestView), CSize(130, 90), context)) return FALSE;
        return TRUE;
    }
};

inline const dv::ToolBarTemplate kMainBar = {
    IDR_MAINFRAME, 16, 15, {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_TEST_TICK, ID_TEST_NONE}};
inline const dv::ToolBarTemplateRegistrar kRegisterMainBar(kMainBar);

// The toolbar's pictures: four 16 x 15 images on the light grey that becomes the button face,
// written once into the run's output folder.
inline void RegisterToolBarStrip()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    QImage strip(16 * 4, 15, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    const QRgb colours[] = {qRgb(0, 0, 160), qRgb(160, 0, 0), qRgb(0, 120, 0), qRgb(120, 0, 120)};
    for (int i = 0; i < 4; ++i)
        for (int y = 3; y < 12; ++y)
            for (int x = 3; x < 13; ++x) strip.setPixel(16 * i + x, y, colours[i]);
    const std::string path = dv::testing::TestOutputFolder() + "/mdi-toolbar.png";
    strip.save(QString::fromStdString(path), "PNG");
    dv::RegisterBitmapResource(IDR_MAINFRAME, CString(path.c_str()));
}

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
        RegisterToolBarStrip();
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_toolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 4)) return -1;
        RecalcLayout();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("MDI Test") {}
    BOOL InitInstance() override
    {
        AddDocTemplate(new CMultiDocTemplate(IDR_CONTROLTYPE, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CTestView)));
        auto* main = new CMainFrame;
        if (!main->LoadFrame(IDR_MAINFRAME)) return FALSE;
        m_pMainWnd = main;
        if (useCommandLine) {
            CCommandLineInfo info;
            ParseCommandLine(info);
            if (!ProcessShellCommand(info)) return FALSE;
        }
        main->ShowWindow(m_nCmdShow);
        main->UpdateWindow();
        return TRUE;
    }
    // The tests that work the program by hand start it without its command line.
    bool useCommandLine = false;

protected:
    DECLARE_MESSAGE_MAP()
};

} // namespace mdi
