// CPlantBuckBoostCurrent: inputs, checks, operating point, models and curves of the inductor-current-sensed buck-boost.
#include "plants/PlantBuckBoostCurrent.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS3 GiLvi, CFunS4 GiLio, CFunS0 Gvd, CFunS1 Gvv.
const dcdc::KernelPlan kPlan = {
    {BuckBoostCcmGiLd,
     {BuckBoostCcmGvd, BuckBoostCcmGvv, nullptr, BuckBoostCcmGiLvi, BuckBoostCcmGiLio, BuckBoostCcmGiLd}},
    {BuckBoostDcmGiLd,
     {BuckBoostDcmGvd, BuckBoostDcmGvv, nullptr, BuckBoostDcmGiLvi, BuckBoostDcmGiLio, BuckBoostDcmGiLd}}};
} // namespace

std::vector<CString> CPlantBuckBoostCurrent::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"),
            CString("C(F)"),   CString("Po(W)"),    CString("Fsw(Hz)"), CString("IL avg(A)")};
}
std::vector<double*> CPlantBuckBoostCurrent::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Fsw, &m_IL};
}
std::vector<double> CPlantBuckBoostCurrent::GetDefaultValues()
{
    return {72, 1e-9, 100e-6, 1e-9, 33e-6, 150, 100000, 5.21};
}

CheckResult CPlantBuckBoostCurrent::CheckInputs()
{
    // The continuous-conduction guesses of the operating point must not divide by zero.
    const double Ioc = (m_IL != 0 && m_Vin != 0) ? (1.0 - m_Po / (m_IL * m_Vin)) * m_IL : 0.0;
    const bool noGuess = Ioc == 0 || m_Vin + m_Po / Ioc == 0 || (m_Po / Ioc) * (m_Po / Ioc) / m_Po == 0;
    return dcdc::CheckInOrder(*this, 6,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_Po == 0, dcdc::kPoZero, 5},
                               {m_IL == 0, dcdc::kIlZero, 7},
                               {noGuess, dcdc::kCalculation, 0}});
}

int CPlantBuckBoostCurrent::ComputeOperatingPoint()
{
    // First as if in continuous conduction; the inductor carries input and output current.
    const double Dc = m_Po / (m_Vin * m_IL);
    const double Ioc = (1.0 - Dc) * m_IL;
    const double Voc = m_Po / Ioc;
    const double K = 2.0 * m_L * m_Fsw * m_Po / (Voc * Voc);
    const double critical = m_Vin / (m_Vin + Voc);
    if (K > critical * critical) {
        m_Vo = Voc;
        m_Io = Ioc;
        m_R = Voc * Voc / m_Po;
        dcdc::SetContinuousConduction(*this, Dc, m_Vin);
    } else {
        m_Io = (m_Vin * m_IL - m_Po) / m_Vin;
        m_Vo = m_Po / m_Io;
        m_R = m_Po / (m_Io * m_Io);
        dcdc::SetDiscontinuousConduction(*this, std::sqrt(2.0 * m_Po * m_L * m_Fsw) / m_Vin, m_Vin);
    }
    return 1;
}

std::vector<CString> CPlantBuckBoostCurrent::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL max(A)"), CString("IL min(A)"),
            CString("Io avg(A)"),       CString("Vo(V)"),      CString("R(Ohms)")};
}
std::vector<double> CPlantBuckBoostCurrent::GetOperatingPointValues() const
{
    return {m_mode, m_D, m_ILmax, m_ILmin, m_Io, m_Vo, m_R};
}
CheckResult CPlantBuckBoostCurrent::CheckOperatingPoint() const { return dcdc::CheckResistanceAndDuty(*this, 6); }

int CPlantBuckBoostCurrent::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBuckBoostCurrent::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::BuckBoost); }

bool CPlantBuckBoostCurrent::IsSingleSwitchConverter() const { return true; }
bool CPlantBuckBoostCurrent::IsDutyControlledConverter() const { return true; }

bool CPlantBuckBoostCurrent::CanOutputCurrentStep() const { return true; }

dcdc::Shape CPlantBuckBoostCurrent::OutputCurrentShape() const { return dcdc::Shape::Inductor; }
dcdc::Shape CPlantBuckBoostCurrent::RippleCurrentShape() const { return dcdc::Shape::Inductor; }
