#pragma once
// CView: a window that shows a document. A frame creates it by run-time class from the
// CCreateContext it was given; the view joins the document then and leaves it when it is
// destroyed. Painting goes through OnPrepareDC and OnDraw (also for printing); a document's
// UpdateAllViews reaches OnUpdate. Commands the view's map does not handle go on to its
// document. A view is owned by its window: it deletes itself when the window is gone.
#include "platform/base/Document.h"
#include "platform/ui/Wnd.h"

struct CCreateContext;
class CFrameWnd;
class CPrintInfo;
class CCmdUI;

class CView : public CWnd, public CDocumentView {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // context (a CCreateContext*, may be null) names the document the view joins.
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;

    // Paints the document, on the screen or a printer page.
    virtual void OnDraw(CDC* dc) = 0;
    // Called once the frame, its views and the document are ready, before the frame is shown;
    // the base calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The document changed (sender is the view that changed it, null for the document itself);
    // the base invalidates the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // Sets up the context before OnDraw (mapping mode, scrolled origin); info is null on the screen.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // The view becomes (activate TRUE) or stops being the active view of its frame; the base
    // gives the newly active view the focus.
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    // The frame holding the view is activated or deactivated (state: WA_ACTIVE, WA_INACTIVE).
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);

    // Printing. The base prepares nothing (FALSE: no print), and prints a page with
    // OnPrepareDC and OnDraw.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    // Asks for the printer (the print dialog; a direct print keeps the printer chosen before or
    // takes the default one); FALSE when the person cancels.
    BOOL DoPreparePrinting(CPrintInfo* info);

    // The view's map, then its document.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    // The document's notification, passed on to OnUpdate above.
    void OnUpdate(CDocumentView* sender, long hint, CObject* hintObject) final;

protected:
    CDocument* m_pDocument = nullptr;

    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    // In a splitter: the split command moves its bars with the keyboard, next and previous
    // pane go round its panes (SplitterWnd.cpp).
    afx_msg void OnSplitCmd();
    afx_msg void OnUpdateSplitCmd(CCmdUI* ui);
    afx_msg void OnNextPaneCmd();
    afx_msg void OnPrevPaneCmd();
    afx_msg void OnUpdateNextPaneMenu(CCmdUI* ui);
    // File Print (asks for a printer) and print direct (does not): OnPreparePrinting, then every
    // page through OnBeginPrinting, OnPrepareDC, OnPrint and OnEndPrinting.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    // Print preview (57609): the pages drawn as for the current printer, shown in the preview
    // window (PrintPreview.h); its Print button goes on to File Print.
    afx_msg void OnFilePrintPreview();
    DECLARE_MESSAGE_MAP()

    // The document is going away: the view forgets it.
    void OnDocumentGone() override { m_pDocument = nullptr; }
    // The document closes: the frame around the view goes (the view alone when it has none).
    void OnDocumentClosing() override;

private:
    friend class CFrameWnd;
    bool* m_pDestroyedFlag = nullptr; // set while a frame creates the view (see CreateView)
};
