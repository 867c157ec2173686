#pragma once
// The Bode curve of an equation text: magnitude in dB and unwrapped phase in degrees of the
// expression compiler's value at each frequency.
#include "platform/base/String.h"

#include <vector>

// Evaluates the equation at each frequency (Hz) in order with CompilarSweep. Returns false at the
// first frequency where it fails (the values already written stay); otherwise fills the
// magnitudes (20·log10 |H|) and the phases (atan2, degrees, then unwrapped) and returns true.
// The two outputs must already be sized like the frequencies.
bool EvalEquationBode(const CString& equation, const std::vector<double>& frequencies, std::vector<double>& magnitudes,
                      std::vector<double>& phases);
