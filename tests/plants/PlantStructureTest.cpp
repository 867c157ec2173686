// The structure and topology bases through the plants built on them: the topology's natural
// frequency and input-current functions, the open-loop limits of the current-loop and double-loop
// closed loops, the transient levels of the current-sensed plants, the inductor-current timing
// waveform, and the peak-current-mode set: its sensed slopes, the line-to-output function as
// Gvv + Gvd·Dv, and the textbook null at Se = Sf/2.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantPCMC.h"

#include "core/Trafunci0.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

using Complex = std::complex<double>;
using Check = CPlant::CheckResult;
constexpr double kTwoPi = 6.283185307179586;

std::unique_ptr<CPlant> make(int typeId)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    plant->SetDefaults();
    return plant;
}

std::unique_ptr<CPlant> validated(int typeId)
{
    auto plant = make(typeId);
    EXPECT_EQ(plant->ValidateInputs(), Check(0, 0));
    return plant;
}

Complex at(double f) { return {0.0, kTwoPi * f}; }

void expectNear(Complex got, Complex want, double relative)
{
    EXPECT_LE(std::abs(got - want), relative * std::abs(want)) << "got " << got << ", want " << want;
}

// --- Topology bases -----------------------------------------------------------------------------

TEST(PlantTopology, NaturalFrequency)
{
    struct Case {
        int typeId;
        double mode, L, C, D, R, Vin, Vo;
        bool answered;
        double f; // NaN: nothing written
    };
    const double none = std::nan("");
    const Case cases[] = {
        // 1/(2π·sqrt(L·C/(1 − D²))): 1e-8/0.75 under the root.
        {5, 0, 100e-6, 100e-6, 0.5, 10, 12, 24, true, 1 / (kTwoPi * std::sqrt(1e-8 / 0.75))},
        {9, 0, 100e-6, 100e-6, 0.5, 10, 12, 12, true, 1 / (kTwoPi * std::sqrt(1e-8 / 0.75))},
        {3, 0, 100e-6, 100e-6, 0.5, 10, 24, 12, true, 1 / (kTwoPi * 1e-4)},
        {3, 0, 0, 100e-6, 0.5, 10, 24, 12, false, none},
        // Discontinuous conduction: the output pole in rad/s, M = Vo/Vin.
        {3, 1, 5e-6, 100e-6, 0.1, 10, 24, 12, true, 1.5 / (10 * 100e-6 * 0.5)},
        {3, 1, 5e-6, 100e-6, 0.1, 10, 12, 12, false, none},
        {5, 1, 5e-6, 100e-6, 0.1, 10, 12, 24, true, 3.0 / (10 * 100e-6)},
        {5, 1, 5e-6, 100e-6, 0.1, 10, 12, 12, false, none},
        {9, 1, 5e-6, 100e-6, 0.1, 10, 12, 12, true, 2.0 / (10 * 100e-6)},
        {9, 1, 5e-6, 100e-6, 0.1, 0, 12, 12, false, none},
        // Boundary conduction: true, nothing written.
        {5, 2, 100e-6, 100e-6, 0.5, 10, 12, 24, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typeId << " mode " << c.mode << " f " << c.f);
        const auto plant = make(c.typeId);
        plant->m_mode = c.mode;
        plant->m_L = c.L;
        plant->m_C = c.C;
        plant->m_D = c.D;
        plant->m_R = c.R;
        plant->m_Vin = c.Vin;
        plant->m_Vo = c.Vo;
        double f = -1.0;
        EXPECT_EQ(plant->GetNaturalFrequency(f), c.answered);
        if (std::isnan(c.f))
            EXPECT_EQ(f, -1.0);
        else
            EXPECT_NEAR(f, c.f, 1e-12 * c.f);
    }
    const auto boost = make(5);
    boost->m_mode = 0, boost->m_L = 100e-6, boost->m_C = 100e-6, boost->m_D = 0.5;
    double f = 0;
    ASSERT_TRUE(boost->GetNaturalFrequency(f));
    EXPECT_NEAR(f, 1378.3, 0.05);
}

TEST(PlantTopology, InputCurrentFunctionsOutsideContinuousConduction)
{
    const Complex s = at(1000);
    // Discontinuous buck: F1 needs the sensor's DC gain; without a sensor it stays 0. F2 = F3 =
    // Po/((Vin − Vo)·Vin), real.
    const auto buck = make(3);
    buck->m_mode = 1, buck->m_Po = 2, buck->m_Vin = 24, buck->m_Vo = 12;
    EXPECT_EQ(buck->EvalSteadyFunc1(s, nullptr), Complex(0.0, 0.0));
    EXPECT_EQ(buck->EvalSteadyFunc2(s), Complex(2.0 / 288.0, 0.0));
    EXPECT_EQ(buck->EvalSteadyFunc3(s), Complex(2.0 / 288.0, 0.0));
    // Discontinuous buck-boost: the input current does not see the output voltage.
    const auto buckBoost = make(9);
    buckBoost->m_mode = 1, buckBoost->m_Po = 3, buckBoost->m_Vin = 24, buckBoost->m_Vo = 15;
    EXPECT_EQ(buckBoost->EvalSteadyFunc2(s), Complex(0.0, 0.0));
    EXPECT_EQ(buckBoost->EvalSteadyFunc3(s), Complex(3.0 / 576.0, 0.0));
    // Boundary conduction: all three are 0.
    for (int id : {3, 5, 9}) {
        const auto plant = validated(id);
        plant->m_mode = 2;
        EXPECT_EQ(plant->EvalSteadyFunc1(s, nullptr), Complex(0.0, 0.0));
        EXPECT_EQ(plant->EvalSteadyFunc2(s), Complex(0.0, 0.0));
        EXPECT_EQ(plant->EvalSteadyFunc3(s), Complex(0.0, 0.0));
    }
    // Continuous conduction with no inductor at all: the division by ZL is undefined.
    const auto boost = make(5);
    boost->m_mode = 0, boost->m_L = 0, boost->m_RL = 0;
    EXPECT_TRUE(std::isnan(boost->EvalSteadyFunc3(s).real()));
    EXPECT_TRUE(std::isnan(boost->EvalSteadyFunc3(s).imag()));
}

// --- Current loop -------------------------------------------------------------------------------

// With the loop open (no design record: no sensor, compensator or modulator) the closed-loop
// sensed current from Vin is the open-loop one and the input impedance is 1/(F3 − F2·Gvv).
TEST(PlantCurrentLoop, OpenLoopLimits)
{
    for (int id : {6, 7, 8, 10, 11}) {
        SCOPED_TRACE(id);
        const auto plant = validated(id);
        for (double f : {10.0, 1000.0, 20000.0}) {
            const Complex s = at(f);
            expectNear(plant->EvaluateKind(44, s, nullptr, nullptr), plant->m_CFunS3.getValue(s.real(), s.imag()), 1e-14);
            const Complex Gvv = plant->m_CFunS1.getValue(s.real(), s.imag());
            const Complex Zi = 1.0 / (plant->EvalSteadyFunc3(s) - plant->EvalSteadyFunc2(s) * Gvv);
            expectNear(plant->EvaluateKind(47, s, nullptr, nullptr), Zi, 1e-12);
        }
        // The output-current response of the boost and buck-boost plants is GiLio with the loop open.
        if (id == 7 || id == 10) {
            const Complex s = at(500);
            expectNear(plant->EvaluateKind(45, s, nullptr, nullptr), plant->m_CFunS4.getValue(s.real(), s.imag()), 1e-14);
        } else {
            EXPECT_EQ(plant->EvaluateKind(45, at(500), nullptr, nullptr), Complex(0.0, 0.0));
        }
    }
}

TEST(PlantCurrentLoop, TransientLevels)
{
    struct Case {
        int typeId;
        double level1, level2; // GetValue34(0, k) for k = 1, 2
        double start0, start1, start2;
    };
    const auto inductor = validated(6);
    const auto diode = validated(8);
    const Case cases[] = {
        {6, inductor->m_Io, inductor->m_Vin, inductor->m_IL, inductor->m_IL, inductor->m_IL},
        // The diode current has no output-current transient; the input-voltage one starts from Vin.
        {8, -1.0, diode->m_Vin, diode->m_Io, -1.0, diode->m_Io},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        const auto plant = validated(c.typeId);
        EXPECT_EQ(plant->GetValue34(0, 1, nullptr, nullptr), c.level1);
        EXPECT_EQ(plant->GetValue34(0, 2, nullptr, nullptr), c.level2);
        EXPECT_EQ(plant->GetValue34(1, 1, nullptr, nullptr), 0.0);
        EXPECT_EQ(plant->GetValue34(1, 2, nullptr, nullptr), 0.0);
        EXPECT_EQ(plant->GetValue34(0, 3, nullptr, nullptr), -1.0);
        EXPECT_EQ(plant->GetValue35(0, nullptr, nullptr), c.start0);
        EXPECT_EQ(plant->GetValue35(1, nullptr, nullptr), c.start1);
        EXPECT_EQ(plant->GetValue35(2, nullptr, nullptr), c.start2);
        EXPECT_EQ(plant->GetValue35(3, nullptr, nullptr), -1.0);
    }
}

// --- Double loop --------------------------------------------------------------------------------

TEST(PlantDoubleLoop, OpenLoopsLeaveTheOpenLoopFunctions)
{
    for (int id : {40, 41, 42, 43}) {
        SCOPED_TRACE(id);
        const auto plant = validated(id);
        for (double f : {10.0, 2000.0}) {
            const Complex s = at(f);
            expectNear(plant->EvaluateKind(51, s, nullptr, nullptr), plant->m_CFunS1.getValue(s.real(), s.imag()), 1e-14);
            expectNear(plant->EvaluateKind(52, s, nullptr, nullptr), plant->m_CFunS2.getValue(s.real(), s.imag()), 1e-14);
        }
    }
}

// The buck's inner loop feeds the load: x·R·(1 + s·C·Rc)/(1 + s·C·(R + Rc)), x·R at DC; the
// diode-current boost's likewise.
TEST(PlantDoubleLoop, OuterLoopFunctionAtDc)
{
    for (int id : {40, 42}) {
        const auto plant = validated(id);
        EXPECT_NEAR(plant->EvalDoubleLoopFunc({0.0, 0.0}, {2.0, 0.0}).real(), 2.0 * plant->m_R, 1e-12);
    }
}

// The inductor current of the timing diagram runs from its valley at the start of the period to
// its peak at the end of the on-time.
TEST(PlantTiming, InductorCurrentWaveform)
{
    for (int id : {40, 41, 43, 80, 81, 82}) {
        SCOPED_TRACE(id);
        const auto plant = validated(id);
        const double T = 1.0 / plant->m_Fsw;
        EXPECT_NEAR(plant->GetStructureValue(61, 0.0), plant->m_ILmin, 1e-9 * plant->m_IL);
        EXPECT_NEAR(plant->GetStructureValue(61, plant->m_D * T), plant->m_ILmax, 1e-9 * plant->m_IL);
        EXPECT_NEAR(plant->GetStructureValue(61, 3 * T), plant->m_ILmin, 1e-9 * plant->m_IL);
        EXPECT_EQ(plant->GetStructureValue(62, 0.3 * T), 0.0);
    }
}

// A fill of the output voltage prepares its harmonics once and gives the same bits as asking the
// plant instant by instant, at the defaults and at a hundredth of their power.
TEST(PlantTiming, OutputVoltageFillEqualsThePointwiseWaveform)
{
    for (int id : {3, 6, 41, 80, 9, 11}) {
        for (double Po : {0.0, 0.01}) {
            SCOPED_TRACE(testing::Message() << id << " Po scale " << Po);
            auto plant = make(id);
            if (Po != 0.0) {
                plant->m_Po *= Po;
                if (id == 6) plant->m_R /= Po;
            }
            ASSERT_EQ(plant->ValidateInputs(), Check(0, 0));
            std::vector<double> t(300), v;
            plant->GetTimeBase(t);
            plant->FillWaveform(65, t, v, nullptr);
            ASSERT_EQ(v.size(), t.size());
            for (size_t i = 0; i < t.size(); i += 7) EXPECT_EQ(v[i], plant->GetStructureValue(65, t[i])) << i;
        }
    }
}

// --- Peak current mode --------------------------------------------------------------------------

TEST(PlantPeakCurrentMode, SensedSlopes)
{
    const double a = 0.1, L = 20e-6, Vin = 24, Vo = 5, Vhi = 48;
    struct Case {
        int typeId;
        double vin, vo;
        int flag;
        double v40, v41, v42;
    };
    const Case cases[] = {
        {80, Vin, Vo, 0, (Vin - Vo) * a / L, a * Vo / L, 0.5 * a * Vo / L},
        {80, Vin, Vo, 1, (Vin - Vo) * a / L, a * Vo / L, 0.09 * a * Vo / L},
        {81, Vin, Vhi, 0, Vin * a / L, (Vhi - Vin) * a / L, 0.5 * (Vhi - Vin) * a / L},
        // The boost's off-slope with the flag set is divided by the no-value marker.
        {81, Vin, Vhi, 1, Vin * a / L, a * Vhi / (L * -9.255963e61), 0.0},
        {82, Vin, Vo, 0, Vin * a / L, a * Vo / L, 0.5 * a * Vo / L},
        {82, Vin, Vo, 1, Vin * a / L, a * Vo / L, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typeId << " flag " << c.flag);
        const auto plant = make(c.typeId);
        EXPECT_DOUBLE_EQ(plant->GetPcmcValue40(c.vin, 1, a, L, c.vo), c.v40);
        EXPECT_DOUBLE_EQ(plant->GetPcmcValue41(c.vin, 1, a, L, c.vo, c.flag), c.v41);
        EXPECT_DOUBLE_EQ(plant->GetPcmcValue42(c.vin, 1, a, L, c.vo, c.flag), c.v42);
    }
    EXPECT_EQ(kPcmcNoValue, -9.255963e61);
}

// The line-to-output function of the current-programmed stage is Gvv + Gvd·Dv, Dv the duty
// cycle's answer to Vin with the voltage loop open and the set's own sense gain, in continuous
// conduction (with the sampling gain) and outside it (He = 1).
TEST(PlantPeakCurrentMode, LineToOutputIsGvvPlusGvdTimesDv)
{
    struct Case {
        int typeId;
        double Vin, Po, L, Fsw, Vo;
        int mode;
    };
    const Case cases[] = {
        {80, 24, 10, 22e-6, 200000, 5, 0},
        {80, 24, 2, 5e-6, 100000, 12, 1},
        {81, 12, 60, 47e-6, 100000, 30, 0},
        {81, 12, 3, 5e-6, 100000, 30, 1},
        {82, 24, 30, 40e-6, 150000, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typeId << " mode " << c.mode);
        auto plant = make(c.typeId);
        plant->m_Vin = c.Vin, plant->m_Po = c.Po, plant->m_L = c.L, plant->m_Fsw = c.Fsw, plant->m_Vo = c.Vo;
        ASSERT_EQ(plant->ValidateInputs(), Check(0, 0));
        ASSERT_EQ(static_cast<int>(plant->m_mode), c.mode);
        ASSERT_EQ(plant->GetPcmcFlag(0.1, 30000.0), 1);
        const CTrafunci0& set = plant->m_pcmc;
        auto* pcmc = dynamic_cast<CPlantPCMC*>(plant.get());
        ASSERT_NE(pcmc, nullptr);
        for (double f : {50.0, 3000.0, 40000.0}) {
            const Complex s = at(f);
            auto m = [&](int k) { return set.m_fun[k].getValue(s.real(), s.imag()); };
            const Complex W = set.Fm * set.GetSamplingGain(s);
            const Complex Dv = CPlantPCMC::DutyFromVin(m(0), m(1), m(4), m(2), W, set.V31, set.kf, set.S, 0.0).Dv;
            expectNear(pcmc->EvalPcmcVinFunction(s, set), m(1) + m(0) * Dv, 1e-12);
        }
        if (c.mode != 0) {
            // Outside continuous conduction the current loop leaves the output impedance alone.
            const Complex s = at(700);
            EXPECT_EQ(pcmc->EvalPcmcZoFunction(s, set), set.m_fun[5].getValue(s.real(), s.imag()));
        }
    }
}

// A buck with the compensation ramp at half the sensed off-slope cancels its line-to-output
// response: the textbook null, below 1e-3 of the open-loop Gvv at 100 Hz.
TEST(PlantPeakCurrentMode, BuckLineNullAtHalfTheOffSlope)
{
    const auto plant = make(80);
    plant->m_Vin = 24, plant->m_RL = 1e-9, plant->m_L = 22e-6, plant->m_Rc = 0.02, plant->m_C = 220e-6;
    plant->m_Po = 10, plant->m_Fsw = 200000, plant->m_Vo = 5;
    ASSERT_EQ(plant->ValidateInputs(), Check(0, 0));
    const double Rs = 0.1;
    const double Sf = Rs * 5 / 22e-6;
    ASSERT_EQ(plant->GetPcmcFlag(Rs, Sf / 2), 1);
    const Complex s = at(100);
    const double line = std::abs(plant->EvaluateKind(42, s, nullptr, nullptr));
    const double open = std::abs(plant->m_CFunS1.getValue(s.real(), s.imag()));
    EXPECT_LT(line, 1e-3 * open);
    // Away from the null the response is of the order of Gvv.
    ASSERT_EQ(plant->GetPcmcFlag(Rs, Sf * 2), 1);
    EXPECT_GT(std::abs(plant->EvaluateKind(42, s, nullptr, nullptr)), 0.1 * open);
}

// Building the models of a peak-current-mode plant fills its functions only: the G(s) sets and
// the models-built flag stay as they were.
TEST(PlantPeakCurrentMode, ModelBuildLeavesTheCoefficientSets)
{
    const auto plant = make(81);
    ASSERT_EQ(plant->ValidateInputs(), Check(0, 0));
    EXPECT_EQ(plant->m_modelsBuilt, 0);
    for (const auto& row : plant->m_poly)
        for (double v : row) EXPECT_EQ(v, 0.0);
    EXPECT_NE(plant->m_CFunS0.getValue(0.0, 100.0), Complex(0.0, 0.0));
    // Without a design record the control voltage has no ripple.
    for (double t : {0.0, 1e-6, 3e-6}) EXPECT_EQ(plant->Filter66(t, nullptr), 0.0);
}

} // namespace
