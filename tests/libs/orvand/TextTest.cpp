// The texts of a graph: the vertical Y title, the coloured titles and labels at data points,
// checked through the pixels they leave in a memory bitmap.
#include "tests/libs/orvand/DrawFixture.h"

#include <set>
#include <utility>

using namespace orvand_test;

namespace {

constexpr COLORREF kText = 0x202080;
constexpr COLORREF kWhite = 0xFFFFFF;

using PixelSet = std::set<std::pair<int, int>>;

PixelSet PixelsOf(const Canvas& c, COLORREF color)
{
    PixelSet s;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) == color) s.insert({x, y});
    return s;
}

class TextTest : public ::testing::Test {
protected:
    TextTest() : canvas(kW, kH)
    {
        SetUpPlainGraph(g);
        g.setTextGColor(kText);
        canvas.fill(kWhite);
    }
    Canvas canvas;
    CGrafi g;
};

TEST_F(TextTest, VerticalTitleIsTheHorizontalTextTurnedCounterClockwise)
{
    // The text written the ordinary way, in the variable-pitch stock font of the titles.
    Canvas flat(kW, kH);
    flat.fill(kWhite);
    flat.dc.SelectStockObject(ANSI_VAR_FONT);
    flat.dc.SetBkMode(TRANSPARENT);
    flat.dc.SetTextColor(kText);
    flat.dc.SetTextAlign(TA_TOP | TA_CENTER);
    flat.dc.TextOut(kW / 2, kH / 2, "Gain (dB)");
    flat.dc.SelectStockObject(SYSTEM_FONT);
    const CRect box = flat.box(kText);
    ASSERT_LE(box.left, box.right);
    const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;

    // Turned: column c of the text (from the left) becomes the row 150 - w/2 + w - c, and row i
    // (counted up from the text's bottom) the column 20 + h/2 - i. The text reads bottom to top.
    PixelSet expected;
    for (const auto& [x, y] : PixelsOf(flat, kText)) {
        const int c = x - box.left, i = box.bottom - y;
        expected.insert({20 + h / 2 - i, 150 - w / 2 + w - c});
    }
    g.TextOutVertical(20, 150, kW, kH, &canvas.dc, "Gain (dB)");
    EXPECT_EQ(PixelsOf(canvas, kText), expected);
    const CRect turned = canvas.box(kText);
    EXPECT_EQ(turned.right, 20 + h / 2);
    EXPECT_EQ(turned.left, 20 + h / 2 - (h - 1));
    EXPECT_EQ(turned.top, 150 - w / 2 + 1);
    EXPECT_EQ(turned.bottom, 150 - w / 2 + w);
}

TEST_F(TextTest, EmptyVerticalTitleDrawsNothing)
{
    g.TextOutVertical(20, 150, kW, kH, &canvas.dc, "");
    EXPECT_EQ(canvas.count(kWhite, 0, 0, kW - 1, kH - 1), kW * kH);
    // A client area too small to hold the text's window: nothing, and nothing read outside it.
    g.TextOutVertical(20, 150, 0, 0, &canvas.dc, "Gain");
    EXPECT_EQ(canvas.count(kWhite, 0, 0, kW - 1, kH - 1), kW * kH);
}

TEST_F(TextTest, ColouredVerticalTitleShowsNamesAndLineSamples)
{
    constexpr COLORREF kA = 0x0000C0, kB = 0x00A000;
    AddSeries(g, {0, 1}, {0, 1}, kA, CFunci::kLine)->setName("Gvd");
    AddSeries(g, {0, 1}, {0, 1}, kB, CFunci::kLine2)->setName("Gc");
    g.m_colouredYTitle = 1;
    g.TextOutVertical(30, 150, kW, kH, &canvas.dc, "ignored");
    const CRect text = canvas.box(kText);
    const CRect a = canvas.box(kA);
    const CRect b = canvas.box(kB);
    ASSERT_LE(text.left, text.right);
    ASSERT_LE(a.left, a.right);
    ASSERT_LE(b.left, b.right);
    // Turned counter-clockwise: the samples, under the names, are right of them; the first
    // name's sample is lower down than the second's; the second sample is two units thick.
    EXPECT_GT(a.left, text.right - 2);
    EXPECT_GT(a.top, b.bottom);
    EXPECT_EQ(a.right - a.left, 0);
    EXPECT_EQ(b.right - b.left, 1);
}

// An unnamed series (the drawn input step beside a step response) has no entry: the legend is
// the one of the named series alone, with no separator after it.
TEST_F(TextTest, ColouredVerticalTitleLeavesOutUnnamedSeries)
{
    constexpr COLORREF kA = 0x0000C0, kB = 0x00A000;
    AddSeries(g, {0, 1}, {0, 1}, kA, CFunci::kLine2)->setName("ReferenceStep");
    AddSeries(g, {0, 1}, {0, 1}, kB, CFunci::kLine);
    g.m_colouredYTitle = 1;
    g.TextOutVertical(30, 150, kW, kH, &canvas.dc, "");

    CGrafi alone;
    SetUpPlainGraph(alone);
    alone.setTextGColor(kText);
    AddSeries(alone, {0, 1}, {0, 1}, kA, CFunci::kLine2)->setName("ReferenceStep");
    alone.m_colouredYTitle = 1;
    Canvas expected(kW, kH);
    expected.fill(kWhite);
    alone.TextOutVertical(30, 150, kW, kH, &expected.dc, "");

    EXPECT_FALSE(PixelsOf(expected, kText).empty());
    EXPECT_EQ(PixelsOf(canvas, kText), PixelsOf(expected, kText));
    EXPECT_EQ(PixelsOf(canvas, kA), PixelsOf(expected, kA));
    EXPECT_TRUE(PixelsOf(canvas, kB).empty());
}

TEST_F(TextTest, ColouredGeneralTitleOnScreenPlainOnPaper)
{
    constexpr COLORREF kA = 0x0000C0, kB = 0x00A000, kC = 0xC00000;
    AddSeries(g, {0, 1}, {0, 1}, kA, CFunci::kLine)->setName("A");
    AddSeries(g, {0, 1}, {0, 1}, kB, CFunci::kLine)->setName("B");
    AddSeries(g, {0, 1}, {0, 1}, kC, CFunci::kLine)->setName("C");
    g.setTitle("Plain");
    g.m_colouredTitle = 1;
    g.m_draw.title = 0;  // the coloured title does not depend on the switch
    g.Dibuja(&canvas.dc, kW, kH, 0, 0, 21, 0, 0);
    const CRect a = canvas.box(kA, kLeft, 0, kW - 1, kTop - 2);
    const CRect b = canvas.box(kB, kLeft, 0, kW - 1, kTop - 2);
    const CRect c = canvas.box(kC, kLeft, 0, kW - 1, kTop - 2);
    ASSERT_LE(a.left, a.right);
    ASSERT_LE(c.left, c.right);
    EXPECT_GE(a.left, kLeft + 5);
    EXPECT_LE(a.left, kLeft + 7);
    EXPECT_LT(a.right, b.left);
    EXPECT_LT(b.right, c.left);
    EXPECT_LE(a.bottom, kTop - 4) << "standing 4 units above the plot";
    EXPECT_EQ(canvas.count(kText, kLeft, 0, kW - 1, kTop - 2), 0) << "no plain title";

    // On paper the plain title, in the text colour, centred over the plot.
    Canvas page(kW, kH);
    page.fill(kWhite);
    g.m_draw.title = 1;
    g.SetPrntInfo(30, 300, 0, 20, 300, 0);
    g.Dibuja(&page.dc, kW, kH, 1, 0, 21, 0, 0);
    EXPECT_EQ(page.count(kA, 50, 0, kW - 1, 28), 0);
    const CRect plain = page.box(kText, 50, 0, kW - 1, 28);
    ASSERT_LE(plain.left, plain.right);
    EXPECT_LE(std::abs((plain.left + plain.right) / 2 - (50 + 322) / 2), 2);
}

TEST_F(TextTest, LabelAtADataPoint)
{
    constexpr COLORREF kBk = 0xC0FFFF;
    g.Dibuja(&canvas.dc, kW, kH, 0, 0, 21, 0, 0);
    struct Case {
        double x, y;
        int shift, pin;
        bool drawn;
        int right, bottom, left, top;  // expected edges of the label's box; -1 not checked
    };
    const Case cases[] = {
        // Below the plot and pinned to its bottom: standing 4 units above the bottom edge.
        {50, -20, 0, 2, true, -1, kBottom - 5, -1, -1},
        // Below the plot without a pin: nothing.
        {50, -20, 0, 0, false, -1, -1, -1, -1},
        // Left of the plot pinned to the top: the point is within the plot vertically, but
        // horizontally outside and pinned to neither side: nothing.
        {-20, 50, 0, 1, false, -1, -1, -1, -1},
        // 2 units from the right edge: right-aligned 4 units inside it.
        {(kRight - 2 - 55.5) / 3 + 0.1, 50, 0, 0, true, kRight - 5, -1, -1, -1},
        // Near the top edge: hanging 4 units below it.
        {50, 99.5, 0, 0, true, -1, -1, -1, kTop + 4},
        // Near the left edge: left-aligned 4 units inside it.
        {0.5, 50, 0, 0, true, -1, -1, kLeft + 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        Canvas local(kW, kH);
        local.fill(kWhite);
        g.setLabel(&local.dc, "label", c.x, c.y, c.shift, c.pin, kText, OPAQUE, kBk);
        const CRect box = local.box(kBk);
        if (!c.drawn) {
            EXPECT_GT(box.left, box.right);
            continue;
        }
        ASSERT_LE(box.left, box.right);
        if (c.right >= 0) {
            EXPECT_EQ(box.right, c.right);
        }
        if (c.bottom >= 0) {
            EXPECT_EQ(box.bottom, c.bottom);
        }
        if (c.left >= 0) {
            EXPECT_EQ(box.left, c.left);
        }
        if (c.top >= 0) {
            EXPECT_EQ(box.top, c.top);
        }
    }
}

TEST_F(TextTest, LabelShiftsMoveItByHalfItsSize)
{
    constexpr COLORREF kBk = 0xC0FFFF;
    g.Dibuja(&canvas.dc, kW, kH, 0, 0, 21, 0, 0);
    auto boxOf = [&](int shift) {
        Canvas local(kW, kH);
        local.fill(kWhite);
        g.setLabel(&local.dc, "label", 50, 50, shift, 0, kText, OPAQUE, kBk);
        return local.box(kBk);
    };
    Canvas probe(10, 10);
    probe.dc.SelectStockObject(ANSI_VAR_FONT);
    TEXTMETRIC tm;
    probe.dc.GetTextMetrics(&tm);
    probe.dc.SelectStockObject(SYSTEM_FONT);
    const int h = tm.tmHeight, w = tm.tmAveCharWidth * 5;
    const CRect centred = boxOf(0);
    // Centred on the point: the middle of the box on (205, 185).
    EXPECT_LE(std::abs((centred.left + centred.right) / 2 - X(50)), 1);
    EXPECT_EQ(centred.bottom, Y(50) + h / 2 - 1);
    EXPECT_EQ(boxOf(1).bottom, centred.bottom - (h / 2 + 3));
    EXPECT_EQ(boxOf(2).bottom, centred.bottom + (h / 2 + 3));
    EXPECT_EQ(boxOf(3).left, centred.left - (w / 2 + 2 * tm.tmAveCharWidth));
    EXPECT_EQ(boxOf(4).left, centred.left + (w / 2 + 2 * tm.tmAveCharWidth));
}

} // namespace
