#pragma once
// File, folder and path helpers shared by every subsystem: the open and save dialogs that
// remember the last folder chosen, splitting paths, reading a whole text file, opening a file in
// the desktop's viewer, fixed-size character-array helpers and a few small numeric helpers.
//
// Paths may come from files written on another system, so both '/' and '\' separate folders;
// ':' separates only as a drive prefix ("C:file"). There are no length limits.
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

// The program's own folder, without a trailing separator; only read, never written.
CString GetExeFolder();
// The text before the last separator of `path`; FALSE (and `folder` untouched) when there is none.
BOOL GetFolderOfPath(const char* path, CString& folder);
// The file name after the last separator, cut before its last '.'; empty when the path has no
// separator at all.
CString GetFileTitleOfPath(const char* path);
BOOL FileExists(const char* path);
// The current time in seconds since 1970.
std::int64_t GetTimeNow();

// The file that remembers the last folder for `key` ("" is the general one) in the per-user
// configuration folder: "DVLLastPath<key>.cfg", an archive holding one string.
CString LastPathFile(const char* key = "");
BOOL ReadLastPath(CString& folder, const char* key = "");
// Remembers the folder of `filePath`; silent when it has none or the file cannot be written.
void WriteLastPath(const char* filePath, const char* key = "");

// Dialogs through the file-dialog service; FALSE on Cancel with `path` untouched.
BOOL SelectFileToOpen(const char* defaultExt, const char* filter, const char* title, CString& path);
// SelectFileToOpen for a file that must already exist: a name that is not there is answered with
// `missing` (an explanation of what the file is and where it comes from, with "%s" for the path
// typed) and the dialog opens again where the user left it.
BOOL SelectExistingFileToOpen(const char* defaultExt, const char* filter, const char* title, const char* missing,
                              CString& path);
BOOL SelectFileToSave(const char* defaultExt, const char* filter, const char* title, CString& path);
BOOL SelectFileToSaveKeyed(const char* defaultExt, const char* filter, const char* title, CString& path,
                           const char* key);
// A plain dialog starting in `initialFolder`; a save dialog starts with `name`, an open dialog
// with an empty name field. On OK `path` is the full path and `name` the file name without
// folder. Remembers nothing.
BOOL ShowFileDialog(BOOL open, const char* defaultExt, const char* fileName, const char* filter,
                    const char* initialFolder, CString& name, CString& path);

// Largest file ReadWholeFile accepts: the texts it reads are reports and small tables.
constexpr std::uint64_t kMaxWholeFileBytes = 256ull * 1024 * 1024;
// Reads a regular file's bytes up to its first zero byte into `text`; messages and FALSE when the
// file cannot be opened or read, is not a regular file, or is larger than kMaxWholeFileBytes.
BOOL ReadWholeFile(const char* path, CString& text);
// Reads a regular file of at most `limit` bytes whole into `bytes`; FALSE, silently and `bytes`
// untouched, when it is no regular file (a pipe would block, a device never end), larger, or
// cannot be read.
BOOL ReadFileBytes(const char* path, std::uint64_t limit, std::vector<std::uint8_t>& bytes);
// Shows the file in the desktop's default application (the path goes as one argument), or in
// the program's own text window where the desktop has none; FALSE when it cannot be shown.
BOOL OpenInNotepad(const char* filePath);
// OpenInNotepad, and when the file cannot be shown a message that names it.
BOOL ShowTextFile(const char* filePath);

// Fixed-size character arrays of records that keep names in char arrays.
void StringToCharArray(const CString& text, int n, char* array);
void CopyCharArray(char* array, int n, const char* source);
int CompareCharArray(const char* array, int n, const char* text);

// |a − b| relative to their mean is below c.
BOOL IsRelDiffBelow(double a, double b, double c);
// Scale of the dialog pictures drawn for 96 pixels per inch.
void GetDpiScale(int dpiX, int dpiY, double& scaleX, double& scaleY);
