/*
 * Keeps one process-wide set of pane hooks, empty at start, swapped whole by value.
 */
#include "shell/panes/PaneHooks.h"

namespace {
PaneHooks g_paneHooks;
} // namespace

const PaneHooks& GetPaneHooks() { return g_paneHooks; }

PaneHooks SetPaneHooks(const PaneHooks& hooks)
{
    const PaneHooks previous = g_paneHooks;
    g_paneHooks = hooks;
    return previous;
}
