#include "threephase/LoopMargins.h"

#include "libs/nimbrel/Nimbrel.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pidesign {

namespace {

constexpr double kPi = 3.141592653589793;

// The half circle round the origin: radius 2*pi*1 mHz, far inside any pole of these loops but
// their integrators (a DC link with a constant-power load has one about 10 microhertz from the
// origin, which counts as one), in 24 steps.
constexpr double kArcHz = 1e-3;
constexpr int kArcSteps = 24;
// Below the search grid's 1 Hz, 20 points a decade.
constexpr int kPointsPerDecadeBelowGrid = 20;
// Round a pole on the axis: the grid is left within a factor of 1.2 of its frequency for points
// closing in on it geometrically, from 1/6 of its frequency to 1e-7 of it away, on each side
// (enough for a digital resonator whose poles lie 1e-5 inside the unit circle), and a half circle
// of radius 1e-7 of its frequency.
constexpr double kPoleZone = 1.2;
constexpr double kPoleNearest = 1e-7;
constexpr int kPoleSteps = 96;
constexpr int kDetourSteps = 12;
// Neighbours on the axis are split until the factor turns by at most 20 degrees and changes by at
// most e^0.5 (4.3 dB) between them, in at most 12 halvings of the grid's step, and while the path
// holds fewer than 6000 points: the loops of a converter need a few hundred more than the grid, a
// delay followed as an analog loop would turn without end.
constexpr double kMostTurn = 20.0 * kPi / 180.0;
constexpr double kMostLogStep = 0.5;
constexpr int kMostHalvings = 12;
constexpr size_t kMostPoints = 6000;
constexpr double kHighestHz = 1e9;

double Degrees(Complex x) { return std::atan2(x.imag(), x.real()) * 180.0 / kPi; }
double Db(Complex x) { return 20.0 * std::log10(std::hypot(x.real(), x.imag())); }
bool Usable(Complex x) { return std::isfinite(x.real()) && std::isfinite(x.imag()) && x != Complex(0.0); }
Complex AtHz(double f) { return Complex(0.0, kTwoPi * f); }

// The base frequencies of the axis: 1 mHz up to the grid's 1 Hz, the grid, and the top of a
// sampled loop.
std::vector<double> AxisFrequencies(double fTop)
{
    std::vector<double> f;
    const int below = 3 * kPointsPerDecadeBelowGrid;
    for (int k = 0; k < below; ++k) f.push_back(kArcHz * std::pow(10.0, double(k) / kPointsPerDecadeBelowGrid));
    for (int k = 0; k < 1000; ++k) {
        const double x = GridFrequency(k);
        if (!(x < fTop)) break;
        f.push_back(x);
    }
    if (std::isfinite(fTop) && fTop > f.back()) f.push_back(fTop);
    return f;
}

// One step of the path, with the followed phase and the level at both ends.
struct Step {
    double phase0, phase1, db0, db1;
};

} // namespace

LoopPath::LoopPath(const LoopFunction& factor, const LoopShape& shape) : m_shape(shape)
{
    const auto add = [&](Complex s, double f, Kind kind) {
        const Complex v = factor(s);
        if (Usable(v)) m_points.push_back({s, v, f, kind});
    };
    // The half circle round the origin, from -j*w to +j*w through the right half-plane; its last
    // point is the first of the axis.
    const double wArc = kTwoPi * kArcHz;
    for (int k = 0; k < kArcSteps; ++k) add(std::polar(wArc, -kPi / 2 + kPi * k / kArcSteps), 0.0, kArc);

    std::vector<double> base = AxisFrequencies(shape.fTop);
    std::vector<double> poles;
    for (double f0 : shape.axisPoles)
        if (f0 > base.front() * kPoleZone && f0 * kPoleZone < base.back()) poles.push_back(f0);
    std::sort(poles.begin(), poles.end());
    std::erase_if(base, [&](double f) {
        return std::any_of(poles.begin(), poles.end(), [f](double f0) { return f > f0 / kPoleZone && f < f0 * kPoleZone; });
    });

    // Axis points, each pole's approach and detour in its place. The step to a new axis point is
    // split while the factor moves too much in it.
    const std::function<void(const Point&, const Point&, int)> split = [&](const Point& lo, const Point& hi, int depth) {
        const double turn = std::fabs(std::arg(hi.value * std::conj(lo.value)));
        const double logStep = std::fabs(std::log(std::abs(hi.value) / std::abs(lo.value)));
        if (depth >= kMostHalvings || m_points.size() >= kMostPoints || (turn <= kMostTurn && logStep <= kMostLogStep))
            return;
        const double fm = std::sqrt(lo.f * hi.f);
        const Complex v = factor(AtHz(fm));
        if (!Usable(v)) return;
        const Point mid{AtHz(fm), v, fm, kAxis};
        split(lo, mid, depth + 1);
        m_points.push_back(mid);
        split(mid, hi, depth + 1);
    };
    const auto axisPoint = [&](double f) {
        const Complex v = factor(AtHz(f));
        if (!Usable(v)) return;
        const Point point{AtHz(f), v, f, kAxis};
        if (!m_points.empty() && m_points.back().kind == kAxis) {
            const Point lo = m_points.back();
            split(lo, point, 0);
        }
        m_points.push_back(point);
    };
    size_t next = 0;
    const auto axisUpTo = [&](double limit) {
        for (; next < base.size() && base[next] < limit; ++next) axisPoint(base[next]);
    };
    for (double f0 : poles) {
        axisUpTo(f0);
        const double first = 1.0 - 1.0 / kPoleZone;
        for (int k = 0; k <= kPoleSteps; ++k) {
            const double x = first * std::pow(kPoleNearest / first, double(k) / kPoleSteps);
            axisPoint(f0 * (1.0 - x));
        }
        const double r = kTwoPi * f0 * kPoleNearest;
        for (int k = 1; k < kDetourSteps; ++k)
            add(AtHz(f0) + std::polar(r, -kPi / 2 + kPi * k / kDetourSteps), f0, kDetour);
        const double last = kPoleZone - 1.0;
        for (int k = 0; k <= kPoleSteps; ++k) {
            const double x = kPoleNearest * std::pow(last / kPoleNearest, double(k) / kPoleSteps);
            axisPoint(f0 * (1.0 + x));
        }
        while (next < base.size() && base[next] <= f0 * kPoleZone) ++next;
    }
    axisUpTo(kNoLimit);
    // An analog loop is followed on past the grid, in its steps (unsplit: a rational loop turns
    // slowly up there), until the factor has fallen by 60 dB from the grid's top (its controllers
    // are flat up there), or up to 1 GHz.
    if (!std::isfinite(shape.fTop) && !m_points.empty() && m_points.back().kind == kAxis) {
        const double topLevel = std::abs(m_points.back().value);
        for (int k = 1000; std::abs(m_points.back().value) > 1e-3 * topLevel; ++k) {
            const double f = GridFrequency(k);
            if (f > kHighestHz) break;
            add(AtHz(f), f, kAxis);
        }
    }
}

CrossoverPoint LoopAnalysis::Lowest() const
{
    if (crossings.empty()) return m_first;
    const bool stable = Stable();
    const auto lowest = std::min_element(crossings.begin(), crossings.end(), [&](const LoopCrossing& a, const LoopCrossing& b) {
        return stable ? std::fabs(a.angleMargin) < std::fabs(b.angleMargin) : a.angleMargin < b.angleMargin;
    });
    return {lowest->f, lowest->angleMargin};
}

namespace {

// The levels -180 + 360*k that the followed phase passes from phase0 to phase1: those in
// (min, max].
template <class F>
void ForEachLevel(double phase0, double phase1, const F& f)
{
    const double lo = std::min(phase0, phase1), hi = std::max(phase0, phase1);
    for (double k = std::floor((lo + 180.0) / 360.0) + 1.0; k <= std::floor((hi + 180.0) / 360.0); k += 1.0)
        f(360.0 * k - 180.0);
}

// Bisection in log f between f0 and f1 for the sign change of g.
template <class G>
double Bisect(double f0, double f1, const G& g)
{
    const bool below = g(f0) < 0.0;
    for (int k = 0; k < 60; ++k) {
        const double m = std::sqrt(f0 * f1);
        ((g(m) < 0.0) == below ? f0 : f1) = m;
    }
    return std::sqrt(f0 * f1);
}

// The loop's values on the path.
std::vector<Complex> LoopValues(const LoopPath& path, const ControllerFunction& K)
{
    std::vector<Complex> L;
    L.reserve(path.Points().size());
    for (const LoopPath::Point& x : path.Points()) L.push_back(K ? x.value * K(x.s) : x.value);
    return L;
}

// The clockwise encirclements of -1 along the path, both halves and the closing at the top. A
// passage of the negative real axis between two neighbours (which the path keeps less than half
// a turn apart) is placed as the followed phase would place it: the level in dB linear in the
// angle from the negative real axis; left of -1 it is one encirclement, clockwise when the loop
// moves up through the axis. Only the comparisons are made at every point, so a map can try many
// controllers on one path.
int Encirclements(const LoopPath& path, const std::vector<Complex>& L)
{
    const std::vector<LoopPath::Point>& p = path.Points();
    int n = 0;
    for (size_t i = 0; i + 1 < L.size(); ++i) {
        const Complex a = L[i], b = L[i + 1];
        const bool up = b.imag() > 0.0;
        if ((a.imag() > 0.0) == up) continue;
        // Only where the chord meets the negative real axis.
        if (!(a.real() - a.imag() * (b.real() - a.real()) / (b.imag() - a.imag()) < 0.0)) continue;
        const double ta = std::arg(-a), tb = std::arg(-b);
        const double t = ta == tb ? 0.0 : ta / (ta - tb);
        const double la = std::log(std::abs(a)), lb = std::log(std::abs(b));
        if (la + t * (lb - la) <= 0.0) continue;
        // On the arc round the origin the path is its own mirror; elsewhere its mirror below the
        // real axis passes -1 the same way.
        n += (p[i].kind == LoopPath::kArc ? 1 : 2) * (up ? 1 : -1);
    }
    // The path's two halves meet at the top through the conjugate of its last value: a vertical
    // chord through the real axis at Re(L).
    if (!L.empty() && L.back().imag() != 0.0 && L.back().real() < -1.0) n += L.back().imag() < 0.0 ? 1 : -1;
    return n;
}

} // namespace

int UnstablePolesOnPath(const LoopPath& path, const std::vector<Complex>& loopValues)
{
    return path.Shape().openLoopUnstable + Encirclements(path, loopValues);
}

int UnstablePolesOnPath(const LoopPath& path, const ControllerFunction& K)
{
    return UnstablePolesOnPath(path, LoopValues(path, K));
}

LoopAnalysis AnalyseOnPath(const LoopPath& path, const ControllerFunction& K, const LoopFunction* loop)
{
    const std::vector<LoopPath::Point>& p = path.Points();
    const std::vector<Complex> L = LoopValues(path, K);
    LoopAnalysis a;
    a.unstablePoles = UnstablePolesOnPath(path, L);
    // The crossings and the passages through -180 degrees on the axis, the phase followed from the
    // start of the path.
    struct Passage {
        double f, db;    // between the path's points
        size_t i;        // the step
        double level;    // the phase passed
        double phase0;   // the followed phase at the step's start
    };
    std::vector<Passage> passages;
    double phase = L.empty() ? 0.0 : Degrees(L[0]);
    for (size_t i = 0; i + 1 < L.size(); ++i) {
        const Complex from = L[i];
        const double next = phase + Degrees(L[i + 1] * std::conj(from));
        const Step step{phase, next, Db(from), Db(L[i + 1])};
        phase = next;
        const LoopPath::Point &p0 = p[i], &p1 = p[i + 1];
        if (p0.kind != LoopPath::kAxis || p1.kind != LoopPath::kAxis) continue;
        // The phase at f, followed from p0.
        const auto phaseAt = [&](double f) { return step.phase0 + Degrees((*loop)(AtHz(f)) * std::conj(from)); };
        if ((step.db0 < 0.0) != (step.db1 < 0.0)) {
            LoopCrossing c;
            if (loop) {
                c.f = Bisect(p0.f, p1.f, [&](double f) { return Db((*loop)(AtHz(f))); });
                c.PhM = MarginOfPhase(phaseAt(c.f));
            } else {
                const double t = -step.db0 / (step.db1 - step.db0);
                c.f = p0.f * std::pow(p1.f / p0.f, t);
                c.PhM = MarginOfPhase(step.phase0 + t * (step.phase1 - step.phase0));
            }
            c.angleMargin = std::remainder(c.PhM, 360.0);
            a.crossings.push_back(c);
        }
        ForEachLevel(step.phase0, step.phase1, [&](double level) {
            const double t = (level - step.phase0) / (step.phase1 - step.phase0);
            passages.push_back({p0.f * std::pow(p1.f / p0.f, t), step.db0 + t * (step.db1 - step.db0), i, level, step.phase0});
        });
    }
    // The gain margin: the passage nearest 0 dB. Only those within 3 dB of the nearest between the
    // path's points are found exactly (a delay followed far up passes -180 degrees again and again).
    double nearest = kNoLimit;
    for (const Passage& x : passages)
        if (std::isfinite(x.db)) nearest = std::min(nearest, std::fabs(x.db));
    for (Passage x : passages) {
        if (!std::isfinite(x.db) || std::fabs(x.db) > nearest + 3.0) continue;
        if (loop) {
            const Complex from = L[x.i];
            x.f = Bisect(p[x.i].f, p[x.i + 1].f,
                         [&](double f) { return x.phase0 + Degrees((*loop)(AtHz(f)) * std::conj(from)) - x.level; });
            x.db = Db((*loop)(AtHz(x.f)));
        }
        if (std::fabs(x.db) < std::fabs(a.GM)) {
            a.GM = std::fabs(x.db);
            a.gmFrequency = x.f;
        }
    }
    // A sampled loop's response repeats about half its sampling frequency, where it is real: its
    // path crosses the real axis there, through the conjugate of its last value, and on the
    // negative side that is a passage of its own (the phase may touch -180 degrees there without
    // passing it).
    if (std::isfinite(path.Shape().fTop) && !p.empty() && p.back().kind == LoopPath::kAxis && L.back().real() < 0.0) {
        const double db = Db(Complex(L.back().real(), 0.0));
        if (std::fabs(db) < std::fabs(a.GM)) {
            a.GM = std::fabs(db);
            a.gmFrequency = p.back().f;
        }
    }
    if (!a.Stable()) a.GM = -a.GM;
    if (!a.crossings.empty()) {
        a.m_first = {a.crossings.front().f, a.crossings.front().PhM};
    } else {
        // No crossing: the margin the loop's phase gives at 1 Hz, as the crossover search says.
        Complex at1 = loop ? (*loop)(AtHz(1.0)) : Complex(1.0);
        if (!loop)
            for (size_t i = 0; i < p.size(); ++i)
                if (p[i].kind == LoopPath::kAxis && p[i].f == 1.0) at1 = L[i];
        a.m_first = {1.0, MarginOfPhase(Degrees(at1))};
    }
    return a;
}

LoopAnalysis AnalyseWholeLoop(const LoopFunction& loop, const LoopShape& shape)
{
    return AnalyseOnPath(LoopPath(loop, shape), {}, &loop);
}

CString LoopStatus(const LoopAnalysis& a, double Fc, double PhM)
{
    if (!a.Stable()) {
        CString poles;
        poles.Format("%d", a.unstablePoles);
        return "Unestable system: " + poles + (a.unstablePoles == 1 ? " pole" : " poles") +
               " of the closed loop unstable\r\n" + MarginFigures(Fc, PhM, a.GM);
    }
    CString r = "OK    " + MarginFigures(Fc, PhM, a.GM);
    const CrossoverPoint lowest = a.Lowest();
    // Another crossing than the one shown (more than 1 % away) nearer -1.
    if (a.crossings.size() > 1 && std::fabs(lowest.PhM) < std::fabs(PhM) && std::fabs(lowest.Fc - Fc) > 0.01 * Fc)
        r += "\r\nLowest PhM(\xBA) = " + NumbToElect(lowest.PhM, false) + " at " + NumbToElect(lowest.Fc, false) + "Hz";
    return r;
}

} // namespace pidesign
