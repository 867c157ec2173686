#include "libs/orvand/Roots.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Complex = std::complex<double>;

// Complex division scaled by the larger part of the divisor.
Complex divide(Complex a, Complex b)
{
    const double br = b.real(), bi = b.imag();
    if (std::fabs(br) >= std::fabs(bi)) {
        const double r = bi / br;
        const double d = br + bi * r;
        return {(a.real() + a.imag() * r) / d, (a.imag() - a.real() * r) / d};
    }
    const double r = br / bi;
    const double d = bi + br * r;
    return {(a.real() * r + a.imag()) / d, (a.imag() * r - a.real()) / d};
}

// The polynomial and its two derivatives at x, with the powers of x built by repeated
// multiplication and the terms summed in increasing power.
template <class T>
Complex value(int n, const T* c, Complex x)
{
    Complex sum = c[0];
    Complex xp = 1.0;
    for (int k = 1; k <= n; ++k) {
        xp *= x;
        sum += c[k] * xp;
    }
    return sum;
}

template <class T>
Complex derivative1(int n, const T* c, Complex x)
{
    Complex sum = c[1];
    Complex xp = 1.0;
    for (int k = 2; k <= n; ++k) {
        xp *= x;
        sum += static_cast<double>(k) * c[k] * xp;
    }
    return sum;
}

template <class T>
Complex derivative2(int n, const T* c, Complex x)
{
    if (n < 2) return 0.0;
    Complex sum = 2.0 * c[2];
    Complex xp = 1.0;
    for (int k = 3; k <= n; ++k) {
        xp *= x;
        sum += static_cast<double>(k) * (k - 1) * c[k] * xp;
    }
    return sum;
}

struct Search {
    Complex root;
    double residual = 0;
    int iterations = 0;
    double lastStep = 0;
};

// What rounding can leave of p(x) at a root: the evaluation sums n + 1 terms, each after up to n
// multiplications, so its error stays within about 2n units of the last place of sum |c[k]| |x|^k.
// A value below this level, with room to spare, cannot be told apart from 0.
template <class T>
double roundingLevel(int n, const T* c, Complex x)
{
    double sum = std::abs(Complex(c[0]));
    double xp = 1;
    const double ax = std::abs(x);
    for (int k = 1; k <= n; ++k) {
        xp *= ax;
        sum += std::abs(Complex(c[k])) * xp;
    }
    return 16.0 * (n + 1) * std::numeric_limits<double>::epsilon() * sum;
}

// Laguerre's iteration from x on the polynomial of degree m. True when a step below tol is taken
// or the value becomes exactly 0; false when no step can be taken, the residual is not a number,
// or the iterations run out.
//
// Near a root of multiplicity k the iteration converges only linearly and, once within about
// (rounding level)^(1/k) of it, wanders in the rounding noise of p with steps that need not fall
// below tol. So when the iterations run out, the iterate with the smallest residual is still taken
// as the root if that residual is at the rounding level of p: no closer root can be told apart in
// double precision. The iterations themselves are unchanged; only what would have been a failure
// becomes this answer.
template <class T>
bool LaguerreRoot(int m, const T* c, Complex x, int maxIterations, double tol, Search* out)
{
    Search best;
    best.residual = std::numeric_limits<double>::infinity();
    for (int it = 1;; ++it) {
        const Complex p = value(m, c, x);
        if (p == 0.0) {
            *out = Search{x, 0, it, 0};
            return true;
        }
        const Complex g = divide(derivative1(m, c, x), p);
        const Complex h = g * g - divide(derivative2(m, c, x), p);
        const Complex s = std::sqrt(static_cast<double>(m - 1) * (static_cast<double>(m) * h - g * g));
        const Complex plus = g + s, minus = g - s;
        const Complex den = std::abs(plus) > std::abs(minus) ? plus : minus;
        if (std::abs(den) == 0) return false;
        const Complex a = divide(static_cast<double>(m), den);
        x -= a;
        const double residual = std::abs(value(m, c, x));
        const double step = std::abs(a);
        *out = Search{x, residual, it, step};
        if (step < tol) return true;
        if (residual == 0) {
            out->lastStep = 0;
            return true;
        }
        if (!(residual > 0)) return false;
        if (residual < best.residual) best = *out;
        if (it >= maxIterations) {
            if (best.residual <= roundingLevel(m, c, best.root)) {
                *out = best;
                return true;
            }
            return false;
        }
    }
}

constexpr int kMaxIterations = 30;
constexpr double kSearchTolerance = 1e-7;

template <class T>
int findRoots(int n, const T* c, Complex* roots, int polish, double* maxStep, double polishTolerance)
{
    if (n < 1) {
        *maxStep = 0;
        return 1;
    }
    std::vector<Complex> work(static_cast<size_t>(n) + 1), deflated(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) work[static_cast<size_t>(k)] = c[k];
    for (int j = 0; j < n; ++j) roots[j] = 0.0;

    double largest = 0;
    for (int j = 0; j < n; ++j) {
        const int m = n - j;
        if (j > 0) {
            // Synthetic division by (x - previous root), the remainder dropped.
            const Complex r = roots[j - 1];
            deflated[static_cast<size_t>(m)] = work[static_cast<size_t>(m) + 1];
            for (int k = m - 1; k >= 0; --k)
                deflated[static_cast<size_t>(k)] = work[static_cast<size_t>(k) + 1] + r * deflated[static_cast<size_t>(k) + 1];
            work.swap(deflated);
        }
        Search s;
        if (!LaguerreRoot(m, work.data(), Complex(0.0), kMaxIterations, kSearchTolerance, &s)) {
            *maxStep = largest;
            return 0;
        }
        roots[j] = s.root;
        if (s.lastStep > largest) largest = s.lastStep;
    }
    if (polish) {
        largest = 0;
        for (int j = 0; j < n; ++j) {
            Search s;
            if (!LaguerreRoot(n, c, roots[j], kMaxIterations, polishTolerance, &s)) {
                *maxStep = largest;
                return 0;
            }
            roots[j] = s.root;
            if (s.lastStep > largest) largest = s.lastStep;
        }
    }
    *maxStep = largest;
    // Stable insertion sort by modulus: a root moves ahead only past strictly larger moduli.
    for (int i = 1; i < n; ++i) {
        const Complex r = roots[i];
        const double mod = std::abs(r);
        int k = i;
        while (k > 0 && mod < std::abs(roots[k - 1])) {
            roots[k] = roots[k - 1];
            --k;
        }
        roots[k] = r;
    }
    return 1;
}

} // namespace

int rootsPolinomio(int n, const double* c, std::complex<double>* roots, int polish, double* maxStep)
{
    return findRoots(n, c, roots, polish, maxStep, 1e-8);
}

int rootsPolinomio(int n, const std::complex<double>* c, std::complex<double>* roots, int polish, double* maxStep)
{
    return findRoots(n, c, roots, polish, maxStep, 1e-7);
}
