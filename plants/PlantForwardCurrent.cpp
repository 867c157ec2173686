// CPlantForwardCurrent: inputs, checks, operating point, models and waveform quantities of type 33.
#include "plants/PlantForwardCurrent.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

#include <limits>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS3 GiLvi, CFunS1 Gvv, CFunS0 Gvd.
const dcdc::KernelPlan kPlan = {
    {ForwardCcmGiLd, {ForwardCcmGvd, ForwardCcmGvv, nullptr, ForwardCcmGiLvi, nullptr, ForwardCcmGiLd}},
    {ForwardDcmGiLd, {ForwardDcmGvd, ForwardDcmGvv, nullptr, ForwardDcmGiLvi, nullptr, ForwardDcmGiLd}}};
} // namespace

std::vector<CString> CPlantForwardCurrent::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("IL avg(A)")};
}
std::vector<double*> CPlantForwardCurrent::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_IL};
}

// Vin, RL, L, Rc, C, Po, Nt, Fsw, IL avg(A).
std::vector<double> CPlantForwardCurrent::GetDefaultValues()
{
    return {48, 1e-9, 2.5e-5, 1e-9, 3.3e-5, 500, 0.77, 100000, 35.7};
}

CheckResult CPlantForwardCurrent::CheckInputs()
{
    // Vo is not an input: the discontinuous-conduction test uses the Vo that Po and IL give now, not
    // the one left by an earlier operating point.
    const double Vo = m_IL != 0 ? m_Po / m_IL : std::numeric_limits<double>::quiet_NaN();
    return forward::CheckInputs(*this, m_IL == 0, dcdc::kIlZero, m_Po / (m_IL * m_IL), Vo);
}

int CPlantForwardCurrent::ComputeOperatingPoint()
{
    forward::CurrentOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantForwardCurrent::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL max(A)"), CString("IL min(A)"),
            CString("Io avg(A)"),       CString("Vo(V)"),      CString("R(Ohms)")};
}
std::vector<double> CPlantForwardCurrent::GetOperatingPointValues() const
{
    return {m_mode, m_D, m_ILmax, m_ILmin, m_Io, m_Vo, m_R};
}

int CPlantForwardCurrent::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantForwardCurrent::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::Forward); }

double CPlantForwardCurrent::GetDiodeCurrent(double t, CDocDat*) { return forward::DiodeCurrent(*this, t); }

std::vector<int> CPlantForwardCurrent::GetCurveIds() { return {1}; }

Complex CPlantForwardCurrent::EvaluateCurve(int functionId, Complex s)
{
    if (functionId == 1) return Evaluate(s.real(), s.imag());
    return {0.0, 0.0};
}

bool CPlantForwardCurrent::IsSingleSwitchConverter() const { return true; }
bool CPlantForwardCurrent::IsDutyControlledConverter() const { return true; }
