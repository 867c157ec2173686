// The host of a design document's windows and the program's document template.
#include "shell/app/DesignHost.h"

#include "threephase/CtlDoc.h"
#include "blocks/ui/ConverterUI.h"
#include "document/CtrolDoc.h"
#include "loopdesign/ui/method/Method.h"
#include "shell/app/AppResources.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"
#include "shell/panes/ViewBlank.h"
#include "shell/panes/ViewPane.h"

#include <algorithm>
#include <limits>
#include "document/ui/OffsetTransi.h"
#include "document/ui/OutData.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/UiServices.h"

#include <memory>

namespace {

void PostToMainFrame(int id)
{
    if (CMainFrame* frame = GetMainFrame()) frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Design documents are made with their host; the frame builds its own panes, so the template's
// view class is never made.
class CDesignDocTemplate : public CMultiDocTemplate {
public:
    CDesignDocTemplate()
        : CMultiDocTemplate(IDR_CONTROLTYPE, RUNTIME_CLASS(CCtlDoc), RUNTIME_CLASS(CChildFrame),
                            RUNTIME_CLASS(CViewBlank))
    {
    }
    CDocument* CreateNewDocument() override
    {
        CDocument* doc = CMultiDocTemplate::CreateNewDocument();
        if (auto* design = dynamic_cast<CCtrolDoc*>(doc)) AttachDesignHost(*design);
        return doc;
    }
};

} // namespace

bool CDesignHost::GetMainFrameWorkArea(RECT& area)
{
    if (!GetMainFrame()) return false;
    ::GetMainFrameWorkArea(area);
    return true;
}

void CDesignHost::MoveMainFrame(const RECT& rect)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    ::MoveMainFrame(rect);
    // The main window takes the screen's width beside the method box; the design's open solution
    // map may stand over its right part (Organize all puts it there): the design windows and the
    // bars then end where the map begins, which shows no pane under it, for as long as it stands
    // there. Moved away, minimised or closed, it leaves them the room again.
    CWnd* map = nullptr;
    if (auto* box = dynamic_cast<CMethodBox*>(m_doc.GetMethodPanel()); box && box->HasWindow()) {
        CSolutionMapDlg* dlg = box->Method().GetSolutionMap();
        if (dlg && dlg->GetSafeHwnd()) map = dlg;
    }
    if (frame->m_hWnd) frame->SetCoveringWindow(map);
}

HMENU__* CDesignHost::GetMainMenu() { return ::GetMainMenu().GetSafeHmenu(); }

void CDesignHost::OrganizePanelsFirstTime() { CChildFrame::OrganizeActiveFirstTime(); }

void CDesignHost::ShowAsNewDesignWindow()
{
    if (CChildFrame* frame = CChildFrame::GetActive(); frame && frame->GetCtrolDoc() == &m_doc) frame->ShowFirstPaneOnly();
}

void CDesignHost::AfterFileTransfer(bool reading)
{
    // The input window a file had open comes back, filled, on reading (the output window is yet
    // to do the same). The design window is maximised and its panes organised once the file's
    // reading has returned and the window shows the document: posted, not sent. Writing leaves
    // the windows as they are: panes laid out again would store other sizes in the design, and
    // the next save of the unchanged design would write other bytes.
    if (!reading) return;
    if (m_doc.m_inputReportShown != 0 && !m_inputReport && OpenInputReportWindow()) m_doc.UpdateReportWindows();
    PostMainFrameCommand(CCtrolDoc::kCommandMaximizeActiveWindow);
    PostMainFrameCommand(CCtrolDoc::kCommandOrganizePanels);
}

std::unique_ptr<CMethodPanel> CDesignHost::CreateMethodPanel() { return std::make_unique<CMethodBox>(m_doc); }
std::vector<BYTE> CDesignHost::CapturePaneDIB(CDocumentView* pane)
{
    auto* view = dynamic_cast<CViewPane*>(pane);
    return view ? view->CaptureDIB() : std::vector<BYTE>{};
}

bool CDesignHost::PutClipboardDIB(const std::vector<BYTE>& dib)
{
    dv::Clipboard& clipboard = dv::ClipboardService();
    clipboard.Empty();
    return clipboard.SetDib(dib);
}

void CDesignHost::PrintPane(CDocumentView* pane, bool preview)
{
    if (auto* view = dynamic_cast<CViewPane*>(pane)) view->PrintPane(preview);
}

namespace {

// Tracks a popup below a button of the main toolbar, left-aligned; the chosen command, 0 when
// dismissed or without the button.
UINT TrackAtMainToolBarButton(CMenu* popup, UINT button)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !popup) return 0;
    CToolBar& bar = frame->MainToolBar();
    const int index = bar.CommandToIndex(button);
    if (index < 0) return 0;
    RECT item{};
    bar.GetItemRect(index, &item);
    bar.ClientToScreen(&item);
    return static_cast<UINT>(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, item.left, item.bottom, frame));
}

// A popup of a menu found by its items' texts, from the top.
CMenu* FindPopup(CMenu* menu, std::initializer_list<const char*> path)
{
    for (const char* text : path) {
        CMenu* found = nullptr;
        for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
            CString itemText;
            menu->GetMenuString(static_cast<UINT>(i), itemText, MF_BYPOSITION);
            if (itemText == CString(text)) found = menu->GetSubMenu(i);
        }
        menu = found;
    }
    return menu;
}

constexpr UINT kExportButton = 32940;
constexpr UINT kSimulatorExportButton = 33332;

} // namespace

UINT CDesignHost::TrackExportMenu(bool innerLoop)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTROLTYPE)) return 0;
    CMenu* popup = innerLoop ? FindPopup(&menu, {"&File", "&Export", "Tr&ansient responses", "&Inner loop"})
                             : FindPopup(&menu, {"&File", "&Export"});
    const UINT chosen = TrackAtMainToolBarButton(popup, kExportButton);
    menu.DestroyMenu();
    return chosen;
}

UINT CDesignHost::TrackSimulatorExportMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_SIMULATOR_EXPORTS)) return 0;
    dv::shell::SetSimulatorExportMarks(*menu.GetSubMenu(0));
    const UINT chosen = TrackAtMainToolBarButton(menu.GetSubMenu(0), kSimulatorExportButton);
    menu.DestroyMenu();
    return chosen;
}

int CDesignHost::RunTransientExport(TransientExportInput& input)
{
    COffsetTransi dialog;
    dialog.m_source = input.table;
    dialog.m_kind = input.kind;
    dialog.m_offsetText = input.offsetText;
    dialog.m_scaleText = input.scaleText;
    const int answer = static_cast<int>(dialog.DoModal());
    if (answer == IDOK) {
        input.offsetText = dialog.m_offsetText;
        input.scaleText = dialog.m_scaleText;
    }
    return answer;
}

CDesignHost::~CDesignHost() { CloseAllWindows(); }

bool CDesignHost::OpenOutputReportWindow()
{
    if (m_outputReport) return true;
    auto* window = new COutData(nullptr);
    window->m_pDoc = &m_doc;
    window->m_onGone = [this] { m_outputReport = nullptr; };
    if (!window->Create()) {
        delete window;
        return false;
    }
    m_outputReport = window;
    window->ShowWindow(SW_SHOW);
    return true;
}

void CDesignHost::CloseOutputReportWindow()
{
    COutData* window = m_outputReport;
    m_outputReport = nullptr;
    if (!window) return;
    window->m_onGone = nullptr;
    window->DestroyWindow();
}

bool CDesignHost::HasReportWindows() { return m_outputReport != nullptr || m_inputReport != nullptr; }

void CDesignHost::SetReportTexts(const CString& input, const CString& output)
{
    if (m_outputReport) m_outputReport->SetText(output);
    if (m_inputReport) m_inputReport->SetText(input);
}

bool CDesignHost::HasOutputReportWindow() { return m_outputReport != nullptr; }

void CDesignHost::ShowOutputReportWindow(bool show)
{
    if (m_outputReport) m_outputReport->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}
void CDesignHost::PostMainFrameCommand(int id) { PostToMainFrame(id); }

void AttachDesignHost(CCtrolDoc& doc) { doc.SetHost(std::make_unique<CDesignHost>(doc)); }

CDocTemplate* CreateDesignTemplate() { return new CDesignDocTemplate; }
