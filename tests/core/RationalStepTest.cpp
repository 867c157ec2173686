// The exact step of a ratio of polynomials against the closed forms of its response, and the
// ratios it refuses.
#include "core/RationalStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <limits>
#include <vector>

namespace {

using dv::Polynomial;

Polynomial poly(std::initializer_list<double> c)
{
    Polynomial p;
    p.degree = static_cast<int>(c.size()) - 1;
    size_t k = 0;
    for (double v : c) p.c[k++] = v;
    return p;
}

struct Case {
    const char* name;
    Polynomial num, den;
    double dt;
    int rows;
    std::function<double(double)> truth;
};

TEST(RationalStep, RowsAreTheResponseAtTheirTimes)
{
    const double tau = 1e-4, w = 2e4, zeta = 0.2;
    const double wd = w * std::sqrt(1 - zeta * zeta);
    const Case cases[] = {
        {"first order 1/(1 + sτ)", poly({1}), poly({1, tau}), 1e-6, 512,
         [=](double t) { return 1 - std::exp(-t / tau); }},
        // ω²/(s² + 2ζω·s + ω²): 1 − e^(−ζωt)·(cos ωd·t + ζω/ωd·sin ωd·t).
        {"second order, ζ = 0.2", poly({w * w}), poly({w * w, 2 * zeta * w, 1}), 2e-6, 1024,
         [=](double t) {
             return 1 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta * w / wd * std::sin(wd * t));
         }},
        // (s + a)/(s + b) passes 1 at once and settles to a/b.
        {"numerator of the denominator's degree", poly({3e3, 1}), poly({1e4, 1}), 1e-5, 256,
         [](double t) { return 0.3 + 0.7 * std::exp(-1e4 * t); }},
        // A double pole: 1 − (1 + t/τ)·e^(−t/τ).
        {"double pole", poly({1}), poly({1, 2 * tau, tau * tau}), 1e-6, 2048,
         [=](double t) { return 1 - (1 + t / tau) * std::exp(-t / tau); }},
        // Poles six decades apart, the slow one far slower than the span of a row, over 32768 rows.
        {"poles decades apart", poly({1}), poly({1, 1e-2 + 1e-8, 1e-10}), 1e-6, 32768,
         [](double t) {
             const double a = 1e2, b = 1e8; // 1/((1 + s/a)(1 + s/b))
             return 1 - (b * std::exp(-a * t) - a * std::exp(-b * t)) / (b - a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> y(static_cast<size_t>(c.rows), -1.0);
        ASSERT_TRUE(dv::StepResponseOfRatio(c.num, c.den, c.dt, c.rows, y.data()));
        EXPECT_EQ(y[0], 0.0); // no time has passed
        double worst = 0;
        for (int k = 1; k < c.rows; ++k) worst = std::max(worst, std::fabs(y[static_cast<size_t>(k)] - c.truth(k * c.dt)));
        EXPECT_LT(worst, 1e-9);
    }
}

TEST(RationalStep, RowsGoWhereTheStrideSays)
{
    std::vector<double> y(2 * 8, -7.0);
    ASSERT_TRUE(dv::StepResponseOfRatio(poly({1}), poly({1, 1e-3}), 1e-3, 8, y.data(), 2));
    for (int k = 1; k < 8; ++k) {
        EXPECT_NEAR(y[static_cast<size_t>(2 * k)], 1 - std::exp(-k), 1e-12);
        EXPECT_EQ(y[static_cast<size_t>(2 * k + 1)], -7.0); // the other column untouched
    }
}

TEST(RationalStep, RefusesWhatHasNoSettledStep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Polynomial num, den;
        double dt;
    } cases[] = {
        {"a pole in the right half plane", poly({1}), poly({-1, 1e-3}), 1e-5},
        {"an integrator", poly({1}), poly({0, 1e-3}), 1e-5},
        {"poles on the imaginary axis", poly({1}), poly({1, 0, 1e-8}), 1e-5},
        {"a stable-looking denominator with a right-half-plane pair", poly({1}), poly({1, 1, 0.1, 1}), 1e-3},
        {"more zeros than poles", poly({1, 1, 1}), poly({1, 1}), 1e-5},
        {"a constant", poly({2}), poly({1}), 1e-5},
        {"a zero denominator", poly({1}), poly({0, 0}), 1e-5},
        {"a coefficient that is not a number", poly({1}), poly({1, nan}), 1e-5},
        {"no time step", poly({1}), poly({1, 1e-3}), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> y(64);
        EXPECT_FALSE(dv::StepResponseOfRatio(c.num, c.den, c.dt, 64, y.data()));
    }
    // A product past the largest degree is marked, and refused.
    Polynomial big = poly({1, 1, 1, 1, 1, 1, 1});
    const Polynomial product = big * big * big;
    EXPECT_EQ(product.degree, -1);
    std::vector<double> y(8);
    EXPECT_FALSE(dv::StepResponseOfRatio(poly({1}), product, 1e-3, 8, y.data()));
}

TEST(RationalStep, PolynomialArithmetic)
{
    const Polynomial a = poly({1, 2}), b = poly({3, 0, 1});
    const Polynomial p = a * b; // (1 + 2s)(3 + s²) = 3 + 6s + s² + 2s³
    ASSERT_EQ(p.degree, 3);
    EXPECT_EQ(p.c[0], 3);
    EXPECT_EQ(p.c[1], 6);
    EXPECT_EQ(p.c[2], 1);
    EXPECT_EQ(p.c[3], 2);
    const Polynomial q = a + 2.0 * b; // 7 + 2s + 2s²
    ASSERT_EQ(q.degree, 2);
    EXPECT_EQ(q.c[0], 7);
    EXPECT_EQ(q.c[1], 2);
    EXPECT_EQ(q.c[2], 2);
    EXPECT_TRUE(poly({0, 0, 0}).IsZero());
    EXPECT_FALSE(poly({0, 0, 1e-300}).IsZero());
}

} // namespace

namespace {

// The polynomial with the given roots (conjugate pairs given once, as a + jb with b > 0), times k.
Polynomial withRoots(const std::vector<std::complex<double>>& roots, double k)
{
    Polynomial p = Polynomial::Constant(k);
    p.degree = 0;
    for (const std::complex<double>& r : roots) {
        if (r.imag() == 0) p = poly({-r.real(), 1}) * p;
        else p = poly({std::norm(r), -2 * r.real(), 1}) * p;
    }
    return p;
}

} // namespace

// Stable means every root strictly in the left half plane, whatever the spread of the roots'
// sizes (a loop's closed-loop poles lie decades apart) and the scale of the coefficients.
TEST(RationalStep, HurwitzTestOfClosedLoopPolynomials)
{
    using R = std::complex<double>;
    const struct {
        const char* name;
        std::vector<R> roots;
        bool stable;
    } cases[] = {
        {"two real poles", {R(-1), R(-2)}, true},
        {"one pole right", {R(1), R(-2)}, false},
        {"poles on the axis", {R(0, 3)}, false},
        {"a pole at 0", {R(0), R(-5)}, false},
        {"a loop's five poles, 1e2 to 1e6", {R(-1e2), R(-3e4, 2e5), R(-8e5), R(-2e6, 1e6)}, true},
        {"the same with a lightly damped pair just right", {R(-1e2), R(3e2, 2e5), R(-8e5), R(-2e6, 1e6)}, false},
        {"a resonance just left", {R(-1e2), R(-3e2, 2e5), R(-8e5)}, true},
    };
    for (const auto& c : cases) {
        for (double k : {1.0, -3e-12, 7e9}) {
            SCOPED_TRACE(std::string(c.name) + ", scaled by " + std::to_string(k));
            EXPECT_EQ(dv::IsHurwitz(withRoots(c.roots, k)), c.stable);
        }
    }
    EXPECT_TRUE(dv::IsHurwitz(poly({4})));
    EXPECT_FALSE(dv::IsHurwitz(poly({0, 0})));
    EXPECT_FALSE(dv::IsHurwitz(poly({1, std::numeric_limits<double>::quiet_NaN()})));
}
