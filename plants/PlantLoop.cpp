// CPlant: the loop functions of one loop, evaluated with the elements of its design record (sensor
// K, modulator Fm, compensator R), the closed loops, the reference-to-output responses and the
// reference voltage.
#include "plants/Plant.h"

#include "core/ComplexDivision.h"
#include "plants/PlantContext.h"
#include "plants/SampledLoop.h"

#include <algorithm>
#include <cmath>

using Complex = std::complex<double>;
using dv::DivideScaled;
using dv::MulPlain;
using plant_context::IsDirectCompensator;

// Dispatch for one point of the complex plane. It goes through the Eval functions, which also
// receive otherRecord; EvaluateBaseKindOnAxis goes to the base formulas, which read one record
// only. An id outside the three loop kinds gives 0.
Complex CPlant::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    switch (functionId) {
    case kLoopWithoutCompensator: return EvalUncompensatedLoop(s, record, otherRecord);
    case kLoopGain: return EvalLoopGain(s, record, otherRecord);
    case kClosedLoop: return EvalClosedLoop(s, record, otherRecord);
    default: return {0.0, 0.0};
    }
}

// Each w[i] becomes s = j·w[i] and passes through EvaluateKind, so a sweep holds exactly the
// single-point values. out must have room for n values; with n = 0 nothing is written.
void CPlant::EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                CDocDat* otherRecord)
{
    for (int i = 0; i < n; ++i) out[i] = EvaluateKind(functionId, Complex(0.0, w[i]), record, otherRecord);
}

void CPlant::EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord)
{
    for (int i = 0; i < n; ++i) out[i] = EvalLoopGain(Complex(0.0, w[i]), record, otherRecord);
}

void CPlant::EvaluateCurveOnAxis(int functionId, const double* w, int n, Complex* out)
{
    for (int i = 0; i < n; ++i) out[i] = EvaluateCurve(functionId, Complex(0.0, w[i]));
}

namespace {

// Selects which of the three base formulas baseLoopOnAxis applies, so that they share one sweep
// over G and the elements.
enum class BaseLoop { GpFmH, LoopGain, ClosedLoop };

// EvalGpFmH, CalcLoopGain or CalcClosedLoop of the base over a sweep: the factors a stretch at a
// time, then each point's products and quotient grouped as the single-point form groups them.
void baseLoopOnAxis(CPlant& plant, BaseLoop which, const double* w, int n, Complex* out, const CDocDat* record)
{
    // The timing is read once for the whole sweep, and a sampled loop is handled entirely here,
    // from w alone. The single-point functions make the same test first, so a change to one place
    // has to be made in the other.
    if (const sampled_loop::Timing t = sampled_loop::LoopTiming(record, plant); t.Sampled()) {
        for (int i = 0; i < n; ++i) {
            switch (which) {
            case BaseLoop::GpFmH: out[i] = sampled_loop::LoopWithoutCompensator(t, plant, record, w[i]); break;
            case BaseLoop::LoopGain: out[i] = sampled_loop::LoopGain(t, plant, record, w[i]); break;
            case BaseLoop::ClosedLoop: out[i] = sampled_loop::ReferenceToOutput(t, plant, record, w[i]); break;
            }
        }
        return;
    }
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const CMetaFunci* sensor = plant_context::Sensor(record);
    const CMetaFunci* modulator = plant_context::Modulator(record);
    // The compensator's type cannot vary with frequency, so the form of the closed loop is settled
    // once, ahead of the points.
    const bool direct = IsDirectCompensator(plant_context::TypeOf(compensator));
    const Complex one(1.0, 0.0);
    // G over the whole sweep into out (a tabulated plant checks its table once a call), the
    // elements a stretch at a time; each point's G is then replaced by the function's value.
    plant.EvaluateOnAxis(w, n, out);
    // Walks the sweep in pieces that fit the fixed-size buffers; the last piece may be shorter. If
    // a stretch held 64 points, a sweep of 100 would be taken as 64 and then 36.
    for (int first = 0; first < n; first += plant_context::kStretch) {
        const int m = std::min(plant_context::kStretch, n - first);
        const double* v = w + first;
        Complex* o = out + first;
        plant_context::Stretch K, Fm, R;
        plant_context::ValuesOnAxis(sensor, v, m, K.data());
        plant_context::ValuesOnAxis(modulator, v, m, Fm.data());
        // R stays unfilled for GpFmH, whose case below does not read it. A new case that uses R
        // has to keep this condition true for itself.
        if (which != BaseLoop::GpFmH) plant_context::ValuesOnAxis(compensator, v, m, R.data());
        switch (which) {
        case BaseLoop::GpFmH:
            // The order (G·K)·Fm is that of EvalGpFmH. Floating-point products are not
            // associative, so regrouping could make the sweep and the single point differ in the
            // last digits.
            for (int i = 0; i < m; ++i) o[i] = MulPlain(MulPlain(o[i], K[i]), Fm[i]);
            break;
        case BaseLoop::LoopGain:
            for (int i = 0; i < m; ++i) o[i] = MulPlain(R[i], MulPlain(MulPlain(o[i], K[i]), Fm[i]));
            break;
        case BaseLoop::ClosedLoop:
            for (int i = 0; i < m; ++i) {
                const Complex G = o[i];
                Complex num, den;
                // Direct form: R·G·Fm/(1 + R·Fm·K·G). Otherwise, with Q = G·K·Fm, it is Q·(1 +
                // R)/(K·(1 + R·Q)), where 1 + R replaces R in the forward path only. With G = 10,
                // K = 0.5, Fm = 0.2 and R = 9 the direct form gives 18/10 = 1.8, the other 10/5 =
                // 2, which is 1/K.
                if (direct) {
                    num = MulPlain(MulPlain(R[i], G), Fm[i]);
                    den = one + MulPlain(MulPlain(MulPlain(R[i], Fm[i]), K[i]), G);
                } else {
                    const Complex Q = MulPlain(MulPlain(G, K[i]), Fm[i]);
                    num = MulPlain(Q, one + R[i]);
                    den = MulPlain(K[i], one + MulPlain(R[i], Q));
                }
                o[i] = plant_context::QuotientOrZero(num, den);
            }
            break;
        }
    }
}

} // namespace

void CPlant::EvalGpFmHOnAxis(const double* w, int n, Complex* out, CDocDat* record)
{
    baseLoopOnAxis(*this, BaseLoop::GpFmH, w, n, out, record);
}

void CPlant::CalcLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record)
{
    baseLoopOnAxis(*this, BaseLoop::LoopGain, w, n, out, record);
}

void CPlant::CalcClosedLoopOnAxis(const double* w, int n, Complex* out, CDocDat* record)
{
    baseLoopOnAxis(*this, BaseLoop::ClosedLoop, w, n, out, record);
}

// The three loop kinds go to the base formulas as sweeps. For other ids the qualified call runs
// CPlant's own point-by-point loop, whatever a derived class defines.
void CPlant::EvaluateBaseKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                    CDocDat* otherRecord)
{
    switch (functionId) {
    case kLoopWithoutCompensator: EvalGpFmHOnAxis(w, n, out, record); return;
    case kLoopGain: CalcLoopGainOnAxis(w, n, out, record); return;
    case kClosedLoop: CalcClosedLoopOnAxis(w, n, out, record); return;
    default: CPlant::EvaluateKindOnAxis(functionId, w, n, out, record, otherRecord);
    }
}

Complex CPlant::EvalGpFmH(Complex s, CDocDat* record)
{
    // A sampled loop is evaluated from Im(s) alone; a real part of s has no effect in this branch,
    // while the continuous one below uses both parts.
    if (const sampled_loop::Timing t = sampled_loop::LoopTiming(record, *this); t.Sampled())
        return sampled_loop::LoopWithoutCompensator(t, *this, record, s.imag());
    const Complex Gp = Evaluate(s.real(), s.imag());
    const Complex K = plant_context::ValueAt(plant_context::Sensor(record), s);
    const Complex Fm = plant_context::ValueAt(plant_context::Modulator(record), s);
    return MulPlain(MulPlain(Gp, K), Fm);
}

// The base loop is complete with its own record, so these three leave the second one unused.
Complex CPlant::EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat*) { return EvalGpFmH(s, record); }
Complex CPlant::EvalLoopGain(Complex s, CDocDat* record, CDocDat*) { return CalcLoopGain(s, record); }
Complex CPlant::EvalClosedLoop(Complex s, CDocDat* record, CDocDat*) { return CalcClosedLoop(s, record); }

Complex CPlant::CalcLoopGain(Complex s, CDocDat* record)
{
    // Has to come before the product below: EvalGpFmH makes the same test and would return its
    // sampled value, which would then be multiplied by the continuous R.
    if (const sampled_loop::Timing t = sampled_loop::LoopTiming(record, *this); t.Sampled())
        return sampled_loop::LoopGain(t, *this, record, s.imag());
    const Complex R = plant_context::ValueAt(plant_context::Compensator(record), s);
    return MulPlain(R, EvalGpFmH(s, record));
}

// Output over reference for one point, with the same two forms as the sweep in baseLoopOnAxis; the
// formulas and their grouping have to stay alike in both.
Complex CPlant::CalcClosedLoop(Complex s, CDocDat* record)
{
    if (const sampled_loop::Timing t = sampled_loop::LoopTiming(record, *this); t.Sampled())
        return sampled_loop::ReferenceToOutput(t, *this, record, s.imag());
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const Complex R = plant_context::ValueAt(compensator, s);
    const Complex K = plant_context::ValueAt(plant_context::Sensor(record), s);
    const Complex Fm = plant_context::ValueAt(plant_context::Modulator(record), s);
    Complex n, d;
    if (IsDirectCompensator(plant_context::TypeOf(compensator))) {
        const Complex Gp = Evaluate(s.real(), s.imag());
        n = MulPlain(MulPlain(R, Gp), Fm);
        d = Complex(1.0, 0.0) + MulPlain(MulPlain(MulPlain(R, Fm), K), Gp);
    } else {
        // Q already contains K, so the denominator carries K again to cancel it, leaving G·Fm·(1 +
        // R)/(1 + R·Q).
        const Complex Q = EvalGpFmH(s, record);
        n = MulPlain(Q, Complex(1.0, 0.0) + R);
        d = MulPlain(K, Complex(1.0, 0.0) + MulPlain(R, Q));
    }
    return plant_context::QuotientOrZero(n, d);
}

// Forms T/(K·(1 + T)) from the full loop gain T, whatever the compensator's type. It therefore
// agrees with the direct form of CalcClosedLoop but has no 1 + R term: T = 9 and K = 0.5 give 9/5
// = 1.8.
Complex CPlant::EvalReferenceToOutput(Complex s, CDocDat* record) const
{
    if (const sampled_loop::Timing t = sampled_loop::LoopTiming(record, *this); t.Sampled())
        return sampled_loop::ReferenceToOutput(t, *this, record, s.imag());
    const Complex G = Evaluate(s.real(), s.imag());
    const Complex K = plant_context::ValueAt(plant_context::Sensor(record), s);
    const Complex Fm = plant_context::ValueAt(plant_context::Modulator(record), s);
    const Complex R = plant_context::ValueAt(plant_context::Compensator(record), s);
    const Complex T = MulPlain(MulPlain(MulPlain(G, K), Fm), R);
    return plant_context::QuotientOrZero(T, MulPlain(K, Complex(1.0, 0.0) + T));
}

namespace {

// The factors shared by the user-reference responses, which differ only in the numerator they
// build over the common denominator 1 + G·K·R·Fm0.
struct UserReferenceTerms {
    Complex G, K, R;
    double Fm0;
    Complex denominator;
};

// G at j·Im(s), K and R at s, the modulator by its modulus at s = 0.
UserReferenceTerms userReferenceTerms(const CPlant& plant, Complex s, const CDocDat* record)
{
    UserReferenceTerms t;
    t.G = plant.Evaluate(0.0, s.imag());
    t.K = plant_context::ValueAt(plant_context::Sensor(record), s);
    t.R = plant_context::ValueAt(plant_context::Compensator(record), s);
    // The modulus makes the modulator a real, non-negative factor, constant over frequency; a
    // value of −0.2 at s = 0 would enter as 0.2.
    t.Fm0 = std::abs(plant_context::ValueAt(plant_context::Modulator(record), {0.0, 0.0}));
    t.denominator = Complex(1.0, 0.0) + MulPlain(MulPlain(t.G, t.K), t.R) * t.Fm0;
    return t;
}

} // namespace

// G·Fm0·Rp over the common denominator, with Rp = R for a direct compensator and 1 + R otherwise.
// Unlike CalcClosedLoop, it makes no test for sampled timing.
Complex CPlant::EvalUserReferenceResponse(Complex s, CDocDat* record) const
{
    const UserReferenceTerms t = userReferenceTerms(*this, s, record);
    const Complex Rp = IsDirectCompensator(plant_context::TypeOf(plant_context::Compensator(record))) ? t.R : 1.0 + t.R;
    return plant_context::QuotientOrZero(MulPlain(t.G * t.Fm0, Rp), t.denominator);
}

void CPlant::EvalUserReferenceResponseOnAxis(const double* w, int n, Complex* out, CDocDat* record) const
{
    const CMetaFunci* compensator = plant_context::Compensator(record);
    // Taken at s = 0 and so the same for each point; one evaluation serves the whole sweep.
    const double Fm0 = std::abs(plant_context::ValueAt(plant_context::Modulator(record), {0.0, 0.0}));
    const bool direct = IsDirectCompensator(plant_context::TypeOf(compensator));
    const CMetaFunci* sensor = plant_context::Sensor(record);
    // userReferenceTerms and EvalUserReferenceResponse: G over the whole sweep into out (a
    // tabulated plant checks its table once a call), the elements a stretch at a time; each point's
    // G is then replaced by the response.
    EvaluateOnAxis(w, n, out);
    for (int first = 0; first < n; first += plant_context::kStretch) {
        const int m = std::min(plant_context::kStretch, n - first);
        const double* v = w + first;
        Complex* o = out + first;
        plant_context::Stretch K, R;
        plant_context::ValuesOnAxis(sensor, v, m, K.data());
        plant_context::ValuesOnAxis(compensator, v, m, R.data());
        for (int i = 0; i < m; ++i) {
            const Complex G = o[i];
            // Repeats the grouping of userReferenceTerms, so a change to that denominator belongs
            // here too.
            const Complex denominator = Complex(1.0, 0.0) + MulPlain(MulPlain(G, K[i]), R[i]) * Fm0;
            const Complex Rp = direct ? R[i] : 1.0 + R[i];
            o[i] = plant_context::QuotientOrZero(MulPlain(G * Fm0, Rp), denominator);
        }
    }
}

void CPlant::EvalUserReferenceResponseBySensorOnAxis(const double* w, int n, Complex* out, CDocDat* record) const
{
    // These sensor types share the response that has a sweep form; the rest go point by point
    // through EvalUserReferenceResponseBySensor. The case list has to match the one there.
    switch (plant_context::TypeOf(plant_context::Sensor(record))) {
    case 18: case 50: case 85: EvalUserReferenceResponseOnAxis(w, n, out, record); return;
    default:
        for (int i = 0; i < n; ++i) out[i] = EvalUserReferenceResponseBySensor({0.0, w[i]}, record);
    }
}

Complex CPlant::EvalUserReferenceResponseBySensor(Complex s, CDocDat* record) const
{
    const CMetaFunci* sensor = plant_context::Sensor(record);
    switch (plant_context::TypeOf(sensor)) {
    case 18: case 50: case 85: return EvalUserReferenceResponse(s, record);
    // With this sensor type the numerator's factor is 1 + R plus Hc over the divider component,
    // with no test for a direct compensator. For R = 9, Hc = 2 and a component of 4 it is 10.5.
    // The denominator keeps plain R.
    case 19: {
        const UserReferenceTerms t = userReferenceTerms(*this, s, record);
        const CMetaFunci* compensator = plant_context::Compensator(record);
        // Without a compensator Hc is 0, which avoids reading through a null pointer.
        const Complex Hc = compensator ? compensator->m_funS.getValue(s.real(), s.imag()) : Complex(0.0, 0.0);
        const Complex divider = DivideScaled(Hc, {plant_context::DividerComponent(record), 0.0});
        return plant_context::QuotientOrZero(MulPlain(t.G * t.Fm0, 1.0 + t.R + divider), t.denominator);
    }
    default: return {0.0, 0.0};
    }
}

// The sensor's type decides which element holds the reference: the sensor itself for 18 and 50,
// the compensator for 19. Type 85 derives it from GetParamA, so 28 there gives 21.
double CPlant::GetVref(CDocDat* record) const
{
    const CMetaFunci* sensor = plant_context::Sensor(record);
    switch (plant_context::TypeOf(sensor)) {
    case 18: case 50: return sensor->m_aux;
    case 19: {
        const CMetaFunci* compensator = plant_context::Compensator(record);
        // A record with this sensor but no compensator yields 0, the same value as an unlisted
        // sensor type, so callers cannot tell the two apart.
        return compensator ? compensator->m_aux : 0.0;
    }
    // The equation sensor has no reference of its own: three quarters of the output.
    case 85: return 0.75 * GetParamA();
    default: return 0.0;
    }
}
