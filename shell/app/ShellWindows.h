#pragma once
// The windows the application object and the main frame open that are built elsewhere: the
// please-wait thread, the start dialogs and the About box, the update check and the
// generic-topology dialogs. The part that builds them registers its implementation; until then
// the null implementation does what the shell does when such a window declines (no dialog
// shown, Cancel, nothing to update), so the start-up sequence keeps its conditions and order
// whatever is registered.
//
// The design flows that belong to one document (the single-loop flow with a preset plant, the
// settings sheet) go to that document's host. The document's design commands of the start
// choices (single loop, average current, PFC, three-phase PFC, peak current, generic control
// system, complete design) are sent as their command ids to the active design document, whose
// command table runs them.
#include "platform/base/Services.h"

class CMainFrame;

class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    // Please-wait thread: started before any window, stopped at exit.
    virtual void StartMsgThread() {}
    virtual void StopMsgThread() {}

    // What-is-new dialog: loads its state, then shows itself when `always` or when its state says
    // it should open.
    virtual void WhatIsNew(bool /*always*/) {}

    // Automatic update offer at start-up: checks, offers and, when the user accepts, updates.
    // Answers true only when the program was updated and must end now.
    virtual bool AutoUpdate(CMainFrame& /*frame*/) { return false; }
    // The manual update check of the Options menu.
    virtual void CheckForUpdates(CMainFrame& /*frame*/) {}

    // Initial dialog: whether its state file lets it open at start-up, and running it (its
    // do-not-open box loaded from that state) with the choice code it answers on OK.
    virtual bool InitialDialogShouldOpen() { return false; }
    virtual int RunInitialDialog(int& /*choice*/) { return IDCANCEL; }

    // Generic-topology dialog (s-domain model or txt file): IDOK with the mode chosen, 0 voltage
    // mode and 1 current mode, or IDCANCEL.
    virtual int RunGenericTopologyDialog(bool /*txtFile*/, int& /*currentMode*/) { return IDCANCEL; }

    // The About box.
    virtual void About() {}

    // Which of these windows the registered implementation has. The menu greys a command whose
    // window is missing rather than offering it and doing nothing; About without its box shows
    // the program's version lines.
    enum class Window { InitialDialog, CheckForUpdates, WhatIsNew, About };
    virtual bool Has(Window /*window*/) { return false; }
};

// The registered implementation; the null one while none is.
ShellWindows& GetShellWindows();
// Registers an implementation (null: the null one) and answers the previous one.
ShellWindows* SetShellWindows(ShellWindows* windows);

// The program's windows: the wait window, the start dialogs, the update check and the About box.
class ProgramShellWindows : public ShellWindows {
public:
    void StartMsgThread() override;
    void StopMsgThread() override;
    void WhatIsNew(bool always) override;
    bool AutoUpdate(CMainFrame& frame) override;
    void CheckForUpdates(CMainFrame& frame) override;
    bool InitialDialogShouldOpen() override;
    int RunInitialDialog(int& choice) override;
    int RunGenericTopologyDialog(bool txtFile, int& currentMode) override;
    void About() override;
    bool Has(Window window) override;
};
