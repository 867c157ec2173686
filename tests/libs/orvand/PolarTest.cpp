// The polar (Nyquist) drawing, checked through the pixels it leaves in a memory bitmap.
#include "tests/libs/orvand/DrawFixture.h"

#include <cmath>
#include <set>
#include <utility>

using namespace orvand_test;

namespace {

constexpr COLORREF kSurround = 0xE0E0E0;
constexpr COLORREF kDisc = 0xFFFFF0;
constexpr COLORREF kUnit = 0xFF0000;
constexpr COLORREF kMouse = 0x0000FF;
constexpr COLORREF kCurve = 0x008000;
constexpr COLORREF kText = 0x400040;
constexpr double kPi = 3.14159265358979323846;

// The default layout puts the disc in the square (55, 35)-(355, 335): centre (205, 185), rim
// radius 150.
constexpr int kCx = 205, kCy = 185, kR = 150;

class PolarTest : public ::testing::Test {
protected:
    PolarTest() : canvas(kW, kH)
    {
        SetUpPlainGraph(g);
        g.setTextGColor(kText);
        // Y maximum 10: the zoom 999 / 9 + 1 = 112 puts magnitude 2 at the rim (unit radius 75).
        g.setMinMaxDivmayDivmen(-180, 0, 20, 2, 0, 10, 2, 1);
        canvas.fill(kSurround);
    }
    void draw(double* zoom, CPoint* mouse = nullptr, int print = 0, int mono = 0)
    {
        CPoint none(0, 0);
        g.DibujaPolar(&canvas.dc, kW, kH, print, mono, 0, zoom, mouse ? mouse : &none, mouse != nullptr, kSurround,
                      kDisc, 2, kUnit, kMouse);
    }
    // A curve that stays right of the centre, clear of the vertical axis.
    void RightHalfCurve() { AddSeries(g, {-10, -20, -30}, {1.5, 1.2, 1.0}, kCurve, CFunci::kLine); }

    Canvas canvas;
    CGrafi g;
};

TEST_F(PolarTest, ZoomIsClampedAndSetsTheRimMagnitude)
{
    struct Case {
        double ymax, zoom, zoomAfter, unitRadius;
    };
    // Rim magnitude s = (zoom - 1)(Ymax - 1)/999 + 1; unit radius 150 / s.
    const Case cases[] = {
        {10, 0.5, 1, 150},         // below 1: the rim shows magnitude 1
        {10, 1, 1, 150},
        {10, 112, 112, 75},        // s = 2
        {10, 1000, 1000, 15},      // s = Ymax
        {10, 5000, 1000, 15},
        {1, 5000, 1000, 150},      // Ymax 1: magnitude 1 whatever the zoom
        {1, 0.5, 1, 150},
        {0.5, 500, 1, 150},        // a Y maximum below 1 still shows magnitude 1
        {10, std::nan(""), 1, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        SCOPED_TRACE(c.ymax);
        g.setMinMaxDivmayDivmen(-180, 0, 20, 2, 0, c.ymax, 2, 1);
        double zoom = c.zoom;
        draw(&zoom);
        EXPECT_DOUBLE_EQ(zoom, c.zoomAfter);
        EXPECT_NEAR(g.m_unitRadius, c.unitRadius, 1e-9);
    }
}

TEST_F(PolarTest, LayoutDiscAxesAndScaleBar)
{
    double zoom = 112;
    draw(&zoom);
    EXPECT_EQ(g.m_polarRight, 355);
    EXPECT_EQ(g.m_polarBottom, 335);
    EXPECT_EQ(canvas.at(2, 2), kSurround);
    EXPECT_EQ(canvas.at(kCx + 20, kCy + 20), kDisc);
    EXPECT_EQ(canvas.at(kCx, kCy - 100), 0u) << "the vertical axis";
    EXPECT_EQ(canvas.at(kCx - 100, kCy), 0u) << "the real axis";
    EXPECT_EQ(canvas.at(300, 335 + 4), 0u) << "the scale bar";
    EXPECT_EQ(canvas.at(355 - 1, 335 + 7), 0u) << "its end tick";
    EXPECT_EQ(canvas.at(60, 40), kSurround) << "outside the disc, inside its square";

    // Black and white: the surround and the disc are white.
    canvas.fill(0x123456);
    draw(&zoom, nullptr, 0, 1);
    EXPECT_EQ(canvas.at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(kCx + 20, kCy + 20), 0xFFFFFFu);
}

TEST_F(PolarTest, CurveUnitCircleAndCriticalPoint)
{
    AddSeries(g, {-90, -180}, {1.6, 1.6}, kCurve, CFunci::kLine);
    g.AllocatePuntos(1);
    g.setPunto(0, -45, 1.2, 0, 0x00FFFF);
    double zoom = 112;
    draw(&zoom);
    // Magnitude 1.6 at 75 units per unit: the curve starts 120 below the centre (as a black
    // pixel under its own line) and ends 120 left of it.
    EXPECT_EQ(canvas.at(kCx - 60, kCy + 60), kCurve) << "the chord between the two points";
    // The unit circle, two units wide, through (cx +- 75, cy) and (cx, cy +- 75).
    EXPECT_EQ(canvas.at(kCx + 75, kCy), kUnit);
    EXPECT_EQ(canvas.at(kCx, kCy - 75), kUnit);
    EXPECT_EQ(canvas.at(kCx, kCy + 75), kUnit);
    // "-1" in the unit colour stands left of (cx - 75, cy), above the axis, apart from both.
    const CRect minusOne = canvas.box(kUnit, kCx - 100, kCy - 30, kCx - 78, kCy - 1);
    EXPECT_LE(minusOne.left, minusOne.right);
    EXPECT_GE(minusOne.bottom, kCy - 12);
    EXPECT_LE(minusOne.bottom, kCy - 3);
    EXPECT_EQ(canvas.count(kUnit, kCx - 70, kCy - 20, kCx - 10, kCy - 2), 0) << "nothing right of the point";
    // The point marker of phase -45 and magnitude 1.2: 90 units along the diagonal.
    const int px = kCx + static_cast<int>(std::lround(90 * std::cos(kPi / 4)));
    const int py = kCy + static_cast<int>(std::lround(90 * std::sin(kPi / 4)));
    EXPECT_GT(canvas.count(0x00FFFF, px - 2, py - 2, px + 2, py + 2), 0);

    // With one point there is no curve, no unit circle, no "-1" and no marker.
    canvas.fill(kSurround);
    g.m_funcis.clear();
    AddSeries(g, {-90}, {1.6}, kCurve, CFunci::kLine);
    draw(&zoom);
    for (COLORREF c : {kCurve, kUnit, static_cast<COLORREF>(0x00FFFF)})
        EXPECT_EQ(canvas.count(c, 0, 0, kW - 1, kH - 1), 0) << std::hex << c;
}

TEST_F(PolarTest, TheCriticalPointsLabelKeepsClearOfTheCircleAndTheCurve)
{
    // The unit circle (radius 75 at zoom 112) and the label share the unit colour: the circle's
    // pixels are those within its pen of radius 75 about the centre, the label's the others.
    // Without a choice of place the label ended at the critical point, touching the circle.
    struct Case {
        const char* name;
        std::vector<double> phase, magnitude;
    };
    const Case cases[] = {
        {"curve far from -1", {-90, -100}, {0.2, 0.2}},
        // Just outside the circle above the real axis, where the label stood first.
        {"curve above -1", {-180, -185, -190, -195, -200, -205, -210}, {1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1}},
        // Through -1 from above to below, left of the circle.
        {"curve across -1", {-160, -170, -180, -190, -200}, {1.12, 1.12, 1.12, 1.12, 1.12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.fill(kSurround);
        g.m_funcis.clear();
        AddSeries(g, c.phase, c.magnitude, kCurve, CFunci::kLine2);
        double zoom = 112;
        draw(&zoom);
        CRect label(kW, kH, -1, -1);
        int labelPixels = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (canvas.at(x, y) != kUnit) continue;
                const double d = std::hypot(x - kCx, y - kCy);
                // The polygon's chords and whole-pixel vertices keep its pen within 3 of the radius.
                if (std::fabs(d - 75) <= 3.2) continue;
                ++labelPixels;
                label.left = std::min<LONG>(label.left, x);
                label.right = std::max<LONG>(label.right, x);
                label.top = std::min<LONG>(label.top, y);
                label.bottom = std::max<LONG>(label.bottom, y);
            }
        ASSERT_GT(labelPixels, 5) << "\"-1\" is drawn";
        // Beside the critical point.
        EXPECT_LT(std::abs((label.left + label.right) / 2 - (kCx - 75)), 30);
        EXPECT_LT(std::abs((label.top + label.bottom) / 2 - kCy), 30);
        // Two pixels clear all round of the circle and of the curve.
        int near = 0;
        for (int y = label.top - 2; y <= label.bottom + 2; ++y)
            for (int x = label.left - 2; x <= label.right + 2; ++x) {
                const COLORREF p = canvas.at(x, y);
                const bool onCircle = p == kUnit && std::fabs(std::hypot(x - kCx, y - kCy) - 75) <= 3.2;
                near += onCircle || p == kCurve;
            }
        EXPECT_EQ(near, 0);
    }
}

// The rim's magnitude in dB stands in the square's bottom right corner while the rim leaves it
// room there; in a small square (a narrow pane) the rim ran through it, and it stands under the
// rim's value instead, whole.
TEST_F(PolarTest, TheRimsDecibelsKeepClearOfTheRim)
{
    int inkOfTheLabels = -1;
    for (int side : {300, 100}) {
        SCOPED_TRACE(side);
        g.getPtrEjeX()->setSize(side);
        canvas.fill(kSurround);
        double zoom = 112; // the rim at magnitude 2, "6.02 dB"
        draw(&zoom);
        const int cx = (kLeft + g.m_polarRight) / 2, cy = (kTop + g.m_polarBottom) / 2, r = g.m_polarRight - cx;
        ASSERT_EQ(g.m_polarRight, kLeft + side);
        int near = 0, ink = 0;
        for (int y = cy; y < kH; ++y)
            for (int x = cx; x < kW; ++x) {
                if (canvas.at(x, y) != kText) continue;
                ++ink;
                if (std::abs(std::hypot(x - cx, y - cy) - r) < 2.5) ++near;
            }
        EXPECT_EQ(near, 0) << "label pixels on the rim";
        // "2.00" and "6.02 dB" right of the centre, both whole in either place.
        if (inkOfTheLabels < 0) inkOfTheLabels = ink;
        EXPECT_EQ(ink, inkOfTheLabels);
        EXPECT_GT(ink, 0);
    }
}

TEST_F(PolarTest, CurveIsClippedToTheDisc)
{
    // From magnitude 1 to far beyond the rim along phase 0.
    AddSeries(g, {0, 0}, {1, 50}, kCurve, CFunci::kLine);
    double zoom = 112;
    draw(&zoom);
    EXPECT_EQ(canvas.at(kCx + 140, kCy), kCurve);
    EXPECT_EQ(canvas.at(kCx + kR + 2, kCy), kSurround);
    EXPECT_EQ(canvas.count(kCurve, kCx + kR + 1, 0, kW - 1, kH - 1), 0);
}

TEST_F(PolarTest, PrintedCurveLeavesOutSegmentsThatLeaveTheSquare)
{
    // Page: plot (50, 30)-(322, 305), square side 272: (50, 30)-(322, 302), centre (186, 166).
    g.SetPrntInfo(30, 300, 0, 20, 300, 0);
    AddSeries(g, {0, 0, 180, 180}, {1, 50, 1, 1.5}, kCurve, CFunci::kLine);
    double zoom = 112;
    draw(&zoom, nullptr, 1);
    EXPECT_EQ(g.m_polarRight, 322);
    EXPECT_EQ(g.m_polarBottom, 302);
    const int cx = 186, cy = 166;
    EXPECT_EQ(canvas.count(kCurve, cx + 1, cy - 1, cx + 135, cy + 1), 0) << "the segment that leaves the square";
    EXPECT_GT(canvas.count(kCurve, cx - 100, cy - 1, cx - 70, cy + 1), 0) << "the one inside it";
}

TEST_F(PolarTest, MouseReadOutAgreesWithTheCurve)
{
    RightHalfCurve();
    double zoom = 112;
    // The curve point of phase -90 and magnitude 1.2 lies 90 units below the centre.
    const CPoint onCurve = g.getPointInLogCoorFromCoordPolar(-90, 1.2, zoom);
    EXPECT_EQ(onCurve.x, kCx);
    EXPECT_EQ(onCurve.y, kCy + 90);
    CPoint mouse = onCurve;
    draw(&zoom, &mouse);
    // The ray runs from the centre through the mouse, and the circle of the read-out magnitude
    // passes through it as well.
    EXPECT_EQ(canvas.at(kCx, kCy + 40), kMouse);
    EXPECT_EQ(canvas.at(kCx, kCy + 140), kMouse);
    EXPECT_NE(canvas.at(kCx, kCy - 40), kMouse);
    EXPECT_GT(canvas.count(kMouse, kCx - 91, kCy - 3, kCx - 89, kCy + 3), 0);
    EXPECT_GT(canvas.count(kMouse, kCx + 89, kCy - 3, kCx + 91, kCy + 3), 0);

    // The texts, compared with the same texts written by the test in the context's font.
    Canvas expected(kW, kH);
    expected.fill(kSurround);
    TEXTMETRIC tm;
    expected.dc.GetTextMetrics(&tm);
    expected.dc.SetBkMode(TRANSPARENT);
    expected.dc.SetTextColor(kText);
    expected.dc.SetTextAlign(TA_TOP | TA_LEFT);
    // 20 log10(1.2) = 1.58
    expected.dc.TextOut(5, 5, "|T|      = 1.20");
    expected.dc.TextOut(5, 5 + tm.tmHeight, "|T|(dB)  = 1.58");
    expected.dc.SetTextAlign(TA_BOTTOM | TA_LEFT);
    expected.dc.TextOut(5, 335, "T(phase) =  -90\xB0");
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 130; ++x) {
            if (y >= 33 && y < 300) continue;  // the disc and the title
            ASSERT_EQ(canvas.at(x, y) == kText, expected.at(x, y) == kText) << x << "," << y;
        }
}

TEST_F(PolarTest, ReadOutPhasesAroundTheCircle)
{
    // A point straight right of the centre, above it and left of it, at magnitude 1.
    struct Case {
        CPoint mouse;
        const char* phase;
    };
    const Case cases[] = {
        {CPoint(kCx + 75, kCy), "T(phase) = -360\xB0"},
        {CPoint(kCx, kCy - 75), "T(phase) = -270\xB0"},
        {CPoint(kCx - 75, kCy), "T(phase) = -180\xB0"},
    };
    RightHalfCurve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        canvas.fill(kSurround);
        double zoom = 112;
        CPoint mouse = c.mouse;
        draw(&zoom, &mouse);
        Canvas expected(kW, kH);
        expected.fill(kSurround);
        expected.dc.SetBkMode(TRANSPARENT);
        expected.dc.SetTextColor(kText);
        expected.dc.SetTextAlign(TA_BOTTOM | TA_LEFT);
        expected.dc.TextOut(5, 335, c.phase);
        for (int y = 300; y <= 335; ++y)
            for (int x = 0; x < 130; ++x) ASSERT_EQ(canvas.at(x, y) == kText, expected.at(x, y) == kText) << x << "," << y;
    }
}

TEST_F(PolarTest, MouseBeyondTheRimOrAtTheCentre)
{
    RightHalfCurve();
    double zoom = 112;
    // Magnitude 2 (the rim) and beyond: no read-out, no ray, no circle.
    CPoint mouse(kCx - 150, kCy);
    draw(&zoom, &mouse);
    EXPECT_EQ(canvas.count(kMouse, 0, 0, kW - 1, kH - 1), 0);
    EXPECT_EQ(canvas.count(kText, 0, 0, 130, 30), 0);

    // At the centre: the magnitude line reads 0.00 and there is no dB line.
    canvas.fill(kSurround);
    mouse = CPoint(kCx, kCy);
    draw(&zoom, &mouse);
    TEXTMETRIC tm;
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_GT(canvas.count(kText, 0, 5, 130, 5 + tm.tmHeight - 1), 0);
    EXPECT_EQ(canvas.count(kText, 0, 5 + tm.tmHeight, 130, 5 + 2 * tm.tmHeight), 0);

    // The read-out is a screen feature.
    canvas.fill(kSurround);
    mouse = CPoint(kCx, kCy + 75);
    g.DibujaPolar(&canvas.dc, kW, kH, 0, 0, 0, &zoom, &mouse, 0, kSurround, kDisc, 2, kUnit, kMouse);
    EXPECT_EQ(canvas.count(kMouse, 0, 0, kW - 1, kH - 1), 0);
}

TEST_F(PolarTest, PolarPointsOnScreen)
{
    // Rim magnitude 2 at zoom 112: 75 units per unit of magnitude.
    struct Case {
        double phase, magnitude;
        int x, y;
    };
    const Case cases[] = {
        {0, 1, kCx + 75, kCy}, {-180, 1, kCx - 75, kCy}, {90, 2, kCx, kCy - 150}, {-90, 0.5, kCx, kCy + 37},
    };
    for (const Case& c : cases) {
        const CPoint p = g.getPointInLogCoorFromCoordPolar(c.phase, c.magnitude, 112);
        EXPECT_EQ(p.x, c.x) << c.phase;
        EXPECT_EQ(p.y, c.y) << c.phase;
    }
}

TEST_F(PolarTest, MyCircleIsAPolygonOfFiveDegreeSteps)
{
    Canvas c(200, 200);
    c.fill(0xFFFFFF);
    {
        CPen pen(PS_SOLID, 1, kUnit);
        CPen* old = c.dc.SelectObject(&pen);
        CGrafi::MyCircle(&c.dc, 100, 100, 80);
        c.dc.SelectObject(old);
    }
    // Every vertex k * 5 degrees (k = 0..72) is on the outline, and nothing
    // lies off the circle by more than the sag of a 5-degree chord (80 (1 - cos 2.5 deg) < 0.1).
    for (int k = 0; k <= 72; ++k) {
        const double a = k * kPi / 36;
        const int x = 100 + static_cast<int>(80 * std::cos(a));
        const int y = 100 + static_cast<int>(80 * std::sin(a));
        // Within a unit: the vertex is truncated from an angle summed step by step.
        ASSERT_GT(c.count(kUnit, x - 1, y - 1, x + 1, y + 1), 0) << k;
    }
    int pixels = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            if (c.at(x, y) != kUnit) continue;
            ++pixels;
            const double r = std::hypot(x - 100.0, y - 100.0);
            ASSERT_NEAR(r, 80, 1.5) << x << "," << y;
        }
    // A closed outline of circumference 2 pi 80 = 503: between 4 and 8 pixels per 8 units.
    EXPECT_GT(pixels, 350);
    EXPECT_LT(pixels, 520);
}

TEST_F(PolarTest, GreyCurveInMonoTwo)
{
    AddSeries(g, {0, 0}, {0.2, 1.8}, 0x0000FF, CFunci::kLine2);
    double zoom = 112;
    draw(&zoom, nullptr, 0, 2);
    EXPECT_EQ(canvas.at(kCx + 100, kCy), 0x555555u);
    EXPECT_EQ(canvas.at(kCx + 100, kCy + 1) == 0x555555u || canvas.at(kCx + 100, kCy - 1) == 0x555555u, true)
        << "two units wide";
}

} // namespace
