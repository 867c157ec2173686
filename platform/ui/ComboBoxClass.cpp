// The "ComboBox" window class: drop-down lists, editable combo boxes, owner-drawn ones.
#include "platform/ui/ComboBox.h"
#include "platform/ui/WndClass.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStylePainter>

#include <algorithm>
#include <cstring>

namespace dv::detail {

namespace {

// The function keeps the pointer, not a copy of the items, so it must not outlive the widget; the
// callers here use it at once.
std::function<QString(int)> TextOf(const QComboBox* c)
{
    return [c](int i) { return c->itemText(i); };
}

int Find(const QComboBox* c, int start, LPCTSTR text, bool exact)
{
    int i = FindItemText(c->count(), TextOf(c), start, text, exact);
    return i < 0 ? CB_ERR : i;
}

// An index outside the list clears the selection and answers CB_ERR, so -1 is both the way to
// clear and an error answer. CBN_SELCHANGE hangs on Qt's activated signal, which setCurrentIndex
// does not raise.
int SetCurSel(WndLink& link, QComboBox* c, int index)
{
    bool valid = index >= 0 && index < c->count();
    Quietly(&link, [&] {
        c->setCurrentIndex(valid ? index : -1);
        // Clearing the selection of an editable box empties its edit field too, so typed text does
        // not outlive it.
        if (!valid && c->isEditable()) c->setEditText(QString());
    });
    return valid ? index : CB_ERR;
}

int InsertString(WndLink& link, QComboBox* c, int index, LPCTSTR text)
{
    // An index outside the list appends: with 3 items, -1 and 7 both become 3. The corrected index
    // is what the caller gets back.
    if (index < 0 || index > c->count()) index = c->count();
    Quietly(&link, [&] {
        // Both are noted before the insertion, because Qt can make the first item of an empty box
        // current and put its text in the edit field.
        int current = c->currentIndex();
        QString editText = c->isEditable() ? c->currentText() : QString();
        if (KeepsNoStrings(&link)) {
            c->insertItem(index, QString());
            // A box that keeps no strings stores the pointer value itself as the item's data. The
            // characters are not read, and the item's text stays empty.
            c->setItemData(index, QVariant::fromValue<qulonglong>(reinterpret_cast<DWORD_PTR>(text)));
        } else {
            c->insertItem(index, Q(text ? text : ""));
        }
        // Adding an item never selects it.
        if (current < 0) c->setCurrentIndex(-1);
        // Puts back what the user had typed if the insertion changed it.
        if (c->isEditable() && c->currentText() != editText) c->setEditText(editText);
    });
    return index;
}

// The selection of the edit field as CB_GETEDITSEL answers it.
DWORD EditSelection(const QLineEdit* e, WPARAM startOut, LPARAM endOut)
{
    // Without a selection both ends are the cursor position: a cursor at 4 answers 0x00040004. The
    // two optional out values take the full 32 bits, while the packed answer has 16 for each end.
    int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int t = e->hasSelectedText() ? e->selectionEnd() : s;
    if (startOut) *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(s);
    if (endOut) *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(t);
    return MAKELONG(static_cast<DWORD>(s), static_cast<DWORD>(t));
}

// The widget behind the box. It reports the opening and closing of the list to the parent and
// hands the selection field of an owner-drawn list to the parent's drawing.
class ComboWidget : public DvWidget<QComboBox> {
public:
    using DvWidget<QComboBox>::DvWidget;
    void showPopup() override
    {
        // Sent before the base class opens the list, so that a parent can still fill the box in
        // its handler.
        NotifyParent(this, CBN_DROPDOWN);
        DvWidget<QComboBox>::showPopup();
    }
    void hidePopup() override
    {
        // The list is closed first, so the parent hears CBN_CLOSEUP after the fact.
        DvWidget<QComboBox>::hidePopup();
        NotifyParent(this, CBN_CLOSEUP);
    }

protected:
    // An owner-drawn drop-down list draws its selection field through WM_DRAWITEM, inside the
    // frame and arrow of the style.
    void paintEvent(QPaintEvent* e) override
    {
        // An editable box shows a line edit in its field, so it keeps the normal painting even
        // when its items are owner-drawn.
        if (isEditable() || !OwnerDrawsItems(Link())) {
            DvWidget<QComboBox>::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // Text and icon are taken out of the option because the content of the field comes from
        // the owner's drawing.
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        UINT state = ODS_COMBOBOXEDIT;
        // The field looks selected only while the list is closed; with the list open the highlight
        // belongs to the list.
        if (hasFocus() && !(view() && view()->isVisible())) state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled()) state |= ODS_DISABLED | ODS_GRAYED;
        // currentIndex() is -1 when nothing is selected, and the item is passed on with that
        // number.
        PaintOwnerDrawnItem(this, p, field, currentIndex(), state);
    }
};

// Holds no state of its own: each method finds the box through link.widget, and a widget that is
// not a QComboBox gets a neutral answer such as false, 0 or -1. Style questions are answered from
// link.style, so they need no widget.
class ComboBoxClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        auto* c = new ComboWidget(parent);
        // The type is a number in the low two bits, not a set of flags: CBS_SIMPLE is 1,
        // CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3, so a bit test would take a drop-down list for an
        // editable box.
        DWORD type = style & 0x3;
        c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
        // By default Qt adds the typed text as a new item on Enter; here the items change through
        // messages.
        c->setInsertPolicy(QComboBox::NoInsert);
        // Together with the minimum length of 1 this keeps the size hint from growing with the
        // longest item. PlacedRect relies on the hint for the height.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(1);
        if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
            c->setItemDelegate(NewItemOwnerDrawDelegate(c, (style & CBS_OWNERDRAWVARIABLE) != 0));
        // Qt raises activated for a user's choice and not for setCurrentIndex, so a selection made
        // by CB_SETCURSEL sends no notification. ChooseItem raises the signal itself to come
        // through here.
        QObject::connect(c, &QComboBox::activated, c, [c](int) {
            NotifyParent(c, CBN_SELCHANGE);
            NotifyParent(c, CBN_SELENDOK);
        });
        // The line edit exists only after setEditable(true), so this must follow it. textEdited is
        // raised by typing and not by setEditText, which keeps SetText silent.
        if (c->lineEdit()) {
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString&) {
                NotifyParent(c, CBN_EDITUPDATE);
                NotifyParent(c, CBN_EDITCHANGE);
            });
        }
        return c;
    }

    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CComboBox>(); }

    void SetText(WndLink& link, const QString& text) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(link.widget); c && c->isEditable()) c->setEditText(text);
    }

    bool GetText(const WndLink& link, CString& text) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (!c) return false;
        // A drop-down list has no text of its own: it answers the selected item, or an empty
        // string when nothing is selected.
        if (c->isEditable()) text = C(c->currentText());
        else text = c->currentIndex() >= 0 ? C(c->itemText(c->currentIndex())) : CString();
        return true;
    }

    // The box's own messages: CB_ERR for no selection or no such item.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (!c) return false;
        // wParam and lParam are decoded once for the cases below, though each message gives them
        // its own meaning. The cast to int brings back a -1 sent as WPARAM.
        const int index = static_cast<int>(wParam);
        const bool validIndex = index >= 0 && index < c->count();
        auto* text = reinterpret_cast<LPCTSTR>(lParam);
        switch (message) {
        case CB_GETCOUNT: result = c->count(); return true;
        case CB_GETCURSEL: result = c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR; return true;
        case CB_SETCURSEL: result = SetCurSel(link, c, index); return true;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT: result = Find(c, index, text, message == CB_FINDSTRINGEXACT); return true;
        case CB_SELECTSTRING: {
            // Matches the beginning of an item, not the whole text; when nothing matches, the
            // selection stays as it was.
            int i = Find(c, index, text, false);
            if (i != CB_ERR) SetCurSel(link, c, i);
            result = i;
            return true;
        }
        case CB_ADDSTRING: {
            // Sorted boxes keep their items in case-insensitive order.
            int at = c->count();
            // Without strings there is no text to compare, so such a box appends even with
            // CBS_SORT.
            if ((link.style & CBS_SORT) && !KeepsNoStrings(link)) at = SortedPosition(c->count(), TextOf(c), text);
            result = InsertString(link, c, at, text);
            return true;
        }
        // Takes the index as given even in a sorted box; sorting is applied by CB_ADDSTRING alone.
        case CB_INSERTSTRING: result = InsertString(link, c, index, text); return true;
        case CB_DELETESTRING:
            if (!validIndex) {
                result = CB_ERR;
                return true;
            }
            Quietly(&link, [&] { c->removeItem(index); });
            result = c->count();
            return true;
        case CB_RESETCONTENT:
            Quietly(&link, [&] {
                c->clear();
                if (c->isEditable()) c->setEditText(QString());
            });
            result = CB_OKAY;
            return true;
        case CB_GETLBTEXT:
        case CB_GETLBTEXTLEN: {
            if (!validIndex || (message == CB_GETLBTEXT && !lParam)) {
                result = CB_ERR;
                return true;
            }
            // The length answered is that of the converted string, the same one that is copied, so
            // a buffer sized by CB_GETLBTEXTLEN plus one for the terminator fits.
            CString t = C(c->itemText(index));
            if (message == CB_GETLBTEXT)
                std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), static_cast<size_t>(t.GetLength()) + 1);
            result = t.GetLength();
            return true;
        }
        case CB_SETITEMDATA:
            // Uses the same data slot that InsertString fills for a box without strings, so there
            // it replaces the value given when the item was added.
            if (validIndex) c->setItemData(index, QVariant::fromValue<qulonglong>(static_cast<DWORD_PTR>(lParam)));
            result = validIndex ? CB_OKAY : CB_ERR;
            return true;
        case CB_GETITEMDATA:
            // An item whose data was never set answers 0.
            result = validIndex ? static_cast<LRESULT>(c->itemData(index).toULongLong()) : CB_ERR;
            return true;
        case CB_SHOWDROPDOWN:
            // Goes through the overrides of ComboWidget, so opening or closing by message notifies
            // the parent as a click does.
            if (wParam) c->showPopup();
            else c->hidePopup();
            result = TRUE;
            return true;
        case CB_GETDROPPEDSTATE: result = c->view() && c->view()->isVisible(); return true;
        // A limit of 0 or less stands for the largest length, 0x7FFFFFFE.
        case CB_LIMITTEXT:
            // A drop-down list has no edit field to limit.
            if (c->lineEdit()) c->lineEdit()->setMaxLength(index <= 0 ? 0x7FFFFFFE : index);
            result = c->lineEdit() ? TRUE : FALSE;
            return true;
        case CB_SETEDITSEL: {
            QLineEdit* e = c->lineEdit();
            if (!e) {
                result = CB_ERR;
                return true;
            }
            // lParam: MAKELONG(start, end); a start of -1 removes the selection, an end of -1
            // selects to the end of the text.
            int start = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
            // Read as a signed 16-bit value, so that 0xFFFF comes out as -1.
            int end = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
            int n = static_cast<int>(e->text().size());
            if (start < 0) {
                e->deselect();
            } else {
                if (end < 0 || end > n) end = n;
                // Qt takes a start and a length. With the text "hello", start 2 and end -1, end
                // becomes 5 and the length 3; a start of 9 is pulled back to 5.
                e->setSelection(std::min(start, n), end - std::min(start, n));
            }
            result = TRUE;
            return true;
        }
        case CB_GETEDITSEL: result = c->lineEdit() ? EditSelection(c->lineEdit(), wParam, lParam) : 0; return true;
        case CB_SETDROPPEDWIDTH:
            if (!c->view()) {
                result = CB_ERR;
                return true;
            }
            // The width is kept as the view's minimum, so CB_GETDROPPEDWIDTH answers the wider of
            // box and minimum: 120 for a box of 120 with a minimum of 80.
            c->view()->setMinimumWidth(index);
            result = index;
            return true;
        case CB_GETDROPPEDWIDTH: result = c->view() ? std::max(c->width(), c->view()->minimumWidth()) : CB_ERR; return true;
        case CB_SETITEMHEIGHT:
            // The items of an owner-drawn box take the height; the selection field (-1) and the
            // items of other boxes keep the height of the style.
            if (index < 0) result = 0;
            else if (index >= c->count()) result = CB_ERR;
            else {
                SetOwnerDrawnItemHeight(c->itemDelegate(), c->model()->index(index, 0), static_cast<int>(lParam));
                result = 0;
            }
            return true;
        // False tells the caller that the message was not handled here.
        default: return false;
        }
    }

    ULONG_PTR ItemData(const WndLink& link, int row) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        // A missing row answers 0 here, where CB_GETITEMDATA answers CB_ERR.
        if (!c || row < 0 || row >= c->count()) return 0;
        return static_cast<ULONG_PTR>(c->itemData(row).toULongLong());
    }

    UINT FocusNotification(const WndLink&, bool gained) const override { return gained ? CBN_SETFOCUS : CBN_KILLFOCUS; }

    bool OwnerDrawsItems(const WndLink& link) const override
    {
        return (link.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    }
    bool KeepsNoStrings(const WndLink& link) const override
    {
        // Both conditions count: a box drawn by the style keeps its strings whatever
        // CBS_HASSTRINGS says. The answer decides how InsertString stores an item and whether
        // CB_ADDSTRING sorts.
        return OwnerDrawsItems(link) && !(link.style & CBS_HASSTRINGS);
    }

    UINT OwnerDrawType(const WndLink&) const override { return ODT_COMBOBOX; }

    CtlColorUse CtlColor(const WndLink& link) const override
    {
        // An editable box is coloured like an edit, a drop-down list like a list box.
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (c && c->isEditable()) return {WM_CTLCOLOREDIT, true, false};
        return {WM_CTLCOLORLISTBOX, false, true};
    }

    // A combo box's rectangle includes its open list; the box itself keeps its own height.
    QRect PlacedRect(const WndLink& link, const QRect& rect) const override
    {
        QRect r = rect;
        // A rectangle 200 high with a size hint of 24 gives a box of 24, while one only 18 high
        // stays at 18.
        if (auto* c = qobject_cast<QComboBox*>(link.widget)) r.setHeight(std::min(r.height(), c->sizeHint().height()));
        return r;
    }

    bool TypeText(WndLink& link, const QString& text) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (!c || !c->isEditable()) return false;
        // setEditText does not raise textEdited, so the two notifications that typing causes are
        // sent by hand, in the same order.
        c->setEditText(text);
        NotifyParent(c, CBN_EDITUPDATE);
        NotifyParent(c, CBN_EDITCHANGE);
        return true;
    }

    bool ChooseItem(WndLink& link, int index) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (!c || index < 0 || index >= c->count()) return false;
        // The selection is set before the signal, so a parent handling CBN_SELCHANGE already reads
        // the new item.
        c->setCurrentIndex(index);
        emit c->activated(index);
        return true;
    }

    int ItemIndex(const WndLink& link, const QString& text) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        // findText matches the whole text and minds the case by default, unlike the CB_FINDSTRING
        // search, which ignores case.
        return c ? c->findText(text) : -1;
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_COMBOBOX, ComboBoxClass);

} // namespace dv::detail
