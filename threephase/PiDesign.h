#pragma once
// The design arithmetic the three-phase compensators and the phase-locked loop share: a PI or a
// P-resonant controller placed so that the loop it closes crosses 0 dB at a chosen frequency with a
// chosen phase margin, and the analysis that goes the other way (from given gains to the crossover
// and margin they give). Pure functions of their arguments; the blocks supply their own loops.
#include "core/LoopAnalysis.h"
#include "platform/base/String.h"

#include <complex>
#include <functional>
#include <limits>
#include <optional>

namespace pidesign {

using loop_analysis::Complex;
using loop_analysis::CrossoverPoint;
using loop_analysis::GridFrequency;
using loop_analysis::kNoLimit;
using loop_analysis::kTwoPi;
using loop_analysis::LoopFunction;
using loop_analysis::MarginOfPhase;

constexpr double kRadPerDegree = 0.017453292519943295;

// The first crossing of 0 dB on the grid, either direction: the mean of the two grid points that
// bracket it (a point exactly at 0 dB makes the pair ending there qualify). 1.0 Hz when the loop
// stays on one side over the whole grid. A sampled loop is searched below `fTop` only (half its
// sampling frequency): above it its response repeats what lies below.
double FindCrossover(const LoopFunction& loop, double fTop = kNoLimit);

// The loop's phase at f Hz in degrees, in (-180, 180].
double LoopPhase(const LoopFunction& loop, double f);

// The phase of the loop at f Hz in degrees, followed from the bottom of the search grid (where it is
// taken in (-180, 180]) through every other grid point below f, so that a loop that lags by more
// than a turn says so: its principal angle alone reads as a margin again past every whole turn.
double FollowedPhase(const LoopFunction& loop, double f);

// From given gains: the crossover of the loop and its phase margin there, the phase followed from
// the bottom of the grid. A loop closed by a controller with an integrator lags by 90 degrees or
// more down there, by 180 with an integrator in the plant too: its phase is taken in (-270, 90]
// there, so that a lag a hair past 180 does not read as a lead.
CrossoverPoint AnalyseLoop(const LoopFunction& loop, double fTop = kNoLimit);

// The gain margin in dB of a loop without poles in the right half-plane but its integrators (the
// whole-loop analysis of LoopMargins.h below fTop): the passage of the loop's phase through -180
// degrees (modulo 360) nearest 0 dB, that is the least change of gain, up or down, that moves the
// loop through -1; positive when the closed loop is stable, negative when not. Infinite
// (unbounded) when the phase never passes -180 degrees. A finite fTop is half the sampling frequency
// of a sampled loop, whose value there is real: negative, it is a passage too.
double GainMargin(const LoopFunction& loop, double fTop = kNoLimit);

// The crossover, the phase margin and the gain margin on one line: the gain margin of a loop
// whose closed loop is not stable reads as not applying, an infinite one of a stable loop as
// unbounded (core/FigureNames.h).
CString MarginFigures(double Fc, double PhM, double GM, bool stable);
// The status line of a loop that stands: "OK" and its figures, or, for a margin of 0 or less, the
// unstable system's text and the figures below it.
CString MarginStatus(double Fc, double PhM, double GM);
// The status of a design point without a design: why, then what the gains kept reach, and
// whether the loop with them is stable (without that, whether the margin is above 0).
CString KeptGainsStatus(const CString& problem, double Fc, double PhM, double GM);
CString KeptGainsStatus(const CString& problem, double Fc, double PhM, double GM, bool stable);
// A report's lines of a text: a tab before each, after an empty line; empty for an empty text.
CString ReportLines(const CString& text);

// --- Designs at one point: G is the uncompensated loop at s = j*wc, phm the margin in radians ---
// A design keeps the sign that closes the loop negatively (Kp > 0, Ti > 0, 0 <= Rz < 1): a point
// that such a controller cannot reach has no design (nullopt), never one folded into negative
// gains. The margin asked must lie strictly between 0 and 180 degrees.

// The phase (radians, in [-pi, pi]) a controller must add at the crossover so that the loop stands
// at phm - pi there, taken with its quadrant.
double RequiredPhase(Complex G, double phm);
// The same from the loop's followed phase at the crossover (radians, FollowedPhase): phm - pi -
// angle, not folded, so that a loop that lags by more than a turn there has no design.
double RequiredPhase(double followedAngle, double phm);

// The phase margins (degrees) a controller shape reaches at one crossover: an empty band (low >=
// high) when none. The solution maps shade outside it, and a design inside it has a solution.
struct MarginBand {
    double low = 0.0, high = 0.0;
    bool Contains(double phmDeg) const { return phmDeg > low && phmDeg < high; }
};
// An analog PI lags by 0 to 90 degrees; a digital PI at z1 = exp(j*wc*T) by 0 to 90 - wc*T/2
// degrees (T = 0: the analog band), and nothing from half the sampling frequency on. `angleDeg` is
// the uncompensated loop's phase at the crossover in degrees, followed from the bottom of the
// frequency range (FollowedPhase, or the unwrapped phase of a map): past 180 degrees of lag no PI
// gives a margin above 0.
MarginBand PiMarginBand(double angleDeg, double wc = 0.0, double T = 0.0);

// The part of a band whose designs leave the closed loop stable, by `stable`(margin): tried near
// both ends; where one end is unstable, the boundary found by bisection to a tenth of a degree;
// where both are, from a stable middle both ways (and nothing when the middle is unstable too).
MarginBand StableBand(const MarginBand& band, const std::function<bool(double)>& stable);

// The resonant term of a P-resonant controller at w, the factor of Ki in K = Kp + Ki*R: analog
// j*w/(w0^2 - w^2) (T = 0), digital its backward-difference form T*(1 - 1/z)/((1 + w0^2*T^2) - 2/z +
// 1/z^2) at z = exp(j*w*T), the controller the digital row runs.
Complex ResonantTerm(double w, double w0, double T = 0.0);

// P-resonant with Kp > 0 and Ki > 0: the controller turns the loop by the angles between 0 and that
// of its resonant term, a lead below the resonance and a lag above it (up to 90 degrees analog,
// less the higher a digital one runs); nothing at the resonance itself. `angleDeg` followed too.
MarginBand ResonantMarginBand(double angleDeg, double wc, double w0, double T = 0.0);

struct PiGains {
    double Kp = 0.0;
    double Ti = 0.0;
};

// K(s) = Kp*(1 + 1/(Ti*s)) whose phase lag puts the loop at phm - 180 deg and |L| = 1 at wc. With
// `followed`, the loop's followed phase at wc (radians), the lag is taken from it; without, from
// G's principal angle (a loop that never lags by more than half a turn).
std::optional<PiGains> DesignAnalogPi(Complex G, double wc, double phm, std::optional<double> followed = {});

struct DigitalPi {
    double Kz = 0.0;
    double Rz = 0.0;
    double Ti = 0.0;
    double Kp = 0.0;
};

// K(z) = Kz*(z - Rz)/(z - 1) at sampling period T, placed the same way at z1 = exp(j*wc*T); Ti and
// Kp are the standard-form values whose backward-Euler form it is. Only below half the sampling
// frequency, with the zero in [0, 1).
std::optional<DigitalPi> DesignDigitalPi(Complex G, double wc, double phm, double T,
                                         std::optional<double> followed = {});

// The backward-Euler ties of the digital PI: Kz = Kp*(Ti + T)/Ti, Rz = Ti/(Ti + T) ...
DigitalPi DigitalPiFromKpTi(double Kp, double Ti, double T);
// ... and back: Ti = T/(1/Rz - 1), Kp = Ti*Kz/(Ti + T).
DigitalPi DigitalPiFromKzRz(double Kz, double Rz, double T);

struct ResonantGains {
    double Kp = 0.0;
    double Ki = 0.0;
};

// K = Kp + Ki*R (R = ResonantTerm(wc, w0, T); T = 0 the analog K(s) = Kp + Ki*s/(s^2 + w0^2), T > 0
// the digital row's controller), w0 the grid angular frequency, with |L| = 1 and the loop phase at
// phm - 180 deg at wc, and Kp > 0, Ki > 0: only within ResonantMarginBand. `followed` as for the PI.
std::optional<ResonantGains> DesignResonant(Complex G, double wc, double phm, double w0,
                                            std::optional<double> followed = {}, double T = 0.0);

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
