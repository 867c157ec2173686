// The progress bar window class.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

#include <QProgressBar>

namespace dv::detail {

namespace {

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
};

} // namespace

DV_REGISTER_WND_CLASS(PROGRESS_CLASS, ProgressClass);

} // namespace dv::detail
