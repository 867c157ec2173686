#pragma once
// What the current-loop, double-loop and peak-current-mode structures read of a design record
// beyond the common loop elements (plants/PlantContext.h): the peak-current-mode values of the
// loop, the component X of the compensator and the inner loop of a double-loop design. Every
// accessor accepts a null record and then answers "nothing" (0, null, false).
#include <complex>

class CDocDat;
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

} // namespace plant_loop_context
