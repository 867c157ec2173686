#include "blocks/SampledFilter.h"

#include "core/MatrixExponential.h"

#include <cmath>
#include <utility>

namespace three_phase {

namespace {

using Complex = std::complex<double>;
constexpr int kMax = SampledFilter::kMaxStates;

bool Positive(double v) { return std::isfinite(v) && v > 0.0; }
bool NotNegative(double v) { return std::isfinite(v) && v >= 0.0; }

// The rates of one axis, L·di/dt and C·dv/dt divided out, at state x with converter voltage v. The
// currents run from the converter towards the grid.
struct Rates {
    FilterCircuit c;
    int n;
    void operator()(const double* x, double v, double* r) const
    {
        if (c.kind == FilterCircuit::kL) {
            r[0] = (v - c.RL * x[0]) / c.L;
            return;
        }
        // x = i1, vCf, i2 (, vCd): the shunt takes i1 − i2, shared between its branches so that both
        // show the same voltage vb.
        const double shunt = x[0] - x[2];
        double cf = shunt, vb = 0.0;
        if (c.kind == FilterCircuit::kLCLPassive) {
            cf = (x[3] - x[1] + c.Rd * shunt) / (c.Rcf + c.Rd);
            r[3] = (shunt - cf) / c.Cd;
        }
        vb = x[1] + c.Rcf * cf;
        r[0] = (v - c.RL1 * x[0] - vb) / c.L1;
        r[1] = cf / c.Cf;
        r[2] = (vb - c.RL2 * x[2]) / c.L2;
    }
};

// c·adj(x·I − M)·b over det(x·I − M) as polynomials in x, ascending, by Faddeev and LeVerrier:
// adj(x·I − M) = Σ K_k·x^(n−k) with K_1 = I, K_k = M·K_(k−1) + d_(n−k+1)·I, d_(n−k) = −tr(M·K_k)/k.
// c picks the state `out`. False when a coefficient is not finite.
bool Polynomials(const double (&M)[kMax][kMax], const double (&b)[kMax], int n, int out, double (&num)[kMax + 1],
                 double (&den)[kMax + 1])
{
    double K[kMax][kMax] = {}, MK[kMax][kMax] = {};
    for (int i = 0; i < n; ++i) K[i][i] = 1.0;
    for (double& v : num) v = 0.0;
    for (double& v : den) v = 0.0;
    den[n] = 1.0;
    for (int k = 1; k <= n; ++k) {
        if (k > 1) {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) K[i][j] = MK[i][j] + (i == j ? den[n - k + 1] : 0.0);
        }
        double kb = 0.0;
        for (int j = 0; j < n; ++j) kb += K[out][j] * b[j];
        num[n - k] = kb;
        double trace = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double v = 0.0;
                for (int m = 0; m < n; ++m) v += M[i][m] * K[m][j];
                MK[i][j] = v;
            }
        for (int i = 0; i < n; ++i) trace += MK[i][i];
        den[n - k] = -trace / k;
    }
    for (int k = 0; k <= n; ++k)
        if (!std::isfinite(num[k]) || !std::isfinite(den[k])) return false;
    return true;
}

Complex Horner(const double (&c)[kMax + 1], int n, Complex x)
{
    Complex v = c[n];
    for (int k = n - 1; k >= 0; --k) v = v * x + c[k];
    return v;
}

// [[A·T, B·T], [0, 0]] exponentiated: Φ in the upper left, Γ in the last column.
template <int m>
bool Discretise(const double (&A)[kMax][kMax], const double (&B)[kMax], double T, double (&phi)[kMax][kMax],
                double (&gamma)[kMax])
{
    constexpr int n = m - 1;
    dv::SquareMatrix<m> aug{}, e;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) aug.a[i][j] = A[i][j] * T;
        aug.a[i][n] = B[i] * T;
    }
    if (!dv::MatrixExponential(aug, e)) return false;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) phi[i][j] = e.a[i][j];
        gamma[i] = e.a[i][n];
    }
    return true;
}

} // namespace

SampledFilter::SampledFilter(const FilterCircuit& circuit, double T) : m_circuit(circuit), m_T(T)
{
    FilterCircuit c = circuit;
    bool usable = Positive(T);
    if (c.kind == FilterCircuit::kL) {
        usable = usable && Positive(c.L) && NotNegative(c.RL);
    } else {
        usable = usable && Positive(c.L1) && Positive(c.L2) && Positive(c.Cf) && NotNegative(c.RL1) &&
                 NotNegative(c.RL2) && NotNegative(c.Rcf);
        if (c.kind == FilterCircuit::kLCLPassive) {
            usable = usable && Positive(c.Cd) && NotNegative(c.Rd);
            // Without resistance in either branch the two capacitors stand in parallel: one.
            if (usable && c.Rcf + c.Rd == 0.0) {
                c.kind = FilterCircuit::kLCL;
                c.Cf += c.Cd;
            }
        }
    }
    if (!usable) return;
    const int n = c.kind == FilterCircuit::kL ? 1 : c.kind == FilterCircuit::kLCL ? 3 : 4;
    const int out = n == 1 ? 0 : 2;
    const Rates rates{c, n};
    double A[kMax][kMax] = {}, B[kMax] = {}, r[kMax] = {};
    const double zero[kMax] = {};
    for (int j = 0; j < n; ++j) {
        double unit[kMax] = {};
        unit[j] = 1.0;
        rates(unit, 0.0, r);
        for (int i = 0; i < n; ++i) A[i][j] = r[i];
    }
    rates(zero, 1.0, r);
    for (int i = 0; i < n; ++i) B[i] = r[i];
    double phi[kMax][kMax] = {}, gamma[kMax] = {};
    const bool discretised = n == 1 ? Discretise<2>(A, B, T, phi, gamma)
                             : n == 3 ? Discretise<4>(A, B, T, phi, gamma)
                                      : Discretise<5>(A, B, T, phi, gamma);
    if (!discretised || !Polynomials(phi, gamma, n, out, m_zNum, m_zDen)) return;
    // The continuous side in σ = s·T: (σ·I − A·T)⁻¹·B·T.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) A[i][j] *= T;
        B[i] *= T;
    }
    if (!Polynomials(A, B, n, out, m_sNum, m_sDen)) return;
    m_n = n;
}

SampledFilter::Complex SampledFilter::HoldAndDelay(Complex s) const
{
    const Complex sigma = s * m_T;
    const Complex z = std::exp(sigma);
    return Horner(m_zNum, m_n, z) * Horner(m_sDen, m_n, sigma) /
           (z * Horner(m_zDen, m_n, z) * Horner(m_sNum, m_n, sigma));
}

} // namespace three_phase
