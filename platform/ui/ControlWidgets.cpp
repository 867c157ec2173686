// The Qt widgets behind the predefined window classes, and the notifications they send.
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Static.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace dv::detail {

namespace {

enum class Kind { Button, Edit, Static, ComboBox, ListBox, ScrollBar, Progress, Trackbar, Tab, ToolTip, None };

Kind KindOf(const CString& className)
{
    struct Entry {
        const char* name;
        Kind kind;
    };
    static const Entry entries[] = {
        {WC_BUTTON, Kind::Button},        {WC_EDIT, Kind::Edit},           {WC_STATIC, Kind::Static},
        {WC_COMBOBOX, Kind::ComboBox},    {WC_LISTBOX, Kind::ListBox},     {WC_SCROLLBAR, Kind::ScrollBar},
        {PROGRESS_CLASS, Kind::Progress}, {TRACKBAR_CLASS, Kind::Trackbar}, {WC_TABCONTROL, Kind::Tab},
        {TOOLTIPS_CLASS, Kind::ToolTip},  {"RichEdit20A", Kind::Edit},     {"RICHEDIT50W", Kind::Edit},
        {"RichEdit", Kind::Edit},
    };
    for (const Entry& e : entries) {
        if (className.CompareNoCase(e.name) == 0) return e.kind;
    }
    return Kind::None;
}

// A check box whose clicks change the state the way the button style says.
class CheckWidget : public DvWidget<QCheckBox> {
public:
    using DvWidget<QCheckBox>::DvWidget;

protected:
    void nextCheckState() override
    {
        DWORD type = Link().style & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX) {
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
    void nextCheckState() override
    {
        if ((Link().style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) return;
        setChecked(true);
        QWidget* parent = parentWidget();
        if (!parent) return;
        std::vector<WndLink*> sibs;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (WndLink* l = LinkOf(w); l && !l->detached && !w->isWindow()) sibs.push_back(l);
        }
        size_t me = 0;
        while (me < sibs.size() && sibs[me]->widget != this) ++me;
        if (me == sibs.size()) return;
        size_t start = me;
        while (start > 0 && !(sibs[start]->style & WS_GROUP)) --start;
        for (size_t k = start; k < sibs.size(); ++k) {
            if (k > start && (sibs[k]->style & WS_GROUP)) break;
            if (k == me) continue;
            if ((sibs[k]->style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
            if (auto* r = qobject_cast<QRadioButton*>(sibs[k]->widget)) r->setChecked(false);
        }
    }
};

// A multi-line edit: Enter goes to the dialog unless the style asks for it.
class TextEditWidget : public DvWidget<QPlainTextEdit> {
public:
    using DvWidget<QPlainTextEdit>::DvWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !(Link().style & ES_WANTRETURN) && !(e->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return;
        }
        DvWidget<QPlainTextEdit>::keyPressEvent(e);
    }
};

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

void SendScroll(QWidget* control, bool vertical, UINT code, int pos)
{
    WndLink* link = LinkOf(control);
    CWnd* parent = NearestWnd(control->parentWidget());
    if (!link || !link->wnd || !parent) return;
    Deliver(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<DWORD>(pos) & 0xFFFF),
            reinterpret_cast<LPARAM>(link->wnd->m_hWnd));
}

UINT ScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_THUMBPOSITION;
    }
}

QString StripMnemonics(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size()) out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

void ConnectSlider(QAbstractSlider* slider, bool vertical)
{
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider](int action) {
        if (WndLink* l = LinkOf(slider)) l->pendingScrollCode = static_cast<int>(ScrollCode(action));
    });
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [slider, vertical](int value) {
        WndLink* l = LinkOf(slider);
        if (!l || l->programmatic) return;
        UINT code = l->pendingScrollCode >= 0 ? static_cast<UINT>(l->pendingScrollCode) : SB_THUMBPOSITION;
        l->pendingScrollCode = -1;
        SendScroll(slider, vertical, code, value);
        if (!slider->isSliderDown()) SendScroll(slider, vertical, SB_ENDSCROLL, value);
    });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [slider, vertical] {
        SendScroll(slider, vertical, SB_THUMBPOSITION, slider->value());
        SendScroll(slider, vertical, SB_ENDSCROLL, slider->value());
        NMHDR h;
        h.code = NM_RELEASEDCAPTURE;
        NotifyParent(slider, h);
    });
}

} // namespace

bool IsControlClass(const CString& className) { return KindOf(className) != Kind::None; }

bool OwnerDrawsItems(const WndLink& link)
{
    switch (KindOf(link.className)) {
    case Kind::ComboBox: return (link.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    case Kind::ListBox: return (link.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    default: return false;
    }
}

bool KeepsNoStrings(const WndLink* link)
{
    if (!link || !OwnerDrawsItems(*link)) return false;
    DWORD hasStrings = KindOf(link->className) == Kind::ComboBox ? CBS_HASSTRINGS : LBS_HASSTRINGS;
    return !(link->style & hasStrings);
}

int FindItemText(int count, const std::function<QString(int)>& textAt, int start, LPCTSTR text, bool exact)
{
    if (!text || count == 0) return -1;
    CString wanted(text);
    int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        int i = (first + k) % count;
        CString item = C(textAt(i));
        bool match = exact ? item.CompareNoCase(wanted) == 0
                           : item.GetLength() >= wanted.GetLength() &&
                                 item.Left(wanted.GetLength()).CompareNoCase(wanted) == 0;
        if (match) return i;
    }
    return -1;
}

int SortedPosition(int count, const std::function<QString(int)>& textAt, LPCTSTR text)
{
    CString t(text ? text : "");
    int index = 0;
    while (index < count && C(textAt(index)).CompareNoCase(t) <= 0) ++index;
    return index;
}

bool IsOwnerDrawn(const WndLink& link)
{
    switch (KindOf(link.className)) {
    case Kind::Button: return (link.style & BS_TYPEMASK) == BS_OWNERDRAW;
    case Kind::Static: return (link.style & SS_TYPEMASK) == SS_OWNERDRAW;
    default: return false;
    }
}

std::unique_ptr<CWnd> NewControlObject(const CString& className)
{
    switch (KindOf(className)) {
    case Kind::Button: return std::make_unique<CButton>();
    case Kind::Edit: return std::make_unique<CEdit>();
    case Kind::Static: return std::make_unique<CStatic>();
    case Kind::ComboBox: return std::make_unique<CComboBox>();
    case Kind::ListBox: return std::make_unique<CListBox>();
    case Kind::ScrollBar: return std::make_unique<CScrollBar>();
    case Kind::Progress: return std::make_unique<CProgressCtrl>();
    case Kind::Trackbar: return std::make_unique<CSliderCtrl>();
    case Kind::Tab: return std::make_unique<CTabCtrl>();
    case Kind::ToolTip: return std::make_unique<CToolTipCtrl>();
    case Kind::None: break;
    }
    return std::make_unique<CWnd>();
}

QWidget* NewControlWidget(const CString& className, DWORD style, DWORD exStyle, QWidget* parent)
{
    QWidget* widget = nullptr;
    bool bordered = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    switch (KindOf(className)) {
    case Kind::Button: {
        DWORD type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) {
            auto* g = new DvWidget<QGroupBox>(parent);
            // Group boxes are frames that let clicks through to the dialog.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            g->setFocusPolicy(Qt::NoFocus);
            widget = g;
        } else if ((type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) &&
                   !(style & BS_PUSHLIKE)) {
            auto* c = new CheckWidget(parent);
            c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            if (style & BS_LEFTTEXT) c->setLayoutDirection(Qt::RightToLeft);
            QObject::connect(c, &QAbstractButton::clicked, c, [c] { NotifyParent(c, BN_CLICKED); });
            widget = c;
        } else if ((type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) && !(style & BS_PUSHLIKE)) {
            auto* r = new RadioWidget(parent);
            r->setAutoExclusive(false);
            if (style & BS_LEFTTEXT) r->setLayoutDirection(Qt::RightToLeft);
            QObject::connect(r, &QAbstractButton::clicked, r, [r] { NotifyParent(r, BN_CLICKED); });
            widget = r;
        } else {
            auto* b = new DvWidget<QPushButton>(parent);
            b->setAutoDefault(true);
            b->setDefault(type == BS_DEFPUSHBUTTON);
            if (style & BS_PUSHLIKE) b->setCheckable(true);
            if (style & BS_FLAT) b->setFlat(true);
            QObject::connect(b, &QAbstractButton::clicked, b, [b] { NotifyParent(b, BN_CLICKED); });
            widget = b;
        }
        break;
    }
    case Kind::Edit: {
        if (style & ES_MULTILINE) {
            auto* e = new TextEditWidget(parent);
            e->setTabChangesFocus(true);
            e->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            if (!bordered) e->setFrameShape(QFrame::NoFrame);
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
                NotifyParent(e, EN_UPDATE);
                NotifyParent(e, EN_CHANGE);
            });
            widget = e;
        } else {
            auto* e = new DvWidget<QLineEdit>(parent);
            e->setFrame(bordered);
            if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
            if (style & ES_NUMBER) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
            QObject::connect(e, &QLineEdit::textChanged, e, [e] {
                NotifyParent(e, EN_UPDATE);
                NotifyParent(e, EN_CHANGE);
            });
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                WndLink* l = LinkOf(e);
                if (!l) return;
                if (l->style & ES_UPPERCASE && t != t.toUpper()) e->setText(t.toUpper());
                if (l->style & ES_LOWERCASE && t != t.toLower()) e->setText(t.toLower());
            });
            widget = e;
        }
        break;
    }
    case Kind::Static: {
        auto* l = new DvWidget<QLabel>(parent);
        l->setTextFormat(Qt::PlainText);
        l->setFocusPolicy(Qt::NoFocus);
        widget = l;
        break;
    }
    case Kind::ComboBox: {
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
        widget = c;
        break;
    }
    case Kind::ListBox: {
        auto* lb = new DvWidget<QListWidget>(parent);
        if (style & LBS_MULTIPLESEL) lb->setSelectionMode(QAbstractItemView::MultiSelection);
        else if (style & LBS_EXTENDEDSEL) lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else lb->setSelectionMode(QAbstractItemView::SingleSelection);
        lb->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!bordered) lb->setFrameShape(QFrame::NoFrame);
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
            InstallItemOwnerDraw(lb, (style & LBS_OWNERDRAWVARIABLE) != 0);
        QObject::connect(lb, &QListWidget::itemSelectionChanged, lb, [lb] {
            WndLink* l = LinkOf(lb);
            if (l && !l->programmatic && (l->style & LBS_NOTIFY)) NotifyParent(lb, LBN_SELCHANGE);
        });
        QObject::connect(lb, &QListWidget::itemDoubleClicked, lb, [lb](QListWidgetItem*) {
            WndLink* l = LinkOf(lb);
            if (l && (l->style & LBS_NOTIFY)) NotifyParent(lb, LBN_DBLCLK);
        });
        widget = lb;
        break;
    }
    case Kind::ScrollBar: {
        bool vertical = (style & SBS_VERT) != 0;
        auto* sb = new DvWidget<QScrollBar>(vertical ? Qt::Vertical : Qt::Horizontal, parent);
        sb->setRange(0, 100);
        ConnectSlider(sb, vertical);
        widget = sb;
        break;
    }
    case Kind::Progress: {
        auto* p = new DvWidget<QProgressBar>(parent);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        if (style & PBS_VERTICAL) p->setOrientation(Qt::Vertical);
        widget = p;
        break;
    }
    case Kind::Trackbar: {
        bool vertical = (style & TBS_VERT) != 0;
        auto* s = new DvWidget<QSlider>(vertical ? Qt::Vertical : Qt::Horizontal, parent);
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setPageStep(20);
        // A vertical trackbar has its minimum at the top.
        if (vertical) s->setInvertedAppearance(true);
        if (style & TBS_NOTICKS) s->setTickPosition(QSlider::NoTicks);
        else if (style & TBS_BOTH) s->setTickPosition(QSlider::TicksBothSides);
        else if (style & TBS_TOP) s->setTickPosition(QSlider::TicksAbove);
        else s->setTickPosition(QSlider::TicksBelow);
        if (!(style & TBS_AUTOTICKS)) s->setTickInterval(100);
        ConnectSlider(s, vertical);
        widget = s;
        break;
    }
    case Kind::Tab: {
        auto* t = new DvWidget<QTabWidget>(parent);
        if (style & TCS_BOTTOM) t->setTabPosition(QTabWidget::South);
        t->setFocusPolicy(Qt::TabFocus);
        QObject::connect(t->tabBar(), &QTabBar::tabBarClicked, t, [t](int index) {
            WndLink* l = LinkOf(t);
            if (!l || index < 0 || index == t->currentIndex()) return;
            NMHDR h;
            h.code = TCN_SELCHANGING;
            // A nonzero answer keeps the current tab.
            if (NotifyParent(t, h)) {
                l->programmatic = true;
                t->setCurrentIndex(t->currentIndex());
                l->programmatic = false;
            }
        });
        QObject::connect(t, &QTabWidget::currentChanged, t, [t](int) {
            WndLink* l = LinkOf(t);
            if (!l || l->programmatic) return;
            NMHDR h;
            h.code = TCN_SELCHANGE;
            NotifyParent(t, h);
        });
        widget = t;
        break;
    }
    case Kind::ToolTip:
    case Kind::None: {
        auto* w = new DvWidget<QWidget>(parent);
        w->hide();
        widget = w;
        break;
    }
    }
    if (auto* frame = qobject_cast<QFrame*>(widget); frame && KindOf(className) == Kind::Static) {
        if ((style & SS_SUNKEN) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (style & WS_BORDER)
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    WndLink* link = LinkOf(widget);
    link->className = className;
    link->style = style;
    link->exStyle = exStyle;
    if (!(style & WS_TABSTOP) && widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
}

void ApplyStyle(WndLink& link, DWORD oldStyle)
{
    QWidget* w = link.widget;
    DWORD style = link.style;
    if ((style ^ oldStyle) & WS_VISIBLE) w->setVisible((style & WS_VISIBLE) != 0);
    if ((style ^ oldStyle) & WS_DISABLED) w->setEnabled(!(style & WS_DISABLED));
    switch (KindOf(link.className)) {
    case Kind::Button:
        if (auto* b = qobject_cast<QPushButton*>(w)) b->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        break;
    case Kind::Edit:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (((style ^ oldStyle) & ES_READONLY) || (oldStyle & WS_VISIBLE) != (style & WS_VISIBLE)) {
                // A read-only edit shows the dialog face behind its text, as on Windows.
                QPalette pal = e->palette();
                pal.setColor(QPalette::Base, (style & ES_READONLY) ? QApplication::palette().color(QPalette::Window)
                                                                   : QApplication::palette().color(QPalette::Base));
                e->setPalette(pal);
            }
            e->setReadOnly(style & ES_READONLY);
            Qt::Alignment a = (style & ES_RIGHT) ? Qt::AlignRight : (style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
            e->setAlignment(a | Qt::AlignVCenter);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            t->setReadOnly(style & ES_READONLY);
        }
        break;
    case Kind::Static:
        if (auto* l = qobject_cast<QLabel*>(w)) {
            DWORD type = style & SS_TYPEMASK;
            Qt::Alignment h = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
            Qt::Alignment v = (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
            if (type == SS_BITMAP || type == SS_ICON) h = (style & SS_CENTERIMAGE) ? Qt::AlignHCenter : Qt::AlignLeft;
            l->setAlignment(h | v);
            l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
            if ((style ^ oldStyle) & SS_TYPEMASK) w->update();
        }
        break;
    default: break;
    }
}

void SetWidgetText(WndLink& link, const CString& text)
{
    link.text = text;
    QWidget* w = link.widget;
    QString q = Q(text);
    link.programmatic = true;
    if (w->isWindow()) {
        w->setWindowTitle(q);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(q);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        QString plain = q;
        plain.replace("\r\n", "\n");
        t->setPlainText(plain);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        bool bitmapOnly = (link.style & BS_BITMAP) && !b->icon().isNull();
        b->setText(bitmapOnly ? QString() : q);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(q);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        DWORD type = link.style & SS_TYPEMASK;
        if (type == SS_BITMAP) {
            // A picture static names its bitmap resource by number ("149" or "#149").
            QString id = q.startsWith('#') ? q.mid(1) : q;
            bool ok = false;
            UINT resource = id.toUInt(&ok);
            CBitmap picture;
            if (ok && picture.LoadBitmap(resource)) {
                link.bitmap = SharedOf(picture.m_hObject);
                l->setPixmap(QPixmap::fromImage(link.bitmap->image));
                if (!(link.style & SS_CENTERIMAGE)) l->resize(link.bitmap->image.size());
            }
        } else if (type != SS_ICON) {
            if (l->buddy() || (link.style & SS_NOPREFIX)) l->setText(q);
            else l->setText(StripMnemonics(q));
        }
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->setEditText(q);
    }
    link.programmatic = false;
}

CString GetWidgetText(const WndLink& link)
{
    QWidget* w = link.widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return C(e->text());
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        QString s = t->toPlainText();
        s.replace("\n", "\r\n");
        return C(s);
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) return C(c->currentText());
        return c->currentIndex() >= 0 ? C(c->itemText(c->currentIndex())) : CString();
    }
    if (w->isWindow()) return C(w->windowTitle());
    return link.text;
}

void AssignLabelBuddies(QWidget* parent)
{
    std::vector<QWidget*> kids;
    for (QObject* o : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(o); w && LinkOf(w)) kids.push_back(w);
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(kids[i]);
        WndLink* l = LinkOf(kids[i]);
        if (!label || (l->style & SS_NOPREFIX) || l->text.Find('&') < 0) continue;
        for (size_t k = i + 1; k < kids.size(); ++k) {
            if (kids[k]->focusPolicy() == Qt::NoFocus) continue;
            if (qobject_cast<QGroupBox*>(kids[k])) continue;
            label->setBuddy(kids[k]);
            label->setText(Q(l->text));
            break;
        }
    }
}

void SetControlGeometry(QWidget* widget, const QRect& rect)
{
    QRect r = rect;
    if (auto* c = qobject_cast<QComboBox*>(widget)) {
        // A combo box's rectangle includes its open list; the box itself keeps its own height.
        int closed = c->sizeHint().height();
        if (r.height() > closed) r.setHeight(closed);
    }
    widget->setGeometry(r);
}

} // namespace dv::detail
