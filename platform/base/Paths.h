#pragma once
// Folders of the program and of the user, and path helpers that accept "\" and "/".
#include "platform/base/String.h"

namespace dv {

// Stored paths may use Windows separators; on this system they become "/".
CString NormalizePath(const char* path);
// Joins two parts with exactly one "/" between them.
CString JoinPath(const CString& folder, const CString& name);
// The last component ("a/b/c.tro" -> "c.tro"), after normalising separators.
CString FileNameOf(const CString& path);
// Everything before the last separator, without it ("a/b/c.tro" -> "a/b"); "" when none.
CString FolderOf(const CString& path);
// The extension with its dot (".tro"), or "" when the file name has none.
CString ExtensionOf(const CString& path);
bool FileExists(const CString& path);
bool FolderExists(const CString& path);
// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolders(const CString& path);

// The folder of the running executable.
CString ProgramFolder();
// Per-user configuration: $XDG_CONFIG_HOME/dravoline, or ~/.config/dravoline.
CString ConfigFolder();
// Per-user data: $XDG_DATA_HOME/dravoline, or ~/.local/share/dravoline.
CString UserDataFolder();
// Shipped data (examples, templates, help pages): $DRAVOLINE_DATA_DIR, else the installed
// share/dravoline beside the program, else the source tree's data folder.
CString InstalledDataFolder();

} // namespace dv
