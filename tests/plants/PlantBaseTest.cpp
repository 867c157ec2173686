/*
 * Checks what a plant does before a concrete converter overrides it: default answers, input
 * validation, exported parameters, transient settings, Nichols curves, peak current mode formulas
 * and single-loop evaluation. Small subclasses stand in for real plants by overriding one or a few
 * virtual methods, so the base class code calls back into values the test has chosen. Each test
 * builds its own plant, sets public fields, calls one base method and compares the result with
 * numbers worked out by hand. Where a list is indexed, its size is asserted first, so a wrong
 * count ends the test instead of reading past the end.
 */
#include "plants/Plant.h"

#include "core/GraphicsSetData.h"
#include "core/Trafunci0.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Complex = std::complex<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A plant with an operating point of its own: ComputeOperatingPoint writes `duty` into D.
class OperatingPlant : public CPlant {
public:
    // Returned by ComputeOperatingPoint; 0 reports that no operating point was found, and
    // validation then answers {26, 0}.
    int computed = 1;
    double duty = 0.4;
    // {0, 0} means accepted; any other pair is a refusal that ValidateInputs has to hand back
    // unchanged.
    CheckResult check{0, 0};
    int builds = 0;
    int ComputeOperatingPoint() override
    {
        m_D = duty;
        return computed;
    }
    CheckResult CheckOperatingPoint() const override { return check; }
    // Counts its calls, so a test can tell a refused design, which must leave the count at 0, from
    // an accepted one, which builds once.
    int BuildModels(int) override
    {
        ++builds;
        return 1;
    }
};

} // namespace

TEST(PlantBase, TrivialDefaults)
{
    CPlant p;
    // The mode is a double and its fraction is dropped: 1.5 names mode 1 and 2.7 names mode 2.
    // Values outside the three modes, and NaN, give an empty string.
    EXPECT_EQ(CPlant::GetConductionModeName(0.0), CString("Continuous"));
    EXPECT_EQ(CPlant::GetConductionModeName(1.5), CString("Discontinuous"));
    EXPECT_EQ(CPlant::GetConductionModeName(2.7), CString("Boundary"));
    EXPECT_EQ(CPlant::GetConductionModeName(-1.0), CString());
    EXPECT_EQ(CPlant::GetConductionModeName(3.0), CString());
    EXPECT_EQ(CPlant::GetConductionModeName(kNaN), CString());
    EXPECT_DOUBLE_EQ(p.GetDeadTime(0), 8.5e-6);
    EXPECT_DOUBLE_EQ(p.GetDeadTime(100000), 8e-6);
    EXPECT_EQ(p.GetRelativeValue(1.0, 4.0, 2.0, CTrafunci0()), 1.0); // (4 − 1)/(1 + 2)
    EXPECT_EQ(p.GetControlVoltageRipple(2.5, nullptr), 2.5);
    EXPECT_EQ(p.GetRippleCurrentCos(3, 1.5, 2.5), 2.5);
    EXPECT_EQ(p.GetDigitalModulatorTemplateName(), CString("PWMModulatordigital"));
    EXPECT_TRUE(p.IsFixedLayout());
    EXPECT_TRUE(p.IsOuterLoopPlant());
    EXPECT_EQ(p.GetTimeRangeMode(), -1);
}

TEST(PlantBase, CheckInputsRefusesAZeroSwitchingFrequency)
{
    CPlant p;
    // Relies on a newly constructed plant having a switching frequency of zero.
    EXPECT_EQ(p.CheckInputs(), std::make_pair(9, 0));
    p.m_Fsw = 1e5;
    EXPECT_EQ(p.CheckInputs(), std::make_pair(0, 0));
}

// The equation and tabulated plants offer no output-current step; the others do.
TEST(PlantBase, OutputCurrentStepByTypeId)
{
    CPlant p;
    for (int id : {2, 16, 26, 27, 38}) {
        p.m_type = id;
        EXPECT_FALSE(p.CanOutputCurrentStep()) << id;
    }
    for (int id : {0, 3, 52, 301}) {
        p.m_type = id;
        EXPECT_TRUE(p.CanOutputCurrentStep()) << id;
    }
}

TEST(PlantBase, ValidateInputsBuildsModelsOnlyFromAFiniteAcceptedOperatingPoint)
{
    struct Case {
        int computed;
        double duty;
        // `check` is what the plant's own test answers; `result` is what ValidateInputs must
        // return. They differ in the rows where the operating point itself fails, because {26, 0}
        // then takes precedence over an accepting check.
        std::pair<int, int> check, result;
        int builds;
    };
    const Case cases[] = {
        {0, 0.4, {0, 0}, {26, 0}, 0},                                       // no operating point
        {1, 0.4, {0, 0}, {0, 0}, 1},                                        // valid
        {1, 0.4, {14, 3}, {14, 3}, 0},                                      // the plant's own refusal
        {1, kNaN, {0, 0}, {26, 0}, 0},                                      // NaN duty cycle
        {1, std::numeric_limits<double>::infinity(), {0, 0}, {26, 0}, 0},  // infinite duty cycle
    };
    for (const Case& c : cases) {
        // A new plant for each row keeps the build count from carrying over.
        OperatingPlant p;
        p.computed = c.computed;
        p.duty = c.duty;
        p.check = c.check;
        EXPECT_EQ(p.ValidateInputs(), c.result) << c.duty;
        EXPECT_EQ(p.builds, c.builds) << c.duty;
    }
}

TEST(PlantBase, ExportParameters)
{
    CPlant p;
    p.m_Vin = 230;
    p.m_RL = 0.1;
    p.m_L = 1e-3;
    p.m_Rc = 0.05;
    p.m_C = 4.7e-4;
    p.m_R = 8;
    p.m_Vo = 400;
    p.m_fline = 60;

    // PFC design, resistive load without a power: no "Ro", still "fline".
    p.m_type = 52;
    auto list = p.GetExportParameters(3);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].name, CString("Vg"));
    // The factor is √2 cut to ten digits and the comparison is exact, so computing it with
    // std::sqrt(2.0) instead would fail here.
    EXPECT_EQ(list[0].value, 230 * 1.414213562);
    EXPECT_EQ(list[3].name, CString("RC"));
    EXPECT_EQ(list[5].unit, CString("Hz"));
    EXPECT_EQ(list[5].name, CString("fline"));
    EXPECT_EQ(list[5].value, 60);

    // With a power set, the load is derived as Vo²/Po = 400²/800 = 200 and takes index 5, where
    // "fline" stood before.
    p.m_Po = 800;
    list = p.GetExportParameters(3);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[5].name, CString("Ro"));
    EXPECT_DOUBLE_EQ(list[5].value, 200.0);

    // Any other design: Vin and the load; the forward plant with peak current mode adds its winding.
    p.m_type = 3;
    // Outside the PFC design the input voltage is exported unscaled, and the load appears as "R"
    // even though a power is still set.
    list = p.GetExportParameters(0);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].name, CString("Vin"));
    EXPECT_EQ(list[0].value, 230);
    EXPECT_EQ(list[5].name, CString("R"));
    EXPECT_EQ(list[5].unit, CString("Ohm"));
    p.m_type = 84;
    list = p.GetExportParameters(1);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[6].name, CString("Nt3"));
    EXPECT_EQ(list[7].name, CString("Lm"));
    EXPECT_EQ(list[7].unit, CString("H"));
}

TEST(PlantBase, TransientSettings)
{
    // f1 is the natural frequency and f2 the crossover frequency. The rows pin F = 50·f2 when f2 >
    // f1 and F = 25·f1 otherwise, equality included. N is the power of two above 10·F/(π·f2), held
    // between 512 and 32768.
    struct Case {
        double f1, f2;
        int result;
        double F;
        int N;
    };
    const Case cases[] = {
        {1e3, 2e3, 1, 1e5, 512},        // f2 > f1: 50·f2, 512 points
        {1e4, 1e3, 1, 2.5e5, 1024},     // log2(250e4/(π·1e3)) = 9.64 → 2^10
        {1e3, 1e3, 1, 2.5e4, 512},      // log2(79.6) = 6.3 → 2^7, raised to 512
        {1e9, 1.0, 1, 2.5e10, 32768},   // capped at 2^15
        {1e4, 0.0, 0, 0, 0},            // no crossover frequency: the defaults apply
        {kNaN, 1e3, 0, 0, 0},           // no natural frequency
        {std::numeric_limits<double>::infinity(), 1e3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The −1 values are markers: after a refusal N must still hold its own, which shows that
        // it was not written.
        double F = -1, x = -1;
        int N = -1;
        EXPECT_EQ(CPlant::TransientSettingsFor(c.f1, c.f2, F, N, x), c.result) << c.f1;
        if (c.result == 0) {
            EXPECT_EQ(N, -1);
            continue;
        }
        EXPECT_DOUBLE_EQ(F, c.F) << c.f1;
        EXPECT_EQ(N, c.N) << c.f1;
        // The time step that belongs to F and N; the first row gives 512/(513·2·1e5), about
        // 4.99e-6.
        EXPECT_DOUBLE_EQ(x, c.N / ((c.N + 1.0) * 2.0 * c.F)) << c.f1;
    }
    // The base plant has no time responses.
    CPlant p;
    double F = 1, x = 1;
    int N = 1;
    EXPECT_EQ(p.GetTransientSettings(F, N, x, nullptr, nullptr), 0);
}

namespace {

// A loop gain of modulus a below fk and b above, with the phases pa and pb (degrees).
class StepLoopPlant : public CPlant {
public:
    double fk = 1e3, a = 2, b = 0.5, pa = -10, pb = -27;
    Complex EvalLoopGain(Complex s, CDocDat*, CDocDat*) override
    {
        // The argument is s = j·2πf, so dividing its imaginary part by 2π recovers the frequency
        // that is compared with fk.
        const double f = s.imag() / 6.283185307179586;
        const double m = f < fk ? a : b, p = (f < fk ? pa : pb) * 3.141592653589793 / 180;
        return std::polar(m, p);
    }
};

} // namespace

TEST(PlantNichols, AStepOfSeventeenDegreesInsertsTwoPoints)
{
    StepLoopPlant p;
    CGraphicsSetData set;
    std::vector<double> f;
    // A point count of 0 selects the default of 600, and the 17° step adds two. The step at 1 kHz
    // lies halfway between grid points, at position 299.5, so just one interval is refined.
    p.FillNicholsCurve(set, nullptr, nullptr, f, 10, 1e5, 0);
    ASSERT_EQ(set.getNumGraphics(), 1);
    EXPECT_EQ(set.getGraphicId(0), 39);
    ASSERT_EQ(set.getNumFunctions(0), 1);
    EXPECT_EQ(set.getFunctionId(0, 0), 105);
    EXPECT_EQ(f.size(), 602u);
    EXPECT_EQ(set.getXptr(0, 0)->size(), 602u);
    EXPECT_EQ(set.getYptr(0, 0)->size(), 602u);
    double lo, hi;
    set.getXRange(0, 0, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.5);
    EXPECT_DOUBLE_EQ(hi, 2.0);
    // The two inserted frequencies split one interval of the log-spaced vector in three equal parts.
    const double spacing = 4.0 / 599; // log10(1e5/10) over 599 intervals
    // 602 points give 601 differences: three thirds from the split interval and 598 of full
    // spacing.
    int thirds = 0;
    for (size_t i = 0; i + 1 < f.size(); ++i) {
        const double d = std::log10(f[i + 1]) - std::log10(f[i]);
        if (std::fabs(d - spacing / 3) < 1e-9) ++thirds;
        else EXPECT_NEAR(d, spacing, 1e-9) << i;
    }
    EXPECT_EQ(thirds, 3);
}

// Inserted points past ±180° join the unwrapped branch of their left neighbour instead of jumping
// by 360°.
TEST(PlantNichols, InsertedPointsFollowTheUnwrappedPhase)
{
    StepLoopPlant p;
    p.pa = -175;
    p.pb = -195; // atan2 gives +165
    CGraphicsSetData set;
    std::vector<double> f;
    p.FillNicholsCurve(set, nullptr, nullptr, f, 10, 1e5, 100);
    EXPECT_EQ(f.size(), 102u);
    // A point left on the principal branch would show +165 and fail; only the two phases on the
    // continuous branch are accepted.
    for (double phase : *set.getXptr(0, 0)) {
        EXPECT_TRUE(std::fabs(phase + 175) < 1e-9 || std::fabs(phase + 195) < 1e-9) << phase;
    }
}

TEST(PlantNichols, FewerThanFourPointsInsertNothing)
{
    StepLoopPlant p;
    CGraphicsSetData set;
    std::vector<double> f;
    // The three points lie a decade apart and the phase step still falls between two of them, so
    // it is the small count, not a smooth curve, that prevents insertion.
    p.FillNicholsCurve(set, nullptr, nullptr, f, 100, 1e4, 3);
    EXPECT_EQ(f.size(), 3u);
}

namespace {

class FixedResponsePlant : public CPlant {
public:
    // The imaginary part is +0.0, which puts the argument at +180°; with −0.0, atan2 would give
    // −180°.
    Complex value{-2.0, 0.0};
    Complex EvaluateKind(int, Complex, CDocDat*, CDocDat*) override { return value; }
};

} // namespace

TEST(PlantBase, MagnitudePhaseAndOfferedCurves)
{
    FixedResponsePlant p;
    EXPECT_EQ(p.GetArgDeg(40, 1e3, nullptr, nullptr), 180.0);
    EXPECT_NEAR(p.GetModdB(40, 1e3, nullptr, nullptr), 6.020599913279624, 1e-12);
    p.value = {0, -3};
    EXPECT_EQ(p.GetArgDeg(40, 1e3, nullptr, nullptr), -90.0);

    std::vector<double> mag{1, 2}, phase{3, 4};
    // An empty frequency list must leave both output vectors as they were, not clear them.
    p.GetBode(40, {}, mag, phase, nullptr, nullptr);
    EXPECT_EQ(mag, (std::vector<double>{1, 2}));
    EXPECT_EQ(phase, (std::vector<double>{3, 4}));

    EXPECT_TRUE(p.HasTransferFunction(40));
    EXPECT_TRUE(p.HasTransferFunction(39));
    EXPECT_FALSE(p.HasTransferFunction(1));
    EXPECT_FALSE(p.HasTransferFunction(42));
    CPlantVoltage v;
    EXPECT_TRUE(v.HasTransferFunction(47));
    EXPECT_EQ(v.EvaluateKind(44, Complex(0, 1), nullptr, nullptr), Complex(0, 0));
}

TEST(PlantBase, PeakCurrentModeDefaults)
{
    CPlant p;
    CTrafunci0 set;
    set.Fsw = 1e5;
    set.Vin = 12;
    set.L = 1e-5;
    set.D = 0.4;
    set.S = 0.5;
    set.P94 = 2;
    set.m_mode = 0;
    EXPECT_DOUBLE_EQ(p.GetPeakCurrent(3, 4, set), 25000.0); // Fsw/b, a, Vin and L not read
    EXPECT_DOUBLE_EQ(p.GetRippleValue(3, 4, set), 1.0 + 5.0 * 0.4 / 1e5);
    // In mode 1 the divisor becomes a·Vin/L + b = 3·12/1e-5 + 4 = 3600004, so the result is about
    // 0.0278. Vin and L now matter, unlike in mode 0.
    set.m_mode = 1;
    EXPECT_DOUBLE_EQ(p.GetPeakCurrent(3, 4, set), 1e5 / (3 * 12 / 1e-5 + 4));
    EXPECT_DOUBLE_EQ(p.GetRippleValue(3, 4, set), 7 * 0.4 / 1e5);
    set.Fm = 2;
    // Numerator first, then denominator, each from the constant term upwards; the m_poly rows in
    // the single-loop test run the other way.
    set.m_fun[0].SetCoefs(3, 0, 0, 0, 1, 1, 0, 0); // 3/(1 + s)
    EXPECT_EQ(p.EvalPcmcFunc(Complex(0, 1), set), Complex(3, -3)); // Fm·F0 = 6/(1 + j)
}

TEST(PlantSingleLoop, TransferFunctionFromTheSetOfTheConductionMode)
{
    CPlantSingleLoop p;
    // Continuous set: (2 + s)/(1 + s) (s^4 first in each row).
    p.m_poly[0][4] = 2;
    p.m_poly[0][3] = 1;
    p.m_poly[1][4] = 1;
    p.m_poly[1][3] = 1;
    // Discontinuous set: 4/(1 + s), whose denominator is exactly 0 at s = −1.
    p.m_poly[2][4] = 4;
    p.m_poly[3][4] = 1;
    p.m_poly[3][3] = 1;
    p.m_mode = 0;
    const Complex g0 = p.Evaluate(0, 1); // (2 + j)/(1 + j) = 1.5 − 0.5j
    EXPECT_NEAR(g0.real(), 1.5, 1e-15);
    EXPECT_NEAR(g0.imag(), -0.5, 1e-15);
    // The fraction is dropped here too, so 1.9 selects the discontinuous set: 4/(1 + j) = 2 − 2j.
    // At the pole s = −1 the result is 0 rather than an infinity or NaN.
    p.m_mode = 1.9;
    EXPECT_EQ(p.Evaluate(0, 1), Complex(2, -2));
    EXPECT_EQ(p.Evaluate(-1, 0), Complex(0, 0));
    // Mode 2 has no coefficient set of its own and evaluates to 0, although both other sets are
    // still filled.
    p.m_mode = 2;
    EXPECT_EQ(p.Evaluate(0, 1), Complex(0, 0));
    EXPECT_EQ(p.Evaluate(3, 7), Complex(0, 0));
}
