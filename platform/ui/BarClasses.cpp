// The window classes of the bars: "ToolbarWindow32" and "msctls_statusbar32". Their windows
// paint themselves through WM_PAINT; the widget adds what Windows tells a bar about the pointer
// leaving it (WM_MOUSELEAVE), which hot buttons and fly-by prompts need.
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WndClass.h"

namespace dv::detail {

namespace {

class BarWidget : public DvWidget<QWidget> {
public:
    using DvWidget<QWidget>::DvWidget;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Leave) {
            if (CWnd* wnd = WndOf(this)) wnd->SendMessage(WM_MOUSELEAVE, 0, 0);
        }
        return DvWidget<QWidget>::event(e);
    }
};

QWidget* NewBarWidget(QWidget* parent)
{
    auto* w = new BarWidget(parent);
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    w->setFocusPolicy(Qt::NoFocus);
    w->setMouseTracking(true);
    // A bar's tips show under the pointer whether or not its window is the active one (the person
    // may be working in a tool window beside it).
    w->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
    return w;
}

class ToolBarClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD, DWORD, QWidget* parent) const override { return NewBarWidget(parent); }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CToolBar>(); }
};

class StatusBarClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD, DWORD, QWidget* parent) const override { return NewBarWidget(parent); }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CStatusBar>(); }
};

} // namespace

DV_REGISTER_WND_CLASS(TOOLBARCLASSNAME, ToolBarClass);
DV_REGISTER_WND_CLASS(STATUSCLASSNAME, StatusBarClass);

} // namespace dv::detail
