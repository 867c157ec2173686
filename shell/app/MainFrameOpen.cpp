// The default design and the sample designs: read into a new document that keeps no file name,
// so that a later Save never writes over the shipped file; a sample's windows bear its name.
#include "shell/app/MainFrame.h"

#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"
#include "shell/app/CtrolApp.h"

#include "platform/base/Archive.h"
#include "platform/base/Document.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "platform/base/StringTable.h"

namespace {

// Whether the file can be opened for reading.
bool CanOpen(const CString& path)
{
    try {
        CFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
        return true;
    } catch (const CException&) {
        return false;
    }
}

void ShowNotFound(const char* what, const CString& path)
{
    CString text;
    text.Format("%s\n%s\n wasn't found", what, path.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

CString ReadFailureReason(const CException& e)
{
    if (const auto* a = dynamic_cast<const CArchiveException*>(&e); a && a->m_cause == CArchiveException::endOfFile)
        return dv::LoadString(AFX_IDP_ARCHIVE_END_OF_FILE);
    if (dynamic_cast<const CFileException*>(&e)) return dv::LoadString(AFX_IDP_FILE_READ_ERROR);
    return dv::LoadString(AFX_IDP_ARCHIVE_BAD_FORMAT);
}

} // namespace

void CMainFrame::OpenDefault()
{
    const CString path = dv::JoinPath(dv::InstalledDataFolder(), "Default.tro");
    if (!CanOpen(path)) {
        ShowNotFound("File", path);
        return;
    }
    ReadDesignIntoNewDocument(path);
}

void CMainFrame::OpenSampleDesigns()
{
    const CString folder = dv::JoinPath(dv::InstalledDataFolder(), "examples");
    if (!dv::FolderExists(folder)) {
        ShowNotFound("Folder", folder);
        return;
    }
    CString name, path;
    if (!ShowFileDialog(TRUE, "tro", "tro", "Tro files (*.tro)|*.tro||", folder.c_str(), name, path)) return;
    if (!CanOpen(path)) {
        ShowNotFound("File", path);
        return;
    }
    // Its windows name the sample, as they name a file opened; only no Save writes over it.
    if (CCtrolDoc* doc = ReadDesignIntoNewDocument(path)) doc->SetTitle(name);
}

CCtrolDoc* CMainFrame::ReadDesignIntoNewDocument(const CString& path)
{
    // The design goes into the document the New makes, never into one the user had open before.
    CCtrolDoc* before = GetActiveCtrolDoc();
    NewDocumentThroughApp();
    CCtrolDoc* doc = GetActiveCtrolDoc();
    if (!doc || doc == before) return nullptr;

    try {
        CFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        doc->SerializeDoc(ar);
        ar.Close();
    } catch (const CReportedLoadError&) {
        // The reader has told the user already.
        doc->OnCloseDocument();
        return nullptr;
    } catch (const CException& e) {
        CString text;
        text.Format(dv::LoadString(AFX_IDP_FAILED_TO_OPEN_DOC).c_str(), path.c_str(), ReadFailureReason(e).c_str());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        doc->OnCloseDocument();
        return nullptr;
    }
    // It keeps no name, but belongs with the file it came from: Save As and the other file
    // dialogs start in that folder.
    doc->SetSourceFolder(dv::FolderOf(path));
    doc->UpdateAllWindows(nullptr, 0, nullptr);
    return doc;
}
