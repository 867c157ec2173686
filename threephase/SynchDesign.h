#pragma once
// The design arithmetic of the phase-locked loop: the phase detector's gain, the loop functions
// (integrator from frequency to angle, PI loop filter) and the PI design from any of its four pairs
// of values, in the analog or the digital domain. Pure functions of their arguments.
#include <complex>

namespace synch {

using Complex = std::complex<double>;

// The eight design values, in the order of the sweep and of the record.
struct Values {
    double PhM = 20.1;  // degrees
    double Fc = 100.12; // Hz
    double ts = 0.0;    // s
    double zeta = 0.0;
    double Kp = 0.0;
    double Ti = 0.0;    // s
    double Kz = 0.0;
    double Rz = 0.0;
    bool operator==(const Values&) const = default;
};

// Design methods (the block's edit groups).
enum Group { kPhMFc = 0, kTsZeta = 1, kKpTi = 2, kKzRz = 3 };

// The amplitude the phase detector sees: 1 normalised; else the grid's phase amplitude, times
// sqrt(3/2) under a power-invariant Clarke transformation (transformation 0).
double Gain(bool normalized, int transformation, double Epeak);

Complex Plant(double G, bool digital, double Ts, Complex s);
Complex Compensator(const Values& v, bool digital, double Ts, Complex s);
Complex OpenLoop(const Values& v, double G, bool digital, double Ts, Complex s);
Complex ClosedLoop(const Values& v, double G, bool digital, double Ts, Complex s);

// Designs from the group's two values; the other six follow. Analog mode clears Kz and Rz and
// does nothing for group 3 (or any unknown group); digital mode does nothing for an unknown group.
void Design(Values& v, int group, bool digital, double G, double Ts);

} // namespace synch
