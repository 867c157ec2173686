#pragma once
// The timing-diagram pieces that the double-loop and peak-current-mode structures compute alike:
// the steady-state inductor and diode currents and the modulator's carrier. T = 1/Fsw and
// τ = Modulo(t, T) throughout.
class CDocDat;
class CPlant;

namespace plant_timing {

// The inductor current at t: a triangle between valley and peak around the average in continuous
// conduction; a rise to the peak over D·T, a fall to 0 over D2·T and zero after that in
// discontinuous conduction; 0 in any other mode.
double InductorCurrent(const CPlant& plant, double t);

// The freewheeling diode's current at t: 0 while the switch conducts (0 ≤ τ ≤ D·T), then the
// inductor current falling from its peak, down to the valley at the end of the period in
// continuous conduction or to 0 after D2·T (D2 = D·Von/|Voff|) in discontinuous conduction; 0 in
// any other mode. τ is 0 when the period is 0.
double DiodeCurrent(const CPlant& plant, double t);

// The analog carrier at t: a rise from the valley Vv to the peak Vp over tr, then a fall back to
// Vv; 0 without a carrier.
double Carrier(const CDocDat* record, double Fsw, double t);

// The comparator's output at t against the modulating signal's value there. On a carrier that
// rises over tr, 1 while it is on its rising branch and not above the signal: the switch turns on
// at the start of the period and off where the ramp meets the signal. On a falling sawtooth
// (tr = 0) the start of the period is the carrier's peak, so the switch is on while the carrier is
// not below the signal and turns off where the falling ramp meets it. 0 without a carrier.
double PwmGate(const CDocDat* record, double Fsw, double D, double t, double modulating);

// A bridge's modulator (phase-shifted full bridge, dual active bridge) works at twice the switching
// frequency: both bridge legs are timed from one comparison per half period Th = 1/(2·Fsw).
// Its carrier is a triangle repeated every half period: Vv → Vp over [0, tr], back to Vv over
// [tr, Th] (a sawtooth when tr reaches Th; a falling ramp alone when tr is 0); 0 without a carrier.
double BridgeCarrier(const CDocDat* record, double Fsw, double t);
// The level on that carrier's rising ramp at the time `shift` into a half period: the modulating
// signal's steady value that places the comparator's edge there. False without a carrier or ramp.
bool BridgeRampLevel(const CDocDat* record, double shift, double& level);
// The comparator's output: 1 while the carrier is on its rising ramp and not above `modulating`.
double BridgeGate(const CDocDat* record, double Fsw, double t, double modulating);

} // namespace plant_timing
