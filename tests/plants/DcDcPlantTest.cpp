// The fifteen buck, boost and buck-boost plants: their default operating points worked by hand, the
// conduction decision at its threshold, every input and operating-point check, the way each class
// is put together from its bases, and the faults mended in them.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantPCMC.h"

#include "core/Trafunci0.h"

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
    double D, R, Vo, Io, IL, ripple; // ripple: ILmax − ILmin
};

// Worked by hand from the defaults (see the plant's inputs):
// buck 12 V → 3.3 V, 2.5 W: R = 3.3²/2.5, D = 3.3/12, ΔI = 8.7·0.275/(250e3·30e-6).
// buck, current sensed: Vo = 104/4, D = 26/60, ΔI = 34·(26/60)/(160e3·15e-6).
// boost 311 V → 400 V, 2 kW: R = 80, D = 1 − 311/400, IL = 311/(80·0.7775²), ΔI = 311·0.2225/50.
// boost, current sensed: Po = 12·60, R = 36²/720, D = 2/3, IL ± 12·(2/3)/1.6.
// boost PCMC, 100 V → 400 V: D = 0.75, IL = 100/(80·0.0625), ΔI = 75/50.
// buck-boost 48 V → 12 V, 100 W: R = 1.44, D = 12/60, IL = (100/12)/0.8, ΔI = 48·0.2/10.
// buck-boost, current sensed: D = 150/(72·5.21), Io = (1 − D)·5.21, Vo = 150/Io, R = Vo²/150.
// buck-boost, diode sensed: R = 60/25, Vo = 12, D = 0.6, IL = 5/0.4, ΔI = 8·0.6/(200e3·4.7e-6).
const double kBbcD = 150.0 / (72.0 * 5.21);
const double kBbcIo = (1.0 - kBbcD) * 5.21;
const double kBbcVo = 150.0 / kBbcIo;
const DefaultCase kDefaults[] = {
    {3, 0, 0.275, 4.356, 3.3, 2.5 / 3.3, 2.5 / 3.3, 0.319},
    {40, 0, 0.275, 4.356, 3.3, 2.5 / 3.3, 2.5 / 3.3, 0.319},
    {80, 0, 0.275, 4.356, 3.3, 2.5 / 3.3, 2.5 / 3.3, 0.319},
    {6, 0, 26.0 / 60.0, 6.5, 26.0, 4.0, 4.0, 34.0 * (26.0 / 60.0) / 2.4},
    {5, 0, 0.2225, 80.0, 400.0, 5.0, 6.430868167202573, 1.38395},
    {41, 0, 0.2225, 80.0, 400.0, 5.0, 6.430868167202573, 1.38395},
    {42, 0, 0.2225, 80.0, 400.0, 5.0, 6.430868167202573, 1.38395},
    {8, 0, 0.2225, 80.0, 400.0, 5.0, 6.430868167202573, 1.38395},
    {7, 0, 2.0 / 3.0, 1.8, 36.0, 20.0, 60.0, 5.0},
    {81, 0, 0.75, 80.0, 400.0, 5.0, 20.0, 1.5},
    {9, 0, 0.2, 1.44, 12.0, 100.0 / 12.0, 10.416666666666666, 0.96},
    {43, 0, 0.2, 1.44, 12.0, 100.0 / 12.0, 10.416666666666666, 0.96},
    {82, 0, 0.2, 1.44, 12.0, 100.0 / 12.0, 10.416666666666666, 0.96},
    {10, 0, kBbcD, kBbcVo * kBbcVo / 150.0, kBbcVo, kBbcIo, 5.21, kBbcD * 72.0 / 10.0},
    {11, 0, 0.6, 2.4, 12.0, 5.0, 12.5, 4.8 / 0.94},
};

TEST(DcDcPlant, DefaultsReachTheWorkedOperatingPoints)
{
    for (const DefaultCase& c : kDefaults) {
        SCOPED_TRACE(c.typeId);
        const auto plant = make(c.typeId);
        ASSERT_EQ(plant->CheckInputs(), Check(0, 0));
        ASSERT_EQ(plant->ValidateInputs(), Check(0, 0));
        EXPECT_EQ(plant->m_mode, c.mode);
        EXPECT_NEAR(plant->m_D, c.D, 1e-12);
        EXPECT_NEAR(plant->m_R, c.R, 1e-9 * c.R);
        EXPECT_NEAR(plant->m_Vo, c.Vo, 1e-9 * c.Vo);
        EXPECT_NEAR(plant->m_Io, c.Io, 1e-9 * c.Io);
        EXPECT_NEAR(plant->m_IL, c.IL, 1e-9 * c.IL);
        EXPECT_NEAR(plant->m_ILmax - plant->m_ILmin, c.ripple, 1e-9 * c.ripple);
        EXPECT_NEAR((plant->m_ILmax + plant->m_ILmin) / 2, plant->m_IL, 1e-9 * c.IL);
        EXPECT_EQ(plant->m_modelsBuilt, plant->IsPCMC() ? 0 : 1);
        const std::vector<CString> texts = plant->GetOperatingPointTexts();
        ASSERT_EQ(texts.size(), plant->GetOperatingPointNames().size());
        ASSERT_EQ(texts.size(), plant->GetOperatingPointValues().size());
        EXPECT_EQ(texts[0], CString("Continuous"));
        for (size_t i = 1; i < texts.size(); ++i) EXPECT_TRUE(texts[i].IsEmpty());
    }
}

TEST(DcDcPlant, OperatingPointTablesNameTheirValues)
{
    const auto buck = make(3);
    ASSERT_EQ(buck->ValidateInputs(), Check(0, 0));
    const std::vector<CString> names = buck->GetOperatingPointNames();
    const std::vector<CString> want = {"Conduction mode", "Duty cycle", "IL avg(A)", "IL max(A)",
                                       "IL min(A)",       "Io avg(A)",  "R(Ohms)"};
    EXPECT_EQ(names, want);
    const std::vector<double> v = buck->GetOperatingPointValues();
    ASSERT_EQ(v.size(), 7u);
    EXPECT_NEAR(v[1], 0.275, 1e-12);
    EXPECT_NEAR(v[6], 4.356, 1e-12);

    const auto current = make(6);
    ASSERT_EQ(current->ValidateInputs(), Check(0, 0));
    const std::vector<CString> currentNames = {"Conduction mode", "Duty cycle", "IL max(A)", "IL min(A)", "Io avg(A)",
                                               "Vo(V)"};
    EXPECT_EQ(current->GetOperatingPointNames(), currentNames);
    EXPECT_NEAR(current->GetOperatingPointValues()[5], 26.0, 1e-12);
}

// --- Conduction decision at its threshold ------------------------------------------------------

// With L and Fsw powers of two, K = 2·L·Fsw/R lands exactly on the critical value: buck 8 V → 4 V
// (1 − M = 0.5), boost 2 V → 4 V (D·(1 − D)² = 0.125), buck-boost 4 V → 4 V ((1 − D)² = 0.25), all
// at 4 W into 4 Ohms. Exactly at the threshold the inductor current reaches zero: discontinuous.
struct ThresholdCase {
    int typeId;
    double Vin, Vo, L;
};
const ThresholdCase kThresholds[] = {
    {3, 8.0, 4.0, 0x1p-16},
    {5, 2.0, 4.0, 0x1p-18},
    {9, 4.0, 4.0, 0x1p-17},
};

TEST(DcDcPlant, KEqualToTheThresholdGivesDiscontinuousConduction)
{
    for (const ThresholdCase& c : kThresholds) {
        SCOPED_TRACE(c.typeId);
        for (const double scale : {1.0, 1.0 + 1e-12}) {
            const auto plant = make(c.typeId);
            plant->m_Vin = c.Vin;
            plant->m_Vo = c.Vo;
            plant->m_Po = 4.0;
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

const Check kOk{0, 0};

TEST(DcDcPlant, BuckChecks)
{
    std::vector<CheckCase> cases;
    for (int id : {3, 40, 80}) {
        cases.push_back({id, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 6}, kOk});
        cases.push_back({id, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
        cases.push_back({id, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
        cases.push_back({id, "Po 0", [](CPlant& p) { p.m_Po = 0; }, {8, 5}, kOk});
        cases.push_back({id, "Vo 0", [](CPlant& p) { p.m_Vo = 0; }, {12, 7}, kOk});
        cases.push_back({id, "Vin = Vo", [](CPlant& p) { p.m_Vo = p.m_Vin; }, {19, 0}, kOk});
        // A buck asked to step up passes the inputs; its duty cycle above 1 is reported.
        cases.push_back({id, "Vo > Vin", [](CPlant& p) { p.m_Vo = 20; }, kOk, {23, 1}});
        cases.push_back({id, "RL, Rc, C 0", [](CPlant& p) { p.m_RL = p.m_Rc = p.m_C = 0; }, kOk, kOk});
    }
    cases.push_back({6, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 7}, kOk});
    cases.push_back({6, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
    cases.push_back({6, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
    cases.push_back({6, "R 0", [](CPlant& p) { p.m_R = 0; }, {7, 5}, kOk});
    cases.push_back({6, "IL 0", [](CPlant& p) { p.m_IL = 0; }, {10, 8}, kOk});
    cases.push_back({6, "Vin = Po/IL", [](CPlant& p) { p.m_Vin = 26; }, {19, 0}, kOk});
    cases.push_back({6, "Vo > Vin", [](CPlant& p) { p.m_Vin = 20; }, kOk, {23, 1}});
    runChecks(cases);
}

TEST(DcDcPlant, BoostChecks)
{
    std::vector<CheckCase> cases;
    for (int id : {5, 41, 81}) {
        cases.push_back({id, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 6}, kOk});
        cases.push_back({id, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
        cases.push_back({id, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
        cases.push_back({id, "Po 0", [](CPlant& p) { p.m_Po = 0; }, {8, 5}, kOk});
        cases.push_back({id, "Vo 0", [](CPlant& p) { p.m_Vo = 0; }, {12, 7}, kOk});
        cases.push_back({id, "Vin = Vo", [](CPlant& p) { p.m_Vo = p.m_Vin; }, {19, 0}, kOk});
        cases.push_back({id, "Vin > Vo", [](CPlant& p) { p.m_Vo = p.m_Vin / 2; }, {21, 0}, kOk});
    }
    cases.push_back({42, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 6}, kOk});
    cases.push_back({42, "Vin = Vo", [](CPlant& p) { p.m_Vo = p.m_Vin; }, {21, 0}, kOk});
    cases.push_back({42, "Vin > Vo", [](CPlant& p) { p.m_Vo = p.m_Vin / 2; }, {21, 0}, kOk});
    cases.push_back({42, "Po 0", [](CPlant& p) { p.m_Po = 0; }, {8, 5}, kOk});

    cases.push_back({7, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 5}, kOk});
    cases.push_back({7, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
    cases.push_back({7, "IL 0", [](CPlant& p) { p.m_IL = 0; }, {10, 6}, kOk});
    cases.push_back({7, "Vo 0", [](CPlant& p) { p.m_Vo = 0; }, {12, 7}, kOk});
    cases.push_back({7, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
    cases.push_back({7, "Vin = Vo", [](CPlant& p) { p.m_Vo = p.m_Vin; }, {19, 0}, kOk});
    // Mended: a step-down request used to pass with a negative duty cycle.
    cases.push_back({7, "Vin > Vo", [](CPlant& p) { p.m_Vin = 40; }, {21, 0}, kOk});

    cases.push_back({8, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 6}, kOk});
    cases.push_back({8, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
    cases.push_back({8, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
    cases.push_back({8, "Po 0 (Vo 0)", [](CPlant& p) { p.m_Po = 0; }, {12, 5}, kOk});
    cases.push_back({8, "Io 0", [](CPlant& p) { p.m_Io = 0; }, {11, 7}, kOk});
    cases.push_back({8, "Vin = Po/Io", [](CPlant& p) { p.m_Vin = 400; }, {21, 0}, kOk});
    runChecks(cases);
}

TEST(DcDcPlant, BuckBoostChecks)
{
    std::vector<CheckCase> cases;
    for (int id : {9, 43, 82}) {
        cases.push_back({id, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 6}, kOk});
        cases.push_back({id, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
        cases.push_back({id, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
        cases.push_back({id, "Po 0", [](CPlant& p) { p.m_Po = 0; }, {8, 5}, kOk});
        cases.push_back({id, "Vo 0", [](CPlant& p) { p.m_Vo = 0; }, {12, 7}, kOk});
        // A buck-boost steps up and down: Vin = Vo is D = 0.5.
        cases.push_back({id, "Vin = Vo", [](CPlant& p) { p.m_Vo = p.m_Vin; }, kOk, kOk});
    }
    cases.push_back({10, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 6}, kOk});
    cases.push_back({10, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
    cases.push_back({10, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
    cases.push_back({10, "Po 0", [](CPlant& p) { p.m_Po = 0; }, {8, 5}, kOk});
    cases.push_back({10, "IL 0", [](CPlant& p) { p.m_IL = 0; }, {10, 7}, kOk});
    cases.push_back({10, "IL·Vin = Po", [](CPlant& p) { p.m_IL = 2.5, p.m_Po = 180; }, {26, 0}, kOk});
    cases.push_back({11, "Fsw 0", [](CPlant& p) { p.m_Fsw = 0; }, {9, 6}, kOk});
    cases.push_back({11, "Vin 0", [](CPlant& p) { p.m_Vin = 0; }, {3, 0}, kOk});
    cases.push_back({11, "Po 0 (Vo 0)", [](CPlant& p) { p.m_Po = 0; }, {12, 5}, kOk});
    cases.push_back({11, "L 0", [](CPlant& p) { p.m_L = 0; }, {4, 2}, kOk});
    cases.push_back({11, "Io 0", [](CPlant& p) { p.m_Io = 0; }, {11, 7}, kOk});
    runChecks(cases);
}

TEST(DcDcPlant, OperatingPointChecksReportResistanceThenDuty)
{
    struct Case {
        int typeId;
        double R, D;
        Check want;
    };
    const Case cases[] = {
        {3, 0, 0.5, {22, 6}}, {3, 0, 1.0, {23, 1}}, {3, 4, 0.999, {0, 0}},
        {7, 0, 0.5, {22, 5}}, {7, 0, 1.2, {23, 1}}, {8, 0, 0.5, {22, 6}},
        {10, 0, 0.5, {22, 6}}, {11, 0, 0.5, {22, 6}}, {11, 0, 1.0, {23, 1}},
        // The current-sensed buck looks at D only.
        {6, 0, 0.5, {0, 0}}, {6, 0, 1.0, {23, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        const auto plant = make(c.typeId);
        plant->m_R = c.R;
        plant->m_D = c.D;
        EXPECT_EQ(plant->CheckOperatingPoint(), c.want);
    }
}

// The checks of the diode-sensed plants used to read the Vo left by an earlier operating point:
// a fresh plant (Vo still 0) was refused whatever its inputs, and a changed plant was judged by
// its old output voltage. They now read the Vo that Po and Io give.
TEST(DcDcPlant, DiodeSensedChecksJudgeTheirOwnInputs)
{
    for (int id : {8, 11}) {
        SCOPED_TRACE(id);
        const auto plant = make(id);
        ASSERT_EQ(plant->m_Vo, 0.0);
        EXPECT_EQ(plant->CheckInputs(), kOk);
    }
    const auto boost = make(8);
    ASSERT_EQ(boost->ValidateInputs(), kOk); // Vo 400
    boost->m_Po = 1000;                      // Vo now 200 < 311
    EXPECT_EQ(boost->CheckInputs(), Check(21, 0));
}

// A NaN or infinite operating point is refused as "Calculation error." and builds no model: a
// negative radicand in discontinuous conduction (negative power) for each topology, and an output
// current of 0 in the discontinuous buck-boost current plant (Vin·IL = Po).
TEST(DcDcPlant, NonFiniteOperatingPointsAreRefused)
{
    struct Case {
        int typeId;
        const char* what;
        std::function<void(CPlant&)> change;
    };
    const Case cases[] = {
        {3, "buck, negative Po", [](CPlant& p) { p.m_Po = -2.5; }},
        {6, "buck current, negative R", [](CPlant& p) { p.m_R = -6.5; }},
        {5, "boost, negative Po", [](CPlant& p) { p.m_Po = -2000; }},
        {8, "boost diode, negative Po", [](CPlant& p) { p.m_Po = -2000, p.m_Io = -5; }},
        {9, "buck-boost, negative Po", [](CPlant& p) { p.m_Po = -100; }},
        {10, "buck-boost current, Io 0 in DCM", [](CPlant& p) { p.m_IL = 2.5, p.m_Po = 180; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
                       // W double loop, P peak current mode, b buck, B boost, 6 flag 76, 2 flag 102,
                       // 5 flag 105, x flag 106, 9 flag 109
    int topologyCode;
    std::vector<int> curves, loopCurves;
    const char* magnitude;
    bool outputCurrentStep;
    int timeRange;
    const char* valueLabel;
    const char* structure;
};

const std::vector<int> kVoltageLoop = {39, 40, 41, 42, 43, 47};
const std::vector<int> kCurrentLoop = {39, 40, 41, 44, 47};
const std::vector<int> kCurrentLoop45 = {39, 40, 41, 44, 47, 45};
const std::vector<int> kInnerLoop = {39, 40, 41};
const std::vector<int> kPcmcLoop = {39, 40, 41, 1, 42, 43, 47};

const Composition kComposition[] = {
    {3, "SVb6259", 28, {1, 2, 3}, kVoltageLoop, "Vo(V)", true, 0, "Vo for ", "Single"},
    {6, "SCLb259", 28, {1, 4}, kCurrentLoop, "IL(A)", false, 0, "IL for ", "Single"},
    {40, "Wb659", 28, {1, 19, 20}, kInnerLoop, "Vo(V)", true, 1, "Vo for ", "Double"},
    {80, "Pb659", 28, {2, 3}, kPcmcLoop, "", true, 0, "Vo for ", ""},
    {5, "SVB65x9", 29, {1, 2, 3}, kVoltageLoop, "Vo(V)", true, 0, "Vo for ", "Single"},
    {7, "SCLB5x9", 29, {1, 4, 5}, kCurrentLoop45, "IL(A)", true, 0, "IL for ", "Single"},
    {8, "SCDB5x9", 29, {1, 6}, kCurrentLoop, "ID(A)", false, 0, "ID for ", "Single"},
    {41, "WB659", 29, {1, 19, 20}, kInnerLoop, "Vo(V)", true, 1, "Vo for ", "Double"},
    {42, "WB659", 29, {1, 19, 20}, kInnerLoop, "Vo(V)", true, 1, "Vo for ", "Double"},
    {81, "PB659", 29, {2, 3}, kPcmcLoop, "", true, 0, "Vo for ", ""},
    {9, "SV659", 30, {1, 2, 3}, kVoltageLoop, "Vo(V)", true, 0, "Vo for ", "Single"},
    {10, "SCL59", 30, {1, 4, 5}, kCurrentLoop45, "IL(A)", true, 0, "IL for ", "Single"},
    {11, "SCD59", 30, {1, 6}, kCurrentLoop, "ID(A)", false, 0, "ID for ", "Single"},
    {43, "W659", 30, {1, 19, 20}, kInnerLoop, "Vo(V)", true, 1, "Vo for ", "Double"},
    {82, "P659", 30, {2, 3}, kPcmcLoop, "", true, 0, "Vo for ", ""},
};

TEST(DcDcPlant, CompositionOfEveryClass)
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
        EXPECT_EQ(plant->IsBuck(), has('b'));
        EXPECT_EQ(plant->IsBoost(), has('B'));
        EXPECT_EQ(plant->RegulatesOutputVoltage(), has('6'));
        EXPECT_EQ(plant->IsBuckVoltageOrInductorLoop(), has('2'));
        EXPECT_EQ(plant->IsSingleSwitchConverter(), has('5'));
        EXPECT_EQ(plant->IsBoostSingleLoop(), has('x'));
        EXPECT_EQ(plant->IsDutyControlledConverter(), has('9'));
        EXPECT_FALSE(plant->IsPFC());
        // Only the double-loop plants answer their outer-loop flag, clear on a new plant.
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
        EXPECT_EQ(plant->GetTypeName().IsEmpty(), false);
    }
}

// The outer-loop object of a double-loop design offers the outer loop's curves and, without an inner
// loop to close, evaluates to 0.
TEST(DcDcPlant, OuterLoopObjectOfADoubleLoopDesign)
{
    for (int id : {40, 41, 42, 43}) {
        SCOPED_TRACE(id);
        const auto plant = make(id);
        ASSERT_EQ(plant->ValidateInputs(), kOk);
        const Complex s(0.0, 6283.185307179586);
        EXPECT_NE(plant->Evaluate(s.real(), s.imag()), Complex(0.0, 0.0));
        plant->m_outerLoop = true;
        EXPECT_TRUE(plant->IsOuterLoopPlant());
        EXPECT_EQ(plant->GetLoopCurveIds(), std::vector<int>({18, 48, 49, 50, 51, 52, 53}));
        EXPECT_EQ(plant->Evaluate(s.real(), s.imag()), Complex(0.0, 0.0));
    }
}

} // namespace
