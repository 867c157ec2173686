#pragma once
// What fills a peak-current-mode set (core/Trafunci0.h): the power-stage formulas of a family, the
// fill by a plant and the current-loop parameters of the plant class of the set's type. They need
// the plant classes, and so live with them.
#include "core/Trafunci0.h"

#include <complex>
#include <functional>

class CPlant;
enum class PowerStageFamily;

namespace pcmc_set {

// Members 0..5 of the set from the closed-form formulas of the family in the set's conduction mode
// (0 continuous, 1 discontinuous; any other mode answers 0 and changes nothing). A function that
// CFunS::SetCoefs refuses stops the fill with 0. The peak-current-mode plants call it from
// CPlant::GetPcmcCode.
int FillFormulas(CTrafunci0& set, PowerStageFamily family);

// The current-loop parameters, answered by a temporary plant of the set's type: S = p1,
// Fm = GetPeakCurrent(S, p4), V31 = GetInputFeedforwardGain(p4), the slope ratio, the ramp value
// GetRippleValue(p4, p2), kf = GetOutputFeedbackGain(S, p4), u = GetRelativeValue(p4, p3, p2) and
// ωp = (2/(u + 1) − 1)·Fsw·π²/2; sets the parameters-valid flag. A zero switching frequency or
// inductance, or a modulator gain that is not finite (no ramp p4 where nothing else ramps the
// comparator's input), answers 0 and changes nothing.
int CalcPcmcParameters(CTrafunci0& set, double p1, double p2, double p3, double p4);

// Stores the circuit and working values in the set, lets the plant fill it (CPlant::GetPcmcCode)
// and computes the parameters. 0 when the plant is missing or its fill fails (the parameters
// stay as they were) or when the parameters are refused. The functions-valid flag is left to
// the plant, which sets it once it has also set the load impedance.
int SetLoopData(CTrafunci0& set, int plantType, int mode, double Vin, double Vo, double Fsw, double R,
                double C, double Rc, double L, double RL, double I, double D, double Vref, double Po,
                double Nt, double Rar, double fc, double unused, double p1, double p2, double p3,
                double p4, double Lm, double Io, double P94, CPlant* plant);

// The return ratio of the current loop that the set's law closes around the power stage: the
// output voltage's feedback over the sensed current's way, output·Gvd / (duty + sensed·Gxd), by
// the law of the plant class of the set's type (CPlant::GetPcmcLaw with the set's sensing gain).
// The loop's determinant is 1 + ratio, so the control-to-output function's poles are its zeros.
// An empty function for a type the factory does not know.
std::function<std::complex<double>(std::complex<double>)> CurrentLoopRatio(const CTrafunci0& set);

} // namespace pcmc_set
