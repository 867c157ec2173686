// The voltage loop keeps the modulator's DC gain only while one step response is sampled: a
// change of the record after the step response is seen by the next evaluation.
#include "plants/PlantBuckVoltage.h"

#include "core/Matrix.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <complex>

namespace {

using Complex = std::complex<double>;
const Complex s1(0.0, 6283.185307179586); // 1 kHz

void setConstant(CMetaFunci& element, int type, double gain)
{
    element.m_type = type;
    element.m_poly[2][4] = gain; // numerator s^0
    element.m_poly[3][4] = 1.0;  // denominator s^0
}

void expectNear(Complex got, Complex want)
{
    EXPECT_LE(std::abs(got - want), 1e-12 * std::abs(want)) << "got " << got << ", want " << want;
}

} // namespace

// K = 0.5, R = 8 (a Type 3: the reference passes as 1 + R): reference step G·Fm·9 / (1 + 0.5·G·Fm·8).
TEST(StepSampling, ModulatorChangeAfterAStepResponseIsSeen)
{
    CDocDat record;
    setConstant(record.m_sensor, 18, 0.5);
    setConstant(record.m_modulator, 23, 0.25);
    setConstant(record.m_compensator, 4, 8.0);
    CPlantBuckVoltage buck;
    buck.SetDefaults();
    buck.ValidateInputs();
    CPlantVoltage& plant = buck;
    const Complex G = plant.GetControlToOutput(s1);
    expectNear(plant.EvaluateKind(s1, 0, &record, nullptr), G * 0.25 * 9.0 / (1.0 + 0.5 * G * 0.25 * 8.0));
    CMatrix response, drawing;
    ASSERT_TRUE(plant.getStepResponse(0, 64, 1e-6, response, drawing, &record, nullptr));
    setConstant(record.m_modulator, 23, 0.5);
    expectNear(plant.EvaluateKind(s1, 0, &record, nullptr), G * 0.5 * 9.0 / (1.0 + 0.5 * G * 0.5 * 8.0));
}
