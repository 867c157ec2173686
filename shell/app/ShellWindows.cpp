#include "shell/app/ShellWindows.h"

namespace {

ShellWindows g_nullWindows;
ShellWindows* g_windows = nullptr;

} // namespace

ShellWindows& GetShellWindows() { return g_windows ? *g_windows : g_nullWindows; }

ShellWindows* SetShellWindows(ShellWindows* windows)
{
    ShellWindows* previous = g_windows;
    g_windows = windows;
    return previous;
}
