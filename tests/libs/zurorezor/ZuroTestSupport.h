#pragma once
// Shared by the component database's tests: a private user folder and shipped-data folder for the
// database file, so that tests running side by side never share one; and byte helpers.
#include "tests/ArchiveBytes.h"
#include "tests/TestOutput.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zurotest {

using Bytes = std::vector<std::uint8_t>;

// Points the per-user data folder and the shipped-data folder at fresh folders of this test.
class PrivateFolders {
public:
    explicit PrivateFolders(const std::string& name)
    {
        root = dv::testing::TestOutputFolder("zurorezor/" + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/user/dravoline");
        std::filesystem::create_directories(root + "/shipped");
        save("XDG_DATA_HOME", root + "/user");
        save("DRAVOLINE_DATA_DIR", root + "/shipped");
    }
    ~PrivateFolders()
    {
        for (auto& [key, value, had] : saved) {
            if (had) setenv(key.c_str(), value.c_str(), 1);
            else unsetenv(key.c_str());
        }
    }
    std::string userFile() const { return root + "/user/dravoline/Dravoline.wrh"; }
    std::string shippedFile() const { return root + "/shipped/Dravoline.wrh"; }
    std::string root;

private:
    struct Saved {
        std::string key, value;
        bool had;
    };
    void save(const char* key, const std::string& value)
    {
        const char* old = std::getenv(key);
        saved.push_back({key, old ? old : "", old != nullptr});
        setenv(key, value.c_str(), 1);
    }
    std::vector<Saved> saved;
};

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void appendDouble(Bytes& b, double v)
{
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8); // the machine is little-endian, as the file
    b.insert(b.end(), raw, raw + 8);
}

} // namespace zurotest
