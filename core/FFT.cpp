#include "core/FFT.h"

#include "core/ComplexDivision.h"

#include <cmath>
#include <utility>
#include <vector>

namespace dv::detail {

// Number of radix-2 stages of an n-point transform, or -1 when n is refused.
int FftStageCount(int n)
{
    if (n <= 0) return -1;
    const double k = std::log(static_cast<double>(n)) / std::log(2.0);
    if (k - std::floor(k) > 0) return -1;
    return static_cast<int>(k);
}

namespace {

// The twiddle factors of one transform size and direction, computed once: for each pair of radix-2
// stages fused into a radix-4 one (quarter size h), w^j, w^2j and w^3j for j < h, w = e^(−j·sign·2π/4h),
// each taken from its own angle rather than by repeated products.
struct Twiddles {
    int stages = -1;
    double sign = 0;
    std::vector<double> re, im; // per fused stage, h entries for w^j, then w^2j, then w^3j
};

const Twiddles& TwiddlesOf(int stages, double sign)
{
    thread_local Twiddles kept[2][32];
    Twiddles& t = kept[sign > 0 ? 1 : 0][stages];
    if (t.stages == stages && t.sign == sign) return t;
    t.stages = stages;
    t.sign = sign;
    t.re.clear();
    t.im.clear();
    constexpr double pi = 3.14159265358979323846;
    for (int h = (stages % 2) ? 2 : 1; 4 * h <= (1 << stages); h *= 4) {
        for (int m = 1; m <= 3; ++m) {
            for (int j = 0; j < h; ++j) {
                const double angle = -sign * 2 * pi * m * j / (4.0 * h);
                t.re.push_back(std::cos(angle));
                t.im.push_back(std::sin(angle));
            }
        }
    }
    return t;
}

} // namespace

// Bit reversal and butterflies in place on x[0..n-1], n = 2^stages: a radix-2 stage first where
// the stage count is odd, then radix-4 stages, each doing the work of two radix-2 ones with three
// complex products per four values instead of four.
void FftButterflies(int n, int stages, std::complex<double>* x, double sign)
{
    // Bit-reversal permutation.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    if (stages <= 0) return;
    double* const v = reinterpret_cast<double*>(x);
    int h = 1;
    if (stages % 2) {
        for (int a = 0; a < n; a += 2) {
            double* const p = v + 2 * a;
            const double r0 = p[0], i0 = p[1], r1 = p[2], i1 = p[3];
            p[0] = r0 + r1;
            p[1] = i0 + i1;
            p[2] = r0 - r1;
            p[3] = i0 - i1;
        }
        h = 2;
    }
    const Twiddles& t = TwiddlesOf(stages, sign);
    const double* wr = t.re.data();
    const double* wi = t.im.data();
    // Multiplying by w^h = e^(−j·sign·π/2) = −j·sign.
    const double s = sign;
    for (; 4 * h <= n; h *= 4) {
        const int g = 4 * h;
        const double *w1r = wr, *w1i = wi, *w2r = wr + h, *w2i = wi + h, *w3r = wr + 2 * h, *w3i = wi + 2 * h;
        for (int base = 0; base < n; base += g) {
            // The four quarters of a group do not overlap.
            double* __restrict const p0 = v + 2 * base;
            double* __restrict const p1 = p0 + 2 * h;
            double* __restrict const p2 = p1 + 2 * h;
            double* __restrict const p3 = p2 + 2 * h;
            for (int j = 0; j < h; ++j) {
                const int k = 2 * j;
                // A1 = a1·w², A2 = a2·w, A3 = a3·w³ (the bit-reversed order holds a1 where the
                // first radix-2 stage pairs it with a0).
                const double a1r = p1[k] * w2r[j] - p1[k + 1] * w2i[j];
                const double a1i = p1[k] * w2i[j] + p1[k + 1] * w2r[j];
                const double a2r = p2[k] * w1r[j] - p2[k + 1] * w1i[j];
                const double a2i = p2[k] * w1i[j] + p2[k + 1] * w1r[j];
                const double a3r = p3[k] * w3r[j] - p3[k + 1] * w3i[j];
                const double a3i = p3[k] * w3i[j] + p3[k + 1] * w3r[j];
                const double a0r = p0[k], a0i = p0[k + 1];
                const double b0r = a0r + a1r, b0i = a0i + a1i;
                const double b1r = a0r - a1r, b1i = a0i - a1i;
                const double c0r = a2r + a3r, c0i = a2i + a3i;
                // (A2 − A3)·(−j·sign)
                const double c1r = s * (a2i - a3i), c1i = -s * (a2r - a3r);
                p0[k] = b0r + c0r;
                p0[k + 1] = b0i + c0i;
                p2[k] = b0r - c0r;
                p2[k + 1] = b0i - c0i;
                p1[k] = b1r + c1r;
                p1[k + 1] = b1i + c1i;
                p3[k] = b1r - c1r;
                p3[k + 1] = b1i - c1i;
            }
        }
        wr += 3 * h;
        wi += 3 * h;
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
