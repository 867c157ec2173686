// Scroll views: bars where the total size does not fit, the scroll range, and the scrolled
// origin that OnPrepareDC gives the drawing.
#include "platform/ui/AfxRes.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiServices.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QWidget>

namespace {

// Draws a 10 x 10 red square at document point (150, 100) on white.
class CMarkView : public CScrollView {
    DECLARE_DYNCREATE(CMarkView)
public:
    void OnDraw(CDC* dc) override
    {
        dc->FillSolidRect(0, 0, 400, 300, RGB(255, 255, 255));
        dc->FillSolidRect(150, 100, 10, 10, RGB(255, 0, 0));
    }
};
IMPLEMENT_DYNCREATE(CMarkView, CScrollView)

TEST(ScrollView, ScrolledOriginInOnPrepareDC)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    auto* view = new CMarkView; // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host, AFX_IDW_PANE_FIRST));

    // Everything fits: no bars, no scrolling.
    view->SetScrollSizes(MM_TEXT, CSize(100, 100));
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 150));
    view->ScrollToPosition(CPoint(30, 30));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));

    // 400 x 300 in 200 x 150: both bars, and the client area is what they leave.
    view->SetScrollSizes(MM_TEXT, CSize(400, 300));
    int barWidth = QScrollBar(Qt::Vertical).sizeHint().width();
    int barHeight = QScrollBar(Qt::Horizontal).sizeHint().height();
    view->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200 - barWidth, 150 - barHeight));
    // The square between the bars shows the bars' colour, not what the opaque view left there.
    const QImage shown = dv::QtWidget(view)->grab().toImage();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(shown.pixel(200 - barWidth / 2, 150 - barHeight / 2),
              qRgb(GetRValue(face), GetGValue(face), GetBValue(face)));
    int mapMode = 0;
    SIZE total{}, page{}, line{};
    view->GetDeviceScrollSizes(mapMode, total, page, line);
    EXPECT_EQ(mapMode, MM_TEXT);
    EXPECT_EQ(CSize(page), CSize(40, 30)) << "a tenth of the total";
    EXPECT_EQ(CSize(line), CSize(4, 3)) << "a tenth of the page";

    view->ScrollToPosition(CPoint(100, 50));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(100, 50));
    {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        EXPECT_EQ(dc.GetViewportOrg(), CPoint(-100, -50));
    }
    view->UpdateWindow();
    QImage picture = dv::RenderWindow(view);
    EXPECT_EQ(QColor(picture.pixel(55, 55)), QColor(255, 0, 0)) << "document (155, 105) shows at (55, 55)";
    EXPECT_EQ(QColor(picture.pixel(45, 55)), QColor(255, 255, 255));

    // Past the end: the position stops where the last part of the document shows.
    view->ScrollToPosition(CPoint(1000, 1000));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(400 - client.Width(), 300 - client.Height()));
    host.DestroyWindow();
}

} // namespace
