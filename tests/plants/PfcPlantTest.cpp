// The boost PFC plants (resistive and constant-power load) and their control structure: the
// operating point and checks, the power stage against an averaged boost at a line angle, the
// output stage the outer loop sees, how the class is put together, the routing by the outer-loop
// flag with real loop records, and the line-cycle waveforms of a PFC design.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantPFC.h"

#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

using Complex = std::complex<double>;
using Check = CPlant::CheckResult;
constexpr double kPi = 3.141592653589793;
const Check kOk{0, 0};

std::unique_ptr<CPlant> make(int typeId)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    plant->SetDefaults();
    return plant;
}

CPlantPFC& pfc(CPlant& plant) { return dynamic_cast<CPlantPFC&>(plant); }

bool isNaN(Complex z) { return std::isnan(z.real()) && std::isnan(z.imag()); }

void expectNear(Complex got, Complex want, double rel)
{
    EXPECT_NEAR(got.real(), want.real(), rel * std::abs(want));
    EXPECT_NEAR(got.imag(), want.imag(), rel * std::abs(want));
}

// --- Inputs, operating point and checks ------------------------------------------------------

TEST(PfcPlant, DefaultsGiveTheLoadResistanceAndKeepContinuousConduction)
{
    for (int id : {52, 53}) {
        SCOPED_TRACE(id);
        const auto plant = make(id);
        EXPECT_EQ(plant->GetInputNames().size(), 10u);
        EXPECT_EQ(plant->GetInputNames()[7], CString("wta(\xBA)"));
        EXPECT_DOUBLE_EQ(plant->m_fline, 50.0);
        EXPECT_DOUBLE_EQ(plant->m_lineAngle, 90.0);
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        // R = 400²/300.
        EXPECT_NEAR(plant->m_R, 533.3333333333334, 1e-12);
        EXPECT_EQ(plant->GetOperatingPointNames(), std::vector<CString>({CString("R(Ohms)")}));
        EXPECT_EQ(plant->GetOperatingPointTexts(), std::vector<CString>({CString("")}));
        EXPECT_EQ(plant->m_mode, 0.0);
        EXPECT_EQ(plant->m_modelsBuilt, 1);
        EXPECT_NE(plant->Evaluate(0.0, 2 * kPi * 1000), Complex(0.0, 0.0));
        // A quotient that is not finite is not a number, not an infinity.
        const double b0 = plant->m_poly[0][4];
        plant->m_poly[0][4] = HUGE_VAL;
        EXPECT_TRUE(isNaN(plant->Evaluate(0.0, 2 * kPi * 1000)));
        plant->m_poly[0][4] = b0;
        // Outside continuous conduction the power stage has no model.
        for (double mode : {1.0, 2.0}) {
            plant->m_mode = mode;
            EXPECT_EQ(plant->Evaluate(0.0, 2 * kPi * 1000), Complex(0.0, 0.0));
        }
    }
}

struct InputCase {
    const char* what;
    double Vin, Vo, L, C, Po, Fsw, fline;
    Check expected;
};

// Defaults: Vin 230, Vo 400, L 1.1e-3, C 450e-6, Po 300, Fsw 1e5, fline 50. Indices follow the
// dialog order: Vin 0, L 2, C 4, Vo 5, Po 6, Fsw 8, line frequency 9.
const InputCase kInputCases[] = {
    {"defaults", 230, 400, 1.1e-3, 450e-6, 300, 1e5, 50, {0, 0}},
    {"Fsw 0 first", 0, 0, 1.1e-3, 450e-6, 300, 0, 50, {9, 8}},
    {"Vin 0", 0, 0, 1.1e-3, 450e-6, 300, 1e5, 50, {3, 0}},
    {"Vo 0", 230, 0, 1.1e-3, 450e-6, 300, 1e5, 50, {12, 5}},
    {"L 0", 230, 400, 0, 0, 300, 1e5, 50, {4, 2}},
    {"C 0", 230, 400, 1.1e-3, 0, 0, 1e5, 50, {6, 4}},
    {"Po 0", 230, 400, 1.1e-3, 450e-6, 0, 1e5, 50, {8, 6}},
    {"rms Vin equal to Vo", 400, 400, 1.1e-3, 450e-6, 300, 1e5, 50, {21, 0}},
    {"rms Vin above Vo", 500, 400, 1.1e-3, 450e-6, 300, 1e5, 0, {21, 0}},
    // The crest 424 V exceeds Vo, but the rms value is what is compared.
    {"crest above Vo", 300, 400, 1.1e-3, 450e-6, 300, 1e5, 50, {0, 0}},
    {"line frequency 0", 230, 400, 1.1e-3, 450e-6, 300, 1e5, 0, {9, 9}},
};

TEST(PfcPlant, InputChecksInOrder)
{
    for (int id : {52, 53}) {
        for (const InputCase& c : kInputCases) {
            SCOPED_TRACE(testing::Message() << id << " " << c.what);
            const auto plant = make(id);
            plant->m_Vin = c.Vin, plant->m_Vo = c.Vo, plant->m_L = c.L, plant->m_C = c.C;
            plant->m_Po = c.Po, plant->m_Fsw = c.Fsw, plant->m_fline = c.fline;
            EXPECT_EQ(plant->CheckInputs(), c.expected);
        }
    }
}

TEST(PfcPlant, NonFiniteOperatingPointIsRefused)
{
    for (int id : {52, 53}) {
        SCOPED_TRACE(id);
        const auto plant = make(id);
        plant->m_Po = std::nan("");
        ASSERT_EQ(plant->CheckInputs(), kOk); // NaN compares unequal to 0 and below Vo
        EXPECT_EQ(plant->ValidateInputs(), Check(26, 0));
        EXPECT_EQ(plant->m_modelsBuilt, 0);
    }
}

// --- Power stage and output stage -------------------------------------------------------------

// tests/data/plants/pfc_reference.py: a boost averaged over a switching period (RL, Rc) at
// vg = √2·120·sin 60°, D' = vg/Vo, DC load current Po/Vo; resistive load R = Vo²/Po, or the
// constant-power load's incremental resistance −R. Vin 120, RL 0.05, L 0.6e-3, Rc 0.03,
// C 330e-6, Vo 380, Po 500.
struct StageCase {
    int typeId;
    double f;
    Complex expected;
};
const StageCase kStageCases[] = {
    {52, 10, {18.110727533293699, 52.746290803105439}},
    {52, 1000, {1.3458758791195952, -102.7553458938199}},
    {52, 30000, {0.001431964261682545, -3.3603574313148405}},
    {53, 10, {0.35634212205577022, 53.009289880669387}},
    {53, 1000, {1.3391522641052672, -102.75579413830318}},
    {53, 30000, {0.001431906343939924, -3.3603575127138143}},
};

TEST(PfcPlant, PowerStageEqualsAveragedBoostAtTheLineAngle)
{
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(testing::Message() << c.typeId << " at " << c.f << " Hz");
        const auto plant = make(c.typeId);
        plant->m_Vin = 120, plant->m_RL = 0.05, plant->m_L = 0.6e-3, plant->m_Rc = 0.03;
        plant->m_C = 330e-6, plant->m_Vo = 380, plant->m_Po = 500, plant->m_lineAngle = 60;
        plant->m_Fsw = 65000;
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        expectNear(plant->Evaluate(0.0, 2 * kPi * c.f), c.expected, 1e-9);
        expectNear(plant->EvaluateCurve(1, {0.0, 2 * kPi * c.f}), c.expected, 1e-9);
    }
}

// At a line angle of 0 the line voltage is 0 and the stage at DC is b0/a0 with a0 = ±RL·Vo²: for
// the resistive load Vo·(R·Po + Vo²)/(RL·Vo²) = 400·320000/1600; for the constant-power load the
// numerator Vo·(R·Po − Vo²) is 0.
TEST(PfcPlant, PowerStageAtZeroLineAngle)
{
    const struct {
        int typeId;
        double dc;
    } cases[] = {{52, 80000.0}, {53, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        const auto plant = make(c.typeId);
        plant->m_lineAngle = 0;
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        EXPECT_NEAR(plant->Evaluate(0.0, 0.0).real(), c.dc, 1e-9 * 80000.0);
        EXPECT_EQ(plant->Evaluate(0.0, 0.0).imag(), 0.0);
    }
}

TEST(PfcPlant, OutputStageFunction)
{
    const auto resistive = make(52);
    const auto constantPower = make(53);
    ASSERT_EQ(resistive->ValidateInputs(), kOk);
    ASSERT_EQ(constantPower->ValidateInputs(), kOk);
    const double k = 3.0, R = 160000.0 / 300.0, C = 450e-6;
    // At s = 0: k·R/2 for the resistive load, a singular point for the constant-power load.
    EXPECT_NEAR(resistive->EvalPfcFunc({0.0, 0.0}, k).real(), k * R / 2, 1e-12);
    EXPECT_EQ(resistive->EvalPfcFunc({0.0, 0.0}, k).imag(), 0.0);
    EXPECT_TRUE(isNaN(constantPower->EvalPfcFunc({0.0, 0.0}, k)));
    // At the corner ω = 2/(C·R) of the halved load: |k·R/2|/√2 at −45°.
    const Complex corner = resistive->EvalPfcFunc({0.0, 2.0 / (C * R)}, k);
    EXPECT_NEAR(std::abs(corner), k * R / 2 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(std::arg(corner), -kPi / 4, 1e-12);
    // The capacitor alone: k/(j·ω·C) = −j·k/(ω·C).
    expectNear(constantPower->EvalPfcFunc({0.0, 1000.0}, k), {0.0, -k / (1000.0 * C)}, 1e-12);
    EXPECT_TRUE(isNaN(resistive->EvalPfcFunc({0.0, std::nan("")}, k)));
}

// --- Composition ------------------------------------------------------------------------------

TEST(PfcPlant, Composition)
{
    for (int id : {52, 53}) {
        SCOPED_TRACE(id);
        const auto plant = make(id);
        EXPECT_EQ(plant->m_type, id);
        EXPECT_TRUE(plant->IsPFC());
        EXPECT_TRUE(plant->IsSingleSwitchConverter());
        EXPECT_TRUE(plant->IsPfcConverter());
        EXPECT_TRUE(plant->IsDutyControlledConverter());
        for (bool flag : {plant->IsSingleLoop(), plant->IsDoubleLoop(), plant->IsPCMC(), plant->IsVoltageLoop(),
                          plant->IsCurrentLoop(), plant->IsBuck(), plant->IsBoost(), plant->RegulatesOutputVoltage(),
                          plant->IsBuckVoltageOrInductorLoop(), plant->IsBoostSingleLoop()})
            EXPECT_FALSE(flag);
        EXPECT_EQ(plant->GetTopologyCode(), 29);
        EXPECT_EQ(plant->GetCurveIds(), std::vector<int>({1}));
        EXPECT_EQ(plant->GetControlledMagnitudeName(), CString("Vo(V)"));
        EXPECT_FALSE(plant->CanReferenceStep());
        EXPECT_FALSE(plant->CanOutputCurrentStep());
        EXPECT_EQ(plant->GetTimeRangeMode(), 1);
        EXPECT_FALSE(plant->GetTypeName().IsEmpty());
        EXPECT_FALSE(plant->IsOuterLoopPlant());
        EXPECT_EQ(plant->GetLoopCurveIds(), std::vector<int>({39, 40, 41}));
        plant->m_outerLoop = true;
        EXPECT_TRUE(plant->IsOuterLoopPlant());
        EXPECT_EQ(plant->GetLoopCurveIds(), std::vector<int>({18, 48, 49, 50}));
        EXPECT_EQ(plant->GetStageGraphs1(), CurveMap({{5, {60}}}));
        EXPECT_TRUE(plant->GetStageGraphs2().empty());
        EXPECT_TRUE(plant->GetStageGraphs3().empty());
        EXPECT_EQ(plant->GetAnalogDesignGraphs1(), CurveMap({{27, {96}}}));
        EXPECT_EQ(plant->GetAnalogDesignGraphs2(), CurveMap({{31, {101}}}));
        EXPECT_EQ(plant->GetDesignDataGraphs(), CurveMap({{33, {103, 104}}}));
    }
}

// --- Loops with real records ----------------------------------------------------------------

void setGain(CMetaFunci& element, double gain)
{
    element.m_type = 20; // a constant gain
    element.m_poly[2][4] = gain;
}

// g/(s + wp).
void setPole(CMetaFunci& element, double g, double wp)
{
    element.m_type = 4;
    element.m_poly[2][4] = g;
    element.m_poly[3][3] = 1.0;
    element.m_poly[3][4] = wp;
}

TEST(PfcPlant, OuterLoopObjectSeesTheInnerOutputStageThroughTheMultiplier)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignPfc;
    const auto inner = make(52);
    ASSERT_EQ(inner->ValidateInputs(), kOk);
    doc->m_innerRecord.SetPlant(*inner);
    setGain(doc->m_innerRecord.m_sensor, 0.25);
    CMetaFunci& m = doc->m_outerRecord.m_multiplier;
    m.m_type = 61, m.m_KB = 1e-3, m.m_Km = 2.0, m.m_KFF = 3.0;

    const auto outer = make(52);
    ASSERT_EQ(outer->ValidateInputs(), kOk);
    outer->m_outerLoop = true;
    EXPECT_EQ(outer->Evaluate(0.0, 0.0), Complex(0.0, 0.0)); // no design to reach
    outer->m_pDoc = doc.get();
    // k = KB·Km/(KFF·Hi·KFF·Vo) = 2e-3/900; at s = 0 the output stage is k·R/2 with R = 400²/300.
    const double k = 2e-3 / 900.0, R = 160000.0 / 300.0;
    expectNear(outer->Evaluate(0.0, 0.0), {k * R / 2, 0.0}, 1e-12);
    expectNear(outer->EvaluateKind(18, {0.0, 0.0}, nullptr, nullptr), {k * R / 2, 0.0}, 1e-12);
    // Multiplier 62: Rmo/Rac in place of KB.
    m.m_type = 62, m.m_Rac = 1e6, m.m_Rmo = 4e3;
    expectNear(outer->Evaluate(0.0, 0.0), {4e-3 * 2.0 / 900.0 * R / 2, 0.0}, 1e-12);
}

// The outer plant is how the output voltage answers the voltage compensator's output Vea. The
// multiplier commands the line current ig = Vea·vin·KB/(a²·Hi), a = kff·Vin with the feed-forward
// and 1 without it; the mean of vin·ig over a line period, summed here at two levels of Vea, gives
// dP/dVea. The resistive load's output stage C·dVo/dt = P/Vo − Vo/R, linearised at P = Vo²/R,
// gives ΔVo/ΔP = (1/Vo)/(s·C + 2/R).
TEST(PfcPlant, OuterPlantFollowsTheMultipliersFeedForwardFlag)
{
    // The PFC sample's multiplier: KB 0.011, Km 1, kff 0.018, with the effective gain its dialog
    // stores beside it (the divider ratio kff·π/(2√2)): the feed-forward voltage is kff·Vin.
    constexpr double KB = 0.011, kff = 0.018, Hi = 0.25;
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        auto doc = std::make_unique<CCtrolDoc>();
        doc->m_designType = CCtrolDoc::kDesignPfc;
        const auto inner = make(52);
        ASSERT_EQ(inner->ValidateInputs(), kOk);
        doc->m_innerRecord.SetPlant(*inner);
        setGain(doc->m_innerRecord.m_sensor, Hi);
        CMetaFunci& m = doc->m_outerRecord.m_multiplier;
        m.m_type = 61, m.m_KB = KB, m.m_Km = 1.0, m.m_KFF = kff, m.m_feedForward = flag;
        m.m_V = kff * kPi / (2 * std::sqrt(2.0));
        const auto outer = make(52);
        ASSERT_EQ(outer->ValidateInputs(), kOk);
        outer->m_outerLoop = true;
        outer->m_pDoc = doc.get();

        const double Vin = 230, Vo = 400, Po = 300, C = 450e-6, fl = 50, R = Vo * Vo / Po;
        const double a = flag ? kff * Vin : 1.0;
        auto meanPower = [&](double Vea) {
            constexpr int n = 2000;
            double sum = 0;
            for (int k = 0; k < n; ++k) {
                const double vin = std::sqrt(2.0) * Vin * std::sin(2 * kPi * fl * k / (n * fl));
                sum += vin * Vea * vin * KB / (a * a * Hi);
            }
            return sum / n;
        };
        const double dPdVea = (meanPower(0.13) - meanPower(0.12)) / 0.01;
        for (double f : {0.0, 1.0, 5.0, 25.0}) {
            const Complex s(0.0, 2 * kPi * f);
            const Complex want = dPdVea / Vo / (s * C + 2 / R);
            expectNear(outer->Evaluate(0.0, s.imag()), want, 1e-9);
        }
        if (flag == 0) {
            // 2.33 kW/V: 61.9 dB at 1 Hz.
            EXPECT_NEAR(dPdVea, 2327.6, 0.05);
            EXPECT_NEAR(20 * std::log10(std::abs(outer->Evaluate(0.0, 2 * kPi))), 61.86, 0.01);
        }
    }
}

TEST(PfcPlant, LoopFunctionsUseTheRecordOfTheirLoop)
{
    CDocDat outerRecord, innerRecord;
    for (CDocDat* r : {&outerRecord, &innerRecord}) {
        setGain(r->m_sensor, 0.5);
        r->m_modulator.m_type = 20, r->m_modulator.m_poly[2][4] = 0.25;
    }
    setGain(outerRecord.m_compensator, 3.0);
    setGain(innerRecord.m_compensator, 8.0);
    const auto plant = make(53);
    ASSERT_EQ(plant->ValidateInputs(), kOk);
    const Complex s(0.0, 2 * kPi * 500);
    const Complex G = plant->Evaluate(s.real(), s.imag());
    // T = R·G·K·Fm with the inner record's R = 8: T = G; A = G·K·Fm = G/8; CL = T/(1 + T)/K.
    expectNear(plant->EvaluateKind(40, s, &outerRecord, &innerRecord), G, 1e-12);
    expectNear(plant->EvaluateKind(49, s, &outerRecord, &innerRecord), G, 1e-12);
    expectNear(plant->EvaluateKind(39, s, &outerRecord, &innerRecord), G / 8.0, 1e-12);
    EXPECT_EQ(plant->EvaluateKind(42, s, &outerRecord, &innerRecord), Complex(0.0, 0.0));
}

// --- Line-cycle waveforms -----------------------------------------------------------------------

TEST(PfcPlant, TimeBasesSpanTwoPeriods)
{
    const auto plant = make(52);
    std::vector<double> t(3);
    plant->GetTimeBase(t);
    EXPECT_EQ(t, std::vector<double>({0.0, 1.0 / 50, 2.0 / 50}));
    pfc(*plant).GetDesignTimeBase(t);
    EXPECT_EQ(t, std::vector<double>({0.0, 1.0 / 100000, 2.0 / 100000}));
    std::vector<double> one(1, 7.0), none;
    plant->GetTimeBase(one);
    EXPECT_EQ(one, std::vector<double>({0.0}));
    plant->GetTimeBase(none);
    EXPECT_TRUE(none.empty());
}

TEST(PfcPlant, RectifiedLineAndDutyOverTheLine)
{
    const auto plant = make(53);
    CPlantPFC& p = pfc(*plant);
    // The crest at a quarter line period, with the rounded √2.
    EXPECT_NEAR(plant->GetStructureValue(60, 1.0 / 200), 1.4142135624 * 230, 1e-9);
    EXPECT_NEAR(plant->GetStructureValue(60, 3.0 / 200), 1.4142135624 * 230, 1e-9);
    EXPECT_EQ(plant->GetStructureValue(61, 1.0 / 200), 0.0);
    // Output voltage: Vo + (Po/Vo)·sin(2ωl·t + π)/(2ωl·C); at t = 1/(8·fl) the sine is −1.
    EXPECT_NEAR(p.EvalOutputVoltage(1.0 / 400), 400 - 0.75 / (200 * kPi * 450e-6), 1e-9);
    EXPECT_NEAR(p.EvalLineDuty(0.0), 1.0, 1e-15);
    // Vin 300: the crest 424 V is above the output voltage, so the duty is held at 0.
    plant->m_Vin = 300;
    EXPECT_EQ(p.EvalLineDuty(1.0 / 200), 0.0);
}

// tests/data/plants/pfc_reference.py, "outer" and "ramp" parts: defaults; outer sensor 0.01,
// outer compensator 2000/(s + 100) with output limit 6, inner sensor 0.25, multiplier 61 with
// KB 1e-3 and no feed-forward, ramp Vp 4, Vv 1, tr 8e-6, inner compensator 5e4/s.
struct Design {
    CDocDat outer, inner;
    Design()
    {
        setGain(outer.m_sensor, 0.01);
        setPole(outer.m_compensator, 2000, 100);
        outer.m_compensator.m_K4 = 6.0;
        outer.m_multiplier.m_type = 61, outer.m_multiplier.m_KB = 1e-3, outer.m_multiplier.m_feedForward = 0;
        setGain(inner.m_sensor, 0.25);
        setPole(inner.m_compensator, 5e4, 0);
        inner.m_compensator.m_K1 = 4.0, inner.m_compensator.m_K2 = 1.0, inner.m_compensator.m_K3 = 8e-6;
    }
};

TEST(PfcPlant, CompensatorOutputsAndLineCurrentAgainstTheReference)
{
    Design d;
    const auto plant = make(52);
    struct Row {
        int curve;
        double t, expected;
    };
    const Row rows[] = {
        {101, 0.003, 1.4144917802356283},   {101, 0.0071, 1.384364840788269},
        {96, 0.003, 1.4888841198475714},    {96, 0.0071, 1.4231991818881094},
        {104, 3e-6, 2.8695596034717587},    {104, 7.3e-6, 2.8557903641771868},
        // The ramp: Vv at the period's start, Vp at the end of the rise, halfway back in the fall.
        {103, 0.0, 1.0},                    {103, 8e-6, 4.0},
        {103, 9e-6, 2.5},                   {103, 1e-5 + 4e-6, 2.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.curve << " at " << r.t);
        EXPECT_NEAR(plant->GetTimingValue(r.curve, r.t, &d.outer, &d.inner), r.expected, 1e-9 * std::fabs(r.expected));
    }
    EXPECT_NEAR(pfc(*plant).FindLargestRippleInstant(), 0.0021080273517653045, 1e-15);
    EXPECT_EQ(plant->GetTimingValue(90, 0.003, &d.outer, &d.inner), 0.0);
    // The signed line current changes sign with the line voltage.
    EXPECT_LT(plant->GetTimingValue(96, 0.013, &d.outer, &d.inner), 0.0);
}

TEST(PfcPlant, CompensatorOutputLimits)
{
    Design d;
    const auto plant = make(52);
    // No ripple at twice the line frequency: the level 2·Po·Hi/(Vpk·Vm), Vm = Vpk·KB.
    setGain(d.outer.m_sensor, 0.0);
    const double Vpk = 1.4142135624 * 230;
    EXPECT_NEAR(plant->GetTimingValue(101, 0.004, &d.outer, &d.inner), 2 * 300 * 0.25 / (Vpk * Vpk * 1e-3), 1e-12);
    // Feed-forward with kff·Vin = 2 divides the multiplier's gain by 4: the level is four times
    // higher and the line current it sets is unchanged.
    const double current = plant->GetTimingValue(96, 0.004, &d.outer, &d.inner);
    d.outer.m_multiplier.m_feedForward = 1, d.outer.m_multiplier.m_KFF = 2.0 / 230;
    EXPECT_NEAR(plant->GetTimingValue(101, 0.004, &d.outer, &d.inner), 4 * 2 * 300 * 0.25 / (Vpk * Vpk * 1e-3), 1e-12);
    EXPECT_NEAR(plant->GetTimingValue(96, 0.004, &d.outer, &d.inner), current, 1e-12);
    // Above the output limit the output is the limit.
    d.outer.m_compensator.m_K4 = 1.0;
    EXPECT_EQ(plant->GetTimingValue(101, 0.004, &d.outer, &d.inner), 1.0);
    // Without a design there is no compensator to read.
    EXPECT_EQ(plant->GetTimingValue(101, 0.004, nullptr, nullptr), 0.0);
}

} // namespace
