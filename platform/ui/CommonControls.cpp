#include "platform/ui/CommonControls.h"
#include "platform/ui/WndInternal.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <cstring>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

template <class T>
T* As(const CWnd* w)
{
    return qobject_cast<T*>(dv::detail::WidgetOf(w));
}

using dv::detail::Quietly;

} // namespace

// Scroll bar ------------------------------------------------------------------------------------
BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_SCROLLBAR, "", style, rect, parent, id);
}

int CScrollBar::GetScrollPos() const
{
    auto* s = As<QScrollBar>(this);
    return s ? s->value() : 0;
}

int CScrollBar::SetScrollPos(int pos, BOOL)
{
    auto* s = As<QScrollBar>(this);
    if (!s) return 0;
    int previous = s->value();
    Quietly(this, [&] { s->setValue(pos); });
    return previous;
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const
{
    auto* s = As<QScrollBar>(this);
    if (minPos) *minPos = s ? s->minimum() : 0;
    if (maxPos) *maxPos = s ? s->maximum() : 0;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL)
{
    if (auto* s = As<QScrollBar>(this)) Quietly(this, [&] { s->setRange(minPos, maxPos); });
}

// Progress bar ----------------------------------------------------------------------------------
BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(PROGRESS_CLASS, "", style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (auto* p = As<QProgressBar>(this)) {
        int v = p->value();
        p->setRange(lower, upper);
        p->setValue(std::clamp(v, std::min(lower, upper), std::max(lower, upper)));
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    auto* p = As<QProgressBar>(this);
    lower = p ? p->minimum() : 0;
    upper = p ? p->maximum() : 0;
}

int CProgressCtrl::GetPos() const
{
    auto* p = As<QProgressBar>(this);
    return p ? std::max(p->value(), p->minimum()) : 0;
}

int CProgressCtrl::SetPos(int pos)
{
    auto* p = As<QProgressBar>(this);
    if (!p) return 0;
    int previous = GetPos();
    p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
    return previous;
}

int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int CProgressCtrl::SetStep(int step)
{
    int previous = m_step;
    m_step = step;
    return previous;
}

int CProgressCtrl::StepIt()
{
    auto* p = As<QProgressBar>(this);
    if (!p) return 0;
    int previous = GetPos();
    int next = previous + m_step;
    if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
    if (next > p->maximum()) next = p->minimum();
    p->setValue(next);
    return previous;
}

// Trackbar --------------------------------------------------------------------------------------
BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(TRACKBAR_CLASS, "", style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL)
{
    if (auto* s = As<QSlider>(this)) {
        Quietly(this, [&] {
            s->setRange(minPos, maxPos);
            // Windows' default page is a fifth of the range.
            s->setPageStep(std::max(1, (maxPos - minPos) / 5));
        });
    }
}

void CSliderCtrl::SetRangeMin(int minPos, BOOL redraw) { SetRange(minPos, GetRangeMax(), redraw); }
void CSliderCtrl::SetRangeMax(int maxPos, BOOL redraw) { SetRange(GetRangeMin(), maxPos, redraw); }

void CSliderCtrl::GetRange(int& minPos, int& maxPos) const
{
    minPos = GetRangeMin();
    maxPos = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const
{
    auto* s = As<QSlider>(this);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    auto* s = As<QSlider>(this);
    return s ? s->maximum() : 0;
}

int CSliderCtrl::GetPos() const
{
    auto* s = As<QSlider>(this);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetPos(int pos)
{
    if (auto* s = As<QSlider>(this)) Quietly(this, [&] { s->setValue(pos); });
}

BOOL CSliderCtrl::SetTicFreq(int frequency)
{
    auto* s = As<QSlider>(this);
    if (!s) return FALSE;
    s->setTickInterval(std::max(1, frequency));
    return TRUE;
}

void CSliderCtrl::ClearTics(BOOL)
{
    if (auto* s = As<QSlider>(this)) s->setTickInterval(std::max(1, s->maximum() - s->minimum()));
}

BOOL CSliderCtrl::SetTic(int) { return As<QSlider>(this) != nullptr; }

int CSliderCtrl::SetLineSize(int size)
{
    auto* s = As<QSlider>(this);
    if (!s) return 0;
    int previous = s->singleStep();
    s->setSingleStep(size);
    return previous;
}

int CSliderCtrl::GetLineSize() const
{
    auto* s = As<QSlider>(this);
    return s ? s->singleStep() : 0;
}

int CSliderCtrl::SetPageSize(int size)
{
    auto* s = As<QSlider>(this);
    if (!s) return 0;
    int previous = s->pageStep();
    s->setPageStep(size);
    return previous;
}

int CSliderCtrl::GetPageSize() const
{
    auto* s = As<QSlider>(this);
    return s ? s->pageStep() : 0;
}

// Tab control -----------------------------------------------------------------------------------
BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_TABCONTROL, "", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCTSTR text)
{
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPTSTR>(text);
    return InsertItem(index, &item);
}

LONG CTabCtrl::InsertItem(int index, TCITEM* item)
{
    auto* t = As<QTabWidget>(this);
    if (!t || !item) return -1;
    if (index < 0 || index > t->count()) index = t->count();
    QString text = (item->mask & TCIF_TEXT) && item->pszText ? dv::detail::Q(item->pszText) : QString();
    int at = 0;
    Quietly(this, [&] {
        auto* page = new QWidget;
        page->setAutoFillBackground(false);
        at = t->insertTab(index, page, text);
    });
    // Parameters follow their tabs.
    std::map<int, LPARAM> moved;
    for (auto& [i, p] : m_params) moved[i >= at ? i + 1 : i] = p;
    m_params = moved;
    if (item->mask & TCIF_PARAM) m_params[at] = item->lParam;
    return at;
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const
{
    auto* t = As<QTabWidget>(this);
    if (!t || !item || index < 0 || index >= t->count()) return FALSE;
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        CString s = dv::detail::C(t->tabText(index));
        int n = std::min(s.GetLength(), item->cchTextMax - 1);
        std::memcpy(item->pszText, s.c_str(), static_cast<size_t>(n));
        item->pszText[n] = '\0';
    }
    if (item->mask & TCIF_PARAM) {
        auto it = m_params.find(index);
        item->lParam = it == m_params.end() ? 0 : it->second;
    }
    return TRUE;
}

BOOL CTabCtrl::SetItem(int index, TCITEM* item)
{
    auto* t = As<QTabWidget>(this);
    if (!t || !item || index < 0 || index >= t->count()) return FALSE;
    if ((item->mask & TCIF_TEXT) && item->pszText) t->setTabText(index, dv::detail::Q(item->pszText));
    if (item->mask & TCIF_PARAM) m_params[index] = item->lParam;
    return TRUE;
}

BOOL CTabCtrl::DeleteItem(int index)
{
    auto* t = As<QTabWidget>(this);
    if (!t || index < 0 || index >= t->count()) return FALSE;
    Quietly(this, [&] {
        QWidget* page = t->widget(index);
        t->removeTab(index);
        delete page;
    });
    std::map<int, LPARAM> moved;
    for (auto& [i, p] : m_params) {
        if (i != index) moved[i > index ? i - 1 : i] = p;
    }
    m_params = moved;
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    auto* t = As<QTabWidget>(this);
    if (!t) return FALSE;
    while (t->count() > 0) DeleteItem(t->count() - 1);
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    auto* t = As<QTabWidget>(this);
    return t ? t->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    auto* t = As<QTabWidget>(this);
    return t ? t->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    auto* t = As<QTabWidget>(this);
    if (!t || index < 0 || index >= t->count()) return -1;
    int previous = t->currentIndex();
    Quietly(this, [&] { t->setCurrentIndex(index); });
    return previous;
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const
{
    auto* t = As<QTabWidget>(this);
    if (!t || !rect || index < 0 || index >= t->count()) return FALSE;
    QRect r = t->tabBar()->tabRect(index);
    QPoint origin = t->tabBar()->mapTo(t, QPoint(0, 0));
    r.translate(origin);
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const
{
    auto* t = As<QTabWidget>(this);
    if (!t || !rect) return;
    int tabs = t->tabBar()->sizeHint().height();
    // The page area lies inside a two-pixel frame below (or above) the row of tabs.
    int top = t->tabPosition() == QTabWidget::South ? 2 : tabs + 2;
    int bottom = t->tabPosition() == QTabWidget::South ? tabs + 2 : 2;
    int sign = larger ? -1 : 1;
    rect->left += sign * 2;
    rect->right -= sign * 2;
    rect->top += sign * top;
    rect->bottom -= sign * bottom;
}

// Tooltips --------------------------------------------------------------------------------------
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!parent) return FALSE;
    return CWnd::CreateEx(0, TOOLTIPS_CLASS, "", WS_CHILD | style, CRect(0, 0, 0, 0), parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text, LPCRECT, UINT_PTR)
{
    if (!tool || !tool->m_hWnd) return FALSE;
    m_tools[tool->m_hWnd] = text ? text : "";
    Apply();
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* tool, UINT_PTR)
{
    if (!tool) return;
    if (QWidget* w = dv::detail::WidgetOf(tool)) w->setToolTip(QString());
    m_tools.erase(tool->m_hWnd);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR)
{
    if (!tool) return;
    auto it = m_tools.find(tool->m_hWnd);
    if (it == m_tools.end()) return;
    it->second = text ? text : "";
    Apply();
}

void CToolTipCtrl::GetText(CString& text, CWnd* tool, UINT_PTR) const
{
    auto it = tool ? m_tools.find(tool->m_hWnd) : m_tools.end();
    text = it == m_tools.end() ? CString() : it->second;
}

void CToolTipCtrl::Activate(BOOL activate)
{
    m_active = activate != FALSE;
    Apply();
}

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    int previous = m_maxWidth;
    m_maxWidth = width;
    return previous;
}

void CToolTipCtrl::Apply()
{
    for (auto& [hwnd, text] : m_tools) {
        CWnd* tool = CWnd::FromHandle(hwnd);
        if (QWidget* w = dv::detail::WidgetOf(tool)) w->setToolTip(m_active ? dv::detail::Q(text) : QString());
    }
}
