/*
 * Links a view's window to its document and to its frame. OnCreate takes the document from the
 * creation context and joins it, and the destructor leaves it. Focus and activation feed each
 * other through the frame: OnSetFocus makes the view active, and OnActivateView gives an active
 * view the focus. Painting and printing both end in OnDraw, and document changes arrive through
 * the OnUpdate overload that takes a CDocumentView.
 */
#include "platform/ui/View.h"
#include "platform/ui/AfxRes.h"

#include "platform/ui/CreateContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/UiServices.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    // The panes of a splitter (SplitterWnd.cpp).
    ON_COMMAND(ID_WINDOW_SPLIT, &CView::OnSplitCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_SPLIT, &CView::OnUpdateSplitCmd)
    ON_COMMAND(ID_NEXT_PANE, &CView::OnNextPaneCmd)
    ON_COMMAND(ID_PREV_PANE, &CView::OnPrevPaneCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_NEXT_PANE, ID_PREV_PANE, &CView::OnUpdateNextPaneMenu)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView()
{
    // Tells whoever set the flag that the view has been deleted, so that it does not use its
    // pointer again.
    if (m_pDestroyedFlag) *m_pDestroyedFlag = true;
    if (m_pDocument) m_pDocument->RemoveView(this);
    m_pDocument = nullptr;
}

BOOL CView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   void* context)
{
    // A view without a class of its own paints over the window colour.
    if (!className) className = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW));
    return CWnd::CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    // A view that already has a document is not joined a second time; without a context or
    // document it is created with none.
    if (context && context->m_pCurrentDoc && !m_pDocument) {
        m_pDocument = context->m_pCurrentDoc;
        m_pDocument->AddView(this);
    }
    return 0;
}

void CView::OnDestroy()
{
    // The frame must drop its active view here, because PostNcDestroy deletes the object soon
    // after.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // Views are made on the heap by their frame (dynamic creation) and die with their window.
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    // Whatever gives a view the focus (a click, the keyboard) makes it its frame's active view.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this) frame->SetActiveView(this);
}

// The cast picks the CView overload; a bare nullptr would fit both and be ambiguous.
void CView::OnInitialUpdate() { OnUpdate(static_cast<CView*>(nullptr), 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnUpdate(CDocumentView* sender, long hint, CObject* hintObject)
{
    // A sender that is not a CView becomes null, which OnUpdate takes as the document itself.
    OnUpdate(dynamic_cast<CView*>(sender), static_cast<LPARAM>(hint), hintObject);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*)
{
    // The focus test here and the active view test in OnSetFocus stop the two from calling each
    // other endlessly.
    if (activate && activateView == this && GetFocus() != this) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnPreparePrinting(CPrintInfo*) { return FALSE; }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo* info)
{
    OnPrepareDC(dc, info);
    OnDraw(dc);
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

void CView::OnDocumentClosing()
{
    // Destroying the window leads to PostNcDestroy, which deletes this view, so no member may be
    // touched afterwards.
    if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
    else DestroyWindow();
}
