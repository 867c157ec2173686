// The graph window base over graph sets built with the presets: layout of the slots, titles,
// read-outs, zoom, the windows that have no room for a graph, and pictures to look at.
#include "shell/graphwin/GraphicsDlg.h"
#include "core/GraphPresets.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WinDefs.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using dv::dialogkittest::EnsureGui;

// Exercises the graph window base through a small derived window whose drawing area can be fixed
// to exact pixels. Tests fill the graph set first, then open the window, pin the area and send
// mouse messages at points computed from data values. Results are read from the cursors and axis
// limits of the graphs, or from pixels of a rendered picture. The Alt key state is set outside the
// window and is released after each test.
constexpr UINT IDD_GRAPHS = 9481;
// 600 x 700 dialog units: 900 x 1137 pixels of client area, enough for every drawing area below.
const dv::DialogTemplate kGraphs = {
    IDD_GRAPHS, "Graphs", 0, 0, 600, 700, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, "MS Shell Dlg", 8, {}};
// The constructor below passes only the id; registering makes the template available under it for
// Create.
DV_REGISTER_DIALOG_TEMPLATE(kGraphs)

// A graph window whose drawing area a test may pin, and whose zoom changes rescale at once as
// the derived windows do.
class CTestGraphs : public CGraphicsDlg {
public:
    CTestGraphs() : CGraphicsDlg(IDD_GRAPHS) {}
    RECT m_pinned{};
    // While false, the four area getters answer with the base class layout.
    bool m_pin = false;
    int m_rightClicks = 0;
    CPoint m_lastRightClick;

    int GetAreaLeft() override { return m_pin ? m_pinned.left : CGraphicsDlg::GetAreaLeft(); }
    int GetAreaRight() override { return m_pin ? m_pinned.right : CGraphicsDlg::GetAreaRight(); }
    int GetAreaTop() override { return m_pin ? m_pinned.top : CGraphicsDlg::GetAreaTop(); }
    int GetAreaBottom() override { return m_pin ? m_pinned.bottom : CGraphicsDlg::GetAreaBottom(); }
    // Without this a zoom gesture would change the stored range but not the axis limits that the
    // zoom tests read afterwards.
    void OnZoomChanged() override { RescaleGraphs(); }
    // Records the call, so a test can tell a plain right click from one used up as a zoom gesture.
    void OnGraphRightClick(int x, int y) override
    {
        ++m_rightClicks;
        m_lastRightClick = CPoint(x, y);
    }

    // Overrides the layout and refreshes the graphs, so that slot heights and scales fit the new
    // area at once. The tests call it after Open.
    void Pin(int left, int top, int right, int bottom)
    {
        m_pinned = RECT{left, top, right, bottom};
        m_pin = true;
        RefreshGraphs();
    }

    using CGraphicsDlg::FindNearestSample;
    using CGraphicsDlg::HitTestGraph;

    // Strips the const of GetGraphs so that tests can call any method of the graph. The index k is
    // not checked.
    CGrafi& G(int k) { return const_cast<CGrafi&>(GetGraphs()[static_cast<size_t>(k)].m_grafi); }
};

// Replaces both sample vectors of curve c in graph g. Callers pass x and y of equal length,
// matching the point count given when the curve was added.
void Fill(CGraphicsSetData& set, int g, int c, const std::vector<double>& x, const std::vector<double>& y)
{
    *set.getXptr(g, c) = x;
    *set.getYptr(g, c) = y;
}

// A transient graph, time 0 to 10 s in steps of 1 s, with curves of constant values.
void TransientSet(CGraphicsSetData& set, const std::vector<double>& levels)
{
    // The curves below go into graph 0, so the set must have no graphs yet; otherwise the new
    // graph would stay empty.
    AddGraphTransients(set);
    std::vector<double> t;
    for (int i = 0; i <= 10; ++i) t.push_back(i);
    for (double level : levels) {
        // The count 11 matches the times 0 to 10 built above.
        int c = AddFunctionReferenceStep(11, set);
        Fill(set, 0, c, t, std::vector<double>(11, level));
    }
}

class GraphWindow : public ::testing::Test {
protected:
    void SetUp() override { EnsureGui(); }
    void TearDown() override
    {
        // Done first and whatever the outcome, since TearDown runs after a failed ASSERT too, and
        // an Alt key left down would turn the clicks of later tests into zoom gestures.
        dv::SetKeyDown(VK_MENU, false);
        // The picture test destroys this window itself, so there may be nothing left to destroy.
        if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
    }
    void Open() { ASSERT_TRUE(m_dlg.Create(TRUE)); }

    // The client point of a value pair in graph k (slot-relative pixels moved to the slot).
    CPoint PointOf(int k, double x, double y)
    {
        CGrafi& g = m_dlg.G(k);
        // A logarithmic axis works in decades, so 1000 has to be passed to getXLunits as 3.
        const bool log = g.getPtrEjeX()->IsLog() != 0;
        RECT area;
        // getXLunits and getYLunits answer relative to the slot. The area's origin and k slot
        // heights turn that into a client point.
        m_dlg.GetAreaRect(&area);
        return CPoint(area.left + g.getXLunits(log ? std::log10(x) : x),
                      area.top + k * m_dlg.GetSlotHeight() + g.getYLunits(y));
    }
    // The point is in client coordinates, as mouse messages carry them.
    void Send(UINT message, UINT keys, CPoint p) { m_dlg.SendMessage(message, keys, MAKELPARAM(p.x, p.y)); }

    CTestGraphs m_dlg;
};

QRgb At(const QImage& image, int x, int y)
{
    // Drops the alpha byte, so that a pixel can be compared with a plain 0xRRGGBB value.
    return image.pixel(x, y) & 0xFFFFFF;
}

// Reorders the system colour from COLORREF to QRgb: red is the low byte in the first and the third
// byte in the second.
QRgb Face()
{
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return (static_cast<QRgb>(GetRValue(c)) << 16) | (static_cast<QRgb>(GetGValue(c)) << 8) | GetBValue(c);
}

TEST_F(GraphWindow, ThreeGraphsShareTheAreaInSlotsAndTheRestIsButtonFace)
{
    TransientSet(m_dlg.m_set, {1, 2});
    AddGraphTransients(m_dlg.m_set);
    AddGraphTransients(m_dlg.m_set);
    std::vector<double> t{0, 1, 2}, v{0, 1, 0};
    m_dlg.m_set.AddFunction(1, 106, "A", 0x0000FF, 21, 3);
    Fill(m_dlg.m_set, 1, 0, t, v);
    // Graph 2 has a curve, but hidden: its slot is not painted.
    m_dlg.m_set.AddFunction(2, 106, "B", 0x0000FF, 21, 3);
    Fill(m_dlg.m_set, 2, 0, t, v);
    // setVisible hides a curve, not the graph: graph 2 still counts as shown and keeps its slot.
    m_dlg.m_set.setVisible(2, 0, false);
    Open();
    // 301 rows over three graphs give slots of 100 by integer division, and row 300 is left over.
    m_dlg.Pin(0, 0, 500, 301);
    EXPECT_EQ(m_dlg.GetShownCount(), 3);
    EXPECT_EQ(m_dlg.GetSlotHeight(), 100);

    QImage image = dv::RenderWindow(&m_dlg);
    CRect client;
    m_dlg.GetClientRect(&client);
    ASSERT_GE(image.height(), client.Height());
    // Client pixel (0, 0) lies at (dx, dy) in the picture. The extra height is taken as all above
    // the client area, the extra width as equal on both sides.
    const int dy = image.height() - client.Height(), dx = (image.width() - client.Width()) / 2;
    auto at = [&](int x, int y) { return At(image, dx + x, dy + y); };
    EXPECT_EQ(at(250, 60), 0xFFFFFFu) << "inside the first plot";
    EXPECT_EQ(at(250, 160), 0xFFFFFFu) << "inside the second plot";
    // Row 260 falls in the third slot, rows 200 to 299.
    EXPECT_EQ(at(250, 260), Face()) << "the graph without visible curves";
    for (int x : {0, 250, 499}) EXPECT_EQ(at(x, 300), Face()) << "the last row of the area, x " << x;
    EXPECT_EQ(at(250, client.bottom - 1), Face()) << "the strip below the slots";

    // The mouse over the unpainted graph does nothing.
    Send(WM_MOUSEMOVE, MK_SHIFT, CPoint(250, 250));
    // The shift move above would show a cross in a painted graph. Here it must show none, not even
    // in the two graphs that are painted.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m_dlg.G(k).m_cursor2.shown, 0) << k;
}

TEST_F(GraphWindow, HitTestUsesTheAreaOffsetAndTheLowestRowsOfTheLastSlot)
{
    TransientSet(m_dlg.m_set, {1});
    AddGraphTransients(m_dlg.m_set);
    m_dlg.m_set.AddFunction(1, 106, "A", 0x0000FF, 21, 2);
    Fill(m_dlg.m_set, 1, 0, {0, 1}, {0, 1});
    Open();
    m_dlg.Pin(0, 40, 400, 440); // below a toolbar 40 pixels high: slots of 200
    struct Case {
        int y;
        // The last two fields matter only for a hit. Row 239 is 239 - 40 = 199 in slot 0, row 240
        // starts slot 1, and 440, the area's bottom, is already outside.
        bool hit;
        int graph, slotY;
    } cases[] = {{39, false, 0, 0}, {40, true, 0, 0}, {239, true, 0, 199}, {240, true, 1, 0},
                 {439, true, 1, 199}, {440, false, 0, 0}};
    for (const Case& c : cases) {
        int k = -1;
        CPoint rel;
        EXPECT_EQ(m_dlg.HitTestGraph(CPoint(100, c.y), &k, &rel), c.hit) << c.y;
        if (!c.hit) continue;
        EXPECT_EQ(k, c.graph) << c.y;
        // x comes back unchanged because the pinned area starts at 0.
        EXPECT_EQ(rel, CPoint(100, c.slotY)) << c.y;
    }
}

TEST_F(GraphWindow, TitleFromCurveNamesLeavesHiddenCurvesOut)
{
    AddGraphTransients(m_dlg.m_set);
    for (const char* name : {"A", "B", "C"}) {
        int c = m_dlg.m_set.AddFunction(0, 106, name, 0x0000FF, 21, 2);
        Fill(m_dlg.m_set, 0, c, {0, 1}, {0, 1});
    }
    m_dlg.m_set.setVisible(0, 0, false);
    // Set before Open, so that the first build of the graphs already takes its title from the
    // curves.
    m_dlg.m_titleFromNames = true;
    Open();
    EXPECT_EQ(m_dlg.G(0).getTitle(), "B, C");
    // The hidden curve A is missing from the built graph as well as from its title.
    EXPECT_EQ(m_dlg.G(0).getnNumFuncis(), 2);
    EXPECT_EQ(m_dlg.G(0).m_colouredTitle, 1);
    EXPECT_EQ(m_dlg.G(0).m_colouredYTitle, 0);

    // A transient set of the presets: each main curve has an unnamed companion.
    m_dlg.m_set.RemoveAll();
    AddGraphTransients(m_dlg.m_set);
    // Calls on the presets pair each named curve with its companion, so two names must come from
    // four curves.
    Fill(m_dlg.m_set, 0, AddFunctionReferenceStep(2, m_dlg.m_set), {0, 1}, {0, 1});
    Fill(m_dlg.m_set, 0, AddFunctionReferenceStepAux(2, m_dlg.m_set), {0, 1}, {0, 1});
    Fill(m_dlg.m_set, 0, AddFunctionOutputCurrent(2, m_dlg.m_set), {0, 1}, {0, 1});
    Fill(m_dlg.m_set, 0, AddFunctionOutputCurrentAux(2, m_dlg.m_set), {0, 1}, {0, 1});
    m_dlg.RefreshGraphs();
    // The unnamed companions add neither text nor a stray comma.
    EXPECT_EQ(m_dlg.G(0).getTitle(), "ReferenceStep, OutputCurrent");

    m_dlg.m_titleFromNames = false;
    // The flag is only read when the graphs are rebuilt; the set itself has not changed.
    m_dlg.RefreshGraphs();
    EXPECT_EQ(m_dlg.G(0).getTitle(), "Transients");
    // The colour flag goes with the title's source: with names in the title the y title is plain,
    // and with the graph's own title the y title is coloured again.
    EXPECT_EQ(m_dlg.G(0).m_colouredYTitle, 1);
}

// When the number ends in a scale letter the unit follows directly, as in 1k + Hz. When it ends in
// a digit a blank goes between, as in 12.5 Hz.
TEST(GraphWindowTexts, BlankBeforeTheUnitOnlyAfterADigit)
{
    struct Case {
        double value;
        const char* units;
        const char* text;
    } cases[] = {
        {1000, "Hz", "1kHz"}, {12.5, "Hz", "12.5 Hz"}, {0.001, "sec", "1msec"},
        {-20, "dB", "-20 dB"}, {0, "V", "0 V"},        {4.7e-6, "V", "4.7uV"},
    };
    for (const Case& c : cases) EXPECT_EQ(CGraphicsDlg::ValueText(c.value, c.units), c.text) << c.value;
}

TEST_F(GraphWindow, NearestSampleTiesGoToTheUpperOne)
{
    TransientSet(m_dlg.m_set, {1});
    Open();
    struct Case {
        double x;
        // -1 means that x lies outside the samples, which run from 0 to 10. The value 2.5 is
        // equally far from 2 and 3 and goes to 3.
        int index;
    } cases[] = {{0, 0}, {2.4, 2}, {2.5, 3}, {2.6, 3}, {10, 10}, {-0.1, -1}, {10.1, -1}};
    for (const Case& c : cases) EXPECT_EQ(m_dlg.FindNearestSample(c.x), c.index) << c.x;
}

// A Bode set of the presets: magnitude and phase of one curve at 10, 100, 1000, 10000 Hz.
void BodeSet(CGraphicsSetData& set)
{
    // Adds the magnitude graph as 0 and the phase graph as 1.
    AddGraphsBode(set);
    // One call adds the curve to both graphs, and the index it returns is used in each of them.
    int c = AddCatalogFunctionBode(set, 1, 4);
    std::vector<double> f{10, 100, 1000, 10000};
    Fill(set, 0, c, f, {40, 20, 0, -20});
    Fill(set, 1, c, f, {-10, -45, -80, -90});
}

TEST_F(GraphWindow, ShiftReadoutSnapsAndCrossesEveryGraphCtrlIsFreeOtherKeysHide)
{
    BodeSet(m_dlg.m_set);
    Open();
    m_dlg.Pin(0, 0, 600, 600);
    // 130 Hz is nearer to 100 than to 1000: the magnitude read-out is 20 dB, the phase -45 º.
    CPoint p = PointOf(0, 130, 10);
    Send(WM_MOUSEMOVE, MK_SHIFT, p);
    // References, so each message sent below shows up in them without being fetched again.
    const GrafiCursor& mag = m_dlg.G(0).m_cursor2;
    const GrafiCursor& phase = m_dlg.G(1).m_cursor2;
    ASSERT_EQ(mag.shown, 1);
    ASSERT_EQ(phase.shown, 1);
    EXPECT_EQ(mag.x, p.x);
    // One pixel of tolerance allows for rounding when the position is worked out on the other
    // graph's axis.
    EXPECT_NEAR(phase.x, p.x, 1) << "the same x in the other graph";
    // The cross sits on the sample at 100 Hz, not at the height of the pointer, which was at 10
    // dB.
    EXPECT_EQ(mag.y, m_dlg.G(0).getYLunits(20));
    EXPECT_EQ(phase.y, m_dlg.G(1).getYLunits(-45));
    EXPECT_EQ(mag.label2, "20 dB");
    // 0xBA is the º character in Latin-1.
    EXPECT_EQ(phase.label2, "-45 \xBA");
    EXPECT_EQ(mag.label1, phase.label1);
    EXPECT_TRUE(mag.label1.Right(2) == "Hz") << mag.label1.str();
    EXPECT_EQ(mag.lineColor, 0x0000FFu);
    EXPECT_EQ(mag.labelBkColor, 0xFFFFFFu);

    // Ctrl: a free cross at the pointer in the graph under it only.
    Send(WM_MOUSEMOVE, 0, p);
    // A move without any key hides the crosses in both graphs.
    EXPECT_EQ(m_dlg.G(0).m_cursor2.shown, 0);
    EXPECT_EQ(m_dlg.G(1).m_cursor2.shown, 0);
    CPoint q = PointOf(1, 500, -30);
    Send(WM_MOUSEMOVE, MK_CONTROL, q);
    EXPECT_EQ(m_dlg.G(0).m_cursor2.shown, 0);
    ASSERT_EQ(phase.shown, 1);
    EXPECT_EQ(phase.x, q.x);
    // Cursor positions are relative to the slot. The pointer is in the second one and the area
    // starts at 0, so one slot height comes off.
    EXPECT_EQ(phase.y, q.y - m_dlg.GetSlotHeight());

    // Shift with a button held is another key state: everything hides.
    Send(WM_MOUSEMOVE, MK_SHIFT | MK_LBUTTON, q);
    // The key state must be exactly Shift, not merely contain it.
    EXPECT_EQ(phase.shown, 0);
}

TEST_F(GraphWindow, ShiftClickPicksTheNearestCurveAndTheFirstOnATie)
{
    TransientSet(m_dlg.m_set, {1, 2, 2, 3});
    Open();
    m_dlg.Pin(0, 0, 600, 400);
    struct Case {
        double y;
        // The levels are 1, 2, 2 and 3. At 1.9 curves 1 and 2 are equally near and the lower index
        // wins; at 2.8 curve 3 is 0.2 away and the others at least 0.8.
        int curve;
    } cases[] = {{1.2, 0}, {1.9, 1}, {2.0, 1}, {2.8, 3}};
    for (const Case& c : cases) {
        CPoint p = PointOf(0, 5, c.y);
        Send(WM_LBUTTONUP, MK_SHIFT, p);
        EXPECT_EQ(m_dlg.GetReadoutCurve(), c.curve) << c.y;
    }
    // The read-out then follows that curve.
    Send(WM_MOUSEMOVE, MK_SHIFT, PointOf(0, 5, 0.5));
    // The pointer is at 0.5, nearest to curve 0, but a move does not pick: the curve of the last
    // shift click, at level 3, is still read.
    EXPECT_EQ(m_dlg.G(0).m_cursor2.label2, "3 V");
    // Excluding the last curve from the read-out leaves three to pick from.
    m_dlg.m_set.setAttribute(0, 1);
    m_dlg.RefreshGraphs();
    Send(WM_LBUTTONUP, MK_SHIFT, PointOf(0, 5, 2.9));
    // With the curve at 3 out of the choice, 2.9 is nearest to level 2, and the tie again goes to
    // curve 1.
    EXPECT_EQ(m_dlg.GetReadoutCurve(), 1);
}

TEST_F(GraphWindow, ZoomTinyRectanglesNothingRightClickReleasesYDoubleClickClearsAll)
{
    TransientSet(m_dlg.m_set, {1, 5});
    // Raises the last sample, at 10 s, to 9. The full y scale then has to cover 1 to 9, clearly
    // more than the zoomed range of 2 to 4.
    m_dlg.m_set.getYptr(0, 1)->at(10) = 9;
    m_dlg.m_zoomAllowed = true;
    Open();
    m_dlg.Pin(0, 0, 600, 400);
    double x0, x1, x2, x3, y0, y1, y2, y3;
    m_dlg.G(0).getMinMaxDivmayDivmen(&x0, &x1, &x2, &x3, &y0, &y1, &y2, &y3);
    // Kept to compare against after each zoom is released.
    const double fullXMin = x0, fullXMax = x1, fullYMin = y0, fullYMax = y1;

    // The gestures below are zoom gestures only while Alt is down.
    dv::SetKeyDown(VK_MENU, true);
    // One complete gesture. The button is no longer reported as held in the final message, as with
    // a real release.
    auto drag = [&](CPoint a, CPoint b) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, a);
        Send(WM_MOUSEMOVE, MK_LBUTTON, b);
        Send(WM_LBUTTONUP, 0, b);
    };
    CPoint a = PointOf(0, 2, 2);
    // Tall enough but only 2 pixels wide: both sides must reach the minimum size.
    drag(a, a + CPoint(2, -50));
    EXPECT_FALSE(m_dlg.IsZoomed()) << "2 x 50 pixels";
    EXPECT_FALSE(m_dlg.IsDragging());

    CPoint b = PointOf(0, 6, 4);
    drag(a, b);
    ASSERT_TRUE(m_dlg.IsZoomed());
    EXPECT_EQ(m_dlg.GetZoomGraph(), 0);
    double zx0, zx1, zy0, zy1;
    m_dlg.GetZoomX(&zx0, &zx1);
    m_dlg.GetZoomY(&zy0, &zy1);
    // The tolerance is needed because the corners were rounded to whole pixels on the way in.
    EXPECT_NEAR(zx0, 2, 0.05);
    EXPECT_NEAR(zx1, 6, 0.05);
    EXPECT_NEAR(zy0, 2, 0.05);
    EXPECT_NEAR(zy1, 4, 0.05);
    m_dlg.G(0).getMinMaxDivmayDivmen(&x0, &x1, &x2, &x3, &y0, &y1, &y2, &y3);
    // The x axis takes the zoom range exactly, while the y axis may round outward to a wider
    // scale, which is why only bounds are checked for y.
    EXPECT_EQ(x0, zx0);
    EXPECT_EQ(x1, zx1);
    EXPECT_LE(y0, zy0);
    EXPECT_GE(y1, zy1);
    EXPECT_LT(y1 - y0, fullYMax - fullYMin) << "the y scale closes in on the zoom";

    Send(WM_RBUTTONUP, 0, PointOf(0, 4, 3));
    // -1 says that no graph holds a y zoom any more.
    EXPECT_EQ(m_dlg.GetZoomGraph(), -1);
    EXPECT_EQ(m_dlg.m_rightClicks, 0) << "an Alt right click is a zoom gesture";
    m_dlg.G(0).getMinMaxDivmayDivmen(&x0, &x1, &x2, &x3, &y0, &y1, &y2, &y3);
    // The full y scale returns although the peak of 9 at 10 s lies outside the x range still
    // zoomed to 2 to 6 s, so it is taken from the whole curves and not from the visible part.
    EXPECT_EQ(y0, fullYMin);
    EXPECT_EQ(y1, fullYMax);
    EXPECT_EQ(x0, zx0) << "the x zoom stays";
    EXPECT_EQ(x1, zx1);

    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, PointOf(0, 4, 3));
    EXPECT_FALSE(m_dlg.IsZoomed());
    m_dlg.G(0).getMinMaxDivmayDivmen(&x0, &x1, &x2, &x3, &y0, &y1, &y2, &y3);
    EXPECT_EQ(x0, fullXMin);
    EXPECT_EQ(x1, fullXMax);

    // Without Alt a right click goes to the window's own handler.
    dv::SetKeyDown(VK_MENU, false);
    CPoint r = PointOf(0, 4, 3);
    Send(WM_RBUTTONUP, 0, r);
    EXPECT_EQ(m_dlg.m_rightClicks, 1);
    EXPECT_EQ(m_dlg.m_lastRightClick, r);
}

TEST_F(GraphWindow, ZoomGivesLogarithmsOnlyToLogarithmicXAxes)
{
    TransientSet(m_dlg.m_set, {1, 5});
    AddGraphMagnitude(m_dlg.m_set);
    // Goes to the graph added last, which is graph 1, the one filled below.
    int c = AddCatalogFunctionLast(m_dlg.m_set, 1, 4);
    Fill(m_dlg.m_set, 1, c, {1, 10, 100, 1000}, {0, -3, -20, -40});
    m_dlg.m_zoomAllowed = true;
    Open();
    m_dlg.Pin(0, 0, 600, 600);
    dv::SetKeyDown(VK_MENU, true);
    // The gesture is made in the time graph only; its x range must still reach the magnitude
    // graph.
    CPoint a = PointOf(0, 2, 2), b = PointOf(0, 5, 4);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, a);
    Send(WM_MOUSEMOVE, MK_LBUTTON, b);
    Send(WM_LBUTTONUP, 0, b);
    ASSERT_TRUE(m_dlg.IsZoomed());
    double zx0, zx1;
    m_dlg.GetZoomX(&zx0, &zx1);
    double x0, x1, x2, x3, y0, y1, y2, y3;
    m_dlg.G(0).getMinMaxDivmayDivmen(&x0, &x1, &x2, &x3, &y0, &y1, &y2, &y3);
    EXPECT_EQ(x0, zx0) << "the linear time axis takes the range as it is";
    EXPECT_EQ(x1, zx1);
    m_dlg.G(1).getMinMaxDivmayDivmen(&x0, &x1, &x2, &x3, &y0, &y1, &y2, &y3);
    // A zoom that starts near 2 is held as about 0.301 on this axis, while the time axis keeps the
    // 2.
    EXPECT_DOUBLE_EQ(x0, std::log10(zx0)) << "the logarithmic axis is held in decades";
    EXPECT_DOUBLE_EQ(x1, std::log10(zx1));
}

// Windows without room for a graph: nothing shown, an area lower than the graph count, an area
// smaller than the margins. Each paints button face, ignores the mouse and does not fail.
TEST_F(GraphWindow, NoRoomForAGraphDrawsNothingAndIgnoresTheMouse)
{
    TransientSet(m_dlg.m_set, {1});
    AddGraphTransients(m_dlg.m_set);
    AddGraphTransients(m_dlg.m_set);
    // Gives the other two graphs a visible curve, so that an empty slot can only come from the
    // lack of room.
    for (int g = 1; g < 3; ++g) {
        m_dlg.m_set.AddFunction(g, 106, "A", 0x0000FF, 21, 2);
        Fill(m_dlg.m_set, g, 0, {0, 1}, {0, 1});
    }
    Open();
    // With three graphs, an area 1 pixel high gives a slot height of 1 / 3 = 0, and one of 150
    // gives slots of 50.
    struct Case {
        const char* what;
        RECT area;
        bool shown;
    } cases[] = {
        {"nothing shown", {0, 0, 600, 600}, false},
        {"area lower than the graph count", {0, 0, 600, 1}, true},
        {"narrower than the margins", {0, 0, 60, 600}, true},
        {"lower than the margins", {0, 0, 600, 150}, true},
    };
    for (const Case& c : cases) {
        // Set before Pin, whose refresh makes the window take over the new flags.
        for (int g = 0; g < 3; ++g) m_dlg.m_set.setShown(g, c.shown);
        m_dlg.Pin(c.area.left, c.area.top, c.area.right, c.area.bottom);
        QImage image = dv::RenderWindow(&m_dlg);
        CRect client;
        m_dlg.GetClientRect(&client);
        const int dy = image.height() - client.Height(), dx = (image.width() - client.Width()) / 2;
        EXPECT_EQ(At(image, dx + c.area.right / 2, dy + c.area.bottom / 2), Face()) << c.what;
        // Both read-out keys are tried, each with a move and a click, since these take different
        // paths to a graph.
        for (UINT keys : {static_cast<UINT>(MK_SHIFT), static_cast<UINT>(MK_CONTROL)}) {
            Send(WM_MOUSEMOVE, keys, CPoint(c.area.right / 2, c.area.bottom / 2));
            Send(WM_LBUTTONUP, keys, CPoint(c.area.right / 2, c.area.bottom / 2));
        }
        int k = -1;
        CPoint rel;
        // The point is in the very first row of the area, so the miss is due to the missing room
        // and not to a position below the slots.
        EXPECT_FALSE(m_dlg.HitTestGraph(CPoint(c.area.right / 2, 0), &k, &rel)) << c.what;
        for (const CGraphic& g : m_dlg.GetGraphs()) EXPECT_EQ(g.m_grafi.m_cursor2.shown, 0) << c.what;
    }
}

// The pictures to look at: a Bode set of the presets with two catalogue curves and a transient
// set, each with the read-out cross shown.
TEST_F(GraphWindow, PicturesOfABodeAndATransientWindow)
{
    const std::string folder = dv::testing::TestOutputFolder("graphwin");
    {
        CGraphicsSetData& set = m_dlg.m_set;
        AddGraphsBode(set);
        const int plant = AddCatalogFunctionBode(set, 1, 200);   // G
        const int comp = AddCatalogFunctionBode(set, 22, 200);   // R
        std::vector<double> f, gm, gp, rm, rp;
        for (int i = 0; i < 200; ++i) {
            const double fi = std::pow(10.0, 1 + 5.0 * i / 199); // 10 Hz to 1 MHz
            const double q = fi / 2000;                            // double pole at 2 kHz
            f.push_back(fi);
            // Starts at 20 dB. At 2 kHz q is 1, so the divisor is 1 / 0.7 = 1.43 and the gain is
            // about 16.9 dB.
            gm.push_back(20 - 20 * std::log10(std::hypot(1 - q * q, q / 0.7)));
            // atan2 is needed because 1 - q * q turns negative above 2 kHz: the phase passes -90
            // and goes on towards -180, where a plain arctangent would jump.
            gp.push_back(-std::atan2(q / 0.7, 1 - q * q) * 180 / M_PI);
            const double z = fi / 500;                              // integrator and a zero at 500 Hz
            // At 500 Hz the integrator gives 20 * log10(20) = 26 dB and the zero adds 3 dB, 29 in
            // all.
            rm.push_back(20 * std::log10(1e4 / fi) + 10 * std::log10(1 + z * z));
            // Rises from -90 towards 0 degrees and passes -45 at 500 Hz.
            rp.push_back(-90 + std::atan(z) * 180 / M_PI);
        }
        Fill(set, 0, plant, f, gm);
        Fill(set, 1, plant, f, gp);
        Fill(set, 0, comp, f, rm);
        Fill(set, 1, comp, f, rp);
    }
    Open();
    m_dlg.MoveWindow(0, 0, 760, 640);
    // Lets the window handle its new size first, since PointOf below relies on the final area and
    // slot height.
    dv::test::ProcessEvents();
    Send(WM_MOUSEMOVE, MK_SHIFT, PointOf(0, 2500, 0));
    // The pointer is in graph 0, so a cross here shows that both graphs carry the read-out.
    ASSERT_EQ(m_dlg.G(1).m_cursor2.shown, 1);
    const std::string bode = folder + "/graph_window_bode.png";
    EXPECT_TRUE(dv::SavePng(&m_dlg, bode.c_str()));
    m_dlg.DestroyWindow();

    CTestGraphs transients;
    CGraphicsSetData& set = transients.m_set;
    AddGraphTransients(set);
    std::vector<double> t, ref, refAux, out, outAux;
    // 301 samples from 0 to 3 ms, 10 µs apart; the count matches the 301 given to each curve
    // below.
    for (int i = 0; i <= 300; ++i) {
        const double ti = 3e-3 * i / 300;
        t.push_back(ti);
        ref.push_back(ti < 0.5e-3 ? 0 : 5);
        refAux.push_back(ti < 0.5e-3 ? 0 : 5.5);
        // Time since the step at 0.5 ms, in units of 0.2 ms, and 0 before it, which keeps both
        // outputs at 0 until then.
        const double s = ti < 0.5e-3 ? 0 : (ti - 0.5e-3) / 0.2e-3;
        // A damped oscillation that settles at 5. At s = 1.57 the cosine is -1 and the value is
        // about 7.3, while the companion curve without the cosine is at about 2.7.
        out.push_back(5 * (1 - std::exp(-s / 2) * std::cos(2 * s)));
        outAux.push_back(5 * (1 - std::exp(-s / 2)));
    }
    Fill(set, 0, AddFunctionReferenceStep(301, set), t, ref);
    Fill(set, 0, AddFunctionReferenceStepAux(301, set), t, refAux);
    Fill(set, 0, AddFunctionOutputCurrent(301, set), t, out);
    Fill(set, 0, AddFunctionOutputCurrentAux(301, set), t, outAux);
    ASSERT_TRUE(transients.Create(TRUE));
    transients.MoveWindow(0, 0, 760, 420);
    dv::test::ProcessEvents();
    CGrafi& g = const_cast<CGrafi&>(transients.GetGraphs()[0].m_grafi);
    RECT area;
    transients.GetAreaRect(&area);
    // Sent directly because Send and PointOf work on m_dlg. The only slot starts at the area's
    // top, so no slot height is added.
    transients.SendMessage(WM_MOUSEMOVE, MK_SHIFT,
                           MAKELPARAM(area.left + g.getXLunits(1.2e-3), area.top + g.getYLunits(3)));
    EXPECT_EQ(g.m_cursor2.shown, 1);
    const std::string tr = folder + "/graph_window_transients.png";
    EXPECT_TRUE(dv::SavePng(&transients, tr.c_str()));
    // The fixture's TearDown looks after m_dlg only, so this window is closed here.
    transients.DestroyWindow();
    std::printf("graph window pictures: %s %s\n", bode.c_str(), tr.c_str());
}

} // namespace
