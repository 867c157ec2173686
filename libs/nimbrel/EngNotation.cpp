// NumbToElect, NumbToElect3Digits and ElectToNumb: the single definition of the engineering
// notation of the system. Formatting and reading happen in the C locale whatever the process
// locale is (CString::Format and dv::CStrtod).
#include "libs/nimbrel/EngNotation.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/CLocale.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// One row of the prefix table: values whose magnitude is below `below` (and not below the row
// before) are multiplied by `factor` and written with `letter`.
struct PrefixRow {
    double below;
    double factor;
    const char* letter;
};

// Each bound belongs to the row above it: exactly 1e-9 is "n", exactly 1e3 is "k". Under 1e-16 the
// text is "0"; from 1e12 on (and for NaN and infinities, which fail every comparison) the value is
// written unscaled with "%.3e".
constexpr PrefixRow kPrefixRows[] = {
    {1e-9, 1e12, "p"}, {1e-6, 1e9, "n"}, {1e-3, 1e6, "u"}, {1.0, 1e3, "m"},
    {1e3, 1.0, ""},    {1e6, 1e-3, "k"}, {1e9, 1e-6, "M"}, {1e12, 1e-9, "G"},
};

constexpr double kZeroBelow = 1e-16;

// The row for a magnitude of at least kZeroBelow, or nullptr for the exponent form.
const PrefixRow* FindRow(double magnitude)
{
    for (const PrefixRow& row : kPrefixRows)
        if (magnitude < row.below) return &row;
    return nullptr;
}

// «12.500» becomes "12.5", «12.000» "12", "0.000" "0". Only text with a point is touched.
void CutDecimals(std::string& s)
{
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The characters a decimal number of strtod may consist of. Anything else in what strtod consumed
// means one of its other forms: hexadecimal, "inf", "infinity", "nan", "nan(...)".
bool IsDecimalNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

double SuffixFactor(char c)
{
    switch (c) {
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u': return 1e-6;
    case 'm': return 1e-3;
    case 'k': return 1e3;
    case 'K': return 1e3;
    case 'M': return 1e6;
    case 'G': return 1e9;
    default: return 0.0;
    }
}

} // namespace

namespace nimbrel {

bool ReadEngineeringNumber(std::string_view text, double& value, bool scaledMayOverflow)
{
    value = 0.0;
    if (text.empty()) return false;
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    // strtod needs a terminated string; expressions hand over short runs, so the copy is cheap.
    const std::string trimmed(text.substr(b, e - b));
    const char* s = trimmed.c_str();
    char* end = nullptr;
    // The C locale is made before errno is cleared: the first calls, when threads make it at the
    // same time, wait on a lock whose system call leaves EAGAIN in errno, which would read as a
    // range error of a plain "2".
    dv::CLocale();
    errno = 0;
    const double read = dv::CStrtod(s, &end);
    const int error = errno;
    for (const char* p = s; p < end; ++p) {
        if (!IsDecimalNumberChar(*p)) return false; // NaN, infinity or hexadecimal: nothing read
    }
    value = read;
    if (error != 0) return false; // range error: the value keeps what strtod returned
    if (!std::isfinite(read)) return false;
    const char* rest = end;
    const char* stop = s + trimmed.size();
    while (rest < stop && IsBlank(*rest)) ++rest;
    if (rest == stop) return true;
    // A suffix needs a number before it: a bare "k" is no value, not 0.
    if (end == s) return false;
    // The rest must be exactly one suffix letter. An embedded NUL ends strtod's text early but
    // not ours, so the length is taken from the view.
    if (stop - rest != 1) return false;
    const double factor = SuffixFactor(*rest);
    if (factor == 0.0) return false;
    const double scaled = read * factor;
    if (!std::isfinite(scaled) && !scaledMayOverflow) return false; // the value stays as read
    value = scaled;
    return true;
}

} // namespace nimbrel

CString NumbToElect(double value, bool blank)
{
    const double magnitude = std::fabs(value);
    if (magnitude < kZeroBelow) return CString("0");
    const PrefixRow* row = FindRow(magnitude);
    CString text;
    if (!row) {
        text.Format("%.3e", value);
        return text;
    }
    text.Format("%.3f", value * row->factor);
    CutDecimals(text.str());
    if (blank && row->letter[0] != '\0') text += ' ';
    text += row->letter;
    return text;
}

CString NumbToElect3Digits(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude < kZeroBelow) return CString("0");
    const PrefixRow* row = FindRow(magnitude);
    CString text;
    if (!row) {
        // The exponent form is kept whole: its last characters are exponent digits, not decimals.
        text.Format("%.3e", value);
        text += ' ';
        return text;
    }
    const double scaled = value * row->factor;
    text.Format("%.3f", scaled);
    // Characters before the point, a leading minus sign included: a value that rounded up to 1000,
    // or a negative value of three digits, has more than three and is written without decimals.
    const size_t point = text.str().find('.');
    const int before = static_cast<int>(point == std::string::npos ? text.str().size() : point);
    if (before <= 3)
        text.Format("%.*f", 3 - before, scaled);
    else
        text.Format("%.0f", scaled);
    CutDecimals(text.str());
    text += ' ';
    text += row->letter;
    return text;
}

bool ElectToNumb(CString text, double& value)
{
    return nimbrel::ReadEngineeringNumber(std::string_view(text.str()), value);
}
