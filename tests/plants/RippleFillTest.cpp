// The compensator ripple of the timing diagram while a waveform series is filled: the terms that do
// not depend on time are kept for one series only.
#include "plants/OutputVoltageWave.h"
#include "plants/Plant.h"

#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace dv::testing;

constexpr int kModulatingSignal = 91;

// The voltage-mode buck with its Type 3 designed for 20 kHz and 60 degrees; its plant, or null when
// the design failed.
CPlant* DesignedBuck(CDocDat& d)
{
    VoltageModeBuckLoop(d, 4, 20000, 60);
    return d.CalculateRegulator(0, 0, nullptr) ? d.GetPlant() : nullptr;
}

// A filled series equals the curve evaluated sample by sample outside a fill, bit for bit, and a
// redesign between two fills is seen by the second.
TEST(RippleFill, SeriesMatchesSampleBySampleAndFollowsARedesign)
{
    CDocDat d;
    CPlant* plant = DesignedBuck(d);
    ASSERT_NE(plant, nullptr);
    std::vector<double> t(64), first, second;
    plant->GetTimeBase(t);

    plant->FillWaveformWithDesign(kModulatingSignal, t, first, &d, nullptr);
    double spread = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(first[i], plant->GetTimingValue(kModulatingSignal, t[i], &d, nullptr)) << i;
        spread = std::max(spread, std::fabs(first[i] - first[0]));
    }
    EXPECT_GT(spread, 0.0); // the ripple is there

    d.m_dat.setFc(5000);
    ASSERT_NE(d.CalculateRegulator(0, 0, nullptr), 0);
    plant->FillWaveformWithDesign(kModulatingSignal, t, second, &d, nullptr);
    bool changed = false;
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(second[i], plant->GetTimingValue(kModulatingSignal, t[i], &d, nullptr)) << i;
        changed = changed || second[i] != first[i];
    }
    EXPECT_TRUE(changed);
}

// More instants in one fill than the sums kept by instant (the store starts again part way), each
// asked twice, the second round in reverse order: every sample still equals the curve evaluated
// on its own, bit for bit.
TEST(RippleFill, InstantsBeyondTheKeptSumsStayExact)
{
    CDocDat d;
    CPlant* plant = DesignedBuck(d);
    ASSERT_NE(plant, nullptr);
    std::vector<double> base(12000), t, filled;
    plant->GetTimeBase(base);
    t = base;
    t.insert(t.end(), base.rbegin(), base.rend());
    plant->FillWaveformWithDesign(kModulatingSignal, t, filled, &d, nullptr);
    ASSERT_EQ(filled.size(), t.size());
    for (size_t i = 0; i < base.size(); ++i) {
        const double alone = plant->GetTimingValue(kModulatingSignal, base[i], &d, nullptr);
        EXPECT_EQ(filled[i], alone) << i;
        EXPECT_EQ(filled[t.size() - 1 - i], alone) << i;
    }
}

// The output voltage filled on a time base equals the steady waveform sample by sample, bit for
// bit, also when the same base is filled again after the plant changed.
TEST(OutputVoltageFill, FollowsAChangedPlantOnTheSameTimeBase)
{
    std::unique_ptr<CPlant> plant = DefaultPlant(3);
    std::vector<double> t(64), first, again, changed;
    plant->GetTimeBase(t);
    FillOutputVoltage(*plant, t, first);
    FillOutputVoltage(*plant, t, again);
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(first[i], plant->GetSteadyWaveform(t[i])) << i;
        EXPECT_EQ(again[i], first[i]) << i;
    }

    std::unique_ptr<CPlant> other = DefaultPlant(3, {{kL, 2 * *plant->GetInputPtrs()[kL]}});
    FillOutputVoltage(*other, t, changed);
    bool differs = false;
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(changed[i], other->GetSteadyWaveform(t[i])) << i;
        differs = differs || changed[i] != first[i];
    }
    EXPECT_TRUE(differs) << "twice the inductance halves the ripple";
}

} // namespace
