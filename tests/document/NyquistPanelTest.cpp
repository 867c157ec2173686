// The Nyquist panel: the loop gain over n points, its five markers and its radial scale.
#include "document/CtrolDoc.h"
#include "tests/document/GraphFixture.h"

#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using dv::testing::MakeBuckDocument;

TEST(NyquistPanel, LoopGainCurveMarkersAndRadialScale)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    // A zero (no design), two in range, one far above fmax, one below fmin.
    d.m_values.savedManualFreqs = {0.0, 2000.0, 5e7, 50000.0, 1.0};
    ASSERT_EQ(doc->BuildNyquistPanel(600), 1);
    CGrafi& g = d.m_graphs[CDocDat::kGraphNyquist];
    ASSERT_EQ(g.getnNumFuncis(), 1);
    const CFunci* c = g.getPtrFunci(0);
    // |T| at 600 log-spaced frequencies from fmin to fmax, in order; the plant adds points only
    // where the phase jumps, so that the polar curve has no long chords.
    ASSERT_GE(c->getnNumPoints(), 600);
    double lo = std::numeric_limits<double>::max(), hi = 0;
    int j = 0;
    for (int i = 0; i < 600; ++i) {
        const double f = std::pow(10.0, 1 + i * 5.0 / 599);
        const double t = d.GetTMod(f);
        while (j < c->getnNumPoints() && std::fabs(c->gety(j) - t) > 1e-9 * t) ++j;
        EXPECT_LT(j, c->getnNumPoints()) << "no point for f = " << f;
        ++j;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    double xMin, xMax, xMa, xMi, yMin, yMax, yMa, yMi;
    g.getMinMaxDivmayDivmen(&xMin, &xMax, &xMa, &xMi, &yMin, &yMax, &yMa, &yMi);
    EXPECT_NEAR(yMin, lo, 1e-9 * lo);
    EXPECT_NEAR(yMax, hi, 1e-9 * hi);
    // The other six are those of an emptied graph.
    EXPECT_EQ(std::vector<double>({xMin, xMax, xMa, xMi, yMa, yMi}), std::vector<double>({0, 100, 20, 2, 20, 2}));

    ASSERT_EQ(g.m_puntos.size(), 5u);
    const int styles[5] = {0, 1, 0, 1, 0};
    const COLORREF colours[5] = {0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF0000};
    for (int i = 0; i < 5; ++i) {
        const double f = d.m_values.savedManualFreqs[static_cast<size_t>(i)];
        EXPECT_NEAR(g.m_puntos[i].y, d.GetTMod(f), 1e-12 * std::max(1.0, d.GetTMod(f))) << i;
        EXPECT_EQ(g.m_puntos[i].style, styles[i]);
        EXPECT_EQ(g.m_puntos[i].color, colours[i]);
    }
    // The marker phase is T's, in (-180, 180].
    const std::complex<double> t2k = d.m_compensator.Evaluate(0, 2 * 3.141592653589793 * 2000) *
                                     d.EvalLoopWithoutCompensator({0, 2 * 3.141592653589793 * 2000});
    EXPECT_NEAR(g.m_puntos[1].x, std::arg(t2k) * 180 / 3.141592653589793, 1e-9);

    // The Nyquist row of the styling.
    EXPECT_EQ(g.getBkColor(), RGB(240, 240, 240));
    EXPECT_EQ(g.getAxesColor(), 0x969696u);
    int px = 0, py = 0;
    g.getMargPrint(&px, &py);
    EXPECT_EQ(px, 300);
    EXPECT_EQ(py, 300);
    EXPECT_EQ(g.IsPaintEnable(), 1);
}

TEST(NyquistPanel, WithoutCompensatorOrPointsTheGraphStaysEmpty)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    CGrafi& g = d.m_graphs[CDocDat::kGraphNyquist];
    ASSERT_EQ(doc->BuildNyquistPanel(50), 1);
    EXPECT_EQ(doc->BuildNyquistPanel(1), 0);
    EXPECT_EQ(g.getnNumFuncis(), 0);
    ASSERT_EQ(doc->BuildNyquistPanel(50), 1);
    // A count from a damaged file is refused before anything is allocated.
    EXPECT_EQ(doc->BuildNyquistPanel(2147483647), 0);
    EXPECT_EQ(g.getnNumFuncis(), 0);
    ASSERT_EQ(doc->BuildNyquistPanel(50), 1);
    d.m_compensator.Clear();
    EXPECT_EQ(doc->BuildNyquistPanel(50), 0);
    EXPECT_EQ(g.getnNumFuncis(), 0);
    EXPECT_EQ(g.IsPaintEnable(), 0);
}

} // namespace
