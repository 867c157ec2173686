#pragma once
// The complex arithmetic of equation programs, written out: the compiler's std::complex product
// and quotient take other paths (infinity recovery, another scaling) and the values of stored
// equation plants must not depend on the compiler.
#include <cmath>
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

inline Complex Add(Complex x, Complex y) { return {x.real() + y.real(), x.imag() + y.imag()}; }
inline Complex Subtract(Complex x, Complex y) { return {x.real() - y.real(), x.imag() - y.imag()}; }

// The language negates in two ways, a product by −1 (unary minus) and a change of sign (a signed
// name in parentheses, a signed result): they may differ in the sign of a NaN part, so each keeps
// its own form.
inline Complex NegateByProduct(Complex x) { return {x.real() * -1.0, x.imag() * -1.0}; }
inline Complex Negate(Complex x) { return {-x.real(), -x.imag()}; }

constexpr double kTwoPi = 6.283185307179586;

// s = j·2π·f, f in Hz.
inline Complex LaplaceS(double f) { return {0.0, kTwoPi * f}; }

// z = exp(s·Ts) for a complex Ts = a + jb: magnitude exp(−2πf·b), angle 2πf·a.
inline Complex ZFromTs(double f, Complex ts)
{
    const double magnitude = std::exp(-kTwoPi * f * ts.imag());
    const double theta = kTwoPi * f * ts.real();
    return {magnitude * std::cos(theta), magnitude * std::sin(theta)};
}

// z on the unit circle for the real external sampling period.
inline Complex ZFromExternalTs(double f, double ts)
{
    const double theta = kTwoPi * f * ts;
    return {std::cos(theta), std::sin(theta)};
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
