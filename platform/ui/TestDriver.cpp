#include "platform/ui/TestDriver.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WndInternal.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

namespace dv::test {

QWidget* Control(CWnd& wnd, int id)
{
    CWnd* c = wnd.GetDlgItem(id);
    return c ? detail::WidgetOf(c) : nullptr;
}

namespace {

// The window of a control a person can reach (shown and enabled), or null.
detail::WndLink* Usable(CWnd& wnd, int id)
{
    QWidget* w = Control(wnd, id);
    return w && w->isVisible() && w->isEnabled() ? detail::LinkOf(w) : nullptr;
}

const detail::WndClassBehaviour& Kind(const detail::WndLink& link) { return detail::BehaviourOf(link); }

} // namespace

bool SetText(CWnd& wnd, int id, const CString& text)
{
    detail::WndLink* l = Usable(wnd, id);
    if (!l) return false;
    detail::DispatchGuard guard;
    return Kind(*l).TypeText(*l, detail::Q(text));
}

CString Text(CWnd& wnd, int id)
{
    CString s;
    wnd.GetDlgItemText(id, s);
    return s;
}

bool Click(CWnd& wnd, int id)
{
    detail::WndLink* l = Usable(wnd, id);
    if (!l) return false;
    detail::DispatchGuard guard;
    return Kind(*l).Click(*l);
}

bool Tick(CWnd& wnd, int id, bool checked)
{
    detail::WndLink* l = Usable(wnd, id);
    if (!l || !l->wnd) return false;
    detail::DispatchGuard guard;
    // Clicks until the box shows the state; a three-state box passes through indeterminate.
    const LRESULT wanted = checked ? BST_CHECKED : BST_UNCHECKED;
    for (int i = 0; i < 3 && l->wnd->SendMessage(BM_GETCHECK) != wanted; ++i) {
        if (!Kind(*l).Click(*l)) return false;
    }
    return l->wnd->SendMessage(BM_GETCHECK) == wanted;
}

bool IsChecked(CWnd& wnd, int id)
{
    CWnd* c = wnd.GetDlgItem(id);
    return c && c->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

bool Choose(CWnd& wnd, int id, int index)
{
    detail::WndLink* l = Usable(wnd, id);
    if (!l) return false;
    detail::DispatchGuard guard;
    return Kind(*l).ChooseItem(*l, index);
}

bool Choose(CWnd& wnd, int id, const CString& itemText)
{
    detail::WndLink* l = detail::LinkOf(Control(wnd, id));
    return l && Choose(wnd, id, Kind(*l).ItemIndex(*l, detail::Q(itemText)));
}

namespace {

QTreeView* ListView(CWnd& wnd, int id)
{
    detail::WndLink* l = Usable(wnd, id);
    return l ? qobject_cast<QTreeView*>(l->widget) : nullptr;
}

} // namespace

bool ChooseAlso(CWnd& wnd, int id, int index)
{
    QTreeView* v = ListView(wnd, id);
    if (!v || index < 0 || index >= v->model()->rowCount()) return false;
    detail::DispatchGuard guard;
    QModelIndex i = v->model()->index(index, 0);
    // Ctrl+click in a single-selection list selects the row alone.
    const bool single = v->selectionMode() == QAbstractItemView::SingleSelection;
    v->selectionModel()->setCurrentIndex(i, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Toggle) |
                                                QItemSelectionModel::Rows);
    emit v->clicked(i);
    return true;
}

bool ActivateItem(CWnd& wnd, int id, int index)
{
    QTreeView* v = ListView(wnd, id);
    if (!v || !Choose(wnd, id, index)) return false;
    detail::DispatchGuard guard;
    QModelIndex i = v->model()->index(index, 0);
    emit v->doubleClicked(i);
    emit v->activated(i);
    return true;
}

bool ClickColumn(CWnd& wnd, int id, int column)
{
    QTreeView* v = ListView(wnd, id);
    if (!v || column < 0 || column >= v->model()->columnCount() || !v->header()->sectionsClickable()) return false;
    detail::DispatchGuard guard;
    emit v->header()->sectionClicked(column);
    return true;
}

bool MoveSlider(CWnd& wnd, int id, int position)
{
    detail::WndLink* l = Usable(wnd, id);
    if (!l) return false;
    detail::DispatchGuard guard;
    return Kind(*l).DragTo(*l, position);
}

bool SelectTab(CWnd& wnd, int id, int index)
{
    return Choose(wnd, id, index);
}

namespace {
bool Press(CWnd& wnd, int key)
{
    QWidget* w = detail::WidgetOf(&wnd);
    if (!w) return false;
    QWidget* target = w->window()->focusWidget() ? w->window()->focusWidget() : w;
    detail::DispatchGuard guard;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    return true;
}
} // namespace

bool PressEnter(CWnd& wnd) { return Press(wnd, Qt::Key_Return); }
bool PressEscape(CWnd& wnd) { return Press(wnd, Qt::Key_Escape); }

bool IsVisible(CWnd& wnd, int id)
{
    CWnd* c = wnd.GetDlgItem(id);
    return c && c->IsWindowVisible();
}

bool IsEnabled(CWnd& wnd, int id)
{
    CWnd* c = wnd.GetDlgItem(id);
    return c && c->IsWindowEnabled();
}

void ProcessEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace dv::test
