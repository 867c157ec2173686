#include "core/LoopAnalysis.h"

#include "core/NumericHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace loop_analysis {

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
constexpr int kGridPoints = 1000;
constexpr double kHighestHz = 1e9;
// Past the grid (and past the loop's own features) an analog loop is followed until it has fallen
// by 60 dB: its poles and zeros lie below, so it only keeps falling on its asymptote.
constexpr double kTailFall = 1e-3;
// Or until it runs on its asymptote: the slope of ln|factor| against ln f steady within 0.02 over
// a decade and at most -0.9.
constexpr double kAsymptoteSlope = -0.9;
constexpr double kAsymptoteBend = 0.02;
// The stretch of the grid evaluated at once past its top.
constexpr int kTailStretch = 32;

double Degrees(Complex x) { return std::atan2(x.imag(), x.real()) * 180.0 / kPi; }
double Db(Complex x) { return 20.0 * std::log10(std::hypot(x.real(), x.imag())); }
bool Usable(Complex x) { return std::isfinite(x.real()) && std::isfinite(x.imag()) && x != Complex(0.0); }
Complex AtHz(double f) { return Complex(0.0, kTwoPi * f); }

// The base frequencies of the axis: 1 mHz up to the grid's 1 Hz, the grid, and the top of a
// sampled loop (or the end of a loop known up to there).
std::vector<double> AxisFrequencies(double fTop, int stride)
{
    std::vector<double> f;
    const int below = 3 * kPointsPerDecadeBelowGrid;
    for (int k = 0; k < below; ++k) f.push_back(kArcHz * std::pow(10.0, double(k) / kPointsPerDecadeBelowGrid));
    for (int k = 0; k < kGridPoints; k += stride) {
        const double x = GridFrequency(k);
        if (!(x < fTop)) break;
        f.push_back(x);
    }
    if (std::isfinite(fTop) && fTop > f.back()) f.push_back(fTop);
    return f;
}

// The factor at the frequencies f (Hz): in one call where the loop evaluates a sweep at once.
// Whether the factor turns by at most kMostTurn and changes its size by a factor of at most
// e^kMostLogStep from a to b: told from squares, without an angle or a logarithm.
bool SmallStep(Complex a, Complex b)
{
    static const double cosTurn2 = std::cos(kMostTurn) * std::cos(kMostTurn);
    static const double sizeRatio2 = std::exp(2.0 * kMostLogStep);
    const double na = std::norm(a), nb = std::norm(b);
    const double dot = a.real() * b.real() + a.imag() * b.imag();
    return dot >= 0.0 && dot * dot >= cosTurn2 * na * nb && nb <= sizeRatio2 * na && na <= sizeRatio2 * nb;
}

std::vector<Complex> ValuesAt(const std::vector<double>& f, const LoopFunction& factor, const LoopOnAxis& onAxis)
{
    std::vector<Complex> v(f.size());
    if (onAxis) {
        std::vector<double> w(f.size());
        for (size_t i = 0; i < f.size(); ++i) w[i] = kTwoPi * f[i];
        onAxis(w.data(), static_cast<int>(w.size()), v.data());
    } else {
        for (size_t i = 0; i < f.size(); ++i) v[i] = factor(AtHz(f[i]));
    }
    return v;
}

// One step of the path, with the followed phase and the level at both ends.
struct Step {
    double phase0, phase1, db0, db1;
};

} // namespace

double GridFrequency(int k) { return std::exp((k / 1000.0) * std::log(1e6)); }

double MarginOfPhase(double phaseDeg)
{
    const double m = phaseDeg + 180.0;
    return m > 180.0 ? m - 360.0 : m;
}

LoopPath::LoopPath(const LoopFunction& factor, const LoopShape& shape, const LoopOnAxis& onAxis) : m_shape(shape)
{
    // A value that is not a finite number leaves its point out and marks the path: no analysis
    // on it describes the loop (a zero, where the loop has a zero on the axis, is only left out).
    const auto usable = [this](Complex v, Complex s) {
        if (Usable(v)) return true;
        if (!(std::isfinite(v.real()) && std::isfinite(v.imag())) && m_nonFiniteHz < 0.0)
            m_nonFiniteHz = std::abs(s) / kTwoPi;
        return false;
    };
    const auto add = [&](Complex s, double f, Kind kind) {
        const Complex v = factor(s);
        if (usable(v, s)) m_points.push_back({s, v, f, kind});
    };
    // The half circle round the origin, from -j*w to +j*w through the right half-plane; its last
    // point is the first of the axis.
    const double wArc = kTwoPi * kArcHz;
    for (int k = 0; k < kArcSteps; ++k) add(std::polar(wArc, -kPi / 2 + kPi * k / kArcSteps), 0.0, kArc);

    const bool analog = !std::isfinite(shape.fTop);
    const int stride = std::max(1, shape.gridStride);
    std::vector<double> base = AxisFrequencies(analog ? shape.fEnd : shape.fTop, stride);
    std::vector<double> poles;
    for (double f0 : shape.axisPoles)
        if (f0 > base.front() * kPoleZone && f0 * kPoleZone < base.back()) poles.push_back(f0);
    std::sort(poles.begin(), poles.end());
    std::erase_if(base, [&](double f) {
        return std::any_of(poles.begin(), poles.end(), [f](double f0) { return f > f0 / kPoleZone && f < f0 * kPoleZone; });
    });
    // An analog loop whose features reach above the grid is followed on in the grid's steps up
    // to them.
    const bool tail = analog && !std::isfinite(shape.fEnd);
    if (tail)
        for (int k = kGridPoints; GridFrequency(k) <= std::min(shape.fHigh, kHighestHz); k += stride)
            base.push_back(GridFrequency(k));
    const std::vector<Complex> baseValues = ValuesAt(base, factor, onAxis);

    // Axis points, each pole's approach and detour in its place. The step to a new axis point is
    // split while the factor moves too much in it.
    const std::function<void(const Point&, const Point&, int)> split = [&](const Point& lo, const Point& hi, int depth) {
        if (depth >= kMostHalvings || m_points.size() >= kMostPoints || SmallStep(lo.value, hi.value)) return;
        const double fm = std::sqrt(lo.f * hi.f);
        const Complex v = factor(AtHz(fm));
        if (!usable(v, AtHz(fm))) return;
        const Point mid{AtHz(fm), v, fm, kAxis};
        split(lo, mid, depth + 1);
        m_points.push_back(mid);
        split(mid, hi, depth + 1);
    };
    const auto axisValue = [&](double f, Complex v) {
        if (!usable(v, AtHz(f))) return;
        const Point point{AtHz(f), v, f, kAxis};
        if (!m_points.empty() && m_points.back().kind == kAxis) {
            const Point lo = m_points.back();
            split(lo, point, 0);
        }
        m_points.push_back(point);
    };
    const auto axisPoint = [&](double f) { axisValue(f, factor(AtHz(f))); };
    size_t next = 0;
    const auto axisUpTo = [&](double limit) {
        for (; next < base.size() && base[next] < limit; ++next) axisValue(base[next], baseValues[next]);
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
    // An analog loop is followed on past the grid and its own features, in the grid's steps
    // (unsplit: a rational loop turns slowly up there), until the factor has fallen by 60 dB from
    // there or runs on a falling asymptote (its controllers are flat or falling up there), or up
    // to 1 GHz.
    if (tail && !m_points.empty() && m_points.back().kind == kAxis) {
        const size_t first = m_points.size() - 1;
        const double topLevel = std::abs(m_points[first].value);
        int k = kGridPoints;
        while (GridFrequency(k) <= m_points.back().f) k += stride;
        std::vector<double> stretch;
        for (bool more = true; more; k += kTailStretch * stride) {
            stretch.clear();
            for (int j = k; j < k + kTailStretch * stride && GridFrequency(j) <= kHighestHz; j += stride)
                stretch.push_back(GridFrequency(j));
            if (stretch.empty()) break;
            const std::vector<Complex> values = ValuesAt(stretch, factor, onAxis);
            for (size_t j = 0; j < stretch.size(); ++j) {
                if (!(std::abs(m_points.back().value) > kTailFall * topLevel) || OnFallingAsymptote(first)) {
                    more = false;
                    break;
                }
                if (usable(values[j], AtHz(stretch[j]))) m_points.push_back({AtHz(stretch[j]), values[j], stretch[j], kAxis});
            }
        }
    }
}

bool LoopPath::OnFallingAsymptote(size_t first) const
{
    // Over the last decade, in six parts: each part's slope of ln|factor| against ln f the same
    // within 0.02 and at most -0.9 (a fall of 18 dB a decade or more). A pole or a zero within a
    // decade or so would still bend it.
    constexpr int kParts = 6;
    const size_t n = m_points.size();
    if (n < first + 1) return false;
    const double top = m_points.back().f;
    if (m_points[first].f > top / 10.0) return false;
    std::array<size_t, kParts + 1> at{};
    size_t i = n - 1;
    for (int part = kParts; part >= 0; --part) {
        const double f = top * std::pow(10.0, double(part - kParts) / kParts);
        while (i > first && m_points[i - 1].f >= f) --i;
        at[part] = i;
    }
    double lo = kNoLimit, hi = -kNoLimit;
    for (int part = 0; part < kParts; ++part) {
        const Point &a = m_points[at[part]], &b = m_points[at[part + 1]];
        if (!(b.f > a.f)) return false;
        const double slope = std::log(std::abs(b.value) / std::abs(a.value)) / std::log(b.f / a.f);
        lo = std::min(lo, slope);
        hi = std::max(hi, slope);
    }
    return hi <= kAsymptoteSlope && hi - lo <= kAsymptoteBend;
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

CrossoverPoint LoopAnalysis::Least() const
{
    if (crossings.empty()) return m_first;
    const auto least = std::min_element(crossings.begin(), crossings.end(), [](const LoopCrossing& a, const LoopCrossing& b) {
        return a.followedMargin < b.followedMargin;
    });
    return {least->f, least->angleMargin};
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

// The sign change of g between f0 and f1, in log f, to a relative width of 1e-13.
template <class G>
double Root(double f0, double f1, const G& g)
{
    const double a = std::log(f0), b = std::log(f1);
    const double width = 1e-13 * std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::exp(RootByRegulaFalsi(a, b, g(f0), g(f1), [&g](double x) { return g(std::exp(x)); }, width, 0.0, 100));
}

// Whether the step from a to b meets the negative real axis (where the principal angle wraps and
// the phase passes -180 degrees modulo 360), an end on it included.
bool MeetsNegativeRealAxis(Complex a, Complex b)
{
    if ((a.imag() == 0.0 && a.real() < 0.0) || (b.imag() == 0.0 && b.real() < 0.0)) return true;
    if ((a.imag() > 0.0) == (b.imag() > 0.0)) return false;
    return a.real() - a.imag() * (b.real() - a.real()) / (b.imag() - a.imag()) < 0.0;
}

// Crossings the path's points do not show: where the loop's level peaks (or dips) within 3 dB
// under (or over) 0 dB at a point of the axis, it may pass 0 dB and come back between that
// point's neighbours (a resonance grazing 0 dB). The extreme level is searched there on the loop
// itself; when it lies past 0 dB, its two crossings are added, each with the phase followed from
// the path's point before it, and the crossings are put back in order. A peak that passes 0 dB
// by less than a thousandth of a dB only touches it.
void AddGrazingCrossings(const LoopPath& path, const std::vector<Complex>& L, const LoopFunction& loop,
                         std::vector<LoopCrossing>& crossings)
{
    const std::vector<LoopPath::Point>& p = path.Points();
    if (L.size() < 3) return;
    constexpr double kTouchDb = 1e-3;
    // Within 3 dB of 0 dB: |L|^2 between 10^-0.3 and 10^0.3.
    constexpr double kNearLow = 0.50118723362727224, kNearHigh = 1.9952623149688795;
    std::vector<double> turnsAt;
    bool added = false;
    for (size_t j = 1; j + 1 < L.size(); ++j) {
        const double n1 = std::norm(L[j]);
        if (!(n1 > kNearLow && n1 < kNearHigh)) continue;
        if (p[j - 1].kind != LoopPath::kAxis || p[j].kind != LoopPath::kAxis || p[j + 1].kind != LoopPath::kAxis) continue;
        const double n0 = std::norm(L[j - 1]), n2 = std::norm(L[j + 1]);
        // +1: a peak below 0 dB; -1: a dip above it.
        const double sense = n1 < 1.0 ? 1.0 : -1.0;
        if (!(sense * (n0 - 1.0) < 0.0 && sense * (n2 - 1.0) < 0.0)) continue;
        if (!(sense * n1 > sense * n0 && sense * n1 >= sense * n2)) continue;
        {
            // The parabola in log f through the three levels: a peak it puts more than 1 dB short
            // of 0 dB is not searched.
            const double x0 = std::log(p[j - 1].f), x1 = std::log(p[j].f), x2 = std::log(p[j + 1].f);
            const double y0 = sense * Db(L[j - 1]), y1 = sense * Db(L[j]), y2 = sense * Db(L[j + 1]);
            const double s0 = (y1 - y0) / (x1 - x0), s1 = (y2 - y1) / (x2 - x1);
            const double curve = (s1 - s0) / (x2 - x0); // half the second derivative
            double top = y1;
            if (curve < 0.0) {
                const double xm = 0.5 * (x0 + x1) - s0 / (2.0 * curve);
                top = y1 + (xm - x1) * (s0 + curve * (xm - x0));
            }
            if (top < -1.0) continue;
        }
        if (turnsAt.empty()) {
            // The whole turns of the followed phase at each point, counted as the analyses count
            // them.
            turnsAt.assign(L.size(), 0.0);
            for (size_t i = 0; i + 1 < L.size(); ++i) {
                const Complex from = L[i], to = L[i + 1];
                turnsAt[i + 1] = turnsAt[i];
                if (MeetsNegativeRealAxis(from, to) && (from.imag() >= 0.0) != (to.imag() >= 0.0))
                    turnsAt[i + 1] += to.imag() < 0.0 ? 1.0 : -1.0;
            }
        }
        // The extreme in log f: golden-section search on sense times the level.
        const auto level = [&](double f) { return sense * Db(loop(AtHz(f))); };
        double a = std::log(p[j - 1].f), b = std::log(p[j + 1].f);
        constexpr double kGolden = 0.6180339887498949;
        double x1 = b - kGolden * (b - a), x2 = a + kGolden * (b - a);
        double g1 = level(std::exp(x1)), g2 = level(std::exp(x2));
        for (int k = 0; k < 40 && b - a > 1e-9; ++k) {
            if (g1 < g2) {
                a = x1;
                x1 = x2;
                g1 = g2;
                x2 = a + kGolden * (b - a);
                g2 = level(std::exp(x2));
            } else {
                b = x2;
                x2 = x1;
                g2 = g1;
                x1 = b - kGolden * (b - a);
                g1 = level(std::exp(x1));
            }
        }
        const double fm = std::exp(0.5 * (a + b));
        // A loop that only touches 0 dB (a design put at a peak of the level) does not cross it.
        if (!(level(fm) > kTouchDb)) continue;
        const auto db = [&](double f) { return Db(loop(AtHz(f))); };
        for (const double f : {Root(p[j - 1].f, fm, db), Root(fm, p[j + 1].f, db)}) {
            // The phase followed from the path's point below the crossing.
            const size_t k = f < p[j].f ? j - 1 : j;
            const double phase = Degrees(L[k]) + 360.0 * turnsAt[k] + Degrees(loop(AtHz(f)) * std::conj(L[k]));
            LoopCrossing c;
            c.f = f;
            c.PhM = MarginOfPhase(phase);
            c.angleMargin = std::remainder(c.PhM, 360.0);
            c.followedMargin = phase + 180.0;
            crossings.push_back(c);
            added = true;
        }
    }
    if (added)
        std::sort(crossings.begin(), crossings.end(), [](const LoopCrossing& x, const LoopCrossing& y) { return x.f < y.f; });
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
    if (L.empty()) return 0;
    // A sampled loop is real at the top of its path, half its sampling frequency, but for
    // rounding: there its curve meets its mirror image on the real axis, and passes it once, in
    // the sense it comes from.
    const size_t last = L.size() - 1;
    const bool realTop = std::isfinite(path.Shape().fTop) && last > 0 && p[last].kind == LoopPath::kAxis &&
                         std::fabs(L[last].imag()) <= 1e-9 * std::abs(L[last]);
    int n = 0;
    for (size_t i = 0; i < last; ++i) {
        if (realTop && i + 1 == last) break;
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
    if (realTop) {
        if (L[last].real() < -1.0) n += L[last - 1].imag() < 0.0 ? 1 : -1;
        return n;
    }
    // The path's two halves meet at the top through the conjugate of its last value: a vertical
    // chord through the real axis at Re(L).
    if (L.back().imag() != 0.0 && L.back().real() < -1.0) n += L.back().imag() < 0.0 ? 1 : -1;
    return n;
}

bool AllFinite(const LoopPath& path, const std::vector<Complex>& L)
{
    return path.Finite() && L.size() == path.Points().size() &&
           std::all_of(L.begin(), L.end(), [](Complex x) { return std::isfinite(x.real()) && std::isfinite(x.imag()); });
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
    return AnalyseValues(path, LoopValues(path, K), loop);
}

LoopAnalysis AnalyseValues(const LoopPath& path, const std::vector<Complex>& L, const LoopFunction* loop)
{
    const std::vector<LoopPath::Point>& p = path.Points();
    LoopAnalysis a;
    a.finite = AllFinite(path, L);
    a.unstablePoles = UnstablePolesOnPath(path, L);
    // The crossings and the passages through -180 degrees on the axis, the phase followed from the
    // start of the path: the principal angle and the whole turns made, counted where the loop
    // crosses the negative real axis (the path keeps its steps under half a turn). Angles and
    // levels are worked out only where something happens.
    struct Passage {
        double f, db;    // between the path's points
        size_t i;        // the step
        double level;    // the phase passed
        double phase0;   // the followed phase at the step's start
    };
    std::vector<Passage> passages;
    double turns = 0.0;
    for (size_t i = 0; i + 1 < L.size(); ++i) {
        const Complex from = L[i], to = L[i + 1];
        const bool meets = MeetsNegativeRealAxis(from, to);
        const double n0 = std::norm(from), n1 = std::norm(to);
        const bool crosses = (n0 < 1.0) != (n1 < 1.0);
        const bool onAxis = p[i].kind == LoopPath::kAxis && p[i + 1].kind == LoopPath::kAxis;
        if (onAxis && (meets || crosses)) {
            const double phase0 = Degrees(from) + 360.0 * turns;
            const Step step{phase0, phase0 + Degrees(to * std::conj(from)), Db(from), Db(to)};
            const LoopPath::Point &p0 = p[i], &p1 = p[i + 1];
            // The phase at f, followed from p0.
            const auto phaseAt = [&](double f) { return step.phase0 + Degrees((*loop)(AtHz(f)) * std::conj(from)); };
            if (crosses) {
                LoopCrossing c;
                double phase = 0.0;
                if (loop) {
                    c.f = Root(p0.f, p1.f, [&](double f) { return Db((*loop)(AtHz(f))); });
                    phase = phaseAt(c.f);
                } else {
                    const double t = -step.db0 / (step.db1 - step.db0);
                    c.f = p0.f * std::pow(p1.f / p0.f, t);
                    phase = step.phase0 + t * (step.phase1 - step.phase0);
                }
                c.PhM = MarginOfPhase(phase);
                c.followedMargin = phase + 180.0;
                c.angleMargin = std::remainder(c.PhM, 360.0);
                a.crossings.push_back(c);
            }
            ForEachLevel(step.phase0, step.phase1, [&](double level) {
                const double t = (level - step.phase0) / (step.phase1 - step.phase0);
                passages.push_back({p0.f * std::pow(p1.f / p0.f, t), step.db0 + t * (step.db1 - step.db0), i, level, step.phase0});
            });
        }
        // The principal angle wraps where the loop crosses the negative real axis: down through
        // it, the followed phase goes on past 180 degrees; up through it, past -180.
        if (meets && (from.imag() >= 0.0) != (to.imag() >= 0.0)) turns += to.imag() < 0.0 ? 1.0 : -1.0;
    }
    if (loop) AddGrazingCrossings(path, L, *loop, a.crossings);
    // The gain margin: the passage nearest 0 dB. Only those within 3 dB of the nearest between the
    // path's points are found exactly (a delay followed far up passes -180 degrees again and again).
    double nearest = kNoLimit;
    for (const Passage& x : passages)
        if (std::isfinite(x.db)) nearest = std::min(nearest, std::fabs(x.db));
    for (Passage x : passages) {
        if (!std::isfinite(x.db) || std::fabs(x.db) > nearest + 3.0) continue;
        if (loop) {
            const Complex from = L[x.i];
            x.f = Root(p[x.i].f, p[x.i + 1].f,
                       [&](double f) { return x.phase0 + Degrees((*loop)(AtHz(f)) * std::conj(from)) - x.level; });
            x.db = Db((*loop)(AtHz(x.f)));
        }
        if (std::fabs(x.db) < std::fabs(a.GM)) {
            a.GM = std::fabs(x.db);
            a.gmLevelDb = x.db;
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
            a.gmLevelDb = db;
            a.gmFrequency = p.back().f;
        }
    }
    if (!a.Stable()) a.GM = -a.GM;
    if (!std::isfinite(path.Shape().fTop) && !L.empty() && !(std::abs(L.back()) < 1.0)) a.followedToItsEnd = false;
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

LoopAnalysis CountAndCrossings(const LoopPath& path, const std::vector<Complex>& L, const LoopFunction* loop)
{
    const std::vector<LoopPath::Point>& p = path.Points();
    LoopAnalysis a;
    a.finite = AllFinite(path, L);
    a.unstablePoles = UnstablePolesOnPath(path, L);
    double turns = 0.0; // as AnalyseValues follows the phase
    for (size_t i = 0; i + 1 < L.size(); ++i) {
        const Complex from = L[i], to = L[i + 1];
        const double n0 = std::norm(from), n1 = std::norm(to);
        if ((n0 < 1.0) != (n1 < 1.0) && p[i].kind == LoopPath::kAxis && p[i + 1].kind == LoopPath::kAxis) {
            const double phase0 = Degrees(from) + 360.0 * turns;
            double phase = 0.0;
            LoopCrossing c;
            if (loop) {
                // Found on the loop itself, as the full analysis finds it.
                c.f = Root(p[i].f, p[i + 1].f, [&](double f) { return Db((*loop)(AtHz(f))); });
                phase = phase0 + Degrees((*loop)(AtHz(c.f)) * std::conj(from));
            } else {
                // As the full analysis places it between the points: the level in dB and the phase
                // linear in the step.
                const double db0 = 10.0 * std::log10(n0), db1 = 10.0 * std::log10(n1);
                const double t = -db0 / (db1 - db0);
                c.f = p[i].f * std::pow(p[i + 1].f / p[i].f, t);
                phase = phase0 + t * Degrees(to * std::conj(from));
            }
            c.PhM = MarginOfPhase(phase);
            c.angleMargin = std::remainder(c.PhM, 360.0);
            c.followedMargin = phase + 180.0;
            a.crossings.push_back(c);
        }
        if (MeetsNegativeRealAxis(from, to) && (from.imag() >= 0.0) != (to.imag() >= 0.0))
            turns += to.imag() < 0.0 ? 1.0 : -1.0;
    }
    if (loop) AddGrazingCrossings(path, L, *loop, a.crossings);
    if (!std::isfinite(path.Shape().fTop) && !L.empty() && !(std::norm(L.back()) < 1.0)) a.followedToItsEnd = false;
    if (!a.crossings.empty()) a.m_first = {a.crossings.front().f, a.crossings.front().PhM};
    return a;
}

LoopAnalysis AnalyseWholeLoop(const LoopFunction& loop, const LoopShape& shape)
{
    return AnalyseOnPath(LoopPath(loop, shape), {}, &loop);
}

} // namespace loop_analysis
