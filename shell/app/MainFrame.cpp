// CMainFrame: construction, bars, status panes, context toolbars, work area, the frame's own
// commands, and the functions that reach the main window.
#include "shell/app/MainFrame.h"

#include "core/AppState.h"
#include "core/FigureNames.h"
#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"
#include "shell/app/AppResources.h"
#include "shell/app/CtrolApp.h"
#include "shell/app/ShellWindows.h"

#include "platform/base/FrameworkIds.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowLink.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(ID_INITIAL_DIALOG, &CMainFrame::OnInitialDialog)
    ON_UPDATE_COMMAND_UI(ID_INITIAL_DIALOG, &CMainFrame::OnUpdateHookCommand)
    ON_COMMAND(ID_OPEN_SAMPLE_DESIGNS, &CMainFrame::OnOpenSampleDesigns)
    ON_COMMAND(ID_OPEN_DEFAULT, &CMainFrame::OnOpenDefault)
    ON_COMMAND(ID_GENERIC_TOPOLOGY_SDOMAIN, &CMainFrame::OnGenericTopologySDomain)
    ON_COMMAND(ID_GENERIC_TOPOLOGY_TXTFILE, &CMainFrame::OnGenericTopologyTxtFile)
    ON_UPDATE_COMMAND_UI(ID_GENERIC_TOPOLOGY_SDOMAIN, &CMainFrame::OnUpdateGenericTopology)
    ON_UPDATE_COMMAND_UI(ID_GENERIC_TOPOLOGY_TXTFILE, &CMainFrame::OnUpdateGenericTopology)
    ON_COMMAND(ID_SETTINGS, &CMainFrame::OnSettings)
    ON_COMMAND(ID_CHECK_FOR_UPDATES, &CMainFrame::OnCheckForUpdates)
    ON_COMMAND(ID_WHAT_IS_NEW, &CMainFrame::OnWhatIsNew)
    ON_UPDATE_COMMAND_UI(ID_SETTINGS, &CMainFrame::OnUpdateHookCommand)
    ON_UPDATE_COMMAND_UI(ID_CHECK_FOR_UPDATES, &CMainFrame::OnUpdateHookCommand)
    ON_UPDATE_COMMAND_UI(ID_WHAT_IS_NEW, &CMainFrame::OnUpdateHookCommand)
    ON_COMMAND(ID_HELP, &CMainFrame::OnHelpKey)
    ON_COMMAND(ID_TILE_VERTICAL, &CMainFrame::OnTileVertical)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_FC, &CMainFrame::OnUpdateStatusFc)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_PHM, &CMainFrame::OnUpdateStatusPhM)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_GM, &CMainFrame::OnUpdateStatusGM)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ATT, &CMainFrame::OnUpdateStatusAtt)
END_MESSAGE_MAP()

namespace {

const UINT kIndicators[] = {ID_SEPARATOR,     ID_INDICATOR_FC,   ID_INDICATOR_PHM, ID_INDICATOR_GM,
                            ID_INDICATOR_ATT, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Which design the active design window shows, while this frame lives.
class MainFrameActiveDesign : public ActiveDesignLookup {
public:
    CCtrolDoc* ActiveDesign() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? dynamic_cast<CCtrolDoc*>(frame->GetActiveDocument()) : nullptr;
    }
};

void InstallActiveDocumentLookup(bool install)
{
    static MainFrameActiveDesign lookup;
    SetActiveDesignLookup(install ? &lookup : nullptr);
}

} // namespace

CMainFrame::CMainFrame()
{
    // From the main window's construction on, the panes are empty until a design fills them, and
    // the windows organise themselves until the document's settings say otherwise.
    SetStatusFc(kStatusNoValue);
    SetStatusPhM(kStatusNoValue);
    SetStatusGM(kStatusNoValue);
    SetStatusAtt(kStatusNoValue);
    SetOrganizeOnLoad(1);
    SetOrganizeOnChange(1);
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = kMainFrameClassName;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    const DWORD barStyle = WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, barStyle | WS_VISIBLE, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndBlockBar.CreateEx(this, TBSTYLE_FLAT, barStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndBlockBar.LoadToolBar(IDR_BLOCKBAR))
        return -1;
    if (!m_wndTransferBar.CreateEx(this, TBSTYLE_FLAT, barStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndTransferBar.LoadToolBar(IDR_TRANSFERBAR))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    SetTimer(kStartupTimerId, kStartupTimerMs);
    InstallActiveDocumentLookup(true);
    m_link = std::make_unique<dv::WindowLinkListener>(this, kMainFrameClassName);
    return 0;
}

void CMainFrame::OnDestroy()
{
    m_link.reset();
    if (GetMainFrame() == this || !GetMainFrame()) InstallActiveDocumentLookup(false);
    CMDIFrameWnd::OnDestroy();
}

namespace {
const CString kRippleGainPane = CString(figure_names::kRippleGain) + " = ";
} // namespace

CString CMainFrame::StatusPaneText(const char* label, double value)
{
    // Nothing that is not a number is shown as one.
    if (value == kStatusNoValue || !std::isfinite(value)) return CString();
    return CString(label) + NumbToElect(value, false);
}

void CMainFrame::OnUpdateStatusFc(CCmdUI* item)
{
    item->Enable();
    item->SetText(StatusPaneText("fc(Hz) = ", GetStatusFc()).c_str());
    // The note goes with the figures of the loop it is about.
    ShowStatusNote();
}

void CMainFrame::ShowStatusNote()
{
    if (!m_wndStatusBar.m_hWnd || m_wndStatusBar.GetCount() == 0) return;
    const CString note = GetStatusNote();
    // The crossing the note is about is the figure of the fc pane, red with it (the message pane
    // may be too narrow for the whole note beside the panels).
    m_wndStatusBar.SetPaneBackground(m_wndStatusBar.CommandToIndex(ID_INDICATOR_FC),
                                     note.IsEmpty() ? CStatusBar::kNoPaneColour : method::kWarningRed);
    const CString shown = m_wndStatusBar.GetPaneText(0);
    const CString ready = dv::LoadString(AFX_IDS_IDLEMESSAGE);
    const bool resting = shown.IsEmpty() || shown == ready || (!m_shownNote.IsEmpty() && shown == m_shownNote);
    if (!resting) return;
    if (note.IsEmpty()) {
        if (!m_shownNote.IsEmpty() && shown == m_shownNote) m_wndStatusBar.SetPaneText(0, ready);
        m_shownNote.Empty();
        return;
    }
    m_wndStatusBar.SetPaneText(0, note);
    m_wndStatusBar.SetPaneBackground(0, method::kWarningRed);
    m_shownNote = note;
}

void CMainFrame::OnUpdateStatusPhM(CCmdUI* item)
{
    item->Enable();
    item->SetText(StatusPaneText("PhM(\xBA) = ", GetStatusPhM()).c_str());
}

void CMainFrame::OnUpdateStatusGM(CCmdUI* item)
{
    item->Enable();
    const double gm = GetStatusGM();
    // A stable loop whose phase never reaches -180 degrees can take any gain; the gain margin of an
    // unstable one does not apply.
    if (gm == kStatusUnbounded) item->SetText((CString("GM(dB) = ") + figure_names::kGainMarginUnbounded).c_str());
    else if (gm == kStatusUnstableLoop) item->SetText((CString("GM(dB) = ") + figure_names::kGainMarginUnstable).c_str());
    else item->SetText(StatusPaneText("GM(dB) = ", gm).c_str());
}

void CMainFrame::OnUpdateStatusAtt(CCmdUI* item)
{
    item->Enable();
    item->SetText(StatusPaneText(kRippleGainPane, GetStatusAtt()).c_str());
    // The figures' panes, updated in bar order, are as wide as what they show: the message pane
    // takes the rest, where a command's prompt or a note is read whole.
    for (UINT id : {ID_INDICATOR_FC, ID_INDICATOR_PHM, ID_INDICATOR_GM, ID_INDICATOR_ATT})
        m_wndStatusBar.FitPaneToText(m_wndStatusBar.CommandToIndex(id));
}

void CMainFrame::ShowBlockToolBar(bool show)
{
    if (show) {
        ShowControlBar(&m_wndTransferBar, FALSE, FALSE);
        ShowControlBar(&m_wndBlockBar, TRUE, FALSE);
    } else {
        ShowControlBar(&m_wndBlockBar, FALSE, FALSE);
        ShowControlBar(&m_wndTransferBar, TRUE, FALSE);
    }
}

void CMainFrame::HideDesignToolBars()
{
    ShowControlBar(&m_wndBlockBar, FALSE, FALSE);
    ShowControlBar(&m_wndTransferBar, FALSE, FALSE);
}

void CMainFrame::OnActiveChildChanged(CMDIChildWnd* child)
{
    CMDIFrameWnd::OnActiveChildChanged(child);
    // A design window that becomes active shows its own toolbar (CChildFrame::OnMDIActivate).
    if (!child) HideDesignToolBars();
}

void CMainFrame::GetWorkArea(RECT& area)
{
    CRect r;
    GetWindowRect(&r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    area = dv::Screen().WorkAreaAt(centre);
}

void CMainFrame::OnInitialDialog() { DispatchStartChoice(); }

void CMainFrame::OnOpenSampleDesigns() { OpenSampleDesigns(); }

void CMainFrame::OnOpenDefault() { OpenDefault(); }

void CMainFrame::OnGenericTopologySDomain() { NewSDomainDesign(false); }

void CMainFrame::OnGenericTopologyTxtFile() { NewTxtFileDesign(false); }

void CMainFrame::OnUpdateGenericTopology(CCmdUI* item)
{
    CCtrolDoc* doc = dynamic_cast<CCtrolDoc*>(GetActiveDocument());
    const bool can = doc && doc->m_designType == CCtrolDoc::kDesignNone;
    item->Enable(can);
    item->SetTip(can ? "" : doc ? "This window holds a design already: File > New opens another" : "Needs a design window: File > New");
}

void CMainFrame::OnSettings()
{
    CCtrolDoc* doc = dynamic_cast<CCtrolDoc*>(GetActiveDocument());
    if (doc) doc->Host().ShowSettings();
}

void CMainFrame::OnCheckForUpdates()
{
    GetShellWindows().CheckForUpdates(*this);
}

void CMainFrame::OnWhatIsNew()
{
    GetShellWindows().WhatIsNew(true);
}

void CMainFrame::OnUpdateHookCommand(CCmdUI* item)
{
    // These commands open windows built elsewhere; until a window is there, its command is greyed
    // rather than offered and silent.
    ShellWindows& windows = GetShellWindows();
    bool can = false;
    const char* why = "Not available in this installation";
    switch (item->m_nID) {
    case ID_INITIAL_DIALOG: can = windows.Has(ShellWindows::Window::InitialDialog); break;
    case ID_SETTINGS: {
        CCtrolDoc* doc = dynamic_cast<CCtrolDoc*>(GetActiveDocument());
        can = doc && doc->Host().HasSettings();
        if (!doc) why = "Needs a design window: the settings are those of the design";
        break;
    }
    case ID_CHECK_FOR_UPDATES: can = windows.Has(ShellWindows::Window::CheckForUpdates); break;
    case ID_WHAT_IS_NEW: can = windows.Has(ShellWindows::Window::WhatIsNew); break;
    default: break;
    }
    item->Enable(can);
    item->SetTip(can ? "" : why);
}

// The help key where no window in front has a topic of its own: the help's start page.
void CMainFrame::OnHelpKey() { OpenHelpTopic(0); }

void CMainFrame::OnTileVertical() { MDITile(MDITILE_VERTICAL); }

// ---- The main window from anywhere ----

CMainFrame* GetMainFrame()
{
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

CMDIChildWnd* GetActiveChildFrame()
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->m_hWnd ? frame->MDIGetActive() : nullptr;
}

void GetMainFrameWorkArea(RECT& area)
{
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_hWnd)
        frame->GetWorkArea(area);
    else
        area = dv::Screen().WorkArea();
}

void MoveMainFrame(const RECT& rect)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_hWnd) return;
    // A maximised (or minimised) window only keeps a rectangle for when it is restored and goes
    // on covering the whole screen: it is restored first, so that it stands where it is put.
    if (frame->IsZoomed() || frame->IsIconic()) {
        frame->ShowWindow(SW_RESTORE);
    } else {
        // Already standing there (arranging after every change of a design, slider step after
        // slider step): nothing moves, and the frame's redraw would only paint the same picture
        // again, every pane and bar of the main window with it.
        CRect now;
        frame->GetWindowRect(&now);
        if (now == CRect(rect)) return;
    }
    frame->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    if (!frame->IsWindowVisible()) {
        RECT area;
        frame->GetWorkArea(area);
        frame->NotePlacedBeforeShown(CRect(area) != CRect(rect));
    }
    // Repainted once the present command has returned, not at once: a design flow arranges the
    // windows more than once (after its calculation, again beside the method panel it opens),
    // and only the last place is worth painting.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

CMenu& GetMainMenu()
{
    // Lives to the end of the process; the application object destroys its menu when it ends,
    // while the window system that shows menus still exists.
    static CMenu* menu = new CMenu;
    return *menu;
}

