#pragma once
// What the panes hand to windows that are not theirs: the method box takes the manual-method
// frequencies that the Bode magnitude pane moves. The method box installs the hook when it
// exists; until then (tests, headless runs) the pane's choice of frequency is computed and handed
// to nobody.
class CCtrolDoc;

struct PaneHooks {
    // Hands one manual-method frequency (0 fz1, 1 fz2, 2 fp1, 3 fp2, 4 fi; Hz) to the method box,
    // which checks the order of the frequencies and recalculates the design.
    void (*setManualFrequency)(CCtrolDoc& doc, int index, double frequency) = nullptr;
};

const PaneHooks& GetPaneHooks();
// Installs hooks and answers the ones they replace (tests put those back).
PaneHooks SetPaneHooks(const PaneHooks& hooks);
