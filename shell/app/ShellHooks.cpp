/*
 * Holds one process-wide hook table, replaced whole rather than merged.
 */
#include "shell/app/ShellHooks.h"

namespace {
ShellHooks g_hooks;
}

const ShellHooks& GetShellHooks() { return g_hooks; }

ShellHooks SetShellHooks(const ShellHooks& hooks)
{
    // Copied first, because the assignment overwrites it.
    ShellHooks previous = g_hooks;
    g_hooks = hooks;
    return previous;
}
