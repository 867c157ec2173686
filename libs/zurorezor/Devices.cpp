#include "libs/zurorezor/Devices.h"

#include "platform/base/CLocale.h"

#include <climits>
#include <cstdlib>
#include <string>

// The destructor clears the record before it goes, as the records always have.
#define ZURO_RECORD_BODY(Rec)                                                \
    IMPLEMENT_SERIAL(Rec, CObject, 1)                                        \
    Rec::~Rec() { zuro::ClearRecord(*this); }                                \
    void Rec::Serialize(CArchive& ar) { zuro::SerializeRecord(*this, ar); }

ZURO_RECORD_BODY(CConductor)
ZURO_RECORD_BODY(CCapacitor)
ZURO_RECORD_BODY(CDiode)
ZURO_RECORD_BODY(CMosfet)
ZURO_RECORD_BODY(CCore)
ZURO_RECORD_BODY(CFerromag)

void CMosfet::ResetContent() { zuro::ClearRecord(*this); }

namespace zuro {

double ScaleByPow10(double value, int pow10)
{
    double factor = 1;
    for (int i = 0; i < (pow10 < 0 ? -pow10 : pow10); ++i) factor *= 10;
    return pow10 < 0 ? value / factor : value * factor;
}

double ParseScaled(const char* text, int pow10)
{
    char* end = nullptr;
    const double plain = dv::CStrtod(text, &end);
    if (pow10 == 0 || end == text) return plain;
    // Only a plain decimal number (digits, one point, an exponent) is rescaled as text; anything
    // else strtod takes (infinities, hexadecimal) is scaled as a double.
    const std::string number(text, static_cast<size_t>(end - text));
    if (number.find_first_not_of("0123456789+-.eE \t") != std::string::npos) return ScaleByPow10(plain, pow10);
    std::string mantissa = number;
    long exponent = 0;
    const size_t e = number.find_first_of("eE");
    if (e != std::string::npos) {
        mantissa = number.substr(0, e);
        exponent = std::strtol(number.c_str() + e + 1, nullptr, 10);
    }
    // strtol holds an exponent too large for a long at the nearest end; shifting such an
    // exponent past that end would turn an infinite value into zero, or the other way round.
    if (pow10 > 0 ? exponent <= LONG_MAX - pow10 : exponent >= LONG_MIN - pow10) exponent += pow10;
    const std::string shifted = mantissa + "e" + std::to_string(exponent);
    return dv::CStrtod(shifted.c_str(), nullptr);
}

} // namespace zuro
