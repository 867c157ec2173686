// A design point is accepted only when the whole loop it gives is stable and shows that point, and
// the solution map shades exactly the points refused: checked against the voltage-mode buck
// written apart (its averaged power stage from the state equations, the Type 3 the K factor makes
// in closed form, the closed-loop poles as roots of the characteristic polynomial, the crossings on
// a fine sweep of their own from 1 mHz to 1 GHz, the phase followed up from there).
#include "tests/loopdesign/LoopDesignFixture.h"

#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <complex>
#include <numbers>
#include <vector>

using namespace dv::testing;

namespace {

using C = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// The buck of VoltageModeBuckLoop with the Type 3 the K factor places at (fc, PhM): zeros at
// fc/K, poles at fc·K, the integrator setting |T(fc)| = 1, K = tan((PhM − φ)/4 + 45°) with φ the
// phase of A at fc (the buck's A lags by less than half a turn). Unreachable (K ≤ 1) without a
// loop.
struct IndependentBuck {
    RealPolynomial N, D; // the loop gain N/D
    bool reachable = false;
    bool stable = false;
    LoopMargins margins; // the phase followed up from 1 mHz

    IndependentBuck(const CPlant& plant, double fc, double PhM)
    {
        const sampled::Buck buck(plant);
        const RealPolynomial NG = Times({2.5 / 3.3 / 1.8}, buck.DutyToOutputNumerator());
        const RealPolynomial DG = buck.DutyToOutputDenominator();
        const double wc = 2 * kPi * fc;
        const C A = ValueAt(NG, C(0, wc)) / ValueAt(DG, C(0, wc));
        const double phi = std::arg(A) * 180 / kPi;
        const double K = std::tan(((PhM - phi) / 90 + 1) * kPi / 8);
        if (!(K > 1)) return;
        reachable = true;
        const double tz = K / wc, tp = 1 / (K * wc), ti = K * K * std::abs(A) / wc;
        N = Times(NG, Times({1, tz}, {1, tz}));
        D = Times(DG, Times({0, ti}, Times({1, tp}, {1, tp})));
        stable = RightmostPole(N, D, 1.0, wc) < 0;
        margins = FindMarginsApart([&](double f) { return ValueAt(N, C(0, 2 * kPi * f)) / ValueAt(D, C(0, 2 * kPi * f)); },
                                   1e-3, 1e9, 12000);
    }
    // Whether the least margin lies within `near` degrees of the half degree below PhM that the
    // design tolerates: which side it falls on is a matter of rounding.
    bool Tie(double PhM, double near) const { return std::abs(margins.phM - (PhM - 0.5)) < near; }
    // What the design must answer: a stable loop, crossing at fc with PhM (as the K factor puts it)
    // and nowhere with less margin by more than half a degree.
    bool Accepts(double PhM) const { return reachable && stable && margins.phM > PhM - 0.5; }
};

} // namespace

// 8 crossover frequencies by 8 margins on the buck's Type 3: every accepted design stable, showing
// fc and PhM, its gain margin the passage nearest 0 dB; every refused point unstable or showing
// another crossing, or out of the K factor's reach; the map's band holds exactly the accepted
// points (but within its edges' tenth of a degree).
TEST(DesignAcceptance, BuckType3PointsAgreeWithTheCircuitAndTheMapShadesTheRefusedOnes)
{
    const std::vector<double> fcs = {300, 1e3, 2e3, 5e3, 10e3, 20e3, 40e3, 80e3};
    const std::vector<double> phms = {10, 30, 50, 70, 80, 100, 130, 160};
    CDocDat map;
    VoltageModeBuckLoop(map, 4, 20000, 60);
    ASSERT_EQ(map.CalculateRegulator(0, 0, nullptr), 1);
    std::vector<double> lower, upper;
    map.SolutionMapBands(fcs, lower, upper);
    int accepted = 0, refused = 0, unstable = 0;
    for (size_t i = 0; i < fcs.size(); ++i) {
        const double fc = fcs[i];
        EXPECT_LE(upper[i], 180.0);
        for (double PhM : phms) {
            SCOPED_TRACE(testing::Message() << fc << " Hz, " << PhM << " deg");
            CDocDat d;
            VoltageModeBuckLoop(d, 4, fc, PhM);
            const bool designed = d.CalculateRegulator(0, 0, nullptr) == 1;
            const IndependentBuck model(*d.GetPlant(), fc, PhM);
            if (model.reachable && model.Tie(PhM, 0.5)) continue;
            EXPECT_EQ(designed, model.Accepts(PhM)) << d.DesignRefusal().c_str();
            const bool inBand = PhM > lower[i] && PhM < upper[i];
            if (std::abs(PhM - lower[i]) > 0.2 && std::abs(PhM - upper[i]) > 0.2) {
                EXPECT_EQ(inBand, designed);
            }
            if (!designed) {
                ++refused;
                unstable += model.reachable && !model.stable;
                // A point the K factor reaches is refused for what its loop does, and says so.
                if (model.reachable) {
                    EXPECT_FALSE(d.DesignRefusal().IsEmpty());
                }
                continue;
            }
            ++accepted;
            double f = 0, pm = 0;
            int count = 0;
            ASSERT_EQ(d.FindCrossFrequency(f, pm, count), 1);
            // The crossing shown: the model's of least margin, fc's or one of the same margin.
            EXPECT_NEAR(pm, model.margins.phM, 0.05);
            EXPECT_NEAR(f, model.margins.fc, 0.005 * f);
            EXPECT_GT(pm, PhM - 0.5);
            // The gain margin: minus the level of the passage of -180 degrees nearest 0 dB.
            if (model.margins.phaseCrossover) {
                EXPECT_NEAR(d.m_dat.getGainMargin(), model.margins.gm, 0.5);
            }
        }
    }
    EXPECT_GT(accepted, 15);
    EXPECT_GT(refused, 10);
    EXPECT_GT(unstable, 2);
}

// The point the issue found on the buck's map, 2 kHz at 80 degrees, leaves the closed loop two
// unstable poles (a pair near 15 krad/s): refused with that reason, the compensator and its
// components kept as the last design left them.
TEST(DesignAcceptance, AnUnstablePointIsRefusedAndTheDesignKept)
{
    CDocDat d;
    VoltageModeBuckLoop(d, 4, 20000, 60);
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    const Ccc before = d.m_ccc;
    const CMetaFunci compensator = d.m_compensator;
    d.m_dat.setFc(2000);
    d.m_dat.setPhM(80);
    EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 0);
    EXPECT_EQ(d.DesignRefusal(), "the closed loop has 2 unstable poles");
    const IndependentBuck model(*d.GetPlant(), 2000, 80);
    ASSERT_TRUE(model.reachable);
    EXPECT_FALSE(model.stable);
    EXPECT_EQ(d.m_ccc.R2, before.R2);
    EXPECT_EQ(d.m_ccc.C1, before.C1);
    EXPECT_EQ(d.m_compensator.Evaluate(0, 2 * kPi * 3e3), compensator.Evaluate(0, 2 * kPi * 3e3));
    EXPECT_TRUE(d.AnalyseLoop().Stable());
}

// A compensator placed by hand is kept whatever its loop does, and the analysis tells whether
// the loop is stable as the closed-loop poles of the components placed do: the buck with its
// zeros at 30 kHz, above the output filter's resonance, and its integrator from 10 Hz up to
// 100 kHz, stable while it crosses below the resonance, not above.
TEST(DesignAcceptance, AManualDesignIsKeptAndItsStabilityTold)
{
    int stable = 0, unstable = 0;
    for (double fi : {10.0, 100.0, 1e3, 1e4, 1e5}) {
        SCOPED_TRACE(fi);
        CDocDat d;
        VoltageModeBuckLoop(d, 4, 20000, 60);
        d.m_values.designMethod = 2;
        d.m_values.manualFreqs = {30000, 30000, 70000, 70000, fi};
        ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
        RealPolynomial N, D;
        BuckType3LoopRatio(d, 2.5 / 3.3, 1 / 1.8, N, D);
        const bool expected = RightmostPole(N, D, 1.0, 2 * kPi * 1e4) < 0;
        EXPECT_EQ(d.AnalyseLoop().Stable(), expected);
        EXPECT_EQ(d.IsClosedLoopStable(nullptr), expected);
        (expected ? stable : unstable) += 1;
    }
    EXPECT_GT(stable, 0);
    EXPECT_GT(unstable, 0);
}

// A loop with no finite value somewhere (a record read from a corrupt file, a sweep step that
// leaves an element without a number): the analysis, asked again and again, keeps to one path
// and never calls such a loop stable; a design is refused before anything of it is analysed,
// naming the element, and the record keeps its compensator.
TEST(DesignAcceptance, ALoopWithNoFiniteValueIsRefusedNamingTheElement)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(CDocDat&)> spoil;
    };
    const Case cases[] = {
        {"the plant",
         [&](CDocDat& d) {
             *d.GetPlant()->GetInputPtrs()[kL] = nan;
             d.GetPlant()->BuildModels(0);
         }},
        {"the sensor", [&](CDocDat& d) { SetDivider(d.m_sensor, nan, 3.3); }},
        {"the modulator", [&](CDocDat& d) { SetGain(d.m_modulator, std::numeric_limits<double>::infinity()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDocDat d;
        VoltageModeBuckLoop(d, 4, 20000, 60);
        ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
        const C before = d.m_compensator.Evaluate(0, 2 * kPi * 3e3);
        c.spoil(d);
        for (int look = 0; look < 3; ++look) {
            const loop_analysis::LoopAnalysis a = d.AnalyseLoop();
            EXPECT_FALSE(a.finite);
            EXPECT_FALSE(a.Stable());
        }
        EXPECT_FALSE(d.IsClosedLoopStable(nullptr));
        EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 0);
        const std::string why = d.DesignRefusal().c_str();
        EXPECT_EQ(why.rfind(std::string(c.name) + " has no finite value at ", 0), 0u) << why;
        EXPECT_EQ(d.m_compensator.Evaluate(0, 2 * kPi * 3e3), before);
    }
}

// A compensator with no finite value, kept as it is (a recalculation without a new design): the
// refusal names it.
TEST(DesignAcceptance, AKeptCompensatorWithNoFiniteValueIsNamed)
{
    CDocDat d;
    VoltageModeBuckLoop(d, 4, 20000, 60);
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    EXPECT_TRUE(d.NonFiniteLoop(&d.m_compensator).IsEmpty());
    CMetaFunci spoilt = d.m_compensator;
    SetGain(spoilt, std::numeric_limits<double>::quiet_NaN());
    const std::string why = d.NonFiniteLoop(&spoilt).c_str();
    EXPECT_EQ(why.rfind("the compensator has no finite value at ", 0), 0u) << why;
}

// A loop designed by hand (the Manual method, here with its integrator at 1 GHz) or analysed with
// gains given has no map of its own: its map is the K method's, the one its K tab designs by. Its
// band holds the points the K factor's Type 3 of the model accepts, as the K design's map does.
TEST(DesignAcceptance, AHandPlacedOrGivenDesignsMapIsTheKMethods)
{
    const std::vector<double> fcs = {1e3, 5e3, 10e3, 20e3, 40e3, 80e3};
    const std::vector<double> phms = {30, 50, 70, 100, 130};
    struct Case {
        const char* name;
        int method;
        int fixed;
    };
    for (const Case& c : {Case{"manual", 2, 0}, Case{"given gains", 0, 1}}) {
        SCOPED_TRACE(c.name);
        CDocDat map;
        VoltageModeBuckLoop(map, 4, 20000, 60);
        ASSERT_EQ(map.CalculateRegulator(0, 0, nullptr), 1);
        map.m_values.designMethod = c.method;
        map.m_values.manualFreqs = {6942, 6942, 57620, 57620, 1e9};
        if (c.method == 2) {
            ASSERT_EQ(map.CalculateRegulator(0, 0, nullptr), 1);
        }
        map.m_own.fixedCompensator = c.fixed;
        std::vector<double> lower, upper;
        map.SolutionMapBands(fcs, lower, upper);
        // The record keeps its own method.
        EXPECT_EQ(map.m_values.designMethod, c.method);
        EXPECT_EQ(map.m_own.fixedCompensator, c.fixed);
        int inBand = 0;
        for (size_t i = 0; i < fcs.size(); ++i) {
            for (double PhM : phms) {
                SCOPED_TRACE(testing::Message() << fcs[i] << " Hz, " << PhM << " deg");
                const IndependentBuck model(*map.GetPlant(), fcs[i], PhM);
                if (model.reachable && model.Tie(PhM, 0.5)) continue;
                if (std::abs(PhM - lower[i]) <= 0.2 || std::abs(PhM - upper[i]) <= 0.2) continue;
                const bool in = PhM > lower[i] && PhM < upper[i];
                EXPECT_EQ(in, model.Accepts(PhM));
                inBand += in;
            }
        }
        EXPECT_GT(inBand, 5);
    }
}
