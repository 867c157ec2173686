#pragma once
// The design arithmetic the three-phase compensators and the phase-locked loop share: a PI or a
// P-resonant controller placed so that the loop it closes crosses 0 dB at a chosen frequency with a
// chosen phase margin, and the analysis that goes the other way (from given gains to the crossover
// and margin they give). Pure functions of their arguments; the blocks supply their own loops.
#include <complex>
#include <functional>

namespace pidesign {

using Complex = std::complex<double>;
// A loop response as a function of s.
using LoopFunction = std::function<Complex(Complex)>;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadPerDegree = 0.017453292519943295;

// The frequency grid of the crossover search: point k of 1000, from 1 Hz (k = 0) up, six decades.
double GridFrequency(int k);

// The first crossing of 0 dB on the grid, either direction: the mean of the two grid points that
// bracket it (a point exactly at 0 dB makes the pair ending there qualify). 1.0 Hz when the loop
// stays on one side over the whole grid.
double FindCrossover(const LoopFunction& loop);

// The loop's phase at f Hz in degrees, in (-180, 180].
double LoopPhase(const LoopFunction& loop, double f);

struct CrossoverPoint {
    double Fc = 0.0;  // Hz
    double PhM = 0.0; // degrees
};

// From given gains: the crossover of the loop and its phase margin there.
CrossoverPoint AnalyseLoop(const LoopFunction& loop);

// --- Designs at one point: G is the uncompensated loop at s = j*wc, phm the margin in radians ---
struct PiGains {
    double Kp = 0.0;
    double Ti = 0.0;
};

// K(s) = Kp*(1 + 1/(Ti*s)) whose phase lag puts the loop at phm - 180 deg and |L| = 1 at wc.
PiGains DesignAnalogPi(Complex G, double wc, double phm);

struct DigitalPi {
    double Kz = 0.0;
    double Rz = 0.0;
    double Ti = 0.0;
    double Kp = 0.0;
};

// K(z) = Kz*(z - Rz)/(z - 1) at sampling period T, placed the same way at z1 = exp(j*wc*T); Ti and
// Kp are the standard-form values whose backward-Euler form it is.
DigitalPi DesignDigitalPi(Complex G, double wc, double phm, double T);

// The backward-Euler ties of the digital PI: Kz = Kp*(Ti + T)/Ti, Rz = Ti/(Ti + T) ...
DigitalPi DigitalPiFromKpTi(double Kp, double Ti, double T);
// ... and back: Ti = T/(1/Rz - 1), Kp = Ti*Kz/(Ti + T).
DigitalPi DigitalPiFromKzRz(double Kz, double Rz, double T);

struct ResonantGains {
    double Kp = 0.0;
    double Ki = 0.0;
};

// K(s) = Kp + Ki*s/(s^2 + w0^2), w0 the grid angular frequency: at wc, K = Kp*(1 + j*t) with the
// t that puts the loop phase at phm - 180 deg, and |L| = 1.
ResonantGains DesignResonant(Complex G, double wc, double phm, double w0);

// --- Rational functions (b2 x^2 + b1 x + b0)/(a2 x^2 + a1 x + a0), x = s or z ----------------------
struct Coefficients {
    double b2 = 0.0, b1 = 0.0, b0 = 0.0;
    double a2 = 0.0, a1 = 0.0, a0 = 0.0;
    bool operator==(const Coefficients&) const = default;
};

// Kp*(Ti*s + 1)/(Ti*s): the same row for the standard and the parallel form.
Coefficients AnalogPiRow(double Kp, double Ti);
// Kz*(z - Rz)/(z - 1).
Coefficients DigitalPiRow(double Kz, double Rz);
// (Kp*s^2 + Ki*s + Kp*w0^2)/(s^2 + w0^2).
Coefficients AnalogResonantRow(double Kp, double Ki, double w0);
// The analog resonant row under s = (1 - 1/z)/T, multiplied by T^2, in powers of 1/z: b2 + b1/z +
// b0/z^2 over a2 + a1/z + a0/z^2.
Coefficients DigitalResonantRow(double Kp, double Ki, double w0, double T);

// Responses of the shapes above.
Complex EvalAnalogPiStandard(double Kp, double Ti, Complex s);
Complex EvalAnalogPiParallel(double Kp, double Ki, Complex s);
Complex EvalDigitalPi(double Kz, double Rz, double T, Complex s);
Complex EvalAnalogResonant(double Kp, double Ki, double w0, Complex s);
// The digital resonant function from its row, at z = exp(s*T).
Complex EvalDigitalResonant(const Coefficients& c, double T, Complex s);

} // namespace pidesign
