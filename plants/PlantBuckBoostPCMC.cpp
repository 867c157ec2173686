// CPlantBuckBoostPCMC: inputs, checks, operating point, models and peak-current-mode slopes of the buck-boost.
#include "plants/PlantBuckBoostPCMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"
#include "plants/Trafunci0Plant.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// No G(s): CFunS1 Gvv, CFunS2 Zo, CFunS0 Gvd, CFunS3 GiLvi, CFunS5 GiLd.
const dcdc::KernelPlan kPlan = {
    {nullptr, {BuckBoostCcmGvd, BuckBoostCcmGvv, BuckBoostCcmZo, BuckBoostCcmGiLvi, nullptr, BuckBoostCcmGiLd}},
    {nullptr, {BuckBoostDcmGvd, BuckBoostDcmGvv, BuckBoostDcmZo, BuckBoostDcmGiLvi, nullptr, BuckBoostDcmGiLd}}};
} // namespace

int CPlantBuckBoostPCMC::BuildModels(int) { return dcdc::BuildFunctions(*this, kPlan); }

int CPlantBuckBoostPCMC::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::BuckBoost); }

int CPlantBuckBoostPCMC::GetPcmcCode(CTrafunci0& set) { return pcmc_set::FillFormulas(set, PowerStageFamily::BuckBoost); }

// ka is the set's current-sensing gain, rp its ramp value; continuous conduction by the set's mode.
double CPlantBuckBoostPCMC::GetInputFeedforwardGain(double x, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return set.D * set.D * set.S / (2.0 * set.L * set.Fsw);
    return set.S * set.ramp / (set.S * set.Vin + set.L * x);
}

double CPlantBuckBoostPCMC::GetOutputFeedbackGain(double a, double, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return (1.0 - set.D) * (1.0 - set.D) * a / (2.0 * set.L * set.Fsw);
    return 0.0;
}

double CPlantBuckBoostPCMC::GetOnSlope(double Vin, double, double a, double L, double) const { return Vin * a / L; }
double CPlantBuckBoostPCMC::GetOffSlope(double, double, double a, double L, double Vo, int) const
{
    return a * Vo / L;
}

double CPlantBuckBoostPCMC::GetCompensationSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const
{
    if (flag) return 0.0;
    return GetOffSlope(Vin, Nt, a, L, Vo, 0) * 0.5;
}
