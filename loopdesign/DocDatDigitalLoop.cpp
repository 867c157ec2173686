// The loop that runs when an analog design is run digitally (Design > Digital control): the
// compensator's discretisation with its coefficients rounded to the word length, the accumulated
// delay, and the converter that holds each output for a sampling period in front of the analog
// modulator. The converter does what that sampled loop Tz does, not what the analog T it was
// designed as does: with few bits at a high sampling rate the rounding alone can lose the
// integrator's small coefficients and leave a loop that oscillates. Its crossing, margins and
// stability come from the same whole-loop analysis as every other loop's.
#include "loopdesign/DocDat.h"

#include "core/CompensatorKinds.h"
#include "libs/orvand/Roots.h"
#include "loopdesign/LoopCacheKeys.h"
#include "plants/Plant.h"
#include "plants/SampledLoop.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using cplx = std::complex<double>;
using loop_analysis::LoopAnalysis;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The compensator's quantised R(z) = (qb0·z³ + qb1·z² + qb2·z + qb3)/(qa0·z³ + ... + qa3).
cplx QuantizedAt(const CMetaFunci& c, cplx z)
{
    const cplx n = ((c.m_qb[0] * z + c.m_qb[1]) * z + c.m_qb[2]) * z + c.m_qb[3];
    const cplx d = ((c.m_qa[0] * z + c.m_qa[1]) * z + c.m_qa[2]) * z + c.m_qa[3];
    return n / d;
}

// The poles of the quantised R(z) outside the unit circle: rounding can push a pole of the
// compensator out, and the controller alone then runs away. The integrator's pole stays at z = 1
// exactly (the rounding keeps the denominator's sum at 0), which the analysis's path goes round.
int UnstableCompensatorPoles(const CMetaFunci& c)
{
    // Coefficients from z^0 up; the arrays are right-aligned, so a lower order leaves qa0 (and qa1)
    // at 0.
    double a[4] = {c.m_qa[3], c.m_qa[2], c.m_qa[1], c.m_qa[0]};
    int degree = 3;
    while (degree > 0 && a[degree] == 0) --degree;
    if (degree < 1) return 0;
    std::complex<double> roots[3];
    double step = 0;
    rootsPolinomio(degree, a, roots, 1, &step);
    int count = 0;
    for (int i = 0; i < degree; ++i)
        if (std::abs(roots[i]) > 1 + 1e-9) ++count;
    return count;
}

} // namespace

struct CDocDat::DigitalVersionCache {
    std::vector<cplx> key; // the sampling frequency, then Tz at the probes
    LoopAnalysis analysis;
};

cplx CDocDat::heldLoopWithoutCompensator(double w) const
{
    const sampled_loop::Timing held = sampled_loop::HeldTiming(m_compensator.m_fs, m_compensator.m_td);
    return sampled_loop::Sampled(held, w, [this](const double* x, int n, cplx* out) {
        EvalLoopWithoutCompensatorOnAxis(x, n, out);
    });
}

bool CDocDat::RunsDigitalVersion() const
{
    if (!RunsAsDigitalVersion(m_compensator)) return false;
    if (!m_plant || m_plant->IsEmpty() || m_sensor.IsEmpty() || m_modulator.IsEmpty()) return false;
    return sampled_loop::HeldTiming(m_compensator.m_fs, m_compensator.m_td).Sampled();
}

LoopAnalysis CDocDat::AnalyseDigitalVersion() const
{
    if (!m_digitalVersionCache) m_digitalVersionCache = std::make_shared<DigitalVersionCache>();
    DigitalVersionCache& cache = *m_digitalVersionCache;
    const double fs = m_compensator.m_fs;
    // Tz(s): the rounded compensator at z = e^(s/fs) times the held loop, which repeats itself
    // every fs and is asked only on the axis (the path leaves the axis only on its small half
    // circle round the origin, where the held loop is flat).
    const loop_analysis::ControllerFunction R = [this, fs](cplx s) { return QuantizedAt(m_compensator, std::exp(s / fs)); };
    const loop_analysis::LoopFunction A = [this](cplx s) { return heldLoopWithoutCompensator(s.imag()); };
    const loop_analysis::LoopFunction T = [&R, &A](cplx s) { return R(s) * A(s); };
    // The loop's key: the sampling frequency (Tz repeats itself above half of it), then Tz at the
    // probes.
    std::vector<cplx> key{cplx(fs, 0.0)};
    for (double f : loop_cache::kProbes) key.push_back(T({0.0, kTwoPi * f}));
    if (loop_cache::SameBits(key, cache.key)) return cache.analysis;
    loop_analysis::LoopShape shape;
    shape.fTop = 0.5 * fs;
    shape.gridStride = loop_cache::kGridStride;
    // The unstable poles of the loop without compensator (an inner loop's, a current loop's) are
    // those of the analog loop's path; the rounded compensator may add its own.
    shape.openLoopUnstable = OpenLoopUnstablePoles() + UnstableCompensatorPoles(m_compensator);
    const loop_analysis::LoopPath path(A, shape);
    LoopAnalysis analysis = loop_analysis::AnalyseOnPath(path, R, &T);
    cache.analysis = analysis;
    cache.key = std::move(key);
    return analysis;
}

LoopAnalysis CDocDat::AnalyseRunningLoop() const
{
    return RunsDigitalVersion() ? AnalyseDigitalVersion() : AnalyseLoop();
}
