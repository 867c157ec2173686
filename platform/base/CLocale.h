#pragma once
// Number formatting and parsing in the C locale, whatever the process locale is: files,
// reports and typed values always use a decimal point.
#include <locale.h>

class CString;

namespace dv {

// The "C" locale object, created once.
locale_t CLocale();

// While alive, the calling thread formats and parses numbers in the C locale.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

// strtod and atof in the C locale.
double CStrtod(const char* s, char** end);
double CAtof(const char* s);
long CStrtol(const char* s, char** end, int base);
// A text that is one finite number and nothing else, as a dialog field must hold: optional
// blanks, the number (digits or a point first: no "inf", "nan" or hexadecimal), optional blanks.
bool ParseWholeReal(const char* text, double& value);
int CAtoi(const char* s);

// The text of Format("%g", value), appended to `text` or as a new string: six significant digits
// in the C locale's form, made without going through printf (lists of thousands of values are
// shown in this form).
void AppendG(CString& text, double value);
CString FormatG(double value);

// Puts LC_NUMERIC back to "C" after a toolkit has set the process locale from the environment.
void RestoreNumericLocale();

} // namespace dv
