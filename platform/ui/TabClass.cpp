// The tab control window class.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

namespace dv::detail {

namespace {

class TabClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        auto* t = new DvWidget<QTabWidget>(parent);
        if (style & TCS_BOTTOM) t->setTabPosition(QTabWidget::South);
        t->setFocusPolicy(Qt::TabFocus);
        QObject::connect(t->tabBar(), &QTabBar::tabBarClicked, t, [t](int index) {
            WndLink* l = LinkOf(t);
            if (!l || index < 0 || index == t->currentIndex()) return;
            NMHDR h;
            h.code = TCN_SELCHANGING;
            // A nonzero answer keeps the current tab. The tab bar moves to the clicked tab right
            // after this signal, so the refusal is remembered and undone when the change arrives.
            if (NotifyParent(t, h)) t->setProperty("dvKeepTab", t->currentIndex());
        });
        QObject::connect(t, &QTabWidget::currentChanged, t, [t](int) {
            WndLink* l = LinkOf(t);
            if (!l || l->programmatic) return;
            QVariant keep = t->property("dvKeepTab");
            if (keep.isValid()) {
                t->setProperty("dvKeepTab", QVariant());
                l->programmatic = true;
                t->setCurrentIndex(keep.toInt());
                l->programmatic = false;
                return;
            }
            NMHDR h;
            h.code = TCN_SELCHANGE;
            NotifyParent(t, h);
        });
        return t;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CTabCtrl>(); }

    // A click on a tab: the parent may refuse the change (TCN_SELCHANGING) before it happens.
    bool ChooseItem(WndLink& link, int index) const override
    {
        auto* t = qobject_cast<QTabWidget*>(link.widget);
        if (!t || index < 0 || index >= t->count()) return false;
        emit t->tabBar()->tabBarClicked(index);
        t->setCurrentIndex(index);
        return t->currentIndex() == index;
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_TABCONTROL, TabClass);

} // namespace dv::detail
