#include "core/FFT.h"

#include "core/ComplexDivision.h"

#include <cmath>
#include <utility>

namespace dv::detail {

// Number of radix-2 stages of an n-point transform, or -1 when n is refused.
int FftStageCount(int n)
{
    if (n <= 0) return -1;
    const double k = std::log(static_cast<double>(n)) / std::log(2.0);
    if (k - std::floor(k) > 0) return -1;
    return static_cast<int>(k);
}

// Bit reversal and butterflies in place on x[0..n-1], n = 2^stages.
void FftButterflies(int n, int stages, std::complex<double>* x, double sign)
{
    using C = std::complex<double>;
    // Bit-reversal permutation.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    constexpr double pi = 3.14159265358979323846;
    for (int p = 1; p <= stages; ++p) {
        const int g = 1 << p;
        const int h = g / 2;
        const double theta = sign * pi / h;
        const C stepFactor(std::cos(theta), -std::sin(theta));
        C w(1, 0);
        // The pairs (a, a + h) walked by pointer, the twiddle's parts held in locals: the products
        // and sums of MulPlain and of the complex − and +, in the same order.
        C* const end = x + n;
        for (int j = 0; j < h; ++j) {
            const double wr = w.real(), wi = w.imag();
            for (C* a = x + j; a < end; a += g) {
                C* const b = a + h;
                const double br = b->real(), bi = b->imag();
                const double tr = wr * br - wi * bi;
                const double ti = wr * bi + wi * br;
                const double ar = a->real(), ai = a->imag();
                *b = C(ar - tr, ai - ti);
                *a = C(ar + tr, ai + ti);
            }
            w = MulPlain(w, stepFactor);
        }
    }
}

// The transform in place on x[0..n-1], n = 2^stages.
void FftInPlace(int n, int stages, std::complex<double>* x, double sign, bool scale)
{
    using C = std::complex<double>;
    FftButterflies(n, stages, x, sign);
    if (!scale) {
        for (int i = 0; i < n; ++i) x[i] = C(x[i].real(), -x[i].imag());
        return;
    }
    const double root = std::sqrt(static_cast<double>(n));
    for (int i = 0; i < n; ++i) x[i] = C(x[i].real() / root, -x[i].imag() / root);
}

} // namespace dv::detail

int FFT(int n, const std::complex<double>* input, double dt, double& step, std::complex<double>* output, double sign)
{
    const int stages = dv::detail::FftStageCount(n);
    if (stages < 0) return 0;
    if (output != input) {
        for (int i = 0; i < n; ++i) output[i] = input[i];
    }
    dv::detail::FftInPlace(n, stages, output, sign);
    step = 1.0 / (n * dt);
    return 1;
}
