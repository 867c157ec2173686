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
