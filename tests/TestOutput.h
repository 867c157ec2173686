#pragma once
// Where tests write what a person may want to look at (pictures, PDFs, SVGs, scratch files):
// $DRAVOLINE_TEST_OUTPUT (set by CTest to build/test-output), else a folder under /tmp, so a
// test program run by hand never litters the current folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace dv::testing {

// The output folder, or its subfolder `sub`; created when missing.
inline std::string TestOutputFolder(const std::string& sub = std::string())
{
    const char* env = std::getenv("DRAVOLINE_TEST_OUTPUT");
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::path("/tmp/dravoline-test-output");
    if (!sub.empty()) dir /= sub;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

} // namespace dv::testing
