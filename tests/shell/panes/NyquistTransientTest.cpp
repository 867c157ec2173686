// The Nyquist pane's compression and cursor, and the transient pane's information lines,
// read-out units, export popup and step-curve switch.
#include "tests/shell/panes/PaneFixture.h"

#include "libs/orvand/Grafi.h"
#include "platform/ui/Menu.h"

#include <cmath>

namespace {

using namespace panes_test;

TEST(NyquistCompression, TheFirstDrawingTakesItFromTheUpperBound)
{
    const struct {
        double ymax, compression;
    } cases[] = {{1, 8}, {10, 112}, {1000, 2}, {2, 1000}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CTCView::InitialCompression(c.ymax), c.compression) << c.ymax;
}

TEST(NyquistCompression, AShiftDragRunsLogarithmicallyFromOneToAThousand)
{
    const struct {
        int x, w;
        double R, expected;
    } cases[] = {
        {1, 501, 10, 1},    {501, 501, 10, 1000}, {1, 300, 1000, 1}, {300, 300, 1000, 1000},
        // Halfway on a bound of 100: 10^(2 x 0.5) = 10, (10 - 1) x 999 / 99 + 1.
        {251, 501, 100, 9 * 999.0 / 99 + 1},
    };
    for (const auto& c : cases) {
        double v = -1;
        ASSERT_TRUE(CTCView::CompressionAt(c.x, c.w, c.R, &v)) << c.x;
        EXPECT_NEAR(v, c.expected, 1e-9) << c.x << " of " << c.w;
    }
    // No value: a bound of 1 or not positive, a pane one pixel wide.
    const struct {
        int x, w;
        double R;
    } none[] = {{100, 300, 1}, {100, 300, 0}, {100, 300, -5}, {1, 1, 10}};
    for (const auto& c : none) {
        double v = 77;
        EXPECT_FALSE(CTCView::CompressionAt(c.x, c.w, c.R, &v)) << c.R << " " << c.w;
        EXPECT_EQ(v, 77);
    }
}

struct NyquistPane : PaneFixture {
    void SetUp() override
    {
        MakeBuck();
        Open();
    }
    CGrafi& N() { return doc->m_outerRecord.m_graphs[CDocDat::kGraphNyquist]; }
    double UpperBound()
    {
        double xMin, xMax, yMin, yMax;
        N().getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
        return yMax;
    }
};

TEST_F(NyquistPane, TheFirstPaintSetsTheCompressionOnce)
{
    const double R = UpperBound();
    ASSERT_NE(R, 1);
    EXPECT_EQ(Nyquist()->m_compressionInitialised.count(&doc->m_outerRecord), 1u);
    EXPECT_NEAR(doc->m_outerRecord.m_values.nyquistScale, std::clamp(999 / (R - 1) + 1, 1.0, 1000.0), 1e-9);
    doc->m_outerRecord.m_values.nyquistScale = 5;
    Paint();
    EXPECT_EQ(doc->m_outerRecord.m_values.nyquistScale, 5);
}

TEST_F(NyquistPane, ShiftDragAtTheEdgesAndCtrlCursor)
{
    CRect client;
    Nyquist()->GetClientRect(&client);
    const int w = client.Width();
    Nyquist()->SendMessage(WM_MOUSEMOVE, MK_SHIFT | MK_LBUTTON, MAKELPARAM(w, 50));
    EXPECT_NEAR(doc->m_outerRecord.m_values.nyquistScale, 1000, 1e-6);
    Nyquist()->SendMessage(WM_LBUTTONDOWN, MK_SHIFT | MK_LBUTTON, MAKELPARAM(1, 50));
    EXPECT_NEAR(doc->m_outerRecord.m_values.nyquistScale, 1, 1e-9);

    Nyquist()->SendMessage(WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(40, 60));
    EXPECT_EQ(doc->GetNyquistViewMode(), 1);
    EXPECT_EQ(doc->m_outerRecord.m_values.nyquistCursor[0], 40);
    EXPECT_EQ(doc->m_outerRecord.m_values.nyquistCursor[1], 60);
    Nyquist()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(41, 60));
    EXPECT_EQ(doc->GetNyquistViewMode(), 0);
}

TEST_F(NyquistPane, AShiftDragOnAUnitBoundKeepsTheCompression)
{
    // A graph whose magnitudes reach exactly 1: the drag has no value to give.
    CGrafi& g = N();
    g.setMinMaxDivmayDivmen(-180, 180, 90, 45, 0, 1, 0.5, 0.1);
    ASSERT_EQ(UpperBound(), 1);
    doc->m_outerRecord.m_values.nyquistScale = 42;
    Nyquist()->SendMessage(WM_MOUSEMOVE, MK_SHIFT | MK_LBUTTON, MAKELPARAM(100, 50));
    EXPECT_EQ(doc->m_outerRecord.m_values.nyquistScale, 42);
}

// ---- Transients ----
TEST(TransientInfo, LinesOfTheRecordsSettings)
{
    DocDatValues v;
    v.transientPoints = 257;
    v.transientBandwidth = 1000;
    const auto lines = CBCView::TransientInfoLines(v);
    // 256 x 10.101 x 0.8 = 2068.6848 s; 1000 / (257 / 2 = 128) = 7.8125 Hz.
    EXPECT_EQ(lines[0], CString("S.t.(s) = 2.069k"));
    EXPECT_EQ(lines[1], CString("T.s.(s) = 10.101"));
    EXPECT_EQ(lines[2], CString("Bw(Hz) = 1k"));
    EXPECT_EQ(lines[3], CString("F.s.(Hz) = 7.812"));
    EXPECT_EQ(lines[4], CString("F.r. = 257"));
}

TEST(TransientInfo, NoBandwidthOrFewerThanTwoPointsLeaveTheValuesOut)
{
    const struct {
        int n;
        double bw;
        const char* bandwidth;
        const char* sampling;
    } cases[] = {{257, 0, "Bw(Hz) =", "F.s.(Hz) ="}, {1, 1000, "Bw(Hz) = 1k", "F.s.(Hz) ="},
                 {0, 1000, "Bw(Hz) = 1k", "F.s.(Hz) ="}, {2, 1000, "Bw(Hz) = 1k", "F.s.(Hz) = 1k"},
                 {3, 500, "Bw(Hz) = 500", "F.s.(Hz) = 500"}};
    for (const auto& c : cases) {
        DocDatValues v;
        v.transientPoints = c.n;
        v.transientBandwidth = c.bw;
        const auto lines = CBCView::TransientInfoLines(v);
        EXPECT_EQ(lines[2], CString(c.bandwidth)) << c.n;
        EXPECT_EQ(lines[3], CString(c.sampling)) << c.n;
    }
    // The engineering prefix of the "T.s." line stands apart from the number.
    DocDatValues v;
    v.transientTimeStep = 2.5e-5;
    EXPECT_EQ(CBCView::TransientInfoLines(v)[1], CString("T.s.(s) = 25 u"));
}

TEST(TransientUnits, VoltsOrAmperesByPlantAndDesignType)
{
    const struct {
        int designType, plant;
        const char* unit;
    } cases[] = {{1, 5, "V"},    {1, 7, "A"},  {1, 3, "V"},  {1, 33, "A"}, {1, 46, "V"}, {1, 16, ""},
                 {2, 7, "V"},    {3, 52, "V"}, {5218, 5, ""}, {5218, 7, ""}, {105, 3, ""}, {0, 3, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(CBCView::ValueUnit(c.designType, c.plant), c.unit) << c.designType << "/" << c.plant;
}

struct TransientPane : PaneFixture {
    void SetUp() override
    {
        MakeBuck();
        Open();
    }
    CGrafi& G() { return doc->m_outerRecord.m_graphs[CDocDat::kGraphTransients]; }
};

TEST_F(TransientPane, CtrlReadsSecondsAndTheOutputVoltage)
{
    double xMin, xMax, yMin, yMax;
    G().getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
    const CPoint p(G().getXLunits(xMin + 0.4 * (xMax - xMin)), G().getYLunits(yMin + 0.6 * (yMax - yMin)));
    Transients()->SendMessage(WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(p.x, p.y));
    ASSERT_TRUE(G().m_cursor2.shown);
    EXPECT_EQ(G().m_cursor2.label1.Right(3), CString("sec"));
    // The buck's controlled magnitude is its output voltage.
    EXPECT_EQ(G().m_cursor2.label2.Right(1), CString("V"));
    Transients()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(G().m_cursor2.shown);
}

TEST_F(TransientPane, ExportOffersTheTransientExportsWithTheDocumentsRules)
{
    dv::MenuScripts scripts;
    Transients()->SendMessage(WM_COMMAND, pane_ids::kExportTransients, 0);
    ASSERT_EQ(scripts.ShownMenus().size(), 1u);
    const auto& items = scripts.ShownMenus()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 33009u);
    EXPECT_EQ(items[1].id, 33010u);
    EXPECT_EQ(items[2].id, 33011u);
    // The buck has its reference step computed, not the other two.
    EXPECT_TRUE(items[0].enabled);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_FALSE(items[2].enabled);
}

// A design document that answers the File menu's reference-step export, to see where the
// popup's choice goes.
class CExportingDoc : public CCtrolDoc {
public:
    std::vector<UINT> exports;

protected:
    afx_msg void OnExportReferenceStep() { exports.push_back(pane_ids::kExportReferenceStep); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CExportingDoc, CCtrolDoc)
    ON_COMMAND(pane_ids::kExportReferenceStep, &CExportingDoc::OnExportReferenceStep)
END_MESSAGE_MAP()

TEST_F(PaneFixture, TheChosenTransientExportGoesToTheDocument)
{
    auto exporting = std::make_unique<CExportingDoc>();
    exporting->m_designType = CCtrolDoc::kDesignSingleLoop;
    dv::testing::VoltageModeBuckLoop(exporting->m_outerRecord, 4, 20000, 60);
    exporting->RelinkNestedRecords();
    ASSERT_EQ(exporting->m_outerRecord.CalculateRegulator(0, 0, nullptr), 1);
    exporting->m_outerRecord.m_values.refStepEnable = 1;
    exporting->m_outerRecord.CalculateTransients(nullptr);
    CExportingDoc* target = exporting.get();
    doc = std::move(exporting);
    doc->RefreshGraphs();
    Open();
    dv::MenuScripts scripts;
    scripts.Choose(pane_ids::kExportReferenceStep);
    Transients()->SendMessage(WM_COMMAND, pane_ids::kExportTransients, 0);
    EXPECT_EQ(target->exports, std::vector<UINT>{pane_ids::kExportReferenceStep});
}

TEST_F(TransientPane, ExportIsGreyedWithoutTransients)
{
    DocDatValues& v = doc->m_outerRecord.m_values;
    const struct {
        int ref, vin, io;
        bool enabled;
    } cases[] = {{1, 0, 0, true}, {0, 1, 0, true}, {0, 0, 1, true}, {0, 0, 0, false}};
    for (const auto& c : cases) {
        v.refStepEnable = c.ref, v.vinStepEnable = c.vin, v.ioStepEnable = c.io, v.rampEnable = 1;
        dv::MenuScripts scripts;
        Transients()->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
        ASSERT_EQ(scripts.ShownMenus().size(), 1u);
        EXPECT_EQ(scripts.ShownMenus()[0].items[0].id, 33016u);
        EXPECT_EQ(scripts.ShownMenus()[0].items[0].enabled, c.enabled);
    }
}

TEST_F(TransientPane, CtrlShiftRightClickSwitchesTheStepCurves)
{
    ASSERT_EQ(doc->m_curveOption, 1);
    const int withSteps = G().getnNumFuncis();
    Transients()->SendMessage(WM_RBUTTONUP, MK_CONTROL | MK_SHIFT, MAKELPARAM(20, 20));
    EXPECT_EQ(doc->m_curveOption, 0);
    EXPECT_LT(G().getnNumFuncis(), withSteps);
    Transients()->SendMessage(WM_RBUTTONUP, MK_CONTROL | MK_SHIFT, MAKELPARAM(20, 20));
    EXPECT_EQ(doc->m_curveOption, 1);
    EXPECT_EQ(G().getnNumFuncis(), withSteps);
}

TEST_F(TransientPane, TheInformationBlockCoversNoResponse)
{
    // The block's ink is what the pane shows with it and lacks without it; the responses' ink is
    // the colour of their series in the pane without it. A block over a response changes some of
    // that ink (the buck's overshoot lies in the plot's top-left corner, where the block stood).
    DocDatValues& v = doc->m_outerRecord.m_values;
    ASSERT_EQ(v.showTransientParams, 1);
    Paint();
    const QImage with = dv::RenderWindow(Transients());
    v.showTransientParams = 0;
    Paint();
    const QImage without = dv::RenderWindow(Transients());
    ASSERT_EQ(with.size(), without.size());
    std::vector<QRgb> curveColours;
    for (int i = 0; i < G().getnNumFuncis(); ++i) {
        const COLORREF c = G().getPtrFunci(i)->getColor();
        curveColours.push_back(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    int block = 0, covered = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++block;
            const QRgb under = without.pixel(x, y) | 0xFF000000;
            covered += std::find(curveColours.begin(), curveColours.end(), under) != curveColours.end();
        }
    with.save(QString::fromStdString(PicturePath("transient-information")));
    EXPECT_GT(block, 200) << "the five lines are drawn";
    EXPECT_EQ(covered, 0) << "response pixels under the block";
}

// At every size of the pane the information lines are drawn wholly inside the plot (inside its
// frame, clear of the axes' numbers) or not at all; resting the pointer on them says what their
// short names stand for, and elsewhere the pane has no tip.
TEST_F(TransientPane, TheInformationStaysInsideThePlotAtEverySizeAndExplainsItself)
{
    DocDatValues& v = doc->m_outerRecord.m_values;
    const struct {
        int width, height;
    } sizes[] = {{1200, 700}, {1366, 768}, {900, 520}, {700, 420}, {520, 330}, {400, 260}, {300, 200}};
    int drawn = 0;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        host->MoveWindow(0, 0, size.width, size.height);
        CRect client;
        host->GetClientRect(&client);
        host->Layout(client.Width(), client.Height());
        v.showTransientParams = 0;
        Paint();
        const QImage without = dv::RenderWindow(Transients());
        v.showTransientParams = 1;
        Paint();
        const QImage with = dv::RenderWindow(Transients());
        const CRect info = Transients()->InfoRect();
        ASSERT_EQ(with.size(), without.size());
        int left = 0, right = 0, top = 0, bottom = 0;
        G().getxgs(&left, &right, &top, &bottom);
        int outside = 0, changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) == without.pixel(x, y)) continue;
                ++changed;
                outside += !(x > left && x < right && y > top && y < bottom);
            }
        EXPECT_EQ(outside, 0) << changed << " pixels of the lines, plot " << left << ".." << right << " x " << top
                              << ".." << bottom;
        if (changed == 0) {
            EXPECT_TRUE(info.IsRectEmpty());
            continue;
        }
        ++drawn;
        ASSERT_FALSE(info.IsRectEmpty());
        const CPoint middle = info.CenterPoint();
        Transients()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
        EXPECT_EQ(Transients()->CurrentTip(), CString(CBCView::kInfoTip));
        for (const char* name : {"S.t.", "T.s.", "Bw", "F.s.", "F.r."})
            EXPECT_NE(Transients()->CurrentTip().Find(name), -1) << name;
        Transients()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(info.right + 5, info.bottom + 5));
        EXPECT_TRUE(Transients()->CurrentTip().IsEmpty());
    }
    EXPECT_GE(drawn, 3);
}

TEST_F(TransientPane, APeakCurrentModeDesignNamesItsOutputVoltage)
{
    TearDown();
    LoadSample("Peak current mode buck.tro");
    // A document keeps the graphs of the program that wrote it: the panels are built anew.
    doc->RefreshGraphs();
    Open();
    EXPECT_EQ(G().getPtrEjeY()->getTitle(), CString("Vo(V)"));
}

TEST_F(NyquistPane, EachLoopOfADoubleLoopGetsItsOwnFirstCompression)
{
    TearDown();
    LoadSample("Double loop buck (average current).tro");
    Open();
    const auto upper = [&](CDocDat& r) {
        double xMin, xMax, yMin, yMax;
        r.m_graphs[CDocDat::kGraphNyquist].getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
        return yMax;
    };
    doc->SelectInnerLoop();
    Paint();
    CDocDat& inner = doc->m_innerRecord;
    const double R = upper(inner);
    ASSERT_GT(R, 2);
    // 999 / (R - 1) + 1 puts magnitude 2 at the rim, as for the outer loop: its unit circle is a
    // circle of half the disc's radius, not a dot.
    EXPECT_NEAR(inner.m_values.nyquistScale, 999 / (R - 1) + 1, 1e-9);
    const CGrafi& g = inner.m_graphs[CDocDat::kGraphNyquist];
    EXPECT_NEAR(g.m_unitRadius, (g.m_polarRight - (g.m_plotLeft + g.m_polarRight) / 2) / 2.0, 1.0);
    doc->SelectOuterLoop();
    Paint();
    EXPECT_EQ(Nyquist()->m_compressionInitialised.size(), 2u);
}

} // namespace
