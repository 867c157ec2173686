// The desktop's program for a text file: the opener program gets the path as its one argument;
// where it is missing, cannot start or ends with a failure status, the file shows in the
// program's own text window instead; a file that cannot be read is not shown at all.
#include "platform/ui/QtFileOpener.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Folder() { return dv::testing::TestOutputFolder("file opener"); }

// A shell script standing in for the desktop's opener: it writes each argument on a line of
// `record` and ends with `status`.
std::string Opener(const std::string& name, int status, const std::string& record)
{
    const std::string path = Folder() + "/" + name;
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record << "'; done\nexit "
                        << status << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets the opener's watch run until the started program has ended (a few seconds at most).
void WaitUntilDone(const dv::QtFileOpener& opener)
{
    QElapsedTimer clock;
    clock.start();
    do {
        dv::test::ProcessEvents();
        QThread::msleep(20);
    } while (opener.Watching() && clock.elapsed() < 10000);
    dv::test::ProcessEvents();
}

TEST(FileOpener, TheDesktopsProgramGetsThePathOrTheOwnTextWindowShowsTheFile)
{
    // A report with a Windows-1252 degree sign ("º" is 0xBA), as the program writes its reports.
    const std::string report = Folder() + "/a report; rm x.txt";
    std::ofstream(report, std::ios::binary) << "PhM(\xBA) = 60\r\nfc(Hz) = 20k\r\n";
    const struct {
        const char* name;
        int status;       // of the opener; -1: no opener there
        bool ownWindow;   // the file shows in the program's window
    } cases[] = {
        {"answers", 0, false},
        {"has no program for the file", 4, true},
        {"is not installed", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = Folder() + "/" + c.name + ".args";
        fs::remove(record);
        const std::string program =
            c.status < 0 ? Folder() + "/no-such-opener" : Opener(std::string(c.name) + ".sh", c.status, record);
        dv::QtFileOpener opener(program.c_str());
        EXPECT_TRUE(opener.Open(report.c_str()));
        WaitUntilDone(opener);
        if (c.status >= 0) {
            EXPECT_EQ(Read(record), report + "\n") << "the path as one argument";
        }
        ASSERT_EQ(opener.Window() != nullptr, c.ownWindow);
        if (!c.ownWindow) continue;
        EXPECT_TRUE(opener.Window()->isVisible());
        EXPECT_EQ(opener.Window()->windowTitle(), QString("a report; rm x.txt"));
        EXPECT_EQ(opener.Window()->Text(), QString::fromUtf8("PhM(\u00BA) = 60\nfc(Hz) = 20k\n"));
        opener.Window()->close();
    }
}

TEST(FileOpener, AFileThatCannotBeReadIsNotShown)
{
    const std::string record = Folder() + "/unread.args";
    fs::remove(record);
    dv::QtFileOpener opener(Opener("unread.sh", 0, record).c_str());
    EXPECT_FALSE(opener.Open((Folder() + "/no-such-report.txt").c_str()));
    WaitUntilDone(opener);
    EXPECT_FALSE(fs::exists(record)) << "nothing was started";
    EXPECT_EQ(opener.Window(), nullptr);
}

} // namespace
