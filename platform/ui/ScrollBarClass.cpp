// The "ScrollBar" window class.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

#include <QScrollBar>

namespace dv::detail {

namespace {

class ScrollBarClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        bool vertical = (style & SBS_VERT) != 0;
        auto* sb = new DvWidget<QScrollBar>(vertical ? Qt::Vertical : Qt::Horizontal, parent);
        sb->setRange(0, 100);
        ConnectSlider(sb, vertical);
        return sb;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CScrollBar>(); }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_SCROLLBAR, ScrollBarClass);

} // namespace dv::detail
