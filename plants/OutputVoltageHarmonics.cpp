/*
 * Turns a plant's current harmonics into output-voltage samples. The constructor reads the plant
 * and reduces each harmonic to a scale and two angles, after which At() no longer needs the plant.
 * FillOutputVoltage builds this set on each call, compares it with the one kept from the thread's
 * last computed fill, and evaluates the sines only when the set or the time base differs.
 */
#include "plants/OutputVoltageHarmonics.h"

#include "plants/Plant.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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
        // Skipping here also avoids using the network: an infinite or NaN impedance times zero
        // would make the whole sum NaN.
        if (amplitude == 0.0) continue;
        const std::complex<double> Zn = plant.EvalOutputNetworkImpedance({0.0, n * m_w});
        Term& term = m_terms[static_cast<size_t>(n - 1)];
        term.present = true;
        term.scale = amplitude * std::abs(Zn);
        // a·cos + b·sin equals amplitude·sin(angle + atan2(a, b)): with a = 3 and b = 4 the
        // amplitude is 5 and the sine starts at 5·0.6 = 3.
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

bool OutputVoltageHarmonics::SameAs(const OutputVoltageHarmonics& other) const
{
    // Comparing bytes lets identical NaNs match, which == would not, and keeps 0.0 and -0.0 apart.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; };
    if (!same(m_Vo, other.m_Vo) || !same(m_w, other.m_w)) return false;
    for (size_t i = 0; i < m_terms.size(); ++i) {
        const Term& a = m_terms[i];
        const Term& b = other.m_terms[i];
        if (a.present != b.present || !same(a.scale, b.scale) || !same(a.phase, b.phase) || !same(a.zArg, b.zArg))
            return false;
    }
    return true;
}

void FillOutputVoltage(CPlant& plant, const std::vector<double>& x, std::vector<double>& y)
{
    if (y.size() < x.size()) y.resize(x.size());
    const OutputVoltageHarmonics harmonics(plant);
    // The document draws the output voltage twice on one time base (its panel and the waveforms
    // window's set): the last waveform filled is kept with its instants and values.
    struct Last {
        OutputVoltageHarmonics harmonics;
        std::vector<double> x, y;
    };
    thread_local std::optional<Last> last;
    if (last && last->harmonics.SameAs(harmonics) && last->x.size() == x.size() &&
        std::memcmp(last->x.data(), x.data(), x.size() * sizeof(double)) == 0) {
        std::copy(last->y.begin(), last->y.end(), y.begin());
        return;
    }
    for (size_t i = 0; i < x.size(); ++i) y[i] = harmonics.At(x[i]);
    // y may be longer than x, so only the values just computed are kept; its tail stays untouched.
    last = Last{harmonics, x, std::vector<double>(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(x.size()))};
}

void FillWaveformWithOutputVoltage(CPlant& plant, int functionId, const std::vector<double>& x, std::vector<double>& y,
                                   CGraphicsSetData* set)
{
    if (functionId == 65) return FillOutputVoltage(plant, x, y);
    plant.CPlant::FillWaveform(functionId, x, y, set);
}
