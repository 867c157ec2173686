// CPlantBuckVoltage: inputs, checks, operating point, models and curves of the voltage-mode buck.
#include "plants/PlantBuckVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {{BuckCcmGvd, {BuckCcmGvd, BuckCcmGvv, BuckCcmZo, nullptr, nullptr, nullptr}},
                                {BuckDcmGvd, {BuckDcmGvd, BuckDcmGvv, BuckDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

// The argument is unused. The plan fills functions 0 to 2 only, so a new curve that reads CFunS3
// to CFunS5 needs its kernel added to both the Ccm and the Dcm row.
int CPlantBuckVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBuckVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Buck); }

// Each id needs a case in EvaluateCurve, because an id without one yields 0 instead of an error.
std::vector<int> CPlantBuckVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantBuckVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    // The id is one above the function number: curve 2 is Gvv from CFunS1 and curve 3 is Zo from
    // CFunS2.
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantBuckVoltage::IsSingleSwitchConverter() const { return true; }
bool CPlantBuckVoltage::IsDutyControlledConverter() const { return true; }
bool CPlantBuckVoltage::IsBuckVoltageOrInductorLoop() const { return true; }
