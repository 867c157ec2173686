/*
 * Points the settings store at a new temporary directory before a test, then resets the store's
 * folder and deletes the directory. A fixture that derives from this one must call SetUp here
 * before it writes settings, and TearDown here last. The helpers reach the files directly, past
 * the store.
 */
#pragma once
// A fresh settings folder for one test, removed afterwards.
#include "platform/base/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds
        // the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "dvsettingsXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        dv::SetSettingsFolder(CString(m_folder));
    }
    void TearDown() override
    {
        dv::SetSettingsFolder(CString());
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    std::string UserFile() const { return m_folder + "/user.settings"; }
    std::vector<std::uint8_t> ReadBytes(const std::string& path) const
    {
        // A file that cannot be opened reads as an empty vector.
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_folder))
            names.push_back(e.path().filename().string());
        return names;
    }

    std::string m_folder;
};
