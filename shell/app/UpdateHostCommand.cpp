/*
 * Handles the command line that stores an update host in the program's profile. Any other first
 * argument gives -1; a match is then checked for its exact argument count, and
 * StoreUpdateHostSetting decides the outcome and supplies the message printed.
 */
#include "shell/app/UpdateHostCommand.h"

#include "core/UpdateHost.h"
#include "shell/app/CtrolApp.h"

#include "platform/base/Profile.h"

#include <cstdio>
#include <cstring>

int RunUpdateHostCommand(int argc, const char* const* argv)
{
    if (argc < 2 || !argv[1] || std::strcmp(argv[1], kUpdateHostOption) != 0) return -1;
    if (argc != 3 || !argv[2]) {
        std::fprintf(stderr, "usage: %s %s HOST\n", argc > 0 && argv[0] ? argv[0] : "dravoline", kUpdateHostOption);
        return 2;
    }
    // The profile the program itself reads at start (CCtrolApp::InitInstance).
    dv::Profile profile;
    // Key and name are set before the store, because they select the place the setting is written
    // to.
    profile.SetRegistryKey(CCtrolApp::kRegistryKey);
    profile.SetApplicationName(CCtrolApp::kApplicationName);
    CString message;
    const bool stored = StoreUpdateHostSetting(profile, argv[2], message);
    std::fprintf(stored ? stdout : stderr, "%s\n", message.c_str());
    return stored ? 0 : 2;
}
