#include "platform/ui/MDIFrameWnd.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/EventPath.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIWindowList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowRect.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <cmath>

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
    ON_COMMAND(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowTileVert)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CMDIFrameWnd::OnDestroy()
{
    // The area's widgets go after this object: they must not call back into it, nor may the
    // application's focus changes that hiding them still reports.
    if (m_area) {
        QObject::disconnect(m_area, nullptr, nullptr, nullptr);
        QObject::disconnect(qApp, nullptr, m_area, nullptr);
    }
    m_area = nullptr;
    m_lastActive = nullptr;
    // Nor may the watch of a tool window call back into it.
    if (m_coveringTool && m_coveringWatch) m_coveringTool->removeEventFilter(m_coveringWatch);
    delete m_coveringWatch.data();
    m_coveringTool = nullptr;
    CFrameWnd::OnDestroy();
}

namespace {

// The child of the MDI area whose sub-window holds the widget; null for none.
CMDIChildWnd* ChildHolding(QMdiArea* area, QWidget* widget)
{
    for (QWidget* w = widget; w && area; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == area)
            return DvDynamicDowncast<CMDIChildWnd>(dv::detail::WndOf(sub->widget()));
    }
    return nullptr;
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd()
{
    // The client's window went with the frame's; the wrapper object is this frame's to free.
    delete m_pMDIClient;
}

namespace {

// The part of the client area of `size` that a covering child takes: all of it (the area itself
// ends where a tool window stands over the main window, see ApplyCoverLimit).
QRect CoverRectOf(const QSize& size) { return QRect(QPoint(0, 0), size); }

// The place the layer last gave a covering child, kept on the child: a child still standing
// there covers the client area, whatever sizes the area went through meanwhile (a shrinking area
// shows its scroll bars for a moment, and a child compared with that size alone was left behind).
constexpr const char* kCoverPlace = "dvCoverPlace";

// Moves the children that cover `before` of the client area, or still stand where they were last
// made to cover it, so that they cover `after`.
void Recover(QMdiArea* area, const QRect& before, const QRect& after)
{
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) continue;
        const QVariant placed = sub->property(kCoverPlace);
        const bool covering = sub->geometry() == before || (placed.isValid() && sub->geometry() == placed.toRect());
        if (!covering) continue;
        if (sub->geometry() != after) sub->setGeometry(after);
        sub->setProperty(kCoverPlace, after);
    }
}

// A child window that covers the client area (up to the limit) keeps covering it when the client
// area changes size. The window manager's frame of the main window often arrives after
// the first design window was placed over the client area, and takes its height from the client
// area: the child would otherwise reach below it. A child placed anywhere else stays where it is.
class CoveringChildren : public QObject {
public:
    explicit CoveringChildren(QMdiArea* area) : QObject(area), m_area(area) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && watched == m_area->viewport()) {
            const auto* resize = static_cast<QResizeEvent*>(e);
            if (resize->oldSize().isValid() && resize->oldSize() != resize->size())
                Recover(m_area, CoverRectOf(resize->oldSize()), CoverRectOf(resize->size()));
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QMdiArea* m_area;
};

// The client area ends at the cover limit as the main window moves or is sized, or its bars change.
class CoverLimitFollowsFrame : public QObject {
public:
    CoverLimitFollowsFrame(CMDIFrameWnd& frame, QObject* parent) : QObject(parent), m_frame(frame) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) m_frame.ApplyCoverLimit();
        return false;
    }

private:
    CMDIFrameWnd& m_frame;
};

} // namespace

void CMDIFrameWnd::SetCoverLimit(int screenX)
{
    const bool changed = m_coverLimit != screenX;
    m_coverLimit = screenX;
    ApplyCoverLimit();
    if (changed && m_area) RecalcLayout();
}

void CMDIFrameWnd::ApplyCoverLimit()
{
    // The client area itself ends at the limit, rather than each window in it: a maximised,
    // tiled or cascaded window, and the buttons of a maximised one, stay clear of the tool window
    // as a window covering the area does. Under the tool window the frame shows its own ground.
    QWidget* holder = m_area ? m_area->parentWidget() : nullptr;
    QLayout* layout = holder ? holder->layout() : nullptr;
    if (!layout) return;
    int margin = 0;
    if (m_coverLimit != std::numeric_limits<int>::max()) {
        const int right = holder->mapToGlobal(QPoint(holder->width(), 0)).x();
        margin = std::clamp(right - m_coverLimit, 0, holder->width());
    }
    if (layout->contentsMargins().right() == margin) return;
    // The children covering the area follow as its viewport changes size (CoveringChildren).
    layout->setContentsMargins(0, 0, margin, 0);
    layout->activate();
}

// Watches the tool window that the cover limit follows, and the main window: after any move,
// sizing, show, hide or change of state of either, the limit is worked out again once the events
// of the moment are through (a window manager moving a window sends many).
class CoveringToolWatch : public QObject {
public:
    explicit CoveringToolWatch(CMDIFrameWnd& frame) : m_frame(frame) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange: Soon(); break;
        default: break;
        }
        return false;
    }
    void Soon()
    {
        if (m_pending) return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            m_frame.FollowCoveringWindow();
        });
    }

private:
    CMDIFrameWnd& m_frame;
    bool m_pending = false;
};

void CMDIFrameWnd::SetCoveringWindow(CWnd* tool)
{
    QWidget* widget = tool ? dv::detail::WidgetOf(tool) : nullptr;
    QWidget* frame = dv::detail::WidgetOf(this);
    if (widget != m_coveringTool) {
        if (m_coveringTool && m_coveringWatch) m_coveringTool->removeEventFilter(m_coveringWatch);
        m_coveringTool = widget;
        if (!m_coveringWatch && frame) {
            m_coveringWatch = new CoveringToolWatch(*this);
            m_coveringWatch->setParent(frame);
            frame->installEventFilter(m_coveringWatch);
        }
        if (m_coveringTool && m_coveringWatch) {
            m_coveringTool->installEventFilter(m_coveringWatch);
            // Gone, it gives the client area back.
            QObject::connect(m_coveringTool, &QObject::destroyed, m_coveringWatch,
                             [watch = static_cast<CoveringToolWatch*>(m_coveringWatch.data())] { watch->Soon(); });
        }
    }
    FollowCoveringWindow();
}

QWidget* CMDIFrameWnd::CoveringWindow() const { return m_coveringTool; }

void CMDIFrameWnd::FollowCoveringWindow()
{
    int limit = std::numeric_limits<int>::max();
    QWidget* tool = m_coveringTool;
    dv::detail::WndLink* link = tool ? dv::detail::LinkOf(tool) : nullptr;
    if (link && m_hWnd && tool->isVisible() && !tool->isMinimized()) {
        const QRect t = dv::detail::WindowRectOnScreen(*link);
        CRect main;
        GetWindowRect(&main);
        // Over the main window's right part: from a column inside it to its right edge or beyond,
        // or in its right half with other windows right of it (the main window maximised under
        // the map and the method panel beside it).
        const bool rightPart = t.left() + t.width() >= main.right || t.center().x() > main.CenterPoint().x;
        if (t.left() < main.right && rightPart && t.top() < main.bottom &&
            t.top() + t.height() > main.top)
            limit = t.left();
    }
    SetCoverLimit(limit);
}

int CMDIFrameWnd::BarRowWidth(int clientWidth) const
{
    if (m_coverLimit == std::numeric_limits<int>::max() || !m_hWnd) return clientWidth;
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    return std::clamp(m_coverLimit - static_cast<int>(origin.x), 0, clientWidth);
}

CRect CMDIFrameWnd::GetCoverRect() const
{
    if (!m_area) return CRect(0, 0, 0, 0);
    const QRect r = CoverRectOf(m_area->viewport()->size());
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CMDIFrameWnd::CoverWithChild(CMDIChildWnd& child)
{
    // A maximised child is a normal one again, covering the area (its restore button was the
    // only way back).
    if (child.m_sub && child.m_sub->isMaximized()) child.m_sub->showNormal();
    const CRect cover = GetCoverRect();
    child.MoveWindow(&cover, TRUE);
    if (child.m_sub) child.m_sub->setProperty(kCoverPlace, child.m_sub->geometry());
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    // The MDI client is the frame's pane: the bars leave it the rest of the client area.
    m_pMDIClient = new CWnd;
    LPCTSTR cls = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_APPWORKSPACE));
    if (!m_pMDIClient->CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST)) {
        delete m_pMDIClient;
        m_pMDIClient = nullptr;
        return FALSE;
    }
    QWidget* holder = dv::detail::WidgetOf(m_pMDIClient);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new QMdiArea(holder);
    m_area->setObjectName(QStringLiteral("mdiClient"));
    layout->addWidget(m_area);
    m_area->viewport()->installEventFilter(new CoveringChildren(m_area));
    auto* follow = new CoverLimitFollowsFrame(*this, m_area);
    holder->installEventFilter(follow);
    if (QWidget* frame = dv::detail::WidgetOf(this)) frame->installEventFilter(follow);
    // A child frame hears that it has the focus (WM_SETFOCUS) whenever the focus comes into it
    // from outside, as the window system tells an MDI child made active before it passes the
    // focus on to its view; Qt gives the focus straight to the widget inside.
    QObject::connect(qApp, &QApplication::focusChanged, m_area, [this](QWidget* old, QWidget* now) {
        CMDIChildWnd* to = ChildHolding(m_area, now);
        CMDIChildWnd* from = ChildHolding(m_area, old);
        QWidget* frame = dv::detail::WidgetOf(this);
        if (!to && now && frame && now->window() == frame && (!old || old->window() != frame)) {
            // The focus came back to this window (after a dialog) but not into a child: the
            // frame passes it on to the active child, whose view takes it.
            if (CMDIChildWnd* active = MDIGetActive()) {
                if (CView* view = active->GetActiveView()) view->SetFocus();
                else active->SetFocus();
            }
            return;
        }
        if (!to || to == from) return;
        to->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(from ? from->m_hWnd : nullptr), 0);
    });
    QObject::connect(m_area, &QMdiArea::subWindowActivated, m_area, [this](QMdiSubWindow* sub) {
        CWnd* wnd = sub ? dv::detail::WndOf(sub->widget()) : nullptr;
        OnActiveChildChanged(DvDynamicDowncast<CMDIChildWnd>(wnd));
        // The bars follow the window now active.
        dv::RestartIdle();
    });
    return TRUE;
}

QMdiArea* CMDIFrameWnd::MdiArea() const { return m_area; }

std::vector<CMDIChildWnd*> CMDIFrameWnd::MDIChildren() const
{
    std::vector<CMDIChildWnd*> out;
    if (!m_area) return out;
    for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = DvDynamicDowncast<CMDIChildWnd>(dv::detail::WndOf(sub->widget()));
        if (child) out.push_back(child);
    }
    return out;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    // The current sub-window, also while the main window itself is not the active one.
    QMdiSubWindow* sub = m_area ? m_area->currentSubWindow() : nullptr;
    auto* child = sub ? DvDynamicDowncast<CMDIChildWnd>(dv::detail::WndOf(sub->widget())) : nullptr;
    if (maximized) *maximized = child && sub->isMaximized();
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    auto* c = DvDynamicDowncast<CMDIChildWnd>(child);
    if (m_area && c && c->m_sub) m_area->setActiveSubWindow(c->m_sub);
}

void CMDIFrameWnd::MDICascade()
{
    // Each window a title bar's height below and right of the one before, three quarters of the
    // area in size (Qt's own cascade shrinks windows to their preferred size, which a document
    // window does not have).
    if (!m_area) return;
    const QList<QMdiSubWindow*> subs = m_area->subWindowList(QMdiArea::StackingOrder);
    const QSize area = m_area->viewport()->size();
    const int step = 24;
    const int w = std::max(200, area.width() * 3 / 4), h = std::max(150, area.height() * 3 / 4);
    int i = 0;
    for (QMdiSubWindow* sub : subs) {
        if (!sub->isVisible()) continue;
        sub->showNormal();
        sub->setGeometry(i * step, i * step, w, h);
        ++i;
    }
}

void CMDIFrameWnd::MDITile(int how)
{
    if (!m_area) return;
    // The most recently active window first.
    QList<QMdiSubWindow*> subs = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(subs.begin(), subs.end());
    subs.erase(std::remove_if(subs.begin(), subs.end(),
                              [](QMdiSubWindow* s) { return !s->isVisibleTo(s->parentWidget()) || s->isMinimized(); }),
               subs.end());
    const int n = static_cast<int>(subs.size());
    if (n == 0) return;
    const QSize area = m_area->viewport()->size();
    const bool stacked = how & MDITILE_HORIZONTAL;
    // Lines are the columns when side by side and the rows when stacked; each line holds
    // `perLine` windows, the last line the rest.
    const int perLine = static_cast<int>(std::sqrt(static_cast<double>(n)));
    const int lines = n / perLine;
    const int along = stacked ? area.height() : area.width();   // across the lines
    const int across = stacked ? area.width() : area.height();  // along one line
    const int lineSize = along / lines;
    int next = 0;
    for (int line = 0; line < lines; ++line) {
        const bool lastLine = line == lines - 1;
        const int count = lastLine ? n - next : perLine;
        const int lineStart = line * lineSize;
        const int lineExtent = lastLine ? along - lineStart : lineSize;
        const int cellSize = across / count;
        for (int k = 0; k < count; ++k, ++next) {
            const int cellStart = k * cellSize;
            const int cellExtent = k == count - 1 ? across - cellStart : cellSize;
            QMdiSubWindow* sub = subs[next];
            sub->showNormal();
            if (stacked)
                sub->setGeometry(cellStart, lineStart, cellExtent, lineExtent);
            else
                sub->setGeometry(lineStart, cellStart, lineExtent, cellExtent);
        }
    }
}

void CMDIFrameWnd::MDINext()
{
    if (m_area) m_area->activateNextSubWindow();
}

void CMDIFrameWnd::MDIMaximize(CWnd* child)
{
    if (auto* c = DvDynamicDowncast<CMDIChildWnd>(child); c && c->m_sub) c->m_sub->showMaximized();
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIRestore(CWnd* child)
{
    if (auto* c = DvDynamicDowncast<CMDIChildWnd>(child); c && c->m_sub) c->m_sub->showNormal();
    OnUpdateFrameTitle(TRUE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The window list of the "&Window" popup activates the chosen window.
    if (id == AFX_IDM_MORE_WINDOWS && code == CN_COMMAND) {
        if (!handlerInfo) OnMoreWindows();
        return TRUE;
    }
    if (id >= AFX_IDM_FIRST_MDICHILD && id < AFX_IDM_FIRST_MDICHILD + 0x100 && code == CN_COMMAND) {
        std::vector<CMDIChildWnd*> children = MDIChildren();
        size_t n = id - AFX_IDM_FIRST_MDICHILD;
        if (n >= children.size()) return FALSE;
        if (!handlerInfo) MDIActivate(children[n]);
        return TRUE;
    }
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* item)
{
    const bool any = MDIGetActive() != nullptr;
    item->Enable(any);
    item->SetTip(any ? "" : "Needs a window open");
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!docTemplate) return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
    if (!frame) {
        AfxMessageBox(dv::LoadString(AFX_IDP_COMMAND_FAILURE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    docTemplate->InitialUpdateFrame(frame, doc);
    // Every window of the document shows its number now.
    for (CMDIChildWnd* child : MDIChildren()) child->OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnActiveChildChanged(CMDIChildWnd* child)
{
    CMDIChildWnd* losing = nullptr;
    if (m_lastActive && m_lastActive != child) {
        bool alive = false;
        for (CMDIChildWnd* c : MDIChildren()) alive = alive || c == m_lastActive;
        if (alive) {
            losing = m_lastActive;
            if (CView* view = m_lastActive->GetActiveView()) view->OnActivateFrame(WA_INACTIVE, m_lastActive);
        }
    }
    const bool changed = m_lastActive != child;
    m_lastActive = child;
    // WM_MDIACTIVATE goes to the child losing activation, then to the one gaining it, each told
    // both windows.
    if (changed) {
        const WPARAM from = reinterpret_cast<WPARAM>(losing ? losing->m_hWnd : nullptr);
        const LPARAM to = reinterpret_cast<LPARAM>(child ? child->m_hWnd : nullptr);
        if (losing) losing->SendMessage(WM_MDIACTIVATE, from, to);
        if (child) child->SendMessage(WM_MDIACTIVATE, from, to);
    }
    // The menu bar follows the active document, and comes back to the frame's own without one.
    HMENU menu = child ? child->GetDefaultMenu() : nullptr;
    if (!menu) menu = m_hMenuDefault;
    SetMenu(menu ? CMenu::FromHandle(menu) : nullptr);
    if (child) {
        if (CView* view = child->GetActiveView()) {
            view->OnActivateFrame(WA_ACTIVE, child);
            view->OnActivateView(TRUE, view, view);
        }
    }
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // "Control1 - App" while a document window is active; a maximized one fills the frame and
    // its name shows in brackets after the program's: "App - [Control1]".
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    CString title = m_strTitle;
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && child) {
        CString childTitle;
        child->GetWindowText(childTitle);
        if (maximized) title = m_strTitle + CString(" - [") + childTitle + CString("]");
        else title = childTitle + CString(" - ") + m_strTitle;
    }
    CString now;
    GetWindowText(now);
    if (now != title) SetWindowText(title);
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    if (sysMenu || !popup) return;
    // The popup that holds the window commands lists the open windows after them.
    bool windowPopup = false;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        UINT id = popup->GetMenuItemID(i);
        windowPopup = windowPopup || (id >= ID_WINDOW_NEW && id <= ID_WINDOW_SPLIT);
    }
    if (!windowPopup) return;
    bool removed = false;
    for (int i = popup->GetMenuItemCount() - 1; i >= 0; --i) {
        UINT id = popup->GetMenuItemID(i);
        if (id < AFX_IDM_FIRST_MDICHILD || id == static_cast<UINT>(-1)) break;
        popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
        removed = true;
    }
    // The separator the list put there before goes with it.
    int last = popup->GetMenuItemCount() - 1;
    if (removed && last >= 0 && popup->GetMenuItemID(last) == 0) popup->DeleteMenu(static_cast<UINT>(last), MF_BYPOSITION);
    std::vector<CMDIChildWnd*> children = MDIChildren();
    if (children.empty()) return;
    popup->AppendMenu(MF_SEPARATOR);
    CMDIChildWnd* active = MDIGetActive();
    // Nine windows by number; the active one always among them (in the ninth place when it
    // comes later), and the others behind "More Windows...".
    std::vector<size_t> listed;
    for (size_t n = 0; n < children.size() && n < kMDIListedWindows; ++n) listed.push_back(n);
    const auto activeAt = std::find(children.begin(), children.end(), active);
    if (activeAt != children.end() && static_cast<size_t>(activeAt - children.begin()) >= kMDIListedWindows)
        listed.back() = static_cast<size_t>(activeAt - children.begin());
    for (size_t place = 0; place < listed.size(); ++place) {
        const size_t n = listed[place];
        CString title, text;
        children[n]->GetWindowText(title);
        text.Format("&%zu %s", place + 1, title.c_str());
        UINT flags = MF_STRING | (children[n] == active ? MF_CHECKED : MF_UNCHECKED);
        popup->AppendMenu(flags, AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(n), text);
    }
    if (children.size() > kMDIListedWindows) popup->AppendMenu(MF_STRING, AFX_IDM_MORE_WINDOWS, "&More Windows...");
}

void CMDIFrameWnd::OnMoreWindows()
{
    CMDIWindowListDlg dlg(MDIChildren(), MDIGetActive(), this);
    if (dlg.DoModal() != IDOK || !dlg.Chosen()) return;
    MDIActivate(dlg.Chosen());
}
