#pragma once
// The complex arithmetic that the transfer-function code prescribes, written out rather than left
// to std::complex: the compiler's division takes other paths for NaN, infinity and zero divisors
// (and its product another for infinities), and the results the design files and reports hold
// depend on these exact rules.
#include <complex>
#include <limits>

namespace dv {

// (a, b)·(c, d) by the textbook formula, with no recovery of infinities.
inline std::complex<double> MulPlain(std::complex<double> x, std::complex<double> y)
{
    return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

// n / d by scaled division: the divisor is scaled by its larger part, so no intermediate
// overflows for large or small divisors. A divisor with a NaN part, an exactly zero divisor,
// or a scale d that comes out NaN or 0 gives NaN + j·NaN.
inline std::complex<double> DivideScaled(std::complex<double> n, std::complex<double> d)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double dr = d.real(), di = d.imag();
    if (dr != dr || di != di) return {nan, nan};
    const double adr = dr < 0 ? -dr : dr;
    const double adi = di < 0 ? -di : di;
    if (adr > adi) {
        const double r = di / dr;
        const double s = dr + r * di;
        if (s != s || s == 0) return {nan, nan};
        return {(n.real() + n.imag() * r) / s, (n.imag() - n.real() * r) / s};
    }
    if (di == 0) return {nan, nan};
    const double r = dr / di;
    const double s = di + r * dr;
    if (s != s || s == 0) return {nan, nan};
    return {(n.real() * r + n.imag()) / s, (n.imag() * r - n.real()) / s};
}

// c[0]·s³ + c[1]·s² + c[2]·s + c[3] at s = j·w in real arithmetic: the even powers give the real
// part, the odd powers the imaginary part. These are the operations of Horner's scheme with
// complex products less those with a zero factor, so both give the same value; only a part that
// comes out exactly zero may differ in its sign. Answers false in that case (the caller then takes
// the complex form, whose zero signs the results keep).
inline bool CubicAtImaginary(const double* c, double w, std::complex<double>& v)
{
    const double odd = c[2] - (c[0] * w) * w;
    v = {c[3] - (c[1] * w) * w, odd * w};
    // Both parts not zero (a product that underflows only sends the caller the longer way).
    return v.real() * v.imag() != 0;
}

} // namespace dv
