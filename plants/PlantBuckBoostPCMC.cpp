// CPlantBuckBoostPCMC: inputs, checks, operating point, models and peak-current-mode slopes of the buck-boost.
#include "plants/PlantBuckBoostPCMC.h"

#include "core/Trafunci0.h"
#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr dcdc::Topology kTopology = dcdc::Topology::BuckBoost;
constexpr dcdc::Shape kOutputCurrent = dcdc::Shape::Diode;
constexpr dcdc::Shape kRippleCurrent = dcdc::Shape::Diode;
// No G(s): CFunS1 Gvv, CFunS2 Zo, CFunS0 Gvd, CFunS3 GiLvi, CFunS5 GiLd.
const dcdc::KernelPlan kPlan = {
    {nullptr, {BuckBoostCcmGvd, BuckBoostCcmGvv, BuckBoostCcmZo, BuckBoostCcmGiLvi, nullptr, BuckBoostCcmGiLd}},
    {nullptr, {BuckBoostDcmGvd, BuckBoostDcmGvv, BuckBoostDcmZo, BuckBoostDcmGiLvi, nullptr, BuckBoostDcmGiLd}}};
} // namespace

std::vector<CString> CPlantBuckBoostPCMC::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }
std::vector<double*> CPlantBuckBoostPCMC::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBuckBoostPCMC::GetDefaultValues()
{
    return {48, 1e-9, 100e-6, 1e-9, 120e-6, 100, 100000, 12};
}

CheckResult CPlantBuckBoostPCMC::CheckInputs() { return dcdc::VoltageFamilyCheckInputs(*this, {}); }

int CPlantBuckBoostPCMC::ComputeOperatingPoint()
{
    dcdc::BuckBoostOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBuckBoostPCMC::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }
std::vector<double> CPlantBuckBoostPCMC::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
std::vector<CString> CPlantBuckBoostPCMC::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }
CheckResult CPlantBuckBoostPCMC::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantBuckBoostPCMC::BuildModels(int) { return dcdc::BuildFunctions(*this, kPlan); }

double CPlantBuckBoostPCMC::GetHarmonicScale1() const { return dcdc::HarmonicScale1(*this, kTopology); }
double CPlantBuckBoostPCMC::GetHarmonicScale2() const { return dcdc::HarmonicScale2(*this, kTopology); }
double CPlantBuckBoostPCMC::GetModelValue60() const { return dcdc::AverageInductorCurrent(*this, kTopology); }
double CPlantBuckBoostPCMC::GetModelValue61() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckBoostPCMC::GetModelValue62() const { return dcdc::InductorRipple(*this, kTopology); }
double CPlantBuckBoostPCMC::GetHarmonicAmp1(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckBoostPCMC::GetHarmonicAmp2(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, kOutputCurrent, n, D, D2);
}
double CPlantBuckBoostPCMC::Filter68(int n, double x, double y)
{
    return dcdc::HarmonicCos(*this, kRippleCurrent, n, x, y);
}
double CPlantBuckBoostPCMC::Filter69(int n, double x, double y)
{
    return dcdc::HarmonicSin(*this, kRippleCurrent, n, x, y);
}

int CPlantBuckBoostPCMC::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::BuckBoost); }

int CPlantBuckBoostPCMC::GetPcmcCode(CTrafunci0& set) { return set.FillFormulas(PowerStageFamily::BuckBoost); }

// ka is the set's current-sensing gain, rp its ramp value; continuous conduction by the set's mode.
double CPlantBuckBoostPCMC::GetPcmcValue31(double x, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return set.D * set.D * set.S / (2.0 * set.L * set.Fsw);
    return set.S * set.ramp / (set.S * set.Vin + set.L * x);
}

double CPlantBuckBoostPCMC::GetPcmcValue33(double a, double, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return (1.0 - set.D) * (1.0 - set.D) * a / (2.0 * set.L * set.Fsw);
    return 0.0;
}

double CPlantBuckBoostPCMC::GetPcmcValue40(double Vin, double, double a, double L, double) const { return Vin * a / L; }
double CPlantBuckBoostPCMC::GetPcmcValue41(double, double, double a, double L, double Vo, int) const
{
    return a * Vo / L;
}

double CPlantBuckBoostPCMC::GetPcmcValue42(double Vin, double Nt, double a, double L, double Vo, int flag) const
{
    if (flag) return 0.0;
    return GetPcmcValue41(Vin, Nt, a, L, Vo, 0) * 0.5;
}
