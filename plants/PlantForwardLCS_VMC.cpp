// CPlantForwardLCS_VMC: inputs, checks, operating point, models and waveform quantities of type 46.
#include "plants/PlantForwardLCS_VMC.h"

#include "plants/DcDcPlant.h"
#include "plants/Trafunci.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
// G(s) = GiLd; CFunS5 GiLd, CFunS0 Gvd, CFunS3 GiLvi, CFunS1 Gvv, CFunS2 Zo, CFunS4 GiLio.
const dcdc::KernelPlan kPlan = {
    {ForwardCcmGiLd, {ForwardCcmGvd, ForwardCcmGvv, ForwardCcmZo, ForwardCcmGiLvi, ForwardCcmGiLio, ForwardCcmGiLd}},
    {ForwardDcmGiLd, {ForwardDcmGvd, ForwardDcmGvv, ForwardDcmZo, ForwardDcmGiLvi, ForwardDcmGiLio, ForwardDcmGiLd}}};
} // namespace

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantForwardLCS_VMC::GetDefaultValues()
{
    return {270, 1e-9, 1.4e-5, 1e-9, 0.0022, 280, 0.218, 100000, 28};
}

int CPlantForwardLCS_VMC::BuildModels(int) { return dcdc::BuildModels(*this, kPlan); }

int CPlantForwardLCS_VMC::GetSubKind(CTrafunci& set) { return set.FillDoubleLoop(PowerStageFamily::Forward); }

double CPlantForwardLCS_VMC::EvalDiodeCurrentWave(double t) { return forward::DiodeCurrent(*this, t); }

// The inductor current feeds the load and the output capacitor.
Complex CPlantForwardLCS_VMC::EvalDoubleLoopFunc(Complex s, Complex x) const
{
    return dcdc::LoadFedByCurrent(*this, s, x);
}
