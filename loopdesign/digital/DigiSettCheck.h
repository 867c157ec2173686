#pragma once
// The check of the "Digital control settings": each loop's sampling frequency must read as a
// number and be a whole multiple or submultiple of the switching frequency.
#include "platform/base/String.h"

// The refusal for the design type's sampling-frequency texts, or an empty text when they pass.
// Design types other than single loop, peak current mode and the two double loops pass unchecked.
// A refusal sets *innerRefused (when given) to whether it is about the inner loop's frequency.
CString CheckDigitalSettings(int designType, const CString& outerFs, const CString& innerFs, double fsw,
                             bool* innerRefused = nullptr);
