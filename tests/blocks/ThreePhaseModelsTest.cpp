// The current-loop, voltage-loop and closed-loop models of the three-phase converter on the three
// design cases of ThreePhaseFixture.h.
#include "ThreePhaseFixture.h"

#include "blocks/ConverterEntity.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace three_phase_test;

namespace {

using Matrix = CMatrixT<Complex>;

CConverterEntityWithoutRi& CurrentLoop(CConverter& c) { return *dynamic_cast<CConverterEntityWithoutRi*>(c.GetEntity(9)); }
[[maybe_unused]] CConverterEntityWithoutRv& VoltageLoop(CConverter& c) { return *dynamic_cast<CConverterEntityWithoutRv*>(c.GetEntity(11)); }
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

[[maybe_unused]] bool SameMatrix(const Matrix& a, const Matrix& b)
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
        auto c = MakeCase(Case::B);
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
        auto c = MakeCase(row.which);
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

} // namespace
