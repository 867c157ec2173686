#include "plants/OutputVoltageHarmonics.h"

#include "plants/Plant.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

OutputVoltageHarmonics::OutputVoltageHarmonics(CPlant& plant) : m_Vo(plant.m_Vo), m_w(kTwoPi * plant.m_Fsw)
{
    const double D2 = plant.GetFallDuty();
    for (int n = 1; n <= kCount; ++n) {
        const double an = plant.GetHarmonicAmp1(n, plant.m_D, D2);
        const double bn = plant.GetHarmonicAmp2(n, plant.m_D, D2);
        const double amplitude = std::sqrt(an * an + bn * bn);
        if (amplitude == 0.0) continue;
        const std::complex<double> Zn = plant.EvalOutputNetworkImpedance({0.0, n * m_w});
        Term& term = m_terms[static_cast<size_t>(n - 1)];
        term.present = true;
        term.scale = amplitude * std::abs(Zn);
        term.phase = std::atan2(an, bn);
        term.zArg = std::atan2(Zn.imag(), Zn.real());
    }
}

double OutputVoltageHarmonics::At(double t) const
{
    double v = m_Vo;
    for (int n = 1; n <= kCount; ++n) {
        const Term& term = m_terms[static_cast<size_t>(n - 1)];
        if (!term.present) continue;
        v += term.scale * std::sin(term.phase + n * m_w * t + term.zArg);
    }
    return v;
}

void FillOutputVoltage(CPlant& plant, const std::vector<double>& x, std::vector<double>& y)
{
    if (y.size() < x.size()) y.resize(x.size());
    const OutputVoltageHarmonics harmonics(plant);
    for (size_t i = 0; i < x.size(); ++i) y[i] = harmonics.At(x[i]);
}

void FillWaveformWithOutputVoltage(CPlant& plant, int functionId, const std::vector<double>& x, std::vector<double>& y,
                                   CGraphicsSetData* set)
{
    if (functionId == 65) return FillOutputVoltage(plant, x, y);
    plant.CPlant::FillWaveform(functionId, x, y, set);
}
