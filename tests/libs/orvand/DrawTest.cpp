// The Cartesian drawing, checked through the pixels it leaves in a memory bitmap.
#include "libs/orvand/GrafiDrawSupport.h"
#include "tests/TestOutput.h"
#include "tests/libs/orvand/DrawFixture.h"

#include "platform/base/Screen.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace orvand_test;

namespace {

constexpr COLORREF kSurround = 0x203040;
constexpr COLORREF kPlot = 0xF0E0D0;
constexpr COLORREF kAxes = 0x0000C0;
constexpr COLORREF kMajor = 0x808000;
constexpr COLORREF kMinor = 0x00A0A0;
constexpr COLORREF kText = 0x400040;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00C000;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

class DrawTest : public ::testing::Test {
protected:
    DrawTest() : canvas(kW, kH)
    {
        SetUpPlainGraph(g);
        g.setPeriBkColor(kSurround);
        g.setBkColor(kPlot);
        g.setAxesColor(kAxes);
        g.setDivMayorColor(kMajor);
        g.setDivMenorColor(kMinor);
        g.setTextGColor(kText);
        canvas.fill(kWhite);
    }
    void draw(int print = 0, int mono = 0) { g.Dibuja(&canvas.dc, kW, kH, print, mono, 21, 0, 0); }

    Canvas canvas;
    CGrafi g;
};

// Values whose pixels lie on no grid line: the grid is at every even value.
constexpr double kFree = 51;

TEST_F(DrawTest, ColoursOfEachPartOnScreenAndInBlackAndWhite)
{
    struct Case {
        int mono;
        COLORREF surround, plot, minor, major, frame, series;
    };
    // Mono 2 greys the series too: red (255, 0, 0) has the brightness (255 + 0 + 0) / 3 = 85.
    const Case cases[] = {
        {0, kSurround, kPlot, kMinor, kMajor, kAxes, kRed},
        {1, kWhite, kWhite, 0xDCDCDC, 0xBEBEBE, kBlack, kRed},
        {2, kWhite, kWhite, 0xDCDCDC, 0xBEBEBE, kBlack, 0x555555},
    };
    AddSeries(g, {0, 100}, {kFree, kFree}, kRed, CFunci::kLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mono);
        canvas.fill(kWhite);
        draw(0, c.mono);
        EXPECT_EQ(canvas.at(2, 2), c.surround);
        EXPECT_EQ(canvas.at(X(1), Y(1)), c.plot);
        EXPECT_EQ(canvas.at(X(2), Y(1)), c.minor);  // a vertical minor division
        EXPECT_EQ(canvas.at(X(1), Y(2)), c.minor);  // a horizontal one
        EXPECT_EQ(canvas.at(X(20), Y(1)), c.major); // the major grid is drawn over the minor one
        EXPECT_EQ(canvas.at(X(1), Y(40)), c.major);
        EXPECT_EQ(canvas.at(kLeft, Y(31)), c.frame);
        EXPECT_EQ(canvas.at(kRight, Y(31)), c.frame);
        EXPECT_EQ(canvas.at(X(kFree), kTop), c.frame);
        EXPECT_EQ(canvas.at(X(kFree), kBottom), c.frame);
        EXPECT_EQ(canvas.at(X(kFree), Y(kFree)), c.series);
    }
}

TEST_F(DrawTest, LightnessDarkensThePlotAndGridButNotTheSurround)
{
    g.m_lightness = 50;
    draw();
    EXPECT_EQ(canvas.at(2, 2), kSurround);
    // Each channel times (1 - 50/100), truncated: 0xF0E0D0 becomes 0x787068.
    EXPECT_EQ(canvas.at(X(1), Y(1)), 0x787068u);
    EXPECT_EQ(canvas.at(X(20), Y(1)), 0x404000u);
}

TEST_F(DrawTest, PlotAreaAsDrawnFollowsTheModeOnScreenOnly)
{
    // Modes place the graph in part of the area: the lower half of 380 units starts at 190.
    g.Dibuja(&canvas.dc, kW, kH, 0, 0, 21, 0, 0, CGrafi::kModeLowerHalf);
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    EXPECT_EQ(l, kLeft);
    EXPECT_EQ(r, kRight);
    EXPECT_EQ(t, 190 + 35);
    EXPECT_EQ(b, kBottom);
    EXPECT_EQ(canvas.at(2, 100), kWhite) << "the upper half is not painted";
    EXPECT_EQ(canvas.at(2, 200), kSurround);

    // A printed page leaves it as the screen drew it last.
    g.SetPrntInfo(30, 300, 0, 20, 300, 0);
    draw(1);
    g.getxgs(&l, &r, &t, &b);
    EXPECT_EQ(t, 190 + 35);
    EXPECT_EQ(g.m_printing, 1);
}

TEST_F(DrawTest, DegenerateYScaleStopsAfterTheTitles)
{
    g.setMinMaxDivmayDivmen(0, 100, 20, 2, 50, 50, 10, 2);
    g.setTitle("Title");
    g.getPtrEjeX()->setTitle("Frequency");
    g.getPtrEjeY()->setTitle("Gain");
    AddSeries(g, {0, 100}, {kFree, kFree}, kRed, CFunci::kLine);
    g.m_SombRectLst.AddSombRect(50, 1, 1, kGreen, 0);
    g.AllocRectangulos(1);
    CRectangulo* r = g.m_RectanguloLst.getRectanguloPtr(0);
    r->m_lx1 = 250, r->m_ly1 = 100, r->m_lx2 = 300, r->m_ly2 = 150;
    r->m_fillColor = r->m_borderColor = kBlue;
    g.m_cursor1.shown = 1;
    g.m_cursor1.x = 300, g.m_cursor1.y = 200;
    draw();

    EXPECT_EQ(canvas.at(2, 2), kSurround);
    EXPECT_EQ(canvas.at(X(1), 200), kGreen) << "the band";
    EXPECT_EQ(canvas.at(270, 120), kBlue) << "the rectangle";
    EXPECT_EQ(canvas.at(X(99), 200), kPlot);
    EXPECT_GT(canvas.count(kText, 0, 0, kW - 1, kTop - 1), 0) << "the title";
    EXPECT_GT(canvas.count(kText, 0, kBottom + 1, kW - 1, kH - 1), 0) << "the X title";
    for (COLORREF c : {kAxes, kMajor, kMinor, kRed, kBlack})
        EXPECT_EQ(canvas.count(c, 0, 0, kW - 1, kH - 1), 0) << std::hex << c;
    EXPECT_EQ(canvas.count(kText, 0, kTop, kLeft - 1, kBottom), 0) << "no Y title and no Y values";
}

TEST_F(DrawTest, DrawingSwitchesLeaveTheirPartOut)
{
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.setTitle("Title");
    g.getPtrEjeX()->setTitle("X");
    g.getPtrEjeY()->setTitle("Y");
    draw();
    for (COLORREF c : {kText, kMajor, kMinor}) EXPECT_EQ(canvas.count(c, 0, 0, kW - 1, kH - 1), 0) << std::hex << c;
    EXPECT_EQ(canvas.at(kLeft, Y(kFree)), kAxes) << "the frame has no switch";
}

TEST_F(DrawTest, TickValuesAreLeftCentredAndRightAlignedBelowTheAxis)
{
    g.m_draw.vertMinor = g.m_draw.horzMinor = 0;
    draw();
    // The first X value starts at the left edge, the last ends at the right edge, an inner one
    // is centred on its line; all begin two units below the axis.
    const CRect first = canvas.box(kText, kLeft - 3, kBottom + 1, kLeft + 20, kBottom + 20);
    const CRect last = canvas.box(kText, kRight - 30, kBottom + 1, kRight + 3, kBottom + 20);
    const CRect inner = canvas.box(kText, X(40) - 15, kBottom + 1, X(40) + 15, kBottom + 20);
    ASSERT_LE(first.left, first.right);
    EXPECT_GE(first.left, kLeft);
    EXPECT_LE(first.left, kLeft + 2);
    EXPECT_LE(last.right, kRight - 1);
    EXPECT_GE(last.right, kRight - 3);
    EXPECT_LE(std::abs((inner.left + inner.right) / 2 - X(40)), 2);
    EXPECT_GE(first.top, kBottom + 2);
    // Y values end two units left of the axis.
    const CRect y = canvas.box(kText, 0, kTop - 10, kLeft, kBottom + 10);
    EXPECT_LE(y.right, kLeft - 3);
    EXPECT_GE(y.right, kLeft - 5);
}

// Tick labels in a row: a label that would come closer than the gap to one already kept is left
// out; the axis end is kept in preference to the labels before it, never to the first.
TEST(TickLabels, KeepApart)
{
    using orvand_draw::KeepApart;
    // Boxes 30 wide in a row at the given left edges (all on the same text line).
    auto row = [](std::vector<int> lefts) {
        std::vector<CRect> boxes;
        for (int l : lefts) boxes.emplace_back(l, 0, l + 30, 12);
        return boxes;
    };
    struct Case {
        const char* what;
        std::vector<int> lefts;
        int gap;
        bool keepLast;
        std::vector<size_t> kept;
    };
    const Case cases[] = {
        {"apart", {0, 40, 80}, 5, true, {0, 1, 2}},
        {"touching counts within the gap", {0, 33, 66}, 5, false, {0, 2}},
        {"every other one of a dense row", {0, 20, 40, 60, 80, 100}, 4, false, {0, 2, 4}},
        {"the end replaces the one before it", {0, 20, 40, 60, 80, 95}, 4, true, {0, 2, 5}},
        {"the first stays", {0, 10}, 0, true, {0}},
        {"a single label", {7}, 10, true, {0}},
        {"none", {}, 3, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepApart(row(c.lefts), c.gap, c.keepLast), c.kept) << c.what;
    // Labels in a column (the Y axis) are apart when their lines do not overlap.
    const std::vector<CRect> column = {CRect(0, 100, 30, 113), CRect(0, 92, 30, 105), CRect(0, 84, 30, 97),
                                      CRect(0, 76, 30, 89)};
    EXPECT_EQ(KeepApart(column, 0, true), (std::vector<size_t>{0, 3}));
}

// In a third of the window the Y labels of ten divisions would be written over each other: every
// other one is left out, the two ends stay, and no two lines of text touch.
TEST_F(DrawTest, YLabelsOfAThirdLayoutDoNotOverlap)
{
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 1, 0, 0, 0, 0};
    g.setMinMaxDivmayDivmen(0, 100, 20, 2, 0, 100, 10, 2);
    g.setPaintInClientArea(1);
    g.setClientRectSize(kW, kH);
    g.Dibuja(&canvas.dc, kW, kH, 0, 0, 21, 0, 0, CGrafi::kModeUpperThird);
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    TEXTMETRIC tm;
    canvas.dc.GetTextMetrics(&tm);
    ASSERT_LT((b - t) / 10, tm.tmHeight) << "the labels of ten divisions would overlap";
    // Runs of rows that hold text in the label column.
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < kH; ++y) {
        if (canvas.count(kText, 0, y, l - 1, y) == 0) continue;
        if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
        else runs.emplace_back(y, y);
    }
    ASSERT_GE(runs.size(), 2u);
    for (const auto& run : runs) EXPECT_LE(run.second - run.first + 1, tm.tmHeight) << run.first;
    EXPECT_LE(runs.front().first, t + 2) << "the label of the maximum";
    EXPECT_GE(runs.back().second, b - 2) << "the label of the minimum";
}

// Labels wider than their spacing (-100 m .. 1 in steps of 100 m on 300 units) are drawn at even
// steps, every other tick on the multiples of 200 m: 0 .. 1 in 200 m steps, the end at -100 m
// off them left without a label, and next to each label a blank of at least one average
// character kept free.
TEST_F(DrawTest, XLabelsWiderThanTheirSpacingDoNotRunTogether)
{
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 1, 0, 0, 0, 0, 0};
    g.setMinMaxDivmayDivmen(-0.1, 1.0, 0.1, 0.05, 0, 100, 20, 2);
    draw();
    TEXTMETRIC tm;
    canvas.dc.GetTextMetrics(&tm);
    const int w = tm.tmAveCharWidth;
    const int top = kBottom + 2, bottom = kBottom + 2 + tm.tmHeight;
    const int wide = canvas.dc.GetTextExtent(CString("-100 m")).cx;
    const int last = canvas.dc.GetTextExtent(CString("1")).cx;
    ASSERT_GT(wide, 300 / 11) << "the first label is wider than a division: the next would overlap it";
    // The ticks of 0, 200 m, ... lie at kLeft + 300 (v + 0.1) / 1.1.
    const auto at = [](double v) { return kLeft + static_cast<int>(std::lround(300 * (v + 0.1) / 1.1)); };
    const int zero = canvas.dc.GetTextExtent(CString("0")).cx;
    EXPECT_EQ(canvas.count(kText, kLeft, top, at(0) - zero / 2 - 2, bottom), 0) << "no label of the end at -100 m";
    for (double v : {0.0, 0.2, 0.4, 0.6, 0.8}) {
        SCOPED_TRACE(v);
        EXPECT_GT(canvas.count(kText, at(v) - 1, top, at(v) + 1, bottom), 0) << "a label on its tick";
    }
    for (double v : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(canvas.count(kText, at(v) - w / 2, top, at(v) + w / 2, bottom), 0) << "a blank between two labels";
    }
    EXPECT_GT(canvas.count(kText, kRight - last, top, kRight - 1, bottom), 0) << "the last label";
    EXPECT_EQ(canvas.count(kText, kRight - last - w, top, kRight - last - 1, bottom), 0) << "a blank before it";
}

// Which tick labels an axis draws, worked by hand for boxes of 7 units a character (a label
// "10 m" is 28 wide), inner labels centred on their ticks, the first written rightwards from its
// tick and the last leftwards, a gap of 7 between labels on a row, none in a column: ranges by
// the room the axis has.
TEST(TickLabels, EvenlySpacedLabels)
{
    using orvand_draw::EvenlySpacedLabels;
    struct Case {
        const char* what;
        double min, max, step;
        int length;     // units from the first tick to the last
        bool column;    // a Y axis: 13 units a line, the labels bottom up
        std::vector<size_t> shown;
    };
    const Case cases[] = {
        // Nine ticks 26.25 apart: a label and the gap take 35, every other one 52.5 apart fits.
        {"two line periods 0 .. 40 m in 5 m steps, 210 wide", 0, 0.04, 0.005, 210, false, {0, 2, 4, 6, 8}},
        {"the same, 420 wide: every tick", 0, 0.04, 0.005, 420, false, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        // 12.5 apart: every fourth tick (20 m, 50 apart; the last label 72..100 clears 36..64).
        {"the same, 100 wide", 0, 0.04, 0.005, 100, false, {0, 4, 8}},
        // -50 u .. 300 u in 50 u steps, 35.7 apart: the hundreds, the end at -50 u off them
        // ("200 u" 162..197 clears "300 u" 215..250).
        {"a step response -50 u .. 300 u, 250 wide", -50e-6, 300e-6, 50e-6, 250, false, {1, 3, 5, 7}},
        // 28.6 apart: "200 u" 126..161 and "300 u" 165..200 come too close; every 200 u.
        {"the same, 200 wide", -50e-6, 300e-6, 50e-6, 200, false, {1, 5}},
        // Ticks 3 .. 43 miss the multiples of 20: counted from the first, 40 apart.
        {"a minimum between two steps, 80 wide", 3, 43, 10, 80, false, {0, 2, 4}},
        // The maximum 0.19 past the last whole step of 25 counts as on it.
        {"an end just past its last whole step", 0, 100.19, 25, 400, false, {0, 1, 2, 3, 4}},
        // Lines 9 apart overlap; 18 apart they do not.
        {"a column of eleven lines, 90 high", 0, 100, 10, 90, true, {0, 2, 4, 6, 8, 10}},
        {"the same, 200 high", 0, 100, 10, 200, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> ticks = orvand_draw::LinearTicks(c.min, c.max, c.step);
        std::vector<CRect> boxes;
        for (size_t i = 0; i < ticks.size(); ++i) {
            const int at = static_cast<int>(std::lround(c.length * (ticks[i] - c.min) / (c.max - c.min)));
            if (c.column) {
                boxes.emplace_back(0, 1000 - at - 13, 30, 1000 - at);
                continue;
            }
            const int width = 7 * CGrafi::CalStrFromVal1Electr(ticks[i], c.step).GetLength();
            const int left = i == 0 ? at : i + 1 == ticks.size() ? at - width : at - width / 2;
            boxes.emplace_back(left, 0, left + width, 12);
        }
        EXPECT_EQ(EvenlySpacedLabels(boxes, ticks, c.step, c.column ? 0 : 7), c.shown);
    }
}

// An end label aligned inwards would crowd the label next to it: it stands on its tick instead,
// moved in only as far as the room beside the plot requires, unless that still crowds its
// neighbour or runs into a label it must keep clear of (the lowest Y label at the left).
TEST_F(DrawTest, CrowdedEndLabelsMoveOntoTheirTicks)
{
    using orvand_draw::CentreCrowdedEnds;
    using orvand_draw::PlacedText;
    using orvand_draw::TextBox;
    CDC& dc = canvas.dc;
    const int first = dc.GetTextExtent(CString("-10 k")).cx, inner = dc.GetTextExtent(CString("-8 k")).cx;
    const int last = dc.GetTextExtent(CString("60 m")).cx, gap = 4;
    // The second tick 2 units too near the first for its label to clear the first label written
    // from its tick rightwards, an inner label far from both ends, and the last tick crowded the
    // same way from the left (its neighbour as wide as it).
    const int second = 100 + first + gap + inner / 2 - 2, beforeLast = 300 - (3 * last / 2 + gap - 2);
    auto row = [&] {
        return std::vector<PlacedText>{{100, 50, TA_TOP | TA_LEFT, "-10 k"},
                                       {second, 50, TA_TOP | TA_CENTER, "-8 k"},
                                       {200, 50, TA_TOP | TA_CENTER, "-4 k"},
                                       {beforeLast, 50, TA_TOP | TA_CENTER, "50 m"},
                                       {300, 50, TA_TOP | TA_RIGHT, "60 m"}};
    };
    struct Case {
        const char* what;
        CRect room;
        std::vector<CRect> clear;
        int firstLeft, lastRight; // of the end labels' boxes afterwards
        size_t kept;               // labels that KeepApart keeps then
    };
    const Case cases[] = {
        {"room on both sides", CRect(0, 0, 400, 100), {}, 100 - first / 2, 300 + (last + 1) / 2, 5},
        {"the right end moved in to the edge", CRect(0, 0, 300 + last / 4, 100), {}, 100 - first / 2, 300 + last / 4, 5},
        {"no room: as they were", CRect(100, 0, 300, 100), {}, 100, 300, 3},
        {"a Y label in the way", CRect(0, 0, 400, 100), {CRect(60, 40, 98, 60)}, 100, 300 + (last + 1) / 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PlacedText> labels = row();
        CentreCrowdedEnds(&dc, labels, gap, c.room, c.clear);
        EXPECT_NEAR(TextBox(&dc, labels.front()).left, c.firstLeft, 1);
        EXPECT_NEAR(TextBox(&dc, labels.back()).right, c.lastRight, 1);
        EXPECT_EQ(labels[2].x, 200);
        std::vector<CRect> boxes;
        for (const PlacedText& t : labels) boxes.push_back(TextBox(&dc, t));
        EXPECT_EQ(orvand_draw::KeepApart(boxes, gap, true).size(), c.kept);
    }
}

TEST_F(DrawTest, AnInnerTickTooCloseToTheMaximumHasNoLabel)
{
    g.m_draw.vertMinor = g.m_draw.horzMinor = 0;
    // The maximum 100.19 lies less than a hundredth of a step (0.25) above the tick 100: only the
    // right-aligned maximum is written there.
    g.setMinMaxDivmayDivmen(0, 100.19, 25, 2.5, 0, 100, 20, 2);
    draw();
    Canvas expected(kW, kH);
    expected.fill(kWhite);
    expected.dc.SetTextColor(kText);
    expected.dc.SetBkMode(TRANSPARENT);
    expected.dc.SetTextAlign(TA_TOP | TA_RIGHT);
    expected.dc.TextOut(kRight, kBottom + 2, "100.19");
    for (int y = kBottom + 1; y < kBottom + 20; ++y)
        for (int x = 310; x < kW; ++x) ASSERT_EQ(canvas.at(x, y) == kText, expected.at(x, y) == kText) << x << "," << y;
}

TEST_F(DrawTest, LogarithmicXAxisHidesTheLinearTickValues)
{
    // Exponents 0..2: 1 Hz to 100 Hz. The decade labels come with the minor divisions.
    g.getPtrEjeX()->SetLog(1);
    g.setMinMaxDivmayDivmen(0, 2, 1, 0.2, 0, 100, 20, 2);
    auto labelsBelow = [&](int vertMinor, int xValues, bool log) {
        g.getPtrEjeX()->SetLog(log ? 1 : 0);
        g.m_draw.vertMinor = vertMinor;
        g.m_draw.xValues = xValues;
        canvas.fill(kWhite);
        draw();
        return canvas.count(kText, kLeft, kBottom + 1, kW - 1, kBottom + 25);
    };
    EXPECT_EQ(labelsBelow(0, 1, true), 0);
    EXPECT_GT(labelsBelow(0, 1, false), 0);
    EXPECT_GT(labelsBelow(1, 0, true), 0);
    EXPECT_EQ(labelsBelow(1, 1, true), labelsBelow(1, 0, true));
}

TEST_F(DrawTest, LogarithmicDivisionsAndTheirLabels)
{
    g.getPtrEjeX()->SetLog(1);
    g.m_draw.vertGrid = 0;
    g.m_draw.horzMinor = 0;
    g.m_draw.horzGrid = 0;
    // Lines at log10(k) for k = 2..9 of each decade: from exponent 0 to 2 over 300 units, the
    // line of 5 Hz lies at 55.5 + 150 log10(5).
    g.setMinMaxDivmayDivmen(0, 2, 1, 0.2, 0, 100, 20, 2);
    draw();
    const int x5 = static_cast<int>(55.5 + 150 * std::log10(5.0));
    const int x50 = static_cast<int>(55.5 + 150 * (1 + std::log10(5.0)));
    EXPECT_EQ(canvas.at(x5, Y(kFree)), kMinor);
    EXPECT_EQ(canvas.at(x50, Y(kFree)), kMinor);
    EXPECT_EQ(canvas.at(x5 + 1, Y(kFree)), kPlot);
    // Three decade labels (1, 10, 100) and nothing written at 5 Hz.
    EXPECT_GT(canvas.count(kText, kLeft, kBottom + 1, kLeft + 10, kBottom + 25), 0);
    EXPECT_GT(canvas.count(kText, X(50) - 6, kBottom + 1, X(50) + 6, kBottom + 25), 0);
    EXPECT_EQ(canvas.count(kText, x5 - 12, kBottom + 1, x5 + 12, kBottom + 25), 0);

    // Less than a decade in view (2 Hz to 8.9 Hz): no decade line, so every line is labelled.
    canvas.fill(kWhite);
    g.setMinMaxDivmayDivmen(0.3, 0.95, 1, 0.2, 0, 100, 20, 2);
    draw();
    const int x5b = static_cast<int>(55.5 + 300 * (std::log10(5.0) - 0.3) / 0.65);
    EXPECT_EQ(canvas.at(x5b, Y(kFree)), kMinor);
    EXPECT_GT(canvas.count(kText, x5b - 12, kBottom + 1, x5b + 12, kBottom + 25), 0);
}

TEST_F(DrawTest, LogarithmicYAxisLabelsDecadesLeftOfTheAxis)
{
    g.getPtrEjeY()->SetLog(1);
    g.m_draw.horzGrid = 0;
    g.setMinMaxDivmayDivmen(0, 100, 20, 2, -1, 2, 1, 0.2);
    draw();
    // Lines at 2, 3, ... 9 times 0.1, 1, 10: the line of 0.5 at 335.5 - 100 (log10(0.5) + 1).
    const int y05 = static_cast<int>(335.5 - 100 * (std::log10(0.5) + 1));
    EXPECT_EQ(canvas.at(X(1), y05), kMinor);
    // Labels right-aligned two units left of the axis: the decade labels (0.1, 1, 10, 100)
    // and no linear Y values.
    const CRect labels = canvas.box(kText, 0, 0, kLeft, kH - 1);
    EXPECT_LE(labels.right, kLeft - 3);
    EXPECT_GT(canvas.count(kText, 0, Y(kFree) - 60, kLeft, Y(kFree) - 30), 0) << "the label of 1";
    EXPECT_EQ(canvas.count(kText, 0, y05 - 3, kLeft, y05 + 3), 0) << "nothing at 0.5";
}

TEST_F(DrawTest, SeriesAreClippedToThePlotWidenedByOneAndTwoUnits)
{
    AddSeries(g, {-10, 110}, {kFree, kFree}, kRed, CFunci::kLine);
    AddSeries(g, {kFree, kFree}, {-10, 110}, kBlue, CFunci::kLine);
    draw();
    const int y = Y(kFree), x = X(kFree);
    EXPECT_EQ(canvas.at(kLeft - 1, y), kRed);
    EXPECT_EQ(canvas.at(kLeft - 2, y), kSurround);
    EXPECT_EQ(canvas.at(kRight, y), kRed);
    EXPECT_EQ(canvas.at(kRight + 1, y), kSurround);
    EXPECT_EQ(canvas.at(x, kTop - 2), kBlue);
    EXPECT_EQ(canvas.at(x, kTop - 3), kSurround);
    EXPECT_EQ(canvas.at(x, kBottom + 1), kBlue);
    EXPECT_EQ(canvas.at(x, kBottom + 2), kSurround);
}

TEST_F(DrawTest, RectanglesAndBandsAreDrawnUnclippedUnderTheGrid)
{
    g.m_SombRectLst.AddSombRect(kFree, 1, 1, kGreen, 0);  // left of x = 51
    g.m_SombRectLst.AddSombRect(150, 1, 0, kBlue, 0);     // starts outside the scale: nothing
    g.m_SombRectLst.AddSombRect(kFree, 2, 0, kBlue, 0);   // orientation 2: nothing
    g.m_SombRectLst.AddSombRect(75, 0, 2, kBlue, 0);      // side 2: nothing
    g.AllocRectangulos(2);
    g.setRectangulo(0, 61, 61, 91, 91, kRed, kBlack);
    g.setRectangulo(1, 91, 91, 111, 111, kRed);           // reaches past the plot
    draw();
    EXPECT_EQ(canvas.at(X(1), Y(kFree)), kGreen);
    EXPECT_EQ(canvas.at(X(49), Y(kFree)), kGreen);
    EXPECT_EQ(canvas.at(X(53), Y(kFree)), kPlot);
    EXPECT_EQ(canvas.at(X(2), Y(kFree)), kMinor) << "the grid over the band";
    EXPECT_EQ(canvas.count(kBlue, 0, 0, kW - 1, kH - 1), 0);
    EXPECT_EQ(canvas.at(X(71), Y(71)), kRed);
    EXPECT_EQ(canvas.at(X(61), Y(78.5)), kBlack) << "the border";
    EXPECT_EQ(canvas.at(kRight + 2, 20), kRed) << "not clipped to the plot";
}

TEST_F(DrawTest, ShadingFillsAboveOrBelowTheSeries)
{
    constexpr COLORREF kShade = 0xA0F0A0;
    struct Case {
        int mode;
        std::vector<double> x, y;
        COLORREF above, below; // at (51, 91) and (51, 21)
        COLORREF right;        // at (87, 13)
    };
    const Case cases[] = {
        {1, {0, 100}, {40, 60}, kShade, kPlot, kPlot},
        {2, {0, 100}, {40, 60}, kPlot, kShade, kShade},
        // A series that starts on the edge it shades towards still shades the rest of its side.
        {1, {0, 100}, {99.8, 60}, kShade, kPlot, kPlot},
        {2, {0, 100}, {0.2, 60}, kPlot, kShade, kShade},
        // A bound that lies on the axis over part of the range and leaves it further on (a band
        // of margins that ends): the region beyond is shaded too.
        {2, {0, 60, 61, 100}, {0, 0, 100, 100}, kPlot, kPlot, kShade},
        {1, {0, 40, 41, 100}, {100, 100, 0, 0}, kShade, kShade, kShade},
        // Points beyond the plot stand on its edge.
        {2, {0, 100}, {-50, 150}, kPlot, kShade, kShade},
        {3, {0, 100}, {40, 60}, kPlot, kPlot, kPlot},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k);
        canvas.fill(kWhite);
        g.m_funcis.clear();
        CFunci* f = AddSeries(g, c.x, c.y, kRed, CFunci::kLine);
        f->m_shadeMode = c.mode;
        f->m_shadeColor = kShade;
        draw();
        EXPECT_EQ(canvas.at(X(51), Y(91)), c.above);
        EXPECT_EQ(canvas.at(X(51), Y(21)), c.below);
        EXPECT_EQ(canvas.at(X(87), Y(13)), c.right);
        EXPECT_NE(canvas.at(kRight + 2, Y(50)), kShade) << "outside the plot";
        EXPECT_NE(canvas.at(X(50), Y(-3)), kShade) << "outside the plot";
    }
}

TEST_F(DrawTest, PlotTypes)
{
    struct Case {
        int type;
        std::vector<double> x, y;
        int pixels;  // of the series colour; a negative value -n: from n to n + 20
    };
    const Case cases[] = {
        {CFunci::kLine, {kFree}, {kFree}, 0},           // a line needs two points
        {CFunci::kPoints, {kFree}, {kFree}, 1},
        {CFunci::kSquares, {kFree}, {kFree}, 9},
        {30, {1, 99}, {kFree, kFree}, 0},               // no such type: not drawn
        {CFunci::kLine, {1, 11}, {kFree, kFree}, 30},   // 3 units per value, last pixel left out
        {CFunci::kLine2, {1, 11}, {kFree, kFree}, -60}, // two units wide, with round ends
        {55, {1, 11}, {kFree, kFree}, -150},
        {CFunci::kBars, {kFree}, {kFree}, 0},           // bars need two points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        canvas.fill(kWhite);
        g.m_funcis.clear();
        AddSeries(g, c.x, c.y, kRed, c.type);
        draw();
        const int n = canvas.count(kRed, 0, 0, kW - 1, kH - 1);
        if (c.pixels < 0) {
            EXPECT_GE(n, -c.pixels);
            EXPECT_LE(n, -c.pixels + 20);
        } else {
            EXPECT_EQ(n, c.pixels);
        }
    }
}

TEST_F(DrawTest, DottedAndDashedLinesLeaveGaps)
{
    for (int type : {CFunci::kLineDotted, CFunci::kLineDot, CFunci::kLineDash, CFunci::kLineDashDot,
                     CFunci::kLineDashDotDot}) {
        SCOPED_TRACE(type);
        canvas.fill(kWhite);
        g.m_funcis.clear();
        AddSeries(g, {1, 99}, {kFree, kFree}, kRed, type);
        draw();
        const int n = canvas.count(kRed, X(1), Y(kFree), X(99) - 1, Y(kFree));
        EXPECT_GT(n, 60);
        EXPECT_LT(n, X(99) - X(1) - 60);
    }
}

TEST_F(DrawTest, LogarithmicAxisSkipsLinesWithValuesThatHaveNoLogarithm)
{
    g.getPtrEjeX()->SetLog(1);
    g.setMinMaxDivmayDivmen(-1, 2, 1, 0.2, 0, 100, 20, 2);
    AddSeries(g, {0, 1, 10}, {kFree, kFree, kFree}, kRed, CFunci::kLine);
    AddSeries(g, {0, 1, 10}, {kFree + 10, kFree + 10, kFree + 10}, kBlue, CFunci::kPoints);
    draw();
    EXPECT_EQ(canvas.count(kRed, 0, 0, kW - 1, kH - 1), 0);
    // The points of 1 and 10 at exponents 0 and 1; the point of 0 at its stored exponent 0.
    EXPECT_EQ(canvas.at(static_cast<int>(55.5 + 100), Y(kFree + 10)), kBlue);
    EXPECT_EQ(canvas.at(static_cast<int>(55.5 + 200), Y(kFree + 10)), kBlue);
}

TEST_F(DrawTest, BarsUsePlainValuesOnLogarithmicAxes)
{
    g.getPtrEjeX()->SetLog(1);
    g.setMinMaxDivmayDivmen(0, 2, 1, 0.2, 0, 100, 20, 2);
    // Plain x 1.5 lands where the exponent 1.5 does: 55.5 + 150 * 1.5.
    AddSeries(g, {1.5, 0.5}, {kFree, 31}, kRed, CFunci::kBars);
    draw();
    EXPECT_EQ(canvas.at(280, Y(25)), kRed);
    EXPECT_EQ(canvas.at(280, Y(kFree) + 2), kRed);
    EXPECT_NE(canvas.at(280, Y(kFree) - 3), kRed);
    EXPECT_EQ(canvas.at(130, Y(21)), kRed);
}

TEST_F(DrawTest, CutsWithEveryPointCutOffMarkTheZeroLine)
{
    const double x[] = {21, 41, 61};
    const double y[] = {kFree, kFree, kFree};
    const int c[] = {0, 1, 7};
    const int fl[] = {1, 1, 1};
    g.m_funcis.emplace_back();
    CFunci& f = g.m_funcis.back();
    f.LoadFunciConAtrib(3, x, y, c, fl);
    f.setColor(kGreen);
    f.setTipoGraf(CFunci::kCuts);
    g.setMinMaxDivmayDivmen(0, 100, 20, 2, -50, 50, 20, 2);
    g.m_draw.horzGrid = g.m_draw.horzMinor = 0;
    draw();
    const int zero = static_cast<int>(335.5 - 150);
    EXPECT_EQ(canvas.count(kGreen, 0, 0, kW - 1, kH - 1), 0) << "no segments";
    EXPECT_EQ(canvas.count(kBlue, X(21) - 1, zero - 1, X(21) + 1, zero + 1), 9);
    EXPECT_EQ(canvas.count(0x0096FF, X(41) - 1, zero - 1, X(41) + 1, zero + 1), 9);
    EXPECT_EQ(canvas.count(kRed, X(61) - 1, zero - 1, X(61) + 1, zero + 1), 9);
}

// The box a marker label's background covers: the extent of its text in the stock variable-width
// font, placed by its alignment point. Inclusive bounds.
CRect LabelBox(CDC* dc, const char* text, int x, int y, bool alignRight, bool alignBottom)
{
    CGdiObject* old = dc->SelectStockObject(ANSI_VAR_FONT);
    const CSize size = dc->GetTextExtent(CString(text));
    dc->SelectObject(old);
    const int left = alignRight ? x - size.cx : x;
    const int top = alignBottom ? y - size.cy : y;
    return CRect(left, top, left + size.cx - 1, top + size.cy - 1);
}

TEST_F(DrawTest, MarkerLinesAndTheirLabels)
{
    constexpr COLORREF kLabelBk = 0xF0FFF0;
    constexpr COLORREF kLabelText = 0x505050;
    g.m_LineaLst.AddLinea(kFree, 0, kBlue, PS_SOLID, 1, "Gm", 12, kLabelBk);  // text, right end
    // Right-aligned 3 units left of the right edge, standing 3 units above the line.
    const CRect label = LabelBox(&canvas.dc, "Gm", kRight - 3, Y(kFree) - 3, true, true);
    // A series that runs through the label's place, drawn after it.
    const double through = (335.5 - (label.top + label.bottom) / 2.0) / 3;
    AddSeries(g, {0, 100}, {through, through}, kRed, CFunci::kLine);
    const int seriesY = Y(through);
    ASSERT_GT(seriesY, label.top);
    ASSERT_LT(seriesY, label.bottom);
    draw();
    EXPECT_EQ(canvas.at(X(kFree), Y(kFree)), kBlue);
    EXPECT_EQ(canvas.at(kLeft, Y(kFree)), kAxes) << "the frame is drawn over marker lines";
    EXPECT_GT(canvas.count(kLabelText, label.left, label.top, label.right, label.bottom), 0);
    EXPECT_EQ(canvas.count(kLabelText, 0, 0, kW - 1, kH - 1),
              canvas.count(kLabelText, label.left, label.top, label.right, label.bottom))
        << "all of the text lies in the label's box";
    // The label stands on the plot colour: neither the grid under it nor the series drawn after
    // it shows through, while both go on around it.
    for (COLORREF c : {kMinor, kMajor, kRed, kLabelBk})
        EXPECT_EQ(canvas.count(c, label.left, label.top, label.right, label.bottom), 0) << std::hex << c;
    EXPECT_GT(canvas.count(kPlot, label.left, label.top, label.right, label.bottom), 0);
    EXPECT_EQ(canvas.at(label.left - 2, seriesY), kRed);
    EXPECT_EQ(canvas.at(label.right + 2, seriesY), kRed);

    // A vertical line labels near its bottom, left-aligned 3 units right of it.
    canvas.fill(kWhite);
    g.m_LineaLst.ResetContent();
    g.m_funcis.clear();
    g.m_LineaLst.AddLinea(kFree, 1, kBlue, PS_SOLID, 1, "fc", 1, kLabelBk);
    draw();
    const CRect v = LabelBox(&canvas.dc, "fc=51", X(kFree) + 3, kBottom - 3, false, true);
    const CRect text = canvas.box(kLabelText);
    EXPECT_EQ(canvas.at(X(kFree), Y(kFree)), kBlue);
    EXPECT_GE(text.left, v.left);
    EXPECT_LE(text.right, v.right);
    EXPECT_GE(text.top, v.top);
    EXPECT_LE(text.bottom, v.bottom);
    EXPECT_EQ(canvas.count(kMinor, v.left, v.top, v.right, v.bottom), 0);

    // Options without a label, orientations that are not drawn, and a position on a
    // logarithmic axis that has no logarithm.
    canvas.fill(kWhite);
    g.m_LineaLst.ResetContent();
    g.m_LineaLst.AddLinea(kFree, 0, kBlue, PS_SOLID, 1, "x", 5, kLabelBk);
    g.m_LineaLst.AddLinea(kFree, 2, kRed, PS_SOLID, 1, "x", 2, kLabelBk);
    draw();
    EXPECT_EQ(canvas.count(kLabelText, 0, 0, kW - 1, kH - 1), 0);
    EXPECT_EQ(canvas.count(kRed, 0, 0, kW - 1, kH - 1), 0);
    EXPECT_EQ(canvas.at(X(kFree), Y(kFree)), kBlue);
}

TEST_F(DrawTest, DottedHorizontalLineHasABlackAndWhitePatternAndRedText)
{
    g.setBkColor(kWhite);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.AllocateHorzLines(2);
    g.setHorzLine(0, kFree, "L");
    g.setHorzLine(1, 98.5, "T");  // 5 units below the top: its text goes below it
    draw();
    const int y = Y(kFree);
    for (int x = kLeft + 1; x < kRight - 1; ++x) {
        const COLORREF expected = ((x - kLeft - 1) % 4 < 2) ? kBlack : kWhite;
        ASSERT_EQ(canvas.at(x, y), expected) << x;
    }
    EXPECT_GT(canvas.count(kRed, kLeft, y - 20, kLeft + 20, y - 1), 0);
    EXPECT_EQ(canvas.count(kRed, kLeft, y + 1, kLeft + 20, y + 20), 0);
    const int yt = Y(98.5);
    EXPECT_EQ(yt, kTop + 5);
    EXPECT_GT(canvas.count(kRed, kLeft, yt + 1, kLeft + 20, yt + 20), 0);
    EXPECT_EQ(canvas.count(kRed, kLeft, kTop, kLeft + 20, yt - 1), 0);
}

// Pixels of the canvas that differ from another picture of the same size, and pixels of a colour.
std::vector<CPoint> Differing(const Canvas& a, const Canvas& b)
{
    std::vector<CPoint> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) out.emplace_back(x, y);
    return out;
}

TEST_F(DrawTest, AHorizontalLinesLabelCoversNoCurve)
{
    // The label's ink is what a drawing with the label has and one without it lacks; the curves'
    // ink is their colour in the drawing without it. A label over a curve changes curve pixels.
    struct Case {
        const char* name;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        // Crossing the line at its left end, where the label stands first ("0 dB" over a PFC
        // loop's crossing at 5 Hz).
        {"left crossing", {0, 10}, {30, 70}},
        // Crossings at both ends: the label goes to a place between.
        {"both ends", {0, 8, 92, 100}, {30, 70, 70, 30}},
        // Running along just above and below the line on the left.
        {"hugging", {0, 30, 30, 0}, {53, 53, 47, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.ResetContent();
        SetUpPlainGraph(g);
        g.setBkColor(kWhite);
        g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
        AddSeries(g, c.x, c.y, kGreen, CFunci::kLine2);
        g.AllocateHorzLines(1);
        g.setHorzLine(0, kFree, "");
        canvas.fill(kWhite);
        draw();
        Canvas without(kW, kH);
        without.fill(kWhite);
        g.Dibuja(&without.dc, kW, kH, 0, 0, 21, 0, 0);
        g.setHorzLine(0, kFree, "0 dB");
        canvas.fill(kWhite);
        draw();
        const std::vector<CPoint> label = Differing(canvas, without);
        ASSERT_GT(label.size(), 10u) << "the label was drawn";
        int covered = 0;
        for (const CPoint& p : label) covered += without.at(p.x, p.y) == kGreen;
        EXPECT_EQ(covered, 0);
        // And it keeps a pixel clear of the curve all round.
        CRect ink(kW, kH, -1, -1);
        for (const CPoint& p : label) {
            ink.left = std::min<LONG>(ink.left, p.x);
            ink.right = std::max<LONG>(ink.right, p.x);
            ink.top = std::min<LONG>(ink.top, p.y);
            ink.bottom = std::max<LONG>(ink.bottom, p.y);
        }
        EXPECT_EQ(without.count(kGreen, ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1), 0);
    }
}

TEST_F(DrawTest, ACurveFreeBoxIsFoundInThePlot)
{
    // A step response: a fast rise with its overshoot in the top-left corner, then flat at 80.
    AddSeries(g, {0, 2, 6, 12, 20, 100}, {0, 96, 99, 90, 80, 80}, kGreen, CFunci::kLine2);
    canvas.fill(kWhite);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.setBkColor(kWhite);
    draw();
    const CSize block(90, 70);
    // The top-left corner has ink of the curve: the box goes elsewhere, where there is none.
    const CRect corner(CPoint(kLeft + 3, kTop + 3), block);
    ASSERT_GT(canvas.count(kGreen, corner.left, corner.top, corner.right - 1, corner.bottom - 1), 0);
    const CRect free = g.ClearBoxInPlot(block, 3);
    EXPECT_EQ(free.Size(), block);
    EXPECT_GE(free.left, kLeft + 3);
    EXPECT_LE(free.right, kRight - 3);
    EXPECT_GE(free.top, kTop + 3);
    EXPECT_LE(free.bottom, kBottom - 3);
    EXPECT_EQ(canvas.count(kGreen, free.left - 1, free.top - 1, free.right, free.bottom), 0);
    EXPECT_EQ(g.SeriesInkIn(free), 0);
    EXPECT_GT(g.SeriesInkIn(corner), 0);
    // A curve in the top-left corner of a free plot leaves that corner first: it is the place.
    g.m_funcis.clear();
    AddSeries(g, {50, 100}, {0, 50}, kGreen, CFunci::kLine);
    draw();
    EXPECT_EQ(g.ClearBoxInPlot(block, 3), corner);
    // A block wider or taller than the plot has no place in it: it would stand out of it.
    EXPECT_TRUE(g.ClearBoxInPlot(CSize(kRight - kLeft, 20), 3).IsRectEmpty());
    EXPECT_TRUE(g.ClearBoxInPlot(CSize(20, kBottom - kTop), 3).IsRectEmpty());
}

TEST_F(DrawTest, DottedVerticalLine)
{
    g.setBkColor(kWhite);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.AllocateVertLines(1);
    g.setVertLine(0, kFree, "V");
    draw();
    const int x = X(kFree);
    for (int y = kTop + 1; y < kBottom - 1; ++y)
        ASSERT_EQ(canvas.at(x, y), ((y - kTop - 1) % 4 < 2) ? kBlack : kWhite) << y;
    EXPECT_EQ(canvas.count(kRed, 0, 0, kW - 1, kH - 1), 0) << "a vertical line has no text";
}

TEST_F(DrawTest, GeneralVerticalLinesAndMarkerStems)
{
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.AddVertLineG(21, 1200, 1, kRed, "");
    g.AddVertLineG(41, 1201, 1, kGreen, "");
    g.AddVertLineG(0, 1200, 1, kBlue, "");  // on the left edge: no stem
    g.AddVertLineG(61, PS_SOLID, 1, 0x808080, "");
    draw();
    // Stems of 0.2 and 0.4 of the 300-unit plot, with a head 9 units across above them.
    EXPECT_EQ(canvas.box(kRed, X(21), kTop, X(21), kBottom).top, kBottom - 60 - 8);
    EXPECT_EQ(canvas.at(X(21), kBottom - 60), kRed);
    EXPECT_EQ(canvas.at(X(21), kBottom - 1), kRed);
    const CRect head = canvas.box(kRed, X(21) - 10, kBottom - 80, X(21) + 10, kBottom - 60);
    EXPECT_EQ(head.left, X(21) - 4);
    EXPECT_EQ(head.right, X(21) + 4);
    EXPECT_EQ(canvas.box(kGreen).top, kBottom - 120 - 8);
    EXPECT_EQ(canvas.count(kBlue, 0, 0, kW - 1, kH - 1), 0);
    const CRect line = canvas.box(0x808080);
    EXPECT_EQ(line.top, kTop + 1);
    EXPECT_EQ(line.bottom, kBottom - 2);
    EXPECT_EQ(line.left, X(61));
    EXPECT_EQ(line.right, X(61));
}

TEST_F(DrawTest, PointMarkersAndMarkedPoints)
{
    g.setBkColor(kWhite);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.AllocatePuntos(2);
    g.setPunto(0, 21, kFree, 0, kRed);  // square
    g.setPunto(1, 41, kFree, 1, kRed);  // round
    g.m_DPointLst.AddDPoint(61, kFree, kGreen, 0);
    g.m_DPointLst.AddDPoint(71, kFree, kGreen, 1);
    g.m_DPointLst.AddDPoint(81, kFree, kGreen, 2);
    g.m_DPointLst.AddDPoint(91, kFree, kGreen, 3);  // no such style
    draw();
    const int y = Y(kFree);
    auto pattern = [&](int cx, COLORREF inner) {
        std::string s;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const COLORREF c = canvas.at(cx + dx, y + dy);
                s += c == inner ? 'o' : c == kBlack ? '#' : '.';
            }
            s += '/';
        }
        return s;
    };
    EXPECT_EQ(pattern(X(21), kRed), "#####/#ooo#/#ooo#/#ooo#/#####/");
    EXPECT_EQ(pattern(X(41), kRed), ".###./#ooo#/#ooo#/#ooo#/.###./");
    EXPECT_EQ(pattern(X(61), kGreen), "...../...../..o../...../...../");
    EXPECT_EQ(pattern(X(71), kGreen), "...../.ooo./.ooo./.ooo./...../");
    EXPECT_EQ(pattern(X(81), kGreen), "...../..o../.ooo./..o../...../");
    EXPECT_EQ(pattern(X(91), kGreen), "...../...../...../...../...../");

    // On logarithmic axes a marked point without a logarithm is not drawn.
    canvas.fill(kWhite);
    g.getPtrEjeX()->SetLog(1);
    g.setMinMaxDivmayDivmen(-1, 2, 1, 0.2, 0, 100, 20, 2);
    g.DeallocatePuntos();
    g.m_DPointLst.ResetContent();
    g.m_DPointLst.AddDPoint(0, kFree, kGreen, 1);
    g.m_DPointLst.AddDPoint(10, kFree, kRed, 1);
    draw();
    EXPECT_EQ(canvas.count(kGreen, 0, 0, kW - 1, kH - 1), 0);
    EXPECT_EQ(canvas.count(kRed, 0, 0, kW - 1, kH - 1), 9);
    EXPECT_EQ(canvas.at(static_cast<int>(55.5 + 200), y), kRed);
}

TEST_F(DrawTest, CursorIsSolidWhenLineAndGapColoursAreEqual)
{
    struct Case {
        COLORREF line, gap;
    };
    const Case cases[] = {{0xFFFF, 0xFFFF}, {0, 0xFFFF}, {kRed, kGreen}};
    g.setBkColor(kWhite);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        canvas.fill(kWhite);
        g.m_cursor1.shown = 1;
        g.m_cursor1.x = X(kFree);
        g.m_cursor1.y = Y(kFree);
        g.m_cursor1.lineColor = c.line;
        g.m_cursor1.gapColor = c.gap;
        draw();
        // The crossing takes the vertical line's colour.
        for (int x = kLeft + 1; x < kRight - 1; ++x) {
            if (x == X(kFree)) continue;
            const COLORREF expected = (x - kLeft - 1) % 4 < 2 ? c.line : c.gap;
            ASSERT_EQ(canvas.at(x, Y(kFree)), expected) << x;
        }
        for (int y = kTop + 1; y < kBottom - 1; ++y) {
            const COLORREF expected = (y - kTop - 1) % 4 < 2 ? c.line : c.gap;
            ASSERT_EQ(canvas.at(X(kFree), y), expected) << y;
        }
    }
}

TEST_F(DrawTest, CursorLabelsOnScreenButNotWhenPrinting)
{
    g.m_cursor2.shown = 1;
    g.m_cursor2.x = X(kFree);
    g.m_cursor2.y = Y(kFree);
    g.m_cursor2.label1 = "f = 1 kHz";
    g.m_cursor2.label2 = "-3 dB";
    draw();
    const CRect labels = canvas.box(0xE1FFE1);
    ASSERT_LE(labels.left, labels.right);
    EXPECT_EQ(labels.bottom, kBottom - 4) << "label 1 stands 3 units above the bottom";
    EXPECT_EQ(labels.left, kLeft + 3) << "label 2 starts 3 units right of the left edge";

    // A printing context draws the cross but not its labels.
    canvas.fill(kWhite);
    canvas.dc.m_bPrinting = TRUE;
    g.DibujoLabels(&canvas.dc, 1);
    canvas.dc.m_bPrinting = FALSE;
    EXPECT_EQ(canvas.count(0xE1FFE1, 0, 0, kW - 1, kH - 1), 0);
}

TEST_F(DrawTest, PrintLayoutDrawsOnThePageWithTheYTitleAndTheDottedLines)
{
    g.setTitle("Title");
    g.getPtrEjeY()->setTitle("Gain");
    g.m_draw.yValues = 0;
    draw();
    EXPECT_GT(canvas.count(kText, 0, kTop, kLeft - 3, kBottom), 0) << "the Y title on screen";

    // Page: offsets 30, 20; graph 300 x 300. Plot: left 5*30/3 = 50, right 3*30/4 + 300 = 322,
    // top 3*20/2 = 30, bottom 20/4 + 300 = 305.
    canvas.fill(kRed);
    g.SetPrntInfo(30, 300, 0, 20, 300, 0);
    g.AllocateHorzLines(1);
    g.setHorzLine(0, 50, "");
    draw(1);
    EXPECT_EQ(canvas.at(31, 21), kWhite) << "a printed page is white";
    EXPECT_EQ(canvas.at(29, 21), kRed);
    EXPECT_EQ(canvas.at(50, 200), kAxes);
    EXPECT_EQ(canvas.at(322, 200), kAxes);
    EXPECT_EQ(canvas.at(200, 30), kAxes);
    EXPECT_EQ(canvas.at(200, 305), kAxes);
    // The Y title stands left of the page's plot, turned to read upwards: taller than wide.
    EXPECT_GT(canvas.count(kText, 0, 30, 47, 305), 0) << "the Y title on the page";
    const CRect title = canvas.box(kText, 0, 30, 47, 305);
    EXPECT_GT(title.Height(), 2 * title.Width());
    // The dotted line spans the page's plot (y = trunc(305.5 - 275 * 0.5) = 168), not the screen's.
    EXPECT_EQ(canvas.at(51, 168), kBlack);
    EXPECT_EQ(canvas.at(320, 168), kBlack);
    EXPECT_NE(canvas.at(340, 168), kBlack);
}

// A title wider than the pane stays over the plot and inside the pane, in two lines and shortened
// with "...": cut at both sides it read as nothing, moved left it stood over the Y axis's values.
TEST_F(DrawTest, ATitleWiderThanThePaneIsShortenedOverThePlot)
{
    g.m_draw = GrafiDrawSwitches{1, 0, 0, 0, 0, 0, 0, 0, 0};
    g.setTitle("Vo for reference step (small signal, 0.1%), carrier and modulating signals against time, all of them");
    draw();
    const CRect title = canvas.box(kText, 0, 0, kW - 1, kTop - 1);
    ASSERT_FALSE(title.right < title.left) << "no title";
    EXPECT_GE(title.left, kLeft) << "over the Y axis's values";
    EXPECT_LE(title.right, kW - 3) << "cut at the pane's right side";
    EXPECT_GT(title.Width(), (kW - kLeft) * 3 / 4) << "shortened more than the room asks";
    // A title that fits stands centred over the plot, as it always did.
    canvas.fill(kWhite);
    g.setTitle("Gain");
    draw();
    const CRect gain = canvas.box(kText, 0, 0, kW - 1, kTop - 1);
    EXPECT_NEAR((gain.left + gain.right) / 2.0, (kLeft + kRight) / 2.0, 2.0);
}

// A title breaks between words only: into as few lines as the margin holds, evened out, and a
// title longer than that ends after its last whole word that fits with "...", or, when it ends in
// figures, gives up words before them.
TEST(TitleLines, BreakBetweenWordsAndShortenByWholeWords)
{
    // Six units a character, blanks included.
    const auto measure = [](const CString& text) { return 6 * text.GetLength(); };
    const CString oscillator = "Oscillator ramp and Internal compensator output vs time";
    const struct {
        CString title;
        int room, maxLines;
        std::vector<CString> lines;
    } cases[] = {
        {"Gain", 100, 2, {"Gain"}},
        {"", 100, 2, {}},
        // 336 units in two lines of at most 250: the break that evens them out (28 and 26
        // characters), not the first line filled as far as it goes.
        {oscillator, 250, 2, {"Oscillator ramp and Internal", "compensator output vs time"}},
        {oscillator, 250, 1, {"Oscillator ramp and Internal..."}},
        {oscillator, 130, 2, {"Oscillator ramp and", "Internal..."}},
        // The blanks inside a line are the title's own.
        {"Line current vs time    (THD=0.183 %)", 300, 1, {"Line current vs time    (THD=0.183 %)"}},
        // A title that ends in figures keeps them: the words before them give way.
        {"Line current vs time    (THD=0.183 %)", 200, 1, {"Line current vs... (THD=0.183 %)"}},
        {"Line current vs time    (THD=0.183 %)", 150, 1, {"Line... (THD=0.183 %)"}},
        {oscillator + " (THD=0.183 %)", 180, 2, {"Oscillator ramp and Internal", "compensator... (THD=0.183 %)"}},
        {"Vo for reference step (small signal, 0.1%)", 170, 1, {"Vo... (small signal, 0.1%)"}},
        {"Vo for reference step (small signal, 0.1%)", 150, 1, {"... (small signal, 0.1%)"}},
        {"Line current THD = 3 %", 108, 1, {"Line... THD = 3 %"}},
        // Figures wider than the room, or figures that open the title: shortened from the end.
        {"Gain (THD=0.183 %)", 60, 1, {"Gain..."}},
        {"50 Hz line voltage and current", 90, 1, {"50 Hz line..."}},
        // A word wider than the room is never cut: the title ends before it, and the line before
        // gives way to the "..." where both do not fit.
        {"Supercalifragilistic", 60, 2, {}},
        {"ab cd efghijklmnop", 36, 2, {"ab..."}},
        {"ab cdefghijklmnop", 36, 1, {"ab..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.c_str() + std::string(" in ") + std::to_string(c.room));
        const std::vector<CString> lines = orvand_draw::TitleLines(c.title, c.room, c.maxLines, measure);
        EXPECT_EQ(lines, c.lines);
        for (const CString& line : lines) EXPECT_LE(measure(line), c.room) << line.c_str();
    }
}

// On a page of 288 dots per inch a screen pixel is 3 dots: the label of a dotted line keeps the
// screen's gaps in those dots, clear of the line by 3 and of the frame by 6, instead of standing on
// both in the page's finer units.
TEST_F(DrawTest, APrintedLineLabelKeepsClearOfTheLineAndTheFrame)
{
    dv::HeadlessScreen page;
    page.dpiX = page.dpiY = 288;
    dv::ScreenScope pageScope(&page);
    Canvas paper(kW, kH);
    paper.fill(kWhite);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.SetPrntInfo(30, 300, 0, 20, 300, 0);
    g.AllocateHorzLines(1);
    g.setHorzLine(0, 50, "0 dB");
    g.Dibuja(&paper.dc, kW, kH, 1, 0, 21, 0, 0);
    // The page's plot (as in the print layout test): left 50, right 322, top 30, bottom 305; the
    // line at y = 168, its dots 3 wide, rows 167 to 169.
    const CRect line = paper.box(kBlack, 51, 150, 320, 190);
    ASSERT_FALSE(line.right < line.left) << "no dotted line";
    EXPECT_EQ(line.Height(), 2); // three rows, inclusive bounds
    const CRect label = paper.box(kRed, 0, 0, kW - 1, kH - 1); // the label's colour
    ASSERT_FALSE(label.right < label.left) << "no label";
    EXPECT_GE(line.top - label.bottom - 1, 3) << "label bottom " << label.bottom << ", line " << line.top;
    EXPECT_GE(label.left - 50 - 1, 5) << "label left " << label.left;
}

TEST_F(DrawTest, EveryPenBrushAndFontIsPutBack)
{
    dv::GdiCheckScope check;
    {
        Canvas local(kW, kH);
        const HGDIOBJ pen = local.dc.GetCurrentPen()->m_hObject;
        const HGDIOBJ brush = local.dc.GetCurrentBrush()->m_hObject;
        const HGDIOBJ font = local.dc.GetCurrentFont()->m_hObject;
        AddSeries(g, {0, 100}, {10, 90}, kRed, CFunci::kLine)->m_shadeMode = 1;
        g.m_SombRectLst.AddSombRect(kFree, 1, 1, kGreen, 0);
        g.AllocRectangulos(1);
        g.setRectangulo(0, 61, 61, 91, 91, kRed, kBlack);
        g.m_LineaLst.AddLinea(kFree, 1, kBlue, PS_DASH, 1, "fc", 1, 0xF0FFF0);
        g.AddVertLineG(21, 1200, 1, kRed, "stem");
        g.AddVertLineG(31, PS_DOT, 1, kRed, "line");
        g.m_cursor1.shown = g.m_cursor2.shown = 1;
        g.m_cursor2.label1 = "a";
        g.getPtrEjeY()->setTitle("Gain");
        g.setTitle("T");
        g.m_colouredTitle = 1;
        g.Dibuja(&local.dc, kW, kH, 0, 0, 21, 0, 0);
        g.setLabel(&local.dc, "label", 50, 50, 0, 0, kBlack, OPAQUE, kWhite);
        double zoom = 500;
        CPoint mouse(X(60), Y(40));
        g.DibujaPolar(&local.dc, kW, kH, 0, 0, 0, &zoom, &mouse, 1, kSurround, kWhite, 2, kBlue, kRed);
        EXPECT_EQ(local.dc.GetCurrentPen()->m_hObject, pen);
        EXPECT_EQ(local.dc.GetCurrentBrush()->m_hObject, brush);
        EXPECT_EQ(local.dc.GetCurrentFont()->m_hObject, font);
    }
    EXPECT_TRUE(check.Findings().empty()) << (check.Findings().empty() ? "" : check.Findings()[0]);
}

TEST_F(DrawTest, ShadingOnAVectorPageIsTheFilledOutline)
{
    // An SVG picture cannot be read back for a flood fill: the shaded region is drawn as its
    // polygon. The picture is rendered again to check where the shade went.
    constexpr COLORREF kShade = 0xA0F0A0;
    CFunci* f = AddSeries(g, {0, 100}, {40, 60}, kRed, CFunci::kLine);
    f->m_shadeMode = 1;
    f->m_shadeColor = kShade;
    const QString path = QString::fromStdString(dv::testing::TestOutputFolder() + "/orvand_shade.svg");
    {
        dv::SvgDC svg(CString(path.toStdString()), kW, kH);
        g.Dibuja(&svg, kW, kH, 0, 0, 21, 0, 0);
        svg.Close();
    }
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, kW, kH));
    painter.end();
    auto at = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    EXPECT_EQ(at(X(51), Y(91)), kShade);
    EXPECT_EQ(at(X(51), Y(21)), kPlot);
}

TEST_F(DrawTest, ScalesWhoseGridCannotBeDrawnStillEnd)
{
    // Steps an archive may hold: zero, negative, not a number, or far too fine for the range.
    const double steps[] = {0, -5, std::nan(""), 1e-300, 1e-12};
    for (double step : steps) {
        SCOPED_TRACE(step);
        g.setMinMaxDivmayDivmen(0, 100, step, step, 0, 100, step, step);
        draw();
        EXPECT_EQ(canvas.at(kLeft, Y(kFree)), kAxes);
    }
    // Logarithmic scales of decades no double holds: no division is drawn, and the frame still is.
    g.getPtrEjeX()->SetLog(1);
    g.getPtrEjeY()->SetLog(1);
    const double logScales[][4] = {{-1e9, 1e9, -400, 400}, {-1e300, -1e299, 1e300, 1e301}};
    for (const auto& sc : logScales) {
        SCOPED_TRACE(sc[0]);
        canvas.fill(kWhite);
        g.setMinMaxDivmayDivmen(sc[0], sc[1], 1, 1, sc[2], sc[3], 1, 1);
        draw();
        EXPECT_EQ(canvas.at(kLeft, Y(kFree)), kAxes);
        EXPECT_EQ(canvas.at(kRight, Y(kFree)), kAxes);
        EXPECT_EQ(canvas.at(X(kFree), kTop), kAxes);
        EXPECT_EQ(canvas.at(X(kFree), kBottom), kAxes);
        EXPECT_EQ(canvas.count(kMinor, kLeft + 1, kTop + 1, kRight - 1, kBottom - 1), 0);
        EXPECT_EQ(canvas.count(kText, 0, 0, kW - 1, kH - 1), 0) << "no decade labels";
    }
}

// A plot far larger than the device (an axis length an archive may hold) draws its dotted lines
// and cursor dashes only where they show, in their pattern. (bench_orvand times the 1e8 case.)
TEST_F(DrawTest, DashedLinesOfAHugePlotEnd)
{
    g.getPtrEjeX()->setSize(1000000);
    g.getPtrEjeY()->setSize(1000000);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.setBkColor(kWhite);
    g.m_horzLines.push_back(GrafiLine{100, ""});   // at the top of the Y range: y = kTop
    g.m_vertLines.push_back(GrafiLine{0, ""});     // at the left: x = kLeft
    g.m_cursor1.shown = 1;
    g.m_cursor1.x = kLeft + 40;
    g.m_cursor1.y = kTop + 40;
    g.m_cursor1.lineColor = kRed;
    g.m_cursor1.gapColor = kGreen;
    draw();
    for (int x = kLeft + 1; x < kLeft + 30; ++x)
        EXPECT_EQ(canvas.at(x, kTop), (x - kLeft - 1) % 4 < 2 ? kBlack : kWhite) << x;
    for (int y = kTop + 1; y < kTop + 30; ++y)
        EXPECT_EQ(canvas.at(kLeft, y), (y - kTop - 1) % 4 < 2 ? kBlack : kWhite) << y;
    for (int x = kLeft + 1; x < kLeft + 30; ++x)
        EXPECT_EQ(canvas.at(x, kTop + 40), (x - kLeft - 1) % 4 < 2 ? kRed : kGreen) << x;
}

} // namespace
