// The plant's loop functions evaluated with a real loop record: sensor K = 0.5, modulator
// Fm = 0.25 and a constant compensator R = 8, around a plant whose G(s) is 2 at every s.
#include "plants/Plant.h"

#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using Complex = std::complex<double>;
const Complex s1(0.0, 1.0);

void setConstant(CMetaFunci& element, int type, double gain)
{
    element.m_type = type;
    element.m_poly[2][4] = gain; // numerator s^0
    element.m_poly[3][4] = 1.0;  // denominator s^0
}

struct Loop {
    CDocDat record;
    explicit Loop(int compensatorType, double R = 8.0)
    {
        setConstant(record.m_sensor, 18, 0.5);
        setConstant(record.m_modulator, 23, 0.25);
        setConstant(record.m_compensator, compensatorType, R);
    }
};

class ConstantPlant : public CPlant {
public:
    Complex G{2.0, 0.0};
    Complex Evaluate(double, double) const override { return G; }
};

// A plant whose G·K·Fm product is replaced (as the peak-current-mode plants do).
class OwnProductPlant : public ConstantPlant {
public:
    Complex Q{100.0, 0.0};
    Complex EvalGpFmH(Complex, CDocDat*) override { return Q; }
};

void expectComplex(Complex got, Complex want, const char* what)
{
    EXPECT_NEAR(got.real(), want.real(), 1e-12 * (1 + std::abs(want))) << what;
    EXPECT_NEAR(got.imag(), want.imag(), 1e-12 * (1 + std::abs(want))) << what;
}

} // namespace

TEST(PlantLoop, LoopProductsAndClosedLoopByCompensatorType)
{
    ConstantPlant p;
    Loop type4(4), type39(39);
    // A = G·K·Fm = 0.25; T = R·A = 2.
    expectComplex(p.EvaluateKind(39, s1, &type4.record, nullptr), {0.25, 0}, "A");
    expectComplex(p.EvaluateKind(40, s1, &type4.record, nullptr), {2.0, 0}, "T");
    // Type 4: A·(1 + R)/(K·(1 + T)) = 2.25/1.5; type 39: R·G·Fm/(1 + T) = 4/3.
    expectComplex(p.EvaluateKind(41, s1, &type4.record, nullptr), {1.5, 0}, "CL type 4");
    expectComplex(p.EvaluateKind(41, s1, &type39.record, nullptr), {4.0 / 3.0, 0}, "CL type 39");
    EXPECT_EQ(p.EvaluateKind(44, s1, &type4.record, nullptr), Complex(0, 0));
    EXPECT_NEAR(p.GetModdB(40, 1.0, &type4.record, nullptr), 20 * std::log10(2.0), 1e-12);
}

TEST(PlantLoop, ClosedLoopOfADirectCompensatorUsesThePlantItself)
{
    OwnProductPlant p;
    Loop type39(39), type4(4);
    // Type 39 ignores the plant's own product: still 4/3.
    expectComplex(p.EvaluateKind(41, s1, &type39.record, nullptr), {4.0 / 3.0, 0}, "type 39");
    // Type 4 uses it: 100·9/(0.5·(1 + 800)).
    expectComplex(p.EvaluateKind(41, s1, &type4.record, nullptr), {900.0 / 400.5, 0}, "type 4");
    // With a huge loop gain the closed loop tends to (1 + R)/(K·R), not 1/K.
    Loop r3(4, 3.0);
    p.Q = 1e9;
    EXPECT_NEAR(p.EvaluateKind(41, s1, &r3.record, nullptr).real(), 4.0 / 1.5, 1e-8);
}

TEST(PlantLoop, ExactlyZeroDenominatorsGiveZero)
{
    ConstantPlant p;
    Loop type39(39, -4.0); // 1 + R·Fm·K·G = 1 − 4·0.25 = 0
    EXPECT_EQ(p.EvaluateKind(41, s1, &type39.record, nullptr), Complex(0, 0));
    Loop noSensor(4);
    setConstant(noSensor.record.m_sensor, 18, 0.0);
    EXPECT_EQ(p.EvaluateKind(41, s1, &noSensor.record, nullptr), Complex(0, 0));
    EXPECT_EQ(p.EvalReferenceToOutput(s1, &noSensor.record), Complex(0, 0));
}

TEST(PlantLoop, ReferenceResponsesAndReferenceVoltage)
{
    ConstantPlant p;
    p.m_Vo = 12;
    Loop type4(4), type39(39);
    // T/(K·(1 + T)) = 2/1.5.
    expectComplex(p.EvalReferenceToOutput(s1, &type4.record), {4.0 / 3.0, 0}, "reference to output");
    // G·|Fm0|·R'/(1 + G·K·R·|Fm0|): R' = 1 + R = 9 for type 4, R = 8 for type 39.
    expectComplex(p.EvalUserReferenceResponse(s1, &type4.record), {1.5, 0}, "user type 4");
    expectComplex(p.EvalUserReferenceResponse(s1, &type39.record), {4.0 / 3.0, 0}, "user type 39");
    // Embedded divider: G·|Fm0|·(1 + R + Hc/X) with Hc = 6 and X = 3.
    setConstant(type4.record.m_sensor, 19, 1.0);
    type4.record.m_compensator.m_funS.SetCoefs(6, 0, 0, 0, 1, 0, 0, 0);
    type4.record.m_ccc.Rar = 3;
    // The divider gives K = 1: denominator 1 + 2·8·0.25 = 5.
    expectComplex(p.EvalUserReferenceResponseBySensor(s1, &type4.record), {0.5 * 11 / 5, 0}, "sensor 19");
    setConstant(type4.record.m_sensor, 20, 1.0);
    EXPECT_EQ(p.EvalUserReferenceResponseBySensor(s1, &type4.record), Complex(0, 0));

    struct Case {
        int sensor;
        double expected;
    };
    const Case cases[] = {{18, 2.5}, {50, 2.5}, {19, 1.25}, {85, 9.0}, {20, 0.0}, {0, 0.0}};
    for (const Case& c : cases) {
        Loop loop(4);
        loop.record.m_sensor.m_type = c.sensor;
        loop.record.m_sensor.m_aux = 2.5;
        loop.record.m_compensator.m_aux = 1.25;
        EXPECT_EQ(p.GetVref(&loop.record), c.expected) << c.sensor;
    }
}

namespace {

// A voltage-mode single-loop plant with G = 2, Gvv = 0.3, Zo = 0.1 and duty cycle D.
class VoltagePlant : public CPlantSingleLoop, public CPlantVoltage {
public:
    VoltagePlant()
    {
        m_CFunS0.SetCoefs(2, 0, 0, 0, 1, 0, 0, 0);
        m_CFunS1.SetCoefs(0.3, 0, 0, 0, 1, 0, 0, 0);
        m_CFunS2.SetCoefs(0.1, 0, 0, 0, 1, 0, 0, 0);
        m_poly[0][4] = 2; // G(s) = 2 in continuous conduction
        m_poly[1][4] = 1;
        m_Fsw = 100e3;
        m_Vin = 12;
    }
    Complex EvalInputCurrentPerInputVoltage(Complex) const override { return {4.0, 0.0}; }
};

} // namespace

TEST(PlantVoltage, ClosedLoopsAndStepResponses)
{
    VoltagePlant p;
    CPlant& plant = p;
    CGraphicInterface& curves = p;
    Loop loop(4);
    // T0 = K·G·Fm0·R = 0.5·2·0.25·8 = 2.
    expectComplex(plant.EvaluateKind(42, s1, &loop.record, nullptr), {0.1, 0}, "Gvv closed");
    expectComplex(plant.EvaluateKind(43, s1, &loop.record, nullptr), {0.1 / 3, 0}, "Zo closed");
    // Only Y3 = 4 is nonzero: Zi = 1/4.
    expectComplex(plant.EvaluateKind(47, s1, &loop.record, nullptr), {0.25, 0}, "Zi closed");
    EXPECT_EQ(plant.EvaluateKind(44, s1, &loop.record, nullptr), Complex(0, 0));
    expectComplex(plant.EvaluateKind(41, s1, &loop.record, nullptr), {1.5, 0}, "CL");

    // Step responses: reference (1 + R)·G·Fm0/(1 + T0), load Zo/(1 + T0), line Gvv/(1 + T0).
    expectComplex(curves.EvaluateKind(s1, 0, &loop.record, nullptr), {1.5, 0}, "reference step");
    expectComplex(curves.EvaluateKind(s1, 1, &loop.record, nullptr), {0.1 / 3, 0}, "load step");
    expectComplex(curves.EvaluateKind(s1, 2, &loop.record, nullptr), {0.1, 0}, "line step");
    EXPECT_EQ(curves.EvaluateKind(s1, 3, &loop.record, nullptr), Complex(0, 0));

    // Embedded divider without a compensator network: G·Fm0·(1 + R)/(1 + T0), K = 1 so T0 = 4.
    setConstant(loop.record.m_sensor, 19, 1.0);
    expectComplex(curves.EvaluateKind(s1, 0, &loop.record, nullptr), {0.5 * 9 / 5, 0}, "sensor 19");

    // A digital compensator (here an equation in z tabulated at R = 8) answers every step with
    // T/(K·(1 + T)) = 2/1.5.
    Loop digital(4);
    digital.record.m_compensator.SetTable(1, {1.0}, {8.0}, {0.0}, 87);
    for (int kind : {0, 1, 2})
        expectComplex(curves.EvaluateKind(s1, kind, &digital.record, nullptr), {4.0 / 3.0, 0}, "digital");
}

TEST(PlantSingleLoop, CarrierOfTheAnalogModulator)
{
    VoltagePlant p;
    Loop loop(4);
    const double T = 1e-5;
    loop.record.m_compensator.m_K1 = 3.0;      // Vp
    loop.record.m_compensator.m_K2 = 1.0;      // Vv
    loop.record.m_compensator.m_K3 = 0.8 * T;  // tr
    const double cases[][2] = {{0, 1.0}, {0.8 * T, 3.0}, {0.9 * T, 2.0}, {T, 1.0}, {2.4 * T, 2.0}};
    for (const auto& c : cases) EXPECT_NEAR(p.GetTimingValue(90, c[0], &loop.record, nullptr), c[1], 1e-12) << c[0] / T;
}

// A compensator without ramp data (rise time 0) gives a sawtooth falling from Vp over the whole
// period, never the 0/0 of the rising branch at the start of a period; without any ramp data the
// carrier is 0.
TEST(PlantSingleLoop, CarrierWithoutRiseTime)
{
    VoltagePlant p;
    const double T = 1e-5;
    const struct {
        double Vp, Vv, t, carrier;
    } cases[] = {
        {3.0, 1.0, 0, 3.0}, {3.0, 1.0, 0.5 * T, 2.0}, {3.0, 1.0, 0.75 * T, 1.5}, {3.0, 1.0, 2 * T, 3.0},
        {0.0, 0.0, 0, 0.0}, {0.0, 0.0, 0.3 * T, 0.0},
    };
    for (const auto& c : cases) {
        Loop loop(4);
        loop.record.m_compensator.m_K1 = c.Vp;
        loop.record.m_compensator.m_K2 = c.Vv;
        loop.record.m_compensator.m_K3 = 0.0;
        EXPECT_NEAR(p.GetTimingValue(90, c.t, &loop.record, nullptr), c.carrier, 1e-12) << c.Vp << " " << c.t / T;
    }
}

TEST(PlantSingleLoop, DigitalPwmCounterDutyAndOutput)
{
    VoltagePlant p;
    p.m_D = 0.5;
    Loop loop(56);
    CDigitalCompAlgor& settings = loop.record.m_compensator.m_digitalComp;
    settings.Nsteps = 4096;
    settings.tsync = 0;
    settings.Fsamp = 100e3;
    settings.Gmod = 1234;
    const double T = 1e-5;

    // Triangular: the counter has its valley in the middle of the gate (D·T/2) and peaks at
    // Nsteps − 1 half a period later.
    settings.m_dpwmType = 2;
    EXPECT_NEAR(p.GetDpwmCounter(0.25 * T, &loop.record), 0, 1e-9);
    EXPECT_NEAR(p.GetDpwmCounter(0.75 * T, &loop.record), 4095, 1e-9);
    EXPECT_NEAR(p.GetDpwmCounter(0.5 * T, &loop.record), 2047.5, 1e-9);

    // Trailing edge: the counter ramps up from its reset at the start of the period.
    settings.m_dpwmType = 0;
    EXPECT_NEAR(p.GetTimingValue(97, 0.25 * T, &loop.record, nullptr), 1023.75, 1e-9);
    EXPECT_NEAR(p.GetTimingValue(98, 0.0, &loop.record, nullptr), 2047.5, 1e-9);
    EXPECT_EQ(p.GetTimingValue(102, 0.1 * T, &loop.record, nullptr), 1.0);
    EXPECT_EQ(p.GetTimingValue(102, 0.6 * T, &loop.record, nullptr), 0.0);

    // Ad-hoc: the duty is Gmod whatever the plant's duty cycle.
    settings.m_dpwmType = 3;
    p.m_D = 0.1;
    EXPECT_EQ(p.GetDpwmDuty(0.0, &loop.record), 1234);
    EXPECT_EQ(p.GetDpwmCounter(0.0, &loop.record), 0.0);
    // An unknown type: counter and duty 0, so the output is 1.
    settings.m_dpwmType = 7;
    EXPECT_EQ(p.GetDpwmDuty(0.0, &loop.record), 0.0);
    EXPECT_EQ(p.GetDpwmOutput(0.3 * T, &loop.record), 1.0);
}

// The digital PWM is drawn in step with the power stage, whose switch is on for the first D·T of
// each period: for every counter type, duty cycle, synchronisation time and sampling frequency the
// output is 1 exactly there (points on an edge aside).
TEST(PlantSingleLoop, DigitalPwmIsOnWhileTheSwitchIsOn)
{
    VoltagePlant p;
    Loop loop(56);
    CDigitalCompAlgor& settings = loop.record.m_compensator.m_digitalComp;
    settings.Nsteps = 1024;
    const double T = 1e-5;
    for (int type : {0, 1, 2})
        for (double D : {0.1, 0.275, 0.5, 0.8})
            for (auto [tsync, Fsamp] : {std::pair{0.0, 100e3}, {2.5e-6, 250e3}, {12e-6, 200e3}}) {
                settings.m_dpwmType = type;
                settings.tsync = tsync;
                settings.Fsamp = Fsamp;
                p.m_D = D;
                for (int k = 0; k < 400; ++k) {
                    const double t = (k + 0.5) * 3 * T / 400; // three periods, off the edges
                    const double u = std::fmod(t, T);
                    if (std::fabs(u - D * T) < 1e-3 * T) continue;
                    EXPECT_EQ(p.GetDpwmOutput(t, &loop.record), u < D * T ? 1.0 : 0.0)
                        << "type " << type << " D " << D << " tsync " << tsync << " t/T " << t / T;
                }
            }
}

TEST(PlantSingleLoop, TransientSettingsFollowTheCrossoverFrequency)
{
    VoltagePlant p;
    Loop loop(4);
    loop.record.m_dat.setFc(1e3);
    double F = 0, x = 0;
    int N = 0;
    // The base gives no natural frequency: f1 = 0 < f2.
    EXPECT_EQ(p.GetTransientSettings(F, N, x, &loop.record, nullptr), 1);
    EXPECT_EQ(F, 5e4);
    EXPECT_EQ(N, 512);
    p.m_Vin = 0;
    EXPECT_EQ(p.GetTransientSettings(F, N, x, &loop.record, nullptr), 0);
}

TEST(PlantVoltage, StepLevelsAroundTheOutputVoltage)
{
    VoltagePlant p;
    p.m_Vo = 5;
    p.m_Io = 2;
    Loop loop(4);
    loop.record.m_sensor.m_aux = 2.5; // the divider's reference
    struct Case {
        int which, kind;
        double level;
    };
    const Case cases[] = {{0, 0, 2.5}, {1, 0, 2.5}, {0, 1, 2.0}, {1, 1, 0.0},
                          {0, 2, 12.0}, {1, 2, 0.0}, {0, 3, -1.0}, {1, -1, -1.0}};
    for (const Case& c : cases)
        EXPECT_EQ(p.GetStepScale(c.which, c.kind, &loop.record, nullptr), c.level) << c.which << " " << c.kind;
    for (int kind : {0, 1, 2}) EXPECT_EQ(p.GetStepStartLevel(kind, &loop.record, nullptr), 5.0);
    EXPECT_EQ(p.GetStepStartLevel(3, &loop.record, nullptr), -1.0);
}

namespace {

// One harmonic, cosine 0.3 and sine 0.4, of the sensed current and of the current into the output
// network alike.
class OneHarmonicPlant : public VoltagePlant {
public:
    double GetRippleCurrentCos(int n, double, double) override { return n == 1 ? 0.3 : 0.0; }
    double GetRippleCurrentSin(int n, double, double) override { return n == 1 ? 0.4 : 0.0; }
    double GetOutputCurrentCos(int n, double, double) override { return n == 1 ? 0.3 : 0.0; }
    double GetOutputCurrentSin(int n, double, double) override { return n == 1 ? 0.4 : 0.0; }
};

} // namespace

// The compensator's ripple is its answer to the sensed ripple: the current's harmonic as such
// (GetCompensatorOutputRipple), or, for the voltage loop's modulating signal, the output
// voltage's harmonic, which is the current's through R ∥ (Rc + 1/(s·C)).
TEST(PlantSingleLoop, CompensatorRippleAndModulatingSignal)
{
    OneHarmonicPlant p;
    p.m_D = 0.4;
    p.m_R = 2;
    p.m_Rc = 0.01;
    p.m_C = 1e-5;
    Loop loop(4);
    const double T = 1e-5, w = 6.283185307179586 / T;
    loop.record.m_compensator.m_K1 = 3.0;
    loop.record.m_compensator.m_K2 = 1.0;
    loop.record.m_compensator.m_K3 = 0.8 * T;
    // −|K0|·|R|·0.5·sin(ωt + atan2(0.3, 0.4)), with K0 = 0.5 and R = 8.
    for (double t : {0.0, 0.13 * T, 0.71 * T}) {
        const double expected = -0.5 * 8 * 0.5 * std::sin(w * t + std::atan2(0.3, 0.4));
        EXPECT_NEAR(p.GetCompensatorOutputRipple(t, &loop.record), expected, 1e-12) << t / T;
    }
    // Z = R·(Rc + 1/jwC)/(R + Rc + 1/jwC), worked with the real and imaginary parts apart.
    const double xc = -1 / (w * 1e-5);
    const double nr = 2 * 0.01, ni = 2 * xc, dr = 2.01, di = xc;
    const double zr = (nr * dr + ni * di) / (dr * dr + di * di), zi = (ni * dr - nr * di) / (dr * dr + di * di);
    auto ripple = [&](double t) {
        return -0.5 * 8 * 0.5 * std::hypot(zr, zi) * std::sin(w * t + std::atan2(0.3, 0.4) + std::atan2(zi, zr));
    };
    // The modulating signal meets the carrier at the end of the on-time, and carries the ripple.
    EXPECT_NEAR(p.GetModulatingSignal(0.4 * T, &loop.record), 1.0 + 2.0 * 0.4 / 0.8, 1e-12);
    for (double t : {0.1 * T, 0.65 * T})
        EXPECT_NEAR(p.GetModulatingSignal(t, &loop.record) - p.GetModulatingSignal(0.4 * T, &loop.record),
                    ripple(t) - ripple(0.4 * T), 1e-12)
            << t / T;
}
