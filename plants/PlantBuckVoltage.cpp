// CPlantBuckVoltage: inputs, checks, operating point, models and curves of the voltage-mode buck.
#include "plants/PlantBuckVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::Buck;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Inductor;
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {{BuckCcmGvd, {BuckCcmGvd, BuckCcmGvv, BuckCcmZo, nullptr, nullptr, nullptr}},
                                {BuckDcmGvd, {BuckDcmGvd, BuckDcmGvv, BuckDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

std::vector<CString> CPlantBuckVoltage::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBuckVoltage::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBuckVoltage::GetDefaultValues() { return {12, 1e-9, 30e-6, 0.05, 160e-6, 2.5, 250000, 3.3}; }

CheckResult CPlantBuckVoltage::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(*this, {{m_Vin == m_Vo, dcdc::kVinEqualsVo, 0}});
}

int CPlantBuckVoltage::ComputeOperatingPoint()
{
    dcdc::BuckOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBuckVoltage::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }
std::vector<double> CPlantBuckVoltage::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBuckVoltage::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBuckVoltage::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantBuckVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantBuckVoltage::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBuckVoltage::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBuckVoltage::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBuckVoltage::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckVoltage::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckVoltage::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckVoltage::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}

int CPlantBuckVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Buck); }

std::vector<int> CPlantBuckVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantBuckVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantBuckVoltage::IsFlag105() const { return true; }
bool CPlantBuckVoltage::IsFlag109() const { return true; }
bool CPlantBuckVoltage::IsFlag102() const { return true; }
