#pragma once
// The step response of a transfer function that is a ratio of real polynomials, exact at every
// row: the function is written as a state-space system in the controllable canonical form, taken
// to discrete time at the row spacing (the step-invariant discretisation, Φ = e^(A·Δt), with which
// the rows are the continuous response at k·Δt, not an approximation of it) and run as the
// recursion z[k+1] = Φ·z[k] of its distance from the final state. A loop whose elements are all
// such ratios gets its step this way, without sampling its frequency response.
#include <array>

namespace dv {

// A real polynomial in ascending powers: c[k] multiplies s^k, up to s^degree.
struct Polynomial {
    static constexpr int kMaxDegree = 12;
    std::array<double, kMaxDegree + 1> c{};
    int degree = 0;

    // c0 + c1·s + c2·s² + c3·s³.
    static Polynomial Cubic(double c0, double c1, double c2, double c3);
    static Polynomial Constant(double c0) { return Cubic(c0, 0, 0, 0); }
    // Whether every coefficient is 0.
    bool IsZero() const;
};

// a·b, a + b and k·a. The product of two polynomials whose degrees add up to more than
// kMaxDegree has degree −1: it is refused by StepResponseOfRatio, as is anything formed from it.
Polynomial operator*(const Polynomial& a, const Polynomial& b);
Polynomial operator+(const Polynomial& a, const Polynomial& b);
Polynomial operator*(double k, const Polynomial& a);

// Whether every root of p lies in the open left half plane (the Routh test): false for the zero
// polynomial, true for a constant.
bool IsHurwitz(const Polynomial& p);

// The unit step response of num/den at t = k·dt into y[k·stride] for k = 1 .. rows − 1 (y[0],
// where no time has passed, is 0). False, with y not to be used, when the ratio is not proper, its
// denominator is not of degree 1 or more or has a root in the closed right half plane (the loop
// is not stable), a coefficient or dt is not a finite number, or the response comes out not
// finite.
bool StepResponseOfRatio(const Polynomial& num, const Polynomial& den, double dt, int rows, double* y, int stride = 1);

} // namespace dv
