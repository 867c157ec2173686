/*
 * Checks how a CGrafi turns data values into logical positions and back, and how it lays out the
 * whole area and the plot area that those positions depend on. Apart from the polar helpers, which
 * need no graph, each test builds its own CGrafi, changes its scale, lengths, margins, mode or
 * page, and compares the result with positions worked by hand. The default layout is the base of
 * most numbers: 300 units for 100 values give x = 55 + 3v and y = 335 - 3v, as Y grows downwards.
 * The inverse conversion does not follow each layout: it ignores the offset mode and the printed
 * page.
 */
#include "libs/orvand/Grafi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The default graph: margins 35, 45, 55, 5 (top, bottom, left, right), both axes 300 long, scale
// 0..100 on both. Whole area 360 x 380; plot area x 55..355, y 35..335.
TEST(Coord, DefaultGraphPixelPositions)
{
    CGrafi g;
    EXPECT_EQ(g.getXLunits(0), 55);
    EXPECT_EQ(g.getXLunits(100), 355);
    EXPECT_EQ(g.getXLunits(50), 205);
    EXPECT_EQ(g.getYLunits(0), 335);
    EXPECT_EQ(g.getYLunits(100), 35);
    EXPECT_EQ(g.getYLunits(50), 185);
    // Outside the scale nothing is clamped.
    EXPECT_EQ(g.getXLunits(200), 655);
    EXPECT_EQ(g.getYLunits(-100), 635);
    EXPECT_DOUBLE_EQ(g.getXRealUnits(205), 50);
    EXPECT_DOUBLE_EQ(g.getYRealUnits(35), 100);
    EXPECT_DOUBLE_EQ(g.getYRealUnits(335), 0);
    EXPECT_EQ(g.getTotalSizeGraf(), CSize(360, 380));
    int l, r, t, b;
    g.getCotasInLogicalCoord(&l, &r, &t, &b);
    EXPECT_EQ(l, 55);
    EXPECT_EQ(r, 355);
    EXPECT_EQ(t, 35);
    EXPECT_EQ(b, 335);
}

TEST(Coord, OffsetModeShiftsTheConversionButNotItsInverse)
{
    CGrafi g;
    g.m_drawMode = CGrafi::kModeOffset;
    g.m_offsetX = 10;
    g.m_offsetY = 10;
    EXPECT_EQ(g.getXLunits(0), 65);
    EXPECT_EQ(g.getYLunits(0), 345);
    // 65 is where the value 0 was just placed, yet the inverse still measures from the unshifted
    // left edge: (65 - 55) * 100 / 300 = 10/3. A caller in this mode has to take the offset off
    // first.
    EXPECT_NEAR(g.getXRealUnits(65), 10.0 / 3, 1e-12);
}

TEST(Coord, DegenerateScaleAndAxis)
{
    CGrafi g;
    // With minimum equal to maximum the forward conversion would divide by a range of zero. It
    // answers position 0 instead, and the inverse answers the minimum (5 for X, 7 for Y) whatever
    // the position.
    g.setMinMaxDivmayDivmen(5, 5, 1, 1, 7, 7, 1, 1);
    EXPECT_EQ(g.getXLunits(5), 0);
    EXPECT_EQ(g.getXLunits(100), 0);
    EXPECT_EQ(g.getYLunits(-3), 0);
    EXPECT_EQ(g.getXRealUnits(0), 5);
    EXPECT_EQ(g.getXRealUnits(300), 5);
    EXPECT_EQ(g.getYRealUnits(123), 7);
    CGrafi h;
    // Here it is the inverse that would divide by zero, through the axis length. The scale is
    // still 0..100, so the 0 it gives is also the scale's minimum.
    h.getPtrEjeX()->setSize(0);
    h.getPtrEjeY()->setSize(0);
    EXPECT_EQ(h.getXRealUnits(10), 0.0);
    EXPECT_EQ(h.getYRealUnits(10), 0.0);
}

TEST(Coord, AutoSizedAxes)
{
    CGrafi g;
    g.setMargenes(35, 45, 55, 5);
    // From here the lengths follow the client rectangle instead of the default 300, so the right
    // edge is 55 + 580 = 635 and the bottom 35 + 400 = 435.
    g.setPaintInClientArea(1);
    g.setClientRectSize(640, 480);
    // X length 640 - 60 = 580, Y length 480 - 80 = 400.
    EXPECT_EQ(g.getXLunits(100), 635);
    EXPECT_EQ(g.getYLunits(0), 435);
    EXPECT_EQ(g.getTotalSizeGraf(), CSize(640, 480));
}

TEST(Coord, PrintLayout)
{
    CGrafi g;
    // Page offsets 100 and 80, graph area 600 x 400.
    g.SetPrntInfo(100, 600, 0, 80, 400, 0);
    g.m_printing = 1;
    g.m_drawMode = CGrafi::kModeLowerHalf; // does not apply when printing
    // Plot area: left 5*100/3 = 166, right 3*100/4 + 600 = 675, top 3*80/2 = 120, bottom 80/4 + 400 = 420.
    EXPECT_EQ(g.getXLunits(0), 166);
    EXPECT_EQ(g.getXLunits(100), 675);
    EXPECT_EQ(g.getYLunits(0), 420);
    EXPECT_EQ(g.getYLunits(100), 120);
    CRect whole, plot;
    g.ComputeAreas(&whole, &plot);
    // The whole area is the page offset plus the graph area: 100 + 600 = 700 and 80 + 400 = 480.
    EXPECT_EQ(whole, CRect(100, 80, 700, 480));
    EXPECT_EQ(plot, CRect(166, 120, 675, 420));
    // The inverse always reads the screen layout (mode 2: Y from 225 to 335).
    EXPECT_DOUBLE_EQ(g.getXRealUnits(55), 0);
    EXPECT_DOUBLE_EQ(g.getYRealUnits(225), 100);
}

TEST(Coord, DrawingModesPlaceTheGraphInPartOfTheArea)
{
    struct Case {
        int mode;
        CRect whole, plot;
    };
    // W = 360, H = 380; halves 180 and 190, thirds 126 and 253.
    const Case cases[] = {
        {0, CRect(0, 0, 360, 380), CRect(55, 35, 355, 335)},
        {1, CRect(0, 0, 360, 190), CRect(55, 35, 355, 145)},
        {2, CRect(0, 190, 360, 380), CRect(55, 225, 355, 335)},
        {3, CRect(0, 0, 180, 380), CRect(55, 35, 175, 335)},
        {4, CRect(180, 0, 360, 380), CRect(235, 35, 355, 335)},
        {5, CRect(10, 10, 370, 390), CRect(65, 45, 365, 345)},
        {6, CRect(0, 0, 360, 126), CRect(55, 35, 355, 81)},
        {7, CRect(0, 126, 360, 253), CRect(55, 161, 355, 208)},
        {8, CRect(0, 253, 360, 380), CRect(55, 288, 355, 335)},
        {99, CRect(0, 0, 360, 380), CRect(55, 35, 355, 335)},
    };
    for (const Case& c : cases) {
        CGrafi g;
        g.m_drawMode = c.mode;
        // The offsets are set for each mode, but only mode 5 may move by them. The other modes cut
        // out a part and take the margins inside it: mode 7 has its top at 126 + 35 = 161 and its
        // bottom at 253 - 45 = 208. The unknown mode 99 gets the full area.
        g.m_offsetX = 10;
        g.m_offsetY = 10;
        CRect whole, plot;
        g.ComputeAreas(&whole, &plot);
        EXPECT_EQ(whole, c.whole) << c.mode;
        EXPECT_EQ(plot, c.plot) << c.mode;
        // The conversion puts the scale's ends on the plot area's edges.
        EXPECT_EQ(g.getXLunits(0), c.plot.left) << c.mode;
        EXPECT_EQ(g.getXLunits(100), c.plot.right) << c.mode;
        EXPECT_EQ(g.getYLunits(0), c.plot.bottom) << c.mode;
        EXPECT_EQ(g.getYLunits(100), c.plot.top) << c.mode;
    }
}

TEST(Coord, PointReadOut)
{
    CGrafi g;
    // The read-out works on the plot edges kept in the graph, so they are filled in by hand here,
    // where nothing is drawn.
    g.m_plotLeft = 55;
    g.m_plotRight = 355;
    g.m_plotTop = 35;
    g.m_plotBottom = 335;
    double x = -1, xr = -1, y = -1, yr = -1;
    EXPECT_EQ(g.GetCoord(CPoint(205, 185), &x, &xr, &y, &yr, 1), 0); // no series
    g.AllocNumFuncis(1);
    // One unit left of the plot: the call fails and leaves the caller's values at -1.
    EXPECT_EQ(g.GetCoord(CPoint(54, 185), &x, &xr, &y, &yr, 1), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // With 2 as the last argument the second value of each pair is the first times 100/72, so 50
    // comes with about 69.44.
    ASSERT_EQ(g.GetCoord(CPoint(205, 185), &x, &xr, &y, &yr, 2), 1);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 50);
    EXPECT_DOUBLE_EQ(xr, 50 * 100 / 72.0);
    EXPECT_DOUBLE_EQ(yr, 50 * 100 / 72.0);
    ASSERT_EQ(g.GetCoord(CPoint(355, 35), &x, &xr, &y, &yr, 1), 1); // edges included
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 100);
    // A plot without width is refused even for a point on its edge, as the conversion would divide
    // by that width.
    g.m_plotRight = 55;
    EXPECT_EQ(g.GetCoord(CPoint(55, 100), &x, &xr, &y, &yr, 1), 0);
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    EXPECT_EQ(l, 55);
    EXPECT_EQ(r, 55);
    EXPECT_EQ(t, 35);
    EXPECT_EQ(b, 335);
}

TEST(Coord, RectangleCornersOnLogarithmicAxes)
{
    CGrafi g;
    g.getPtrEjeX()->SetLog(1);
    g.getPtrEjeY()->SetLog(1);
    g.setMinMaxDivmayDivmen(0, 4, 1, 0.2, -1, 3, 1, 0.2);
    // The Y pair comes before the X pair, and the values are plain ones although the scale above
    // is given in exponents: Y runs 0.1 to 1000, X 0 to 100.
    g.m_RectanguloLst.AddRectangulo(0.1, 1000, 0, 100, 0);
    g.m_RectanguloLst.AddRectangulo(-5, 10, 1e4, 10, 0);
    // Corner positions are worked out from the current scale, so this has to come after the axes,
    // the scale and the rectangles are set.
    g.CalculaLogiCoordOfRects();
    const CRectangulo* r = g.m_RectanguloLst.getRectanguloPtr(0);
    // X: exponent 1e-25 for 0, i.e. at 10^0; 100 at exponent 2 of 0..4: 55 + 150.
    EXPECT_EQ(r->m_lx1, 55);
    EXPECT_EQ(r->m_lx2, 205);
    // Y: 0.1 at exponent -1 (the bottom), 1000 at 3 (the top).
    EXPECT_EQ(r->m_ly1, 335);
    EXPECT_EQ(r->m_ly2, 35);
    const CRectangulo* q = g.m_RectanguloLst.getRectanguloPtr(1);
    // Corners keep the order they were given in: 1e4 lies at 55 + 4 * 75 = 355, right of 10 at 55
    // + 75 = 130. Code that uses them cannot assume that the first is the smaller.
    EXPECT_EQ(q->m_lx1, 355);
    EXPECT_EQ(q->m_lx2, 130);
    EXPECT_EQ(q->m_ly1, 260); // exponent 1e-25 of -5: (335 - 35) / 4 above the bottom
    EXPECT_EQ(q->m_ly2, 185);
}

TEST(Coord, PolarHelpers)
{
    const double pi = std::acos(-1.0);
    EXPECT_EQ(CGrafi::getXPol(0, 1, 100, 200), 300);
    // The sine is subtracted from the centre, so a positive angle points up on the screen: pi / 2
    // gives 200 - 100 = 100.
    EXPECT_EQ(CGrafi::getYPol(0, 1, 100, 200), 200);
    EXPECT_EQ(CGrafi::getXPol(pi, 1, 100, 200), 100);
    EXPECT_EQ(CGrafi::getYPol(pi / 2, 1, 100, 200), 100);
    EXPECT_EQ(CGrafi::getYPol(-pi / 2, 0.5, 100, 200), 250);
    int ix, iy;
    // Unlike the two helpers above, this one has no centre and does not turn Y over: pi / 2 gives
    // +10.
    CGrafi::getcartes(10, pi / 2, &ix, &iy);
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(iy, 10);
    CGrafi::getcartes(10, pi * 5 / 4, &ix, &iy);
    EXPECT_EQ(ix, -7); // -7.07 truncated toward zero
    EXPECT_EQ(iy, -7);
    double dx, dy;
    CGrafi::getcartes(2, pi / 3, &dx, &dy);
    EXPECT_DOUBLE_EQ(dx, 1);
    EXPECT_NEAR(dy, std::sqrt(3.0), 1e-15);

    struct Case {
        double px, py, phase;
    };
    // Against a centre at (100, 100), unit radius 5.
    const Case cases[] = {{110, 100, -180}, {100, 90, -90}, {90, 100, -360}, {100, 110, -270}};
    // The phase is the counterclockwise angle on the screen less 180 degrees: right gives 0 - 180
    // and up gives 90 - 180. The point on the left would come to 0 and is reported as -360. The
    // magnitude is the distance over the unit radius, 10 / 5 = 2.
    for (const Case& c : cases) {
        CPoint centre(100, 100);
        double phase = 0, mag = 0;
        CGrafi::GetRCita(&centre, c.px, c.py, 5, &phase, &mag);
        EXPECT_DOUBLE_EQ(phase, c.phase) << c.px << "," << c.py;
        EXPECT_DOUBLE_EQ(mag, 2) << c.px << "," << c.py;
    }
}

TEST(Coord, NonFiniteAndHugeValuesStayWithinTheLogicalRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    CGrafi g;
    EXPECT_EQ(g.getXLunits(inf), CGrafi::kMaxLogical);
    EXPECT_EQ(g.getXLunits(-inf), -CGrafi::kMaxLogical);
    EXPECT_EQ(g.getYLunits(-inf), CGrafi::kMaxLogical); // far below the plot
    EXPECT_EQ(g.getYLunits(1e300), -CGrafi::kMaxLogical);
    // Not a number compares false with both limits, so a plain clamp would pass it on to the
    // integer conversion. It takes the negative limit.
    EXPECT_EQ(g.getXLunits(std::nan("")), -CGrafi::kMaxLogical);
    EXPECT_EQ(CGrafi::getXPol(0, inf, 1, 0), CGrafi::kMaxLogical);
    // Margins beyond any sensible size do not overflow the layout.
    g.setMargenes(2000000000, 2000000000, 2000000000, 2000000000);
    // Two such margins add up to 4000000000, more than a 32-bit int holds.
    EXPECT_EQ(g.getXLunits(0), CGrafi::kMaxLogical);
}

} // namespace
