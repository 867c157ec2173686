#pragma once
// The margins of a loop gain T(f) found apart from the program's design sweeps: T on a fine
// logarithmic grid, its phase followed point to point from the first point's angle in
// (−180°, 180°], every 0 dB crossing and every passage of the phase through −180° (modulo 360°)
// located by bisection on T itself. The phase margin is the phase at the crossing plus 180°; the
// one of least margin is kept. The gain margin is −20·log10|T| at a passage; the one kept is the
// passage nearest 0 dB, the smallest change of gain, up or down, that puts the curve on −1. Every
// crossing is listed, and the passages left of −1 are counted by their sense (clockwise +1).
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace dv::testing {

struct LoopMargins {
    bool crossing = false;
    double fc = 0, phM = 0;
    bool phaseCrossover = false;
    double fpc = 0, gm = 0;
    struct Crossing {
        double f, margin; // Hz; the phase margin (degrees) or the gain margin (dB) there
    };
    std::vector<Crossing> crossings, phaseCrossovers;
    int passagesLeftOfMinusOne = 0;
};

// The sign change of g between frequencies a and b, by bisection in log f.
inline double BisectLog(double a, double b, const std::function<double(double)>& g)
{
    const bool below = g(a) < 0;
    for (int k = 0; k < 100; ++k) {
        const double m = std::sqrt(a * b);
        ((g(m) < 0) == below ? a : b) = m;
    }
    return std::sqrt(a * b);
}

inline LoopMargins FindMarginsApart(const std::function<std::complex<double>(double)>& T, double fmin, double fmax,
                                    int points = 20000)
{
    using C = std::complex<double>;
    const auto deg = [](C z) { return std::arg(z) * 180 / std::numbers::pi; };
    const auto turn = [&](C a, C b) { return deg(b * std::conj(a)); };
    const auto dB = [](C z) { return 20 * std::log10(std::abs(z)); };
    std::vector<double> f(static_cast<size_t>(points)), p(f.size());
    std::vector<C> t(f.size());
    for (int i = 0; i < points; ++i) {
        f[i] = fmin * std::pow(fmax / fmin, static_cast<double>(i) / (points - 1));
        t[i] = T(f[i]);
        p[i] = i == 0 ? deg(t[0]) : p[i - 1] + turn(t[i - 1], t[i]);
    }
    // Bisection in log f of g between f[i] and f[i + 1].
    const auto bisect = [&](size_t i, const std::function<double(double)>& g) { return BisectLog(f[i], f[i + 1], g); };
    LoopMargins out;
    for (size_t i = 0; i + 1 < f.size(); ++i) {
        const double phaseFrom = p[i];
        const C from = t[i];
        const auto phase = [&](double x) { return phaseFrom + turn(from, T(x)); };
        if ((dB(t[i]) < 0) != (dB(t[i + 1]) < 0)) {
            const double x = bisect(i, [&](double y) { return dB(T(y)); });
            const double pm = phase(x) + 180;
            out.crossings.push_back({x, pm});
            if (!out.crossing || pm < out.phM) {
                out.crossing = true;
                out.fc = x;
                out.phM = pm;
            }
        }
        const double k0 = std::floor((p[i] + 180) / 360), k1 = std::floor((p[i + 1] + 180) / 360);
        if (k0 != k1) {
            const double level = 360 * std::max(k0, k1) - 180;
            const double x = bisect(i, [&](double y) { return phase(y) - level; });
            const double gm = -dB(T(x));
            out.phaseCrossovers.push_back({x, gm});
            if (gm < 0) out.passagesLeftOfMinusOne += p[i + 1] < p[i] ? 1 : -1;
            if (!out.phaseCrossover || std::fabs(gm) < std::fabs(out.gm)) {
                out.phaseCrossover = true;
                out.fpc = x;
                out.gm = gm;
            }
        }
    }
    return out;
}

// Every crossing of 0 dB of T between fmin and fmax with its margin, the angle of T there from
// -180 degrees in (-180, 180], and every passage of T through the negative real axis with its level
// in dB. T is read on a logarithmic grid, made dense round each frequency in `poles` (poles of T on
// or just beside the axis) and split wherever T turns by more than 10 degrees between neighbours;
// a step across one of them, or across which T still turns by more than 150 degrees, is a pole
// itself and is not read.
// Crossings and passages are located by bisection on |T| and on Im T.
struct EveryMargin {
    std::vector<double> crossingF, crossingPhM, passageF, passageDb;
    // The margin of the crossing nearest -1, the least in size (signed); infinite without one.
    double NearestPhM() const
    {
        double n = std::numeric_limits<double>::infinity();
        for (double m : crossingPhM)
            if (std::abs(m) < std::abs(n)) n = m;
        return n;
    }
    // |dB| of the passage nearest 0 dB: the least change of gain that moves T through -1.
    double NearestDb() const
    {
        double n = std::numeric_limits<double>::infinity();
        for (double d : passageDb) n = std::min(n, std::abs(d));
        return n;
    }
};

inline EveryMargin FindEveryMarginApart(const std::function<std::complex<double>(double)>& T, double fmin, double fmax,
                                        int points = 4000, const std::vector<double>& poles = {})
{
    using C = std::complex<double>;
    std::vector<double> f;
    for (int i = 0; i < points; ++i) f.push_back(fmin * std::pow(fmax / fmin, static_cast<double>(i) / (points - 1)));
    for (double f0 : poles)
        for (int k = 0; k <= 80; ++k) {
            const double x = 1e-9 * std::pow(0.3 / 1e-9, k / 80.0);
            for (double g : {f0 * (1 - x), f0 * (1 + x)})
                if (g > fmin && g < fmax) f.push_back(g);
        }
    std::sort(f.begin(), f.end());
    const auto turn = [](C a, C b) { return std::abs(std::arg(b * std::conj(a))) * 180 / std::numbers::pi; };
    struct Sample {
        double f;
        C t;
    };
    std::vector<Sample> samples;
    const auto across = [&](double a, double b) {
        return std::any_of(poles.begin(), poles.end(), [&](double f0) { return a < f0 && f0 < b; });
    };
    const std::function<void(const Sample&, const Sample&, int)> fill = [&](const Sample& a, const Sample& b, int depth) {
        if (depth < 24 && turn(a.t, b.t) > 10 && !across(a.f, b.f)) {
            const double m = std::sqrt(a.f * b.f);
            const Sample mid{m, T(m)};
            fill(a, mid, depth + 1);
            samples.push_back(mid);
            fill(mid, b, depth + 1);
        }
    };
    for (double x : f) {
        const Sample next{x, T(x)};
        if (!samples.empty()) {
            const Sample last = samples.back();
            fill(last, next, 0);
        }
        samples.push_back(next);
    }
    const auto bisect = BisectLog;
    EveryMargin out;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const Sample &a = samples[i], &b = samples[i + 1];
        if (turn(a.t, b.t) > 150 || across(a.f, b.f)) continue;
        if ((std::abs(a.t) < 1) != (std::abs(b.t) < 1)) {
            const double x = bisect(a.f, b.f, [&](double y) { return std::abs(T(y)) - 1; });
            double m = std::arg(T(x)) * 180 / std::numbers::pi + 180;
            if (m > 180) m -= 360;
            out.crossingF.push_back(x);
            out.crossingPhM.push_back(m);
        }
        if ((a.t.imag() < 0) != (b.t.imag() < 0) && (a.t.real() < 0 || b.t.real() < 0)) {
            const double x = bisect(a.f, b.f, [&](double y) { return T(y).imag(); });
            const C at = T(x);
            if (at.real() < 0) {
                out.passageF.push_back(x);
                out.passageDb.push_back(20 * std::log10(std::abs(at)));
            }
        }
    }
    return out;
}

// ---- Loops that are ratios of polynomials -----------------------------------------------------

// A real polynomial in ascending powers of its variable: c[k] multiplies x^k.
using RealPolynomial = std::vector<double>;

inline RealPolynomial Times(const RealPolynomial& a, const RealPolynomial& b)
{
    RealPolynomial c(a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
    return c;
}

// a + k·b.
inline RealPolynomial PlusTimes(const RealPolynomial& a, double k, const RealPolynomial& b)
{
    RealPolynomial c(std::max(a.size(), b.size()), 0.0);
    for (size_t i = 0; i < a.size(); ++i) c[i] += a[i];
    for (size_t i = 0; i < b.size(); ++i) c[i] += k * b[i];
    return c;
}

inline std::complex<double> ValueAt(const RealPolynomial& p, std::complex<double> x)
{
    std::complex<double> v = 0;
    for (size_t i = p.size(); i-- > 0;) v = v * x + p[i];
    return v;
}

// Every root of p, by the Durand–Kerner iteration on p in x/scale (scale puts the roots near the
// unit circle), polished by Newton's steps on p itself.
inline std::vector<std::complex<double>> RootsOf(RealPolynomial p, double scale = 1)
{
    using C = std::complex<double>;
    while (!p.empty() && p.back() == 0) p.pop_back();
    const int n = static_cast<int>(p.size()) - 1;
    if (n < 1) return {};
    RealPolynomial q(p.size());
    for (int k = 0; k <= n; ++k) q[k] = p[k] * std::pow(scale, k) / (p[n] * std::pow(scale, n));
    std::vector<C> z(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) z[k] = std::pow(C(0.4, 0.9), k);
    for (int it = 0; it < 2000; ++it) {
        double moved = 0;
        for (int k = 0; k < n; ++k) {
            C d = 1;
            for (int j = 0; j < n; ++j)
                if (j != k) d *= z[k] - z[j];
            const C step = ValueAt(q, z[k]) / d;
            z[k] -= step;
            moved = std::max(moved, std::abs(step) / std::max(1.0, std::abs(z[k])));
        }
        if (moved < 1e-15) break;
    }
    RealPolynomial dp(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) dp[k - 1] = k * p[k];
    for (C& r : z) {
        r *= scale;
        for (int it = 0; it < 3; ++it) {
            const C d = ValueAt(dp, r);
            if (d != C(0)) r -= ValueAt(p, r) / d;
        }
    }
    return z;
}

// The closed-loop poles of the loop gain k·N(s)/D(s): the roots of D(s) + k·N(s).
inline std::vector<std::complex<double>> ClosedLoopPoles(const RealPolynomial& N, const RealPolynomial& D, double k,
                                                         double scale)
{
    return RootsOf(PlusTimes(D, k, N), scale);
}

// The largest real part of the closed-loop poles of k·N/D, over `scale`: negative for a stable
// closed loop.
inline double RightmostPole(const RealPolynomial& N, const RealPolynomial& D, double k, double scale)
{
    double right = -1e300;
    for (const std::complex<double>& p : ClosedLoopPoles(N, D, k, scale)) right = std::max(right, p.real() / scale);
    return right;
}

// The frequencies (Hz, in [fmin, fmax]) where N(jω)/D(jω) meets the negative real axis: the
// positive real roots of Im N(jω)·D(−jω) where its real part is negative.
inline std::vector<double> NegativeRealAxisCrossings(const RealPolynomial& N, const RealPolynomial& D, double fmin,
                                                     double fmax)
{
    using C = std::complex<double>;
    const auto inJw = [](const RealPolynomial& p, int sign) {
        std::vector<C> c(p.size());
        for (size_t k = 0; k < p.size(); ++k) c[k] = p[k] * std::pow(C(0, sign), static_cast<int>(k));
        return c;
    };
    const std::vector<C> n = inJw(N, 1), d = inJw(D, -1);
    RealPolynomial im(n.size() + d.size() - 1, 0.0);
    for (size_t i = 0; i < n.size(); ++i)
        for (size_t j = 0; j < d.size(); ++j) im[i + j] += (n[i] * d[j]).imag();
    std::vector<double> out;
    const double scale = 2 * std::numbers::pi * std::sqrt(fmin * fmax);
    for (const C& r : RootsOf(im, scale)) {
        if (std::fabs(r.imag()) > 1e-6 * std::abs(r) || !(r.real() > 0)) continue;
        const double f = r.real() / (2 * std::numbers::pi);
        const C t = ValueAt(N, C(0, r.real())) / ValueAt(D, C(0, r.real()));
        if (f >= fmin && f <= fmax && t.real() < 0) out.push_back(f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace dv::testing
