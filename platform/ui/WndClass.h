#pragma once
// The window classes: a class name maps to the factory of its Qt widget and the behaviour of
// its windows (style, text, class messages, focus notifications). Each predefined control kind
// registers itself from its own file; a program registers its own kinds the same way, and
// RegisterClass/AfxRegisterWndClass put application window classes (styles, icon, background)
// into the same table.
#include "platform/ui/WndInternal.h"

#include <memory>

class QAbstractSlider;

namespace dv::detail {

class WndClassBehaviour {
public:
    virtual ~WndClassBehaviour() = default;
    // The Qt widget of a new window of the class with its style; no C++ object is bound yet.
    virtual QWidget* Create(DWORD style, DWORD exStyle, QWidget* parent) const = 0;
    // The layer's own object for a window of the class that the program made no object for
    // (a control from a dialog template).
    virtual std::unique_ptr<CWnd> NewObject() const { return std::make_unique<CWnd>(); }
    // Applies the kind's part of a style change (visibility and enabling are done already).
    virtual void ApplyStyle(WndLink& /*link*/, DWORD /*oldStyle*/) const {}
    // Shows the window text; the text is kept in the link already.
    virtual void SetText(WndLink& /*link*/, const QString& /*text*/) const {}
    // The window text as the control shows it; false: the text last set.
    virtual bool GetText(const WndLink& /*link*/, CString& /*text*/) const { return false; }
    // The class's own messages (BM_CLICK ...): true when handled, with the answer in result.
    virtual bool Message(WndLink& /*link*/, UINT /*message*/, WPARAM, LPARAM, LRESULT& /*result*/) const
    {
        return false;
    }
    // The notification code sent to the parent when the control gains or loses the focus, 0 for none.
    virtual UINT FocusNotification(const WndLink& /*link*/, bool /*gained*/) const { return 0; }
    // Controls that draw themselves through WM_DRAWITEM as a whole (buttons, statics) ...
    virtual bool IsOwnerDrawn(const WndLink& /*link*/) const { return false; }
    // ... or item by item (lists, combo boxes), and whether such a list keeps no item strings.
    virtual bool OwnerDrawsItems(const WndLink& /*link*/) const { return false; }
    virtual bool KeepsNoStrings(const WndLink& /*link*/) const { return false; }
    // The data of the item at row of such a list for its owner-drawing records, 0 for no item.
    virtual ULONG_PTR ItemData(const WndLink& /*link*/, int /*row*/) const { return 0; }
    // How the owner-drawing record names the kind (ODT_BUTTON ...) and the state bits the kind
    // adds to it (pressed, checked, ODS_DEFAULT: the button Enter clicks at the moment).
    virtual UINT OwnerDrawType(const WndLink& /*link*/) const { return ODT_STATIC; }
    virtual UINT OwnerDrawState(const WndLink& /*link*/) const { return 0; }

    // The colours a parent gives the control: which WM_CTLCOLOR message asks for them, whether
    // the background is that of a text area (edits, lists) and whether the control fills its
    // background with it (a push button keeps its face).
    struct CtlColorUse {
        UINT message = WM_CTLCOLORSTATIC;
        bool textArea = false;
        bool fills = true;
    };
    virtual CtlColorUse CtlColor(const WndLink& /*link*/) const { return {}; }
    // A frame with a title that the layer paints itself (the group box).
    virtual bool IsGroupBox(const WndLink& /*link*/) const { return false; }
    // Trackbars announce each repaint to their parent with NM_CUSTOMDRAW.
    virtual bool AnnouncesPaint(const WndLink& /*link*/) const { return false; }
    // The notification a click (or double click) on the control sends its parent, 0 for none.
    virtual UINT ClickNotification(const WndLink& /*link*/, bool /*doubleClick*/) const { return 0; }
    // A label whose "&" mnemonic passes the focus on takes the next focusable control as its
    // buddy; false when the window is no such label.
    virtual bool TakeBuddy(WndLink& /*link*/, QWidget* /*buddy*/) const { return false; }
    // The rectangle the control takes when placed in rect (a combo box keeps its closed height).
    virtual QRect PlacedRect(const WndLink& /*link*/, const QRect& rect) const { return rect; }
    // Selects the whole text (an edit gaining the focus from the dialog or after a refused value).
    virtual void SelectAllText(WndLink& /*link*/) const {}
    // The slider position as code reads and sets it (no notification); false: the kind has none.
    virtual bool GetPosition(const WndLink& /*link*/, int& /*position*/) const { return false; }
    virtual bool SetPosition(WndLink& /*link*/, int /*position*/) const { return false; }

    // What a person does to a control, for the test driver: each goes through the widget, so the
    // parent gets the notifications it gets on screen. False when the kind does not take it.
    // Types text over the control's text.
    virtual bool TypeText(WndLink& /*link*/, const QString& /*text*/) const { return false; }
    // Clicks the control once.
    virtual bool Click(WndLink& /*link*/) const { return false; }
    // Picks the item (list entry, combo item, tab) at index.
    virtual bool ChooseItem(WndLink& /*link*/, int /*index*/) const { return false; }
    // The index of the item that shows exactly text, -1 when none.
    virtual int ItemIndex(const WndLink& /*link*/, const QString& /*text*/) const { return -1; }
    // Drags the thumb to position.
    virtual bool DragTo(WndLink& /*link*/, int /*position*/) const { return false; }
};

// One entry of the table: a control kind has a behaviour; an application window class has
// none and carries its class style, icon and background brush.
struct WndClassEntry {
    CString name;
    std::shared_ptr<const WndClassBehaviour> behaviour;
    UINT classStyle = 0;
    HICON icon = nullptr;
    std::shared_ptr<GdiData> background;
};

// Registers a class; names compare without regard to case. False when the name is empty or
// taken (the first registration stays).
bool RegisterWndClass(WndClassEntry entry);
// The class of that name, or null.
const WndClassEntry* FindWndClass(const CString& name);
// The behaviour of a control class, or null for application classes and unknown names.
const WndClassBehaviour* BehaviourOf(const CString& className);
// The behaviour of a window's class; a window of an application class or an unknown name gets
// one that does nothing of its own.
const WndClassBehaviour& BehaviourOf(const WndLink& link);

// Registers a control kind at load time from the file that defines it.
template <class Behaviour>
struct WndClassRegistrar {
    explicit WndClassRegistrar(const char* name)
    {
        WndClassEntry e;
        e.name = name;
        e.behaviour = std::make_shared<Behaviour>();
        RegisterWndClass(std::move(e));
    }
};

// Helpers the kinds share: a slider or scroll bar sends WM_HSCROLL/WM_VSCROLL to its parent,
// and a label's text without its "&" mnemonic marks.
void ConnectSlider(QAbstractSlider* slider, bool vertical);
QString StripMnemonics(const QString& s);

} // namespace dv::detail

#define DV_REGISTER_WND_CLASS_CAT2(a, b) a##b
#define DV_REGISTER_WND_CLASS_CAT(a, b) DV_REGISTER_WND_CLASS_CAT2(a, b)
// DV_REGISTER_WND_CLASS("Button", ButtonClass) in the file of the kind.
#define DV_REGISTER_WND_CLASS(name, Behaviour)                                                                      \
    static const ::dv::detail::WndClassRegistrar<Behaviour> DV_REGISTER_WND_CLASS_CAT(dvWndClass_, __LINE__)(name)
