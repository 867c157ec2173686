#pragma once
// The complex arithmetic of equation programs, written out: the compiler's std::complex product
// and quotient take other paths (infinity recovery, another scaling) and the values of stored
// equation plants must not depend on the compiler.
#include <complex>
#include <limits>

namespace nimbrel {

using Complex = std::complex<double>;

// (a, b)·(c, d) = (ac − bd, ad + bc), with no recovery of infinities.
inline Complex Multiply(Complex x, Complex y)
{
    return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

// n / d by scaled division: the divisor is scaled by its larger part, so no intermediate overflows
// for large or small divisors. A divisor with a NaN part, or a scale that comes out NaN or 0,
// gives NaN + j·NaN. (The evaluator refuses an exactly zero divisor before it gets here.)
inline Complex DivideScaled(Complex n, Complex d)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double dr = d.real(), di = d.imag();
    if (dr != dr || di != di) return {nan, nan};
    const double adr = dr < 0 ? -dr : dr;
    const double adi = di < 0 ? -di : di;
    if (adi < adr) {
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

// Principal square root (the C library's csqrt: a cut along the negative real axis that keeps the
// sign of a zero imaginary part, so √(−4 − 0j) = −2j).
inline Complex SquareRoot(Complex x)
{
    return std::sqrt(x);
}

// Principal power x^y = exp(y · log x), log the principal logarithm; the C library's cexp and clog
// give the special values (0^y comes out 0 for y with a positive real part).
inline Complex Power(Complex x, Complex y)
{
    return std::exp(Multiply(y, std::log(x)));
}

} // namespace nimbrel
