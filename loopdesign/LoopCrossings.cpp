#include "loopdesign/LoopCrossings.h"

#include "core/ComplexDivision.h"
#include "core/PhaseAngle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace loop_crossings {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRadToDeg = 57.29577951308232;
// An interval looked into is sampled at this many sub-steps, evenly in log f; the phase is
// followed over each (the phase of a loop with a delay may turn by more than half a turn between
// two sweep points, never between two sub-steps).
constexpr int kSubSteps = 8;
// How many times an interval is split again where the curve bends enough to reach the line:
// 8³ parts of a sweep step.
constexpr int kDeepest = 3;

struct Point {
    double f = 0;
    Complex t;
    double m = 0; // dB
    double p = 0; // degrees, followed from the sweep's first point
};

// Where a value stands against a line: for the magnitude 0 dB, for the phase −180° + k·360°.
struct Line {
    int which;
    double (*value)(const Point&);
    // The index of the stretch between two lines the value lies in (for 0 dB: below or above).
    double (*side)(double);
    // The distance from the nearest line.
    double (*distance)(double);
};

double magnitudeOf(const Point& x) { return x.m; }
double phaseOf(const Point& x) { return x.p; }
double gainSide(double m) { return m >= 0 ? 1 : 0; }
double gainDistance(double m) { return std::fabs(m); }
double phaseSide(double p) { return std::floor((p + 180) / 360); }
double phaseDistance(double p) { return std::fabs(std::remainder(p + 180, 360.0)); }

constexpr Line kGain{kGainLine, magnitudeOf, gainSide, gainDistance};
constexpr Line kPhase{kPhaseLine, phaseOf, phaseSide, phaseDistance};

class Search {
public:
    Search(const LoopGainOnAxis& T, int lines, Crossings& out) : m_T(T), m_lines(lines), m_out(out) {}

    // The sweep's points: the loop gain at each, its magnitude and its phase followed.
    std::vector<Point> Sweep(const std::vector<double>& f) const
    {
        std::vector<double> w(f.size());
        for (size_t i = 0; i < f.size(); ++i) w[i] = kTwoPi * f[i];
        std::vector<Complex> t(f.size());
        m_T(w.data(), static_cast<int>(w.size()), t.data());
        std::vector<Point> points(f.size());
        for (size_t i = 0; i < f.size(); ++i) {
            points[i] = {f[i], t[i], MagnitudeDb(t[i]), i == 0 ? AngleDeg(t[0]) : points[i - 1].p + TurnDeg(t[i - 1], t[i])};
        }
        return points;
    }

    // Sweep interval i: looked into where the curve crosses a line or comes within a step of it,
    // the step being the largest change between neighbouring points about the interval (or twice
    // the change of that change, where the curve bends sharply).
    void SweepInterval(const std::vector<Point>& s, size_t i)
    {
        bool look = false;
        for (const Line& line : {kGain, kPhase}) {
            if (!(m_lines & line.which)) continue;
            const auto v = [&](size_t k) { return line.value(s[k]); };
            double slack = 0;
            for (size_t k = i == 0 ? 0 : i - 1; k <= i + 1 && k + 1 < s.size(); ++k) slack = std::max(slack, std::fabs(v(k + 1) - v(k)));
            for (size_t k = std::max<size_t>(i, 1); k <= i + 1 && k + 1 < s.size(); ++k)
                slack = std::max(slack, 2 * std::fabs(v(k + 1) - 2 * v(k) + v(k - 1)));
            look = look || crosses(line, s[i], s[i + 1]) ||
                   std::min(line.distance(v(i)), line.distance(v(i + 1))) <= slack;
        }
        if (look) Split(s[i], s[i + 1], 1);
    }

private:
    static bool crosses(const Line& line, const Point& a, const Point& b)
    {
        return line.side(line.value(a)) != line.side(line.value(b));
    }

    Complex at(double f) const
    {
        const double w = kTwoPi * f;
        Complex t;
        m_T(&w, 1, &t);
        return t;
    }

    // The interval from a to b sampled at its sub-steps; each sub-interval then has its crossings
    // found, or is split again where the curve bends enough within it to cross a line twice (or
    // three times) unseen.
    void Split(const Point& a, const Point& b, int depth)
    {
        std::array<Point, kSubSteps + 1> s;
        std::array<double, kSubSteps - 1> w;
        std::array<Complex, kSubSteps - 1> t;
        const double ratio = b.f / a.f;
        for (int k = 1; k < kSubSteps; ++k) w[k - 1] = kTwoPi * a.f * std::pow(ratio, static_cast<double>(k) / kSubSteps);
        m_T(w.data(), kSubSteps - 1, t.data());
        s[0] = a;
        for (int k = 1; k <= kSubSteps; ++k) {
            const Complex tk = k < kSubSteps ? t[k - 1] : b.t;
            const double fk = k < kSubSteps ? w[k - 1] / kTwoPi : b.f;
            s[k] = {fk, tk, k < kSubSteps ? MagnitudeDb(tk) : b.m, s[k - 1].p + TurnDeg(s[k - 1].t, tk)};
        }
        for (int j = 0; j < kSubSteps; ++j) {
            bool deeper = false;
            for (const Line& line : {kGain, kPhase}) {
                if (!(m_lines & line.which)) continue;
                const auto v = [&](int k) { return line.value(s[k]); };
                double bend = 0;
                if (j >= 1) bend = std::fabs(v(j + 1) - 2 * v(j) + v(j - 1));
                if (j + 2 <= kSubSteps) bend = std::max(bend, std::fabs(v(j + 2) - 2 * v(j + 1) + v(j)));
                // Where the change over the sub-interval outweighs twice its bend, the curve runs
                // one way across it: it crosses a line once at most, and only where its ends lie
                // on two sides.
                const bool oneWay = 2 * bend < std::fabs(v(j + 1) - v(j));
                const bool near = std::min(line.distance(v(j)), line.distance(v(j + 1))) <= 2 * bend;
                deeper = deeper || (!oneWay && (near || crosses(line, s[j], s[j + 1])));
            }
            if (deeper && depth < kDeepest) {
                Split(s[j], s[j + 1], depth + 1);
                continue;
            }
            if ((m_lines & kGainLine) && crosses(kGain, s[j], s[j + 1])) gainCrossing(s[j], s[j + 1]);
            if ((m_lines & kPhaseLine) && crosses(kPhase, s[j], s[j + 1])) phaseCrossing(s[j], s[j + 1]);
        }
    }

    void gainCrossing(const Point& a, const Point& b)
    {
        const double x = RootBetween(a.f, b.f, a.m, b.m, [&](double f) { return MagnitudeDb(at(f)); });
        m_out.gain.push_back({x, a.p + TurnDeg(a.t, at(x)) + 180});
    }

    void phaseCrossing(const Point& a, const Point& b)
    {
        const double level = 360 * std::max(phaseSide(a.p), phaseSide(b.p)) - 180;
        const double x = RootBetween(a.f, b.f, a.p - level, b.p - level,
                                     [&](double f) { return a.p + TurnDeg(a.t, at(f)) - level; });
        m_out.phase.push_back({x, -MagnitudeDb(at(x)), b.p < a.p ? 1 : -1});
    }

    const LoopGainOnAxis& m_T;
    int m_lines;
    Crossings& m_out;
};

} // namespace

double MagnitudeDb(Complex z)
{
    // From |z|² where the square neither overflows nor underflows (no square root and none of
    // hypot's scaling), from |z| elsewhere. 10·log10 as (10/ln 10)·ln: the natural logarithm is
    // the faster of the two and as accurate.
    constexpr double kTenOverLn10 = 4.342944819032518;
    const double n = z.real() * z.real() + z.imag() * z.imag();
    if (n > 1e-290 && n < 1e290) return kTenOverLn10 * std::log(n);
    return 20 * std::log10(std::hypot(z.real(), z.imag()));
}

double AngleDeg(Complex z) { return dv::Atan2(z.imag(), z.real()) * kRadToDeg; }

double TurnDeg(Complex a, Complex b) { return AngleDeg(dv::MulPlain(b, std::conj(a))); }

double RootBetween(double fa, double fb, double ga, double gb, const std::function<double(double)>& g)
{
    if (ga == 0) return fa;
    if (gb == 0) return fb;
    double a = std::log(fa), b = std::log(fb);
    int side = 0;
    for (int i = 0; i < 100 && b - a > 1e-12; ++i) {
        double x = (a * gb - b * ga) / (gb - ga);
        if (!(x > a && x < b)) x = 0.5 * (a + b);
        const double gx = g(std::exp(x));
        if (gx == 0) return std::exp(x);
        if ((gx > 0) == (ga > 0)) {
            a = x;
            ga = gx;
            if (side == -1) gb *= 0.5;
            side = -1;
        } else {
            b = x;
            gb = gx;
            if (side == 1) ga *= 0.5;
            side = 1;
        }
    }
    return std::exp(0.5 * (a + b));
}

Crossings Find(const LoopGainOnAxis& T, const std::vector<double>& f, int lines)
{
    Crossings out;
    if (f.size() < 2) return out;
    Search search(T, lines, out);
    const std::vector<Point> points = search.Sweep(f);
    for (size_t i = 0; i + 1 < points.size(); ++i) search.SweepInterval(points, i);
    return out;
}

const GainCrossing* Crossings::LeastPhaseMargin() const
{
    const GainCrossing* best = nullptr;
    for (const GainCrossing& c : gain)
        if (!best || c.phaseMargin < best->phaseMargin) best = &c;
    return best;
}

const PhaseCrossing* Crossings::NearestGainMargin() const
{
    const PhaseCrossing* best = nullptr;
    for (const PhaseCrossing& c : phase)
        if (!best || std::fabs(c.gainMargin) < std::fabs(best->gainMargin)) best = &c;
    return best;
}

int Crossings::PassagesLeftOfMinusOne() const
{
    int n = 0;
    for (const PhaseCrossing& c : phase)
        if (c.gainMargin < 0) n += c.sense;
    return n;
}

} // namespace loop_crossings
