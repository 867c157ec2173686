/*
 * Judges typed numbers against a range and builds the refusal texts. CheckField has ReadField
 * parse the text and test it with Contains; on failure the reason goes through RangeRefusal and
 * FieldAndRange, where Describe writes both bounds. An empty result from CheckField means the
 * value was accepted.
 */
#include "libs/common/ValueRange.h"

#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/FieldRefusal.h"

#include <cmath>

namespace dv {

namespace {

// A bound of 10000 reads "10 kV" in engineering form with unit "V", but "10000 mm2" as a plain
// number with unit "mm2".
CString Bound(double value, const ValueRange& range)
{
    CString unit = range.unit ? range.unit : "";
    if (!range.engineering) {
        CString text;
        text.Format("%g", value);
        return unit.IsEmpty() ? text : text + " " + unit;
    }
    if (unit.IsEmpty()) return NumbToElect(value, false);
    return NumbToElectUnit(value, unit);
}

} // namespace

bool ValueRange::Contains(double value) const
{
    if (!std::isfinite(value) || value > high) return false;
    // The upper bound itself passes in either case; with low at 0, a typed 0 passes only when
    // lowIncluded is set.
    return lowIncluded ? value >= low : value > low;
}

CString ValueRange::Describe() const
{
    if (lowIncluded) return "from " + Bound(low, *this) + " to " + Bound(high, *this);
    return "above " + Bound(low, *this) + ", up to " + Bound(high, *this);
}

FieldReading ReadField(const CString& text, const ValueRange& range, double& value)
{
    double read = 0;
    if (!ElectToNumb(text, read)) return FieldReading::kNotANumber;
    value = read;
    return range.Contains(read) ? FieldReading::kOk : FieldReading::kOutOfRange;
}

CString FieldAndRange(const CString& field, const ValueRange& range)
{
    // The field named as every refusal of the program names it (NameTheField).
    const CString named = NameTheField("", field);
    // Mid(2) drops the first two characters of NameTheField's text; RangeRefusal puts its own
    // blank line before this part.
    return (named.IsEmpty() ? named : named.Mid(2) + "\n") + "Range: " + range.Describe();
}

CString RangeRefusal(const CString& reason, const CString& field, const ValueRange& range)
{
    return reason + "\n\n" + FieldAndRange(field, range);
}

CString CheckField(const CString& field, const CString& text, const ValueRange& range, double& value)
{
    // ReadField also stores a number that lies out of range, so a local takes it and the caller's
    // value changes only on kOk.
    double read = 0;
    switch (ReadField(text, range, read)) {
    case FieldReading::kOk: value = read; return "";
    case FieldReading::kNotANumber:
        return RangeRefusal(field + " format isn't correct.\nFix the problem and try again.", field, range);
    case FieldReading::kOutOfRange:
        return RangeRefusal(field + " is out of range.\nFix the problem and try again.", field, range);
    }
    return "";
}

} // namespace dv
