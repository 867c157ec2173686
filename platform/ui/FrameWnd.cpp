#include "platform/ui/FrameWnd.h"
#include "platform/ui/ControlBar.h"

#include "platform/base/StringTable.h"
#include "platform/base/SystemPath.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Resources.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WndInternal.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

#include <map>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// A frame given this rectangle gets the default place and size.
const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

namespace {

// The place and size of a top-level frame created with rectDefault.
const CRect kDefaultFrameRect(40, 40, 40 + 900, 40 + 640);

std::map<UINT, const dv::FrameResources*>& ResourceTable()
{
    static std::map<UINT, const dv::FrameResources*> table;
    return table;
}

QString MenuText(const CString& text) { return dv::detail::Q(text); }

} // namespace

namespace dv {

void RegisterFrameResources(const FrameResources* resources)
{
    if (resources) ResourceTable()[resources->id] = resources;
}

const FrameResources* FindFrameResources(UINT id)
{
    auto it = ResourceTable().find(id);
    return it == ResourceTable().end() ? nullptr : it->second;
}

void UpdateMenuItems(CMenu* menu, CCmdTarget* target, BOOL autoEnable)
{
    if (!menu || !target) return;
    int count = menu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        UINT id = menu->GetMenuItemID(i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue; // separators and popups
        CCmdUI item;
        item.m_pMenu = menu;
        item.m_nIndex = static_cast<UINT>(i);
        item.m_nIndexMax = static_cast<UINT>(count);
        item.m_nID = id;
        item.DoUpdate(target, autoEnable && id < 0xF000);
        // A handler may have put items in or taken some out (the recent files): go on after them.
        i = static_cast<int>(item.m_nIndex);
        count = static_cast<int>(item.m_nIndexMax);
    }
}

} // namespace dv

namespace {

// Opens what is dropped on a frame.
class DropFilter : public QObject {
public:
    explicit DropFilter(CFrameWnd* frame) : m_frame(frame) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDropEvent*>(e);
            if (HasLocalFile(d->mimeData())) d->acceptProposedAction();
            else d->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            d->acceptProposedAction();
            std::vector<QString> files;
            for (const QUrl& url : d->mimeData()->urls())
                if (url.isLocalFile()) files.push_back(url.toLocalFile());
            Open(files);
            return true;
        }
        default: return QObject::eventFilter(watched, e);
        }
    }

private:
    static bool HasLocalFile(const QMimeData* data)
    {
        if (!data || !data->hasUrls()) return false;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) return true;
        return false;
    }
    void Open(const std::vector<QString>& files)
    {
        CWinApp* app = AfxGetApp();
        if (files.empty() || !app) return;
        m_frame->ActivateFrame();
        for (const QString& file : files) {
            // The path bytes the system gave, as the command line and the file dialog hand them on,
            // so that a file opened any of these ways has one spelling (and one recent entry).
            const QByteArray bytes = file.toUtf8();
            const std::string_view system(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            CString path;
            if (!dv::AcceptSystemPath(system, path)) {
                dv::ReportUnusablePath(system);
                continue;
            }
            app->OpenDocumentFile(path.c_str());
        }
    }
    CFrameWnd* m_frame;
};

} // namespace

struct CFrameWnd::Impl {
    QPointer<QMenuBar> menuBar;       // null for frames without one (MDI children)
    QPointer<QWidget> client;
    CMenu* shown = nullptr;           // the menu the bar shows
    std::unique_ptr<CMenu> ownMenu;   // the frame's own menu from LoadFrame
    HACCEL ownAccelerators = nullptr; // the frame's own keys from LoadFrame
    std::unique_ptr<DropFilter> drops;
    bool idleMessageShown = false;    // the message pane has said "Ready" once
};

CFrameWnd::CFrameWnd() : m_impl(std::make_unique<Impl>()) {}

CFrameWnd::~CFrameWnd()
{
    if (m_hWnd) DestroyWindow();
    if (m_impl->ownAccelerators) DestroyAcceleratorTable(m_impl->ownAccelerators);
}

void CFrameWnd::PostNcDestroy()
{
    // Frames are made on the heap (by templates or the program) and die with their window.
    delete this;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_APPWORKSPACE));
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, CCreateContext* context)
{
    m_strTitle = title ? title : "";
    if (menuName && IS_INTRESOURCE(menuName)) {
        auto menu = std::make_unique<CMenu>();
        UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(menuName));
        if (!menu->LoadMenu(id)) return FALSE;
        m_impl->ownMenu = std::move(menu);
        m_hMenuDefault = m_impl->ownMenu->m_hMenu;
    }
    CRect r(rect);
    if (r == rectDefault && !(style & WS_CHILD)) r = kDefaultFrameRect;
    return CreateEx(exStyle, className, title, style & ~WS_VISIBLE, r, parent, 0, context);
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = id;
    const dv::FrameResources* res = dv::FindFrameResources(id);
    CString title;
    if (res && res->title) {
        // Only the first "\n" field of a document string is the window title.
        title = res->title;
        int nl = title.Find('\n');
        if (nl >= 0) title = title.Left(nl);
    }
    if (res && !res->accelerators.empty()) {
        m_impl->ownAccelerators =
            CreateAcceleratorTable(res->accelerators.data(), static_cast<int>(res->accelerators.size()));
        m_hAccelTable = m_impl->ownAccelerators;
    }
    LPCTSTR menu = dv::FindMenuTemplate(id) ? MAKEINTRESOURCE(id) : nullptr;
    if (!Create(nullptr, title, style, rectDefault, parent, menu, 0, context)) return FALSE;
    // The frame shows its class's icon; a class without one leaves it to the icon of this id.
    const dv::detail::WndClassEntry* cls = dv::detail::FindWndClass(dv::detail::LinkOf(this)->className);
    if (!(cls && cls->icon)) {
        if (HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(id))) {
            SetIcon(icon, TRUE);
            SetIcon(icon, FALSE);
            // The first top-level frame's icon becomes the program's: every window without one of
            // its own (dialogs, tool windows, one closed and opened again) shows it in its title
            // bar, where a window manager would otherwise show an empty placeholder.
            if (!(style & WS_CHILD) && QApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon->icon);
        }
    }
    if (m_hAccelTable && !(style & WS_CHILD)) dv::SetFrameAccelerators(this, m_hAccelTable);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    QWidget* outer = dv::detail::WidgetOf(this);
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A top-level frame has a menu bar; an MDI child's menu shows in its MDI frame's bar.
    if (!(GetStyle() & WS_CHILD)) {
        m_impl->menuBar = new QMenuBar(outer);
        m_impl->menuBar->setNativeMenuBar(false);
        layout->setMenuBar(m_impl->menuBar);
    }
    auto* client = new QWidget(outer);
    client->setObjectName(QStringLiteral("frameClient"));
    layout->addWidget(client, 1);
    m_impl->client = client;
    dv::SetClientWidget(this, client);
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (!OnCreateClient(cs, context)) return -1;
    OnMenuChanged();
    RecalcLayout();
    return 0;
}

QWidget* CFrameWnd::ClientArea() const { return m_impl->client; }

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context && context->m_pNewViewClass) return CreateView(context, AFX_IDW_PANE_FIRST) ? TRUE : FALSE;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_pNewViewClass) return nullptr;
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = DvDynamicDowncast<CWnd>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // A view whose window fails in WM_CREATE is destroyed and deletes itself; one that never
    // got a window (and any other kind of window) is deleted here.
    bool destroyed = false;
    auto* asView = DvDynamicDowncast<CView>(object);
    if (asView) asView->m_pDestroyedFlag = &destroyed;
    BOOL created = view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context);
    if (!destroyed && asView) asView->m_pDestroyedFlag = nullptr;
    if (!created) {
        if (!destroyed) {
            if (view->m_hWnd) view->DestroyWindow();
            if (!destroyed) delete view;
        }
        return nullptr;
    }
    return view;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    // The client widget gets its size from the frame's layout, also before the frame is shown.
    if (QLayout* layout = dv::detail::WidgetOf(this)->layout()) layout->activate();
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* previous = m_pViewActive;
    if (view == previous) return;
    m_pViewActive = view;
    if (notify && previous) previous->OnActivateView(FALSE, view, previous);
    if (notify && view) view->OnActivateView(TRUE, view, previous);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

namespace {

// The windows inside wnd's client area, depth first in creation order.
std::vector<CWnd*> Descendants(CWnd* wnd)
{
    std::vector<CWnd*> out;
    QWidget* client = dv::detail::ClientWidgetOf(wnd);
    if (!client) return out;
    for (QWidget* w : client->findChildren<QWidget*>()) {
        dv::detail::WndLink* link = dv::detail::LinkOf(w);
        if (link && link->wnd && !link->detached && link->widget == w) out.push_back(link->wnd);
    }
    return out;
}

} // namespace

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    // The first pane (a splitter's top-left one) becomes the active view.
    if (!GetActiveView()) {
        for (CWnd* w : Descendants(this)) {
            auto* view = DvDynamicDowncast<CView>(w);
            if (view && static_cast<UINT>(view->GetDlgCtrlID()) == AFX_IDW_PANE_FIRST) {
                SetActiveView(view, FALSE);
                break;
            }
        }
    }
    std::vector<QPointer<QWidget>> views;
    for (CWnd* w : Descendants(this))
        if (DvDynamicDowncast<CView>(w)) views.emplace_back(dv::detail::WidgetOf(w));
    for (const QPointer<QWidget>& v : views) {
        // A view may close others while it is set up; only live ones are told.
        if (auto* view = DvDynamicDowncast<CView>(dv::detail::WndOf(v.data())); v && view) view->OnInitialUpdate();
    }
    (void)doc;
    if (makeVisible) {
        ActivateFrame();
        if (CView* view = GetActiveView()) view->OnActivateView(TRUE, view, view);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // The document's name comes first ("Control1 - App"), as desktop programs name their
    // windows; FWS_PREFIXTITLE shares its bit with the sizing border, which every main frame has.
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc) title = doc->GetTitle() + CString(" - ") + m_strTitle;
    SetWindowText(title);
}

CMenu* CFrameWnd::GetMenu() const { return m_impl->shown; }

BOOL CFrameWnd::SetMenu(CMenu* menu)
{
    if (!m_impl->menuBar) return FALSE;
    m_impl->shown = menu;
    RebuildMenuBar();
    return TRUE;
}

void CFrameWnd::DrawMenuBar() { RebuildMenuBar(); }

void CFrameWnd::DragAcceptFiles(BOOL accept)
{
    QWidget* outer = dv::detail::WidgetOf(this);
    if (!outer) return;
    if (m_impl->drops) outer->removeEventFilter(m_impl->drops.get());
    m_impl->drops.reset();
    outer->setAcceptDrops(accept != FALSE);
    if (accept) {
        m_impl->drops = std::make_unique<DropFilter>(this);
        outer->installEventFilter(m_impl->drops.get());
    }
}

void CFrameWnd::OnMenuChanged()
{
    if (m_impl->menuBar) SetMenu(m_hMenuDefault ? CMenu::FromHandle(m_hMenuDefault) : nullptr);
}

namespace {

void FillQtMenu(QMenu* qmenu, CMenu* menu, CFrameWnd* frame, UINT index);

// One item of a menu as an action of the Qt menu (or menu bar).
void AddItem(QWidget* target, CMenu* menu, int i, CFrameWnd* frame)
{
    auto add = [&](QAction* a) {
        if (auto* m = qobject_cast<QMenu*>(target)) m->addAction(a);
        else target->addAction(a);
    };
    UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    // A popup's state carries its item count in the high byte, which may hold the separator bit.
    if (!(state & MF_POPUP) && (state & MF_SEPARATOR)) {
        if (auto* m = qobject_cast<QMenu*>(target)) m->addSeparator();
        return;
    }
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    if (CMenu* sub = menu->GetSubMenu(i)) {
        auto* qsub = new QMenu(MenuText(text), target);
        qsub->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        QPointer<QWidget> frameWidget = dv::detail::WidgetOf(frame);
        HMENU handle = sub->m_hMenu;
        QObject::connect(qsub, &QMenu::aboutToShow, qsub, [qsub, handle, frame, frameWidget, i]() {
            if (!frameWidget) return;
            CMenu* live = CMenu::FromHandle(handle);
            if (live) FillQtMenu(qsub, live, frame, static_cast<UINT>(i));
        });
        if (qobject_cast<QMenuBar*>(target)) {
            // A menu of the bar closing ends the prompts its items showed.
            QObject::connect(qsub, &QMenu::aboutToHide, qsub, [frame, frameWidget]() {
                if (frameWidget) dv::ShowMessageString(frame, AFX_IDS_IDLEMESSAGE);
            });
        }
        if (auto* mb = qobject_cast<QMenuBar*>(target)) mb->addMenu(qsub);
        else if (auto* m = qobject_cast<QMenu*>(target)) m->addMenu(qsub);
        // Filled now too, so that what it holds can be read before it ever opens.
        for (int k = 0; k < sub->GetMenuItemCount(); ++k) AddItem(qsub, sub, k, frame);
        return;
    }
    UINT id = menu->GetMenuItemID(i);
    auto* action = new QAction(MenuText(text), target);
    action->setData(id);
    action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
    action->setCheckable((state & MF_CHECKED) != 0);
    action->setChecked((state & MF_CHECKED) != 0);
    // A tip says why the item is as it is; a menu shows tips (of greyed items too) once one has one.
    const CString tip = menu->GetMenuItemTip(static_cast<UINT>(i), MF_BYPOSITION);
    if (!tip.IsEmpty()) {
        action->setToolTip(dv::detail::Q(tip));
        if (auto* m = qobject_cast<QMenu*>(target)) m->setToolTipsVisible(true);
    }
    QPointer<QWidget> frameWidget = dv::detail::WidgetOf(frame);
    QObject::connect(action, &QAction::triggered, action, [frame, frameWidget, id]() {
        // Posted, as Windows does: the command runs after the menu has closed.
        if (frameWidget) frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    });
    // The highlighted item's prompt shows in the status bar while the menu is open.
    QObject::connect(action, &QAction::hovered, action, [frame, frameWidget, id]() {
        if (frameWidget) dv::ShowMessageString(frame, id);
    });
    add(action);
}

void FillQtMenu(QMenu* qmenu, CMenu* menu, CFrameWnd* frame, UINT index)
{
    frame->OnInitMenuPopup(menu, index, FALSE);
    // Built again from the menu as the update left it.
    for (QMenu* child : qmenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) child->deleteLater();
    qmenu->clear();
    for (int k = 0; k < menu->GetMenuItemCount(); ++k) AddItem(qmenu, menu, k, frame);
}

} // namespace

void CFrameWnd::RebuildMenuBar()
{
    QMenuBar* bar = m_impl->menuBar;
    if (!bar) return;
    for (QMenu* child : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) child->deleteLater();
    bar->clear();
    CMenu* menu = m_impl->shown;
    if (!menu) return;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) AddItem(bar, menu, i, this);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    if (sysMenu) return;
    dv::UpdateMenuItems(popup, this, m_bAutoMenuEnable);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The active view first (it hands on to its document), then the frame itself.
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    // Last, the application.
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Closing the main window ends the program: every modified document is offered for
        // saving first, and Cancel keeps everything open.
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    if (CDocument* doc = GetActiveDocument()) {
        bool otherFrame = false;
        for (CDocumentView* v : doc->GetViews()) {
            auto* view = dynamic_cast<CView*>(v);
            if (view && view->GetParentFrame() != this) otherFrame = true;
        }
        if (!otherFrame && doc->GetDocTemplate()) {
            // The document's last window: it closes with the document, after asking to save.
            if (!doc->SaveModified()) return;
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    if (m_hAccelTable) dv::SetFrameAccelerators(this, nullptr);
    // The main window going ends the event loop.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    CWnd::OnDestroy();
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // The active document window first (an MDI child names its document), then this frame,
    // whose title may carry the child's.
    if (CFrameWnd* active = GetActiveFrame(); active && active != this) active->OnUpdateFrameTitle(TRUE);
    OnUpdateFrameTitle(TRUE);
    // The bars of the frame (and of its MDI children) update their buttons and panes.
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    // The message pane says the program is ready from its first idle moment on, not only once
    // a menu prompt has come and gone.
    if (!m_impl->idleMessageShown) {
        m_impl->idleMessageShown = true;
        dv::ShowMessageString(this, AFX_IDS_IDLEMESSAGE);
    }
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        if (auto* frame = DvDynamicDowncast<CFrameWnd>(p)) return frame;
    }
    return nullptr;
}

QWidget* dv::QtMenuBar(const CWnd* frame)
{
    auto* f = DvDynamicDowncast<CFrameWnd>(const_cast<CWnd*>(frame));
    return f ? f->MenuBarWidget() : nullptr;
}

QWidget* CFrameWnd::MenuBarWidget() const { return m_impl->menuBar; }
