// CPlantBuckPCMC: inputs, checks, operating point, models and peak-current-mode slopes of the buck.
#include "plants/PlantBuckPCMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"
#include "plants/Trafunci0Plant.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// No G(s): CFunS1 Gvv, CFunS2 Zo, CFunS0 Gvd, CFunS5 GiLd, CFunS3 GiLvi.
const dcdc::KernelPlan kPlan = {{nullptr, {BuckCcmGvd, BuckCcmGvv, BuckCcmZo, BuckCcmGiLvi, nullptr, BuckCcmGiLd}},
                                {nullptr, {BuckDcmGvd, BuckDcmGvv, BuckDcmZo, BuckDcmGiLvi, nullptr, BuckDcmGiLd}}};
} // namespace

int CPlantBuckPCMC::BuildModels(int) { return dcdc::BuildFunctions(*this, kPlan); }

int CPlantBuckPCMC::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::Buck); }

int CPlantBuckPCMC::GetPcmcCode(CTrafunci0& set) { return pcmc_set::FillFormulas(set, PowerStageFamily::Buck); }

// ka is the set's current-sensing gain, rp its ramp value; continuous conduction by the set's mode.
double CPlantBuckPCMC::GetInputFeedforwardGain(double x, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return set.D * set.D * set.S / (2.0 * set.L * set.Fsw);
    return set.S * set.ramp / ((set.Vin - set.Vo) * set.S + set.L * x);
}

double CPlantBuckPCMC::GetPeakCurrent(double a, double b, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return set.Fsw / b;
    return set.Fsw / ((set.Vin - set.Vo) * a / set.L + b);
}

double CPlantBuckPCMC::GetOutputFeedbackGain(double a, double b, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return (1.0 - 2.0 * set.D) * a / (2.0 * set.L * set.Fsw);
    return -a * set.ramp / ((set.Vin - set.Vo) * a + set.L * b);
}

// The sensed inductor-current slopes: (Vin − Vo)/L rising, Vo/L falling, scaled by a.
double CPlantBuckPCMC::GetOnSlope(double Vin, double, double a, double L, double Vo) const
{
    return (Vin - Vo) * a / L;
}
double CPlantBuckPCMC::GetOffSlope(double, double, double a, double L, double Vo, int) const { return a * Vo / L; }

double CPlantBuckPCMC::GetCompensationSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const
{
    return GetOffSlope(Vin, Nt, a, L, Vo, 0) * (flag ? 0.09 : 0.5);
}
