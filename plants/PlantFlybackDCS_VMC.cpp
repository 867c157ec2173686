// CPlantFlybackDCS_VMC: inputs, checks, operating point, models and waveform quantities of type 45.
#include "plants/PlantFlybackDCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr int kFswIndex = 7;
constexpr int kTurnsRatioZero = 13;
// G(s) = GiDd; CFunS5 GiDd, CFunS0 Gvd, CFunS3 GiDvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiDio.
const dcdc::KernelPlan kPlan = {
    {FlybackCcmGiDd, {FlybackCcmGvd, FlybackCcmGvv, FlybackCcmZo, FlybackCcmGiDvi, FlybackCcmGiDio, FlybackCcmGiDd}},
    {FlybackDcmGiDd, {FlybackDcmGvd, FlybackDcmGvv, FlybackDcmZo, FlybackDcmGiDvi, FlybackDcmGiDio, FlybackDcmGiDd}}};
} // namespace

CheckResult CPlantFlybackDCS_VMC::CheckInputs()
{
    // Po is tested as in the peak-current-mode sibling: without it R = Vo²/Po is infinite.
    return dcdc::CheckInOrder(*this, kFswIndex,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_Po == 0, dcdc::kPoZero, 5},
                               {m_Nt == 0, kTurnsRatioZero, 6},
                               {m_Vo == 0, dcdc::kVoZero, 8}});
}

int CPlantFlybackDCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantFlybackDCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Flyback); }

double CPlantFlybackDCS_VMC::EvalDiodeCurrentWave(double t) { return flyback::SecondaryCurrent(*this, t); }

// The inner (secondary) current feeds the load and the output capacitor.
Complex CPlantFlybackDCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
double CPlantFlybackDCS_VMC::GetSensedCurrent() const { return m_Io; }
