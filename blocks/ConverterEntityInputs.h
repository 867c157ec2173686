#pragma once
// The inputs of the three-phase small-signal models (the current-loop, voltage-loop and closed-loop
// entities): the configuration of the single-line diagram, the power stage's values and the
// responses of the sensors, compensators and modulator. The models read one record through the
// converter's typed queries each time they compute, so they never hold another block.
#include <complex>
#include <functional>

class CConverter;

// What the sensor, compensator, modulator and phase-locked-loop blocks supply: each response is a
// function of the complex frequency s.
struct ThreePhaseLoopElements {
    using Response = std::function<std::complex<double>(std::complex<double>)>;
    Response currentSensor;       // Hi(s)
    Response gridSensor;          // He(s)
    Response voltageSensor;       // Hv(s)
    Response currentCompensator;  // Ci(s)
    Response voltageCompensator;  // Cv(s)
    double currentSensorDelay = 0.0; // Td (s)
    double updatePeriod = 0.0;       // T of the digital current loop (s); 0 in an analog design
    double carrierPeak = 10.0;       // Vp: the modulator's analog peak or digital count
    double kes = 1.0;                // gain of the grid voltage sensor
    bool pllAlignD = true;
    bool pllAlignQ = false;
};

struct ThreePhaseInputs {
    using Complex = std::complex<double>;

    // Configuration.
    bool filterL = true;
    bool filterLCLPassive = false;
    bool dq = true;
    bool synchNone = false;
    bool loadR = true;
    bool loadCPL = false;
    bool alignD = true;
    bool alignQ = false;

    // Power stage (Kd is 0 unless the filter has active damping).
    double fline = 50.0, Vo = 0.0, Po = 0.0, C = 0.0, Rc = 0.0, L = 0.0, RL = 0.0, L1 = 0.0, RL1 = 0.0, L2 = 0.0,
           RL2 = 0.0, Cf = 0.0, Rcf = 0.0, Rd = 0.0, Cd = 0.0, Kd = 0.0, Rload = 0.0, Epk = 0.0;
    // Grid angular frequency.
    double w = 0.0;

    // Loop elements.
    ThreePhaseLoopElements loop;

    Complex Hi(Complex s) const { return Eval(loop.currentSensor, s); }
    Complex He(Complex s) const { return Eval(loop.gridSensor, s); }
    Complex Hv(Complex s) const { return Eval(loop.voltageSensor, s); }
    Complex Ci(Complex s) const { return Eval(loop.currentCompensator, s); }
    Complex Cv(Complex s) const { return Eval(loop.voltageCompensator, s); }

    // An element that is absent responds 0.
    static Complex Eval(const ThreePhaseLoopElements::Response& f, Complex s) { return f ? f(s) : Complex(); }
};

// What the sensors, compensators, modulator and phase-locked loop of the converter answer now; the
// responses ask the blocks at each call (the converter must outlive the record).
ThreePhaseLoopElements ReadLoopElements(CConverter& converter);

// The record as the converter's queries give it now.
ThreePhaseInputs ReadThreePhaseInputs(CConverter& converter);
