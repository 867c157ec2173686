#pragma once
// The timing-diagram pieces that the single-loop, double-loop and bridge structures compute alike:
// the steady-state inductor and diode currents, the modulator's carrier, modulating signal and
// comparator. T = 1/Fsw and τ = Modulo(t, T) throughout.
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

// The gain of an analog modulator from its carrier, for a modulation frequency fm: a ramp that
// rises from Vv to Vp over tr moves the edge by tr/(Vp − Vv) per volt, fm·tr/(Vp − Vv) of the
// period; a carrier without rise time is a falling sawtooth over the whole period, 1/(Vp − Vv).
double CarrierGain(double fm, double tr, double Vp, double Vv);

// The compensator output that holds the duty cycle D on a carrier of period P: Vv + (Vp − Vv)·D·P/tr
// on a ramp that rises over tr, Vv + (Vp − Vv)·D on a falling sawtooth (no rise time).
double ControlLevel(double Vp, double Vv, double tr, double P, double D);

// The analog carrier at t for the duty cycle D: a rise from the valley Vv to the peak Vp over tr,
// then a fall back to Vv. Without a rise time a falling sawtooth from Vp to Vv over the period,
// reset to Vp at D·T, the end of the on-time, so that the switch that the modulating signal keeps on
// while it is above the carrier is on from the start of each period, as the power stage's
// waveforms have it. 0 without a carrier.
double Carrier(const CDocDat* record, double Fsw, double D, double t);
// Where in the period the steady modulating signal meets the carrier: at the end of the on-time,
// D·T, on a rising ramp; at its start on a falling sawtooth (whose reset ends the on-time).
double CrossingTime(const CDocDat* record, double Fsw, double D);
// The modulating signal at t: the compensator's ripple shifted so that it meets the carrier at the
// crossing time.
double ModulatingSignal(CPlant& plant, CDocDat* record, double t);

// The comparator's output at t against the modulating signal's value there: 1 while the carrier is
// not above the signal, on a carrier that rises over tr only on its rising branch (the switch turns
// on at the start of the period and off where the ramp meets the signal); on a falling sawtooth the
// switch turns on where the ramp meets the signal and off at its reset. 0 without a carrier.
double PwmGate(const CDocDat* record, double Fsw, double D, double t, double modulating);

// A bridge's modulator (phase-shifted full bridge, dual active bridge) works at twice the switching
// frequency: both bridge legs are timed from one comparison per half period Th = 1/(2·Fsw).
// Its carrier is Carrier's repeated every half period: Vv → Vp over [0, tr], back to Vv over
// [tr, Th] (a sawtooth when tr reaches Th; without a rise time the falling sawtooth reset at D·Th);
// 0 without a carrier.
double BridgeCarrier(const CDocDat* record, double Fsw, double D, double t);
// Where in the half period the modulating signal's steady value meets that carrier, and that value:
// the one that places the comparator's edge for D. False without a carrier.
bool BridgeCrossing(const CDocDat* record, double Fsw, double D, double& at, double& level);
// The comparator's output: 1 while the carrier is not above `modulating`, on its rising ramp where
// it has one.
double BridgeGate(const CDocDat* record, double Fsw, double D, double t, double modulating);

} // namespace plant_timing
