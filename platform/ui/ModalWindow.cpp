#include "platform/ui/ModalWindow.h"

#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowRect.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace dv {

namespace {

long long Covered(const QRect& a, const QRect& b)
{
    const QRect r = a.intersected(b);
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

} // namespace

QPoint InsideArea(const QRect& window, const QRect& work)
{
    return {std::clamp(window.x(), work.left(), std::max(work.left(), work.right() + 1 - window.width())),
            std::clamp(window.y(), work.top(), std::max(work.top(), work.bottom() + 1 - window.height()))};
}

QPoint PlaceClearOf(const QRect& window, const QRect& other, const QRect& work)
{
    if (!window.intersects(other)) return window.topLeft();
    const auto inside = [&](QPoint p) { return InsideArea(QRect(p, window.size()), work); };
    const QPoint places[] = {{other.left() - window.width(), window.top()},
                             {other.right() + 1, window.top()},
                             {window.left(), other.top() - window.height()},
                             {window.left(), other.bottom() + 1}};
    QPoint best = window.topLeft();
    long long least = Covered(window, other);
    for (const QPoint& place : places) {
        const QPoint p = inside(place);
        const long long cover = Covered(QRect(p, window.size()), other);
        if (cover < least) {
            least = cover;
            best = p;
        }
    }
    return best;
}

namespace {

// Moves a window's frame to `at`. A program window goes through its window rectangle, so that a
// place it was given before the window manager framed it is not put back over this one later.
void MoveFrameTo(QWidget* w, const QPoint& at)
{
    if (detail::WndLink* link = detail::LinkOf(w); link && w->isWindow()) {
        detail::PlaceWindowRect(*link, QRect(at, w->frameGeometry().size()), true, false);
        return;
    }
    w->move(at);
}

// Moves `dialog` off `window` within the work area of the dialog's screen: the window stays where
// the program put it (a tool window at its place in the design window's layout), the dialog goes
// beside it, or where it covers least of it when no side has room.
void MoveClearOf(QWidget* window, QWidget* dialog)
{
    if (!window->isVisible() || !dialog->isVisible()) return;
    // Of the two, one shown a moment ago may not be framed yet: it is given the other's border
    // widths, so that the two are put side by side as they will stand once both are framed.
    const auto borderOf = [](const QWidget* w) {
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    };
    const QMargins windowBorder = borderOf(window), dialogBorder = borderOf(dialog);
    const QRect frame = window->geometry().marginsAdded(windowBorder.isNull() ? dialogBorder : windowBorder);
    const QRect other = dialog->geometry().marginsAdded(dialogBorder.isNull() ? windowBorder : dialogBorder);
    const QScreen* screen = dialog->screen() ? dialog->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QPoint place = PlaceClearOf(other, frame, screen->availableGeometry());
    if (place != other.topLeft()) MoveFrameTo(dialog, place);
}

constexpr const char* kWatchName = "dvModalDialogWatch";

// Watches a modeless window and the modal dialog that ran when it was made or shown: when either
// shows, the window is moved off the dialog. It goes when the dialog goes.
class ModalDialogWatch : public QObject {
public:
    ModalDialogWatch(QWidget* window, QWidget* dialog) : QObject(window), m_window(window), m_dialog(dialog)
    {
        setObjectName(kWatchName);
        window->installEventFilter(this);
        dialog->installEventFilter(this);
        connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    }

    // Once the window manager has placed what was just shown: a move before that may be undone by
    // the window's own first placement.
    void KeepClearSoon()
    {
        QTimer::singleShot(0, this, [this] {
            if (m_window && m_dialog) MoveClearOf(m_window, m_dialog);
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) KeepClearSoon();
        return false;
    }

private:
    QPointer<QWidget> m_window, m_dialog;
};

// Runs a call once when the watched widget shows, while another widget still exists.
class ShowHook : public QObject {
public:
    ShowHook(QWidget* watched, QWidget* owner, std::function<void()> then)
        : QObject(watched), m_owner(owner), m_then(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        // After the show, once the dialog is on its way to the screen.
        QTimer::singleShot(0, this, [this] {
            if (m_owner && m_then) m_then();
            deleteLater();
        });
        return false;
    }

private:
    QPointer<QWidget> m_owner;
    std::function<void()> m_then;
};

} // namespace

void WhenShown(CWnd& dialog, CWnd& owner, std::function<void()> then)
{
    QWidget* watched = detail::WidgetOf(&dialog);
    QWidget* alive = detail::WidgetOf(&owner);
    if (watched && alive) new ShowHook(watched, alive, std::move(then));
}

namespace detail {

void PlaceModalDialog(QWidget* dialog)
{
    const QScreen* screen = dialog->screen() ? dialog->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    // The dialog's frame: a window of the program knows the frame it will get; a dialog of Qt's
    // own (message box, file or print dialog) is framed as the main window is.
    WndLink* link = LinkOf(dialog);
    auto* main = DvDynamicDowncast<CMDIFrameWnd>(AfxGetMainWnd());
    QWidget* mainWidget = main && main->m_hWnd ? WidgetOf(main) : nullptr;
    QMargins frame = FrameMarginsOf(dialog);
    if (frame.isNull() && mainWidget) frame = FrameMarginsOf(mainWidget);
    const QRect outer = link ? WindowRectOnScreen(*link) : dialog->geometry().marginsAdded(frame);
    QPoint place = InsideArea(outer, work);
    QWidget* tool = main && main->m_hWnd ? main->CoveringWindow() : nullptr;
    if (WndLink* toolLink = tool ? LinkOf(tool) : nullptr;
        toolLink && tool != dialog && tool->isVisible() && !tool->isMinimized())
        place = PlaceClearOf(QRect(place, outer.size()), WindowRectOnScreen(*toolLink), work);
    if (place == outer.topLeft()) return;
    if (link)
        PlaceWindowRect(*link, QRect(place, outer.size()), true, false);
    else
        dialog->setGeometry(QRect(place + QPoint(frame.left(), frame.top()), dialog->size()));
}

} // namespace detail

void KeepClearOfModalDialog(CWnd& window)
{
    QWidget* widget = detail::WidgetOf(&window);
    QWidget* modal = QApplication::activeModalWidget();
    // Only the program's own dialogs: the person works in those beside the window, while a file
    // or message box is answered and gone.
    if (!widget || !modal || modal == widget || !detail::WndOf(modal)) return;
    delete widget->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly);
    (new ModalDialogWatch(widget, modal))->KeepClearSoon();
}

} // namespace dv
