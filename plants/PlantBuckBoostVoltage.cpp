// CPlantBuckBoostVoltage: inputs, checks, operating point, models and curves of the voltage-mode buck-boost.
#include "plants/PlantBuckBoostVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {
    {BuckBoostCcmGvd, {BuckBoostCcmGvd, BuckBoostCcmGvv, BuckBoostCcmZo, nullptr, nullptr, nullptr}},
    {BuckBoostDcmGvd, {BuckBoostDcmGvd, BuckBoostDcmGvv, BuckBoostDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

int CPlantBuckBoostVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBuckBoostVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::BuckBoost); }

std::vector<int> CPlantBuckBoostVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantBuckBoostVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantBuckBoostVoltage::IsSingleSwitchConverter() const { return true; }
bool CPlantBuckBoostVoltage::IsDutyControlledConverter() const { return true; }
