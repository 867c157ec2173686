#pragma once
// The digital version of an analog design as its converter runs it, apart from the program's loop
// functions: the compensator's analog coefficients discretised by the bilinear transform prewarped
// at the design's crossover frequency and rounded to a fixed-point word; its output held for a
// sampling period, after the accumulated delay, in front of the analog modulator; the power
// stage's averaged state equations discretised exactly over a sampling period for that held
// input, its output sampled at the sampling instants (a sample taken as the held value changes
// sees the value before). Margins on the unit circle up to half the sampling frequency;
// stability from the roots of the closed loop's characteristic polynomial.
#include "core/MetaFunci.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "tests/helpers/IndependentMargins.h"
#include "tests/helpers/SampledBuckModel.h"

#include <cmath>
#include <complex>
#include <string>

namespace dv::testing::sampled {

// A power stage of two states from duty cycle to output voltage: dx/dt = A·x + b·d, vo = c·x + e·d.
struct TwoStateStage {
    M2 A{};
    V2 b{}, c{};
    double e = 0;
};

// The buck-boost in continuous conduction, states inductor current and capacitor voltage, from its
// operating point (duty cycle D, inductor current IL, load R): with x = 1 − D and a = R/(R + Rc),
//   L·diL/dt = (Vin + a·(VC + Rc·IL))·d − (x·a·Rc + RL)·iL − x·a·vC
//   C·dvC/dt = x·a·iL − (a/R)·vC − a·IL·d
//   vo = x·a·Rc·iL + a·vC − a·Rc·IL·d,       VC = x·R·IL,
// the output seeing the capacitor current's step through its ESR at once.
inline TwoStateStage BuckBoostStage(const CPlant& p)
{
    const double x = 1 - p.m_D, R = p.m_R, a = R / (R + p.m_Rc), IL = p.m_IL;
    const double VC = x * R * IL;
    TwoStateStage s;
    s.A = {{{-(x * a * p.m_Rc + p.m_RL) / p.m_L, -x * a / p.m_L}, {x * a / p.m_C, -a / (R * p.m_C)}}};
    s.b = {(p.m_Vin + a * (VC + p.m_Rc * IL)) / p.m_L, -a * IL / p.m_C};
    s.c = {x * a * p.m_Rc, a};
    s.e = -a * p.m_Rc * IL;
    return s;
}

// The stage's continuous response from duty cycle to output at f (Hz).
inline C StageAt(const TwoStateStage& st, double f)
{
    const C s(0, 2 * kPi * f);
    const C a = s - st.A[0][0], b = -st.A[0][1], c = -st.A[1][0], d = s - st.A[1][1];
    const C det = a * d - b * c;
    const C x0 = (d * st.b[0] - b * st.b[1]) / det, x1 = (-c * st.b[0] + a * st.b[1]) / det;
    return st.c[0] * x0 + st.c[1] * x1 + st.e;
}

// A compensator in z as a ratio of polynomials, coefficients from z^0 up.
struct ZCompensator {
    RealPolynomial N, D;
    C operator()(C z) const { return ValueAt(N, z) / ValueAt(D, z); }
};

// A third-order analog compensator (a Type 3: polynomial 2 over polynomial 3 of the element,
// n2·s² + n1·s + n0 over d3·s³ + d2·s² + d1·s + d0) with s = K·(z − 1)/(z + 1), K = 2π·fp/tan(π·fp/fs), both sides
// multiplied by (z + 1)³ and divided by the leading coefficient of the denominator; then each
// coefficient rounded towards zero to a step of 2^−(bits − i − 1), i the integer bits the largest
// coefficient needs (none below 1), a numerator that would sum to 0 given one step in its first
// place, and the denominator's last coefficient set so that it vanishes at z = 1.
inline ZCompensator RoundedBilinear(const CMetaFunci& analog, double fp, double fs, int bits)
{
    const double* n = analog.m_poly[2];
    const double* d = analog.m_poly[3];
    const double K = 2 * kPi * fp / std::tan(kPi * fp / fs);
    const RealPolynomial zm{-1, 1}, zp{1, 1};
    const auto power = [](const RealPolynomial& p, int k) {
        RealPolynomial r{1};
        for (int i = 0; i < k; ++i) r = Times(r, p);
        return r;
    };
    // Σ c_k·K^k·(z − 1)^k·(z + 1)^(3 − k) for the coefficients c_0 .. c_3 of s^0 .. s^3.
    const auto substitute = [&](const double (&c)[4]) {
        RealPolynomial r(4, 0.0);
        for (int k = 0; k <= 3; ++k) r = PlusTimes(r, c[k] * std::pow(K, k), Times(power(zm, k), power(zp, 3 - k)));
        return r;
    };
    const double num[4] = {n[4], n[3], n[2], 0.0};
    const double den[4] = {d[4], d[3], d[2], d[1]};
    RealPolynomial N = substitute(num), D = substitute(den);
    const double lead = D[3];
    for (double& x : N) x /= lead;
    for (double& x : D) x /= lead;
    double largest = 0;
    for (const RealPolynomial* p : {&N, &D})
        for (double x : *p) largest = std::max(largest, std::fabs(x));
    int integerBits = 0;
    if (largest >= 1) {
        const double e = std::log2(std::trunc(largest));
        integerBits = e == std::floor(e) ? static_cast<int>(e) : static_cast<int>(std::trunc(e + 1));
    }
    const double step = std::ldexp(1.0, -(bits - integerBits - 1));
    const auto round = [step](double x) { return std::trunc(x / step) * step; };
    ZCompensator q;
    q.N = N;
    q.D = D;
    double sum = 0;
    for (double& x : q.N) sum += (x = round(x));
    if (sum == 0) q.N[3] += step; // the first place of a third-order numerator
    q.D[3] = round(D[3]);
    q.D[2] = round(D[2]);
    q.D[1] = round(D[1]);
    q.D[0] = -(q.D[3] + q.D[2] + q.D[1]);
    return q;
}

// The loop R(z)·P(z): P the stage behind the hold, the sensor and the modulator (their gains),
// P(z) = gain·Np(z)/(Dp(z)·z^(n+1)), the accumulated delay td = n·Ts + r with 0 ≤ r < Ts.
struct HeldDigitalLoop {
    double Ts = 0, gain = 0;
    int n = 0;
    RealPolynomial Np, Dp;
    ZCompensator R;

    HeldDigitalLoop(const TwoStateStage& st, double fs, double td, double sensorTimesModulator, ZCompensator r)
        : Ts(1 / fs), gain(sensorTimesModulator), R(std::move(r))
    {
        const M2 Phi = Expm(st.A, Ts);
        n = static_cast<int>(std::floor(td / Ts + 1e-9));
        const double rest = std::max(0.0, td - n * Ts);
        // Held from (k − n)·Ts + r to (k − n + 1)·Ts + r: the sample k + 1 sees the value u[k−n]
        // through ∫ e^(A·(Ts − t)) dt·b over [r, Ts) and u[k−n−1] over [0, r).
        const M2 Ai = Inverse(st.A);
        const auto held = [&](double t0, double t1) {
            const M2 e0 = Expm(st.A, Ts - t0), e1 = Expm(st.A, Ts - t1);
            const M2 d{{{e0[0][0] - e1[0][0], e0[0][1] - e1[0][1]}, {e0[1][0] - e1[1][0], e0[1][1] - e1[1][1]}}};
            return Mul(Mul(Ai, d), st.b);
        };
        const V2 g0 = held(rest, Ts), g1 = held(0, rest);
        // c·adj(z·I − Φ)·(g0·z + g1) + e·det(z·I − Φ), the output's direct part seeing u[k−n−1].
        const RealPolynomial row0{-st.c[0] * Phi[1][1] + st.c[1] * Phi[1][0], st.c[0]};
        const RealPolynomial row1{st.c[0] * Phi[0][1] - st.c[1] * Phi[0][0], st.c[1]};
        Dp = {Phi[0][0] * Phi[1][1] - Phi[0][1] * Phi[1][0], -(Phi[0][0] + Phi[1][1]), 1};
        Np = PlusTimes(PlusTimes(Times(row0, RealPolynomial{g1[0], g0[0]}), 1, Times(row1, RealPolynomial{g1[1], g0[1]})),
                       st.e, Dp);
    }
    C Loop(double f) const
    {
        const C z = std::polar(1.0, 2 * kPi * f * Ts);
        return R(z) * gain * ValueAt(Np, z) / (ValueAt(Dp, z) * std::pow(z, n + 1));
    }
    // The closed loop's poles outside the unit circle: roots of R's denominator·Dp·z^(n+1) +
    // gain·R's numerator·Np.
    int UnstablePoles() const
    {
        RealPolynomial delay(static_cast<size_t>(n + 2), 0.0);
        delay.back() = 1;
        const RealPolynomial chi = PlusTimes(Times(Times(R.D, Dp), delay), gain, Times(R.N, Np));
        int count = 0;
        for (const C& z : RootsOf(chi)) count += std::abs(z) > 1 ? 1 : 0;
        return count;
    }
};

// A figure the program writes into a text, read back: the number (engineering notation allowed)
// after `label`, up to a blank, a comma, a line's end, "Hz" or the degree sign; NaN without one.
inline double NumberAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    if (at == std::string::npos) return std::nan("");
    const size_t from = at + label.size();
    const size_t end = text.find_first_of(" ,\r\nH\xBA", from);
    double value = 0;
    return ElectToNumb(CString(text.substr(from, end - from).c_str()), value) ? value : std::nan("");
}

} // namespace dv::testing::sampled
