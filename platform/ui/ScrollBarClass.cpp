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

    // The bar's own messages; code moves the bar without WM_HSCROLL/WM_VSCROLL to the parent.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* s = qobject_cast<QScrollBar*>(link.widget);
        if (!s) return false;
        result = 0;
        switch (message) {
        case SBM_GETPOS: result = s->value(); return true;
        case SBM_SETPOS: // wParam: position; answers the previous one
            result = s->value();
            Quietly(&link, [&] { s->setValue(static_cast<int>(wParam)); });
            return true;
        case SBM_SETRANGE: // wParam: minimum, lParam: maximum
        case SBM_SETRANGEREDRAW:
            Quietly(&link, [&] { s->setRange(static_cast<int>(wParam), static_cast<int>(lParam)); });
            result = s->value();
            return true;
        case SBM_GETRANGE: // wParam, lParam: where the minimum and the maximum go
            if (wParam) *reinterpret_cast<int*>(wParam) = s->minimum();
            if (lParam) *reinterpret_cast<int*>(lParam) = s->maximum();
            return true;
        default: return false;
        }
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_SCROLLBAR, ScrollBarClass);

} // namespace dv::detail
