#pragma once
// The inputs of the three-phase models in the tests: a converter of the program's blocks whose
// sensors, compensators, modulator and phase-locked loop answer as fixture F0 or F1 says, and the
// three design cases the tests check the models on.
#include "blocks/Converter.h"
#include "blocks/ConverterEntityInputs.h"
#include "blocks/Unifilar.h"

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

namespace three_phase_test {

using Complex = std::complex<double>;

inline Complex Pole(Complex s, double hz) { return 1.0 / (1.0 + s / (2.0 * std::numbers::pi * hz)); }

// F0: analog sensors at 100 kHz, no delay, He = Kes = 1, carrier peak 10, PLL aligned on d, PI
// compensators Ci = 2.5(1 + 2e-4·s)/(2e-4·s) and Cv = 0.5(1 + 1e-3·s)/(1e-3·s).
inline ThreePhaseLoopElements F0()
{
    ThreePhaseLoopElements e;
    e.currentSensor = [](Complex s) { return Pole(s, 100000.0); };
    e.voltageSensor = [](Complex s) { return Pole(s, 100000.0); };
    e.gridSensor = [](Complex) { return Complex(1.0, 0.0); };
    e.currentCompensator = [](Complex s) { return 2.5 * (1.0 + 2e-4 * s) / (2e-4 * s); };
    e.voltageCompensator = [](Complex s) { return 0.5 * (1.0 + 1e-3 * s) / (1e-3 * s); };
    e.currentSensorDelay = 0.0;
    e.carrierPeak = 10.0;
    e.kes = 1.0;
    e.pllAlignD = true;
    e.pllAlignQ = false;
    return e;
}

// F1: F0 with sensors at 5 kHz (current) and 10 kHz (output voltage), Td = 37.5 µs, a digital
// carrier of 1024 counts and discrete PI compensators at 40 kHz.
inline ThreePhaseLoopElements F1()
{
    ThreePhaseLoopElements e = F0();
    e.currentSensor = [](Complex s) { return Pole(s, 5000.0); };
    e.voltageSensor = [](Complex s) { return Pole(s, 10000.0); };
    e.currentSensorDelay = 37.5e-6;
    e.carrierPeak = 1024.0;
    e.currentCompensator = [](Complex s) {
        const Complex z = std::exp(s / 40000.0);
        return 2.5 * (z - 0.875) / (z - 1.0);
    };
    e.voltageCompensator = [](Complex s) {
        const Complex z = std::exp(s / 40000.0);
        return 0.5 * (z - 0.975) / (z - 1.0);
    };
    return e;
}

inline void AlignQ(ThreePhaseLoopElements& e)
{
    e.pllAlignD = false;
    e.pllAlignQ = true;
}

inline CUnifilar& Diagram(CConverter& c) { return *dynamic_cast<CUnifilar*>(c.GetEntity(0)); }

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
        c.SetLoopElements(F0());
        d.SetMainFilter(CUnifilar::kFilterL);
        d.SetControl(CUnifilar::kControlDq);
        d.SetLoad(CUnifilar::kLoadR);
        break;
    case Case::B: {
        ThreePhaseLoopElements e = F1();
        AlignQ(e);
        c.SetLoopElements(e);
        d.SetMainFilter(CUnifilar::kFilterLCLActive);
        d.SetControl(CUnifilar::kControlDq);
        d.SetSynch(CUnifilar::kSynchSRF);
        d.SetLoad(CUnifilar::kLoadCPL);
        break;
    }
    case Case::C: {
        ThreePhaseLoopElements e = F0();
        e.currentCompensator = [](Complex s) {
            const double w0 = 2.0 * std::numbers::pi * 50.0;
            return 2.5 + 1000.0 * s / (s * s + w0 * w0);
        };
        c.SetLoopElements(e);
        d.SetMainFilter(CUnifilar::kFilterLCLPassive);
        d.SetControl(CUnifilar::kControlAlphaBetaPR);
        d.SetLoad(CUnifilar::kLoadConstantCurrent);
        break;
    }
    }
}

inline std::unique_ptr<CConverter> MakeCase(Case which)
{
    auto c = std::make_unique<CConverter>();
    SetCase(*c, which);
    return c;
}

// s = j·2πf.
inline Complex At(double hz) { return Complex(0.0, 2.0 * std::numbers::pi * hz); }

} // namespace three_phase_test
