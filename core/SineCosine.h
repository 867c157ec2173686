#pragma once
// The sine and cosine of one angle together, as a response given by magnitude and phase is turned
// into a complex value at every point of a sweep.
//
// Within one unit in the last place of the C library's values for |x| up to 10⁵ (about one value
// in a hundred differs in the last bit), and the C library's own values beyond, for
// infinities and NaN and below 2⁻²⁷. The angle is split into the nearest multiple a of π/64 and a
// remainder r of at most π/128, taken with π/64 in three parts so that r keeps its precision; sin a
// and cos a come from a table held as a leading double and its remainder, sin r and cos r from
// short polynomials, and the sums are formed smallest terms first: about half the C library's
// time.

#include <array>
#include <cmath>

namespace dv {

namespace sine_cosine {

// sin(kπ/64) for k = 0 .. 127 as a double and the remainder past it.
struct Table {
    std::array<double, 128> hi{}, lo{};
    Table()
    {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (int k = 0; k < 128; ++k) {
            // The quarter turns exactly: sin(kπ/64) from the first quadrant's values.
            const int q = k / 32, m = k % 32;
            const long double a = pi * (q % 2 ? 32 - m : m) / 64;
            long double v = m == 0 && q % 2 == 0 ? 0.0L : std::sin(a);
            if (q % 2 && m == 0) v = 1.0L;
            if (q >= 2) v = -v;
            hi[k] = static_cast<double>(v);
            lo[k] = static_cast<double>(v - hi[k]);
        }
    }
};

inline const Table& TableOf()
{
    static const Table table;
    return table;
}

// π/64 in three parts, the first two of 32 bits: their products with a multiple below 2²¹ are exact.
constexpr double kStep1 = 0.049087385210441425;
constexpr double kStep2 = 1.8990939082199894e-12;
constexpr double kStep3 = 6.319582027487346e-23;
constexpr double kInverseStep = 20.371832715762604; // 64/π
constexpr double kLargest = 1e5;
constexpr double kSmallest = 7.450580596923828125e-9; // 2⁻²⁷

} // namespace sine_cosine

// sin(x) into s and cos(x) into c.
inline void SinCos(double x, double& s, double& c)
{
    using namespace sine_cosine;
    const double ax = std::fabs(x);
    if (!(ax <= kLargest) || ax < kSmallest) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    // The nearest multiple by the 1.5·2⁵² shift: exact below 2⁵¹, with no library call.
    constexpr double kShift = 6755399441055744.0;
    const double fn = (x * kInverseStep + kShift) - kShift;
    const int k = static_cast<int>(fn) & 127;
    // r = x − fn·π/64 as rh + rl: the first two products are exact, so is t (Sterbenz), and the
    // rounding of rh is taken into rl.
    const double t = x - fn * kStep1;
    const double p2 = fn * kStep2;
    const double rh = t - p2;
    const double rl = ((t - rh) - p2) - fn * kStep3;
    const double r2 = rh * rh;
    // sin r − r and cos r − 1 for |r| ≤ π/128: the terms after these are below 2⁻⁶⁰ of the result.
    const double sm = rh * r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040)));
    const double cm = r2 * (-0.5 + r2 * (1.0 / 24 + r2 * (-1.0 / 720)));
    const Table& tb = TableOf();
    const double sh = tb.hi[k], sl = tb.lo[k];
    const double ch = tb.hi[(k + 32) & 127], cl = tb.lo[(k + 32) & 127];
    // sin(a + r) = sin a·cos r + cos a·sin r, cos(a + r) = cos a·cos r − sin a·sin r.
    s = sh + (ch * rh + (((sl + sh * cm) + ch * (sm + rl)) + cl * rh));
    c = ch + (-(sh * rh) + (((cl + ch * cm) - sh * (sm + rl)) - sl * rh));
}

} // namespace dv
