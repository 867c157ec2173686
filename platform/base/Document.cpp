#include "platform/base/Document.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views normally go before their document; one left over must not keep a dangling pointer.
    const std::vector<CDocumentView*> views = m_views;
    m_views.clear();
    for (CDocumentView* view : views) view->OnDocumentGone();
}

void CDocument::SetPathName(const CString& path)
{
    m_pathName = path;
    SetTitle(dv::FileNameOf(path));
}

BOOL CDocument::OnNewDocument()
{
    m_pathName = CString();
    m_modified = false;
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path)
{
    const CString file(path ? path : "");
    try {
        CFile in(file.c_str(), CFile::modeRead | CFile::typeBinary);
        CArchive ar(&in, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (const CReportedLoadError&) {
        return FALSE;
    } catch (const CException&) {
        AfxMessageBox(OpenFailedText(file), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    } catch (const std::bad_alloc&) {
        AfxMessageBox(OpenFailedText(file), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_modified = false;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path)
{
    const CString file(path ? path : "");
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        AfxMessageBox(SaveFailedText(file, CString(e.what())), MB_OK | MB_ICONEXCLAMATION);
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
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(CDocumentView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocument::UpdateAllViews(CDocumentView* sender, long hint, CObject* hintObject)
{
    // A view may remove itself while it is told; walk over a copy.
    const std::vector<CDocumentView*> views = m_views;
    for (CDocumentView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

CString CDocument::OpenFailedText(const CString& path) const
{
    return CString("Unable to read file ") + path + CString(".");
}

CString CDocument::SaveFailedText(const CString& path, const CString& reason) const
{
    CString text = CString("Unable to save file ") + path + CString(".");
    if (!reason.IsEmpty())
        text += CString("\n") + reason;
    return text;
}
