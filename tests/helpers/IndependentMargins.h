#pragma once
// The margins of a loop gain T(f) found apart from the program's design sweeps: T on a fine
// logarithmic grid, its phase followed point to point from the first point's angle in
// (−180°, 180°], every 0 dB crossing and every passage of the phase through −180° (modulo 360°)
// located by bisection on T itself. The phase margin is the phase at the crossing plus 180°; the
// one of least margin is kept, and the passage of least gain margin.
#include <cmath>
#include <complex>
#include <algorithm>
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
            if (!out.crossing || pm < out.phM) out = {true, x, pm, out.phaseCrossover, out.fpc, out.gm};
        }
        const double k0 = std::floor((p[i] + 180) / 360), k1 = std::floor((p[i + 1] + 180) / 360);
        if (k0 != k1) {
            const double level = 360 * std::max(k0, k1) - 180;
            const double x = bisect(i, [&](double y) { return phase(y) - level; });
            const double gm = -dB(T(x));
            if (!out.phaseCrossover || gm < out.gm) {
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

} // namespace dv::testing
