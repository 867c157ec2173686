// The application object's own work: version texts, the folder record in the settings store, the
// removal of a left-over updater package, idle time, the simulator's messages, and the state
// values before and after the main frame exists.
#include "tests/shell/app/ShellAppFixture.h"
#include "tests/TestOutput.h"

#include "libs/common/PathHelpers.h"
#include "platform/base/Paths.h"
#include "platform/base/Registry.h"
#include "platform/ui/Menu.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using shelltest::Log;
using Calls = std::vector<std::string>;

TEST(VersionTexts, NameTheVersion)
{
    EXPECT_EQ(GetVersionText(), "2024.1.0");
    EXPECT_EQ(GetVersionShort(), "2024.1");
    EXPECT_EQ(GetProductVersionText().Left(26), "Dravoline 2024.1.0 (Linux ");
}

TEST(ModuleFolder, IsTheTextBeforeTheLastSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/dravoline", "/usr/bin"},
        {"C:\\Program Files\\Dravoline\\Dravoline.exe", "C:\\Program Files\\Dravoline"},
        {"C:\\mixed/sep\\last/prog", "C:\\mixed/sep\\last"},
        {"dravoline", ""},
        {"/dravoline", ""},
        {"", ""},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(ModuleFolderOf(path), folder) << path;
}

CString ReadString(const char* keyPath, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LSTATUS read = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? CString(buffer) : CString("<no value>");
}

// The configuration folder moved for a scope.
class ConfigFolder {
public:
    explicit ConfigFolder(const std::string& path)
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~ConfigFolder()
    {
        if (m_had)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

private:
    std::string m_old;
    bool m_had = false;
};

using Folders = shelltest::ShellApp;

TEST_F(Folders, TheVersionsFolderIsRecordedUnderItsName)
{
    ConfigFolder config(dv::testing::TestOutputFolder("shell-config-ok"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->RegisterFolders(), 0);
    const char* key = "Software\\Tavrenox\\Folders\\Dravoline";
    EXPECT_EQ(ReadString(key, "LAST"), "Dravoline2024.1");
    const CString exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string().c_str();
    EXPECT_EQ(ReadString(key, "Dravoline2024.1"), exe);
}

TEST_F(Folders, AnUnwritableStoreAnswers255AndTheStartGoesOn)
{
    // A configuration folder below a plain file can never be made.
    const std::string file = dv::testing::TestOutputFolder("shell-config-bad") + "/plain-file";
    std::ofstream(file) << "x";
    ConfigFolder config(file + "/config");
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->RegisterFolders(), 255);
    EXPECT_NE(frame, nullptr);
}

TEST_F(Folders, ALeftOverUpdaterPackageIsRemovedAndNothingElse)
{
    ConfigFolder config(dv::testing::TestOutputFolder("shell-config-updater"));
    const std::string name = CCtrolApp::kUpdaterFileName;
    const std::string programCopy = std::string(GetExeFolder().c_str()) + "/" + name;
    const std::string source = dv::testing::TestOutputFolder("shell-installer-source");
    std::ofstream(programCopy) << "package";
    std::ofstream(source + "/" + name) << "package";
    std::ofstream(source + "/keep.txt") << "other";
    // A folder of that name is no package.
    const std::string other = dv::testing::TestOutputFolder("shell-installer-folder");
    std::filesystem::create_directories(other + "/" + name);

    struct Case {
        std::string sourcePath; // "" leaves the value out
        bool sourceRemoved;
    };
    ASSERT_TRUE(Start());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Quilvanemerrowick\\Dravoline", 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const CString value = (source + "/").c_str();
    ASSERT_EQ(RegSetValueEx(key, "SourcePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.GetLength() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    app->DeleteUpdaterFile();
    EXPECT_FALSE(std::filesystem::exists(programCopy));
    EXPECT_FALSE(std::filesystem::exists(source + "/" + name));
    EXPECT_TRUE(std::filesystem::exists(source + "/keep.txt"));

    // A relative path names no folder the installer made: nothing is looked for there.
    std::ofstream(std::filesystem::current_path().string() + "/" + name) << "package";
    for (const CString& stored : {CString("."), CString("relative/"), CString((other + "/").c_str())}) {
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Quilvanemerrowick\\Dravoline", 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, "SourcePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.c_str()),
                      static_cast<DWORD>(stored.GetLength() + 1));
        RegCloseKey(key);
        app->DeleteUpdaterFile();
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path().string() + "/" + name));
    EXPECT_TRUE(std::filesystem::is_directory(other + "/" + name));
    std::filesystem::remove(std::filesystem::current_path().string() + "/" + name);
}

using Application = shelltest::ShellApp;

TEST_F(Application, IdleTimeIsAskedForTheFirstTenCallsOfEachPhase)
{
    ASSERT_TRUE(Start());
    // The base wants no more idle time after count 0.
    for (LONG count = 0; count < 10; ++count) EXPECT_TRUE(app->OnIdle(count)) << count;
    for (LONG count : {10L, 11L, 50L}) EXPECT_FALSE(app->OnIdle(count)) << count;
}

TEST_F(Application, TheSimulatorsMessagesAreRegisteredInTheirOrder)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetZeltDravolineMsg(), RegisterWindowMessage("ZELT_DRAVOLINE_MSG"));
    EXPECT_EQ(GetDravolineZeltMsg(), RegisterWindowMessage("DRAVOLINE_ZELT_MSG"));
    EXPECT_NE(GetZeltDravolineMsg(), 0u);
    EXPECT_NE(GetZeltDravolineMsg(), GetDravolineZeltMsg());
}

TEST_F(Application, ThePleaseWaitThreadLivesFromBeforeTheFrameToTheExit)
{
    ASSERT_TRUE(Start());
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "startMsgThread");
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "stopMsgThread"), 0);
    app->ExitInstance();
    EXPECT_EQ(Log().back(), "stopMsgThread");
    EXPECT_EQ(GetMainMenu().GetSafeHmenu(), nullptr);
}

TEST_F(Application, AStartResetsTheSimulatorState)
{
    SetInteractiveStart(0);
    SetZeltTfKind(2);
    SetZeltRequestCount(5);
    SetZeltRequestPending(1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetInteractiveStart(), 1);
    EXPECT_EQ(GetZeltTfKind(), 0);
    EXPECT_EQ(GetZeltRequestCount(), 0);
    EXPECT_EQ(GetZeltRequestPending(), 0);
    EXPECT_EQ(GetCmdLineFileName(), "");
}

// The values as the process starts, read in a fresh process: nothing of this test program may
// have touched them there.
TEST(StateBeforeTheFrame, IsZeroUntilTheFrameIsMadeAndThenEmptyPanes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int wrong = 0;
            wrong += GetStatusFc() != 0.0;
            wrong += GetStatusPhM() != 0.0;
            wrong += GetStatusGM() != 0.0;
            wrong += GetStatusAtt() != 0.0;
            wrong += GetOrganizeOnLoad() != 0;
            wrong += GetOrganizeOnChange() != 0;
            {
                CMainFrame made;
                wrong += GetStatusFc() != kStatusNoValue;
                wrong += GetStatusPhM() != kStatusNoValue;
                wrong += GetStatusGM() != kStatusNoValue;
                wrong += GetStatusAtt() != kStatusNoValue;
                wrong += GetOrganizeOnLoad() != 1;
                wrong += GetOrganizeOnChange() != 1;
            }
            std::exit(wrong);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
