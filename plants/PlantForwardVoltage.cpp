// CPlantForwardVoltage: inputs, checks, operating point, models and waveform quantities of type 32.
#include "plants/PlantForwardVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {
    {ForwardCcmGvd, {ForwardCcmGvd, ForwardCcmGvv, ForwardCcmZo, nullptr, nullptr, nullptr}},
    {ForwardDcmGvd, {ForwardDcmGvd, ForwardDcmGvv, ForwardDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantForwardVoltage::GetDefaultValues()
{
    return {270, 1e-9, 1.4e-5, 0.023, 0.0022, 280, 0.218, 100000, 28};
}

int CPlantForwardVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantForwardVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Forward); }

double CPlantForwardVoltage::GetDiodeCurrent(double t, CDocDat*) { return forward::DiodeCurrent(*this, t); }

std::vector<int> CPlantForwardVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantForwardVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantForwardVoltage::IsSingleSwitchConverter() const { return true; }
bool CPlantForwardVoltage::IsDutyControlledConverter() const { return true; }
