#pragma once
// The sliders of the three sweeps and the texts around them: how a slider position maps to a
// value between a minimum and a maximum (the top of every slider is the maximum), the range texts
// of the component sweep, and the question the input-parameter sweep asks before it closes.
#include "platform/base/String.h"

#include <array>
#include <optional>

namespace sweep {

// ---- Input-parameter sweep: 10000 steps ----
constexpr int kParamSteps = 10000;
// max − (max − min)·p/10000; with min = max every position gives that value.
double ParamValueFromPosition(double minimum, double maximum, int position);
// truncate((max − value)/(max − min)·10000); none when min = max (the slider stays).
std::optional<int> ParamPositionFromValue(double minimum, double maximum, double value);

// ---- Component sweep: 1000 steps ----
constexpr int kComponentSteps = 1000;
double ComponentValueFromPosition(double minimum, double maximum, int position);
// truncate((max − value)·1000/(max − min)); 0 when min = max.
int ComponentPositionFromValue(double minimum, double maximum, double value);

// ---- Source-code sweep: 1000 steps ----
// (max − min)·(1000 − p)/1000 + min; a position outside 0..1000 counts as 500.
double SourceValueFromPosition(double minimum, double maximum, int position);
// 1000 − truncate((value − min)·1000/(max − min)); a range of one value (min = max) has no
// position of its own: the slider stands in the middle.
int SourcePositionFromValue(double minimum, double maximum, double value);

// The value, minimum and maximum texts of one swept component (engineering notation, no blank).
struct RangeTexts {
    bool operator==(const RangeTexts&) const = default;
    CString value, minimum, maximum;
};
// The share d of the range choice: 0.1 for "10 %" (index 0) up to 0.9 for "90 %" (index 8).
double RangeShare(int comboIndex);
// Every component whose value parses gets the range (1 − d)·value to (1 + d)·value.
void ApplyRangePercent(RangeTexts* components, int count, double share);
// Every component whose three texts parse: a minimum above the value becomes the value, a maximum
// below it becomes the value.
void WidenRanges(RangeTexts* components, int count);

// ---- Closing the input-parameter sweep ----
// The question asked before the sweep window closes with OK while a compensator is not being
// recalculated: none for a single loop (structure 1) with check 1259 set, a double loop
// (structure 2) with both checks set, or any other structure.
std::optional<CString> ConfirmCloseText(int structure, bool calculateOuter, bool calculateInner);

} // namespace sweep
