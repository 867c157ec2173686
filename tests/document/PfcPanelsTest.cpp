// The panels of a PFC design: what waits for the line model, graph 3 from the design-data
// waveforms, graph 4 with the operating-point markers, and the THD in the title of graph 7.
#include "document/CtrolDoc.h"
#include "plants/PfcLineModel.h"
#include "tests/document/GraphFixture.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.141592653589793;

using dv::testing::PfcDocument;

TEST(PfcPanels, PanelsWaitForTheLineModel)
{
    auto doc = PfcDocument();
    CDocDat& d = doc->m_outerRecord;
    for (int g : {3, 4, 5, 6, 7, 8}) d.m_graphs[static_cast<size_t>(g)].setTitle(CString("old"));
    doc->RefreshGraphs();
    for (int g : {3, 4, 5, 6, 7, 8}) EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].getTitle(), CString("old")) << g;
    EXPECT_EQ(doc->BuildPfcTransientPanel(), 0);
    EXPECT_EQ(doc->BuildWaveformPanelA(), 0);
    EXPECT_EQ(doc->BuildDesignPanelA(), 0);
    EXPECT_EQ(doc->BuildDesignPanelB(), 0);
}

TEST(PfcPanels, LineModelBuildsGraphs3To4And7To8ButNot5And6)
{
    auto doc = PfcDocument();
    CDocDat& d = doc->m_outerRecord;
    ASSERT_EQ(doc->CalcPfcLineModel(), 1);
    doc->SetPfcOperatingPoint(60);
    d.m_values.pfcLine[kPfcOutThd] = 0.0512;
    for (int g : {5, 6}) d.m_graphs[static_cast<size_t>(g)].setTitle(CString("old"));
    doc->RefreshGraphs();

    for (int g : {5, 6}) EXPECT_EQ(d.m_graphs[static_cast<size_t>(g)].getTitle(), CString("old")) << g;
    for (int g : {3, 4, 7, 8}) {
        const CGrafi& graph = d.m_graphs[static_cast<size_t>(g)];
        EXPECT_GT(graph.getnNumFuncis(), 0) << g;
        EXPECT_EQ(graph.IsPaintEnable(), 1) << g;
        EXPECT_EQ(graph.m_verticalTextDirect, 1) << g;
    }
    // Graph 4 keeps the transient panel's margins in a PFC design.
    int t = 0, b = 0, l = 0, r = 0;
    d.m_graphs[4].getMargenes(&t, &b, &l, &r);
    EXPECT_EQ(t, 35);
    EXPECT_EQ(b, 45);

    const CString title7 = d.m_graphs[7].getTitle();
    // The stored distortion is a ratio: 0.0512 is 5.12 per cent.
    const CString thd("     (THD=5.12 %)");
    ASSERT_GT(title7.GetLength(), thd.GetLength());
    EXPECT_EQ(title7.Right(thd.GetLength()), thd);

    // Markers: the operating point at 60 degrees of the 50 Hz line, and where r = Vo/(2·sqrt2·Vin)
    // puts the sine.
    const CPlant* p = doc->m_innerRecord.GetPlant();
    const double A = p->GetParamA(), B = p->GetParamB(), fl = p->m_fline;
    ASSERT_GT(fl, 0.0);
    const CGrafi& g4 = d.m_graphs[4];
    ASSERT_EQ(g4.m_puntos.size(), 2u);
    EXPECT_NEAR(g4.m_puntos[0].x, (1 / fl) * 60 / 360, 1e-15);
    EXPECT_NEAR(g4.m_puntos[0].y, std::sqrt(2.0) * B * std::sin(kPi / 3), 1e-12 * B);
    EXPECT_EQ(g4.m_puntos[0].style, 1);
    EXPECT_EQ(g4.m_puntos[0].color, 0xFFu);
    const double ratio = A / (2 * std::sqrt(2.0) * B);
    const double t1 = std::fabs(ratio) <= 1 ? std::asin(ratio) / (2 * kPi * fl) : 1 / (4 * fl);
    EXPECT_NEAR(g4.m_puntos[1].x, t1, 1e-15);
    EXPECT_NEAR(g4.m_puntos[1].y, d.GetRectifiedVin(t1), 1e-12 * B);
    EXPECT_EQ(g4.m_puntos[1].color, 0xFF6464u);
}

} // namespace
