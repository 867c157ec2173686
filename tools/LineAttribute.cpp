/*
 * Packs a curve's thickness and dash style into one integer code and unpacks it again, with a
 * solid one-pixel line as the fallback when unpacking.
 */
#include "tools/LineAttribute.h"

namespace lineattr {

int Code(int thickness, int style)
{
    if (thickness < kMinThickness || thickness > kMaxThickness) return -1;
    // Thickness 2 gives 52 and 9 gives 59; the style is ignored here.
    if (thickness > 1) return 50 + thickness;
    switch (style) {
    case kSolid: return 51;
    case kDot: return 60;
    case kDash: return 61;
    case kDotDash: return 62;
    default: return -1;
    }
}

int Thickness(int code) { return code >= 52 && code <= 59 ? code - 50 : 1; }

int Style(int code) { return code >= 60 && code <= 62 ? code - 59 : kSolid; }

bool IsCode(int code) { return code >= 51 && code <= 62; }

} // namespace lineattr
