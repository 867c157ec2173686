#pragma once
// The whole loop, not only its first crossover: the Nyquist count of the closed loop's unstable
// poles, every crossing of 0 dB with its phase margin, and the gain margin nearest 0 dB. Every
// loop of the program is judged here, single-phase and three-phase alike.
//
// A loop is followed along the Nyquist path: a small half circle round the origin into the right
// half-plane (so that integrators count as stable), up the imaginary axis to the top of the loop's
// range (half the sampling frequency of a sampled loop, whose response repeats above it; for an
// analog loop until it has fallen far below 0 dB on its high-frequency asymptote) with small half
// circles round the loop's other poles on the axis, then the same path mirrored below the real
// axis. Each passage of the loop through the negative real axis left of -1 is one encirclement of
// -1, clockwise when the phase falls through -180 degrees (modulo 360); the closed loop has as many
// unstable poles as the open loop plus the clockwise encirclements.
#include <complex>
#include <functional>
#include <limits>
#include <vector>

namespace loop_analysis {

using Complex = std::complex<double>;
// A loop response as a function of s.
using LoopFunction = std::function<Complex(Complex)>;
// A loop response on the imaginary axis, at the n angular frequencies w (rad/s), into out: the
// loops that evaluate a whole sweep at once faster than point by point.
using LoopOnAxis = std::function<void(const double* w, int n, Complex* out)>;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// The frequency grid the path is laid on: point k of 1000 from 1 Hz (k = 0) up, six decades; past
// k = 1000 the same step on.
double GridFrequency(int k);

// The phase margin of a loop whose phase at the crossover is `phaseDeg`: in (-180, 180], negative
// when the loop is unstable there, for a phase in (-360, 0]. A phase followed past a whole turn of
// lag gives a margin below -180: the loop has crossed -180 degrees before its crossover.
double MarginOfPhase(double phaseDeg);

struct CrossoverPoint {
    double Fc = 0.0;  // Hz
    double PhM = 0.0; // degrees
};

// What the count needs of a loop besides its response.
struct LoopShape {
    double fTop = kNoLimit;         // a sampled loop: half its sampling frequency
    std::vector<double> axisPoles;  // Hz: poles of the loop on (or just inside) the axis, besides 0
    int openLoopUnstable = 0;       // open-loop poles in the right half-plane (outside the unit circle)
    // An analog loop whose features reach above the grid: the path is followed on in the grid's
    // steps at least up to here before its end is looked for.
    double fHigh = 0.0;
    // An analog loop known only up to a frequency (a table's last row): the path ends there.
    double fEnd = kNoLimit;
    // The path's points on the axis from 1 Hz up: every gridStride-th point of the grid. A loop
    // that turns slowly but where its steps are split can take fewer than all of them.
    int gridStride = 1;
};

// The points of the path and the values of a loop factor there (the uncompensated loop, or the
// whole loop), evaluated once: a controller is then tried on the path at the cost of its own
// response only. The points are close enough that the factor turns by less than 20 degrees and
// changes by less than 4.3 dB between neighbours.
class LoopPath {
public:
    // `onAxis`, when given, evaluates the factor on the axis (the same function as `factor` there)
    // a stretch of the grid at a time.
    LoopPath(const LoopFunction& factor, const LoopShape& shape, const LoopOnAxis& onAxis = {});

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
    // Whether the factor had a finite value wherever the path went; if not, the distance from the
    // origin (Hz) of the first point where it had none. Such points are left out of the path.
    bool Finite() const { return m_nonFiniteHz < 0.0; }
    double NonFiniteHz() const { return m_nonFiniteHz; }

private:
    // Whether the axis points from `first` on end with a decade on a falling asymptote.
    bool OnFallingAsymptote(size_t first) const;

    std::vector<Point> m_points;
    LoopShape m_shape;
    double m_nonFiniteHz = -1.0;
};

// A crossing of 0 dB on the axis and the phase margin there: from the phase followed from the
// origin (below -180 past a whole turn of lag, as the designs take it), and as the distance of the
// loop's angle from -180 degrees, in (-180, 180], which is what stability sees.
struct LoopCrossing {
    double f = 0.0;
    double PhM = 0.0;
    double angleMargin = 0.0;
    // The followed phase plus 180 degrees, as it is (not brought back past 180): of several
    // crossings the least is the one whose phase has fallen furthest.
    double followedMargin = 0.0;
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
    // The loop's own level in dB at that passage (above 0 where a gain cut by that much reaches
    // -1); infinite without one.
    double gmLevelDb = kNoLimit;

    // False for an analog loop still at or above 0 dB where its path ends (1 GHz, or where it is
    // known up to): a crossing may lie beyond.
    bool followedToItsEnd = true;
    // False when the loop had no finite value somewhere on its path: nothing above describes it,
    // and it is not called stable.
    bool finite = true;

    bool Stable() const { return finite && unstablePoles == 0; }
    // The first crossing, or {1 Hz, the margin there} when the loop never crosses 0 dB.
    CrossoverPoint First() const { return m_first; }
    // The crossing of least followed margin, with its margin as an angle; First when there is
    // none.
    CrossoverPoint Least() const;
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
// points (enough for the count alone, and for crossings to a few hundredths of a degree).
LoopAnalysis AnalyseOnPath(const LoopPath& path, const ControllerFunction& K, const LoopFunction* loop = nullptr);
// The same from the loop's values at the path's points, given.
LoopAnalysis AnalyseValues(const LoopPath& path, const std::vector<Complex>& loopValues,
                           const LoopFunction* loop = nullptr);

// What a design's acceptance needs, quickly, from the loop's values on the path: the count, every
// 0 dB crossing with its margins, and whether the loop was followed to its end; no gain margin.
// With `loop` the crossings are found on the loop itself, as the full analysis finds them;
// without, between the path's points.
LoopAnalysis CountAndCrossings(const LoopPath& path, const std::vector<Complex>& loopValues,
                               const LoopFunction* loop = nullptr);

// The count alone: the closed loop's unstable poles of factor*K on the path, or of a loop whose
// values at the path's points are given.
int UnstablePolesOnPath(const LoopPath& path, const ControllerFunction& K);
int UnstablePolesOnPath(const LoopPath& path, const std::vector<Complex>& loopValues);

// A path and the exact analysis of one loop.
LoopAnalysis AnalyseWholeLoop(const LoopFunction& loop, const LoopShape& shape = {});

} // namespace loop_analysis
