// Scroll views: the client area beside the scroll bars, the scroll position and the drawing origin.
#include "platform/ui/ScrollView.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"

#include <QPalette>
#include <QScrollBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

int CScrollView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    QWidget* outer = dv::QtWidget(this);
    // The client area is a widget beside the bars; painting and the mouse belong to it.
    auto* client = new QWidget(outer);
    // Qt does not clear the background of such a widget, so the view's painting has to cover the
    // whole client area.
    client->setAttribute(Qt::WA_OpaquePaintEvent);
    client->setMouseTracking(true);
    client->setGeometry(0, 0, outer->width(), outer->height());
    client->show();
    m_horizontal = new QScrollBar(Qt::Horizontal, outer);
    m_vertical = new QScrollBar(Qt::Vertical, outer);
    m_horizontal->hide();
    m_vertical->hide();
    // The square between the two bars: the view's own widget paints nothing there (it is opaque,
    // its client and bars cover the rest), so a widget of the bars' colour covers it.
    auto* corner = new QWidget(outer);
    // UpdateBars finds the corner by this name, so both must change together.
    corner->setObjectName(QStringLiteral("scrollCorner"));
    corner->setAutoFillBackground(true);
    QPalette palette = corner->palette();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    palette.setColor(QPalette::Window, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    corner->setPalette(palette);
    corner->hide();
    // Reports the moves made by the user and the wheel; UpdateBars and ScrollToPosition block the
    // bars' signals and call Scrolled themselves.
    QObject::connect(m_horizontal, &QScrollBar::valueChanged, m_horizontal, [this](int) { Scrolled(); });
    QObject::connect(m_vertical, &QScrollBar::valueChanged, m_vertical, [this](int) { Scrolled(); });
    dv::SetClientWidget(this, client);
    return 0;
}

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    m_nMapMode = mapMode;
    m_totalDev = CSize(std::max<LONG>(0, total.cx), std::max<LONG>(0, total.cy));
    m_pageDev = page;
    m_lineDev = line;
    // A zero page becomes a tenth of the total, and a zero line a tenth of that page, so pages
    // come first: a total of 1000 gives 100 and 10. UpdateBars raises a result of 0 to 1.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const
{
    mapMode = m_nMapMode;
    total = m_totalDev;
    page = m_pageDev;
    line = m_lineDev;
}

void CScrollView::UpdateBars()
{
    // Does nothing before OnCreate has made the bars. m_updating stops a nested run, should
    // resizing the widgets below lead back here through OnSize.
    if (!m_hWnd || !m_horizontal || m_updating) return;
    m_updating = true;
    QWidget* outer = dv::QtWidget(this);
    int width = outer->width(), height = outer->height();
    int barHeight = m_horizontal->sizeHint().height(), barWidth = m_vertical->sizeHint().width();
    // A bar takes room from the other direction, which may then need its bar too.
    bool horizontal = m_totalDev.cx > width;
    // With a width of 200, a height of 100, bars of 16 and a total of 195 by 120, the first test
    // asks for no horizontal bar, the vertical one is needed, and the 184 left then call for the
    // horizontal one too. Vertical needs no second look: horizontal can turn on in the last test
    // only when vertical is already on.
    bool vertical = m_totalDev.cy > height - (horizontal ? barHeight : 0);
    horizontal = m_totalDev.cx > width - (vertical ? barWidth : 0);
    int clientWidth = std::max(0, width - (vertical ? barWidth : 0));
    int clientHeight = std::max(0, height - (horizontal ? barHeight : 0));
    if (QWidget* client = dv::QtClientWidget(this)) client->setGeometry(0, 0, clientWidth, clientHeight);
    auto set = [](QScrollBar* bar, bool shown, int range, int page, int line) {
        // A new range can clamp the value and would report it while the other bar is still being
        // set; the single Scrolled at the end covers both.
        QSignalBlocker quiet(bar);
        bar->setRange(0, shown ? range : 0);
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(std::max(1, line));
        bar->setVisible(shown);
    };
    set(m_horizontal, horizontal, m_totalDev.cx - clientWidth, m_pageDev.cx, m_lineDev.cx);
    set(m_vertical, vertical, m_totalDev.cy - clientHeight, m_pageDev.cy, m_lineDev.cy);
    if (horizontal) m_horizontal->setGeometry(0, clientHeight, clientWidth, barHeight);
    if (vertical) m_vertical->setGeometry(clientWidth, 0, barWidth, clientHeight);
    if (auto* corner = outer->findChild<QWidget*>(QStringLiteral("scrollCorner"), Qt::FindDirectChildrenOnly)) {
        corner->setGeometry(clientWidth, clientHeight, barWidth, barHeight);
        corner->setVisible(horizontal && vertical);
    }
    m_updating = false;
    Scrolled();
}

void CScrollView::Scrolled()
{
    CPoint position(m_horizontal && m_horizontal->isVisible() ? m_horizontal->value() : 0,
                    m_vertical && m_vertical->isVisible() ? m_vertical->value() : 0);
    if (position == m_position) return;
    m_position = position;
    Invalidate(FALSE);
}

void CScrollView::ScrollToPosition(POINT point)
{
    if (!m_horizontal) return;
    {
        // Quiet bars make a move in both directions one repaint. setValue clamps to the range, so
        // a point outside it ends at the nearest limit.
        QSignalBlocker quietH(m_horizontal), quietV(m_vertical);
        m_horizontal->setValue(point.x);
        m_vertical->setValue(point.y);
    }
    Scrolled();
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

// Answers FALSE when no vertical bar is showing. A positive delta moves up: 120 with a single step
// of 10 lowers the value by 30. The bar's signal is not blocked here, so Scrolled follows from it.
BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    if (!m_vertical || !m_vertical->isVisible()) return FALSE;
    // One notch scrolls three lines.
    m_vertical->setValue(m_vertical->value() - delta / 120 * 3 * m_vertical->singleStep());
    return TRUE;
}

// Sets the origin so that drawing can use document coordinates: at position 0, 30 the origin is 0,
// -30 and the document's row 30 lands on the client's top row.
void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    CView::OnPrepareDC(dc, info);
    if (!dc) return;
    dc->SetMapMode(MM_TEXT);
    // On a page the document starts at the top-left corner; on the screen it is scrolled.
    if (!dc->IsPrinting()) dc->SetViewportOrg(-m_position.x, -m_position.y);
}
