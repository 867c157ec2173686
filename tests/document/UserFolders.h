#pragma once
// A temporary per-user configuration and data folder for one test: XDG_CONFIG_HOME and
// XDG_DATA_HOME point into a fresh folder that is removed, and the variables restored, afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class TempUserFolders {
public:
    TempUserFolders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dvusrXXXXXX").string();
        root = mkdtemp(pattern.data()) ? pattern : std::string();
        Save("XDG_CONFIG_HOME", m_config, m_hadConfig);
        Save("XDG_DATA_HOME", m_data, m_hadData);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    }
    ~TempUserFolders()
    {
        Restore("XDG_CONFIG_HOME", m_config, m_hadConfig);
        Restore("XDG_DATA_HOME", m_data, m_hadData);
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    TempUserFolders(const TempUserFolders&) = delete;
    TempUserFolders& operator=(const TempUserFolders&) = delete;

    std::string ConfigDir() const { return root + "/config/dravoline"; }
    std::string root;

private:
    static void Save(const char* name, std::string& value, bool& had)
    {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, const std::string& value, bool had)
    {
        if (had) setenv(name, value.c_str(), 1);
        else unsetenv(name);
    }
    std::string m_config, m_data;
    bool m_hadConfig = false, m_hadData = false;
};
