#pragma once
// Fourier amplitudes by numeric integration, to check the closed forms against.
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace dv::testing {

// Harmonic amplitude of a sampled waveform by Simpson's rule over each smooth piece: the pieces
// are given by their break times, and the waveform by a function of time.
inline double NumericHarmonic(int k, double Ts, const std::vector<double>& breaks, const std::function<double(double)>& i)
{
    const double w = 2 * std::numbers::pi * k / Ts;
    double a = 0, b = 0;
    for (size_t s = 0; s + 1 < breaks.size(); ++s) {
        const double t0 = breaks[s], t1 = breaks[s + 1];
        const int n = 20000;
        const double h = (t1 - t0) / n;
        for (int m = 0; m <= n; ++m) {
            // Inside the piece: the value just after its start and just before its end.
            const double t = t0 + m * h;
            const double tt = m == 0 ? t0 + 1e-9 * h : m == n ? t1 - 1e-9 * h : t;
            const double weight = (m == 0 || m == n) ? 1 : (m % 2 ? 4 : 2);
            a += weight * h / 3 * i(tt) * std::cos(w * t);
            b += weight * h / 3 * i(tt) * std::sin(w * t);
        }
    }
    return 2 / Ts * std::hypot(a, b);
}

} // namespace dv::testing
