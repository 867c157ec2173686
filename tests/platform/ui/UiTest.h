#pragma once
// Helpers shared by the UI tests.
#include "platform/base/String.h"

#include <cstdlib>
#include <string>

namespace dv::uitest {

// The comma-decimal locale the tests run under, empty when the machine has none.
extern std::string g_commaLocale;

// A file in the test output folder ($DRAVOLINE_TEST_OUTPUT, or the current folder).
inline CString OutputPath(const char* name)
{
    const char* dir = std::getenv("DRAVOLINE_TEST_OUTPUT");
    std::string base = dir && *dir ? dir : ".";
    return CString(base + "/" + name);
}

} // namespace dv::uitest
