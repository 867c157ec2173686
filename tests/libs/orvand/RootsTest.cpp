#include "libs/orvand/Roots.h"
#include "tests/libs/orvand/RootsReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Complex = std::complex<double>;

struct Nominal {
    Complex root;
    int multiplicity;
    double tolerance;
};

// How closely double-precision coefficients determine a root. Rounding the coefficients changes
// p(r) by up to eps * sum |c_k| |r|^k; near a root of multiplicity m, p behaves like
// c_n * prod_{other roots s} (r - s)^{m_s} * (x - r)^m, so the root moves by up to
// (eps * sum |c_k| |r|^k / |c_n prod (r - s)^{m_s}|)^(1/m). Any two good methods may each be off by
// that much, so ten times it is allowed, and never less than 1e-9 (relative above 1). For a simple,
// well separated root this is the 1e-9; for a double root about 1e-8, a triple one 1e-5; for roots
// 1e-3 apart about 1e-8.
std::vector<Nominal> nominalRoots(const RootsCase& c)
{
    std::vector<Nominal> roots;
    if (c.known.empty()) {
        for (Complex e : c.eigenvalues) roots.push_back({e, 1, 0});
    } else {
        for (const KnownRoot& k : c.known) roots.push_back({k.root, k.multiplicity, 0});
    }
    const int n = static_cast<int>(c.coefficients.size()) - 1;
    for (Nominal& r : roots) {
        double s = 0;
        for (int k = 0; k <= n; ++k) s += std::abs(c.coefficients[k]) * std::pow(std::abs(r.root), k);
        double p = std::abs(c.coefficients[n]);
        for (const Nominal& o : roots) {
            if (&o != &r) p *= std::pow(std::abs(r.root - o.root), o.multiplicity);
        }
        const double moved = std::pow(std::numeric_limits<double>::epsilon() * s / p, 1.0 / r.multiplicity);
        r.tolerance = std::max(1e-9 * std::max(1.0, std::abs(r.root)), 10 * moved);
    }
    return roots;
}

const Nominal& nearest(const std::vector<Nominal>& roots, Complex z)
{
    const Nominal* best = &roots[0];
    for (const Nominal& r : roots) {
        if (std::abs(r.root - z) < std::abs(best->root - z)) best = &r;
    }
    return *best;
}

std::vector<Complex> solve(const RootsCase& c, int polish, int* ok, double* maxStep)
{
    const int n = static_cast<int>(c.coefficients.size()) - 1;
    std::vector<Complex> roots(static_cast<size_t>(n));
    if (c.complexCoefficients) {
        *ok = rootsPolinomio(n, c.coefficients.data(), roots.data(), polish, maxStep);
    } else {
        std::vector<double> real;
        for (Complex z : c.coefficients) real.push_back(z.real());
        *ok = rootsPolinomio(n, real.data(), roots.data(), polish, maxStep);
    }
    return roots;
}

TEST(Roots, AgreeWithCompanionMatrixEigenvalues)
{
    for (const RootsCase& c : rootsCases()) {
        const std::vector<Nominal> nominal = nominalRoots(c);
        for (int polish : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (polish ? ", polished" : ", not polished"));
            int ok = 0;
            double maxStep = -1;
            std::vector<Complex> roots = solve(c, polish, &ok, &maxStep);
            ASSERT_EQ(ok, 1);
            EXPECT_GE(maxStep, 0);
            ASSERT_EQ(roots.size(), c.eigenvalues.size());
            // Pair every eigenvalue with the nearest root not yet paired.
            std::vector<bool> used(roots.size(), false);
            for (Complex e : c.eigenvalues) {
                size_t best = roots.size();
                for (size_t i = 0; i < roots.size(); ++i) {
                    if (!used[i] && (best == roots.size() || std::abs(roots[i] - e) < std::abs(roots[best] - e)))
                        best = i;
                }
                used[best] = true;
                const double tol = nearest(nominal, e).tolerance;
                EXPECT_LE(std::abs(roots[best] - e), tol) << "eigenvalue " << e << " root " << roots[best];
            }
            // Built from known roots: each found as often as its multiplicity.
            if (!c.known.empty()) {
                std::vector<int> count(nominal.size(), 0);
                for (Complex z : roots) {
                    const Nominal& r = nearest(nominal, z);
                    EXPECT_LE(std::abs(z - r.root), r.tolerance) << z;
                    ++count[static_cast<size_t>(&r - nominal.data())];
                }
                for (size_t i = 0; i < nominal.size(); ++i) EXPECT_EQ(count[i], nominal[i].multiplicity) << nominal[i].root;
            }
            for (size_t i = 1; i < roots.size(); ++i) EXPECT_LE(std::abs(roots[i - 1]), std::abs(roots[i]));
        }
    }
}

TEST(Roots, WorkedExamples)
{
    std::complex<double> r[2];
    double maxStep = -1;
    const double linear[] = {-2, 1};
    ASSERT_EQ(rootsPolinomio(1, linear, r, 1, &maxStep), 1);
    EXPECT_EQ(r[0], Complex(2, 0));

    const double quadratic[] = {2, -3, 1};
    ASSERT_EQ(rootsPolinomio(2, quadratic, r, 1, &maxStep), 1);
    EXPECT_NEAR(std::abs(r[0] - 1.0), 0, 1e-15);
    EXPECT_NEAR(std::abs(r[1] - 2.0), 0, 1e-15);

    // +-j: equal moduli keep the order in which they were found.
    const double circle[] = {1, 0, 1};
    ASSERT_EQ(rootsPolinomio(2, circle, r, 0, &maxStep), 1);
    EXPECT_NEAR(std::abs(r[0] - r[1]), 2, 1e-12);
    EXPECT_NEAR(r[0].real(), 0, 1e-15);
    EXPECT_NEAR(std::abs(r[0].imag()), 1, 1e-15);
    EXPECT_NEAR(r[1].imag(), -r[0].imag(), 1e-15);
}

TEST(Roots, ZeroConstantTermGivesTheRootZeroAtOnce)
{
    const double c[] = {0, -1, 0, 1};
    Complex r[3];
    double maxStep = -1;
    ASSERT_EQ(rootsPolinomio(3, c, r, 0, &maxStep), 1);
    EXPECT_EQ(r[0], Complex(0, 0)); // exactly: p(0) is 0 at the start
    const std::complex<double> cc[] = {0, {0, 1}};
    ASSERT_EQ(rootsPolinomio(1, cc, r, 1, &maxStep), 1);
    EXPECT_EQ(r[0], Complex(0, 0));
    EXPECT_EQ(maxStep, 0);
}

TEST(Roots, MaxStepOfThePolishingRunsOnly)
{
    // The deflated search stops with last steps of a few 1e-8; polishing starts next to the
    // roots and its steps are far smaller.
    const RootsCase& eight = rootsCases()[4];
    ASSERT_STREQ(eight.name, "eight separated roots");
    int ok = 0;
    double searchStep = -1, polishStep = -1;
    solve(eight, 0, &ok, &searchStep);
    ASSERT_EQ(ok, 1);
    solve(eight, 1, &ok, &polishStep);
    ASSERT_EQ(ok, 1);
    EXPECT_LT(searchStep, 1e-7);
    EXPECT_LT(polishStep, 1e-8);
    EXPECT_LT(polishStep, searchStep);
}

TEST(Roots, DegreeBelowOneFindsNothing)
{
    const double c[] = {3};
    double maxStep = -1;
    EXPECT_EQ(rootsPolinomio(0, c, nullptr, 1, &maxStep), 1);
    EXPECT_EQ(maxStep, 0);
}

TEST(Roots, FailuresReturnZero)
{
    // A "quadratic" whose leading coefficients are 0: no step can be taken from 0.
    const double constant[] = {1, 0, 0};
    Complex r[2] = {{9, 9}, {9, 9}};
    double maxStep = -1;
    EXPECT_EQ(rootsPolinomio(2, constant, r, 1, &maxStep), 0);
    EXPECT_EQ(r[0], Complex(0, 0)); // not found: 0
    EXPECT_EQ(r[1], Complex(0, 0));

    // A coefficient that is not a number gives a residual that is not one.
    const double undefined[] = {-2, std::nan(""), 1};
    EXPECT_EQ(rootsPolinomio(2, undefined, r, 1, &maxStep), 0);

    // The first root is found (x = 0 exactly), the second search cannot step.
    const std::complex<double> partial[] = {0, 1, 0};
    r[0] = r[1] = {9, 9};
    EXPECT_EQ(rootsPolinomio(2, partial, r, 0, &maxStep), 0);
    EXPECT_EQ(r[0], Complex(0, 0));
    EXPECT_EQ(r[1], Complex(0, 0));
}

} // namespace
