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

#include <cmath>

namespace dv {

namespace sine_cosine {

// sin(kπ/64) for k = 0 .. 32, rounded to a double, and the remainder past it, rounded.
constexpr double kQuarter[33][2] = {
    {0.0, 0.0},
    {0.049067674327418015, -6.79610372051828e-19},
    {0.0980171403295606, -1.634582362244256e-18},
    {0.14673047445536175, 3.726947147046568e-18},
    {0.19509032201612828, -7.991079068461731e-18},
    {0.2429801799032639, -8.751431529719663e-18},
    {0.2902846772544624, -1.892797870777425e-17},
    {0.33688985339222005, -4.200094003347509e-19},
    {0.3826834323650898, -1.0050772696461588e-17},
    {0.4275550934302821, 9.411189816295473e-18},
    {0.47139673682599764, 6.516678136069013e-18},
    {0.5141027441932218, -4.5712707523615624e-17},
    {0.5555702330196022, 4.709410940561677e-17},
    {0.5956993044924334, -1.3438641936579467e-17},
    {0.6343932841636455, 1.0420901929280035e-17},
    {0.6715589548470184, -4.048903774929669e-17},
    {0.7071067811865476, -4.833646656726457e-17},
    {0.7409511253549591, -1.4708616952297345e-17},
    {0.773010453362737, -3.256590703364977e-17},
    {0.8032075314806449, -3.306060980481491e-17},
    {0.8314696123025452, 1.4073856984728024e-18},
    {0.8577286100002721, -4.818344793633662e-17},
    {0.881921264348355, -1.9843248405890562e-17},
    {0.9039892931234433, -6.609754468748431e-18},
    {0.9238795325112867, 1.7645047084336677e-17},
    {0.9415440651830208, -2.789637954769834e-17},
    {0.9569403357322088, 4.05538698618757e-17},
    {0.970031253194544, 1.8365300348428844e-17},
    {0.9807852804032304, 1.8546939997825006e-17},
    {0.989176509964781, -4.098730993704711e-17},
    {0.9951847266721969, -4.248691367830441e-17},
    {0.9987954562051724, -1.2291693337075465e-17},
    {1.0, 0.0},
};

// sin(kπ/64) for k = 0 .. 127 from the first quarter turn.
struct Table {
    double hi[128], lo[128];
};
constexpr Table MakeTable()
{
    Table t{};
    for (int k = 0; k < 128; ++k) {
        const int q = k / 32, m = k % 32;
        const double* v = kQuarter[q % 2 ? 32 - m : m];
        t.hi[k] = q >= 2 ? -v[0] : v[0];
        t.lo[k] = q >= 2 ? -v[1] : v[1];
    }
    return t;
}
inline constexpr Table kTable = MakeTable();

// π/64 in three parts, the first two of 32 bits: their products with a multiple below 2²¹ are exact.
constexpr double kStep1 = 0.049087385210441425;
constexpr double kStep2 = 1.8990939082199894e-12;
constexpr double kStep3 = 6.319582027487346e-23;
constexpr double kInverseStep = 20.371832715762604; // 64/π
constexpr double kLargest = 1e5;
constexpr double kSmallest = 7.450580596923828125e-9; // 2⁻²⁷

} // namespace sine_cosine

// sin(x) into s and cos(x) into c.
[[gnu::always_inline]] inline void SinCos(double x, double& s, double& c)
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
    const double sh = kTable.hi[k], sl = kTable.lo[k];
    const double ch = kTable.hi[(k + 32) & 127], cl = kTable.lo[(k + 32) & 127];
    // sin(a + r) = sin a·cos r + cos a·sin r, cos(a + r) = cos a·cos r − sin a·sin r.
    s = sh + (ch * rh + (((sl + sh * cm) + ch * (sm + rl)) + cl * rh));
    c = ch + (-(sh * rh) + (((cl + ch * cm) - sh * (sm + rl)) - sl * rh));
}

} // namespace dv
