#pragma once
// A digital loop read as its hardware runs it, apart from the program's loop functions: the
// voltage-mode buck's averaged state equations discretised exactly over a sampling period (a
// matrix exponential written here), each sample's duty cycle moving the switch's edges at the
// instants a digital PWM moves them, or the compensator's output held for a sampling period in
// front of an analog modulator; its margins read on the unit circle up to half the sampling
// frequency, its stability from the closed loop's state matrix.
#include "plants/Plant.h"
#include "tests/helpers/IndependentMargins.h"
#include "tests/helpers/MatrixExponential.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace dv::testing::sampled {

using C = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// ---- 2 × 2 state algebra -----------------------------------------------------------------------

using M2 = std::array<std::array<double, 2>, 2>;
using V2 = std::array<double, 2>;

inline M2 Mul(const M2& a, const M2& b)
{
    M2 r{};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j];
    return r;
}
inline V2 Mul(const M2& a, const V2& v) { return {a[0][0] * v[0] + a[0][1] * v[1], a[1][0] * v[0] + a[1][1] * v[1]}; }

// e^(A·t).
inline M2 Expm(const M2& A, double t)
{
    return MatrixExponential(M2{{{A[0][0] * t, A[0][1] * t}, {A[1][0] * t, A[1][1] * t}}});
}

inline M2 Inverse(const M2& a)
{
    const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    return {{{a[1][1] / det, -a[0][1] / det}, {-a[1][0] / det, a[0][0] / det}}};
}

// ---- The loop as the hardware runs it ----------------------------------------------------------

// A compensator in z stored as (b0 + b1·z⁻¹ + b2·z⁻²)/(a0 + a1·z⁻¹ + a2·z⁻²), brought to
// (β0 + β1·z⁻¹ + β2·z⁻²)/(1 + α1·z⁻¹ + α2·z⁻²): a PI's a0 = 0 divides out one z⁻¹.
struct Biquad {
    double beta[3] = {0, 0, 0};
    double alpha[2] = {0, 0};
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    {
        if (a0 == 0) {
            beta[0] = b1 / a1, beta[1] = b2 / a1, alpha[0] = a2 / a1;
        } else {
            beta[0] = b0 / a0, beta[1] = b1 / a0, beta[2] = b2 / a0, alpha[0] = a1 / a0, alpha[1] = a2 / a0;
        }
    }
    C operator()(C z) const
    {
        const C w = 1.0 / z;
        return (beta[0] + w * (beta[1] + w * beta[2])) / (1.0 + w * (alpha[0] + w * alpha[1]));
    }
};


// The buck in continuous conduction, states inductor current and capacitor voltage: L·diL/dt =
// Vin·d − RL·iL − vo, C·dvC/dt = iL − vo/R, vo = (vC + Rc·iL)·R/(R + Rc).
struct Buck {
    M2 A{};
    V2 b{}; // per unit of duty cycle
    V2 c{}; // the output voltage
    explicit Buck(const CPlant& p)
    {
        const double R = p.m_Vo * p.m_Vo / p.m_Po;
        const double a = R / (R + p.m_Rc);
        A = {{{-(p.m_RL + a * p.m_Rc) / p.m_L, -a / p.m_L}, {(1 - a * p.m_Rc / R) / p.m_C, -a / (R * p.m_C)}}};
        b = {p.m_Vin / p.m_L, 0};
        c = {a * p.m_Rc, a};
    }
    // The averaged power stage from duty cycle to output voltage, c·(s·I − A)⁻¹·b, as a ratio of
    // polynomials in s (b has no second part).
    RealPolynomial DutyToOutputNumerator() const
    {
        return {(c[1] * A[1][0] - c[0] * A[1][1]) * b[0], c[0] * b[0]};
    }
    RealPolynomial DutyToOutputDenominator() const
    {
        return {A[0][0] * A[1][1] - A[0][1] * A[1][0], -(A[0][0] + A[1][1]), 1};
    }
};

// What a sample does to the power stage: the duty cycle it sets acts as impulses of the given
// areas (s per unit of duty) at the given times after the sample (a PWM edge moved by δd·Te), or
// is held from `start` for one sampling period (an analog modulator behind a converter).
struct Drive {
    std::vector<std::pair<double, double>> impulses; // time after the sample, area
    bool hold = false;
    double start = 0;
};

// The sampled loop: x[k+1] = Φ·x[k] + Σ_j Γ_j·d[k − j], sampled output c·x[k], sensor gain K,
// modulator gain Fm from the compensator's output to the duty cycle, the compensator R(z).
struct SampledBuck {
    double Ts = 0;
    M2 Phi{};
    std::vector<V2> Gamma; // Γ_j, j = 0 .. delay
    V2 c{};
    double K = 0, Fm = 0;

    SampledBuck(const Buck& buck, double fs, const Drive& drive, double sensor, double modulator)
        : Ts(1 / fs), Phi(Expm(buck.A, 1 / fs)), c(buck.c), K(sensor), Fm(modulator)
    {
        const auto add = [&](size_t j, const V2& v) {
            if (Gamma.size() <= j) Gamma.resize(j + 1, V2{0, 0});
            Gamma[j][0] += v[0];
            Gamma[j][1] += v[1];
        };
        // An impulse at n·Ts + r reaches the sample n + 1 later through e^(A·(Ts − r)).
        for (const auto& [t, area] : drive.impulses) {
            const double n = std::floor(t / Ts + 1e-12);
            const double r = std::max(0.0, t - n * Ts);
            V2 g = Mul(Expm(buck.A, Ts - r), buck.b);
            add(static_cast<size_t>(n), {g[0] * area, g[1] * area});
        }
        if (drive.hold) {
            // Held from n·Ts + r to (n + 1)·Ts + r: ∫ e^(A·(Ts − t)) dt·b over [r, Ts) of the one
            // interval and over [0, r) of the next, ∫ = A⁻¹·(e^(A·(Ts − t0)) − e^(A·(Ts − t1))).
            const double n = std::floor(drive.start / Ts + 1e-12);
            const double r = std::max(0.0, drive.start - n * Ts);
            const M2 Ai = Inverse(buck.A);
            const auto integral = [&](double t0, double t1) {
                const M2 e0 = Expm(buck.A, Ts - t0), e1 = Expm(buck.A, Ts - t1);
                const M2 d{{{e0[0][0] - e1[0][0], e0[0][1] - e1[0][1]}, {e0[1][0] - e1[1][0], e0[1][1] - e1[1][1]}}};
                return Mul(Mul(Ai, d), buck.b);
            };
            add(static_cast<size_t>(n), integral(r, Ts));
            if (r > 0) add(static_cast<size_t>(n) + 1, integral(0, r));
        }
    }

    // The power stage and sensor from duty cycle to the sampled, sensed output at z.
    C Plant(C z) const
    {
        C G[2] = {0, 0};
        C zk = 1;
        for (const V2& g : Gamma) {
            G[0] += g[0] / zk;
            G[1] += g[1] / zk;
            zk *= z;
        }
        // (z·I − Φ)⁻¹·G
        const C a = z - Phi[0][0], b = -Phi[0][1], cc = -Phi[1][0], d = z - Phi[1][1];
        const C det = a * d - b * cc;
        const C x0 = (d * G[0] - b * G[1]) / det, x1 = (-cc * G[0] + a * G[1]) / det;
        return K * (c[0] * x0 + c[1] * x1);
    }
    C LoopWithoutCompensator(double f) const { return Fm * Plant(std::polar(1.0, 2 * kPi * f * Ts)); }
    C Loop(const Biquad& R, double f) const { return R(std::polar(1.0, 2 * kPi * f * Ts)) * LoopWithoutCompensator(f); }

    // The spectral radius of the closed loop's state matrix (e = −K·c·x, u = R·e, d = Fm·u):
    // state [x0, x1, u[k−1], u[k−2], e[k−1], e[k−2], d[k−1] .. d[k−J]].
    double ClosedLoopRadius(const Biquad& R) const
    {
        const int J = std::max<int>(1, static_cast<int>(Gamma.size()) - 1);
        const int n = 6 + J;
        std::vector<double> e(n, 0.0), u(n, 0.0);
        e[0] = -K * c[0];
        e[1] = -K * c[1];
        // u = β0·e + β1·e[k−1] + β2·e[k−2] − α1·u[k−1] − α2·u[k−2]
        for (int i = 0; i < n; ++i) u[i] = R.beta[0] * e[i];
        u[2] -= R.alpha[0];
        u[3] -= R.alpha[1];
        u[4] += R.beta[1];
        u[5] += R.beta[2];
        std::vector<std::vector<double>> M(n, std::vector<double>(n, 0.0));
        for (int r = 0; r < 2; ++r) {
            M[r][0] = Phi[r][0];
            M[r][1] = Phi[r][1];
            for (int i = 0; i < n; ++i) M[r][i] += Gamma[0][r] * Fm * u[i];
            for (size_t j = 1; j < Gamma.size(); ++j) M[r][5 + j] += Gamma[j][r];
        }
        M[2] = u;
        M[3][2] = 1;
        M[4] = e;
        M[5][4] = 1;
        for (int i = 0; i < n; ++i) M[6][i] = Fm * u[i];
        for (int j = 2; j <= J; ++j) M[5 + j][4 + j] = 1;
        // ρ = lim ‖M^(2^k)‖^(1/2^k), the powers kept normalised.
        double logScale = 0;
        for (int k = 0; k < 48; ++k) {
            std::vector<std::vector<double>> P(n, std::vector<double>(n, 0.0));
            double norm = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double s = 0;
                    for (int l = 0; l < n; ++l) s += M[i][l] * M[l][j];
                    P[i][j] = s;
                    norm = std::max(norm, std::fabs(s));
                }
            if (norm == 0) return 0;
            for (auto& row : P)
                for (double& x : row) x /= norm;
            M = P;
            logScale = 2 * logScale + std::log(norm);
        }
        return std::exp(logScale / std::pow(2.0, 48));
    }
};

// The drive of a digital PWM as the dialog's settings describe it: the compare value loaded at
// the start of the first modulation period whose moved edge comes after the computation (tsync
// after the sample), then the trailing edge moved at D·Te, the leading edge at (1 − D)·Te, or
// both edges of a triangle (gate high about the period's ends) by half the duty each. Sampled at
// fs, a whole fraction of the modulation frequency, the value stays for every modulation period
// of its sampling period (fs = 0: one period).
inline Drive DpwmDrive(int type, double tsync, double D, double Te, double fs = 0)
{
    std::vector<std::pair<double, double>> edges;
    switch (type) {
    case 0: edges = {{D * Te, Te}}; break;
    case 1: edges = {{(1 - D) * Te, Te}}; break;
    default: edges = {{0.5 * D * Te, 0.5 * Te}, {Te - 0.5 * D * Te, 0.5 * Te}}; break;
    }
    double start = 0;
    while (start + edges.front().first < tsync) start += Te;
    const int periods = fs > 0 ? std::max(1, static_cast<int>(std::lround(1 / (fs * Te)))) : 1;
    Drive drive;
    for (int k = 0; k < periods; ++k)
        for (auto& [t, area] : edges) drive.impulses.push_back({start + k * Te + t, area});
    return drive;
}

// A digital PWM loop run through time, the compensator sampling `samples` times per modulation
// period: each sample's output is ready tsync after it, and each period loads one compare value,
// the last one ready by the period's first moved edge; the others are never used. The buck's
// small-signal states step exactly from event to event (samples and edges of a period); a duty
// cycle d moves each edge by d·Te·share, an impulse of that area into the inductor. Broken at the
// duty cycle, the loop gain at f is what comes back for a sinusoid put in there: −(returned duty
// cycle)/(injected one) at f.
struct DpwmLoopRun {
    Buck buck;
    double K = 0, Fm = 0; // sensor gain; compensator output to duty cycle
    Biquad R;
    double Te = 0, tsync = 0;
    int samples = 1;
    std::vector<std::pair<double, double>> edges; // time in the period, share of the duty

    DpwmLoopRun(const Buck& b, double sensor, double modulator, const Biquad& compensator, double period,
                int perPeriod, int dpwmType, double computation, double D)
        : buck(b), K(sensor), Fm(modulator), R(compensator), Te(period), tsync(computation), samples(perPeriod)
    {
        switch (dpwmType) {
        case 0: edges = {{D * Te, 1}}; break;
        case 1: edges = {{(1 - D) * Te, 1}}; break;
        default: edges = {{0.5 * D * Te, 0.5}, {Te - 0.5 * D * Te, 0.5}}; break;
        }
    }

    // The loop gain at f, from `periods` modulation periods after `settle` periods of start.
    C LoopGain(double f, int settle, int periods) const
    {
        const double Ts = Te / samples;
        // The events of one period in time order: samples (kind −1) and edges (their index).
        std::vector<std::pair<double, int>> events;
        for (int j = 0; j < samples; ++j) events.push_back({j * Ts, -1});
        for (size_t i = 0; i < edges.size(); ++i) events.push_back({edges[i].first, static_cast<int>(i)});
        std::sort(events.begin(), events.end());
        std::vector<M2> step; // from each event to the next (the last to the next period's first)
        for (size_t i = 0; i < events.size(); ++i) {
            const double next = i + 1 < events.size() ? events[i + 1].first : Te + events.front().first;
            step.push_back(Expm(buck.A, next - events[i].first));
        }
        V2 x{0, 0};
        std::vector<double> u, e; // compensator output and input per sample
        const auto output = [&](size_t n) {
            double v = R.beta[0] * e[n];
            if (n >= 1) v += R.beta[1] * e[n - 1] - R.alpha[0] * u[n - 1];
            if (n >= 2) v += R.beta[2] * e[n - 2] - R.alpha[1] * u[n - 2];
            return v;
        };
        const double w = 2 * kPi * f;
        C injected = 0, returned = 0;
        for (int k = 0; k < settle + periods; ++k) {
            const double injection = std::sin(w * k * Te);
            double back = 0;
            for (size_t i = 0; i < events.size(); ++i) {
                const int kind = events[i].second;
                if (kind < 0) {
                    e.push_back(-K * (buck.c[0] * x[0] + buck.c[1] * x[1]));
                    u.push_back(0);
                    u.back() = output(u.size() - 1);
                } else {
                    if (kind == 0) {
                        // The compare value of this period: the last sample ready by its first
                        // edge (taken by now, since tsync ≥ 0).
                        const double edge = k * Te + edges.front().first;
                        const long last = static_cast<long>(std::floor((edge - tsync) / Ts + 1e-9));
                        if (last >= 0) back = Fm * u[static_cast<size_t>(last)];
                    }
                    const double area = injection * Te * edges[static_cast<size_t>(kind)].second;
                    x[0] += buck.b[0] * area;
                    x[1] += buck.b[1] * area;
                }
                x = Mul(step[i], x);
            }
            if (k >= settle) {
                const C turn = std::polar(1.0, -w * k * Te);
                injected += injection * turn;
                returned += back * turn;
            }
        }
        return -returned / injected;
    }
};

// Margins on the unit circle up to fs/2, where the loop turns back mirrored: a loop negative
// there meets the negative real axis at fs/2 itself.
inline LoopMargins MarginsUpToHalf(const std::function<C(double)>& L, double fmin, double fs)
{
    LoopMargins m = FindMarginsApart(L, fmin, 0.5 * fs * (1 - 1e-9));
    const C end = L(0.5 * fs);
    if (end.real() < 0) {
        const double gm = -20 * std::log10(std::abs(end));
        m.phaseCrossovers.push_back({0.5 * fs, gm});
        if (!m.phaseCrossover || std::fabs(gm) < std::fabs(m.gm)) {
            m.phaseCrossover = true;
            m.fpc = 0.5 * fs;
            m.gm = gm;
        }
    }
    return m;
}


} // namespace dv::testing::sampled
