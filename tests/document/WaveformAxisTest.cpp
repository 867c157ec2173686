// The waveform panes' waveforms span their time axis: the power stage's steady state, computed over
// four switching periods from half a period (1/(2·fsw)) to four and a half, is drawn on to the ends
// of the axis rounded around it (the stage's functions of time repeat every period); no pane shows
// empty strips at its ends.
#include "document/CtrolDoc.h"
#include "tests/TestData.h"

#include "libs/orvand/Grafi.h"
#include "plants/Plant.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::string Sample(const char* name) { return dv::testing::TestDataPath() + "/../../data/" + name; }

// The panes of the switching designs: the README's buck, the sample whose waveforms stopped short
// of a wide axis, a double loop and a bridge.
TEST(WaveformAxis, EveryWaveformPaneSpansItsWaveformsOverWholeSwitchingPeriods)
{
    for (const char* name : {"Default.tro", "examples/Complete design boost.tro", "examples/Buck (voltage mode).tro",
                             "examples/Double loop buck (average current).tro", "examples/Flyback (voltage mode).tro"}) {
        SCOPED_TRACE(name);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Sample(name).c_str()));
        doc.RefreshGraphs();
        const CPlant* plant = doc.GetPlant();
        ASSERT_NE(plant, nullptr);
        // The time base's own period, from the plant's switching frequency.
        const double T = 1 / plant->m_Fsw;
        int panes = 0;
        for (int id : {CDocDat::kGraphWaveform1, CDocDat::kGraphWaveform2, CDocDat::kGraphWaveform3,
                       CDocDat::kGraphDesignWaveform1, CDocDat::kGraphDesignWaveform2}) {
            const CGrafi& g = doc.m_outerRecord.m_graphs[id];
            if (g.getnNumFuncis() == 0) continue;
            SCOPED_TRACE(g.getTitle().c_str());
            ++panes;
            double xMin, xMax, xMajor, xMinor, yMin, yMax, yMajor, yMinor;
            g.getMinMaxDivmayDivmen(&xMin, &xMax, &xMajor, &xMinor, &yMin, &yMax, &yMajor, &yMinor);
            // The axis holds the four periods, rounded by less than a major step at each end.
            EXPECT_LE(xMin, 0.5 * T + 1e-9 * T);
            EXPECT_GE(xMax, 4.5 * T - 1e-9 * T);
            EXPECT_LT(0.5 * T - xMin, xMajor + 1e-9 * T);
            EXPECT_LT(xMax - 4.5 * T, xMajor + 1e-9 * T);
            CGrafi& series = const_cast<CGrafi&>(g);
            for (int i = 0; i < g.getnNumFuncis(); ++i) {
                const CFunci& f = *series.getPtrFunci(i);
                const int n = f.getnNumPoints();
                ASSERT_GT(n, 1);
                // From one end of the axis to the other, in time order.
                EXPECT_NEAR(f.getx(0), xMin, 1e-9 * T) << i;
                EXPECT_NEAR(f.getx(n - 1), xMax, 1e-9 * T) << i;
                bool ordered = true, halfPeriod = false;
                for (int k = 1; k < n; ++k) ordered = ordered && f.getx(k) > f.getx(k - 1);
                for (int k = 0; k < n; ++k) halfPeriod = halfPeriod || std::fabs(f.getx(k) - 0.5 * T) < 1e-9 * T;
                EXPECT_TRUE(ordered) << i;
                EXPECT_TRUE(halfPeriod) << i << ": the time base's own samples stay";
            }
        }
        EXPECT_GE(panes, 4);
    }
}

} // namespace
