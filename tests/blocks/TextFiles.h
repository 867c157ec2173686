#pragma once
// Whole files as byte strings, for the tests that write C files and compare what was written.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace text_files {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the bytes, making the folder first.
inline void WriteFile(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace text_files
