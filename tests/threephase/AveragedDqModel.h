#pragma once
// The three-phase boost rectifier with its L filter, run by its dq control, written from the
// circuit apart from the program's transfer matrices: the averaged state equations in the frame
// that turns with the grid (grid voltage on d), the DC link's capacitor with its series resistance
// and the load, first-order sensors carried into that frame, the modulator that divides by the
// sensed DC voltage and cancels the filter's cross terms with the sensed currents, and the current
// and voltage PIs. The nonlinear equations are linearised about their equilibrium by central
// differences, with the losses of the filter in the power balance. The loop broken at a
// controller's output comes from the state matrices at s (or at z for the sampled control, the
// circuit discretised exactly over a sampling period with the duty held and computed one period
// ahead); the closed loop's poles are the eigenvalues of its state matrix.
#include "tests/helpers/MatrixExponential.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dq_model {

using C = std::complex<double>;
using Vec = std::vector<double>;
using Mat = std::vector<Vec>;

// ---- Dense algebra ---------------------------------------------------------------------------

inline Mat Zeros(size_t rows, size_t cols) { return Mat(rows, Vec(cols, 0.0)); }

inline Mat Times(const Mat& a, const Mat& b)
{
    Mat r = Zeros(a.size(), b[0].size());
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t k = 0; k < b.size(); ++k)
            for (size_t j = 0; j < b[0].size(); ++j) r[i][j] += a[i][k] * b[k][j];
    return r;
}

inline Mat Expm(const Mat& m) { return dv::testing::MatrixExponential(m); }

// c·(x·I − A)⁻¹·b + d, by elimination with partial pivoting.
inline C Transfer(const Mat& A, const Vec& b, const Vec& c, double d, C x)
{
    const size_t n = A.size();
    std::vector<std::vector<C>> m(n, std::vector<C>(n + 1));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) m[i][j] = (i == j ? x : C(0)) - A[i][j];
        m[i][n] = b[i];
    }
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
        std::swap(m[col], m[pivot]);
        for (size_t r = col + 1; r < n; ++r) {
            const C f = m[r][col] / m[col][col];
            for (size_t k = col; k <= n; ++k) m[r][k] -= f * m[col][k];
        }
    }
    std::vector<C> y(n);
    for (size_t i = n; i-- > 0;) {
        C v = m[i][n];
        for (size_t k = i + 1; k < n; ++k) v -= m[i][k] * y[k];
        y[i] = v / m[i][i];
    }
    C r = d;
    for (size_t i = 0; i < n; ++i) r += c[i] * y[i];
    return r;
}

// The eigenvalues of a real square matrix: Householder reduction to Hessenberg form, then shifted
// QR steps (Wilkinson's shift, Givens rotations) in complex arithmetic, deflating from the bottom.
inline std::vector<C> Eigenvalues(const Mat& a)
{
    const int n = static_cast<int>(a.size());
    std::vector<std::vector<C>> h(n, std::vector<C>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) h[i][j] = a[i][j];
    for (int k = 0; k + 2 < n; ++k) {
        double alpha = 0;
        for (int i = k + 1; i < n; ++i) alpha += std::norm(h[i][k]);
        alpha = std::sqrt(alpha);
        if (alpha == 0) continue;
        std::vector<C> v(n - k - 1);
        for (int i = k + 1; i < n; ++i) v[i - k - 1] = h[i][k];
        const C phase = std::abs(v[0]) > 0 ? v[0] / std::abs(v[0]) : C(1);
        v[0] += phase * alpha;
        double vv = 0;
        for (const C& x : v) vv += std::norm(x);
        for (int j = 0; j < n; ++j) {
            C s = 0;
            for (int i = k + 1; i < n; ++i) s += std::conj(v[i - k - 1]) * h[i][j];
            for (int i = k + 1; i < n; ++i) h[i][j] -= 2.0 * v[i - k - 1] * s / vv;
        }
        for (int i = 0; i < n; ++i) {
            C s = 0;
            for (int j = k + 1; j < n; ++j) s += h[i][j] * v[j - k - 1];
            for (int j = k + 1; j < n; ++j) h[i][j] -= 2.0 * s * std::conj(v[j - k - 1]) / vv;
        }
    }
    std::vector<C> eig;
    int hi = n - 1, iterations = 0;
    while (hi >= 0) {
        int l = hi;
        while (l > 0 && std::abs(h[l][l - 1]) > 1e-15 * (std::abs(h[l][l]) + std::abs(h[l - 1][l - 1]))) --l;
        if (l == hi) {
            eig.push_back(h[hi][hi]);
            --hi;
            iterations = 0;
            continue;
        }
        if (++iterations > 500) throw std::runtime_error("QR steps do not converge");
        const C p = h[hi - 1][hi - 1], q = h[hi - 1][hi], r = h[hi][hi - 1], t = h[hi][hi];
        const C half = 0.5 * (p + t), root = std::sqrt(half * half - (p * t - q * r));
        C mu = std::abs(half + root - t) < std::abs(half - root - t) ? half + root : half - root;
        if (iterations % 10 == 0) mu = t + 0.75 * std::abs(r); // an exceptional shift now and then
        for (int k = l; k <= hi; ++k) h[k][k] -= mu;
        std::vector<std::pair<C, C>> turns;
        for (int k = l; k < hi; ++k) {
            const C x = h[k][k], y = h[k + 1][k];
            const double rr = std::hypot(std::abs(x), std::abs(y));
            const C c = rr > 0 ? x / rr : C(1), s = rr > 0 ? y / rr : C(0);
            for (int j = k; j <= hi; ++j) {
                const C u = h[k][j], w = h[k + 1][j];
                h[k][j] = std::conj(c) * u + std::conj(s) * w;
                h[k + 1][j] = -s * u + c * w;
            }
            turns.emplace_back(c, s);
        }
        for (int k = l; k < hi; ++k) {
            const auto [c, s] = turns[k - l];
            for (int i = l; i <= std::min(k + 2, hi); ++i) {
                const C u = h[i][k], w = h[i][k + 1];
                h[i][k] = u * c + w * s;
                h[i][k + 1] = -u * std::conj(s) + w * std::conj(c);
            }
        }
        for (int k = l; k <= hi; ++k) h[k][k] += mu;
    }
    return eig;
}

// ---- The converter ---------------------------------------------------------------------------

enum class Load { kResistive, kConstantPower, kConstantCurrent };

struct Stage {
    double E = 0;  // grid phase voltage, peak
    double w = 0;  // grid angular frequency
    double L = 0, RL = 0, C = 0, Rc = 0, Vo = 0, Po = 0;
    Load load = Load::kResistive;
    double Vp = 10;           // carrier peak: the duty is in its units
    double kI = 1, fI = 1e5;  // current sensor: gain, bandwidth (Hz)
    double kV = 1, fV = 1e5;  // output voltage sensor

    // The load's current at the DC voltage v: Po at Vo for each kind.
    double LoadCurrent(double v) const
    {
        switch (load) {
        case Load::kResistive: return v * Po / (Vo * Vo);
        case Load::kConstantPower: return Po / v;
        default: return Po / Vo;
        }
    }
    // The DC voltage with the capacitor at vc and the converter feeding idc: vo = vc + Rc·(idc − iload(vo)).
    double DcVoltage(double vc, double idc) const
    {
        const double a = vc + Rc * idc;
        switch (load) {
        case Load::kResistive: return a / (1 + Rc * Po / (Vo * Vo));
        case Load::kConstantPower: return 0.5 * (a + std::sqrt(a * a - 4 * Rc * Po));
        default: return a - Rc * Po / Vo;
        }
    }
};

// What the controllers produce and what the modulator does with it: the duty (carrier units) from
// the current controller's outputs u, the sensed currents and the sensed DC voltage.
struct Duty {
    double d, q;
};
inline Duty Modulate(const Stage& st, double ud, double uq, double isd, double isq, double vos)
{
    return {2 * st.Vp * (-ud + st.w * st.L * isq) / vos, 2 * st.Vp * (-uq - st.w * st.L * isd) / vos};
}

// The circuit's states: the filter's currents, the capacitor's voltage, the sensors' outputs.
enum Circuit { kId, kIq, kVc, kXd, kXq, kY, kCircuitStates };

// Their rates with the duty d held; vo is the DC voltage they give.
inline Vec CircuitRates(const Stage& st, const Vec& x, Duty d, double* vo = nullptr)
{
    const double idc = 0.75 / st.Vp * (d.d * x[kId] + d.q * x[kIq]);
    const double v = st.DcVoltage(x[kVc], idc);
    if (vo) *vo = v;
    const double vd = d.d * v / (2 * st.Vp), vq = d.q * v / (2 * st.Vp);
    const double wI = 2 * std::numbers::pi * st.fI, wV = 2 * std::numbers::pi * st.fV, wL = st.w * st.L;
    Vec r(kCircuitStates);
    r[kId] = (st.E - st.RL * x[kId] + wL * x[kIq] - vd) / st.L;
    r[kIq] = (-st.RL * x[kIq] - wL * x[kId] - vq) / st.L;
    r[kVc] = (idc - st.LoadCurrent(v)) / st.C;
    // A stationary-frame first-order sensor seen in the turning frame.
    r[kXd] = wI * (st.kI * x[kId] - x[kXd]) + st.w * x[kXq];
    r[kXq] = wI * (st.kI * x[kIq] - x[kXq]) - st.w * x[kXd];
    r[kY] = wV * (st.kV * v - x[kY]);
    return r;
}

// The equilibrium at Vo with the grid current on d: the grid gives Po and the filter's losses.
struct Equilibrium {
    Vec x;           // circuit states
    Duty d;          // duty
    double ud, uq;   // current controllers' outputs
    double rd, rq;   // current references (rq keeps the q current at 0)
    double vref;     // sensed DC voltage reference
};
inline Equilibrium EquilibriumOf(const Stage& st)
{
    Equilibrium e;
    const double id = (st.E - std::sqrt(st.E * st.E - 4 * st.RL * st.Po / 1.5)) / (2 * st.RL);
    const double wI = 2 * std::numbers::pi * st.fI;
    // wI·(kI·id − xd) + w·xq = 0 and wI·xq + w·xd = 0.
    const double xd = st.kI * id * wI * wI / (wI * wI + st.w * st.w), xq = -st.w / wI * xd;
    e.x = {id, 0.0, st.Vo, xd, xq, st.kV * st.Vo};
    const double vd = st.E - st.RL * id, vq = -st.w * st.L * id;
    e.d = {2 * st.Vp * vd / st.Vo, 2 * st.Vp * vq / st.Vo};
    const double vos = e.x[kY], wL = st.w * st.L;
    e.ud = wL * xq - e.d.d * vos / (2 * st.Vp);
    e.uq = -wL * xd - e.d.q * vos / (2 * st.Vp);
    e.rd = xd;
    e.rq = xq;
    e.vref = vos;
    return e;
}

// Where a loop is broken: nowhere (the closed loop), at the voltage controller's output (the d
// current reference) with everything else closed, or at the d current controller's output with
// the q current controller's output and the d reference held (the voltage loop open).
enum class Break { kNone, kVoltage, kCurrentD };

// A linear model x' = A·x + b·in, out = c·x + d·in (x[k+1] and x[k] when sampled), about the
// equilibrium; the loop gain at the break is −(c·(xI − A)⁻¹·b + d).
struct Linear {
    Mat A;
    Vec b, c;
    double d = 0;
    C LoopAt(C x) const { return -Transfer(A, b, c, d, x); }
};

// Central differences of f(x, in) → (rates, out) about (x0, in0).
template <class F>
Linear Linearise(const F& f, const Vec& x0, double in0)
{
    const size_t n = x0.size();
    Linear m;
    m.A = Zeros(n, n);
    m.b.assign(n, 0.0);
    m.c.assign(n, 0.0);
    const auto column = [&](const Vec& xp, double ip, const Vec& xm, double im, double h, Vec& col, double& out) {
        double op = 0, om = 0;
        const Vec rp = f(xp, ip, op), rm = f(xm, im, om);
        for (size_t i = 0; i < n; ++i) col[i] = (rp[i] - rm[i]) / (2 * h);
        out = (op - om) / (2 * h);
    };
    Vec col(n);
    for (size_t j = 0; j < n; ++j) {
        const double h = 1e-6 * std::max(1.0, std::abs(x0[j]));
        Vec xp = x0, xm = x0;
        xp[j] += h;
        xm[j] -= h;
        column(xp, in0, xm, in0, h, col, m.c[j]);
        for (size_t i = 0; i < n; ++i) m.A[i][j] = col[i];
    }
    const double h = 1e-6 * std::max(1.0, std::abs(in0));
    column(x0, in0 + h, x0, in0 - h, h, m.b, m.d);
    return m;
}

// ---- Continuous control: PIs Kp·(1 + 1/(Ti·s)) ------------------------------------------------

struct Pi {
    double Kp, Ti;
};

class AnalogLoop {
public:
    // The circuit's states, then the integrals of the d and q current errors and of the voltage error.
    enum { kSd = kCircuitStates, kSq, kSv, kStates };

    AnalogLoop(const Stage& st, Pi current, Pi voltage) : m_st(st), m_ci(current), m_cv(voltage), m_eq(EquilibriumOf(st))
    {
        m_x0 = m_eq.x;
        m_x0.insert(m_x0.end(), {m_eq.ud * m_ci.Ti / m_ci.Kp, m_eq.uq * m_ci.Ti / m_ci.Kp, m_eq.rd * m_cv.Ti / m_cv.Kp});
    }

    Linear At(Break b) const
    {
        const double in0 = b == Break::kVoltage ? m_eq.rd : b == Break::kCurrentD ? m_eq.ud : 0.0;
        return Linearise([&](const Vec& x, double in, double& out) { return Rates(x, b, in, out); }, m_x0, in0);
    }
    const Vec& EquilibriumState() const { return m_x0; }

    // The rates at x with the loop broken at b (in: the signal put in there; out: what the
    // controller there would give).
    Vec Rates(const Vec& x, Break b, double in, double& out) const
    {
        const double isd = x[kXd], isq = x[kXq], vos = x[kY];
        const double ev = m_eq.vref - vos;
        const double cv = m_cv.Kp * (ev + x[kSv] / m_cv.Ti);
        const double rd = b == Break::kVoltage ? in : b == Break::kCurrentD ? m_eq.rd : cv;
        const double ed = rd - isd, eq = m_eq.rq - isq;
        const double pid = m_ci.Kp * (ed + x[kSd] / m_ci.Ti), piq = m_ci.Kp * (eq + x[kSq] / m_ci.Ti);
        const double ud = b == Break::kCurrentD ? in : pid, uq = b == Break::kCurrentD ? m_eq.uq : piq;
        out = b == Break::kVoltage ? cv : b == Break::kCurrentD ? pid : 0.0;
        Vec r = CircuitRates(m_st, Vec(x.begin(), x.begin() + kCircuitStates), Modulate(m_st, ud, uq, isd, isq, vos));
        r.insert(r.end(), {ed, eq, ev});
        return r;
    }

private:
    Stage m_st;
    Pi m_ci, m_cv;
    Equilibrium m_eq;
    Vec m_x0;
};

// ---- Sampled control: PIs Kz·(z − Rz)/(z − 1) -------------------------------------------------

struct DigitalPi {
    double Kz, Rz;
};

// Each period T the sensors' outputs are sampled, the PIs run, and the duty they give is applied
// from the next sample on, held for one period (the circuit between samples is the linearised one
// discretised exactly).
class SampledLoop {
public:
    // The circuit's states, the duty being applied, the PIs' accumulators (d, q current; voltage).
    enum { kDd = kCircuitStates, kDq, kAd, kAq, kAv, kStates };

    SampledLoop(const Stage& st, DigitalPi current, DigitalPi voltage, double T)
        : m_st(st), m_ci(current), m_cv(voltage), m_eq(EquilibriumOf(st))
    {
        // The circuit about its equilibrium with the duty as its input, over one period.
        const size_t n = kCircuitStates;
        Mat aug = Zeros(n + 2, n + 2);
        for (int input = 0; input < 2; ++input) {
            const Linear l = Linearise(
                [&](const Vec& x, double in, double& out) {
                    out = 0;
                    Duty d = m_eq.d;
                    (input == 0 ? d.d : d.q) = in;
                    return CircuitRates(m_st, x, d);
                },
                m_eq.x, input == 0 ? m_eq.d.d : m_eq.d.q);
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = 0; j < n; ++j) aug[i][j] = l.A[i][j] * T;
                aug[i][n + input] = l.b[i] * T;
            }
        }
        m_step = Expm(aug);
        m_x0 = m_eq.x;
        m_x0.insert(m_x0.end(), {m_eq.d.d, m_eq.d.q, m_eq.ud, m_eq.uq, m_eq.rd});
    }

    Linear At(Break b) const
    {
        const double in0 = b == Break::kVoltage ? m_eq.rd : b == Break::kCurrentD ? m_eq.ud : 0.0;
        return Linearise([&](const Vec& x, double in, double& out) { return Next(x, b, in, out); }, m_x0, in0);
    }

    // The state one period on.
    Vec Next(const Vec& x, Break b, double in, double& out) const
    {
        const size_t n = kCircuitStates;
        Vec r(kStates);
        for (size_t i = 0; i < n; ++i) {
            double v = m_eq.x[i];
            for (size_t j = 0; j < n; ++j) v += m_step[i][j] * (x[j] - m_eq.x[j]);
            v += m_step[i][n] * (x[kDd] - m_eq.d.d) + m_step[i][n + 1] * (x[kDq] - m_eq.d.q);
            r[i] = v;
        }
        const double isd = x[kXd], isq = x[kXq], vos = x[kY];
        const double ev = m_eq.vref - vos;
        const double cv = m_cv.Kz * ev + x[kAv];
        const double rd = b == Break::kVoltage ? in : b == Break::kCurrentD ? m_eq.rd : cv;
        const double ed = rd - isd, eq = m_eq.rq - isq;
        const double pid = m_ci.Kz * ed + x[kAd], piq = m_ci.Kz * eq + x[kAq];
        const double ud = b == Break::kCurrentD ? in : pid, uq = b == Break::kCurrentD ? m_eq.uq : piq;
        out = b == Break::kVoltage ? cv : b == Break::kCurrentD ? pid : 0.0;
        const Duty d = Modulate(m_st, ud, uq, isd, isq, vos);
        r[kDd] = d.d;
        r[kDq] = d.q;
        r[kAd] = x[kAd] + m_ci.Kz * (1 - m_ci.Rz) * ed;
        r[kAq] = x[kAq] + m_ci.Kz * (1 - m_ci.Rz) * eq;
        r[kAv] = x[kAv] + m_cv.Kz * (1 - m_cv.Rz) * ev;
        return r;
    }

private:
    Stage m_st;
    DigitalPi m_ci, m_cv;
    Equilibrium m_eq;
    Mat m_step; // e^([[A, B], [0, 0]]·T): the circuit's transition and the held duty's share
    Vec m_x0;
};

} // namespace dq_model
