#pragma once
// The margins of a loop gain T(f) found apart from the program's design sweeps: T on a fine
// logarithmic grid, its phase followed point to point from the first point's angle in
// (−180°, 180°], every 0 dB crossing and every passage of the phase through −180° (modulo 360°)
// located by bisection on T itself. The phase margin is the phase at the crossing plus 180°; the
// one of least margin is kept, and the passage of least gain margin.
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace dv::testing {

struct LoopMargins {
    bool crossing = false;
    double fc = 0, phM = 0;
    bool phaseCrossover = false;
    double fpc = 0, gm = 0;
};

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
    const auto bisect = [&](size_t i, const std::function<double(double)>& g) {
        double a = f[i], b = f[i + 1];
        const bool below = g(a) < 0;
        for (int k = 0; k < 100; ++k) {
            const double m = std::sqrt(a * b);
            ((g(m) < 0) == below ? a : b) = m;
        }
        return std::sqrt(a * b);
    };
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

} // namespace dv::testing
