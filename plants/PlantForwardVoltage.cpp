// CPlantForwardVoltage: inputs, checks, operating point, models and waveform quantities of type 32.
#include "plants/PlantForwardVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {
    {ForwardCcmGvd, {ForwardCcmGvd, ForwardCcmGvv, ForwardCcmZo, nullptr, nullptr, nullptr}},
    {ForwardDcmGvd, {ForwardDcmGvd, ForwardDcmGvv, ForwardDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

std::vector<CString> CPlantForwardVoltage::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("Vo(V)")};
}
std::vector<double*> CPlantForwardVoltage::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Vo};
}

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantForwardVoltage::GetDefaultValues()
{
    return {270, 1e-9, 1.4e-5, 0.023, 0.0022, 280, 0.218, 100000, 28};
}

CheckResult CPlantForwardVoltage::CheckInputs()
{
    return forward::CheckInputs(*this, m_Vo == 0, dcdc::kVoZero, m_Vo * m_Vo / m_Po, m_Vo);
}

int CPlantForwardVoltage::ComputeOperatingPoint()
{
    forward::VoltageOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantForwardVoltage::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL avg(A)"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Io avg(A)"),  CString("R(Ohms)")};
}
std::vector<double> CPlantForwardVoltage::GetOperatingPointValues() const
{
    return {m_mode, m_D, m_IL, m_ILmax, m_ILmin, m_Io, m_R};
}
std::vector<CString> CPlantForwardVoltage::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantForwardVoltage::CheckOperatingPoint() const { return dcdc::CheckResistanceAndDuty(*this, 6); }

int CPlantForwardVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantForwardVoltage::GetHarmonicScale1() const { return forward::HarmonicScale1(*this); }
double CPlantForwardVoltage::GetHarmonicScale2() const { return forward::HarmonicScale2(*this); }
double CPlantForwardVoltage::GetHarmonicAmp1(int n, double D, double D2) { return CPlantForward::Filter68(n, D, D2); }
double CPlantForwardVoltage::GetHarmonicAmp2(int n, double D, double D2) { return CPlantForward::Filter69(n, D, D2); }
double CPlantForwardVoltage::GetModelValue60() const { return forward::AverageInductorCurrent(*this); }
double CPlantForwardVoltage::GetModelValue61() const { return forward::InductorRipple(*this); }
double CPlantForwardVoltage::GetModelValue62() const { return forward::InductorPeak(*this); }

int CPlantForwardVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Forward); }

double CPlantForwardVoltage::GetSignal0(double t, CDocDat*) { return forward::DiodeCurrent(*this, t); }

std::vector<int> CPlantForwardVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantForwardVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantForwardVoltage::IsFlag105() const { return true; }
bool CPlantForwardVoltage::IsFlag109() const { return true; }
