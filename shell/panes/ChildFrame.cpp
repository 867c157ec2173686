#include "shell/panes/ChildFrame.h"

#include "threephase/CtlDoc.h"
#include "core/AppState.h"
#include "core/CompensatorKinds.h"
#include "core/MetaFunci.h"
#include "document/CtrolDoc.h"
#include "shell/app/CtrolApp.h"
#include "shell/app/AppResources.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/BCView.h"
#include "shell/panes/BLView.h"
#include "shell/panes/CtrolView.h"
#include "shell/panes/TCView.h"
#include "shell/panes/View13.h"
#include "shell/panes/View23.h"
#include "shell/panes/ViewBlank.h"

#include "platform/base/FrameworkIds.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_COMMAND(CChildFrame::kCmdOrganizePanels, &CChildFrame::OnOrganizePanels)
    ON_COMMAND_RANGE(CChildFrame::kCmdEnhanceFirst, CChildFrame::kCmdEnhanceLast, &CChildFrame::OnEnhancePane)
    ON_UPDATE_COMMAND_UI(CChildFrame::kCmdOrganizePanels, &CChildFrame::OnUpdatePaneCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CChildFrame::kCmdEnhanceFirst, CChildFrame::kCmdEnhanceLast,
                               &CChildFrame::OnUpdatePaneCommand)
    ON_COMMAND(CChildFrame::kCmdMaximizeActiveWindow, &CChildFrame::OnMaximizeActiveWindow)
    ON_WM_MDIACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kThreePhasePfc = CCtrolDoc::kDesignThreePhasePfc;

const std::array<PaneCell, 6> kCells = {{
    {0, 0, "ctrolview", 32942},
    {1, 0, "blview", 32943},
    {0, 1, "tcview", 32944},
    {1, 1, "bcview", 32945},
    {0, 2, "view13", 32946},
    {1, 2, "view23", 32947},
}};

CChildFrame::PaneClasses g_paneClasses = CChildFrame::DefaultPaneClasses();

bool IsTwoDimensionalDesign(int type)
{
    return type == CCtrolDoc::kDesignSingleLoop || type == CCtrolDoc::kDesignDoubleLoop ||
           type == CCtrolDoc::kDesignPfc || type == CCtrolDoc::kDesignPeakCurrentMode;
}

} // namespace

const std::array<PaneCell, 6>& CChildFrame::Cells() { return kCells; }

CChildFrame::PaneClasses CChildFrame::DefaultPaneClasses()
{
    return {RUNTIME_CLASS(CCtrolView), RUNTIME_CLASS(CBLView), RUNTIME_CLASS(CTCView),
            RUNTIME_CLASS(CBCView),    RUNTIME_CLASS(CView13), RUNTIME_CLASS(CView23)};
}

CChildFrame::PaneClasses CChildFrame::SetPaneClasses(const PaneClasses& classes)
{
    const PaneClasses previous = g_paneClasses;
    g_paneClasses = classes;
    return previous;
}

std::optional<PaneSizes> CChildFrame::EnhanceSizes(UINT id)
{
    // The enlarged pane gets 90 % of the width and 95 % of the height; the others keep a sliver
    // so that the user still sees where they are.
    switch (id) {
    case 32942: return PaneSizes{{90, 5, 5}, {95, 5}};
    case 32943: return PaneSizes{{90, 5, 5}, {5, 95}};
    case 32944: return PaneSizes{{5, 90, 5}, {95, 5}};
    case 32945: return PaneSizes{{5, 90, 5}, {5, 95}};
    case 32946: return PaneSizes{{5, 5, 90}, {95, 5}};
    case 32947: return PaneSizes{{5, 5, 90}, {5, 95}};
    default: return std::nullopt;
    }
}

std::optional<PaneSizes> CChildFrame::OrganizeSizes(int designType, int userPlantKind, int compensatorType,
                                                    bool userModulator)
{
    // Without a power-stage model there are no waveforms to show: the right column closes.
    const PaneSizes noWaveforms{{50, 50, 0}, {50, 50}};
    const PaneSizes all{{34, 33, 33}, {50, 50}};
    if ((compensatorType == 86 || compensatorType == 87) && userModulator) return noWaveforms;
    switch (designType) {
    case CCtrolDoc::kDesignSingleLoop: return userPlantKind == -1 ? all : noWaveforms;
    case CCtrolDoc::kDesignDoubleLoop:
    case CCtrolDoc::kDesignPfc:
    case CCtrolDoc::kDesignPeakCurrentMode: return all;
    default: return std::nullopt;
    }
}

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) { return CMDIChildWnd::PreCreateWindow(cs); }

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (!m_splitter.CreateStatic(this, 2, 3, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
    for (size_t i = 0; i < kCells.size(); ++i) {
        const PaneCell& cell = kCells[i];
        const CSize size = cell.row == 0 && cell.column == 0 ? CSize(130, 50) : CSize(0, 0);
        if (!g_paneClasses[i] || !m_splitter.CreateView(cell.row, cell.column, g_paneClasses[i], size, context))
            return FALSE;
    }
    // Only the Bode magnitude pane shows until the design has been computed.
    ShowFirstPaneOnly();
    return TRUE;
}

void CChildFrame::ShowFirstPaneOnly()
{
    m_splitter.SetColumnInfo(0, 10000, 0);
    m_splitter.SetColumnInfo(1, 0, 0);
    m_splitter.SetColumnInfo(2, 0, 0);
    m_splitter.SetRowInfo(0, 10000, 0);
    m_splitter.SetRowInfo(1, 0, 0);
    m_splitter.RecalcLayout();
    m_splitter.EnableWindow(FALSE);
    m_organized = false;
    m_proportions.reset();
}

void CChildFrame::ActivateFrame(int cmdShow)
{
    CMDIChildWnd::ActivateFrame(cmdShow);
    // The MDI client places a window of its own accord when it first shows it, so the frame
    // covers the client area then rather than while its client is being built.
    if (!m_placed) {
        m_placed = true;
        CoverParentClient();
    }
}

void CChildFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || !m_proportions || !m_splitter.m_hWnd) return;
    CWnd* parent = GetParent();
    CRect area, window;
    if (!parent || !GetCoverArea(area)) return;
    GetWindowRect(&window);
    parent->ScreenToClient(&window);
    if (window == area) SetPanesSize(*m_proportions);
}

void CChildFrame::CoverParentClient()
{
    if (CMDIFrameWnd* main = GetMDIFrame()) {
        main->CoverWithChild(*this);
        return;
    }
    CRect area;
    if (!GetCoverArea(area)) return;
    MoveWindow(&area, TRUE);
}

bool CChildFrame::GetCoverArea(CRect& area) const
{
    // The main window's client area, less the strip it keeps for a tool window standing over it.
    if (CMDIFrameWnd* main = GetMDIFrame()) {
        area = main->GetCoverRect();
        return true;
    }
    CWnd* parent = GetParent();
    if (!parent) return false;
    parent->GetClientRect(&area);
    return true;
}

void CChildFrame::SetPanesSize(int column0, int column1, int column2, int row0, int row1, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int columns[3] = {column0, column1, column2};
    const int rows[2] = {row0, row1};
    for (int c = 0; c < 3; ++c) {
        int current = 0, minimum = 0;
        m_splitter.GetColumnInfo(c, current, minimum);
        m_splitter.SetColumnInfo(c, PercentOf(width, columns[c]), minimum);
    }
    for (int r = 0; r < 2; ++r) {
        int current = 0, minimum = 0;
        m_splitter.GetRowInfo(r, current, minimum);
        m_splitter.SetRowInfo(r, PercentOf(height, rows[r]), minimum);
    }
    m_splitter.RecalcLayout();
}

void CChildFrame::SetPanesSize(int column0, int column1, int column2, int row0, int row1)
{
    m_proportions = PaneSizes{{column0, column1, column2}, {row0, row1}};
    CRect client;
    GetClientRect(&client);
    SetPanesSize(column0, column1, column2, row0, row1, client);
}

void CChildFrame::SetPanesSize(const PaneSizes& s)
{
    SetPanesSize(s.columns[0], s.columns[1], s.columns[2], s.rows[0], s.rows[1]);
}

void CChildFrame::OrganizePanelsFirstTime()
{
    // A window without a design (new, or reset) keeps its one pane with the way to begin.
    if (m_organized || DesignType() == CCtrolDoc::kDesignNone) return;
    // In the design's own proportions, those "Organize panels" sets right after a design flow:
    // laid out otherwise first, the panes would be drawn twice, jumping between the two.
    SetPanesSize(DesignSizes().value_or(PaneSizes{{35, 35, 30}, {50, 50}}));
    m_splitter.EnableWindow(TRUE);
    m_organized = true;
}

CCtrolDoc* CChildFrame::GetCtrolDoc() { return dynamic_cast<CCtrolDoc*>(GetActiveDocument()); }

int CChildFrame::DesignType()
{
    CCtrolDoc* doc = GetCtrolDoc();
    return doc ? doc->m_designType : CCtrolDoc::kDesignNone;
}

CChildFrame* CChildFrame::GetActive()
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
}

void CChildFrame::OrganizeActiveFirstTime()
{
    if (CChildFrame* frame = GetActive()) frame->OrganizePanelsFirstTime();
}

std::optional<PaneSizes> CChildFrame::DesignSizes()
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return std::nullopt;
    const CMetaFunci compensator = doc->m_outerRecord.m_compensator;
    return OrganizeSizes(doc->m_designType, doc->GetUserPlantKind(), compensator.m_type, HasUserModulator(compensator));
}

void CChildFrame::OnOrganizePanels()
{
    if (const auto sizes = DesignSizes()) {
        SetPanesSize(*sizes);
        // A design read from a file is laid out by this command alone: its panes must take the
        // mouse from then on, although no refresh has organised the window yet.
        m_splitter.EnableWindow(TRUE);
    }
}

void CChildFrame::OnEnhancePane(UINT id)
{
    if (!IsTwoDimensionalDesign(DesignType())) return;
    const auto sizes = EnhanceSizes(id);
    if (!sizes) return;
    // The pane enlarged already (a second double click on it, its keys pressed again): the panes
    // come back as "Organize panels" lays them out, rather than staying slivers.
    if (m_proportions == sizes) {
        OnOrganizePanels();
        return;
    }
    SetPanesSize(*sizes);
}

void CChildFrame::OnUpdatePaneCommand(CCmdUI* item)
{
    const int type = DesignType();
    const bool enabled = PaneCommandsEnabled(type);
    item->Enable(enabled);
    item->SetTip(enabled ? "" : type == kThreePhasePfc ? "Not for a three-phase PFC design: it has no panes" : "Needs a design");
}

void CChildFrame::OnMaximizeActiveWindow()
{
    CoverParentClient();
    Invalidate(TRUE);
    UpdateWindow();
}

void CChildFrame::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return;
    // Only the active design's floating windows are visible.
    doc->ShowMethodBoxWnd(activate);
    doc->ShowParamSweepWnd(activate);
    doc->ShowRegulatorSweepWnd(activate);
    doc->ShowInDataWnd(activate);
    doc->ShowOutDataWnd(activate);
    doc->ShowWaveformsWnd(activate);
    if (auto* threePhase = DvDynamicDowncast<CCtlDoc>(doc)) threePhase->ShowConverterWindows(activate == TRUE);
    ShowDesignToolBar(doc->m_designType == kThreePhasePfc);
    // The main window follows the design now active, when the windows arrange themselves: the
    // work area's whole width without a method box (left beside a box that went with another
    // design's window, it showed bare screen where the box had been), beside the box with one.
    // Only a main window standing otherwise is arranged: one already beside a box stays, as does a
    // maximised one, the user's choice.
    CMDIFrameWnd* main = GetMDIFrame();
    if (!activate || GetOrganizeOnChange() != 1 || !main || main->IsZoomed() || main->IsIconic()) return;
    CRect frame;
    main->GetWindowRect(&frame);
    RECT area;
    GetMainFrameWorkArea(area);
    const bool wholeWidth = frame.left <= area.left && frame.right >= area.right;
    const bool hasBox = doc->m_outerRecord.m_values.methodBoxFlag != 0;
    if (hasBox == wholeWidth) doc->OrganizeAll();
}

void CChildFrame::OnSetFocus(CWnd* oldWnd)
{
    CMDIChildWnd::OnSetFocus(oldWnd);
    // The values of the design that had the focus before must not stay on show; this design's
    // are filled in a moment later, once the focus has settled.
    SetStatusFc(kStatusNoValue);
    SetStatusPhM(kStatusNoValue);
    SetStatusGM(kStatusNoValue);
    SetStatusAtt(kStatusNoValue);
    SetTimer(kStatusTimerId, kStatusTimerMs);
}

void CChildFrame::OnTimer(UINT_PTR id)
{
    if (id == kStatusTimerId) {
        KillTimer(kStatusTimerId);
        if (CCtrolDoc* doc = GetCtrolDoc()) doc->UpdateStatusBar(TRUE);
    }
    CMDIChildWnd::OnTimer(id);
}

void CChildFrame::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (m_forcedClose && doc && doc->IsModified()) {
        CString text;
        text.Format("Save changes to %s?", doc->GetTitle().c_str());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // A save that fails or is cancelled keeps the design open and modified: closing
            // the window now would lose it.
            if (!doc->DoFileSave()) return;
        }
        doc->SetModifiedFlag(FALSE);
    }
    CMDIChildWnd::OnClose();
}

void CChildFrame::ShowDesignToolBar(bool blockDiagram)
{
    if (CMainFrame* main = GetMainFrame()) main->ShowBlockToolBar(blockDiagram);
}
