#pragma once
// What the current-loop, double-loop and peak-current-mode structures read of a design record
// beyond the common loop elements (plants/PlantContext.h): the peak-current-mode values of the
// loop, the component X of the compensator and the inner loop of a double-loop design. Every
// accessor accepts a null record and then answers "nothing" (0, null, false).
#include <complex>

class CDocDat;
class CMetaFunci;
class CPlant;

namespace plant_loop_context {

// The peak-current-mode values of a loop: the loop gain Gp, the current-sense gain Gi of the
// small-signal model, the sensed-current scale Ri of the waveforms and the compensation-ramp
// slope Se (V/s). False, nothing written, without a record.
struct PcmcValues {
    double Gp = 0.0;
    double Gi = 0.0;
    double Ri = 0.0;
    double Se = 0.0;
};
bool Pcmc(const CDocDat* record, PcmcValues& values);

// The plant of a record (the other loop's plant in a double-loop design), or null.
CPlant* PlantOf(const CDocDat* record);

// The record of the inner loop of the design that owns the plant, or null when the plant belongs
// to no design or the design has no inner loop.
CDocDat* InnerLoopRecordOf(const CPlant& plant);
// The record of the outer loop of the design that owns the plant, or null when the plant belongs
// to no design.
CDocDat* OuterLoopRecordOf(const CPlant& plant);

// The closed loop of a record at s, as the record itself computes it; 0 without a record.
std::complex<double> ClosedLoopOf(CDocDat* record, std::complex<double> s);

// The plant value the outer loop of a PFC design sees: the inner plant's PFC power-stage
// function at s with the factor k_m·Km/g, where k_m is the outer multiplier's gain (KB for
// kind 61, Rmo/Rac for kind 62, 0 for any other kind) and, with the multiplier's feed-forward
// flag set, g = KFF·gain(K)·KFF·Vo with KFF·Vin the multiplier's feed-forward voltage (the one
// the line waveforms divide by), gain(K) the constant numerator term of the inner sensor and Vo
// the inner plant's output voltage; with the flag clear g = gain(K)·Vo/Vin² (Vin the inner
// plant's rms line voltage), as the line current then follows Vin without being divided by it.
// 0 when g is 0 or not finite or a record is missing. Also known as EvaluatePfcOuterLoop.
std::complex<double> EvalMultiplierPath(std::complex<double> s, const CDocDat* outer, const CDocDat* inner);
// The outer-loop plant of a double loop: the inner plant's double-loop function at s with the
// inner loop's closed-loop response; 0 without an inner record or unless the inner plant's models
// are built.
std::complex<double> EvalInnerLoopTerm(std::complex<double> s, const CDocDat* inner);
// EvalInnerLoopTerm at s = j·w[i] for the n angular frequencies w, into out, to the bit: the inner
// loop closed over the whole sweep.
void EvalInnerLoopTermOnAxis(const double* w, int n, std::complex<double>* out, const CDocDat* inner);
// Line and switching frequency of the plant of the inner loop of the element's owner document; 0
// without an owner document.
double GetInnerLineFrequency(const CMetaFunci& element);
double GetInnerSwitchingFrequency(const CMetaFunci& element);

} // namespace plant_loop_context
