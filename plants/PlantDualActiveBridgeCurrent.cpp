// CPlantDualActiveBridgeCurrent: transfer functions, closed loops, waveforms and transient
// levels of the current-controlled dual active bridge.
#include "plants/PlantDualActiveBridgeCurrent.h"

#include "plants/PlantContext.h"

#include <cmath>

using Complex = std::complex<double>;

namespace {
// Models the bridge-2 current of a dual active bridge as the controlled quantity, both in the
// frequency domain and over time. The transfer functions share one path: a gain of the operating
// point times Z2(s) gives a bridge-2 voltage, and dividing by m_R turns it into current. The
// closed-loop functions add the record's sensor, compensator and modulator, while the timing
// curves add the output ripple to I2avg. V2 must first be set from I2avg by ComputeOperatingPoint.
// Many remaining methods only name which of the two base branches answers a call.
constexpr double kPi = 3.14159265358979323846;

// The record's sensor K(s), compensator R(s) and |Fm(0)|; zeros without a record.
void LoopElements(CDocDat* record, Complex s, Complex& K, Complex& R, double& Fm0)
{
    // An element the record lacks counts as zero, so its product drops out of the loop terms
    // instead of needing a special case in the callers.
    const CMetaFunci* sensor = plant_context::Sensor(record);
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const CMetaFunci* modulator = plant_context::Modulator(record);
    K = sensor ? sensor->Evaluate(s.real(), s.imag()) : Complex(0.0, 0.0);
    R = compensator ? compensator->Evaluate(s.real(), s.imag()) : Complex(0.0, 0.0);
    // The modulator enters as its magnitude at zero frequency, a real constant whatever s is, so
    // it adds no phase to the loop.
    Fm0 = modulator ? std::abs(modulator->Evaluate(0.0, 0.0)) : 0.0;
}
} // namespace

// E is constant and has no small-signal part, so the voltage across Z2 divided by m_R alone is the
// current response.
Complex CPlantDualActiveBridgeCurrent::Evaluate(double re, double im) const { return Gd2() * Z2({re, im}) / m_R; }
Complex CPlantDualActiveBridgeCurrent::GetControlToOutput(Complex s) { return Evaluate(s.real(), s.imag()); }
Complex CPlantDualActiveBridgeCurrent::EvalSensedFromVin(Complex s) { return Gv() * Z2(s) / m_R; }
Complex CPlantDualActiveBridgeCurrent::EvalSensedFromDuty(Complex s) { return Gd2() * Z2(s) / m_R; }

int CPlantDualActiveBridgeCurrent::ComputeOperatingPoint()
{
    // Here the current is given and the voltage follows, so m_Vo is overwritten on each call. With
    // 40 A, 0.005 Ohm and E = 119.8 V it becomes 0.2 + 119.8 = 120 V.
    m_Vo = I2avg() * m_R + E();
    return 1;
}

Complex CPlantDualActiveBridgeCurrent::OpenLoopInputImpedance(Complex s) const
{
    const Complex Zf1 = Rc1() + plant_context::DivOrZero(1.0, s * C1());
    // Gv appears squared because the input voltage acts through it on bridge 2, and the resulting
    // voltage across Z2 acts back through it on the bridge-1 current.
    const Complex Zb = plant_context::DivOrZero(1.0, Gv() * Gv() * Z2(s));
    return plant_context::DivOrZero(Zf1 * Zb, Zf1 + Zb);
}

Complex CPlantDualActiveBridgeCurrent::ClosedLoopI2FromV1(Complex s, CDocDat* record) const
{
    Complex K, R;
    double Fm0 = 0;
    LoopElements(record, s, K, R, Fm0);
    // The local R is the compensator's R(s); the resistance is m_R. Without a record A is zero and
    // the result falls back to Gv·Z2/m_R, the same as curve 7.
    const Complex A = Gd2() * R * Fm0;
    return plant_context::DivOrZero(Gv() * Z2(s), m_R + K * A);
}

Complex CPlantDualActiveBridgeCurrent::ClosedLoopInputImpedance(Complex s, CDocDat* record) const
{
    Complex K, R;
    double Fm0 = 0;
    LoopElements(record, s, K, R, Fm0);
    const Complex A = Gd2() * R * Fm0;
    const double gv = Gv();
    const Complex Zb = -plant_context::DivOrZero(K * A + plant_context::DivOrZero(1.0, Z2(s)), K * gv * Gd1() * R * Fm0 + gv * gv);
    const Complex Zf1 = Rc1() + plant_context::DivOrZero(1.0, s * C1());
    return plant_context::DivOrZero(Zf1 * Zb, Zf1 + Zb);
}

Complex CPlantDualActiveBridgeCurrent::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    // Ids handled here need to agree with GetLoopCurveIds, since an id without a case yields a
    // zero curve rather than an error.
    switch (functionId) {
    case kLoopWithoutCompensator: return EvalUncompensatedLoop(s, record, otherRecord);
    case kLoopGain: return EvalLoopGain(s, record, otherRecord);
    case kClosedLoop: return EvalClosedLoop(s, record, otherRecord);
    case kClosedLoopI2FromV1: return ClosedLoopI2FromV1(s, record);
    case kClosedLoopZi: return ClosedLoopInputImpedance(s, record);
    default: return {0.0, 0.0};
    }
}

Complex CPlantDualActiveBridgeCurrent::EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord)
{
    // The overload taking a step kind goes to the current-control branch, unlike the one above,
    // which picks functions by curve id.
    return CPlantCurrent::EvaluateKind(s, stepKind, record, otherRecord);
}

std::vector<int> CPlantDualActiveBridgeCurrent::GetLoopCurveIds() { return {39, 40, 41, 46, 47}; }
double CPlantDualActiveBridgeCurrent::GetModulatingRipple(double t, CDocDat* record) { return CPlantCurrent::GetModulatingRipple(t, record); }
double CPlantDualActiveBridgeCurrent::GetCompensatorOutputRipple(double t, CDocDat* record) { return CPlantSingleLoop::GetCompensatorOutputRipple(t, record); }
double CPlantDualActiveBridgeCurrent::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord)
{
    // Timing curves come from the bridge branch, whereas the modulating ripple above comes from
    // the current-control branch.
    return CPlantDualActiveBridge::GetTimingValue(functionId, t, record, otherRecord);
}
CString CPlantDualActiveBridgeCurrent::GetStructureTemplateName() const { return CPlantDualActiveBridge::GetStructureTemplateName(); }
Complex CPlantDualActiveBridgeCurrent::EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantSingleLoop::EvalUncompensatedLoop(s, record, otherRecord);
}
Complex CPlantDualActiveBridgeCurrent::EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantSingleLoop::EvalLoopGain(s, record, otherRecord);
}
Complex CPlantDualActiveBridgeCurrent::EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantSingleLoop::EvalClosedLoop(s, record, otherRecord);
}

bool CPlantDualActiveBridgeCurrent::IsSingleLoop() const { return true; }
bool CPlantDualActiveBridgeCurrent::IsCurrentLoop() const { return true; }
bool CPlantDualActiveBridgeCurrent::IsCurrentLS() const { return true; }
bool CPlantDualActiveBridgeCurrent::CanOutputCurrentStep() const { return false; }
CString CPlantDualActiveBridgeCurrent::GetControlledMagnitudeName() const { return CPlantCurrentLS::GetControlledMagnitudeName(); }
CString CPlantDualActiveBridgeCurrent::GetOperatingValueLabel() const { return CPlantCurrentLS::GetOperatingValueLabel(); }
int CPlantDualActiveBridgeCurrent::GetTimeRangeMode() const { return 0; }
double CPlantDualActiveBridgeCurrent::GetSensedCurrent() const { return I2avg(); }

double CPlantDualActiveBridgeCurrent::RippleHarmonicGain(int i, const CMetaFunci* a, const CMetaFunci* b) const
{
    // The bridge-2 current repeats every Ts/2, so harmonic i lies at 2·i·Fsw: at 125 kHz the first
    // one is at 250 kHz. Both a and b are dereferenced, so the caller must pass existing elements.
    const Complex s(0.0, i * 4 * kPi * m_Fsw);
    return std::abs(a->Evaluate(s.real(), s.imag())) * std::abs(b->Evaluate(s.real(), s.imag())) * HarmonicMagnitude(i) *
           std::abs(Z2(s)) / m_R;
}

double CPlantDualActiveBridgeCurrent::RippleHarmonicPhase(int i, const CMetaFunci* a, const CMetaFunci* b) const
{
    const Complex s(0.0, i * 4 * kPi * m_Fsw);
    // The phases of the same factors that RippleHarmonicGain multiplies are added here; a positive
    // m_R contributes none. A factor added to one method must be added to the other, or the summed
    // ripple is wrong.
    return std::arg(a->Evaluate(s.real(), s.imag())) + std::arg(b->Evaluate(s.real(), s.imag())) + std::arg(Z2(s)) +
           HarmonicPhase(i);
}

double CPlantDualActiveBridgeCurrent::OutputCurrent(double t) const
{
    // The load current: its mean and the output ripple through R.
    return I2avg() + OutputRippleAt(ComputeOutputRipple(), t) / m_R;
}

void CPlantDualActiveBridgeCurrent::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                                 CGraphicsSetData* set)
{
    if (functionId != 67) {
        CPlant::FillWaveform(functionId, x, y, set);
        return;
    }
    // The ripple solution does not depend on the time point, so it is solved once and reused for
    // the whole curve. The formula below must stay equal to OutputCurrent, which solves it again
    // on every call.
    const OutputRipple ripple = ComputeOutputRipple();
    // The vector only grows; entries beyond x.size() keep their old values.
    if (y.size() < x.size()) y.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = I2avg() + OutputRippleAt(ripple, x[i]) / m_R;
}

double CPlantDualActiveBridgeCurrent::GetStructureValue(int functionId, double t)
{
    // Curve 66 is fixed at zero before the shared bridge waveforms are asked, and curve 67 is this
    // plant's own.
    if (functionId == 66) return 0;
    if (functionId == 67) return OutputCurrent(t);
    return BridgeWaveform(functionId, t);
}

std::vector<int> CPlantDualActiveBridgeCurrent::GetCurveIds() { return {1, 7, 8}; }

Complex CPlantDualActiveBridgeCurrent::EvaluateCurve(int functionId, Complex s)
{
    // These cases match the ids listed by GetCurveIds; curve 7 repeats EvalSensedFromVin.
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 7: return Gv() * Z2(s) / m_R;
    case 8: return OpenLoopInputImpedance(s);
    default: return {0.0, 0.0};
    }
}

CurveMap CPlantDualActiveBridgeCurrent::GetStageGraphs3() { return {{11, {67}}}; }

double CPlantDualActiveBridgeCurrent::GetStepScale(int which, int stepKind, CDocDat* record, CDocDat*)
{
    switch (stepKind) {
    // Step kind 0 is scaled to the sensed signal, so I2avg is multiplied by the sensor gain; kind
    // 2 uses the bridge-1 voltage, or zero when which is 1.
    case 0: return I2avg() * SensorGain(record);
    case 2: return which == 1 ? 0.0 : m_Vin;
    default: return -1.0;
    }
}

double CPlantDualActiveBridgeCurrent::GetStepStartLevel(int stepKind, CDocDat*, CDocDat*)
{
    // The same two kinds as in GetStepScale are accepted, and both start from the steady current
    // I2avg. Other kinds return -1 in both methods, so a new kind has to be added to each.
    return stepKind == 0 || stepKind == 2 ? I2avg() : -1.0;
}
