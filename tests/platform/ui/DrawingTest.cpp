/*
 * Draws into small bitmaps and compares the result pixel by pixel, then sends one drawing to other
 * targets. Canvas supplies a memory context with a white bitmap; a test selects pens, brushes,
 * fonts or a clip, draws, puts the old objects back and reads the pixels. An object has to be put
 * back before it or its context is destroyed, an order that the GdiCheck test breaks on purpose to
 * see it reported. For PDF and SVG the checks turn to device capabilities and the bytes of the
 * written file.
 */
#include "platform/ui/DC.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Render.h"
#include "platform/ui/UiServices.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory context with a w x h bitmap filled white; restores the bitmap on destruction.
class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, w, h);
        old = dc.SelectObject(&bitmap);
        // A new bitmap's contents are not relied on; white is the ground that Ink compares
        // against.
        dc.FillSolidRect(0, 0, w, h, kWhite);
        dc.SetBkColor(kWhite);
    }
    // Needed because bitmap is declared after dc and is destroyed before it: without this it would
    // die while still selected.
    ~Canvas() { dc.SelectObject(old); }
    // The pixels that are not white.
    std::set<std::pair<int, int>> Ink() const
    {
        // GetPixel answers CLR_INVALID outside a clip, which would count as ink here, so a caller
        // takes its clip off first.
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dc.GetPixel(x, y) != kWhite) s.insert({x, y});
        return s;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    int width, height;
};

using Pixels = std::set<std::pair<int, int>>;

TEST(MemoryBitmap, OnePixelLinesLeaveOutTheirLastPixel)
{
    struct Case {
        POINT from, to;
        Pixels expected;
    };
    // The cases run right, down, along both diagonals and left. The end point is left out in each
    // direction: (2, 3) to (8, 3) sets columns 2 to 7, so joined segments do not draw their common
    // point twice.
    const Case cases[] = {
        {{2, 3}, {8, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        {{5, 1}, {5, 5}, {{5, 1}, {5, 2}, {5, 3}, {5, 4}}},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{9, 2}, {5, 6}, {{9, 2}, {8, 3}, {7, 4}, {6, 5}}},
        {{8, 7}, {3, 7}, {{8, 7}, {7, 7}, {6, 7}, {5, 7}, {4, 7}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(12, 10);
        CPen pen(PS_SOLID, 1, kBlack);
        CPen* old = canvas.dc.SelectObject(&pen);
        canvas.dc.MoveTo(c.from);
        canvas.dc.LineTo(c.to);
        canvas.dc.SelectObject(old);
        EXPECT_EQ(canvas.Ink(), c.expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        // Ink tells only that a pixel is not white; this checks that it has the pen's colour at
        // full strength.
        for (auto [x, y] : c.expected) EXPECT_EQ(canvas.dc.GetPixel(x, y), kBlack);
    }
}

TEST(MemoryBitmap, ShallowLineHasOnePixelPerColumnNearTheIdealLine)
{
    Canvas canvas(24, 10);
    // Width 0 also means a line one pixel wide.
    CPen pen(PS_SOLID, 0, kBlack);
    CPen* old = canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(1, 1);
    canvas.dc.LineTo(21, 8); // slope 7/20
    canvas.dc.SelectObject(old);
    Pixels ink = canvas.Ink();
    // Columns 1 to 20; the end point in column 21 is left out.
    EXPECT_EQ(ink.size(), 20u);
    for (int x = 1; x <= 20; ++x) {
        int count = 0;
        for (auto [px, py] : ink) {
            if (px != x) continue;
            ++count;
            // At x = 11 the ideal height is 1 + 10 * 7 / 20 = 4.5, so both row 4 and row 5 are
            // right. The small addition to the limit keeps rounding in the arithmetic from
            // refusing such a tie.
            double ideal = 1 + (x - 1) * 7.0 / 20.0;
            EXPECT_LE(std::abs(py - ideal), 0.5 + 1e-9) << "column " << x;
        }
        EXPECT_EQ(count, 1) << "column " << x;
    }
}

TEST(MemoryBitmap, DottedPenFollowsTheDotPatternWithOpaqueGaps)
{
    Canvas canvas(30, 4);
    CPen pen(PS_DOT, 1, kBlack);
    CPen* old = canvas.dc.SelectObject(&pen);
    canvas.dc.SetBkColor(kBlue);
    // In this mode the gaps of a dotted line are painted in the background colour; in the
    // transparent mode below they keep the white that was there.
    canvas.dc.SetBkMode(OPAQUE);
    canvas.dc.MoveTo(0, 1);
    canvas.dc.LineTo(12, 1);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.MoveTo(0, 2);
    canvas.dc.LineTo(12, 2);
    canvas.dc.SelectObject(old);
    // Three pixels on, three off.
    for (int x = 0; x < 12; ++x) {
        // x / 3 numbers the runs of three and the even ones are ink: x = 2 lies in run 0 and is
        // on, x = 4 lies in run 1 and is off.
        bool on = (x / 3) % 2 == 0;
        EXPECT_EQ(canvas.dc.GetPixel(x, 1), on ? kBlack : kBlue) << x;
        EXPECT_EQ(canvas.dc.GetPixel(x, 2), on ? kBlack : kWhite) << x;
    }
}

TEST(MemoryBitmap, LinesAcrossAClipRectangleKeepTheirPixelsInsideIt)
{
    // The clip (3, 2)-(9, 8): columns 3 to 8, rows 2 to 7.
    struct Case {
        POINT from, to;
        int rop2;
        Pixels expected;
    };
    // Clipping must not shift the steps of a line: the pixels inside are those of the whole line,
    // not of a new line started at the clip's edge. From (4, 11) up to (4, 6) the line has rows 11
    // to 7, of which only row 7 is inside. The last case stays in columns 1 and 2 and so leaves
    // nothing.
    const Case cases[] = {
        {{0, 5}, {12, 5}, R2_COPYPEN, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}},
        {{11, 4}, {-2, 4}, R2_COPYPEN, {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}},
        {{6, 0}, {6, 12}, R2_COPYPEN, {{6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}}},
        {{4, 11}, {4, 6}, R2_COPYPEN, {{4, 7}}},
        {{0, 0}, {10, 10}, R2_COPYPEN, {{3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}},
        {{10, 10}, {0, 0}, R2_COPYPEN, {{7, 7}, {6, 6}, {5, 5}, {4, 4}, {3, 3}}},
        // Slope 1/2: the pixel of column i is row 1 + (i + 1) / 2, rounded down.
        {{0, 1}, {12, 7}, R2_COPYPEN, {{3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 5}, {8, 5}}},
        // Steep, upwards: the pixel of row 11 - i is column (i + 1) / 2, rounded down.
        {{0, 11}, {6, -1}, R2_COPYPEN, {{3, 6}, {3, 5}, {4, 4}, {4, 3}, {5, 2}}},
        // Inverting white gives black, on a line that starts outside the bitmap.
        {{-4, 2}, {14, 2}, R2_NOT, {{3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}},
        {{1, 1}, {2, 9}, R2_COPYPEN, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(12, 10);
        CPen pen(PS_SOLID, 1, kBlack);
        CPen* old = canvas.dc.SelectObject(&pen);
        // The right and bottom edges do not belong to the clip, as with rectangles elsewhere in
        // this interface.
        canvas.dc.IntersectClipRect(3, 2, 9, 8);
        canvas.dc.SetROP2(c.rop2);
        canvas.dc.MoveTo(c.from);
        canvas.dc.LineTo(c.to);
        // Taken off before Ink reads the whole bitmap, since pixels outside the clip could not be
        // read otherwise.
        canvas.dc.SelectClipRgn(nullptr);
        canvas.dc.SelectObject(old);
        EXPECT_EQ(canvas.Ink(), c.expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        for (auto [x, y] : c.expected) EXPECT_EQ(canvas.dc.GetPixel(x, y), kBlack);
    }
}

TEST(MemoryBitmap, AFilledRectangleReachingPastTheBitmapFillsWhatLiesOnIt)
{
    Canvas canvas(10, 8);
    CPen pen(PS_SOLID, 1, kBlue);
    CBrush brush(kRed);
    CPen* oldPen = canvas.dc.SelectObject(&pen);
    CBrush* oldBrush = canvas.dc.SelectObject(&brush);
    // The box (-5, -5)-(4, 3): the brush covers up to column 2 and row 1, the outline its last
    // column 3 and row 2.
    canvas.dc.Rectangle(-5, -5, 4, 3);
    canvas.dc.SelectObject(oldPen);
    canvas.dc.SelectObject(oldBrush);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // Tested from the outside in: (4, 0) is white, (3, 0) and (0, 2) are outline, (2, 1)
            // is brush. The left and top outline lie at -5, off the bitmap, and must not show up
            // at its edge.
            const COLORREF want = x > 3 || y > 2 ? kWhite : x == 3 || y == 2 ? kBlue : kRed;
            EXPECT_EQ(canvas.dc.GetPixel(x, y), want) << x << "," << y;
        }
}

TEST(MemoryBitmap, TextWidthsFollowTheSelectedFont)
{
    Canvas canvas(10, 10);
    CFont small, large;
    // The size is in tenths of a point, so 80 is 8 points and 200 is 20 points.
    small.CreatePointFont(80, "Arial");
    large.CreatePointFont(200, "Arial");
    CFont* old = canvas.dc.SelectObject(&small);
    const int smallWidth = canvas.dc.GetTextExtent("Frequency (Hz)").cx;
    canvas.dc.SelectObject(&large);
    const int largeWidth = canvas.dc.GetTextExtent("Frequency (Hz)").cx;
    canvas.dc.SelectObject(&small);
    // Measured once more after the other font, so that a width remembered for the wrong font would
    // show.
    const int smallAgain = canvas.dc.GetTextExtent("Frequency (Hz)").cx;
    canvas.dc.SelectObject(old);
    // 20 points against 8: about two and a half times as wide.
    EXPECT_GT(largeWidth * 10, smallWidth * 20);
    // Together the two checks keep the ratio between 2 and 3 without dividing; 20 / 8 is 2.5, and
    // hinting at small sizes may move it a little.
    EXPECT_LT(largeWidth * 10, smallWidth * 30);
    EXPECT_EQ(smallAgain, smallWidth);
}

TEST(MemoryBitmap, RectangleOutlinesTheBoxWithoutItsRightAndBottomEdge)
{
    Canvas canvas(12, 12);
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush brush(kRed);
    CPen* oldPen = canvas.dc.SelectObject(&pen);
    CBrush* oldBrush = canvas.dc.SelectObject(&brush);
    // Covers columns 2 to 7 and rows 3 to 8. The outline is part of that box, so the brush is left
    // with columns 3 to 6 and rows 4 to 7.
    canvas.dc.Rectangle(2, 3, 8, 9);
    canvas.dc.SelectObject(oldPen);
    canvas.dc.SelectObject(oldBrush);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            bool inBox = x >= 2 && x <= 7 && y >= 3 && y <= 8;
            bool border = inBox && (x == 2 || x == 7 || y == 3 || y == 8);
            COLORREF want = !inBox ? kWhite : border ? kBlack : kRed;
            EXPECT_EQ(canvas.dc.GetPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(MemoryBitmap, PixelsAndLinesKeepOutOfTheHolesOfAClip)
{
    // The clip (2, 2)-(18, 14) with two holes cut out, (5, 4)-(9, 8) and (12, 6)-(15, 12): a
    // region of several bands of up to three rectangles.
    auto inClip = [](int x, int y) {
        const bool box = x >= 2 && x < 18 && y >= 2 && y < 14;
        const bool hole1 = x >= 5 && x < 9 && y >= 4 && y < 8;
        const bool hole2 = x >= 12 && x < 15 && y >= 6 && y < 12;
        return box && !hole1 && !hole2;
    };
    Canvas canvas(20, 16);
    canvas.dc.IntersectClipRect(2, 2, 18, 14);
    canvas.dc.ExcludeClipRect(5, 4, 9, 8);
    canvas.dc.ExcludeClipRect(12, 6, 15, 12);
    // SetPixel answers the colour it set, or CLR_INVALID where the clip forbids it, so its answer
    // alone maps the region.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(canvas.dc.SetPixel(x, y, kRed), inClip(x, y) ? kRed : CLR_INVALID) << x << "," << y;
    // Wipes the red under the same clip. The pixels outside were never changed, so the whole
    // bitmap is white again.
    canvas.dc.FillSolidRect(0, 0, 20, 16, kWhite);
    // Lines through both holes: the diagonal from (0, 0) and the row 7 from the left edge.
    CPen pen(PS_SOLID, 1, kBlack);
    CPen* old = canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(16, 16);
    // Row 7 crosses both holes: it must be black in columns 2 to 4, 9 to 11 and 15 to 17, and
    // white in columns 5 to 8 and 12 to 14.
    canvas.dc.MoveTo(0, 7);
    canvas.dc.LineTo(20, 7);
    canvas.dc.SelectObject(old);
    canvas.dc.SelectClipRgn(nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            // The diagonal ends at (16, 16), which is left out, hence x < 16. Row 7 runs to the
            // last column because its end point, column 20, is already off the bitmap.
            const bool onLine = (x == y && x < 16) || y == 7;
            EXPECT_EQ(canvas.dc.GetPixel(x, y), onLine && inClip(x, y) ? kBlack : kWhite) << x << "," << y;
        }
}

TEST(MemoryBitmap, GetPixelReadsWhatSetPixelWrote)
{
    Canvas canvas(8, 8);
    // Colours without special meaning to the drawing code; the values written in hex have blue in
    // the high byte and red in the low one, as COLORREF does.
    const COLORREF colours[] = {RGB(1, 2, 3), RGB(250, 128, 7), RGB(0, 255, 0), 0x11CA80, 0x19FFFF};
    // Row i + 1 for column i, so an exchange of x and y would be noticed.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(canvas.dc.SetPixel(i, i + 1, colours[i]), colours[i]);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(canvas.dc.GetPixel(i, i + 1), colours[i]);
    // Columns go from 0 to 7, so 8 is the first one past the edge.
    EXPECT_EQ(canvas.dc.GetPixel(8, 0), CLR_INVALID);
    EXPECT_EQ(canvas.dc.GetPixel(-1, 3), CLR_INVALID);
    EXPECT_EQ(canvas.dc.SetPixel(9, 9, kRed), CLR_INVALID);
}

TEST(MemoryBitmap, FloodFillStopsExactlyAtTheBorderColour)
{
    const COLORREF border = 0x11CA80;
    Canvas canvas(20, 16);
    CPen pen(PS_SOLID, 1, border);
    CPen* oldPen = canvas.dc.SelectObject(&pen);
    // With no brush, Rectangle draws just the outline and leaves the inside white for the fill.
    // The returned object is kept until the end, because the red brush is selected over this one.
    CGdiObject* oldBrush = canvas.dc.SelectStockObject(NULL_BRUSH);
    canvas.dc.Rectangle(2, 2, 15, 12); // outline on x = 2 and 14, y = 2 and 11
    canvas.dc.MoveTo(8, 2);
    canvas.dc.LineTo(8, 12); // a wall at x = 8 splits the box in two
    canvas.dc.SetPixel(5, 6, kBlue); // another colour inside the left part is filled over
    canvas.dc.SelectObject(oldPen);
    CBrush red(kRed);
    canvas.dc.SelectObject(&red);
    // In this form the colour names the border: the fill spreads over whatever else it meets, so
    // the blue pixel turns red as well, and it stops at the wall in column 8.
    EXPECT_TRUE(canvas.dc.FloodFill(4, 4, border));
    EXPECT_FALSE(canvas.dc.FloodFill(2, 5, border)); // starting on the border fills nothing
    canvas.dc.SelectObject(oldBrush);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            bool outline = ((x == 2 || x == 14 || x == 8) && y >= 2 && y <= 11) || ((y == 2 || y == 11) && x >= 2 && x <= 14);
            // The left chamber is columns 3 to 7 and rows 3 to 10; the right one must stay white,
            // which shows that the wall has no gap.
            bool left = x > 2 && x < 8 && y > 2 && y < 11;
            COLORREF want = outline ? border : left ? kRed : kWhite;
            EXPECT_EQ(canvas.dc.GetPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(MemoryBitmap, SurfaceFloodFillReplacesOneConnectedColour)
{
    Canvas canvas(10, 10);
    canvas.dc.FillSolidRect(0, 0, 5, 10, kBlue);
    CBrush red(kRed);
    CBrush* old = canvas.dc.SelectObject(&red);
    // With FLOODFILLSURFACE the colour is the one to be replaced, not a border: the fill covers
    // the connected blue area and ends at the first other colour.
    EXPECT_TRUE(canvas.dc.ExtFloodFill(1, 1, kBlue, FLOODFILLSURFACE));
    canvas.dc.SelectObject(old);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.dc.GetPixel(x, y), x < 5 ? kRed : kWhite);
}

TEST(MemoryBitmap, DrawingOutsideAnEllipticClipRegionChangesNoPixel)
{
    Canvas canvas(60, 50);
    CRgn region;
    region.CreateEllipticRgn(10, 8, 50, 40);
    canvas.dc.SelectClipRgn(&region);
    CPen pen(PS_SOLID, 3, kBlack);
    CBrush brush(kRed);
    CPen* oldPen = canvas.dc.SelectObject(&pen);
    CBrush* oldBrush = canvas.dc.SelectObject(&brush);
    // Shapes, fills, lines, single pixels and text may each reach the bitmap by a way of their
    // own, so each kind is drawn across the whole picture.
    canvas.dc.Rectangle(0, 0, 60, 50);
    canvas.dc.FillSolidRect(0, 0, 60, 50, kBlue);
    for (int y = 0; y < 50; y += 3) {
        canvas.dc.MoveTo(0, y);
        canvas.dc.LineTo(60, y);
    }
    canvas.dc.SetPixel(0, 0, kBlack);
    canvas.dc.TextOut(0, 20, "clipped text that runs across the whole picture");
    canvas.dc.SelectObject(oldPen);
    canvas.dc.SelectObject(oldBrush);
    int inside = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (region.PtInRegion(x, y)) {
                ++inside;
                continue;
            }
            // A pixel outside the region cannot be read while the region is selected, so it comes
            // off for the reading and goes back on for the rest of the loop.
            canvas.dc.SelectClipRgn(nullptr);
            EXPECT_EQ(canvas.dc.GetPixel(x, y), kWhite) << x << "," << y;
            canvas.dc.SelectClipRgn(&region);
        }
    }
    EXPECT_GT(inside, 900); // about pi * 20 * 16
    // The centre of the ellipse, which shows that something was drawn at all; the checks outside
    // the region would also pass on an empty picture.
    EXPECT_NE(canvas.dc.GetPixel(30, 24), kWhite);
    canvas.dc.SelectClipRgn(nullptr);
    dv::SavePng(canvas.bitmap, dv::uitest::OutputPath("elliptic_clip.png"));
}

TEST(MemoryBitmap, IntersectClipRectLimitsDrawing)
{
    Canvas canvas(20, 20);
    // Leaves columns 5 to 9 and rows 5 to 11, since the right and bottom edges are not part of it.
    canvas.dc.IntersectClipRect(5, 5, 10, 12);
    canvas.dc.FillSolidRect(0, 0, 20, 20, kBlue);
    canvas.dc.SelectClipRgn(nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(canvas.dc.GetPixel(x, y), (x >= 5 && x < 10 && y >= 5 && y < 12) ? kBlue : kWhite) << x << "," << y;
}

TEST(MemoryBitmap, BottomCentreTextSitsOnTheGivenPoint)
{
    Canvas canvas(120, 60);
    CGdiObject* oldFont = canvas.dc.SelectStockObject(ANSI_VAR_FONT);
    // The point given to TextOut is then the middle of the cell's bottom edge.
    canvas.dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(RGB(0x12, 0x34, 0x56));
    TEXTMETRIC tm;
    ASSERT_TRUE(canvas.dc.GetTextMetrics(&tm));
    // The text has a tall letter and two descenders, so its ink shows where the lower end of the
    // cell lies.
    CSize extent = canvas.dc.GetTextExtent("Hgy");
    canvas.dc.TextOut(60, 40, "Hgy");
    canvas.dc.SelectObject(oldFont);
    // Start values beyond the bitmap on the wrong side: if no ink is found they stay and the
    // limits below fail.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            COLORREF c = canvas.dc.GetPixel(x, y);
            if (c == kWhite) continue;
            EXPECT_EQ(c, RGB(0x12, 0x34, 0x56)) << "text drawn without antialiasing has only its own colour";
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The text cell ends just above the point; the descenders of g and y reach into the descent.
    EXPECT_LE(maxY, 39);
    // The cell's last row is 39, and the descenders may stop one row above it.
    EXPECT_GE(maxY, 39 - 1);
    // With its bottom at 40 the cell begins at 40 - tmHeight, and no ink may stand above that.
    EXPECT_GE(minY, 40 - tm.tmHeight);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(extent.cy, tm.tmHeight);
    // Centred: the ink lies within the cell [60 - w/2, 60 + w - w/2) and its middle near 60.
    EXPECT_GE(minX, 60 - extent.cx / 2);
    EXPECT_LT(maxX, 60 + extent.cx - extent.cx / 2);
    // Allows two pixels because the blank space beside the first and the last letter need not be
    // equal.
    EXPECT_NEAR((minX + maxX) / 2.0, 60.0, 2.0);
}

TEST(MemoryBitmap, TextAlignmentPlacesTheCellAroundTheReferencePoint)
{
    struct Case {
        // Taken over by TextOut as flags for both directions at once, so each case combines one
        // horizontal with one vertical choice.
        UINT align;
        int dx, dy; // offset of the cell's top-left from the point, in text widths and heights
    };
    // dx: 0 left, -1 right, -2 centre (half the width); dy: 0 top, -1 bottom, -2 baseline (ascent)
    const Case cases[] = {{TA_LEFT | TA_TOP, 0, 0},          {TA_RIGHT | TA_TOP, -1, 0},
                          {TA_CENTER | TA_TOP, -2, 0},       {TA_LEFT | TA_BOTTOM, 0, -1},
                          {TA_RIGHT | TA_BASELINE, -1, -2},  {TA_CENTER | TA_BASELINE, -2, -2}};
    for (const Case& c : cases) {
        Canvas canvas(200, 80);
        CGdiObject* oldFont = canvas.dc.SelectStockObject(ANSI_VAR_FONT);
        TEXTMETRIC tm;
        canvas.dc.GetTextMetrics(&tm);
        CSize ext = canvas.dc.GetTextExtent("Mw");
        canvas.dc.SetTextAlign(c.align);
        // Painting the background makes the cell itself visible, so its edges can be checked
        // exactly, whatever shape the letters have.
        canvas.dc.SetBkMode(OPAQUE);
        canvas.dc.SetBkColor(kBlue);
        canvas.dc.TextOut(100, 40, "Mw");
        canvas.dc.SelectObject(oldFont);
        // Half the width is rounded down: a text 21 pixels wide and centred on 100 starts at 100 -
        // 10 = 90.
        int left = 100 + (c.dx == 0 ? 0 : c.dx == -1 ? -ext.cx : -(ext.cx / 2));
        // With a height of 16 and an ascent of 13, bottom alignment starts the cell at row 24 and
        // baseline alignment at row 27.
        int top = 40 + (c.dy == 0 ? 0 : c.dy == -1 ? -tm.tmHeight : -tm.tmAscent);
        // An opaque background fills exactly the text cell.
        for (int y = top - 2; y < top + tm.tmHeight + 2; ++y) {
            // Looks two pixels beyond the cell on each side, so a background painted too wide
            // fails as well as one painted too narrow.
            for (int x = left - 2; x < left + ext.cx + 2; ++x) {
                bool inCell = x >= left && x < left + ext.cx && y >= top && y < top + tm.tmHeight;
                EXPECT_EQ(canvas.dc.GetPixel(x, y) != kWhite, inCell) << "align " << c.align << " at " << x << "," << y;
            }
        }
    }
}

TEST(MemoryBitmap, SelectObjectAnswersThePreviousObject)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CPen a(PS_SOLID, 1, kRed), b(PS_DASH, 1, kBlue);
    CPen* stock = dc.SelectObject(&a);
    ASSERT_NE(stock, nullptr);
    LOGPEN lp;
    stock->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, kBlack) << "a new context starts with the black pen";
    // The answer is the very object selected before, as a pointer. Callers depend on this when
    // they put the old object back.
    EXPECT_EQ(dc.SelectObject(&b), &a);
    EXPECT_EQ(dc.GetCurrentPen(), &b);
    EXPECT_EQ(dc.SelectObject(stock), &b);
    CBrush brush(kRed);
    CBrush* oldBrush = dc.SelectObject(&brush);
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &brush);
    // The comparison works because a stock handle leads to one and the same object each time,
    // whether it comes from FromHandle or from the context.
    EXPECT_EQ(dc.SelectObject(oldBrush), CBrush::FromHandle(reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 14;
    lf.lfWeight = FW_THIN;
    std::strcpy(lf.lfFaceName, "Courier");
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    LOGFONT back;
    oldFont->GetLogFont(&back);
    // A new context starts with the System font, as it starts with the black pen.
    EXPECT_STREQ(back.lfFaceName, "System");
    EXPECT_EQ(dc.SelectObject(oldFont), &font);
}

TEST(MemoryBitmap, SaveDcAndRestoreDcBringBackObjectsAndAttributes)
{
    Canvas canvas(4, 4);
    CPen red(PS_SOLID, 1, kRed);
    CPen* old = canvas.dc.SelectObject(&red);
    canvas.dc.SetTextColor(kBlue);
    // Comes after the red pen and the blue text colour are set, so both belong to the saved state;
    // what follows changes pen, text colour, background mode and clip.
    int saved = canvas.dc.SaveDC();
    CPen blue(PS_SOLID, 1, kBlue);
    canvas.dc.SelectObject(&blue);
    canvas.dc.SetTextColor(kRed);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.IntersectClipRect(0, 0, 1, 1);
    // Also takes the blue pen out of the context, so that pen can be destroyed without being put
    // back by hand.
    EXPECT_TRUE(canvas.dc.RestoreDC(saved));
    EXPECT_EQ(canvas.dc.GetCurrentPen(), &red);
    EXPECT_EQ(canvas.dc.GetTextColor(), kBlue);
    // The test had not set this mode before saving; OPAQUE is what a new context starts with.
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.dc.SetPixel(3, 3, kRed), kRed) << "the clip rectangle went with the restored state";
    canvas.dc.SelectObject(old);
}

TEST(MemoryBitmap, StockFontsMapToTheLiberationFonts)
{
    EXPECT_EQ(dv::FontFamilyFor("MS Sans Serif", 0), "Liberation Sans");
    EXPECT_EQ(dv::FontFamilyFor("MS Shell Dlg", 0), "Liberation Sans");
    EXPECT_EQ(dv::FontFamilyFor("Arial", 0), "Liberation Sans");
    EXPECT_EQ(dv::FontFamilyFor("Courier", 0), "Liberation Mono");
    EXPECT_EQ(dv::FontFamilyFor("Courier New", 0), "Liberation Mono");
    // For an unknown face the pitch and family flags decide; the known names above are mapped with
    // no flags given.
    EXPECT_EQ(dv::FontFamilyFor("No Such Face", FIXED_PITCH | FF_MODERN), "Liberation Mono");
    Canvas canvas(4, 4);
    CGdiObject* old = canvas.dc.SelectStockObject(ANSI_VAR_FONT);
    TEXTMETRIC var;
    canvas.dc.GetTextMetrics(&var);
    // The bit works against its name: it is set for a font of variable pitch and clear for one of
    // fixed pitch.
    EXPECT_NE(var.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a variable-pitch font";
    canvas.dc.SelectStockObject(ANSI_FIXED_FONT);
    TEXTMETRIC fixed;
    canvas.dc.GetTextMetrics(&fixed);
    EXPECT_EQ(fixed.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a fixed-pitch font";
    // Four narrow letters are as wide as four broad ones, which checks the pitch by measuring and
    // not just by the flag.
    EXPECT_EQ(canvas.dc.GetTextExtent("iiii").cx, canvas.dc.GetTextExtent("MMMM").cx);
    canvas.dc.SelectObject(old);
}

// A font of the symbol character set draws the Greek letters the Symbol font has at the Latin
// ones ("w" is omega), in the sans family; the text of any other font stays as it is.
TEST(MemoryBitmap, ASymbolFontDrawsGreekLetters)
{
    EXPECT_EQ(dv::FontFamilyFor("Symbol", 0), "Liberation Sans");
    // Draws the text on a canvas of its own and answers the pixels set together with the measured
    // width, so that both drawing and measuring can be compared between fonts.
    auto ink = [](BYTE charset, const char* face, const char* text) {
        Canvas canvas(60, 30);
        CFont font;
        font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face);
        CFont* old = canvas.dc.SelectObject(&font);
        canvas.dc.SetTextColor(kBlack);
        canvas.dc.TextOut(2, 2, text);
        // Measured while the font is still selected; after the next line the width would be that
        // of the old font.
        const int width = canvas.dc.GetTextExtent(text).cx;
        canvas.dc.SelectObject(old);
        return std::make_pair(canvas.Ink(), width);
    };
    const auto omega = ink(SYMBOL_CHARSET, "Symbol", "w");
    const auto w = ink(DEFAULT_CHARSET, "Arial", "w");
    ASSERT_FALSE(omega.first.empty());
    EXPECT_NE(omega.first, w.first);
    // Omega differs in width from the Latin letter it stands for, and each letter of a longer
    // text is mapped.
    EXPECT_NE(omega.second, w.second);
    // Twice the width of a single omega, so the second letter is mapped too and measuring uses the
    // mapped text.
    EXPECT_EQ(ink(SYMBOL_CHARSET, "Symbol", "ww").second, 2 * omega.second);
    // The face name is the same as before and only the character set differs, so the mapping hangs
    // on the set and not on the name.
    EXPECT_EQ(ink(DEFAULT_CHARSET, "Symbol", "w").first, w.first) << "only the symbol set maps letters";
}

TEST(MemoryBitmap, FontHeightsAboveZeroAreCellHeights)
{
    // The notice painted when no design solution exists: the current font changed to a thin
    // 14-unit Courier.
    Canvas canvas(200, 60);
    CFont* current = canvas.dc.GetCurrentFont();
    LOGFONT lf;
    current->GetLogFont(&lf);
    lf.lfWeight = FW_THIN;
    // A positive height asks for a whole cell of that height, from the top of the ascent to the
    // bottom of the descent.
    lf.lfHeight = 14;
    std::strcpy(lf.lfFaceName, "Courier");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = canvas.dc.SelectObject(&font);
    TEXTMETRIC tm;
    canvas.dc.GetTextMetrics(&tm);
    // Allows one pixel, since not every cell height can be met exactly by a font size.
    EXPECT_NEAR(tm.tmHeight, 14, 1);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "Courier is Liberation Mono, a fixed-pitch font";
    lf.lfHeight = -14;
    CFont character;
    character.CreateFontIndirect(&lf);
    canvas.dc.SelectObject(&character);
    TEXTMETRIC tm2;
    canvas.dc.GetTextMetrics(&tm2);
    // The character height is the cell height without the internal leading, so the cell itself may
    // be taller than 14.
    EXPECT_EQ(tm2.tmHeight - tm2.tmInternalLeading, 14) << "heights below zero are character heights";
    canvas.dc.SelectObject(old);
}

TEST(MemoryBitmap, BitBltAndStretchBltCopyPixels)
{
    Canvas source(4, 2);
    source.dc.SetPixel(0, 0, kRed);
    source.dc.SetPixel(1, 0, kBlue);
    source.dc.SetPixel(3, 1, kBlack);
    Canvas target(10, 6);
    // Moves source (x, y) to (x + 5, y + 3), so the black pixel at (3, 1) lands on (8, 4).
    EXPECT_TRUE(target.dc.BitBlt(5, 3, 4, 2, &source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.dc.GetPixel(5, 3), kRed);
    EXPECT_EQ(target.dc.GetPixel(6, 3), kBlue);
    EXPECT_EQ(target.dc.GetPixel(8, 4), kBlack);
    EXPECT_EQ(target.dc.GetPixel(4, 3), kWhite);
    Canvas big(8, 4);
    // Source (x, y) fills columns 2x to 2x + 1 and rows 2y to 2y + 1: the black pixel at (3, 1)
    // becomes columns 6 to 7 and rows 2 to 3.
    EXPECT_TRUE(big.dc.StretchBlt(0, 0, 8, 4, &source.dc, 0, 0, 4, 2, SRCCOPY));
    // Each source pixel becomes a 2 x 2 block.
    EXPECT_EQ(big.dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(big.dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(big.dc.GetPixel(2, 0), kBlue);
    EXPECT_EQ(big.dc.GetPixel(3, 1), kBlue);
    EXPECT_EQ(big.dc.GetPixel(7, 3), kBlack);
    EXPECT_EQ(big.dc.GetPixel(6, 2), kBlack);
    EXPECT_EQ(big.dc.GetPixel(4, 0), kWhite);
}

// The pixels of a drawing of a wide polyline made in a bitmap of its own.
struct WideLine {
    std::vector<POINT> points;
    int width;
    COLORREF colour;
    CRect clip; // empty: none
};

// Reads row by row from the top, so pixel (x, y) stands at y * w + x and two drawings of one size
// compare place by place. The clip has to be off.
std::vector<COLORREF> PixelsOf(CDC& dc, int w, int h)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

void DrawWideLine(CDC& dc, const WideLine& line, COLORREF background, int w, int h)
{
    // Filled before the clip is set. In the other order the pixels outside the clip would keep the
    // previous drawing, which a fresh bitmap does not have, and the comparison would fail.
    dc.FillSolidRect(0, 0, w, h, background);
    if (!line.clip.IsRectEmpty()) dc.IntersectClipRect(&line.clip);
    CPen pen(PS_SOLID, line.width, line.colour);
    CPen* old = dc.SelectObject(&pen);
    dc.Polyline(line.points.data(), static_cast<int>(line.points.size()));
    dc.SelectObject(old);
    // The context is used again for the next drawing, and PixelsOf reads the whole bitmap, so the
    // clip must not stay.
    dc.SelectClipRgn(nullptr);
}

TEST(MemoryBitmap, AWideLineDrawnAgainInLaterDrawingsLeavesThePixelsOfAFirstDrawing)
{
    constexpr int w = 60, h = 40;
    const std::vector<POINT> curve = {{3, 30}, {10, 28}, {17, 20}, {25, 12}, {33, 9}, {41, 11}, {50, 21}, {57, 36}};
    std::vector<POINT> moved = curve;
    for (POINT& p : moved) ++p.y;
    // One bitmap drawn again and again, as a pane paints: each drawing selects the bitmap anew.
    const CRect upper(0, 0, 30, 25), taller(0, 0, 30, 31);
    // Repeats let the drawing code reuse earlier work, and each change then tests that it does not
    // reuse too much: the colour changes, then the clip, the width and the points, and at the end
    // the first drawing returns.
    const WideLine drawings[] = {
        {curve, 2, kRed, CRect()},  {curve, 2, kRed, CRect()},  {curve, 2, kRed, CRect()},
        {curve, 2, kBlue, CRect()}, {curve, 2, kBlue, upper},    {curve, 2, kBlue, upper},
        {curve, 2, kBlue, taller},  {curve, 2, kBlue, taller},  {curve, 3, kBlue, taller},
        {moved, 3, kBlue, taller},  {moved, 3, kBlue, taller},  {moved, 3, kBlue, taller},
        {curve, 2, kRed, CRect()},
    };
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, w, h);
    int index = 0;
    for (const WideLine& line : drawings) {
        // Every other drawing on another background: what a line covers does not depend on it.
        const COLORREF background = index % 2 ? kWhite : RGB(10, 200, 30);
        CBitmap* old = dc.SelectObject(&bitmap);
        DrawWideLine(dc, line, background, w, h);
        const std::vector<COLORREF> drawn = PixelsOf(dc, w, h);
        // Taking the bitmap out ends this drawing, so the next pass begins with a new selection as
        // a repaint does.
        dc.SelectObject(old);

        // The reference: the same line in a bitmap and a context that have not been drawn on
        // before, where nothing earlier can be reused.
        Canvas fresh(w, h);
        DrawWideLine(fresh.dc, line, background, w, h);
        const std::vector<COLORREF> expected = PixelsOf(fresh.dc, w, h);
        EXPECT_EQ(drawn, expected) << "drawing " << index;
        // Two empty pictures would be equal too; this makes sure that the line is there.
        EXPECT_GT(std::count(expected.begin(), expected.end(), line.colour), 40) << "drawing " << index;
        ++index;
    }
}

TEST(MemoryBitmap, TextDrawnAgainInLaterDrawingsLeavesThePixelsOfAFirstDrawing)
{
    constexpr int w = 90, h = 30;
    struct Drawing {
        const char* text;
        int x, y;
        COLORREF colour;
        UINT align;
        // In tenths of a point, as CreatePointFont takes it: 80 is 8 points.
        int pointSize;
        CRect clip; // empty: drawn with TextOut, else with ExtTextOut clipped to it
    };
    const CRect left(0, 0, 40, 30), narrow(0, 0, 25, 30);
    // After repeats of the same text come changes of colour, position, alignment, font size,
    // wording and clip. Anything kept from an earlier drawing must be given up when one of these
    // differs.
    const Drawing drawings[] = {
        {"100 kHz", 10, 5, kBlack, TA_TOP | TA_LEFT, 80, CRect()},
        {"100 kHz", 10, 5, kBlack, TA_TOP | TA_LEFT, 80, CRect()},
        {"100 kHz", 10, 5, kBlack, TA_TOP | TA_LEFT, 80, CRect()},
        {"100 kHz", 10, 5, kRed, TA_TOP | TA_LEFT, 80, CRect()},
        {"100 kHz", 11, 5, kRed, TA_TOP | TA_LEFT, 80, CRect()},
        {"100 kHz", 11, 5, kRed, TA_TOP | TA_LEFT, 80, CRect()},
        {"100 kHz", 11, 5, kRed, TA_TOP | TA_CENTER, 80, CRect()},
        {"100 kHz", 11, 22, kRed, TA_BASELINE | TA_LEFT, 80, CRect()},
        {"100 kHz", 11, 22, kRed, TA_BASELINE | TA_LEFT, 80, CRect()},
        {"100 kHz", 11, 22, kRed, TA_BASELINE | TA_LEFT, 100, CRect()},
        {"100 kHz", 11, 5, kRed, TA_TOP | TA_CENTER, 100, CRect()},
        {"100 kHz", 11, 5, kRed, TA_TOP | TA_CENTER, 100, CRect()},
        {"10 kHz", 11, 5, kRed, TA_TOP | TA_CENTER, 100, CRect()},
        {"10 kHz", 11, 5, kRed, TA_TOP | TA_LEFT, 100, left},
        {"10 kHz", 11, 5, kRed, TA_TOP | TA_LEFT, 100, left},
        {"10 kHz", 11, 5, kRed, TA_TOP | TA_LEFT, 100, narrow},
        {"10 kHz", 11, 5, kRed, TA_TOP | TA_LEFT, 100, narrow},
    };
    // Sets font, mode, colour and alignment anew for each drawing, because the shared context
    // keeps them from the last one while a fresh context does not have them.
    auto draw = [&](CDC& dc, const Drawing& d, COLORREF background) {
        dc.FillSolidRect(0, 0, w, h, background);
        CFont font;
        font.CreatePointFont(d.pointSize, "Arial");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(d.colour);
        dc.SetTextAlign(d.align);
        if (d.clip.IsRectEmpty()) dc.TextOut(d.x, d.y, d.text);
        else dc.ExtTextOut(d.x, d.y, ETO_CLIPPED, &d.clip, d.text, nullptr);
        dc.SelectObject(old);
    };
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, w, h);
    int index = 0;
    for (const Drawing& d : drawings) {
        // The background alternates between equal drawings, so pixels that were blended with or
        // copied from the earlier background would show as a difference.
        const COLORREF background = index % 2 ? kWhite : RGB(200, 220, 250);
        CBitmap* old = dc.SelectObject(&bitmap);
        draw(dc, d, background);
        const std::vector<COLORREF> drawn = PixelsOf(dc, w, h);
        dc.SelectObject(old);

        Canvas fresh(w, h);
        draw(fresh.dc, d, background);
        const std::vector<COLORREF> expected = PixelsOf(fresh.dc, w, h);
        EXPECT_EQ(drawn, expected) << "drawing " << index;
        // Makes sure that text in the full colour is present, so the equality above cannot come
        // from two blank pictures.
        EXPECT_GT(std::count(expected.begin(), expected.end(), d.colour), 15) << "drawing " << index;
        ++index;
    }
}

TEST(MemoryBitmap, BitBltWithinOneBitmapCopiesTheSourceAsItWas)
{
    Canvas canvas(6, 2);
    canvas.dc.SetPixel(0, 0, kRed);
    canvas.dc.SetPixel(1, 0, kBlue);
    canvas.dc.SetPixel(2, 0, kBlack);
    // Three pixels moved one to the right onto themselves.
    EXPECT_TRUE(canvas.dc.BitBlt(1, 0, 3, 1, &canvas.dc, 0, 0, SRCCOPY));
    // Source columns 0 to 2 overlap target columns 1 to 3. A plain copy from left to right would
    // read column 1 after overwriting it and carry red on to column 3; the right result is red,
    // red, blue, black.
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(canvas.dc.GetPixel(1, 0), kRed);
    EXPECT_EQ(canvas.dc.GetPixel(2, 0), kBlue);
    EXPECT_EQ(canvas.dc.GetPixel(3, 0), kBlack);
    EXPECT_EQ(canvas.dc.GetPixel(4, 0), kWhite);
}

TEST(MemoryBitmap, BitBltOfASourceReachingPastItsBitmapCopiesBlackForTheMissingPart)
{
    Canvas source(3, 2);
    source.dc.SetPixel(2, 1, kRed);
    Canvas target(6, 4);
    // Asks for 5 x 3 pixels from a 3 x 2 bitmap, so columns 3 to 4 and row 2 have no source. They
    // become black, while pixels outside the 5 x 3 area keep their white.
    EXPECT_TRUE(target.dc.BitBlt(0, 0, 5, 3, &source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(target.dc.GetPixel(2, 1), kRed);
    EXPECT_EQ(target.dc.GetPixel(3, 0), kBlack) << "beyond the source's right edge";
    EXPECT_EQ(target.dc.GetPixel(1, 2), kBlack) << "below the source's bottom edge";
    EXPECT_EQ(target.dc.GetPixel(5, 3), kWhite);
}

TEST(MemoryBitmap, BitmapFromAPixelRecordAndItsPackedDib)
{
    // 3 x 2 pixels, 32 bits each (B, G, R, 0), rows top to bottom.
    const BYTE bits[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0,
                         0, 0, 0, 0, 255, 255, 255, 0, 10, 20, 30, 0};
    BITMAP bm;
    bm.bmWidth = 3;
    bm.bmHeight = 2;
    // The bytes from one row to the next: 3 pixels of 4 bytes each.
    bm.bmWidthBytes = 12;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    // The record has a pointer to changeable bytes, though creating the bitmap only reads them.
    bm.bmBits = const_cast<BYTE*>(bits);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmapIndirect(&bm));
    BITMAP info;
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(2, 0), kBlue);
    EXPECT_EQ(dc.GetPixel(0, 1), kBlack);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(30, 20, 10));
    dc.SelectObject(old);

    // The packed DIB: 40-byte header, rows bottom-up, B G R, each row padded to 12 bytes.
    const std::vector<BYTE> expected = {
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 255, 255, 255, 10, 20, 30, 0, 0, 0, // bottom row
        0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,    // top row
    };
    // A row of 3 pixels takes 9 bytes and is padded to 12, the next multiple of 4, so the two rows
    // take 24 bytes after the header.
    std::vector<BYTE> dib = dv::PackedDib24(bitmap);
    EXPECT_EQ(dib, expected);
    CBitmap back;
    ASSERT_TRUE(back.CreateFromPackedDib(dib));
    // The round trip is compared as images, which covers each pixel, including the order of the
    // rows that the packed form turns round.
    EXPECT_EQ(dv::BitmapImage(back), dv::BitmapImage(bitmap));
}

TEST(MemoryBitmap, BitmapsFromPictureFiles)
{
    // A 3 x 2 picture written by Qt, read back through the resource id it is registered under.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    // One pixel differs, in the last column and row, so a picture read back mirrored or upside
    // down would fail.
    image.setPixel(2, 1, qRgb(200, 100, 0));
    CString path = dv::uitest::OutputPath("picture_3x2.png");
    // PNG keeps colours exactly, which allows the comparison for equality further down.
    ASSERT_TRUE(dv::SavePng(image, path));
    dv::RegisterBitmapResource(149, path);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(149));
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(3, 2));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(200, 100, 0));
    dc.SelectObject(old);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadPictureFile("/no/such/picture.bmp"));
    // No picture is registered here under 150; loading has to fail and not fall back to another
    // one.
    EXPECT_FALSE(missing.LoadBitmap(150));
}

TEST(MemoryBitmap, MonochromePixelRecordUsesBlackAndWhite)
{
    // 10 x 2 pixels, 1 bit each, rows padded to 2 bytes: 1 is white.
    const BYTE bits[] = {0xA0, 0x40, 0xFF, 0xC0};
    CBitmap bitmap;
    // Ten pixels need two bytes a row. The highest bit of a byte is its leftmost pixel, so columns
    // 8 and 9 come from the top bits of the second byte.
    ASSERT_TRUE(bitmap.CreateBitmap(10, 2, 1, 1, bits));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(1, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(2, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(9, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(8, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(9, 1), kWhite);
    dc.SelectObject(old);
}

TEST(MemoryBitmap, MappingModesScaleAndMoveLogicalUnits)
{
    Canvas canvas(60, 60);
    // Set before the extents, because a mode with a fixed scale such as MM_TEXT ignores them.
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(200, -100); // twice as wide, half as high, y upwards
    canvas.dc.SetViewportOrg(5, 50);
    POINT p = {10, 20};
    // Across 10 * 200 / 100 + 5 = 25, down 20 * -100 / 100 + 50 = 30. DPtoLP below undoes both
    // steps.
    canvas.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 30);
    canvas.dc.DPtoLP(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(10, 0); // device (5, 50) to (25, 50)
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), RGB(0, 0, 0)) << "logical (0, 0) is device (5, 50)";
    // Back to plain pixels with the origin at the corner, so that the checks that follow name
    // device positions directly. The last pixel is at 24, since the end of the line is left out
    // under a mapping too.
    canvas.dc.SetMapMode(MM_TEXT);
    canvas.dc.SetViewportOrg(0, 0);
    EXPECT_EQ(canvas.dc.GetPixel(5, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(24, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(25, 50), RGB(255, 255, 255));
    canvas.dc.SetMapMode(MM_LOMETRIC); // a tenth of a millimetre, y upwards
    POINT q = {254, -254};
    // 254 tenths of a millimetre are one inch, which is 96 pixels. The negative y lies below the
    // origin, so it turns into a positive device row.
    canvas.dc.LPtoDP(&q);
    EXPECT_EQ(q.x, 96);
    EXPECT_EQ(q.y, 96);
    canvas.dc.SetMapMode(MM_TEXT);
}

TEST(MemoryBitmap, ScreenCapabilities)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1920);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 1080);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 508); // 1920 pixels at 96 per inch
    // 1080 / 96 * 25.4 is 285.75 millimetres, rounded to 286.
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 286);
    EXPECT_NE(dc.GetDeviceCaps(RASTERCAPS) & RC_FLOODFILL, 0);
    EXPECT_FALSE(dc.IsPrinting());
}

TEST(GdiCheck, ReportsObjectsLeftSelected)
{
    // Collects the findings made while it exists, so each block below ends its contexts and
    // objects before the list is read.
    dv::GdiCheckScope check;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CPen pen(PS_SOLID, 1, kRed);
        CPen* old = dc.SelectObject(&pen);
        dc.SelectObject(old);
    }
    EXPECT_TRUE(check.Findings().empty()) << "a pen put back leaves no finding";
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBrush brush(kRed);
        // The previous brush is dropped on purpose. The brush is declared after the context and is
        // therefore destroyed first, while still selected.
        dc.SelectObject(&brush);
        // The brush dies while selected: reported.
    }
    ASSERT_EQ(check.Findings().size(), 1u);
    EXPECT_NE(check.Findings()[0].find("brush"), std::string::npos);
    check.Clear();
    // Declared outside the block, so here the context is destroyed first. This is the opposite
    // order to the brush above and has to be reported as well.
    CPen pen(PS_DOT, 1, kBlue);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&pen);
    }
    ASSERT_EQ(check.Findings().size(), 1u) << "the context went away with the pen still selected";
    EXPECT_NE(check.Findings()[0].find("PS_DOT"), std::string::npos);
}

// The same drawing for every target.
void DrawSample(CDC* dc, int width, int height)
{
    // The objects made here are local, so each must be out of the context before the function
    // returns; the GdiCheckScope in the last test would report one left behind.
    CPen frame(PS_SOLID, 2, RGB(0, 0, 128));
    CBrush fill(RGB(230, 240, 255));
    CPen* oldPen = dc->SelectObject(&frame);
    CBrush* oldBrush = dc->SelectObject(&fill);
    dc->Rectangle(10, 10, width - 10, height - 10);
    const int styles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; ++i) {
        // The colour runs from RGB(0, 0, 200) for the first line to RGB(160, 0, 40) for the fifth,
        // so each style can be told apart in the picture.
        CPen pen(styles[i], 1, RGB(40 * i, 0, 200 - 40 * i));
        dc->SelectObject(&pen);
        dc->MoveTo(30, 30 + 12 * i);
        dc->LineTo(width - 30, 30 + 12 * i);
        // The loop's pen is destroyed at the end of this pass, so a pen that lives longer takes
        // its place first.
        dc->SelectObject(&frame);
    }
    CPen red(PS_SOLID, 3, kRed);
    dc->SelectObject(&red);
    POINT wave[40];
    // x runs from 30 to width - 30, as i = 39 gives 30 + (width - 60). The offsets repeat every 8
    // points: 0, -8, -16, -24, then 0, 8, 16, 24 around height / 2 + 30.
    for (int i = 0; i < 40; ++i) wave[i] = {30 + i * (width - 60) / 39, height / 2 + 30 + ((i % 8) < 4 ? -(i % 4) * 8 : (i % 4) * 8)};
    dc->Polyline(wave, 40);
    // Releases the red pen and gives the ellipse below a black outline.
    dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldFont = dc->SelectStockObject(ANSI_VAR_FONT);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_BOTTOM | TA_CENTER);
    dc->TextOut(width / 2, height - 20, "Bode magnitude (dB)");
    dc->Ellipse(width - 80, 20, width - 40, 60);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

TEST(Targets, APrinterContextDrawsOnAPrinterItIsGiven)
{
    // A print preview's printer: Letter paper (8.5 x 11 inches) at 200 dots per inch, no margins.
    CString path = dv::uitest::OutputPath("given_printer.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromUtf8(path.ToUtf8().c_str()));
    printer.setResolution(200);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    {
        // The context gets a printer that it does not own. The block ends the context before the
        // file is read and before the printer is used again.
        dv::PdfPrinterDC dc(&printer);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 200);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 1700);  // 8.5 x 200
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 2200); // 11 x 200
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
        // Pages have a fixed order: StartDoc, StartPage, the drawing, EndPage, EndDoc. A positive
        // answer means success.
        EXPECT_GT(dc.StartDoc("preview"), 0);
        EXPECT_GT(dc.StartPage(), 0);
        DrawSample(&dc, 1500, 900);
        EXPECT_GT(dc.EndPage(), 0);
        dc.EndDoc();
    }
    EXPECT_EQ(printer.resolution(), 200) << "the printer outlives the context";
    QFile file(QString::fromUtf8(path.ToUtf8().c_str()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
}

TEST(Targets, TheSameDrawingGoesToABitmapAPdfAndAnSvg)
{
    dv::GdiCheckScope check;
    Canvas canvas(400, 240);
    DrawSample(&canvas.dc, 400, 240);
    EXPECT_TRUE(dv::SavePng(canvas.bitmap, dv::uitest::OutputPath("drawing_sample.png")));
    // A point on the first of the five lines, which is solid and lies at y = 30 with the colour
    // RGB(0, 0, 200).
    EXPECT_EQ(canvas.dc.GetPixel(200, 30), RGB(0, 0, 200));

    CString pdfPath = dv::uitest::OutputPath("drawing_sample.pdf");
    {
        dv::PdfPrinterDC pdf(pdfPath, 300);
        EXPECT_TRUE(pdf.IsPrinting());
        EXPECT_EQ(pdf.GetDeviceCaps(LOGPIXELSY), 300);
        EXPECT_EQ(pdf.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(pdf.GetDeviceCaps(RASTERCAPS) & RC_FLOODFILL, 0);
        // 210 / 25.4 * 300 is about 2480 dots.
        EXPECT_NEAR(pdf.GetDeviceCaps(PHYSICALWIDTH), 2480, 2); // A4 is 210 mm wide
        EXPECT_EQ(pdf.GetDeviceCaps(PHYSICALOFFSETX), 75);       // margins of a quarter inch
        // The printable width: 210 millimetres less two margins of 6.35 leaves 197.3.
        EXPECT_EQ(pdf.GetDeviceCaps(HORZSIZE), 197);
        EXPECT_GT(pdf.StartDoc("sample"), 0);
        EXPECT_GT(pdf.StartPage(), 0);
        DrawSample(&pdf, 2000, 1200);
        // A printer has no pixels to read back, so drawing code shared with the screen must be
        // ready for CLR_INVALID.
        EXPECT_EQ(pdf.GetPixel(10, 10), CLR_INVALID);
        EXPECT_GT(pdf.EndPage(), 0);
        // A second page in the same document; the count of page objects in the file below depends
        // on it.
        EXPECT_GT(pdf.StartPage(), 0);
        DrawSample(&pdf, 1000, 600);
        pdf.EndPage();
        pdf.EndDoc();
    }
    QFile pdfFile(QString::fromUtf8(pdfPath.ToUtf8().c_str()));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    QByteArray pdfBytes = pdfFile.readAll();
    EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
    // Counts page objects by the character after the word, because "/Type /Pages", the object that
    // lists the pages, begins with the same letters.
    EXPECT_GE(pdfBytes.count("/Type /Page\n") + pdfBytes.count("/Type /Page\r") + pdfBytes.count("/Type /Page "), 2);

    CString svgPath = dv::uitest::OutputPath("drawing_sample.svg");
    {
        // Lives in a block of its own so that the file is complete before it is opened below.
        dv::SvgDC svg(svgPath, 400, 240, "sample");
        EXPECT_FALSE(svg.IsPrinting());
        EXPECT_EQ(svg.GetDeviceCaps(HORZRES), 400);
        DrawSample(&svg, 400, 240);
    }
    QFile svgFile(QString::fromUtf8(svgPath.ToUtf8().c_str()));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QByteArray svgBytes = svgFile.readAll();
    EXPECT_TRUE(svgBytes.contains("<svg"));
    // The caption is found as text, so the SVG keeps its letters and does not turn them into
    // outlines.
    EXPECT_TRUE(svgBytes.contains("Bode magnitude (dB)"));
    // The message after << is built only when the check fails, and then the list has a first
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(check.Findings().empty()) << check.Findings().front();
}

} // namespace
