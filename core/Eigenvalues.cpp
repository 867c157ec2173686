#include "core/Eigenvalues.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {

using Complex = std::complex<double>;

// a reduced to upper Hessenberg form in place by Householder reflections (the same eigenvalues).
void toHessenberg(std::vector<Complex>& a, int n)
{
    const auto at = [&](int i, int j) -> Complex& { return a[static_cast<size_t>(i * n + j)]; };
    std::vector<Complex> v(static_cast<size_t>(n));
    for (int k = 0; k + 2 < n; ++k) {
        double norm = 0;
        for (int i = k + 1; i < n; ++i) norm += std::norm(at(i, k));
        norm = std::sqrt(norm);
        if (norm == 0) continue;
        const Complex lead = at(k + 1, k);
        const Complex unit = std::abs(lead) > 0 ? lead / std::abs(lead) : Complex(1.0);
        for (int i = k + 1; i < n; ++i) v[static_cast<size_t>(i)] = at(i, k);
        v[static_cast<size_t>(k + 1)] += unit * norm;
        double vv = 0;
        for (int i = k + 1; i < n; ++i) vv += std::norm(v[static_cast<size_t>(i)]);
        if (vv == 0) continue;
        // H = I − 2·v·v*/(v*·v), applied from the left and from the right.
        for (int j = 0; j < n; ++j) {
            Complex s = 0;
            for (int i = k + 1; i < n; ++i) s += std::conj(v[static_cast<size_t>(i)]) * at(i, j);
            s *= 2 / vv;
            for (int i = k + 1; i < n; ++i) at(i, j) -= v[static_cast<size_t>(i)] * s;
        }
        for (int i = 0; i < n; ++i) {
            Complex s = 0;
            for (int j = k + 1; j < n; ++j) s += at(i, j) * v[static_cast<size_t>(j)];
            s *= 2 / vv;
            for (int j = k + 1; j < n; ++j) at(i, j) -= s * std::conj(v[static_cast<size_t>(j)]);
        }
    }
}

} // namespace

std::vector<Complex> Eigenvalues(const std::vector<double>& input, int n)
{
    std::vector<Complex> out;
    if (n <= 0 || static_cast<int>(input.size()) < n * n) return out;
    std::vector<Complex> a(input.begin(), input.begin() + n * n);
    for (const Complex& x : a)
        if (!std::isfinite(x.real())) return out;
    toHessenberg(a, n);
    const auto at = [&](int i, int j) -> Complex& { return a[static_cast<size_t>(i * n + j)]; };
    // Shifted QR steps on the active block [low, high], each a sweep of Givens rotations; a
    // subdiagonal entry negligible beside its neighbours splits the block, and a block of one
    // is an eigenvalue.
    // A subdiagonal entry is negligible beside its neighbours on the diagonal, or beside the
    // whole matrix where those are next to nothing (a chain of delays has eigenvalues 0).
    double scale = 0;
    for (const Complex& x : a) scale = std::max(scale, std::abs(x));
    const auto negligible = [&](int i) {
        const double h = std::abs(at(i, i - 1));
        return h <= 1e-15 * (std::abs(at(i, i)) + std::abs(at(i - 1, i - 1))) || h <= 1e-15 * scale;
    };
    int high = n - 1, steps = 0;
    while (high >= 0) {
        int low = high;
        while (low > 0 && !negligible(low)) --low;
        if (low == high) {
            out.push_back(at(high, high));
            --high;
            steps = 0;
            continue;
        }
        if (++steps > 60 * n) return {};
        // Wilkinson's shift: the eigenvalue of the trailing 2 × 2 block nearer its last entry; an
        // exceptional one now and then breaks a cycle.
        const Complex p = at(high - 1, high - 1), q = at(high - 1, high), r = at(high, high - 1), t = at(high, high);
        const Complex mean = 0.5 * (p + t), root = std::sqrt(mean * mean - (p * t - q * r));
        Complex shift = std::abs(mean + root - t) < std::abs(mean - root - t) ? mean + root : mean - root;
        if (steps % 11 == 0) shift = t + std::abs(r);
        for (int k = low; k <= high; ++k) at(k, k) -= shift;
        std::vector<std::pair<Complex, Complex>> rotations;
        for (int k = low; k < high; ++k) {
            const Complex x = at(k, k), y = at(k + 1, k);
            const double h = std::hypot(std::abs(x), std::abs(y));
            const Complex c = h > 0 ? x / h : Complex(1.0), s = h > 0 ? y / h : Complex(0.0);
            for (int j = k; j < n; ++j) {
                const Complex u = at(k, j), w = at(k + 1, j);
                at(k, j) = std::conj(c) * u + std::conj(s) * w;
                at(k + 1, j) = c * w - s * u;
            }
            rotations.emplace_back(c, s);
        }
        for (int k = low; k < high; ++k) {
            const auto [c, s] = rotations[static_cast<size_t>(k - low)];
            for (int i = 0; i <= std::min(k + 2, high); ++i) {
                const Complex u = at(i, k), w = at(i, k + 1);
                at(i, k) = u * c + w * s;
                at(i, k + 1) = w * std::conj(c) - u * std::conj(s);
            }
        }
        for (int k = low; k <= high; ++k) at(k, k) += shift;
    }
    return out;
}

} // namespace dv
