#pragma once
// The numbers behind the PFC data input dialog's element editors: the multiplier's effective
// feed-forward gain and KB, the feed-forward filter frequency, the inner loop's modulator gain and
// the oscillator components of a compensator, and the Hall sensor's pole text. Plain functions,
// so that the formulas and their guards can be checked without a window.
#include "platform/base/String.h"

namespace dv::pfc {

// Multiplier ids of the PFC chain: the one fed forward by the rectified line (61) and the
// resistor-programmed one (62).
inline constexpr int kMultiplierFeedForward = 61;
inline constexpr int kMultiplierResistive = 62;

// The resistive multiplier's fixed feed-forward ratio and gain, whatever the user types.
inline constexpr double kResistiveKff = 0.0176;
inline constexpr double kResistiveKm = 1.0;
// Damping of the feed-forward filter given to a freshly edited multiplier 61.
inline constexpr double kFeedForwardDamping = 0.7;

// The effective feed-forward gain: KFF is the feed-forward voltage per volt of rms line, and for
// multiplier 61 that voltage is the filtered average of a divider on the rectified line, whose
// mean is 2 sqrt 2 / pi of its rms: the divider's ratio is KFF x pi / (2 sqrt 2). For 62 it is
// KFF itself.
double EffectiveFeedForwardGain(int multiplierType, double kff);

// KB of the resistive multiplier, Rmo / Rac; `previous` is kept when Rac is 0.
double ResistiveMultiplierKb(double rmo, double rac, double previous);

// The natural frequency (Hz) of the second-order feed-forward filter that holds the twice-line
// ripple at the multiplier's input to `ripplePercent` of the first harmonic with damping `zeta`,
// for a line of `lineFrequency` Hz. The filter's attenuation at w = 4 pi fline squared gives a
// quadratic in wn^2; its larger root is taken. 0 whenever there is no such filter: no ripple
// allowed, a negative discriminant or a negative root (never NaN).
double FeedForwardFilterFrequency(double lineFrequency, double zeta, double ripplePercent);

// The inner loop's modulator gain from its carrier (plant_timing::CarrierGain: Fsw x tr / (Vp - Vv),
// 1 / (Vp - Vv) without a rise time); false (gain untouched) when the peak is not above the valley.
bool InnerModulatorGain(double fsw, double tr, double vp, double vv, double& gain);

// The oscillator timing capacitor 0.005 x (1/Fsw - tr) / (Vp - Vv); 0 when Fsw or Vp - Vv is 0,
// and when tr Fsw is 1 within a relative 1e-9 (the ramp fills the period).
double OscillatorCt(double fsw, double tr, double vp, double vv);
// The oscillator set resistor 1500 x tr Fsw / (1 - tr Fsw); 0 when tr Fsw is 1 within 1e-9.
double OscillatorRset(double fsw, double tr);

// The Hall sensor's pole frequency 1 / (2 pi tau) for its parameter row, in engineering notation.
// A sensor without a pole (tau 0) shows "500 G", the default that stands for "far away".
CString HallPoleText(double tau);

} // namespace dv::pfc
