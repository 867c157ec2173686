#include "platform/ui/ListBox.h"
#include "platform/ui/WndInternal.h"

#include <QListWidget>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

QListWidget* List(const CWnd* w) { return qobject_cast<QListWidget*>(dv::detail::WidgetOf(w)); }

std::function<QString(int)> TextOf(const QListWidget* l)
{
    return [l](int i) { return l->item(i)->text(); };
}

bool KeepsNoStrings(const CWnd* w) { return dv::detail::KeepsNoStrings(dv::detail::LinkOf(w)); }

using dv::detail::Quietly;

} // namespace

int dv::detail::ListFind(QWidget* widget, int start, LPCTSTR text, bool exact)
{
    auto* l = qobject_cast<QListWidget*>(widget);
    if (!l) return LB_ERR;
    int i = FindItemText(l->count(), TextOf(l), start, text, exact);
    return i < 0 ? LB_ERR : i;
}

int dv::detail::ListGetCurSel(QWidget* widget)
{
    auto* l = qobject_cast<QListWidget*>(widget);
    if (!l) return LB_ERR;
    auto sel = l->selectedItems();
    if (l->selectionMode() == QAbstractItemView::SingleSelection) return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
}

int dv::detail::ListSetCurSel(QWidget* widget, int index)
{
    auto* l = qobject_cast<QListWidget*>(widget);
    if (!l) return LB_ERR;
    bool valid = index >= 0 && index < l->count();
    Quietly(dv::detail::LinkOf(widget), [&] {
        l->clearSelection();
        if (valid) {
            l->setCurrentRow(index);
            l->item(index)->setSelected(true);
        } else {
            l->setCurrentRow(-1);
        }
    });
    return valid ? index : LB_ERR;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTBOX, "", style, rect, parent, id);
}

int CListBox::GetCount() const
{
    auto* l = List(this);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const { return dv::detail::ListGetCurSel(List(this)); }

int CListBox::SetCurSel(int index) { return dv::detail::ListSetCurSel(List(this), index); }

int CListBox::AddString(LPCTSTR text)
{
    auto* l = List(this);
    if (!l) return LB_ERR;
    int index = l->count();
    if ((GetStyle() & LBS_SORT) && !KeepsNoStrings(this)) index = dv::detail::SortedPosition(l->count(), TextOf(l), text);
    return InsertString(index, text);
}

int CListBox::InsertString(int index, LPCTSTR text)
{
    auto* l = List(this);
    if (!l) return LB_ERR;
    if (index < 0 || index > l->count()) index = l->count();
    Quietly(this, [&] {
        if (KeepsNoStrings(this)) {
            l->insertItem(index, QString());
            l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<DWORD_PTR>(text)));
        } else {
            l->insertItem(index, dv::detail::Q(text ? text : ""));
        }
    });
    return index;
}

int CListBox::DeleteString(UINT index)
{
    auto* l = List(this);
    if (!l || static_cast<int>(index) >= l->count()) return LB_ERR;
    Quietly(this, [&] { delete l->takeItem(static_cast<int>(index)); });
    return l->count();
}

void CListBox::ResetContent()
{
    if (auto* l = List(this)) Quietly(this, [&] { l->clear(); });
}

void CListBox::GetText(int index, CString& text) const
{
    auto* l = List(this);
    text = l && index >= 0 && index < l->count() ? dv::detail::C(l->item(index)->text()) : CString();
}

int CListBox::GetTextLen(int index) const
{
    auto* l = List(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    return dv::detail::C(l->item(index)->text()).GetLength();
}

int CListBox::FindString(int start, LPCTSTR text) const { return dv::detail::ListFind(List(this), start, text, false); }

int CListBox::FindStringExact(int start, LPCTSTR text) const
{
    return dv::detail::ListFind(List(this), start, text, true);
}

int CListBox::SelectString(int start, LPCTSTR text)
{
    int i = FindString(start, text);
    if (i != LB_ERR) SetCurSel(i);
    return i;
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    auto* l = List(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    auto* l = List(this);
    if (!l || index < 0 || index >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::GetSel(int index) const
{
    auto* l = List(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    return l->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    auto* l = List(this);
    if (!l) return LB_ERR;
    Quietly(this, [&] {
        if (index < 0) {
            for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select != FALSE);
        } else if (index < l->count()) {
            l->item(index)->setSelected(select != FALSE);
        }
    });
    return index < l->count() ? 0 : LB_ERR;
}

int CListBox::GetSelCount() const
{
    auto* l = List(this);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int maxItems, int* items) const
{
    auto* l = List(this);
    if (!l || !items) return LB_ERR;
    int n = 0;
    for (int i = 0; i < l->count() && n < maxItems; ++i) {
        if (l->item(i)->isSelected()) items[n++] = i;
    }
    return n;
}

int CListBox::GetTopIndex() const
{
    auto* l = List(this);
    if (!l) return LB_ERR;
    QListWidgetItem* top = l->itemAt(2, 2);
    return top ? l->row(top) : 0;
}

int CListBox::SetTopIndex(int index)
{
    auto* l = List(this);
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return dv::detail::ReflectOwnerDraw(this, message, wParam, lParam, result);
}
