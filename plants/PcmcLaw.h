#pragma once
// The current-programmed modulator's law, linearised: duty·d + sensed·x + output·vo + input·vin =
// control·vc, x the sensed current, and the stage's responses with the current loop closed by it.
// A peak-current-mode plant's control-to-output, line-to-output and output-impedance functions
// and the duty cycle's answer to the input all follow from one law and the open-loop functions of
// its power stage (Gvd, Gvv, Gxd, Gxvi, Gxio, Zo).
#include "core/Trafunci0.h"

#include <complex>

namespace pcmc_law {

using Complex = std::complex<double>;

struct Law {
    Complex duty, sensed, output, input, control;
};

// Continuous conduction, the sampled-data model of the current loop: the comparator holds the
// sensed current at He·(vc − kv·vo − kg·vin)/Ri, He the sampling gain's double pole at Fsw/2, kv
// and kg the set's sampled feedback gains; the duty cycle is whatever keeps it there. sensedGain
// is Ri as the sensed current x of the set's functions reaches the comparator.
Law Sampled(const CTrafunci0& set, Complex s, double sensedGain);

// The averaged modulator d = Fm·(vc − sensedGain·x − kf·vo − V31·vin), the law outside continuous
// conduction.
Law Averaged(double Fm, double sensedGain, double kf, double V31);

// The law with the control's way to the turn-off shaped by `gain` (the discontinuous-conduction
// pulse of CPlant::EvalDcmPulseGain): only the control term changes.
Law WithPulseGain(const Law& law, Complex gain);

// The law with a voltage loop closed around it, vc = −loop·vo.
Law WithVoltageLoop(const Law& law, Complex loop);

// A response as numerator and denominator, the denominator the loop's determinant
// duty + sensed·Gxd + output·Gvd; the callers divide by their own rules.
struct Ratio {
    Complex num, den;
};

Ratio ControlToOutput(const Law& law, Complex Gvd, Complex Gxd);
Ratio OutputImpedance(const Law& law, Complex Zo, Complex Gvd, Complex Gxd, Complex Gxio);
Ratio InputToOutput(const Law& law, Complex Gvv, Complex Gvd, Complex Gxd, Complex Gxvi);
// The duty cycle's answer to the input voltage (its numerator carries the sign).
Ratio DutyFromInput(const Law& law, Complex Gvd, Complex Gvv, Complex Gxd, Complex Gxvi);

} // namespace pcmc_law
