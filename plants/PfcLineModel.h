#pragma once
// The line-cycle values of a PFC design: the steady level and the twice-line-frequency ripple of
// the outer compensator's output, the fundamental of the line current, its distortion and the
// switching-ripple constants. The arithmetic is a pure function of the design's values, so that it
// can be checked without a document; CCtrolDoc::CalcPfcLineModel gathers the inputs and stores the
// result in the outer loop record, and the PFC plant draws its line waveforms from it.
#include <array>

struct PfcLineInputs {
    double Vin = 0;  // rms line voltage (V)
    double Vo = 0;   // output voltage (V)
    double Po = 0;   // output power (W)
    double C = 0;    // output capacitance (F)
    double L = 0;    // boost inductance (H)
    double fsw = 0;  // switching frequency (Hz)
    double fl = 0;   // line frequency (Hz)
    bool feedForward = false;
    double kff = 0;  // feed-forward ratio of the multiplier
    double KB = 0;   // multiplier gain
    double Km = 1;   // multiplier constant, in series with KB
    double Hi = 0;   // current-sensor gain of the inner loop
    double krMod = 0; // |K·R| of the outer loop at twice the line frequency
    double rArg = 0;  // phase of the outer compensator at twice the line frequency (degrees)
};

// Outputs by position, in the order the loop record keeps them.
enum PfcLineOutput {
    kPfcOutOmega, kPfcOutPhi, kPfcOutGain, kPfcOutRipple, kPfcOutLevel, kPfcOutVpk,
    kPfcOutI1pk, kPfcOutThd, kPfcOutRippleConstant, kPfcOutRippleRatio,
    kPfcOutVo, kPfcOutC, kPfcOutL, kPfcOutFsw, kPfcOutPo, kPfcOutCount
};
using PfcLineValues = std::array<double, kPfcOutCount>;

// The peak of the line voltage is Vin times this rounded √2, as in the PFC plant's own waveforms.
inline constexpr double kPfcCrestFactor = 1.4142135624;

// Computes every output; false (and `out` untouched) as soon as a check fails: a zero divisor, no
// real level of the compensator output, a negative harmonic content, or any value that is not
// finite.
bool ComputePfcLineModel(const PfcLineInputs& in, PfcLineValues& out);
