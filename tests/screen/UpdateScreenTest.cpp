// The update check of the real program on the X server, started as a new user starts it: with
// empty settings folders. A library preloaded into the program notes every name lookup and every
// connection to an internet address it makes. With no update server set, nothing is noted from the
// start through Options > Check for Updates, which shows its box; with a server set by the
// program's own command, the same start connects to it (so the notes do see what the program does).
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dv::screentest::Screen;
using dv::screentest::Session;

std::string Folder() { return dv::testing::TestOutputFolder("screen"); }

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh home with empty settings folders, and the notes file of the program started in it.
struct Home {
    explicit Home(const std::string& name) : root(Folder() + "/home-" + name), notes(root + "/network.txt")
    {
        fs::remove_all(root);
        fs::create_directories(root + "/config");
        fs::create_directories(root + "/data");
    }
    Session::Environment Watched() const
    {
        // An instrumented program checks that its sanitizer runtime comes first; the preloaded
        // library is not instrumented and comes before it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {{"LD_PRELOAD", DV_NETWATCH_PATH},
                {"DV_NETWATCH_LOG", notes},
                {"ASAN_OPTIONS", std::string(asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"}};
    }
    std::string root, notes;
};

// Waits, as a person would, for a window of that title; the start of a loaded machine is slow.
bool WaitFor(Session& session, const std::string& title)
{
    for (int i = 0; i < 6; ++i)
        if (session.WaitForWindowTitled(title)) return true;
    return false;
}

std::string Shot(const std::string& name) { return dv::screentest::Shot(name, 0); }

TEST(UpdateScreen, AFreshSettingsFolderMakesNoRequestAndCheckForUpdatesSaysNoServerIsSet)
{
    ASSERT_TRUE(Screen().Ready()) << Screen().Error();
    const Home home("no-update-server");
    {
        Session session(home.root, {}, home.Watched());
        ASSERT_TRUE(session.WaitForMainWindow()) << session.Log();
        // The start-up sequence: what is new, the update offer, the initial dialog.
        ASSERT_TRUE(WaitFor(session, "What is new in this version")) << session.Log();
        session.Keys({"Return"});
        ASSERT_TRUE(WaitFor(session, "Initial dialog")) << session.Log();
        Shot("update-1-initial-dialog");
        EXPECT_EQ(FileText(home.notes), "") << "the start reached the network";
        EXPECT_FALSE(fs::exists(home.root + "/config/dravoline/DVLVerUpdate.cfg"));
        session.Keys({"Escape"});

        // Options > Check for Updates...: one more window, the box, on top.
        QThread::msleep(500);
        session.ActivateMainWindow();
        const size_t before = session.StackingTitles().size();
        session.Keys({"alt+o", "Return"});
        QElapsedTimer clock;
        clock.start();
        std::vector<std::string> titles;
        do {
            QThread::msleep(100);
            titles = session.StackingTitles();
        } while (titles.size() <= before && clock.elapsed() < 10000);
        const std::string png = Shot("update-2-no-server-box");
        ASSERT_EQ(titles.size(), before + 1) << "no box; see " << png;
        EXPECT_EQ(titles.back(), "Dravoline") << "see " << png;
        EXPECT_EQ(FileText(home.notes), "") << "Check for Updates reached the network";
        session.Keys({"Return"});
    }
    EXPECT_EQ(FileText(home.notes), "");
}

TEST(UpdateScreen, WithAServerSetTheSameStartAsksIt)
{
    ASSERT_TRUE(Screen().Ready()) << Screen().Error();
    const Home home("update-server-set");
    // The server as a user sets it; nothing listens on that port, so the check fails silently.
    QProcess command;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.root + "/config"));
    command.setProcessEnvironment(env);
    command.start(QString::fromUtf8(DV_PROGRAM_PATH), {"--update-host", "127.0.0.1:9"});
    ASSERT_TRUE(command.waitForFinished(15000));
    ASSERT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    {
        Session session(home.root, {}, home.Watched());
        ASSERT_TRUE(session.WaitForMainWindow()) << session.Log();
        ASSERT_TRUE(WaitFor(session, "What is new in this version")) << session.Log();
        session.Keys({"Return"});
        ASSERT_TRUE(WaitFor(session, "Initial dialog")) << session.Log();
        session.Keys({"Escape"});
    }
    EXPECT_NE(FileText(home.notes).find("connect 127.0.0.1 9\n"), std::string::npos) << FileText(home.notes);
}

} // namespace
