// Loop responses of a record: the loop without compensator and the closed loop.
#include "loopdesign/DocDat.h"

#include "core/ComplexDivision.h"
#include "plants/Plant.h"
#include "plants/PlantContext.h"
#include "plants/SampledLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using cplx = std::complex<double>;

namespace {

// The sweeps take their factors a stretch of points at a time, held on the stack.
constexpr int kStretch = 64;

// The record's own elements (sensor, modulator, compensator) are of the element class itself.
cplx element(const CMetaFunci& e, cplx s) { return e.EvaluateElement(s); }

// The closed loop from the loop gain t = r·a, the compensator r, the loop without compensator a
// and the sensor k at the same point. The op-amp compensators take the reference at their
// non-inverting input, which passes it as (1 + R); the direct ones add it at the error sum. An
// exactly zero denominator gives 0; a quotient that is not finite gives NaN in both parts.
inline cplx closedLoop(bool direct, cplx t, cplx r, cplx a, cplx k)
{
    const cplx num = direct ? t : dv::MulPlain(1.0 + r, a);
    const cplx den = dv::MulPlain(1.0 + t, k);
    if (den.real() == 0 && den.imag() == 0) return {0.0, 0.0};
    const cplx q = dv::DivideScaled(num, den);
    if (!std::isfinite(q.real()) || !std::isfinite(q.imag())) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return q;
}

} // namespace

// The loop without compensator at s, given the sensor's value k there.
cplx CDocDat::loopWithoutCompensator(cplx s, cplx k) const
{
    if (m_plant->IsPCMC()) {
        // The current loop is inside the plant: its control function, scaled by the modulator gain.
        const cplx p = m_plant->EvalPcmcFunc(s, m_pcmcSet);
        return dv::MulPlain(dv::MulPlain(k, p), cplx(PcmcModulatorGain(), 0.0));
    }
    return dv::MulPlain(dv::MulPlain(element(m_modulator, s), k), m_plant->Evaluate(s.real(), s.imag()));
}

sampled_loop::Timing CDocDat::SampleTiming() const
{
    if (!m_plant || m_plant->IsEmpty() || m_plant->IsPCMC()) return {};
    return sampled_loop::DigitalTiming(m_compensator, *m_plant);
}

cplx CDocDat::EvalLoopWithoutCompensator(cplx s) const
{
    if (const sampled_loop::Timing t = SampleTiming(); t.Sampled())
        return sampled_loop::LoopWithoutCompensator(t, *m_plant, this, s.imag());
    return loopWithoutCompensator(s, element(m_sensor, s));
}

cplx CDocDat::EvalClosedLoop(cplx s) const
{
    cplx t, cl;
    EvalLoopAndClosedLoop(s, t, cl);
    return cl;
}

// loopWithoutCompensator over a sweep, given the sensor's values k there: the modulator and the
// plant each in one pass, then the products.
void CDocDat::loopWithoutCompensatorOnAxis(const double* w, int n, const cplx* k, cplx* out) const
{
    if (m_plant->IsPCMC()) {
        for (int i = 0; i < n; ++i) out[i] = loopWithoutCompensator({0.0, w[i]}, k[i]);
        return;
    }
    for (int first = 0; first < n; first += kStretch) {
        const int count = std::min(kStretch, n - first);
        cplx m[kStretch];
        m_modulator.EvaluateElementOnAxis(w + first, count, m);
        cplx* o = out + first;
        m_plant->EvaluateOnAxis(w + first, count, o);
        for (int i = 0; i < count; ++i) o[i] = dv::MulPlain(dv::MulPlain(m[i], k[first + i]), o[i]);
    }
}

void CDocDat::EvalLoopWithoutCompensatorOnAxis(const double* w, int n, cplx* out) const
{
    if (const sampled_loop::Timing t = SampleTiming(); t.Sampled()) {
        for (int i = 0; i < n; ++i) out[i] = sampled_loop::LoopWithoutCompensator(t, *m_plant, this, w[i]);
        return;
    }
    for (int first = 0; first < n; first += kStretch) {
        const int count = std::min(kStretch, n - first);
        cplx k[kStretch];
        m_sensor.EvaluateElementOnAxis(w + first, count, k);
        loopWithoutCompensatorOnAxis(w + first, count, k, out + first);
    }
}

void CDocDat::EvalLoopAndClosedLoopOnAxis(const double* w, int n, cplx* loopGain, cplx* closedLoop) const
{
    if (SampleTiming().Sampled()) {
        for (int i = 0; i < n; ++i) EvalLoopAndClosedLoop({0.0, w[i]}, loopGain[i], closedLoop[i]);
        return;
    }
    const bool direct = plant_context::IsDirectCompensator(m_compensator.m_type);
    for (int first = 0; first < n; first += kStretch) {
        const int count = std::min(kStretch, n - first);
        const double* v = w + first;
        cplx r[kStretch], k[kStretch], a[kStretch];
        m_compensator.EvaluateElementOnAxis(v, count, r);
        m_sensor.EvaluateElementOnAxis(v, count, k);
        loopWithoutCompensatorOnAxis(v, count, k, a);
        for (int i = 0; i < count; ++i) {
            const cplx t = dv::MulPlain(r[i], a[i]);
            loopGain[first + i] = t;
            closedLoop[first + i] = ::closedLoop(direct, t, r[i], a[i], k[i]);
        }
    }
}

void CDocDat::EvalLoopAndClosedLoop(cplx s, cplx& loopGain, cplx& closedLoop) const
{
    if (const sampled_loop::Timing t = SampleTiming(); t.Sampled()) {
        loopGain = sampled_loop::LoopGain(t, *m_plant, this, s.imag());
        closedLoop = sampled_loop::ReferenceToOutput(t, *m_plant, this, s.imag());
        return;
    }
    const cplx r = element(m_compensator, s);
    // The sensor's value serves both the loop and the denominator: evaluated once.
    const cplx k = element(m_sensor, s);
    const cplx a = loopWithoutCompensator(s, k);
    const cplx t = dv::MulPlain(r, a);
    loopGain = t;
    closedLoop = closedLoopOf(t, r, a, k);
}

cplx CDocDat::closedLoopOf(cplx t, cplx r, cplx a, cplx k) const
{
    return closedLoop(plant_context::IsDirectCompensator(m_compensator.m_type), t, r, a, k);
}
