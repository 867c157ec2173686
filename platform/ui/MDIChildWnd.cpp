#include "platform/ui/MDIChildWnd.h"

#include "platform/ui/CreateContext.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowRect.h"
#include "platform/ui/WndInternal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    // A child lives in the MDI client of the program's main frame.
    auto* main = DvDynamicDowncast<CMDIFrameWnd>(parent ? parent : AfxGetMainWnd());
    if (!main || !main->m_pMDIClient || !main->m_area) return FALSE;
    if (context && context->m_pNewDocTemplate) m_hMenuShared = context->m_pNewDocTemplate->m_hMenuShared;
    m_nIDHelp = id;
    const dv::FrameResources* res = dv::FindFrameResources(id);
    CString title;
    if (res && res->title) {
        title = res->title;
        int nl = title.Find('\n');
        if (nl >= 0) title = title.Left(nl);
    }
    m_strTitle = title;
    style = (style | WS_CHILD) & ~WS_VISIBLE;
    if (!CreateEx(0, nullptr, title, style, CRect(0, 0, 400, 300), main->m_pMDIClient, 0, context)) return FALSE;
    QWidget* widget = dv::detail::WidgetOf(this);
    m_sub = main->m_area->addSubWindow(widget);
    m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // The sub-window draws the child's title bar and border: its geometry is the child's window
    // rectangle, so that moving the child moves the whole window and not its inside alone.
    if (dv::detail::WndLink* link = dv::detail::LinkOf(this)) dv::detail::SetRectWidget(*link, m_sub);
    m_sub->resize(400, 300);
    // A document window shows the icon of its document type in its title bar.
    if (HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(id))) m_sub->setWindowIcon(icon->icon);
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* f = DvDynamicDowncast<CMDIFrameWnd>(p)) return f;
    return nullptr;
}

QMdiSubWindow* CMDIChildWnd::SubWindow() const { return m_sub; }

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* main = GetMDIFrame()) main->MDIActivate(this);
}

void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    if (!m_sub) return;
    ShowWindow(SW_SHOW);
    if (cmdShow == SW_SHOWMAXIMIZED) m_sub->showMaximized();
    else m_sub->show();
    MDIActivate();
    // The child made active takes the focus and passes it on to its view, as a window made
    // active does; it has it again when the main window is made active again (after a dialog).
    if (CView* view = GetActiveView()) view->SetFocus();
    else SetFocus();
}

BOOL CMDIChildWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The active view (then its document), then the child frame; the main frame passes on the
    // rest to itself and the application.
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

HMENU CMDIChildWnd::GetDefaultMenu()
{
    if (CDocument* doc = GetActiveDocument())
        if (HMENU__* menu = doc->GetDefaultMenu()) return menu;
    return m_hMenuShared;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (!addToTitle || !doc) {
        SetWindowText(m_strTitle);
        return;
    }
    // Several windows of one document are told apart by their number: "Control1:2".
    std::vector<CFrameWnd*> frames;
    for (CDocumentView* v : doc->GetViews()) {
        auto* view = dynamic_cast<CView*>(v);
        CFrameWnd* f = view ? view->GetParentFrame() : nullptr;
        if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
    }
    CString title = doc->GetTitle();
    if (frames.size() > 1) {
        auto it = std::find(frames.begin(), frames.end(), static_cast<CFrameWnd*>(this));
        CString n;
        n.Format(":%d", static_cast<int>(it - frames.begin()) + 1);
        title += n;
    }
    SetWindowText(title);
    if (m_sub) m_sub->setWindowTitle(dv::detail::Q(title));
    if (CMDIFrameWnd* main = GetMDIFrame()) main->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {}

void CMDIChildWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    // The sub-window that held the child goes too (DestroyWindow deletes the child's own
    // widget inside it).
    if (QMdiSubWindow* sub = m_sub) {
        m_sub = nullptr;
        sub->hide();
        // Out of the area now, not when the sub-window is deleted later: the area then picks the
        // window it activates next while the caller can still say which.
        if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
        sub->deleteLater();
        if (CMDIFrameWnd* main = DvDynamicDowncast<CMDIFrameWnd>(AfxGetMainWnd())) {
            if (main->m_lastActive == this) main->m_lastActive = nullptr;
            // The last window gone: the frame shows its own menu again.
            std::vector<CMDIChildWnd*> others = main->MDIChildren();
            std::erase(others, this);
            if (others.empty()) main->OnActiveChildChanged(nullptr);
        }
    }
}
