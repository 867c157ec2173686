// CPlantBoostDCS_VMC: inputs, checks, operating point, models and outer-loop function of the diode-current double-loop
// boost.
#include "plants/PlantBoostDCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::Boost;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Diode;
constexpr dcdc::Shape kRippleCurrent = dcdc::Shape::Diode;
// G(s) = GiDd; CFunS5 GiDd, CFunS0 Gvd, CFunS3 GiDvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiDio.
const dcdc::KernelPlan kPlan = {
    {BoostCcmGiDd, {BoostCcmGvd, BoostCcmGvv, BoostCcmZo, BoostCcmGiDvi, BoostCcmGiDio, BoostCcmGiDd}},
    {BoostDcmGiDd, {BoostDcmGvd, BoostDcmGvv, BoostDcmZo, BoostDcmGiDvi, BoostDcmGiDio, BoostDcmGiDd}}};
} // namespace

std::vector<CString> CPlantBoostDCS_VMC::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBoostDCS_VMC::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBoostDCS_VMC::GetDefaultValues()
{
    return {311, 1e-9, 0.5e-3, 1e-9, 47e-6, 2000, 100000, 400};
}

CheckResult CPlantBoostDCS_VMC::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(*this, {{m_Vin >= m_Vo, dcdc::kVoNotAboveVin, 0}});
}

int CPlantBoostDCS_VMC::ComputeOperatingPoint()
{
    dcdc::BoostOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBoostDCS_VMC::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }
std::vector<double> CPlantBoostDCS_VMC::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBoostDCS_VMC::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBoostDCS_VMC::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantBoostDCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantBoostDCS_VMC::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBoostDCS_VMC::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBoostDCS_VMC::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBoostDCS_VMC::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBoostDCS_VMC::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBoostDCS_VMC::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBoostDCS_VMC::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}
double CPlantBoostDCS_VMC::Filter68(int n, double x, double y)
{
    return dcdc::HarmonicCos(*this, kRippleCurrent, n, x, y);
}
double CPlantBoostDCS_VMC::Filter69(int n, double x, double y)
{
    return dcdc::HarmonicSin(*this, kRippleCurrent, n, x, y);
}

int CPlantBoostDCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::BoostDiode); }
double CPlantBoostDCS_VMC::GetSensedCurrent() const { return m_Io; }

// The inner current feeds the load and the output capacitor.
Complex CPlantBoostDCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
