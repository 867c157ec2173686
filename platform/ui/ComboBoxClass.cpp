// The "ComboBox" window class: drop-down lists, editable combo boxes, owner-drawn ones.
#include "platform/ui/ComboBox.h"
#include "platform/ui/WndClass.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStylePainter>

#include <algorithm>

namespace dv::detail {

namespace {

class ComboWidget : public DvWidget<QComboBox> {
public:
    using DvWidget<QComboBox>::DvWidget;
    void showPopup() override
    {
        NotifyParent(this, CBN_DROPDOWN);
        DvWidget<QComboBox>::showPopup();
    }
    void hidePopup() override
    {
        DvWidget<QComboBox>::hidePopup();
        NotifyParent(this, CBN_CLOSEUP);
    }

protected:
    // An owner-drawn drop-down list draws its selection field through WM_DRAWITEM, inside the
    // frame and arrow of the style.
    void paintEvent(QPaintEvent* e) override
    {
        if (isEditable() || !OwnerDrawsItems(Link())) {
            DvWidget<QComboBox>::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus() && !(view() && view()->isVisible())) state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled()) state |= ODS_DISABLED | ODS_GRAYED;
        PaintOwnerDrawnItem(this, p, field, currentIndex(), state);
    }
};

class ComboBoxClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        auto* c = new ComboWidget(parent);
        DWORD type = style & 0x3;
        c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(1);
        if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
            InstallItemOwnerDraw(c, (style & CBS_OWNERDRAWVARIABLE) != 0);
        QObject::connect(c, &QComboBox::activated, c, [c](int) {
            NotifyParent(c, CBN_SELCHANGE);
            NotifyParent(c, CBN_SELENDOK);
        });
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
        if (c->isEditable()) text = C(c->currentText());
        else text = c->currentIndex() >= 0 ? C(c->itemText(c->currentIndex())) : CString();
        return true;
    }

    // The selection messages data exchange uses: CB_ERR for no selection or no such item.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (!c) return false;
        switch (message) {
        case CB_GETCOUNT: result = c->count(); return true;
        case CB_GETCURSEL: result = c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR; return true;
        case CB_SETCURSEL: result = ComboSetCurSel(c, static_cast<int>(wParam)); return true;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
            result = ComboFind(c, static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam),
                               message == CB_FINDSTRINGEXACT);
            return true;
        default: return false;
        }
    }

    UINT FocusNotification(const WndLink&, bool gained) const override { return gained ? CBN_SETFOCUS : CBN_KILLFOCUS; }

    bool OwnerDrawsItems(const WndLink& link) const override
    {
        return (link.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    }
    bool KeepsNoStrings(const WndLink& link) const override
    {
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
        if (auto* c = qobject_cast<QComboBox*>(link.widget)) r.setHeight(std::min(r.height(), c->sizeHint().height()));
        return r;
    }

    bool TypeText(WndLink& link, const QString& text) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (!c || !c->isEditable()) return false;
        c->setEditText(text);
        NotifyParent(c, CBN_EDITUPDATE);
        NotifyParent(c, CBN_EDITCHANGE);
        return true;
    }

    bool ChooseItem(WndLink& link, int index) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        if (!c || index < 0 || index >= c->count()) return false;
        c->setCurrentIndex(index);
        emit c->activated(index);
        return true;
    }

    int ItemIndex(const WndLink& link, const QString& text) const override
    {
        auto* c = qobject_cast<QComboBox*>(link.widget);
        return c ? c->findText(text) : -1;
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_COMBOBOX, ComboBoxClass);

} // namespace dv::detail
