// The peak-current-mode values a loop record hands to its plant when its current sensor and
// peak-current modulator are set as the peak-current-mode input sets them: the sensing resistance
// Rs (kind 73) and the modulator's ramp slope Se and attenuation (kind 72).
#include "plants/PlantLoopContext.h"
#include "plants/PlantFactory.h"
#include "plants/PlantPCMC.h"

#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>

namespace {

using Complex = std::complex<double>;
constexpr double kRs = 0.25;    // Ω
constexpr double kSe = 40000.0; // V/s
constexpr double kAtten = 1.0;

void setConstant(CMetaFunci& element, int type, double gain)
{
    element.m_type = type;
    element.m_poly[2][4] = gain;
    element.m_poly[3][4] = 1.0;
}

// A buck PCMC loop: constant voltage sensor 0.5, compensator 8, the current sensor and the
// peak-current modulator through the element setters the input uses.
void setPeakLoop(CDocDat& record)
{
    setConstant(record.m_sensor, 18, 0.5);
    setConstant(record.m_modulator, 23, 1.0);
    setConstant(record.m_compensator, 4, 8.0);
    const double rs[] = {kRs};
    ASSERT_EQ(record.m_currentSensor.SetParameters(73, 0.0, 1, rs), 1);
    const double ramp[] = {kSe, kAtten};
    ASSERT_EQ(record.m_pcmcModulator.SetParameters(72, 0.0, 2, ramp), 1);
}

std::unique_ptr<CPlant> buckPcmc()
{
    std::unique_ptr<CPlant> plant(CreatePlant(80));
    plant->SetDefaults();
    EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    return plant;
}

} // namespace

TEST(PcmcLoopValues, SensingResistanceAndRampReachThePlant)
{
    CDocDat record;
    setPeakLoop(record);
    plant_loop_context::PcmcValues v;
    ASSERT_TRUE(plant_loop_context::Pcmc(&record, v));
    EXPECT_EQ(v.Gi, kRs);
    EXPECT_EQ(v.Ri, kRs);
    EXPECT_EQ(v.Se, kSe);

    // An empty record leaves every sensed-current term and the ramp out.
    CDocDat empty;
    ASSERT_TRUE(plant_loop_context::Pcmc(&empty, v));
    EXPECT_EQ(v.Gi, 0.0);
    EXPECT_EQ(v.Ri, 0.0);
    EXPECT_EQ(v.Se, 0.0);
    EXPECT_FALSE(plant_loop_context::Pcmc(nullptr, v));
}

// Buck defaults 12 V → 3.3 V, 2.5 W, 250 kHz, 30 µH: D = 0.275, IL = 2.5/3.3,
// ΔI = 8.7·0.275/(250e3·30e-6) = 0.319. The sensed current is Rs·iL during the on-time:
// Rs·(IL − ΔI/2) at its start, Rs·IL halfway, 0 in the off-time; at the end of the on-time the
// control voltage minus the ramp meets the sensed peak Rs·(IL + ΔI/2).
TEST(PcmcLoopValues, SensedCurrentWaveformFollowsTheInductorCurrent)
{
    CDocDat record;
    setPeakLoop(record);
    const auto plant = buckPcmc();
    const double T = 1.0 / 250e3, IL = 2.5 / 3.3, dI = 0.319;
    const double onTime = plant->m_D * (1.0 / plant->m_Fsw);
    ASSERT_NEAR(onTime, 0.275 * T, 1e-18);
    struct Case {
        double t, want;
    };
    const Case cases[] = {
        {0.0, kRs * (IL - dI / 2)},
        {0.5 * 0.275 * T, kRs * IL},
        {T + 0.25 * 0.275 * T, kRs * (IL - dI / 4)}, // next period
        {0.6 * T, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(plant->GetTimingValue(CPlantPCMC::kCurveSensedCurrent, c.t, &record, nullptr), c.want, 1e-12);
    }
    EXPECT_NEAR(plant->GetTimingValue(CPlantPCMC::kCurveControlMinusRamp, onTime, &record, nullptr),
                kRs * (IL + dI / 2), 1e-9);
    // The ramp: control voltage minus control-minus-ramp grows as Se·τ.
    const double t = 0.4 * T;
    EXPECT_NEAR(plant->GetTimingValue(CPlantPCMC::kCurveControl, t, &record, nullptr) -
                    plant->GetTimingValue(CPlantPCMC::kCurveControlMinusRamp, t, &record, nullptr),
                kSe * 0.4 * T, 1e-9);
}

// The duty-cycle response to the input voltage carries the sensed-current terms Gi·Gxvi and
// Gi·Gxd with Gi = Rs; the voltage loop is open here (a compensator without gain). In continuous
// conduction the sampled current loop holds Gi·iL = He·(vc − kv·vo − kg·vin), He the double pole at
// Fsw/2 (damping ωp), kv = kf + 1/(Fm·Gvd(0)), kg = V31 − Gvv(0)/(Fm·Gvd(0)).
TEST(PcmcLoopValues, DutyFromVinCarriesTheCurrentSenseGain)
{
    CDocDat record;
    setPeakLoop(record);
    setConstant(record.m_compensator, 4, 0.0);
    const auto plant = buckPcmc();
    ASSERT_EQ(plant->GetPcmcFlag(kRs, kSe), 1);
    const auto& pcmc = dynamic_cast<const CPlantPCMC&>(*plant);
    const Complex s(0.0, 2 * 3.141592653589793 * 1000.0);
    auto f = [&](const CFunS& fun) { return fun.getValue(s.real(), s.imag()); };
    const Complex Gvd = f(plant->m_CFunS0), Gvv = f(plant->m_CFunS1);
    const Complex Gxvi = f(plant->m_CFunS3), Gxd = f(plant->m_CFunS5);
    const CTrafunci0& set = plant->m_pcmc;
    ASSERT_EQ(set.m_mode, 0);
    const double wn = 3.141592653589793 * set.Fsw;
    const Complex He = 1.0 / (1.0 + s * set.wp / (wn * wn) + s * s / (wn * wn));
    const double Gvd0 = plant->m_CFunS0.getValue(0, 0).real(), Gvv0 = plant->m_CFunS1.getValue(0, 0).real();
    const double kv = set.kf + 1 / (set.Fm * Gvd0), kg = set.V31 - Gvv0 / (set.Fm * Gvd0);
    const Complex want = -(kRs * Gxvi + He * (kv * Gvv + kg)) / (kRs * Gxd + He * kv * Gvd);
    const Complex got = pcmc.CalcDutyFromVin(s, &record);
    EXPECT_LE(std::abs(got - want), 1e-9 * std::abs(want)) << got << " vs " << want;
    // Without the current sensor the response is a different one.
    CDocDat bare;
    EXPECT_GT(std::abs(pcmc.CalcDutyFromVin(s, &bare) - want), 1e-3 * std::abs(want));
}
