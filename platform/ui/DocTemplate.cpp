#include "platform/ui/DocTemplate.h"

#include "platform/base/FileDialogs.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT id, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(id), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    m_strDocStrings = dv::LoadString(id);
    auto menu = std::make_unique<CMenu>();
    if (menu->LoadMenu(id)) {
        m_menu = std::move(menu);
        m_hMenuShared = m_menu->m_hMenu;
    }
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open belong to no template any more.
    for (CDocument* doc : m_docs) doc->SetDocTemplate(nullptr, nullptr);
}

BOOL CDocTemplate::GetDocString(CString& out, DocStringIndex index) const
{
    return AfxExtractSubString(out, m_strDocStrings.c_str(), static_cast<int>(index), '\n') && !out.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    if (!doc) return;
    m_docs.push_back(doc);
    doc->SetDocTemplate(this, this);
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    std::erase(m_docs, doc);
    if (doc && doc->GetDocTemplate() == this) doc->SetDocTemplate(nullptr, nullptr);
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = DvDynamicDowncast<CDocument>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = DvDynamicDowncast<CFrameWnd>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame that fails to load is destroyed with its window, or never had one.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (!frame->m_hWnd) delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    if (frame) frame->InitialUpdateFrame(doc, makeVisible);
}

namespace {

// Two paths name the same file when they resolve to the same place.
bool SamePath(const CString& a, const CString& b)
{
    if (a.IsEmpty() || b.IsEmpty()) return false;
    std::error_code e1, e2;
    auto pa = std::filesystem::weakly_canonical(std::filesystem::path(dv::NormalizePath(a).c_str()), e1);
    auto pb = std::filesystem::weakly_canonical(std::filesystem::path(dv::NormalizePath(b).c_str()), e2);
    if (e1 || e2) return dv::NormalizePath(a) == dv::NormalizePath(b);
    return pa == pb;
}

} // namespace

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR path, CDocument*& match)
{
    match = nullptr;
    const CString file(path ? path : "");
    for (CDocument* doc : m_docs) {
        if (SamePath(doc->GetPathName(), file)) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt)) {
        // The extension field may list several: ".tro;.tr2".
        for (int i = 0;; ++i) {
            CString one;
            if (!AfxExtractSubString(one, ext.c_str(), i, ';')) break;
            one.TrimLeft().TrimRight();
            if (!one.IsEmpty() && file.GetLength() >= one.GetLength() &&
                file.Right(one.GetLength()).CompareNoCase(one) == 0)
                return yesAttemptNative;
        }
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified()
{
    const std::vector<CDocument*> docs = m_docs;
    for (CDocument* doc : docs)
        if (!doc->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    while (!m_docs.empty()) {
        CDocument* doc = m_docs.front();
        doc->OnCloseDocument();
        // A document the close could not take away (made by hand) is let go here.
        if (!m_docs.empty() && m_docs.front() == doc) RemoveDocument(doc);
    }
}

CString CDocTemplate::GetFilter() const
{
    CString name, ext;
    if (!GetDocString(name, filterName) || !GetDocString(ext, filterExt)) return CString();
    CString patterns;
    for (int i = 0;; ++i) {
        CString one;
        if (!AfxExtractSubString(one, ext.c_str(), i, ';')) break;
        one.TrimLeft().TrimRight();
        if (one.IsEmpty()) continue;
        if (!patterns.IsEmpty()) patterns += ";";
        patterns += CString("*") + one;
    }
    return name + "|" + patterns + "|";
}

namespace {

// Where a design that has no file yet is saved by default: the user's documents folder as the
// desktop names it, else the home folder; never the folder the program happened to start in.
CString DocumentsFolder()
{
    for (const auto location : {QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return CString(folder.toUtf8().constData());
    }
    return CString();
}

} // namespace

bool CDocTemplate::PromptSaveName(CDocument* doc, CString& path)
{
    dv::FileDialogRequest request;
    request.open = false;
    request.title = dv::LoadString(AFX_IDS_SAVEFILE);
    request.filter = GetFilter();
    if (!request.filter.IsEmpty()) request.filter += "|";
    CString ext;
    if (GetDocString(ext, filterExt)) {
        CString first;
        AfxExtractSubString(first, ext.c_str(), 0, ';');
        first.TrimLeft().TrimRight();
        if (first.GetLength() > 1 && first[0] == '.') request.defaultExtension = first.Mid(1);
    }
    CString name = doc ? doc->GetTitle() : CString();
    if (doc && !doc->GetPathName().IsEmpty()) name = dv::FileNameOf(doc->GetPathName());
    // The design's own folder (a sample's, for a copy of one), else the documents folder.
    request.initialFolder = doc && !doc->GetFolder().IsEmpty() ? doc->GetFolder() : DocumentsFolder();
    request.fileName = name;
    while (true) {
        if (!dv::FileDialogs().Run(request, path) || path.IsEmpty()) return false;
        // Another file of that name is replaced only when the person says so (a copy of a sample
        // starts beside the sample, under its name): No goes back to the dialog.
        if (doc && path == doc->GetPathName()) return true;
        if (!dv::FileExists(path)) return true;
        CString question;
        question.Format(dv::LoadString(AFX_IDP_ASK_TO_REPLACE).c_str(), path.c_str());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) return true;
        request.initialFolder = dv::FolderOf(path);
        request.fileName = dv::FileNameOf(path);
    }
}

// ---------------------------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT id, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CDocTemplate(id, docClass, frameClass, viewClass)
{
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString name;
    if (!GetDocString(name, docName)) name = dv::LoadString(AFX_IDS_UNTITLED);
    CString title;
    title.Format("%s%u", name.c_str(), m_nUntitledCount + 1);
    doc->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible)
{
    // The window that is active now; a failed open makes it the active one again, whichever
    // window the area would have chosen when the new one went.
    auto* mainFrame = DvDynamicDowncast<CMDIFrameWnd>(AfxGetMainWnd());
    CMDIChildWnd* activeBefore = mainFrame ? mainFrame->MDIGetActive() : nullptr;
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(dv::LoadString(AFX_IDP_FAILED_TO_CREATE_DOC), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // While the frame is made the document must not close itself when no view is there yet.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(dv::LoadString(AFX_IDP_FAILED_TO_CREATE_DOC), MB_OK | MB_ICONEXCLAMATION);
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    bool ok;
    if (!path) {
        SetDefaultTitle(doc);
        ok = doc->OnNewDocument() != FALSE;
        if (ok) ++m_nUntitledCount;
    } else {
        ok = doc->OnOpenDocument(path) != FALSE;
        if (ok) doc->SetPathName(CString(path));
    }
    if (!ok) {
        // The document's window goes, and the document with it (its last view leaves).
        // Activated before the new window goes, so that the area does not pick another one when
        // it loses its active window, and again after.
        const auto restore = [&] {
            if (!activeBefore) return;
            const std::vector<CMDIChildWnd*> children = mainFrame->MDIChildren();
            if (std::find(children.begin(), children.end(), activeBefore) != children.end())
                mainFrame->MDIActivate(activeBefore);
        };
        restore();
        frame->DestroyWindow();
        if (std::find(m_docs.begin(), m_docs.end(), doc) != m_docs.end()) doc->OnCloseDocument();
        restore();
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CDocTemplate::SavedUnderNewName(CDocument*, const CString& path)
{
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path.c_str());
}
