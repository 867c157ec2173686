// The current-loop, double-loop and peak-current-mode structures with real loop records of
// constant elements (sensor K, modulator Fm, compensator R), so that every closed loop reduces to
// arithmetic on the plant's own open-loop functions at s.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace {

using Complex = std::complex<double>;
using Check = CPlant::CheckResult;
const Complex s1(0.0, 6283.185307179586); // 1 kHz

void setConstant(CMetaFunci& element, int type, double gain)
{
    element.m_type = type;
    element.m_poly[2][4] = gain; // numerator s^0
    element.m_poly[3][4] = 1.0;  // denominator s^0
}

void setLoop(CDocDat& record, double K, double Fm, int compensatorType, double R)
{
    setConstant(record.m_sensor, 18, K);
    setConstant(record.m_modulator, 23, Fm);
    setConstant(record.m_compensator, compensatorType, R);
}

std::unique_ptr<CPlant> validated(int typeId)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    plant->SetDefaults();
    EXPECT_EQ(plant->ValidateInputs(), Check(0, 0));
    return plant;
}

Complex fun(const CFunS& f, Complex s) { return f.getValue(s.real(), s.imag()); }

void expectNear(Complex got, Complex want)
{
    EXPECT_LE(std::abs(got - want), 1e-12 * std::abs(want)) << "got " << got << ", want " << want;
}

} // namespace

// K = 0.5, Fm = 0.25, R = 8 (a Type 3, which takes 1 + R in the reference path): T = Gxd.
TEST(PlantStructureLoop, CurrentLoopClosesAroundTheSensedCurrent)
{
    CDocDat record;
    setLoop(record, 0.5, 0.25, 4, 8.0);
    const auto plant = validated(7);
    const Complex Gxd = fun(plant->m_CFunS5, s1), Gxvi = fun(plant->m_CFunS3, s1), Gxio = fun(plant->m_CFunS4, s1);
    expectNear(plant->EvaluateKind(44, s1, &record, nullptr), Gxvi / (1.0 + Gxd));
    expectNear(plant->EvaluateKind(45, s1, &record, nullptr), Gxio / (1.0 + Gxd));
    expectNear(plant->EvaluateKind(s1, 0, &record, nullptr), Gxd * 0.25 * 9.0 / (1.0 + Gxd));
    expectNear(plant->EvaluateKind(s1, 1, &record, nullptr), Gxio / (1.0 + Gxd));
    expectNear(plant->EvaluateKind(s1, 2, &record, nullptr), Gxvi / (1.0 + Gxd));
    // The transient scale is the sensed current times the sensor gain; the equation sensor counts
    // as 0.75.
    EXPECT_DOUBLE_EQ(plant->GetStepScale(0, 0, &record, nullptr), plant->m_IL * 0.5);
    record.m_sensor.m_type = 85;
    EXPECT_DOUBLE_EQ(plant->GetStepScale(0, 0, &record, nullptr), plant->m_IL * 0.75);
}

// A digital compensator answers all three transients with the digital closed loop.
TEST(PlantStructureLoop, DigitalCompensatorAnswersEveryTransientAlike)
{
    for (int id : {6, 40, 80}) {
        SCOPED_TRACE(id);
        CDocDat record;
        setLoop(record, 0.5, 0.25, 4, 8.0);
        record.m_compensator.SetTable(1, {1.0}, {8.0}, {0.0}, 87);
        const auto plant = validated(id);
        if (plant->IsPCMC()) {
            ASSERT_EQ(plant->GetPcmcFlag(0.1, 30000.0), 1);
        }
        const Complex r0 = plant->EvaluateKind(s1, 0, &record, nullptr);
        ASSERT_TRUE(std::isfinite(r0.real()) && r0 != Complex(0.0, 0.0));
        EXPECT_EQ(plant->EvaluateKind(s1, 1, &record, nullptr), r0);
        EXPECT_EQ(plant->EvaluateKind(s1, 2, &record, nullptr), r0);
        EXPECT_EQ(r0, plant->EvalReferenceToOutput(s1, &record));
    }
}

// Outer record K1 = 0.5, R1 = 8; inner record K2 = 0.2, R2 = 3, Fm0 = 0.25:
// Δ = 1 + Fm0·(K1·R1·(1 + R2)·Gvd + K2·R2·Gxd).
TEST(PlantStructureLoop, DoubleLoopClosesBothLoops)
{
    CDocDat outer, inner;
    setLoop(outer, 0.5, 1.0, 4, 8.0);
    setLoop(inner, 0.2, 0.25, 4, 3.0);
    const auto plant = validated(41);
    const Complex Gvd = fun(plant->m_CFunS0, s1), Gvv = fun(plant->m_CFunS1, s1), Zo = fun(plant->m_CFunS2, s1);
    const Complex Gxvi = fun(plant->m_CFunS3, s1), Gxio = fun(plant->m_CFunS4, s1), Gxd = fun(plant->m_CFunS5, s1);
    const Complex delta = 1.0 + 0.25 * (0.5 * 8.0 * 4.0 * Gvd + 0.2 * 3.0 * Gxd);
    expectNear(plant->EvaluateKind(51, s1, &outer, &inner), (Gvv + 0.25 * 0.6 * (Gxd * Gvv - Gvd * Gxvi)) / delta);
    expectNear(plant->EvaluateKind(52, s1, &outer, &inner), (Zo + 0.25 * 0.6 * (Gxd * Zo - Gvd * Gxio)) / delta);
    // Reference step with the divider sensor (type 18): Gvd·Fm0·(1 + R1)·(1 + R2)/Δ.
    expectNear(plant->EvaluateKind(s1, 0, &outer, &inner), Gvd * 0.25 * 9.0 * 4.0 / delta);
}

// The outer-loop object of a design asks the document's inner loop: the inner plant's outer-loop
// function with the inner loop closed, and 0 until the inner plant has its models.
TEST(PlantStructureLoop, OuterLoopObjectReadsTheDocumentsInnerLoop)
{
    for (int id : {40, 41, 42, 43}) {
        SCOPED_TRACE(id);
        CCtrolDoc doc;
        setLoop(doc.m_innerRecord, 0.2, 0.25, 4, 3.0);
        const auto innerPlant = validated(id);
        doc.m_innerRecord.SetPlant(*innerPlant);
        const auto outerPlant = validated(id);
        outerPlant->m_outerLoop = true;
        outerPlant->m_pDoc = &doc;
        const CPlant* recordPlant = doc.m_innerRecord.GetPlant();
        ASSERT_EQ(recordPlant->m_modelsBuilt, 1);
        const Complex want = recordPlant->EvalDoubleLoopFunc(s1, doc.m_innerRecord.EvalClosedLoop(s1));
        EXPECT_NE(want, Complex(0.0, 0.0));
        expectNear(outerPlant->Evaluate(s1.real(), s1.imag()), want);
        doc.m_innerRecord.GetPlant()->m_modelsBuilt = 0;
        EXPECT_EQ(outerPlant->Evaluate(s1.real(), s1.imag()), Complex(0.0, 0.0));
    }
}

// Peak current mode: the loop product is G·K·Gp with Gp the record's peak-current-mode modulator
// gain, and the closed-loop audiosusceptibility divides the line function by 1 + R·K·Gp·X.
TEST(PlantStructureLoop, PeakCurrentModeLoopProducts)
{
    CDocDat record;
    setLoop(record, 0.5, 1.0, 4, 8.0);
    record.m_pcmcModulator.m_Mn[8] = 2.0;
    const auto plant = validated(80);
    ASSERT_EQ(plant->GetPcmcFlag(0.1, 30000.0), 1);
    const Complex X = plant->Evaluate(s1.real(), s1.imag());
    expectNear(plant->EvaluateKind(39, s1, &record, nullptr), X * 0.5 * 2.0);
    expectNear(plant->EvaluateKind(40, s1, &record, nullptr), X * 0.5 * 2.0 * 8.0);
    const Complex open = plant->EvaluateKind(42, s1, nullptr, nullptr);
    expectNear(plant->EvaluateKind(42, s1, &record, nullptr), open / (1.0 + 8.0 * 0.5 * 2.0 * X));
}
