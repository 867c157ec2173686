// The phase-shifted full bridge: operating points against the worked values and an independent
// transcription (tests/data/plants/bridges_reference.py), charge and volt-second balance, the
// inductor-current harmonics against quadrature, the DC gains against finite differences of the
// operating-point solution, the checks and refusals, and the element-record round trip.
#include "tests/ArchiveBytes.h"
#include "core/AppState.h"
#include "plants/PlantFactory.h"
#include "plants/PlantPhaseShifted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Inputs {
    double Vin, RL, L, Rc, C, Llk, Po, Nt, Fsw, Coss, Vo;
};

const Inputs kDefaults = {200, 1e-12, 1.8e-5, 1e-12, 0.001, 3e-5, 3500, 0.5, 10000, 1e-9, 67};
// Own points: continuous and discontinuous conduction of a 380 V to 48 V bridge at 50 kHz. The
// operating point is lossless, so the DC gains compare with it only for a negligible RL.
const Inputs kOwnCcm = {380, 1e-12, 2.2e-5, 0.02, 470e-6, 1.5e-5, 2400, 0.25, 50000, 2e-10, 48};
const Inputs kOwnDcm = {380, 1e-12, 2.2e-5, 0.02, 470e-6, 1.5e-5, 150, 0.25, 50000, 2e-10, 48};

void Apply(CPlantPhaseShifted& p, const Inputs& in)
{
    const double values[] = {in.Vin, in.RL, in.L, in.Rc, in.C, in.Llk, in.Po, in.Nt, in.Fsw, in.Coss, in.Vo};
    const std::vector<double*> ptrs = p.GetInputPtrs();
    ASSERT_EQ(ptrs.size(), 11u);
    for (size_t i = 0; i < ptrs.size(); ++i) *ptrs[i] = values[i];
}

std::unique_ptr<CPlantPhaseShifted> Make(const Inputs& in)
{
    auto p = std::make_unique<CPlantPhaseShifted>();
    Apply(*p, in);
    return p;
}

void ExpectRel(double actual, double expected, double tol)
{
    EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected))) << "expected " << expected;
}

// The mean of a curve over one half period [t0, t0 + Th]: the waveforms are linear or constant
// between their corner times, so the midpoint of each piece gives the exact mean.
double HalfPeriodMean(CPlantPhaseShifted& p, int curve, double t0)
{
    const double Th = 0.5 / p.m_Fsw;
    const double D = p.m_D;
    std::vector<double> corners = {0, (D - p.De()) * Th, D * Th, Th};
    if (static_cast<int>(p.m_mode) == 1) corners = {0, D * Th, 2 * p.m_Io / p.m_ILmax * Th, Th};
    std::sort(corners.begin(), corners.end());
    double sum = 0;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const double a = corners[i], b = corners[i + 1];
        if (b > a) sum += (b - a) * p.GetStructureValue(curve, t0 + (a + b) / 2);
    }
    return sum / Th;
}

} // namespace

TEST(PhaseShiftedTest, OperatingPointsMatchTheWorkedValuesAndTheReference)
{
    struct Case {
        const char* name;
        Inputs in;
        int mode;
        double D, De, ILmax, ILmin, Ia, I2p, zvs, Io, R, tol;
    };
    const double nan = std::nan("");
    // Worked values to their printed digits; the own points from the reference script.
    const Case cases[] = {
        {"defaults", kDefaults, 0, 0.823835, 0.703573, 74.4216, 28.8963, 51.2784, 25.6392, 0, 52.2388, 1.282571, 2e-6},
        {"Po 300", {200, 1e-12, 1.8e-5, 1e-12, 0.001, 3e-5, 300, 0.5, 10000, 1e-9, 67}, 1, 0.304512, 0.304512, 19.7037,
         0, nan, 0, 2, 4.47761, nan, 2e-6},
        {"own CCM", kOwnCcm, 0, 0.59754947878684477, 0.50720830283157284, nan, nan, nan, nan, 0, 50.0, 0.96, 1e-9},
        {"own DCM", kOwnDcm, 1, 0.39257526863692362, 0.39257526863692362, nan, 0, nan, 0, 2, 3.125, 15.36, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Make(c.in);
        ASSERT_EQ(p->CheckInputs(), CPlant::CheckResult(0, 0));
        ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
        EXPECT_EQ(p->m_mode, c.mode);
        ExpectRel(p->m_D, c.D, c.tol);
        ExpectRel(p->De(), c.De, c.tol);
        if (!std::isnan(c.ILmax)) ExpectRel(p->m_ILmax, c.ILmax, c.tol);
        if (!std::isnan(c.ILmin)) ExpectRel(p->m_ILmin, c.ILmin, c.tol);
        if (!std::isnan(c.Ia)) ExpectRel(p->Ia(), c.Ia, c.tol);
        if (!std::isnan(c.I2p)) ExpectRel(p->I2p(), c.I2p, c.tol);
        EXPECT_EQ(p->Zvs(), c.zvs);
        ExpectRel(p->m_Io, c.Io, c.tol);
        if (!std::isnan(c.R)) ExpectRel(p->m_R, c.R, c.tol);
    }
}

TEST(PhaseShiftedTest, OperatingPointTextsAndValuesInTheirOrder)
{
    auto p = Make(kDefaults);
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    const std::vector<CString> texts = p->GetOperatingPointTexts();
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[0], CString("Continuous"));
    EXPECT_EQ(texts[7], CString("Achieved"));
    for (int i : {1, 2, 3, 4, 5, 6, 8}) EXPECT_TRUE(texts[i].IsEmpty()) << i;
    const std::vector<double> v = p->GetOperatingPointValues();
    ASSERT_EQ(v.size(), 9u);
    ExpectRel(v[1], 0.823835, 2e-6);
    ExpectRel(v[3], 52.2388, 2e-6);
    ExpectRel(v[6], 25.6392, 2e-6);
    ExpectRel(v[8], 1.282571, 2e-6);

    const struct {
        double state;
        const char* text;
    } aux[] = {{0, "Achieved"}, {1, "Not achieved"}, {2, "NA"}, {2.7, "NA"}, {3, ""}, {-1, ""}, {1e300, ""}, {std::nan(""), ""}};
    for (const auto& a : aux) EXPECT_EQ(p->GetAuxText(a.state), CString(a.text)) << a.state;

    Apply(*p, {200, 1e-12, 1.8e-5, 1e-12, 0.001, 3e-5, 300, 0.5, 10000, 1e-9, 67});
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    EXPECT_EQ(p->GetOperatingPointTexts()[0], CString("Discontinuous"));
    EXPECT_EQ(p->GetOperatingPointTexts()[7], CString("NA"));
}

// The inductor carries Io on average and holds no net volt-seconds, in both conduction modes and
// in both half periods; the inductor-current harmonics match quadrature of the same shape.
TEST(PhaseShiftedTest, BalancesAndHarmonicsMatchQuadrature)
{
    struct Case {
        const char* name;
        Inputs in;
        double a[3], b[3];
    };
    const Case cases[] = {
        {"own CCM", kOwnCcm, {-3.4783437953469078, -0.037398408930551435, 0.098114463712490095},
         {-2.3593699058047166, 0.0078294303804865363, -0.46089217163652537}},
        {"own DCM", kOwnDcm, {-2.8549851171700468, 0.10535458166204546, 0.044268255801065155},
         {2.3560704348010181, -0.42368876718227578, 0.10661048554489439}},
        {"defaults", kDefaults, {-2.0304473083930152, -0.98468230030869969, 0.127347869418318},
         {-17.596998477599878, -5.1585080746773464, -0.88683058699085916}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Make(c.in);
        ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
        const double Th = 0.5 / p->m_Fsw;
        for (double t0 : {0.0, Th}) {
            ExpectRel(HalfPeriodMean(*p, 63, t0), p->m_Io, 1e-9);
            EXPECT_NEAR(HalfPeriodMean(*p, 57, t0), 0.0, 1e-9 * p->m_Vin);
        }
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(p->InductorHarmonicCos(k), c.a[k - 1], 1e-9 * p->m_Io) << k;
            EXPECT_NEAR(p->InductorHarmonicSin(k), c.b[k - 1], 1e-9 * p->m_Io) << k;
        }
    }
}

// At 1 mHz the control-to-output gain is the slope of the operating-point solution Vo(D) with R
// held, and the audiosusceptibility is Vo/Vin (at fixed D and R the solution scales with Vin).
TEST(PhaseShiftedTest, LowFrequencyGainsMatchTheOperatingPointSolution)
{
    struct Case {
        const char* name;
        Inputs in;
        double dVodD;
    };
    const Case cases[] = {
        {"defaults", kDefaults, 57.901029736299761},
        {"Po 300", {200, 1e-12, 1.8e-5, 1e-12, 0.001, 3e-5, 300, 0.5, 10000, 1e-9, 67}, 109.18509441322773},
        {"own CCM", kOwnCcm, 78.37672906690585},
        {"own DCM", kOwnDcm, 80.938995463596005},
    };
    const double w = 2 * 3.14159265358979323846 * 1e-3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Make(c.in);
        ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
        ExpectRel(p->Evaluate(0, w).real(), c.dVodD, 1e-6);
        ExpectRel(p->EvaluateCurve(2, {0, w}).real(), c.in.Vo / c.in.Vin, 1e-6);
    }
}

TEST(PhaseShiftedTest, InputAndOperatingPointChecks)
{
    struct Case {
        const char* name;
        Inputs in;
        CPlant::CheckResult inputs, point;
    };
    const CPlant::CheckResult ok{0, 0};
    Inputs zeroFsw = kDefaults, zeroVin = kDefaults, zeroLlk = kDefaults, zeroPo = kDefaults, zeroNt = kDefaults,
           lowVin = kDefaults, farLowVin = kDefaults;
    zeroFsw.Fsw = 0;
    zeroVin.Vin = 0;
    zeroLlk.Llk = 0;
    zeroPo.Po = 0;
    zeroNt.Nt = 0;
    lowVin.Vin = 130;   // n·Vin = 65, just under Vo: the duty comes out above 1
    farLowVin.Vin = 40; // n·Vin = 20, far under Vo: no real duty at all
    const Case cases[] = {
        {"Fsw 0", zeroFsw, {9, 8}, {}},
        {"Vin 0", zeroVin, {3, 0}, {}},
        {"Llk 0", zeroLlk, {15, 5}, {}},
        {"Po 0", zeroPo, ok, {26, 0}},
        {"Nt 0", zeroNt, ok, {23, 1}},
        {"n·Vin just below Vo", lowVin, ok, {23, 1}},
        {"n·Vin far below Vo", farLowVin, ok, {26, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Make(c.in);
        EXPECT_EQ(p->CheckInputs(), c.inputs);
        if (c.inputs == ok) {
            EXPECT_EQ(p->ValidateInputs(), c.point);
        }
    }
    // A zero load resistance is refused by its own code; a duty of 1 or more wins over it.
    CPlantPhaseShifted p;
    p.m_R = 0;
    p.m_D = 0.5;
    EXPECT_EQ(p.CheckOperatingPoint(), CPlant::CheckResult(22, 8));
    p.m_D = 1;
    EXPECT_EQ(p.CheckOperatingPoint(), CPlant::CheckResult(23, 1));
}

TEST(PhaseShiftedTest, FixedAnswersCurvesAndExports)
{
    std::unique_ptr<CPlant> base(CreatePlant(301));
    auto* p = dynamic_cast<CPlantPhaseShifted*>(base.get());
    ASSERT_NE(p, nullptr);
    Apply(*p, kDefaults);
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    EXPECT_EQ(p->GetFsw(), 20000);
    EXPECT_EQ(p->GetTsExpression(), CString("1/(2*fsw)"));
    EXPECT_EQ(p->GetModulationFrequency(5), 10);
    EXPECT_EQ(p->GetModulationPeriod(5), 2.5);
    EXPECT_EQ(p->GetDeadTime(0), 3.96e-6);
    EXPECT_DOUBLE_EQ(p->GetDeadTime(10000), 0.99 / 20000);
    for (int id : {4, 5, 6, 7, 9}) EXPECT_EQ(p->EvaluateCurve(id, {0, 1000}), CPlant::Complex(0, 0)) << id;
    EXPECT_EQ(p->GetStructureValue(64, 1e-5), 0);
    // The input impedance is offered (id 8), unlike the current functions 4 to 7.
    const CPlant::Complex s(0, 2 * 3.14159265358979323846 * 500);
    EXPECT_NE(p->EvaluateCurve(8, s), CPlant::Complex(0, 0));

    // At the defaults the output filter's natural frequency is 1/(2π·√(L·C)).
    double f = 0;
    EXPECT_TRUE(p->GetNaturalFrequency(f));
    EXPECT_NEAR(f, 1 / (2 * 3.14159265358979323846 * std::sqrt(1.8e-5 * 0.001)), 1e-9);

    const std::vector<CPlant::ExportParameter> list = p->GetExportParameters(0);
    const char* names[] = {"Vin", "RL", "L", "RC", "C", "Llk", "Po", "n", "Fsw", "Coss", "Vo", "R"};
    const double values[] = {200, 1e-12, 1.8e-5, 1e-12, 0.001, 3e-5, 3500, 0.5, 10000, 1e-9, 67, 67.0 * 67 / 3500};
    ASSERT_EQ(list.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(list[i].name, CString(names[i])) << i;
        EXPECT_DOUBLE_EQ(list[i].value, values[i]) << i;
    }
    EXPECT_EQ(list[7].unit, CString(""));
    EXPECT_EQ(list[11].unit, CString("Ohm"));
}

// The waveforms at the defaults at times worked by hand from the stored corner values, and a
// time in a later period reduced onto the first.
TEST(PhaseShiftedTest, WaveformsFollowTheirCorners)
{
    auto p = Make(kDefaults);
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    const double T = 1e-4, Th = T / 2, D = p->m_D, dD = D - p->De(), n = 0.5;
    struct Case {
        int curve;
        double t, value;
    };
    const Case cases[] = {
        {63, 0, p->Ia()},
        {63, dD * Th, p->m_ILmin},
        {63, D * Th, p->m_ILmax},
        {63, Th + D * Th, p->m_ILmax},
        {79, 0, -n * p->Ia()},
        {79, D * Th, n * p->m_ILmax},
        {79, Th + D * Th, -n * p->m_ILmax},
        {77, Th + dD * Th, 0},
        {77, Th + dD * Th / 2, p->Ia() / 2},
        {78, dD * Th / 2, p->Ia() / 2},
        {78, Th + D * Th, p->m_ILmax},
        {76, D * Th / 2, 200},
        {76, Th + D * Th / 2, -200},
        {76, (D + 1) * Th / 2, 0},
        {57, dD * Th / 2, -67},
        {75, dD * Th / 2, 0},
        {63, 3 * T + D * Th, p->m_ILmax},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(p->GetStructureValue(c.curve, c.t), c.value, 1e-9 * 100) << c.curve << " at " << c.t;
    // The output voltage swings about Vo.
    double sum = 0;
    const int N = 400;
    for (int i = 0; i < N; ++i) sum += p->GetStructureValue(65, i * Th / N);
    EXPECT_NEAR(sum / N, 67, 1e-9 * 67);
}

// A plant written into an element record and read back keeps every input and result.
TEST(PhaseShiftedTest, ElementRecordKeepsInputsAndResults)
{
    auto p = Make(kOwnCcm);
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    p->m_type = 301;
    const dv::testing::Bytes bytes = dv::testing::store(*p);
    CPlantPhaseShifted q;
    dv::testing::load(q, bytes, CMetaFunci::kRecordVersion);
    const std::vector<double*> a = p->GetInputPtrs(), b = q.GetInputPtrs();
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*a[i], *b[i]) << i;
    EXPECT_EQ(p->GetOperatingPointValues(), q.GetOperatingPointValues());
    EXPECT_EQ(p->Ia(), q.Ia());
}

// The output-voltage curve filled at once equals the same curve point by point.
TEST(PhaseShiftedTest, OutputVoltageFilledAtOnceMatchesPointValues)
{
    auto p = Make(kOwnCcm);
    ASSERT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    std::vector<double> t(41), y;
    p->GetTimeBase(t);
    p->FillWaveform(65, t, y, nullptr);
    ASSERT_EQ(y.size(), t.size());
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(y[i], p->GetStructureValue(65, t[i])) << i;
    // A one-point time base is the start time, with no division by zero.
    std::vector<double> one(1, -1);
    p->GetTimeBase(one);
    EXPECT_EQ(one[0], 0.5 / 50000);
}
