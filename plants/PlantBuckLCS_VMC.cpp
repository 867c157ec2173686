// CPlantBuckLCS_VMC: inputs, checks, operating point, models and outer-loop function of the double-loop buck.
#include "plants/PlantBuckLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::Buck;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Inductor;
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {BuckCcmGiLd, {BuckCcmGvd, BuckCcmGvv, BuckCcmZo, BuckCcmGiLvi, BuckCcmGiLio, BuckCcmGiLd}},
    {BuckDcmGiLd, {BuckDcmGvd, BuckDcmGvv, BuckDcmZo, BuckDcmGiLvi, BuckDcmGiLio, BuckDcmGiLd}}};
} // namespace

std::vector<CString> CPlantBuckLCS_VMC::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBuckLCS_VMC::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBuckLCS_VMC::GetDefaultValues() { return {12, 1e-9, 30e-6, 0.05, 160e-6, 2.5, 250000, 3.3}; }

CheckResult CPlantBuckLCS_VMC::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(*this, {{m_Vin == m_Vo, dcdc::kVinEqualsVo, 0}});
}

int CPlantBuckLCS_VMC::ComputeOperatingPoint()
{
    dcdc::BuckOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBuckLCS_VMC::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }
std::vector<double> CPlantBuckLCS_VMC::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBuckLCS_VMC::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBuckLCS_VMC::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantBuckLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

double CPlantBuckLCS_VMC::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBuckLCS_VMC::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBuckLCS_VMC::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBuckLCS_VMC::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckLCS_VMC::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckLCS_VMC::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckLCS_VMC::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}

int CPlantBuckLCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Buck); }

// The inner current feeds the load and the output capacitor.
Complex CPlantBuckLCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
