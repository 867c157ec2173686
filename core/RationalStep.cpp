#include "core/RationalStep.h"

#include "core/MatrixExponential.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace dv {

Polynomial Polynomial::Cubic(double c0, double c1, double c2, double c3)
{
    Polynomial p;
    p.c[0] = c0;
    p.c[1] = c1;
    p.c[2] = c2;
    p.c[3] = c3;
    p.degree = 3;
    return p;
}

bool Polynomial::IsZero() const
{
    for (int k = 0; k <= degree; ++k)
        if (c[static_cast<size_t>(k)] != 0) return false;
    return true;
}

Polynomial operator*(const Polynomial& a, const Polynomial& b)
{
    Polynomial p;
    if (a.degree < 0 || b.degree < 0 || a.degree + b.degree > Polynomial::kMaxDegree) {
        p.degree = -1;
        return p;
    }
    p.degree = a.degree + b.degree;
    for (int i = 0; i <= a.degree; ++i)
        for (int j = 0; j <= b.degree; ++j)
            p.c[static_cast<size_t>(i + j)] += a.c[static_cast<size_t>(i)] * b.c[static_cast<size_t>(j)];
    return p;
}

Polynomial operator+(const Polynomial& a, const Polynomial& b)
{
    Polynomial p;
    if (a.degree < 0 || b.degree < 0) {
        p.degree = -1;
        return p;
    }
    p.degree = std::max(a.degree, b.degree);
    for (size_t k = 0; k < p.c.size(); ++k) p.c[k] = a.c[k] + b.c[k];
    return p;
}

Polynomial operator*(double k, const Polynomial& a)
{
    Polynomial p = a;
    for (double& v : p.c) v *= k;
    return p;
}

namespace {

constexpr int kMax = Polynomial::kMaxDegree;

// The highest power with a coefficient that is not 0, or −1 for the zero polynomial.
int trueDegree(const Polynomial& p)
{
    int d = p.degree;
    while (d >= 0 && p.c[static_cast<size_t>(d)] == 0) --d;
    return d;
}

// Whether the monic polynomial σ^n + α[n−1]·σ^(n−1) + … + α[0] has every root in the open left
// half plane: every coefficient and the first column of its Routh array positive.
bool hurwitz(const double* alpha, int n)
{
    for (int k = 0; k < n; ++k)
        if (!(alpha[k] > 0)) return false;
    // Rows of the Routh array, highest power first: 1, α[n−2], α[n−4], … and α[n−1], α[n−3], ….
    std::array<double, kMax / 2 + 2> upper{}, lower{};
    const auto coefficient = [&](int power) { return power == n ? 1.0 : power >= 0 ? alpha[power] : 0.0; };
    for (int j = 0; 2 * j <= n; ++j) upper[static_cast<size_t>(j)] = coefficient(n - 2 * j);
    for (int j = 0; 2 * j + 1 <= n; ++j) lower[static_cast<size_t>(j)] = coefficient(n - 2 * j - 1);
    for (int row = 1; row < n; ++row) {
        if (!(lower[0] > 0)) return false;
        std::array<double, kMax / 2 + 2> next{};
        const double f = upper[0] / lower[0];
        for (size_t j = 0; j + 1 < next.size(); ++j) next[j] = upper[j + 1] - f * lower[j + 1];
        upper = lower;
        lower = next;
    }
    return lower[0] > 0;
}

template <int n>
using Square = SquareMatrix<n>;

// Scales the rows and columns of A by powers of two, D⁻¹·A·D, until each row and its column have
// comparable norms (the companion matrix of a loop with poles decades apart has entries many
// decades apart); d gets the diagonal of D.
template <int n>
void balance(Square<n>& A, double (&d)[n])
{
    for (int i = 0; i < n; ++i) d[i] = 1;
    for (int sweep = 0; sweep < 100; ++sweep) {
        bool done = true;
        for (int i = 0; i < n; ++i) {
            double c = 0, r = 0;
            for (int j = 0; j < n; ++j) {
                if (j == i) continue;
                c += std::fabs(A.a[j][i]);
                r += std::fabs(A.a[i][j]);
            }
            if (c == 0 || r == 0) continue;
            const double s = c + r;
            double f = 1;
            while (c < r / 2) {
                c *= 2;
                r /= 2;
                f *= 2;
            }
            while (c >= r * 2) {
                c /= 2;
                r *= 2;
                f /= 2;
            }
            if (c + r >= 0.95 * s) continue;
            done = false;
            d[i] *= f;
            for (int j = 0; j < n; ++j) {
                A.a[i][j] /= f;
                A.a[j][i] *= f;
            }
        }
        if (done) break;
    }
}

// The rows of the step of the monic system of order n (α, β as StepResponseOfRatio forms them):
// x' = A·x + B·u, y = C·x in the controllable canonical form (B the last unit vector), whose final
// state is (1/α_0, 0, …, 0). In the balanced coordinates x̃ = D⁻¹·x, C̃ = C·D and the distance
// z = x̃ − x̃_final from the final state starts at −x̃_final and follows z[k+1] = Φ·z[k], Φ = e^Ã;
// y[k·stride] = final + C̃·z[k] for k = 1 .. count − 1. The rows go in blocks of kBlock: from the
// state at a block's first row, row j of the block is final + (C̃·Φ^j)·z, and the state moves on
// by Φ^kBlock; about n products a row rather than the n² of stepping the state row by row.
template <int n>
bool rowsOfOrder(const double* alpha, const double* beta, double final, int count, double* y, int stride)
{
    constexpr int kBlock = 16;
    Square<n> A{};
    for (int i = 0; i + 1 < n; ++i) A.a[i][i + 1] = 1;
    for (int j = 0; j < n; ++j) A.a[n - 1][j] = -alpha[j];
    double d[n];
    balance(A, d);
    Square<n> phi;
    if (!MatrixExponential(A, phi)) return false;

    // O[j] = C̃·Φ^j for the rows of a block, and Φ^kBlock.
    double O[kBlock][n];
    for (int j = 0; j < n; ++j) O[0][j] = beta[j] * d[j];
    for (int r = 1; r < kBlock; ++r)
        for (int j = 0; j < n; ++j) {
            double v = 0;
            for (int i = 0; i < n; ++i) v += O[r - 1][i] * phi.a[i][j];
            O[r][j] = v;
        }
    Square<n> leap = phi, next;
    for (int p = 1; p < kBlock; p *= 2) {
        Multiply(leap, leap, next);
        leap = next;
    }
    double z[n] = {};
    z[0] = -1 / (alpha[0] * d[0]);
    for (int first = 0; first < count; first += kBlock) {
        const int rows = std::min(kBlock, count - first);
        for (int r = first == 0 ? 1 : 0; r < rows; ++r) {
            double v = final;
#pragma GCC unroll 12
            for (int j = 0; j < n; ++j) v += O[r][j] * z[j];
            y[static_cast<ptrdiff_t>(first + r) * stride] = v;
        }
        double moved[n];
        for (int i = 0; i < n; ++i) {
            double v = 0;
#pragma GCC unroll 12
            for (int j = 0; j < n; ++j) v += leap.a[i][j] * z[j];
            moved[i] = v;
        }
        for (int i = 0; i < n; ++i) z[i] = moved[i];
    }
    // A value that is not finite stays so through every later row.
    return count < 2 || std::isfinite(y[static_cast<ptrdiff_t>(count - 1) * stride]);
}

template <int... n>
bool rowsOf(int order, const double* alpha, const double* beta, double final, int count, double* y, int stride,
            std::integer_sequence<int, n...>)
{
    bool ok = false;
    ((order == n + 1 ? (ok = rowsOfOrder<n + 1>(alpha, beta, final, count, y, stride), true) : false) || ...);
    return ok;
}

} // namespace

bool IsHurwitz(const Polynomial& p)
{
    const int n = trueDegree(p);
    if (n <= 0) return n == 0 && std::isfinite(p.c[0]);
    for (int k = 0; k <= n; ++k)
        if (!std::isfinite(p.c[static_cast<size_t>(k)])) return false;
    std::array<double, kMax + 1> alpha{};
    for (int k = 0; k <= n; ++k) alpha[static_cast<size_t>(k)] = p.c[static_cast<size_t>(k)] / p.c[static_cast<size_t>(n)];
    return hurwitz(alpha.data(), n);
}

bool StepResponseOfRatio(const Polynomial& num, const Polynomial& den, double dt, int rows, double* y, int stride)
{
    if (rows < 1 || !(dt > 0) || !std::isfinite(dt) || num.degree < 0 || den.degree < 0) return false;
    const int n = trueDegree(den);
    const int m = trueDegree(num);
    if (n < 1 || m > n) return false;
    for (int k = 0; k <= n; ++k)
        if (!std::isfinite(den.c[static_cast<size_t>(k)]) || !std::isfinite(num.c[static_cast<size_t>(k)])) return false;

    // In σ = s·Δt (time counted in rows), monic: α_k = den_k·Δt^(n−k)/den_n, β_k likewise; a
    // numerator of degree n passes β_n straight through and leaves the rest over the denominator.
    std::array<double, kMax + 1> alpha{}, beta{};
    double scale = 1 / den.c[static_cast<size_t>(n)];
    alpha[static_cast<size_t>(n)] = 1;
    beta[static_cast<size_t>(n)] = num.c[static_cast<size_t>(n)] * scale;
    for (int k = n - 1; k >= 0; --k) {
        scale *= dt;
        alpha[static_cast<size_t>(k)] = den.c[static_cast<size_t>(k)] * scale;
        beta[static_cast<size_t>(k)] = num.c[static_cast<size_t>(k)] * scale;
    }
    const double through = beta[static_cast<size_t>(n)];
    for (int k = 0; k < n; ++k) {
        beta[static_cast<size_t>(k)] -= through * alpha[static_cast<size_t>(k)];
        if (!std::isfinite(alpha[static_cast<size_t>(k)]) || !std::isfinite(beta[static_cast<size_t>(k)])) return false;
    }
    if (!hurwitz(alpha.data(), n)) return false;

    y[0] = 0;
    const double final = beta[0] / alpha[0] + through;
    return rowsOf(n, alpha.data(), beta.data(), final, rows, y, stride, std::make_integer_sequence<int, kMax>{});
}

} // namespace dv
