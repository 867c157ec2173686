#pragma once
// CFileDialog: the open and save dialogs of documents, and a folder picker. They run through the
// file-dialog service (platform/base/FileDialogs.h): the desktop's dialog in the program, a
// scripted double in tests.
#include "platform/base/FileDialogs.h"
#include "platform/ui/WinDefs.h"

class CWnd;

// Flags of a file dialog, with their Windows values. Only OFN_OVERWRITEPROMPT changes anything
// here; the others are accepted so that callers read as usual.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

// What a caller may set before DoModal. The texts it points at must live until DoModal returns.
struct OPENFILENAME {
    LPCTSTR lpstrFilter = nullptr;
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    LPCTSTR lpstrDefExt = nullptr;
    DWORD Flags = 0;
};

class CFileDialog {
public:
    // `filter` is "text|pattern|text|pattern||" (patterns separated by ";"); `defaultExtension`
    // has no dot and is added to a name typed without one in a save dialog.
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                         CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with the chosen path, or IDCANCEL. A save dialog with OFN_OVERWRITEPROMPT asks before
    // an existing file is chosen, and shows the dialog again on No.
    virtual INT_PTR DoModal();

    CString GetPathName() const { return m_pathName; }
    // "b.tro" of "/a/b.tro".
    CString GetFileName() const;
    // "tro" of "/a/b.tro" ("" when the name has no extension).
    CString GetFileExt() const;
    // "b" of "/a/b.tro".
    CString GetFileTitle() const;
    // "/a" of "/a/b.tro".
    CString GetFolderPath() const;

    OPENFILENAME m_ofn;

private:
    bool m_open;
    CString m_defaultExtension;
    CString m_fileName;
    CString m_filter;
    CString m_pathName;
};

namespace dv {
// A folder picker titled `title` starting in `initialFolder`; TRUE with the chosen folder.
BOOL BrowseForFolder(LPCTSTR title, LPCTSTR initialFolder, CString& folder);
} // namespace dv
