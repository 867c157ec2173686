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
    double sum = 0;
    for (int j = 0; j < differences; ++j)
        sum += std::pow(std::fabs(B[j + 1] - B[j]), alpha);
    return core.Ve * ki * std::pow(swing, beta - alpha) * fsw * std::pow(step, 1 - alpha) * sum;
}

// Skin depth of harmonic k.
double SkinDepth(int k, double rho, double fsw, double mu0)
{
    return std::sqrt(rho / (k * std::numbers::pi * fsw * mu0));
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
    const double d = delta, d2 = 2 * delta;
    const double skin = d * (std::sinh(d2) + std::sin(d2)) / (std::cosh(d2) - std::cos(d2));
    const double proximity = 2 * d * (std::sinh(d) - std::sin(d)) / (std::cosh(d) + std::cos(d));
    const double partial = 0.5 * d * (b - c) * (std::sinh(d) + std::sin(d)) / (std::cosh(d) - std::cos(d));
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
    if (m_Topology == OperatingPoint::kFlyback) {
        m_PLcopper = FlybackWindingLoss(in, V, P);
    } else {
        const LossWinding& w = des.inductor;
        const double delta1 = w.d * std::sqrt(std::numbers::pi * des.fsw * des.mu0 / des.rho);
        double ac = 0;
        for (int k = 1; k <= kHarmonics; ++k) {
            const double a = InductorHarmonic(in, k, V, P);
            ac += DowellFactor(std::sqrt(k) * delta1, w.N, des.core.lw, w.D_ext) * a * a;
        }
        const double il = des.point.InductorAvg(V, P);
        m_PLcopper = des.RL * (il * il + 0.5 * ac);
    }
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
    const LossWinding& w1 = des.primary;
    const LossWinding& w2 = des.secondary;
    double ac = 0;
    for (int k = 1; k <= kHarmonics; ++k) {
        const double delta = SkinDepth(k, des.rho, des.fsw, des.mu0);
        const double a1 = op.SwitchHarmonic(k, V, P, L2), a2 = op.SecondaryHarmonic(k, V, P, L2);
        ac += DowellFactor(w1.d / delta, w1.N, des.core.lw, w1.D_ext) * des.R1 * a1 * a1 +
              DowellFactor(w2.d / delta, w2.N, des.core.lw, w2.D_ext) * des.R2 * a2 * a2;
    }
    const double i1 = op.SwitchAvg(V, P), i2 = op.DiodeAvg(V, P);
    return i2 * i2 * des.R2 + i1 * i1 * des.R1 + 0.5 * ac;
}

double CLosses::ForwardWindingLoss(const LossInputs& in, double V, double P) const
{
    const LossDesignInputs& des = in.design;
    const OperatingPoint& op = des.point;
    const double L = des.L;
    const LossCore& core = des.trCore;
    auto resistance = [&](const LossWinding& w) {
        return des.rho * w.N * core.lm / (std::numbers::pi * (w.d / 2) * (w.d / 2) * w.strands);
    };
    const LossWinding& w1 = des.fwPrimary;
    const LossWinding& w2 = des.fwSecondary;
    const double r1 = resistance(w1), r2 = resistance(w2);
    const double isw = op.SwitchAvg(V, P), i2 = op.Diode2Avg(V, P);
    double ac = 0;
    for (int k = 1; k <= kHarmonics; ++k) {
        const double delta = SkinDepth(k, des.rho, des.fsw, des.mu0);
        const double a1 = op.PrimaryHarmonic(k, V, P, L), a2 = op.SecondaryRampHarmonic(k, V, P, L);
        ac += DowellFactor(w1.d / delta, w1.N, core.lw, w1.D_ext) * r1 * a1 * a1 +
              DowellFactor(w2.d / delta, w2.N, core.lw, w2.D_ext) * r2 * a2 * a2;
    }
    return isw * isw * r1 + i2 * i2 * r2 + 0.5 * ac;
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
