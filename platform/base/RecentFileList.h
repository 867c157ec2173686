#pragma once
// CRecentFileList: the most recently opened files, newest first, kept in the profile as entries
// "File1", "File2" ... of the section "Recent File List", and shown in the File menu as
// "&1 name", "&2 name" ... with command ids counting up from the first recent-file command.
#include "platform/base/FrameworkIds.h"
#include "platform/base/String.h"

#include <vector>

// How long a displayed name may get before folders in its middle give way to "...".
inline constexpr int AFX_ABBREV_FILENAME_LEN = 30;
// At most this many entries: one command id each, 57616 to 57631.
inline constexpr int AFX_MAX_RECENT_FILES = 16;

class CRecentFileList {
public:
    // `entryFormat` holds one %d, numbered from 1 ("File%d"). `size` is clamped to 0..16.
    CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size,
                    int maxDisplayLength = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    // The number of entries the list can hold.
    int GetSize() const { return m_size; }
    // The number of entries it holds now.
    int GetCount() const { return static_cast<int>(m_files.size()); }
    UINT GetStartId() const { return m_start; }
    // Entry `index` (0 is the newest); "" beyond the entries.
    CString operator[](int index) const;

    // Puts `path` first. The same path already listed moves to the front; paths compare byte for
    // byte, as the file system compares them. A relative path is made absolute against the
    // current folder first. The oldest entry falls off a full list.
    virtual void Add(LPCTSTR path);
    virtual void Remove(int index);

    // The entry as a menu shows it: just the file name when it lies in `currentFolder`, else the
    // path shortened to the display length with "..." standing for folders in its middle (the
    // file name alone when even that is too long). FALSE when there is no such entry.
    virtual BOOL GetDisplayName(CString& name, int index, LPCTSTR currentFolder, BOOL atLeastName = TRUE) const;
    // The menu text of entry `index`: "&1 name" ... "&9 name", "1&0 name", "11 name" ..., with
    // every "&" of the name doubled so that it shows as itself.
    CString GetMenuText(int index, LPCTSTR currentFolder) const;

    // Reads the entries from the application's profile (empty and repeated entries dropped).
    virtual void ReadList();
    // Writes them, removing the entries of the section that are no longer used.
    virtual void WriteList();

    const CString& GetSection() const { return m_section; }

private:
    CString EntryName(int index) const;

    UINT m_start;
    CString m_section;
    CString m_entryFormat;
    int m_size;
    int m_maxDisplayLength;
    std::vector<CString> m_files;
};

namespace dv {
// `path` shortened to at most `maxLength` characters as above.
CString AbbreviateFileName(const CString& path, int maxLength, bool atLeastName = true);
} // namespace dv
