#pragma once
// The state file of a dialog that may open by itself at start-up (the initial dialog, the
// what-is-new dialog): one 32-bit little-endian signed integer, 1 = do not open automatically.
// It lives in the per-user configuration folder.
#include "platform/base/String.h"

namespace dv::shell {

// The full path of a state file of that folder.
CString StateFilePath(const char* fileName);

// The stored flag; 0 when the file is missing, unreadable, or too short to hold the integer
// (such a file counts as missing: the dialog opens).
int ReadDoNotOpenFlag(const char* fileName);
// Writes the flag safely (the old file stays whole on failure); failures are silent: the dialog
// closes all the same and opens again next time.
void WriteDoNotOpenFlag(const char* fileName, int flag);

} // namespace dv::shell
