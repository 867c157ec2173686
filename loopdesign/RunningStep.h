#pragma once
// The reference step of a loop that runs as the digital version of its analog compensator (Design >
// Digital control). The converter runs the sampled loop Tz, not the analog loop T it was designed
// as: its step is that of the sampled closed loop, seen at its sampling instants.
#include <vector>

class CDocDat;

namespace running_step {

// The response to a unit step of the reference of the loop that runs, from its reference to its
// output, at the sampling instants 0, Ts, 2·Ts, ... (`samples` of them): the closed loop
// CLz = Tz/((1 + Tz)·K) taken on the unit circle, its impulse response by the inverse discrete
// transform over a period long enough for it to have died out, summed. `finalValue` receives CLz at
// DC, where the response settles. False (nothing written) when the record's loop does not run
// digitally, is unstable, or has no finite value on the circle.
bool ReferenceStep(const CDocDat& record, int samples, std::vector<double>& step, double& finalValue);

// ReferenceStep over `span` seconds, and longer (twice, four times, ... at most `most` samples)
// until the step has settled within 2 % of its final value over its last quarter.
bool SettledReferenceStep(const CDocDat& record, double span, int most, std::vector<double>& step, double& finalValue);

} // namespace running_step
