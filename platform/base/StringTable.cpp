/*
 * Finds texts by number, first in the tables that other code has registered and then in the
 * built-in framework table. A StringTableRegistration adds its table to a shared list when
 * constructed and takes it out when destroyed; a mutex guards that list. FindString does the
 * search, and the loading and command functions build on it, differing in how they treat a missing
 * text and which part they return. Command texts hold a prompt and a tip separated by a newline,
 * which CommandPrompt and CommandTip take apart.
 */
#include "platform/base/StringTable.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace dv {
namespace {

// The framework's own texts, in the words users of desktop programs know them by.
const StringResource kFrameworkStrings[] = {
    {AFX_IDS_APP_TITLE, "Dravoline"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},

    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PAGE_SETUP, "Change the printing options\nPage Setup"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_DIRECT, "Print the active document using current options\nQuick Print"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FIRST + 0, "Open this document"},
    {ID_FILE_MRU_FIRST + 1, "Open this document"},
    {ID_FILE_MRU_FIRST + 2, "Open this document"},
    {ID_FILE_MRU_FIRST + 3, "Open this document"},
    {ID_FILE_MRU_FIRST + 4, "Open this document"},
    {ID_FILE_MRU_FIRST + 5, "Open this document"},
    {ID_FILE_MRU_FIRST + 6, "Open this document"},
    {ID_FILE_MRU_FIRST + 7, "Open this document"},
    {ID_FILE_MRU_FIRST + 8, "Open this document"},
    {ID_FILE_MRU_FIRST + 9, "Open this document"},
    {ID_FILE_MRU_FIRST + 10, "Open this document"},
    {ID_FILE_MRU_FIRST + 11, "Open this document"},
    {ID_FILE_MRU_FIRST + 12, "Open this document"},
    {ID_FILE_MRU_FIRST + 13, "Open this document"},
    {ID_FILE_MRU_FIRST + 14, "Open this document"},
    {ID_FILE_MRU_FIRST + 15, "Open this document"},

    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
    {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},

    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_WINDOW_TILE_VERT, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},

    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_HELP_INDEX, "Opens Help\nHelp Topics"},
    {ID_HELP_FINDER, "List Help topics\nHelp Topics"},
    {ID_HELP_USING, "Display instructions about how to use help\nHelp"},
    {ID_CONTEXT_HELP, "Display help for clicked buttons, menus and windows\nHelp"},
    {ID_HELP, "Display help for current task or command\nHelp"},

    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},

    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},

    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},

    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_SAVEFILECOPY, "Save Copy As"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_RECENT_FILE, "Recent File"},
    {AFX_IDS_BROWSEFOLDER, "Select Folder"},

    {AFX_IDP_INVALID_FILENAME, "%s\nThe file name is not valid."},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Cannot open %s.\n%s"},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Cannot save %s.\n%s\nThe file on disk was left as it was."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %s?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_NOT_FOUND, "%s\nThe file was not found."},
    {AFX_IDP_PATH_NOT_REPRESENTABLE,
     "%s\nThe name holds characters that this program cannot store, so nothing was done with it."},
    {AFX_IDP_COMMAND_FAILURE, "The command could not be carried out."},

    {AFX_IDP_FILE_GENERIC, "An unexpected error occurred with the file."},
    {AFX_IDP_FILE_NOT_FOUND_REASON, "The file was not found."},
    {AFX_IDP_FILE_BAD_PATH, "The path is not valid."},
    {AFX_IDP_FILE_TOO_MANY_OPEN, "Too many files are open."},
    {AFX_IDP_FILE_ACCESS_DENIED, "Access to the file was denied."},
    {AFX_IDP_FILE_DISK_FULL, "The disk is full."},
    {AFX_IDP_FILE_READ_ERROR, "The file could not be read."},
    {AFX_IDP_FILE_SHARING, "The file is in use by another program."},
    {AFX_IDP_ARCHIVE_END_OF_FILE, "The file ends before its contents do."},
    {AFX_IDP_ARCHIVE_BAD_FORMAT, "The file is not in the expected format."},
    {AFX_IDP_ARCHIVE_BAD_CLASS, "The file holds an object of an unknown kind."},
    {AFX_IDP_ARCHIVE_BAD_SCHEMA, "The file was written by a version of this program that cannot be read."},
};

// Refers to the registrant's array without copying it, so that array must stay alive as long as
// its registration.
struct Table {
    const StringResource* entries;
    std::size_t count;
};

// A static inside a function is created at its first use, so a registration that is itself a
// static object in another source file can run before this file's globals are set up. It is also
// created before that registration's constructor ends, and so is destroyed after it, which lets
// the destructor still lock it. Tables() is built this way for the same reason.
std::mutex& TablesMutex()
{
    static std::mutex m;
    return m;
}

// Hold TablesMutex() for as long as the returned reference is used.
std::vector<Table>& Tables()
{
    static std::vector<Table> tables;
    return tables;
}

// Null means that the id is not in this table and the search should go on. An entry whose text is
// null gives "" instead, which counts as found and ends the search. If an id occurs twice, the
// first entry wins.
const char* FindIn(const StringResource* entries, std::size_t count, UINT id)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].id == id)
            return entries[i].text ? entries[i].text : "";
    }
    return nullptr;
}

} // namespace

StringTableRegistration::StringTableRegistration(const StringResource* entries, std::size_t count)
    : m_entries(entries)
{
    std::lock_guard<std::mutex> lock(TablesMutex());
    Tables().push_back({entries, count});
}

// The array's address identifies the table, so m_entries must keep the pointer that was
// registered. Erasing keeps the order of the remaining tables, and with it which of them wins for
// a shared id.
StringTableRegistration::~StringTableRegistration()
{
    std::lock_guard<std::mutex> lock(TablesMutex());
    auto& tables = Tables();
    const auto it = std::find_if(tables.begin(), tables.end(), [this](const Table& t) { return t.entries == m_entries; });
    if (it != tables.end())
        tables.erase(it);
}

// Tables are asked in the order they were registered, and the framework texts come last, so a
// registered table can replace a framework text by using its id. The result points at the table's
// own text rather than a copy, so it must not be used after that text is gone.
const char* FindString(UINT id)
{
    {
        std::lock_guard<std::mutex> lock(TablesMutex());
        for (const Table& t : Tables()) {
            if (const char* text = FindIn(t.entries, t.count, id))
                return text;
        }
    }
    // The framework table is constant and needs no lock, so the mutex is already released here.
    return FindIn(kFrameworkStrings, std::size(kFrameworkStrings), id);
}

// A missing id and an empty text look the same to the caller; use CString::LoadString or
// FindString where the difference matters.
CString LoadString(UINT id)
{
    const char* text = FindString(id);
    return CString(text ? text : "");
}

// Takes piece 0 of the command's text. An unknown id passes null on to AfxExtractSubString, which
// leaves the prompt empty.
CString CommandPrompt(UINT id)
{
    CString prompt;
    AfxExtractSubString(prompt, FindString(id), 0);
    return prompt;
}

// Takes what follows the last newline: "Create a new document\nNew" gives "New". A text without a
// newline, such as "Ready", has no tip and gives an empty string, not the whole text.
CString CommandTip(UINT id)
{
    const CString text = LoadString(id);
    const int newline = text.ReverseFind('\n');
    return newline < 0 ? CString() : text.Mid(newline + 1);
}

} // namespace dv

// An id that is present with an empty text still returns TRUE; only a missing one returns FALSE.
BOOL CString::LoadString(UINT id)
{
    const char* text = dv::FindString(id);
    if (!text) {
        Empty();
        return FALSE;
    }
    *this = text;
    return TRUE;
}

// Copies the piece numbered index, counted from 0, of a text split at the separator. From
// "a\nb\nc" split at the newline, index 1 gives "b" and index 2 gives "c", while index 3 returns
// FALSE. An empty piece counts as found: index 1 of "a\n" returns TRUE with empty text. The result
// is emptied first, so full must not point into out.
BOOL AfxExtractSubString(CString& out, LPCTSTR full, int index, TCHAR separator)
{
    out.Empty();
    if (!full || index < 0 || (separator == '\0' && index > 0))
        return FALSE;
    // strchr would match the terminating zero and the step after it would leave the text, so a
    // zero separator is handled apart: the whole text is piece 0, and there are no others.
    if (separator == '\0') {
        out = full;
        return TRUE;
    }
    const char* p = full;
    for (int i = 0; i < index; ++i) {
        p = std::strchr(p, separator);
        if (!p)
            return FALSE;
        ++p;
    }
    const char* end = std::strchr(p, separator);
    // The last piece has no separator behind it and runs to the end of the text.
    out = end ? CString(p, static_cast<int>(end - p)) : CString(p);
    return TRUE;
}
