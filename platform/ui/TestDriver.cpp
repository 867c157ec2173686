#include "platform/ui/TestDriver.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndInternal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

namespace dv::test {

namespace {

bool Usable(QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

} // namespace

QWidget* Control(CWnd& wnd, int id)
{
    CWnd* c = wnd.GetDlgItem(id);
    return c ? detail::WidgetOf(c) : nullptr;
}

bool SetText(CWnd& wnd, int id, const CString& text)
{
    QWidget* w = Control(wnd, id);
    if (!Usable(w)) return false;
    detail::DispatchGuard guard;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly()) return false;
        e->setFocus();
        e->setText(detail::Q(text));
        e->setModified(true);
        return true;
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        if (t->isReadOnly()) return false;
        QString plain = detail::Q(text);
        plain.replace("\r\n", "\n");
        t->setPlainText(plain);
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
        c->setEditText(detail::Q(text));
        detail::NotifyParent(c, CBN_EDITUPDATE);
        detail::NotifyParent(c, CBN_EDITCHANGE);
        return true;
    }
    return false;
}

CString Text(CWnd& wnd, int id)
{
    CString s;
    wnd.GetDlgItemText(id, s);
    return s;
}

bool Click(CWnd& wnd, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(Control(wnd, id));
    if (!Usable(b)) return false;
    detail::DispatchGuard guard;
    b->click();
    return true;
}

bool Tick(CWnd& wnd, int id, bool checked)
{
    auto* b = qobject_cast<QAbstractButton*>(Control(wnd, id));
    if (!Usable(b)) return false;
    detail::DispatchGuard guard;
    for (int i = 0; i < 3 && b->isChecked() != checked; ++i) b->click();
    if (auto* box = qobject_cast<QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked) b->click();
    return b->isChecked() == checked;
}

bool IsChecked(CWnd& wnd, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(Control(wnd, id));
    return b && b->isChecked();
}

bool Choose(CWnd& wnd, int id, int index)
{
    QWidget* w = Control(wnd, id);
    if (!Usable(w)) return false;
    detail::DispatchGuard guard;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index >= c->count()) return false;
        c->setCurrentIndex(index);
        emit c->activated(index);
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (index < 0 || index >= l->count()) return false;
        l->setCurrentRow(index);
        return true;
    }
    return false;
}

bool Choose(CWnd& wnd, int id, const CString& itemText)
{
    QWidget* w = Control(wnd, id);
    if (auto* c = qobject_cast<QComboBox*>(w)) return Choose(wnd, id, c->findText(detail::Q(itemText)));
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        auto found = l->findItems(detail::Q(itemText), Qt::MatchExactly);
        return !found.isEmpty() && Choose(wnd, id, l->row(found.front()));
    }
    return false;
}

bool MoveSlider(CWnd& wnd, int id, int position)
{
    auto* s = qobject_cast<QSlider*>(Control(wnd, id));
    if (!Usable(s)) return false;
    detail::DispatchGuard guard;
    s->setSliderDown(true);
    s->setSliderPosition(position);
    s->setSliderDown(false);
    return s->value() == position;
}

bool SelectTab(CWnd& wnd, int id, int index)
{
    auto* t = qobject_cast<QTabWidget*>(Control(wnd, id));
    if (!Usable(t) || index < 0 || index >= t->count()) return false;
    detail::DispatchGuard guard;
    emit t->tabBar()->tabBarClicked(index);
    t->setCurrentIndex(index);
    return t->currentIndex() == index;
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
