// A step up of the current the load draws, on peak-current designs: the output dips at once by
// the step times the output capacitor's series resistance beside the load (neither the inductor's
// current nor the capacitor's voltage can jump), then the loop brings it back, as the voltage-mode
// designs draw it.
#include "tests/document/DesignFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dv::testing;

// The boost at D = 0.75 under a ramp of half its sensed fall, a Type 2 at 200 Hz with 60°.
std::unique_ptr<CCtrolDoc> PeakCurrentBoost()
{
    std::unique_ptr<CPlant> plant(CreatePlant(81));
    plant->SetDefaults();
    EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    const double Ri = 1 / plant->m_IL, Se = 0.5 * Ri * (plant->m_Vo - plant->m_Vin) / plant->m_L;
    EXPECT_EQ(plant->GetPcmcFlag(Ri, Se), 1);
    auto doc = NewDoc(CCtrolDoc::kDesignPeakCurrentMode);
    CMetaFunci currentSensor, pcmcModulator;
    const double rs[] = {Ri};
    EXPECT_EQ(currentSensor.SetParameters(73, 0.0, 1, rs), 1);
    const double ramp[] = {Se, 1.0};
    EXPECT_EQ(pcmcModulator.SetParameters(72, 0.0, 2, ramp), 1);
    Loop l;
    SetDivider(l.sensor, 2.5 / 400, 400);
    SetGain(l.modulator, 1.0);
    SetCompensatorType(l.compensator, 17, 10000, 2.5);
    const std::array<double, 9> values{Ri, 1.0, Se, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(doc->SetInputDataPeak(*plant, *plant, currentSensor, pcmcModulator, plant->m_pcmc, values, l.sensor,
                                    l.compensator, l.modulator, 200, 1e6, 10, 60, 0),
              1);
    EXPECT_EQ(doc->CalcSingleLoop(0, 1), 1);
    return doc;
}

TEST(PeakCurrentLoadStep, TheOutputDipsByTheStepThroughTheCapacitorsResistanceFirst)
{
    const struct {
        const char* what;
        std::unique_ptr<CCtrolDoc> (*make)();
    } designs[] = {{"buck", PeakCurrentDesign}, {"boost", PeakCurrentBoost}};
    for (const auto& d : designs) {
        SCOPED_TRACE(d.what);
        const auto doc = d.make();
        CDocDat& r = doc->m_outerRecord;
        const CPlant& p = *r.GetPlant();
        // Rows a hundredth of a switching period apart, too short a time for the converter's
        // current to answer: the capacitor takes the step alone.
        r.m_values.ioStepEnable = 1;
        r.m_values.transientMode = 1;
        r.m_values.transientPoints = 4096;
        r.m_values.transientTimeStep = 0.01 / p.m_Fsw;
        r.UpdateTransients(nullptr);
        ASSERT_GT(r.m_ioStep.GetRowCount(), 8);
        // The program's step is a thousandth of the operating current. Of it, the capacitor's
        // branch takes the share k = R/(R + Rc): the output jumps by −ΔIo·Rc·k, and the capacitor
        // then discharges the output at ΔIo·k²/C at most.
        const double dIo = 0.001 * p.m_Io, k = p.m_R / (p.m_R + p.m_Rc);
        const double jump = -dIo * p.m_Rc * k, rate = -dIo * k * k / p.m_C;
        for (int row = 1; row <= 3; ++row) {
            const double t = r.m_ioStep[row][0], dv = r.m_ioStep[row][1] - p.m_Vo;
            SCOPED_TRACE(testing::Message() << "at " << t << " s: " << dv << " V, the jump " << jump << " V");
            EXPECT_LE(dv, 0.98 * jump);
            EXPECT_GE(dv, 1.02 * jump + rate * t);
        }
    }
}

} // namespace
