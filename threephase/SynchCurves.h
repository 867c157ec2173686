#pragma once
// The time and frequency responses of the phase-locked loop, as pure functions: the step-response
// settings, the waveform sample count, the grid angle with a phase step, the simulated loop that
// tracks it, and the Nyquist curve of the analog open loop.
#include "threephase/SynchDesign.h"

#include <functional>
#include <vector>

namespace synch {

struct TransientSettings {
    double fmax = 0.0; // Hz
    int N = 0;         // samples
    double dt = 0.0;   // s
};
// N = 512 and fmax = 50·Fc above 50 Hz; below, enough samples for the slower loop (at most 32768)
// over fmax = 1250 Hz. A crossover that is not a positive number is taken as the slowest.
TransientSettings TransientSettingsFor(double Fc);

struct SampleCount {
    int count = 1;
    double dt = 1e-6; // s
};
// Seven grid periods plus the settling time (or 2.5 settling times when they are longer), in
// steps of 1 µs up to 10000 samples. One sample when ts or the span is not a positive number.
SampleCount WaveformSampleCount(double ts, double fl);

// The grid angle: a sawtooth at fl, with a phase step of +0.5 rad (align d) or −0.5 rad (align q)
// after 3.2 periods. theta[0] is kept.
void ReferenceAngle(std::vector<double>& theta, double fl, double dt, int align);

struct PhaseStepRun {
    std::vector<double> estimated; // θ̂, rad
    std::vector<double> vd, vq;    // detector voltages after the generator (per unit when G = 1)
    std::vector<double> omega;     // estimated angular frequency, rad/s
};
// The PLL of `loop` tracking `reference`, whose samples are dt apart. The detector sees
// v_d = G·cos(θ − θ̂) and v_q = G·sin(θ − θ̂) (through the generator's low pass in the QSG PLL), so
// the angle θ̂ of the d axis locks onto the grid voltage with align d, holding v_q at 0, and a
// quarter turn behind it with align q, holding v_d at 0: the axis the grid voltage lies on is the
// one of the loop model. Analog: the PI (Kp, Ti) in incremental form, stepped at dt. Digital: every
// Ts the detector reads the grid against the angle of the update before, then the PI
// Kz·(z − Rz)/(z − 1) and the integrator Ts/(1 − z⁻¹) update the angle (the loop G·Ts/(z − 1) of
// the design); the angle and the detector's voltages are held between samples.
void SimulatePhaseStep(const std::vector<double>& reference, const Loop& loop, const Values& v, double fl, double dt,
                       int align, PhaseStepRun& out);

// The open loop at ∓ω for 1000 log-spaced frequencies from 1 Hz to fTop: the negative frequencies
// first, then the positive ones back, 2000 points.
void NyquistPoints(const std::function<std::complex<double>(std::complex<double>)>& openLoop, double fTop,
                   std::vector<double>& re, std::vector<double>& im);

} // namespace synch
