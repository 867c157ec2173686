// A window whose client area is a widget inset in its outer widget, as a frame with a bar above
// its client area or an MDI child around its inner widget.
#include "platform/ui/Edit.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/Wnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Records the last click and size handed to its handlers and fills its client area with one
// colour, so the test can compare each message with the inner widget's geometry.
class CInsetWindow : public CWnd {
public:
    // Starts at a point outside the client area, so a press that reaches no handler cannot pass
    // for the click at (5, 7).
    CPoint lastClick{-1, -1};
    CSize lastSize;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 160, 0));
    }
    afx_msg void OnLButtonDown(UINT, CPoint point) { lastClick = point; }
    afx_msg void OnSize(UINT, int cx, int cy) { lastSize = CSize(cx, cy); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInsetWindow, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(ClientArea, AnInsetClientWidgetOwnsClientGeometryMouseAndChildren)
{
    CInsetWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    QWidget* outer = dv::QtWidget(&wnd);
    auto* inner = new QWidget(outer); // a 30-pixel bar above, 10 pixels of border at the left
    inner->setGeometry(10, 30, 200, 120);
    inner->show();
    dv::SetClientWidget(&wnd, inner);
    EXPECT_EQ(dv::QtClientWidget(&wnd), inner);

    CRect client, window;
    wnd.GetClientRect(&client);
    wnd.GetWindowRect(&window);
    EXPECT_EQ(client, CRect(0, 0, 200, 120));
    EXPECT_GE(window.Width(), 300) << "the window rectangle is the outer widget's, frame included";
    EXPECT_GE(window.Height(), 200);
    CPoint origin(0, 0);
    wnd.ClientToScreen(&origin);
    QPoint innerOrigin = inner->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(origin, CPoint(innerOrigin.x(), innerOrigin.y()));
    QPoint outerOrigin = outer->mapToGlobal(QPoint(0, 0));
    // Subtracting the two screen origins leaves just the inset, wherever the window system put the
    // window.
    EXPECT_EQ(origin - CPoint(outerOrigin.x(), outerOrigin.y()), CPoint(10, 30));

    // The press goes straight to the inner widget with a local position. Measured from the outer
    // widget the same spot is (15, 37), so a wrong origin would show.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 7), QPointF(inner->mapToGlobal(QPoint(5, 7))), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(inner, &press);
    EXPECT_EQ(wnd.lastClick, CPoint(5, 7)) << "mouse coordinates are relative to the client area";

    CEdit child;
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &wnd, 1040));
    EXPECT_EQ(child.GetParent(), &wnd);
    EXPECT_EQ(dv::QtWidget(&child)->mapTo(outer, QPoint(0, 0)), QPoint(10, 30)) << "a child sits in the client area";

    // The outer widget is resized last: a size message taken from it would leave 290 by 190 in
    // lastSize.
    inner->resize(180, 100);
    outer->resize(290, 190);
    EXPECT_EQ(wnd.lastSize, CSize(180, 100)) << "WM_SIZE reports the client area";

    // The picture is probed in outer coordinates. The inner widget now covers x 10 to 189 and y 30
    // to 129, so (100, 90) lies inside it and (100, 10) in the bar.
    QImage picture = dv::RenderWindow(&wnd);
    EXPECT_EQ(QColor(picture.pixel(100, 90)), QColor(0, 160, 0)) << "WM_PAINT paints the client area";
    EXPECT_NE(QColor(picture.pixel(100, 10)), QColor(0, 160, 0)) << "and nothing of the bar above it";
    wnd.DestroyWindow();
}

} // namespace
