// The plant's curve-interface bodies that work on its own curves: the Bode matrix of its offered
// curves and the characteristic frequency of a tabulated response.
#include "plants/Plant.h"

#include "core/GraphicInterface.h"
#include "core/GraphicsSetData.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// Curve 1 is 1/(1 + s/ω0)³, whose phase runs from 0 to −270°.
class ThirdOrderPlant : public CPlant {
public:
    double w0 = kTwoPi * 1e3;
    std::vector<int> GetCurveIds() override { return {1}; }
    Complex EvaluateCurve(int id, Complex s) override
    {
        if (id != 1) return {};
        const Complex d = 1.0 + s / w0;
        return 1.0 / (d * d * d);
    }
};

} // namespace

TEST(PlantCurves, BodeMatrixHoldsMagnitudeAndUnwrappedPhase)
{
    ThirdOrderPlant p;
    CGraphicsSetData set;
    FillBodeGraphics(set, p, 50, 10, 1e6);
    const int cm = set.FindFunction(0, 1), cp = set.FindFunction(1, 1);
    ASSERT_GE(cm, 0);
    ASSERT_GE(cp, 0);
    const std::vector<double>& f = *set.getXptr(0, cm);
    const std::vector<double>& mag = *set.getYptr(0, cm);
    const std::vector<double>& phase = *set.getYptr(1, cp);
    ASSERT_EQ(f.size(), 50u);
    for (size_t i = 0; i < f.size(); ++i) {
        const double x = f[i] / 1e3;
        EXPECT_NEAR(mag[i], -30 * std::log10(1 + x * x), 1e-9) << f[i];
        EXPECT_NEAR(phase[i], -3 * std::atan(x) * 180 / 3.141592653589793, 1e-9) << f[i];
    }
}

namespace {

// A tabulated plant whose curve 1 takes the magnitude and phase given for each table frequency.
class TablePlant : public CPlant {
public:
    std::vector<double> mags, phases;
    void SetSamples(const std::vector<double>& f, std::vector<double> m, std::vector<double> ph)
    {
        SetTable(static_cast<int>(f.size()), f, std::vector<double>(f.size(), 1.0), std::vector<double>(f.size(), 0.0), 2);
        mags = std::move(m);
        phases = std::move(ph);
    }
    Complex EvaluateCurve(int, Complex s) override
    {
        const double f = s.imag() / kTwoPi;
        for (int i = 0; i < SampleCount(); ++i)
            if (std::fabs(m_freq[i] - f) < 1e-9 * f) {
                // −45° exactly, so that the boundary case is not lost to rounding.
                if (phases[i] == -45) return {mags[i], -mags[i]};
                return std::polar(mags[i], phases[i] * 3.141592653589793 / 180);
            }
        return {0, 0};
    }
};

} // namespace

TEST(PlantCurves, CharacteristicFrequencyOfATable)
{
    struct Case {
        std::vector<double> f, mags, phases;
        bool found;
        double f1;
    };
    const std::vector<double> six = {1, 2, 3, 4, 5, 6};
    const std::vector<double> falling = {6, 5, 4, 3, 2, 1};
    const Case cases[] = {
        // Two resonance peaks: the scan from the top finds the upper one.
        {six, {1, 5, 1, 4, 1, 0.5}, {0, 0, 0, 0, 0, 0}, true, 3.5},
        // A flat top (the next sample equal) still counts as the peak.
        {six, {1, 2, 3, 3, 1, 1}, {0, 0, 0, 0, 0, 0}, true, 2.5},
        // No peak: the first crossing of −45° in the phase.
        {six, falling, {-10, -30, -50, -90, -120, -150}, true, 2.5},
        // A sample exactly at −45° counts as a crossing.
        {six, falling, {-10, -45, -50, -90, -120, -150}, true, 1.5},
        // A crossing upwards counts as well.
        {{1, 2, 3}, {3, 2, 1}, {-60, -50, -30}, true, 2.5},
        // No crossing, and too few samples.
        {six, falling, {-10, -20, -30, -40, -20, -10}, false, 0},
        {{1}, {1}, {-90}, false, 0},
    };
    CDocDat record;
    record.m_dat.setFc(700);
    for (const Case& c : cases) {
        TablePlant p;
        p.SetSamples(c.f, c.mags, c.phases);
        double f1 = -1, f2 = -1;
        EXPECT_EQ(p.FindTableCharacteristicFrequency(f1, f2, &record), c.found) << c.f1;
        EXPECT_EQ(f2, 700);
        if (c.found) {
            EXPECT_EQ(f1, c.f1);
        }
    }
}

namespace {

// A plant with step responses: a first-order response for every step kind, a natural frequency
// of 1 kHz and a start level of 0.
class SteppingPlant : public CPlant {
public:
    SteppingPlant() { m_Vin = 10; }
    int GetTimeRangeMode() const override { return 0; }
    bool GetNaturalFrequency(double& f) const override
    {
        f = 1e3;
        return true;
    }
    Complex EvaluateKind(Complex s, int, CDocDat*, CDocDat*) override { return 1.0 / (1.0 + s / (kTwoPi * 1e3)); }
    double GetStepScale(int, int, CDocDat*, CDocDat*) override { return 1.0; }
    double GetStepStartLevel(int, CDocDat*, CDocDat*) override { return 0.0; }
};

} // namespace

// A plant whose responses have a pole at 5 Hz, far below the natural frequency of 1 kHz that
// sets the span proposed for them (F = 25 kHz, 1024 points: 20 ms, where τ = 1/(2π·5 Hz) is
// 32 ms).
namespace {
class SlowPlant : public SteppingPlant {
public:
    Complex EvaluateKind(Complex s, int, CDocDat*, CDocDat*) override { return 1.0 / (1.0 + s / (kTwoPi * 5.0)); }
};

// The plant's step windows, for a design that crosses at 100 Hz.
void FillStepWindows(CPlant& p, CGraphicsSetData& set)
{
    CDocDat record;
    record.m_dat.setFc(100);
    p.FillTransients(set, &record, nullptr);
}
} // namespace

// The plant's own step windows grow until the responses have settled, as the loop's do, and each
// drawn response is 0.1 % of 1 − e^(−t/τ) within 1 % of the step over the whole window.
TEST(PlantCurves, StepWindowsCoverTheSettling)
{
    SlowPlant p;
    CGraphicsSetData set;
    FillStepWindows(p, set);
    ASSERT_EQ(set.getNumFunctions(0), 6);
    const double tau = 1 / (kTwoPi * 5.0), step = 1e-3;
    for (int c : {0, 2, 4}) {
        SCOPED_TRACE(c);
        const std::vector<double>& t = *set.getXptr(0, c);
        const std::vector<double>& y = *set.getYptr(0, c);
        ASSERT_GE(t.size(), 2u);
        double worst = 0;
        for (size_t i = 0; i < t.size(); ++i)
            worst = std::max(worst, std::fabs(y[i] - step * (1 - std::exp(-t[i] / tau))));
        EXPECT_LE(worst, 0.01 * step);
        std::printf("  window %.4g s (%zu rows), off by at most %.4f %% of the step\n", t.back(), t.size(),
                    100 * worst / step);
        // Within 2 % of the step by three quarters of the window.
        EXPECT_GE(0.75 * t.back(), -tau * std::log(0.02)) << "window " << t.back() << " s";
        // The drawn step spans the window.
        EXPECT_NEAR((*set.getXptr(0, c + 1))[3], t.back() + 0.08 * (t.back() - t.front()), 1e-12);
    }
}

TEST(PlantCurves, TransientsOfTheThreeStepsWithTheirSettings)
{
    SteppingPlant p;
    CGraphicsSetData set;
    FillStepWindows(p, set);
    ASSERT_EQ(set.getNumGraphics(), 1);
    EXPECT_EQ(set.getGraphicId(0), 40);
    ASSERT_EQ(set.getNumFunctions(0), 6);
    const int ids[] = {106, 107, 108, 109, 110, 111};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(set.getFunctionId(0, c), ids[c]);

    // f1 = 1 kHz above fc = 100 Hz: F = 25 kHz, N = 2^(trunc(log2(250e3/(π·100))) + 1) = 1024
    // and x = N/((N + 1)·2F); the rows are x apart.
    const std::vector<double>& t = *set.getXptr(0, 0);
    ASSERT_GE(t.size(), 2u);
    EXPECT_NEAR(t[1] - t[0], 1024.0 / (1025 * 2 * 25e3), 1e-15);
    EXPECT_EQ(t.size(), 1024u); // one row per sample of the N-point response
    // The drawn step: 8 % of the span before the first sample and after the last.
    const double e = 0.08 * (t.back() - t.front());
    const std::vector<double> expected = {t.front() - e, t.front(), t.front(), t.back() + e};
    EXPECT_EQ(*set.getXptr(0, 1), expected);
    const std::vector<double>& h = *set.getYptr(0, 1);
    EXPECT_EQ(h[0], 0.0);
    EXPECT_EQ(h[1], 0.0);
    EXPECT_GT(h[2], 0.0);
    EXPECT_EQ(h[2], h[3]);
    // The equation and tabulated plants draw only the reference step.
    p.m_type = 26;
    CGraphicsSetData userSet;
    FillStepWindows(p, userSet);
    ASSERT_EQ(userSet.getNumFunctions(0), 2);
    EXPECT_EQ(userSet.getFunctionId(0, 0), 106);
}
