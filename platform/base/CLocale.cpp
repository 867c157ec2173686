#include "platform/base/CLocale.h"

#include "platform/base/String.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>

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

// to_chars in general form with a precision of six writes exactly what printf's "%g" writes in the
// C locale (the same rounding, exponent of at least two digits, trailing zeros dropped, "inf" and
// "nan" with their sign), and it never consults a locale.
void AppendG(CString& text, double value)
{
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
