#include "shell/app/HeadlessPrint.h"

#include <cstdlib>
#include <strings.h>

namespace dv::shell {

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// "/p", "/pt", "-p" or "-pt" in any case, the print flags of the command line.
bool PrintFlag(const char* arg)
{
    if (!arg || (arg[0] != '/' && arg[0] != '-')) return false;
    return strcasecmp(arg + 1, "p") == 0 || strcasecmp(arg + 1, "pt") == 0;
}

} // namespace

bool UseOffscreenForHeadlessPrint(int argc, const char* const* argv)
{
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM")) return false;
    bool print = false;
    for (int i = 1; i < argc && !print; ++i) print = PrintFlag(argv[i]);
    return print && setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
}

} // namespace dv::shell
