#include "platform/ui/ComboBox.h"
#include "platform/ui/WndInternal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <cstring>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

QComboBox* Box(const CWnd* w) { return qobject_cast<QComboBox*>(dv::detail::WidgetOf(w)); }

std::function<QString(int)> TextOf(const QComboBox* c)
{
    return [c](int i) { return c->itemText(i); };
}

bool KeepsNoStrings(const CWnd* w) { return dv::detail::KeepsNoStrings(dv::detail::LinkOf(w)); }

using dv::detail::Quietly;

} // namespace

int dv::detail::ComboFind(QWidget* widget, int start, LPCTSTR text, bool exact)
{
    auto* c = qobject_cast<QComboBox*>(widget);
    if (!c) return CB_ERR;
    int i = FindItemText(c->count(), TextOf(c), start, text, exact);
    return i < 0 ? CB_ERR : i;
}

int dv::detail::ComboSetCurSel(QWidget* widget, int index)
{
    auto* c = qobject_cast<QComboBox*>(widget);
    if (!c) return CB_ERR;
    bool valid = index >= 0 && index < c->count();
    Quietly(dv::detail::LinkOf(widget), [&] {
        c->setCurrentIndex(valid ? index : -1);
        if (!valid && c->isEditable()) c->setEditText(QString());
    });
    return valid ? index : CB_ERR;
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_COMBOBOX, "", style, rect, parent, id);
}

int CComboBox::GetCount() const
{
    auto* c = Box(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* c = Box(this);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) { return dv::detail::ComboSetCurSel(Box(this), index); }

int CComboBox::AddString(LPCTSTR text)
{
    auto* c = Box(this);
    if (!c) return CB_ERR;
    int index = c->count();
    // Sorted boxes keep their items in case-insensitive order.
    if ((GetStyle() & CBS_SORT) && !KeepsNoStrings(this)) index = dv::detail::SortedPosition(c->count(), TextOf(c), text);
    return InsertString(index, text);
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    auto* c = Box(this);
    if (!c) return CB_ERR;
    if (index < 0 || index > c->count()) index = c->count();
    Quietly(this, [&] {
        int current = c->currentIndex();
        QString editText = c->isEditable() ? c->currentText() : QString();
        if (KeepsNoStrings(this)) {
            c->insertItem(index, QString());
            c->setItemData(index, QVariant::fromValue<qulonglong>(reinterpret_cast<DWORD_PTR>(text)));
        } else {
            c->insertItem(index, dv::detail::Q(text ? text : ""));
        }
        // Adding an item never selects it.
        if (current < 0) c->setCurrentIndex(-1);
        if (c->isEditable() && c->currentText() != editText) c->setEditText(editText);
    });
    return index;
}

int CComboBox::DeleteString(UINT index)
{
    auto* c = Box(this);
    if (!c || static_cast<int>(index) >= c->count()) return CB_ERR;
    Quietly(this, [&] { c->removeItem(static_cast<int>(index)); });
    return c->count();
}

void CComboBox::ResetContent()
{
    if (auto* c = Box(this)) {
        Quietly(this, [&] {
            c->clear();
            if (c->isEditable()) c->setEditText(QString());
        });
    }
}

void CComboBox::GetLBText(int index, CString& text) const
{
    auto* c = Box(this);
    text = c && index >= 0 && index < c->count() ? dv::detail::C(c->itemText(index)) : CString();
}

int CComboBox::GetLBText(int index, LPTSTR buffer) const
{
    auto* c = Box(this);
    if (!c || !buffer || index < 0 || index >= c->count()) return CB_ERR;
    CString t = dv::detail::C(c->itemText(index));
    std::memcpy(buffer, t.c_str(), static_cast<size_t>(t.GetLength()) + 1);
    return t.GetLength();
}

int CComboBox::GetLBTextLen(int index) const
{
    auto* c = Box(this);
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    return dv::detail::C(c->itemText(index)).GetLength();
}

int CComboBox::FindString(int start, LPCTSTR text) const { return dv::detail::ComboFind(Box(this), start, text, false); }

int CComboBox::FindStringExact(int start, LPCTSTR text) const
{
    return dv::detail::ComboFind(Box(this), start, text, true);
}

int CComboBox::SelectString(int start, LPCTSTR text)
{
    int i = FindString(start, text);
    if (i == CB_ERR) return CB_ERR;
    SetCurSel(i);
    return i;
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    auto* c = Box(this);
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    c->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    auto* c = Box(this);
    if (!c || index < 0 || index >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(index).toULongLong());
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (auto* c = Box(this)) {
        if (show) c->showPopup();
        else c->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const
{
    auto* c = Box(this);
    return c && c->view() && c->view()->isVisible();
}

BOOL CComboBox::LimitText(int max)
{
    auto* c = Box(this);
    if (!c || !c->lineEdit()) return FALSE;
    c->lineEdit()->setMaxLength(max <= 0 ? 0x7FFFFFFE : max);
    return TRUE;
}

BOOL CComboBox::SetEditSel(int start, int end)
{
    auto* c = Box(this);
    if (!c || !c->lineEdit()) return FALSE;
    QLineEdit* e = c->lineEdit();
    int n = static_cast<int>(e->text().size());
    if (start < 0) {
        e->deselect();
        return TRUE;
    }
    if (end < 0 || end > n) end = n;
    e->setSelection(std::min(start, n), end - std::min(start, n));
    return TRUE;
}

DWORD CComboBox::GetEditSel() const
{
    auto* c = Box(this);
    if (!c || !c->lineEdit()) return 0;
    QLineEdit* e = c->lineEdit();
    int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int t = e->hasSelectedText() ? e->selectionEnd() : s;
    return MAKELONG(static_cast<DWORD>(s), static_cast<DWORD>(t));
}

int CComboBox::SetDroppedWidth(UINT width)
{
    auto* c = Box(this);
    if (!c || !c->view()) return CB_ERR;
    c->view()->setMinimumWidth(static_cast<int>(width));
    return static_cast<int>(width);
}

int CComboBox::GetDroppedWidth() const
{
    auto* c = Box(this);
    return c && c->view() ? std::max(c->width(), c->view()->minimumWidth()) : CB_ERR;
}

int CComboBox::SetItemHeight(int index, UINT height)
{
    // The items of an owner-drawn box take the height; the selection field (-1) and the items of
    // other boxes keep the height of the style.
    if (index < 0) return 0;
    auto* c = Box(this);
    if (!c || index >= c->count()) return CB_ERR;
    dv::detail::SetOwnerDrawnItemHeight(c, index, static_cast<int>(height));
    return 0;
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return dv::detail::ReflectOwnerDraw(this, message, wParam, lParam, result);
}
