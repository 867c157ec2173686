#include "libs/common/TableScan.h"

#include "platform/base/CLocale.h"

#include <string>

namespace dv::tablescan {

bool IsNumberToken(std::string_view token)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (isDigit(c) || c == '.' || c == '+' || c == '-' || c == 'E') continue;
        if (c == 'e' && i > 0 && i + 1 < token.size() && isDigit(token[i - 1]) && token[i + 1] != 'e') continue;
        return false;
    }
    return true;
}

double TokenToDouble(std::string_view token)
{
    // The token is not terminated inside the text it points into: convert a copy.
    const std::string copy(token);
    return dv::CStrtod(copy.c_str(), nullptr);
}

} // namespace dv::tablescan
