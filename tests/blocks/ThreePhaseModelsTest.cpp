// The current-loop, voltage-loop and closed-loop models of the three-phase converter on the three
// design cases of ThreePhaseFixture.h.
#include "ThreePhaseFixture.h"

#include "blocks/ConverterEntity.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/Entity.h"
#include "blocks/PlantNovel.h"
#include "threephase/EntityFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace three_phase_test;

namespace {

using Matrix = CMatrixT<Complex>;

CConverterEntityWithoutRi& CurrentLoop(CConverter& c) { return *dynamic_cast<CConverterEntityWithoutRi*>(c.GetEntity(9)); }
CConverterEntityWithoutRv& VoltageLoop(CConverter& c) { return *dynamic_cast<CConverterEntityWithoutRv*>(c.GetEntity(11)); }
CConverterEntity& ClosedLoop(CConverter& c) { return *dynamic_cast<CConverterEntity*>(c.GetEntity(13)); }

// Evaluates a curve of the model of its id as the converter's Bode refresh does: the closed-loop
// model prepares (operating point, then the matrices at s, which run the lower models' too).
Complex Curve(CConverter& c, int id, Complex s)
{
    CEntity& owner = *c.GetEntity(id <= 10 ? 9 : id <= 12 ? 11 : 13);
    return owner.EvaluateCurve(id, s);
}

double Db(Complex h) { return 20.0 * std::log10(std::abs(h)); }
double Degrees(Complex h) { return std::atan2(h.imag(), h.real()) * 180.0 / std::numbers::pi; }

// The current-loop model at the point where the grid gives Po and the filter's losses come out of
// the load's power, with the modulator's path a delay of one and a half sampling periods: case B's
// reference values (a digital design with a constant-power load) are those of that point and that
// path. TheConstantPowerLoadBalancesWithTheLosses checks the point the program takes, and
// tests/threephase the sampled path it takes.
class LosslessCurrentLoop : public CConverterEntityWithoutRi {
public:
    using CConverterEntityWithoutRi::CConverterEntityWithoutRi;

protected:
    double GridPower() override { return GetInputs().Po; }
    Complex ModulatorPath(Complex s) override { return std::exp(-s * 1.5 * GetInputs().loop.updatePeriod); }
};

std::unique_ptr<CConverter> MakeReferenceCase(Case which)
{
    if (which != Case::B) return MakeCase(which);
    auto c = std::make_unique<CConverter>([](int type, CConverter* owner) -> std::unique_ptr<CEntity> {
        if (type == 9) return std::make_unique<LosslessCurrentLoop>(owner, type);
        return CreateEntity(type, owner);
    });
    SetCase(*c, which);
    return c;
}

bool SameMatrix(const Matrix& a, const Matrix& b)
{
    if (a.GetRows() != b.GetRows() || a.GetColumns() != b.GetColumns()) return false;
    for (unsigned i = 0; i < a.GetRows(); ++i)
        for (unsigned j = 0; j < a.GetColumns(); ++j)
            if (a(i, j) != b(i, j)) return false;
    return true;
}

TEST(ThreePhaseModels, OperatingPointsOfTheThreeCases)
{
    {
        auto c = MakeCase(Case::A);
        auto& e = CurrentLoop(*c);
        e.BeginEvaluation();
        const auto& o = e.GetOperatingPoint();
        EXPECT_NEAR(o.Id.real(), 61.237243569579455, 1e-10);
        EXPECT_EQ(o.Iq, Complex());
        EXPECT_NEAR(o.Dd.real(), 8.149656498384864, 1e-10);
        EXPECT_NEAR(o.Dq.real(), -0.22604940756602857, 1e-12);
        EXPECT_NEAR(o.Ud.real(), -325.99078092241564, 1e-9);
        EXPECT_NEAR(o.Uq.real(), 2.260493511485606e-06, 1e-12);
    }
    {
        auto c = MakeReferenceCase(Case::B);
        auto& e = CurrentLoop(*c);
        e.BeginEvaluation();
        EXPECT_NEAR(e.GetOperatingPoint().I1d.real(), 1.0241159286719494, 1e-10);
        EXPECT_NEAR(e.GetOperatingPoint().I1q.real(), 61.23653875319378, 1e-10);
        EXPECT_EQ(e.GetOperatingPoint().Ed, Complex()) << "the PLL puts the grid voltage on q";
    }
    {
        // The damping branch's current taken from the voltage of the other axis, as the Cf branch's.
        auto c = MakeCase(Case::C);
        auto& e = CurrentLoop(*c);
        e.BeginEvaluation();
        EXPECT_NEAR(e.GetOperatingPoint().I1d.real(), 61.236161568269445, 1e-10);
        EXPECT_NEAR(e.GetOperatingPoint().I1q.real(), -1.0959080279069122, 1e-10);
    }
}

struct CurveRow {
    Case which;
    double hz;
    double db[9];
    double deg[9];
};

TEST(ThreePhaseModels, CurvesOfTheThreeCasesAgainstTheirReferenceValues)
{
    const CurveRow rows[] = {
        {Case::A, 100,
         {10.582609, 10.582603, 5.990676, 5.990671, -10.904592, -88.748151, 10.982475, 25.915324, 8.051260},
         {-87.92661, -87.98390, -74.89447, -74.95176, 43.77301, -71.11767, -155.53321, -82.76035, 32.95169}},
        {Case::A, 1000,
         {-9.404672, -9.405108, -10.893736, -10.894170, -17.180443, -79.262352, 6.809599, 8.500620, -7.977229},
         {-89.78967, -90.36261, -168.01663, -168.58957, -114.51431, -33.80975, 17.49938, 20.66077, -80.43332}},
        {Case::B, 500,
         {10.091700, 10.047643, -7.095531, -7.106375, -56.189775, -17.056962, 12.693022, 10.930427, -3.139536},
         {-88.13190, -93.84137, -85.28049, -88.14290, -14.05583, -38.58222, -72.19246, -84.48154, -71.12114}},
        {Case::C, 500,
         {10.134148, 10.134040, -61.502939, -61.503047, -12.411979, -48.039046, 8.115730, 8.113817, -3.387370},
         {-86.33739, -86.62387, -94.11112, -94.39760, -89.19357, -89.41181, -0.66553, -0.63170, -83.94794}},
    };
    for (const CurveRow& row : rows) {
        auto c = MakeReferenceCase(row.which);
        const Complex s = At(row.hz);
        CEntity& closed = ClosedLoop(*c);
        closed.BeginEvaluation();
        closed.SetEvaluationPoint(s);
        for (int id = 9; id <= 17; ++id) {
            const Complex h = Curve(*c, id, s);
            const std::string where = "case " + std::to_string(static_cast<int>(row.which)) + " at " +
                                      std::to_string(row.hz) + " Hz, curve " + std::to_string(id);
            EXPECT_NEAR(Db(h), row.db[id - 9], 1e-6) << where;
            EXPECT_NEAR(Degrees(h), row.deg[id - 9], 1e-5) << where;
        }
    }
}

TEST(ThreePhaseModels, TextsOfTheCurrentLoopModel)
{
    auto a = MakeCase(Case::A);
    EXPECT_EQ(CurrentLoop(*a).GetCCodeBlock().str(), "\r\n// Other\r\nCv_limit = 91.856\r\nVos_ref = 800\r\n"
                                                      "Iqs_ref = -30.619 m\r\n\r\n// Calculations\r\nW = 314.159\r\n\r\n");
    EXPECT_EQ(CurrentLoop(*a).GetPythonBlock("").str(), "Vos_ref = 8.000000e+02\r\nIs_ref = -3.061861e-02\r\n\r\n");

    auto b = MakeReferenceCase(Case::B);
    const std::string bText = CurrentLoop(*b).GetCCodeBlock().str();
    EXPECT_NE(bText.find("\r\nCv_limit = 91.847\r\n"), std::string::npos) << bText;
    EXPECT_NE(bText.find("\r\nI2_ds_ref = 612.311 m\r\n"), std::string::npos) << bText;

    // Alpha-beta control: the limit from the power and no reference current.
    auto c = MakeCase(Case::C);
    EXPECT_EQ(CurrentLoop(*c).GetCCodeBlock().str(),
              "\r\n// Other\r\nCv_limit = 39 k\r\nVos_ref = 800\r\n\r\n// Calculations\r\nW = 314.159\r\n\r\n");
    EXPECT_EQ(VoltageLoop(*a).GetCCodeBlock(), CString());
    EXPECT_EQ(ClosedLoop(*a).GetPythonBlock(""), CString());
}

// Every matrix of the three models, in order M0..M29, N0..N18, X0..X23.
std::vector<Matrix> AllMatrices(CConverter& c)
{
    std::vector<Matrix> all;
    for (int i = 0; i < CConverterEntityWithoutRi::kMatrixCount; ++i) all.push_back(CurrentLoop(c).GetM(i));
    for (int i = 0; i < CConverterEntityWithoutRv::kMatrixCount; ++i) all.push_back(VoltageLoop(c).GetN(i));
    for (int i = 0; i < CConverterEntity::kMatrixCount; ++i) all.push_back(ClosedLoop(c).GetX(i));
    return all;
}

void Prepare(CConverter& c, Complex s)
{
    ClosedLoop(c).BeginEvaluation();
    ClosedLoop(c).SetEvaluationPoint(s);
}

TEST(ThreePhaseModels, TheLFilterLeavesTheLCLMatricesAsTheyWere)
{
    auto c = MakeCase(Case::B);
    Prepare(*c, At(500.0));
    const std::vector<Matrix> lcl = AllMatrices(*c);
    three_phase_test::Diagram(*c).SetMainFilter(CUnifilar::kFilterL);
    Prepare(*c, At(700.0));
    const std::vector<Matrix> l = AllMatrices(*c);
    const auto index = [](char kind, int n) { return kind == 'M' ? n : kind == 'N' ? 30 + n : 49 + n; };
    const auto kept = [](char kind, int n) {
        switch (kind) {
        case 'M': return (n >= 9 && n <= 14) || n >= 20;
        case 'N': return n >= 8;
        default: return n >= 10;
        }
    };
    for (const auto& [kind, count] : {std::pair{'M', 30}, std::pair{'N', 19}, std::pair{'X', 24}}) {
        for (int n = 0; n < count; ++n) {
            const size_t i = static_cast<size_t>(index(kind, n));
            if (kept(kind, n)) {
                EXPECT_TRUE(SameMatrix(l[i], lcl[i])) << kind << n << " keeps its LCL value";
            }
        }
    }
    // The L filter's own matrices did change.
    EXPECT_FALSE(SameMatrix(l[18], lcl[18]));
    EXPECT_FALSE(SameMatrix(l[49 + 7], lcl[49 + 7]));
}

TEST(ThreePhaseModels, WithoutCurrentCompensatorTheLoopTermsVanish)
{
    for (const Case which : {Case::A, Case::B}) {
        auto c = MakeCase(which);
        // A compensator of zero gain: Kp 0 (analog), Kz 0 (digital).
        if (which == Case::A)
            three_phase_test::SetPi(three_phase_test::CurrentCompensator(*c), 0.0, 2e-4);
        else
            three_phase_test::SetDigitalPi(three_phase_test::CurrentCompensator(*c), 0.0, 0.875);
        ASSERT_EQ(c->GetCurrentCompensatorResponse(At(300.0)), Complex());
        Prepare(*c, At(300.0));
        auto& v = VoltageLoop(*c);
        const auto isZero = [](const Matrix& m) { return SameMatrix(m, Matrix(m.GetRows(), m.GetColumns(), Complex())); };
        if (which == Case::A) {
            EXPECT_TRUE(isZero(v.GetN(3)));
            EXPECT_TRUE(isZero(v.GetN(5)));
            EXPECT_EQ(v.GetN(3).GetColumns(), 2u) << "2x2 with dq control";
        } else {
            EXPECT_TRUE(isZero(v.GetN(11)));
            EXPECT_TRUE(isZero(v.GetN(18)));
            Matrix identity(2, 2, Complex());
            identity(0, 0) = identity(1, 1) = 1.0;
            EXPECT_TRUE(SameMatrix(v.GetN(17), identity));
        }
    }
}

TEST(ThreePhaseModels, CurvesOfferedAndEvaluationReadsOnly)
{
    auto c = MakeCase(Case::C);
    auto& closed = ClosedLoop(*c);
    EXPECT_EQ(closed.GetCurveIds(), (std::vector<int>{13, 14, 15, 16, 17}));
    EXPECT_EQ(CurrentLoop(*c).GetCurveIds(), (std::vector<int>{9, 10}));
    EXPECT_EQ(VoltageLoop(*c).GetCurveIds(), (std::vector<int>{11, 12}));
    EXPECT_FALSE(closed.HasCurves(13)) << "alpha-beta control";
    EXPECT_FALSE(closed.HasCurves(14));
    for (int id : {15, 16, 17}) EXPECT_TRUE(closed.HasCurves(id));
    for (CEntity* e : {c->GetEntity(9), c->GetEntity(11), c->GetEntity(13)}) EXPECT_TRUE(e->IsCompensatorLike());

    Prepare(*c, At(500.0));
    const std::vector<Matrix> before = AllMatrices(*c);
    const Complex zo = c->GetZo();
    // Evaluating at another s reads the matrices of the last preparation and changes none.
    for (int id = 9; id <= 17; ++id) Curve(*c, id, At(2000.0));
    EXPECT_EQ(closed.EvaluateCurve(12, At(500.0)), Complex());
    EXPECT_EQ(closed.EvaluateCurve(18, At(500.0)), Complex());
    for (CEntity* e : {c->GetEntity(9), c->GetEntity(11), c->GetEntity(13)}) e->Recalculate();
    const std::vector<Matrix> after = AllMatrices(*c);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(SameMatrix(before[i], after[i])) << "matrix " << i;
    EXPECT_EQ(c->GetZo(), zo);

    three_phase_test::Diagram(*c).SetControl(CUnifilar::kControlDq);
    EXPECT_TRUE(closed.HasCurves(13));
    EXPECT_TRUE(closed.HasCurves(14));
}

TEST(ThreePhaseModels, PlantElementAndReferenceFollowThePllAlignment)
{
    // dq control with the PLL aligned on q: the grid voltage, the current and the plant sit on q.
    auto c = MakeCase(Case::A);
    three_phase_test::AlignQ(*c);
    auto& m = CurrentLoop(*c);
    m.BeginEvaluation();
    EXPECT_EQ(m.GetOperatingPoint().Id, Complex());
    EXPECT_NEAR(m.GetOperatingPoint().Iq.real(), 61.237243569579455, 1e-10);
    m.SetEvaluationPoint(At(100.0));
    const Matrix p = c->GetM(18).Inverse() * c->GetM(19);
    EXPECT_EQ(m.GetCurrentPlant(At(100.0)), p(1, 1));

    // Without synchronisation the grid voltage stays on d, but the plant element, the reference
    // line and the voltage reference vector still follow the alignment.
    three_phase_test::Diagram(*c).SetSynch(CUnifilar::kSynchNone);
    m.BeginEvaluation();
    EXPECT_NEAR(m.GetOperatingPoint().Id.real(), 61.237243569579455, 1e-10);
    EXPECT_NE(m.GetCCodeBlock().str().find("Ids_ref = "), std::string::npos);
    m.SetEvaluationPoint(At(100.0));
    const Matrix pNone = c->GetM(18).Inverse() * c->GetM(19);
    EXPECT_EQ(m.GetCurrentPlant(At(100.0)), pNone(1, 1));
    const Matrix k = ClosedLoop(*c).GetKvDq(At(100.0));
    EXPECT_NE(k(0, 0), Complex()) << "no synchronisation: the d reference";
    EXPECT_EQ(k(1, 0), Complex());
}

TEST(ThreePhaseModels, UncompensatedLoopsPrepareThemselves)
{
    auto c = MakeCase(Case::B);
    const Complex s = At(800.0);
    const Complex current = c->EvalUncompensatedCurrentLoop(s);
    const Complex voltage = c->EvalUncompensatedVoltageLoop(s);
    Prepare(*c, s);
    EXPECT_EQ(current, Curve(*c, 10, s));
    EXPECT_EQ(voltage, Curve(*c, 12, s));
    EXPECT_EQ(c->GetCurrentPlant(s), Curve(*c, 9, s));
    EXPECT_EQ(c->GetVoltagePlant(s), Curve(*c, 11, s));
}

TEST(ThreePhaseModels, TheFactoryMakesEachBlockWithItsTypeAndTable)
{
    EXPECT_NE(dynamic_cast<CPlantNovel*>(CreateEntity(1, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<CConverterEntityWithoutRi*>(CreateEntity(9, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<CConverterEntityWithoutRv*>(CreateEntity(11, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<CConverterEntity*>(CreateEntity(13, nullptr).get()), nullptr);
    for (int type : {1, 9, 11, 13}) EXPECT_EQ(CreateEntity(type, nullptr)->GetType(), type);

    CConverter c{CreateEntity};
    using Table = std::map<int, std::vector<int>>;
    const auto table = [&](int type) {
        Table t;
        for (int subject : c.GetEntity(type)->GetObservedSubjects())
            for (int id : c.GetEntity(type)->GetObservedEvents(subject)) t[subject * 100 + id] =
                c.GetEntity(type)->GetReemittedEvents(subject, id);
        return t;
    };
    const std::vector<int> r9{46, 47}, r11{54, 55}, r13{62};
    EXPECT_EQ(table(9), (Table{{0, r9}, {1, r9}, {2, r9}, {3, r9}, {107, r9}, {320, r9}, {321, r9}, {424, r9},
                               {532, r9}, {634, r9}, {845, r9}}));
    EXPECT_EQ(table(11), (Table{{0, r11}, {1, r11}, {2, r11}, {532, r11}, {634, r11}, {946, r11}, {1051, r11}}));
    EXPECT_EQ(table(13), (Table{{0, r13}, {1, r13}, {2, r13}, {532, r13}, {634, r13}, {946, r13}, {1154, r13},
                                {1259, r13}}));
}

// The converter's Bode set, filled in full and then refreshed after a power-stage change and after
// a compensator's design, holds the models' values at its frequencies.
TEST(ThreePhaseModels, TheConvertersBodeSetHoldsTheModelsCurves)
{
    auto c = MakeCase(Case::A);
    const auto check = [&](const char* when) {
        CGraphicsSetData& set = c->GetBodeSet();
        ASSERT_GE(set.getNumGraphics(), 2);
        for (int id = 9; id <= 17; ++id) {
            const int k = set.FindFunction(0, id);
            ASSERT_GE(k, 0) << "curve " << id;
            const std::vector<double>& f = *set.getXptr(0, k);
            ASSERT_EQ(f.size(), 300u);
            for (size_t i = 0; i < f.size(); i += 23) {
                const Complex s = At(f[i]);
                Prepare(*c, s);
                const Complex h = Curve(*c, id, s);
                EXPECT_NEAR((*set.getYptr(0, k))[i], Db(h), 1e-9) << when << ", curve " << id << " at " << f[i];
                const double turns = ((*set.getYptr(1, k))[i] - Degrees(h)) / 360.0;
                EXPECT_NEAR(turns, std::round(turns), 1e-9) << when << ", phase of " << id << " at " << f[i];
            }
        }
    };
    c->FillBodeSet(300, 1.0, 999000.0);
    check("filled");
    auto* stage = dynamic_cast<CPlantNovel*>(c->GetEntity(1));
    stage->GetValues().Po = 20000.0;
    stage->NotifyInputsChanged();
    check("refreshed");
    // A new voltage compensator reaches the closed-loop curves through the converter's refresh.
    CCompensatorBlock& voltage = three_phase_test::VoltageCompensator(*c);
    three_phase_test::SetPi(voltage, 0.8, 2e-3);
    voltage.NotifyDesignChanged();
    check("after the voltage compensator's design");
}

TEST(ThreePhaseModels, ClosedLoopWithTheLFilterByControl)
{
    auto c = MakeCase(Case::A);
    auto& closed = ClosedLoop(*c);
    const Complex s = At(250.0);

    // dq: X8 and X9 are not touched, and the output impedance is Zo·F over the DC link closed
    // through the grid side.
    Prepare(*c, s);
    const Matrix x8 = closed.GetX(8), x9 = closed.GetX(9);
    const Matrix dcLoop = closed.GetX(4) + closed.GetX(5) * closed.GetX(2).Inverse() * closed.GetX(3);
    const Complex zo = c->GetZo() * c->GetLoadFactor() / dcLoop(0, 0);
    EXPECT_NEAR(std::abs(closed.GetZoCL(s) - zo), 0.0, 1e-12 * std::abs(zo));
    EXPECT_EQ(closed.EvaluateCurve(17, s), closed.GetZoCL(s));

    // Alpha-beta: the feed-forward terms vanish (M8 is zero), so the input admittance is the grid
    // side closed through the DC link alone; X8 and X9 carry the load path.
    three_phase_test::Diagram(*c).SetControl(CUnifilar::kControlAlphaBetaPI);
    Prepare(*c, s);
    Matrix zero(1, 2, Complex()), identity(2, 2, Complex());
    identity(0, 0) = identity(1, 1) = 1.0;
    EXPECT_TRUE(SameMatrix(closed.GetX(2), zero));
    EXPECT_TRUE(SameMatrix(closed.GetX(3), identity));
    const Matrix yin = (closed.GetX(4) + closed.GetX(5) * closed.GetX(0).Inverse() * closed.GetX(1)).Inverse();
    const Matrix got = closed.GetYinDq(s);
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned j = 0; j < 2; ++j) EXPECT_NEAR(std::abs(got(i, j) - yin(i, j)), 0.0, 1e-12 * std::abs(yin(i, j)) + 1e-18);
    EXPECT_FALSE(SameMatrix(closed.GetX(8), x8));
    EXPECT_FALSE(SameMatrix(closed.GetX(9), x9));
    EXPECT_EQ(closed.GetZoCL(s), closed.GetX(8)(0, 0) * (1.0 / closed.GetX(9)(0, 0)));
}

// Alpha-beta control reads the grid voltage through its sensor: the operating point's sensed grid
// voltage is He·Epk and the voltage loop's reference vector (2/3)·Cv·Hv·EsD/(EsD² + EsQ²). Through
// F1 (its ADC followed by unity-gain feedback) He is 1, so with the grid at 400 V line to line,
// Epk = sqrt(2/3)·400, the vector is (2/3)·Cv·Hv/Epk on d and 0 on q, with F1's Cv and Hv.
TEST(ThreePhaseModels, AlphaBetaControlThroughF1SensesTheGridVoltageAtUnityGain)
{
    auto c = MakeCase(Case::B);
    Diagram(*c).SetControl(CUnifilar::kControlAlphaBetaPI);
    ASSERT_EQ(dynamic_cast<CPlantNovel*>(c->GetEntity(1))->GetValues().E, 400.0);
    const double Epk = std::sqrt(2.0 / 3.0) * 400.0;
    for (double hz : {120.0, 900.0}) {
        SCOPED_TRACE(hz);
        const Complex s = At(hz);
        EXPECT_EQ(c->GetGridSensorResponse(s), Complex(1.0, 0.0));
        Prepare(*c, s);
        EXPECT_NEAR(c->GetEsd().real(), Epk, 1e-9 * Epk);
        EXPECT_EQ(c->GetEsq(), Complex());
        const Complex z = std::exp(s / 40000.0);
        const Complex Cv = 0.5 * (z - 0.975) / (z - 1.0), Hv = Pole(s, 10000.0);
        const Complex want = (2.0 / 3.0) * Cv * Hv / Epk;
        const Matrix k = ClosedLoop(*c).GetKvDq(s);
        EXPECT_NEAR(std::abs(k(0, 0) - want), 0.0, 1e-12 * std::abs(want));
        EXPECT_EQ(k(1, 0), Complex());
    }
}

TEST(ThreePhaseModels, VoltageReferenceVectorFollowsSynchronisationAndAlignment)
{
    auto c = MakeCase(Case::A);
    const Complex s = At(120.0);
    const Complex cvhv = c->GetVoltageCompensatorResponse(s) * c->GetVoltageSensorResponse(s);
    const auto expectVector = [&](Complex d, Complex q, const char* what) {
        const Matrix k = ClosedLoop(*c).GetKvDq(s);
        EXPECT_EQ(k(0, 0), d) << what;
        EXPECT_EQ(k(1, 0), q) << what;
    };
    expectVector(cvhv, 0.0, "aligned d");
    three_phase_test::AlignQ(*c);
    expectVector(0.0, cvhv, "aligned q");
    three_phase_test::Diagram(*c).SetSynch(CUnifilar::kSynchNone);
    expectVector(cvhv, 0.0, "no synchronisation, whatever the PLL holds");
}

// The plants of the LCL filters are formed once a point and read by both curves of a model: each
// read follows the last point and the last change of the power stage. The expected values are
// formed here from the published matrices with the general matrix arithmetic: the current plant
// M28⁻¹·M29 (aligned q: its (1, 1) element) and the voltage plant N15·N17⁻¹·N18 + N16 (aligned q:
// its (0, 1) element; alpha-beta control: its product with N0).
TEST(ThreePhaseModels, PlantsOfTheLCLFiltersFollowEachPointAndEachChange)
{
    for (const Case which : {Case::B, Case::C}) {
        SCOPED_TRACE(static_cast<int>(which));
        auto c = MakeCase(which);
        const bool dq = which == Case::B;
        auto* stage = dynamic_cast<CPlantNovel*>(c->GetEntity(1));
        Complex before9, before11;
        for (int step = 0; step < 3; ++step) {
            // Two points, then the same point again after a larger grid-side inductor.
            const Complex s = At(step == 0 ? 200.0 : 3000.0);
            if (step == 2) {
                stage->GetValues().L2 *= 3.0;
                stage->NotifyInputsChanged();
            }
            Prepare(*c, s);
            const Matrix current = c->GetM(28).Inverse() * c->GetM(29);
            Matrix voltage = c->GetN(15) * c->GetN(17).Inverse() * c->GetN(18) + c->GetN(16);
            if (!dq) voltage = voltage * c->GetN(0);
            const Complex want11 = dq ? voltage(0, 1) : voltage(0, 0);
            for (int read = 0; read < 2; ++read) {
                if (dq) {
                    EXPECT_EQ(Curve(*c, 9, s), current(1, 1)) << "step " << step;
                    EXPECT_EQ(Curve(*c, 10, s), current(1, 1) * c->GetHiDqAtPoint()(0, 0)) << "step " << step;
                }
                EXPECT_EQ(Curve(*c, 11, s), want11) << "step " << step;
                EXPECT_EQ(Curve(*c, 12, s), want11 * c->GetVoltageSensorResponse(s)) << "step " << step;
            }
            if (step > 0) {
                if (dq) {
                    EXPECT_NE(Curve(*c, 9, s), before9) << "step " << step;
                }
                EXPECT_NE(Curve(*c, 11, s), before11) << "step " << step;
            }
            before9 = Curve(*c, 9, s);
            before11 = Curve(*c, 11, s);
        }
    }
}

// The closed-loop model reads its input admittance and audiosusceptibilities from the matrices of
// its last point, formed for the filter of that point: after a change of filter and a new point
// they are those of the new filter. Expected: (X17 − X18·X14⁻¹·X15)⁻¹ and X16·Yin (LCL),
// (X2 + X3·X0⁻¹·X1)⁻¹ and X0⁻¹·X1·Yin (L, dq), from the published matrices.
TEST(ThreePhaseModels, ClosedLoopResponsesFollowTheFilterOfTheLastPoint)
{
    auto c = MakeCase(Case::B);
    auto& closed = ClosedLoop(*c);
    const Complex s = At(700.0);
    for (const int filter : {CUnifilar::kFilterLCLActive, CUnifilar::kFilterL, CUnifilar::kFilterLCLPassive}) {
        SCOPED_TRACE(filter);
        Diagram(*c).SetMainFilter(filter);
        Prepare(*c, s);
        const bool l = filter == CUnifilar::kFilterL;
        const auto X = [&](int n) { return closed.GetX(n); };
        const Matrix yin = l ? (X(2) + X(3) * X(0).Inverse() * X(1)).Inverse() : (X(17) - X(18) * X(14).Inverse() * X(15)).Inverse();
        const Matrix gvv = l ? X(0).Inverse() * X(1) * yin : X(16) * yin;
        EXPECT_EQ(closed.EvaluateCurve(15, s), 1.0 / yin(0, 0));
        EXPECT_EQ(closed.EvaluateCurve(16, s), 1.0 / yin(1, 1));
        EXPECT_EQ(closed.EvaluateCurve(13, s), gvv(0, 0));
        EXPECT_EQ(closed.EvaluateCurve(14, s), gvv(0, 1));
    }
}

} // namespace

namespace {

// The power a dq operating point delivers to the converter's bridge, by phasors at the grid
// frequency (d + jq, peak values): the grid's phase voltage through L2 (or L), the filter
// capacitor's branch and the passive damping branch at the node between the inductors, L1 to the
// bridge. Written from the circuit, apart from the model's formulas.
double BridgePower(const ThreePhaseInputs& in, Complex e, Complex i2)
{
    const Complex jw(0.0, in.w);
    if (in.filterL) return 1.5 * std::real((e - (in.RL + jw * in.L) * i2) * std::conj(i2));
    const Complex vb = e - (in.RL2 + jw * in.L2) * i2;
    Complex shunt = vb / (in.Rcf + 1.0 / (jw * in.Cf));
    if (in.filterLCLPassive) shunt += vb / (in.Rd + 1.0 / (jw * in.Cd));
    const Complex i1 = i2 - shunt;
    return 1.5 * std::real((vb - (in.RL1 + jw * in.L1) * i1) * std::conj(i1));
}

} // namespace

// With a constant-power load the grid gives Po and the filter's losses, so the bridge delivers Po
// to the DC link; the voltage plant is then an integrator at low frequencies (the load's negative
// resistance and the bridge's constant power cancel), with no pole in the right half plane.
TEST(ThreePhaseModels, TheConstantPowerLoadBalancesWithTheLosses)
{
    // The default design with its L filter (E 400 V, L 470 µH with 10 mΩ, Po 30 kW): the grid
    // current solves 1.5·(Ed·Id − RL·Id²) = Po.
    auto c = std::make_unique<CConverter>(CreateEntity);
    Diagram(*c).SetLoad(CUnifilar::kLoadCPL);
    CurrentLoop(*c).BeginEvaluation();
    const double ed = 400 * std::sqrt(2.0 / 3.0), rl = 0.01, po = 30000;
    const double id = (ed - std::sqrt(ed * ed - 8 * rl * po / 3)) / (2 * rl);
    EXPECT_NEAR(id, 61.353, 1e-3);
    EXPECT_NEAR(CurrentLoop(*c).GetOperatingPoint().Id.real(), id, 1e-9);
    const Complex gv = VoltageLoop(*c).EvalUncompensatedLoop(At(1.0));
    EXPECT_NEAR(Degrees(gv), -90.0, 0.05);

    // The LCL filters: active damping with the PLL on q (case B), and passive damping on d.
    for (const bool passive : {false, true}) {
        SCOPED_TRACE(passive ? "passive damping" : "case B");
        auto b = MakeCase(Case::B);
        if (passive) {
            Diagram(*b).SetMainFilter(CUnifilar::kFilterLCLPassive);
            BlockOf<CSynch>(*b, 6).SetAlign(CSynch::kAlignD);
        }
        CConverterEntityWithoutRi& loop = CurrentLoop(*b);
        loop.BeginEvaluation();
        const auto& o = loop.GetOperatingPoint();
        const ThreePhaseInputs& in = loop.GetInputs();
        ASSERT_TRUE(in.loadCPL);
        const Complex e(o.Ed.real(), o.Eq.real()), i2(o.Id.real(), o.Iq.real());
        EXPECT_NEAR(BridgePower(in, e, i2), in.Po, in.Po * 1e-9);
        // and the grid gives more than Po: what the inductors and the capacitor branches take
        EXPECT_GT(1.5 * std::real(e * std::conj(i2)), in.Po + 1.0);
    }
}
