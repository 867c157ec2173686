#include "powerstage/OperatingPoint.h"
#include "tests/powerstage/NumericFourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using dv::testing::NumericHarmonic;
using Topology = OperatingPoint::Topology;

OperatingPoint Point(int topology, double Vo, double Ts, double n = 1)
{
    OperatingPoint p;
    p.topology = topology;
    p.Vo = p.Vs = Vo;
    p.Ts = Ts;
    p.fsw = 1 / Ts;
    p.n = p.nf = p.n21 = n;
    return p;
}

TEST(OperatingPoint, BuckWorkedByHand)
{
    const OperatingPoint p = Point(Topology::kBuck, 12, 4e-6);
    const double V = 48, P = 60, L = 10e-6;
    EXPECT_DOUBLE_EQ(p.Duty(V), 0.25);
    EXPECT_DOUBLE_EQ(p.Ripple(V, L), 3.6);
    EXPECT_DOUBLE_EQ(p.InductorAvg(V, P), 5);
    EXPECT_DOUBLE_EQ(p.InductorMin(V, P, L), 3.2);
    EXPECT_DOUBLE_EQ(p.InductorMax(V, P, L), 6.8);
    EXPECT_DOUBLE_EQ(p.SwitchAvg(V, P), 1.25);
    EXPECT_DOUBLE_EQ(p.DiodeAvg(V, P), 3.75);
    EXPECT_DOUBLE_EQ(p.SwitchOffVoltage(V), 48);
    EXPECT_DOUBLE_EQ(p.DiodeReverseVoltage(V), -48);
    EXPECT_DOUBLE_EQ(p.SwitchVoltageRating(36, V, P, L), 48);
}

TEST(OperatingPoint, DutyEdgeCases)
{
    const OperatingPoint boost = Point(Topology::kBoost, 24, 5e-6);
    EXPECT_EQ(boost.Duty(24), 0.0);
    EXPECT_EQ(boost.DutyDCM(24, 10, 20e-6), 0.0);
    const OperatingPoint flyback = Point(Topology::kFlyback, 12, 5e-6, 0.5);
    EXPECT_DOUBLE_EQ(flyback.Duty(50), 12.0 / 37);
}

// Every topology's duties in both modes meet the volt-second balance of the inductor, and in DCM
// the output side's current averages to the load's.
TEST(OperatingPoint, BalancesHoldForEveryTopology)
{
    struct Case {
        int topology;
        double V, Vo, n;
    } cases[] = {{Topology::kBuck, 48, 12, 1},      {Topology::kBoost, 12, 30, 1},
                 {Topology::kBuckBoost, 20, 15, 1}, {Topology::kFlyback, 48, 12, 0.4},
                 {Topology::kForward, 48, 12, 0.5}};
    const double P = 5, L = 20e-6, Ts = 5e-6;
    for (const Case& c : cases) {
        const OperatingPoint p = Point(c.topology, c.Vo, Ts, c.n);
        const std::string name = std::to_string(c.topology);
        const double d = p.Duty(c.V);
        EXPECT_NEAR(d * p.VoltageOn(c.V) + (1 - d) * p.VoltageOff(c.V), 0, 1e-12) << name;
        const double d1 = p.DutyDCM(c.V, P, L), d2 = p.Duty2DCM(c.V, P, L);
        EXPECT_NEAR(d1 * p.VoltageOn(c.V) + d2 * p.VoltageOff(c.V), 0, 1e-12) << name;
        ASSERT_LT(d1 + d2, 1) << name; // the case is discontinuous
        const double peak = p.PeakDCM(c.V, P, L);
        // The current the output takes: the whole triangle for buck and forward, its falling
        // part otherwise (the flyback's on the secondary side).
        double out = 0;
        if (c.topology == Topology::kBuck || c.topology == Topology::kForward) out = peak * (d1 + d2) / 2;
        else if (c.topology == Topology::kFlyback) out = peak / c.n * d2 / 2;
        else out = peak * d2 / 2;
        EXPECT_NEAR(out, P / c.Vo, 1e-12) << name;
        // The input gives the load's power: switch-side average current times V.
        const double in = c.topology == Topology::kBoost ? peak * (d1 + d2) / 2
                          : c.topology == Topology::kForward ? peak * c.n * d1 / 2
                                                             : peak * d1 / 2;
        EXPECT_NEAR(in * c.V, P, 1e-9) << name;
        // RMS of the triangles: the switch's rise over d1 (the forward's reflected by n), the
        // diode's fall over d2 (the flyback's on the secondary side), and the capacitor's share:
        // the output current's mean square less the load's.
        const double sw = c.topology == Topology::kForward ? peak * c.n : peak;
        EXPECT_NEAR(p.SwitchRmsDCM(c.V, P, L), sw * std::sqrt(d1 / 3), 1e-12) << name;
        const double dp = c.topology == Topology::kFlyback ? peak / c.n : peak;
        EXPECT_NEAR(p.DiodeRmsDCM(c.V, P, L), dp * std::sqrt(d2 / 3), 1e-12) << name;
        const bool wholeTriangle = c.topology == Topology::kBuck || c.topology == Topology::kForward;
        const double outSquare = wholeTriangle ? (d1 + d2) * peak * peak / 3 : d2 * dp * dp / 3;
        const double io = P / c.Vo;
        EXPECT_NEAR(p.CapacitorRmsDCM(c.V, P, L), std::sqrt(outSquare - io * io), 1e-12) << name;
    }
}

// A forward converter is a buck fed with n·V: with n 0.5 at 48 V, 12 V out, 5 W, 20 µH and 5 µs
// its DCM duty is the buck's at 24 V, 0.373.
TEST(OperatingPoint, ForwardDutyIsTheBucksAtReflectedVoltage)
{
    const OperatingPoint forward = Point(Topology::kForward, 12, 5e-6, 0.5);
    const OperatingPoint buck = Point(Topology::kBuck, 12, 5e-6);
    EXPECT_DOUBLE_EQ(forward.DutyDCM(48, 5, 20e-6), buck.DutyDCM(24, 5, 20e-6));
    EXPECT_NEAR(forward.DutyDCM(48, 5, 20e-6), 0.373, 0.0005);
}

TEST(OperatingPoint, RmsCurrentsOfTheirWaveforms)
{
    // Switch and diode share the trapezoid from Imin to Imax: mean squares D·(a² + ab + b²)/3
    // and (1 − D)·(…); the CCM capacitor of a boost carries the diode's trapezoid less Io.
    struct Case {
        int topology;
        double V, Vo;
    } cases[] = {{Topology::kBuck, 48, 12}, {Topology::kBoost, 12, 30}, {Topology::kBuckBoost, 20, 15}};
    const double P = 60, L = 40e-6, Ts = 5e-6;
    for (const Case& c : cases) {
        const OperatingPoint p = Point(c.topology, c.Vo, Ts);
        const double d = p.Duty(c.V), lo = p.InductorMin(c.V, P, L), hi = p.InductorMax(c.V, P, L);
        ASSERT_GT(lo, 0);
        const double sq = (lo * lo + lo * hi + hi * hi) / 3;
        EXPECT_NEAR(p.SwitchRms(c.V, P, L), std::sqrt(d * sq), 1e-12) << c.topology;
        EXPECT_NEAR(p.DiodeRms(c.V, P, L), std::sqrt((1 - d) * sq), 1e-12) << c.topology;
        if (c.topology == Topology::kBuck) {
            EXPECT_NEAR(p.CapacitorRms(c.V, P, L), (hi - lo) / std::sqrt(12.0), 1e-6);
        } else {
            const double io = P / c.Vo;
            // Off: hi − io falling to lo − io over (1 − D); on: −io over D.
            const double off = ((hi - io) * (hi - io) + (hi - io) * (lo - io) + (lo - io) * (lo - io)) / 3;
            EXPECT_NEAR(p.CapacitorRms(c.V, P, L), std::sqrt((1 - d) * off + d * io * io), 1e-12) << c.topology;
        }
    }
}

// Harmonic amplitudes against numeric integration of each waveform; the inductor's triangle
// also against its Fourier series ΔI·|sin πkD|/(π²k²D(1−D)).
TEST(OperatingPoint, HarmonicsOfEveryWaveform)
{
    const double Ts = 5e-6, L = 30e-6;
    OperatingPoint flyback = Point(Topology::kFlyback, 12, Ts, 0.4);
    flyback.N1 = 20, flyback.N2 = 8;
    OperatingPoint forward = Point(Topology::kForward, 12, Ts, 0.5);
    forward.TrN1 = 18, forward.TrN2 = 12;
    const OperatingPoint buck = Point(Topology::kBuck, 12, Ts);

    for (int k : {1, 2, 3, 7, 25}) {
        // Inductor of the buck, CCM.
        {
            const double V = 48, P = 60, d = buck.Duty(V), lo = buck.InductorMin(V, P, L), hi = buck.InductorMax(V, P, L);
            const double pk = std::numbers::pi * k;
            const double series = (hi - lo) * std::fabs(std::sin(pk * d)) / (pk * pk * d * (1 - d));
            EXPECT_NEAR(buck.InductorHarmonic(k, V, P, L), series, 1e-12 * (hi - lo)) << k;
            const double sw = NumericHarmonic(k, Ts, {0, d * Ts, Ts}, [&](double t) {
                return t < d * Ts ? lo + (hi - lo) * t / (d * Ts) : 0;
            });
            EXPECT_NEAR(buck.SwitchHarmonic(k, V, P, L), sw, 1e-9) << k;
            EXPECT_NEAR(buck.SecondaryRampHarmonic(k, V, P, L), sw, 1e-9) << k;
        }
        // Flyback secondary, CCM and DCM.
        for (int mode : {0, 1}) {
            flyback.mode = mode;
            const double V = 48, P = mode ? 5 : 60, turns = 20.0 / 8;
            const double d = flyback.Duty(V), lo = flyback.InductorMin(V, P, L), hi = flyback.InductorMax(V, P, L);
            const double d1 = flyback.DutyDCM(V, P, L), d2 = flyback.Duty2DCM(V, P, L);
            const double peak = flyback.PeakDCM(V, P, L);
            const double want = mode == 0
                ? NumericHarmonic(k, Ts, {0, d * Ts, Ts}, [&](double t) {
                      return t < d * Ts ? 0 : turns * (hi + (lo - hi) * (t - d * Ts) / ((1 - d) * Ts));
                  })
                : NumericHarmonic(k, Ts, {0, d1 * Ts, (d1 + d2) * Ts, Ts}, [&](double t) {
                      return t < d1 * Ts || t >= (d1 + d2) * Ts ? 0 : turns * peak * (1 - (t - d1 * Ts) / (d2 * Ts));
                  });
            EXPECT_NEAR(flyback.SecondaryHarmonic(k, V, P, L), want, 1e-9) << k << " mode " << mode;
            const double sw = mode == 0
                ? NumericHarmonic(k, Ts, {0, d * Ts, Ts}, [&](double t) { return t < d * Ts ? lo + (hi - lo) * t / (d * Ts) : 0; })
                : NumericHarmonic(k, Ts, {0, d1 * Ts, Ts}, [&](double t) { return t < d1 * Ts ? V / L * t : 0; });
            EXPECT_NEAR(flyback.SwitchHarmonic(k, V, P, L), sw, 1e-9) << k << " mode " << mode;
        }
        // Forward primary, DCM: the ramp scaled by the transformer's turns.
        {
            forward.mode = 1;
            const double V = 48, P = 5, d1 = forward.DutyDCM(V, P, L), slope = (0.5 * V - 12) / L;
            const double want = NumericHarmonic(k, Ts, {0, d1 * Ts, Ts}, [&](double t) {
                return t < d1 * Ts ? 12.0 / 18 * slope * t : 0;
            });
            EXPECT_NEAR(forward.PrimaryHarmonic(k, V, P, L), want, 1e-9) << k;
        }
    }
}

// All harmonics at once (by rotating the phase from one harmonic to the next) give each one's
// amplitude, up to the limit and past it.
TEST(OperatingPoint, HarmonicsAtOnceMatchEachAlone)
{
    const double Ts = 5e-6;
    const WaveSegment triangle[] = {{0, 2e-6, 1, 1e6}, {2e-6, 5e-6, 3, -2e6 / 3}};
    const WaveSegment pulse[] = {{1.3e-6, 3.1e-6, 4, -2e6}};
    struct Case {
        const WaveSegment* pieces;
        int count;
    } cases[] = {{triangle, 2}, {pulse, 1}};
    for (const Case& c : cases) {
        for (int kmax : {25, kMaxHarmonics + 6}) {
            double all[kMaxHarmonics + 6];
            SegmentsHarmonics(Ts, c.pieces, c.count, kmax, all);
            for (int k = 1; k <= kmax; ++k) {
                const double one = SegmentsHarmonic(k, Ts, c.pieces, c.count);
                EXPECT_NEAR(all[k - 1], one, 1e-12 * (1 + one)) << k;
            }
        }
    }
}

// The harmonics carry the waveform's whole AC power: DC² + Σ A_k²/2 is the switch's mean square.
TEST(OperatingPoint, SwitchHarmonicsAddUpToItsRms)
{
    const OperatingPoint p = Point(Topology::kBoost, 30, 5e-6);
    const double V = 12, P = 60, L = 40e-6;
    const double dc = p.SwitchAvg(V, P);
    double sum = dc * dc;
    for (int k = 1; k <= 20000; ++k) {
        const double a = p.SwitchHarmonic(k, V, P, L);
        sum += a * a / 2;
    }
    const double rms = p.SwitchRms(V, P, L);
    EXPECT_NEAR(sum / (rms * rms), 1, 1e-4);
}

TEST(OperatingPoint, ZeroWaveformsAndUnknownModes)
{
    // A buck at its output voltage with no load carries no current at all.
    const OperatingPoint buck = Point(Topology::kBuck, 12, 5e-6);
    for (int k : {1, 2, 5, 25}) {
        EXPECT_EQ(buck.InductorHarmonic(k, 12, 0, 10e-6), 0.0);
        EXPECT_EQ(buck.SwitchHarmonic(k, 12, 0, 10e-6), 0.0);
    }
    // Modes other than 0 and 1 have no waveform.
    OperatingPoint flyback = Point(Topology::kFlyback, 12, 5e-6, 0.4);
    flyback.N1 = 20, flyback.N2 = 8, flyback.TrN1 = 1, flyback.TrN2 = 1;
    flyback.mode = 2;
    EXPECT_EQ(flyback.SwitchHarmonic(1, 48, 60, 30e-6), 0.0);
    EXPECT_EQ(flyback.SecondaryHarmonic(1, 48, 60, 30e-6), 0.0);
    EXPECT_EQ(flyback.PrimaryHarmonic(1, 48, 60, 30e-6), 0.0);
    EXPECT_GT(flyback.SecondaryRampHarmonic(1, 48, 60, 30e-6), 0.0);
    EXPECT_GT(flyback.InductorHarmonic(1, 48, 60, 30e-6), 0.0);
}

TEST(OperatingPoint, UnknownTopologyGivesZero)
{
    OperatingPoint p = Point(7, 12, 5e-6, 0.5);
    p.N1 = p.N2 = p.TrN1 = p.TrN2 = 1, p.Rs = p.Rsel = 100, p.Lm = 1e-3, p.r3 = 1;
    p.SnubRunit = 100, p.SnubRpar = 1, p.VinMin = 40, p.PoMax = 50, p.LUser = 1e-4;
    const double V = 48, P = 30, L = 1e-4;
    const std::function<double()> all[] = {
        [&] { return p.Duty(V); }, [&] { return p.VoltageOn(V); }, [&] { return p.VoltageOff(V); },
        [&] { return p.InductorAvg(V, P); }, [&] { return p.SwitchAvg(V, P); }, [&] { return p.DiodeAvg(V, P); },
        [&] { return p.OutputSideAvg(V, P); }, [&] { return p.SwitchOffVoltage(V); },
        [&] { return p.DiodeReverseVoltage(V); }, [&] { return p.SwitchPeakVoltage(V, P, L); },
        [&] { return p.SwitchNominalVoltage(V); }, [&] { return p.Ripple(V, L); },
        [&] { return p.InductorMin(V, P, L); }, [&] { return p.InductorMax(V, P, L); },
        [&] { return p.SwitchVoltageRating(36, V, P, L); }, [&] { return p.Diode2ReverseVoltage(V); },
        [&] { return p.DutyDCM(V, P, L); }, [&] { return p.Duty2DCM(V, P, L); }, [&] { return p.PeakDCM(V, P, L); },
        [&] { return p.SwitchRms(V, P, L); }, [&] { return p.SwitchRmsDCM(V, P, L); },
        [&] { return p.DiodeRms(V, P, L); }, [&] { return p.DiodeRmsDCM(V, P, L); },
        [&] { return p.CapacitorRms(V, P, L); }, [&] { return p.CapacitorRmsDCM(V, P, L); },
        [&] { return p.FlybackPeak(V, P, L); }, [&] { return p.ClampVoltage(V, P, L, 100); },
        [&] { return p.SnubberResistorPower(V, P, L, 100); }, [&] { return p.SnubberDiodeAvg(V, P, L); },
        [&] { return p.ResetTime(V, P, L); }, [&] { return p.SnubberDiodeRms(V, P, L); },
        [&] { return p.SnubberDiodeRmsDCM(V, P, L); }, [&] { return p.SnubberRms(V, P, L); },
        [&] { return p.Diode3Avg(V); }, [&] { return p.Diode3Rms(V); }, [&] { return p.Diode3RmsDCM(V, P, L); },
        [&] { return p.Diode2Avg(V, P); }, [&] { return p.Diode2Rms(V, P, L); },
        [&] { return p.Diode2RmsDCM(V, P, L); }, [&] { return p.InductorHarmonic(1, V, P, L); },
        [&] { return p.SwitchHarmonic(1, V, P, L); }, [&] { return p.SecondaryHarmonic(1, V, P, L); },
        [&] { return p.PrimaryHarmonic(1, V, P, L); }, [&] { return p.SecondaryRampHarmonic(1, V, P, L); },
    };
    int index = 0;
    for (const auto& f : all) EXPECT_EQ(f(), 0.0) << "function " << index++;
}

// The flyback of 36–72 V to 12 V, 40–50 W, at 200 kHz with n = 0.305556 and 215.253 µH.
TEST(OperatingPoint, FlybackClampVoltage)
{
    OperatingPoint p = Point(Topology::kFlyback, 12, 5e-6, ((12.0 / 36) / 3 + (12.0 / 72) * 3) / 2);
    const double L = 5e-6 * std::pow(12.0 * 72 / (p.n * 72 + 12), 2) / 15;
    EXPECT_NEAR(L, 215.253e-6, 0.5e-9);
    // The limit resistance brings Vin + Vc to the clamp voltage at (72 V, 50 W).
    EXPECT_NEAR(72 + p.ClampVoltage(72, 50, L, 4791.29), 166.909, 0.0015);
    // Two 8.2 kΩ in parallel at (36 V, 50 W).
    EXPECT_NEAR(p.ClampVoltage(36, 50, L, 4100), 107.424, 0.5e-3);
    EXPECT_NEAR(p.SnubberResistorPower(36, 50, L, 4100), 2.8146, 0.5e-4);
    // The clamp voltage balances the resistor's power against the leakage energy the clamp takes:
    // Vc²/R = ½·(L/100)·Ipk²·fsw·Vc/(Vc − Vo/n).
    for (double R : {500.0, 4100.0, 20000.0}) {
        for (double V : {36.0, 72.0}) {
            const double vc = p.ClampVoltage(V, 50, L, R), ipk = p.FlybackPeak(V, 50, L);
            EXPECT_NEAR(vc * vc / R, 0.5 * (L / 100) * ipk * ipk * 200e3 * vc / (vc - 12 / p.n), 1e-9) << R << " " << V;
        }
    }
    // With no resistance the clamp sits at the reflected output voltage: no reset time.
    p.Rsel = 0;
    EXPECT_EQ(p.ClampVoltage(48, 50, L, 0), 12 / p.n);
    EXPECT_EQ(p.ResetTime(48, 50, L), 0.0);
}

} // namespace
