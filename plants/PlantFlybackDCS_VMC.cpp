// CPlantFlybackDCS_VMC: inputs, checks, operating point, models and waveform quantities of type 45.
#include "plants/PlantFlybackDCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiDd; CFunS5 GiDd, CFunS0 Gvd, CFunS3 GiDvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiDio.
const dcdc::KernelPlan kPlan = {
    {FlybackCcmGiDd, {FlybackCcmGvd, FlybackCcmGvv, FlybackCcmZo, FlybackCcmGiDvi, FlybackCcmGiDio, FlybackCcmGiDd}},
    {FlybackDcmGiDd, {FlybackDcmGvd, FlybackDcmGvv, FlybackDcmZo, FlybackDcmGiDvi, FlybackDcmGiDio, FlybackDcmGiDd}}};
} // namespace

int CPlantFlybackDCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantFlybackDCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Flyback); }

double CPlantFlybackDCS_VMC::EvalDiodeCurrentWave(double t) { return flyback::SecondaryCurrent(*this, t); }

// The inner (secondary) current feeds the load and the output capacitor.
Complex CPlantFlybackDCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
double CPlantFlybackDCS_VMC::GetSensedCurrent() const { return m_Io; }
