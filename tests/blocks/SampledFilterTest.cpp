// The filter behind a digital loop's hold at the edges of its circuit: the damped LCL filter without
// resistance in either shunt branch, and circuits that have no sampled model.
#include "blocks/SampledFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

using three_phase::FilterCircuit;
using three_phase::SampledFilter;

namespace {

FilterCircuit Lcl(FilterCircuit::Kind kind)
{
    FilterCircuit c;
    c.kind = kind;
    c.L1 = 90e-6;
    c.RL1 = 0.01;
    c.L2 = 9e-6;
    c.RL2 = 0.01;
    c.Cf = 10e-6;
    c.Rcf = 0.05;
    c.Rd = 10.0;
    c.Cd = 1e-6;
    return c;
}

} // namespace

// With Rcf = Rd = 0 the two shunt capacitors stand in parallel: the damped filter is the plain one
// with Cf + Cd (its resonance moves from 17.6 to 16.8 kHz).
TEST(SampledFilter, UnresistedShuntBranchesAreOneCapacitor)
{
    FilterCircuit damped = Lcl(FilterCircuit::kLCLPassive), plain = Lcl(FilterCircuit::kLCL);
    damped.Rcf = damped.Rd = plain.Rcf = 0.0;
    plain.Cf += plain.Cd;
    const SampledFilter a(damped, 25e-6), b(plain, 25e-6), withCf(Lcl(FilterCircuit::kLCL), 25e-6);
    ASSERT_TRUE(a.Valid());
    for (double f : {100.0, 5000.0, 16000.0, 19000.0}) {
        const std::complex<double> s(0.0, 2.0 * std::numbers::pi * f);
        EXPECT_NEAR(std::abs(a.HoldAndDelay(s) / b.HoldAndDelay(s) - 1.0), 0.0, 1e-9) << f;
    }
    // Not the filter with Cf alone.
    const std::complex<double> near(0.0, 2.0 * std::numbers::pi * 16000.0);
    EXPECT_GT(std::abs(a.HoldAndDelay(near) / withCf.HoldAndDelay(near) - 1.0), 0.03);
}

// A period or a circuit without a sampled model leaves nothing sampled; the model then keeps the
// delay of its analog form.
TEST(SampledFilter, CircuitsWithoutASampledModel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FilterCircuit l;
    l.L = 470e-6;
    l.RL = 0.01;
    EXPECT_TRUE(SampledFilter(l, 25e-6).Valid());
    EXPECT_FALSE(SampledFilter().Valid());
    EXPECT_FALSE(SampledFilter(l, 0.0).Valid());
    EXPECT_FALSE(SampledFilter(l, nan).Valid());
    FilterCircuit noL = l;
    noL.L = 0.0;
    EXPECT_FALSE(SampledFilter(noL, 25e-6).Valid());
    FilterCircuit negative = Lcl(FilterCircuit::kLCL);
    negative.RL2 = -0.01;
    EXPECT_FALSE(SampledFilter(negative, 25e-6).Valid());
    FilterCircuit noCd = Lcl(FilterCircuit::kLCLPassive);
    noCd.Cd = 0.0;
    EXPECT_FALSE(SampledFilter(noCd, 25e-6).Valid());
}
