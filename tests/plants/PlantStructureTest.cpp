// The structure and topology bases through the plants built on them: the topology's natural
// frequency and input-current functions, the open-loop limits of the current-loop and double-loop
// closed loops, the transient levels of the current-sensed plants, the inductor-current timing
// waveform, and the peak-current-mode set: its sensed slopes, the line-to-output function as
// Gvv + Gvd·Dv, and the textbook null at Se = Sf/2.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantPCMC.h"

#include "core/Trafunci0.h"
#include "loopdesign/DocDat.h"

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
    EXPECT_EQ(buck->EvalInputCurrentPerDuty(s, nullptr), Complex(0.0, 0.0));
    EXPECT_EQ(buck->EvalInputCurrentPerOutputVoltage(s), Complex(2.0 / 288.0, 0.0));
    EXPECT_EQ(buck->EvalInputCurrentPerInputVoltage(s), Complex(2.0 / 288.0, 0.0));
    // Discontinuous buck-boost: the input current does not see the output voltage.
    const auto buckBoost = make(9);
    buckBoost->m_mode = 1, buckBoost->m_Po = 3, buckBoost->m_Vin = 24, buckBoost->m_Vo = 15;
    EXPECT_EQ(buckBoost->EvalInputCurrentPerOutputVoltage(s), Complex(0.0, 0.0));
    EXPECT_EQ(buckBoost->EvalInputCurrentPerInputVoltage(s), Complex(3.0 / 576.0, 0.0));
    // Boundary conduction: all three are 0.
    for (int id : {3, 5, 9}) {
        const auto plant = validated(id);
        plant->m_mode = 2;
        EXPECT_EQ(plant->EvalInputCurrentPerDuty(s, nullptr), Complex(0.0, 0.0));
        EXPECT_EQ(plant->EvalInputCurrentPerOutputVoltage(s), Complex(0.0, 0.0));
        EXPECT_EQ(plant->EvalInputCurrentPerInputVoltage(s), Complex(0.0, 0.0));
    }
    // Continuous conduction with no inductor at all: the division by ZL is undefined.
    const auto boost = make(5);
    boost->m_mode = 0, boost->m_L = 0, boost->m_RL = 0;
    EXPECT_TRUE(std::isnan(boost->EvalInputCurrentPerInputVoltage(s).real()));
    EXPECT_TRUE(std::isnan(boost->EvalInputCurrentPerInputVoltage(s).imag()));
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
            const Complex Zi = 1.0 / (plant->EvalInputCurrentPerInputVoltage(s) - plant->EvalInputCurrentPerOutputVoltage(s) * Gvv);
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
        double level1, level2; // GetStepScale(0, k) for k = 1, 2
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
        EXPECT_EQ(plant->GetStepScale(0, 1, nullptr, nullptr), c.level1);
        EXPECT_EQ(plant->GetStepScale(0, 2, nullptr, nullptr), c.level2);
        EXPECT_EQ(plant->GetStepScale(1, 1, nullptr, nullptr), 0.0);
        EXPECT_EQ(plant->GetStepScale(1, 2, nullptr, nullptr), 0.0);
        EXPECT_EQ(plant->GetStepScale(0, 3, nullptr, nullptr), -1.0);
        EXPECT_EQ(plant->GetStepStartLevel(0, nullptr, nullptr), c.start0);
        EXPECT_EQ(plant->GetStepStartLevel(1, nullptr, nullptr), c.start1);
        EXPECT_EQ(plant->GetStepStartLevel(2, nullptr, nullptr), c.start2);
        EXPECT_EQ(plant->GetStepStartLevel(3, nullptr, nullptr), -1.0);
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
        // The diode conducts only while the switch is off.
        EXPECT_EQ(plant->GetStructureValue(62, 0.5 * plant->m_D * T), 0.0);
    }
}

// The timing diagram of a double loop: the outer loop drives the inner loop's reference through a
// modulator of gain 1 and keeps no ramp, the inner loop's compensator keeps the carrier's ramp.
// The carrier, the modulating signal and the PWM signal (90, 91, 99) of the plant, asked with the
// outer record first and the inner record second, run on the inner ramp: here 1 V to 2.8 V over
// the whole period, so that without a sensor on the outer record (no ripple) the modulating signal
// is the carrier at the end of the on-time, 1 + 1.8·D, and the PWM signal is 1 for D·T.
TEST(PlantTiming, DoubleLoopCarrierIsTheInnerLoopsRamp)
{
    // The duty cycles of the defaults: buck 3.3/12, boost 1 − 311/400, buck-boost 12/(48 + 12).
    const struct {
        int id;
        double D;
    } cases[] = {{40, 3.3 / 12}, {41, 1 - 311.0 / 400}, {42, 1 - 311.0 / 400}, {43, 12.0 / 60}};
    for (const auto& [id, D] : cases) {
        SCOPED_TRACE(id);
        const auto plant = validated(id);
        const double T = 1.0 / plant->m_Fsw;
        CDocDat outer, inner;
        inner.m_compensator.m_K1 = 2.8; // Vp
        inner.m_compensator.m_K2 = 1.0; // Vv
        inner.m_compensator.m_K3 = T;   // tr
        const double modulating = 1.0 + 1.8 * D;
        for (double part : {0.05, 0.25, 0.5, 0.75, 0.95}) {
            const double t = 2 * T + part * T;
            EXPECT_NEAR(plant->GetTimingValue(90, t, &outer, &inner), 1.0 + 1.8 * part, 1e-9) << part;
            EXPECT_NEAR(plant->GetTimingValue(91, t, &outer, &inner), modulating, 1e-9) << part;
            EXPECT_EQ(plant->GetTimingValue(99, t, &outer, &inner), part < D ? 1.0 : 0.0) << part;
        }
        // A single record is read for all three.
        EXPECT_NEAR(plant->GetTimingValue(90, 2.5 * T, &inner, nullptr), 1.9, 1e-9);
    }
}

// The freewheeling diode's current (curve 62) of the buck, boost and buck-boost under voltage
// mode, current mode, double loop and peak current mode, in both conduction modes, against the
// operating point worked by hand from the inputs: 0 while the switch conducts; from the peak down
// to the valley at the end of the period (continuous conduction) or to 0 after D2·T
// (discontinuous); and over one period, summed numerically, the charge the diode hands on: the
// buck's Io·(1 − D) in continuous and Ipk·D2/2 in discontinuous conduction, the output current
// Io = Po/Vo of the boost and buck-boost in both.
enum class Stage { Buck, Boost, BuckBoost };

struct DiodeCase {
    int typeId;
    Stage stage;
    double Vin, Vo, L, Fsw, Po; // the plant's inputs (Vo: Po/Io for the diode-sensed plants)
    const char* lastInput;      // set to lastValue before the operating point; null: none
    double lastValue;
};

struct DiodeWave {
    int mode;
    double D, peak, valley, fallEnd, mean; // fallEnd: where the current stops, as a part of T
};

DiodeWave WorkedDiodeWave(const DiodeCase& c)
{
    const double Io = c.Po / c.Vo, R = c.Vo * c.Vo / c.Po, K = 2 * c.L * c.Fsw / R, LF = c.L * c.Fsw;
    switch (c.stage) {
    case Stage::Buck: {
        const double Dc = c.Vo / c.Vin;
        if (K > 1 - Dc) {
            const double ripple = (c.Vin - c.Vo) * Dc / LF;
            return {0, Dc, Io + ripple / 2, Io - ripple / 2, 1.0, Io * (1 - Dc)};
        }
        const double D = c.Vo * std::sqrt(K / ((c.Vin - c.Vo) * c.Vin));
        const double Ipk = (c.Vin - c.Vo) * D / LF, D2 = D * (c.Vin - c.Vo) / c.Vo;
        return {1, D, Ipk, 0.0, D + D2, Ipk * D2 / 2};
    }
    case Stage::Boost: {
        const double Dc = 1 - c.Vin / c.Vo;
        if (K > Dc * (1 - Dc) * (1 - Dc)) {
            const double A = Io / (1 - Dc), ripple = c.Vin * Dc / LF;
            return {0, Dc, A + ripple / 2, A - ripple / 2, 1.0, Io};
        }
        const double D = std::sqrt((c.Vo - c.Vin) * c.Vo * K) / c.Vin;
        const double Ipk = c.Vin * D / LF, D2 = D * c.Vin / (c.Vo - c.Vin);
        return {1, D, Ipk, 0.0, D + D2, Io};
    }
    case Stage::BuckBoost: {
        const double Dc = c.Vo / (c.Vin + c.Vo);
        if (K > (1 - Dc) * (1 - Dc)) {
            const double A = Io / (1 - Dc), ripple = c.Vin * Dc / LF;
            return {0, Dc, A + ripple / 2, A - ripple / 2, 1.0, Io};
        }
        const double D = std::sqrt(K) * c.Vo / c.Vin;
        const double Ipk = c.Vin * D / LF, D2 = D * c.Vin / c.Vo;
        return {1, D, Ipk, 0.0, D + D2, Io};
    }
    }
    return {};
}

void SetInput(CPlant& plant, const char* name, double value)
{
    const std::vector<CString> names = plant.GetInputNames();
    const std::vector<double*> values = plant.GetInputPtrs();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == CString(name)) *values[i] = value;
}

TEST(PlantTiming, DiodeCurrentWaveform)
{
    using S = Stage;
    const DiodeCase cases[] = {
        // Voltage mode.
        {3, S::Buck, 12, 3.3, 30e-6, 250e3, 2.5, nullptr, 0},
        {3, S::Buck, 12, 3.3, 30e-6, 250e3, 0.25, nullptr, 0},
        {5, S::Boost, 311, 400, 500e-6, 100e3, 2000, nullptr, 0},
        {5, S::Boost, 311, 400, 500e-6, 100e3, 100, nullptr, 0},
        {9, S::BuckBoost, 48, 12, 100e-6, 100e3, 100, nullptr, 0},
        {9, S::BuckBoost, 48, 12, 100e-6, 100e3, 2, nullptr, 0},
        // Current mode: the inductor current sensed (buck) and the diode current sensed.
        {6, S::Buck, 60, 26, 15e-6, 160e3, 104, nullptr, 0},
        {8, S::Boost, 311, 400, 500e-6, 100e3, 2000, "Io avg(A)", 5},
        {8, S::Boost, 311, 400, 500e-6, 100e3, 100, "Io avg(A)", 0.25},
        {11, S::BuckBoost, 8, 12, 4.7e-6, 200e3, 60, "Io avg(A)", 5},
        {11, S::BuckBoost, 8, 12, 4.7e-6, 200e3, 6, "Io avg(A)", 0.5},
        // Double loop.
        {40, S::Buck, 12, 3.3, 30e-6, 250e3, 2.5, nullptr, 0},
        {40, S::Buck, 12, 3.3, 30e-6, 250e3, 0.25, nullptr, 0},
        {41, S::Boost, 311, 400, 500e-6, 100e3, 2000, nullptr, 0},
        {42, S::Boost, 311, 400, 500e-6, 100e3, 100, nullptr, 0},
        {43, S::BuckBoost, 48, 12, 100e-6, 100e3, 100, nullptr, 0},
        {43, S::BuckBoost, 48, 12, 100e-6, 100e3, 2, nullptr, 0},
        // Peak current mode.
        {80, S::Buck, 12, 3.3, 30e-6, 250e3, 2.5, nullptr, 0},
        {80, S::Buck, 12, 3.3, 30e-6, 250e3, 0.25, nullptr, 0},
        {81, S::Boost, 100, 400, 500e-6, 100e3, 2000, nullptr, 0},
        {81, S::Boost, 100, 400, 500e-6, 100e3, 20, nullptr, 0},
        {82, S::BuckBoost, 48, 12, 100e-6, 100e3, 100, nullptr, 0},
        {82, S::BuckBoost, 48, 12, 100e-6, 100e3, 2, nullptr, 0},
    };
    for (const DiodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typeId << ", Po " << c.Po);
        auto plant = make(c.typeId);
        SetInput(*plant, "Po(W)", c.Po);
        if (c.lastInput) SetInput(*plant, c.lastInput, c.lastValue);
        ASSERT_EQ(plant->ValidateInputs(), Check(0, 0));
        const DiodeWave w = WorkedDiodeWave(c);
        ASSERT_EQ(static_cast<int>(plant->m_mode), w.mode);
        ASSERT_NEAR(plant->m_D, w.D, 1e-12);
        const double T = 1 / c.Fsw, on = w.D * T, eps = 1e-9 * T;
        const auto iD = [&](double t) { return plant->GetStructureValue(62, t); };
        EXPECT_EQ(iD(0.5 * on), 0.0);
        EXPECT_EQ(iD(2 * T + 0.5 * on), 0.0);
        EXPECT_NEAR(iD(on + eps), w.peak, 1e-6 * w.peak);
        EXPECT_NEAR(iD(w.fallEnd * T - eps), w.valley, 1e-6 * w.peak);
        if (w.mode == 1) {
            EXPECT_EQ(iD(0.5 * (w.fallEnd + 1) * T), 0.0);
        }
        // While the switch is off the diode carries the inductor current.
        const double middle = 0.5 * (w.D + w.fallEnd) * T;
        EXPECT_NEAR(iD(middle), plant->GetStructureValue(61, middle), 1e-9 * w.peak);
        // The period's mean by the midpoint rule, over the third period of the time base.
        constexpr int kSteps = 200000;
        double sum = 0;
        for (int i = 0; i < kSteps; ++i) sum += iD(2 * T + (i + 0.5) * T / kSteps);
        EXPECT_NEAR(sum / kSteps, w.mean, 1e-4 * w.mean);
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
        EXPECT_DOUBLE_EQ(plant->GetOnSlope(c.vin, 1, a, L, c.vo), c.v40);
        EXPECT_DOUBLE_EQ(plant->GetOffSlope(c.vin, 1, a, L, c.vo, c.flag), c.v41);
        EXPECT_DOUBLE_EQ(plant->GetCompensationSlope(c.vin, 1, a, L, c.vo, c.flag), c.v42);
    }
    EXPECT_EQ(kPcmcNoValue, -9.255963e61);
}

// The line-to-output function of the current-programmed stage is Gvv + Gvd·Dv, Dv the duty
// cycle's answer to Vin with the voltage loop open and the set's own sense gain. In continuous
// conduction the sampled current loop holds Rs·iL = He·(vc − kv·vo − kg·vin), He the double pole
// at Fsw/2 (damping ωp), kv and kg the averaged gains kf and V31 plus the ramp's share Se·Ts = 1/Fm
// times the steady duty cycle's change, d = (vo − Gvv(0)·vin)/Gvd(0); outside it the averaged
// modulator d = Fm·(vc − Rs·iL − kf·vo − V31·vin).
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
            Complex Dv;
            if (c.mode == 0) {
                const double wn = kTwoPi / 2 * c.Fsw;
                const Complex He = 1.0 / (1.0 + s * set.wp / (wn * wn) + s * s / (wn * wn));
                const double Gvd0 = set.m_fun[0].getValue(0, 0).real(), Gvv0 = set.m_fun[1].getValue(0, 0).real();
                const double kv = set.kf + 1 / (set.Fm * Gvd0), kg = set.V31 - Gvv0 / (set.Fm * Gvd0);
                Dv = -(set.S * m(4) + He * (kv * m(1) + kg)) / (set.S * m(2) + He * kv * m(0));
            } else {
                Dv = -set.Fm * (set.kf * m(1) + set.S * m(4) + set.V31) / (1.0 + set.Fm * (set.kf * m(0) + set.S * m(2)));
            }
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
    for (double t : {0.0, 1e-6, 3e-6}) EXPECT_EQ(plant->GetControlVoltageRipple(t, nullptr), 0.0);
}

} // namespace
