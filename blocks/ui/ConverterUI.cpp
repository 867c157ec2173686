/*
 * Creates the windows of one converter design, keeps track of which are shown, and carries data
 * between them and the model. Windows live in three maps by kind (block dialogs, graph windows,
 * others) under one common range of ids, and GetWindow searches across them. Update is the hub:
 * events from the model and its blocks copy new curves, design points and pictures into the
 * windows, while events from the windows apply a picked point to its block or hide a closed
 * window. The flags in m_shown record what the user has open and outlast a temporary hiding by
 * ShowAllWindows.
 */
#include "blocks/ui/ConverterUI.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "blocks/EntityEvents.h"
#include "blocks/ui/EntityDlg.h"
#include "blocks/ui/EntityDlgFactory.h"
#include "blocks/ui/SchematicDlg.h"
#include "blocks/ui/SolutionMapDlg.h"
#include "document/CtrolDoc.h"
#include "shell/graphwin/ConverterGraphicsDlg.h"
#include "shell/graphwin/TransferFunctionsDlg.h"

#include "platform/ui/WinApp.h"

using namespace entity_event;

namespace {

// This number and kPll serve both as block type for GetEntity and as id of the block's dialog.
constexpr int kEmiFilter = 2;
constexpr int kPll = 6;
constexpr int kAttenuationWindow = 21;
constexpr int kSchematicWindow = 22;
// The windows that only a design with synchronisation has, in the order they close.
constexpr int kPllWindows[] = {15, 16, 20, 17};

} // namespace

CConverterUI::CConverterUI(CConverter& model, CCtrolDoc* doc) : m_model(model), m_doc(doc)
{
    // Attached before the windows exist, so Update must cope with ids that have no window yet; the
    // lookups return null for them.
    m_model.Attach(this);
    CreateWindows();
}

CConverterUI::~CConverterUI()
{
    // Native windows are destroyed here, while the objects that own them are still whole; the maps
    // delete the objects afterwards. A window that was never created has no handle and is skipped.
    for (auto& [id, window] : m_dialogs)
        if (window->GetSafeHwnd()) window->DestroyWindow();
    for (auto& [id, window] : m_graphWindows)
        if (window->GetSafeHwnd()) window->DestroyWindow();
    for (auto& [id, window] : m_otherWindows)
        if (window->GetSafeHwnd()) window->DestroyWindow();
}

// Builds the windows in stages whose order matters: make the objects and sort them by kind, link
// graph windows to their blocks and to the document, and only then create the native windows. The
// dialogs' active state comes last because it needs the dialogs to be in m_dialogs.
void CConverterUI::CreateWindows()
{
    std::vector<int> ids;
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type)
        if (type != 9 && type != 11 && type != 13 && m_model.GetEntity(type)) ids.push_back(type);
    // These ids are requested whether or not the design has a block for them; the factory may
    // return nothing, and the loop below skips that id.
    for (int id = 14; id <= kSchematicWindow; ++id) ids.push_back(id);

    for (int id : ids) {
        CEntity* block = id < CConverter::kEntityTypeCount ? m_model.GetEntity(id) : nullptr;
        std::unique_ptr<CDialog> window = CreateEntityDlg(id, &m_model, block);
        if (!window) continue;
        if (auto* dialog = dynamic_cast<CEntityDlg*>(window.get())) {
            // Ownership passes from the CDialog pointer to a pointer of the derived type. Without
            // release() both would delete the same window.
            window.release();
            m_dialogs[id].reset(dialog);
        } else if (auto* graph = dynamic_cast<CConverterGraphicsDlg*>(window.get())) {
            window.release();
            m_graphWindows[id].reset(graph);
        } else {
            m_otherWindows[id] = std::move(window);
        }
    }
    // Ties a block to the graph window that shows its map. m_ownerBlock is what Update later uses
    // to find the windows of a block and the block of a window, and attaching to the block brings
    // its events here.
    for (const auto& [type, windowId] : m_model.GetSolutionMapWindows()) {
        CEntity* owner = m_model.GetEntity(type);
        if (CConverterGraphicsDlg* window = GetGraphWindow(windowId); window && owner) {
            window->m_ownerBlock = owner;
            owner->Attach(this);
        }
    }
    for (int type : m_model.GetDirectlyObserved())
        if (CEntity* block = m_model.GetEntity(type)) block->Attach(this);

    // The links are set before Create runs below, so code that runs during creation already finds
    // them.
    for (auto& [id, window] : m_graphWindows) {
        window->m_doc = m_doc;
        window->m_modelLink = &m_model;
        window->m_windowId = id;
        window->SetWindowRect(0, 0, 0, 0);
    }
    CWnd* main = AfxGetMainWnd();
    // The same window is passed twice because its dialog side and its CSubject side are separate
    // base classes. Attaching comes before Create so that an event sent during creation is not
    // missed. The schematic passes false and gets neither InitLayout nor centring.
    auto create = [&](CResizableDlg& window, CSubject& subject, bool layout) {
        subject.Attach(this);
        window.Create(FALSE);
        if (!layout) return;
        window.InitLayout();
        window.CenterWindow(main);
    };
    for (auto& [id, window] : m_dialogs) create(*window, *window, true);
    for (auto& [id, window] : m_graphWindows) create(*window, *window, true);
    if (CSchematicDlg* schematic = GetSchematic()) create(*schematic, *schematic, false);
    // The dialogs of blocks absent from the design cannot be opened.
    SetDialogActive(kEmiFilter, !m_model.IsEMIFilterNone());
    SetDialogActive(kPll, !m_model.IsSynchNone());
}

CWnd* CConverterUI::GetWindow(int id) const
{
    if (CEntityDlg* dialog = GetDialog(id)) return dialog;
    if (CConverterGraphicsDlg* graph = GetGraphWindow(id)) return graph;
    auto it = m_otherWindows.find(id);
    return it == m_otherWindows.end() ? nullptr : it->second.get();
}

CEntityDlg* CConverterUI::GetDialog(int id) const
{
    auto it = m_dialogs.find(id);
    return it == m_dialogs.end() ? nullptr : it->second.get();
}

CConverterGraphicsDlg* CConverterUI::GetGraphWindow(int id) const
{
    // An id that is not in m_graphIds gives null even if m_graphWindows holds a window for it, and
    // GetWindow inherits that rule.
    if (!m_graphIds.count(id)) return nullptr;
    auto it = m_graphWindows.find(id);
    return it == m_graphWindows.end() ? nullptr : it->second.get();
}

CSchematicDlg* CConverterUI::GetSchematic() const
{
    auto it = m_otherWindows.find(kSchematicWindow);
    return it == m_otherWindows.end() ? nullptr : dynamic_cast<CSchematicDlg*>(it->second.get());
}

std::vector<int> CConverterUI::GetWindowIds() const
{
    // The set merges the keys of the three maps into ascending ids without duplicates.
    std::set<int> ids;
    for (const auto& entry : m_dialogs) ids.insert(entry.first);
    for (const auto& entry : m_graphWindows) ids.insert(entry.first);
    for (const auto& entry : m_otherWindows) ids.insert(entry.first);
    return {ids.begin(), ids.end()};
}

void CConverterUI::ShowWindow(int id)
{
    CWnd* window = GetWindow(id);
    if (!window) return;
    // The window of a loop (its block's dialog or one of its graph windows) makes that loop the
    // one the status bar tells.
    CEntity* block = nullptr;
    if (CEntityDlg* dialog = GetDialog(id)) block = dialog->GetEntity();
    else if (CConverterGraphicsDlg* graph = GetGraphWindow(id)) block = graph->m_ownerBlock;
    // Called with null, the analysis serves only as a test of whether the block has a loop of its
    // own. This runs before the check for an already shown window, so raising an open window also
    // moves the status to its loop. The status bar is redrawn only when this document is the
    // active one.
    if (block && block->AnalyseOwnLoop(nullptr)) {
        m_model.SetStatusBlock(block->GetType());
        if (m_doc && GetActiveCtrolDoc() == m_doc) m_doc->UpdateStatusBar(TRUE);
    }
    // A window already marked as shown is only raised; its flag needs no change.
    if (IsWindowShown(id)) {
        window->BringWindowToTop();
        return;
    }
    window->ShowWindow(SW_SHOW);
    m_shown[id] = true;
}

void CConverterUI::HideWindow(int id)
{
    // The early return makes a repeated close harmless and avoids adding an entry to m_shown for a
    // window that was never opened.
    if (!IsWindowShown(id)) return;
    if (CWnd* window = GetWindow(id)) window->ShowWindow(SW_HIDE);
    m_shown[id] = false;
}

// Answers from the recorded flag, not from the screen: after ShowAllWindows(false) an open window
// still counts as shown.
bool CConverterUI::IsWindowShown(int id) const
{
    auto it = m_shown.find(id);
    return it != m_shown.end() && it->second;
}

bool CConverterUI::IsDialogActive(int id) const
{
    CEntityDlg* dialog = GetDialog(id);
    return dialog && dialog->IsActive();
}

void CConverterUI::SetDialogActive(int id, bool active)
{
    if (CEntityDlg* dialog = GetDialog(id)) dialog->SetActive(active);
}

void CConverterUI::CenterAllWindows()
{
    CWnd* main = AfxGetMainWnd();
    for (int id : GetWindowIds())
        if (CWnd* window = GetWindow(id); window && window->GetSafeHwnd()) window->CenterWindow(main);
}

// Hides or restores the windows as a group without touching the flags. If dialog 2 is flagged true
// and window 14 false, show = false hides both, and a later show = true brings back only dialog 2.
// A dialog's sweep window follows the dialog.
void CConverterUI::ShowAllWindows(bool show)
{
    for (const auto& [id, flag] : m_shown) {
        CWnd* window = GetWindow(id);
        if (!window) continue;
        const bool visible = show && flag;
        window->ShowWindow(visible ? SW_SHOW : SW_HIDE);
        if (CEntityDlg* dialog = GetDialog(id)) dialog->ShowSweepWindow(visible);
    }
}

void CConverterUI::CopySetInto(int id, CGraphicsSetData& set)
{
    if (CConverterGraphicsDlg* window = GetGraphWindow(id)) CopySetInto(*window, set);
}

void CConverterUI::CopySetInto(CConverterGraphicsDlg& window, CGraphicsSetData& set)
{
    // The caller may pass the window's own set, in which case there is nothing to copy and only
    // the redraw is wanted.
    if (&window.m_set != &set) window.m_set = set;
    // The windows are up before their first curves arrive: a transfer-function window whose
    // buttons are all off would open empty, so the button of its first curve that the design
    // has goes on.
    auto* curves = dynamic_cast<CTransferFunctionsDlg*>(&window);
    // m_curvesOffered limits this to once per window, so a button the user switches off later is
    // not forced on again by the next set. An empty set does not use up that one chance.
    if (curves && !m_curvesOffered.count(window.m_windowId) && !window.m_set.IsEmpty()) {
        const CGraphicsSetData& set = window.m_set;
        int first = -1;
        // Stops at the first enabled curve: with enabled states false, false, true, first ends as
        // 2. If none is enabled it stays -1, the window is not recorded, and the next set tries
        // again.
        for (int c = 0; c < set.getNumFunctions(0) && first < 0; ++c)
            if (set.isEnabled(0, c)) first = c;
        if (first >= 0) {
            m_curvesOffered.insert(window.m_windowId);
            curves->RefreshGraphs(); // the toolbar takes the set's buttons
            const UINT command = curves->CommandOfCurve(set.getFunctionId(0, first));
            // The button is checked only if the curve has a command, the toolbar exists and the
            // toolbar contains that command.
            if (command && curves->GetToolBar().GetSafeHwnd() && curves->GetToolBar().CommandToIndex(command) >= 0)
                curves->GetToolBar().GetToolBarCtrl().CheckButton(static_cast<int>(command), TRUE);
        }
    }
    // Comes after the button has been set, so this redraw works with the new button state.
    window.RefreshGraphs();
}

void CConverterUI::RequestClose(int id)
{
    // Only asks the window to close. The flag in m_shown is cleared by HideWindow when
    // kGraphWindowClosed arrives in Update.
    if (CConverterGraphicsDlg* window = GetGraphWindow(id)) window->RequestClose();
}

void CConverterUI::RefreshDesignPoints(CSubject* block)
{
    // A subject that is not a block has no design point, so the call does nothing. Otherwise the
    // block's current pair goes to each graph window it owns, and those windows are redrawn.
    auto* owner = dynamic_cast<CEntity*>(block);
    if (!owner) return;
    for (auto& [id, window] : m_graphWindows) {
        if (window->m_ownerBlock != owner) continue;
        double fc = 0, phM = 0;
        owner->GetOperatingPair(&fc, &phM);
        window->SetDesignPoint(fc, phM);
        window->RefreshGraphs();
    }
}

void CConverterUI::RefreshLoopStatus(CSubject* block)
{
    auto* owner = dynamic_cast<CEntity*>(block);
    if (!owner) return;
    for (auto& [id, window] : m_graphWindows) {
        if (window->m_ownerBlock != owner) continue;
        // The status text is requested from the block only for a solution map whose status line is
        // showing.
        if (auto* map = dynamic_cast<CSolutionMapDlg*>(window.get()); map && map->IsStatusLineShown())
            map->SetStatusText(owner->GetLoopStatus());
    }
}

// Receives the events of the model, the observed blocks and the windows. The subject's type is
// tested by dynamic_cast before use, because one callback serves these different senders.
void CConverterUI::Update(CSubject* subject, int eventId)
{
    // A block with a map tells its loop's state on the map: after every change of its design.
    if (eventId == kSolutionMapReady || eventId == kDesignPointMoved || IsDialogRefreshEvent(eventId))
        RefreshLoopStatus(subject);
    switch (eventId) {
    case 9: // the EMI filter followed the single-line diagram
        // The sender is compared with the EMI filter block so that only its own event, sent once
        // it has followed the diagram, can close the attenuation window.
        if (subject == m_model.GetEntity(kEmiFilter) && m_model.IsEMIFilterNone()) RequestClose(kAttenuationWindow);
        break;
    case 38: // the phase-locked loop followed the synchronisation
        if (subject == m_model.GetEntity(kPll) && m_model.IsSynchNone())
            for (int id : kPllWindows) RequestClose(id);
        break;
    case kDesignPointPicked:
        if (auto* window = dynamic_cast<CConverterGraphicsDlg*>(subject); window && window->m_ownerBlock) {
            double fc = 0, phM = 0;
            window->GetDesignPoint(fc, phM);
            // The picked point goes only to the block. The windows are brought up to date when
            // kDesignPointMoved or kSolutionMapReady arrives, so they show the pair the block
            // reports and not the raw pick.
            window->m_ownerBlock->ApplyDesignPoint(fc, phM);
        }
        break;
    case kBodeSetReady: CopySetInto(14, m_model.GetBodeSet()); break;
    case kAttenuationSetReady: CopySetInto(kAttenuationWindow, m_model.GetAttenuationSet()); break;
    case kWaveformSetReady: CopySetInto(15, m_model.GetWaveformSet()); break;
    case kNyquistSetReady: CopySetInto(16, m_model.GetNyquistSet()); break;
    case kTransientSetReady: CopySetInto(20, m_model.GetTransientSet()); break;
    case kSolutionMapReady:
        if (auto* owner = dynamic_cast<CEntity*>(subject)) {
            // Copies the new map into the block's windows first; RefreshDesignPoints then puts the
            // block's current point on the new map.
            for (auto& [id, window] : m_graphWindows)
                if (window->m_ownerBlock == owner) CopySetInto(*window, owner->GetGraphSet());
        }
        RefreshDesignPoints(subject);
        break;
    case kDesignPointMoved: RefreshDesignPoints(subject); break;
    case kPicturesChanged:
        if (CSchematicDlg* schematic = GetSchematic()) schematic->UpdatePictures(m_model.GetChangedPictures());
        break;
    case kEntityDialogClosed:
        // The block type can be used as window id here because CreateWindows stores a block's
        // dialog under its type.
        if (auto* dialog = dynamic_cast<CEntityDlg*>(subject); dialog && dialog->GetEntity())
            HideWindow(dialog->GetEntity()->GetType());
        break;
    case kGraphWindowClosed:
        if (auto* window = dynamic_cast<CConverterGraphicsDlg*>(subject)) HideWindow(window->m_windowId);
        break;
    case kSchematicClosed: HideWindow(kSchematicWindow); break;
    // The end of a change (87) is the document's: it keeps its reports with or without windows.
    default: break;
    }
}
