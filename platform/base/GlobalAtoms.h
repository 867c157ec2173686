#pragma once
// Global atoms: short strings (up to 255 bytes) numbered 0xC000..0xFFFF and shared by every
// process of the same user, as programs use them to hand a file path to another program's window.
// The table is a small file in the user's runtime folder, changed under an exclusive lock, and
// each atom counts its additions: GlobalDeleteAtom removes it at the last one. Names compare
// without regard to ASCII case. Registered window messages are atoms of a second table that are
// never deleted, so every process of the user gets the same number for the same name.
#include "platform/base/String.h"
#include "platform/base/Types.h"

using ATOM = WORD;

ATOM GlobalAddAtom(LPCTSTR name);
ATOM GlobalFindAtom(LPCTSTR name);
// Copies the name (cut to size - 1 bytes, terminated) and answers its length; 0 for no atom.
UINT GlobalGetAtomName(ATOM atom, LPTSTR buffer, int size);
// Answers 0 when the atom was removed or had further additions, the atom itself when there is none.
ATOM GlobalDeleteAtom(ATOM atom);

namespace dv {

// The per-user folder for sockets and the atom tables: $XDG_RUNTIME_DIR/dravoline, or
// /tmp/dravoline-<uid>; created with mode 0700 and refused (empty) when another user owns it or
// others may write in it.
CString RuntimeFolder();
// The number of a registered window message (0 for an empty or overlong name).
UINT RegisteredMessageNumber(LPCTSTR name);

} // namespace dv
