#include "blocks/CurveEvaluation.h"

#include "core/NumericHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Complex = std::complex<double>;

// A second-order resonance of quality q at f0: its top is q / sqrt(1 - 1/(4q²)) at
// f0·sqrt(1 - 1/(2q²)) (by hand, from d|H|²/df = 0).
Complex Resonance(double f, double f0, double q)
{
    const double u = f / f0;
    return 1.0 / Complex(1 - u * u, u / q);
}

std::vector<double> Sweep(int n)
{
    std::vector<double> f(static_cast<size_t>(n));
    LogSpace(f, 1.0, 999000.0);
    return f;
}

TEST(ResolveMagnitude, ASharpResonanceBetweenTwoSweepPointsIsDrawnAtItsTop)
{
    const std::vector<double> sweep = Sweep(300);
    // Half way between two points of the sweep, where 300 points draw it lowest.
    const double f0 = std::sqrt(sweep[150] * sweep[151]);
    for (double q : {3.0, 30.0, 3e3, 3e5}) {
        SCOPED_TRACE(q);
        std::vector<double> f, db;
        ResolveMagnitude(sweep, [&](double x) { return Resonance(x, f0, q); }, f, db);
        const double top = 20 * std::log10(q / std::sqrt(1 - 1 / (4 * q * q)));
        const auto highest = std::max_element(db.begin(), db.end());
        EXPECT_NEAR(*highest, top, 0.01);
        EXPECT_NEAR(f[highest - db.begin()], f0 * std::sqrt(1 - 1 / (2 * q * q)), f0 * 1e-6);
        EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
        EXPECT_TRUE(std::includes(f.begin(), f.end(), sweep.begin(), sweep.end()));
        // The points stay few: the sharper the resonance, the more it takes, never the thousands.
        EXPECT_LT(f.size(), 600u);
    }
}

TEST(ResolveMagnitude, SmoothCurvesKeepTheSweepAndALimitHolds)
{
    const std::vector<double> sweep = Sweep(300);
    std::vector<double> f, db;
    // A first-order low-pass bends too gently to need more points.
    ResolveMagnitude(sweep, [](double x) { return 1.0 / Complex(1, x / 1e3); }, f, db);
    EXPECT_EQ(f, sweep);
    // No response at all (no filter): the sweep as it is.
    ResolveMagnitude(sweep, [](double) { return Complex(); }, f, db);
    EXPECT_EQ(f, sweep);
    EXPECT_TRUE(std::isinf(db[10]));
    // A response that turns everywhere stops at the limit of evaluations.
    ResolveMagnitude(sweep, [](double x) { return std::polar(1.0 + x * 1e-6, x); }, f, db, 1000);
    EXPECT_LE(f.size(), 1000u);
}

} // namespace
