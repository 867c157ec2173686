// The flyback and forward plants: their default operating points worked by hand, the conduction
// decision at its threshold, every input and operating-point check, the way each class is put
// together from its bases, the power-stage functions and waveforms of the topology bases, the
// peak-current-mode values of the forward, and the faults mended in them.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantPCMC.h"

#include "core/Trafunci0.h"
#include "plants/Trafunci.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
using Check = CPlant::CheckResult;
constexpr double kTwoPi = 6.283185307179586;
const Check kOk{0, 0};

std::unique_ptr<CPlant> make(int typeId)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    plant->SetDefaults();
    return plant;
}

// --- Default operating points ----------------------------------------------------------------

struct DefaultCase {
    int typeId;
    int mode;
    double D, R, Vo, Io, IL, ILmax, ILmin;
};

// Worked by hand from the defaults:
// flyback 20 V → 5 V, 25 W, Nt 0.5: R = 1, Io = 5, D = 5/(10 + 5), IL = 5·0.5/(2/3) = 3.75,
//   ripple/2 = 20·(1/3)/(250e3·80e-6)/2 = 1/6.
// flyback, diode sensed: Vo = 44/2.75 = 16, R = 16/2.75, D = 16/31.6, IL = 0.275/(1 − D),
//   ripple/2 = 156·D/(80e3·1.15e-3)/2.
// forward 270 V·0.218 = 58.86 V → 28 V, 280 W: R = 2.8, Io = IL = 10, D = 28/58.86,
//   ripple/2 = (1 − D)·28/(1.4e-5·1e5)/2.
// forward, current sensed 48 V·0.77 = 36.96 V, 500 W, IL 35.7: Vo = 500/35.7, R = Vo/35.7,
//   D = Vo/36.96, ripple/2 = (1 − D)·Vo/2.5/2.
const double kFdVo = 16.0, kFdD = 16.0 / 31.6, kFdH = 156.0 * kFdD / 92.0 / 2.0, kFdIL = 0.275 / (1.0 - kFdD);
const double kFwD = 28.0 / 58.86, kFwH = (1.0 - kFwD) * 28.0 / 1.4 / 2.0;
const double kFcVo = 500.0 / 35.7, kFcD = kFcVo / 36.96, kFcH = (1.0 - kFcD) * kFcVo / 2.5 / 2.0;
const DefaultCase kDefaults[] = {
    {12, 0, 1.0 / 3.0, 1.0, 5.0, 5.0, 3.75, 3.75 + 1.0 / 6.0, 3.75 - 1.0 / 6.0},
    {45, 0, 1.0 / 3.0, 1.0, 5.0, 5.0, 3.75, 3.75 + 1.0 / 6.0, 3.75 - 1.0 / 6.0},
    {83, 0, 1.0 / 3.0, 1.0, 5.0, 5.0, 3.75, 3.75 + 1.0 / 6.0, 3.75 - 1.0 / 6.0},
    {13, 0, kFdD, kFdVo / 2.75, kFdVo, 2.75, kFdIL, kFdIL + kFdH, kFdIL - kFdH},
    {32, 0, kFwD, 2.8, 28.0, 10.0, 10.0, 10.0 + kFwH, 10.0 - kFwH},
    {46, 0, kFwD, 2.8, 28.0, 10.0, 10.0, 10.0 + kFwH, 10.0 - kFwH},
    {84, 0, kFwD, 2.8, 28.0, 10.0, 10.0, 10.0 + kFwH, 10.0 - kFwH},
    {33, 0, kFcD, kFcVo / 35.7, kFcVo, 35.7, 35.7, 35.7 + kFcH, 35.7 - kFcH},
};

TEST(FlybackForwardPlant, DefaultsReachTheWorkedOperatingPoints)
{
    for (const DefaultCase& c : kDefaults) {
        SCOPED_TRACE(c.typeId);
        const auto plant = make(c.typeId);
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        EXPECT_EQ(plant->m_mode, c.mode);
        EXPECT_NEAR(plant->m_D, c.D, 1e-12);
        EXPECT_NEAR(plant->m_R, c.R, 1e-12);
        EXPECT_NEAR(plant->m_Vo, c.Vo, 1e-12);
        EXPECT_NEAR(plant->m_Io, c.Io, 1e-12);
        EXPECT_NEAR(plant->m_IL, c.IL, 1e-12);
        EXPECT_NEAR(plant->m_ILmax, c.ILmax, 1e-12);
        EXPECT_NEAR(plant->m_ILmin, c.ILmin, 1e-12);
        EXPECT_EQ(plant->m_modelsBuilt, plant->IsPCMC() ? 0 : 1);
    }
    // The figures as the dialogs show them.
    const auto flyback = make(12);
    flyback->ValidateInputs();
    EXPECT_NEAR(flyback->m_ILmax, 3.9167, 1e-4);
    EXPECT_NEAR(flyback->m_ILmin, 3.5833, 1e-4);
    const auto diode = make(13);
    diode->ValidateInputs();
    EXPECT_NEAR(diode->m_IL, 0.55705, 1e-5);
    EXPECT_NEAR(diode->m_ILmax - diode->m_IL, 0.42928, 1e-5);
    const auto forward = make(32);
    forward->ValidateInputs();
    EXPECT_NEAR(forward->m_ILmax, 15.2429, 1e-4);
    EXPECT_NEAR(forward->m_ILmin, 4.7571, 1e-4);
    const auto current = make(33);
    current->ValidateInputs();
    EXPECT_NEAR(current->m_ILmax, 37.4397, 1e-4);
    EXPECT_NEAR(current->m_ILmin, 33.9603, 1e-4);
}

// The forward voltage plant at 10 W: R = 78.4, K = 2.8/78.4 ≤ 1 − 28/58.86, so discontinuous
// conduction with M = 58.86/28, D = √(2.8/(M·78.4·(M − 1))) and the peak (58.86 − 28)·D/1.4.
TEST(FlybackForwardPlant, ForwardAtLightLoadConductsDiscontinuously)
{
    const auto plant = make(32);
    plant->m_Po = 10;
    ASSERT_EQ(plant->ValidateInputs(), kOk);
    const double M = 58.86 / 28.0;
    const double D = std::sqrt(2.8 / (M * 78.4 * (M - 1.0)));
    EXPECT_EQ(plant->m_mode, 1.0);
    EXPECT_NEAR(plant->m_D, D, 1e-12);
    EXPECT_NEAR(plant->m_D, 0.124157, 1e-6);
    EXPECT_NEAR(plant->m_ILmax, 30.86 * D / 1.4, 1e-12);
    EXPECT_NEAR(plant->m_ILmax, 2.73677, 1e-5);
    EXPECT_EQ(plant->m_ILmin, 0.0);
    EXPECT_EQ(plant->m_IL, plant->m_Io);
}

// K exactly at the threshold ((1 − Dc)²/Nt² for the flyback, 1 − Vo/(Nt·Vin) for the forward) is
// discontinuous; a hair above it continuous. The numbers are powers of two so the comparison is exact:
// flyback Nt 0.5, Vin 16, Vo 8: Dc = 0.5, threshold 1 = K; forward Nt 0.5, Vin 32, Vo 8: threshold
// 0.5 = K. Po 8 gives R = 8; Fsw 2^16.
TEST(FlybackForwardPlant, KEqualToTheThresholdGivesDiscontinuousConduction)
{
    struct Case {
        int typeId;
        double Vin, L;
    };
    const Case cases[] = {{12, 16.0, 0x1p-14}, {83, 16.0, 0x1p-14}, {32, 32.0, 0x1p-15}, {84, 32.0, 0x1p-15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        for (const double scale : {1.0, 1.0 + 1e-12}) {
            const auto plant = make(c.typeId);
            plant->m_Vin = c.Vin;
            plant->m_Vo = 8.0;
            plant->m_Po = 8.0;
            plant->m_Nt = 0.5;
            plant->m_Fsw = 65536.0;
            plant->m_L = c.L * scale;
            ASSERT_EQ(plant->ComputeOperatingPoint(), 1);
            EXPECT_EQ(plant->m_mode, scale == 1.0 ? 1.0 : 0.0) << "scale " << scale;
        }
    }
}

// --- Input and operating-point checks ----------------------------------------------------------

struct CheckCase {
    int typeId;
    const char* what;
    std::function<void(CPlant&)> change;
    Check inputs;    // CheckInputs after the change
    Check operating; // CheckOperatingPoint after computing the operating point, when inputs pass
};

void runChecks(const std::vector<CheckCase>& cases)
{
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeId) + ": " + c.what);
        const auto plant = make(c.typeId);
        c.change(*plant);
        EXPECT_EQ(plant->CheckInputs(), c.inputs);
        if (c.inputs.first != 0) continue;
        plant->ComputeOperatingPoint();
        EXPECT_EQ(plant->CheckOperatingPoint(), c.operating);
    }
}

TEST(FlybackForwardPlant, FlybackChecks)
{
    std::vector<CheckCase> cases;
    for (int id : {12, 13, 45, 83}) {
        cases.push_back({id, "Fsw 0 first", [](CPlant& p) { p.m_Fsw = 0, p.m_Vin = 0; }, {9, 7}, kOk});
        cases.push_back({id, "Vin and L 0", [](CPlant& p) { p.m_Vin = 0, p.m_L = 0; }, {3, 0}, kOk});
        cases.push_back({id, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
        cases.push_back({id, "Nt 0", [](CPlant& p) { p.m_Nt = 0; }, {13, 6}, kOk});
        cases.push_back({id, "Rc, C 0", [](CPlant& p) { p.m_Rc = p.m_C = 0; }, kOk, kOk});
    }
    for (int id : {12, 45, 83}) {
        cases.push_back({id, "Vo 0", [](CPlant& p) { p.m_Vo = 0; }, {12, 8}, kOk});
        // Mended for 45: its check skipped Po and left R = Vo²/0 infinite.
        cases.push_back({id, "Po 0", [](CPlant& p) { p.m_Po = 0; }, {8, 5}, kOk});
    }
    cases.push_back({12, "RL 0", [](CPlant& p) { p.m_RL = 0; }, {5, 1}, kOk});
    cases.push_back({12, "Po before Nt", [](CPlant& p) { p.m_Po = 0, p.m_Nt = 0; }, {8, 5}, kOk});
    cases.push_back({45, "RL 0", [](CPlant& p) { p.m_RL = 0; }, kOk, kOk});
    cases.push_back({83, "RL 0", [](CPlant& p) { p.m_RL = 0; }, kOk, kOk});
    cases.push_back({13, "Po 0 (Vo 0)", [](CPlant& p) { p.m_Po = 0; }, {12, 5}, kOk});
    cases.push_back({13, "Io 0", [](CPlant& p) { p.m_Io = 0; }, {11, 8}, kOk});
    cases.push_back({13, "RL 0", [](CPlant& p) { p.m_RL = 0; }, kOk, kOk});
    runChecks(cases);
}

TEST(FlybackForwardPlant, ForwardChecks)
{
    std::vector<CheckCase> cases;
    for (int id : {32, 33, 46, 84}) {
        cases.push_back({id, "Fsw 0 first", [](CPlant& p) { p.m_Fsw = 0, p.m_Vin = 0; }, {9, 7}, kOk});
        cases.push_back({id, "Vin and L 0", [](CPlant& p) { p.m_Vin = 0, p.m_L = 0; }, {3, 0}, kOk});
        cases.push_back({id, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
        cases.push_back({id, "Po 0", [](CPlant& p) { p.m_Po = 0; }, {8, 5}, kOk});
        cases.push_back({id, "Nt 0", [](CPlant& p) { p.m_Nt = 0; }, {13, 6}, kOk});
        cases.push_back({id, "RL, Rc, C, Lm, Nt3 0", [](CPlant& p) { p.m_RL = p.m_Rc = p.m_C = p.m_Lm = p.m_Nt3 = 0; }, kOk, kOk});
        // A forward cannot step its secondary voltage up: D above 1.
        cases.push_back({id, "Nt·Vin < Vo", [](CPlant& p) { p.m_Nt = 0.05; }, kOk, {23, 1}});
    }
    for (int id : {32, 46, 84}) {
        cases.push_back({id, "Vo 0", [](CPlant& p) { p.m_Vo = 0; }, {12, 8}, kOk});
        cases.push_back({id, "Nt·Vin = Vo", [](CPlant& p) { p.m_Vo = p.m_Nt * p.m_Vin; }, {26, 0}, kOk});
    }
    cases.push_back({33, "IL 0", [](CPlant& p) { p.m_IL = 0; }, {10, 8}, kOk});
    // Vin 50, Nt 0.5, Po 100, IL 4: Po/IL = 25 = Nt·Vin.
    cases.push_back({33, "Nt·Vin = Po/IL", [](CPlant& p) { p.m_Vin = 50, p.m_Nt = 0.5, p.m_Po = 100, p.m_IL = 4; }, {26, 0}, kOk});
    runChecks(cases);
}

TEST(FlybackForwardPlant, OperatingPointChecks)
{
    struct Case {
        int typeId;
        double R, D;
        Check want;
    };
    const Case cases[] = {
        {12, 0, 0.5, {22, 6}}, {12, 0, 1.0, {23, 1}}, {12, 1, 0.999, kOk},
        // The other flyback plants look at D only.
        {13, 0, 0.5, kOk}, {13, 1, 1.0, {23, 1}}, {45, 0, 0.5, kOk}, {45, 1, 1.0, {23, 1}}, {83, 0, 0.5, kOk},
        {83, 0, 1.2, {23, 1}},
        {32, 0, 0.5, {22, 6}}, {32, 0, 1.0, {23, 1}}, {33, 0, 0.5, {22, 6}}, {33, 1, 1.0, {23, 1}},
        {46, 0, 0.5, {22, 6}}, {84, 0, 0.5, {22, 6}}, {84, 0, 1.0, {23, 1}}, {84, 2, 0.5, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        const auto plant = make(c.typeId);
        plant->m_R = c.R;
        plant->m_D = c.D;
        EXPECT_EQ(plant->CheckOperatingPoint(), c.want);
    }
}

// The diode-sensed flyback's check used the Vo left by the last operating point: a fresh plant (Vo
// still 0) was refused whatever its inputs. It now reads the Vo that Po and Io give; the forward's
// current plant likewise tests Nt·Vin against Po/IL.
TEST(FlybackForwardPlant, CurrentSensedChecksJudgeTheirOwnInputs)
{
    const auto flyback = make(13);
    ASSERT_EQ(flyback->m_Vo, 0.0);
    EXPECT_EQ(flyback->CheckInputs(), kOk);
    const auto forward = make(33);
    ASSERT_EQ(forward->ValidateInputs(), kOk);
    forward->m_Vin = 50, forward->m_Nt = 0.5, forward->m_Po = 100, forward->m_IL = 4;
    EXPECT_EQ(forward->CheckInputs(), Check(26, 0));
}

// A NaN or infinite operating point is refused as "Calculation error." and builds no model: a
// negative power gives a negative R and a negative radicand in discontinuous conduction.
TEST(FlybackForwardPlant, NonFiniteOperatingPointsAreRefused)
{
    struct Case {
        int typeId;
        std::function<void(CPlant&)> change;
    };
    const Case cases[] = {
        {12, [](CPlant& p) { p.m_Po = -25; }},
        {13, [](CPlant& p) { p.m_Po = -44; }},
        {45, [](CPlant& p) { p.m_Po = -25; }},
        {32, [](CPlant& p) { p.m_Po = -280; }},
        {33, [](CPlant& p) { p.m_Po = -500; }},
        {46, [](CPlant& p) { p.m_Po = -280; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        const auto plant = make(c.typeId);
        c.change(*plant);
        EXPECT_EQ(plant->ValidateInputs(), Check(26, 0));
        EXPECT_EQ(plant->m_modelsBuilt, 0);
    }
}

// --- Composition --------------------------------------------------------------------------------

struct Composition {
    int typeId;
    const char* flags; // S single loop, V voltage, C current, L inductor sensed, D diode sensed,
                       // W double loop, P peak current mode, F flyback, f forward, 6 flag 76,
                       // 5 flag 105, 7 flag 107, 9 flag 109
    int topologyCode;
    std::vector<int> curves, loopCurves;
    const char* magnitude;
    bool outputCurrentStep;
    int timeRange;
    const char* valueLabel;
    const char* structure;
    std::vector<CString> inputs;
    std::vector<CString> operating;
};

const std::vector<int> kVoltageLoop = {39, 40, 41, 42, 43, 47};
const std::vector<int> kCurrentLoop = {39, 40, 41, 44, 47};
const std::vector<int> kInnerLoop = {39, 40, 41};
const std::vector<int> kPcmcLoop = {39, 40, 41, 1, 42, 43, 47};
const std::vector<CString> kInputsVo = {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Po(W)", "Nt", "Fsw(Hz)", "Vo(V)"};
const std::vector<CString> kInputsIo = {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Po(W)", "Nt", "Fsw(Hz)", "Io avg(A)"};
const std::vector<CString> kInputsIL = {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Po(W)", "Nt", "Fsw(Hz)", "IL avg(A)"};
const std::vector<CString> kInputs84 = {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Po(W)", "Nt", "Fsw(Hz)", "Vo(V)", "Lm(H)", "Nt3"};
const std::vector<CString> kOpIo = {"Conduction mode", "Duty cycle", "IL avg(A)", "IL max(A)", "IL min(A)", "Io avg(A)", "R(Ohms)"};
const std::vector<CString> kOpVo = {"Conduction mode", "Duty cycle", "IL avg(A)", "IL max(A)", "IL min(A)", "Vo(V)", "R(Ohms)"};
const std::vector<CString> kOp33 = {"Conduction mode", "Duty cycle", "IL max(A)", "IL min(A)", "Io avg(A)", "Vo(V)", "R(Ohms)"};

const Composition kComposition[] = {
    {12, "SVF6579", 31, {1, 2, 3, 4}, kVoltageLoop, "Vo(V)", true, 0, "Vo for ", "Single", kInputsVo, kOpIo},
    {13, "SCDF579", 31, {1, 6}, kCurrentLoop, "ID(A)", false, 0, "ID for ", "Single", kInputsIo, kOpVo},
    {45, "WF659", 31, {1, 19, 20}, kInnerLoop, "Vo(V)", true, 1, "Vo for ", "Double", kInputsVo, kOpIo},
    {83, "PF659", 31, {2, 3}, kPcmcLoop, "", true, 0, "Vo for ", "", kInputsVo, kOpIo},
    {32, "SVf659", 32, {1, 2, 3}, kVoltageLoop, "Vo(V)", true, 0, "Vo for ", "Single", kInputsVo, kOpIo},
    {33, "SCLf59", 32, {1}, kCurrentLoop, "IL(A)", false, 0, "IL for ", "Single", kInputsIL, kOp33},
    {46, "Wf659", 32, {1, 19, 20}, kInnerLoop, "Vo(V)", true, 1, "Vo for ", "Double", kInputsVo, kOpIo},
    {84, "Pf659", 32, {2, 3}, kPcmcLoop, "", true, 0, "Vo for ", "", kInputs84, kOpIo},
};

TEST(FlybackForwardPlant, CompositionOfEveryClass)
{
    for (const Composition& c : kComposition) {
        SCOPED_TRACE(c.typeId);
        const auto plant = make(c.typeId);
        const std::string f = c.flags;
        auto has = [&](char x) { return f.find(x) != std::string::npos; };
        EXPECT_EQ(plant->m_type, c.typeId);
        EXPECT_EQ(plant->IsSingleLoop(), has('S'));
        EXPECT_EQ(plant->IsVoltageLoop(), has('V'));
        EXPECT_EQ(plant->IsCurrentLoop(), has('C'));
        EXPECT_EQ(plant->IsCurrentLS(), has('L'));
        EXPECT_EQ(plant->IsCurrentDS(), has('D'));
        EXPECT_EQ(plant->IsDoubleLoop(), has('W'));
        EXPECT_EQ(plant->IsPCMC(), has('P'));
        EXPECT_EQ(plant->IsFlyback(), has('F'));
        EXPECT_EQ(plant->IsForward(), has('f'));
        EXPECT_FALSE(plant->IsBuck());
        EXPECT_FALSE(plant->IsBoost());
        EXPECT_FALSE(plant->IsPFC());
        EXPECT_EQ(plant->RegulatesOutputVoltage(), has('6'));
        EXPECT_FALSE(plant->IsBuckVoltageOrInductorLoop());
        EXPECT_EQ(plant->IsSingleSwitchConverter(), has('5'));
        EXPECT_FALSE(plant->IsBoostSingleLoop());
        EXPECT_EQ(plant->IsFlybackVoltageOrDiodeLoop(), has('7'));
        EXPECT_EQ(plant->IsDutyControlledConverter(), has('9'));
        EXPECT_EQ(plant->IsOuterLoopPlant(), !has('W'));
        EXPECT_EQ(plant->GetTopologyCode(), c.topologyCode);
        EXPECT_EQ(plant->GetCurveIds(), c.curves);
        EXPECT_EQ(plant->GetLoopCurveIds(), c.loopCurves);
        EXPECT_EQ(plant->GetControlledMagnitudeName(), CString(c.magnitude));
        EXPECT_TRUE(plant->CanReferenceStep());
        EXPECT_EQ(plant->CanOutputCurrentStep(), c.outputCurrentStep);
        EXPECT_EQ(plant->GetTimeRangeMode(), c.timeRange);
        EXPECT_EQ(plant->GetOperatingValueLabel(), CString(c.valueLabel));
        EXPECT_EQ(plant->GetStructureTemplateName(), CString(c.structure));
        EXPECT_EQ(plant->GetInputNames(), c.inputs);
        EXPECT_EQ(plant->GetInputPtrs().size(), c.inputs.size());
        EXPECT_EQ(plant->GetDefaultValues().size(), c.inputs.size());
        EXPECT_EQ(plant->GetOperatingPointNames(), c.operating);
        EXPECT_EQ(plant->GetOperatingPointValues().size(), c.operating.size());
        EXPECT_FALSE(plant->GetTypeName().IsEmpty());
        // The simulator export appends the turns ratio, and for the forward PCMC Nt3 and Lm.
        const auto exported = plant->GetExportParameters(1);
        ASSERT_GE(exported.size(), 7u);
        EXPECT_EQ(exported[6].name, CString("Nt"));
        EXPECT_EQ(exported.size(), c.typeId == 84 ? 9u : 7u);
    }
}

// --- Topology bases ----------------------------------------------------------------------------

TEST(FlybackForwardPlant, NaturalFrequencies)
{
    // Flyback, continuous conduction: L·C·Nt² = 1e-6, D = 0.5: 1/(2π·√(1e-6/0.75)).
    const auto flyback = make(12);
    flyback->m_mode = 0, flyback->m_L = 1e-4, flyback->m_C = 4e-2, flyback->m_Nt = 0.5, flyback->m_D = 0.5;
    double f = -1;
    ASSERT_TRUE(flyback->GetNaturalFrequency(f));
    EXPECT_NEAR(f, 1.0 / (kTwoPi * std::sqrt(1e-6 / 0.75)), 1e-9);
    // Discontinuous conduction: 2/(R·C); R·C = 0 has no finite frequency and leaves f alone.
    flyback->m_mode = 1, flyback->m_R = 5;
    ASSERT_TRUE(flyback->GetNaturalFrequency(f));
    EXPECT_NEAR(f, 2.0 / (5 * 4e-2), 1e-12);
    flyback->m_C = 0, f = -1;
    EXPECT_FALSE(flyback->GetNaturalFrequency(f));
    EXPECT_EQ(f, -1);

    // Forward, continuous conduction with the defaults: 1/(2π·√(1.4e-5·0.0022)) ≈ 906.87 Hz, the
    // turns ratio playing no part.
    const auto forward = make(32);
    ASSERT_EQ(forward->ValidateInputs(), kOk);
    ASSERT_TRUE(forward->GetNaturalFrequency(f));
    EXPECT_NEAR(f, 1.0 / (kTwoPi * std::sqrt(1.4e-5 * 0.0022)), 1e-9);
    EXPECT_NEAR(f, 906.87, 0.01);
    forward->m_Nt = 0.5;
    forward->GetNaturalFrequency(f);
    EXPECT_NEAR(f, 906.87, 0.01);
    // Discontinuous conduction: c = Vo/(Nt·Vin), (2 − c)/(C·R·(1 − c)).
    forward->m_mode = 1, forward->m_Nt = 0.218;
    const double c = 28.0 / 58.86;
    ASSERT_TRUE(forward->GetNaturalFrequency(f));
    EXPECT_NEAR(f, (2.0 - c) / (0.0022 * 2.8 * (1.0 - c)), 1e-9);
}

// The input-current functions at s = j·2π·1 kHz, by hand from the operating point.
TEST(FlybackForwardPlant, InputCurrentFunctions)
{
    const Complex s(0.0, kTwoPi * 1000.0);
    const auto flyback = make(12);
    ASSERT_EQ(flyback->ValidateInputs(), kOk);
    const Complex ZL = 1e-9 + s * 8e-5; // RL + s·L
    // Vo·Vin/((Nt·Vin + Vo)²·ZL) = 100/(225·ZL); (Vo/(Nt·Vin + Vo))²/ZL = (1/9)/ZL.
    EXPECT_LE(std::abs(flyback->EvalInputCurrentPerOutputVoltage(s) - 100.0 / 225.0 / ZL), 1e-12);
    EXPECT_LE(std::abs(flyback->EvalInputCurrentPerInputVoltage(s) - 1.0 / 9.0 / ZL), 1e-12);
    // Without a sensor: Vo/(Nt·ZL) + Po·(Nt·Vin + Vo)/(Nt·Vin·Vo) = 10/ZL + 25·15/50.
    EXPECT_LE(std::abs(flyback->EvalInputCurrentPerDuty(s, nullptr) - (10.0 / ZL + 7.5)), 1e-9);
    // Discontinuous conduction: Func2 is 0 and Func3 the real Po/Vin².
    flyback->m_mode = 1;
    EXPECT_EQ(flyback->EvalInputCurrentPerOutputVoltage(s), Complex(0.0, 0.0));
    EXPECT_EQ(flyback->EvalInputCurrentPerInputVoltage(s), Complex(25.0 / 400.0, 0.0));
    // A lossless, inductor-less stage has no defined quotient.
    flyback->m_mode = 0, flyback->m_RL = 0, flyback->m_L = 0;
    EXPECT_TRUE(std::isnan(flyback->EvalInputCurrentPerOutputVoltage(s).real()));

    const auto forward = make(32);
    ASSERT_EQ(forward->ValidateInputs(), kOk);
    const Complex ZLf = 1e-9 + s * 1.4e-5;
    // Nt·(Vo/ZL + Po/Vo); Vo/(Vin·ZL); (Vo/Vin)²/ZL.
    EXPECT_LE(std::abs(forward->EvalInputCurrentPerDuty(s, nullptr) - 0.218 * (28.0 / ZLf + 10.0)), 1e-9);
    EXPECT_LE(std::abs(forward->EvalInputCurrentPerOutputVoltage(s) - 28.0 / 270.0 / ZLf), 1e-12);
    EXPECT_LE(std::abs(forward->EvalInputCurrentPerInputVoltage(s) - (28.0 / 270.0) * (28.0 / 270.0) / ZLf), 1e-12);
    forward->m_mode = 1;
    // Po/((Nt·Vin − Vo)·Vin) and Nt times that, real.
    EXPECT_NEAR(forward->EvalInputCurrentPerOutputVoltage(s).real(), 280.0 / (30.86 * 270.0), 1e-12);
    EXPECT_NEAR(forward->EvalInputCurrentPerInputVoltage(s).real(), 0.218 * 280.0 / (30.86 * 270.0), 1e-12);
    forward->m_mode = 2;
    EXPECT_EQ(forward->EvalInputCurrentPerDuty(s, nullptr), Complex(0.0, 0.0));
}

// The diode current over one period, from the operating point: zero while the switch conducts, then
// falling from the peak (the flyback's reflected by 1/Nt) to the valley or to 0.
TEST(FlybackForwardPlant, DiodeCurrentWaves)
{
    struct Case {
        int typeId;
        double Po;
        double peak, end; // just after the on-time and just before the fall ends
    };
    // Flyback defaults: ILmax/Nt = 7.8333, ILmin/Nt = 7.1667. Forward defaults: 15.2429, 4.7571.
    // Forward at 10 W: peak 2.73677, falling to 0 after D2 = D·30.86/28.
    const double kFwDcmD = std::sqrt(2.8 / ((58.86 / 28.0) * 78.4 * (58.86 / 28.0 - 1.0)));
    const Case cases[] = {
        {12, 25, (3.75 + 1.0 / 6.0) / 0.5, (3.75 - 1.0 / 6.0) / 0.5},
        {83, 25, (3.75 + 1.0 / 6.0) / 0.5, (3.75 - 1.0 / 6.0) / 0.5},
        {32, 280, 10.0 + kFwH, 10.0 - kFwH},
        {46, 280, 10.0 + kFwH, 10.0 - kFwH},
        {32, 10, 30.86 * kFwDcmD / 1.4, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeId) + " Po " + std::to_string(c.Po));
        const auto plant = make(c.typeId);
        plant->m_Po = c.Po;
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        const double T = 1.0 / plant->m_Fsw;
        const double on = plant->m_D * T;
        const double fallEnd = plant->m_mode == 0 ? T : on * (1.0 + plant->GetInductorOnVoltage() / plant->m_Vo);
        const double eps = 1e-9 * T;
        EXPECT_EQ(plant->GetStructureValue(62, 0.5 * on), 0.0);
        EXPECT_NEAR(plant->GetStructureValue(62, on + eps), c.peak, 1e-5 * c.peak);
        EXPECT_NEAR(plant->GetStructureValue(62, fallEnd - eps), c.end, 1e-5 * c.peak);
        // One period later the same.
        EXPECT_NEAR(plant->GetStructureValue(62, T + on + eps), c.peak, 1e-5 * c.peak);
        if (plant->m_mode != 0) {
            EXPECT_EQ(plant->GetStructureValue(62, fallEnd + 0.01 * T), 0.0);
        }
    }
}

// Curve 4 of the voltage flyback is CFunS3 (the input voltage to the diode current), curves 2 and 3
// the open-loop Gvv and Zo; the forward current plant offers G(s) only.
TEST(FlybackForwardPlant, Curves)
{
    const Complex s(0.0, kTwoPi * 500.0);
    const auto flyback = make(12);
    ASSERT_EQ(flyback->ValidateInputs(), kOk);
    EXPECT_EQ(flyback->EvaluateCurve(4, s), flyback->m_CFunS3.getValue(s.real(), s.imag()));
    EXPECT_NE(flyback->EvaluateCurve(4, s), Complex(0.0, 0.0));
    EXPECT_EQ(flyback->EvaluateCurve(2, s), flyback->m_CFunS1.getValue(s.real(), s.imag()));
    EXPECT_EQ(flyback->EvaluateCurve(5, s), Complex(0.0, 0.0));
    const auto current = make(33);
    ASSERT_EQ(current->ValidateInputs(), kOk);
    EXPECT_EQ(current->EvaluateCurve(1, s), current->Evaluate(s.real(), s.imag()));
    EXPECT_EQ(current->EvaluateCurve(2, s), Complex(0.0, 0.0));
}

// Each plant hands a loop's transfer-function set to the formulas of its own family: the set's
// control-to-output member equals the plant's Gvd at the same operating point.
TEST(FlybackForwardPlant, LoopSetsAreFilledByTheTopologysFormulas)
{
    for (int id : {12, 13, 45, 83, 32, 33, 46, 84}) {
        for (const double Po : {0.0, 1.0}) {
            const auto plant = make(id);
            if (Po != 0) plant->m_Po = id == 13 ? 0.5 : id == 33 ? 3.0 : 1.0; // light load
            ASSERT_EQ(plant->ValidateInputs(), kOk);
            SCOPED_TRACE(std::to_string(id) + " mode " + std::to_string(plant->m_mode));
            CPlant& p = *plant;
            CTrafunci set;
            set.SetLoopData(id, static_cast<int>(p.m_mode), 1.0, p.m_Vin, p.m_Vo, p.m_Fsw, p.m_R, p.m_C, p.m_Rc, p.m_L,
                            p.m_RL, p.m_IL, p.m_D, 2.5, p.m_Po, 1.0, p.m_Nt, 1e3, 1e3, &p, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
            const Complex s(0.0, kTwoPi * 1000.0);
            const Complex want = p.m_CFunS0.getValue(s.real(), s.imag());
            EXPECT_NE(want, Complex(0.0, 0.0));
            EXPECT_LE(std::abs(set.m_fun[CTrafunci::kGvd].getValue(s.real(), s.imag()) - want), 1e-12 * std::abs(want));
        }
    }
}

// The double-loop plants' outer loop: the inner current x feeds R ∥ (Rc + 1/(s·C)); 0 where that
// denominator is exactly 0.
TEST(FlybackForwardPlant, OuterLoopFunctionIsTheLoadFedByTheInnerCurrent)
{
    for (int id : {45, 46}) {
        SCOPED_TRACE(id);
        const auto plant = make(id);
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        // R + Rc = 4, C = 0.25: the denominator vanishes exactly at s = −1.
        plant->m_R = 3.5, plant->m_Rc = 0.5, plant->m_C = 0.25;
        const Complex s(0.0, kTwoPi * 3.0), x(2.0, -1.0);
        const Complex want = x * 3.5 * (1.0 + s * 0.125) / (1.0 + s * 1.0);
        EXPECT_LE(std::abs(plant->EvalDoubleLoopFunc(s, x) - want), 1e-12 * std::abs(want));
        EXPECT_EQ(plant->EvalDoubleLoopFunc({-1.0, 0.0}, x), Complex(0.0, 0.0));
    }
    // The flyback's inner loop senses the output (secondary) current.
    const auto flyback = make(45);
    ASSERT_EQ(flyback->ValidateInputs(), kOk);
    EXPECT_EQ(flyback->GetSensedCurrent(), 5.0);
}

// --- Peak current mode -------------------------------------------------------------------------

TEST(FlybackForwardPlant, FlybackSensedSlopes)
{
    const auto plant = make(83);
    // Vin 20, Nt 0.5, a 0.1, L 8e-5, Vo 5: rise 20·0.1/8e-5 = 25000; fall 0.1·5/(0.5·8e-5) = 12500;
    // with the flag (5 − 20)·0.1/8e-5.
    EXPECT_NEAR(plant->GetOnSlope(20, 0.5, 0.1, 8e-5, 5), 25000.0, 1e-9);
    EXPECT_NEAR(plant->GetOffSlope(20, 0.5, 0.1, 8e-5, 5, 0), 12500.0, 1e-9);
    EXPECT_NEAR(plant->GetOffSlope(20, 0.5, 0.1, 8e-5, 5, 1), -18750.0, 1e-9);
    EXPECT_NEAR(plant->GetCompensationSlope(20, 0.5, 0.1, 8e-5, 5, 0), 6250.0, 1e-9);
    EXPECT_EQ(plant->GetCompensationSlope(20, 0.5, 0.1, 8e-5, 5, 1), 0.0);
    CTrafunci0 set;
    set.m_mode = 0, set.D = 0.25, set.L = 1e-4, set.Nt = 0.5, set.Fsw = 1e5;
    // (1 − D)²·x/(2·L·Nt·Fsw) = 0.5625·2/10.
    EXPECT_NEAR(plant->GetOutputFeedbackGain(2.0, 0.0, set), 0.1125, 1e-15);
    set.m_mode = 1;
    EXPECT_EQ(plant->GetOutputFeedbackGain(2.0, 0.0, set), 0.0);

    // The plant's own set at its defaults (D = 1/3, L = 8e-5, Nt = 0.5, Fsw = 250 kHz) with Rs = 0.1,
    // Se = 5e4 V/s: the modulator gain Fsw/Se, the feedback gain (4/9)·0.1/(2·8e-5·0.5·2.5e5), and the
    // flyback's own power-stage functions in the set.
    ASSERT_EQ(plant->ValidateInputs(), kOk);
    ASSERT_EQ(plant->GetPcmcFlag(0.1, 5e4), 1);
    EXPECT_NEAR(plant->m_pcmc.Fm, 5.0, 1e-12);
    EXPECT_NEAR(plant->m_pcmc.kf, (4.0 / 9.0) * 0.1 / 20.0, 1e-15);
    const Complex s(0.0, kTwoPi * 1000.0);
    const Complex Gvd = plant->m_CFunS0.getValue(s.real(), s.imag());
    EXPECT_LE(std::abs(plant->m_pcmc.m_fun[0].getValue(s.real(), s.imag()) - Gvd), 1e-12 * std::abs(Gvd));
}

TEST(FlybackForwardPlant, ForwardDialogValues)
{
    const auto plant = make(84);
    // Reflected rise (Nt·Vin − Vo)·a/L, fall a·Vo/L whatever the flag.
    EXPECT_NEAR(plant->GetOnSlope(270, 0.218, 0.1, 1.4e-5, 28), 30.86 * 0.1 / 1.4e-5, 1e-6);
    EXPECT_NEAR(plant->GetOffSlope(270, 0.218, 0.1, 1.4e-5, 28, 1), 0.1 * 28 / 1.4e-5, 1e-6);
    // Flag set: 9 % of the fall; flag clear: Nt·fall/2 − Vin·a/Lm with the plant's Lm (5e-4),
    // never negative.
    const double fall = 0.1 * 28 / 1.4e-5;
    EXPECT_NEAR(plant->GetCompensationSlope(270, 0.218, 0.1, 1.4e-5, 28, 1), 0.09 * fall, 1e-6);
    EXPECT_NEAR(plant->GetCompensationSlope(20, 0.218, 0.1, 1.4e-5, 28, 0), 0.218 * fall / 2 - 20 * 0.1 / 5e-4, 1e-6);
    EXPECT_EQ(plant->GetCompensationSlope(270, 0.218, 0.1, 1.4e-5, 28, 0), 0.001);
    double out = 0;
    ASSERT_TRUE(plant->GetPrimaryOnSlope(270, 0.218, 0.1, 1.4e-5, 28, 5e-4, out));
    EXPECT_NEAR(out, 30.86 * 0.1 / 1.4e-5 + 270 * 0.1 / 5e-4, 1e-6);
    ASSERT_TRUE(plant->GetResetRatioFromDuty(0.25, out));
    EXPECT_NEAR(out, 2.4, 1e-15);
    ASSERT_TRUE(plant->GetResetRatioFromDuty(0.0, out));
    EXPECT_EQ(out, 0.8);
    // Every other plant declines both.
    const auto other = make(83);
    EXPECT_FALSE(other->GetPrimaryOnSlope(270, 0.218, 0.1, 1.4e-5, 28, 5e-4, out));
    EXPECT_FALSE(other->GetResetRatioFromDuty(0.25, out));
}

// The forward's current-loop parameters at its defaults, by hand: ka = Rs, vm = Vin·ka/Lm, the
// modulator gain Fsw/(Se + vm), the feedback gain (1 − 2D)·Nt·ka/(2·L·Fsw), and the ripple value.
TEST(FlybackForwardPlant, ForwardCurrentLoopParameters)
{
    const auto plant = make(84);
    ASSERT_EQ(plant->ValidateInputs(), kOk);
    const double Rs = 0.1, Se = 5e4;
    ASSERT_EQ(plant->GetPcmcFlag(Rs, Se), 1);
    const CTrafunci0& set = plant->m_pcmc;
    const double vm = 270 * Rs / 5e-4;
    const double D = 28.0 / 58.86;
    EXPECT_EQ(set.S, Rs);
    EXPECT_NEAR(set.Fm, 1e5 / (Se + vm), 1e-12);
    EXPECT_NEAR(set.kf, (1 - 2 * D) * 0.218 * Rs / (2 * 1.4e-5 * 1e5), 1e-15);
    EXPECT_NEAR(set.V31, Rs * D * (5e-4 * D * 0.218 * 0.218 + 2 * 1.4e-5) / (2 * 1.4e-5 * 5e-4 * 1e5), 1e-15);
}

// The line-to-output function with the current loop closed in the modulator is Gvv + Gvd·Dv, Dv
// being the duty cycle's answer to the input voltage. In continuous conduction the sampled current
// loop holds the reflected current at Nt·ka·iL = He·(vc − kv·vo − kg·vin), He the double pole at
// Fsw/2 with the set's damping ωp, kv and kg the output feedback k4 and the ramp's dependence k3
// plus the whole ramp's share 1/Fm times the steady duty cycle's change (d = (vo − Gvv(0)·vin)/
// Gvd(0)); outside it the modulator d = k2·(vc − k4·vo − k3·vin) senses no current. Checked at a
// few frequencies in and out of continuous conduction.
TEST(FlybackForwardPlant, ForwardLineToOutputIsGvvPlusGvdTimesDv)
{
    for (const double Po : {280.0, 10.0}) {
        SCOPED_TRACE(Po);
        const auto plant = make(84);
        plant->m_Po = Po;
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        ASSERT_EQ(plant->GetPcmcFlag(0.1, 5e4), 1);
        const CTrafunci0& set = plant->m_pcmc;
        const bool ccm = set.m_mode == 0;
        EXPECT_EQ(ccm, Po == 280.0);
        const auto* pcmc = dynamic_cast<const CPlantPCMC*>(plant.get());
        ASSERT_NE(pcmc, nullptr);
        for (const double f : {50.0, 2000.0, 30000.0}) {
            SCOPED_TRACE(f);
            const Complex s(0.0, kTwoPi * f);
            auto fn = [&](int k) { return set.m_fun[k].getValue(s.real(), s.imag()); };
            auto fn0 = [&](int k) { return set.m_fun[k].getValue(0, 0).real(); };
            const Complex Gvd = fn(0), Gvv = fn(1), Gxd = fn(2), Gxvi = fn(4);
            Complex Dv;
            if (ccm) {
                const double wn = kTwoPi / 2 * set.Fsw, k = set.Nt * set.S;
                const Complex He = 1.0 / (1.0 + s * set.wp / (wn * wn) + s * s / (wn * wn));
                const double Gvd0 = fn0(0), Gvv0 = fn0(1);
                const double kv = set.kf + 1 / (set.Fm * Gvd0), kg = set.V31 - Gvv0 / (set.Fm * Gvd0);
                Dv = -(k * Gxvi + He * (kv * Gvv + kg)) / (k * Gxd + He * kv * Gvd);
            } else {
                Dv = -set.Fm * (set.kf * Gvv + set.V31) / (1.0 + set.Fm * set.kf * Gvd);
            }
            const Complex want = Gvv + Gvd * Dv;
            const Complex got = pcmc->EvalPcmcVinFunction(s, set);
            EXPECT_LE(std::abs(got - want), 1e-12 * std::abs(want)) << got << " vs " << want;
        }
    }
}

// The forward modulator's graph holds the reflected inductor-current signal beside the base's curves.
TEST(FlybackForwardPlant, ForwardModulatorGraph)
{
    const auto plant = make(84);
    const CurveMap graphs = plant->GetAnalogDesignGraphs1();
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs.begin()->first, 26);
    EXPECT_EQ(graphs.begin()->second, std::vector<int>({92, 93, 94, 95}));
    EXPECT_EQ(make(83)->GetAnalogDesignGraphs1().begin()->first, 25);
}

} // namespace
