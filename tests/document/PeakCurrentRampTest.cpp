// A peak-current-mode design whose compensating ramp is too small for its duty cycle: the sampled
// current loop oscillates at half the switching frequency (mc·D′ ≤ ½, the perturbation of the
// sensed current growing from one period to the next), which no voltage loop cures. The boost at
// D = 0.75 (Vin 100 V, Vo 400 V) senses a rise of Sn = Ri·Vin/L and a fall of 3·Sn: the loop holds
// from a ramp of (Sf − Sn)/2 = Sf/3 on. Each design asks 200 Hz with 60°, well below the boost's
// right-half-plane zero (1.6 kHz).
#include "tests/document/DesignFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace dv::testing;

struct Ramp {
    double share; // of the sensed current's fall
    bool holds;   // mc·D′ > ½
};

class PeakCurrentRamp : public ::testing::TestWithParam<Ramp> {};

TEST_P(PeakCurrentRamp, AValidDesignNeedsTheCurrentLoopToHold)
{
    const Ramp r = GetParam();
    std::unique_ptr<CPlant> plant(CreatePlant(81));
    plant->SetDefaults();
    ASSERT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    ASSERT_NEAR(plant->m_D, 0.75, 1e-12);
    const double Ri = 1 / plant->m_IL, fall = Ri * (plant->m_Vo - plant->m_Vin) / plant->m_L;
    const double rise = Ri * plant->m_Vin / plant->m_L;
    const double Se = r.share * fall;
    const double mcDp = (1 + Se / rise) * (1 - plant->m_D);
    ASSERT_EQ(mcDp > 0.5, r.holds) << mcDp;
    ASSERT_EQ(plant->GetPcmcFlag(Ri, Se), 1);

    auto doc = NewDoc(CCtrolDoc::kDesignPeakCurrentMode);
    CMetaFunci currentSensor, pcmcModulator;
    const double rs[] = {Ri};
    ASSERT_EQ(currentSensor.SetParameters(73, 0.0, 1, rs), 1);
    const double ramp[] = {Se, 1.0};
    ASSERT_EQ(pcmcModulator.SetParameters(72, 0.0, 2, ramp), 1);
    Loop l;
    SetDivider(l.sensor, 2.5 / 400, 400);
    SetGain(l.modulator, 1.0);
    SetCompensatorType(l.compensator, 17, 10000, 2.5);
    const std::array<double, 9> values{Ri, 1.0, Se, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(doc->SetInputDataPeak(*plant, *plant, currentSensor, pcmcModulator, plant->m_pcmc, values, l.sensor,
                                    l.compensator, l.modulator, 200, 1e6, 10, 60, 0),
              1);
    const int designed = doc->CalcSingleLoop(0, 0);
    const CDocDat& record = doc->m_outerRecord;
    EXPECT_EQ(record.AnalyseLoop().Stable(), r.holds);
    if (r.holds) {
        EXPECT_EQ(designed, 1) << record.DesignRefusal().c_str();
    } else {
        EXPECT_EQ(record.AnalyseLoop().unstablePoles, 2);
        EXPECT_FALSE(record.DesignRefusal().IsEmpty()) << "a design on an oscillating current loop is refused";
    }
}

INSTANTIATE_TEST_SUITE_P(BoostAtThreeQuarters, PeakCurrentRamp,
                         ::testing::Values(Ramp{0.05, false}, Ramp{0.3, false}, Ramp{0.36, true}, Ramp{0.5, true},
                                           Ramp{1.5, true}));

} // namespace
