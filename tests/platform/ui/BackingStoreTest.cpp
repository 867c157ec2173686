// A window keeps its picture: client contexts draw into it, and only invalidation runs WM_PAINT.
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndInternal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

namespace {

constexpr COLORREF kFace = RGB(200, 220, 240);

// A pane that paints a face with a frame and, like a graph pane, follows the mouse with an
// inverted read-out cross drawn through a client context.
class CCrossPane : public CWnd {
public:
    int paints = 0;
    CRect lastPaintArea;
    CPoint cross{-1, -1};

    void DrawCross(CPoint at)
    {
        CClientDC dc(this);
        CRect r;
        GetClientRect(&r);
        int old = dc.SetROP2(R2_NOT);
        dc.MoveTo(at.x, 0);
        dc.LineTo(at.x, r.bottom);
        dc.MoveTo(0, at.y);
        dc.LineTo(r.right, at.y);
        dc.SetROP2(old);
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        lastPaintArea = dc.m_ps.rcPaint;
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kFace);
        dc.MoveTo(10, 10);
        dc.LineTo(r.right - 10, r.bottom - 10);
    }
    afx_msg void OnMouseMove(UINT, CPoint point)
    {
        if (cross.x >= 0) DrawCross(cross); // the second inversion takes the old cross away
        DrawCross(point);
        cross = point;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCrossPane, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void MoveMouse(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(BackingStore, ReadOutCrossesThroughAClientContextCostNoRepaintAndLeaveNoTrace)
{
    CCrossPane pane;
    ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    const QImage before = dv::RenderWindow(&pane);
    ASSERT_EQ(QColor(before.pixel(150, 50)), QColor(200, 220, 240));
    const int paints = pane.paints;
    ASSERT_GT(paints, 0);

    QWidget* w = dv::QtWidget(&pane);
    for (int i = 0; i < 100; ++i) {
        MoveMouse(w, QPoint(20 + i * 2, 30 + i));
        dv::test::ProcessEvents();
    }
    EXPECT_EQ(pane.paints, paints) << "a cross drawn through a client context runs no WM_PAINT";
    const QImage shown = dv::RenderWindow(&pane);
    EXPECT_EQ(pane.paints, paints) << "showing the window only copies its picture";
    // The last cross (218, 129) shows inverted on the face: 255 - (200, 220, 240).
    EXPECT_EQ(QColor(shown.pixel(218, 60)), QColor(55, 35, 15));
    EXPECT_EQ(QColor(shown.pixel(100, 129)), QColor(55, 35, 15));
    EXPECT_EQ(QColor(shown.pixel(216, 60)), QColor(200, 220, 240)) << "the previous cross is gone";

    pane.DrawCross(pane.cross);
    EXPECT_EQ(dv::RenderWindow(&pane), before) << "a cross drawn twice leaves the picture as it was";
    pane.DestroyWindow();
}

TEST(BackingStore, InvalidatingPartOfTheWindowRepaintsOnlyThatPart)
{
    CCrossPane pane;
    ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    dv::RenderWindow(&pane);
    pane.DrawCross(CPoint(30, 100));
    const int paints = pane.paints;

    CRect part(0, 0, 50, 40);
    pane.InvalidateRect(&part);
    pane.UpdateWindow();
    EXPECT_EQ(pane.paints, paints + 1);
    EXPECT_EQ(pane.lastPaintArea, part);
    QImage shown = dv::RenderWindow(&pane);
    EXPECT_EQ(QColor(shown.pixel(30, 20)), QColor(200, 220, 240)) << "the cross was painted over inside the part";
    EXPECT_EQ(QColor(shown.pixel(30, 60)), QColor(55, 35, 15)) << "and stays outside it";

    pane.Invalidate();
    pane.UpdateWindow();
    EXPECT_EQ(pane.lastPaintArea, CRect(0, 0, 300, 200));
    EXPECT_EQ(QColor(dv::RenderWindow(&pane).pixel(30, 60)), QColor(200, 220, 240));
    pane.DestroyWindow();
}

// A double-buffered pane: each paint draws into a bitmap of its client size, which it keeps, and
// copies the bitmap whole onto the window.
class CBufferedPane : public CWnd {
public:
    CBitmap bitmap;
    CSize bitmapSize;
    COLORREF face = RGB(10, 120, 200);
    bool blits = true; // false: the paint only draws a corner of the face, straight on the window

    COLORREF BitmapPixel(int x, int y)
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* old = memory.SelectObject(&bitmap);
        const COLORREF c = memory.GetPixel(x, y);
        memory.SelectObject(old);
        return c;
    }
    void PaintBitmap(COLORREF colour)
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* old = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, bitmapSize.cx, bitmapSize.cy, colour);
        memory.SelectObject(old);
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        if (!blits) {
            dc.FillSolidRect(0, 0, 30, 30, face);
            return;
        }
        CRect client;
        GetClientRect(&client);
        if (bitmapSize != client.Size()) {
            bitmap.DeleteObject();
            bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
            bitmapSize = client.Size();
        }
        PaintBitmap(face);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&bitmap);
        dc.BitBlt(0, 0, bitmapSize.cx, bitmapSize.cy, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBufferedPane, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(BackingStore, AWindowAndTheBitmapCopiedWholeOntoItKeepTheirOwnPictures)
{
    CBufferedPane pane;
    ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    EXPECT_EQ(QColor(dv::RenderWindow(&pane).pixel(150, 100)), QColor(10, 120, 200));

    // Drawing on the bitmap after the paint leaves the window's picture alone...
    pane.PaintBitmap(RGB(250, 0, 0));
    EXPECT_EQ(QColor(dv::RenderWindow(&pane).pixel(150, 100)), QColor(10, 120, 200));
    // ...and drawing on the window leaves the bitmap alone.
    {
        CClientDC dc(&pane);
        dc.FillSolidRect(0, 0, 300, 200, RGB(0, 250, 0));
    }
    EXPECT_EQ(QColor(dv::RenderWindow(&pane).pixel(150, 100)), QColor(0, 250, 0));
    EXPECT_EQ(pane.BitmapPixel(150, 100), RGB(250, 0, 0));

    // A repaint shows the bitmap's new picture, over and over.
    for (COLORREF face : {RGB(1, 2, 3), RGB(40, 50, 60)}) {
        pane.face = face;
        pane.Invalidate();
        pane.UpdateWindow();
        EXPECT_EQ(QColor(dv::RenderWindow(&pane).pixel(299, 199)), QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
        CRect part(0, 0, 50, 40);
        pane.PaintBitmap(RGB(250, 0, 0));
        pane.InvalidateRect(&part);
        pane.UpdateWindow();
        const QImage shown = dv::RenderWindow(&pane);
        EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(GetRValue(face), GetGValue(face), GetBValue(face)))
            << "a part repainted from the bitmap";
        EXPECT_EQ(QColor(shown.pixel(150, 100)), QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    }
    pane.DestroyWindow();
}

TEST(BackingStore, AWindowThatStopsCopyingABitmapOntoItselfStartsFromWhiteAgain)
{
    // Two windows, one after the other, so that a picture the first drew on cannot show through
    // the second; each goes back and forth between two sizes.
    for (COLORREF face : {RGB(10, 120, 200), RGB(200, 20, 20)}) {
        CBufferedPane pane;
        pane.face = face;
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        const QColor shownFace(GetRValue(face), GetGValue(face), GetBValue(face));
        for (CSize window : {CSize(300, 200), CSize(240, 160), CSize(300, 200), CSize(240, 160)}) {
            pane.SetWindowPos(nullptr, 0, 0, window.cx, window.cy, SWP_NOZORDER | SWP_NOMOVE);
            CRect client;
            pane.GetClientRect(&client);
            const CSize size = client.Size();
            pane.blits = true;
            pane.Invalidate();
            pane.UpdateWindow();
            EXPECT_EQ(QColor(dv::RenderWindow(&pane).pixel(size.cx - 1, size.cy - 1)), shownFace);
            pane.blits = false;
            for (int repaint = 0; repaint < 2; ++repaint) {
                pane.Invalidate();
                pane.UpdateWindow();
                const QImage shown = dv::RenderWindow(&pane);
                EXPECT_EQ(QColor(shown.pixel(10, 10)), shownFace);
                EXPECT_EQ(QColor(shown.pixel(size.cx / 2, size.cy / 2)), QColor(Qt::white)) << size.cx;
                EXPECT_EQ(QColor(shown.pixel(size.cx - 1, size.cy - 1)), QColor(Qt::white)) << size.cx;
            }
        }
        pane.DestroyWindow();
    }
}

// A plain window that may draw a corner of its picture as the erase message passes by, before
// the default erase.
class CEarlyCorner : public CWnd {
public:
    bool drawsFirst = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND && drawsFirst)
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(0, 0, 20, 20, RGB(250, 0, 0));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(BackingStore, TheDefaultEraseCoversThePictureWithTheClassBrush)
{
    const struct {
        COLORREF brush;
        bool drawsFirst;
    } cases[] = {{RGB(255, 255, 255), false}, {RGB(255, 255, 255), true}, {RGB(0, 0, 250), false}, {RGB(0, 0, 250), true}};
    for (const auto& c : cases) {
        CEarlyCorner w;
        w.drawsFirst = c.drawsFirst;
        ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(c.brush)), "", WS_POPUP | WS_VISIBLE,
                               CRect(0, 0, 120, 80), nullptr, 0));
        for (int repaint = 0; repaint < 2; ++repaint) {
            w.Invalidate();
            w.UpdateWindow();
            const QImage shown = dv::RenderWindow(&w);
            const QColor expected(GetRValue(c.brush), GetGValue(c.brush), GetBValue(c.brush));
            EXPECT_EQ(QColor(shown.pixel(5, 5)), expected) << c.brush << " drawn first: " << c.drawsFirst;
            EXPECT_EQ(QColor(shown.pixel(100, 60)), expected);
        }
        w.DestroyWindow();
    }
}

// A plain window erased whole in a colour of its own fills its picture where it is: no copy of
// a picture the size of the window is taken first (a design window's frame and splitter are
// nearly as big as the screen, and fresh memory for a copy costs more than the fill).
TEST(BackingStore, AWholeEraseInAColourFillsThePictureWhereItIs)
{
    CEarlyCorner w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(0, 0, 250))), "",
                           WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    w.Invalidate();
    w.UpdateWindow();
    const dv::detail::WndLink* link = dv::detail::LinkOf(&w);
    ASSERT_NE(link, nullptr);
    const uchar* pixels = link->backing.constBits();
    for (int repaint = 0; repaint < 2; ++repaint) {
        w.Invalidate();
        w.UpdateWindow();
        EXPECT_EQ(link->backing.constBits(), pixels) << "repaint " << repaint;
        EXPECT_EQ(QColor(dv::RenderWindow(&w).pixel(200, 150)), QColor(0, 0, 250));
    }
    w.DestroyWindow();
}

} // namespace
