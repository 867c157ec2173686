// The trackbar (slider) window class.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

#include <QSlider>

namespace dv::detail {

namespace {

class TrackbarClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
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
        return s;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CSliderCtrl>(); }

    bool AnnouncesPaint(const WndLink&) const override { return true; }

    bool GetPosition(const WndLink& link, int& position) const override
    {
        auto* s = qobject_cast<QSlider*>(link.widget);
        if (s) position = s->value();
        return s != nullptr;
    }

    bool SetPosition(WndLink& link, int position) const override
    {
        auto* s = qobject_cast<QSlider*>(link.widget);
        if (!s) return false;
        Quietly(&link, [&] { s->setValue(position); });
        return true;
    }

    bool DragTo(WndLink& link, int position) const override
    {
        auto* s = qobject_cast<QSlider*>(link.widget);
        if (!s) return false;
        s->setSliderDown(true);
        s->setSliderPosition(position);
        s->setSliderDown(false);
        return s->value() == position;
    }
};

} // namespace

DV_REGISTER_WND_CLASS(TRACKBAR_CLASS, TrackbarClass);

} // namespace dv::detail
