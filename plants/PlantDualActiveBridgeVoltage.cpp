// CPlantDualActiveBridgeVoltage: transfer functions, waveforms and transient levels of the
// voltage-controlled dual active bridges.
#include "plants/PlantDualActiveBridgeVoltage.h"

#include "plants/PlantContext.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr double kPi = 3.14159265358979323846;

} // namespace

// The small-signal responses share the impedance Z2 and differ only in the factor before it: Gd2
// for the phase shift, Gv for V1, and 1 for a current at the output.
Complex CPlantDualActiveBridgeVoltage::Evaluate(double re, double im) const { return Gd2() * Z2({re, im}); }
Complex CPlantDualActiveBridgeVoltage::GetControlToOutput(Complex s) { return Gd2() * Z2(s); }
Complex CPlantDualActiveBridgeVoltage::GetAudiosusceptibility(Complex s) { return Gv() * Z2(s); }
Complex CPlantDualActiveBridgeVoltage::GetOutputImpedance(Complex s) { return Z2(s); }

// Solves the loop for v1/i1 from v2 = Z2·(gv·v1 + gd2·d), d = −K·R·Fm·v2 and i1 = gd1·d − gv·v2.
// When K·R·Fm is 0 this reduces to −1/(gv²·Z2), the open-loop curve 8 of EvaluateCurve.
Complex CPlantDualActiveBridgeVoltage::CalcClosedLoopZi(Complex s, CDocDat* record, CDocDat*)
{
    const CMetaFunci* sensor = plant_context::Sensor(record);
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const CMetaFunci* modulator = plant_context::Modulator(record);
    // An absent block counts as a gain of 0, which opens the loop instead of dereferencing null.
    const Complex K = sensor ? sensor->Evaluate(s.real(), s.imag()) : Complex(0.0, 0.0);
    const Complex R = compensator ? compensator->Evaluate(s.real(), s.imag()) : Complex(0.0, 0.0);
    // The modulator enters only as its magnitude at zero frequency, so it adds no phase to the
    // loop at s.
    const double Fm0 = modulator ? std::abs(modulator->Evaluate(0.0, 0.0)) : 0.0;
    const double gv = Gv();
    return -plant_context::DivOrZero(plant_context::DivOrZero(1.0, Z2(s)) + K * R * Fm0 * Gd2(), gv * gv + K * R * Fm0 * gv * Gd1());
}

// The class has two plant bases, so these overrides name the one that answers. Loop functions go
// to the voltage and single-loop side, timing and the structure template to the bridge side.
Complex CPlantDualActiveBridgeVoltage::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantVoltage::EvaluateKind(functionId, s, record, otherRecord);
}

// This overload takes a step kind after s; the one above takes a function id before it. Swapping
// the arguments would select the other meaning.
Complex CPlantDualActiveBridgeVoltage::EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantVoltage::EvaluateKind(s, stepKind, record, otherRecord);
}

std::vector<int> CPlantDualActiveBridgeVoltage::GetLoopCurveIds() { return CPlantVoltage::GetLoopCurveIds(); }
double CPlantDualActiveBridgeVoltage::GetModulatingRipple(double t, CDocDat* record) { return CPlantVoltage::GetModulatingRipple(t, record); }
double CPlantDualActiveBridgeVoltage::GetCompensatorOutputRipple(double t, CDocDat* record) { return CPlantSingleLoop::GetCompensatorOutputRipple(t, record); }
int CPlantDualActiveBridgeVoltage::GetTimeRangeMode() const { return 0; }
CString CPlantDualActiveBridgeVoltage::GetStructureTemplateName() const { return CPlantDualActiveBridge::GetStructureTemplateName(); }
bool CPlantDualActiveBridgeVoltage::IsSingleLoop() const { return true; }
bool CPlantDualActiveBridgeVoltage::IsVoltageLoop() const { return true; }
bool CPlantDualActiveBridgeVoltage::RegulatesOutputVoltage() const { return true; }
CString CPlantDualActiveBridgeVoltage::GetControlledMagnitudeName() const { return "Vo(V)"; }

double CPlantDualActiveBridgeVoltage::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantDualActiveBridge::GetTimingValue(functionId, t, record, otherRecord);
}

Complex CPlantDualActiveBridgeVoltage::EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantSingleLoop::EvalUncompensatedLoop(s, record, otherRecord);
}
Complex CPlantDualActiveBridgeVoltage::EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantSingleLoop::EvalLoopGain(s, record, otherRecord);
}
Complex CPlantDualActiveBridgeVoltage::EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantSingleLoop::EvalClosedLoop(s, record, otherRecord);
}

int CPlantDualActiveBridgeVoltage::ComputeOperatingPoint()
{
    // The bridge calculation comes first because the next line reads m_D, which is not among the
    // inputs.
    CPlantDualActiveBridge::ComputeOperatingPoint();
    // A current in amperes, largest at a shift of 0.5. With the default inputs and m_D = 0.25 it
    // is 600 · 0.1875 / (2 · 0.2 · 125000 · 6.545e-5), about 34.4 A.
    m_Fn[5] = m_Vin * m_D * (1 - m_D) / (2 * m_Nt * m_Fsw * m_L);
    return 1;
}

double CPlantDualActiveBridgeVoltage::RippleHarmonicGain(int i, const CMetaFunci* a, const CMetaFunci* b) const
{
    // Harmonics are counted from twice the switching frequency: at 125 kHz, i = 1 lies at 250 kHz.
    // RippleHarmonicPhase must use the same s, or gain and phase would describe different
    // frequencies. Both functions need non-null a and b.
    const Complex s(0.0, i * 4 * kPi * m_Fsw);
    return std::abs(a->Evaluate(s.real(), s.imag())) * std::abs(b->Evaluate(s.real(), s.imag())) * std::abs(Z2(s)) *
           HarmonicMagnitude(i);
}

double CPlantDualActiveBridgeVoltage::RippleHarmonicPhase(int i, const CMetaFunci* a, const CMetaFunci* b) const
{
    // The phases of the factors add where their magnitudes multiply. The sum is in radians and is
    // not wrapped, so it can leave the range −π to π.
    const Complex s(0.0, i * 4 * kPi * m_Fsw);
    return std::arg(a->Evaluate(s.real(), s.imag())) + std::arg(b->Evaluate(s.real(), s.imag())) + std::arg(Z2(s)) +
           HarmonicPhase(i);
}

double CPlantDualActiveBridgeVoltage::GetStructureValue(int functionId, double t)
{
    if (functionId == 66) return GetSteadyWaveform(t);
    return BridgeWaveform(functionId, t);
}

double CPlantDualActiveBridgeVoltage::GetSteadyWaveform(double t)
{
    // The ripple terms are computed anew on every call, which suits single points; FillWaveform
    // prepares them once for a whole time base.
    return m_Vo + OutputRippleAt(ComputeOutputRipple(), t);
}

void CPlantDualActiveBridgeVoltage::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                                 CGraphicsSetData* set)
{
    if (functionId != 66) {
        CPlant::FillWaveform(functionId, x, y, set);
        return;
    }
    const OutputRipple ripple = ComputeOutputRipple();
    // The output only grows: when y is longer than x, the entries past x.size() keep their old
    // values.
    if (y.size() < x.size()) y.resize(x.size());
    // This must stay the same formula as GetSteadyWaveform, so that a filled curve and a single
    // point agree.
    for (size_t i = 0; i < x.size(); ++i) y[i] = m_Vo + OutputRippleAt(ripple, x[i]);
}

// Each id listed here needs a case in EvaluateCurve, because an id without one evaluates to 0.
std::vector<int> CPlantDualActiveBridgeVoltage::GetCurveIds() { return {1, 2, 3, 8}; }

Complex CPlantDualActiveBridgeVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return GetAudiosusceptibility(s);
    case 3: return GetOutputImpedance(s);
    // The input impedance with the loop open; the minus sign reflects that the input current falls
    // as V1 rises at a fixed output power.
    case 8: return -plant_context::DivOrZero(1.0, Gv() * Gv() * Z2(s));
    default: return {0.0, 0.0};
    }
}

CurveMap CPlantDualActiveBridgeVoltage::GetStageGraphs3() { return {{10, {66}}}; }

// The level of each step kind, the same for the response's scale and for the drawn step.
double CPlantDualActiveBridgeVoltage::GetStepScale(int, int stepKind, CDocDat* record, CDocDat*)
{
    // Kind 0 takes its level from the record's reference, while kind 1 uses the average bridge-2
    // current of the operating point, so that must be computed first. An unlisted kind gives −1.
    switch (stepKind) {
    case 0: return GetVref(record);
    case 1: return I2avg();
    case 2: return GetParamB();
    default: return -1;
    }
}

double CPlantDualActiveBridgeVoltage::GetStepStartLevel(int, CDocDat*, CDocDat*) { return GetParamA(); }

std::vector<CString> CPlantDualActiveBridgeVoltage::CommonInputNames() const
{
    return {"V1(V)", "V2(V)", "Fsw(Hz)", "n(N2/N1)", "C1(F)", "Rc1(Ohms)", "Coss1(F)", "C2(F)", "Rc2(Ohms)", "Coss2(F)"};
}

std::vector<double*> CPlantDualActiveBridgeVoltage::CommonInputPtrs()
{
    // The order must match CommonInputNames, and the derived plants append their own inputs after
    // these ten.
    return {&m_Vin, &m_Vo, &m_Fsw, &m_Nt, &m_En[0], &m_En[1], &m_En[2], &m_En[3], &m_En[4], &m_En[5]};
}

CheckResult CPlantDualActiveBridgeVoltage::CommonChecks()
{
    // The switching frequency is input 2 of the bridge plants.
    if (CPlant::CheckInputs().first == kErrorZeroFrequency) return {kErrorZeroFrequency, 2};
    if (m_Vin == 0) return {3, 0};
    if (m_Vo == 0) return {12, 1};
    // The ratio and the frequency divide in ComputeOperatingPoint, so neither may be 0. The series
    // resistances and the Coss values are not tested, and 0 passes for them.
    if (m_Nt == 0) return {14, 3};
    if (C1() == 0) return {6, 4};
    if (C2() == 0) return {6, 7};
    return {0, 0};
}
