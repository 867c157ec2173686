// CPlantPCMC: the plant transfer function, closed loops, step responses and modulator waveforms of
// a plant under peak current mode, from its peak-current-mode set.
#include "plants/PlantPCMC.h"

#include "core/ComplexDivision.h"
#include "core/NumericHelpers.h"
#include "plants/PcmcLaw.h"
#include "plants/PlantContext.h"
#include "plants/PlantLoopContext.h"
#include "plants/PlantTiming.h"
#include "plants/Trafunci0Plant.h"

#include <cmath>

using Complex = std::complex<double>;
using dv::MulPlain;
using namespace pcmc;
using namespace plant_context;

namespace {

// Control-to-output is listed with the loop curves in GetLoopCurveIds, while GetCurveIds offers
// just audio and Zo. EvaluateCurve still answers all three ids.
constexpr int kCurveControlToOutput = 1;
constexpr int kCurveAudio = 2;
constexpr int kCurveZo = 3;
constexpr int kGraphModulator = 25;

// The loop around the current-programmed stage at s: R·K·Gp·X.
struct PcmcLoop {
    Complex K, R, X;
    plant_loop_context::PcmcValues values;
};

// Gathers sensor, compensator, stage function and loop values at one s, so that the closed-loop
// cases below work from the same numbers. X comes from the plant's own set, the rest from the
// record.
PcmcLoop pcmcLoop(const CPlantPCMC& plant, Complex s, const CDocDat* record)
{
    PcmcLoop l;
    l.K = EvaluateOrZero(plant_context::Sensor(record), s);
    l.R = EvaluateOrZero(plant_context::Compensator(record), s);
    l.X = plant.EvalPcmcFunc(s, plant.m_pcmc);
    // The result can be ignored: on false nothing is written and the zero defaults stay. Gp = 0
    // then makes the products scaled by it vanish, which leaves a denominator of 1.
    plant_loop_context::Pcmc(record, l.values);
    return l;
}

} // namespace

// Depends on m_pcmc, so GetPcmcFlag has to have built the set before this value reflects the
// plant.
Complex CPlantPCMC::Evaluate(double re, double im) const { return EvalPcmcFunc({re, im}, m_pcmc); }
bool CPlantPCMC::IsPCMC() const { return true; }

// The frequency-curve overload, with the id ahead of s. The step-response overload further down
// takes s first, so the argument order alone picks between them.
Complex CPlantPCMC::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    switch (functionId) {
    case kCurveControlToOutput: return Evaluate(s.real(), s.imag());
    case kLoopWithoutCompensator: return EvalUncompensatedLoop(s, record, otherRecord);
    case kLoopGain: return EvalLoopGain(s, record, otherRecord);
    case kClosedLoop: return EvalClosedLoop(s, record, otherRecord);
    case kClosedLoopAudio: {
        const PcmcLoop l = pcmcLoop(*this, s, record);
        // The voltage loop divides the stage's response by 1 + loop gain. With R = 10, K = 0.5, Gp
        // = 0.2 and X = 9 the loop gain is 9 and d is 10, so a line response of 0.5 falls to 0.05.
        const Complex d = 1.0 + MulPlain(MulPlain(l.R, l.K) * l.values.Gp, l.X);
        return QuotientOrZero(EvalPcmcVinFunction(s, m_pcmc), d);
    }
    case kClosedLoopZo: {
        const PcmcLoop l = pcmcLoop(*this, s, record);
        const Complex d = 1.0 + MulPlain(MulPlain(l.K, l.X) * l.values.Gp, l.R);
        // The stage function is the output's answer to a rise in load current, hence the sign
        // change to report an impedance. Step kind 1 uses the same function unnegated.
        return QuotientOrZero(-EvalPcmcZoFunction(s, m_pcmc), d);
    }
    case kClosedLoopZi: return CalcClosedLoopZi(s, record);
    default: return {0.0, 0.0};
    }
}

Complex CPlantPCMC::EvalGpFmH(Complex s, CDocDat* record)
{
    plant_loop_context::PcmcValues values;
    plant_loop_context::Pcmc(record, values);
    return MulPlain(Evaluate(s.real(), s.imag()), EvaluateOrZero(plant_context::Sensor(record), s)) * values.Gp;
}

Complex CPlantPCMC::EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat*) { return EvalGpFmH(s, record); }

Complex CPlantPCMC::EvalLoopGain(Complex s, CDocDat* record, CDocDat*)
{
    // The compensator is the one factor added to the uncompensated loop, so both curves share
    // sensor, Gp and stage function.
    return MulPlain(EvalGpFmH(s, record), EvaluateOrZero(plant_context::Compensator(record), s));
}

Complex CPlantPCMC::EvalClosedLoop(Complex s, CDocDat* record, CDocDat*) { return CalcClosedLoop(s, record); }

// The output impedance with the current loop closed in the modulator. Outside continuous
// conduction the current loop has no state of its own and the open-loop Zo stands.
Complex CPlantPCMC::EvalPcmcZoFunction(Complex s, const CTrafunci0& set) const
{
    const Complex Zo = SetMember(set, kSetZo, s);
    if (set.m_mode != 0) return Zo;
    // The law hands back numerator and denominator apart, which leaves the division, and a
    // denominator of zero, to QuotientOrZero.
    const pcmc_law::Ratio r = pcmc_law::OutputImpedance(GetPcmcLaw(s, set, set.S), Zo, SetMember(set, kSetGvd, s),
                                                         SetMember(set, kSetGxd, s), SetMember(set, kSetGxio, s));
    return QuotientOrZero(r.num, r.den);
}

// The output voltage's response to the input voltage with the current loop closed in the
// modulator and the voltage loop open: Gvv + Gvd·Dv, Dv being the duty cycle's response with the
// set's own current-sense gain.
Complex CPlantPCMC::EvalPcmcVinFunction(Complex s, const CTrafunci0& set) const
{
    const pcmc_law::Ratio r =
        pcmc_law::InputToOutput(GetPcmcLaw(s, set, set.S), SetMember(set, kSetGvv, s), SetMember(set, kSetGvd, s),
                                SetMember(set, kSetGxd, s), SetMember(set, kSetGxvi, s));
    return QuotientOrZero(r.num, r.den);
}

// The plant's own functions with the loop record's current-sense gain Gi and its voltage loop
// Gp·K·R closed.
Complex CPlantPCMC::CalcDutyFromVin(Complex s, CDocDat* record) const
{
    const PcmcLoop l = pcmcLoop(*this, s, record);
    const double re = s.real(), im = s.imag();
    // X stays out of this product. The law joins the voltage loop to the stage functions passed to
    // DutyFromInput, so the current-programmed stage function is not multiplied in here.
    const Complex loop = MulPlain(l.K, l.R) * l.values.Gp;
    // The record's Gi replaces the set's own gain S, which EvalPcmcVinFunction uses, so the two
    // can differ when record and set hold different gains.
    const pcmc_law::Law law = pcmc_law::WithVoltageLoop(GetPcmcLaw(s, m_pcmc, l.values.Gi), loop);
    const pcmc_law::Ratio r = pcmc_law::DutyFromInput(law, m_CFunS0.getValue(re, im), m_CFunS1.getValue(re, im),
                                                      m_CFunS5.getValue(re, im), m_CFunS3.getValue(re, im));
    return QuotientOrZero(r.num, r.den);
}

Complex CPlantPCMC::CalcClosedLoopZi(Complex s, CDocDat* record)
{
    const Complex Dv = CalcDutyFromVin(s, record);
    const Complex Gvd = m_CFunS0.getValue(s.real(), s.imag());
    const Complex Gvv = m_CFunS1.getValue(s.real(), s.imag());
    // Input current per volt of input: the duty path, minus the output-voltage path, plus the
    // direct path. With Dv = -0.02, Gvd = 20 and Gvv = 0.5 the output moves by 0.1. Given 3 per
    // duty, 0.1 per output volt and 0.05 per input volt, Y = -0.06 - 0.01 + 0.05 = -0.02 and Zi =
    // -50.
    const Complex Y = MulPlain(EvalInputCurrentPerDuty(s, plant_context::Sensor(record)), Dv) -
                      MulPlain(EvalInputCurrentPerOutputVoltage(s), Gvv + MulPlain(Gvd, Dv)) + EvalInputCurrentPerInputVoltage(s);
    return QuotientOrZero({1.0, 0.0}, Y);
}

double CPlantPCMC::GetStructureValue(int functionId, double t)
{
    switch (functionId) {
    case 56: return GetWaveformPart1(t);
    case 61: return EvalInductorCurrentWave(t);
    case 62: return EvalDiodeCurrentWave(t);
    case 65: return GetSteadyWaveform(t);
    default: return 0.0;
    }
}

double CPlantPCMC::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat*)
{
    switch (functionId) {
    case kCurveControl: return EvalControlWave(t, record);
    case kCurveControlMinusRamp: {
        plant_loop_context::PcmcValues values;
        plant_loop_context::Pcmc(record, values);
        // Modulo restarts the ramp every switching period. At 100 kHz with Se = 50000 V/s, t = 13
        // µs is 3 µs into its period and 0.15 V is subtracted. m_Fsw must not be zero.
        return EvalControlWave(t, record) - values.Se * Modulo(t, 1.0 / m_Fsw);
    }
    case kCurveSensedCurrent: return EvalSensedCurrentWave(t, record);
    case kCurvePwm: return EvalPcmcPwmWave(t, record);
    default: return 0.0;
    }
}

double CPlantPCMC::GetModulatingRipple(double t, CDocDat* record) { return GetControlVoltageRipple(t, record); }

// The control voltage's ripple: the compensator's answer to the output-voltage ripple.
double CPlantPCMC::GetControlVoltageRipple(double t, CDocDat* record)
{
    return CompensatorRipple(t, record, RippleSource::OutputVoltage);
}

bool CPlantPCMC::RegulatesOutputVoltage() const { return true; }
double CPlantPCMC::GetSensedCurrent() const { return m_IL; }
int CPlantPCMC::GetTimeRangeMode() const { return 0; }
bool CPlantPCMC::IsSingleSwitchConverter() const { return true; }
bool CPlantPCMC::IsDutyControlledConverter() const { return true; }

std::vector<int> CPlantPCMC::GetCurveIds() { return {kCurveAudio, kCurveZo}; }

Complex CPlantPCMC::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case kCurveControlToOutput: return Evaluate(s.real(), s.imag());
    // Audio and Zo here are the stage's own functions, without the current loop. The closed-loop
    // ids in EvaluateKind start from m_pcmc instead.
    case kCurveAudio: return m_CFunS1.getValue(s.real(), s.imag());
    case kCurveZo: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

std::vector<int> CPlantPCMC::GetLoopCurveIds()
{
    return {kLoopWithoutCompensator, kLoopGain, kClosedLoop, kCurveControlToOutput, kClosedLoopAudio, kClosedLoopZo,
            kClosedLoopZi};
}

CurveMap CPlantPCMC::GetAnalogDesignGraphs1() { return {{kGraphModulator, {kCurveControl, kCurveControlMinusRamp, kCurveSensedCurrent}}}; }

Complex CPlantPCMC::EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat*)
{
    const int compensatorType = TypeOf(plant_context::Compensator(record));
    if (IsDigitalCompensator(compensatorType)) return EvalReferenceToOutput(s, record);
    const PcmcLoop l = pcmcLoop(*this, s, record);
    const Complex deltaP = 1.0 + MulPlain(MulPlain(l.R, l.K), l.X);
    switch (stepKind) {
    case 0: {
        // A direct compensator passes the reference through R alone. Otherwise the reference sees
        // 1 + R, like the non-inverting input of an op amp.
        const Complex Rp = IsDirectCompensator(compensatorType) ? l.R : 1.0 + l.R;
        // K stands above and below and cancels. For Rp = 3, R = 2, K = 0.5 and X = 4, deltaP is 5
        // and the quotient 6 / 2.5 = 2.4, equal to Rp·X/deltaP.
        return QuotientOrZero(MulPlain(MulPlain(Rp, l.K), l.X), MulPlain(l.K, deltaP));
    }
    // The output impedance's functions give the output's answer to a rise of the current the
    // load draws, as the voltage-mode plants' do: a load step dips first.
    case 1: return QuotientOrZero(EvalPcmcZoFunction(s, m_pcmc), deltaP);
    case 2: return QuotientOrZero(EvalPcmcVinFunction(s, m_pcmc), deltaP);
    default: return {0.0, 0.0};
    }
}

// For load and line steps, which = 1 gives 0 and other values the full operating value. The
// reference step ignores which. An unknown kind gives -1, as in GetStepStartLevel.
double CPlantPCMC::GetStepScale(int which, int stepKind, CDocDat* record, CDocDat*)
{
    switch (stepKind) {
    case 0: return GetVref(record);
    case 1: return which == 1 ? 0.0 : m_Io;
    case 2: return which == 1 ? 0.0 : m_Vin;
    default: return -1.0;
    }
}

double CPlantPCMC::GetStepStartLevel(int stepKind, CDocDat*, CDocDat*) { return (stepKind >= 0 && stepKind <= 2) ? m_Vo : -1.0; }

double CPlantPCMC::EvalDiodeCurrentWave(double t) { return DiodeCurrentWave(t); }
double CPlantPCMC::EvalInductorCurrentWave(double t) { return plant_timing::InductorCurrent(*this, t); }

double CPlantPCMC::EvalSensedCurrentWave(double t, CDocDat* record)
{
    plant_loop_context::PcmcValues values;
    plant_loop_context::Pcmc(record, values);
    const double T = 1.0 / m_Fsw;
    // The comparison includes the end of the on-time because EvalControlWave samples the peak
    // exactly there. With a strict comparison that sample would be 0 and the control voltage would
    // sit too low by the peak.
    return Modulo(t, T) <= m_D * T ? values.Ri * EvalInductorCurrentWave(t) : 0.0;
}

// The ripple shifted so that, at the end of the on-time, control voltage minus ramp equals the
// sensed peak.
double CPlantPCMC::EvalControlWave(double t, CDocDat* record)
{
    plant_loop_context::PcmcValues values;
    plant_loop_context::Pcmc(record, values);
    const double T = 1.0 / m_Fsw;
    const double onTime = m_D * T;
    // Only the first term varies with t. With a ripple of 0.02 now and -0.01 at turn-off, a peak
    // of 1.2 and a ramp of 0.2 there, the result is 1.43. At turn-off it is 1.4, and minus the
    // ramp gives the peak of 1.2.
    return GetModulatingRipple(t, record) + EvalSensedCurrentWave(onTime, record) - GetModulatingRipple(onTime, record) +
           values.Se * Modulo(onTime, T);
}

double CPlantPCMC::EvalPcmcPwmWave(double t, CDocDat* record)
{
    plant_loop_context::PcmcValues values;
    plant_loop_context::Pcmc(record, values);
    const double sensed = EvalSensedCurrentWave(t, record);
    const double limit = EvalControlWave(t, record) - values.Se * Modulo(t, 1.0 / m_Fsw);
    // The test above zero keeps the output low in the off-time, where the sensed wave is 0, and
    // also when Ri is 0 for want of a record.
    return (sensed > 0.0 && sensed <= limit) ? 1.0 : 0.0;
}

int CPlantPCMC::GetPcmcFlag(double a, double b)
{
    const SensedSlopes slopes = GetSensedSlopes(a);
    // The steps below write to this copy, so an early return leaves m_pcmc untouched.
    CTrafunci0 set(m_pcmc);
    FillPcmcSet(set);
    if (!GetPcmcCode(set)) return 0;
    // The load seen by the output: R in parallel with Rc + 1/(s·C).
    if (!set.m_fun[kSetLoad].SetCoefs(m_R, m_R * m_Rc * m_C, 0.0, 0.0, 1.0, (m_R + m_Rc) * m_C, 0.0, 0.0)) return 0;
    // Set once the topology's functions and the load are in place, and before CalcPcmcParameters
    // receives the set.
    set.m_functionsValid = 1;
    if (!pcmc_set::CalcPcmcParameters(set, a, slopes.rise, slopes.fall, b)) return 0;
    m_pcmc = set;
    return 1;
}

// The set holds a snapshot: a later change to a plant value does not reach m_pcmc until the set is
// built again.
void CPlantPCMC::FillPcmcSet(CTrafunci0& set) const
{
    set.m_plantType = m_type;
    set.m_mode = static_cast<std::int32_t>(m_mode);
    set.Vin = m_Vin;
    set.Vo = m_Vo;
    set.Fsw = m_Fsw;
    set.R = m_R;
    set.C = m_C;
    set.Rc = m_Rc;
    set.L = m_L;
    set.RL = m_RL;
    set.I = m_IL;
    set.D = m_D;
    set.Po = m_Po;
    set.Nt = m_Nt;
    set.Lm = m_Lm;
    set.Io = m_Io;
    set.P94 = GetSensedCurrent();
}
