/*
 * Checks the state that a CGrafi graph holds: its defaults, what a reset or a copy keeps, and how
 * its setters pass values on to the two axes. Nothing is painted; the tests set values and read
 * them back through getters or public members. Later tests cover the colour arithmetic and the
 * marker arrays, including the conversion of rectangle corners to logical coordinates. The last
 * one creates the library's classes by name through the runtime class mechanism.
 */
#include "libs/orvand/Grafi.h"

#include <gtest/gtest.h>

namespace {

// Compares the complete scale in the getter's order: minimum, maximum, major and minor division
// for X, then the same for Y. Exact comparison works because the tests use values that are stored
// and read back without arithmetic. A failure prints the index, so 5 means the Y maximum.
void expectScale(const CGrafi& g, double xMin, double xMax, double xMaj, double xMin2, double yMin, double yMax,
                 double yMaj, double yMin2)
{
    double v[8];
    g.getMinMaxDivmayDivmen(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    const double want[8] = {xMin, xMax, xMaj, xMin2, yMin, yMax, yMaj, yMin2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], want[i]) << i;
}

TEST(Graph, Defaults)
{
    CGrafi g;
    expectScale(g, 0, 100, 20, 2, 0, 100, 20, 2);
    int t, b, l, r;
    g.getMargenes(&t, &b, &l, &r);
    EXPECT_EQ(t, 35);
    EXPECT_EQ(b, 45);
    EXPECT_EQ(l, 55);
    EXPECT_EQ(r, 5);
    int px, py;
    g.getMargPrint(&px, &py);
    EXPECT_EQ(px, 80);
    EXPECT_EQ(py, 60);
    EXPECT_EQ(g.GetClientAreaMinSize(), CSize(300, 200));
    EXPECT_EQ(g.IsPaintEnable(), 0);
    EXPECT_EQ(g.PaintInClientArea(), 0);
    EXPECT_EQ(g.m_version, -1);
    // The loop reads nine int switches in a row, starting at title. They have to stay adjacent and
    // of type int, with title first, for this check to work.
    const int* sw = &g.m_draw.title;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(sw[i], 1) << i;
    EXPECT_EQ(g.getPeriBkColor(), 0xFFFFFFu);
    EXPECT_EQ(g.getBkColor(), 0xFFFFFFu);
    EXPECT_EQ(g.getAxesColor(), 0u);
    EXPECT_EQ(g.getDivMayorColor(), RGB(60, 60, 60));
    EXPECT_EQ(g.getDivMenorColor(), RGB(200, 200, 200));
    EXPECT_EQ(g.getTextGColor(), 0u);
    EXPECT_EQ(g.m_shadeBoundaryColor, RGB(128, 202, 17));
    // A COLORREF keeps red in the low byte, so 0xFF0000 is blue and 0x0000FF is red.
    EXPECT_EQ(g.m_cursor1.color, 0xFF0000u);
    EXPECT_EQ(g.m_cursor2.color, 0x0000FFu);
    EXPECT_EQ(g.m_cursor1.gapColor, 0xFFFFu);
    EXPECT_EQ(g.m_cursor2.labelBkColor, 0xE1FFE1u);
    EXPECT_EQ(g.getnNumFuncis(), 0);
    EXPECT_EQ(g.getPtrFunci(0), nullptr);
    EXPECT_EQ(g.getPtrEjeX()->getSize(), 300);
    EXPECT_EQ(g.m_colouredTitle, 0);
    EXPECT_EQ(g.m_colouredYTitle, 0);
    EXPECT_EQ(g.GetNumPuntos(), 0);
}

TEST(Graph, ResetEmptiesButKeepsTheSwitchesAndLayout)
{
    // The setup moves the members away from their defaults first; otherwise a reset that skipped
    // one of them would go unnoticed.
    CGrafi g;
    g.setTitle("Bode");
    g.AllocNumFuncis(2);
    g.setBkColor(0x123456);
    g.setMinMaxDivmayDivmen(1, 2, 3, 4, 5, 6, 7, 8);
    g.setMargenes(1, 2, 3, 4);
    g.setPaintInClientArea(1);
    g.SetClientAreaMinSize(10, 20);
    g.setEnablePaint(1);
    g.setClientRectSize(640, 480);
    g.SetPrntInfo(1, 2, 3, 4, 5, 6);
    g.m_lightness = 30;
    g.m_draw.title = 0;
    g.m_draw.horzMinor = 0;
    g.m_colouredTitle = 1;
    g.m_cursor1.shown = 1;
    g.m_cursor1.label1 = "f";
    g.m_cursor1.lineColor = 0x42;
    g.m_cursorSpare = 9;
    g.m_drawMode = 5;
    g.m_plotLeft = 7;
    g.m_version = 1;
    g.AllocateVertLines(2);
    g.AllocateHorzLines(2);
    g.AddVertLineG(1, 0, 1, 0, "x");
    g.AllocatePuntos(3);
    g.m_SombRectLst.AddSombRect(1, 0, 0, 0, 0);
    g.m_LineaLst.AddLinea(1, 0, 0, 0, 1, "", 0, 0);
    g.m_DPointLst.AddDPoint(1, 1, 0, 0);
    g.AllocRectangulos(1);
    g.getPtrEjeX()->setTitle("Hz");

    g.ResetContent();
    EXPECT_EQ(g.getTitle(), "");
    EXPECT_EQ(g.getnNumFuncis(), 0);
    EXPECT_EQ(g.getBkColor(), 0xFFFFFFu);
    expectScale(g, 0, 100, 20, 2, 0, 100, 20, 2);
    int t, b, l, r;
    g.getMargenes(&t, &b, &l, &r);
    // Only the sum is compared: the defaults add up to 140, while the margins set above add up to
    // 10.
    EXPECT_EQ(t + b + l + r, 35 + 45 + 55 + 5);
    // A reset graph differs from a new one here: the X axis of a new graph reports size 300, but
    // after a reset both axes report -1.
    EXPECT_EQ(g.getPtrEjeX()->getSize(), -1);
    EXPECT_EQ(g.getPtrEjeY()->getSize(), -1);
    EXPECT_EQ(g.getPtrEjeX()->getTitle(), "");
    EXPECT_EQ(g.PaintInClientArea(), 0);
    EXPECT_EQ(g.GetClientAreaMinSize(), CSize(300, 200));
    EXPECT_EQ(g.IsPaintEnable(), 0);
    EXPECT_EQ(g.m_lightness, 0);
    EXPECT_EQ(g.m_plotLeft, 0);
    EXPECT_EQ(g.m_cursor1.shown, 0);
    EXPECT_EQ(g.m_cursor1.lineColor, 0u);
    EXPECT_EQ(g.m_cursor1.label1, "f"); // the label texts stay
    EXPECT_EQ(g.m_cursorSpare, 0);
    EXPECT_EQ(g.m_drawMode, 0);
    EXPECT_EQ(g.m_vertLines.size(), 0u);
    EXPECT_EQ(g.m_horzLines.size(), 0u);
    EXPECT_EQ(g.m_vertLinesG.size(), 0u);
    EXPECT_EQ(g.GetNumPuntos(), 0);
    EXPECT_EQ(g.m_SombRectLst.getCount(), 0);
    EXPECT_EQ(g.m_LineaLst.getCount(), 0);
    EXPECT_EQ(g.m_DPointLst.getCount(), 0);
    EXPECT_EQ(g.m_RectanguloLst.getCount(), 0);
    // Kept: the switches, the coloured flags, the client size, the print layout, the version.
    EXPECT_EQ(g.m_draw.title, 0);
    EXPECT_EQ(g.m_draw.horzMinor, 0);
    // This switch was not touched above, so together with the two zeros it shows that the reset
    // leaves the switches as they are instead of setting them all to one value.
    EXPECT_EQ(g.m_draw.xTitle, 1);
    EXPECT_EQ(g.m_colouredTitle, 1);
    EXPECT_EQ(g.m_clientSize, CSize(640, 480));
    EXPECT_EQ(g.m_prntInfo[5], 6);
    EXPECT_EQ(g.m_version, 1);
}

TEST(Graph, SeriesArray)
{
    CGrafi g;
    g.AllocNumFuncis(2);
    g.getPtrFunci(0)->setName("a");
    // A count of zero or less is ignored, so the two series and the name "a" survive. A positive
    // count builds a new array, which is why the name is empty after the call with 3. Pointers
    // from getPtrFunci should therefore not be kept across such a call.
    g.AllocNumFuncis(0);
    g.AllocNumFuncis(-1);
    // This has to be an assertion, because getPtrFunci returns null for an index outside the array
    // and the next line dereferences the result.
    ASSERT_EQ(g.getnNumFuncis(), 2);
    EXPECT_EQ(g.getPtrFunci(0)->getName(), "a");
    EXPECT_EQ(g.getPtrFunci(2), nullptr);
    EXPECT_EQ(g.getPtrFunci(-1), nullptr);
    g.AllocNumFuncis(3);
    ASSERT_EQ(g.getnNumFuncis(), 3);
    EXPECT_EQ(g.getPtrFunci(0)->getName(), "");
}

TEST(Graph, CopiesLeaveOutTheListsAndTheLayout)
{
    CGrafi g;
    g.setTitle("T");
    g.AllocNumFuncis(1);
    const double x[] = {1, 2};
    // Equal y values make this a flat series, so the check of m_flat on the copy has something to
    // lose.
    const double y[] = {3, 3};
    g.getPtrFunci(0)->LoadFunci(2, x, y);
    g.setMinMaxDivmayDivmen(1, 2, 3, 4, 5, 6, 7, 8);
    g.setAxesColor(0x77);
    g.setClientRectSize(640, 480);
    g.m_SombRectLst.AddSombRect(1, 0, 0, 0, 0);
    g.m_LineaLst.AddLinea(1, 0, 0, 0, 1, "", 0, 0);
    g.m_DPointLst.AddDPoint(1, 1, 0, 0);
    g.AllocRectangulos(1);
    g.AllocateVertLines(1);
    g.setVertLine(0, 42, "v");
    g.m_draw.xValues = 0;
    g.m_lightness = 12;
    g.getPtrEjeY()->SetLog(1);
    g.m_drawMode = 3;
    g.m_version = 1;

    // The copy constructor gives the members it leaves out their default values: the lists are
    // empty, the client size is 0 x 0, the switches are 1 and the version is -1. The assignment
    // further down leaves those members of its target alone instead.
    CGrafi c(g);
    EXPECT_EQ(c.getTitle(), "T");
    ASSERT_EQ(c.getnNumFuncis(), 1);
    EXPECT_EQ(c.getPtrFunci(0)->gety(1), 3);
    EXPECT_EQ(c.getPtrFunci(0)->m_flat, -1); // copied series start without the flat flag
    expectScale(c, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(c.getAxesColor(), 0x77u);
    EXPECT_EQ(c.m_lightness, 12);
    EXPECT_EQ(c.getPtrEjeY()->IsLog(), 1);
    // The vertical line array is copied along with the scale and colours, unlike the four list
    // objects checked below.
    ASSERT_EQ(c.m_vertLines.size(), 1u);
    EXPECT_EQ(c.m_vertLines[0].pos, 42);
    EXPECT_EQ(c.m_SombRectLst.getCount(), 0);
    EXPECT_EQ(c.m_LineaLst.getCount(), 0);
    EXPECT_EQ(c.m_DPointLst.getCount(), 0);
    EXPECT_EQ(c.m_RectanguloLst.getCount(), 0);
    EXPECT_EQ(c.m_clientSize, CSize(0, 0));
    EXPECT_EQ(c.m_draw.xValues, 1);
    EXPECT_EQ(c.m_drawMode, 0);
    EXPECT_EQ(c.m_version, -1);

    CGrafi a;
    a.m_SombRectLst.AddSombRect(9, 0, 0, 0, 0);
    a.setClientRectSize(10, 20);
    a.m_draw.yValues = 0;
    a.m_drawMode = 6;
    a = g;
    EXPECT_EQ(a.getTitle(), "T");
    ASSERT_EQ(a.m_SombRectLst.getCount(), 1); // its own, not the source's
    EXPECT_EQ(a.m_SombRectLst.getSombRectPtr(0)->m_value, 9);
    EXPECT_EQ(a.m_clientSize, CSize(10, 20));
    // The target keeps its own 0 for yValues and its own 1 for xValues, although the source has
    // xValues at 0.
    EXPECT_EQ(a.m_draw.yValues, 0);
    EXPECT_EQ(a.m_draw.xValues, 1);
    EXPECT_EQ(a.m_drawMode, 6);
    const CGrafi& self = a; // assignment from itself must leave the object whole
    a = self;
    EXPECT_EQ(a.getnNumFuncis(), 1);
}

TEST(Graph, SettersFeedTheAxes)
{
    CGrafi g;
    // The order is top, bottom, left, right. The X axis gets left + right = 30 + 40 = 70, and the
    // Y axis gets top + bottom = 10 + 20 = 30.
    g.setMargenes(10, 20, 30, 40);
    EXPECT_EQ(g.getPtrEjeX()->m_marginSum, 70);
    EXPECT_EQ(g.getPtrEjeY()->m_marginSum, 30);
    g.SetClientAreaMinSize(150, 120);
    EXPECT_EQ(g.getPtrEjeX()->m_minSize, 150);
    EXPECT_EQ(g.getPtrEjeY()->m_minSize, 120);
    g.setClientRectSize(640, 480);
    EXPECT_EQ(g.getPtrEjeX()->m_clientExtent, 640);
    EXPECT_EQ(g.getPtrEjeY()->m_clientExtent, 480);
    // Mode 1 makes each axis take its size from the client area less its margins: 640 - 70 = 570
    // for X and 480 - 30 = 450 for Y.
    g.setPaintInClientArea(1);
    EXPECT_EQ(g.getPtrEjeX()->m_autoSize, 1);
    EXPECT_EQ(g.getPtrEjeX()->getSize(), 570);
    EXPECT_EQ(g.getPtrEjeY()->getSize(), 450);
    // Mode 2 is stored as given but switches the automatic size off again, so the axes must not
    // treat every nonzero mode alike.
    g.setPaintInClientArea(2);
    EXPECT_EQ(g.PaintInClientArea(), 2);
    EXPECT_EQ(g.getPtrEjeX()->m_autoSize, 0);
    EXPECT_EQ(g.getPtrEjeY()->m_autoSize, 0);
    g.SetPrntInfo(1, 2, 3, 4, 5, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.m_prntInfo[i], i + 1);
    g.setMargPrint(7, 8);
    int px, py;
    g.getMargPrint(&px, &py);
    EXPECT_EQ(px, 7);
    EXPECT_EQ(py, 8);
}

TEST(Graph, KindOfGraphFromTheAxisTitles)
{
    CGrafi g;
    EXPECT_EQ(g.QueGraf(), -1);
    g.getPtrEjeX()->setTitle("Grados");
    // The X title alone is not enough; the kind stays -1 until the Y title matches too.
    EXPECT_EQ(g.QueGraf(), -1);
    g.getPtrEjeY()->setTitle("Cortes");
    EXPECT_EQ(g.QueGraf(), 1);
    // The comparison is case sensitive: "Grados" gives 1 and "grados" gives 0 with the same Y
    // title. Changing the capitals of an axis title therefore changes the kind of graph.
    g.getPtrEjeX()->setTitle("grados");
    EXPECT_EQ(g.QueGraf(), 0);
}

TEST(Graph, FlatSeriesQuery)
{
    CGrafi g;
    EXPECT_EQ(g.ThereIsNoHorzLine(), 0);
    g.AllocNumFuncis(2);
    EXPECT_EQ(g.ThereIsNoHorzLine(), 0);
    const double x[] = {1, 2};
    const double y[] = {3, 3};
    // One series with constant y is enough for a result of 1, even though series 0 is still empty.
    // Having no series, or only empty ones, gives 0.
    g.getPtrFunci(1)->LoadFunci(2, x, y);
    EXPECT_EQ(g.ThereIsNoHorzLine(), 1);
}

TEST(Graph, LightnessAndGrey)
{
    CGrafi g;
    g.m_lightness = 50;
    // A positive lightness darkens by the factor 1 - lightness / 100, and the fraction is cut off:
    // 255 * 0.5 = 127.5 becomes 127.
    EXPECT_EQ(g.ClaroOscuro(RGB(64, 128, 255)), RGB(32, 64, 127));
    g.m_lightness = -50;
    // A negative lightness brightens, here by 2.55 * 50 = 127.5 from black, again cut to 127.
    EXPECT_EQ(g.ClaroOscuro(RGB(0, 0, 0)), RGB(127, 127, 127));
    g.m_lightness = 0;
    EXPECT_EQ(g.ClaroOscuro(RGB(1, 2, 3)), RGB(1, 2, 3));
    // -100 lightens to nearly white: 2.55 is not exact in binary, 0 - 2.55 x -100 is
    // 254.99999999999997, truncated to 254.
    g.m_lightness = -100;
    EXPECT_EQ(g.CambiaColor(0), 254);
    // 100 darkens to black.
    g.m_lightness = 100;
    EXPECT_EQ(g.CambiaColor(200), 0);
    // Far out of range the channel wraps in the low byte: (1 - 2) * 200 = -200 -> 0x38.
    g.m_lightness = 200;
    EXPECT_EQ(g.CambiaColor(200), 0x38);
    // The product (1 - 20000000) * 200 = -3999999800 does not fit in a 32-bit int. The expected
    // channel is 0, not the 0xC8 that plain wrapping to the low byte would give.
    g.m_lightness = 2000000000;
    EXPECT_EQ(g.CambiaColor(200), 0);
    EXPECT_EQ(CGrafi::GrayFromColor(RGB(255, 0, 0)), RGB(85, 85, 85));
    // Grey is the integer mean of the three channels: (10 + 20 + 31) / 3 = 61 / 3, cut to 20.
    EXPECT_EQ(CGrafi::GrayFromColor(RGB(10, 20, 31)), RGB(20, 20, 20));
    EXPECT_EQ(CGrafi::GrayFromColor(0xFFFFFF), 0xFFFFFFu);
}

TEST(GraphMarkers, VerticalAndHorizontalLines)
{
    CGrafi g;
    EXPECT_EQ(g.AllocateVertLines(0), 0);
    EXPECT_EQ(g.AllocateVertLines(-1), 0);
    ASSERT_EQ(g.AllocateVertLines(2), 1);
    g.setVertLine(0, 10, "a");
    g.setVertLine(1, 20, "b");
    // Indexes 2 and -1 lie outside the two allocated lines. Such calls are ignored and do not grow
    // the array, as the size check below confirms.
    g.setVertLine(2, 30, "c");
    g.setVertLine(-1, 30, "c");
    ASSERT_EQ(g.m_vertLines.size(), 2u);
    EXPECT_EQ(g.m_vertLines[1].pos, 20);
    EXPECT_EQ(g.m_vertLines[1].label, "b");
    // A refused allocation returns 0 and keeps the existing lines; emptying the array takes
    // DeallocateVertLines.
    EXPECT_EQ(g.AllocateVertLines(0), 0);
    EXPECT_EQ(g.m_vertLines.size(), 2u); // kept
    g.DeallocateVertLines();
    EXPECT_EQ(g.m_vertLines.size(), 0u);

    ASSERT_EQ(g.AllocateHorzLines(1), 1);
    g.setHorzLine(0, -3, "0 dB");
    EXPECT_EQ(g.m_horzLines[0].pos, -3);
    EXPECT_EQ(g.m_horzLines[0].label, "0 dB");
    g.DeallocateHorzLines();
    EXPECT_EQ(g.m_horzLines.size(), 0u);
}

TEST(GraphMarkers, GeneralVerticalLinesAppendInOrder)
{
    CGrafi g;
    // These lines need no allocation beforehand, as each call appends one. The arguments are x,
    // pen style, pen width, colour and label.
    EXPECT_EQ(g.AddVertLineG(1, 0, 1, 0x10, "a"), 1);
    EXPECT_EQ(g.AddVertLineG(2, 1200, 2, 0x20, "b"), 1);
    EXPECT_EQ(g.AddVertLineG(3, 1201, 3, 0x30, "c"), 1);
    ASSERT_EQ(g.m_vertLinesG.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.m_vertLinesG[i].x, i + 1);
        EXPECT_EQ(g.m_vertLinesG[i].penWidth, i + 1);
        // Position, width and colour all follow from the index, so a swapped or overwritten entry
        // shows up: for i = 2 the colour is 0x10 * 3 = 0x30.
        EXPECT_EQ(g.m_vertLinesG[i].color, 0x10u * (i + 1));
    }
    EXPECT_EQ(g.m_vertLinesG[1].penStyle, 1200);
    EXPECT_EQ(g.m_vertLinesG[2].label, "c");
}

TEST(GraphMarkers, PointMarkers)
{
    CGrafi g;
    EXPECT_EQ(g.AllocatePuntos(0), 0);
    ASSERT_EQ(g.AllocatePuntos(2), 1);
    EXPECT_EQ(g.GetNumPuntos(), 2);
    g.setPunto(1, 5, 6, 1, 0xAB);
    // Index 2 is one past the end, so this call has no effect and slot 1 keeps the values from the
    // line before.
    g.setPunto(2, 7, 8, 1, 0xCD);
    EXPECT_EQ(g.m_puntos[1].x, 5);
    EXPECT_EQ(g.m_puntos[1].y, 6);
    EXPECT_EQ(g.m_puntos[1].style, 1);
    EXPECT_EQ(g.m_puntos[1].color, 0xABu);
    g.DeallocatePuntos();
    EXPECT_EQ(g.GetNumPuntos(), 0);
}

TEST(GraphMarkers, RectanglesGetTheirLogicalCorners)
{
    CGrafi g;
    g.setRectangulo(0, 1, 2, 3, 4, 0x11);
    EXPECT_EQ(g.m_RectanguloLst.getCount(), 0); // before AllocRectangulos: nothing
    // A count of zero creates no rectangles, so the list is still empty before the real
    // allocation.
    g.AllocRectangulos(0);
    EXPECT_EQ(g.m_RectanguloLst.getCount(), 0);
    g.AllocRectangulos(2);
    // Default graph: X 0..100 on 55..355, Y 0..100 on 335..35.
    g.setRectangulo(1, 0, 0, 50, 100, 0x22, 0x33);
    const CRectangulo* r = g.m_RectanguloLst.getRectanguloPtr(1);
    EXPECT_EQ(r->m_x1, 0);
    EXPECT_EQ(r->m_y1, 0);
    EXPECT_EQ(r->m_x2, 50);
    EXPECT_EQ(r->m_y2, 100);
    EXPECT_EQ(r->m_fillColor, 0x22u);
    EXPECT_EQ(r->m_borderColor, 0x33u);
    EXPECT_EQ(r->m_lx1, 55);
    EXPECT_EQ(r->m_ly1, 335);
    // X maps 50 to 55 + 50 * 300 / 100 = 205. Logical Y runs downwards, so value 0 lies at 335 and
    // value 100 at 335 - 300 = 35.
    EXPECT_EQ(r->m_lx2, 205);
    EXPECT_EQ(r->m_ly2, 35);
    // With a single colour given, the border takes the fill colour. Both corners are the same
    // point here: X 100 is the right edge at 355, and Y 50 is 335 - 150 = 185.
    g.setRectangulo(0, 100, 50, 100, 50, 0x44);
    const CRectangulo* q = g.m_RectanguloLst.getRectanguloPtr(0);
    EXPECT_EQ(q->m_fillColor, 0x44u);
    EXPECT_EQ(q->m_borderColor, 0x44u);
    EXPECT_EQ(q->m_lx1, 355);
    EXPECT_EQ(q->m_ly1, 185);
    // Index 2 is outside the two allocated rectangles, so the call is dropped and the count stays
    // at 2.
    g.setRectangulo(2, 0, 0, 1, 1, 0x55);
    EXPECT_EQ(g.m_RectanguloLst.getCount(), 2);
}

TEST(Graph, RuntimeClassesOfTheLibrary)
{
    for (const char* name : {"CDPoint", "CDPointLst", "CLinea", "CLineaLst", "CRectangulo", "CRectanguloLst",
                             "CSombRect", "CSombRectLst", "CEje", "CFunci", "CGrafi"}) {
        // The lookup goes by the class name as text, so renaming a class or dropping its
        // registration makes this return null. The assertion then stops the test before the
        // pointer is used.
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        // The schema number is what MFC serialization uses to recognise the stored version of a
        // class, so changing it affects how saved objects are read.
        EXPECT_EQ(cls->m_wSchema, 1u) << name;
        CObject* o = cls->CreateObject();
        ASSERT_NE(o, nullptr) << name;
        // Asking the new object for its own class confirms that the creation function belongs to
        // the same class as the name, not to a base class or a neighbour.
        EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, name);
        // CreateObject hands over a heap object that the caller must delete; this works through
        // the base pointer because CObject has a virtual destructor.
        delete o;
    }
}

} // namespace
