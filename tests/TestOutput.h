#pragma once
// Where tests write what a person may want to look at (pictures, PDFs, SVGs, scratch files): a
// folder of this run of the test program, made on first use under $DRAVOLINE_TEST_OUTPUT (CTest
// sets build/test-output) or else the system's temporary folder, and named after the program
// with a unique ending (test_platform_ui-Ab12Cd). Two runs never share a file, even when they
// share a build folder, and a test program run by hand never litters the current folder.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace dv::testing {

// This run's output folder, or its subfolder `sub`; created when missing.
inline std::string TestOutputFolder(const std::string& sub = std::string())
{
    static const std::filesystem::path run = [] {
        const char* env = std::getenv("DRAVOLINE_TEST_OUTPUT");
        std::filesystem::path base = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
        std::error_code ec;
        std::filesystem::create_directories(base, ec);
        std::string program = "test";
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec && !exe.filename().empty()) program = exe.filename().string();
        std::string pattern = (base / (program + "-XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a test output folder under " + base.string());
        return std::filesystem::path(name.data());
    }();
    std::filesystem::path dir = run;
    if (!sub.empty()) dir /= sub;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

} // namespace dv::testing
