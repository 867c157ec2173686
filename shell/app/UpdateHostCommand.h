#pragma once
// `dravoline --update-host HOST`: stores the update server in the program's settings and ends,
// without opening a window (so it also runs where there is no display). `--update-host ""`
// removes the setting again.

// The option that starts the command.
inline constexpr const char* kUpdateHostOption = "--update-host";

// The exit status of the command when the arguments are that command (0 stored, 2 refused, with
// the reason on standard error); -1 when they are not, and the program starts as usual.
int RunUpdateHostCommand(int argc, const char* const* argv);
