// CPlantBoostVoltage: inputs, checks, operating point, models and curves of the voltage-mode boost.
#include "plants/PlantBoostVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {{BoostCcmGvd, {BoostCcmGvd, BoostCcmGvv, BoostCcmZo, nullptr, nullptr, nullptr}},
                                {BoostDcmGvd, {BoostDcmGvd, BoostDcmGvv, BoostDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBoostVoltage::GetDefaultValues()
{
    return {311, 1e-9, 0.5e-3, 0.01, 47e-6, 2000, 100000, 400};
}

int CPlantBoostVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBoostVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Boost); }

std::vector<int> CPlantBoostVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantBoostVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantBoostVoltage::IsSingleSwitchConverter() const { return true; }
bool CPlantBoostVoltage::IsDutyControlledConverter() const { return true; }
bool CPlantBoostVoltage::IsBoostSingleLoop() const { return true; }
