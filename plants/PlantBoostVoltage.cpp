// CPlantBoostVoltage: inputs, checks, operating point, models and curves of the voltage-mode boost.
#include "plants/PlantBoostVoltage.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::Boost;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Diode;
constexpr dcdc::Shape kRippleCurrent = dcdc::Shape::Diode;
// G(s) = Gvd; CFunS0 Gvd, CFunS1 Gvv, CFunS2 Zo.
const dcdc::KernelPlan kPlan = {{BoostCcmGvd, {BoostCcmGvd, BoostCcmGvv, BoostCcmZo, nullptr, nullptr, nullptr}},
                                {BoostDcmGvd, {BoostDcmGvd, BoostDcmGvv, BoostDcmZo, nullptr, nullptr, nullptr}}};
} // namespace

std::vector<CString> CPlantBoostVoltage::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBoostVoltage::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBoostVoltage::GetDefaultValues()
{
    return {311, 1e-9, 0.5e-3, 0.01, 47e-6, 2000, 100000, 400};
}

CheckResult CPlantBoostVoltage::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(
        *this, {{m_Vin == m_Vo, dcdc::kVinEqualsVo, 0}, {m_Vin > m_Vo, dcdc::kVoNotAboveVin, 0}});
}

int CPlantBoostVoltage::ComputeOperatingPoint()
{
    dcdc::BoostOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBoostVoltage::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }
std::vector<double> CPlantBoostVoltage::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBoostVoltage::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBoostVoltage::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantBoostVoltage::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantBoostVoltage::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBoostVoltage::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBoostVoltage::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBoostVoltage::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBoostVoltage::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBoostVoltage::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBoostVoltage::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}
double CPlantBoostVoltage::Filter68(int n, double x, double y)
{
    return dcdc::HarmonicCos(*this, kRippleCurrent, n, x, y);
}
double CPlantBoostVoltage::Filter69(int n, double x, double y)
{
    return dcdc::HarmonicSin(*this, kRippleCurrent, n, x, y);
}

int CPlantBoostVoltage::GetSubKind(CTrafunci& set) { return set.FillVoltageLoop(PowerStageFamily::Boost); }

std::vector<int> CPlantBoostVoltage::GetCurveIds() { return {1, 2, 3}; }

Complex CPlantBoostVoltage::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return m_CFunS1.getValue(s.real(), s.imag());
    case 3: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

bool CPlantBoostVoltage::IsFlag105() const { return true; }
bool CPlantBoostVoltage::IsFlag109() const { return true; }
bool CPlantBoostVoltage::IsFlag106() const { return true; }
