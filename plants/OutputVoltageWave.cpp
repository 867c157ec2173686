#include "plants/OutputVoltageWave.h"

#include "plants/Plant.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// z − (1 − e^(−z)): the part of a ramp's response that lags the ramp, over z time constants. For
// small z the two terms all but cancel: the series keeps the digits.
double RampLag(double z)
{
    if (z < 1e-3) return z * z * (0.5 - z * (1.0 / 6.0 - z / 24.0));
    return z + std::expm1(-z);
}

bool Finite(double x) { return std::isfinite(x); }

} // namespace

OutputVoltageWave::OutputVoltageWave(CPlant& plant) : m_Vo(plant.m_Vo), m_w(kTwoPi * plant.m_Fsw)
{
    PiecewiseCurrent current;
    if (plant.GetOutputCurrent(current)) {
        m_closedForm = true;
        const double R = plant.m_R, Rc = plant.m_Rc, C = plant.m_C;
        // No network to speak of (no load, or values not entered yet): no ripple.
        if (current.count == 0 || !Finite(R) || !Finite(Rc) || !Finite(C) || !(R + Rc > 0) || C < 0) return;
        m_current = current;
        m_mean = current.Mean();
        m_R = R;
        m_Rc = Rc;
        m_tau = (R + Rc) * C;
        if (m_tau == 0) return; // no capacitor: the output follows the current at once
        // One period from x = 0 gives x(T) = e^(−T/τ)·x(0) + B; the steady state repeats itself.
        double x = 0;
        for (int k = 0; k < current.count; ++k) {
            m_xStart[static_cast<size_t>(k)] = x;
            const PiecewiseCurrent::Piece& p = current.pieces[static_cast<size_t>(k)];
            x = CapacitorDeviation(k, p.to - p.from);
        }
        const double x0 = x / -std::expm1(-current.period / m_tau);
        x = x0;
        for (int k = 0; k < current.count; ++k) {
            m_xStart[static_cast<size_t>(k)] = x;
            const PiecewiseCurrent::Piece& p = current.pieces[static_cast<size_t>(k)];
            x = CapacitorDeviation(k, p.to - p.from);
        }
        return;
    }
    const double D2 = plant.GetFallDuty();
    for (int n = 1; n <= CPlant::kRippleHarmonics; ++n) {
        const double an = plant.GetOutputCurrentCos(n, plant.m_D, D2);
        const double bn = plant.GetOutputCurrentSin(n, plant.m_D, D2);
        const double amplitude = std::sqrt(an * an + bn * bn);
        // A harmonic of zero amplitude adds nothing, also when the network is not defined.
        if (amplitude == 0.0) {
            m_terms.push_back({});
            continue;
        }
        const std::complex<double> Zn = plant.EvalOutputNetworkImpedance({0.0, n * m_w});
        m_terms.push_back({amplitude * std::abs(Zn), std::atan2(an, bn) + std::atan2(Zn.imag(), Zn.real())});
    }
}

// x at s seconds into piece k, from its value at the piece's start: the response to the straight
// forcing R·(a + b·s), a and b the piece's deviation from the average and its slope.
double OutputVoltageWave::CapacitorDeviation(int k, double s) const
{
    const PiecewiseCurrent::Piece& p = m_current.pieces[static_cast<size_t>(k)];
    const double a = p.i0 - m_mean;
    const double b = (p.i1 - p.i0) / (p.to - p.from);
    if (m_tau == 0) return m_R * (a + b * s);
    const double z = s / m_tau;
    return m_xStart[static_cast<size_t>(k)] * std::exp(-z) - m_R * a * std::expm1(-z) + m_R * b * m_tau * RampLag(z);
}

double OutputVoltageWave::At(double t) const
{
    if (m_closedForm) {
        if (m_R == 0 || m_current.count == 0) return m_Vo;
        const double tau = m_current.InPeriod(t);
        const int k = m_current.PieceAt(tau);
        const double x = CapacitorDeviation(k, tau - m_current.pieces[static_cast<size_t>(k)].from);
        return m_Vo + m_R * (m_Rc * (m_current.At(t) - m_mean) + x) / (m_R + m_Rc);
    }
    double v = m_Vo;
    for (size_t i = 0; i < m_terms.size(); ++i) {
        const Term& term = m_terms[i];
        if (term.scale == 0.0) continue;
        v += term.scale * std::sin(static_cast<double>(i + 1) * m_w * t + term.phase);
    }
    return v;
}

void FillOutputVoltage(CPlant& plant, const std::vector<double>& x, std::vector<double>& y)
{
    if (y.size() < x.size()) y.resize(x.size());
    const OutputVoltageWave wave(plant);
    for (size_t i = 0; i < x.size(); ++i) y[i] = wave.At(x[i]);
}

void FillWaveformWithOutputVoltage(CPlant& plant, int functionId, const std::vector<double>& x, std::vector<double>& y,
                                   CGraphicsSetData* set)
{
    if (functionId == 65) return FillOutputVoltage(plant, x, y);
    plant.CPlant::FillWaveform(functionId, x, y, set);
}
