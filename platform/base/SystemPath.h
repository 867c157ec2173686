#pragma once
// Paths that come from outside the program (the command line, the desktop's file dialog, files
// dropped on a window). The program keeps such a path as the very bytes the system gave, so that
// the file it opens later is the one that was named; it accepts only paths whose characters its
// Windows-1252 text can also hold, so that titles, reports and the recent-file list can show them.
#include "platform/base/String.h"

#include <string_view>

namespace dv {

// True when every character of `systemBytes` (UTF-8, as the desktop names files) has a
// Windows-1252 form; the path is then `systemBytes` unchanged. False for other characters and for
// bytes that are not UTF-8; `path` is then empty.
bool AcceptSystemPath(std::string_view systemBytes, CString& path);

// Tells the user that `systemBytes` cannot be used, naming it with "?" for what cannot be shown.
void ReportUnusablePath(std::string_view systemBytes);

} // namespace dv
