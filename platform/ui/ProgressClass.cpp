// The progress bar window class.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

#include <QProgressBar>
#include <QVariant>

#include <algorithm>

namespace dv::detail {

namespace {

// Translates PBM_ messages into calls on a QProgressBar. The object has no fields: range, position
// and step live in the widget, so the const methods can serve different bars. Message returns
// false for a message it does not handle or a widget that is not a progress bar.
class ProgressClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        auto* p = new DvWidget<QProgressBar>(parent);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        if (style & PBS_VERTICAL) p->setOrientation(Qt::Vertical);
        return p;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CProgressCtrl>(); }

    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* p = qobject_cast<QProgressBar*>(link.widget);
        if (!p) return false;
        switch (message) {
        case PBM_GETPOS: result = Position(p); return true;
        case PBM_SETPOS: result = SetPosition(p, static_cast<int>(wParam)); return true;
        // The cast to int makes the delta signed, so a negative one moves the bar back;
        // SetPosition stops it at the ends.
        case PBM_DELTAPOS: result = SetPosition(p, Position(p) + static_cast<int>(wParam)); return true;
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            // Answers the previous range, MAKELONG(lower, upper).
            result = MAKELONG(static_cast<DWORD>(p->minimum()), static_cast<DWORD>(p->maximum()));
            // PBM_SETRANGE packs both limits into lParam as signed 16-bit words (0xFFF6 is -10),
            // while PBM_SETRANGE32 passes them separately as full integers.
            int lower = message == PBM_SETRANGE ? static_cast<short>(LOWORD(static_cast<DWORD>(lParam))) : static_cast<int>(wParam);
            int upper = message == PBM_SETRANGE ? static_cast<short>(HIWORD(static_cast<DWORD>(lParam))) : static_cast<int>(lParam);
            // Read before setRange, which resets a value outside the new range. A bar at 80 given
            // the range 0 to 50 therefore ends at 50. Ordering the limits keeps std::clamp valid
            // when lower exceeds upper.
            int v = p->value();
            p->setRange(lower, upper);
            p->setValue(std::clamp(v, std::min(lower, upper), std::max(lower, upper)));
            return true;
        }
        case PBM_GETRANGE:
            if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
                range->iLow = p->minimum();
                range->iHigh = p->maximum();
            }
            result = wParam ? p->minimum() : p->maximum();
            return true;
        case PBM_SETSTEP:
            result = Step(p);
            p->setProperty(kStep, static_cast<int>(wParam));
            return true;
        case PBM_STEPIT: {
            // Past the upper end the bar starts again from the lower end.
            int previous = Position(p);
            int next = previous + Step(p);
            // The overshoot carries over: in 0 to 100, position 90 with step 30 reaches 120 and
            // becomes 20. If the remainder is still past the end, as with step 250, the next line
            // falls back to the lower end. Exactly 100 is kept.
            if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
            if (next > p->maximum()) next = p->minimum();
            p->setValue(next);
            result = previous;
            return true;
        }
        default: return false;
        }
    }

private:
    // The bar keeps its step (10 until PBM_SETSTEP) in a property of its widget.
    static constexpr const char* kStep = "dvProgressStep";
    static int Step(const QProgressBar* p)
    {
        QVariant v = p->property(kStep);
        // Validity is tested rather than the value, so a step explicitly set to 0 stays 0.
        return v.isValid() ? v.toInt() : 10;
    }
    // A bar that was never set shows its lower end.
    static int Position(const QProgressBar* p) { return std::max(p->value(), p->minimum()); }
    static int SetPosition(QProgressBar* p, int pos)
    {
        int previous = Position(p);
        // QProgressBar ignores a value outside its range, so the position is clamped first: 130 in
        // 0 to 100 fills the bar instead of leaving it unchanged.
        p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
        return previous;
    }
};

} // namespace

DV_REGISTER_WND_CLASS(PROGRESS_CLASS, ProgressClass);

} // namespace dv::detail
