// CPlantDoubleLoop: the plant transfer function of either loop of a double-loop design, the closed
// loops of the two loops together, their step responses and the modulator's timing diagram.
#include "plants/PlantDoubleLoop.h"

#include "core/ComplexDivision.h"
#include "core/NumericHelpers.h"
#include "plants/ParaTransfe.h"
#include "plants/PlantContext.h"
#include "plants/PlantLoopContext.h"
#include "plants/PlantTiming.h"

#include <cmath>

using Complex = std::complex<double>;
using dv::MulPlain;
using namespace plant_context;

namespace {

// These ids are matched in two places: EvaluateCurve answers 1, 19 and 20, which GetCurveIds must
// list, and GetTimingValue answers 90, 91 and 99. An id missing from its switch yields 0 instead
// of an error, so a new curve needs both its list entry and its case.
constexpr int kCurveControlToOutput = 1;
constexpr int kCurveAudio = 19;
constexpr int kCurveZo = 20;
constexpr int kCurveCarrier = 90;
constexpr int kCurveModulating = 91;
constexpr int kCurvePwm = 99;

// Both loops at s: the outer loop's sensor and compensator (K1, R1), the inner loop's (K2, R2),
// the inner modulator's DC gain Fm0, the six power-stage functions and the common denominator
// Δ = 1 + Fm0·(K1·R1·(1 + R2)·Gvd + K2·R2·Gxd).
struct TwoLoops {
    Complex K1, R1, K2, R2;
    double Fm0 = 0.0;
    // Gvd, Gvv and Zo give the output voltage's response to duty cycle, input voltage and load
    // current. Gxd, Gxvi and Gxio give the same three responses for the current the inner loop
    // senses.
    Complex Gvd, Gvv, Zo, Gxvi, Gxio, Gxd;
    Complex delta;
};

// The power-stage functions come from the coefficient sets of the plant passed in, not from the
// records. An outer-loop object therefore needs its own m_CFunS0 to m_CFunS5 filled before any
// closed-loop function is called on it.
TwoLoops twoLoops(const CPlant& plant, Complex s, const CDocDat* outer, const CDocDat* inner)
{
    TwoLoops l;
    l.K1 = EvaluateOrZero(plant_context::Sensor(outer), s);
    l.R1 = EvaluateOrZero(plant_context::Compensator(outer), s);
    l.K2 = EvaluateOrZero(plant_context::Sensor(inner), s);
    l.R2 = EvaluateOrZero(plant_context::Compensator(inner), s);
    // Only the magnitude at s = 0 is kept, so neither the modulator's sign nor any frequency
    // dependence enters the closed loops built from this struct.
    l.Fm0 = std::abs(EvaluateOrZero(plant_context::Modulator(inner), {0.0, 0.0}));
    const double re = s.real(), im = s.imag();
    l.Gvd = plant.m_CFunS0.getValue(re, im);
    l.Gvv = plant.m_CFunS1.getValue(re, im);
    l.Zo = plant.m_CFunS2.getValue(re, im);
    l.Gxvi = plant.m_CFunS3.getValue(re, im);
    l.Gxio = plant.m_CFunS4.getValue(re, im);
    l.Gxd = plant.m_CFunS5.getValue(re, im);
    // The outer compensator's output is the inner loop's reference and reaches the inner
    // compensator's output with gain 1 + R2, while the sensed current reaches it with gain R2
    // alone.
    const Complex outerPath = MulPlain(MulPlain(l.K1, l.R1), 1.0 + l.R2);
    // With d = -Fm0·(K1·R1·(1 + R2)·vo + K2·R2·ix), putting vo = Gvd·d + ... and ix = Gxd·d + ...
    // and collecting the terms in d leaves this factor on the left side. Every closed-loop result
    // below is divided by it.
    l.delta = 1.0 + l.Fm0 * (MulPlain(outerPath, l.Gvd) + MulPlain(MulPlain(l.K2, l.R2), l.Gxd));
    return l;
}

// The duty cycle's response to the input voltage with both loops closed.
Complex dutyFromVin(const TwoLoops& l)
{
    // The input voltage disturbs the duty cycle along two paths: through the sensed current (Gxvi)
    // and the inner compensator, and through the output voltage (Gvv) and both compensators. The
    // minus sign in the quotient is the negative feedback of both.
    const Complex n = MulPlain(MulPlain(l.K2, l.R2), l.Gxvi) + MulPlain(MulPlain(MulPlain(l.K1, l.R1), 1.0 + l.R2), l.Gvv);
    return QuotientOrZero(-l.Fm0 * n, l.delta);
}

} // namespace

Complex CPlantDoubleLoop::Evaluate(double re, double im) const
{
    if (!m_outerLoop) return EvaluateCoefficientSets({re, im});
    // The outer loop sees the power stage through the closed inner loop, which only the inner
    // loop's record can close.
    return plant_loop_context::EvalInnerLoopTerm({re, im}, plant_loop_context::InnerLoopRecordOf(*this));
}

// Has to choose by m_outerLoop exactly as Evaluate does, or a sweep and a single point of the same
// plant would disagree.
void CPlantDoubleLoop::EvaluateOnAxis(const double* w, int n, Complex* out) const
{
    if (!m_outerLoop) EvaluateCoefficientSetsOnAxis(w, n, out);
    else plant_loop_context::EvalInnerLoopTermOnAxis(w, n, out, plant_loop_context::InnerLoopRecordOf(*this));
}

bool CPlantDoubleLoop::IsDoubleLoop() const { return true; }
CString CPlantDoubleLoop::GetControlledMagnitudeName() const { return CString("Vo(V)"); }

// The closed-loop cases 51 to 53 read record as the outer loop's and otherRecord as the inner
// loop's, so swapping them exchanges the roles of the two compensators. The overload with the
// Complex argument first serves the step responses; only the argument order tells the two apart.
Complex CPlantDoubleLoop::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    switch (functionId) {
    case kOuterPlant: return Evaluate(s.real(), s.imag());
    case kLoopWithoutCompensator: case kOuterUncompensated: return EvalUncompensatedLoop(s, record, otherRecord);
    case kLoopGain: case kOuterLoopGain: return EvalLoopGain(s, record, otherRecord);
    case kClosedLoop: case kOuterClosedLoop: return EvalClosedLoop(s, record, otherRecord);
    case kClosedLoopAudio: return CalcClosedLoopGvv(s, record, otherRecord);
    case kClosedLoopZo: return CalcClosedLoopZo(s, record, otherRecord);
    case kClosedLoopZi: return CalcClosedLoopZi(s, record, otherRecord);
    default: return {0.0, 0.0};
    }
}

Complex CPlantDoubleLoop::EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    // The base gets the one record this object serves and no second one, because the other loop is
    // already contained in what Evaluate returns for the outer-loop object.
    return CPlant::EvalUncompensatedLoop(s, m_outerLoop ? record : otherRecord, nullptr);
}

Complex CPlantDoubleLoop::EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlant::EvalLoopGain(s, m_outerLoop ? record : otherRecord, nullptr);
}

Complex CPlantDoubleLoop::EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlant::EvalClosedLoop(s, m_outerLoop ? record : otherRecord, nullptr);
}

void CPlantDoubleLoop::EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                          CDocDat* otherRecord)
{
    // Must pick the same record as the pointwise EvalUncompensatedLoop, EvalLoopGain and
    // EvalClosedLoop, so that both routes give the same curve.
    CDocDat* served = m_outerLoop ? record : otherRecord;
    switch (functionId) {
    case kLoopWithoutCompensator: case kOuterUncompensated: EvalGpFmHOnAxis(w, n, out, served); return;
    case kLoopGain: case kOuterLoopGain: CalcLoopGainOnAxis(w, n, out, served); return;
    case kClosedLoop: case kOuterClosedLoop: CalcClosedLoopOnAxis(w, n, out, served); return;
    default: CPlant::EvaluateKindOnAxis(functionId, w, n, out, record, otherRecord);
    }
}

void CPlantDoubleLoop::EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord)
{
    CalcLoopGainOnAxis(w, n, out, m_outerLoop ? record : otherRecord);
}

// Output voltage per input voltage with both loops closed, that is Gvv + Gvd·dutyFromVin written
// over one denominator. The outer loop's terms cancel in the numerator and act only through delta.
// For example, with Gvv = 0.5, Gvd = 20, Gxd = 10, Gxvi = 0.1, Fm0 = 0.5, K2·R2 = 2 and K1·R1·(1 +
// R2) = 1, cross is 3, the numerator 3.5 and delta 21, which gives about 0.167 instead of the
// open-loop 0.5.
Complex CPlantDoubleLoop::CalcClosedLoopGvv(Complex s, CDocDat* outer, CDocDat* inner)
{
    const TwoLoops l = twoLoops(*this, s, outer, inner);
    const Complex cross = MulPlain(l.Gxd, l.Gvv) - MulPlain(l.Gvd, l.Gxvi);
    return QuotientOrZero(l.Gvv + l.Fm0 * MulPlain(MulPlain(l.K2, l.R2), cross), l.delta);
}

// The same elimination as in CalcClosedLoopGvv with the load current as the disturbance: Zo
// replaces Gvv and Gxio replaces Gxvi. Both must be defined for the same direction of load
// current, or the cross term adds where it should subtract.
Complex CPlantDoubleLoop::CalcClosedLoopZo(Complex s, CDocDat* outer, CDocDat* inner)
{
    const TwoLoops l = twoLoops(*this, s, outer, inner);
    const Complex cross = MulPlain(l.Gxd, l.Zo) - MulPlain(l.Gvd, l.Gxio);
    return QuotientOrZero(l.Zo + l.Fm0 * MulPlain(MulPlain(l.K2, l.R2), cross), l.delta);
}

Complex CPlantDoubleLoop::CalcClosedLoopZi(Complex s, CDocDat* outer, CDocDat* inner)
{
    const TwoLoops l = twoLoops(*this, s, outer, inner);
    const Complex Dv = dutyFromVin(l);
    // The output voltage's full response to the input voltage: the direct path plus the part the
    // loops cause by moving the duty cycle.
    const Complex GvvClosed = l.Gvv + MulPlain(l.Gvd, Dv);
    // Y is the input current per volt of input with the loops closed, summed over the duty cycle,
    // the output voltage and the input voltage itself. The output-voltage share is subtracted, so
    // EvalInputCurrentPerOutputVoltage has to keep the sign convention that goes with it. The
    // impedance is the reciprocal of the sum.
    const Complex Y = MulPlain(EvalInputCurrentPerDuty(s, plant_context::Sensor(outer)), Dv) -
                      MulPlain(EvalInputCurrentPerOutputVoltage(s), GvvClosed) + EvalInputCurrentPerInputVoltage(s);
    return QuotientOrZero({1.0, 0.0}, Y);
}

// The outer sensor's type decides how the reference enters the outer compensator; a type without a
// case here gives a zero response. Both records are needed, since the path runs through both
// compensators, Fm0 and Gvd.
Complex CPlantDoubleLoop::CalcReferenceToOutput(Complex s, CDocDat* outer, CDocDat* inner)
{
    const TwoLoops l = twoLoops(*this, s, outer, inner);
    const CMetaFunci* compensator1 = plant_context::Compensator(outer);
    switch (TypeOf(plant_context::Sensor(outer))) {
    case 18: case 50: case 85: {
        // A direct compensator passes the reference with its own gain R; for the others the
        // reference sees 1 + R. With R1 = 4 the factor is 4 in the first case and 5 in the second.
        const Complex R1p = IsDirectCompensator(TypeOf(compensator1)) ? l.R1 : 1.0 + l.R1;
        const Complex R2p = IsDirectCompensator(TypeOf(plant_context::Compensator(inner))) ? l.R2 : 1.0 + l.R2;
        return QuotientOrZero(MulPlain(MulPlain(l.Gvd * l.Fm0, R1p), R2p), l.delta);
    }
    case 19: {
        // The embedded divider feeds the compensator's own network Hc through X; without a
        // component value there is no such path.
        const double X = plant_context::DividerComponent(outer);
        const Complex Hc = compensator1 ? compensator1->m_funS.getValue(s.real(), s.imag()) : Complex(0.0, 0.0);
        const Complex divider = X != 0.0 ? Hc / X : Complex(0.0, 0.0);
        // The divider's share adds to the reference gain only: with R1 = 4 and Hc/X = 1 the factor
        // is 6 instead of 5, while delta, the feedback side, is unchanged.
        return QuotientOrZero(MulPlain(MulPlain(l.Gvd * l.Fm0, 1.0 + l.R1 + divider), 1.0 + l.R2), l.delta);
    }
    default: return {0.0, 0.0};
    }
}

double CPlantDoubleLoop::GetStructureValue(int functionId, double t)
{
    switch (functionId) {
    case 56: return GetWaveformPart1(t);
    case 61: return EvalInductorCurrentWave(t);
    case 62: return EvalDiodeCurrentWave(t);
    case 65: return GetSteadyWaveform(t);
    default: return 0.0;
    }
}

// The signal that meets the modulator's ramp is the inner loop's compensator output: the double-
// loop design keeps the ramp with the inner loop's compensator (the outer loop drives the inner
// loop's reference through a modulator of gain 1, without a ramp), and the inner sensor and
// compensator shape the ripple. Carrier, modulating and PWM signals all take the second record.
double CPlantDoubleLoop::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord)
{
    CDocDat* inner = otherRecord ? otherRecord : record;
    switch (functionId) {
    case kCurveCarrier: return EvalCarrier(t, inner);
    case kCurveModulating: return EvalModulatingWave(t, inner);
    case kCurvePwm: return EvalPwmWave(t, inner);
    default: return 0.0;
    }
}

double CPlantDoubleLoop::GetModulatingRipple(double t, CDocDat* record) { return GetCompensatorOutputRipple(t, record); }

// The compensator's answer to the ripple of the current its sensor measures: with the inner
// loop's record, the inner compensator's output that meets the ramp.
double CPlantDoubleLoop::GetCompensatorOutputRipple(double t, CDocDat* record)
{
    return CompensatorRipple(t, record, RippleSource::SensedCurrent);
}

CString CPlantDoubleLoop::GetStructureTemplateName() const { return CString("Double"); }
bool CPlantDoubleLoop::RegulatesOutputVoltage() const { return true; }
int CPlantDoubleLoop::GetTimeRangeMode() const { return 1; }
bool CPlantDoubleLoop::IsSingleSwitchConverter() const { return true; }
bool CPlantDoubleLoop::IsDutyControlledConverter() const { return true; }
bool CPlantDoubleLoop::IsOuterLoopPlant() const { return m_outerLoop; }

std::vector<int> CPlantDoubleLoop::GetCurveIds() { return {kCurveControlToOutput, kCurveAudio, kCurveZo}; }

// Each id returned for the outer loop needs its case in EvaluateKind. The inner-loop object keeps
// the base's list.
std::vector<int> CPlantDoubleLoop::GetLoopCurveIds()
{
    if (!m_outerLoop) return CPlant::GetLoopCurveIds();
    return {kOuterPlant, kOuterUncompensated, kOuterLoopGain, kOuterClosedLoop, kClosedLoopAudio, kClosedLoopZo,
            kClosedLoopZi};
}

Complex CPlantDoubleLoop::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case kCurveControlToOutput: return Evaluate(s.real(), s.imag());
    case kCurveAudio: return m_CFunS1.getValue(s.real(), s.imag());
    case kCurveZo: return m_CFunS2.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

Complex CPlantDoubleLoop::EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord)
{
    // This test comes before the switch, so with a digital compensator in the first record neither
    // stepKind nor the second record has any influence on the result.
    if (IsDigitalCompensator(TypeOf(plant_context::Compensator(record)))) return EvalReferenceToOutput(s, record);
    switch (stepKind) {
    case 0: return CalcReferenceToOutput(s, record, otherRecord);
    case 1: return CalcClosedLoopZo(s, record, otherRecord);
    case 2: return CalcClosedLoopGvv(s, record, otherRecord);
    default: return {0.0, 0.0};
    }
}

// The outer-loop object takes the operating values of the power stage from the inner loop's plant.
double CPlantDoubleLoop::GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord)
{
    const CPlant* source = m_outerLoop ? plant_loop_context::PlantOf(otherRecord) : this;
    switch (stepKind) {
    case 0: return GetVref(record);
    case 1: return which == 1 ? 0.0 : (source ? source->GetParamE() : 0.0);
    case 2: return which == 1 ? 0.0 : (source ? source->GetParamB() : 0.0);
    default: return -1.0;
    }
}

double CPlantDoubleLoop::GetStepStartLevel(int stepKind, CDocDat*, CDocDat* otherRecord)
{
    // The range is tested first, so an unknown kind returns -1 even when there is no plant to
    // read, which would otherwise return 0.
    if (stepKind < 0 || stepKind > 2) return -1.0;
    const CPlant* source = m_outerLoop ? plant_loop_context::PlantOf(otherRecord) : this;
    return source ? source->GetParamA() : 0.0;
}

double CPlantDoubleLoop::EvalDiodeCurrentWave(double t) { return DiodeCurrentWave(t); }
double CPlantDoubleLoop::EvalInductorCurrentWave(double t) { return plant_timing::InductorCurrent(*this, t); }
double CPlantDoubleLoop::EvalCarrier(double t, CDocDat* record)
{
    return plant_timing::Carrier(record, m_Fsw, m_D, t);
}

double CPlantDoubleLoop::EvalModulatingWave(double t, CDocDat* record)
{
    return plant_timing::ModulatingSignal(*this, record, t);
}

double CPlantDoubleLoop::EvalPwmWave(double t, CDocDat* record)
{
    // The gate is derived from EvalModulatingWave at the same t and record, so an override of that
    // method changes the drawn modulating signal and the pulse edges together.
    return plant_timing::PwmGate(record, m_Fsw, m_D, t, EvalModulatingWave(t, record));
}

int CPlantDoubleLoop::StoreInFunction(const CParaTransfe& record, int k)
{
    // The order fixes what each k means to twoLoops: 0 Gvd, 1 Gvv, 2 Zo, 3 Gxvi, 4 Gxio, 5 Gxd.
    // Reordering the array would silently exchange transfer functions.
    CFunS* functions[] = {&m_CFunS0, &m_CFunS1, &m_CFunS2, &m_CFunS3, &m_CFunS4, &m_CFunS5};
    if (k < 0 || k > 5) return 0;
    // The leading :: is required: inside the class the member's name hides the free function of
    // the same name.
    return ::StoreInFunction(record, *functions[k]);
}
