#pragma once
// What the digital-factors sweep computes apart from its window: the trackbar position of the
// swept factor and the value of a position, the repair of the nine range texts, the limit-cycling
// warnings, and storing and applying the three values to a loop.
#include "platform/base/String.h"

#include <array>
#include <functional>

class CDocDat;

namespace digisweep {

// The swept factors, as the dialog's radio buttons number them.
enum Factor { kSamplingFrequency = 0, kBits = 1, kDelay = 2 };
// The nine texts: each factor's value, minimum and maximum, in this order.
enum Text { kFs = 0, kFsMin, kFsMax, kBitsValue, kBitsMin, kBitsMax, kTd, kTdMin, kTdMax, kTextCount };
using Texts = std::array<CString, kTextCount>;

constexpr int kSliderRange = 1000;
// What the design record holds as gain margin when the loop has no phase crossover: the margin
// is unbounded, so it never warns.
constexpr double kNoGainMargin = -51235.895;
constexpr double kGainMarginLimit = 10.22; // dB
extern const char* const kNoWarnings;

// The first of the factor's three texts (value; minimum and maximum follow).
int FirstText(int factor);
// The trackbar position of the factor's value: logarithmic for the frequency and the delay,
// linear for the bits. False (and position 0) when a text is unreadable or the position is not a
// finite number (equal ends, or an end or value not positive on a logarithmic factor).
bool SliderPosition(const Texts& texts, int factor, int& position);
// The factor's value at a trackbar position; false when it is not a finite number.
bool ValueAtPosition(const Texts& texts, int factor, int position, double& value);
// Repairs unreadable texts and ranges that do not hold their value; never fails.
void ValidateRanges(Texts& texts);
// The warnings for a loop's limit-cycle index and gain margin (dB).
CString Warnings(double limitCycleIndex, double gainMargin);
// The texts of a loop's compensator (engineering notation without a blank).
Texts LoadTexts(const CDocDat& record);
// Writes the texts into the record; a text that does not read as a number leaves its value.
void StoreValues(const Texts& texts, CDocDat& record);
// Stores the three values, recomputes the digital coefficients at the design's cross frequency
// and the limit-cycle index, then calls `applied` (when given: the window refreshes its document).
// False, changing nothing, when a value text is unreadable.
bool ApplyValues(const Texts& texts, CDocDat& record, const std::function<void()>& applied);

} // namespace digisweep
