/*
 * Carries a document through opening, saving, closing and its list of views. Loading and storing
 * both go through Serialize over an archive, and failures end as a message box and a FALSE result.
 * Saving runs from DoFileSave through DoSave, which settles the path, to OnSaveDocument, which
 * writes. The document may delete itself when it closes, which can also happen when its last view
 * is removed, so callers must not touch it afterwards without knowing that it still lives.
 */
#include "platform/base/Document.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"
#include "platform/base/StringTable.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views normally go before their document; one left over must not keep a dangling pointer.
    const std::vector<CDocumentView*> views = m_views;
    // Emptied before the views are told: a view that calls RemoveView in answer is not found
    // there, and so cannot start a close in the middle of destruction.
    m_views.clear();
    for (CDocumentView* view : views) view->OnDocumentGone();
}

void CDocument::SetPathName(const CString& path)
{
    m_pathName = path;
    SetTitle(dv::FileNameOf(path));
}

// A document without a path of its own falls back on the source folder.
CString CDocument::GetFolder() const { return m_pathName.IsEmpty() ? m_sourceFolder : dv::FolderOf(m_pathName); }

BOOL CDocument::OnNewDocument()
{
    m_pathName = CString();
    m_sourceFolder = CString();
    m_modified = false;
    return TRUE;
}

namespace {

// The sentence that says why a file could not be read or written.
CString ReasonText(const CException& e)
{
    if (const auto* f = dynamic_cast<const CFileException*>(&e)) {
        switch (f->m_cause) {
        case CFileException::fileNotFound: return dv::LoadString(AFX_IDP_FILE_NOT_FOUND_REASON);
        case CFileException::badPath: return dv::LoadString(AFX_IDP_FILE_BAD_PATH);
        case CFileException::tooManyOpenFiles: return dv::LoadString(AFX_IDP_FILE_TOO_MANY_OPEN);
        case CFileException::accessDenied: return dv::LoadString(AFX_IDP_FILE_ACCESS_DENIED);
        case CFileException::diskFull: return dv::LoadString(AFX_IDP_FILE_DISK_FULL);
        case CFileException::endOfFile:
        case CFileException::hardIO: return dv::LoadString(AFX_IDP_FILE_READ_ERROR);
        case CFileException::sharingViolation:
        case CFileException::lockViolation: return dv::LoadString(AFX_IDP_FILE_SHARING);
        default: return dv::LoadString(AFX_IDP_FILE_GENERIC);
        }
    }
    if (const auto* a = dynamic_cast<const CArchiveException*>(&e)) {
        switch (a->m_cause) {
        case CArchiveException::endOfFile: return dv::LoadString(AFX_IDP_ARCHIVE_END_OF_FILE);
        case CArchiveException::badClass: return dv::LoadString(AFX_IDP_ARCHIVE_BAD_CLASS);
        case CArchiveException::badSchema: return dv::LoadString(AFX_IDP_ARCHIVE_BAD_SCHEMA);
        default: return dv::LoadString(AFX_IDP_ARCHIVE_BAD_FORMAT);
        }
    }
    return dv::LoadString(AFX_IDP_FILE_GENERIC);
}

} // namespace

// The old contents go before the file is even opened, so a failure does not bring them back. The
// path is not recorded here; that is left to the caller.
BOOL CDocument::OnOpenDocument(const char* path)
{
    const CString file(path ? path : "");
    DeleteContents();
    try {
        CFile in(file.c_str(), CFile::modeRead | CFile::typeBinary);
        CArchive ar(&in, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (const CReportedLoadError&) {
        // No message box for this exception, unlike the handlers below.
        return FALSE;
    } catch (const CException& e) {
        AfxMessageBox(OpenFailedText(file, ReasonText(e)), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    } catch (const std::bad_alloc&) {
        // Memory that runs out while loading is reported as a bad format, the same text as for an
        // archive error without a sentence of its own.
        AfxMessageBox(OpenFailedText(file, dv::LoadString(AFX_IDP_ARCHIVE_BAD_FORMAT)), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_modified = false;
    return TRUE;
}

// Serializes into memory first, so an exception while storing leaves the file on the disk
// untouched. The modified flag is cleared only once the file is written.
BOOL CDocument::OnSaveDocument(const char* path)
{
    const CString file(path ? path : "");
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        Serialize(ar);
        // Must come before memory.Data() is read: storing is buffered, and the last bytes may
        // still be in the archive.
        ar.Close();
    } catch (const CException& e) {
        AfxMessageBox(SaveFailedText(file, ReasonText(e)), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString reason;
    if (!dv::WriteFileSafely(file, memory.Data(), &reason)) {
        AfxMessageBox(SaveFailedText(file, reason), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_modified = false;
    return TRUE;
}

void CDocument::AddView(CDocumentView* view)
{
    // Null and views already listed are ignored, so one RemoveView is enough to take a view out.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
        OnChangedViewList();
    }
}

void CDocument::RemoveView(CDocumentView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    OnChangedViewList(); // may delete this document
}

void CDocument::OnChangedViewList()
{
    // Without an owner the document stays open when its last view goes.
    if (m_views.empty() && m_bAutoDelete && m_owner) OnCloseDocument();
}

// Giving an owner also makes the document deletable: with m_bAutoDelete set, OnCloseDocument ends
// in `delete this`, so it must then have been made with new.
void CDocument::SetDocTemplate(CDocTemplate* docTemplate, dv::DocumentOwner* owner)
{
    m_pDocTemplate = docTemplate;
    m_owner = owner;
}

void CDocument::OnCloseDocument()
{
    // Only a template's documents live on the heap for the framework to delete.
    const bool deleteThis = m_bAutoDelete && m_owner;
    m_bAutoDelete = FALSE; // views that go now must not close the document again
    // Views that go take themselves out of m_views, which would upset a loop over the list itself.
    const std::vector<CDocumentView*> views = m_views;
    for (CDocumentView* view : views) {
        // A view's frame going may take other views along.
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) view->OnDocumentClosing();
    }
    DeleteContents();
    // The owner lets go of the document before the delete below, while the pointer is still valid.
    if (m_owner) m_owner->RemoveDocument(this);
    m_bAutoDelete = deleteThis ? TRUE : m_bAutoDelete;
    if (deleteThis) delete this;
}

// TRUE means that the caller may go on and discard the document. "No" gives TRUE and the changes
// are lost; "Yes" gives the result of the save, so a failed save or a cancelled file dialog holds
// up the close just as "Cancel" does.
BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    CString text;
    text.Format(dv::LoadString(AFX_IDP_ASK_TO_SAVE).c_str(), GetTitle().c_str());
    switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    // A null path makes DoSave ask for a name.
    return DoSave(GetPathName().IsEmpty() ? nullptr : GetPathName().c_str());
}

// With `replace` FALSE the file is written but the document keeps its present path and title.
BOOL CDocument::DoSave(const char* path, BOOL replace)
{
    CString target(path ? path : "");
    const bool prompted = target.IsEmpty();
    if (prompted) {
        bool chosen = false;
        if (m_owner) {
            chosen = m_owner->PromptSaveName(this, target);
        } else {
            dv::FileDialogRequest request;
            request.open = false;
            request.fileName = GetTitle();
            chosen = dv::FileDialogs().Run(request, target);
        }
        if (!chosen || target.IsEmpty()) return FALSE;
    }
    if (!OnSaveDocument(target.c_str())) return FALSE;
    if (replace) SetPathName(target);
    // Comes after SetPathName, so with `replace` the owner already finds the new path in the
    // document. A save to a given path does not reach it.
    if (prompted && m_owner) m_owner->SavedUnderNewName(this, target);
    return TRUE;
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The message maps go first, so a derived class can take over Save, Save As or Close with an
    // entry of its own.
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (code != CN_COMMAND || (id != ID_FILE_SAVE && id != ID_FILE_SAVE_AS && id != ID_FILE_CLOSE)) return FALSE;
    if (handlerInfo) {
        static_cast<AFX_CMDHANDLERINFO*>(handlerInfo)->pTarget = this;
        return TRUE;
    }
    if (id == ID_FILE_SAVE) DoFileSave();
    else if (id == ID_FILE_SAVE_AS) DoSave(nullptr);
    else if (SaveModified()) OnCloseDocument();
    // TRUE says that the command was handled, even if the user cancelled or the save failed. After
    // a close the object may be gone, so no member may be used here.
    return TRUE;
}

void CDocument::UpdateAllViews(CDocumentView* sender, long hint, CObject* hintObject)
{
    // A view may remove itself while it is told; walk over a copy.
    const std::vector<CDocumentView*> views = m_views;
    for (CDocumentView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

CString CDocument::OpenFailedText(const CString& path, const CString& reason) const
{
    CString text;
    // The text from the string table must hold two string placeholders, the path first and then
    // the reason.
    text.Format(dv::LoadString(AFX_IDP_FAILED_TO_OPEN_DOC).c_str(), path.c_str(), reason.c_str());
    return text;
}

CString CDocument::SaveFailedText(const CString& path, const CString& reason) const
{
    CString text;
    text.Format(dv::LoadString(AFX_IDP_FAILED_TO_SAVE_DOC).c_str(), path.c_str(), reason.c_str());
    return text;
}
