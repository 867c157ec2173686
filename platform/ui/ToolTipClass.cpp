// The tool tip window class: a hidden window.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

namespace dv::detail {

namespace {

class ToolTipClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD, DWORD, QWidget* parent) const override
    {
        auto* w = new DvWidget<QWidget>(parent);
        w->hide();
        return w;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CToolTipCtrl>(); }
};

} // namespace

DV_REGISTER_WND_CLASS(TOOLTIPS_CLASS, ToolTipClass);

} // namespace dv::detail
