// CPlantBuckLCS_VMC: inputs, checks, operating point, models and outer-loop function of the double-loop buck.
#include "plants/PlantBuckLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {BuckCcmGiLd, {BuckCcmGvd, BuckCcmGvv, BuckCcmZo, BuckCcmGiLvi, BuckCcmGiLio, BuckCcmGiLd}},
    {BuckDcmGiLd, {BuckDcmGvd, BuckDcmGvv, BuckDcmZo, BuckDcmGiLvi, BuckDcmGiLio, BuckDcmGiLd}}};
} // namespace

int CPlantBuckLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBuckLCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Buck); }

// The inner current feeds the load and the output capacitor.
Complex CPlantBuckLCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
