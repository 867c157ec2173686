// CPlantBuckBoostVoltage: inputs, checks, operating point, models and curves of the voltage-mode buck-boost.
#include "plants/PlantBuckBoostVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::BuckBoost;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Diode;
constexpr dcdc::Shape kRippleCurrent = dcdc::Shape::Diode;
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {
    {BuckBoostCcmGvd, {BuckBoostCcmGvd, BuckBoostCcmGvv, BuckBoostCcmZo, nullptr, nullptr, nullptr}},
    {BuckBoostDcmGvd, {BuckBoostDcmGvd, BuckBoostDcmGvv, BuckBoostDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

std::vector<CString> CPlantBuckBoostVoltage::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBuckBoostVoltage::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBuckBoostVoltage::GetDefaultValues()
{
    return {48, 1e-9, 100e-6, 1e-9, 120e-6, 100, 100000, 12};
}

CheckResult CPlantBuckBoostVoltage::CheckInputs() { return dcdc::VoltageFamilyCheckInputs(*this, {}); }

int CPlantBuckBoostVoltage::ComputeOperatingPoint()
{
    dcdc::BuckBoostOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBuckBoostVoltage::GetOperatingPointNames() const
{
    return dcdc::VoltageFamilyOperatingNames();
}
std::vector<double> CPlantBuckBoostVoltage::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBuckBoostVoltage::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBuckBoostVoltage::CheckOperatingPoint() const
{
    return dcdc::VoltageFamilyCheckOperatingPoint(*this);
}

int CPlantBuckBoostVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantBuckBoostVoltage::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBuckBoostVoltage::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBuckBoostVoltage::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBuckBoostVoltage::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckBoostVoltage::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckBoostVoltage::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckBoostVoltage::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckBoostVoltage::Filter68(int n, double x, double y)
{
    return dcdc::HarmonicCos(*this, kRippleCurrent, n, x, y);
}
double CPlantBuckBoostVoltage::Filter69(int n, double x, double y)
{
    return dcdc::HarmonicSin(*this, kRippleCurrent, n, x, y);
}

int CPlantBuckBoostVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::BuckBoost); }

std::vector<int> CPlantBuckBoostVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantBuckBoostVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantBuckBoostVoltage::IsFlag105() const { return true; }
bool CPlantBuckBoostVoltage::IsFlag109() const { return true; }
