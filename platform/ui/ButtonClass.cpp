// The "Button" window class: push buttons, check boxes, radio buttons and group boxes.
#include "platform/ui/Button.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/WndClass.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace dv::detail {

namespace {

// A check box whose clicks change the state the way the button style says.
class CheckWidget : public DvWidget<QCheckBox> {
public:
    using DvWidget<QCheckBox>::DvWidget;

protected:
    // Qt calls this on a click before it emits clicked, so a BN_CLICKED handler already sees the
    // new state. The style is read at each click, so a changed type counts from the next one.
    void nextCheckState() override
    {
        DWORD type = Link().style & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX) {
            // An indeterminate box becomes checked here, since only a checked one is cleared.
            setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        } else if (type == BS_AUTO3STATE) {
            // Unchecked, checked, indeterminate, unchecked again.
            Qt::CheckState s = checkState();
            setCheckState(s == Qt::Unchecked ? Qt::Checked : s == Qt::Checked ? Qt::PartiallyChecked : Qt::Unchecked);
        }
        // BS_CHECKBOX and BS_3STATE: the program changes the state itself.
    }
};

// A radio button: an automatic one checks itself and clears the others of its group (the
// controls from the nearest WS_GROUP control before it to the next one).
class RadioWidget : public DvWidget<QRadioButton> {
public:
    using DvWidget<QRadioButton>::DvWidget;

protected:
    // Runs before the clicked signal, so the rest of the group is already cleared when the parent
    // hears BN_CLICKED.
    void nextCheckState() override
    {
        if ((Link().style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) return;
        setChecked(true);
        QWidget* parent = parentWidget();
        if (!parent) return;
        std::vector<WndLink*> sibs;
        // Group membership follows the order of Qt's child list. Raising or lowering a sibling
        // reorders that list and can move a control into another group.
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (WndLink* l = LinkOf(w); l && !l->detached && !w->isWindow()) sibs.push_back(l);
        }
        size_t me = 0;
        while (me < sibs.size() && sibs[me]->widget != this) ++me;
        if (me == sibs.size()) return;
        // Walks back to the control that opens the group, which may be this one, or to the first
        // sibling if none has WS_GROUP. With five radios and WS_GROUP on 0 and 3, a click on 1
        // starts at 0, clears 0 and 2 and stops at 3.
        size_t start = me;
        while (start > 0 && !(sibs[start]->style & WS_GROUP)) --start;
        for (size_t k = start; k < sibs.size(); ++k) {
            // The opening control carries WS_GROUP itself, so without k > start the loop would end
            // at once.
            if (k > start && (sibs[k]->style & WS_GROUP)) break;
            if (k == me) continue;
            if ((sibs[k]->style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
            // Type bits can mean something else on controls of another class, so the cast confirms
            // that this is a radio button.
            if (auto* r = qobject_cast<QRadioButton*>(sibs[k]->widget)) r->setChecked(false);
        }
    }
};

// The gap a push button leaves between its picture and its caption.
constexpr int kCaptionPadding = 4;

// Holds no state of its own: everything about one button lives in its WndLink and its Qt widget.
// Create picks the widget type from the style, and the other methods tell the kinds apart by
// casting to that type.
class ButtonClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        DWORD type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) {
            auto* g = new DvWidget<QGroupBox>(parent);
            // Group boxes are frames that let clicks through to the dialog.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            g->setFocusPolicy(Qt::NoFocus);
            return g;
        }
        // Push-like check boxes and radio buttons fail these tests and end up as checkable push
        // buttons below.
        if ((type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) &&
            !(style & BS_PUSHLIKE)) {
            auto* c = new CheckWidget(parent);
            c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            if (style & BS_LEFTTEXT) c->setLayoutDirection(Qt::RightToLeft);
            // Listens to clicked rather than toggled, so a state set by BM_SETCHECK does not
            // notify the parent.
            QObject::connect(c, &QAbstractButton::clicked, c, [c] { NotifyParent(c, BN_CLICKED); });
            return c;
        }
        if ((type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) && !(style & BS_PUSHLIKE)) {
            auto* r = new RadioWidget(parent);
            // Qt's own exclusivity covers all radio buttons of one parent and would clear other
            // WS_GROUP groups as well; RadioWidget does the clearing instead.
            r->setAutoExclusive(false);
            if (style & BS_LEFTTEXT) r->setLayoutDirection(Qt::RightToLeft);
            QObject::connect(r, &QAbstractButton::clicked, r, [r] { NotifyParent(r, BN_CLICKED); });
            return r;
        }
        auto* b = new DvWidget<QPushButton>(parent);
        b->setAutoDefault(true);
        b->setDefault(type == BS_DEFPUSHBUTTON);
        // Qt ignores setChecked on a button that is not checkable, so BM_SETCHECK depends on this.
        if (style & BS_PUSHLIKE) b->setCheckable(true);
        if (style & BS_FLAT) b->setFlat(true);
        QObject::connect(b, &QAbstractButton::clicked, b, [b] { NotifyParent(b, BN_CLICKED); });
        return b;
    }

    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CButton>(); }

    void ApplyStyle(WndLink& link, DWORD) const override
    {
        // Only the default mark follows a style change; the widget chosen by Create stays as it
        // is.
        if (auto* b = qobject_cast<QPushButton*>(link.widget)) b->setDefault((link.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }

    void SetText(WndLink& link, const QString& text) const override
    {
        if (auto* b = qobject_cast<QAbstractButton*>(link.widget)) {
            // A BS_BITMAP button without a picture still shows its text, so it is never blank for
            // want of an image.
            bool bitmapOnly = (link.style & BS_BITMAP) && !b->icon().isNull();
            // A push button with a picture too narrow for its caption beside it shows the picture
            // alone, with the caption as its tooltip, rather than a caption cut to a few letters.
            QString caption = text;
            caption.remove(QLatin1Char('&'));
            // The "&" is left out of the measured text because it only marks the shortcut letter.
            // With a picture 16 wide and a caption of 40, room is 60: a button 59 wide shows the
            // picture alone, one 60 wide shows both.
            const int room = b->iconSize().width() + b->fontMetrics().horizontalAdvance(caption) + kCaptionPadding;
            const bool noRoom = !b->icon().isNull() && qobject_cast<QPushButton*>(b) && b->width() < room;
            b->setText(bitmapOnly || noRoom ? QString() : text);
            if (noRoom && !bitmapOnly) b->setToolTip(caption);
        } else if (auto* g = qobject_cast<QGroupBox*>(link.widget)) {
            g->setTitle(text);
        }
    }

    // A button shows a bitmap in place of its caption; the answer is the bitmap shown before.
    static bool SetImage(WndLink& link, WPARAM type, LPARAM image, LRESULT& result)
    {
        result = 0;
        auto* b = qobject_cast<QAbstractButton*>(link.widget);
        // True means the message was dealt with, even when nothing changed; the answer is then 0.
        if (!b || type != IMAGE_BITMAP) return true;
        // Must be read before link.bitmap is replaced, or the answer would name the new picture.
        result = link.bitmap ? reinterpret_cast<LRESULT>(link.bitmap->Handle()) : 0;
        auto data = SharedOf(reinterpret_cast<HGDIOBJ>(image));
        // A handle to some other kind of drawing object is treated like no bitmap and clears the
        // picture.
        if (data && data->kind != GdiKind::Bitmap) data.reset();
        link.bitmap = data;
        if (data) {
            b->setIcon(QIcon(QPixmap::fromImage(data->image)));
            // Without this Qt would scale a larger picture down to its default icon size.
            b->setIconSize(data->image.size());
        } else {
            b->setIcon(QIcon());
        }
        // The icon has just changed, and SetText chooses between caption and picture by it. The
        // text comes from link.text because the widget's own text may have been blanked.
        SetWidgetText(link, link.text);
        return true;
    }

    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        if (message == BM_SETIMAGE) return SetImage(link, wParam, lParam, result);
        if (message == BM_GETIMAGE) {
            result = wParam == IMAGE_BITMAP && link.bitmap ? reinterpret_cast<LRESULT>(link.bitmap->Handle()) : 0;
            return true;
        }
        // Messages not listed here are left to the caller by answering false.
        if (message != BM_GETCHECK && message != BM_SETCHECK && message != BM_CLICK && message != BM_GETSTATE &&
            message != BM_SETSTATE)
            return false;
        result = 0;
        auto* b = qobject_cast<QAbstractButton*>(link.widget);
        // A group box has no check or pressed state, so it answers 0 to all of these.
        if (!b) return true;
        if (message == BM_SETSTATE) {
            b->setDown(wParam != FALSE);
            return true;
        }
        auto* box = qobject_cast<QCheckBox*>(b);
        if (message == BM_CLICK) {
            // Takes the same path as a user's click, including the state change and BN_CLICKED; Qt
            // ignores it on a disabled button.
            b->click();
            return true;
        }
        if (message == BM_GETSTATE) {
            LRESULT st = b->isDown() ? BST_PUSHED : 0;
            if (b->hasFocus()) st |= BST_FOCUS;
            // The indeterminate test must come first, since Qt's isChecked is also true for a
            // partially checked box.
            result = st | (box && box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                           : b->isChecked() ? BST_CHECKED : BST_UNCHECKED);
            return true;
        }
        if (message == BM_GETCHECK) {
            if (box && box->checkState() == Qt::PartiallyChecked) result = BST_INDETERMINATE;
            else result = b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
            return true;
        }
        // Marks the change as the program's own while the widget's signals run. It has to be
        // lowered again below, so do not return in between.
        link.programmatic = true;
        if (box && wParam == BST_INDETERMINATE) {
            // A two-state box becomes tristate here, but its clicks still go by the style in
            // nextCheckState.
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        } else {
            // Any value other than BST_CHECKED unchecks. Checking a radio button this way leaves
            // the others of its group alone, as only a click clears them.
            b->setChecked(wParam == BST_CHECKED);
        }
        link.programmatic = false;
        return true;
    }

    UINT FocusNotification(const WndLink& link, bool gained) const override
    {
        // Focus changes are reported only for buttons created with BS_NOTIFY, and not for group
        // boxes.
        if (!qobject_cast<QAbstractButton*>(link.widget) || !(link.style & BS_NOTIFY)) return 0;
        return gained ? BN_SETFOCUS : BN_KILLFOCUS;
    }

    bool IsOwnerDrawn(const WndLink& link) const override { return (link.style & BS_TYPEMASK) == BS_OWNERDRAW; }

    UINT OwnerDrawType(const WndLink& link) const override
    {
        return qobject_cast<QAbstractButton*>(link.widget) ? ODT_BUTTON : ODT_STATIC;
    }

    UINT OwnerDrawState(const WndLink& link) const override
    {
        UINT state = 0;
        if (auto* b = qobject_cast<QAbstractButton*>(link.widget)) {
            if (b->isDown()) state |= ODS_SELECTED;
            if (b->isChecked()) state |= ODS_CHECKED;
        }
        if (auto* p = qobject_cast<QPushButton*>(link.widget); p && p->isDefault()) state |= ODS_DEFAULT;
        return state;
    }

    CtlColorUse CtlColor(const WndLink& link) const override
    {
        // A push button asks with WM_CTLCOLORBTN and keeps its face; check boxes, radio buttons
        // and group boxes are coloured like statics.
        if (qobject_cast<QPushButton*>(link.widget)) return {WM_CTLCOLORBTN, false, false};
        return {};
    }

    bool IsGroupBox(const WndLink& link) const override { return qobject_cast<QGroupBox*>(link.widget) != nullptr; }

    // Does the same as BM_CLICK, but answers false for a group box, which cannot be clicked.
    bool Click(WndLink& link) const override
    {
        auto* b = qobject_cast<QAbstractButton*>(link.widget);
        if (!b) return false;
        b->click();
        return true;
    }
};

} // namespace

// Ties the behaviour to WC_BUTTON, the class name that CButton::Create passes on.
DV_REGISTER_WND_CLASS(WC_BUTTON, ButtonClass);

} // namespace dv::detail
