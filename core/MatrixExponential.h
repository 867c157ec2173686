#pragma once
// e^A of a small real square matrix whose order is known at compile time, so that every loop over
// it can be unrolled and the matrices stay on the stack: the step of a rational response between
// two rows, the transition of a circuit over one sampling period.
#include <algorithm>
#include <cmath>
#include <utility>

namespace dv {

template <int n>
struct SquareMatrix {
    double a[n][n];
};

// z = x·y.
template <int n>
void Multiply(const SquareMatrix<n>& x, const SquareMatrix<n>& y, SquareMatrix<n>& z)
{
    for (int i = 0; i < n; ++i) {
        double row[n] = {};
        for (int k = 0; k < n; ++k) {
            const double xik = x.a[i][k];
#pragma GCC unroll 12
            for (int j = 0; j < n; ++j) row[j] += xik * y.a[k][j];
        }
        for (int j = 0; j < n; ++j) z.a[i][j] = row[j];
    }
}

// e^A by the (6, 6) Padé approximant of A/2^s with ‖A/2^s‖∞ ≤ 1/2, squared s times: below that norm
// the approximant is exact to the last bit of a double. False when the result is not finite.
template <int n>
bool MatrixExponential(SquareMatrix<n> A, SquareMatrix<n>& E)
{
    double norm = 0;
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int j = 0; j < n; ++j) sum += std::fabs(A.a[i][j]);
        norm = std::max(norm, sum);
    }
    if (!std::isfinite(norm)) return false;
    int squarings = 0;
    if (norm > 0.5) squarings = static_cast<int>(std::ceil(std::log2(norm / 0.5)));
    const double shrink = std::ldexp(1.0, -squarings);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) A.a[i][j] *= shrink;

    // P = Σ c_k·A^k, Q = Σ (−1)^k·c_k·A^k.
    constexpr int q = 6;
    SquareMatrix<n> power{}, P{}, Q{}, next;
    for (int i = 0; i < n; ++i) power.a[i][i] = P.a[i][i] = Q.a[i][i] = 1;
    double c = 1;
    for (int k = 1; k <= q; ++k) {
        c *= static_cast<double>(q - k + 1) / (k * (2 * q - k + 1));
        Multiply(power, A, next);
        power = next;
        const double sign = k % 2 ? -1 : 1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double v = c * power.a[i][j];
                P.a[i][j] += v;
                Q.a[i][j] += sign * v;
            }
    }
    // Q·E = P by Gaussian elimination with partial pivoting.
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int i = col + 1; i < n; ++i)
            if (std::fabs(Q.a[i][col]) > std::fabs(Q.a[pivot][col])) pivot = i;
        if (Q.a[pivot][col] == 0) return false;
        for (int j = 0; j < n; ++j) {
            std::swap(Q.a[col][j], Q.a[pivot][j]);
            std::swap(P.a[col][j], P.a[pivot][j]);
        }
        for (int i = col + 1; i < n; ++i) {
            const double f = Q.a[i][col] / Q.a[col][col];
            if (f == 0) continue;
            for (int j = col; j < n; ++j) Q.a[i][j] -= f * Q.a[col][j];
            for (int j = 0; j < n; ++j) P.a[i][j] -= f * P.a[col][j];
        }
    }
    for (int col = n - 1; col >= 0; --col)
        for (int j = 0; j < n; ++j) {
            double v = P.a[col][j];
            for (int k = col + 1; k < n; ++k) v -= Q.a[col][k] * P.a[k][j];
            P.a[col][j] = v / Q.a[col][col];
        }
    for (int i = 0; i < squarings; ++i) {
        Multiply(P, P, next);
        P = next;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (!std::isfinite(P.a[i][j])) return false;
    E = P;
    return true;
}

} // namespace dv
