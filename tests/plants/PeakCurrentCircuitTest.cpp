// The peak-current-mode plants against the current-programmed model written from their circuits
// (tests/helpers/SinglePhaseLoopModels.h): the modulator's gains and the damping of the sampled
// current loop's double pole from the sensed current's real slopes, and the control-to-output
// response of the stage with the current loop closed on the current the comparator sees.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/helpers/SinglePhaseLoopModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using namespace dv::testing::circuit;

Topology TopologyOf(int plant)
{
    switch (plant) {
    case 81: return Topology::kBoost;
    case 82: return Topology::kBuckBoost;
    case 83: return Topology::kFlyback;
    case 84: return Topology::kForward;
    default: return Topology::kBuck;
    }
}

// A plant on its defaults with some of its values changed; NaN keeps the default.
struct Point {
    int plant;
    double Vin = NAN, Vo = NAN, Po = NAN, Lm = NAN;
    double rampShare = 0.5; // the compensating ramp as a share of the sensed current's fall
    const char* what = "";
};

struct Made {
    std::unique_ptr<CPlant> plant;
    StageValues stage;
    double Ri = 0, Se = 0;
};

// Without `parasitics` the plant keeps its own RL and Rc.
struct Parasitics {
    double RL, Rc;
};

Made Make(const Point& at, std::optional<Parasitics> parasitics = std::nullopt)
{
    Made m;
    m.plant.reset(CreatePlant(at.plant));
    CPlant& p = *m.plant;
    p.SetDefaults();
    if (parasitics) p.m_RL = parasitics->RL, p.m_Rc = parasitics->Rc;
    if (!std::isnan(at.Vin)) p.m_Vin = at.Vin;
    if (!std::isnan(at.Vo)) p.m_Vo = at.Vo;
    if (!std::isnan(at.Po)) p.m_Po = at.Po;
    if (!std::isnan(at.Lm)) p.m_Lm = at.Lm;
    EXPECT_EQ(p.ValidateInputs(), CPlant::CheckResult(0, 0));
    EXPECT_EQ(p.m_mode, 0) << "the point is meant to conduct continuously";
    StageValues& v = m.stage;
    v.topology = TopologyOf(at.plant);
    v.Vin = p.m_Vin, v.Vo = p.m_Vo, v.D = p.m_D, v.IL = p.m_IL;
    v.L = p.m_L, v.RL = p.m_RL, v.C = p.m_C, v.Rc = p.m_Rc, v.n = p.m_Nt;
    v.loadConductance = 1 / p.m_R;
    // About 1 V of sensed current at the operating point, on the primary of the isolated ones.
    const SensedSlopes s = SensedSlopesOf(v, p.m_Lm);
    m.Ri = 1 / (s.scale * p.m_IL);
    m.Se = at.rampShare * m.Ri * s.scale * s.m2;
    EXPECT_EQ(p.GetPcmcFlag(m.Ri, m.Se), 1);
    return m;
}

const Point kPoints[] = {
    {80, NAN, NAN, NAN, NAN, 0.5, "buck"},
    {80, 9, NAN, NAN, NAN, 0.1, "buck, D 0.37, a light ramp"},
    {81, NAN, NAN, NAN, NAN, 0.5, "boost, D 0.75"},
    {81, 250, NAN, NAN, NAN, 0.5, "boost, D 0.375"},
    {81, NAN, NAN, NAN, NAN, 0.01, "boost, D 0.75 next to no ramp: the current loop oscillates at fs/2"},
    {82, NAN, NAN, NAN, NAN, 0.5, "buck-boost"},
    {82, 8, NAN, NAN, NAN, 0.2, "buck-boost, D 0.6"},
    {83, NAN, NAN, NAN, NAN, 0.5, "flyback, D 1/3"},
    {83, 6, NAN, NAN, NAN, 0.01, "flyback, D 0.625 next to no ramp: the current loop oscillates at fs/2"},
    {83, 12, NAN, NAN, NAN, 1.5, "flyback, D 0.45, a ramp steeper than the fall"},
    {84, NAN, NAN, NAN, NAN, 0.5, "forward, its magnetizing ramp alone steeper than the reflected fall"},
    {84, NAN, NAN, NAN, 5e-3, 0.5, "forward, a tenth of the magnetizing ramp"},
    {84, 200, NAN, NAN, 50e-3, 0.05, "forward, D 0.64, next to no ramp"},
};

// The sampled current loop's perturbation ratio α = (m2 − ma)/(m1 + ma) sets the damping of its
// double pole, (1 − α)/(1 + α)·π²·fs/2 = ωn/Qp, Qp = 1/(π·(mc·D′ − ½)), going through 0 where the
// loop starts to oscillate at half the switching frequency (α = 1, mc·D′ = ½).
TEST(PeakCurrentPlants, SamplingCornerFollowsTheSensedCurrentsRealSlopes)
{
    for (const Point& at : kPoints) {
        SCOPED_TRACE(at.what);
        const Made m = Make(at);
        const CPlant& p = *m.plant;
        const PeakCurrentModulator want = PeakCurrentOf(m.stage, p.m_Fsw, m.Ri, m.Se, 1, p.m_Lm);
        EXPECT_NEAR(p.m_pcmc.Fm, want.Fm, 1e-9 * want.Fm);
        EXPECT_NEAR(p.m_pcmc.kf, want.kf, 1e-9 * std::abs(want.kf));
        EXPECT_NEAR(p.m_pcmc.wp, want.wp, 1e-9 * std::abs(want.wp));
    }
}

// The stage's own losses in the inductor; the capacitor's series resistance left out, whose share
// of the stage's damping the closed-form stage formulas take from the output voltage averaged over
// the period rather than from the interval in which the inductor feeds the output.
TEST(PeakCurrentPlants, ControlToOutputIsTheCurrentProgrammedStage)
{
    for (const Point& at : kPoints) {
        SCOPED_TRACE(at.what);
        const Made m = Make(at, Parasitics{0.02, 1e-9});
        const CPlant& p = *m.plant;
        const PeakCurrentLoop loop(AveragedStage(m.stage), Sensor{}, PeakCurrentOf(m.stage, p.m_Fsw, m.Ri, m.Se, 1, p.m_Lm));
        for (double f = 10; f <= p.m_Fsw / 2; f *= 1.5) {
            const Complex s(0, 2 * kPi * f);
            const Complex got = p.Evaluate(0, s.imag()), want = loop.ControlToOutput(s);
            EXPECT_LE(std::abs(got - want), 1e-6 * std::abs(want))
                << f << " Hz: " << 20 * std::log10(std::abs(got)) << " dB at " << std::arg(got) * kDeg << " deg, the circuit "
                << 20 * std::log10(std::abs(want)) << " dB at " << std::arg(want) * kDeg << " deg";
        }
    }
}

} // namespace
