#pragma once
// Small pieces shared by the simulator's parameter and transfer texts.
#include "platform/base/String.h"

class CPlant;

namespace zelt_text {

// The design file's value in the simulator's engineering notation: the prefix right after the
// digits, no blanks. A value so small that this notation would read as zero while it is not
// (it keeps three decimals of the smallest prefix) is written in the exponent form instead, so
// that the simulator never gets a different compensator.
CString Eng(double value);
// "<name> = <value>" with a unit after one blank; an empty unit ends the line at the value.
CString Line(const CString& nameWithEquals, const CString& value, const char* unit);

// The plant kinds the rules below ask about.
bool IsDualActiveBridge(const CPlant& plant);
bool IsOutputVoltagePlant(const CPlant& plant);
// The current the plant's current loop controls; 0 for a plant without one.
double LoopCurrent(const CPlant& plant);
// The peak-current parameter of a peak-current-mode plant (the value kept after the conduction
// mode).
double PeakCurrentParameter(const CPlant& plant);

} // namespace zelt_text
