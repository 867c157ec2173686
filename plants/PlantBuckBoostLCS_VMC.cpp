// CPlantBuckBoostLCS_VMC: inputs, checks, operating point, models and outer-loop function of the double-loop
// buck-boost.
#include "plants/PlantBuckBoostLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {BuckBoostCcmGiLd,
     {BuckBoostCcmGvd, BuckBoostCcmGvv, BuckBoostCcmZo, BuckBoostCcmGiLvi, BuckBoostCcmGiLio, BuckBoostCcmGiLd}},
    {BuckBoostDcmGiLd,
     {BuckBoostDcmGvd, BuckBoostDcmGvv, BuckBoostDcmZo, BuckBoostDcmGiLvi, BuckBoostDcmGiLio, BuckBoostDcmGiLd}}};
} // namespace

int CPlantBuckBoostLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBuckBoostLCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::BuckBoost); }

// The output voltage from the inner inductor current, with G = GiLd the inner plant.
Complex CPlantBuckBoostLCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    const Complex G = Evaluate(s.real(), s.imag());
    const Complex load = m_Vin * m_Vin * (m_Vo - m_R * G) + (2.0 * m_Vin + m_Vo) * m_Vo * m_Vo;
    const Complex n = -x * (1.0 + s * (m_C * m_Rc)) * load;
    const Complex d = m_Vin * (m_Vin + m_Vo) * G * (1.0 + s * (m_C * (m_R + m_Rc)));
    return dcdc::QuotientOrNaN(n, d);
}

dcdc::Shape CPlantBuckBoostLCS_VMC::RippleCurrentShape() const { return dcdc::Shape::Inductor; }
