#pragma once
// The switching ripple of a converter worked out here, apart from the program, for the tests of the
// waveform panes: the current a topology feeds its output network, built from the converter's own
// numbers (input and output voltage, inductance, duty cycle, switching frequency); its Fourier
// coefficients integrated piece by piece in complex form; the output network and the compensator
// evaluated here; and the output voltage of the network simulated step by step.
#include "core/MetaFunci.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace dv::testing::ripple {

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// One period of a current as straight segments, from t0 to t1, from i0 to i1.
struct Segment {
    double t0, t1, i0, i1;
};
struct Current {
    double T = 0;
    std::vector<Segment> segments;

    double At(double t) const
    {
        const double tau = t - T * std::floor(t / T);
        for (const Segment& s : segments)
            if (tau >= s.t0 && tau < s.t1) return s.i0 + (s.i1 - s.i0) * (tau - s.t0) / (s.t1 - s.t0);
        return 0.0;
    }
};

// c_n = (2/T)·∫ i(t)·e^(−j·n·ω·t) dt over the period, so that i(t) = mean + Σ Re(c_n·e^(j·n·ω·t)).
// On a segment i = i0 + q·(t − t0): ∫ = j·(i1·e1 − i0·e0)/k + q·(e1 − e0)/k², k = n·ω, e = e^(−j·k·t).
inline Complex Coefficient(const Current& c, int n)
{
    const double k = n * kTwoPi / c.T;
    Complex sum = 0;
    for (const Segment& s : c.segments) {
        const Complex e0 = std::polar(1.0, -k * s.t0), e1 = std::polar(1.0, -k * s.t1);
        const double q = (s.i1 - s.i0) / (s.t1 - s.t0);
        sum += Complex(0, 1) * (s.i1 * e1 - s.i0 * e0) / k + q * (e1 - e0) / (k * k);
    }
    return 2.0 / c.T * sum;
}

// Σ Re(H(n)·c_n·e^(j·n·ω·t)) for n = 1..N at each time: the current's ripple through H.
inline std::vector<double> Synthesize(const Current& c, const std::function<Complex(Complex s)>& H,
                                      const std::vector<double>& times, int N)
{
    std::vector<Complex> m(static_cast<size_t>(N) + 1);
    for (int n = 1; n <= N; ++n) m[static_cast<size_t>(n)] = H({0.0, n * kTwoPi / c.T}) * Coefficient(c, n);
    std::vector<double> y;
    for (double t : times) {
        double v = 0;
        for (int n = 1; n <= N; ++n) v += (m[static_cast<size_t>(n)] * std::polar(1.0, n * kTwoPi / c.T * t)).real();
        y.push_back(v);
    }
    return y;
}

// An element's rational response, polynomial 2 over polynomial 3 (s^k stored at index 4 − k), by
// Horner's rule.
inline Complex Rational(const CMetaFunci& e, Complex s)
{
    Complex n = 0, d = 0;
    for (int k = 4; k >= 0; --k) {
        n = n * s + e.m_poly[2][4 - k];
        d = d * s + e.m_poly[3][4 - k];
    }
    return n / d;
}

// R ∥ (Rc + 1/(s·C)).
inline Complex Network(double R, double Rc, double C, Complex s)
{
    const Complex branch = Rc + 1.0 / (s * C);
    return R * branch / (R + branch);
}

// The output voltage's ripple in steady state, by simulation of the network: the capacitor charges
// with (R·i − vC)/(R + Rc) and the output is vC + Rc·(R·i − vC)/(R + Rc). One period is an affine
// map of the capacitor voltage, found from two runs; the steady state is its fixed point, run once
// more with the output kept at every step (RK4, `steps` steps per period): the output at k·T/steps.
inline std::vector<double> SimulatedOutput(const Current& c, double R, double Rc, double C, int steps = 40000)
{
    const double h = c.T / steps;
    auto rate = [&](double t, double v) { return (R * c.At(t) - v) / ((R + Rc) * C); };
    std::vector<double> out;
    auto run = [&](double v, bool keep) {
        for (int k = 0; k < steps; ++k) {
            const double t = k * h;
            if (keep) out.push_back(v + Rc * (R * c.At(t) - v) / (R + Rc));
            const double k1 = rate(t, v), k2 = rate(t + h / 2, v + h / 2 * k1), k3 = rate(t + h / 2, v + h / 2 * k2),
                         k4 = rate(t + h, v + h * k3);
            v += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        }
        return v;
    };
    const double b = run(0.0, false), a = run(1.0, false) - b;
    run(b / (1 - a), true);
    return out;
}

// The simulated output at the given times (any t: the period repeats).
inline std::vector<double> SimulatedOutputAt(const Current& c, double R, double Rc, double C,
                                             const std::vector<double>& times)
{
    const std::vector<double> period = SimulatedOutput(c, R, Rc, C);
    std::vector<double> y;
    for (double t : times) {
        const double tau = t - c.T * std::floor(t / c.T);
        y.push_back(period[std::min(period.size() - 1, static_cast<size_t>(tau / c.T * period.size()))]);
    }
    return y;
}

inline double PeakToPeak(const std::vector<double>& y)
{
    const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
    return y.empty() ? 0.0 : *hi - *lo;
}

// The fraction of the samples at 1.
inline double Duty(const std::vector<double>& pwm)
{
    return pwm.empty() ? 0.0 : static_cast<double>(std::count(pwm.begin(), pwm.end(), 1.0)) / pwm.size();
}

// The converter's numbers the currents are built from.
struct Converter {
    double Vin = 0, Vo = 0, L = 0, Fsw = 0, D = 0, Io = 0, Nt = 1;
    bool continuous = true;
};

// A triangle rising over D·T by `rise` around `mean` in continuous conduction; from 0 to `peak`
// over D·T and back to 0 over D2·T in discontinuous conduction. `diode` keeps only the fall.
inline Current Triangle(double T, double D, double D2, double mean, double rise, double peak, bool continuous,
                        bool diode, double scale = 1)
{
    Current c;
    c.T = T;
    if (continuous) {
        const double lo = mean - rise / 2, hi = mean + rise / 2;
        c.segments.push_back({0, D * T, diode ? 0 : scale * lo, diode ? 0 : scale * hi});
        c.segments.push_back({D * T, T, scale * hi, scale * lo});
    } else {
        c.segments.push_back({0, D * T, 0, diode ? 0 : scale * peak});
        c.segments.push_back({D * T, (D + D2) * T, scale * peak, 0});
        c.segments.push_back({(D + D2) * T, T, 0, 0});
    }
    return c;
}

// The buck's inductor current: it rises with Vin − Vo and falls with Vo; its average is Io.
inline Current BuckInductor(const Converter& k)
{
    const double T = 1 / k.Fsw, up = (k.Vin - k.Vo) * k.D * T / k.L;
    return Triangle(T, k.D, k.D * (k.Vin - k.Vo) / k.Vo, k.Io, up, up, k.continuous, false);
}

// The forward's output inductor: it rises with Nt·Vin − Vo while the switch is on.
inline Current ForwardInductor(const Converter& k)
{
    const double T = 1 / k.Fsw, up = (k.Nt * k.Vin - k.Vo) * k.D * T / k.L;
    return Triangle(T, k.D, k.D * (k.Nt * k.Vin - k.Vo) / k.Vo, k.Io, up, up, k.continuous, false);
}

// The boost's diode: the inductor (average Io/(1 − D), rising with Vin) while the switch is off;
// in discontinuous conduction it falls with Vo − Vin.
inline Current BoostDiode(const Converter& k)
{
    const double T = 1 / k.Fsw, up = k.Vin * k.D * T / k.L;
    return Triangle(T, k.D, k.D * k.Vin / (k.Vo - k.Vin), k.Io / (1 - k.D), up, up, k.continuous, true);
}

// The buck-boost's diode: as the boost's, the fall with Vo.
inline Current BuckBoostDiode(const Converter& k)
{
    const double T = 1 / k.Fsw, up = k.Vin * k.D * T / k.L;
    return Triangle(T, k.D, k.D * k.Vin / std::fabs(k.Vo), k.Io / (1 - k.D), up, up, k.continuous, true);
}

// The flyback's secondary: the magnetizing current (average Nt·Io/(1 − D), rising with Vin) while
// the switch is off, divided by Nt; it falls with Vo/Nt on the primary side.
inline Current FlybackSecondary(const Converter& k)
{
    const double T = 1 / k.Fsw, up = k.Vin * k.D * T / k.L;
    return Triangle(T, k.D, k.D * k.Vin * k.Nt / k.Vo, k.Nt * k.Io / (1 - k.D), up, up, k.continuous, true,
                    1 / k.Nt);
}

} // namespace dv::testing::ripple
