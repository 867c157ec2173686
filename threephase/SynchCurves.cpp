// CSynch: its Bode curves, step response, phase-step waveforms and Nyquist curve.
#include "threephase/SynchCurves.h"

#include "blocks/Converter.h"
#include "core/GraphPresets.h"
#include "core/Matrix.h"
#include "core/NumericHelpers.h"
#include "threephase/Synch.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace synch {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

// floor(x) as a count: at least `least`, at most INT_MAX, and `least` for what is not a number.
int CountOf(double x, int least)
{
    if (!(x >= least)) return least;
    return x >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(std::floor(x));
}

} // namespace

TransientSettings TransientSettingsFor(double Fc)
{
    TransientSettings s;
    if (Fc > 50) {
        s.N = 512;
        s.fmax = 50 * Fc;
    } else {
        // The slowest loop is the one the formula cannot place (Fc ≤ 0 or not a number).
        int k = 16;
        if (Fc > 0) k = static_cast<int>(std::min(std::log10(12500 / (kPi * Fc)) / std::log10(2.0) + 1, 16.0));
        s.N = std::max(1 << std::clamp(k, 0, 15), 512);
        s.fmax = 1250;
    }
    s.dt = s.N / (2.0 * (s.N + 1) * s.fmax);
    return s;
}

SampleCount WaveformSampleCount(double ts, double fl)
{
    SampleCount c;
    if (!(ts > 0) || !(fl > 0) || !std::isfinite(fl)) return c;
    const double T = ts > 6 / fl ? 2.5 * ts : 4 / fl + ts + 3 / fl;
    if (!(T > 0) || !std::isfinite(T)) return c;
    const double n = std::floor(T / c.dt);
    if (n >= 10000) {
        c.dt = T / 10000;
        c.count = 10000;
    } else {
        c.count = std::max(static_cast<int>(n), 1);
    }
    return c;
}

void ReferenceAngle(std::vector<double>& theta, double fl, double dt, int align)
{
    const int m = CountOf(1 / (fl * dt), 1);      // samples per grid period
    const int step = CountOf(3.2 / (fl * dt), 0); // the sample of the phase step
    for (size_t i = 1; i < theta.size(); ++i) {
        if (static_cast<long long>(i) == step) {
            theta[i] = theta[i - 1] + (align == 0 ? 0.5 : -0.5);
        } else {
            theta[i] = theta[i - 1] < kTwoPi ? theta[i - 1] + kTwoPi / m : 0.0;
        }
    }
}

void SimulatePhaseStep(const std::vector<double>& reference, double G, double Kp, double Ti, double fl, double dt,
                       int align, PhaseStepRun& out)
{
    const size_t n = reference.size();
    out.estimated.assign(n, 0.0);
    out.vd.assign(n, 0.0);
    out.vq.assign(n, 0.0);
    out.omega.assign(n, 0.0);
    if (n == 0) return;
    std::vector<double> e(n, 0.0);
    out.omega[0] = kTwoPi * fl;
    // The lock points of the two error signals: half a period (d) or three quarters (q) behind.
    out.estimated[0] = align == 0 ? kPi : 3 * kPi / 2;
    for (size_t i = 1; i < n; ++i) {
        const double delta = reference[i] - out.estimated[i - 1];
        out.vd[i] = G * std::sin(delta);
        out.vq[i] = -G * std::cos(delta);
        e[i] = align == 0 ? -out.vd[i] : out.vq[i];
        out.omega[i] = ((Kp * dt + Ti * Kp) * e[i] - Ti * Kp * e[i - 1] + Ti * out.omega[i - 1]) * (1 / Ti);
        double th = out.estimated[i - 1] + out.omega[i] * dt;
        if (th > kTwoPi) th = 0;
        else if (th < 0) th = kTwoPi;
        out.estimated[i] = th;
    }
}

void NyquistPoints(double G, double Kp, double Ti, std::vector<double>& re, std::vector<double>& im)
{
    std::vector<double> f(1000);
    LogSpaceExp(f, 0, 10);
    const double c = G * Kp;
    re.assign(2000, 0.0);
    im.assign(2000, 0.0);
    for (int k = 0; k < 1000; ++k) {
        const double w = kTwoPi * f[k];
        const double x = -c / (Ti * w * w);
        re[k] = x;
        im[k] = c / w; // at −ω
        re[1999 - k] = x;
        im[1999 - k] = -c / w; // at +ω, from the highest frequency down
    }
}

} // namespace synch

// --- The block's curves ---------------------------------------------------------------------------

namespace {
constexpr int kCurvePlant = 25, kCurveOpenLoop = 26, kCurveClosedLoop = 27;
constexpr int kReferenceTheta = 71, kEstimatedTheta = 72, kVd = 73, kVq = 74;
} // namespace

std::vector<int> CSynch::GetCurveIds() { return {kCurvePlant, kCurveOpenLoop, kCurveClosedLoop}; }

bool CSynch::HasCurves(int functionId)
{
    if (functionId < kCurvePlant || functionId > kCurveClosedLoop) return true;
    return GetOwner() && GetOwner()->IsDqControl();
}

CEntity::Complex CSynch::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case kCurvePlant: return EvalPlant(s);
    case kCurveOpenLoop: return EvalOpenLoop(s);
    case kCurveClosedLoop: return EvalClosedLoop(s);
    default: return {};
    }
}

bool CSynch::HasMarkerLine(int functionId) { return functionId == kCurveOpenLoop; }

double CSynch::GetMarkerLine(int) { return m_fields.values.Fc; }

double CSynch::GridFrequency() const { return GetOwner() ? GetOwner()->GetFline() : 0.0; }

void CSynch::GetTimeBase(std::vector<double>& times)
{
    for (size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * m_fields.dt;
}

CurveMap CSynch::GetStageGraphs1() { return {{34, {kReferenceTheta}}, {35, {kEstimatedTheta}}, {36, {kVd, kVq}}}; }

int CSynch::GetTimePointCount()
{
    const synch::SampleCount c = synch::WaveformSampleCount(m_fields.values.ts, GridFrequency());
    m_fields.dt = c.dt;
    return c.count;
}

void CSynch::Simulate(std::vector<double> reference, size_t n)
{
    if (reference.size() != n) {
        reference.assign(n, 0.0);
        synch::ReferenceAngle(reference, GridFrequency(), m_fields.dt, m_fields.align);
    }
    synch::PhaseStepRun run;
    synch::SimulatePhaseStep(reference, m_fields.gain, m_fields.values.Kp, m_fields.values.Ti, GridFrequency(),
                             m_fields.dt, m_fields.align, run);
    m_vd = std::move(run.vd);
    m_vq = std::move(run.vq);
    m_estimated = std::move(run.estimated);
}

void CSynch::FillWaveform(int functionId, const std::vector<double>&, std::vector<double>& y, CGraphicsSetData* set)
{
    const size_t n = y.size();
    switch (functionId) {
    case kReferenceTheta: synch::ReferenceAngle(y, GridFrequency(), m_fields.dt, m_fields.align); return;
    case kEstimatedTheta: {
        // The reference filled just before into the set's first curve; computed afresh without a set.
        std::vector<double> reference;
        if (set && set->getNumGraphics() > 0 && set->getNumFunctions(0) > 0) reference = *set->getYptr(0, 0);
        Simulate(std::move(reference), n);
        y = m_estimated;
        return;
    }
    case kVd:
    case kVq: {
        if (!set) Simulate({}, n);
        const std::vector<double>& v = functionId == kVd ? m_vd : m_vq;
        // A normalised loop runs per unit: back to volts with the transformation's dq amplitude.
        double scale = 1.0;
        if (m_fields.normalized) {
            const double E = GridAmplitude();
            scale = IsPowerInvariant() ? 1.224744871391589 * E : E;
        }
        for (size_t i = 0; i < n; ++i) y[i] = i < v.size() ? scale * v[i] : 0.0;
        return;
    }
    default: return;
    }
}

int CSynch::GetTransientSettings(double& endFrequency, int& points, double& timeStep, CDocDat*, CDocDat*)
{
    const synch::TransientSettings s = synch::TransientSettingsFor(m_fields.values.Fc);
    endFrequency = s.fmax;
    points = s.N;
    timeStep = s.dt;
    return 1;
}

void CSynch::FillTransients(CGraphicsSetData& set, CDocDat* record, CDocDat* otherRecord)
{
    AddGraphTransients(set);
    double fmax = 0, dt = 0;
    int N = 0;
    GetTransientSettings(fmax, N, dt, record, otherRecord);
    const int c = AddFunctionReferenceStep(0, set);
    const int cs = AddFunctionReferenceStepAux(0, set);
    CMatrix response, drawing;
    if (!getStepResponse(0, N, dt, response, drawing, record, otherRecord)) return;
    const int rows = response.GetRowCount();
    if (rows < 1 || response.GetColumnCount() < 2) return;
    std::vector<double>& xs = *set.getXptr(0, c);
    std::vector<double>& ys = *set.getYptr(0, c);
    xs.resize(rows);
    ys.resize(rows);
    for (int r = 0; r < rows; ++r) {
        xs[r] = response[r][0];
        ys[r] = response[r][1];
    }
    const double t0 = response[0][0], tEnd = response[rows - 1][0];
    const double e = 0.08 * (tEnd - t0);
    *set.getXptr(0, cs) = {t0 - e, t0, t0, tEnd + e};
    std::vector<double>& stepY = *set.getYptr(0, cs);
    stepY.assign(4, 0.0);
    const bool hasShape = drawing.GetRowCount() == 4 && drawing.GetColumnCount() == 2;
    for (int r = 0; r < 4; ++r) stepY[r] = hasShape ? drawing[r][1] : response[std::min(r, rows - 1)][1];
}

CEntity::Complex CSynch::EvaluateKind(Complex s, int, CDocDat*, CDocDat*) { return EvalClosedLoop(s); }

double CSynch::GetStepScale(int, int, CDocDat*, CDocDat*) { return 100.0; }

double CSynch::GetStepStartLevel(int, CDocDat*, CDocDat*) { return 0.0; }

void CSynch::FillNyquistCurves(CGraphicsSetData& set)
{
    AddGraphNyquist(set);
    const int c = AddFunctionNyquist(0, 1000, set);
    // The analog loop's formula serves the digital mode too.
    synch::NyquistPoints(m_fields.gain, m_fields.values.Kp, m_fields.values.Ti, *set.getXptr(0, c), *set.getYptr(0, c));
}
