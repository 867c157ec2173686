#pragma once
// A digital loop whose sampling and modulation are out of step (sampling at a ratio of the
// modulation frequency that is not whole, e.g. 2.5) repeats itself only over a frame: 2 periods
// holding 5 samples at 2.5. It is not a loop that a response at one frequency describes, and its
// stability is that of the map from the loop's state at the start of a frame to its state at the
// start of the next. That map is built here from the averaged power stage and sensor written as
// state equations (their transfer functions' ratios of polynomials), the samples at their
// instants, the compensator's difference equation, and each modulation period's edges moved by the
// last compensator output ready by its first edge. Its eigenvalues are the loop's modes over a
// frame: inside the unit circle, the loop is stable. Its gain margin is the change of the loop's
// gain, up or down, at which a mode leaves the circle.
#include "plants/SampledLoop.h"

#include <complex>
#include <memory>
#include <optional>
#include <vector>

class CMetaFunci;
class CPlant;

namespace sampled_loop {

// A compensator as the difference equation u[n] = β0·e[n] + β1·e[n−1] + β2·e[n−2] − α1·u[n−1] −
// α2·u[n−2].
struct DifferenceEquation {
    double beta[3] = {0, 0, 0};
    double alpha[2] = {0, 0};
    // From R(z) = (b0 + b1·z⁻¹ + b2·z⁻²)/(a0 + a1·z⁻¹ + a2·z⁻²) (a0 = 0 with b0 = 0 divides out
    // one z⁻¹, as a PI is stored); nothing for a ratio with no such form or no finite value.
    static std::optional<DifferenceEquation> Of(double b0, double b1, double b2, double a0, double a1, double a2);
};

// The gain margin of a loop over its frame.
struct FrameMargin {
    // The change of gain nearest 0 dB (up positive, down negative) at which the loop changes from
    // stable to unstable or back; infinite when none within ±kFrameSearchDb.
    double db = 0;
    // The frequency of the mode on the unit circle there, within the first half of the frame's
    // frequency (the mode's turn per frame).
    double f = 0;
};
constexpr double kFrameSearchDb = 120;

class FrameLoop {
public:
    // The loop of a timing out of step (Timing::OutOfStep) with the power stage's transfer function
    // from its coefficient sets and the sensor's as a ratio of polynomials or a constant, the
    // modulator by its gain; nothing where the loop has no such form (a plant read from a table or
    // closed around a loop of its own, a sensor given otherwise, more states than kMostStates, a
    // period loading an output more than kMostHeld samples old).
    static std::shared_ptr<const FrameLoop> Make(const Timing& timing, const CPlant& plant, const CMetaFunci* sensor,
                                                 const CMetaFunci* modulator);
    static constexpr int kMostStates = 6;
    // The most compensator outputs a period may load behind the last one taken (a computation of
    // many sampling periods): beyond, nothing is built.
    static constexpr int kMostHeld = 32;

    // The modes of the closed loop over a frame with the compensator R and the loop's gain times
    // `gain`.
    std::vector<std::complex<double>> Modes(const DifferenceEquation& R, double gain = 1) const;
    // How many of them lie outside the unit circle.
    int UnstableModes(const DifferenceEquation& R) const;
    FrameMargin Margin(const DifferenceEquation& R) const;

private:
    struct Event {
        bool sample = false;
        int lag = 0;         // an edge: how many samples back its compare value was taken
        double share = 0;    // an edge's share of the duty cycle
        int step = 0;        // the propagation to the next event (index into m_steps)
    };
    std::vector<double> frameMap(const DifferenceEquation& R, double gain) const;
    double radius(const DifferenceEquation& R, double gain, double* angle) const;

    int m_order = 0;                         // states of the power stage and sensor
    double m_b[kMostStates]{}, m_c[kMostStates]{};
    double m_gain = 0;                       // modulator gain
    int m_held = 1;                          // compensator outputs kept
    double m_frameTime = 0;
    std::vector<Event> m_events;
    std::vector<std::vector<double>> m_steps; // e^(A·Δ) of each interval, m_order² row by row
};

} // namespace sampled_loop
