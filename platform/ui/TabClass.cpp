// The tab control window class.
#include "platform/ui/CommonControls.h"
#include "platform/ui/WndClass.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace dv::detail {

namespace {

// The application's style with the space around each tab's text set by the owner of the control.
class PaddedTabStyle : public QProxyStyle {
public:
    PaddedTabStyle(int cx, int cy) : QProxyStyle(QApplication::style()->name()), m_cx(cx), m_cy(cy) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace) return 2 * m_cx;
        if (metric == PM_TabBarTabVSpace) return 2 * m_cy;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_cx, m_cy;
};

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

    // The tab control's own messages; each tab keeps its TCIF_PARAM value as its tab data, so it
    // follows the tab when tabs before it come and go.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* t = qobject_cast<QTabWidget*>(link.widget);
        if (!t) return false;
        const int index = static_cast<int>(wParam);
        const bool validIndex = index >= 0 && index < t->count();
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        result = 0;
        switch (message) {
        case TCM_GETITEMCOUNT: result = t->count(); return true;
        case TCM_GETCURSEL: result = t->currentIndex(); return true;
        case TCM_SETCURSEL:
            if (!validIndex) {
                result = -1;
                return true;
            }
            result = t->currentIndex();
            Quietly(&link, [&] { t->setCurrentIndex(index); });
            return true;
        case TCM_INSERTITEM: {
            if (!item) {
                result = -1;
                return true;
            }
            int at = std::clamp(index, 0, static_cast<int>(t->count()));
            if (index < 0) at = t->count();
            QString text = (item->mask & TCIF_TEXT) && item->pszText ? Q(item->pszText) : QString();
            Quietly(&link, [&] {
                auto* page = new QWidget;
                page->setAutoFillBackground(false);
                at = t->insertTab(at, page, text);
            });
            if (item->mask & TCIF_PARAM) t->tabBar()->setTabData(at, QVariant::fromValue<qlonglong>(item->lParam));
            result = at;
            return true;
        }
        case TCM_GETITEM:
            if (!item || !validIndex) {
                result = FALSE;
                return true;
            }
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                CString s = C(t->tabText(index));
                int n = std::min(s.GetLength(), item->cchTextMax - 1);
                std::memcpy(item->pszText, s.c_str(), static_cast<size_t>(n));
                item->pszText[n] = '\0';
            }
            if (item->mask & TCIF_PARAM) item->lParam = static_cast<LPARAM>(t->tabBar()->tabData(index).toLongLong());
            result = TRUE;
            return true;
        case TCM_SETITEM:
            if (!item || !validIndex) {
                result = FALSE;
                return true;
            }
            if ((item->mask & TCIF_TEXT) && item->pszText) t->setTabText(index, Q(item->pszText));
            if (item->mask & TCIF_PARAM) t->tabBar()->setTabData(index, QVariant::fromValue<qlonglong>(item->lParam));
            result = TRUE;
            return true;
        case TCM_DELETEITEM:
            if (!validIndex) {
                result = FALSE;
                return true;
            }
            Quietly(&link, [&] {
                QWidget* page = t->widget(index);
                t->removeTab(index);
                delete page;
            });
            result = TRUE;
            return true;
        case TCM_DELETEALLITEMS:
            Quietly(&link, [&] {
                while (t->count() > 0) {
                    QWidget* page = t->widget(t->count() - 1);
                    t->removeTab(t->count() - 1);
                    delete page;
                }
            });
            result = TRUE;
            return true;
        case TCM_GETITEMRECT: {
            auto* rect = reinterpret_cast<LPRECT>(lParam);
            if (!rect || !validIndex) {
                result = FALSE;
                return true;
            }
            QRect r = t->tabBar()->tabRect(index);
            r.translate(t->tabBar()->mapTo(t, QPoint(0, 0)));
            *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
            result = TRUE;
            return true;
        }
        case TCM_SETPADDING: {
            // Narrow tabs for narrow windows: the style's own margins leave room for fewer tabs
            // than the classic control shows in the same width.
            auto* style = new PaddedTabStyle(LOWORD(lParam), HIWORD(lParam));
            style->setParent(t->tabBar()); // goes with the tab bar
            t->tabBar()->setStyle(style);
            t->tabBar()->adjustSize();
            return true;
        }
        case TCM_ADJUSTRECT: {
            auto* rect = reinterpret_cast<LPRECT>(lParam);
            if (!rect) return true;
            int tabs = t->tabBar()->sizeHint().height();
            // The page area lies inside a two-pixel frame below (or above) the row of tabs.
            int top = t->tabPosition() == QTabWidget::South ? 2 : tabs + 2;
            int bottom = t->tabPosition() == QTabWidget::South ? tabs + 2 : 2;
            int sign = wParam ? -1 : 1;
            rect->left += sign * 2;
            rect->right -= sign * 2;
            rect->top += sign * top;
            rect->bottom -= sign * bottom;
            return true;
        }
        default: return false;
        }
    }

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
