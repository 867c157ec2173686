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
#include <limits>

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

void SimulatePhaseStep(const std::vector<double>& reference, const Loop& loop, const Values& v, double fl, double dt,
                       int align, PhaseStepRun& out)
{
    const size_t n = reference.size();
    out.estimated.assign(n, 0.0);
    out.vd.assign(n, 0.0);
    out.vq.assign(n, 0.0);
    out.omega.assign(n, 0.0);
    if (n == 0) return;
    const double G = loop.G;
    // Locked at the start: θ̂ on the grid voltage (align d) or a quarter turn behind (align q). The
    // digital detector compares the grid with the angle of the update before, so that angle locks
    // a sample's turn ahead.
    double estimated = reference[0] - (align == 0 ? 0.0 : kPi / 2) + (loop.digital ? kTwoPi * fl * loop.Ts : 0.0);
    estimated = std::fmod(estimated, kTwoPi);
    if (estimated < 0) estimated += kTwoPi;
    double omega = kTwoPi * fl, previousError = 0.0;
    double vd = align == 0 ? G : 0.0, vq = align == 0 ? 0.0 : G; // after the generator
    out.estimated[0] = estimated;
    out.vd[0] = vd;
    out.vq[0] = vq;
    out.omega[0] = omega;
    // The analog estimate turns over as the reference sawtooth does (from past 2π to 0, the step
    // that passed the turn going with it), so that the two keep in step at lock; the digital one
    // moves a whole sample's angle at once, which the turn must not lose.
    const auto wrap = [&loop](double th) {
        if (loop.digital) {
            th = std::fmod(th, kTwoPi);
            return th < 0 ? th + kTwoPi : th;
        }
        return th > kTwoPi ? 0.0 : th < 0 ? kTwoPi : th;
    };
    // One pass of the detector over the step h: the generator's low pass (backward Euler) and the
    // error of the axis held at 0.
    const auto detect = [&](double theta, double h) {
        const double delta = theta - estimated;
        const double rawD = G * std::cos(delta), rawQ = G * std::sin(delta);
        if (loop.qsg > 0) {
            const double k = loop.qsg * h;
            vd = (vd + k * rawD) / (1 + k);
            vq = (vq + k * rawQ) / (1 + k);
        } else {
            vd = rawD;
            vq = rawQ;
        }
        return align == 0 ? vq : -vd;
    };
    long long sample = 1; // the next controller sample, at sample·Ts
    for (size_t i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        if (!loop.digital) {
            const double e = detect(reference[i], dt);
            omega += v.Kp * (e - previousError) + v.Kp * dt / v.Ti * e;
            previousError = e;
            estimated = wrap(estimated + omega * dt);
        } else {
            // The samples due by now, each with the reference of this instant.
            for (int guard = 0; static_cast<double>(sample) * loop.Ts <= t + 1e-6 * dt && guard < 1000000; ++guard) {
                const double e = detect(reference[i], loop.Ts);
                omega += v.Kz * (e - v.Rz * previousError);
                previousError = e;
                estimated = wrap(estimated + omega * loop.Ts);
                ++sample;
            }
            // Between samples the detector's voltages are those the controller read at the last
            // one: the grid against the angle held since would only draw a sawtooth of the grid's
            // advance over a sample (G·ω·Ts), which the loop never sees.
        }
        out.vd[i] = vd;
        out.vq[i] = vq;
        out.omega[i] = omega;
        out.estimated[i] = estimated;
    }
}

void NyquistPoints(const std::function<std::complex<double>(std::complex<double>)>& openLoop, double fTop,
                   std::vector<double>& re, std::vector<double>& im)
{
    std::vector<double> f(1000);
    LogSpace(f, 1.0, fTop);
    re.assign(2000, 0.0);
    im.assign(2000, 0.0);
    for (int k = 0; k < 1000; ++k) {
        const std::complex<double> L = openLoop({0.0, kTwoPi * f[k]});
        re[k] = L.real();
        im[k] = -L.imag(); // at −ω
        re[1999 - k] = L.real();
        im[1999 - k] = L.imag(); // at +ω, from the highest frequency down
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

double CSynch::GetCurveTopFrequency(int)
{
    return IsDigital() && m_fields.Ts > 0 ? 0.5 / m_fields.Ts : std::numeric_limits<double>::infinity();
}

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
    synch::SimulatePhaseStep(reference, GetLoop(), m_fields.values, GridFrequency(), m_fields.dt, m_fields.align, run);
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
    // A step taken from the frequency response is a response only of a stable loop: an unstable
    // one gets no curve, and the graph says why.
    if (!synch::IsStable(m_fields.values, GetLoop())) {
        set.setTitle(0, "Transients: the loop is unstable, no step response");
        return;
    }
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
    // The loop as designed, the generator included; a sampled loop up to half its sampling frequency.
    const double top = IsDigital() && m_fields.Ts > 0 ? 0.5 / m_fields.Ts : 1e10;
    synch::NyquistPoints([this](Complex s) { return EvalOpenLoop(s); }, top, *set.getXptr(0, c), *set.getYptr(0, c));
}
