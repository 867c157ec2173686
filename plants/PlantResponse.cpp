// CPlant: magnitude and phase of its catalogued functions, the Bode arrays of the curve interface,
// and the peak-current-mode defaults.
#include "plants/Plant.h"

#include "core/ComplexDivision.h"
#include "core/GraphPresets.h"
#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "core/Trafunci0.h"
#include "plants/PcmcLaw.h"

#include <algorithm>
#include <cmath>

using Complex = std::complex<double>;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

double magnitudeDb(Complex h) { return 20.0 * std::log10(std::hypot(h.real(), h.imag())); }
double phaseDeg(Complex h) { return dv::Atan2(h.imag(), h.real()) * 180.0 / kPi; }

} // namespace

double CPlant::GetModdB(int functionId, double f, CDocDat* record, CDocDat* otherRecord)
{
    return magnitudeDb(EvaluateKind(functionId, Complex(0.0, kTwoPi * f), record, otherRecord));
}

double CPlant::GetArgDeg(int functionId, double f, CDocDat* record, CDocDat* otherRecord)
{
    return phaseDeg(EvaluateKind(functionId, Complex(0.0, kTwoPi * f), record, otherRecord));
}

bool CPlant::HasTransferFunction(int functionId)
{
    const std::vector<int> curves = GetCurveIds();
    const std::vector<int> loops = GetLoopCurveIds();
    return std::find(curves.begin(), curves.end(), functionId) != curves.end() ||
           std::find(loops.begin(), loops.end(), functionId) != loops.end();
}

std::vector<int> CPlant::GetLoopCurveIds() { return {kLoopWithoutCompensator, kLoopGain, kClosedLoop}; }

void CPlant::GetBode(int functionId, const std::vector<double>& frequencies, std::vector<double>& magnitude,
                     std::vector<double>& phase, CDocDat* record, CDocDat* otherRecord)
{
    if (magnitude.size() < frequencies.size()) magnitude.resize(frequencies.size());
    if (phase.size() < frequencies.size()) phase.resize(frequencies.size());
    // The function over the whole sweep at once.
    std::vector<double> w(frequencies.size());
    std::vector<Complex> h(frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i) w[i] = kTwoPi * frequencies[i];
    EvaluateKindOnAxis(functionId, w.data(), static_cast<int>(w.size()), h.data(), record, otherRecord);
    for (size_t i = 0; i < frequencies.size(); ++i) {
        magnitude[i] = magnitudeDb(h[i]);
        phase[i] = phaseDeg(h[i]);
    }
}

// Every offered curve: magnitude into its curve of graph 0, unwrapped phase into graph 1, over the
// frequencies of the first curve of graph 0. Curves the set does not hold are skipped.
void CPlant::FillBodeMatrix(CGraphicsSetData& set)
{
    if (set.getNumGraphics() < 2 || set.getNumFunctions(kGraphBodeMagnitude) < 1) return;
    const std::vector<double> frequencies = *set.getXptr(kGraphBodeMagnitude, 0);
    std::vector<double> w(frequencies.size());
    std::vector<Complex> h(frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i) w[i] = kTwoPi * frequencies[i];
    for (int functionId : GetCurveIds()) {
        const int cm = set.FindFunction(kGraphBodeMagnitude, functionId);
        const int cp = set.FindFunction(kGraphBodePhase, functionId);
        if (cm < 0 || cp < 0) continue;
        // getBode's values, the curve over the whole sweep at once (a plant needs neither
        // BeginEvaluation nor SetEvaluationPoint).
        std::vector<double> magnitude(frequencies.size()), phase(frequencies.size());
        EvaluateCurveOnAxis(functionId, w.data(), static_cast<int>(w.size()), h.data());
        for (size_t i = 0; i < frequencies.size(); ++i) {
            magnitude[i] = 20.0 * std::log10(std::abs(h[i]));
            phase[i] = phaseDeg(h[i]);
        }
        UnwrapPhase(phase);
        *set.getYptr(kGraphBodeMagnitude, cm) = magnitude;
        *set.getYptr(kGraphBodePhase, cp) = phase;
    }
}

// --- Peak current mode -----------------------------------------------------------------------------

double CPlant::GetPeakCurrent(double a, double b, const CTrafunci0& set) const
{
    if (set.m_mode != 0) return set.Fsw / (a * set.Vin / set.L + b);
    return set.Fsw / b;
}

double CPlant::GetRippleValue(double a, double b, const CTrafunci0& set) const
{
    if (set.m_mode != 0) return (a + b) * set.D / set.Fsw;
    return set.P94 * set.S + (0.5 * b + a) * set.D / set.Fsw;
}

Complex CPlant::EvalPcmcFunc(Complex s, const CTrafunci0& set) const
{
    const Complex F0 = set.m_fun[0].getValue(s.real(), s.imag());
    const Complex F2 = set.m_fun[2].getValue(s.real(), s.imag());
    if (set.m_mode != 0) {
        const pcmc_law::Ratio G = pcmc_law::ControlToOutput(DcmControlLaw(s, set), F0, F2);
        return dv::DivideScaled(G.num, G.den);
    }
    const pcmc_law::Ratio G = pcmc_law::ControlToOutput(GetPcmcLaw(s, set, set.S), F0, F2);
    return dv::DivideScaled(G.num, G.den);
}

pcmc_law::Law CPlant::GetPcmcLaw(Complex s, const CTrafunci0& set, double Rs) const
{
    if (set.m_mode == 0) return pcmc_law::Sampled(set, s, Rs);
    return pcmc_law::WithPulseGain(pcmc_law::Averaged(set.Fm, Rs, set.kf, set.V31), EvalDcmPulseGain(s, set));
}

// The current starts every period from zero and keeps no state of its own: its sensing is all in
// the modulator's gain Fm = Fsw/(sensed rise + ramps), and the output voltage reaches the on-time
// only through the slope of the rise (kf).
pcmc_law::Law CPlant::DcmControlLaw(Complex s, const CTrafunci0& set) const
{
    return pcmc_law::WithPulseGain(pcmc_law::Averaged(set.Fm, 0.0, set.kf, set.V31), EvalDcmPulseGain(s, set));
}

// With ton = D·T the on-time and t2 = ton·m1/m2 the fall, the turn-off δt later raises the
// inductor current by (m1 + m2)·δt over the fall; where the output is fed only while the switch is
// off it also loses the peak ip = m2·t2 for δt. Per unit of ip·δt, the output's component at s is
// ρ + (1/ton + 1/t2)·(1 − e^(−s·t2))/s, ρ = −1 for the switch that isolates the output, 0 for the
// buck-derived stages that feed it throughout; the control's own sampling at the turn-off and the
// pulse's delay from it cancel.
Complex CPlant::EvalDcmPulseGain(Complex s, const CTrafunci0& set) const
{
    if (set.m_mode == 0 || !(set.Fsw > 0)) return {1.0, 0.0};
    const double rise = GetOnSlope(set.Vin, set.Nt, 1.0, set.L, set.Vo);
    const double fall = GetOffSlope(set.Vin, set.Nt, 1.0, set.L, set.Vo, 0);
    const double ton = set.D / set.Fsw;
    const double t2 = ton * rise / fall;
    if (!(ton > 0) || !(t2 > 0) || !std::isfinite(t2)) return {1.0, 0.0};
    const int topology = GetTopologyCode();
    const double rho = (topology == kTopologyBuck || topology == kTopologyForward) ? 0.0 : -1.0;
    const double k = 1.0 / ton + 1.0 / t2;
    // (1 − e^(−z))/s with z = s·t2, by its series where the difference would lose its digits.
    const Complex z = s * t2;
    const Complex hold = std::abs(z) < 1e-3 ? t2 * (1.0 - z / 2.0 + z * z / 6.0) : (1.0 - std::exp(-z)) / s;
    return (rho + k * hold) / (rho + k * t2);
}
