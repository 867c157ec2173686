/*
 * Keeps the recently opened files as absolute paths, newest first, and prepares them for the menu.
 * Adding or removing changes only the list in memory; reading replaces that list from the
 * application's profile, and writing stores it there in one go. Display names and menu texts are
 * worked out from the paths on demand, so shortening never affects what is stored.
 */
#include "platform/base/RecentFileList.h"

#include "platform/base/Paths.h"
#include "platform/base/Profile.h"

#include <algorithm>
#include <unistd.h>

namespace {

// Longest path the list keeps; anything longer read from the profile is not a path.
constexpr int kMaxPath = 4096;

CString CurrentFolder()
{
    // One byte more than the longest path, because getcwd also needs room for the closing zero.
    std::vector<char> buffer(kMaxPath + 1);
    if (!getcwd(buffer.data(), buffer.size())) return CString();
    return CString(buffer.data());
}

} // namespace

namespace dv {

// Splits the path at its slashes and tries ever shorter forms until one fits.
CString AbbreviateFileName(const CString& path, int maxLength, bool atLeastName)
{
    if (path.GetLength() <= maxLength) return path;
    const bool absolute = path.GetLength() > 0 && path[0] == '/';
    std::vector<CString> parts;
    CString part;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] != '/') {
            part += path[i];
        } else if (!part.IsEmpty()) {
            // Empty parts are skipped, so doubled slashes do not count as folders.
            parts.push_back(part);
            part.Empty();
        }
    }
    if (!part.IsEmpty()) parts.push_back(part);
    const CString root = absolute ? CString("/") : CString();
    const CString file = parts.empty() ? path : parts.back();
    // Keep the first folder, drop as few of the following ones as it takes.
    if (parts.size() >= 3) {
        // With a limit of 25, "/home/user/docs/reports/a.txt" (29) first gives
        // "/home/.../docs/reports/a.txt" (28), which is too long, and then
        // "/home/.../reports/a.txt" (23), which is returned.
        for (std::size_t from = 2; from < parts.size(); ++from) {
            CString candidate = root + parts[0] + "/...";
            for (std::size_t i = from; i < parts.size(); ++i) candidate += CString("/") + parts[i];
            if (candidate.GetLength() <= maxLength) return candidate;
        }
    }
    // The next step gives up the first folder as well: at a limit of 12 the same path becomes
    // "/.../a.txt" (10).
    const CString shortest = root + ".../" + file;
    if (parts.size() >= 2 && shortest.GetLength() <= maxLength) return shortest;
    // The bare file name is returned even when it exceeds the limit.
    return atLeastName ? file : CString();
}

} // namespace dv

CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength)
    : m_start(start),
      m_section(section ? section : ""),
      m_entryFormat(entryFormat ? entryFormat : ""),
      m_size(std::clamp(size, 0, AFX_MAX_RECENT_FILES)),
      m_maxDisplayLength(maxDisplayLength)
{
}

CString CRecentFileList::operator[](int index) const
{
    return index >= 0 && index < GetCount() ? m_files[static_cast<std::size_t>(index)] : CString();
}

void CRecentFileList::Add(LPCTSTR path)
{
    if (!path || !*path || m_size == 0) return;
    // Copied before the list changes, since `path` may point into one of its own entries.
    CString full(path);
    if (full[0] != '/') full = dv::JoinPath(CurrentFolder(), full);
    // Erasing before inserting keeps each path in the list once: adding B to A, B, C gives B, A,
    // C.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), full), m_files.end());
    m_files.insert(m_files.begin(), full);
    if (GetCount() > m_size) m_files.resize(static_cast<std::size_t>(m_size));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount()) m_files.erase(m_files.begin() + index);
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCTSTR currentFolder, BOOL atLeastName) const
{
    name.Empty();
    if (index < 0 || index >= GetCount()) return FALSE;
    const CString& path = m_files[static_cast<std::size_t>(index)];
    // The folder must match exactly, so `currentFolder` has to be spelled the way FolderOf returns
    // it.
    if (currentFolder && *currentFolder && dv::FolderOf(path) == CString(currentFolder))
        name = dv::FileNameOf(path);
    else
        name = dv::AbbreviateFileName(path, m_maxDisplayLength, atLeastName != FALSE);
    return TRUE;
}

CString CRecentFileList::GetMenuText(int index, LPCTSTR currentFolder) const
{
    CString name;
    if (!GetDisplayName(name, index, currentFolder)) return CString();
    // Done before the number is put in front, so that the number's own "&" stays single: "a&b.txt"
    // at index 0 becomes "&1 a&&b.txt".
    name.Replace("&", "&&");
    const int number = index + 1;
    CString text;
    if (number < 10) text.Format("&%d ", number);
    else if (number == 10) text = "1&0 ";
    else text.Format("%d ", number);
    return text + name;
}

CString CRecentFileList::EntryName(int index) const
{
    // "File%d" with the number put in place of the %d.
    CString number;
    number.Format("%d", index + 1);
    CString name(m_entryFormat);
    // A plain replacement, so other percent signs in the entry format are not taken as format
    // codes.
    name.Replace("%d", number.c_str());
    return name;
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    const dv::Profile& profile = dv::AppProfile();
    for (int i = 0; i < m_size; ++i) {
        const CString path = profile.GetProfileString(m_section.c_str(), EntryName(i).c_str(), "");
        // Skipping instead of stopping closes gaps: with File2 missing, File3 moves up to index 1.
        if (path.IsEmpty() || path.GetLength() > kMaxPath) continue;
        if (std::find(m_files.begin(), m_files.end(), path) != m_files.end()) continue;
        m_files.push_back(path);
    }
}

void CRecentFileList::WriteList()
{
    // One write of the store for the whole list: entries past the count are removed.
    std::vector<dv::Profile::TextEntry> entries;
    // Runs to the fixed maximum and not to m_size, so that entries left by a longer list are
    // removed too.
    for (int i = 0; i < AFX_MAX_RECENT_FILES; ++i) {
        // The entries hold bare pointers into m_files, so the list must not change before the
        // write below is done.
        const char* value = i < GetCount() ? m_files[static_cast<std::size_t>(i)].c_str() : nullptr;
        entries.push_back({EntryName(i), value});
    }
    dv::AppProfile().WriteProfileStrings(m_section.c_str(), entries);
}
