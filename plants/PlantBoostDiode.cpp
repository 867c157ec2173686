// CPlantBoostDiode: inputs, checks, operating point, models and curves of the diode-current-sensed boost.
#include "plants/PlantBoostDiode.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiDd; CFunS5 GiDd, CFunS3 GiDvi, CFunS1 Gvv, CFunS0 Gvd.
const dcdc::KernelPlan kPlan = {
    {BoostCcmGiDd, {BoostCcmGvd, BoostCcmGvv, nullptr, BoostCcmGiDvi, nullptr, BoostCcmGiDd}},
    {BoostDcmGiDd, {BoostDcmGvd, BoostDcmGvv, nullptr, BoostDcmGiDvi, nullptr, BoostDcmGiDd}}};
} // namespace

std::vector<CString> CPlantBoostDiode::GetInputNames() { return dcdc::DiodeFamilyInputNames(); }
std::vector<double*> CPlantBoostDiode::GetInputPtrs() { return dcdc::DiodeFamilyInputPtrs(*this); }
// Vo is not an input here: 2000 W at 5 A implies 400 V, above the 311 V input, so the defaults
// satisfy the step-up test in CheckInputs.
std::vector<double> CPlantBoostDiode::GetDefaultValues() { return {311, 1e-9, 0.5e-3, 0.01, 47e-6, 2000, 100000, 5}; }

// A boost cannot step down: Vo (Po/Io, Io being non-zero by then) must lie above Vin.
CheckResult CPlantBoostDiode::CheckInputs()
{
    // The quotient stands in for m_Vo, which ComputeOperatingPoint derives only later. It is
    // evaluated while the argument list is built; in IEEE arithmetic a zero Io with positive Po
    // gives infinity, which leaves this row false.
    return dcdc::DiodeFamilyCheckInputs(*this, {{m_Vin >= m_Po / m_Io, dcdc::kVoNotAboveVin, 0}});
}

int CPlantBoostDiode::ComputeOperatingPoint()
{
    m_R = m_Po / (m_Io * m_Io);
    m_Vo = m_Po / m_Io;
    const double K = 2.0 * m_L * m_Fsw / m_R;
    const double Dc = 1.0 - m_Vin / m_Vo;
    if (K > Dc * (1.0 - Dc) * (1.0 - Dc)) {
        // The diode carries the inductor current only for the 1 − Dc part of the period, so Io is
        // IL times that share. The defaults give 5 / 0.7775 = 6.43 A.
        m_IL = m_Io / (1.0 - Dc);
        dcdc::SetContinuousConduction(*this, Dc, m_Vin);
    } else {
        dcdc::SetDiscontinuousConduction(*this, std::sqrt((m_Vo - m_Vin) * m_Vo * K) / m_Vin, m_Vin);
        // Average of a triangular current: half the peak times the conducting share of the period,
        // where rise plus fall lasts D·Vo/(Vo − Vin). It reads m_D and m_ILmax, so it must follow
        // the call that sets the discontinuous operating point.
        m_IL = m_D * m_ILmax * m_Vo / (2.0 * (m_Vo - m_Vin));
    }
    return 1;
}

std::vector<CString> CPlantBoostDiode::GetOperatingPointNames() const { return dcdc::DiodeFamilyOperatingNames(); }
std::vector<double> CPlantBoostDiode::GetOperatingPointValues() const { return dcdc::DiodeFamilyOperatingValues(*this); }
CheckResult CPlantBoostDiode::CheckOperatingPoint() const { return dcdc::CheckResistanceAndDuty(*this, 6); }

int CPlantBoostDiode::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

// The diode family matches the GiDd plant in kPlan; the inductor-sensed boost passes
// PowerStageFamily::Boost instead.
int CPlantBoostDiode::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::BoostDiode); }

bool CPlantBoostDiode::IsSingleSwitchConverter() const { return true; }
bool CPlantBoostDiode::IsDutyControlledConverter() const { return true; }
bool CPlantBoostDiode::IsBoostSingleLoop() const { return true; }
