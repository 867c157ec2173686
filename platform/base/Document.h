#pragma once
// CDocument: the data half of a document window, free of any window. It keeps the title, the
// path, the modified flag and the views that show it; opening and saving go through a CArchive,
// and saving never destroys the file it replaces (see SafeWrite.h).
#include "platform/base/CmdTarget.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CDocument;
struct HMENU__;

namespace dv {

// What the window side does for a document; the document template that made it implements it.
class DocumentOwner {
public:
    virtual ~DocumentOwner() = default;
    // The document is closing: the template forgets it.
    virtual void RemoveDocument(CDocument* doc) = 0;
    // Asks for the path to save the document under (Save As); false when the user cancels.
    virtual bool PromptSaveName(CDocument* doc, CString& path) = 0;
    // The document was saved under a name the user chose (Save As): the application lists it
    // among the recent files.
    virtual void SavedUnderNewName(CDocument* /*doc*/, const CString& /*path*/) {}
};

} // namespace dv

// Thrown by a reader that has already told the user why the file cannot be read: the document
// then shows no further message.
class CReportedLoadError : public CException {
public:
    const char* what() const noexcept override { return "load error already reported"; }
};

// What a document needs of a view: a name (panes are found by it) and a way to be told of changes.
class CDocumentView {
public:
    virtual ~CDocumentView() = default;
    virtual CString GetPaneName() const { return CString(); }
    virtual void OnUpdate(CDocumentView* sender, long hint, CObject* hintObject) = 0;
    // The document is being destroyed while the view still shows it: the view must forget it.
    virtual void OnDocumentGone() {}
    // The document closes: the view's window (and the frame around it) goes.
    virtual void OnDocumentClosing() {}
};

// A command target: commands its views do not handle reach the document's message map.
class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    ~CDocument() override;

    const CString& GetTitle() const { return m_title; }
    virtual void SetTitle(const CString& title) { m_title = title; }
    const CString& GetPathName() const { return m_pathName; }
    // Stores the path and makes its file name the title.
    virtual void SetPathName(const CString& path);
    // The folder the document belongs in: its file's, or for one read from a file whose name it
    // does not keep (a copy of a sample, which Save must not write over), that file's; empty for
    // a new document. File dialogs about the document start there.
    CString GetFolder() const;
    void SetSourceFolder(const CString& folder) { m_sourceFolder = folder; }

    virtual BOOL IsModified() { return m_modified ? TRUE : FALSE; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != FALSE; }

    // Clears the path and the modified flag.
    virtual BOOL OnNewDocument();
    // Closes the document: its views' windows go, its contents are dropped, and a document
    // made by a template is deleted (with m_bAutoDelete).
    virtual void OnCloseDocument();
    // Drops the document's data (before a close, a new document or an open).
    virtual void DeleteContents() {}
    // Before a modified document closes: "Save changes to <title>?" with Yes, No and Cancel.
    // Yes saves (Save As for an untitled one); answers FALSE on Cancel or a failed save.
    virtual BOOL SaveModified();
    // Saves under the document's path, or asks for one when it has none.
    virtual BOOL DoFileSave();
    // Saves under path, or under a path asked for (Save As) when path is null; replace makes the
    // new path the document's.
    virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
    // The menu the main frame shows while one of the document's windows is active (null: the
    // template's).
    virtual HMENU__* GetDefaultMenu() { return nullptr; }

    // The template that made the document (null for one made by hand).
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate* docTemplate, dv::DocumentOwner* owner);
    // A document made by a template closes and is deleted when its last view goes.
    BOOL m_bAutoDelete = TRUE;

    // Save (57603), Save As (57604) and Close (57602) are the document's own commands.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // Reads the file through Serialize. A file that cannot be opened or read shows one message and
    // answers FALSE; the document then holds what the reader left (callers discard it).
    virtual BOOL OnOpenDocument(const char* path);
    // Serializes into memory, then writes the bytes with the safe write. On failure one message,
    // FALSE, the file untouched and the document still modified.
    virtual BOOL OnSaveDocument(const char* path);

    // The views in the order they were added; the document does not own them.
    void AddView(CDocumentView* view);
    void RemoveView(CDocumentView* view);
    const std::vector<CDocumentView*>& GetViews() const { return m_views; }
    // Tells every view but `sender` of a change.
    void UpdateAllViews(CDocumentView* sender, long hint = 0, CObject* hintObject = nullptr);
    // A view came or went; a template's document closes when its last view has gone.
    virtual void OnChangedViewList();

protected:
    // The text shown when a file cannot be read or written: the path and the reason.
    virtual CString OpenFailedText(const CString& path, const CString& reason) const;
    virtual CString SaveFailedText(const CString& path, const CString& reason) const;

private:
    CDocTemplate* m_pDocTemplate = nullptr;
    dv::DocumentOwner* m_owner = nullptr;
    CString m_title;
    CString m_pathName;
    CString m_sourceFolder;
    bool m_modified = false;
    std::vector<CDocumentView*> m_views;
};
