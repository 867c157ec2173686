#include "core/FFT.h"

#include "core/ComplexDivision.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
    std::vector<std::complex<double>> w; // per fused stage, h entries for w^j, then w^2j, then w^3j
};

const Twiddles& TwiddlesOf(int stages, double sign)
{
    thread_local Twiddles kept[2][32];
    Twiddles& t = kept[sign > 0 ? 1 : 0][stages];
    if (t.stages == stages && t.sign == sign) return t;
    t.stages = stages;
    t.sign = sign;
    t.w.clear();
    constexpr double pi = 3.14159265358979323846;
    for (int h = (stages % 2) ? 2 : 1; 4 * h <= (1 << stages); h *= 4) {
        for (int m = 1; m <= 3; ++m) {
            for (int j = 0; j < h; ++j) {
                const double angle = -sign * 2 * pi * m * j / (4.0 * h);
                t.w.emplace_back(std::cos(angle), std::sin(angle));
            }
        }
    }
    return t;
}

// One complex value as two lanes, real and imaginary, each operation done lane by lane as the
// scalar products and sums would do it (so both give the same bits); SSE2 where there is SSE2.
#if defined(__SSE2__)
struct Lanes {
    __m128d v;
    static Lanes Load(const std::complex<double>* p) { return {_mm_loadu_pd(reinterpret_cast<const double*>(p))}; }
    void Store(std::complex<double>* p) const { _mm_storeu_pd(reinterpret_cast<double*>(p), v); }
    Lanes operator+(Lanes b) const { return {_mm_add_pd(v, b.v)}; }
    Lanes operator-(Lanes b) const { return {_mm_sub_pd(v, b.v)}; }
    // a·w: (ar·wr − ai·wi, ar·wi + ai·wr), the difference as a sum with the product negated.
    Lanes Times(Lanes w) const
    {
        const __m128d re = _mm_unpacklo_pd(v, v), im = _mm_unpackhi_pd(v, v);
        const __m128d swapped = _mm_shuffle_pd(w.v, w.v, 1);
        const __m128d negateReal = _mm_set_pd(0.0, -0.0);
        return {_mm_add_pd(_mm_mul_pd(re, w.v), _mm_xor_pd(_mm_mul_pd(im, swapped), negateReal))};
    }
    // (s·im, −s·re): the product by −j·s.
    Lanes TimesMinusJ(double s) const { return {_mm_mul_pd(_mm_shuffle_pd(v, v, 1), _mm_set_pd(-s, s))}; }
};
#else
struct Lanes {
    double re, im;
    static Lanes Load(const std::complex<double>* p) { return {p->real(), p->imag()}; }
    void Store(std::complex<double>* p) const { *p = {re, im}; }
    Lanes operator+(Lanes b) const { return {re + b.re, im + b.im}; }
    Lanes operator-(Lanes b) const { return {re - b.re, im - b.im}; }
    Lanes Times(Lanes w) const { return {re * w.re - im * w.im, re * w.im + im * w.re}; }
    Lanes TimesMinusJ(double s) const { return {s * im, -s * re}; }
};
#endif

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
    int h = 1;
    if (stages % 2) {
        for (int a = 0; a < n; a += 2) {
            const Lanes x0 = Lanes::Load(x + a), x1 = Lanes::Load(x + a + 1);
            (x0 + x1).Store(x + a);
            (x0 - x1).Store(x + a + 1);
        }
        h = 2;
    }
    const std::complex<double>* w = TwiddlesOf(stages, sign).w.data();
    for (; 4 * h <= n; h *= 4) {
        const int g = 4 * h;
        const std::complex<double> *w1 = w, *w2 = w + h, *w3 = w + 2 * h;
        for (int base = 0; base < n; base += g) {
            // The four quarters of a group do not overlap.
            std::complex<double>* __restrict const p0 = x + base;
            std::complex<double>* __restrict const p1 = p0 + h;
            std::complex<double>* __restrict const p2 = p1 + h;
            std::complex<double>* __restrict const p3 = p2 + h;
            for (int j = 0; j < h; ++j) {
                // A1 = a1·w², A2 = a2·w, A3 = a3·w³ (the bit-reversed order holds a1 where the
                // first radix-2 stage pairs it with a0).
                const Lanes a1 = Lanes::Load(p1 + j).Times(Lanes::Load(w2 + j));
                const Lanes a2 = Lanes::Load(p2 + j).Times(Lanes::Load(w1 + j));
                const Lanes a3 = Lanes::Load(p3 + j).Times(Lanes::Load(w3 + j));
                const Lanes a0 = Lanes::Load(p0 + j);
                const Lanes b0 = a0 + a1, b1 = a0 - a1;
                const Lanes c0 = a2 + a3;
                // (A2 − A3)·(−j·sign)
                const Lanes c1 = (a2 - a3).TimesMinusJ(sign);
                (b0 + c0).Store(p0 + j);
                (b0 - c0).Store(p2 + j);
                (b1 + c1).Store(p1 + j);
                (b1 - c1).Store(p3 + j);
            }
        }
        w += 3 * h;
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
