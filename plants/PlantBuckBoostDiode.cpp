// CPlantBuckBoostDiode: inputs, checks, operating point, models and curves of the diode-current-sensed buck-boost.
#include "plants/PlantBuckBoostDiode.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiDd; CFunS5 GiDd, CFunS3 GiDvi, CFunS0 Gvd, CFunS1 Gvv.
const dcdc::KernelPlan kPlan = {
    {BuckBoostCcmGiDd, {BuckBoostCcmGvd, BuckBoostCcmGvv, nullptr, BuckBoostCcmGiDvi, nullptr, BuckBoostCcmGiDd}},
    {BuckBoostDcmGiDd, {BuckBoostDcmGvd, BuckBoostDcmGvv, nullptr, BuckBoostDcmGiDvi, nullptr, BuckBoostDcmGiDd}}};
} // namespace

std::vector<CString> CPlantBuckBoostDiode::GetInputNames() { return dcdc::DiodeFamilyInputNames(); }
std::vector<double*> CPlantBuckBoostDiode::GetInputPtrs() { return dcdc::DiodeFamilyInputPtrs(*this); }
std::vector<double> CPlantBuckBoostDiode::GetDefaultValues() { return {8, 1e-9, 4.7e-6, 1e-9, 396e-6, 60, 200000, 5}; }

CheckResult CPlantBuckBoostDiode::CheckInputs() { return dcdc::DiodeFamilyCheckInputs(*this, {}); }

int CPlantBuckBoostDiode::ComputeOperatingPoint()
{
    m_R = m_Po / (m_Io * m_Io);
    m_Vo = m_Po / m_Io;
    const double K = 2.0 * m_L * m_Fsw / m_R;
    const double Dc = m_Vo / (m_Vin + m_Vo);
    if (K > (1.0 - Dc) * (1.0 - Dc)) {
        m_IL = m_Io / (1.0 - Dc);
        dcdc::SetContinuousConduction(*this, Dc, m_Vin);
    } else {
        dcdc::SetDiscontinuousConduction(*this, std::sqrt(K) * m_Vo / m_Vin, m_Vin);
        m_IL = (m_Vin + m_Vo) * m_D * m_ILmax / (2.0 * m_Vo);
    }
    return 1;
}

std::vector<CString> CPlantBuckBoostDiode::GetOperatingPointNames() const { return dcdc::DiodeFamilyOperatingNames(); }
std::vector<double> CPlantBuckBoostDiode::GetOperatingPointValues() const { return dcdc::DiodeFamilyOperatingValues(*this); }
CheckResult CPlantBuckBoostDiode::CheckOperatingPoint() const { return dcdc::CheckResistanceAndDuty(*this, 6); }

int CPlantBuckBoostDiode::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBuckBoostDiode::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::BuckBoostDiode); }

bool CPlantBuckBoostDiode::IsSingleSwitchConverter() const { return true; }
bool CPlantBuckBoostDiode::IsDutyControlledConverter() const { return true; }
