#pragma once
// A step response worked out apart from the program's transform: for a causal, stable H known on
// the imaginary axis, the unit step response is
//     s(t) = (2/π) · ∫0^∞ Re H(jω) · sin(ωt) / ω dω.
// Re H(jω)/ω is sampled on a fine logarithmic grid and taken as a straight line between grid
// points; each piece times sin(ωt) is integrated in closed form, so the grid need not follow the
// oscillation of sin(ωt). Below the first grid point H is its value at DC. No FFT, no periodic
// time signal and no band limit other than the grid's top, which the caller puts where |H| has
// fallen away.
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace dv::testing {

class IndependentStep {
public:
    // H as a function of the angular frequency ω (rad/s); fLow and fHigh in Hz.
    IndependentStep(const std::function<std::complex<double>(double)>& H, double h0, double fLow, double fHigh,
                    int perDecade = 2000)
        : m_h0(h0)
    {
        const double a = std::log10(fLow), b = std::log10(fHigh);
        const int n = static_cast<int>(std::ceil((b - a) * perDecade)) + 1;
        m_w.resize(static_cast<size_t>(n));
        m_g.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double w = 2 * std::numbers::pi * std::pow(10.0, a + (b - a) * i / (n - 1));
            m_w[static_cast<size_t>(i)] = w;
            m_g[static_cast<size_t>(i)] = H(w).real() / w;
        }
        m_top = std::abs(H(m_w.back()));
    }

    // |H| at the top of the grid, for the caller to check that nothing is left above it.
    double TopMagnitude() const { return m_top; }

    double operator()(double t) const
    {
        if (t <= 0) return 0;
        // [0, ω0]: H(0)·Si(ω0·t), from its series (ω0·t is small).
        const double x = m_w[0] * t;
        double si = 0, term = x;
        for (int k = 0; k < 30 && std::abs(term) > 1e-18; ++k) {
            si += term / (2 * k + 1);
            term *= -x * x / ((2 * k + 2) * (2 * k + 3));
        }
        double sum = m_h0 * si;
        for (size_t i = 0; i + 1 < m_w.size(); ++i) {
            const double a = m_w[i], b = m_w[i + 1], ga = m_g[i], gb = m_g[i + 1];
            if ((b - a) * t < 0.05) {
                // Short against the period of sin(ωt): Simpson's rule.
                const double m = 0.5 * (a + b);
                sum += (b - a) / 6 * (ga * std::sin(a * t) + 2 * (ga + gb) * std::sin(m * t) + gb * std::sin(b * t));
                continue;
            }
            const double q = (gb - ga) / (b - a), p = ga - q * a;
            const double ca = std::cos(a * t), cb = std::cos(b * t), sa = std::sin(a * t), sb = std::sin(b * t);
            sum += p * (ca - cb) / t + q * ((a * ca - b * cb) / t + (sb - sa) / (t * t));
        }
        return 2 / std::numbers::pi * sum;
    }

private:
    double m_h0;
    double m_top = 0;
    std::vector<double> m_w, m_g;
};

} // namespace dv::testing
