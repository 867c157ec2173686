#pragma once
// The check of the "Digital control settings": each loop's sampling frequency must read as a
// number, be a whole multiple or submultiple of the switching frequency and lie in the range a
// controller samples at (a hundredth to a hundred times the switching frequency).
#include "platform/base/String.h"

// The refusal for the design type's sampling-frequency texts, or an empty text when they pass.
// Design types other than single loop, peak current mode and the two double loops pass unchecked.
// A refusal sets *innerRefused (when given) to whether it is about the inner loop's frequency.
CString CheckDigitalSettings(int designType, const CString& outerFs, const CString& innerFs, double fsw,
                             bool* innerRefused = nullptr);

// The refusal of a sampling frequency fs outside that range, with the range: `prefix` names the
// frequency ("Sampling", "Outer loop sampling", ...).
CString SamplingRangeRefusal(const char* prefix, double fs, double fsw);
