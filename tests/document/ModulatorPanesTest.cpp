// The modulator's two panes: the carrier with the modulating signal, and the PWM below. The PWM is
// what the modulator makes of the two signals drawn above it (on while the carrier, on its rising
// ramp, is not above the signal), sample for sample; where the signal leaves the carrier's range
// the modulator saturates, the steady state the panes draw from the duty cycle D is not what the
// circuit does, and both panes say so.
#include "document/CtrolDoc.h"
#include "tests/TestData.h"

#include "libs/nimbrel/Nimbrel.h"
#include "libs/orvand/Grafi.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>

namespace {

std::string Sample(const char* name) { return dv::testing::TestDataPath() + "/../../data/" + name; }

const CFunci* SeriesNamed(const CGrafi& g, const char* name)
{
    for (int i = 0; i < g.getnNumFuncis(); ++i)
        if (g.getPtrFunci(i)->getName() == CString(name)) return g.getPtrFunci(i);
    return nullptr;
}

double PeakToPeak(const CFunci& series)
{
    double low = series.gety(0), high = low;
    for (int i = 1; i < series.getnNumPoints(); ++i) {
        low = std::min(low, series.gety(i));
        high = std::max(high, series.gety(i));
    }
    return high - low;
}

// The samples whose PWM is not the comparison of the carrier and the modulating signal drawn at
// the same time: 1 where the carrier is not above the signal and rises towards its next sample,
// else 0. A sample beside which the carrier turns (its valley or peak, or its reset, falls between
// the samples before and after it) may lie on either branch and is not judged.
int DisagreeingSamples(const CFunci& carrier, const CFunci& modulating, const CFunci& pwm)
{
    const int n = carrier.getnNumPoints();
    EXPECT_EQ(modulating.getnNumPoints(), n);
    EXPECT_EQ(pwm.getnNumPoints(), n);
    int disagreeing = 0, judged = 0;
    for (int i = 1; i + 1 < n; ++i) {
        EXPECT_EQ(carrier.getx(i), pwm.getx(i)) << i;
        const bool risingBefore = carrier.gety(i) > carrier.gety(i - 1);
        const bool rising = carrier.gety(i + 1) > carrier.gety(i);
        if (rising != risingBefore) continue;
        ++judged;
        const double expected = rising && carrier.gety(i) <= modulating.gety(i) ? 1.0 : 0.0;
        if (pwm.gety(i) != expected) ++disagreeing;
    }
    EXPECT_GT(judged, n * 9 / 10);
    return disagreeing;
}

// The shipped designs with an analog modulator: a single loop on a carrier with a rise and a fall,
// one whose carrier rises over the whole period, a double loop, the bridges' carriers that repeat
// every half period.
TEST(ModulatorPanes, ThePwmIsWhatTheModulatorMakesOfTheSignalsDrawnAboveIt)
{
    for (const char* name : {"Default.tro", "examples/Buck (voltage mode).tro", "examples/Boost (voltage mode).tro",
                             "examples/Double loop buck (average current).tro", "examples/Dual active bridge.tro",
                             "examples/Full bridge.tro"}) {
        SCOPED_TRACE(name);
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Sample(name).c_str()));
        doc.RefreshGraphs();
        const CGrafi& signals = doc.m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1];
        const CGrafi& pwmGraph = doc.m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
        const CFunci* carrier = SeriesNamed(signals, "Carr(V)");
        const CFunci* modulating = SeriesNamed(signals, "Mod(V)");
        ASSERT_NE(carrier, nullptr);
        ASSERT_NE(modulating, nullptr);
        ASSERT_EQ(pwmGraph.getnNumFuncis(), 1);
        const CFunci& pwm = *pwmGraph.getPtrFunci(0);
        int on = 0;
        for (int i = 0; i < pwm.getnNumPoints(); ++i) on += pwm.gety(i) == 1.0 ? 1 : 0;
        EXPECT_GT(on, 0);
        EXPECT_LT(on, pwm.getnNumPoints());
        EXPECT_EQ(DisagreeingSamples(*carrier, *modulating, pwm), 0);
        // Inside the carrier's range: the titles are the panes' own.
        EXPECT_EQ(signals.getTitle().Find("saturates"), -1) << signals.getTitle().c_str();
        EXPECT_EQ(pwmGraph.getTitle().Find("saturates"), -1) << pwmGraph.getTitle().c_str();
    }
}

// The README's buck (data/Default.tro, 250 kHz, a 1 V to 3 V carrier), its Type 3 placed by hand with
// a larger and larger integrator: the modulating signal is the output's switching ripple through
// the sensor and the compensator, about ripple·|K·R(fsw)| from peak to peak, computed here from the
// drawn output voltage and the elements. Far inside the carrier's 2 V the panes keep their titles;
// far beyond it they say that the modulator saturates.
TEST(ModulatorPanes, AModulatingSignalBeyondTheCarrierSaysTheModulatorSaturates)
{
    struct Case {
        const char* fi; // nullptr: the file's own design, at 20 kHz and 60 degrees
        bool saturates;
    } cases[] = {{nullptr, false}, {"5M", true}, {"1G", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fi ? c.fi : "K design");
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Sample("Default.tro").c_str()));
        CDocDat& r = doc.m_outerRecord;
        if (c.fi) {
            double fi = 0;
            ASSERT_TRUE(ElectToNumb(c.fi, fi));
            r.m_values.designMethod = 2;
            r.m_values.manualFreqs = {6942, 6942, 57620, 57620, fi};
            ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
        }
        doc.RefreshGraphs();
        const CFunci* vo = SeriesNamed(r.m_graphs[CDocDat::kGraphWaveform3], "vo(V)");
        ASSERT_NE(vo, nullptr);
        const double fsw = r.GetPlant()->GetFsw();
        const double w = 2 * std::numbers::pi * fsw;
        const double KR = std::abs(r.m_sensor.Evaluate(0, w) * r.m_compensator.Evaluate(0, w));
        const double swing = PeakToPeak(*vo) * KR;
        const double span = r.m_compensator.m_K1 - r.m_compensator.m_K2;
        ASSERT_GT(span, 0);
        // Well away from the edge, whichever side.
        EXPECT_TRUE(swing > 3 * span || swing < span / 3) << swing << " V against " << span << " V";
        ASSERT_EQ(swing > span, c.saturates) << swing << " V against " << span << " V";

        const CGrafi& signals = r.m_graphs[CDocDat::kGraphDesignWaveform1];
        const CGrafi& pwm = r.m_graphs[CDocDat::kGraphDesignWaveform2];
        if (c.saturates) {
            EXPECT_EQ(std::string(signals.getTitle()), "The modulator saturates: carrier and modulating signals vs time");
            EXPECT_EQ(std::string(pwm.getTitle()), "PWM: the modulator saturates");
        } else {
            EXPECT_EQ(std::string(signals.getTitle()), "Carrier and modulating signals vs time");
            EXPECT_EQ(std::string(pwm.getTitle()), "PWM");
        }
        std::printf("  %s: modulating swing about %.3g V on a %.3g V carrier; %s\n", c.fi ? c.fi : "K design", swing,
                    span, signals.getTitle().c_str());
    }
}

} // namespace
