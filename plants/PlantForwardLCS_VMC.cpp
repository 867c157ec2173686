// CPlantForwardLCS_VMC: inputs, checks, operating point, models and waveform quantities of type 46.
#include "plants/PlantForwardLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {ForwardCcmGiLd, {ForwardCcmGvd, ForwardCcmGvv, ForwardCcmZo, ForwardCcmGiLvi, ForwardCcmGiLio, ForwardCcmGiLd}},
    {ForwardDcmGiLd, {ForwardDcmGvd, ForwardDcmGvv, ForwardDcmZo, ForwardDcmGiLvi, ForwardDcmGiLio, ForwardDcmGiLd}}};
} // namespace

std::vector<CString> CPlantForwardLCS_VMC::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("Vo(V)")};
}
std::vector<double*> CPlantForwardLCS_VMC::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Vo};
}

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantForwardLCS_VMC::GetDefaultValues()
{
    return {270, 1e-9, 1.4e-5, 1e-9, 0.0022, 280, 0.218, 100000, 28};
}

CheckResult CPlantForwardLCS_VMC::CheckInputs()
{
    return forward::CheckInputs(*this, m_Vo == 0, dcdc::kVoZero, m_Vo * m_Vo / m_Po, m_Vo);
}

int CPlantForwardLCS_VMC::ComputeOperatingPoint()
{
    forward::VoltageOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantForwardLCS_VMC::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL avg(A)"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Io avg(A)"),  CString("R(Ohms)")};
}
std::vector<double> CPlantForwardLCS_VMC::GetOperatingPointValues() const
{
    return {m_mode, m_D, m_IL, m_ILmax, m_ILmin, m_Io, m_R};
}
std::vector<CString> CPlantForwardLCS_VMC::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantForwardLCS_VMC::CheckOperatingPoint() const { return dcdc::CheckResistanceAndDuty(*this, 6); }

int CPlantForwardLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantForwardLCS_VMC::GetHarmonicScale1() const { return forward::HarmonicScale1(*this); }
double CPlantForwardLCS_VMC::GetHarmonicScale2() const { return forward::HarmonicScale2(*this); }
double CPlantForwardLCS_VMC::GetHarmonicAmp1(int n, double D, double D2) { return CPlantForward::Filter68(n, D, D2); }
double CPlantForwardLCS_VMC::GetHarmonicAmp2(int n, double D, double D2) { return CPlantForward::Filter69(n, D, D2); }
double CPlantForwardLCS_VMC::GetModelValue60() const { return forward::AverageInductorCurrent(*this); }
double CPlantForwardLCS_VMC::GetModelValue61() const { return forward::InductorRipple(*this); }
double CPlantForwardLCS_VMC::GetModelValue62() const { return forward::InductorPeak(*this); }

int CPlantForwardLCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Forward); }

double CPlantForwardLCS_VMC::EvalDiodeCurrentWave(double t) { return forward::DiodeCurrent(*this, t); }

// The inductor current feeds the load and the output capacitor.
Complex CPlantForwardLCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
