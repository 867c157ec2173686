// The straight-line floor of the design-chain benchmark (bench/PlainLoopFloor.h) against the
// program's chain on the same voltage-mode buck: both must design the same Type 3 and give the
// same margins, reference step and Bode curves, or the benchmark compares unequal work. The
// floor's step, by the loop's difference equation and by transform, is held against the step
// response worked out apart from the buck's and the compensator's circuits.
#include "bench/PlainLoopFloor.h"
#include "core/NumericHelpers.h"
#include "tests/helpers/IndependentStep.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dv::testing;

// The buck's defaults written out: 12 V to 3.3 V at 2.5 W, 30 µH, 160 µF with 50 mΩ, 250 kHz; a
// 1.8 V ramp, a 2.5 V / 3.3 V divider, R11 = 10 kΩ; Type 3 at 20 kHz and 60°; 512 steps of 1 µs.
plain_floor::Inputs floorInputs()
{
    plain_floor::Inputs in;
    in.Vin = 12;
    in.Vo = 3.3;
    in.L = 30e-6;
    in.C = 160e-6;
    in.Rc = 0.05;
    in.RL = 1e-9;
    in.Po = 2.5;
    in.Fsw = 250000;
    in.Fm = 1 / 1.8;
    in.K = 2.5 / 3.3;
    in.Vref = 2.5;
    in.R11 = 10000;
    in.fc = 20000;
    in.PhM = 60;
    in.N = 512;
    in.dt = 1e-6;
    plain_floor::LogSweep(10, 1e6, 100, in.fDesign, in.wDesign);
    plain_floor::LogSweep(10, 1e6, 300, in.fBode, in.wBode);
    return in;
}

// The floor with the program's scaled quotients and with plain ones, the step by recursion; and
// with the step by transform.
std::vector<plain_floor::Results> bothFloors(const plain_floor::Inputs& in)
{
    std::vector<plain_floor::Results> out(3);
    plain_floor::Run<plain_floor::ScaledQuotient>(in, out[0]);
    plain_floor::Run<plain_floor::PlainQuotient>(in, out[1]);
    plain_floor::Run<plain_floor::ScaledQuotient, plain_floor::Step::ByTransform>(in, out[2]);
    return out;
}

// The chain on the same loop: the Type 3 designed, the reference step computed; 1 when designed.
int designWithReferenceStep(CDocDat& d, const plain_floor::Inputs& in)
{
    VoltageModeBuckLoop(d, 4, in.fc, in.PhM);
    d.m_values.transientMode = 1;
    d.m_values.transientPoints = in.N;
    d.m_values.transientTimeStep = in.dt;
    d.m_values.refStepEnable = 1;
    return d.CalculateRegulator(0, 0, nullptr);
}

double relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

TEST(PlainLoopFloor, DesignsTheChainsCompensatorAndMargins)
{
    const plain_floor::Inputs in = floorInputs();

    CDocDat d;
    ASSERT_EQ(designWithReferenceStep(d, in), 1);
    double fc = 0, pm = 0;
    int count = 0;
    ASSERT_EQ(d.FindCrossFrequency(fc, pm, count), 1);

    for (const plain_floor::Results& floor : bothFloors(in)) {
        // The design reads the phase from a 100-point table: the loop crosses close to, not at,
        // the 20 kHz and 60° asked for.
        EXPECT_LT(relative(floor.fCross, 20000), 0.01);
        EXPECT_NEAR(floor.phaseMargin, 60, 0.5);
        EXPECT_LT(relative(d.m_values.kFactor, floor.kFactor), 1e-9);
        const double chainParts[] = {d.m_ccc.R1, d.m_ccc.R2, d.m_ccc.C1, d.m_ccc.C2, d.m_ccc.C3};
        const double floorParts[] = {floor.R1, floor.R2, floor.C1, floor.C2, floor.C3};
        for (int i = 0; i < 5; ++i) EXPECT_LT(relative(chainParts[i], floorParts[i]), 1e-9) << "component " << i;
        EXPECT_EQ(count, floor.crossings);
        EXPECT_LT(relative(fc, floor.fCross), 1e-9);
        EXPECT_NEAR(pm, floor.phaseMargin, 1e-7);
        EXPECT_LT(relative(d.m_values.phaseCrossover, floor.phaseCrossover), 1e-9);
        EXPECT_NEAR(d.m_values.gainMargin, floor.gainMargin, 1e-7);
        EXPECT_NEAR(d.m_dat.getAttenuationFsw(), floor.attenuationFsw, 1e-7);
        EXPECT_NEAR(d.m_dat.getLoopGain2fl(), floor.loopGain2fl, 1e-7);
    }
}

TEST(PlainLoopFloor, GivesTheChainsReferenceStep)
{
    const plain_floor::Inputs in = floorInputs();

    CDocDat d;
    ASSERT_EQ(designWithReferenceStep(d, in), 1);
    const CMatrix& step = d.m_refStep;
    ASSERT_EQ(step.GetRowCount(), in.N);
    // The chain takes this loop's step as the floor's difference equation does: exactly.
    const std::vector<plain_floor::Results> floors = bothFloors(in);
    for (const plain_floor::Results& floor : {floors[0], floors[1]}) {
        ASSERT_EQ(floor.step.size(), static_cast<size_t>(in.N));
        // The 512 rows are the step time apart.
        for (int k : {0, 1, 10, 100, 255, 511}) {
            EXPECT_NEAR(step[k][0], k * 1e-6, 1e-15) << "row " << k;
            EXPECT_NEAR(step[k][1], floor.step[static_cast<size_t>(k)], 1e-11) << "row " << k;
        }
        // A step of a thousandth of the 2.5 V reference moves Vo by 2.5 mV / K = 3.3 mV once
        // settled (the integrator leaves no error); it starts from the 3.3 V of the operating point.
        EXPECT_NEAR(floor.step[0], 3.3, 1e-4);
        EXPECT_NEAR(floor.step[511], 3.3033, 2e-5);
    }
}

// The floor's steps against the response of the loop built from its circuits: the buck's L, C
// with its ESR and the load; the Type 3's impedances Zf = (R2 + 1/sC2) ∥ 1/sC3 and
// Zi = R11 ∥ (R1 + 1/sC1) of the components the floor designed.
TEST(PlainLoopFloor, StepsAreTheLoopsWithinAPercentOfTheStep)
{
    const plain_floor::Inputs in = floorInputs();
    using C = std::complex<double>;
    for (const plain_floor::Results& floor : bothFloors(in)) {
        const auto H = [&](double w) {
            const C s(0, w);
            const double R = in.Vo * in.Vo / in.Po;
            const C esrBranch = in.Rc + 1.0 / (s * in.C);
            const C Zo = R * esrBranch / (R + esrBranch);
            const C G = in.Vin * Zo / (Zo + s * in.L + in.RL);
            const C zc3 = 1.0 / (s * floor.C3);
            const C zf = (floor.R2 + 1.0 / (s * floor.C2)) * zc3 / (floor.R2 + 1.0 / (s * floor.C2) + zc3);
            const C arm = floor.R1 + 1.0 / (s * floor.C1);
            const C zi = in.R11 * arm / (in.R11 + arm);
            const C Rc = zf / zi;
            return (1.0 + Rc) * G * in.Fm / (1.0 + in.K * G * in.Fm * Rc);
        };
        const dv::testing::IndependentStep unit(H, H(2 * std::numbers::pi * 1e-8).real(), 1e-4, 1e9);
        double worst = 0;
        for (int k = 0; k < in.N; k += 7) {
            const double truth = in.Vo + 0.001 * in.Vref * unit(k * in.dt);
            worst = std::max(worst, std::fabs(floor.step[static_cast<size_t>(k)] - truth));
        }
        // The step is 3.3 mV.
        EXPECT_LT(worst / 3.3e-3, 0.01);
    }
}

TEST(PlainLoopFloor, GivesTheChainsBodeCurves)
{
    const plain_floor::Inputs in = floorInputs();

    CDocDat d;
    VoltageModeBuckLoop(d, 4, in.fc, in.PhM);
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    const size_t n = in.wBode.size();
    std::vector<std::complex<double>> t(n), cl(n);
    d.EvalLoopAndClosedLoopOnAxis(in.wBode.data(), static_cast<int>(n), t.data(), cl.data());
    std::vector<double> tPhase(n), clPhase(n);
    for (size_t i = 0; i < n; ++i) {
        tPhase[i] = std::arg(t[i]) * 180 / std::numbers::pi;
        clPhase[i] = std::arg(cl[i]) * 180 / std::numbers::pi;
    }
    UnwrapPhase(tPhase);
    UnwrapPhase(clPhase);
    for (const plain_floor::Results& floor : bothFloors(in)) {
        for (size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(20 * std::log10(std::abs(t[i])), floor.tMag[i], 1e-9) << "point " << i;
            EXPECT_NEAR(tPhase[i], floor.tPhase[i], 1e-9) << "point " << i;
            EXPECT_NEAR(20 * std::log10(std::abs(cl[i])), floor.clMag[i], 1e-9) << "point " << i;
            EXPECT_NEAR(clPhase[i], floor.clPhase[i], 1e-9) << "point " << i;
        }
        // The closed loop from the reference passes 1/K at low frequencies: 20·log10(3.3/2.5) dB.
        EXPECT_NEAR(floor.clMag[0], 20 * std::log10(3.3 / 2.5), 1e-3);
    }
}

} // namespace
