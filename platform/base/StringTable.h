#pragma once
// The string table: texts found by number, as menus, toolbars, the status bar and the framework's
// messages look them up. The program registers its tables from a .cpp file; the framework's own
// texts (FrameworkIds.h) answer for every id that no registered table holds.
//
//     namespace {
//     const dv::StringResource kStrings[] = {
//         {AFX_IDS_APP_TITLE, "Dravoline"},
//         {ID_FILE_NEW, "Create a new document\nNew"},   // status-bar prompt \n tooltip
//     };
//     DV_REGISTER_STRING_TABLE(kStrings)
//     } // namespace
//
// Texts are Windows-1252 bytes, like every CString: write characters beyond ASCII as escapes
// ("90\xBA").
#include "platform/base/FrameworkIds.h"
#include "platform/base/String.h"

#include <cstddef>

namespace dv {

struct StringResource {
    UINT id;
    const char* text;
};

// Adds a table that stays registered while the object lives. Tables registered earlier win over
// later ones for the same id; the framework's texts come last. The entries must outlive the
// registration (a static array).
class StringTableRegistration {
public:
    StringTableRegistration(const StringResource* entries, std::size_t count);
    template <std::size_t N>
    explicit StringTableRegistration(const StringResource (&entries)[N]) : StringTableRegistration(entries, N) {}
    ~StringTableRegistration();
    StringTableRegistration(const StringTableRegistration&) = delete;
    StringTableRegistration& operator=(const StringTableRegistration&) = delete;

private:
    const StringResource* m_entries;
};

// The text of `id`, or nullptr when no table holds it.
const char* FindString(UINT id);
// The text of `id`, or "" when no table holds it.
CString LoadString(UINT id);

// A command's string is "prompt\ntip": the prompt shows in the status bar while its menu item is
// highlighted, the tip over its toolbar button. Either may be empty; a string without "\n" is a
// prompt alone.
CString CommandPrompt(UINT id);
// The tip is the text after the last "\n" ("" when there is none).
CString CommandTip(UINT id);

} // namespace dv

// Substring `index` (from 0) of `full` split at `separator`. FALSE, with `out` empty, when there
// are fewer substrings. "a\n\nb" has three: "a", "" and "b".
BOOL AfxExtractSubString(CString& out, LPCTSTR full, int index, TCHAR separator = '\n');

#define DV_STRING_TABLE_CONCAT_INNER(a, b) a##b
#define DV_STRING_TABLE_CONCAT(a, b) DV_STRING_TABLE_CONCAT_INNER(a, b)
// Registers a string table (a static array of dv::StringResource) when the library loads.
#define DV_REGISTER_STRING_TABLE(entries) \
    static const ::dv::StringTableRegistration DV_STRING_TABLE_CONCAT(dvStringTable_, __LINE__)(entries);
