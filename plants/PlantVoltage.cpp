// CPlantVoltage: the closed loops of a plant whose single loop controls the output voltage:
// audiosusceptibility, output and input impedance, and the transfer functions of its three step
// responses.
#include "plants/Plant.h"

#include "core/ComplexDivision.h"
#include "plants/PlantContext.h"
#include "plants/SampledLoop.h"

#include <vector>

using Complex = std::complex<double>;
using dv::MulPlain;

namespace {

constexpr int kClosedLoopAudio = 42;
constexpr int kClosedLoopZo = 43;
constexpr int kClosedLoopZi = 47;

// The loop of this structure at s: K·G·Fm0·R, the modulator taken by its gain at DC.
struct VoltageLoop {
    Complex K, R, G;
    double Fm0;
    Complex onePlusT;
};

double modulatorGainAtDc(const CDocDat* record)
{
    return std::abs(plant_context::ValueAt(plant_context::Modulator(record), {0.0, 0.0}));
}

// 1 + T of the loop from its factors at one point.
inline Complex onePlusLoop(Complex K, Complex R, Complex G, double Fm0)
{
    return Complex(1.0, 0.0) + MulPlain(MulPlain(K, G) * Fm0, R);
}

// The reference step through a divider-type sensor (kinds 18, 50, 85): the compensator passes the
// reference as R when it takes it at its error sum (direct), as 1 + R otherwise.
inline Complex dividerReferenceStep(Complex R, Complex G, double Fm0, Complex onePlusT, bool direct)
{
    const Complex Rp = direct ? R : 1.0 + R;
    return plant_context::QuotientOrZero(MulPlain(Rp, G) * Fm0, onePlusT);
}

// fm0: the modulator's gain at DC when already known, else null.
VoltageLoop voltageLoop(CPlantVoltage& plant, Complex s, const CDocDat* record, const double* fm0 = nullptr)
{
    VoltageLoop l;
    l.K = plant_context::ValueAt(plant_context::Sensor(record), s);
    l.R = plant_context::ValueAt(plant_context::Compensator(record), s);
    l.G = plant.GetControlToOutput(s);
    l.Fm0 = fm0 ? *fm0 : modulatorGainAtDc(record);
    l.onePlusT = onePlusLoop(l.K, l.R, l.G, l.Fm0);
    // A compensator working on samples closes its loop through the sampled loop gain.
    if (const sampled_loop::Timing t = sampled_loop::LoopTiming(record, plant); t.Sampled())
        l.onePlusT = 1.0 + sampled_loop::LoopGain(t, plant, record, s.imag());
    return l;
}

} // namespace

Complex CPlantVoltage::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    switch (functionId) {
    case kLoopWithoutCompensator: return EvalUncompensatedLoop(s, record, otherRecord);
    case kLoopGain: return EvalLoopGain(s, record, otherRecord);
    case kClosedLoop: return EvalClosedLoop(s, record, otherRecord);
    case kClosedLoopAudio: {
        const VoltageLoop l = voltageLoop(*this, s, record);
        return plant_context::QuotientOrZero(GetAudiosusceptibility(s), l.onePlusT);
    }
    case kClosedLoopZo: {
        const VoltageLoop l = voltageLoop(*this, s, record);
        return plant_context::QuotientOrZero(GetOutputImpedance(s), l.onePlusT);
    }
    case kClosedLoopZi: return CalcClosedLoopZi(s, record, otherRecord);
    default: return {0.0, 0.0};
    }
}

Complex CPlantVoltage::EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat*)
{
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const int compensatorType = plant_context::TypeOf(compensator);
    // A digital compensator answers every step with the digital closed loop.
    if (IsDigitalCompensator(compensatorType))
        return EvalReferenceToOutput(s, record);
    const VoltageLoop l = voltageLoop(*this, s, record, m_stepSampling ? &m_stepFm0 : nullptr);
    switch (stepKind) {
    case 1: return plant_context::QuotientOrZero(GetOutputImpedance(s), l.onePlusT);
    case 2: return plant_context::QuotientOrZero(GetAudiosusceptibility(s), l.onePlusT);
    case 0: break;
    default: return {0.0, 0.0};
    }
    switch (plant_context::TypeOf(plant_context::Sensor(record))) {
    case 18: case 50: case 85:
        return dividerReferenceStep(l.R, l.G, l.Fm0, l.onePlusT, plant_context::IsDirectCompensator(compensatorType));
    case 19: {
        // The embedded divider feeds the compensator's own network Zf through Rar; without a
        // network there is no such path, whatever Rar holds.
        const Complex Zf = compensator ? compensator->m_funS.getValue(s.real(), s.imag()) : Complex(0.0, 0.0);
        const Complex divider =
            Zf == Complex(0.0, 0.0) ? Zf : dv::DivideScaled(Zf, {plant_context::CompensatorRar(record), 0.0});
        return plant_context::QuotientOrZero(MulPlain(l.G * l.Fm0, 1.0 + l.R + divider), l.onePlusT);
    }
    default: return {0.0, 0.0};
    }
}

void CPlantVoltage::EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                       CDocDat* otherRecord)
{
    if (functionId == kLoopGain)
        EvalLoopGainOnAxis(w, n, out, record, otherRecord);
    else
        CPlant::EvaluateKindOnAxis(functionId, w, n, out, record, otherRecord);
}

void CPlantVoltage::EvaluateStepOnAxis(int stepKind, const double* w, int n, Complex* out, CDocDat* record,
                                       CDocDat* otherRecord)
{
    // The case of EvaluateKind above that needs only K, R and G: a reference step, an analog
    // compensator, a sensor of kind 18, 50 or 85, the modulator's DC gain read once.
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const int compensatorType = plant_context::TypeOf(compensator);
    const int sensorType = plant_context::TypeOf(plant_context::Sensor(record));
    const bool digital = IsDigitalCompensator(compensatorType);
    if (stepKind != 0 || digital || !m_stepSampling || n <= 0 ||
        (sensorType != 18 && sensorType != 50 && sensorType != 85)) {
        CGraphicInterface::EvaluateStepOnAxis(stepKind, w, n, out, record, otherRecord);
        return;
    }
    std::vector<Complex> K(static_cast<size_t>(n)), R(static_cast<size_t>(n));
    plant_context::ValuesOnAxis(plant_context::Sensor(record), w, n, K.data());
    plant_context::ValuesOnAxis(compensator, w, n, R.data());
    GetControlToOutputOnAxis(w, n, out);
    const bool direct = plant_context::IsDirectCompensator(compensatorType);
    for (int i = 0; i < n; ++i)
        out[i] = dividerReferenceStep(R[i], out[i], m_stepFm0, onePlusLoop(K[i], R[i], out[i], m_stepFm0), direct);
}

bool CPlantVoltage::GetStepRatio(int stepKind, CDocDat* record, CDocDat*, dv::Polynomial& num, dv::Polynomial& den)
{
    // EvaluateKind's steps with K = nK/dK, R = nR/dR, G = nG/dG and 1 + T = (dK·dR·dG + Fm0·nK·nR·nG)/(dK·dR·dG):
    // the reference step Rp·G·Fm0/(1 + T), the other two the model over 1 + T.
    const CMetaFunci* sensor = plant_context::Sensor(record);
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const int compensatorType = plant_context::TypeOf(compensator);
    const int sensorType = plant_context::TypeOf(sensor);
    if (!sensor || !compensator || IsDigitalCompensator(compensatorType) || stepKind < 0 || stepKind > 2) return false;
    if (stepKind == 0 && sensorType != 18 && sensorType != 50 && sensorType != 85) return false;
    dv::Polynomial nK, dK, nR, dR, nG, dG;
    if (!sensor->GetRatio(nK, dK) || !compensator->GetRatio(nR, dR) || !GetModelRatio(0, nG, dG)) return false;
    const double Fm0 = modulatorGainAtDc(record);
    const dv::Polynomial open = dK * dR * dG;
    const dv::Polynomial onePlusT = open + Fm0 * (nK * nR * nG);
    if (stepKind == 0) {
        const dv::Polynomial Rp = plant_context::IsDirectCompensator(compensatorType) ? nR : nR + dR;
        num = Fm0 * (Rp * nG * dK);
        den = onePlusT;
        return true;
    }
    dv::Polynomial nM, dM;
    if (!GetModelRatio(stepKind == 1 ? 2 : 1, nM, dM)) return false;
    num = nM * open;
    den = dM * onePlusT;
    return true;
}

bool CPlantVoltage::GetModelRatio(int model, dv::Polynomial& num, dv::Polynomial& den) const
{
    switch (model) {
    case 0: return m_CFunS0.GetRatio(num, den);
    case 1: return m_CFunS1.GetRatio(num, den);
    case 2: return m_CFunS2.GetRatio(num, den);
    default: return false;
    }
}

void CPlantVoltage::BeginStepSampling(CDocDat* record, CDocDat*)
{
    m_stepFm0 = modulatorGainAtDc(record);
    m_stepSampling = true;
}

void CPlantVoltage::EndStepSampling() { m_stepSampling = false; }

std::vector<int> CPlantVoltage::GetLoopCurveIds()
{
    std::vector<int> ids = CPlant::GetLoopCurveIds();
    ids.insert(ids.end(), {kClosedLoopAudio, kClosedLoopZo, kClosedLoopZi});
    return ids;
}

double CPlantVoltage::GetStepScale(int which, int stepKind, CDocDat* record, CDocDat*)
{
    switch (stepKind) {
    case 0: return GetVref(record);
    case 1: return which == 1 ? 0.0 : m_Io;
    case 2: return which == 1 ? 0.0 : m_Vin;
    default: return -1.0;
    }
}

double CPlantVoltage::GetStepStartLevel(int stepKind, CDocDat*, CDocDat*)
{
    return (stepKind >= 0 && stepKind <= 2) ? m_Vo : -1.0;
}

// The loop senses the output voltage: the compensator answers the output-voltage ripple, the
// current's harmonics through the output network, as the output-voltage waveform draws it.
double CPlantVoltage::GetModulatingRipple(double t, CDocDat* record)
{
    return CompensatorRipple(t, record, RippleSource::OutputVoltage);
}
bool CPlantVoltage::IsVoltageLoop() const { return true; }
bool CPlantVoltage::RegulatesOutputVoltage() const { return true; }
CString CPlantVoltage::GetControlledMagnitudeName() const { return CString("Vo(V)"); }

Complex CPlantVoltage::GetAudiosusceptibility(Complex s) { return m_CFunS1.getValue(s.real(), s.imag()); }
Complex CPlantVoltage::GetOutputImpedance(Complex s) { return m_CFunS2.getValue(s.real(), s.imag()); }
Complex CPlantVoltage::GetControlToOutput(Complex s) { return m_CFunS0.getValue(s.real(), s.imag()); }
void CPlantVoltage::GetControlToOutputOnAxis(const double* w, int n, Complex* out)
{
    m_CFunS0.getValuesOnAxis(w, n, out);
}

// The input impedance with the loop closed: the duty cycle answers the input voltage through the
// loop (X), and the topology's input-current functions combine it with the open-loop response.
Complex CPlantVoltage::CalcClosedLoopZi(Complex s, CDocDat* record, CDocDat*)
{
    const VoltageLoop l = voltageLoop(*this, s, record);
    const Complex Gvv = GetAudiosusceptibility(s);
    const Complex X = plant_context::QuotientOrZero(-MulPlain(MulPlain(l.R * l.Fm0, l.K), Gvv), l.onePlusT);
    const Complex Y1 = EvalInputCurrentPerDuty(s, plant_context::Sensor(record));
    const Complex Y2 = EvalInputCurrentPerOutputVoltage(s);
    const Complex Y3 = EvalInputCurrentPerInputVoltage(s);
    const Complex Y = MulPlain(X, Y1) - MulPlain(Y2, MulPlain(X, l.G) + Gvv) + Y3;
    return plant_context::QuotientOrZero({1.0, 0.0}, Y);
}
