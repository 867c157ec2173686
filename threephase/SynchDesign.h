#pragma once
// The design arithmetic of the phase-locked loop: the phase detector's gain, the loop functions
// (integrator from frequency to angle, PI loop filter, and the quadrature-signal generator of the
// QSG PLL) and the PI design from any of its four pairs of values, in the analog or the digital
// domain. Pure functions of their arguments.
#include <complex>
#include <vector>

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

// The gain of the quadrature-signal generator (a second-order generalised integrator).
constexpr double kQsgGain = 1.4142135623730951;
// Seen from the phase error, a generator of gain k tuned to the grid's angular frequency w passes
// the error through a first-order low pass at k*w/2 rad/s: the corner that the QSG PLL's loop
// carries (0: the plain SRF PLL, no generator).
double QsgCorner(double gridFrequencyHz);

// The loop: detector gain G, domain and sampling period, and the generator's corner (rad/s, 0 for
// none).
struct Loop {
    double G = 1.0;
    bool digital = false;
    double Ts = 1e-4;
    double qsg = 0.0;
};

// G/s, digitally G·Ts/(z − 1): the angle moves at each sample by the frequency the PI gave, and
// the detector compares the grid with the angle of the update before, so one sample passes from
// error to angle. Times the generator's a/(s + a), digitally a·Ts/(1 + a·Ts − z⁻¹).
Complex Plant(double G, bool digital, double Ts, Complex s, double qsg = 0.0);
// The plant's phase at f Hz in radians, followed from 0 Hz: −π/2 for the integrator, −ω·Ts/2 for
// its sample of delay, less the generator's lag. Past half a turn it is not folded back.
double PlantPhase(const Loop& loop, double f);
Complex Compensator(const Values& v, bool digital, double Ts, Complex s);
Complex OpenLoop(const Values& v, double G, bool digital, double Ts, Complex s, double qsg = 0.0);
Complex ClosedLoop(const Values& v, double G, bool digital, double Ts, Complex s, double qsg = 0.0);

// The poles of the closed loop 1 + L = 0 from its characteristic polynomial: s-plane poles for the
// analog loop, z-plane poles for the digital one.
std::vector<Complex> ClosedLoopPoles(const Values& v, const Loop& loop);
// Every pole in the left half plane (analog) or inside the unit circle (digital).
bool IsStable(const Values& v, const Loop& loop);

// Designs from the group's two values; the other six follow. Analog mode clears Kz and Rz and
// does nothing for group 3 (or any unknown group); digital mode does nothing for an unknown group.
// A PhM and Fc that the PI cannot reach with Kp > 0 and Ti > 0 (0 <= Rz < 1 digitally), or only
// with a closed loop that is not stable, have no design: false, and the values are left for the
// caller to restore.
bool Design(Values& v, int group, bool digital, double G, double Ts, double qsg = 0.0);

// ζ and ts (the 2 % settling time 4/(ζ·ωn)). Without a generator those of the analog PI (Kp, Ti)
// on the analog loop, (2ζωn·s + ωn²)/(s² + 2ζωn·s + ωn²), in either domain; with one, those of
// the slowest pole of the third-order loop that runs (a sampled pole z taken as s = ln(z)/Ts).
void DampingAndSettling(Values& v, const Loop& loop);

// The phase margins a PI reaches at crossover f on the loop (both 180 where none is reached);
// outside them the solution map is shaded, and a point inside has a stable design.
void MarginBounds(const Loop& loop, double f, double& low, double& high);

// The gain margin in dB of the open loop with these values; infinite when its phase never reaches
// −180 degrees. A sampled loop's phase reaches it at half the sampling frequency as well, where
// every factor of the loop is real.
double GainMargin(const Values& v, const Loop& loop);

// The crossover (Hz) at which the loop's plant leaves a PI with a margin of PhM degrees as much lag
// as the plant itself adds to its integrator: the generator (and a sampled loop's delay) and the
// PI share equally the (90 − PhM) degrees the margin leaves. Searched below `below` Hz; 0 when the
// margin is not between 0 and 90 degrees.
double SharedLagCrossover(const Loop& loop, double PhM, double below);

} // namespace synch
