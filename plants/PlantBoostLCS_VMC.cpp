// CPlantBoostLCS_VMC: inputs, checks, operating point, models and outer-loop function of the inductor-current
// double-loop boost.
#include "plants/PlantBoostLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::Boost;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Diode;
constexpr dcdc::Shape kRippleCurrent = dcdc::Shape::Inductor;
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {BoostCcmGiLd, {BoostCcmGvd, BoostCcmGvv, BoostCcmZo, BoostCcmGiLvi, BoostCcmGiLio, BoostCcmGiLd}},
    {BoostDcmGiLd, {BoostDcmGvd, BoostDcmGvv, BoostDcmZo, BoostDcmGiLvi, BoostDcmGiLio, BoostDcmGiLd}}};
} // namespace

std::vector<CString> CPlantBoostLCS_VMC::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBoostLCS_VMC::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBoostLCS_VMC::GetDefaultValues()
{
    return {311, 1e-9, 0.5e-3, 1e-9, 47e-6, 2000, 100000, 400};
}

CheckResult CPlantBoostLCS_VMC::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(
        *this, {{m_Vin == m_Vo, dcdc::kVinEqualsVo, 0}, {m_Vin > m_Vo, dcdc::kVoNotAboveVin, 0}});
}

int CPlantBoostLCS_VMC::ComputeOperatingPoint()
{
    dcdc::BoostOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBoostLCS_VMC::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }
std::vector<double> CPlantBoostLCS_VMC::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBoostLCS_VMC::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBoostLCS_VMC::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantBoostLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantBoostLCS_VMC::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBoostLCS_VMC::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBoostLCS_VMC::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBoostLCS_VMC::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBoostLCS_VMC::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBoostLCS_VMC::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBoostLCS_VMC::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}
double CPlantBoostLCS_VMC::Filter68(int n, double x, double y)
{
    return dcdc::HarmonicCos(*this, kRippleCurrent, n, x, y);
}
double CPlantBoostLCS_VMC::Filter69(int n, double x, double y)
{
    return dcdc::HarmonicSin(*this, kRippleCurrent, n, x, y);
}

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
