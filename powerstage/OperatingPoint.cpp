/*
 * Evaluates closed-form steady-state quantities for five DC-DC converter types from the ratios,
 * period and voltages stored in the record. Simple averages, duties and on-voltages come first;
 * ripple, peaks and RMS values are built from them, and the snubber figures build on the flyback
 * peak and clamp voltage. Harmonics take the same current limits, write the waveform as straight
 * pieces and pass them to SegmentsHarmonic. Nothing is cached or changed, so calls may come in
 * whatever order, but the fields a formula reads must be filled first.
 */
#include "powerstage/OperatingPoint.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

// One value per topology; 0 for a topology outside the five.
double ByTopology(int topology, double buck, double boost, double buckBoost, double flyback, double forward)
{
    // All five arguments are computed before the call, so a formula of a type that was not chosen
    // may be infinite or NaN; it is simply dropped here.
    switch (topology) {
    case OperatingPoint::kBuck: return buck;
    case OperatingPoint::kBoost: return boost;
    case OperatingPoint::kBuckBoost: return buckBoost;
    case OperatingPoint::kFlyback: return flyback;
    case OperatingPoint::kForward: return forward;
    default: return 0;
    }
}

bool Known(int topology)
{
    // Guards the functions that compute outside ByTopology, where an unknown id would otherwise
    // give a plausible number or 0/0 instead of 0.
    return topology == OperatingPoint::kBuck || topology == OperatingPoint::kBoost ||
           topology == OperatingPoint::kBuckBoost || topology == OperatingPoint::kFlyback ||
           topology == OperatingPoint::kForward;
}

// The three topologies whose output current flows through the diode (the capacitor sees pulses).
bool PulsedOutput(int topology)
{
    return topology == OperatingPoint::kBoost || topology == OperatingPoint::kBuckBoost ||
           topology == OperatingPoint::kFlyback;
}

// Slope of a straight piece from a to b over duration; 0 for a piece of no duration.
double Slope(double a, double b, double duration)
{
    return duration == 0 ? 0 : (b - a) / duration;
}

} // namespace

double SegmentsHarmonic(int k, double Ts, const WaveSegment* segments, int count)
{
    // k below 1 would make w zero or negative, and w is a divisor further down.
    if (k < 1 || Ts <= 0) return 0;
    const double w = 2 * std::numbers::pi * k / Ts;
    // ∫ i(t)·e^{jωt} dt over a straight piece has the antiderivative e^{jωt}·(i(t)/(jω) + slope/ω²).
    const std::complex<double> j(0, 1);
    std::complex<double> sum = 0;
    for (int s = 0; s < count; ++s) {
        const WaveSegment& g = segments[s];
        // An empty piece adds nothing; skipping it also keeps an infinite slope times zero
        // duration from turning the whole sum into NaN.
        if (g.t1 == g.t0) continue;
        const double i1 = g.i0 + g.slope * (g.t1 - g.t0);
        auto antiderivative = [&](double t, double i) {
            return std::exp(j * (w * t)) * (i / (j * w) + g.slope / (w * w));
        };
        sum += antiderivative(g.t1, i1) - antiderivative(g.t0, g.i0);
    }
    // The real part of the sum holds the cosine integral and the imaginary part the sine integral,
    // so the modulus drops the phase. A constant 1 A over the first half period gives 2/π, about
    // 0.637, for k = 1 and 0 for k = 2.
    return 2 / Ts * std::abs(sum);
}

// Vo²/P is the load resistance. With Vo = 40, P = 100, L = 10 µH and Ts = 10 µs it is 16 Ω, and K
// = 20/160 = 0.125.
double OperatingPoint::K(double P, double L) const
{
    return 2 * L / ((Vo * Vo / P) * Ts);
}

// Follows from volt-second balance: Duty times VoltageOn plus (1 - Duty) times VoltageOff is zero
// for each type. A buck from 50 V to 40 V gives 0.8. The result is not clamped to 0..1.
double OperatingPoint::Duty(double V) const
{
    return ByTopology(topology, Vo / V, 1 - V / Vo, Vo / (V + Vo), Vo / (n * V + Vo), Vo / (n * V));
}

double OperatingPoint::VoltageOn(double V) const
{
    return ByTopology(topology, V - Vo, V, V, V, n * V - Vo);
}

double OperatingPoint::VoltageOff(double V) const
{
    return ByTopology(topology, -Vo, V - Vo, -Vo, -Vo / n, -Vo);
}

// The power stage is taken as lossless, so P / V is the input current and P / Vo the load current.
// The flyback value is referred to the primary, hence n on the load term.
double OperatingPoint::InductorAvg(double V, double P) const
{
    return ByTopology(topology, P / Vo, P / V, P / Vo + P / V, n * P / Vo + P / V, P / Vo);
}

double OperatingPoint::SwitchAvg(double V, double P) const
{
    return ByTopology(topology, P / V, P / V - P / Vo, P / V, P / V, P / V);
}

// For the buck and forward this is the load current less the share delivered through the switch; a
// buck from 50 V to 40 V at 100 W gives 2.5 - 2 = 0.5 A.
double OperatingPoint::DiodeAvg(double V, double P) const
{
    return ByTopology(topology, P / Vo - P / V, P / Vo, P / Vo, P / Vo, P / Vo - SwitchAvg(V, P) / n);
}

// Both branches come to P / Vo, the load current, for the five types.
double OperatingPoint::OutputSideAvg(double V, double P) const
{
    return PulsedOutput(topology) ? DiodeAvg(V, P) : InductorAvg(V, P);
}

// The flyback and forward entries are 0 because SwitchPeakVoltage and SwitchNominalVoltage work
// those two out themselves.
double OperatingPoint::SwitchOffVoltage(double V) const
{
    return ByTopology(topology, V, Vo, V + Vo, 0, 0);
}

// Reverse voltages are negative by convention here; take the magnitude before comparing with a
// rating.
double OperatingPoint::DiodeReverseVoltage(double V) const
{
    return ByTopology(topology, -V, -Vo, -V - Vo, -n * V - Vo, -n * V);
}

// The flyback switch sees the input plus the clamp voltage at resistance Rs; the forward one sees
// the input plus the reset winding's reflection, which is 2·V when n31 is 1.
double OperatingPoint::SwitchPeakVoltage(double V, double P, double L) const
{
    if (topology == kFlyback) return V + ClampVoltage(V, P, L, Rs);
    if (topology == kForward) return (1 / n31 + 1) * V;
    return SwitchOffVoltage(V);
}

double OperatingPoint::SwitchNominalVoltage(double V) const
{
    if (topology == kFlyback) return Vo / nf + V;
    if (topology == kForward) return V;
    return SwitchOffVoltage(V);
}

// Peak-to-peak value: the on-voltage ramps the inductor for Duty·Ts. A buck from 50 V to 40 V with
// Ts = 10 µs and L = 100 µH gives 0.8 · 10 · 0.1 = 0.8 A.
double OperatingPoint::Ripple(double V, double L) const
{
    return Duty(V) * VoltageOn(V) * Ts / L;
}

// A negative result is not clamped; it means the load is too light for the continuous-mode
// waveform.
double OperatingPoint::InductorMin(double V, double P, double L) const
{
    return InductorAvg(V, P) - Ripple(V, L) / 2;
}

double OperatingPoint::InductorMax(double V, double P, double L) const
{
    return InductorAvg(V, P) + Ripple(V, L) / 2;
}

double OperatingPoint::SwitchVoltageRating(double Vmin, double Vmax, double P, double L) const
{
    if (!Known(topology)) return 0;
    // Both ends of the input range are tried because the flyback clamp voltage contains a P / V
    // term that grows as V falls, so the largest sum need not lie at Vmax.
    return std::max({SwitchPeakVoltage(Vmax, P, L), SwitchPeakVoltage(Vmin, P, L), SwitchNominalVoltage(Vmax)});
}

double OperatingPoint::Diode2ReverseVoltage(double V) const
{
    return Known(topology) ? -V * n / n31 : 0;
}

// With K = 0.125, V = 50 and Vo = 40 the buck gives sqrt(0.125 · 1600 / 500) = 0.632. A buck needs
// V above Vo and a boost V below Vo, or the radicand is negative.
double OperatingPoint::DutyDCM(double V, double P, double L) const
{
    const double k = K(P, L);
    // The forward converter is a buck fed with n·V: its duty uses K itself, as the buck's does.
    return ByTopology(topology, std::sqrt(k * Vo * Vo / ((V - Vo) * V)), std::sqrt(k * Vo * (Vo - V) / (V * V)),
                      std::sqrt(k) * Vo / V, std::sqrt(k) * Vo / V,
                      std::sqrt(k * Vo * Vo / ((n * V - Vo) * V * n)));
}

// Volt-second balance again, this time for the interval in which the current falls back to zero.
// The buck example gives 0.632 · 10 / 40 = 0.158; the two duties together stay below 1 only in
// true discontinuous conduction, which is not checked.
double OperatingPoint::Duty2DCM(double V, double P, double L) const
{
    const double d1 = DutyDCM(V, P, L);
    return ByTopology(topology, d1 * (V - Vo) / Vo, V * d1 / (Vo - V), V * d1 / Vo, d1 * V * n / Vo,
                      d1 * (n * V - Vo) / Vo);
}

// The current starts each period from zero, so the on-time ramp alone is the peak: 6.32 A in the
// same example.
double OperatingPoint::PeakDCM(double V, double P, double L) const
{
    return DutyDCM(V, P, L) * VoltageOn(V) * Ts / L;
}

double OperatingPoint::SwitchRms(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    const double ia = SwitchAvg(V, P);
    const double d = Duty(V);
    // Half the ripple, moved to the primary for the forward type because its Ripple belongs to the
    // output inductor.
    const double h = Ripple(V, L) * (topology == kForward ? n : 1) * 0.5;
    const double ion = ia / d;
    // RMS of a trapezoid lasting a fraction d of the period, with mean ion and half-height h. P
    // must be non-zero: at zero load h / ion is infinite and the product is NaN.
    return ia / std::sqrt(d) * std::sqrt(1 + (h / ion) * (h / ion) / 3);
}

double OperatingPoint::SwitchRmsDCM(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    const double i = PeakDCM(V, P, L) * std::sqrt(DutyDCM(V, P, L) / 3);
    return topology == kForward ? i * n : i;
}

double OperatingPoint::DiodeRms(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    const double id = DiodeAvg(V, P);
    const double d = Duty(V);
    // The flyback ripple is a primary current, so it is divided by n to reach the secondary where
    // the diode sits.
    const double h = Ripple(V, L) * 0.5 / (topology == kFlyback ? n : 1);
    const double ioff = id / (1 - d);
    return id / std::sqrt(1 - d) * std::sqrt(1 + (h / ioff) * (h / ioff) / 3);
}

double OperatingPoint::DiodeRmsDCM(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    const double i = PeakDCM(V, P, L) * std::sqrt(Duty2DCM(V, P, L) / 3);
    return topology == kFlyback ? i / n : i;
}

double OperatingPoint::CapacitorRms(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    // The triangle's RMS ΔI/sqrt(12), with the constant as the design always wrote it.
    if (!PulsedOutput(topology)) return Ripple(V, L) / 3.464102;
    const double d = Duty(V);
    const double io = OutputSideAvg(V, P);
    const double scale = topology == kFlyback ? 1 / n : 1;
    const double m = Ripple(V, L) * scale;
    const double x = InductorMax(V, P, L) * scale - io;
    // While the diode conducts, the capacitor current falls from x to x - m; for the rest of the
    // period it supplies io. A boost with d = 0.5, io = 2.5, m = 1 and x = 3 gives sqrt(3.17 +
    // 3.125), about 2.51 A.
    return std::sqrt((1 - d) / 3 * (3 * x * x - 3 * m * x + m * m) + io * io * d);
}

double OperatingPoint::CapacitorRmsDCM(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    const double io = OutputSideAvg(V, P);
    const double ip = PeakDCM(V, P, L) / (topology == kFlyback ? n : 1);
    const double d1 = DutyDCM(V, P, L);
    const double d2 = Duty2DCM(V, P, L);
    if (!PulsedOutput(topology)) {
        // Mean square of the triangle less io, over the whole period. With the buck figures above
        // this is 5 · (2.108 - 2.5) + 6.25 = 4.29, so about 2.07 A.
        const double r = (d1 + d2) * ip * (ip / 3 - io) + io * io;
        return r < 0 ? 0 : std::sqrt(r);
    }
    return std::sqrt(d2 * (ip * ip / 3 - ip * io) + io * io);
}

double OperatingPoint::FlybackPeak(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    // Half the ripple plus the average current; it equals InductorMax for the flyback when nf = n
    // and Vs = Vo.
    return Vs * V * Ts / ((nf * V + Vs) * 2 * L) + P * nf / Vs + P / V;
}

double OperatingPoint::ClampVoltage(double V, double P, double L, double R) const
{
    if (!Known(topology)) return 0;
    const double ipk = FlybackPeak(V, P, L);
    const double reflected = Vo / nf;
    const double r = 2 * R * ipk * ipk * (L / 100) * fsw + reflected * reflected;
    if (r < 0) return 0;
    // Positive root of vc · (vc - reflected) = R · ipk² · (L/100) · fsw / 2. With R = 1000, ipk =
    // 10, L = 10 µH, fsw = 100 kHz and 40 V reflected, r is 3600 and the clamp settles at 50 V.
    return (std::sqrt(r) + reflected) / 2;
}

double OperatingPoint::SnubberResistorPower(double V, double P, double L, double R) const
{
    if (!Known(topology)) return 0;
    const double vc = ClampVoltage(V, P, L, R);
    return vc * vc / R;
}

double OperatingPoint::SnubberDiodeAvg(double V, double P, double L) const
{
    return Known(topology) ? ClampVoltage(V, P, L, Rs) / Rs : 0;
}

double OperatingPoint::ResetTime(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    const double e = ClampVoltage(V, P, L, Rsel) - Vo / n;
    // Time for the leakage current to fall to zero against the excess of clamp over reflected
    // voltage: 10 A · 0.1 µH / 10 V = 0.1 µs. The clamp here uses Rsel, not Rs.
    return e == 0 ? 0 : FlybackPeak(V, P, L) * (L / 100) / e;
}

double OperatingPoint::SnubberDiodeRms(double V, double P, double L) const
{
    return Known(topology) ? std::sqrt(ResetTime(V, P, L) / (3 * Ts)) * InductorMax(V, P, L) : 0;
}

double OperatingPoint::SnubberDiodeRmsDCM(double V, double P, double L) const
{
    return Known(topology) ? std::sqrt(ResetTime(V, P, L) / (3 * Ts)) * PeakDCM(V, P, L) : 0;
}

double OperatingPoint::SnubberRms(double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    // The steady current of the resistors at the worst point the snubber was designed for.
    const double ru = SnubRunit / SnubRpar;
    // Taken at the stored design point, so t stays the same whatever V, P and L the caller passes.
    const double vw = ClampVoltage(VinMin, PoMax, LUser, ru);
    const double t = vw / ru;
    const double f = InductorMax(V, P, L);
    const double g = PeakDCM(V, P, L);
    const double e = ClampVoltage(V, P, L, Rsel) - Vo / n;
    const double tr = e == 0 ? 0 : FlybackPeak(V, P, L) * (L / 100) / e;
    const double r = (f - t - 2 * g / 3) * tr * f / Ts + t * t;
    return r < 0 ? 0 : std::sqrt(r);
}

// The reset current peaks at d·V·Ts/(r3·Lm) and lasts r3·d of the period, so r3 cancels in the
// average.
double OperatingPoint::Diode3Avg(double V) const
{
    if (!Known(topology)) return 0;
    const double d = Duty(V);
    return V * 0.5 * d * d * Ts / Lm;
}

namespace {

double ResetDiodeRms(double d, double V, double Ts, double r3, double Lm)
{
    return std::sqrt(d * r3 / 3) * d * V * Ts / (r3 * Lm);
}

} // namespace

double OperatingPoint::Diode3Rms(double V) const
{
    return Known(topology) ? ResetDiodeRms(Duty(V), V, Ts, r3, Lm) : 0;
}

double OperatingPoint::Diode3RmsDCM(double V, double P, double L) const
{
    return Known(topology) ? ResetDiodeRms(DutyDCM(V, P, L), V, Ts, r3, Lm) : 0;
}

double OperatingPoint::Diode2Avg(double V, double P) const
{
    // n21 starts at 0 and must be set first, or the division gives infinity.
    return Known(topology) ? SwitchAvg(V, P) / n21 : 0;
}

double OperatingPoint::Diode2Rms(double V, double P, double L) const
{
    return Known(topology) ? SwitchRms(V, P, L) / n : 0;
}

double OperatingPoint::Diode2RmsDCM(double V, double P, double L) const
{
    return Known(topology) ? PeakDCM(V, P, L) * std::sqrt(DutyDCM(V, P, L) / 3) : 0;
}

// The harmonics: each waveform written as its straight pieces.

double OperatingPoint::InductorHarmonic(int k, double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    const double d = Duty(V);
    const double lo = InductorMin(V, P, L), hi = InductorMax(V, P, L);
    // The second piece ends at the value the first began with, so the waveform closes on itself.
    // This is the continuous-mode shape whatever mode holds.
    const WaveSegment pieces[] = {{0, d * Ts, lo, Slope(lo, hi, d * Ts)},
                                  {d * Ts, Ts, hi, Slope(hi, lo, (1 - d) * Ts)}};
    return SegmentsHarmonic(k, Ts, pieces, 2);
}

namespace {

// The rising ramp of the switch current, scaled: in CCM from Imin to Imax over D·Ts; in DCM from
// 0 with the on-voltage's slope over D1·Ts.
double RampHarmonic(const OperatingPoint& p, int mode, int k, double V, double P, double L, double scale)
{
    // The mode comes as an argument instead of being read from p, which lets SecondaryRampHarmonic
    // ask for the continuous shape regardless.
    if (mode == 0) {
        const double d = p.Duty(V);
        const double lo = p.InductorMin(V, P, L), hi = p.InductorMax(V, P, L);
        const WaveSegment piece{0, d * p.Ts, scale * lo, scale * Slope(lo, hi, d * p.Ts)};
        return SegmentsHarmonic(k, p.Ts, &piece, 1);
    }
    if (mode == 1) {
        const WaveSegment piece{0, p.DutyDCM(V, P, L) * p.Ts, 0, scale * p.VoltageOn(V) / L};
        return SegmentsHarmonic(k, p.Ts, &piece, 1);
    }
    return 0;
}

} // namespace

double OperatingPoint::SwitchHarmonic(int k, double V, double P, double L) const
{
    return Known(topology) ? RampHarmonic(*this, mode, k, V, P, L, 1) : 0;
}

double OperatingPoint::SecondaryHarmonic(int k, double V, double P, double L) const
{
    if (!Known(topology)) return 0;
    // Turns ratio N1/N2 raises or lowers the primary-referred current to the secondary; both
    // counts must be filled, since their default of 0 gives NaN.
    const double turns = N1 / N2;
    if (mode == 0) {
        const double d = Duty(V);
        const double lo = InductorMin(V, P, L), hi = InductorMax(V, P, L);
        const WaveSegment piece{d * Ts, Ts, turns * hi, turns * Slope(hi, lo, (1 - d) * Ts)};
        return SegmentsHarmonic(k, Ts, &piece, 1);
    }
    if (mode == 1) {
        const double d1 = DutyDCM(V, P, L), d2 = Duty2DCM(V, P, L);
        const double peak = turns * PeakDCM(V, P, L);
        // Starts when the switch opens and reaches zero after d2·Ts, leaving the remaining part of
        // the period without a piece, which counts as zero current.
        const WaveSegment piece{d1 * Ts, (d1 + d2) * Ts, peak, Slope(peak, 0, d2 * Ts)};
        return SegmentsHarmonic(k, Ts, &piece, 1);
    }
    return 0;
}

double OperatingPoint::PrimaryHarmonic(int k, double V, double P, double L) const
{
    return Known(topology) ? RampHarmonic(*this, mode, k, V, P, L, TrN2 / TrN1) : 0;
}

double OperatingPoint::SecondaryRampHarmonic(int k, double V, double P, double L) const
{
    return Known(topology) ? RampHarmonic(*this, 0, k, V, P, L, 1) : 0;
}
