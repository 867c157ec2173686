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

std::vector<CString> CPlantFlybackDCS_VMC::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("Vo(V)")};
}
std::vector<double*> CPlantFlybackDCS_VMC::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Vo};
}

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantFlybackDCS_VMC::GetDefaultValues()
{
    return {20, 1e-9, 8e-5, 1e-9, 0.0006, 25, 0.5, 250000, 5};
}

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

int CPlantFlybackDCS_VMC::ComputeOperatingPoint()
{
    flyback::VoltageOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantFlybackDCS_VMC::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL avg(A)"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Io avg(A)"),  CString("R(Ohms)")};
}
std::vector<double> CPlantFlybackDCS_VMC::GetOperatingPointValues() const
{
    return {m_mode, m_D, m_IL, m_ILmax, m_ILmin, m_Io, m_R};
}
std::vector<CString> CPlantFlybackDCS_VMC::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantFlybackDCS_VMC::CheckOperatingPoint() const { return dcdc::CheckDutyOnly(*this); }

int CPlantFlybackDCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantFlybackDCS_VMC::GetHarmonicScale1() const { return flyback::HarmonicScale1(*this); }
double CPlantFlybackDCS_VMC::GetHarmonicScale2() const { return flyback::HarmonicScale2(*this); }
double CPlantFlybackDCS_VMC::GetHarmonicAmp1(int n, double D, double D2) { return CPlantFlyback::Filter68(n, D, D2); }
double CPlantFlybackDCS_VMC::GetHarmonicAmp2(int n, double D, double D2) { return CPlantFlyback::Filter69(n, D, D2); }
double CPlantFlybackDCS_VMC::GetModelValue60() const { return flyback::AverageMagnetizingCurrent(*this); }
double CPlantFlybackDCS_VMC::GetModelValue61() const { return flyback::MagnetizingRipple(*this); }
double CPlantFlybackDCS_VMC::GetModelValue62() const { return flyback::MagnetizingRipple(*this); }

int CPlantFlybackDCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Flyback); }

double CPlantFlybackDCS_VMC::EvalDiodeCurrentWave(double t) { return flyback::SecondaryCurrent(*this, t); }

// The inner (secondary) current feeds the load and the output capacitor.
Complex CPlantFlybackDCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
double CPlantFlybackDCS_VMC::GetSensedCurrent() const { return m_Io; }
