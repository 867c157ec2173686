/*
 * Routes requests for shell windows to one registered object, or to a do-nothing one while none is
 * registered. GetShellWindows picks the target at each call, so a swap through SetShellWindows
 * takes effect from the next request. The program's dialog methods build the dialog on the stack,
 * run it modally and copy results out before it is destroyed.
 */
#include "shell/app/ShellWindows.h"

#include "shell/app/MainFrame.h"
#include "shell/startdlg/AboutDlg.h"
#include "shell/startdlg/ImportTrafunct.h"
#include "shell/startdlg/InitialDlg.h"
#include "shell/startdlg/WhatIsNewDlg.h"
#include "shell/update/MsgDlg.h"

namespace {

ShellWindows g_nullWindows;
ShellWindows* g_windows = nullptr;

} // namespace

ShellWindows& GetShellWindows() { return g_windows ? *g_windows : g_nullWindows; }

// Only the pointer is kept: the caller must keep the object alive while it is registered, and can
// put the returned pointer back later, null included.
ShellWindows* SetShellWindows(ShellWindows* windows)
{
    ShellWindows* previous = g_windows;
    g_windows = windows;
    return previous;
}

void ProgramShellWindows::StartMsgThread() { ::StartMsgThread(); }

void ProgramShellWindows::StopMsgThread() { ::StopMsgThread(); }

void ProgramShellWindows::WhatIsNew(bool always)
{
    CWhatIsNewDlg dialog;
    // The state is loaded either way: from the menu it fills the box.
    if (dialog.ShouldOpen() || always) dialog.DoModal();
}

bool ProgramShellWindows::AutoUpdate(CMainFrame& frame) { return frame.OfferUpdateAtStartup(); }

void ProgramShellWindows::CheckForUpdates(CMainFrame& frame) { frame.CheckForUpdatesNow(); }

bool ProgramShellWindows::InitialDialogShouldOpen()
{
    CInitialDlg dialog;
    return dialog.ShouldOpen();
}

int ProgramShellWindows::RunInitialDialog(int& choice)
{
    CInitialDlg dialog;
    // Called to load the saved state; the answer is dropped, so the dialog opens even when that
    // state says not to.
    dialog.ShouldOpen();
    const int result = static_cast<int>(dialog.DoModal());
    choice = dialog.m_choice;
    return result;
}

int ProgramShellWindows::RunGenericTopologyDialog(bool txtFile, int& currentMode)
{
    CImportTrafunct sDomain;
    CImportTrafunct1 txt;
    CImportTrafunct& dialog = txtFile ? static_cast<CImportTrafunct&>(txt) : sDomain;
    const int result = static_cast<int>(dialog.DoModal());
    // Copied on Cancel as well, so a caller must see IDOK before it uses the mode.
    currentMode = dialog.m_controlMode;
    return result;
}

void ProgramShellWindows::About()
{
    CAboutDlg dialog;
    dialog.DoModal();
}

bool ProgramShellWindows::Has(Window) { return true; }
