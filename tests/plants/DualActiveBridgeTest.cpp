// The dual active bridges: the phase-shift solution against the textbook power equation, the
// currents and harmonics against quadrature of the waveforms (references from
// tests/data/plants/bridges_reference.py), ZVS codes and texts, the checks of the three plants,
// the transfer functions, waveforms and fixed answers, and the element-record round trip.
#include "tests/ArchiveBytes.h"
#include "core/AppState.h"
#include "plants/PlantDualActiveBridgeCurrentERL.h"
#include "plants/PlantDualActiveBridgeERL.h"
#include "plants/PlantDualActiveBridgeRL.h"
#include "plants/PlantFactory.h"
#include "plants/Trafunci.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Bridge {
    double V1, V2, n, L, Lmag, Po, Fsw;
};

// A resistive-load plant at the given point with the default filters.
std::unique_ptr<CPlantDualActiveBridgeRL> MakeRL(const Bridge& b)
{
    auto p = std::make_unique<CPlantDualActiveBridgeRL>();
    std::vector<double> values = p->GetDefaultValues();
    values[0] = b.V1;
    values[1] = b.V2;
    values[2] = b.Fsw;
    values[3] = b.n;
    values[10] = b.Po;
    values[11] = b.L;
    values[12] = b.Lmag;
    const std::vector<double*> ptrs = p->GetInputPtrs();
    for (size_t i = 0; i < ptrs.size(); ++i) *ptrs[i] = values[i];
    return p;
}

template <class T>
std::unique_ptr<T> MakeDefault()
{
    auto p = std::make_unique<T>();
    const std::vector<double> values = p->GetDefaultValues();
    const std::vector<double*> ptrs = p->GetInputPtrs();
    EXPECT_EQ(values.size(), ptrs.size());
    for (size_t i = 0; i < ptrs.size(); ++i) *ptrs[i] = values[i];
    return p;
}

void ExpectRel(double actual, double expected, double tol)
{
    EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected))) << "expected " << expected;
}

const Bridge kDefaults = {600, 120, 0.2, 6.545e-5, 0.006545, 4800, 125000};

// The mean of a bridge-2 output curve over its period Ts/2, by Simpson's rule on each of the two
// smooth stretches between the bridges' edges (0, t1 = dphi·Ts/2, Ts/2): across an edge the curve
// turns or steps, which a sum of equally spaced samples would smear.
template <class Plant>
double MeanOverRipplePeriod(Plant& p, int curve)
{
    const double half = 0.5 / p.m_Fsw, t1 = p.Dphi() * half;
    double integral = 0;
    for (const auto& [a, b] : {std::pair{0.0, t1}, std::pair{t1, half}}) {
        const int n = 200;
        const double h = (b - a) / n;
        // Just inside each end, so that a step at an edge counts on its own side.
        const auto f = [&](int i) { return p.GetStructureValue(curve, std::clamp(a + i * h, a + 1e-15, b - 1e-15)); };
        double sum = f(0) + f(n);
        for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * f(i);
        integral += sum * h / 3;
    }
    return integral / half;
}

} // namespace

// The phase shift solves the textbook power equation and the mean of v11·iL is Po; the rms, peak
// and mean currents are those of the waveforms, found by quadrature.
TEST(DualActiveBridgeTest, SolutionAndCurrentsMatchQuadrature)
{
    struct Case {
        const char* name;
        Bridge b;
        double dphi, ILrms, Iprirms, ILmax, Iprimax, ILmmax, I1avg, I2avg;
    };
    const Case cases[] = {
        {"defaults", kDefaults, 0.32158101745236486, 10.451923710142144, 10.50458669320186, 11.792122870674953,
         11.97546893637396, 0.18334606569900688, 8.0, 40.0},
        {"V1 above V2/n", {400, 36, 0.1, 2e-5, 1e-3, 1200, 100000}, 0.034525331874368628, 4.3375563778829367,
         4.0365847657732315, 8.1072798686931765, 7.26942546606704, 0.9, 3.0, 33.333333333333333},
        {"V1 below V2/n", {350, 48, 0.125, 2.5e-5, 8e-4, 2000, 100000}, 0.080959145076237113, 6.0981877086787133,
         6.4365828146761791, 9.0671401553365979, 10.267140155336598, 1.2, 5.7142857142857143, 41.666666666666667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeRL(c.b);
        ASSERT_EQ(p->CheckInputs(), CPlant::CheckResult(0, 0));
        ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
        ExpectRel(p->Dphi(), c.dphi, 1e-9);
        ExpectRel(p->ILrms(), c.ILrms, 1e-9);
        ExpectRel(p->Iprirms(), c.Iprirms, 1e-9);
        ExpectRel(p->m_ILmax, c.ILmax, 1e-9);
        ExpectRel(p->Iprimax(), c.Iprimax, 1e-9);
        ExpectRel(p->ILmmax(), c.ILmmax, 1e-9);
        ExpectRel(p->I1avg(), c.I1avg, 1e-9);
        ExpectRel(p->I2avg(), c.I2avg, 1e-9);
    }
}

TEST(DualActiveBridgeTest, DefaultsOfTheThreePlantsGiveOnePoint)
{
    auto rl = MakeDefault<CPlantDualActiveBridgeRL>();
    auto erl = MakeDefault<CPlantDualActiveBridgeERL>();
    auto cur = MakeDefault<CPlantDualActiveBridgeCurrentERL>();
    for (CPlantDualActiveBridge* p : {static_cast<CPlantDualActiveBridge*>(rl.get()),
                                      static_cast<CPlantDualActiveBridge*>(erl.get()),
                                      static_cast<CPlantDualActiveBridge*>(cur.get())}) {
        ASSERT_EQ(p->CheckInputs(), CPlant::CheckResult(0, 0));
        ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
        ExpectRel(p->Dphi(), 0.32158101745236486, 1e-9);
        EXPECT_NEAR(p->Dphi() * 180, 57.885, 5e-4);
        ExpectRel(p->m_Po, 4800, 1e-9);
        ExpectRel(p->I2avg(), 40, 1e-9);
        ExpectRel(p->V2(), 120, 1e-12);
        EXPECT_EQ(p->GetFsw(), 250000);
    }
    EXPECT_DOUBLE_EQ(rl->m_R, 3);
    EXPECT_EQ(rl->GetOperatingPointValues()[1], 3);
    EXPECT_NEAR(rl->GetOperatingPointValues()[0], 57.885, 5e-4);
    EXPECT_EQ(cur->GetOperatingPointValues()[7], cur->V2());
}

// Harmonics of the bridge-2 current against quadrature of iload, at finite and at very large
// magnetizing inductance (the latter the published values at dphi 0.1).
TEST(DualActiveBridgeTest, BridgeCurrentHarmonicsMatchQuadrature)
{
    struct Case {
        const char* name;
        Bridge b;
        double a[3], b_[3], tol;
    };
    const Case cases[] = {
        {"defaults", kDefaults, {-7.6752086455023851, 22.456961054987814, 2.8422638658541313},
         {-33.301573875566805, -8.2183372021011797, 12.849385163637654}, 1e-9},
        {"V1 above V2/n", {400, 36, 0.1, 2e-5, 1e-3, 1200, 100000}, {3.2618266613983269, 3.2132067520110938, 3.1334030453000761},
         {-25.832824800853968, -12.51821778749426, -7.9133245786286505}, 1e-9},
        {"Lmag huge, dphi 0.1", {600, 120, 0.2, 6.545e-5, 1e9, 1980.1375095492742552, 125000},
         {-3.3128703742196291, -2.3413778720797989, -0.998365441218478},
         {-1.4762064494517832, -2.6134563583696751, -3.1653694021249917}, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeRL(c.b);
        ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(p->HarmonicCos(i), c.a[i - 1], c.tol * p->I2avg()) << i;
            EXPECT_NEAR(p->HarmonicSin(i), c.b_[i - 1], c.tol * p->I2avg()) << i;
            EXPECT_NEAR(p->HarmonicPhase(i), std::atan2(c.a[i - 1], c.b_[i - 1]), 1e-9) << i;
        }
    }
    // The published values to their digits.
    auto p = MakeRL(cases[2].b);
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    EXPECT_NEAR(p->Dphi(), 0.1, 1e-12);
    EXPECT_NEAR(p->HarmonicCos(1), -3.3129, 1e-4);
    EXPECT_NEAR(p->HarmonicSin(1), -1.4762, 1e-4);
    EXPECT_NEAR(p->HarmonicCos(2), -2.3414, 1e-4);
    EXPECT_NEAR(p->HarmonicSin(2), -2.6135, 1e-4);
}

TEST(DualActiveBridgeTest, OperatingPointChecks)
{
    const double Pmax = 5500.3819709702063;
    struct Case {
        const char* name;
        double Po;
        int code;
    };
    const Case cases[] = {
        {"just above the largest power", Pmax * (1 + 1e-9), 25},
        {"at the largest power", Pmax, 24},
        {"negative power", -100, 24},
        {"far beyond", 2 * Pmax, 25},
        {"defaults", 4800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge b = kDefaults;
        b.Po = c.Po;
        auto p = MakeRL(b);
        ASSERT_EQ(p->CheckInputs(), CPlant::CheckResult(0, 0));
        EXPECT_EQ(p->ValidateInputs(), CPlant::CheckResult(c.code, 0));
    }
    // At the largest power the square root is 0 and the shift is 90 degrees.
    Bridge b = kDefaults;
    b.Po = Pmax;
    auto p = MakeRL(b);
    p->ComputeOperatingPoint();
    EXPECT_NEAR(p->Dphi(), 0.5, 1e-6);
}

TEST(DualActiveBridgeTest, InputChecksOfEachPlant)
{
    struct Case {
        int plant;
        int input;
        double value;
        CPlant::CheckResult expected;
    };
    const Case cases[] = {
        {302, 2, 0, {9, 2}},   {302, 0, 0, {3, 0}},   {302, 1, 0, {12, 1}},  {302, 3, 0, {14, 3}},
        {302, 4, 0, {6, 4}},   {302, 7, 0, {6, 7}},   {302, 10, 0, {8, 10}}, {302, 11, 0, {4, 11}},
        {302, 12, 0, {16, 12}}, {303, 2, 0, {9, 2}},  {303, 10, 0, {4, 10}}, {303, 11, 0, {16, 11}},
        {303, 12, 0, {7, 12}}, {303, 13, 121, {18, 13}}, {303, 13, 120, {0, 0}}, {304, 2, 0, {9, 2}},
        {304, 1, 0, {17, 1}},  {304, 10, 0, {4, 10}}, {304, 11, 0, {16, 11}}, {304, 12, 0, {7, 12}},
        {304, 13, 500, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plant << " input " << c.input);
        std::unique_ptr<CPlant> p(CreatePlant(c.plant));
        ASSERT_NE(p, nullptr);
        const std::vector<double> values = p->GetDefaultValues();
        const std::vector<double*> ptrs = p->GetInputPtrs();
        for (size_t i = 0; i < ptrs.size(); ++i) *ptrs[i] = values[i];
        *ptrs[c.input] = c.value;
        EXPECT_EQ(p->CheckInputs(), c.expected);
    }
    // V2 = E: the source-load plant carries no power.
    auto erl = MakeDefault<CPlantDualActiveBridgeERL>();
    *erl->GetInputPtrs()[13] = 120;
    erl->ComputeOperatingPoint();
    EXPECT_EQ(erl->m_Po, 0);
}

TEST(DualActiveBridgeTest, ZvsCodesAndTexts)
{
    CPlantDualActiveBridgeRL p;
    const struct {
        double code;
        const char* text;
    } texts[] = {{0, "None"}, {1, "Q1,Q2"}, {2, "Q3,Q4"}, {3, "Q1,Q2,Q3,Q4"}, {12, "Q5,Q6,Q7,Q8"}, {4, "Q5,Q6"},
                 {8, "Q7,Q8"}, {3.9, "Q1,Q2,Q3,Q4"}, {1e300, "None"}, {std::nan(""), "None"}};
    for (const auto& t : texts) EXPECT_EQ(p.GetAuxText(t.code), CString(t.text)) << t.code;

    // Bridge 2 only ever shows none or both pairs, across light and heavy load.
    for (double Po : {50.0, 500.0, 2000.0, 4800.0, 5400.0}) {
        Bridge b = kDefaults;
        b.Po = Po;
        auto q = MakeRL(b);
        ASSERT_EQ(q->ValidateInputs(), CPlant::CheckResult(0, 0));
        EXPECT_TRUE(q->Zvs2() == 0 || q->Zvs2() == 12) << Po;
        const std::vector<CString> t = q->GetOperatingPointTexts();
        ASSERT_EQ(t.size(), 11u);
        EXPECT_EQ(t[10], CString(q->Zvs2() == 0 ? "None" : "Q5,Q6,Q7,Q8"));
        for (int i = 0; i < 9; ++i) EXPECT_TRUE(t[i].IsEmpty()) << i;
    }
}

// G(s) = (∂I2avg/∂dphi)·Z2(s) with the derivative taken numerically by the reference script, and
// Z2 formed here from its circuit: Rb ∥ (Rc2 + 1/(s·C2)).
TEST(DualActiveBridgeTest, TransferFunctionsFromTheOperatingPoint)
{
    struct Case {
        const char* name;
        Bridge b;
        double dI2;
    };
    const Case cases[] = {
        {"defaults", kDefaults, 65.424836992257348},
        {"V1 above V2/n", {400, 36, 0.1, 2e-5, 1e-3, 1200, 100000}, 930.94933625126274},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeRL(c.b);
        ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
        const double Rb = c.b.V2 * c.b.V2 / c.b.Po, Rc2 = 0.001, C2 = 0.00047;
        for (double f : {10.0, 1e3, 1e5}) {
            const CPlant::Complex s(0, 2 * kPi * f);
            const CPlant::Complex branch = Rc2 + 1.0 / (s * C2);
            const CPlant::Complex Z2 = Rb * branch / (Rb + branch);
            const CPlant::Complex G = p->Evaluate(s.real(), s.imag());
            EXPECT_NEAR(std::abs(G - c.dI2 * Z2), 0, 1e-6 * std::abs(c.dI2 * Z2)) << f;
            EXPECT_NEAR(std::abs(p->EvaluateCurve(3, s) - Z2), 0, 1e-12 * std::abs(Z2)) << f;
        }
    }
    // The current plant's G is the voltage plant's divided by Rs; its open-loop input impedance
    // includes the bridge-1 filter, the voltage plant's is −1/(gv²·Z2) alone.
    auto cur = MakeDefault<CPlantDualActiveBridgeCurrentERL>();
    auto erl = MakeDefault<CPlantDualActiveBridgeERL>();
    ASSERT_EQ(cur->ValidateInputs(), CPlant::CheckResult(0, 0));
    ASSERT_EQ(erl->ValidateInputs(), CPlant::CheckResult(0, 0));
    const CPlant::Complex s(0, 2 * kPi * 2000);
    const CPlant::Complex ratio = cur->Evaluate(0, s.imag()) * 0.005 / erl->Evaluate(0, s.imag());
    EXPECT_NEAR(std::abs(ratio - 1.0), 0, 1e-12);
    const double gv = 0.32158101745236486 * (1 - 0.32158101745236486) / (2 * 0.2 * 125000 * 6.545e-5);
    const CPlant::Complex Zb = 1.0 / (gv * gv * erl->EvaluateCurve(3, s));
    const CPlant::Complex Zf1 = 0.001 + 1.0 / (s * 0.0001);
    EXPECT_NEAR(std::abs(erl->EvaluateCurve(8, s) + Zb), 0, 1e-9 * std::abs(Zb));
    EXPECT_NEAR(std::abs(cur->EvaluateCurve(8, s) - Zf1 * Zb / (Zf1 + Zb)), 0, 1e-9 * std::abs(Zb));
    for (int id : {2, 3, 4, 5, 6}) EXPECT_EQ(cur->EvaluateCurve(id, s), CPlant::Complex(0, 0)) << id;
}

// Waveforms on the two-period time base, worked at the defaults: values at the corner times, the
// second period mapped back by one subtraction, and the bridge-2 voltage about V2.
TEST(DualActiveBridgeTest, WaveformsAndTimeBase)
{
    auto p = MakeDefault<CPlantDualActiveBridgeRL>();
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    const double Ts = 8e-6, d = p->Dphi(), V1 = 600, V2 = 120, n = 0.2, L = 6.545e-5;
    const double t1 = d * Ts / 2;
    const double i0 = -(n * V1 - V2 + 2 * V2 * d) * Ts / (4 * L * n);
    const double i1 = V1 * Ts * (2 * d - 1) / (4 * L) + V2 * Ts / (4 * L * n);
    struct Case {
        int curve;
        double t, value;
    };
    const Case cases[] = {
        {58, Ts / 4, 600},      {58, Ts / 2, 0},         {58, 3 * Ts / 4, -600},   {59, t1 / 2, -120},
        {59, Ts / 4, 120},      {64, 0, i0},             {64, t1, i1},             {64, Ts / 2, -i0},
        {64, Ts + t1, i1},      {80, Ts / 4, 600 - 600}, {82, t1 / 2, -600},       {86, Ts / 4, 0},
        {86, 3 * Ts / 4, 600},  {87, 3 * Ts / 4, 0},     {88, t1 / 2, 120},        {89, t1 / 2, 0},
        {87, Ts / 4, i1 + (V1 - V2 / n) * (Ts / 4 - t1) / L},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(p->GetStructureValue(c.curve, c.t), c.value, 1e-9 * 600) << c.curve << " at " << c.t;
    // Series current less magnetizing current is the primary current; the secondary is it over n.
    for (double t : {0.3 * Ts, 0.7 * Ts, 1.2 * Ts}) {
        EXPECT_DOUBLE_EQ(p->GetStructureValue(81, t), p->GetStructureValue(64, t) - p->GetStructureValue(83, t));
        EXPECT_DOUBLE_EQ(p->GetStructureValue(84, t), p->GetStructureValue(81, t) / n);
    }

    std::vector<double> times(5);
    p->GetTimeBase(times);
    const double expected[] = {0, Ts / 2, Ts, 1.5 * Ts, 2 * Ts};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(times[k], expected[k], 1e-20) << k;
    std::vector<double> one(1, -1);
    p->GetTimeBase(one);
    EXPECT_EQ(one[0], 0);

    // The bridge-2 voltage averages V2 over its ripple period.
    EXPECT_NEAR(MeanOverRipplePeriod(*p, 66), 120, 1e-9 * 120);
}

TEST(DualActiveBridgeTest, FixedAnswersExportsAndTransferSet)
{
    auto p = MakeDefault<CPlantDualActiveBridgeERL>();
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    EXPECT_EQ(p->GetTopologyCode(), 35);
    EXPECT_EQ(p->GetDeadTime(0), 2e-5);
    EXPECT_EQ(p->GetDeadTime(4), 0.25);
    EXPECT_EQ(p->GetParamA(), 120);
    EXPECT_EQ(p->GetParamB(), 600);
    EXPECT_EQ(p->GetParamC(), p->Dphi());
    double f = 0;
    EXPECT_TRUE(p->GetNaturalFrequency(f));
    // Rc2 + 1 over 2π·C2·Rb, kept for the step-response time span.
    EXPECT_DOUBLE_EQ(f, (0.001 + 1) / (2 * kPi * 0.00047 * 0.005));

    const std::vector<CPlant::ExportParameter> list = p->GetExportParameters(0);
    const char* names[] = {"V1", "Fsw", "n", "C1_filter", "Rc1", "Coss1", "C2_filter", "Rc2", "Coss2", "L", "Lm", "R", "E"};
    const double values[] = {600, 125000, 0.2, 0.0001, 0.001, 3.66e-10, 0.00047, 0.001, 3.93e-10, 6.545e-5, 0.006545, 0.005, 119.8};
    ASSERT_EQ(list.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(list[i].name, CString(names[i])) << i;
        EXPECT_EQ(list[i].value, values[i]) << i;
    }
    EXPECT_EQ(MakeDefault<CPlantDualActiveBridgeRL>()->GetExportParameters(0).size(), 12u);

    // The loop set: the voltage compensator and sensor take the linked elements' coefficients, the
    // current-loop members become 0 over 1.
    CMetaFunci compensator, sensor;
    compensator.m_poly[2][4] = 7;
    compensator.m_poly[3][4] = 2;
    sensor.m_poly[2][4] = 0.5;
    sensor.m_poly[3][4] = 1;
    CTrafunci set;
    set.m_compensator = &compensator;
    set.m_sensor = &sensor;
    for (int k : {CTrafunci::kCurrentCompensator, CTrafunci::kCurrentSensor}) set.m_fun[k].SetCoefs(3, 3, 3, 3, 3, 3, 3, 3);
    EXPECT_EQ(p->GetSubKind(set), 1);
    EXPECT_EQ(set.m_fun[CTrafunci::kVoltageCompensator].getValue(0, 0), CPlant::Complex(3.5, 0));
    EXPECT_EQ(set.m_fun[CTrafunci::kVoltageSensor].getValue(0, 0), CPlant::Complex(0.5, 0));
    for (int k : {CTrafunci::kCurrentCompensator, CTrafunci::kCurrentSensor})
        EXPECT_EQ(set.m_fun[k].getValue(0, 10), CPlant::Complex(0, 0)) << k;
}

// A plant written into an element record and read back keeps every input and result.
TEST(DualActiveBridgeTest, ElementRecordKeepsInputsAndResults)
{
    auto p = MakeDefault<CPlantDualActiveBridgeCurrentERL>();
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    p->m_type = 304;
    const dv::testing::Bytes bytes = dv::testing::store(*p);
    CPlantDualActiveBridgeCurrentERL q;
    dv::testing::load(q, bytes, CMetaFunci::kRecordVersion);
    const std::vector<double*> a = p->GetInputPtrs(), b = q.GetInputPtrs();
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*a[i], *b[i]) << i;
    EXPECT_EQ(p->GetOperatingPointValues(), q.GetOperatingPointValues());
    EXPECT_EQ(p->I2avg(), q.I2avg());
    EXPECT_EQ(p->Dphi(), q.Dphi());
}

// The Fourier-sum curves filled at once equal the same curves point by point; the current plant's
// output current averages I2avg and it offers no bridge-2 voltage curve.
TEST(DualActiveBridgeTest, FourierCurvesFilledAtOnceMatchPointValues)
{
    auto v = MakeDefault<CPlantDualActiveBridgeRL>();
    auto c = MakeDefault<CPlantDualActiveBridgeCurrentERL>();
    ASSERT_EQ(v->ValidateInputs(), CPlant::CheckResult(0, 0));
    ASSERT_EQ(c->ValidateInputs(), CPlant::CheckResult(0, 0));
    std::vector<double> t(37), y;
    v->GetTimeBase(t);
    v->FillWaveform(66, t, y, nullptr);
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(y[i], v->GetStructureValue(66, t[i])) << i;
    c->FillWaveform(67, t, y, nullptr);
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(y[i], c->GetStructureValue(67, t[i])) << i;
    EXPECT_EQ(c->GetStructureValue(66, 1e-6), 0);
    EXPECT_NEAR(MeanOverRipplePeriod(*c, 67), 40, 1e-9 * 40);
}

// The bridge-2 voltage as drawn (300 samples of its time base, as the waveform pane asks) has the
// ripple of the circuit: the converter simulated here from its square-wave bridge voltages (the
// currents of L and Lmag, their half-wave symmetry fixing their offsets), the bridge-2 current fed
// to R beside C2 with its Rc2, whose periodic steady state is the fixed point of one period's map.
// The peaks lie at the bridges' edges; a curve through samples that miss them, or a sum of
// harmonics that rounds them, drew 0.219 V of the 0.2296 V.
TEST(DualActiveBridgeTest, TheDrawnOutputRippleIsTheCircuits)
{
    auto p = MakeDefault<CPlantDualActiveBridgeRL>();
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    const double V1 = 600, V2 = 120, n = 0.2, L = 6.545e-5, Lm = 0.006545, Ts = 8e-6, half = Ts / 2;
    const double R = p->m_R, C = p->C2(), Rc = p->Rc2(), d = p->Dphi();
    // Bridge 1 is +V1 for the first half period; bridge 2 (referred to the primary, V2/n) lags it
    // by d·Ts/2. Over a half period the currents' slopes change only at that lag.
    const double lag = d * half;
    const auto v22 = [&](double u) { return (u >= lag && u < lag + half) ? V2 / n : -V2 / n; };
    // iL' = (v11 − v22)/L and iLm' = v22/Lm are piecewise constant: their values at the lag and at
    // half a period, from a start of 0; half-wave symmetry (i(Ts/2) = −i(0)) sets the start.
    const double dL1 = (V1 - v22(0)) / L * lag, dL2 = (V1 - v22(lag)) / L * (half - lag);
    const double dM1 = v22(0) / Lm * lag, dM2 = v22(lag) / Lm * (half - lag);
    const double iL0 = -(dL1 + dL2) / 2, iM0 = -(dM1 + dM2) / 2;
    // The bridge-2 current: the secondary current (iL − iLm)/n, turned by bridge 2's polarity.
    const auto load = [&](double u) {
        const double iL = u < lag ? iL0 + (V1 - v22(0)) / L * u : iL0 + dL1 + (V1 - v22(lag)) / L * (u - lag);
        const double iM = u < lag ? iM0 + v22(0) / Lm * u : iM0 + dM1 + v22(lag) / Lm * (u - lag);
        return (v22(u) > 0 ? 1 : -1) * (iL - iM) / n;
    };
    // C2's voltage: vc' = (R·i − vc)/(C·(R + Rc)); the output R·(vc + Rc·i)/(R + Rc). Runge-Kutta
    // over each smooth stretch of the half period (its ripple period).
    const auto run = [&](double vc, std::vector<double>* output) {
        const auto f = [&](double u, double v) { return (R * load(u) - v) / (C * (R + Rc)); };
        for (const auto& [a, b] : {std::pair{0.0, lag}, std::pair{lag, half}}) {
            const int steps = 4000;
            const double h = (b - a) / steps;
            for (int k = 0; k < steps; ++k) {
                const double u = a + k * h;
                if (output) output->push_back(R * (vc + Rc * load(u + h * 1e-9)) / (R + Rc));
                const double k1 = f(u, vc), k2 = f(u + h / 2, vc + h / 2 * k1), k3 = f(u + h / 2, vc + h / 2 * k2),
                             k4 = f(u + h * (1 - 1e-9), vc + h * k3);
                vc += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
            }
            if (output) output->push_back(R * (vc + Rc * load(b - h * 1e-9)) / (R + Rc));
        }
        return vc;
    };
    const double B = run(0, nullptr), A = run(1, nullptr) - B;
    std::vector<double> exact;
    run(B / (1 - A), &exact);
    const auto [exactLow, exactHigh] = std::minmax_element(exact.begin(), exact.end());
    const double exactRipple = *exactHigh - *exactLow;
    EXPECT_NEAR(exactRipple, 0.2296, 0.0005) << "the circuit's own ripple";

    std::vector<double> t(300), y;
    p->GetTimeBase(t);
    p->FillWaveform(66, t, y, nullptr);
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    EXPECT_NEAR(*high - *low, exactRipple, 0.002 * exactRipple) << "drawn " << *high - *low;
    // The simulated current carries its mean: the output's level is the circuit's too.
    EXPECT_NEAR((*high + *low) / 2, (*exactHigh + *exactLow) / 2, 0.002) << "the ripple's middle";
}

