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

    virtual BOOL IsModified() { return m_modified ? TRUE : FALSE; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != FALSE; }

    // Clears the path and the modified flag.
    virtual BOOL OnNewDocument();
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

protected:
    // The text shown when a file cannot be read or written.
    virtual CString OpenFailedText(const CString& path) const;
    virtual CString SaveFailedText(const CString& path, const CString& reason) const;

private:
    CString m_title;
    CString m_pathName;
    bool m_modified = false;
    std::vector<CDocumentView*> m_views;
};
