// The sampled loop of a digital compensator: the timing from the sample to the switch and the sum
// over the images of the loop's continuous part.
#include "plants/SampledLoop.h"

#include "core/CompensatorKinds.h"
#include "core/ComplexDivision.h"
#include "core/MetaFunci.h"
#include "plants/Plant.h"
#include "plants/PlantContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace sampled_loop {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// DPWM type codes of the digital settings.
constexpr int kTrailingEdge = 0, kLeadingEdge = 1, kTriangular = 2;
// Images summed in full on each side, then tapered to nothing over as many again: the tapered sum
// (a de la Vallée Poussin mean) settles on the value of a series whose terms fall off only as
// 1/m, as those of a power stage with an output capacitor's ESR seen through a pure delay do,
// where the plain partial sums would swing about it. A held output falls off one order faster.
constexpr int kImagesEdges = 24;
constexpr int kImagesHold = 8;
constexpr int kMostTerms = 2 * (2 * kImagesEdges + 2) + 1;

Complex delayAt(double w, double t) { return {std::cos(w * t), -std::sin(w * t)}; }

double sanePositive(double x) { return std::isfinite(x) && x > 0 ? x : 0.0; }

} // namespace

Frame FrameOf(double ratio)
{
    Frame best;
    if (!(ratio > 0) || !std::isfinite(ratio)) return best;
    double apart = std::numeric_limits<double>::infinity();
    for (int q = 1; q <= kLongestFrame; ++q) {
        const double p = std::max(1.0, std::round(ratio * q));
        const double off = std::fabs(p / q - ratio);
        if (off < apart - 1e-12 * ratio) {
            apart = off;
            best = {q, static_cast<int>(p)};
        }
        if (off <= 1e-9 * ratio) break;
    }
    return best;
}

double LoadingPeriodStart(double tsync, double Te, double firstEdge)
{
    if (!(Te > 0)) return 0;
    tsync = sanePositive(tsync);
    // The period the computation ends in, as the counter sees it; when the edge of that period has
    // gone by before the duty cycle was ready, the next period's.
    double start = std::floor(tsync / Te) * Te;
    if (start + firstEdge < tsync) start += Te;
    return start;
}

Complex Timing::At(double w) const
{
    switch (kind) {
    case kEdges: {
        Complex edgesAt(0.0, 0.0);
        for (int i = 0; i < edges; ++i) edgesAt += share[i] * delayAt(w, edgeAt[i]);
        if (periods > 1) {
            Complex comb(0.0, 0.0);
            for (int k = 0; k < periods; ++k) comb += delayAt(w, k * Te);
            edgesAt = dv::MulPlain(edgesAt, comb / static_cast<double>(periods));
        }
        if (framePeriods > 1) {
            // The mean over the frame's offsets, i·spreadStep for i = 0 .. framePeriods − 1.
            Complex spread(0.0, 0.0), turn(1.0, 0.0);
            const Complex step = delayAt(w, spreadStep);
            for (int i = 0; i < framePeriods; ++i) {
                spread += turn;
                turn = dv::MulPlain(turn, step);
            }
            edgesAt = dv::MulPlain(edgesAt, spread / static_cast<double>(framePeriods));
        }
        return dv::MulPlain(delayAt(w, start), edgesAt);
    }
    case kHold: {
        const double Ts = 1 / fs;
        const double x = 0.5 * w * Ts;
        const double sinc = x == 0 ? 1.0 : std::sin(x) / x;
        return delayAt(w, start + 0.5 * Ts) * sinc;
    }
    default: return {1.0, 0.0};
    }
}

double Timing::MeanDelay() const
{
    switch (kind) {
    case kEdges: {
        double t = start + 0.5 * (periods - 1) * Te + 0.5 * (framePeriods - 1) * spreadStep;
        for (int i = 0; i < edges; ++i) t += share[i] * edgeAt[i];
        return t;
    }
    case kHold: return start + 0.5 / fs;
    default: return 0;
    }
}

Timing DigitalTiming(const CMetaFunci& compensator, const CPlant& plant)
{
    Timing t;
    if (!IsDigitalCompensator(compensator.m_type)) return t;
    // The element's digital parameters: Nsteps, tsync, Gmod, tdelay, Vmin, Vmax, Nbits, Fsamp, ...,
    // DPWM type (index 11).
    const double* p = compensator.m_digitalParams;
    const double fs = p[7];
    if (!(fs > 0) || !std::isfinite(fs)) return t;
    t.kind = Timing::kEdges;
    t.fs = t.compensatorFs = fs;
    const double fsw = plant.GetFsw();
    const double Te = sanePositive(plant.GetModulationPeriod(fsw > 0 ? 1 / fsw : 0.0));
    const double D = std::clamp(plant.GetParamC(), 0.0, 1.0);
    const int type = static_cast<int>(p[11]);
    t.Te = Te;
    t.edges = 1;
    t.share[0] = 1;
    if (!(Te > 0) || type < kTrailingEdge || type > kTriangular) {
        // An ad-hoc modulator (the bridges' phase shift) states its own delay from the sample.
        t.edgeAt[0] = sanePositive(p[3]);
        return t;
    }
    // The counter loads the compare value at the start of a modulation period; the duty cycle
    // then moves the trailing edge at D·Te, the leading edge at (1 − D)·Te, or both edges of a
    // triangle (the gate high about the period's ends) by half each.
    switch (type) {
    case kTrailingEdge: t.edgeAt[0] = D * Te; break;
    case kLeadingEdge: t.edgeAt[0] = (1 - D) * Te; break;
    default:
        t.edges = 2;
        t.edgeAt[0] = 0.5 * D * Te;
        t.edgeAt[1] = Te - 0.5 * D * Te;
        t.share[0] = t.share[1] = 0.5;
        break;
    }
    const double fe = 1 / Te;
    t.compensatorFs = fs;
    t.start = LoadingPeriodStart(p[1], Te, t.edgeAt[0]);
    const double tsync = sanePositive(p[1]);
    if (fs > fe) {
        // Sampling faster than the modulation: each period loads one compare value, the last one
        // ready by its first moved edge, and the compensator's other outputs are lost. The loop is
        // sampled once a period. With samples in step with the periods that value is always the
        // same time before the edge.
        t.fs = fe;
        const double n = fs / fe, Ts = 1 / fs;
        if (std::fabs(n - std::round(n)) <= 1e-9 * n) {
            t.start = Ts * std::ceil((tsync - t.edgeAt[0]) / Ts - 1e-9);
            return t;
        }
    } else if (fs < fe) {
        // Sampling slower than the modulation: each sample serves a whole number of periods.
        const double n = fe / fs;
        const double whole = std::round(n);
        if (std::fabs(n - whole) <= 1e-9 * n) {
            if (whole <= 64) t.periods = static_cast<int>(whole);
            else t.start += 0.5 * (1 / fs - Te);
            return t;
        }
        t.fs = fe;
    } else {
        return t;
    }
    // Out of step: the frame of q periods holding p samples (p/q = fs/fe in lowest terms, or the
    // nearest ratio whose frame is at most kLongestFrame periods). Period k's edge at k·Te + e
    // takes the sample n = ⌊(k·Te + e − tsync)/Ts⌋, ready tsync + τk before it; k·Te over the
    // frame falls on every multiple of Ts/q modulo Ts once, so the τk are c + i·Ts/q, c the
    // least.
    const Frame frame = FrameOf(fs * Te);
    t.framePeriods = frame.periods;
    t.frameSamples = frame.samples;
    const double Ts = Te * frame.periods / frame.samples;
    t.spreadStep = Ts / frame.periods;
    double c = std::fmod(t.edgeAt[0] - tsync, t.spreadStep);
    if (c < 0) c += t.spreadStep;
    if (c > t.spreadStep * (1 - 1e-9)) c = 0;
    t.start = tsync + c - t.edgeAt[0];
    return t;
}

Timing LoopTiming(const CDocDat* record, const CPlant& plant)
{
    const CMetaFunci* compensator = plant_context::Compensator(record);
    return compensator ? DigitalTiming(*compensator, plant) : Timing();
}

Timing HeldTiming(double fs, double td)
{
    Timing t;
    if (!(fs > 0) || !std::isfinite(fs)) return t;
    t.kind = Timing::kHold;
    t.fs = t.compensatorFs = fs;
    t.start = sanePositive(td);
    return t;
}

namespace {

// The terms of the sum over the images for w ≥ 0: each image's frequency and its share of the
// sampled loop, handed to `take` in order.
template <class Take>
void ImageTerms(const Timing& timing, double w, const Continuous& a, const Take& take)
{
    const int images = timing.kind == Timing::kHold ? kImagesHold : kImagesEdges;
    const double ws = kTwoPi * timing.fs;
    const double full = images * ws;
    // The weight falls with the distance of the image from 0 Hz, not with its index: the images of
    // fs/2 pair up as conjugates, and the sampled loop is real there as it must be.
    const auto weight = [&](double x) { return std::clamp(2.0 - x / full, 0.0, 1.0); };
    std::array<double, kMostTerms> at{}, frequency{}, scale{};
    int n = 0;
    const int m0 = -static_cast<int>(std::ceil(w / ws)) - 2 * images - 1;
    for (int m = m0; n < kMostTerms; ++m) {
        const double x = w + m * ws;
        if (x > 2 * full) break;
        const double g = weight(std::fabs(x));
        if (g <= 0) continue;
        frequency[n] = x;
        at[n] = std::fabs(x);
        scale[n] = g;
        ++n;
    }
    std::array<Complex, kMostTerms> values;
    a(at.data(), n, values.data());
    for (int i = 0; i < n; ++i) {
        const Complex v = frequency[i] < 0 ? std::conj(values[i]) : values[i];
        take(frequency[i], scale[i] * dv::MulPlain(v, timing.At(frequency[i])));
    }
}

} // namespace

Complex Sampled(const Timing& timing, double w, const Continuous& a)
{
    if (!timing.Sampled()) {
        Complex out;
        a(&w, 1, &out);
        return dv::MulPlain(out, timing.At(w));
    }
    if (w < 0) return std::conj(Sampled(timing, -w, a));
    Complex sum(0.0, 0.0);
    ImageTerms(timing, w, a, [&sum](double, Complex term) { sum += term; });
    return sum;
}

namespace {

// Modulator, sensor and power stage as the compensator's output sees them (the modulator by its
// gain; its timing is the loop's).
Continuous continuousLoop(const CPlant& plant, const CMetaFunci* sensor, const CMetaFunci* modulator)
{
    const Complex Fm0 = plant_context::ValueAt(modulator, {0.0, 0.0});
    return [&plant, sensor, Fm0](const double* w, int n, Complex* out) {
        std::array<Complex, kMostTerms> k;
        plant.EvaluateOnAxis(w, n, out);
        plant_context::ValuesOnAxis(sensor, w, n, k.data());
        for (int i = 0; i < n; ++i) out[i] = dv::MulPlain(dv::MulPlain(out[i], k[i]), Fm0);
    };
}

// A compensator in z at w ≥ 0: it repeats itself every fs of its own and mirrors itself about fs/2,
// where it is read.
Complex compensatorAt(const CMetaFunci* compensator, double w, double fs)
{
    const double ws = kTwoPi * fs;
    const double x = w - ws * std::floor(w / ws);
    if (x <= 0.5 * ws) return plant_context::ValueAt(compensator, {0.0, x});
    return std::conj(plant_context::ValueAt(compensator, {0.0, ws - x}));
}

// The parts of a loop whose compensator runs faster than the loop is sampled (w ≥ 0).
std::vector<Part> decimatedParts(const Timing& timing, double w, const Continuous& loop)
{
    const double fs = timing.compensatorFs;
    const double ratio = fs / timing.fs;
    const long n = std::lround(ratio);
    std::vector<Part> parts;
    if (std::fabs(ratio - n) > 1e-9 * ratio) {
        // Samples out of step with the periods: the images of the loop's rate, each through the
        // compensator's response there. Images at which the compensator, repeating itself at its
        // own rate, reads the same go together.
        const double ws = kTwoPi * fs;
        ImageTerms(timing, w, loop, [&](double x, Complex term) {
            const double at = x - ws * std::floor(x / ws);
            for (Part& p : parts)
                if (std::fabs(p.w - at) <= 1e-9 * ws || std::fabs(std::fabs(p.w - at) - ws) <= 1e-9 * ws) {
                    p.value += term;
                    return;
                }
            parts.push_back({at, term});
        });
        return parts;
    }
    // n samples a period: the images of the loop's rate taken n apart are images of the
    // compensator's rate, through which its response is one. Each of these n sums reaches as far
    // up in frequency as the compensator's rate alone would, where the images' terms are small.
    Timing own = timing;
    own.fs = fs;
    for (long p = 0; p < n; ++p) {
        const double x = w + p * kTwoPi * timing.fs;
        parts.push_back({std::fabs(x), Sampled(own, x, loop)});
    }
    return parts;
}

// The sum over the parts, each through the compensator's response at its frequency (1 for every
// part without a compensator).
Complex decimatedSum(const Timing& timing, double w, const Continuous& loop, const CMetaFunci* compensator)
{
    if (w < 0) return std::conj(decimatedSum(timing, -w, loop, compensator));
    Complex sum(0.0, 0.0);
    for (const Part& p : decimatedParts(timing, w, loop))
        sum += compensator ? dv::MulPlain(compensatorAt(compensator, p.w, timing.compensatorFs), p.value) : p.value;
    return sum;
}

} // namespace

Complex LoopWithoutCompensator(const Timing& timing, const CPlant& plant, const CMetaFunci* sensor,
                               const CMetaFunci* modulator, double w)
{
    if (timing.Decimated()) return decimatedSum(timing, w, continuousLoop(plant, sensor, modulator), nullptr);
    return Sampled(timing, w, continuousLoop(plant, sensor, modulator));
}

Complex LoopWithoutCompensator(const Timing& timing, const CPlant& plant, const CDocDat* record, double w)
{
    return LoopWithoutCompensator(timing, plant, plant_context::Sensor(record), plant_context::Modulator(record), w);
}

std::vector<Part> DecimatedParts(const Timing& timing, const CPlant& plant, const CDocDat* record, double w)
{
    return decimatedParts(timing, std::fabs(w),
                          continuousLoop(plant, plant_context::Sensor(record), plant_context::Modulator(record)));
}

Complex LoopGain(const Timing& timing, const CPlant& plant, const CDocDat* record, double w)
{
    const CMetaFunci* compensator = plant_context::Compensator(record);
    if (timing.Decimated()) {
        const Continuous loop =
            continuousLoop(plant, plant_context::Sensor(record), plant_context::Modulator(record));
        return decimatedSum(timing, w, loop, compensator);
    }
    const Complex R = plant_context::ValueAt(compensator, {0.0, w});
    return dv::MulPlain(R, LoopWithoutCompensator(timing, plant, record, w));
}

Complex ReferenceToOutput(const Timing& timing, const CPlant& plant, const CDocDat* record, double w)
{
    const Complex R = plant_context::ValueAt(plant_context::Compensator(record), {0.0, w});
    const Complex T = LoopGain(timing, plant, record, w);
    const Complex Fm0 = plant_context::ValueAt(plant_context::Modulator(record), {0.0, 0.0});
    const Complex Gp = plant.Evaluate(0.0, w);
    const Complex n = dv::MulPlain(dv::MulPlain(dv::MulPlain(R, Gp), Fm0), timing.At(w));
    return plant_context::QuotientOrZero(n, Complex(1.0, 0.0) + T);
}

} // namespace sampled_loop
