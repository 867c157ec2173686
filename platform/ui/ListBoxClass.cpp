// The "ListBox" window class.
#include "platform/ui/ListBox.h"
#include "platform/ui/WndClass.h"

#include <QListWidget>

#include <cstring>

namespace dv::detail {

namespace {

// Answers LB_* messages on top of a Qt list widget, so that code written for a Win32 list box can
// drive it. Create turns the window style into widget settings and wires Qt's signals to LBN_*
// notifications; Message then decodes wParam and lParam and works on the items, through the
// helpers here for searching, selecting and inserting. The widget holds the state: the text in
// each item, the item data under Qt::UserRole. An owner-drawn list without LBS_HASSTRINGS stores
// the string pointer as item data and leaves the text empty, which also changes how strings are
// added.
std::function<QString(int)> TextOf(const QListWidget* l)
{
    return [l](int i) { return l->item(i)->text(); };
}

int Find(const QListWidget* l, int start, LPCTSTR text, bool exact)
{
    int i = FindItemText(l->count(), TextOf(l), start, text, exact);
    return i < 0 ? LB_ERR : i;
}

// In single selection the selected item decides, because Qt can have a current row that is not
// selected. In the other modes several items may be selected, so the current (focused) row is the
// answer.
int GetCurSel(const QListWidget* l)
{
    auto sel = l->selectedItems();
    if (l->selectionMode() == QAbstractItemView::SingleSelection) return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
}

// An index outside the list, such as -1, removes the selection and the current row and answers
// LB_ERR.
int SetCurSel(WndLink& link, QListWidget* l, int index)
{
    bool valid = index >= 0 && index < l->count();
    Quietly(&link, [&] {
        l->clearSelection();
        if (valid) {
            l->setCurrentRow(index);
            // Whether setCurrentRow also selects the row depends on the selection mode, so the row
            // is selected explicitly.
            l->item(index)->setSelected(true);
        } else {
            l->setCurrentRow(-1);
        }
    });
    return valid ? index : LB_ERR;
}

// An index below zero or past the end appends: with three items, -1 and 7 both become 3. The
// answer is the place really used.
int InsertString(WndLink& link, QListWidget* l, int index, LPCTSTR text)
{
    if (index < 0 || index > l->count()) index = l->count();
    Quietly(&link, [&] {
        if (KeepsNoStrings(&link)) {
            l->insertItem(index, QString());
            // The caller's pointer is the item's value here, not a string to read. It goes to the
            // same role as LB_SETITEMDATA, so LB_GETITEMDATA gives it back and a later
            // LB_SETITEMDATA replaces it.
            l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<DWORD_PTR>(text)));
        } else {
            l->insertItem(index, Q(text ? text : ""));
        }
    });
    return index;
}

class ListBoxClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD exStyle, QWidget* parent) const override
    {
        bool bordered = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        auto* lb = new DvWidget<QListWidget>(parent);
        if (style & LBS_MULTIPLESEL) lb->setSelectionMode(QAbstractItemView::MultiSelection);
        else if (style & LBS_EXTENDEDSEL) lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else lb->setSelectionMode(QAbstractItemView::SingleSelection);
        lb->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!bordered) lb->setFrameShape(QFrame::NoFrame);
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
            bool variable = (style & LBS_OWNERDRAWVARIABLE) != 0;
            lb->setItemDelegate(NewItemOwnerDrawDelegate(lb, variable));
            // Uniform sizes let Qt measure one item for the whole list, which would be wrong where
            // items may differ in height.
            lb->setUniformItemSizes(!variable);
        }
        QObject::connect(lb, &QListWidget::itemSelectionChanged, lb, [lb] {
            WndLink* l = LinkOf(lb);
            // Changes made while the link is marked programmatic stay silent; the parent hears of
            // the others only if the list has LBS_NOTIFY.
            if (l && !l->programmatic && (l->style & LBS_NOTIFY)) NotifyParent(lb, LBN_SELCHANGE);
        });
        QObject::connect(lb, &QListWidget::itemDoubleClicked, lb, [lb](QListWidgetItem*) {
            WndLink* l = LinkOf(lb);
            if (l && (l->style & LBS_NOTIFY)) NotifyParent(lb, LBN_DBLCLK);
        });
        return lb;
    }

    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CListBox>(); }

    UINT FocusNotification(const WndLink& link, bool gained) const override
    {
        if (!(link.style & LBS_NOTIFY)) return 0;
        return gained ? LBN_SETFOCUS : LBN_KILLFOCUS;
    }

    bool OwnerDrawsItems(const WndLink& link) const override
    {
        return (link.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    }
    // Without LBS_HASSTRINGS an owner-drawn list has nothing to compare or display as text;
    // InsertString and the LB_ADDSTRING sorting depend on this.
    bool KeepsNoStrings(const WndLink& link) const override
    {
        return OwnerDrawsItems(link) && !(link.style & LBS_HASSTRINGS);
    }

    UINT OwnerDrawType(const WndLink&) const override { return ODT_LISTBOX; }

    CtlColorUse CtlColor(const WndLink&) const override { return {WM_CTLCOLORLISTBOX, true, false}; }

    // The list's own messages: LB_ERR for no selection or no such item.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* l = qobject_cast<QListWidget*>(link.widget);
        if (!l) return false;
        // The narrowing cast brings a -1 passed as WPARAM back as -1, which the range checks below
        // rely on.
        const int index = static_cast<int>(wParam);
        const bool validIndex = index >= 0 && index < l->count();
        auto* text = reinterpret_cast<LPCTSTR>(lParam);
        switch (message) {
        case LB_GETCOUNT: result = l->count(); return true;
        case LB_GETCURSEL: result = GetCurSel(l); return true;
        case LB_SETCURSEL: result = SetCurSel(link, l, index); return true;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: result = Find(l, index, text, message == LB_FINDSTRINGEXACT); return true;
        case LB_SELECTSTRING: {
            int i = Find(l, index, text, false);
            // When nothing matches, the present selection is left as it is.
            if (i != LB_ERR) SetCurSel(link, l, i);
            result = i;
            return true;
        }
        case LB_ADDSTRING: {
            int at = l->count();
            // Only LB_ADDSTRING honours LBS_SORT; LB_INSERTSTRING puts the item where it is told.
            // A list that keeps no strings appends, since lParam is then no text to sort by.
            if ((link.style & LBS_SORT) && !KeepsNoStrings(link)) at = SortedPosition(l->count(), TextOf(l), text);
            result = InsertString(link, l, at, text);
            return true;
        }
        case LB_INSERTSTRING: result = InsertString(link, l, index, text); return true;
        case LB_DELETESTRING:
            if (!validIndex) {
                result = LB_ERR;
                return true;
            }
            // takeItem hands the item over to the caller, so it must be deleted here or it would
            // leak.
            Quietly(&link, [&] { delete l->takeItem(index); });
            result = l->count();
            return true;
        case LB_RESETCONTENT:
            Quietly(&link, [&] { l->clear(); });
            result = LB_OKAY;
            return true;
        case LB_GETTEXTLEN:
        case LB_GETTEXT: {
            if (!validIndex) {
                result = LB_ERR;
                return true;
            }
            // The answer leaves out the terminator but the copy includes it: "abc" answers 3 and
            // writes 4 bytes. The caller's buffer must have room for LB_GETTEXTLEN plus one, as no
            // size is passed.
            CString t = C(l->item(index)->text());
            if (message == LB_GETTEXT && lParam)
                std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), static_cast<size_t>(t.GetLength()) + 1);
            result = t.GetLength();
            return true;
        }
        case LB_SETITEMDATA:
            if (validIndex) l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<DWORD_PTR>(lParam)));
            result = validIndex ? LB_OKAY : LB_ERR;
            return true;
        case LB_GETITEMDATA:
            result = validIndex ? static_cast<LRESULT>(l->item(index)->data(Qt::UserRole).toULongLong()) : LB_ERR;
            return true;
        case LB_GETSEL: result = validIndex ? (l->item(index)->isSelected() ? 1 : 0) : LB_ERR; return true;
        case LB_SETSEL: {
            // wParam: select or not; lParam: the item, -1 for every item.
            const int item = static_cast<int>(lParam);
            const bool select = wParam != 0;
            Quietly(&link, [&] {
                if (item < 0) {
                    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
                } else if (item < l->count()) {
                    l->item(item)->setSelected(select);
                }
            });
            result = item < l->count() ? LB_OKAY : LB_ERR;
            return true;
        }
        case LB_GETSELCOUNT: result = static_cast<LRESULT>(l->selectedItems().size()); return true;
        case LB_GETSELITEMS: {
            // wParam: room in the array lParam points to; answers how many it holds.
            auto* items = reinterpret_cast<int*>(lParam);
            if (!items) {
                result = LB_ERR;
                return true;
            }
            int n = 0;
            // Here index is the room in the array, not an item. With items 0, 2 and 5 selected and
            // room for 2, it writes 0 and 2 and answers 2.
            for (int i = 0; i < l->count() && n < index; ++i) {
                if (l->item(i)->isSelected()) items[n++] = i;
            }
            result = n;
            return true;
        }
        case LB_GETTOPINDEX: {
            // The item just inside the viewport's corner counts as the top one; an empty list
            // answers 0.
            QListWidgetItem* top = l->itemAt(2, 2);
            result = top ? l->row(top) : 0;
            return true;
        }
        case LB_SETTOPINDEX:
            if (validIndex) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
            result = validIndex ? LB_OKAY : LB_ERR;
            return true;
        case LB_SETITEMHEIGHT:
            // The items of an owner-drawn list take the height; other lists keep the font's.
            result = validIndex && SetOwnerDrawnItemHeight(l->itemDelegate(), l->model()->index(index, 0),
                                                           static_cast<int>(LOWORD(static_cast<DWORD>(lParam))))
                         ? LB_OKAY
                         : LB_ERR;
            return true;
        default: return false;
        }
    }

    ULONG_PTR ItemData(const WndLink& link, int row) const override
    {
        auto* l = qobject_cast<QListWidget*>(link.widget);
        if (!l || row < 0 || row >= l->count()) return 0;
        return static_cast<ULONG_PTR>(l->item(row)->data(Qt::UserRole).toULongLong());
    }

    // Stands for a person's choice, so unlike SetCurSel it does not go through Quietly, and a
    // changed selection can reach the LBN_SELCHANGE handler.
    bool ChooseItem(WndLink& link, int index) const override
    {
        auto* l = qobject_cast<QListWidget*>(link.widget);
        if (!l || index < 0 || index >= l->count()) return false;
        l->setCurrentRow(index);
        return true;
    }

    // Compares whole texts; of several equal ones the first found is taken.
    int ItemIndex(const WndLink& link, const QString& text) const override
    {
        auto* l = qobject_cast<QListWidget*>(link.widget);
        if (!l) return -1;
        auto found = l->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? -1 : l->row(found.front());
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_LISTBOX, ListBoxClass);

} // namespace dv::detail
