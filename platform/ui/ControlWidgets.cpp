// The window-class table, the class-independent half of creating a control, and helpers the
// control kinds share.
#include "platform/ui/WndClass.h"

#include <QAbstractSlider>

#include <cctype>
#include <map>
#include <string>

namespace dv::detail {

namespace {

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

} // namespace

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


namespace {

// The table of window classes, by name in capitals (class names compare without regard to case).
std::map<std::string, WndClassEntry>& Classes()
{
    static std::map<std::string, WndClassEntry> classes;
    return classes;
}

std::string Key(const CString& name)
{
    std::string k = name.str();
    for (char& ch : k) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return k;
}

// Windows of a name no class answers to (a custom control of a template whose class is not
// registered): an empty hidden window.
class UnknownClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD, DWORD, QWidget* parent) const override
    {
        auto* w = new DvWidget<QWidget>(parent);
        w->hide();
        return w;
    }
};

const UnknownClass& Unknown()
{
    static const UnknownClass unknown;
    return unknown;
}

const WndClassBehaviour& Behaviour(const CString& className)
{
    const WndClassBehaviour* b = BehaviourOf(className);
    return b ? *b : Unknown();
}

} // namespace

bool RegisterWndClass(WndClassEntry entry)
{
    if (entry.name.IsEmpty()) return false;
    return Classes().emplace(Key(entry.name), std::move(entry)).second;
}

const WndClassEntry* FindWndClass(const CString& name)
{
    auto& classes = Classes();
    auto it = classes.find(Key(name));
    return it == classes.end() ? nullptr : &it->second;
}

const WndClassBehaviour* BehaviourOf(const CString& className)
{
    const WndClassEntry* e = FindWndClass(className);
    return e ? e->behaviour.get() : nullptr;
}

// A window's behaviour: every message to a control asks for it.
const WndClassBehaviour& Behaviour(const WndLink& link)
{
    if (link.behaviour && link.behaviourOf == link.className) return *link.behaviour;
    const WndClassBehaviour* b = BehaviourOf(link.className);
    if (!b) return Unknown();
    link.behaviour = b;
    link.behaviourOf = link.className;
    return *b;
}

const WndClassBehaviour& BehaviourOf(const WndLink& link) { return Behaviour(link); }

bool IsControlClass(const CString& className) { return BehaviourOf(className) != nullptr; }

bool OwnerDrawsItems(const WndLink& link) { return Behaviour(link).OwnerDrawsItems(link); }

bool KeepsNoStrings(const WndLink* link) { return link && Behaviour(*link).KeepsNoStrings(*link); }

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

bool IsOwnerDrawn(const WndLink& link) { return Behaviour(link).IsOwnerDrawn(link); }

std::unique_ptr<CWnd> NewControlObject(const CString& className) { return Behaviour(className).NewObject(); }

QWidget* NewControlWidget(const CString& className, DWORD style, DWORD exStyle, QWidget* parent)
{
    QWidget* widget = Behaviour(className).Create(style, exStyle, parent);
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
    Behaviour(link).ApplyStyle(link, oldStyle);
}

void SetWidgetText(WndLink& link, const CString& text)
{
    link.text = text;
    QWidget* w = link.widget;
    link.programmatic = true;
    if (w->isWindow()) w->setWindowTitle(Q(text));
    else Behaviour(link).SetText(link, Q(text));
    link.programmatic = false;
}

CString GetWidgetText(const WndLink& link)
{
    CString shown;
    if (Behaviour(link).GetText(link, shown)) return shown;
    if (link.widget->isWindow()) return C(link.widget->windowTitle());
    return link.text;
}

bool ClassMessage(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    return Behaviour(link).Message(link, message, wParam, lParam, result);
}

UINT FocusNotification(const WndLink& link, bool gained) { return Behaviour(link).FocusNotification(link, gained); }

void AssignLabelBuddies(QWidget* parent)
{
    std::vector<QWidget*> kids;
    for (QObject* o : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(o); w && LinkOf(w)) kids.push_back(w);
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        WndLink* l = LinkOf(kids[i]);
        for (size_t k = i + 1; k < kids.size(); ++k) {
            if (kids[k]->focusPolicy() == Qt::NoFocus) continue;
            if (BehaviourOf(*LinkOf(kids[k])).IsGroupBox(*LinkOf(kids[k]))) continue;
            BehaviourOf(*l).TakeBuddy(*l, kids[k]);
            break;
        }
    }
}

void SetControlGeometry(QWidget* widget, const QRect& rect)
{
    WndLink* link = LinkOf(widget);
    widget->setGeometry(link ? BehaviourOf(*link).PlacedRect(*link, rect) : rect);
}

} // namespace dv::detail
