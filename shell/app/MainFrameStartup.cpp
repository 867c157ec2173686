// The main frame's start-up sequence, the start choices of the initial dialog and the two
// generic-topology designs.
#include "shell/app/MainFrame.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "shell/app/AppResources.h"
#include "shell/app/CtrolApp.h"
#include "shell/app/ShellWindows.h"

#include "platform/ui/Menu.h"

namespace {

// A design command of the active design document, run through the document's command table.
void RunDocumentCommand(UINT id)
{
    if (CCtrolDoc* doc = GetActiveCtrolDoc()) doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void DesignSingleLoop(int code, int flag)
{
    if (CCtrolDoc* doc = GetActiveCtrolDoc()) doc->DesignSingleLoop(code, flag);
}

// Plant-kind codes of the single-loop flow.
constexpr int kPlantSDomainVoltage = 12;
constexpr int kPlantSDomainCurrent = 13;
constexpr int kPlantTxtFileVoltage = 202;
constexpr int kPlantTxtFileCurrent = 203;

// The dialogs of what is new and of the start choices open at start-up only for a person who
// started the program without a file.
bool InteractiveStart() { return GetInteractiveStart() == 1 && GetCmdLineFileName().IsEmpty(); }

} // namespace

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id == kStartupTimerId) {
        // Killed first: the sequence's modal dialogs run nested message loops, and it must not
        // start again from one of them.
        KillTimer(kStartupTimerId);
        if (!m_startupDone) {
            m_startupDone = true;
            RunStartupSequence();
        }
    }
    CMDIFrameWnd::OnTimer(id);
}

void CMainFrame::RunStartupSequence()
{
    ShellWindows& windows = GetShellWindows();

    // 0. A design the command line opened with its method panel was arranged as it loaded, before
    //    the frame was shown maximised over that arrangement (under the panel, its status bar cut
    //    there): it is arranged again, now that the frame shows. Without the panel the
    //    arrangement is the maximised frame.
    CCtrolDoc* doc = GetActiveCtrolDoc();
    if (doc && GetOrganizeOnLoad() == 1 && !GetCmdLineFileName().IsEmpty() &&
        doc->m_outerRecord.m_values.methodBoxFlag != 0)
        doc->OrganizeAll();

    // 1. What is new.
    if (InteractiveStart()) windows.WhatIsNew(false);

    // 2. Update offer. An update that was carried out ends the program; one that was declined or
    //    failed leaves the rest of the sequence to run.
    if (windows.AutoUpdate(*this)) {
        AfxPostQuitMessage(0);
        return;
    }

    // 3. The main menu object: the design documents answer it as their menu.
    CMenu& mainMenu = GetMainMenu();
    if (mainMenu.GetSafeHmenu()) mainMenu.DestroyMenu();
    mainMenu.LoadMenu(IDR_CONTROLTYPE);

    // 4. The initial dialog.
    if (InteractiveStart() && windows.InitialDialogShouldOpen()) DispatchStartChoice();

    // 5. A request of the circuit simulator that arrived before the tick.
    const int kind = GetZeltTfKind();
    if ((kind == 1 || kind == 2) && GetZeltRequestPending() != 0) {
        SetZeltRequestPending(0);
        if (!GetZeltDataFile().IsEmpty()) {
            NewDocumentThroughApp();
            DesignSingleLoop(kind == 1 ? kPlantTxtFileVoltage : kPlantTxtFileCurrent, 0);
        }
    }
}

void CMainFrame::DispatchStartChoice()
{
    int choice = 0;
    if (GetShellWindows().RunInitialDialog(choice) == IDCANCEL) return;

    // These choices make their own document, or none.
    const bool ownDocument = choice == 4 || choice == 6 || choice == 7 || choice == 10 || choice == 12;
    CCtrolDoc* const before = GetActiveCtrolDoc();
    if (!ownDocument) NewDocumentThroughApp();
    StartChosenDesign(choice);
    // A start the user cancelled on the way leaves no empty design window behind.
    CCtrolDoc* const made = GetActiveCtrolDoc();
    if (made && made != before && made->m_designType == CCtrolDoc::kDesignNone) made->OnCloseDocument();
}

void CMainFrame::StartChosenDesign(int choice)
{
    switch (choice) {
    case 1: RunDocumentCommand(ID_DESIGN_SINGLE_LOOP); break;
    case 2: RunDocumentCommand(ID_DESIGN_AVERAGE_CURRENT); break;
    case 3: RunDocumentCommand(ID_DESIGN_PFC_BOOST); break;
    case 4: NewSDomainDesign(true); break;
    case 5: RunDocumentCommand(ID_DESIGN_THREE_PHASE_PFC); break;
    case 6:
        if (auto* app = dynamic_cast<CCtrolApp*>(AfxGetApp())) app->OnFileOpen();
        break;
    case 7: OpenSampleDesigns(); break;
    case 8: RunDocumentCommand(ID_DESIGN_PEAK_CURRENT); break;
    case 9: RunDocumentCommand(ID_DESIGN_GENERIC_CONTROL); break;
    case 10: OpenDefault(); break;
    case 12: NewTxtFileDesign(true); break;
    case 14: RunDocumentCommand(ID_DESIGN_COMPLETE); break;
    default: break;
    }
}

void CMainFrame::NewSDomainDesign(bool newDocument)
{
    int currentMode = 0;
    if (GetShellWindows().RunGenericTopologyDialog(false, currentMode) == IDCANCEL) return;
    if (newDocument) NewDocumentThroughApp();
    DesignSingleLoop(currentMode ? kPlantSDomainCurrent : kPlantSDomainVoltage, 1);
}

void CMainFrame::NewTxtFileDesign(bool newDocument)
{
    int currentMode = 0;
    if (GetShellWindows().RunGenericTopologyDialog(true, currentMode) == IDCANCEL) return;
    if (newDocument) NewDocumentThroughApp();
    DesignSingleLoop(currentMode ? kPlantTxtFileCurrent : kPlantTxtFileVoltage, 0);
}
