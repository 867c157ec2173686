// CPlantFlybackVoltage: inputs, checks, operating point, models and waveform quantities of type 12.
#include "plants/PlantFlybackVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr int kFswIndex = 7;
constexpr int kInductorResistanceZero = 5;
constexpr int kTurnsRatioZero = 13;
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo, CFunS3 GiDvi.
const dcdc::KernelPlan kPlan = {
    {FlybackCcmGvd, {FlybackCcmGvd, FlybackCcmGvv, FlybackCcmZo, FlybackCcmGiDvi, nullptr, nullptr}},
    {FlybackDcmGvd, {FlybackDcmGvd, FlybackDcmGvv, FlybackDcmZo, FlybackDcmGiDvi, nullptr, nullptr}}};
} // namespace

std::vector<CString> CPlantFlybackVoltage::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("Vo(V)")};
}
std::vector<double*> CPlantFlybackVoltage::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Vo};
}

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantFlybackVoltage::GetDefaultValues()
{
    return {20, 1e-9, 8e-5, 1e-9, 0.001, 25, 0.5, 250000, 5};
}

CheckResult CPlantFlybackVoltage::CheckInputs()
{
    return dcdc::CheckInOrder(*this, kFswIndex,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_RL == 0, kInductorResistanceZero, 1},
                               {m_Po == 0, dcdc::kPoZero, 5},
                               {m_Nt == 0, kTurnsRatioZero, 6},
                               {m_Vo == 0, dcdc::kVoZero, 8}});
}

int CPlantFlybackVoltage::ComputeOperatingPoint()
{
    flyback::VoltageOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantFlybackVoltage::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL avg(A)"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Io avg(A)"),  CString("R(Ohms)")};
}
std::vector<double> CPlantFlybackVoltage::GetOperatingPointValues() const
{
    return {m_mode, m_D, m_IL, m_ILmax, m_ILmin, m_Io, m_R};
}
std::vector<CString> CPlantFlybackVoltage::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantFlybackVoltage::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantFlybackVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantFlybackVoltage::GetHarmonicScale1() const { return flyback::HarmonicScale1(*this); }
double CPlantFlybackVoltage::GetHarmonicScale2() const { return flyback::HarmonicScale2(*this); }
double CPlantFlybackVoltage::GetHarmonicAmp1(int n, double D, double D2) { return CPlantFlyback::Filter68(n, D, D2); }
double CPlantFlybackVoltage::GetHarmonicAmp2(int n, double D, double D2) { return CPlantFlyback::Filter69(n, D, D2); }
double CPlantFlybackVoltage::GetModelValue60() const { return flyback::AverageMagnetizingCurrent(*this); }
double CPlantFlybackVoltage::GetModelValue61() const { return flyback::MagnetizingRipple(*this); }
double CPlantFlybackVoltage::GetModelValue62() const { return flyback::MagnetizingRipple(*this); }

int CPlantFlybackVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Flyback); }

double CPlantFlybackVoltage::GetSignal0(double t, CDocDat*) { return flyback::SecondaryCurrent(*this, t); }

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

bool CPlantFlybackVoltage::IsFlag105() const { return true; }
bool CPlantFlybackVoltage::IsFlag107() const { return true; }
bool CPlantFlybackVoltage::IsFlag109() const { return true; }
