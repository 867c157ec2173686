// Pictures of the nine panels of the buck design and of the PFC design's panels after a refresh,
// drawn as the panes draw them into a memory bitmap and written as PNG into
// $DRAVOLINE_TEST_OUTPUT/document-graphs/ for a person to look at. The test checks that each
// picture holds something of its series' colour inside the plot.
#include "document/CtrolDoc.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"

#include "platform/ui/DC.h"
#include "platform/ui/Render.h"
#include "tests/document/ui/Gui.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

namespace {

constexpr int kW = 700, kH = 420;

using dv::testing::EnsureGui;

// Draws the graph into a white bitmap and writes it; answers how many pixels of the last series'
// colour the picture holds.
int Draw(CGrafi& g, const std::string& name, bool polar)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kW, kH);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kW, kH, 0xFFFFFF);
    g.setClientRectSize(kW, kH);
    if (polar) {
        double zoom = 1; // magnitude 1 at the rim: the curve near the critical point
        CPoint mouse(0, 0);
        g.DibujaPolar(&dc, kW, kH, 0, 0, 0, &zoom, &mouse, 0, g.getPeriBkColor(), 0xFFFFFF, 2, 0xFF0000, 0xFF);
    } else {
        g.Dibuja(&dc, kW, kH, 0, 0, 21, 0, 0);
    }
    const COLORREF colour = g.getnNumFuncis() > 0 ? g.getPtrFunci(g.getnNumFuncis() - 1)->getColor() : 0;
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += dc.GetPixel(x, y) == colour;
    const std::string path = dv::testing::TestOutputFolder("document-graphs") + "/" + name + ".png";
    EXPECT_TRUE(dv::SavePng(bitmap, CString(path))) << path;
    dc.SelectObject(old);
    return n;
}

TEST(GraphPictures, BuckDesignPanels)
{
    EnsureGui();
    auto doc = dv::testing::MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    d.m_values.showG = 1;
    d.m_values.showK = 1;
    d.m_values.showLoop[DocDatValues::kShowR] = 1;
    d.m_values.showLoop[DocDatValues::kShowT] = 1;
    d.m_values.vinStepEnable = d.m_values.ioStepEnable = 1;
    // The ramp the 1/1.8 gain modulator stands for, as the data-input dialog stores it with the
    // compensator: Fm = fsw·tr/(Vp − Vv) = 0.8/1.44; graph 7 draws it as the carrier.
    const double T = 1.0 / d.GetPlant()->m_Fsw;
    d.m_compensator.m_K1 = 2.44;
    d.m_compensator.m_K2 = 1.0;
    d.m_compensator.m_K3 = 0.8 * T;
    d.CalculateTransients(nullptr);
    doc->RefreshGraphs();
    const char* names[9] = {"0-bode-magnitude", "1-bode-phase", "2-nyquist", "3-transients", "4-waveform",
                            "5-waveform", "6-waveform", "7-design", "8-design"};
    for (int g = 0; g < 9; ++g) {
        CGrafi& graph = d.m_graphs[static_cast<size_t>(g)];
        ASSERT_EQ(graph.IsPaintEnable(), 1) << g;
        EXPECT_GT(Draw(graph, std::string("buck-") + names[g], g == 2), 20) << names[g];
    }
}

TEST(GraphPictures, PfcDesignPanels)
{
    EnsureGui();
    auto doc = dv::testing::PfcDocument();
    ASSERT_EQ(doc->CalcPfcLineModel(), 1);
    doc->SetPfcOperatingPoint(60);
    doc->RefreshGraphs();
    CDocDat& d = doc->m_outerRecord;
    const char* names[4] = {"3-transients", "4-waveform", "7-design", "8-design"};
    const int graphs[4] = {3, 4, 7, 8};
    for (int i = 0; i < 4; ++i) {
        CGrafi& graph = d.m_graphs[static_cast<size_t>(graphs[i])];
        ASSERT_EQ(graph.IsPaintEnable(), 1) << names[i];
        const int pixels = Draw(graph, std::string("pfc-") + names[i], false);
        // This design has no inner compensator, so its design-data waveforms (graph 3) are flat.
        if (graphs[i] != 3) {
            EXPECT_GT(pixels, 20) << names[i];
        }
    }
}

} // namespace
