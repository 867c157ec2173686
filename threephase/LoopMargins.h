#pragma once
// The whole loop, not only its first crossover: the Nyquist count of the closed loop's unstable
// poles, every crossing of 0 dB with its phase margin, and the gain margin nearest 0 dB. A loop is
// followed along the Nyquist path: a small half circle round the origin into the right half-plane
// (so that integrators count as stable), up the imaginary axis to the top of the loop's range (half
// the sampling frequency of a sampled loop, whose response repeats above it) with small half
// circles round the loop's other poles on the axis, then the same path mirrored below the real
// axis. Each passage of the loop through the negative real axis left of -1 is one encirclement of
// -1, clockwise when the phase falls through -180 degrees (modulo 360); the closed loop has as many
// unstable poles as the open loop plus the clockwise encirclements.
#include "threephase/PiDesign.h"

#include <vector>

namespace pidesign {

// What the count needs of a loop besides its response.
struct LoopShape {
    double fTop = kNoLimit;         // a sampled loop: half its sampling frequency
    std::vector<double> axisPoles;  // Hz: poles of the loop on (or just inside) the axis, besides 0
    int openLoopUnstable = 0;       // open-loop poles in the right half-plane (outside the unit circle)
};

// The points of the path and the values of a loop factor there (the uncompensated loop, or the
// whole loop), evaluated once: a controller is then tried on the path at the cost of its own
// response only. The points are close enough that the factor turns by less than 20 degrees and
// changes by less than 4.3 dB between neighbours.
class LoopPath {
public:
    LoopPath(const LoopFunction& factor, const LoopShape& shape);

    enum Kind : unsigned char {
        kArc,    // on the half circle round the origin
        kAxis,   // on the imaginary axis
        kDetour, // on a half circle round a pole on the axis
    };
    struct Point {
        Complex s;
        Complex value;
        double f; // Hz on the axis (the pole's frequency on a detour, 0 on the arc)
        Kind kind;
    };
    const std::vector<Point>& Points() const { return m_points; }
    const LoopShape& Shape() const { return m_shape; }

private:
    std::vector<Point> m_points;
    LoopShape m_shape;
};

// A crossing of 0 dB on the axis and the phase margin there: from the phase followed from the
// origin (below -180 past a whole turn of lag, as the designs take it), and as the distance of the
// loop's angle from -180 degrees, in (-180, 180], which is what stability sees.
struct LoopCrossing {
    double f = 0.0;
    double PhM = 0.0;
    double angleMargin = 0.0;
};

struct LoopAnalysis {
    std::vector<LoopCrossing> crossings; // in frequency order
    int unstablePoles = 0;               // closed-loop poles in the right half-plane
    // The gain margin in dB: the passage of the phase through -180 degrees nearest 0 dB, that is the
    // least change of gain, up or down, that moves the loop through -1. Positive for a stable loop,
    // negative for an unstable one; infinite without such a passage. A sampled loop's value at the
    // top, real, counts as a passage where it is negative.
    double GM = kNoLimit;
    double gmFrequency = 0.0;

    bool Stable() const { return unstablePoles == 0; }
    // The first crossing, or {1 Hz, the margin there} when the loop never crosses 0 dB.
    CrossoverPoint First() const { return m_first; }
    // The crossing nearest -1 of a stable loop: its margin as an angle is the least in size (and
    // keeps its sign). Of an unstable loop the least margin, where the loop passes beyond -1.
    // First when there is none.
    CrossoverPoint Lowest() const;

    CrossoverPoint m_first;
};

// The controller's response at s, multiplied into the path's values; empty: the values are the
// whole loop.
using ControllerFunction = std::function<Complex(Complex)>;

// The analysis of factor(s)*K(s) on the path. With `loop` (the same product as a function), the
// crossings and the gain margin are found exactly by bisection; without, between the path's
// points (enough for the count alone).
LoopAnalysis AnalyseOnPath(const LoopPath& path, const ControllerFunction& K, const LoopFunction* loop = nullptr);

// The count alone: the closed loop's unstable poles of factor*K on the path, or of a loop whose
// values at the path's points are given.
int UnstablePolesOnPath(const LoopPath& path, const ControllerFunction& K);
int UnstablePolesOnPath(const LoopPath& path, const std::vector<Complex>& loopValues);

// A path and the exact analysis of one loop.
LoopAnalysis AnalyseWholeLoop(const LoopFunction& loop, const LoopShape& shape = {});

// The status line of an analysed loop at the crossover (Fc, PhM) the design shows: "OK" and its
// figures when the whole loop is stable, with the lowest margin and its crossing when the loop
// crosses 0 dB more than once and another crossing is nearer -1; else the unstable system's text,
// the number of unstable poles and the figures.
CString LoopStatus(const LoopAnalysis& a, double Fc, double PhM);

} // namespace pidesign
