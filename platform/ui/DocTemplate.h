#pragma once
// Document templates: what kind of document a program opens, with which frame and view, under
// which menu, accelerators and texts. The template's string (registered under its id in the
// string table) holds seven fields separated by "\n": window title, document name (untitled
// documents are called after it: "Control1", "Control2" ...), name for File New, filter name,
// filter extension, registry id and registry name.
#include "platform/base/Document.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/EventPath.h"

#include <memory>
#include <vector>

struct CCreateContext;
class CFrameWnd;
class CMenu;

class CDocTemplate : public CCmdTarget, public dv::DocumentOwner {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative,
                      yesAlreadyOpen };

    CDocTemplate(UINT id, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    ~CDocTemplate() override;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // One field of the template's string; FALSE (and empty) when it has none.
    virtual BOOL GetDocString(CString& out, DocStringIndex index) const;

    virtual void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc) override;
    const std::vector<CDocument*>& GetDocuments() const { return m_docs; }

    virtual CDocument* CreateNewDocument();
    // A new frame for doc, made by run-time class and loaded from the template's id (other: the
    // frame "New window" copies).
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
    // Opens path (null: a new untitled document) in a new frame; null when that fails, and then
    // no window of it stays open.
    virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* doc) = 0;
    // How well the template suits path; yesAlreadyOpen with the document that has it open.
    virtual Confidence MatchDocType(LPCTSTR path, CDocument*& match);
    // Asks every modified document whether to save it; FALSE when the user cancels.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    // The open or save dialog's filter of this template ("Controls (*.tro)|*.tro|"), empty
    // when its string gives none.
    CString GetFilter() const;
    bool PromptSaveName(CDocument* doc, CString& path) override;
    void SavedUnderNewName(CDocument* doc, const CString& path) override;

    UINT m_nIDResource;
    HMENU m_hMenuShared = nullptr;   // the menu of its documents' windows
    HACCEL m_hAccelTable = nullptr;  // their keys

protected:
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    std::vector<CDocument*> m_docs;
    std::unique_ptr<CMenu> m_menu;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT id, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                      const CRuntimeClass* viewClass);
    CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
    // "<document name><n>" with n counting the untitled documents made so far, from 1.
    void SetDefaultTitle(CDocument* doc) override;

    UINT m_nUntitledCount = 0;
};
