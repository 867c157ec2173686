// The loss terms of the inductor and the forward transformer: windings with the skin and proximity
// effects of their harmonics, cores with the improved Steinmetz equation over one period.
#include "powerstage/Losses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kHarmonics = 25;
constexpr int kPoints = 100; // waveform points over one period, 99 steps

// Core loss of one period of winding voltage v[0..99] sampled every Ts/99, with `differences`
// flux steps summed (the inductor sums 96, the transformer all 97). The flux is integrated from
// the voltage as in the design's method; its peak-to-peak swing and the steps feed the improved
// Steinmetz equation.
double SteinmetzLoss(const double* v, int differences, double Ts, double Ae, double N, const LossCore& core,
                     const LossMaterial& material, double fsw)
{
    const double step = Ts / (kPoints - 1);
    const double f = step / (Ae * N);
    double B[kPoints - 2];
    B[0] = (2 * v[2] - v[1]) * f;
    for (int j = 1; j < kPoints - 2; ++j)
        B[j] = B[j - 1] + (2 * v[j + 2] - v[j + 1]) * f;
    const auto [lo, hi] = std::minmax_element(B, B + kPoints - 2);
    const double swing = *hi - *lo;
    const double alpha = material.alfa, beta = material.beta;
    // The material's coefficient is for the frequency in kHz: in Hz it carries 1000^-alpha.
    const double kc = material.Kc * std::pow(1000.0, -alpha);
    const double ki = kc / (std::pow(std::numbers::pi, alpha - 1) * (1.7061 / (alpha + 1.354) + 0.2761) *
                            std::pow(2.0, beta + 1));
    // The voltage is piecewise constant, so the steps repeat: each distinct one is raised once.
    double sum = 0, last = -1, lastPow = 0;
    for (int j = 0; j < differences; ++j) {
        const double step = std::fabs(B[j + 1] - B[j]);
        if (step != last) last = step, lastPow = std::pow(step, alpha);
        sum += lastPow;
    }
    return core.Ve * ki * std::pow(swing, beta - alpha) * fsw * std::pow(step, 1 - alpha) * sum;
}

// Skin depth of harmonic k.
double SkinDepth(int k, double rho, double fsw, double mu0)
{
    return std::sqrt(rho / (k * std::numbers::pi * fsw * mu0));
}

// Harmonics 1..25 of one of the point's winding currents.
void Harmonics(const OperatingPoint& op, int (OperatingPoint::*wave)(double, double, double, WaveSegment*) const,
               double V, double P, double L, double* amplitudes)
{
    WaveSegment pieces[kMaxWaveSegments];
    SegmentsHarmonics(op.Ts, pieces, (op.*wave)(V, P, L, pieces), kHarmonics, amplitudes);
}

// Loss of one winding of resistance R: its current's DC part, and each of its first 25 harmonics
// with the AC-resistance factor of the winding at that harmonic's skin depth.
double WindingLoss(const LossDesignInputs& des, const LossWinding& w, double lw, double R, double dc,
                   int (OperatingPoint::*wave)(double, double, double, WaveSegment*) const, double V, double P,
                   double L)
{
    double A[kHarmonics];
    Harmonics(des.point, wave, V, P, L, A);
    double ac = 0;
    for (int k = 1; k <= kHarmonics; ++k) {
        const double delta = SkinDepth(k, des.rho, des.fsw, des.mu0);
        ac += CLosses::DowellFactor(w.d / delta, w.N, lw, w.D_ext) * A[k - 1] * A[k - 1];
    }
    return R * (dc * dc + 0.5 * ac);
}

} // namespace

double CLosses::DowellFactor(double delta, double N, double lw, double Dext)
{
    // Far below the skin depth the field does not crowd the current: the factor tends to 1 and the
    // closed form cancels to rounding noise.
    if (delta < 1e-4) return 1;
    // A wire wider than the window still lies one turn per layer.
    const double perLayer = std::max(1.0, std::floor(lw / Dext));
    const double b = N / perLayer;
    const double c = std::floor(b);
    const double d = delta;
    // sinh, cosh of Δ and 2Δ from one exponential; sin, cos of 2Δ from those of Δ.
    const double e = std::exp(d), ei = 1 / e;
    const double sh = (e - ei) / 2, ch = (e + ei) / 2;
    const double sh2 = 2 * sh * ch, ch2 = ch * ch + sh * sh;
    const double sn = std::sin(d), cs = std::cos(d);
    const double sn2 = 2 * sn * cs, cs2 = cs * cs - sn * sn;
    const double skin = d * (sh2 + sn2) / (ch2 - cs2);
    const double proximity = 2 * d * (sh - sn) / (ch + cs);
    const double partial = 0.5 * d * (b - c) * (sh + sn) / (ch - cs);
    return (c * (skin + ((c * c - 1) / 3 + b * (b - c)) * proximity) + partial) / b;
}

double CLosses::InductorHarmonic(const LossInputs& in, int k, double V, double P) const
{
    return in.design.point.InductorHarmonic(k, V, P, m_PlantL);
}

double CLosses::WindingVoltage(const LossInputs& in, double V, double P, double t) const
{
    const OperatingPoint& op = in.design.point;
    const double Ts = m_PlantTs;
    if (!m_DCM) return t < op.Duty(V) * Ts ? op.VoltageOn(V) : op.VoltageOff(V);
    const double L = in.design.Lreal;
    const double d1 = op.DutyDCM(V, P, L), d2 = op.Duty2DCM(V, P, L);
    if (t < d1 * Ts) return op.VoltageOn(V);
    if (t < (d1 + d2) * Ts) return op.VoltageOff(V);
    return 0;
}

void CLosses::InductorLosses(const LossInputs& in, double V, double P)
{
    const LossDesignInputs& des = in.design;
    if (m_Topology == OperatingPoint::kFlyback)
        m_PLcopper = FlybackWindingLoss(in, V, P);
    else
        m_PLcopper = WindingLoss(des, des.inductor, des.core.lw, des.RL, des.point.InductorAvg(V, P),
                                 &OperatingPoint::InductorWave, V, P, m_PlantL);
    double v[kPoints];
    for (int i = 0; i < kPoints; ++i)
        v[i] = WindingVoltage(in, V, P, i * m_PlantTs / (kPoints - 1));
    m_PLcore = SteinmetzLoss(v, kPoints - 4, m_PlantTs, des.core.Ae, des.inductor.N, des.core, des.material,
                             des.fsw);
}

double CLosses::FlybackWindingLoss(const LossInputs& in, double V, double P) const
{
    const LossDesignInputs& des = in.design;
    const OperatingPoint& op = des.point;
    const double L2 = des.Lreal;
    const double lw = des.core.lw;
    return WindingLoss(des, des.primary, lw, des.R1, op.SwitchAvg(V, P), &OperatingPoint::SwitchWave, V, P, L2) +
           WindingLoss(des, des.secondary, lw, des.R2, op.DiodeAvg(V, P), &OperatingPoint::SecondaryWave, V, P, L2);
}

double CLosses::ForwardWindingLoss(const LossInputs& in, double V, double P) const
{
    const LossDesignInputs& des = in.design;
    const OperatingPoint& op = des.point;
    const LossCore& core = des.trCore;
    auto resistance = [&](const LossWinding& w) {
        return des.rho * w.N * core.lm / (std::numbers::pi * (w.d / 2) * (w.d / 2) * w.strands);
    };
    const LossWinding& w1 = des.fwPrimary;
    const LossWinding& w2 = des.fwSecondary;
    return WindingLoss(des, w1, core.lw, resistance(w1), op.SwitchAvg(V, P), &OperatingPoint::PrimaryWave, V, P,
                       des.L) +
           WindingLoss(des, w2, core.lw, resistance(w2), op.Diode2Avg(V, P), &OperatingPoint::SecondaryRampWave, V,
                       P, des.L);
}

double CLosses::ForwardCoreLoss(const LossInputs& in, double V, double P)
{
    const LossDesignInputs& des = in.design;
    const OperatingPoint& op = des.point;
    double d = 0;
    if (m_DCM) {
        d = op.DutyDCM(V, P, des.L);
    } else {
        d = op.Duty(V);
        m_Ratio31 = des.fwReset.N / des.fwPrimary.N;
    }
    const double r = m_Ratio31;
    const double Ts = m_PlantTs;
    double v[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        const double t = i * Ts / (kPoints - 1);
        v[i] = t < d * Ts ? V : t < (1 + r) * d * Ts ? -V / r : 0;
    }
    // The primary voltage magnetizes the core through the primary's turns.
    return SteinmetzLoss(v, kPoints - 3, Ts, des.trCore.Ae, des.fwPrimary.N, des.trCore, des.trMaterial, des.fsw);
}
