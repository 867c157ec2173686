// User plants inside a loop: a real loop record with sensor K = 0.5 (reference 2.5 V), modulator
// Fm = 0.25 and a constant compensator R = 8 of type 4, around the worked table (10 Hz 0 dB 0°,
// 100 Hz −20 dB −90°, 1 kHz −40 dB −180°), so that G = −0.1j at 100 Hz.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantSourceCode.h"
#include "plants/Trafunci.h"

#include "core/GraphicsSetData.h"
#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <typeinfo>

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
const Complex s100(0.0, 2 * kPi * 100);

void setConstant(CMetaFunci& element, int type, double gain)
{
    element.m_type = type;
    element.m_poly[2][4] = gain; // numerator s^0
    element.m_poly[3][4] = 1.0;  // denominator s^0
}

struct Loop {
    CDocDat record;
    explicit Loop(int sensorType = 18)
    {
        setConstant(record.m_sensor, sensorType, 0.5);
        record.m_sensor.m_aux = 2.5; // the divider's reference voltage
        // The equation sensor is the response sampled from its text: 0.5 at every frequency.
        if (sensorType == 85) record.m_sensor.SetTable(2, {1, 1e6}, {0.5, 0.5}, {0, 0}, 85);
        setConstant(record.m_modulator, 23, 0.25);
        setConstant(record.m_compensator, 4, 8.0);
        record.m_dat.setFc(1000);
    }
};

// A user plant of the type id holding the worked table, Vo = 12 V and IL = 2 A.
std::unique_ptr<CPlant> userPlant(int id)
{
    std::unique_ptr<CPlant> p(CreatePlant(id));
    p->LoadTable({10, 100, 1000}, {0, -20, -40}, {0, -90, -180}, id, true);
    p->m_Vo = 12;
    p->m_IL = 2;
    return p;
}

void expectComplex(Complex got, Complex want, const char* what)
{
    EXPECT_NEAR(got.real(), want.real(), 1e-12) << what;
    EXPECT_NEAR(got.imag(), want.imag(), 1e-12) << what;
}

const int kUserPlants[] = {16, 26, 27, 2, 38};
bool isCurrentPlant(int id) { return id == 27 || id == 38; }

} // namespace

// The loop curves of the base, through the table: A = G·K·Fm, T = R·A, and the closed loop
// A·(1 + R)/(K·(1 + T)) of a type-4 compensator.
TEST(UserPlantLoop, LoopCurvesThroughTheTable)
{
    Loop loop;
    const Complex A(0, -0.0125), T(0, -0.1);
    for (int id : kUserPlants) {
        SCOPED_TRACE(id);
        std::unique_ptr<CPlant> p = userPlant(id);
        expectComplex(p->EvaluateKind(39, s100, &loop.record, nullptr), A, "A");
        expectComplex(p->EvaluateKind(40, s100, &loop.record, nullptr), T, "T");
        expectComplex(p->EvaluateKind(41, s100, &loop.record, nullptr), A * 9.0 / (0.5 * (1.0 + T)), "CL");
        EXPECT_EQ(p->EvaluateKind(42, s100, &loop.record, nullptr), Complex(0, 0));
        EXPECT_NEAR(p->GetModdB(40, 100, &loop.record, nullptr), -20.0, 1e-9);
        EXPECT_NEAR(p->GetArgDeg(40, 100, &loop.record, nullptr), -90.0, 1e-9);
    }
}

// The reference step: G·|Fm0|·(1 + R)/(1 + G·K·R·|Fm0|) = −0.225j/(1 − 0.1j). The voltage plants
// go by the sensor type and give 0 for a sensor they do not know (type 20); the current plants
// do not look at it. The step size is the reference voltage, or K(0)·IL for a current plant; with
// the equation sensor (85) three quarters of Vo or of IL.
TEST(UserPlantLoop, ReferenceStepBySensor)
{
    const Complex closed = Complex(0, -0.225) / Complex(1, -0.1);
    struct Case {
        int sensorType;
        Complex voltageResponse, currentResponse;
        double voltageSize, currentSize;
    };
    const Case cases[] = {
        {18, closed, closed, 2.5, 1.0},
        {50, closed, closed, 2.5, 1.0},
        {85, closed, closed, 9.0, 1.5},
        {20, 0.0, closed, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        Loop loop(c.sensorType);
        for (int id : kUserPlants) {
            SCOPED_TRACE(testing::Message() << "plant " << id << " sensor " << c.sensorType);
            std::unique_ptr<CPlant> p = userPlant(id);
            const bool current = isCurrentPlant(id);
            expectComplex(p->EvaluateKind(s100, 0, &loop.record, nullptr),
                          current ? c.currentResponse : c.voltageResponse, "response");
            EXPECT_DOUBLE_EQ(p->GetStepScale(0, 0, &loop.record, nullptr), current ? c.currentSize : c.voltageSize);
            EXPECT_EQ(p->GetStepStartLevel(0, &loop.record, nullptr), current ? 2.0 : 12.0);
        }
    }
}

// The worked case: a current-mode equation plant at IL = 2 A with the equation sensor steps by
// 1.5 A; a tabulated plant has no step of the other kinds.
TEST(UserPlantLoop, StepSizes)
{
    Loop loop(85);
    EXPECT_EQ(userPlant(27)->GetStepScale(0, 0, &loop.record, nullptr), 1.5);
    EXPECT_EQ(userPlant(27)->GetStepScale(1, 2, &loop.record, nullptr), 1.5);
    EXPECT_EQ(userPlant(38)->GetStepScale(0, 1, &loop.record, nullptr), -1.0);
    EXPECT_EQ(userPlant(2)->GetStepScale(1, 2, &loop.record, nullptr), -1.0);
}

// Only the reference step is drawn, starting from the operating value.
TEST(UserPlantLoop, TransientsAreTheReferenceStepOnly)
{
    Loop loop;
    for (int id : kUserPlants) {
        SCOPED_TRACE(id);
        std::unique_ptr<CPlant> p = userPlant(id);
        double F = 0, x = 0;
        int N = 0;
        // f1 = 55 Hz, half way across the −45° crossing; the crossover 1 kHz lies above it.
        ASSERT_EQ(p->GetTransientSettings(F, N, x, &loop.record, nullptr), 1);
        EXPECT_EQ(F, 50000.0);
        EXPECT_EQ(N, 512);

        CGraphicsSetData set;
        p->FillTransients(set, &loop.record, nullptr);
        ASSERT_EQ(set.getNumGraphics(), 1);
        ASSERT_EQ(set.getNumFunctions(0), 2); // the response and its drawn step
        const std::vector<double>& step = *set.getYptr(0, 1);
        ASSERT_EQ(step.size(), 4u);
        EXPECT_EQ(step[0], isCurrentPlant(id) ? 2.0 : 12.0);
    }
}

// The transfer-function set of the loop takes the compensator and the sensor as those of a
// voltage loop or of a current loop; a base class fills nothing.
TEST(UserPlantLoop, TransferFunctionSetByOutputKind)
{
    CMetaFunci compensator, sensor;
    compensator.m_type = 4;
    compensator.m_poly[2][4] = 8;     // 8 + 0.001·s
    compensator.m_poly[2][3] = 0.001;
    compensator.m_poly[3][4] = 1;     // 1 + 1e-4·s
    compensator.m_poly[3][3] = 1e-4;
    setConstant(sensor, 18, 0.5);
    const Complex s(0, 2000);
    const Complex R = (8.0 + 0.001 * s) / (1.0 + 1e-4 * s);

    for (int id : kUserPlants) {
        SCOPED_TRACE(id);
        std::unique_ptr<CPlant> p = userPlant(id);
        CTrafunci set;
        set.m_compensator = &compensator;
        set.m_sensor = &sensor;
        ASSERT_EQ(p->GetSubKind(set), 1);
        const int filledR = isCurrentPlant(id) ? CTrafunci::kCurrentCompensator : CTrafunci::kVoltageCompensator;
        const int filledK = isCurrentPlant(id) ? CTrafunci::kCurrentSensor : CTrafunci::kVoltageSensor;
        const int otherR = isCurrentPlant(id) ? CTrafunci::kVoltageCompensator : CTrafunci::kCurrentCompensator;
        expectComplex(set.m_fun[filledR].getValue(s.real(), s.imag()), R, "compensator");
        expectComplex(set.m_fun[filledK].getValue(s.real(), s.imag()), 0.5, "sensor");
        EXPECT_EQ(set.m_fun[otherR].getValue(s.real(), s.imag()), CTrafunci().m_fun[otherR].getValue(s.real(), s.imag()));
    }
    CPlantSourceCode base;
    CTrafunci set;
    set.m_compensator = &compensator;
    set.m_sensor = &sensor;
    EXPECT_EQ(base.GetSubKind(set), 0);
}

// A loop record takes a user plant as an object of the plant's own class, with its table and
// operating value.
TEST(UserPlantLoop, ARecordHoldsTheUserPlantAsItsOwnClass)
{
    for (int id : kUserPlants) {
        SCOPED_TRACE(id);
        std::unique_ptr<CPlant> p = userPlant(id);
        Loop loop;
        loop.record.SetPlant(*p);
        const CPlant* held = loop.record.GetPlant();
        EXPECT_NE(held, p.get());
        EXPECT_EQ(typeid(*held), typeid(*p));
        EXPECT_FALSE(loop.record.IsPlantBuiltIn());
        EXPECT_EQ(held->GetUserValue(), p->GetUserValue());
        EXPECT_EQ(held->Evaluate(0, s100.imag()), p->Evaluate(0, s100.imag()));
    }
}
