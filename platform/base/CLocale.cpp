#include "platform/base/CLocale.h"

#include <cerrno>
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

void RestoreNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace dv
