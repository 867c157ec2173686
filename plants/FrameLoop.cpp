// The digital loop out of step with its modulation, stepped over its frame.
#include "plants/FrameLoop.h"

#include "core/Eigenvalues.h"
#include "core/MatrixExponential.h"
#include "core/MetaFunci.h"
#include "core/RationalStep.h"
#include "plants/Plant.h"
#include "plants/PlantContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sampled_loop {

namespace {

using Complex = std::complex<double>;
constexpr int kN = FrameLoop::kMostStates;

int trueDegree(const dv::Polynomial& p)
{
    int d = p.degree;
    while (d >= 0 && p.c[static_cast<size_t>(d)] == 0) --d;
    return d;
}

dv::Polynomial polynomialOf(const double* stored)
{
    // Stored with s⁴ first; the plants' sets leave s⁴ out.
    return dv::Polynomial::Cubic(stored[4], stored[3], stored[2], stored[1]);
}

Complex at(const dv::Polynomial& p, Complex s)
{
    Complex v(0.0, 0.0);
    for (int k = p.degree; k >= 0; --k) v = v * s + p.c[static_cast<size_t>(k)];
    return v;
}

bool finite(Complex x) { return std::isfinite(x.real()) && std::isfinite(x.imag()); }

// Whether two responses are the same to rounding.
bool same(Complex a, Complex b) { return finite(a) && finite(b) && std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); }

// The power stage's transfer function as its coefficient sets give it, when that is what the plant
// answers (it does not for a plant with a response of its own).
bool plantRatio(const CPlant& plant, double fe, dv::Polynomial& num, dv::Polynomial& den)
{
    int set = 0;
    switch (static_cast<int>(plant.m_mode)) {
    case 0: set = 0; break;
    case 1: set = 2; break;
    default: return false;
    }
    num = polynomialOf(plant.m_poly[set]);
    den = polynomialOf(plant.m_poly[set + 1]);
    for (double f : {0.013 * fe, 0.17 * fe, 1.3 * fe}) {
        const Complex s(0.0, 2 * std::numbers::pi * f);
        if (!same(plant.Evaluate(0.0, s.imag()), at(num, s) / at(den, s))) return false;
    }
    return trueDegree(den) >= 1;
}

// The sensor as a ratio of polynomials: its own for a rational kind, else a constant when it
// answers the same everywhere.
bool sensorRatio(const CMetaFunci* sensor, double fe, dv::Polynomial& num, dv::Polynomial& den)
{
    if (!sensor) return false;
    if (sensor->GetRatio(num, den)) return true;
    const Complex k = sensor->EvaluateElement({0.0, 0.0});
    if (!finite(k) || k.imag() != 0) return false;
    for (double f : {0.013 * fe, 0.17 * fe, 1.3 * fe})
        if (!same(sensor->EvaluateElement({0.0, 2 * std::numbers::pi * f}), k)) return false;
    num = dv::Polynomial::Constant(k.real());
    den = dv::Polynomial::Constant(1.0);
    return true;
}

// A mode outside the unit circle, beyond rounding: the loop grows from frame to frame.
bool outsideCircle(double magnitude) { return !(magnitude <= 1 + 1e-9); }

} // namespace

std::optional<DifferenceEquation> DifferenceEquation::Of(double b0, double b1, double b2, double a0, double a1,
                                                         double a2)
{
    DifferenceEquation r;
    if (a0 == 0) {
        if (b0 != 0 || a1 == 0) return std::nullopt;
        r.beta[0] = b1 / a1, r.beta[1] = b2 / a1, r.alpha[0] = a2 / a1;
    } else {
        r.beta[0] = b0 / a0, r.beta[1] = b1 / a0, r.beta[2] = b2 / a0, r.alpha[0] = a1 / a0, r.alpha[1] = a2 / a0;
    }
    for (double x : {r.beta[0], r.beta[1], r.beta[2], r.alpha[0], r.alpha[1]})
        if (!std::isfinite(x)) return std::nullopt;
    return r;
}

std::shared_ptr<const FrameLoop> FrameLoop::Make(const Timing& timing, const CPlant& plant, const CMetaFunci* sensor,
                                                 const CMetaFunci* modulator)
{
    if (!timing.OutOfStep() || !(timing.Te > 0)) return nullptr;
    const double Te = timing.Te, fe = 1 / Te;
    dv::Polynomial gn, gd, kn, kd;
    if (!plantRatio(plant, fe, gn, gd) || !sensorRatio(sensor, fe, kn, kd)) return nullptr;
    // Time in modulation periods (σ = s·Te): the state equations' numbers then lie near 1.
    dv::Polynomial num = gn * kn, den = gd * kd;
    if (num.degree < 0 || den.degree < 0) return nullptr;
    double scale = 1;
    for (int k = 0; k <= dv::Polynomial::kMaxDegree; ++k) {
        num.c[static_cast<size_t>(k)] /= scale;
        den.c[static_cast<size_t>(k)] /= scale;
        scale *= Te;
    }
    const int n = trueDegree(den);
    if (n < 1 || n > kMostStates || trueDegree(num) > n) return nullptr;
    auto loop = std::make_shared<FrameLoop>();
    // The controllable canonical form of num/den with den monic; a numerator of den's degree
    // leaves its share of den in the output, which moves the output at an edge only, never at a
    // sample (the two do not meet but at an instant, which the sample takes before the edge).
    const double lead = den.c[static_cast<size_t>(n)];
    const double through = num.c[static_cast<size_t>(n)] / lead;
    dv::SquareMatrix<kN> A{};
    for (int i = 0; i + 1 < n; ++i) A.a[i][i + 1] = 1;
    for (int j = 0; j < n; ++j) {
        A.a[n - 1][j] = -den.c[static_cast<size_t>(j)] / lead;
        loop->m_c[j] = num.c[static_cast<size_t>(j)] / lead - through * den.c[static_cast<size_t>(j)] / lead;
    }
    loop->m_b[n - 1] = 1;
    loop->m_order = n;
    const Complex Fm = plant_context::ValueAt(modulator, {0.0, 0.0});
    if (!finite(Fm)) return nullptr;
    loop->m_gain = Fm.real();

    // The frame's events in time (in periods): the samples at j·q/p, each period's edges.
    const int q = timing.framePeriods, p = timing.frameSamples;
    const double Ts = static_cast<double>(q) / p;
    // The least time from a sample to the first moved edge that loads its output: the
    // computation and the least of the offsets (Timing::start is measured to the period's start).
    const double least = (timing.start + timing.edgeAt[0]) / Te;
    struct Timed {
        double t;
        int order; // samples before edges at the same instant
        Event e;
    };
    std::vector<Timed> timed;
    for (int j = 0; j < p; ++j) timed.push_back({j * Ts, 0, {true, 0, 0, 0}});
    for (int k = 0; k < q; ++k) {
        // The sample whose output the period loads: the last one ready by the first moved edge,
        // at least `least` before it.
        const double edge0 = k + timing.edgeAt[0] / Te;
        const double loaded = std::floor((edge0 - least) / Ts + 1e-9);
        for (int i = 0; i < timing.edges; ++i)
            timed.push_back({k + timing.edgeAt[i] / Te, 1, {false, static_cast<int>(loaded), timing.share[i], 0}});
    }
    // In time order, a sample before an edge at the same instant (within rounding).
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        return a.t < b.t - 1e-9 || (std::fabs(a.t - b.t) <= 1e-9 && a.order < b.order);
    });
    // An edge's lag: how many samples were taken after the one it loads.
    int taken = 0;
    for (Timed& x : timed) {
        if (x.e.sample) {
            ++taken;
            continue;
        }
        x.e.lag = taken - 1 - x.e.lag;
        if (x.e.lag < 0 || x.e.lag >= kMostHeld) return nullptr;
    }
    int most = 0;
    for (size_t i = 0; i < timed.size(); ++i) {
        const double next = i + 1 < timed.size() ? timed[i + 1].t : q + timed.front().t;
        dv::SquareMatrix<kN> At{}, E{};
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) At.a[r][c] = A.a[r][c] * std::max(0.0, next - timed[i].t);
        if (!dv::MatrixExponential(At, E)) return nullptr;
        std::vector<double> step(static_cast<size_t>(n * n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) step[static_cast<size_t>(r * n + c)] = E.a[r][c];
        timed[i].e.step = static_cast<int>(loop->m_steps.size());
        loop->m_steps.push_back(std::move(step));
        loop->m_events.push_back(timed[i].e);
        if (!timed[i].e.sample) most = std::max(most, timed[i].e.lag);
    }
    loop->m_held = most + 1;
    loop->m_frameTime = q * Te;
    return loop;
}

std::vector<double> FrameLoop::frameMap(const DifferenceEquation& R, double gain) const
{
    // The state: the power stage's and sensor's n states, the compensator's two (its transposed
    // direct form), the last m_held outputs (newest first).
    const int n = m_order, N = n + 2 + m_held;
    std::vector<double> M(static_cast<size_t>(N * N), 0.0);
    std::vector<double> z(static_cast<size_t>(N)), x(static_cast<size_t>(n));
    const double drive = gain * m_gain;
    for (int col = 0; col < N; ++col) {
        std::fill(z.begin(), z.end(), 0.0);
        z[static_cast<size_t>(col)] = 1;
        double* s = z.data();
        for (const Event& e : m_events) {
            if (e.sample) {
                double y = 0;
                for (int i = 0; i < n; ++i) y += m_c[i] * s[i];
                const double err = -y;
                const double u = R.beta[0] * err + s[n];
                s[n] = R.beta[1] * err - R.alpha[0] * u + s[n + 1];
                s[n + 1] = R.beta[2] * err - R.alpha[1] * u;
                for (int i = m_held - 1; i > 0; --i) s[n + 2 + i] = s[n + 1 + i];
                s[n + 2] = u;
            } else {
                const double d = drive * e.share * s[n + 2 + e.lag];
                for (int i = 0; i < n; ++i) s[i] += m_b[i] * d;
            }
            const std::vector<double>& E = m_steps[static_cast<size_t>(e.step)];
            for (int r = 0; r < n; ++r) {
                double v = 0;
                for (int c = 0; c < n; ++c) v += E[static_cast<size_t>(r * n + c)] * s[c];
                x[static_cast<size_t>(r)] = v;
            }
            std::copy(x.begin(), x.end(), s);
        }
        for (int r = 0; r < N; ++r) M[static_cast<size_t>(r * N + col)] = s[r];
    }
    return M;
}

std::vector<Complex> FrameLoop::Modes(const DifferenceEquation& R, double gain) const
{
    return dv::Eigenvalues(frameMap(R, gain), m_order + 2 + m_held);
}

double FrameLoop::radius(const DifferenceEquation& R, double gain, double* angle) const
{
    const std::vector<Complex> modes = Modes(R, gain);
    if (modes.empty()) return std::numeric_limits<double>::quiet_NaN();
    const auto top = std::max_element(modes.begin(), modes.end(),
                                      [](const Complex& a, const Complex& b) { return std::abs(a) < std::abs(b); });
    if (angle) *angle = std::fabs(std::arg(*top));
    return std::abs(*top);
}

int FrameLoop::UnstableModes(const DifferenceEquation& R) const
{
    const std::vector<Complex> modes = Modes(R, 1);
    if (modes.empty()) return 1;
    return static_cast<int>(std::count_if(modes.begin(), modes.end(), [](const Complex& m) { return outsideCircle(std::abs(m)); }));
}

FrameMargin FrameLoop::Margin(const DifferenceEquation& R) const
{
    // From 0 dB outwards both ways, in steps of half a dB up to 20 dB and of 5 % of the distance
    // beyond, to the first change between inside and outside the unit circle, then halved down to
    // a ten-thousandth of a dB. A window of the other verdict narrower than a step can be passed
    // over.
    const auto outside = [&](double db) {
        const double r = radius(R, std::pow(10.0, db / 20), nullptr);
        return outsideCircle(r);
    };
    const bool here = outside(0);
    FrameMargin m{std::numeric_limits<double>::infinity(), 0};
    for (double sign : {1.0, -1.0}) {
        double inner = 0;
        for (double db = 0.5; db < std::fabs(m.db); db = std::min(kFrameSearchDb, std::max(db + 0.5, db * 1.05))) {
            if (outside(sign * db) == here) {
                inner = db;
                if (db >= kFrameSearchDb) break;
                continue;
            }
            double lo = inner, hi = db;
            while (hi - lo > 1e-4) {
                const double mid = 0.5 * (lo + hi);
                (outside(sign * mid) == here ? lo : hi) = mid;
            }
            const double at = 0.5 * (lo + hi);
            double angle = 0;
            radius(R, std::pow(10.0, sign * at / 20), &angle);
            m = {sign * at, angle / (2 * std::numbers::pi * m_frameTime)};
            break;
        }
    }
    return m;
}

} // namespace sampled_loop
