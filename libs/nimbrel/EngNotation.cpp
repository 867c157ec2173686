// NumbToElect, NumbToElect3Digits, NumbToElectUnit, NumbToElectForFiles and ElectToNumb: the
// single definition of the engineering notation of the system. Formatting and reading happen in
// the C locale whatever the process locale is (CString::Format and dv::CStrtod).
#include "libs/nimbrel/EngNotation.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/CLocale.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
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

namespace {

// The text of a value in the row at `index` of the prefix table with "%.3f" decimals, trailing
// zeros cut, before the blank and the letter.
std::string ScaledText(double value, size_t index)
{
    CString text;
    text.Format("%.3f", value * kPrefixRows[index].factor);
    CutDecimals(text.str());
    return text.str();
}

// The text of the three-significant-digit form in the row at `index`, before the blank and the letter.
std::string ScaledText3Digits(double value, size_t index)
{
    const double scaled = value * kPrefixRows[index].factor;
    CString text;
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
    return text.str();
}

// True when the rounded mantissa reached the next prefix ("1000", "-1000"): a scaled value is
// below 1000 in magnitude, so only rounding makes four digits before the point.
bool ReachedNextRow(const std::string& digits)
{
    const size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    const size_t point = digits.find('.');
    return (point == std::string::npos ? digits.size() : point) - start >= 4;
}

bool RoundedToZero(const std::string& digits) { return digits == "0" || digits == "-0"; }

// The engineering text of a value whose magnitude is at least kZeroBelow. The mantissa is
// rounded before its prefix is chosen: a value that rounds up to 1000 in its row is written in
// the next one (999999.9996 is "1M", never "1000k"), and from the last letter on in the exponent
// form. A mantissa that rounds to zero in the lowest row is written "0". blankAfterNumber puts a
// blank between a number and its letter; blankAlways ends every text with one (the three-digit
// form, which a unit symbol follows).
template <class Digits>
CString RoundedEngineering(double value, Digits digitsOf, bool blankAfterNumber, bool blankAlways)
{
    const PrefixRow* row = FindRow(std::fabs(value));
    size_t index = row ? static_cast<size_t>(row - kPrefixRows) : std::size(kPrefixRows);
    for (; index < std::size(kPrefixRows); ++index) {
        const std::string digits = digitsOf(value, index);
        if (ReachedNextRow(digits)) continue;
        if (RoundedToZero(digits)) return CString("0");
        CString text(digits.c_str());
        const char* letter = kPrefixRows[index].letter;
        if (blankAlways || (blankAfterNumber && letter[0] != '\0')) text += ' ';
        text += letter;
        return text;
    }
    CString text;
    text.Format("%.3e", value);
    if (blankAlways) text += ' ';
    return text;
}

} // namespace

CString NumbToElect(double value, bool blank)
{
    if (std::fabs(value) < kZeroBelow) return CString("0");
    return RoundedEngineering(value, ScaledText, blank, false);
}

CString NumbToElect3Digits(double value)
{
    if (std::fabs(value) < kZeroBelow) return CString("0");
    return RoundedEngineering(value, ScaledText3Digits, false, true);
}

CString NumbToElectUnit(double value, const char* unit)
{
    CString text = NumbToElect(value, true);
    if (!unit || !*unit) return text;
    // After a prefix letter (which follows the number's blank) the unit follows it directly; after
    // a digit, "inf" or "nan" a blank.
    const int n = text.GetLength();
    const bool prefixed = n >= 2 && text[n - 2] == ' ' && std::strchr("pnumkMG", text[n - 1]) != nullptr;
    if (!prefixed) text += ' ';
    text += unit;
    return text;
}

CString NumbToElectForFiles(double value, bool blank)
{
    const double magnitude = std::fabs(value);
    if (magnitude < kZeroBelow) return CString("0");
    const PrefixRow* row = FindRow(magnitude);
    CString text;
    if (!row) {
        text.Format("%.3e", value);
        return text;
    }
    text = ScaledText(value, static_cast<size_t>(row - kPrefixRows)).c_str();
    if (blank && row->letter[0] != '\0') text += ' ';
    text += row->letter;
    return text;
}

bool ElectToNumb(CString text, double& value)
{
    return nimbrel::ReadEngineeringNumber(std::string_view(text.str()), value);
}
