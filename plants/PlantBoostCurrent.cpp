// CPlantBoostCurrent: inputs, checks, operating point, models and curves of the inductor-current-sensed boost.
#include "plants/PlantBoostCurrent.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS3 GiLvi, CFunS4 GiLio, CFunS1 Gvv, CFunS0 Gvd.
const dcdc::KernelPlan kPlan = {
    {BoostCcmGiLd, {BoostCcmGvd, BoostCcmGvv, nullptr, BoostCcmGiLvi, BoostCcmGiLio, BoostCcmGiLd}},
    {BoostDcmGiLd, {BoostDcmGvd, BoostDcmGvv, nullptr, BoostDcmGiLvi, BoostDcmGiLio, BoostDcmGiLd}}};
} // namespace

std::vector<CString> CPlantBoostCurrent::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),      CString("Rc(Ohms)"),
            CString("C(F)"),   CString("Fsw(Hz)"),  CString("IL avg(A)"), CString("Vo(V)")};
}
// The order must match GetInputNames and GetDefaultValues entry for entry. The positions given in
// CheckInputs (0 Vin, 2 L, 6 IL, 7 Vo) count in it too, so moving an input means changing all
// four.
std::vector<double*> CPlantBoostCurrent::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Fsw, &m_IL, &m_Vo};
}
std::vector<double> CPlantBoostCurrent::GetDefaultValues() { return {12, 1e-9, 16e-6, 1e-9, 1e-3, 100000, 60, 36}; }

// The zero rows stand ahead of the comparisons, so Vin = Vo = 0 meets the zero-Vin row first. A
// zero Vin, IL or Vo would make ComputeOperatingPoint divide by zero, through Po or Vo.
CheckResult CPlantBoostCurrent::CheckInputs()
{
    // A boost cannot step down: Vin above Vo would give a negative duty cycle, refused as in the
    // voltage-controlled boost.
    return dcdc::CheckInOrder(*this, 5,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {m_IL == 0, dcdc::kIlZero, 6},
                               {m_Vo == 0, dcdc::kVoZero, 7},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_Vin == m_Vo, dcdc::kVinEqualsVo, 0},
                               {m_Vin > m_Vo, dcdc::kVoNotAboveVin, 0}});
}

int CPlantBoostCurrent::ComputeOperatingPoint()
{
    // Lossless balance: the inductor current is the input current, so Vin times IL is also the
    // output power. The defaults give Po = 12 × 60 = 720 W, R = 36² / 720 = 1.8 ohms and Io = 20
    // A.
    m_Po = m_Vin * m_IL;
    m_R = m_Vo * m_Vo / m_Po;
    m_Io = m_Po / m_Vo;
    const double K = 2.0 * m_L * m_Fsw / m_R;
    const double Dc = 1.0 - m_Vin / m_Vo;
    // Above the threshold the inductor current never falls to zero. The defaults give K = 1.78
    // against 0.074, so continuous; with IL = 2 A, R is 54 ohms, K is 0.059 and the duty becomes
    // 0.596 instead of Dc = 0.667. At equality both duty formulas agree, so D does not jump at the
    // boundary.
    if (K > Dc * (1.0 - Dc) * (1.0 - Dc))
        dcdc::SetContinuousConduction(*this, Dc, m_Vin);
    else
        dcdc::SetDiscontinuousConduction(*this, std::sqrt((m_Vo - m_Vin) * m_Vo * K) / m_Vin, m_Vin);
    return 1;
}

std::vector<CString> CPlantBoostCurrent::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL max(A)"), CString("IL min(A)"),
            CString("Io avg(A)"),       CString("R(Ohms)"),    CString("Po(W)")};
}
std::vector<double> CPlantBoostCurrent::GetOperatingPointValues() const
{
    // Paired by position with GetOperatingPointNames; the conduction mode travels as a plain
    // number in the first slot.
    return {m_mode, m_D, m_ILmax, m_ILmin, m_Io, m_R, m_Po};
}
CheckResult CPlantBoostCurrent::CheckOperatingPoint() const { return dcdc::CheckResistanceAndDuty(*this, 5); }

int CPlantBoostCurrent::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBoostCurrent::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::Boost); }

bool CPlantBoostCurrent::IsSingleSwitchConverter() const { return true; }
bool CPlantBoostCurrent::IsDutyControlledConverter() const { return true; }
bool CPlantBoostCurrent::IsBoostSingleLoop() const { return true; }

bool CPlantBoostCurrent::CanOutputCurrentStep() const { return true; }

dcdc::Shape CPlantBoostCurrent::OutputCurrentShape() const { return dcdc::Shape::Inductor; }
dcdc::Shape CPlantBoostCurrent::RippleCurrentShape() const { return dcdc::Shape::Inductor; }
