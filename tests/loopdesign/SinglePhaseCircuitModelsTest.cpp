// The circuit models the single-phase sweep holds the program against, checked where they have a
// closed form: the averaged stages' control-to-output responses (the buck's double pole and ESR
// zero, the boost's and the flyback's right-half-plane zero), the op-amp networks against their
// impedances, the current-programmed modulator's gains, every closed loop's poles as the roots of
// 1 + T, and the exact sampled loop against the sampled buck written apart in SampledBuckModel.h.
#include "tests/helpers/SinglePhaseLoopModels.h"

#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace dv::testing::circuit;
namespace sampled = dv::testing::sampled;
using dv::testing::Eigenvalues;

Complex At(double f) { return {0, 2 * kPi * f}; }

void ExpectClose(Complex got, Complex want, double relative, const char* what, double f)
{
    EXPECT_LE(std::abs(got - want), relative * std::abs(want)) << what << " at " << f << " Hz: " << got << " against " << want;
}

TEST(SinglePhaseCircuitModels, StagesMatchTheirClosedForms)
{
    // Buck: Vin·R/(R + RL)·(1 + s·Rc·C)/(1 + s·(L + C·(R·Rc + RL·(R + Rc)))/(R + RL) + s²·L·C·(R + Rc)/(R + RL)),
    // a double pole at 1/√(LC) and the ESR zero at 1/(Rc·C).
    StageValues buck{Topology::kBuck, 12, 3.3, 0.275, 0.7576, 30e-6, 0.02, 160e-6, 0.05, 1, 1 / 4.356};
    const Stage b = AveragedStage(buck);
    const double R = 4.356, RL = 0.02, L = 30e-6, C = 160e-6, Rc = 0.05;
    for (double f : {100.0, 2300.0, 19894.0, 250e3}) {
        const Complex s = At(f);
        const Complex want = 12 * R / (R + RL) * (1.0 + s * Rc * C) /
                             (1.0 + s * (L + C * (R * Rc + RL * (R + Rc))) / (R + RL) + s * s * L * C * (R + Rc) / (R + RL));
        ExpectClose(b.At(b.vo, s), want, 1e-9, "buck Gvd", f);
        // The inductor current: Vin·(1 + s·C·(R + Rc)) over the same poles, times 1/(R + RL).
        const Complex den = (R + RL) + s * (L + C * (R * Rc + RL * (R + Rc))) + s * s * L * C * (R + Rc);
        ExpectClose(b.At(b.iL, s), 12.0 * (1.0 + s * C * (R + Rc)) / den, 1e-9, "buck GiLd", f);
    }
    // Boost and flyback without losses: (Vg/D′²)·(1 − s·D·L′/(R·D′²))/(1 + s·L′/(R·D′²) + s²·L′·C/D′²), the
    // boost with Vg = Vin, L′ = L and the zero's D replaced by 1, the flyback as a buck-boost of
    // input n·Vin and inductance n²·L.
    struct Case {
        Topology t;
        double Vin, Vo, D, IL, L, C, n, R;
    } cases[] = {{Topology::kBoost, 311, 400, 0.2225, 400 / (80 * 0.7775), 500e-6, 47e-6, 1, 80},
                 {Topology::kFlyback, 20, 5, 1.0 / 3, 3.75, 80e-6, 1e-3, 0.5, 1}};
    for (const Case& c : cases) {
        const StageValues v{c.t, c.Vin, c.Vo, c.D, c.IL, c.L, 0, c.C, 0, c.n, 1 / c.R};
        const Stage st = AveragedStage(v);
        const double Dp = 1 - c.D, Lp = c.n * c.n * c.L, Vg = c.n * c.Vin, zeroD = c.t == Topology::kBoost ? 1 : c.D;
        for (double f : {10.0, 800.0, 15e3, 100e3}) {
            const Complex s = At(f);
            const Complex want = Vg / (Dp * Dp) * (1.0 - s * zeroD * Lp / (c.R * Dp * Dp)) /
                                 (1.0 + s * Lp / (c.R * Dp * Dp) + s * s * Lp * c.C / (Dp * Dp));
            ExpectClose(st.At(st.vo, s), want, 1e-9, c.t == Topology::kBoost ? "boost Gvd" : "flyback Gvd", f);
        }
    }
}

TEST(SinglePhaseCircuitModels, NetworksAreTheirImpedanceRatios)
{
    Components p;
    p.R11 = 10e3, p.R1 = 1.2e3, p.R2 = 22e3, p.C1 = 4.7e-9, p.C2 = 10e-9, p.C3 = 470e-12;
    for (double f : {10.0, 1e3, 30e3, 1e6}) {
        const Complex s = At(f);
        const Complex Zin = 1.0 / (1.0 / p.R11 + 1.0 / (p.R1 + 1.0 / (s * p.C1)));
        const Complex Zf = 1.0 / (1.0 / (p.R2 + 1.0 / (s * p.C2)) + s * p.C3);
        ExpectClose(NetworkOf(Network::kType3, p).At(s), Zf / Zin, 1e-9, "Type 3", f);
        ExpectClose(NetworkOf(Network::kType2, p).At(s), Zf / p.R11, 1e-9, "Type 2", f);
        ExpectClose(NetworkOf(Network::kPiAnalog, p).At(s), (p.R2 + 1.0 / (s * p.C2)) / p.R11, 1e-9, "PI analog", f);
        ExpectClose(NetworkOf(Network::kSinglePole, p).At(s), 1.0 / (1.0 / p.R2 + s * p.C3) / p.R11, 1e-9, "single pole", f);
        // Kp = R2 field, Ti = C2 field.
        ExpectClose(NetworkOf(Network::kPiParameters, p).At(s), p.R2 * (1.0 + 1.0 / (s * p.C2)), 1e-9, "PI", f);
    }
    // Placed by frequency: the Type 3's zeros and poles where asked, the integrator's unit gain at fi.
    const Components q = ComponentsFromFrequencies(Network::kType3, 10e3, 500, 800, 20e3, 60e3, 300);
    EXPECT_NEAR(1 / (2 * kPi * q.C1 * (q.R1 + q.R11)), 500, 1e-6);
    EXPECT_NEAR(1 / (2 * kPi * q.C1 * q.R1), 20e3, 1e-6);
    EXPECT_NEAR(1 / (2 * kPi * q.C2 * q.R2), 800, 1e-6);
    EXPECT_NEAR(1 / (2 * kPi * q.R2 * q.C2 * q.C3 / (q.C2 + q.C3)), 60e3, 1e-5);
    EXPECT_NEAR(1 / (2 * kPi * q.R11 * (q.C2 + q.C3)), 300, 1e-9);
}

TEST(SinglePhaseCircuitModels, PeakCurrentModulatorHasTheTextbookGains)
{
    // A buck's current loop: Fm = 1/(Se·Ts), kf = Ri·(1 − 2D)·Ts/(2L), the sampled loop's output
    // feedback kv = Ri·Ts·(mc·D′ − ½)/L (the textbook DC gain (R/Ri)/(1 + R·Ts·(mc·D′ − ½)/L)),
    // and the double pole at π·fs damped by ωn/Qp = π²·fs·(mc·D′ − ½), mc = 1 + Se/(Ri·m1).
    const double Vin = 12, Vo = 3.3, L = 30e-6, fs = 250e3, D = Vo / Vin, Ri = 0.25, Se = 40e3;
    const PeakCurrentModulator m = PeakCurrentOf(D, fs, Ri, Se, (Vin - Vo) / L, Vo / L, -1 / L, 1 / L, 1 / Vin, 1);
    EXPECT_NEAR(m.Fm, fs / Se, 1e-12 * fs / Se);
    EXPECT_NEAR(m.kf, Ri * (1 - 2 * D) / (2 * L * fs), 1e-12);
    const double mc = 1 + Se / (Ri * (Vin - Vo) / L);
    EXPECT_NEAR(m.kv, Ri * (mc * (1 - D) - 0.5) / (L * fs), 1e-12);
    EXPECT_NEAR(m.wn, kPi * fs, 1e-9);
    EXPECT_NEAR(m.wp, kPi * kPi * fs * (mc * (1 - D) - 0.5), 1e-6 * m.wp);
}

// The loop gain at a complex s, and how near a point is to a root of 1 + T there.
double Residual(Complex oneMinusT, Complex T) { return std::abs(oneMinusT) / (1 + std::abs(T)); }

TEST(SinglePhaseCircuitModels, ClosedLoopPolesAreTheRootsOfOnePlusT)
{
    const StageValues boost{Topology::kBoost, 311, 400, 0.2225, 6.43087, 500e-6, 1e-3, 47e-6, 0.01, 1, 1 / 80.0};
    const Stage st = AveragedStage(boost);
    const Components type3 = ComponentsFromFrequencies(Network::kType3, 10e3, 150, 150, 30e3, 30e3, 20);
    const Compensator k3 = NetworkOf(Network::kType3, type3);
    const Compensator k2 = NetworkOf(Network::kType2, ComponentsFromFrequencies(Network::kType2, 10e3, 2e3, 0, 40e3, 0, 3e3));
    const Sensor divider{2.5 / 400, 0}, hall{0.2, 1 / (2 * kPi * 200e3)};
    const auto check = [](const AnalogLoop& loop, const Compensator& k, const char* what) {
        for (const Complex& p : Eigenvalues(loop.ClosedLoop(k))) {
            const Complex T = k.At(p) * loop.WithoutCompensator(p);
            EXPECT_LT(Residual(1.0 + T, T), 1e-6) << what << " pole " << p;
        }
    };
    check(SingleLoop(st, kVo, divider, 1 / 1.8), k3, "voltage mode");
    check(SingleLoop(st, kIL, hall, 1 / 1.8), k2, "sensed current");
    const StageValues buck{Topology::kBuck, 12, 3.3, 0.275, 0.7576, 30e-6, 1e-9, 160e-6, 0.05, 1, 1 / 4.356};
    const Stage sb = AveragedStage(buck);
    check(PeakCurrentLoop(sb, divider, PeakCurrentOf(0.275, 250e3, 0.25, 40e3, 290e3, 110e3, -1 / 30e-6, 1 / 30e-6, 1 / 12.0, 1)),
          k2, "peak current mode");
    check(PfcVoltageLoop(0.5, 400, 300, 450e-6, 0.01, 300.0 / (400 * 400), divider, 1), k2, "PFC voltage loop");
    // Both loops of a double loop: the whole converter's poles are the roots of
    // (1 + Ti)·(1 + To), the inner loop's gain and the outer loop's through the closed inner loop.
    DoubleLoopParts parts{st, kIL, hall, {2.5 / 400, 1 / (2 * kPi * 20e3)}, 1 / 1.8, 1};
    const DoubleLoopOuter outer(parts, k2);
    const DoubleLoopInner inner(parts, k3);
    for (const Complex& p : Eigenvalues(outer.ClosedLoop(k3))) {
        const Complex Ti = k2.At(p) * inner.WithoutCompensator(p), To = k3.At(p) * outer.WithoutCompensator(p);
        EXPECT_LT(Residual((1.0 + Ti) * (1.0 + To), Ti + To + Ti * To), 1e-6) << "double loop pole " << p;
    }
}

TEST(SinglePhaseCircuitModels, SampledLoopIsTheSampledBuckWrittenApart)
{
    // The voltage-mode buck with its divider, sampled at the switching frequency, the duty cycle
    // moving the trailing edge, computed 1 µs after the sample (loaded in the same period) or
    // 3 µs after it (the next period's), and a PI in z.
    const StageValues v{Topology::kBuck, 12, 3.3, 0.275, 2.5 / 3.3, 30e-6, 1e-9, 160e-6, 0.05, 1, 1 / 4.356};
    const Stage st = AveragedStage(v);
    const double k = 2.5 / 3.3, Fm = 0.2, Te = 4e-6;
    const sampled::Biquad R(0, 0.8, -0.8 * 0.97, 0, 1, -1);
    CPlant plant;
    plant.m_Vin = v.Vin, plant.m_RL = v.RL, plant.m_L = v.L, plant.m_Rc = v.Rc, plant.m_C = v.C, plant.m_Vo = v.Vo;
    plant.m_Po = v.Vo * v.Vo * v.loadConductance;
    const sampled::Buck buck(plant);
    for (double tsync : {1e-6, 3e-6}) {
        DigitalTimingValues t{Te, 250e3, tsync, 0, 0.275, Fm};
        const DigitalLoop loop(st.A, st.b, {k * st.vo.c[0], k * st.vo.c[1]}, t);
        const DigitalLoop::Lifted l = loop.Open(R);
        const sampled::SampledBuck apart(buck, 250e3, sampled::DpwmDrive(0, tsync, 0.275, Te), k, Fm);
        for (double f : {100.0, 3e3, 20e3, 90e3}) ExpectClose(loop.LoopGain(l, f), apart.Loop(R, f), 1e-9, "PI loop", f);
        EXPECT_NEAR(SpectralRadius(loop.Closed(l)), apart.ClosedLoopRadius(R), 1e-9);
    }
    // Sampling four times a period, the loop gain is the one a run through time gives back (over
    // whole periods of the frequencies asked).
    const DigitalLoop fast(st.A, st.b, {k * st.vo.c[0], k * st.vo.c[1]}, {Te, 1e6, 0.5e-6, 0, 0.275, Fm});
    const sampled::DpwmLoopRun run(buck, k, Fm, R, Te, 4, 0, 0.5e-6, 0.275);
    const DigitalLoop::Lifted l = fast.Open(R);
    for (double f : {312.5, 5e3, 40e3}) ExpectClose(fast.LoopGain(l, f), run.LoopGain(f, 4000, 4000), 2e-3, "four samples", f);
}

} // namespace
