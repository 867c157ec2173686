// Finding the circuit simulator through the settings store and handing it a path, with a
// scripted link and launcher.
#include "document/CtrolDoc.h"

#include "platform/base/GlobalAtoms.h"
#include "platform/base/Registry.h"
#include "platform/base/ProgramRunner.h"
#include "platform/base/Services.h"
#include "platform/base/SimulatorLink.h"
#include "tests/document/UserFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
std::string Str(const CString& s) { return s.str(); }

// Scripted: listening from the n-th question on (0 at once, -1 never); posts succeed after a
// number of failures; every call is logged.
class ScriptedLink : public dv::SimulatorLink {
public:
    bool IsListening(const CString& className) override
    {
        log.push_back("listening? " + Str(className));
        return listenAfter >= 0 && asked++ >= listenAfter;
    }
    bool Post(const CString& className, UINT message, const CString& path) override
    {
        const bool ok = failPosts-- <= 0;
        posts.push_back({Str(className), message, Str(path), ok});
        return ok;
    }
    void BringToFront(const CString& className) override { log.push_back("front " + Str(className)); }
    void Pause(int milliseconds) override { paused += milliseconds; }

    struct PostRecord {
        std::string className;
        UINT message;
        std::string path;
        bool delivered;
    };
    int listenAfter = -1;
    int asked = 0;
    int failPosts = 0;
    int paused = 0;
    std::vector<PostRecord> posts;
    std::vector<std::string> log;
};

class ZeltLink : public ::testing::Test {
protected:
    ZeltLink() : linkScope(&link), processScope(&launcher), boxScope(&boxes) {}

    // Writes a text value (with its zero byte) under the simulator's key of a hive.
    static void SetText(HKEY root, const char* name, const std::string& value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(root, "Software\\Tavrenox\\Folders", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // An installation folder holding zelt.exe.
    std::string Installed(const std::string& name)
    {
        const std::string folder = users.root + "/" + name;
        fs::create_directories(folder);
        std::ofstream(folder + "/zelt.exe") << "#!/bin/sh\n";
        return folder;
    }

    TempUserFolders users;
    ScriptedLink link;
    dv::SimulatorLinkScope linkScope;
    dv::RecordingProgramRunner launcher;
    dv::ProgramRunnerScope processScope;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
    CCtrolDoc doc;
};

TEST_F(ZeltLink, VersionEntries)
{
    const std::string folder = Installed("z");
    const struct {
        const char* last;
        int result;
    } cases[] = {
        {"ZELT10.0", 0}, {"ZELT9.3", 0},   {"ZELT9.3.7", 0}, {"ZELT9.2", -3}, {"ZELT8.1", -2},
        {"ZELTx.5", -2}, {"ZELT2021", -1}, {"ZELT9.", -1},   {"zelt9.3", -1},
    };
    for (const auto& c : cases) {
        SetText(HKEY_CURRENT_USER, "LAST", c.last);
        SetText(HKEY_CURRENT_USER, c.last, folder);
        CString exe;
        EXPECT_EQ(doc.FindZeltExecutable(0, exe), c.result) << c.last;
        if (c.result == 0) {
            EXPECT_EQ(Str(exe), folder + "/zelt.exe") << c.last;
        }
    }
}

TEST_F(ZeltLink, MissingEntriesAndFiles)
{
    CString exe;
    EXPECT_EQ(doc.FindZeltExecutable(0, exe), -1); // no key at all
    // "LAST" as a number.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Tavrenox\\Folders", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const DWORD number = 93;
    RegSetValueEx(key, "LAST", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    RegCloseKey(key);
    EXPECT_EQ(doc.FindZeltExecutable(0, exe), -1);
    SetText(HKEY_CURRENT_USER, "LAST", "ZELT9.4");
    EXPECT_EQ(doc.FindZeltExecutable(0, exe), -4); // no folder value
    SetText(HKEY_CURRENT_USER, "ZELT9.4", users.root + "/empty");
    EXPECT_EQ(doc.FindZeltExecutable(0, exe), -5);
    EXPECT_EQ(Str(exe), users.root + "/empty/zelt.exe");

    // The user's entry points at a folder without the program: the machine's is tried.
    const std::string folder = Installed("machine");
    SetText(HKEY_LOCAL_MACHINE, "LAST", "ZELT9.4");
    SetText(HKEY_LOCAL_MACHINE, "ZELT9.4", folder);
    doc.RunZelt("t_transfer.txt");
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Str(launcher.launches[0].program), folder + "/zelt.exe");
}

TEST_F(ZeltLink, NoEntryShowsNothingAndStartsNothing)
{
    doc.RunZelt("t_transfer.txt");
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_TRUE(link.posts.empty());
}

TEST_F(ZeltLink, RunningSimulatorGetsOneMessage)
{
    link.listenAfter = 0;
    EXPECT_EQ(doc.SendFileToZelt("/w/buck_transfer.txt", "/opt/zelt/zelt.exe"), 0);
    ASSERT_EQ(link.posts.size(), 1u);
    EXPECT_EQ(link.posts[0].className, "TarvikFrame9");
    EXPECT_EQ(link.posts[0].message, dv::RegisteredMessageNumber("DRAVOLINE_ZELT_MSG"));
    EXPECT_NE(link.posts[0].message, 0u);
    EXPECT_EQ(link.posts[0].path, "/w/buck_transfer.txt");
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_EQ(link.log.back(), "front TarvikFrame9");
    // A refused post is tried again at once, eleven times at most; the window is raised anyway.
    link.posts.clear();
    link.failPosts = 100;
    doc.SendFileToZelt("/w/buck_transfer.txt", "/opt/zelt/zelt.exe");
    EXPECT_EQ(link.posts.size(), 11u);
    EXPECT_EQ(link.paused, 0);
    EXPECT_EQ(link.log.back(), "front TarvikFrame9");
    // An empty path raises the simulator and posts nothing.
    link.posts.clear();
    doc.SendFileToZelt("", "/opt/zelt/zelt.exe");
    EXPECT_TRUE(link.posts.empty());
}

TEST_F(ZeltLink, StoppedSimulatorIsStartedAndGetsThePathOnceItListens)
{
    link.listenAfter = 5; // listens after the start and a few polls
    link.failPosts = 2;
    EXPECT_EQ(doc.SendFileToZelt("/w/buck_transfer.txt", "/opt/zelt/zelt.exe"), 4242);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Str(launcher.launches[0].program), "/opt/zelt/zelt.exe");
    ASSERT_EQ(launcher.launches[0].args.size(), 1u);
    EXPECT_EQ(Str(launcher.launches[0].args[0]), "-Dravoline");
    ASSERT_EQ(link.posts.size(), 3u);
    EXPECT_TRUE(link.posts.back().delivered);
    // 2 s after the start, four polls of 50 ms, 250 ms after each refused post.
    EXPECT_EQ(link.paused, 2000 + 4 * 50 + 2 * 250);

    // One that never listens: its id, no message, ten tries after at most a second of waiting.
    ScriptedLink silent;
    silent.failPosts = 1000;
    dv::SimulatorLinkScope scope(&silent);
    EXPECT_EQ(doc.SendFileToZelt("/w/buck_transfer.txt", "/opt/zelt/zelt.exe"), 4242);
    EXPECT_EQ(silent.posts.size(), 10u);
    EXPECT_EQ(silent.paused, 2000 + 1000 + 10 * 250);

    // An empty path starts it and posts nothing.
    ScriptedLink empty;
    dv::SimulatorLinkScope emptyScope(&empty);
    EXPECT_EQ(doc.SendFileToZelt("", "/opt/zelt/zelt.exe"), 4242);
    EXPECT_TRUE(empty.posts.empty());
}

TEST_F(ZeltLink, FailedStartShowsTheReason)
{
    launcher.result = false;
    EXPECT_EQ(doc.SendFileToZelt("/w/t.txt", "/opt/zelt/zelt.exe"), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(Str(boxes.log[0].text), "refused by the test\nFailed to run /opt/zelt/zelt.exe");
    EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(link.paused, 2000);
    EXPECT_TRUE(link.posts.empty());
}

// A file that is not executable: the system's reason comes with the path.
TEST_F(ZeltLink, NotExecutableWithTheRealLauncher)
{
    dv::SpawnProgramRunner spawn;
    dv::ProgramRunnerScope scope(&spawn);
    const std::string folder = Installed("plain");
    EXPECT_EQ(doc.SendFileToZelt("/w/t.txt", (folder + "/zelt.exe").c_str()), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(Str(boxes.log[0].text), std::string(std::strerror(EACCES)) + "\nFailed to run " + folder + "/zelt.exe");
}

} // namespace
