// CPlantBuckBoostLCS_VMC: inputs, checks, operating point, models and outer-loop function of the double-loop
// buck-boost.
#include "plants/PlantBuckBoostLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::BuckBoost;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Diode;
constexpr dcdc::Shape kRippleCurrent = dcdc::Shape::Inductor;
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {BuckBoostCcmGiLd,
     {BuckBoostCcmGvd, BuckBoostCcmGvv, BuckBoostCcmZo, BuckBoostCcmGiLvi, BuckBoostCcmGiLio, BuckBoostCcmGiLd}},
    {BuckBoostDcmGiLd,
     {BuckBoostDcmGvd, BuckBoostDcmGvv, BuckBoostDcmZo, BuckBoostDcmGiLvi, BuckBoostDcmGiLio, BuckBoostDcmGiLd}}};
} // namespace

std::vector<CString> CPlantBuckBoostLCS_VMC::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBuckBoostLCS_VMC::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBuckBoostLCS_VMC::GetDefaultValues()
{
    return {48, 1e-9, 100e-6, 1e-9, 120e-6, 100, 100000, 12};
}

CheckResult CPlantBuckBoostLCS_VMC::CheckInputs() { return dcdc::VoltageFamilyCheckInputs(*this, {}); }

int CPlantBuckBoostLCS_VMC::ComputeOperatingPoint()
{
    dcdc::BuckBoostOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBuckBoostLCS_VMC::GetOperatingPointNames() const
{
    return dcdc::VoltageFamilyOperatingNames();
}
std::vector<double> CPlantBuckBoostLCS_VMC::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBuckBoostLCS_VMC::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBuckBoostLCS_VMC::CheckOperatingPoint() const
{
    return dcdc::VoltageFamilyCheckOperatingPoint(*this);
}

int CPlantBuckBoostLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantBuckBoostLCS_VMC::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBuckBoostLCS_VMC::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBuckBoostLCS_VMC::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBuckBoostLCS_VMC::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckBoostLCS_VMC::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckBoostLCS_VMC::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckBoostLCS_VMC::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckBoostLCS_VMC::Filter68(int n, double x, double y)
{
    return dcdc::HarmonicCos(*this, kRippleCurrent, n, x, y);
}
double CPlantBuckBoostLCS_VMC::Filter69(int n, double x, double y)
{
    return dcdc::HarmonicSin(*this, kRippleCurrent, n, x, y);
}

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
