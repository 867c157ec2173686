#pragma once
// The loop of a compensator that works on samples. Between the sample the compensator reads and
// the power stage lies the time the hardware needs: a digital PWM moves the switch's edges at fixed
// instants of its period, the period the new duty cycle is loaded in depends on when the
// computation ends, and an analog modulator behind a converter sees the compensator's output held
// for a sampling period. The loop this gives is a sampled one: what the compensator reads at
// e^(jωTs) is the continuous part of the loop (modulator, power stage, sensor) at ω and at every
// image ω + m·ωs, each seen through that timing. Its response repeats itself every fs and mirrors
// itself about fs/2, so nothing above fs/2 is new.
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

class CDocDat;
class CMetaFunci;
class CPlant;

namespace sampled_loop {

using Complex = std::complex<double>;

// What carries a sample to the switch, normalised to 1 at DC.
struct Timing {
    enum Kind { kNone, kEdges, kHold };
    Kind kind = kNone;
    // The rate the loop is sampled at (Hz): the compensator's sampling frequency, or the modulation
    // frequency where the compensator samples faster and each modulation period loads only one of
    // its outputs.
    double fs = 0;
    double compensatorFs = 0; // the compensator's own sampling frequency (Hz)
    // From the sample to the start of the modulation period its duty cycle is loaded in (negative
    // for a sample taken within that period, before its edges), or to the hold (s).
    double start = 0;
    // The edges the duty cycle moves within that period (s from its start), with the share of the
    // duty each moves: one edge for trailing and leading edge and for a plain delay, two halves for
    // a triangular carrier.
    int edges = 0;
    double edgeAt[2] = {0, 0};
    double share[2] = {0, 0};
    // A sample held for several modulation periods (sampling slower than the modulation) moves
    // the edges of each of them.
    int periods = 1;
    double Te = 0; // modulation period (s)
    // Sampling and modulation out of step (a ratio fs/fe = samples/frame periods that is not
    // whole): the loop repeats itself over a frame of `framePeriods` modulation periods holding
    // `frameSamples` samples. Each period loads the last output ready by its first moved edge,
    // which lies the computation plus one of framePeriods offsets, spreadStep apart, after its
    // sample: a response to a sine at w, read back at w, sees the mean of those delays' responses
    // (`start` holds the least). 1 and 1 for a loop in step.
    int framePeriods = 1, frameSamples = 1;
    double spreadStep = 0;

    bool Sampled() const { return kind != kNone && fs > 0; }
    // Whether the compensator runs faster than the loop's sampling: its outputs between the ones
    // loaded are lost, and its response differs from one image of the loop to the next.
    // So does one sampling out of step with the modulation, faster or slower: the loop is read
    // at the modulation frequency, each image through the compensator at its own.
    bool Decimated() const { return Sampled() && std::fabs(compensatorFs - fs) > 1e-9 * fs; }
    // Whether sampling and modulation are out of step (framePeriods > 1).
    bool OutOfStep() const { return Sampled() && kind == kEdges && framePeriods > 1; }
    // The response at angular frequency w (rad/s).
    Complex At(double w) const;
    // The delay the loop sees at low frequencies (the mean time from the sample to the switch).
    double MeanDelay() const;
};

// The timing of a digital compensator (PI digital, PID digital, equation digital) that has a
// sampling frequency, from its digital PWM settings and the plant's duty cycle and modulation
// period; no timing for any other compensator.
Timing DigitalTiming(const CMetaFunci& compensator, const CPlant& plant);
// The timing of a loop record whose compensator is digital (DigitalTiming of the record's
// compensator and plant); none without a record, a plant or such a compensator.
Timing LoopTiming(const CDocDat* record, const CPlant& plant);
// An analog modulator fed by a converter that holds the compensator's output for 1/fs, the
// computation taking td before it.
Timing HeldTiming(double fs, double td);

// The frame over which sampling at `ratio` times the modulation frequency and the modulation
// realign: `periods` modulation periods holding `samples` samples, samples/periods = ratio in
// lowest terms; a ratio that needs a frame longer than kLongestFrame periods is taken as the
// nearest whose frame fits.
constexpr int kLongestFrame = 64;
struct Frame {
    int periods = 1, samples = 1;
};
Frame FrameOf(double ratio);

// The modulation period in which a duty cycle computed tsync after its sample takes effect, for
// a modulation period Te whose first moved edge lies `firstEdge` into it: the first period start
// k·Te (k ≥ 0) whose edge comes no earlier than tsync.
double LoadingPeriodStart(double tsync, double Te, double firstEdge);

// Continuous part of the loop over n angular frequencies (all ≥ 0): out[i] at w[i].
using Continuous = std::function<void(const double* w, int n, Complex* out)>;
// Σ over the images m of a(w + m·ωs)·timing(w + m·ωs), ωs = 2π·timing.fs; a is asked at
// frequencies ≥ 0 only (a real system's response at −w is the conjugate of that at w).
Complex Sampled(const Timing& timing, double w, const Continuous& a);

// The sampled loop without compensator of a record's loop: the sensor K and the power stage Gp at
// each image, the modulator by its gain Fm(0) (its timing is the timing's). A compensator that runs
// faster than the loop is sampled has a response of its own at each image; this loop takes it as
// the one at w, which it is wherever the power stage's images are small.
Complex LoopWithoutCompensator(const Timing& timing, const CPlant& plant, const CDocDat* record, double w);
// The same from the elements themselves (a null one counts as 0).
Complex LoopWithoutCompensator(const Timing& timing, const CPlant& plant, const CMetaFunci* sensor,
                               const CMetaFunci* modulator, double w);
// A loop whose compensator runs faster than the loop is sampled (Timing::Decimated), without its
// compensator, in parts by the frequency at which each sees the compensator: the loop gain at
// w ≥ 0 is the sum of R(e^(j·part.w·Ts))·part.value over the parts, Ts the compensator's own
// sampling period. Images at which the compensator reads the same are one part.
struct Part {
    double w; // rad/s
    Complex value;
};
std::vector<Part> DecimatedParts(const Timing& timing, const CPlant& plant, const CDocDat* record, double w);
// The sampled loop gain R(e^(jωTs))·LoopWithoutCompensator; for a compensator that runs faster
// than the loop is sampled, the sum over the images of R, K, Gp and Fm(0) each at its image.
Complex LoopGain(const Timing& timing, const CPlant& plant, const CDocDat* record, double w);
// The power stage's output for a reference the compensator takes at its error sum:
// R·Gp·Fm(0)·timing / (1 + loop gain), the output between samples included.
Complex ReferenceToOutput(const Timing& timing, const CPlant& plant, const CDocDat* record, double w);

} // namespace sampled_loop
