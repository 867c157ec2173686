// The refresh of all graphs of a design: which builder runs for which design, the styling table of
// the waveform panels, what stays when a plant has no waveforms, and the simulator-export rule.
#include "document/CtrolDoc.h"
#include "tests/document/GraphFixture.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "libs/orvand/LoadFunciVectors.h"
#include "tests/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using V = DocDatValues;
using dv::testing::MakeBuckDocument;

struct Style {
    int minW, minH, xSize, top, bottom;
};

Style StyleOf(const CGrafi& g)
{
    int t = 0, b = 0, l = 0, r = 0;
    g.getMargenes(&t, &b, &l, &r);
    EXPECT_EQ(l, 70);
    EXPECT_EQ(r, 5);
    int px = 0, py = 0;
    g.getMargPrint(&px, &py);
    EXPECT_EQ(px, 300);
    EXPECT_EQ(py, 200);
    EXPECT_EQ(g.getBkColor(), 0xFFFFFFu);
    EXPECT_EQ(g.getAxesColor(), 0u);
    EXPECT_EQ(g.getPtrEjeY()->m_size, 300);
    return {g.GetClientAreaMinSize().cx, g.GetClientAreaMinSize().cy, g.getPtrEjeX()->m_size, t, b};
}

void ExpectStyle(const CGrafi& g, Style want)
{
    const Style s = StyleOf(g);
    EXPECT_EQ(std::vector<int>({s.minW, s.minH, s.xSize, s.top, s.bottom}),
              std::vector<int>({want.minW, want.minH, want.xSize, want.top, want.bottom}));
}

TEST(GraphRefresh, SingleLoopBuildsEveryPanelWithItsStyle)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    d.m_values.showG = 1;
    doc->RefreshGraphs();
    for (int g = 0; g < CDocDat::kGraphCount; ++g) {
        EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].IsPaintEnable(), 1) << g;
        EXPECT_GT(d.m_graphs[static_cast<size_t>(g)].getnNumFuncis(), 0) << g;
    }
    ExpectStyle(d.m_graphs[3], {150, 100, 400, 35, 45});
    for (int g : {4, 5, 6}) ExpectStyle(d.m_graphs[static_cast<size_t>(g)], {150, 100, 400, 25, 30});
    for (int g : {7, 8}) ExpectStyle(d.m_graphs[static_cast<size_t>(g)], {150, 250, 400, 25, 30});
    for (int g : {4, 5, 6, 7, 8}) EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].m_verticalTextDirect, 1) << g;
    // The Waveforms window's set: the plant's three groups and its extra map.
    EXPECT_GT(doc->m_waveformGraphs.getNumGraphics(), 0);
}

TEST(GraphRefresh, MissingElementsClearTheirShowFlags)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    d.m_values.showG = 1;
    d.m_values.showK = 1;
    doc->RefreshGraphs();
    EXPECT_EQ(d.m_graphs[0].getTitle(), CString("G, K (dB) vs frequency"));
    d.m_sensor.Clear();
    d.m_refRamp.Deallocate();
    d.m_values.rampEnable = 1;
    doc->RefreshGraphs();
    EXPECT_EQ(d.m_values.showK, 0);
    EXPECT_EQ(d.m_values.rampEnable, 0);
    EXPECT_EQ(d.m_graphs[0].getTitle(), CString("G (dB) vs frequency"));
    d.m_compensator.Clear();
    d.m_values.showLoop[V::kShowR] = 1;
    doc->RefreshGraphs();
    EXPECT_EQ(d.m_values.showLoop[V::kShowR], 0);
}

TEST(GraphRefresh, PlantsWithoutWaveformsKeepTheirPanelsUnpainted)
{
    for (int type : {2, 38}) {
        SCOPED_TRACE(type);
        auto doc = MakeBuckDocument();
        CDocDat& d = doc->m_outerRecord;
        d.m_values.showG = 1;
        doc->RefreshGraphs();
        const CString title4 = d.m_graphs[4].getTitle();
        const int sets = doc->m_waveformGraphs.getNumGraphics();
        ASSERT_GT(d.m_graphs[4].getnNumFuncis(), 0);
        std::unique_ptr<CPlant> table(CreatePlant(type));
        ASSERT_TRUE(table);
        table->m_type = type;
        d.SetPlant(*table);
        doc->m_waveformGraphs.RemoveAll();
        doc->m_waveformGraphs.AddGraphic(1, CString("kept"), CString(), false, CString(), CString(), CString());
        doc->RefreshGraphs();
        for (int g = 4; g <= 8; ++g) {
            EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].IsPaintEnable(), 0) << g;
            EXPECT_GT(d.m_graphs[static_cast<size_t>(g)].getnNumFuncis(), 0) << g;
        }
        EXPECT_EQ(d.m_graphs[4].getTitle(), title4);
        ASSERT_EQ(doc->m_waveformGraphs.getNumGraphics(), 1);
        EXPECT_EQ(doc->m_waveformGraphs.getTitle(0), CString("kept"));
        (void)sets;
    }
}

// A compensator that drives the plant through a user modulator (the equation editor's byte on the
// element) has no carrier to draw: graphs 4 to 8 and the Waveforms set stay as they were, unpainted,
// while the Bode panels are still rebuilt. Clearing the byte brings the panels back.
TEST(GraphRefresh, UserModulatorKeepsTheWaveformPanelsUnpainted)
{
    for (int compensator : {4, 86}) {
        SCOPED_TRACE(compensator);
        auto doc = MakeBuckDocument();
        CDocDat& d = doc->m_outerRecord;
        d.m_values.showG = 1;
        doc->RefreshGraphs();
        ASSERT_GT(d.m_graphs[7].getnNumFuncis(), 0);
        d.m_compensator.m_type = compensator;
        d.m_compensator.m_X3 = true;
        for (int g = 4; g <= 8; ++g) d.m_graphs[static_cast<size_t>(g)].setTitle(CString("kept"));
        d.m_graphs[0].setTitle(CString("old"));
        doc->m_waveformGraphs.RemoveAll();
        doc->m_waveformGraphs.AddGraphic(1, CString("kept"), CString(), false, CString(), CString(), CString());
        doc->RefreshGraphs();
        EXPECT_EQ(d.m_graphs[0].getTitle(), CString("G (dB) vs frequency"));
        for (int g = 4; g <= 8; ++g) {
            EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].IsPaintEnable(), 0) << g;
            EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].getTitle(), CString("kept")) << g;
        }
        ASSERT_EQ(doc->m_waveformGraphs.getNumGraphics(), 1);
        EXPECT_EQ(doc->m_waveformGraphs.getTitle(0), CString("kept"));

        d.m_compensator.m_X3 = false;
        doc->RefreshGraphs();
        for (int g = 4; g <= 8; ++g) EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].IsPaintEnable(), 1) << g;
        EXPECT_GT(doc->m_waveformGraphs.getNumGraphics(), 1);
    }
}

// Graph 7 draws the carrier from the compensator's ramp data (peak, valley, rise time), the data
// from which a classic loop's gain modulator is worked out (Fm = fsw·tr/(Vp − Vv)). With a 1.8 V
// ramp rising over the whole period the carrier runs from Vv to Vp; a compensator without ramp
// data gives a carrier of 0, with no undefined point at the start of a period.
TEST(GraphRefresh, DesignPanelCarrierFollowsTheCompensatorRamp)
{
    const struct {
        double Vp, Vv, riseFraction, low, high;
    } cases[] = {
        {2.8, 1.0, 1.0, 1.0, 2.8},
        {2.8, 1.0, 0.8, 1.0, 2.8},
        {0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Vp);
        auto doc = MakeBuckDocument();
        CDocDat& d = doc->m_outerRecord;
        const double T = 1.0 / d.GetPlant()->m_Fsw;
        d.m_compensator.m_K1 = c.Vp;
        d.m_compensator.m_K2 = c.Vv;
        d.m_compensator.m_K3 = c.riseFraction * T;
        doc->RefreshGraphs();
        const CGrafi& g = d.m_graphs[7];
        const CFunci* carrier = nullptr;
        for (int i = 0; i < g.getnNumFuncis(); ++i)
            if (g.getPtrFunci(i)->getName() == CString("Carr(V)")) carrier = g.getPtrFunci(i);
        ASSERT_NE(carrier, nullptr);
        ASSERT_GT(carrier->getnNumPoints(), 10);
        double low = 1e300, high = -1e300;
        for (int i = 0; i < carrier->getnNumPoints(); ++i) {
            const double y = carrier->gety(i);
            ASSERT_TRUE(std::isfinite(y)) << i;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        EXPECT_NEAR(low, c.low, 0.02 * (c.high - c.low) + 1e-12);
        EXPECT_NEAR(high, c.high, 0.02 * (c.high - c.low) + 1e-12);
    }
}

const CFunci* SeriesNamed(const CGrafi& g, const char* name)
{
    for (int i = 0; i < g.getnNumFuncis(); ++i)
        if (g.getPtrFunci(i)->getName() == CString(name)) return g.getPtrFunci(i);
    return nullptr;
}

// The shipped double-loop sample (a 12 V to 3.3 V buck, D = 3.3/12) keeps its ramp with the inner
// loop's compensator: its design panels draw a carrier rising from that ramp's Vv to its Vp in each
// period, and a PWM train that is 1 for D of the time.
TEST(GraphRefresh, DoubleLoopSampleDrawsTheInnerRampAndAPwmTrain)
{
    const std::string file = dv::testing::TestDataPath() + "/../../data/examples/Double loop buck (average current).tro";
    CCtrolDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(file.c_str()));
    ASSERT_EQ(doc.m_designType, CCtrolDoc::kDesignDoubleLoop);
    const CMetaFunci& ramp = doc.m_innerRecord.m_compensator;
    const double Vp = ramp.m_K1, Vv = ramp.m_K2;
    ASSERT_GT(Vp - Vv, 0.5);
    doc.RefreshGraphs();

    const CFunci* carrier = SeriesNamed(doc.m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1], "Carr(V)");
    ASSERT_NE(carrier, nullptr);
    ASSERT_GT(carrier->getnNumPoints(), 100);
    double low = 1e300, high = -1e300;
    int rising = 0;
    for (int i = 0; i < carrier->getnNumPoints(); ++i) {
        low = std::min(low, carrier->gety(i));
        high = std::max(high, carrier->gety(i));
        if (i > 0 && carrier->gety(i) > carrier->gety(i - 1)) ++rising;
    }
    EXPECT_NEAR(low, Vv, 0.03 * (Vp - Vv));
    EXPECT_NEAR(high, Vp, 0.03 * (Vp - Vv));
    EXPECT_GT(rising, carrier->getnNumPoints() / 2);

    const CGrafi& pwmGraph = doc.m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
    ASSERT_EQ(pwmGraph.getnNumFuncis(), 1);
    const CFunci* pwm = pwmGraph.getPtrFunci(0);
    int on = 0, edges = 0;
    for (int i = 0; i < pwm->getnNumPoints(); ++i) {
        const double y = pwm->gety(i);
        ASSERT_TRUE(y == 0.0 || y == 1.0) << i;
        if (y == 1.0) ++on;
        if (i > 0 && y != pwm->gety(i - 1)) ++edges;
    }
    EXPECT_NEAR(static_cast<double>(on) / pwm->getnNumPoints(), 3.3 / 12, 0.02);
    EXPECT_GE(edges, 6); // four periods: a pulse in each
}

TEST(GraphRefresh, DigitalCompensatorsTakeTheDigitalDesignPanels)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    d.m_compensator.m_type = 56;
    d.m_compensator.m_digitalComp.m_dpwmType = 0;
    doc->RefreshGraphs();
    ExpectStyle(d.m_graphs[7], {150, 100, 350, 25, 30});
    ExpectStyle(d.m_graphs[8], {150, 250, 400, 25, 30});
    EXPECT_EQ(d.m_graphs[7].IsPaintEnable(), 1);

    // The ad-hoc modulator has no timing panels: 7 and 8 stay as they were.
    const CString t7 = d.m_graphs[7].getTitle(), t8 = d.m_graphs[8].getTitle();
    d.m_graphs[7].setTitle(CString("seven"));
    d.m_compensator.m_digitalComp.m_dpwmType = 3;
    EXPECT_EQ(doc->BuildDigitalPanelA(), 0);
    EXPECT_EQ(doc->BuildDigitalPanelB(), 0);
    doc->RefreshGraphs();
    EXPECT_EQ(d.m_graphs[7].getTitle(), CString("seven"));
    EXPECT_EQ(d.m_graphs[8].getTitle(), t8);
    (void)t7;
}

TEST(GraphRefresh, SimulatorExportRule)
{
    struct Case {
        const char* what;
        int sensor, compensator, plant, design;
        bool zelt, parameters;
    };
    const Case cases[] = {
        {"buck with Type 3", 18, 4, 3, 1, true, true},
        {"equation sensor", 85, 4, 3, 1, false, false},
        {"equation compensator", 18, 86, 3, 1, false, false},
        {"digital equation compensator", 18, 87, 3, 1, false, false},
        {"equation plant 16", 18, 4, 16, 1, false, false},
        {"equation plant 26", 18, 4, 26, 1, false, false},
        {"equation plant 27", 18, 4, 27, 1, false, false},
        {"empty plant", 18, 4, 0, 1, false, false},
        {"three-phase PFC", 18, 4, 3, 105, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = std::make_unique<CCtrolDoc>();
        doc->m_designType = c.design;
        CDocDat& d = doc->m_outerRecord;
        if (c.plant != 0) d.SetPlant(*dv::testing::DefaultPlant(c.plant));
        d.m_sensor.m_type = c.sensor;
        d.m_compensator.m_type = c.compensator;
        EXPECT_EQ(doc->CanExportToZelt(), c.zelt);
        EXPECT_EQ(doc->IsSimulatorExportEnabled(), c.parameters);
    }
}

TEST(LoadFunciVectors, LoadsTheXCountOrTheShorterY)
{
    CFunci f;
    LoadFunciVectors(&f, {1, 2, 3}, {4, 5, 6, 7});
    ASSERT_EQ(f.getnNumPoints(), 3);
    EXPECT_EQ(f.getx(2), 3.0);
    EXPECT_EQ(f.gety(2), 6.0);
    CFunci g;
    LoadFunciVectors(&g, {1, 2, 3}, {4, 5});
    ASSERT_EQ(g.getnNumPoints(), 2) << "the points that have both values, nothing read past y's end";
    EXPECT_EQ(g.getx(1), 2.0);
    EXPECT_EQ(g.gety(1), 5.0);
    LoadFunciVectors(nullptr, {1}, {1});
}

} // namespace

namespace {

TEST(GraphRefresh, DoubleLoopDrawsTheActiveLoopsBodeAndTheOuterTransients)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    CDocDat& inner = doc->m_innerRecord;
    dv::testing::CurrentBuckLoop(inner, 4, 20000, 60);
    doc->RelinkNestedRecords();
    ASSERT_EQ(inner.CalculateRegulator(0, 0, nullptr), 1);
    inner.m_values.showLoop[DocDatValues::kShowT] = 1;
    doc->m_outerRecord.m_graphs[0].setTitle(CString("outer"));
    doc->m_activeLoop = 1;
    doc->RefreshGraphs();
    EXPECT_EQ(inner.m_graphs[0].getTitle(), CString("T (dB) vs frequency"));
    EXPECT_EQ(inner.m_graphs[2].IsPaintEnable(), 1);
    EXPECT_EQ(doc->m_outerRecord.m_graphs[0].getTitle(), CString("outer"));
    // The inner record never gets waveform or transient panels of its own.
    for (int g = 3; g <= 8; ++g) EXPECT_EQ(inner.m_graphs[static_cast<size_t>(g)].getnNumFuncis(), 0) << g;
    // A loop index that names no loop: nothing is rebuilt.
    doc->m_activeLoop = 2;
    inner.m_graphs[0].setTitle(CString("kept"));
    doc->RefreshGraphs();
    EXPECT_EQ(inner.m_graphs[0].getTitle(), CString("kept"));
}

} // namespace
