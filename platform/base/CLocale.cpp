#include "platform/base/CLocale.h"

#include "platform/base/String.h"

#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace dv {

locale_t CLocale()
{
    // The first callers may meet on the guard of the static, which can leave EAGAIN in errno.
    // A caller clears errno before a conversion and reads it after as the conversion's verdict,
    // and the locale is made between the two: errno is kept as the caller left it.
    const int saved = errno;
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    errno = saved;
    return c;
}

double CStrtod(const char* s, char** end)
{
    return strtod_l(s, end, CLocale());
}

double CAtof(const char* s)
{
    return strtod_l(s, nullptr, CLocale());
}

bool ParseWholeReal(const char* text, double& value)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const char* p = text;
    while (*p && blank(*p)) ++p;
    const char first = *p == '+' || *p == '-' ? p[1] : *p;
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '.') return false;
    char* end = nullptr;
    const double v = CStrtod(p, &end);
    if (end == p || !std::isfinite(v)) return false;
    while (*end && blank(*end)) ++end;
    if (*end) return false;
    value = v;
    return true;
}

long CStrtol(const char* s, char** end, int base)
{
    return strtol_l(s, end, base, CLocale());
}

int CAtoi(const char* s)
{
    return static_cast<int>(strtol_l(s, nullptr, 10, CLocale()));
}

namespace {

// The powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestPower = static_cast<int>(std::size(kPowersOfTen)) - 1;

// "%g" of a normal, non-zero value of magnitude 1e-17 to 1e27 without printf: the value scaled by
// an exact power of ten into [1e5, 1e6) with one rounding, then rounded to a whole number, which
// gives its six digits. The scaled value is off by at most half an epsilon (relative), so it
// rounds as the exact product does unless it lies that near to a half; false then (a tie or
// nearly one, which printf breaks on the exact value), and for values out of range.
bool appendScaledG(CString& text, double value)
{
    const double magnitude = std::fabs(value);
    // magnitude is in [2^b, 2^(b+1)), so floor(log10(magnitude)) is this or one more.
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
    int exponent = static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
    double scaled = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int shift = 5 - exponent;
        if (shift > kLargestPower || shift < -kLargestPower) return false;
        scaled = shift >= 0 ? magnitude * kPowersOfTen[shift] : magnitude / kPowersOfTen[-shift];
        if (scaled < 1e6) break;
        ++exponent;
    }
    if (scaled >= 1e6) return false;
    const auto whole = static_cast<unsigned>(scaled); // scaled is positive: its floor
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= 4 * scaled * std::numeric_limits<double>::epsilon()) return false;
    unsigned rounded = whole + (fraction > 0.5 ? 1u : 0u);
    if (rounded >= 1000000) { // 999999.5 and up became 1000000
        rounded /= 10;
        ++exponent;
    }
    char digits[6];
    for (int i = 5; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + rounded % 10u);
        rounded /= 10u;
    }
    int count = 6;
    while (count > 1 && digits[count - 1] == '0') --count;

    char out[32];
    char* o = out;
    if (value < 0) *o++ = '-';
    if (exponent < -4 || exponent >= 6) {
        // d[.ddddd]e(+|-)XX, the exponent with at least two digits.
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i) *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        *o++ = static_cast<char>('0' + e / 10);
        *o++ = static_cast<char>('0' + e % 10);
    } else if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 1; i < -exponent; ++i) *o++ = '0';
        for (int i = 0; i < count; ++i) *o++ = digits[i];
    } else {
        for (int i = 0; i <= exponent; ++i) *o++ = i < count ? digits[i] : '0';
        if (count > exponent + 1) {
            *o++ = '.';
            for (int i = exponent + 1; i < count; ++i) *o++ = digits[i];
        }
    }
    text.Append(out, static_cast<int>(o - out));
    return true;
}

} // namespace

// to_chars in general form with a precision of six writes exactly what printf's "%g" writes in the
// C locale (the same rounding, exponent of at least two digits, trailing zeros dropped, "inf" and
// "nan" with their sign), and it never consults a locale; it is the way of zero, subnormals,
// infinities and NaN, very large and very small values, and near ties.
void AppendG(CString& text, double value)
{
    if (std::isfinite(value) && std::fabs(value) >= std::numeric_limits<double>::min() && appendScaledG(text, value))
        return;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    text.Append(buffer, static_cast<int>(result.ptr - buffer));
}

CString FormatG(double value)
{
    CString text;
    AppendG(text, value);
    return text;
}

void RestoreNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace dv
