// CPlantBoostDCS_VMC: inputs, checks, operating point, models and outer-loop function of the diode-current double-loop
// boost.
#include "plants/PlantBoostDCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiDd; CFunS5 GiDd, CFunS0 Gvd, CFunS3 GiDvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiDio.
const dcdc::KernelPlan kPlan = {
    {BoostCcmGiDd, {BoostCcmGvd, BoostCcmGvv, BoostCcmZo, BoostCcmGiDvi, BoostCcmGiDio, BoostCcmGiDd}},
    {BoostDcmGiDd, {BoostDcmGvd, BoostDcmGvv, BoostDcmZo, BoostDcmGiDvi, BoostDcmGiDio, BoostDcmGiDd}}};
} // namespace

CheckResult CPlantBoostDCS_VMC::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(*this, {{m_Vin >= m_Vo, dcdc::kVoNotAboveVin, 0}});
}

int CPlantBoostDCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBoostDCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::BoostDiode); }
double CPlantBoostDCS_VMC::GetSensedCurrent() const { return m_Io; }

// The inner current feeds the load and the output capacitor.
Complex CPlantBoostDCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
