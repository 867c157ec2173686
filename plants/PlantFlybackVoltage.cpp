// CPlantFlybackVoltage: inputs, checks, operating point, models and waveform quantities of type 12.
#include "plants/PlantFlybackVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr int kInductorResistanceZero = 5;
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo, CFunS3 GiDvi.
const dcdc::KernelPlan kPlan = {
    {FlybackCcmGvd, {FlybackCcmGvd, FlybackCcmGvv, FlybackCcmZo, FlybackCcmGiDvi, nullptr, nullptr}},
    {FlybackDcmGvd, {FlybackDcmGvd, FlybackDcmGvv, FlybackDcmZo, FlybackDcmGiDvi, nullptr, nullptr}}};
} // namespace

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantFlybackVoltage::GetDefaultValues()
{
    return {20, 1e-9, 8e-5, 1e-9, 0.001, 25, 0.5, 250000, 5};
}

CheckResult CPlantFlybackVoltage::CheckInputs()
{
    return dcdc::CheckInOrder(*this, flyback::kFswIndex,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_RL == 0, kInductorResistanceZero, 1},
                               {m_Po == 0, dcdc::kPoZero, 5},
                               {m_Nt == 0, flyback::kTurnsRatioZero, 6},
                               {m_Vo == 0, dcdc::kVoZero, 8}});
}

CheckResult CPlantFlybackVoltage::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantFlybackVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantFlybackVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Flyback); }

double CPlantFlybackVoltage::GetDiodeCurrent(double t, CDocDat*) { return flyback::SecondaryCurrent(*this, t); }

std::vector<int> CPlantFlybackVoltage::GetCurveIds() { return {1, 2, 3, 4}; }

Complex CPlantFlybackVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return GetAudiosusceptibility(s);
    case 3: return GetOutputImpedance(s);
    case 4: return m_CFunS3.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantFlybackVoltage::IsSingleSwitchConverter() const { return true; }
bool CPlantFlybackVoltage::IsFlybackVoltageOrDiodeLoop() const { return true; }
bool CPlantFlybackVoltage::IsDutyControlledConverter() const { return true; }
