// CPlantForwardPCMC: inputs, checks, operating point, models, current-loop parameters, set
// functions and timing diagram of the forward under peak current mode.
#include "plants/PlantForwardPCMC.h"

#include "core/ComplexDivision.h"
#include "core/NumericHelpers.h"
#include "plants/DcDcPlant.h"
#include "plants/PcmcLaw.h"
#include "plants/PlantContext.h"
#include "plants/PlantLoopContext.h"
#include "plants/Trafunci.h"
#include "plants/Trafunci0Plant.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;
using dv::MulPlain;
using namespace pcmc;
using plant_context::QuotientOrZero;

namespace {
// No G(s): CFunS1 Gvv, CFunS2 Zo, CFunS0 Gvd, CFunS3 GiLvi, CFunS5 GiLd.
const dcdc::KernelPlan kPlan = {
    {nullptr, {ForwardCcmGvd, ForwardCcmGvv, ForwardCcmZo, ForwardCcmGiLvi, nullptr, ForwardCcmGiLd}},
    {nullptr, {ForwardDcmGvd, ForwardDcmGvv, ForwardDcmZo, ForwardDcmGiLvi, nullptr, ForwardDcmGiLd}}};

// The magnetizing current's slope as the sensing gain scales it, Vin·ka/Lm; 1 without Lm. Formed
// here from the set's own values because the modulator gain is asked before the set stores it.
double magnetizingSlope(const CTrafunci0& set) { return set.Lm == 0 ? 1.0 : set.Vin * set.S / set.Lm; }

// The slope the comparator sees in discontinuous conduction: the reflected inductor-current and
// the magnetizing-current rise (both scaled by a) plus b.
double slopeSum(const CTrafunci0& set, double a, double b)
{
    return (set.Nt * set.Vin - set.Vo) * set.Nt * a / set.L + set.Vin * a / set.Lm + b;
}

// The discontinuous-conduction duty cycle of the set's operating point; NaN for a negative radicand.
double dcmDuty(const CTrafunci0& set)
{
    const double M = set.Nt * set.Vin / set.Vo;
    return std::sqrt(2.0 * set.L * set.Fsw / (M * set.R * (M - 1.0)));
}

} // namespace

std::vector<CString> CPlantForwardPCMC::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"), CString("Rc(Ohms)"),
            CString("C(F)"),   CString("Po(W)"),    CString("Nt"),   CString("Fsw(Hz)"),
            CString("Vo(V)"),  CString("Lm(H)"),    CString("Nt3")};
}
std::vector<double*> CPlantForwardPCMC::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Vo, &m_Lm, &m_Nt3};
}

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo, Lm, Nt3.
std::vector<double> CPlantForwardPCMC::GetDefaultValues()
{
    return {270, 1e-9, 1.4e-5, 1e-9, 0.0022, 280, 0.218, 100000, 28, 0.0005, 0.5};
}

std::vector<CString> CPlantForwardPCMC::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }
std::vector<double> CPlantForwardPCMC::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}
CheckResult CPlantForwardPCMC::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }

int CPlantForwardPCMC::BuildModels(int) { return dcdc::BuildFunctions(*this, kPlan); }

int CPlantForwardPCMC::GetSubKind(CTrafunci& set) { return set.FillCurrentLoop(PowerStageFamily::Forward); }
double CPlantForwardPCMC::EvalDiodeCurrentWave(double t) { return forward::DiodeCurrent(*this, t); }

int CPlantForwardPCMC::GetPcmcCode(CTrafunci0& set) { return pcmc_set::FillFormulas(set, PowerStageFamily::Forward); }

double CPlantForwardPCMC::GetInputFeedforwardGain(double x, const CTrafunci0& set) const
{
    const double ka = set.S;
    if (set.m_mode == 0)
        return ka * set.D * (set.Lm * set.D * set.Nt * set.Nt + 2.0 * set.L) / (2.0 * set.L * set.Lm * set.Fsw);
    return (set.Nt * set.Nt + 1.0) * ka * set.ramp / set.Lm / slopeSum(set, ka, x);
}

double CPlantForwardPCMC::GetPeakCurrent(double a, double b, const CTrafunci0& set) const
{
    if (set.m_mode != 0) return set.Fsw / slopeSum(set, a, b);
    const double d = b + magnetizingSlope(set);
    return d == 0.0 ? 0.0 : set.Fsw / d;
}

double CPlantForwardPCMC::GetOutputFeedbackGain(double a, double b, const CTrafunci0& set) const
{
    if (set.m_mode == 0) return (1.0 - 2.0 * set.D) * set.Nt * a / (2.0 * set.L * set.Fsw);
    // A higher output voltage slows the reflected rise, so that the comparator is reached later:
    // the on-time grows, a feedback of the buck's sign.
    return -(set.Nt * a * set.ramp / set.L) / slopeSum(set, a, b);
}

double CPlantForwardPCMC::GetRippleValue(double a, double b, const CTrafunci0& set) const
{
    const double vm = magnetizingSlope(set);
    if (set.m_mode == 0)
        return (set.Nt * b / 2.0 + a + vm) * set.Vo / (set.Nt * set.Vin * set.Fsw) + set.Nt * set.Io * set.S;
    return dcmDuty(set) * (set.Nt * b + a + vm) / set.Fsw;
}

// The sampled current loop's perturbation ratio: the reflected fall less the whole ramp (the
// compensating one and the magnetizing current's), over the reflected rise and the ramp. A ramp
// steeper than the fall makes it negative, a loop the more damped for it.
double CPlantForwardPCMC::GetRelativeValue(double a, double b, double c, const CTrafunci0& set) const
{
    const double vm = magnetizingSlope(set);
    return (set.Nt * b - (a + vm)) / (set.Nt * c + a + vm);
}

// The reflected inductor current rises with (Nt·Vin − Vo)/L and falls with Vo/L.
double CPlantForwardPCMC::GetOnSlope(double Vin, double Nt, double a, double L, double Vo) const
{
    return (Nt * Vin - Vo) * a / L;
}
double CPlantForwardPCMC::GetOffSlope(double, double, double a, double L, double Vo, int) const
{
    return a * Vo / L;
}

// Flag clear: half the reflected fall less the magnetizing slope, never below 0.001; flag set: 9 %
// of the fall. The magnetizing slope is taken with the plant's own Lm.
double CPlantForwardPCMC::GetCompensationSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const
{
    const double fall = GetOffSlope(Vin, Nt, a, L, Vo, 0);
    if (flag) return 0.09 * fall;
    const double v = Nt * fall / 2.0 - Vin * a / m_Lm;
    return v < 0.0 || std::isnan(v) ? 0.001 : v;
}

bool CPlantForwardPCMC::GetPrimaryOnSlope(double Vin, double Nt, double a, double L, double Vo, double Lm, double& out) const
{
    out = (Nt * Vin - Vo) * a / L + Vin * a / Lm;
    return true;
}

bool CPlantForwardPCMC::GetResetRatioFromDuty(double x, double& out) const
{
    out = x != 0 ? (1.0 / x - 1.0) * 0.8 : 0.8;
    return true;
}

// The comparator sees the output inductor current reflected by Nt; outside continuous conduction
// the modulator holds no current term, only the output feedback kf and the ramp's V31.
pcmc_law::Law CPlantForwardPCMC::GetPcmcLaw(Complex s, const CTrafunci0& set, double Rs) const
{
    if (set.m_mode == 0) return pcmc_law::Sampled(set, s, set.Nt * Rs);
    return DcmControlLaw(s, set);
}

Complex CPlantForwardPCMC::EvalPcmcFunc(Complex s, const CTrafunci0& set) const
{
    const pcmc_law::Ratio r =
        pcmc_law::ControlToOutput(GetPcmcLaw(s, set, set.S), SetMember(set, kSetGvd, s), SetMember(set, kSetGxd, s));
    return QuotientOrZero(r.num, r.den);
}

Complex CPlantForwardPCMC::EvalPcmcZoFunction(Complex s, const CTrafunci0& set) const
{
    const pcmc_law::Ratio r =
        pcmc_law::OutputImpedance(GetPcmcLaw(s, set, set.S), SetMember(set, kSetZo, s), SetMember(set, kSetGvd, s),
                                  SetMember(set, kSetGxd, s), SetMember(set, kSetGxio, s));
    return QuotientOrZero(r.num, r.den);
}

// The output inductor current reflected to the primary and scaled to the sensed-current signal.
double CPlantForwardPCMC::EvalReflectedCurrentWave(double t, CDocDat* record)
{
    plant_loop_context::PcmcValues values;
    plant_loop_context::Pcmc(record, values);
    const double T = 1.0 / m_Fsw;
    const double tau = Modulo(t, T);
    const double on = m_D * T;
    const double scale = m_Nt * values.Ri;
    if (static_cast<int>(m_mode) == 0) {
        const double dI = m_Vo / m_L * (1.0 - m_D) * T;
        if (tau <= on) return (dI / on * tau + m_Vo / m_R - dI / 2.0) * scale;
        return ((tau - on) * (-dI / ((1.0 - m_D) * T)) + dI / 2.0 + m_Vo / m_R) * scale;
    }
    const double Ipk = (m_Nt * m_Vin - m_Vo) * m_D * T / m_L;
    return tau <= on ? Ipk * tau / on * scale : 0.0;
}

// The switch current during the on-time: the magnetizing current Vin·τ/Lm (none without Lm) plus
// the reflected inductor current.
double CPlantForwardPCMC::EvalSensedCurrentWave(double t, CDocDat* record)
{
    plant_loop_context::PcmcValues values;
    plant_loop_context::Pcmc(record, values);
    const double T = 1.0 / m_Fsw;
    const double tau = Modulo(t, T);
    if (tau > m_D * T) return 0.0;
    const double magnetizing = m_Lm == 0 ? 0.0 : values.Ri * m_Vin * tau / m_Lm;
    return magnetizing + EvalReflectedCurrentWave(t, record);
}

double CPlantForwardPCMC::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord)
{
    if (functionId == kCurveReflectedCurrent) return EvalReflectedCurrentWave(t, record);
    return CPlantPCMC::GetTimingValue(functionId, t, record, otherRecord);
}

CurveMap CPlantForwardPCMC::GetAnalogDesignGraphs1()
{
    return {{kGraphModulator, {kCurveControl, kCurveControlMinusRamp, kCurveSensedCurrent, kCurveReflectedCurrent}}};
}
