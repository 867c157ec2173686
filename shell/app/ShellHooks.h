#pragma once
// The calls the application object and the main frame make into windows built elsewhere: the
// please-wait thread, the start dialogs and the About box, the update check, the generic-topology
// dialogs, the single-loop design flow and the settings sheet of the design document. Each is a
// hook installed by the part that builds it; while a hook is null the call does what the shell
// would do when that window declines (no dialog shown, Cancel, nothing to update), so the start-up
// sequence keeps its conditions and order whatever is installed.
//
// The document's design commands of the start choices (single loop, average current, PFC,
// three-phase PFC, peak current, generic control system, complete design) need no hook: they are
// sent as their command ids to the active design document, whose command table runs them.
class CCtrolDoc;
class CMainFrame;

struct ShellHooks {
    // Please-wait thread: started before any window, stopped at exit.
    void (*startMsgThread)() = nullptr;
    void (*stopMsgThread)() = nullptr;

    // What-is-new dialog: loads its state, then shows itself when `always` or when its state says
    // it should open.
    void (*whatIsNew)(bool always) = nullptr;

    // Automatic update offer at start-up: checks, offers and, when the user accepts, updates.
    // Answers true only when the program was updated and must end now.
    bool (*autoUpdate)(CMainFrame& frame) = nullptr;
    // The manual update check of the Options menu.
    void (*checkForUpdates)(CMainFrame& frame) = nullptr;

    // Initial dialog: whether its state file lets it open at start-up, and running it (its
    // do-not-open box loaded from that state) with the choice code it answers on OK.
    bool (*initialDialogShouldOpen)() = nullptr;
    int (*runInitialDialog)(int& choice) = nullptr; // IDOK or IDCANCEL

    // Generic-topology dialog (s-domain model or txt file): IDOK with the mode chosen, 0 voltage
    // mode and 1 current mode, or IDCANCEL.
    int (*runGenericTopologyDialog)(bool txtFile, int& currentMode) = nullptr;

    // The single-loop design flow of the document with a preset plant kind and the dialog flag.
    void (*designSingleLoop)(CCtrolDoc& doc, int plantKind, int flag) = nullptr;
    // The document's settings sheet.
    void (*settings)(CCtrolDoc& doc) = nullptr;

    // The About box.
    void (*about)() = nullptr;
};

// The installed hooks; all null until the parts that build them install theirs.
const ShellHooks& GetShellHooks();
// Installs hooks and answers the ones they replace (tests put those back).
ShellHooks SetShellHooks(const ShellHooks& hooks);
