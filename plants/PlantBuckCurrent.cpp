// CPlantBuckCurrent: inputs, checks, operating point, models and curves of the inductor-current-sensed buck.
#include "plants/PlantBuckCurrent.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS3 GiLvi, CFunS0 Gvd, CFunS1 Gvv.
const dcdc::KernelPlan kPlan = {{BuckCcmGiLd, {BuckCcmGvd, BuckCcmGvv, nullptr, BuckCcmGiLvi, nullptr, BuckCcmGiLd}},
                                {BuckDcmGiLd, {BuckDcmGvd, BuckDcmGvv, nullptr, BuckDcmGiLvi, nullptr, BuckDcmGiLd}}};
} // namespace

// The three input lists are parallel: entry i here names the field at entry i of GetInputPtrs and
// the default at entry i of GetDefaultValues. CheckInputs also refers to inputs by these positions
// (0 Vin, 2 L, 5 R, 8 IL), so inserting an input means renumbering there too.
std::vector<CString> CPlantBuckCurrent::GetInputNames()
{
    return {CString("Vin(V)"),  CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("R(Ohms)"), CString("Po(W)"),    CString("Fsw(Hz)"), CString("IL avg(A)")};
}
std::vector<double*> CPlantBuckCurrent::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_R, &m_Po, &m_Fsw, &m_IL};
}
std::vector<double> CPlantBuckCurrent::GetDefaultValues()
{
    // The defaults agree with each other: 104 W / 4 A gives Vo = 26 V, and 26 V across 6.5 ohms
    // draws the same 4 A.
    return {60, 1e-9, 15e-6, 1e-9, 47e-6, 6.5, 104, 160000, 4};
}

// All conditions in the list are evaluated before CheckInOrder runs, so the earlier IL test cannot
// shield the last one; that is why it repeats m_IL != 0 ahead of its division.
CheckResult CPlantBuckCurrent::CheckInputs()
{
    // Vin is compared with the Vo these inputs give (Po/IL), not with the one left by an earlier
    // operating point.
    return dcdc::CheckInOrder(*this, 7,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_R == 0, dcdc::kResistanceZero, 5},
                               {m_IL == 0, dcdc::kIlZero, 8},
                               {m_IL != 0 && m_Vin == m_Po / m_IL, dcdc::kVinEqualsVo, 0}});
}

// Divides by IL, R and Vin, which CheckInputs tests for zero. Io equals IL because the output
// capacitor of a buck carries no average current in steady state.
int CPlantBuckCurrent::ComputeOperatingPoint()
{
    m_Io = m_IL;
    m_Vo = m_Po / m_IL;
    // K above 1 - Vo/Vin means continuous conduction. With the defaults K = 2 * 15e-6 * 160000 /
    // 6.5 = 0.738 against 1 - 26/60 = 0.567, so the duty is 0.433. At equality the discontinuous
    // formula also reduces to Vo/Vin, so the duty does not jump between the branches.
    const double K = 2.0 * m_L * m_Fsw / m_R;
    if (K > 1.0 - m_Vo / m_Vin)
        dcdc::SetContinuousConduction(*this, m_Vo / m_Vin, m_Vin - m_Vo);
    else
        dcdc::SetDiscontinuousConduction(*this, m_Vo * std::sqrt(K / ((m_Vin - m_Vo) * m_Vin)), m_Vin - m_Vo);
    return 1;
}

std::vector<CString> CPlantBuckCurrent::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Io avg(A)"),  CString("Vo(V)")};
}
std::vector<double> CPlantBuckCurrent::GetOperatingPointValues() const
{
    // Keep this order in step with GetOperatingPointNames; the mode travels as a number in the
    // first place.
    return {m_mode, m_D, m_ILmax, m_ILmin, m_Io, m_Vo};
}
std::vector<CString> CPlantBuckCurrent::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 6); }
CheckResult CPlantBuckCurrent::CheckOperatingPoint() const { return dcdc::CheckDutyOnly(*this); }

int CPlantBuckCurrent::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBuckCurrent::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::Buck); }

// Narrows the inductor-current list {1, 4, 5}: curve 5 reads CFunS4, which kPlan leaves null for
// this plant.
std::vector<int> CPlantBuckCurrent::GetCurveIds() { return {1, 4}; }

Complex CPlantBuckCurrent::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 4: return m_CFunS3.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantBuckCurrent::IsSingleSwitchConverter() const { return true; }
bool CPlantBuckCurrent::IsDutyControlledConverter() const { return true; }
bool CPlantBuckCurrent::IsBuckVoltageOrInductorLoop() const { return true; }
