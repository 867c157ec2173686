/*
 * Prepares the frequency band an export dialog opens with and turns the typed texts of both export
 * kinds into numbers. Each check stops at its first refusal, and an empty refusal means accepted.
 * The number fields are written only after the last test, so a refused input keeps its earlier
 * values.
 */
#include "document/ExportChecks.h"

#include "libs/nimbrel/Nimbrel.h"

#include <algorithm>
#include <cmath>

namespace export_checks {

FrequencyBand FrequencyBand::Make(const CString& caption, double lower, double upper, double storedMin,
                                  double storedMax, int points, int spacing, int separator)
{
    FrequencyBand b;
    b.caption = caption;
    b.lower = lower;
    b.upper = upper;
    // The stored range is cut to the allowed band: with 10 to 1000 allowed and 1 to 500 stored,
    // the dialog opens with 10 to 500.
    b.fmin = std::max(storedMin, lower);
    b.fmax = std::min(upper, storedMax);
    b.minimumText = NumbToElect(b.fmin);
    b.maximumText = NumbToElect(b.fmax);
    b.points = points;
    b.spacing = spacing;
    b.separator = separator;
    return b;
}

CString FrequencyBand::LowerLabel() const { return "(>= " + NumbToElect(lower) + "Hz)"; }

CString FrequencyBand::UpperLabel() const { return "(<= " + NumbToElect(upper) + "Hz)"; }

Refusal CheckFrequencyBand(FrequencyBand& band)
{
    if (band.points < 5 || band.points > 32799)
        return {"The number of points should be greater than 4 and less than 32800", kPointsEdit};
    double fmin = 0, fmax = 0;
    if (!ElectToNumb(band.minimumText, fmin)) return {"Format for minimum frequency isn't correct.", kMinimumEdit};
    // Written as a negation so that a NaN is refused too.
    if (!(fmin > 0)) return {"Minimum frequency should be greater than zero.", kMinimumEdit};
    if (!ElectToNumb(band.maximumText, fmax)) return {"Format for maximum frequency isn't correct.", kMaximumEdit};
    if (fmax < band.lower || fmax > band.upper) return {"Maximum frequency is out of range.", kMaximumEdit};
    // Equal ends pass, giving a band of a single frequency.
    if (fmax < fmin) return {"Maximum frequency should be greater than the minimum one.", kMaximumEdit};
    band.fmin = fmin;
    band.fmax = fmax;
    return {};
}

Refusal CheckTimeExport(TimeExport& e)
{
    // A count beyond a million is refused as malformed: it would only ask for more memory than
    // any waveform needs (and beyond the integer range it cannot be held at all).
    constexpr double kMostPoints = 1000000;
    double points = 0, shift = 0;
    const char* pointsFormat = "The number of points format isn't correct.\nPlease, fix the problem and try again.";
    if (!ElectToNumb(e.pointsText, points) || !std::isfinite(points) || points > kMostPoints)
        return {pointsFormat, kTimePointsEdit};
    if (!ElectToNumb(e.shiftText, shift) || !std::isfinite(shift))
        return {"The time shift format isn't correct.\nPlease, fix the problem and try again.", kTimeShiftEdit};
    // Tested after the shift, so an unreadable shift is reported before too small a count. The
    // comparison uses the untruncated value: 4.9 is refused, while 5.9 passes and becomes 5 below.
    if (points < 5)
        return {"The number of points should be greater than 4.\nPlease, fix the problem and try again.",
                kTimePointsEdit};
    e.points = static_cast<int>(points);
    e.shift = shift;
    return {};
}

} // namespace export_checks
