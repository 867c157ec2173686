#pragma once
// The fixtures folder (tests/data): $DRAVOLINE_TEST_DATA when set (CTest sets it), else the source
// tree's folder as the build knew it, so that a test program started from the build folder
// directly finds its fixtures as well.
#include <cstdlib>
#include <string>

namespace dv::testing {

// A path below the fixtures folder ("core/tables/x.txt"); the folder itself for an empty name.
inline std::string TestDataPath(const std::string& relative = std::string())
{
    const char* env = std::getenv("DRAVOLINE_TEST_DATA");
    std::string root = env && *env ? std::string(env) : std::string(DRAVOLINE_SOURCE_TEST_DATA_DIR);
    return relative.empty() ? root : root + "/" + relative;
}

} // namespace dv::testing
