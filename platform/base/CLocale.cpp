#include "platform/base/CLocale.h"

#include "platform/base/String.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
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

long CStrtol(const char* s, char** end, int base)
{
    return strtol_l(s, end, base, CLocale());
}

int CAtoi(const char* s)
{
    return static_cast<int>(strtol_l(s, nullptr, 10, CLocale()));
}

namespace {

// "%g" of a normal, non-zero value from its shortest round-trip digits, when there are at most six
// of them; false when more are needed. Those digits are then also the value rounded to six: the
// double lies within half a unit of its own last place of them (a relative 1.1e-16), far inside
// half a unit of the sixth digit (at least a relative 5e-7), so rounding to six lands on them and
// on their exponent. The shortest digits are several times cheaper to find than a rounding to a
// given precision, and the values of lists and tables mostly have few digits.
bool appendShortG(CString& text, double value)
{
    char shortest[32];
    const auto made = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    const char* p = shortest;
    const char* const end = made.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[6];
    int count = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') continue;
        if (count == 6) return false;
        digits[count++] = *p;
    }
    if (p == end) return false;
    ++p; // the 'e'
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (negativeExponent) exponent = -exponent;
    while (count > 1 && digits[count - 1] == '0') --count;

    char out[32];
    char* o = out;
    if (negative) *o++ = '-';
    if (exponent < -4 || exponent >= 6) {
        // d[.ddddd]e(+|-)XX, the exponent with at least two digits.
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i) *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) *o++ = static_cast<char>('0' + magnitude / 100);
        *o++ = static_cast<char>('0' + magnitude / 10 % 10);
        *o++ = static_cast<char>('0' + magnitude % 10);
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
// "nan" with their sign), and it never consults a locale. Zero, subnormals, infinities and NaN, and
// values that need more than six shortest digits, take that way.
void AppendG(CString& text, double value)
{
    if (std::isfinite(value) && std::fabs(value) >= std::numeric_limits<double>::min() && appendShortG(text, value))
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
