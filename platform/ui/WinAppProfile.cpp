// CWinApp's profile, recent files and command line.
#include "platform/base/CommandLineInfo.h"
#include "platform/base/Paths.h"
#include "platform/base/Profile.h"
#include "platform/base/RecentFileList.h"
#include "platform/base/Services.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

// These two strings are the place of the list in the profile. Changing either one makes
// LoadStdProfileSettings look elsewhere, so the lists users already have would seem to be gone.
constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kRecentEntry = "File%d";

// Room for a path of 4096 bytes and its end mark. When getcwd fails, because the path is longer or
// the folder is gone, the answer is an empty string.
CString CurrentFolder()
{
    std::vector<char> buffer(4097);
    return getcwd(buffer.data(), buffer.size()) ? CString(buffer.data()) : CString();
}

} // namespace

// Call it before LoadStdProfileSettings, which reads from the profile at once. The company is
// handed over here, while the program's name is handed over again by the methods below.
void CWinApp::SetRegistryKey(LPCTSTR company)
{
    dv::AppProfile().SetRegistryKey(company);
    dv::AppProfile().SetApplicationName(m_pszAppName);
}

// This accessor and the five after it pass m_pszAppName on before each access. The member is
// public, so a name changed after SetRegistryKey takes effect with the next read or write.
UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    dv::AppProfile().SetApplicationName(m_pszAppName);
    return dv::AppProfile().GetProfileInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    dv::AppProfile().SetApplicationName(m_pszAppName);
    return dv::AppProfile().GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes)
{
    dv::AppProfile().SetApplicationName(m_pszAppName);
    return dv::AppProfile().GetProfileBinary(section, entry, data, bytes);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    dv::AppProfile().SetApplicationName(m_pszAppName);
    return dv::AppProfile().WriteProfileInt(section, entry, value);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    dv::AppProfile().SetApplicationName(m_pszAppName);
    return dv::AppProfile().WriteProfileString(section, entry, value);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes)
{
    dv::AppProfile().SetApplicationName(m_pszAppName);
    return dv::AppProfile().WriteProfileBinary(section, entry, data, bytes);
}

// A null list is how the other methods know that recent files are switched off. The old list is
// dropped first, so a later call with 0 switches them off again. The limit is applied while the
// number is still unsigned, so a huge value becomes AFX_MAX_RECENT_FILES and not a negative size.
void CWinApp::LoadStdProfileSettings(UINT maxRecent)
{
    dv::AppProfile().SetApplicationName(m_pszAppName);
    m_pRecentFileList.reset();
    if (maxRecent == 0) return;
    const int size = static_cast<int>(std::min<UINT>(maxRecent, AFX_MAX_RECENT_FILES));
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FIRST, kRecentSection, kRecentEntry, size);
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(LPCTSTR path)
{
    if (m_pRecentFileList && path && *path) m_pRecentFileList->Add(path);
}

// Changes to the list reach the profile here, so an override must call this method or write the
// list itself. The code answered is the 1 of a failed print run unless the print has changed it.
int CWinApp::ExitInstance()
{
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
    return m_nExitCode;
}

// The id gives the index: 57616 is entry 0 and 57618 is entry 2. Ids below the first are turned
// away before the subtraction, which would otherwise wrap round.
BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList || id < ID_FILE_MRU_FIRST) return FALSE;
    const int index = static_cast<int>(id - ID_FILE_MRU_FIRST);
    if (index >= m_pRecentFileList->GetCount()) return FALSE;
    const CString path = (*m_pRecentFileList)[index];
    // Opening tells the user why a file cannot be opened; such a file leaves the list.
    if (!OpenDocumentFile(path.c_str())) {
        // The entry is looked up again by its path, since the list may have changed while the file
        // was being opened and the old index could name another file.
        for (int i = 0; i < m_pRecentFileList->GetCount(); ++i) {
            if ((*m_pRecentFileList)[i] == path) {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
        return FALSE;
    }
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* item)
{
    if (!item) return;
    CMenu* menu = item->m_pMenu;
    if (!m_pRecentFileList || !menu) {
        // Asked without a menu, before an entry's command runs: an entry the list holds may run.
        item->Enable(m_pRecentFileList && item->m_nID >= ID_FILE_MRU_FIRST &&
                     static_cast<int>(item->m_nID - ID_FILE_MRU_FIRST) < m_pRecentFileList->GetCount());
        return;
    }
    // Only the first recent-file item stands for the list; the others are its entries of the
    // last time and go.
    if (item->m_nID != ID_FILE_MRU_FIRST) {
        item->Enable(FALSE);
        return;
    }
    const UINT first = item->m_nIndex;
    // Entries left from the last update are taken out from the end, so a deletion doesn't shift
    // the positions still to be visited. The item at `first` stays as the anchor for the new
    // entries. Passes repeat until one removes nothing.
    while (true) {
        const int count = menu->GetMenuItemCount();
        bool removed = false;
        for (int i = count - 1; i >= static_cast<int>(first); --i) {
            const UINT id = menu->GetMenuItemID(i);
            if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST && static_cast<UINT>(i) != first) {
                menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
                removed = true;
            }
        }
        if (!removed) break;
    }
    const int entries = m_pRecentFileList->GetCount();
    if (entries == 0) {
        // No recent files: the item keeps its place, greyed, with its plain text.
        menu->ModifyMenu(first, MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FIRST, dv::LoadString(AFX_IDS_RECENT_FILE).c_str());
        item->Enable(FALSE);
        item->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
        return;
    }
    const CString folder = CurrentFolder();
    menu->ModifyMenu(first, MF_BYPOSITION | MF_STRING | MF_ENABLED, ID_FILE_MRU_FIRST,
                     m_pRecentFileList->GetMenuText(0, folder.c_str()).c_str());
    // With the anchor at position 5 and three entries, the loop fills positions 6 and 7 with ids
    // 57617 and 57618. The index left in the item is then 5 + 3 - 1 = 7.
    for (int i = 1; i < entries; ++i) {
        menu->InsertMenu(first + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | MF_ENABLED,
                         ID_FILE_MRU_FIRST + static_cast<UINT>(i), m_pRecentFileList->GetMenuText(i, folder.c_str()).c_str());
    }
    // The entries are set here; the menu update goes on after the last of them.
    item->m_nIndex = first + static_cast<UINT>(entries) - 1;
    // Deleting and inserting changed the number of items, so the caller's limit is read afresh.
    item->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
    item->m_bEnableChanged = TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    const std::vector<std::string>& args = dv::ProgramArguments();
    // The pointers lead into the strings of `args`, which must outlive the call below. The leading
    // :: there picks the free function; without it the name would mean this method.
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args) argv.push_back(a.c_str());
    ::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), info);
}

namespace {

// What a print run from the command line lacks, with how to call it; empty when nothing.
CString MissingPrintArguments(const CCommandLineInfo& info)
{
    const std::vector<std::string>& args = dv::ProgramArguments();
    const CString program = args.empty() ? CString("dravoline") : dv::FileNameOf(CString(args.front()));
    const bool printTo = info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    CString missing;
    // The file comes before the printer on the command line, so when the file is missing the
    // printer is taken to be missing too.
    if (info.m_strFileName.IsEmpty())
        missing = printTo ? "the file to print and the printer or PDF file to print to" : "the file to print";
    else if (printTo && info.m_strPrinterName.IsEmpty())
        missing = "the printer or PDF file to print to";
    if (missing.IsEmpty()) return missing;
    CString text;
    if (printTo)
        text.Format("Nothing was printed: /pt needs %s.\nCall it as: %s /pt design.tro design.pdf\n"
                    "(a name ending in \".pdf\" is written as a PDF file)",
                    missing.c_str(), program.c_str());
    else
        text.Format("Nothing was printed: /p needs %s.\nCall it as: %s /p design.tro", missing.c_str(), program.c_str());
    return text;
}

} // namespace

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Through the command map, so that a program's own New handler decides.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
        // OnFileNew returns nothing, so the presence of a main window is the test of success.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // The document is opened and printed without a person; the program then ends. Nobody
        // may be there to answer, so boxes are written out and take their default answer.
        m_nCmdShow = SW_HIDE;
        m_nExitCode = 1; // until the print says its document was written
        // This object lives on the stack, so the service before it must be put back before the
        // block is left.
        dv::HeadlessMessageBoxes unattended;
        dv::MessageBoxService* previous = dv::SetMessageBoxes(&unattended);
        if (const CString missing = MissingPrintArguments(info); !missing.IsEmpty()) {
            AfxMessageBox(missing, MB_OK | MB_ICONEXCLAMATION);
        } else if (OpenDocumentFile(info.m_strFileName.c_str()) && m_pMainWnd) {
            // `info` belongs to the caller. SendMessage comes back after the command was handled,
            // so the pointer is set just for that time.
            m_pCmdInfo = &info;
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
            m_pCmdInfo = nullptr;
        }
        dv::SetMessageBoxes(previous);
        // FALSE ends the program after a good print as well; m_nExitCode tells the two apart.
        return FALSE;
    }
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return TRUE;
}
