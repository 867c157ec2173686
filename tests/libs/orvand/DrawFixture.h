#pragma once
// What the drawing tests share: a Qt application made on first use, a memory bitmap to draw into
// and read pixels back from, and a graph laid out at known places.
#include "libs/orvand/Grafi.h"
#include "platform/ui/DC.h"
#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvand_test {

// The Qt side (fonts, headless services) is started on first use and lives to the end.
inline void EnsureGuiApplication()
{
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_orvand";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

// A memory context with a bitmap of w x h selected into it.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h)
    {
        EnsureGuiApplication();
        dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&dc, w, h);
        m_old = dc.SelectObject(&m_bitmap);
    }
    ~Canvas() { dc.SelectObject(m_old); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
    const CBitmap& bitmap() const { return m_bitmap; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    void fill(COLORREF c) { dc.FillSolidRect(0, 0, m_w, m_h, c); }

    // How many pixels of the rectangle [x0, x1] x [y0, y1] (inclusive) have colour c.
    int count(COLORREF c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += at(x, y) == c;
        return n;
    }
    // The box of the pixels of colour c (in the whole bitmap, or in a window); empty (right <
    // left) when there is none. Inclusive bounds.
    CRect box(COLORREF c) const { return box(c, 0, 0, m_w - 1, m_h - 1); }
    CRect box(COLORREF c, int x0, int y0, int x1, int y1) const
    {
        CRect r(x1 + 1, y1 + 1, x0 - 1, y0 - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (at(x, y) != c) continue;
                r.left = std::min<LONG>(r.left, x);
                r.right = std::max<LONG>(r.right, x);
                r.top = std::min<LONG>(r.top, y);
                r.bottom = std::max<LONG>(r.bottom, y);
            }
        return r;
    }

    CDC dc;

private:
    int m_w, m_h;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// The graph of most tests: the default margins (top 35, bottom 45, left 55, right 5) and axes of
// 300 units, so the plot spans x 55..355 and y 35..335 in a 360 x 380 area, with the scale
// 0..100 on both axes (major steps 20, minor 2). A value v lands at x = trunc(3 v + 55.5) and
// y = trunc(335.5 - 3 v).
constexpr int kW = 360, kH = 380;
constexpr int kLeft = 55, kRight = 355, kTop = 35, kBottom = 335;
inline int X(double v) { return static_cast<int>(3 * v + 55.5); }
inline int Y(double v) { return static_cast<int>(335.5 - 3 * v); }

inline void SetUpPlainGraph(CGrafi& g)
{
    g.getPtrEjeX()->setSize(300);
    g.getPtrEjeY()->setSize(300);
    g.setMinMaxDivmayDivmen(0, 100, 20, 2, 0, 100, 20, 2);
}

// Appends a series of the given points.
inline CFunci* AddSeries(CGrafi& g, std::vector<double> x, std::vector<double> y, COLORREF color, int type)
{
    g.m_funcis.emplace_back();
    CFunci* f = &g.m_funcis.back();
    f->LoadFunci(static_cast<int>(x.size()), x.data(), y.data());
    f->setColor(color);
    f->setTipoGraf(type);
    return f;
}

} // namespace orvand_test
