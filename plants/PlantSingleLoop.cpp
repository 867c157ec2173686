// CPlantSingleLoop: the plant transfer function from its coefficient sets, the loop functions of a
// single loop, the modulator's timing diagram (analog carrier and PWM, digital PWM counter) and the
// compensator's steady-state ripple.
#include "plants/Plant.h"

#include "core/ComplexDivision.h"
#include "core/NumericHelpers.h"
#include "plants/PlantContext.h"
#include "plants/SampledLoop.h"
#include "plants/PlantTiming.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Complex = std::complex<double>;
using dv::MulPlain;

namespace {

// Timing-diagram curve ids.
constexpr int kCurveCarrier = 90;
constexpr int kCurveModulating = 91;
constexpr int kCurveDpwmCounter = 97;
constexpr int kCurveDpwmDuty = 98;
constexpr int kCurvePwm = 99;
constexpr int kCurveDpwm = 102;

// DPWM types.
constexpr int kTrailingEdge = 0;
constexpr int kLeadingEdge = 1;
constexpr int kTriangular = 2;
constexpr int kAdHoc = 3;

// Coefficient k of s^k of polynomial p (stored with s^4 first).
double coef(const CMetaFunci& e, int p, int k) { return e.m_poly[p][CMetaFunci::kPolyLength - 1 - k]; }

[[gnu::always_inline]] inline Complex horner3(const CMetaFunci& e, int p, Complex s)
{
    Complex v(coef(e, p, 3), 0.0);
    for (int k = 2; k >= 0; --k) v = MulPlain(v, s) + coef(e, p, k);
    return v;
}

} // namespace

Complex CPlant::EvaluateCoefficientSets(Complex s) const
{
    int numerator = 0;
    switch (static_cast<int>(m_mode)) {
    case 0: numerator = 0; break; // continuous conduction: polynomials 0 and 1
    case 1: numerator = 2; break; // discontinuous conduction: polynomials 2 and 3
    default: return {0.0, 0.0};
    }
    Complex n, d;
    // A frequency sweep: the polynomials in their real even/odd form where it gives the same bits.
    if (s.real() == 0 && s.imag() != 0 && std::isfinite(s.imag()) &&
        dv::CubicAtImaginary(&m_poly[numerator + 1][1], s.imag(), d) &&
        dv::CubicAtImaginary(&m_poly[numerator][1], s.imag(), n))
        return dv::DivideScaled(n, d);
    const Complex den = horner3(*this, numerator + 1, s);
    if (den == Complex(0.0, 0.0)) return {0.0, 0.0};
    return dv::DivideScaled(horner3(*this, numerator, s), den);
}

void CPlant::EvaluateCoefficientSetsOnAxis(const double* w, int n, Complex* out) const
{
    int numerator = 0;
    switch (static_cast<int>(m_mode)) {
    case 0: numerator = 0; break;
    case 1: numerator = 2; break;
    default:
        for (int i = 0; i < n; ++i) out[i] = {0.0, 0.0};
        return;
    }
    // EvaluateCoefficientSets's path for s = j·w written into the loop; any other point takes
    // EvaluateCoefficientSets itself.
    // The coefficients in locals: a store into out could alias the plant's own, which every point
    // would then read again.
    const double* pn = m_poly[numerator];
    const double* pd = m_poly[numerator + 1];
    const double num[4] = {pn[1], pn[2], pn[3], pn[4]};
    const double den[4] = {pd[1], pd[2], pd[3], pd[4]};
    for (int i = 0; i < n; ++i) {
        Complex N, D;
        if (w[i] != 0 && std::isfinite(w[i]) && dv::CubicAtImaginary(den, w[i], D) && dv::CubicAtImaginary(num, w[i], N))
            out[i] = dv::DivideScaled(N, D);
        else
            out[i] = EvaluateCoefficientSets({0.0, w[i]});
    }
}

Complex CPlantSingleLoop::Evaluate(double re, double im) const { return EvaluateCoefficientSets({re, im}); }
void CPlantSingleLoop::EvaluateOnAxis(const double* w, int n, Complex* out) const
{
    EvaluateCoefficientSetsOnAxis(w, n, out);
}

Complex CPlantSingleLoop::EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat*)
{
    return CPlant::EvalGpFmH(s, record);
}

Complex CPlantSingleLoop::EvalLoopGain(Complex s, CDocDat* record, CDocDat*) { return CalcLoopGain(s, record); }
void CPlantSingleLoop::EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    CalcLoopGainOnAxis(w, n, out, record);
}

Complex CPlantSingleLoop::EvalClosedLoop(Complex s, CDocDat* record, CDocDat*) { return CalcClosedLoop(s, record); }

CString CPlantSingleLoop::GetStructureTemplateName() const { return CString("Single"); }
int CPlantSingleLoop::GetTimeRangeMode() const { return 0; }
bool CPlantSingleLoop::IsSingleLoop() const { return true; }

double CPlantSingleLoop::GetStructureValue(int functionId, double t)
{
    switch (functionId) {
    case 56: return GetWaveformPart1(t);
    case 61: return GetCurrentWave(t, nullptr);
    case 62: return GetDiodeCurrent(t, nullptr);
    case 65: return GetSteadyWaveform(t);
    default: return 0.0;
    }
}

double CPlantSingleLoop::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat*)
{
    switch (functionId) {
    case kCurveCarrier: return GetCarrier(t, record);
    case kCurveModulating: return GetModulatingSignal(t, record);
    case kCurveDpwmCounter: return GetDpwmCounter(t, record);
    case kCurveDpwmDuty: return GetDpwmDuty(t, record);
    case kCurvePwm: return GetPwmOutput(t, record);
    case kCurveDpwm: return GetDpwmOutput(t, record);
    default: return 0.0;
    }
}

double CPlantSingleLoop::GetDiodeCurrent(double t, CDocDat*) { return DiodeCurrentWave(t); }

// The steady-state inductor current: a triangle between its valley and peak in continuous
// conduction; rise from 0 to the peak, fall to 0 over D2·T, then 0 in discontinuous conduction.
double CPlantSingleLoop::GetCurrentWave(double t, CDocDat*)
{
    const double T = 1.0 / m_Fsw;
    const double tau = Modulo(t, T);
    const double on = m_D * T;
    switch (static_cast<int>(m_mode)) {
    case 0: {
        const double A = GetInductorCurrentAverage(), dI = GetInductorCurrentRipple();
        if (tau >= 0 && tau <= on) return (A - dI / 2.0) + dI * tau / on;
        return (A + dI / 2.0) - dI * (tau - on) / ((1.0 - m_D) * T);
    }
    case 1: {
        const double Ip = GetInductorCurrentPeak();
        const double D2 = GetFallDuty();
        if (tau <= on) return Ip * tau / on;
        if (tau < (m_D + D2) * T) return Ip - Ip * (tau - on) / (D2 * T);
        return 0.0;
    }
    default: return 0.0;
    }
}

double CPlantSingleLoop::GetCarrier(double t, CDocDat* record) { return plant_timing::Carrier(record, m_Fsw, m_D, t); }

double CPlantSingleLoop::GetModulatingSignal(double t, CDocDat* record)
{
    return plant_timing::ModulatingSignal(*this, record, t);
}

double CPlantSingleLoop::GetPwmOutput(double t, CDocDat* record)
{
    return plant_timing::PwmGate(record, m_Fsw, m_D, t, GetModulatingSignal(t, record));
}

Complex CPlantSingleLoop::GetControlToOutput(Complex s) { return m_CFunS0.getValue(s.real(), s.imag()); }

double CPlantSingleLoop::GetDpwmCounter(double t, CDocDat* record)
{
    const CMetaFunci* compensator = plant_context::Compensator(record);
    if (!compensator) return 0.0;
    const CDigitalCompAlgor& settings = compensator->m_digitalComp;
    const double D = GetParamC();
    const double F = GetModulationFrequency(m_Fsw);
    const double P = GetModulationPeriod(m_Fsw != 0 ? 1.0 / m_Fsw : 0.0);
    const int type = settings.m_dpwmType;
    // The counter is drawn in step with the power stage, whose switch turns on at the start of each
    // modulation period: the gate (counter at or below D·(Nsteps − 1)) covers [0, D·P]. Trailing
    // edge counts up from its reset there, leading edge counts down and passes the compare value
    // there, the triangle has its valley in the middle of the gate.
    double shift = 0;
    switch (type) {
    case kLeadingEdge: shift = (1.0 - D) * P; break;
    case kTriangular: shift = -D * P / 2.0; break;
    default: shift = 0; break;
    }
    const double r = PositiveModulo(t + shift, P);
    const double top = settings.Nsteps - 1.0;
    switch (type) {
    case kTrailingEdge: return r * top * F;
    case kLeadingEdge: return (P - r) * top * F;
    case kTriangular: {
        const double v = r * 2.0 * top * F;
        return v <= top ? v : 2.0 * top * F * P - v;
    }
    default: return 0.0;
    }
}

double CPlantSingleLoop::GetDpwmDuty(double, CDocDat* record)
{
    const CMetaFunci* compensator = plant_context::Compensator(record);
    if (!compensator) return 0.0;
    const CDigitalCompAlgor& settings = compensator->m_digitalComp;
    switch (settings.m_dpwmType) {
    case kTrailingEdge: case kLeadingEdge: case kTriangular: return GetParamC() * (settings.Nsteps - 1.0);
    case kAdHoc: return settings.Gmod;
    default: return 0.0;
    }
}

double CPlantSingleLoop::GetDpwmOutput(double t, CDocDat* record)
{
    return GetDpwmCounter(t, record) > GetDpwmDuty(t, record) ? 0.0 : 1.0;
}

// The compensator's answer to the ripple of the current its sensor measures.
double CPlantSingleLoop::GetCompensatorOutputRipple(double t, CDocDat* record)
{
    return CompensatorRipple(t, record, RippleSource::SensedCurrent);
}
