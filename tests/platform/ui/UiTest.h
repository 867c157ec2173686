#pragma once
// Helpers shared by the UI tests.
#include "tests/TestOutput.h"
#include "platform/base/String.h"

#include <cstdlib>
#include <string>

namespace dv::uitest {

// The comma-decimal locale the tests run under, empty when the machine has none.
extern std::string g_commaLocale;

// A file in the test output folder.
inline CString OutputPath(const char* name)
{
    return CString(dv::testing::TestOutputFolder() + "/" + name);
}

} // namespace dv::uitest
