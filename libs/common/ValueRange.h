#pragma once
// The range of a field that takes a number: what a value typed into it may be, how a refusal says
// it, and reading a typed text (engineering notation, "470u", "2.2 k", as every field of the
// program reads numbers) against it. The program's dialogs and the component database's share it,
// so that a quantity is refused alike wherever it is typed, and a field's message always names the
// one range the field has.
#include "platform/base/String.h"

namespace dv {

struct ValueRange {
    // Finite bounds. A rating, a size or a frequency has its lower bound left out (above 0); a
    // quantity that may be nothing (a parasitic resistance, a charge) takes it (from 0).
    double low = 0;
    double high = 0;
    bool lowIncluded = false;
    // Written after each bound in messages ("V", "Ohms"); empty for a pure number.
    const char* unit = "";
    // Bounds written with the prefixes of engineering notation ("10 kV"); false writes them as
    // plain numbers, for units that begin with a prefix of their own ("mm2").
    bool engineering = true;

    bool Contains(double value) const;
    // "above 0 V, up to 10 kV", "from 0 to 100 %".
    CString Describe() const;
};

enum class FieldReading { kOk, kNotANumber, kOutOfRange };

// The text read as a number in engineering notation and judged against the range; `value` receives
// the number read (also when it lies outside the range), and is left alone when the text is no
// number.
FieldReading ReadField(const CString& text, const ValueRange& range, double& value);

// The lines that name a field and its range: "Field: Vr" and "Range: above 0 V, up to 100 kV" (the
// first left out for a field without a name).
CString FieldAndRange(const CString& field, const ValueRange& range);
// A refusal as the user reads it: the reason, then the field named and the range its values lie in.
CString RangeRefusal(const CString& reason, const CString& field, const ValueRange& range);

// The whole check of one field with the reasons of fields that have none of their own: "<field>
// format isn't correct." for a text that is no number, "<field> is out of range." for a number
// outside the range. Empty when the text reads within the range; `value` then holds it.
CString CheckField(const CString& field, const CString& text, const ValueRange& range, double& value);

} // namespace dv
