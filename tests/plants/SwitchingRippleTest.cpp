// The switching ripple the waveform panes draw for the voltage-mode dc-dc plants, in continuous
// and discontinuous conduction, against the ripple worked out apart (tests/plants/RippleReference.h):
// the output voltage against a simulation of the output network driven by the topology's own
// current, the modulating signal against that current's harmonics through the network, the divider
// and the compensator evaluated here, and the PWM train against the duty cycle.
#include "plants/Plant.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/plants/RippleReference.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;
using namespace dv::testing::ripple;

constexpr int kOutputVoltage = 65;
constexpr int kModulatingSignal = 91;
constexpr int kPwm = 99;
constexpr int kPaneSamples = 300; // what the design window's panes draw

enum Topology { kBuck = 3, kBoost = 5, kBuckBoost = 9, kFlyback = 12, kForward = 32 };

struct Case {
    const char* name;
    Topology topology;
    std::map<std::string, double> inputs; // by the plant dialog's names
    bool continuous;
    double fc;
};

// Each topology with a capacitor of 50 mOhm series resistance, at full load and at a light load that
// leaves it in discontinuous conduction.
std::vector<Case> Cases()
{
    const std::map<std::string, double> buck = {{"Vin(V)", 12}, {"L(H)", 30e-6}, {"Rc(Ohms)", 0.05},  {"C(F)", 160e-6},
                                                {"Po(W)", 2.5}, {"Fsw(Hz)", 250e3}, {"Vo(V)", 3.3}};
    const std::map<std::string, double> boost = {{"Vin(V)", 12}, {"L(H)", 50e-6}, {"Rc(Ohms)", 0.05}, {"C(F)", 220e-6},
                                                 {"Po(W)", 20},  {"Fsw(Hz)", 100e3}, {"Vo(V)", 24}};
    const std::map<std::string, double> buckBoost = {{"Vin(V)", 48}, {"L(H)", 100e-6},  {"Rc(Ohms)", 0.05},
                                                     {"C(F)", 120e-6}, {"Po(W)", 100}, {"Fsw(Hz)", 100e3},
                                                     {"Vo(V)", 12}};
    const std::map<std::string, double> flyback = {{"Vin(V)", 20}, {"L(H)", 80e-6}, {"Rc(Ohms)", 0.05},
                                                   {"C(F)", 1e-3},  {"Po(W)", 25},  {"Nt", 0.5},
                                                   {"Fsw(Hz)", 250e3}, {"Vo(V)", 5}};
    const std::map<std::string, double> forward = {{"Vin(V)", 48}, {"L(H)", 20e-6},  {"Rc(Ohms)", 0.05},
                                                   {"C(F)", 220e-6}, {"Po(W)", 50}, {"Nt", 0.5},
                                                   {"Fsw(Hz)", 100e3}, {"Vo(V)", 12}};
    auto light = [](std::map<std::string, double> inputs, double Po) {
        inputs["Po(W)"] = Po;
        return inputs;
    };
    return {
        {"buck", kBuck, buck, true, 20e3},
        {"buck DCM", kBuck, light(buck, 0.1), false, 5e3},
        {"boost", kBoost, boost, true, 2e3},
        {"boost DCM", kBoost, light(boost, 2), false, 2e3},
        {"buck-boost", kBuckBoost, buckBoost, true, 2e3},
        {"buck-boost DCM", kBuckBoost, light(buckBoost, 1), false, 2e3},
        {"flyback", kFlyback, flyback, true, 2e3},
        {"flyback DCM", kFlyback, light(flyback, 1), false, 2e3},
        {"forward", kForward, forward, true, 5e3},
        {"forward DCM", kForward, light(forward, 2), false, 2e3},
    };
}

std::unique_ptr<CPlant> PlantOf(const Case& c)
{
    std::unique_ptr<CPlant> plant = DefaultPlant(c.topology);
    const std::vector<CString> names = plant->GetInputNames();
    const std::vector<double*> inputs = plant->GetInputPtrs();
    for (const auto& [name, value] : c.inputs) {
        size_t i = 0;
        while (i < names.size() && names[i].str() != name) ++i;
        EXPECT_LT(i, names.size()) << c.name << ": no input " << name;
        if (i < names.size()) *inputs[i] = value;
    }
    plant->ValidateInputs();
    return plant;
}

// The current the topology feeds its output network, from the case's own numbers and the plant's
// duty cycle.
Current CurrentOf(const Case& c, double D)
{
    const auto& in = c.inputs;
    Converter k;
    k.Vin = in.at("Vin(V)");
    k.Vo = in.at("Vo(V)");
    k.L = in.at("L(H)");
    k.Fsw = in.at("Fsw(Hz)");
    k.Io = in.at("Po(W)") / k.Vo;
    k.Nt = in.count("Nt") ? in.at("Nt") : 1.0;
    k.D = D;
    k.continuous = c.continuous;
    switch (c.topology) {
    case kBuck: return BuckInductor(k);
    case kBoost: return BoostDiode(k);
    case kBuckBoost: return BuckBoostDiode(k);
    case kFlyback: return FlybackSecondary(k);
    case kForward: return ForwardInductor(k);
    }
    return {};
}

double Load(const Case& c) { return c.inputs.at("Vo(V)") * c.inputs.at("Vo(V)") / c.inputs.at("Po(W)"); }

} // namespace

// The output voltage is the network's steady state, jumps and all: its peak to peak within 1 % of
// the simulated network's, in both conduction modes. (Twenty harmonics rang at the diode current's
// jumps: 9 % of each jump over and under.)
TEST(SwitchingRipple, OutputVoltageIsTheNetworksSteadyState)
{
    for (const Case& c : Cases()) {
        std::unique_ptr<CPlant> plant = PlantOf(c);
        ASSERT_EQ(static_cast<int>(plant->m_mode), c.continuous ? 0 : 1) << c.name;
        const Current current = CurrentOf(c, plant->m_D);
        const double expected =
            PeakToPeak(SimulatedOutput(current, Load(c), c.inputs.at("Rc(Ohms)"), c.inputs.at("C(F)")));
        // Finely sampled, so that the peaks at the jumps are seen.
        std::vector<double> t(8001), vo;
        plant->GetTimeBase(t);
        plant->FillWaveform(kOutputVoltage, t, vo, nullptr);
        EXPECT_NEAR(PeakToPeak(vo), expected, 0.01 * expected) << c.name;
        EXPECT_EQ(vo[123], plant->GetSteadyWaveform(t[123])) << c.name;
        // Centred on Vo.
        double mean = 0;
        for (size_t i = 0; i + 1 < vo.size(); ++i) mean += vo[i];
        EXPECT_NEAR(mean / (vo.size() - 1), c.inputs.at("Vo(V)"), 0.02 * expected) << c.name;
    }
}

// The modulating signal is the compensator's answer to the output-voltage ripple seen through the
// divider: within 10 % of the ripple worked out here, and the PWM train it cuts from the ramp is on
// for D of the time.
TEST(SwitchingRipple, VoltageModeModulatingSignalFollowsTheOutputRipple)
{
    for (const Case& c : Cases()) {
        std::unique_ptr<CPlant> built = PlantOf(c);
        CDocDat d;
        d.SetPlant(*built);
        const double Vo = c.inputs.at("Vo(V)"), Fsw = c.inputs.at("Fsw(Hz)");
        SetDivider(d.m_sensor, 2.5 / Vo, Vo);
        SetGain(d.m_modulator, 1 / 1.8);
        SetCompensatorType(d.m_compensator, 4, 10000, 2.5);
        d.m_compensator.m_K1 = 2.8; // ramp from 1 V to 2.8 V over the whole period
        d.m_compensator.m_K2 = 1.0;
        d.m_compensator.m_K3 = 1 / Fsw;
        d.m_dat.fmin = 10;
        d.m_dat.fmax = 1e6;
        d.m_dat.setFc(c.fc);
        d.m_dat.setPhM(60);
        d.TabulateLoopWithoutCompensator();
        ASSERT_NE(d.CalculateRegulator(0, 0, nullptr), 0) << c.name;
        CPlant* plant = d.GetPlant();
        ASSERT_EQ(static_cast<int>(plant->m_mode), c.continuous ? 0 : 1) << c.name;

        std::vector<double> t(kPaneSamples), mod, pwm;
        plant->GetTimeBase(t);
        plant->FillWaveformWithDesign(kModulatingSignal, t, mod, &d, nullptr);
        plant->FillWaveformWithDesign(kPwm, t, pwm, &d, nullptr);

        const double R = Load(c), Rc = c.inputs.at("Rc(Ohms)"), C = c.inputs.at("C(F)"), K0 = 2.5 / Vo;
        const CMetaFunci& compensator = d.m_compensator;
        const std::vector<double> expected = Synthesize(
            CurrentOf(c, plant->m_D), [&](Complex s) { return -K0 * Rational(compensator, s) * Network(R, Rc, C, s); },
            t, 2000);
        EXPECT_NEAR(PeakToPeak(mod), PeakToPeak(expected), 0.1 * PeakToPeak(expected)) << c.name;
        EXPECT_NEAR(Duty(pwm), plant->m_D, 0.03) << c.name;
    }
}

// Without a capacitor the output follows the current through the load; without a load there is
// no ripple.
TEST(SwitchingRipple, OutputWithoutCapacitorOrLoad)
{
    const Case boost = Cases()[2];
    std::unique_ptr<CPlant> plant = PlantOf(boost);
    const Current current = CurrentOf(boost, plant->m_D);
    const double T = current.T, R = plant->m_R;
    plant->m_C = 0;
    const double mean = boost.inputs.at("Po(W)") / boost.inputs.at("Vo(V)");
    for (double t : {0.1 * T, 0.7 * T, 0.93 * T})
        EXPECT_NEAR(plant->GetSteadyWaveform(t), plant->m_Vo + R * (current.At(t) - mean), 1e-9 * plant->m_Vo) << t / T;
    plant->m_R = 0;
    for (double t : {0.1 * T, 0.7 * T}) EXPECT_EQ(plant->GetSteadyWaveform(t), plant->m_Vo);
}
