#pragma once
// The inputs of the three-phase models in the tests: a converter of the program's blocks whose
// sensors, compensators, modulator and phase-locked loop answer as fixture F0 or F1 says, and the
// three design cases the tests check the models on.
#include "blocks/Converter.h"
#include "blocks/ConverterEntityInputs.h"
#include "blocks/Unifilar.h"
#include "threephase/CompensatorCurrent.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorCurrent.h"
#include "threephase/SensorVoltageE.h"
#include "threephase/SensorVoltageVo.h"
#include "threephase/Synch.h"

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

namespace three_phase_test {

using Complex = std::complex<double>;

inline Complex Pole(Complex s, double hz) { return 1.0 / (1.0 + s / (2.0 * std::numbers::pi * hz)); }

inline CUnifilar& Diagram(CConverter& c) { return *dynamic_cast<CUnifilar*>(c.GetEntity(0)); }

template <class Block>
Block& BlockOf(CConverter& c, int type)
{
    return *dynamic_cast<Block*>(c.GetEntity(type));
}

inline CSensorCurrent& CurrentSensor(CConverter& c) { return BlockOf<CSensorCurrent>(c, 3); }
inline CSensorVoltageE& GridSensor(CConverter& c) { return BlockOf<CSensorVoltageE>(c, 4); }
inline CSensorVoltageVo& VoltageSensor(CConverter& c) { return BlockOf<CSensorVoltageVo>(c, 5); }
inline CCompensatorCurrent& CurrentCompensator(CConverter& c) { return BlockOf<CCompensatorCurrent>(c, 10); }
inline CCompensatorVoltage& VoltageCompensator(CConverter& c) { return BlockOf<CCompensatorVoltage>(c, 12); }

// A sensor's transducer: gain 1, bandwidth `hz`, no conditioning, low-pass or digital filter; unity
// gain feedback so a digital design's ADC leaves the response a plain pole.
inline void SetTransducer(CSensorBlock& sensor, double hz)
{
    const std::vector<double*> values = sensor.GetAllValuePtrs();
    *values[0] = 1.0;
    *values[1] = hz;
    sensor.SetSignalConditioning(false);
    sensor.SetLowPassFilter(false);
    sensor.SetDigitalFilter(false);
    sensor.SetUnityGainFeedback(true);
}

// A compensator given by its gains: the edit group that analyses them keeps them through every
// later recalculation. Analog PI: Kp, Ti; P-resonant: Kp, Ki; digital PI: Kz, Rz.
inline void SetPi(CCompensatorBlock& k, double Kp, double Ti)
{
    k.SetValues(50.0, 1000.0, Kp, Ti, Kp / Ti, 0.0, 0.0);
    k.SetEditGroup(CCompensatorBlock::kGroupKpTi);
    k.Calculate();
}
inline void SetResonant(CCompensatorBlock& k, double Kp, double Ki)
{
    k.SetValues(50.0, 1000.0, Kp, Kp / Ki, Ki, 0.0, 0.0);
    k.SetEditGroup(CCompensatorBlock::kGroupKpKi);
    k.Calculate();
}
inline void SetDigitalPi(CCompensatorBlock& k, double Kz, double Rz)
{
    k.SetValues(50.0, 1000.0, 0.0, 0.0, 0.0, Kz, Rz);
    k.SetEditGroup(CCompensatorBlock::kGroupKzRz);
    k.Calculate();
}

inline void AlignQ(CConverter& c) { BlockOf<CSynch>(c, 6).SetAlign(CSynch::kAlignQ); }

// F0: analog design, sensors at 100 kHz, no delay, He = Kes = 1, carrier peak 10, PLL aligned on d,
// PI compensators Ci = 2.5(1 + 2e-4·s)/(2e-4·s) and Cv = 0.5(1 + 1e-3·s)/(1e-3·s).
inline void F0(CConverter& c)
{
    Diagram(c).SetDigital(false);
    SetTransducer(CurrentSensor(c), 100000.0);
    SetTransducer(VoltageSensor(c), 100000.0);
    BlockOf<CSynch>(c, 6).SetAlign(CSynch::kAlignD);
    SetPi(CurrentCompensator(c), 2.5, 2e-4);
    SetPi(VoltageCompensator(c), 0.5, 1e-3);
}

// F1: a digital design at 40 kHz with single update (Td = 37.5 µs, 1024 carrier counts), sensors
// at 5 kHz (current) and 10 kHz (output voltage), the grid voltage sensor's ADC followed by its
// unity-gain feedback (He = Kes = 1, as in F0), compensators Ci = 2.5(z − 0.875)/(z − 1) and
// Cv = 0.5(z − 0.975)/(z − 1), z = e^(s/40000).
inline void F1(CConverter& c)
{
    Diagram(c).SetDigital(true);
    GridSensor(c).SetUnityGainFeedback(true);
    SetTransducer(CurrentSensor(c), 5000.0);
    SetTransducer(VoltageSensor(c), 10000.0);
    CurrentSensor(c).SetModulatingTechnique(CSensorCurrent::kSingleUpdate);
    BlockOf<CSynch>(c, 6).SetAlign(CSynch::kAlignD);
    SetDigitalPi(CurrentCompensator(c), 2.5, 0.875);
    SetDigitalPi(VoltageCompensator(c), 0.5, 0.975);
}

enum class Case { A, B, C };

// A: F0, L filter, dq, aligned d, resistive load.
// B: F1, LCL with active damping, dq, aligned q, constant-power load.
// C: F0 with the P-resonant Ci = 2.5 + 1000·s/(s² + (2π·50)²), LCL with passive damping,
//    alpha-beta control, constant-current load.
inline void SetCase(CConverter& c, Case which)
{
    CUnifilar& d = Diagram(c);
    switch (which) {
    case Case::A:
        d.SetMainFilter(CUnifilar::kFilterL);
        d.SetControl(CUnifilar::kControlDq);
        d.SetLoad(CUnifilar::kLoadR);
        break;
    case Case::B:
        d.SetMainFilter(CUnifilar::kFilterLCLActive);
        d.SetControl(CUnifilar::kControlDq);
        d.SetSynch(CUnifilar::kSynchSRF);
        d.SetLoad(CUnifilar::kLoadCPL);
        break;
    case Case::C:
        d.SetMainFilter(CUnifilar::kFilterLCLPassive);
        d.SetControl(CUnifilar::kControlAlphaBetaPR);
        d.SetLoad(CUnifilar::kLoadConstantCurrent);
        break;
    }
    // The blocks are set once the diagram is: the compensators' edit groups depend on the control.
    switch (which) {
    case Case::A: F0(c); break;
    case Case::B:
        F1(c);
        AlignQ(c);
        break;
    case Case::C:
        F0(c);
        SetResonant(CurrentCompensator(c), 2.5, 1000.0);
        break;
    }
}

inline std::unique_ptr<CConverter> MakeCase(Case which)
{
    auto c = std::make_unique<CConverter>(CreateEntity);
    SetCase(*c, which);
    return c;
}

// s = j·2πf.
inline Complex At(double hz) { return Complex(0.0, 2.0 * std::numbers::pi * hz); }

} // namespace three_phase_test
