// CPlantBoostLCS_VMC: inputs, checks, operating point, models and outer-loop function of the inductor-current
// double-loop boost.
#include "plants/PlantBoostLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {BoostCcmGiLd, {BoostCcmGvd, BoostCcmGvv, BoostCcmZo, BoostCcmGiLvi, BoostCcmGiLio, BoostCcmGiLd}},
    {BoostDcmGiLd, {BoostDcmGvd, BoostDcmGvv, BoostDcmZo, BoostDcmGiLvi, BoostDcmGiLio, BoostDcmGiLd}}};
} // namespace

int CPlantBoostLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantBoostLCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Boost); }

// The output voltage from the inner inductor current: the current's share that reaches the load
// through the diode, with G = GiLd the inner plant.
Complex CPlantBoostLCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    const Complex G = Evaluate(s.real(), s.imag());
    const Complex n = -x * (1.0 + s * (m_C * m_Rc)) * (m_Vo * m_Vo * m_Vo - m_R * m_Vin * m_Vin * G);
    const Complex d = m_Vin * m_Vo * G * (1.0 + s * (m_C * (m_R + m_Rc)));
    return dcdc::QuotientOrNaN(n, d);
}

dcdc::Shape CPlantBoostLCS_VMC::RippleCurrentShape() const { return dcdc::Shape::Inductor; }
