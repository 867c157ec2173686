#pragma once
// Every crossing of a loop gain T(j·2πf) over a sweep: its passages through 0 dB, each with the
// phase margin there, and its passages through −180° (modulo 360°), where it meets the negative
// real axis, each with the gain margin there and the sense in which the curve passes.
//
// The sweep's points only say where to look. Between two points whose magnitude (or phase) lies
// within a step of the line, the interval is sampled finer: a resonance that lifts |T| above 0 dB
// between two points, or a phase that dips below −180° and comes back, is found there. Finer
// intervals are looked into again only where the curve bends enough to reach the line; each
// crossing is then found on T itself.
#include <complex>
#include <functional>
#include <vector>

namespace loop_crossings {

using Complex = std::complex<double>;
// The loop gain at the n angular frequencies w (rad/s), into out.
using LoopGainOnAxis = std::function<void(const double* w, int n, Complex* out)>;

struct GainCrossing {
    double f = 0;           // Hz
    double phaseMargin = 0; // degrees: the phase there (followed from the sweep's first point,
                            // whose angle is taken in (−180°, 180°]) plus 180°
};

struct PhaseCrossing {
    double f = 0;          // Hz
    double gainMargin = 0; // dB: −20·log10|T| there; negative where |T| > 1
    int sense = 0;         // +1 where the phase falls through the line (the curve passes clockwise
                           // about the origin), −1 where it rises
};

// Which lines a search looks for.
enum Lines { kGainLine = 1, kPhaseLine = 2, kBothLines = 3 };

struct Crossings {
    std::vector<GainCrossing> gain;   // in order of frequency
    std::vector<PhaseCrossing> phase; // in order of frequency

    // The 0 dB crossing of least phase margin (the first of equal ones); null without one.
    const GainCrossing* LeastPhaseMargin() const;
    // The phase crossing nearest 0 dB (the first of equal ones): the smallest change of the loop's
    // gain, up or down, that puts its curve on −1. Null without one.
    const PhaseCrossing* NearestGainMargin() const;
    // The net number of passages of the curve across the negative real axis left of −1, counted
    // clockwise: each is made again by the mirror image of the curve, in the same sense.
    int PassagesLeftOfMinusOne() const;
};

// The crossings of the lines asked for, between the first and the last of the sweep frequencies
// f (Hz, increasing, at least two).
Crossings Find(const LoopGainOnAxis& T, const std::vector<double>& f, int lines = kBothLines);

// 20·log10|z|.
double MagnitudeDb(Complex z);
// The angle of z in degrees, in [−180°, 180°].
double AngleDeg(Complex z);
// The angle from a to b in degrees, in (−180°, 180°].
double TurnDeg(Complex a, Complex b);

// The root of g between fa and fb (g(fa) = ga and g(fb) = gb of opposite signs, or one of them
// 0), found in log f by regula falsi with the Illinois step, to a relative width of 1e-12.
double RootBetween(double fa, double fb, double ga, double gb, const std::function<double(double)>& g);

} // namespace loop_crossings
