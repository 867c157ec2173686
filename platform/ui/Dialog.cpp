#include "platform/ui/Dialog.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowRect.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#ifdef DV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace dv {

namespace {

std::map<UINT, const DialogTemplate*>& Templates()
{
    static std::map<UINT, const DialogTemplate*> templates;
    return templates;
}

ModalScripts* g_scripts = nullptr;

} // namespace

void RegisterDialogTemplate(const DialogTemplate* t)
{
    if (t) Templates()[t->id] = t;
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

CSize DialogBaseUnits(int points)
{
    // The 8-point dialog font at 96 dots per inch: 6 pixels per 4 units across, 13 per 8 down.
    int dpi = Screen().LogicalDpiY();
    if (points <= 0) points = 8;
    int x = static_cast<int>(std::lround(6.0 * points / 8.0 * dpi / 96.0));
    int y = static_cast<int>(std::lround(13.0 * points / 8.0 * dpi / 96.0));
    return CSize(std::max(1, x), std::max(1, y));
}

CRect DialogUnitsToPixels(const RECT& r, int points)
{
    CSize b = DialogBaseUnits(points);
    return CRect(MulDiv(r.left, b.cx, 4), MulDiv(r.top, b.cy, 8), MulDiv(r.right, b.cx, 4), MulDiv(r.bottom, b.cy, 8));
}

ModalScripts::ModalScripts() : m_previous(g_scripts) { g_scripts = this; }
ModalScripts::~ModalScripts() { g_scripts = m_previous; }
void ModalScripts::Add(Script script) { m_scripts.push_back({0, std::move(script)}); }
void ModalScripts::Expect(UINT templateId, Script script) { m_scripts.push_back({templateId, std::move(script)}); }
ModalScripts* ModalScripts::Active() { return g_scripts; }

} // namespace dv

namespace {

// Push buttons take part in the default-button choice; check boxes and radio buttons do not.
bool IsPushButton(const dv::detail::WndLink& link)
{
    DWORD type = link.style & BS_TYPEMASK;
    return link.className.CompareNoCase(WC_BUTTON) == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

void ShowWithoutActivating(QWidget* w);

// Marks a modeless dialog made without a parent: a tool window of the program (the method panel,
// the solution map, the sweeps).
constexpr const char* kToolWindow = "dvToolWindow";
// Marks a tool window hidden because the main window was minimised.
constexpr const char* kHiddenWithMain = "dvHiddenWithMain";

// The window that stands for the program's whole group of windows as an owner: on X the root
// window, which a window names as its owner to belong to its group (the window manager then keeps
// it above every window of the group that is not itself owned, and minimises it alone). Null
// where there is none.
QWindow* ProgramGroupWindow()
{
#ifdef DV_HAVE_XCB
    static QWindow* root = []() -> QWindow* {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) return nullptr;
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
        return screens.rem > 0 ? QWindow::fromWinId(screens.data->root) : nullptr;
    }();
    return root;
#else
    return nullptr;
#endif
}

// A tool window hidden with the minimised main window shows again when the main window does, as
// the window system does with the windows a window owns; one minimised on its own stays so.
class ToolWindowsFollowMain : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
        auto* main = static_cast<QWidget*>(watched);
        const bool minimised = main->isMinimized();
        const bool was = (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) != 0;
        if (minimised == was) return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !w->property(kToolWindow).toBool()) continue;
            if (minimised && w->isVisible() && !w->isMinimized()) {
                w->setProperty(kHiddenWithMain, true);
                w->hide();
            } else if (!minimised && w->property(kHiddenWithMain).toBool()) {
                w->setProperty(kHiddenWithMain, false);
                ShowWithoutActivating(w);
            }
        }
        return false;
    }
};

void FollowMainWindow(QWidget* main)
{
    static QPointer<QWidget> followed;
    if (followed == main) return;
    followed = main;
    // It goes with the main window.
    auto* follow = new ToolWindowsFollowMain;
    follow->setParent(main);
    main->installEventFilter(follow);
}

// Every dialog of the program as it is about to map: its native window's show event comes after
// the widget's own (the dialog's size and its place over its parent are final then) and before
// the window maps.
// - Where the windows of the program's group stand above the main window as its tool windows do,
//   the dialogs that Qt makes owned by the main window (message boxes, file and print dialogs),
//   and the modal ones that Qt makes owned by no window of the program (a print dialog without a
//   parent), are owned by the group: owned by the main window, or by the hidden window that leads
//   Qt's group, a window manager keeps them under the tool windows, and a modal dialog under a
//   tool window leaves the program ignoring every click.
// - A modal dialog stands whole on the screen, clear of the tool window over the main window
//   where the screen has room, and above every window of the program, taking the focus.
class DialogsAboveTheProgram : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isTopLevel() || !window->handle()) return false;
        QWidget* w = QWidget::find(window->winId());
        if (!w || !w->isWindow() || (w->windowType() != Qt::Dialog && w->windowType() != Qt::Sheet)) return false;
        QWidget* main = dv::detail::WidgetOf(AfxGetMainWnd());
        QWindow* group = ProgramGroupWindow();
        const bool modal = w->isModal();
        if (group && main && main != w &&
            (window->transientParent() == main->windowHandle() || (modal && !window->transientParent())))
            window->setTransientParent(group);
        if (!modal) return false;
        dv::detail::PlaceModalDialog(w);
        w->raise();
        w->activateWindow();
        return false;
    }
};

// A dialog made without a parent still belongs to the application's main window, as users
// expect: the window manager keeps it above the main window when that one is activated. Where
// the program's group of windows can own it, the group does, rather than the main window: a
// window manager that minimises a window with its owner then minimises a tool window alone (the
// main window and every other tool window stay), and the program hides its tool windows while
// the main window is minimised; the group's windows stand above the main window in the order
// they were last raised, a modal dialog over the tool windows it runs beside. The dialog's
// parent stays none.
void SetOwner(QWidget* dlg, QWidget* main)
{
    dlg->winId(); // the dialog's own window, to be told its owner
    QWindow* window = dlg->windowHandle();
    QWindow* owner = main->windowHandle();
    if (QWindow* group = ProgramGroupWindow()) {
        owner = group;
        FollowMainWindow(main);
    }
    if (window && window->transientParent() != owner) window->setTransientParent(owner);
}

bool IsOwnerlessDialog(QWidget* w) { return w->isWindow() && !w->parentWidget() && qobject_cast<QDialog*>(w); }

// Dialogs made before the main window was there learn their owner when the main window shows.
// Dialogs shown while the main window existed but was not on the screen yet (a design opened
// from the command line brings its method panel up first) named it as their owner, but a window
// manager looks the owner up when the dialog maps and finds no such window then; it keeps such a
// dialog with the application's group instead, below the main window once that is activated.
// Those dialogs are shown again right after the main window maps, so that the window manager
// reads their owner anew.
class OwnerWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !watched->isWidgetType()) return false;
        QWidget* main = dv::detail::WidgetOf(AfxGetMainWnd());
        if (watched != main || !main->windowHandle()) return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !IsOwnerlessDialog(w) || !w->testAttribute(Qt::WA_WState_Created)) continue;
            SetOwner(w, main);
        }
        qApp->removeEventFilter(this);
        m_installed = false;
        // The main window maps after its show event; the dialogs map again after it.
        std::vector<QPointer<QWidget>> early;
        early.swap(m_early);
        QTimer::singleShot(0, qApp, [early] {
            for (const QPointer<QWidget>& w : early) {
                if (!w || !w->isVisible()) continue;
                const QRect where = w->geometry();
                w->hide();
                w->setGeometry(where);
                w->show();
            }
        });
        return false;
    }
    void Install()
    {
        if (m_installed) return;
        qApp->installEventFilter(this);
        m_installed = true;
    }
    // A dialog that mapped before the main window did.
    void AddEarly(QWidget* dlg)
    {
        for (const QPointer<QWidget>& w : m_early)
            if (w == dlg) return;
        m_early.emplace_back(dlg);
    }

private:
    bool m_installed = false;
    std::vector<QPointer<QWidget>> m_early;
};

OwnerWatch& TheOwnerWatch()
{
    static OwnerWatch* watch = new OwnerWatch;
    return *watch;
}

// `showing`: called as the dialog shows (else as it is made).
void KeepAboveMainWindow(QWidget* dlg, bool showing)
{
    QWidget* main = dv::detail::WidgetOf(AfxGetMainWnd());
    // A main window that exists but has not shown yet is given its native window now, without
    // showing it, so that the dialog can name it as its owner.
    if (main && main != dlg && main->isWindow() && !main->windowHandle()) main->winId();
    if (!main || !main->windowHandle()) {
        TheOwnerWatch().Install();
        return;
    }
    if (main == dlg) return;
    SetOwner(dlg, main);
    if (showing && !main->isVisible()) {
        TheOwnerWatch().AddEarly(dlg);
        TheOwnerWatch().Install();
    }
}

// Marks a modeless dialog that took the modal dialog up when it was made as its owner.
constexpr const char* kBorrowedOwner = "dvBorrowedOwner";

// Shows the window again after a change of owner, without taking the activation from the window
// the person works in.
void ShowWithoutActivating(QWidget* w)
{
    const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->show();
    w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

// The modeless windows that took this modal dialog as their owner go on when it ends, owned as a
// window made with no dialog up would be: where they were, shown or hidden as they were, and not
// taking the activation.
void HandOverBorrowedWindows(QWidget* modal)
{
    for (QWidget* w : modal->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow() || !w->property(kBorrowedOwner).toBool()) continue;
        const QRect place = w->geometry();
        const bool shown = w->isVisible();
        w->setProperty(kBorrowedOwner, false);
        w->setParent(nullptr, w->windowFlags());
        KeepAboveMainWindow(w, false);
        w->setGeometry(place);
        if (shown) ShowWithoutActivating(w);
    }
}

} // namespace

namespace dv {

namespace detail {

void WatchDialogsShowing()
{
    static DialogsAboveTheProgram* watch = nullptr;
    if (watch || !qApp) return;
    watch = new DialogsAboveTheProgram;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

} // namespace detail

void LendToDialog(CWnd& window, CWnd& dialog)
{
    QWidget* w = dv::detail::WidgetOf(&window);
    QWidget* owner = dv::detail::WidgetOf(&dialog);
    if (!w || !owner || w == owner || !w->isWindow() || w->parentWidget() == owner) return;
    const QRect place = w->geometry();
    const bool shown = w->isVisible();
    w->setParent(owner, w->windowFlags());
    w->setProperty(kBorrowedOwner, true);
    w->setGeometry(place);
    if (shown) ShowWithoutActivating(w);
}

} // namespace dv

namespace {

// The window of a dialog: Enter goes to the default button (IDOK when there is none), Escape
// and closing the window to IDCANCEL, as the system's dialog manager does.
class DialogWidget : public dv::detail::DvWidget<QDialog> {
public:
    using DvWidget<QDialog>::DvWidget;

    void reject() override { Command(IDCANCEL); }

protected:
    void showEvent(QShowEvent* e) override
    {
        // A dialog made before the main window had its own window learns its owner now.
        if (isWindow() && !parentWidget()) KeepAboveMainWindow(this, true);
        DvWidget<QDialog>::showEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
            QDialog::keyPressEvent(e);
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            for (QWidget* w : findChildren<QWidget*>()) {
                dv::detail::WndLink* l = dv::detail::LinkOf(w);
                // The default button of the moment: a push button with the focus takes Enter itself.
                // A hidden default button still answers Enter (a window that hides its OK keeps
                // Enter for it); a disabled one does not.
                if (l && (dv::detail::BehaviourOf(*l).OwnerDrawState(*l) & ODS_DEFAULT) && w->window() == this) {
                    if (w->isEnabled()) Command(l->id);
                    return;
                }
            }
            Command(IDOK);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            Command(IDCANCEL);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void Command(int id)
    {
        CWnd* wnd = dv::detail::WndOf(this);
        if (!wnd) return;
        CWnd* button = wnd->GetDlgItem(id);
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<DWORD>(id), BN_CLICKED),
                         button ? reinterpret_cast<LPARAM>(button->m_hWnd) : 0);
    }
};

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    if (m_hWnd && dv::detail::WidgetOf(this)) DestroyWindow();
}

bool CDialog::CreateFromTemplate(const dv::DialogTemplate& t, CWnd* parent, bool modal)
{
    using namespace dv::detail;
    if (m_hWnd) return false;
    m_template = &t;
    m_modal = modal;
    m_ended = false;
    m_result = -1;
    QWidget* parentWidget = WidgetOf(parent);
    // A window without an owner made while a modal dialog is up belongs to that dialog for as
    // long as it runs, so that it can be used beside it; a modeless one outlives the dialog
    // (HandOverBorrowedWindows).
    const bool borrowsOwner = !parentWidget && !(t.style & WS_CHILD) && QApplication::activeModalWidget();
    if (borrowsOwner) parentWidget = QApplication::activeModalWidget();
    bool child = (t.style & WS_CHILD) && parentWidget;
    auto* dlg = new DialogWidget(child ? parentWidget : (parentWidget ? parentWidget->window() : nullptr));
    dlg->setProperty(kBorrowedOwner, borrowsOwner && !modal);
    dlg->setProperty(kToolWindow, !modal && !child);
    if (child) {
        dlg->setWindowFlags(Qt::Widget);
    } else {
        Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (t.style & WS_SYSMENU) f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        if (t.style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
        if ((t.style & WS_MAXIMIZEBOX) && (t.style & WS_THICKFRAME)) f |= Qt::WindowMaximizeButtonHint;
        dlg->setWindowFlags(f);
        dlg->setSizeGripEnabled(false);
        if (!parentWidget) KeepAboveMainWindow(dlg, false);
    }
    dlg->setObjectName(QString("dialog%1").arg(t.id));
    WndLink& link = dlg->Link();
    link.isDialog = true;
    link.className = "#32770";
    link.style = t.style;
    link.exStyle = t.exStyle;
    Bind(link, this);

    // The dialog font, from the template's face and size.
    LOGFONT lf;
    lf.lfHeight = -MulDiv(t.fontPoints > 0 ? t.fontPoints : 8, dv::Screen().LogicalDpiY(), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, t.fontFace ? t.fontFace : "MS Shell Dlg", LF_FACESIZE - 1);
    link.font = NewData(GdiKind::Font);
    link.font->font = lf;
    dlg->setFont(RealizeFont(lf, 1.0));
    m_baseUnits = dv::DialogBaseUnits(t.fontPoints);

    CRect client(0, 0, t.cx, t.cy);
    MapDialogRect(&client);
    dv::detail::SetClientSize(link, dlg, QSize(client.Width(), client.Height()));
    link.expectedSize = dlg->size();
    if (child) {
        CRect pos(t.x, t.y, t.x, t.y);
        MapDialogRect(&pos);
        dlg->move(pos.left, pos.top);
    }
    SetWidgetText(link, t.caption ? t.caption : "");

    for (const dv::DialogControl& c : t.controls) {
        QWidget* w = NewControlWidget(c.className, c.style, c.exStyle, dlg);
        WndLink* cl = LinkOf(w);
        cl->id = c.id;
        w->setObjectName(QString::number(c.id));
        cl->ownWrapper = NewControlObject(c.className);
        Bind(*cl, cl->ownWrapper.get());
        CRect r(c.x, c.y, c.x + c.cx, c.y + c.cy);
        MapDialogRect(&r);
        SetControlGeometry(w, QRect(r.left, r.top, r.Width(), r.Height()));
        SetWidgetText(*cl, c.text ? c.text : "");
        ApplyStyle(*cl, c.style ^ (WS_VISIBLE | WS_DISABLED));
        w->setVisible((c.style & WS_VISIBLE) != 0);
    }
    AssignLabelBuddies(dlg);

    if (!child) CenterWindow(m_pParentWnd);

    BOOL focusFirst = FALSE;
    {
        DispatchGuard guard;
        focusFirst = OnInitDialog();
    }
    if (!m_hWnd) return false; // OnInitDialog destroyed the window
    if (focusFirst && !m_ended) {
        if (CWnd* first = GetNextDlgTabItem(nullptr)) {
            // The first control in tab order, as the dialog manager does it.
            CWnd* start = GetWindow(GW_CHILD);
            CWnd* target = start && (start->GetStyle() & WS_TABSTOP) && start->IsWindowVisible() &&
                                   start->IsWindowEnabled()
                               ? start
                               : first;
            GotoDlgCtrl(target);
        }
    }
    return true;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDHelp = templateId;
    m_pParentWnd = parent;
    const dv::DialogTemplate* t = dv::FindDialogTemplate(templateId);
    if (!t) {
        std::fprintf(stderr, "dialog template %u is not registered\n", templateId);
        return FALSE;
    }
    if (!CreateFromTemplate(*t, parent, false)) return FALSE;
    if (t->style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::CreateIndirect(const dv::DialogTemplate& t, CWnd* parent)
{
    m_pParentWnd = parent;
    if (!CreateFromTemplate(t, parent, false)) return FALSE;
    if (t.style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    const dv::DialogTemplate* t = m_indirectTemplate ? m_indirectTemplate : dv::FindDialogTemplate(m_nIDHelp);
    if (!t) {
        std::fprintf(stderr, "dialog template %u is not registered\n", m_nIDHelp);
        return -1;
    }
    dv::ModalScripts* scripts = dv::ModalScripts::Active();
    dv::ModalScripts::Entry entry{0, nullptr};
    if (scripts) {
        scripts->m_opened.push_back(t->id);
        if (!scripts->m_scripts.empty()) {
            entry = std::move(scripts->m_scripts.front());
            scripts->m_scripts.erase(scripts->m_scripts.begin());
        }
    }
    if (!CreateFromTemplate(*t, m_pParentWnd, true)) return m_ended ? m_result : -1;
    QPointer<QWidget> widget = dv::detail::WidgetOf(this);
    if (!m_ended && widget) {
        if (scripts) {
            widget->show();
            // Activated at once, so that the focus moves as a person would see it.
            QApplication::setActiveWindow(widget);
            if (!entry.script) {
                scripts->m_problems.push_back("no script for dialog " + std::to_string(t->id));
                EndDialog(IDCANCEL);
            } else if (entry.templateId && entry.templateId != t->id) {
                scripts->m_problems.push_back("dialog " + std::to_string(t->id) + " opened where dialog " +
                                              std::to_string(entry.templateId) + " was expected");
            } else {
                entry.script(*this);
            }
            if (!m_ended && m_hWnd) {
                scripts->m_problems.push_back("dialog " + std::to_string(t->id) + " was left open by its script");
                EndDialog(IDCANCEL);
            }
        } else {
            widget->setWindowModality(Qt::ApplicationModal);
            widget->show();
            widget->raise();
            widget->activateWindow();
            QEventLoop loop;
            m_loop = &loop;
            if (!m_ended) loop.exec(QEventLoop::DialogExec);
            m_loop = nullptr;
        }
    }
    int result = m_result;
    if (widget) HandOverBorrowedWindows(widget);
    if (m_hWnd) DestroyWindow();
    m_modal = false;
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_loop) m_loop->exit(result);
    if (QWidget* w = dv::detail::WidgetOf(this); w && !w->isHidden()) w->hide();
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    if (!rect) return;
    rect->left = MulDiv(rect->left, m_baseUnits.cx, 4);
    rect->right = MulDiv(rect->right, m_baseUnits.cx, 4);
    rect->top = MulDiv(rect->top, m_baseUnits.cy, 8);
    rect->bottom = MulDiv(rect->bottom, m_baseUnits.cy, 8);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control) return;
    control->SetFocus();
    // Edits show their whole text chosen; a multi-line edit keeps its caret where it was.
    if (dv::detail::WndLink* l = dv::detail::LinkOf(control); l && !(l->style & ES_MULTILINE))
        dv::detail::BehaviourOf(*l).SelectAllText(*l);
}

void CDialog::NextDlgCtrl() const
{
    CWnd* next = GetNextDlgTabItem(GetFocus(), FALSE);
    if (next) const_cast<CDialog*>(this)->GotoDlgCtrl(next);
}

void CDialog::PrevDlgCtrl() const
{
    CWnd* prev = GetNextDlgTabItem(GetFocus(), TRUE);
    if (prev) const_cast<CDialog*>(this)->GotoDlgCtrl(prev);
}

void CDialog::SetDefID(UINT id)
{
    QWidget* w = dv::detail::WidgetOf(this);
    if (!w) return;
    for (QObject* o : w->children()) {
        dv::detail::WndLink* l = dv::detail::LinkOf(qobject_cast<QWidget*>(o));
        if (!l || !IsPushButton(*l)) continue;
        DWORD type = l->style & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
        bool def = static_cast<UINT>(l->id) == id;
        DWORD old = l->style;
        l->style = (l->style & ~BS_TYPEMASK) | (def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        dv::detail::ApplyStyle(*l, old);
    }
}

DWORD CDialog::GetDefID() const
{
    QWidget* w = dv::detail::WidgetOf(this);
    if (w) {
        for (QObject* o : w->children()) {
            dv::detail::WndLink* l = dv::detail::LinkOf(qobject_cast<QWidget*>(o));
            if (l && IsPushButton(*l) && (l->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                return MAKELONG(static_cast<DWORD>(l->id), 0x534B); // DC_HASDEFID in the high word
        }
    }
    return MAKELONG(IDOK, 0x534B);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        if (cancel && !cancel->IsWindowEnabled()) return 0;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), cancel ? reinterpret_cast<LPARAM>(cancel->m_hWnd) : 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
