// The trackbar (slider) window class.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

#include <QSlider>

#include <algorithm>

namespace dv::detail {

namespace {

// Limits and page step change together, so a page size set earlier by TBM_SETPAGESIZE is replaced.
// A range of 0 to 100 gives a step of 20; 0 to 3 gives 3 / 5 = 0, which is raised to 1. setRange
// can pull the value inside the new limits, so it runs within Quietly like the other moves made by
// code.
void SetRange(WndLink& link, QSlider* s, int minPos, int maxPos)
{
    Quietly(&link, [&] {
        s->setRange(minPos, maxPos);
        // Windows' default page is a fifth of the range.
        s->setPageStep(std::max(1, (maxPos - minPos) / 5));
    });
}

class TrackbarClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        bool vertical = (style & TBS_VERT) != 0;
        auto* s = new DvWidget<QSlider>(vertical ? Qt::Vertical : Qt::Horizontal, parent);
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setPageStep(20);
        // A vertical trackbar has its minimum at the top, and its keys move the thumb the way
        // they point: Up and Page Up towards the top, that is towards the minimum.
        if (vertical) {
            s->setInvertedAppearance(true);
            s->setInvertedControls(true);
        }
        // The order decides when styles are combined: TBS_NOTICKS wins over TBS_BOTH, and TBS_BOTH
        // over TBS_TOP. For a vertical slider Qt reads above as left and below as right.
        if (style & TBS_NOTICKS) s->setTickPosition(QSlider::NoTicks);
        else if (style & TBS_BOTH) s->setTickPosition(QSlider::TicksBothSides);
        else if (style & TBS_TOP) s->setTickPosition(QSlider::TicksAbove);
        else s->setTickPosition(QSlider::TicksBelow);
        // An interval of 100 spans the initial range of 0 to 100, which leaves ticks at the two
        // ends.
        if (!(style & TBS_AUTOTICKS)) s->setTickInterval(100);
        ConnectSlider(s, vertical);
        return s;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CSliderCtrl>(); }

    bool AnnouncesPaint(const WndLink&) const override { return true; }

    // The trackbar's own messages; code moves the thumb without notifying the parent.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* s = qobject_cast<QSlider*>(link.widget);
        if (!s) return false;
        result = 0;
        const int value = static_cast<int>(lParam);
        switch (message) {
        case TBM_GETPOS: result = s->value(); return true;
        case TBM_SETPOS: Quietly(&link, [&] { s->setValue(value); }); return true;
        case TBM_GETRANGEMIN: result = s->minimum(); return true;
        case TBM_GETRANGEMAX: result = s->maximum(); return true;
        case TBM_SETRANGE:
            // The minimum is in the low word and the maximum in the high word. The casts to short
            // keep negative limits: a low word of 0xFFF6 becomes -10, not 65526.
            SetRange(link, s, static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
                     static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
            return true;
        // The other limit is passed on as it stands. If the new minimum lies above it, Qt makes
        // the minimum the sole legal value: 150 against a maximum of 100 gives 150 to 150.
        case TBM_SETRANGEMIN: SetRange(link, s, value, s->maximum()); return true;
        case TBM_SETRANGEMAX: SetRange(link, s, s->minimum(), value); return true;
        case TBM_SETTICFREQ: s->setTickInterval(std::max(1, static_cast<int>(wParam))); return true;
        case TBM_CLEARTICS:
            // The ticks at both ends stay.
            s->setTickInterval(std::max(1, s->maximum() - s->minimum()));
            return true;
        case TBM_SETTIC: result = TRUE; return true;
        case TBM_SETLINESIZE:
            // The old step is read before it is replaced, because the message answers the previous
            // size.
            result = s->singleStep();
            s->setSingleStep(value);
            return true;
        case TBM_GETLINESIZE: result = s->singleStep(); return true;
        case TBM_SETPAGESIZE:
            result = s->pageStep();
            s->setPageStep(value);
            return true;
        case TBM_GETPAGESIZE: result = s->pageStep(); return true;
        default: return false;
        }
    }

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
        // Acts as a user's drag, so unlike SetPosition it is not wrapped in Quietly and the
        // slider's signals go out. Qt holds the position within the range: asking for 120 on a
        // range of 0 to 100 leaves 100, and the answer is false.
        s->setSliderDown(true);
        s->setSliderPosition(position);
        s->setSliderDown(false);
        return s->value() == position;
    }
};

} // namespace

DV_REGISTER_WND_CLASS(TRACKBAR_CLASS, TrackbarClass);

} // namespace dv::detail
