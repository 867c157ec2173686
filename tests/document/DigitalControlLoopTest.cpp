// Design > Digital control on an analog design: the converter runs the compensator's digital version
// (its coefficients rounded to the word length, the accumulated delay, the hold in front of the
// analog modulator), and the status bar and the report give that loop's crossing, margins and
// stability, held against that loop built apart (tests/helpers/HeldDigitalLoopModel.h).
#include "tests/document/SampleDesigns.h"

#include "core/AppState.h"
#include "libs/nimbrel/Nimbrel.h"
#include "tests/helpers/HeldDigitalLoopModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace dv::testing;
using namespace dv::testing::sampled;

struct BuckBoostDesign {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    CCtrolDoc doc;
    FlowHost& host = RecordHost<FlowHost>(doc);
    CDocDat& r = doc.m_outerRecord;
    BuckBoostDesign()
    {
        for (const SampleDesign& sample : SampleDesigns())
            if (std::string(sample.file) == "examples/Buck-boost (voltage mode).tro") sample.run(doc, host);
    }
    // Design > Digital control answered with the settings, as its dialog's OK would.
    void DigitalControl(bool on, const CString& fs, int bits, const CString& delay)
    {
        host.digitalControl = [=](DigitalControlInput& in) {
            in.digital = on ? 1 : 0;
            in.outer.samplingFrequency = fs;
            in.outer.bits = bits;
            in.outer.delay = delay;
            return IDOK;
        };
        doc.OnDigitalControl();
    }
};

} // namespace

// The buck-boost sample (its Type 3 designed for 2 kHz and 60 degrees) run digitally with 12 bits
// and 10 us of delay: at 50 kHz and 100 kHz a loop of less margin than the analog one, at 500 kHz
// one the rounding has lost the integrator's coefficients in, which is unstable. The status bar
// and the report give each loop's crossing of least margin, its phase margin and its gain margin
// nearest 0 dB as the model built apart finds them, and the report says whether it is stable.
TEST(DigitalControlLoop, StatusAndReportTellTheLoopThatRuns)
{
    const struct {
        const char* fs;
        bool stable; // as the model finds it, checked below
    } cases[] = {{"50k", true}, {"100k", true}, {"500k", false}};
    BuckBoostDesign d;
    const CPlant& plant = *d.r.GetPlant();
    ASSERT_EQ(d.r.m_compensator.m_type, 4);
    const TwoStateStage stage = BuckBoostStage(plant);
    // The stage built here is the program's power stage (an input check, to the bit almost).
    for (double f : {10.0, 1e3, 2e4}) {
        const C g = plant.Evaluate(0, 2 * kPi * f);
        EXPECT_NEAR(std::abs(StageAt(stage, f) / g - 1.0), 0, 1e-9) << f;
    }
    const double gain = std::abs(d.r.m_sensor.EvaluateElement({0, 0})) * std::abs(d.r.m_modulator.EvaluateElement({0, 0}));
    const double designFc = d.r.m_dat.getFc();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fs);
        d.DigitalControl(true, k.fs, 12, "10u");
        double fs = 0;
        ASSERT_TRUE(ElectToNumb(k.fs, fs));
        const HeldDigitalLoop model(stage, fs, 10e-6, gain, RoundedBilinear(d.r.m_compensator, designFc, fs, 12));
        const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(f); }, 1, fs);
        ASSERT_TRUE(m.crossing);
        ASSERT_TRUE(m.phaseCrossover);
        ASSERT_EQ(model.UnstablePoles() == 0, k.stable);
        std::printf("  %s: apart fc %.6g Hz, PhM %.3f, GM %.3f dB at %.6g Hz, %d unstable poles\n", k.fs, m.fc, m.phM,
                    m.gm, m.fpc, model.UnstablePoles());

        d.doc.UpdateStatusBar(TRUE);
        EXPECT_NEAR(GetStatusFc(), m.fc, 0.005 * m.fc);
        EXPECT_NEAR(std::remainder(GetStatusPhM() - m.phM, 360), 0, 0.5);
        EXPECT_NEAR(GetStatusGM(), m.gm, 0.5);

        const std::string report = d.doc.GetOutputReport().c_str();
        const size_t block = report.find("Loop as it runs digitally");
        ASSERT_NE(block, std::string::npos) << report;
        const std::string running = report.substr(block);
        EXPECT_NEAR(NumberAfter(running, "fc  ( Hz ) = "), m.fc, 0.005 * m.fc) << running;
        EXPECT_NEAR(std::remainder(NumberAfter(running, "PhM (\xBA ) = ") - m.phM, 360), 0, 0.5) << running;
        EXPECT_NEAR(NumberAfter(running, "GM  ( dB ) = "), m.gm, 0.5) << running;
        EXPECT_NE(running.find(k.stable ? "Closed loop: stable" : "Closed loop: UNSTABLE"), std::string::npos)
            << running;
        // The analog loop's figures stay, named as such.
        EXPECT_NE(report.find("Loop performance parameters of the analog loop T(s):"), std::string::npos);
    }
    // Switched off, the status bar and the report are the analog loop's again.
    d.DigitalControl(false, "500k", 12, "10u");
    d.doc.UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusFc(), designFc, 0.005 * designFc);
    EXPECT_NEAR(GetStatusPhM(), 60, 0.5);
    EXPECT_EQ(std::string(d.doc.GetOutputReport().c_str()).find("Loop as it runs digitally"), std::string::npos);
}
