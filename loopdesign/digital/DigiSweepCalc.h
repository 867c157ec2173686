#pragma once
// What the digital-factors sweep computes apart from its window: the trackbar position of the
// swept factor and the value of a position, the repair of the nine range texts, the limit-cycling
// warnings, and storing and applying the three values to a loop.
#include "platform/base/String.h"

#include <array>
#include <functional>
#include <vector>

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
// The factor's value at a trackbar position; false when it is not a finite number. With the
// switching frequency fsw (> 0) the sampling frequency keeps to the ratios the digital control
// settings take: the whole multiple or submultiple of fsw nearest the position, within the
// minimum and maximum, whose text reads back as that ratio (false when there is none).
bool ValueAtPosition(const Texts& texts, int factor, int position, double& value, double fsw = 0);
// The whole multiple or submultiple of fsw nearest f (on a logarithmic scale) within [lo, hi] and the
// range a controller samples at, written as the sweep writes it; false when none is.
bool NearestWholeRatio(double f, double lo, double hi, double fsw, double& value);
// The whole ratios of fsw within [lo, hi] and the range a controller samples at, as the sweep
// writes them, from the lowest up: every submultiple fsw/n and multiple n·fsw.
std::vector<double> WholeRatiosIn(double lo, double hi, double fsw);
// The next of those ratios above (direction > 0) or below `current`; false at the end of the range.
bool NextWholeRatio(double current, int direction, double lo, double hi, double fsw, double& value);
// The refusal of the sampling frequency's value, minimum or maximum (the first of them refused):
// each that reads as a number must lie in the range a controller samples at, and the value must be
// a whole multiple or submultiple of fsw, as the digital control settings ask. `text` receives
// which of the three (kFs, kFsMin or kFsMax). Empty when they pass or fsw is not known.
CString CheckSamplingFrequency(const Texts& texts, double fsw, int& text);
// Repairs unreadable texts and ranges that do not hold their value; never fails.
void ValidateRanges(Texts& texts);
// The warnings for a loop's limit-cycle index and gain margin (dB), after the warning that its
// closed loop is unstable when it has unstable poles.
CString Warnings(double limitCycleIndex, double gainMargin, int unstablePoles = 0);
// The warnings of the loop as it runs (CDocDat::AnalyseRunningLoop): its stability and gain
// margin, and the record's limit-cycle index.
CString LoopWarnings(const CDocDat& record);
// The crossing, phase margin, gain margin and stability of the loop as it runs, on one line.
CString LoopFigures(const CDocDat& record);
// The texts of a loop's compensator (engineering notation without a blank).
Texts LoadTexts(const CDocDat& record);
// Writes the texts into the record; a text that does not read as a number leaves its value.
void StoreValues(const Texts& texts, CDocDat& record);
// Stores the three values, recomputes the digital coefficients at the design's cross frequency
// and the limit-cycle index, then calls `applied` (when given: the window refreshes its document).
// False, changing nothing, when a value text is unreadable. With the switching frequency fsw a
// sampling frequency written as a rounded whole ratio of it runs at the ratio itself.
bool ApplyValues(const Texts& texts, CDocDat& record, const std::function<void()>& applied, double fsw = 0);

} // namespace digisweep
