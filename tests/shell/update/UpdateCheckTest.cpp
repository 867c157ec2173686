// The update check: comparing versions, reading the version file from an HTTPS server run by the
// test on 127.0.0.1, the once-a-day automatic check with its state file, and what Update does.
#include "tests/document/UserFolders.h"
#include "tests/shell/app/ShellAppFixture.h"
#include "tests/shell/update/TestHttpsServer.h"

#include "core/UpdateHost.h"
#include "shell/app/UpdateHostCommand.h"
#include "shell/startdlg/InitialDlg.h"
#include "shell/startdlg/WhatIsNewDlg.h"
#include "shell/update/MsgDlg.h"
#include "shell/update/VersionUpdateDlg.h"

#include "platform/base/Clock.h"
#include "platform/base/Network.h"
#include "platform/base/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtHttp.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WndInternal.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

using updatetest::TestHttpsServer;
using Bytes = std::vector<unsigned char>;

// Checks both results of IsNewerVersion(): the return value and m_majorOrMinor, which is true when
// the first or second field grew. 1.10.0 is newer than 1.9.5 because 10 is more than 9 as a
// number, though "10" sorts before "9" as text. 4294967297 is 2^32 + 1, which would wrap to 1 in
// 32 bits and look older than 2024.
TEST(VersionComparison, FieldsCompareAsNumbersAndSayWhichKindOfUpdateItIs)
{
    struct Case {
        const char* current;
        const char* candidate;
        bool newer;
        bool majorOrMinor;
    };
    const Case cases[] = {
        {"2024.1.0", "2024.1.1", true, false},
        {"2024.1.0", "2024.2.0", true, true},
        {"1.9.5", "1.10.0", true, true},
        {"2024.1.0", "2024.1.0", false, false},
        {"2024.1.0", "2023.9.9", false, false},
        {"2024.1.0", "", false, false},
        {"2024.1", "2024.1.1", true, false},
        // A field past any integer saturates instead of wrapping round to a small number.
        {"2024.1.0", "4294967297.0.0", true, true},
        {"2024.1.0", "99999999999999999999999.0.0", true, true},
        {"2024.2.0", "2024.1.9", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.candidate);
        CVersionUpdateDlg dialog;
        // Starts as the opposite of the expected value, so a call that leaves the member unwritten
        // fails, also for an equal, older or empty candidate.
        dialog.m_majorOrMinor = !c.majorOrMinor;
        EXPECT_EQ(dialog.IsNewerVersion(c.current, c.candidate), c.newer);
        EXPECT_EQ(dialog.m_majorOrMinor, c.majorOrMinor);
    }
}

// Points the program's download host at the local server for one test. The member order matters:
// Qt comes up before the server's thread starts, and each scope follows the object it points to.
// The HTTP service is given the test CA's certificate, which is why the default server certificate
// is accepted.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::EnsureGui();
        // The download host outlives a test, so the old value is kept for TearDown() to put back.
        m_previousHost = GetDownloadHost();
        SetDownloadHost(server.Host().c_str());
        StartMsgThread();
    }
    void TearDown() override
    {
        StopMsgThread();
        SetDownloadHost(m_previousHost);
    }
    std::string StatePath() const { return folders.ConfigDir() + "/" + CVersionUpdateDlg::kStateFileName; }
    // A missing state file reads as no bytes, so a comparison with the expected content fails
    // instead of throwing.
    Bytes StateBytes() const
    {
        std::ifstream in(StatePath(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The braces fill Answer in the order its fields are declared: status, body, delay, silence. A
    // field inserted between them would shift the values here and in the case tables below.
    void Serve(const std::string& body, int status = 200) { server.SetAnswer({status, body, 0, false}); }

    // The Qt side first: the server's thread must not be the one that starts Qt's libraries.
    struct GuiFirst {
        // SetUp() would be too late for this, since it runs after the members, and with them the
        // server's thread, have been built.
        GuiFirst() { shelltest::EnsureGui(); }
    } gui;
    TempUserFolders folders;
    TestHttpsServer server;
    dv::QtHttpService http{{updatetest::ReadFixture("https/test-ca.pem")}};
    // Declared after http and so destroyed before it, because the scope holds a pointer to it. The
    // same goes for boxScope and boxes.
    dv::HttpScope httpScope{&http};
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;

private:
    CString m_previousHost;
};

// The installed version is 2024.1.0. A step in the third field gives the upgrade text and a step
// in the second field the installer text. The last case names a newer version but has no ';' and
// no installer name, and it ends as "no updates" rather than as an error.
TEST_F(UpdateCheck, TheManualCheckOffersANewerVersionAndSaysWhenThereIsNone)
{
    struct Case {
        const char* body;
        bool offered;
        const char* updateText; // 2110 as the dialog shows it
    };
    const Case cases[] = {
        {"2024.1.1;Dravoline_win32_Updater.msi", true, "Press 'Update' if you want to upgrade your software now."},
        {"2024.2.0;x", true, "Press 'Update' if you want to download the new Installer now."},
        {"2024.1.0;x", false, nullptr},
        {"2023.9.9;x", false, nullptr},
        {"2024.1.1", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Serve(c.body);
        CVersionUpdateDlg dialog;
        ASSERT_EQ(dialog.CheckNow(), c.offered) << dialog.m_message.str();
        if (!c.offered) {
            EXPECT_EQ(dialog.m_message, CString("There are no updates available."));
            continue;
        }
        std::map<int, CString> texts;
        // The script has to be registered before DoModal(), which returns once the script has
        // clicked Skip. The texts are copied out while the dialog is open and compared after it
        // has closed.
        scripts.Expect(CVersionUpdateDlg::IDD, [&](CDialog& d) {
            for (int id : {CVersionUpdateDlg::IDC_NEW_VERSION, CVersionUpdateDlg::IDC_INSTALLED_VERSION,
                           CVersionUpdateDlg::IDC_UPDATE_TEXT})
                texts[id] = dv::test::Text(d, id);
            dv::test::Click(d, CVersionUpdateDlg::IDC_SKIP);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The version is the part before the ';': "2024.2.0;x" gives "2024.2.0".
        const std::string version = std::string(c.body).substr(0, std::string(c.body).find(';'));
        EXPECT_EQ(texts[CVersionUpdateDlg::IDC_NEW_VERSION], CString("New Dravoline version " + version + " is available."));
        EXPECT_EQ(texts[CVersionUpdateDlg::IDC_INSTALLED_VERSION], CString("Current installed version is 2024.1.0"));
        EXPECT_EQ(texts[CVersionUpdateDlg::IDC_UPDATE_TEXT], CString(c.updateText));
    }
    // The request: the version file, never cached, with the agent's name.
    const std::string request = server.LastRequest();
    // rfind() from position 0 can match only at the very start, so a result of 0 means that the
    // request begins with this line.
    EXPECT_EQ(request.rfind("GET /downloads/Dravoline_installer/DravolineVersion.txt HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Update search\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("Cache-Control: no-cache\r\n"), std::string::npos) << request;
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(UpdateCheck, AFailedCheckSaysWhyAndLeavesTheMembersAlone)
{
    const std::string unable = "Unable to check for updates.\n";
    // Two more servers, because a server's certificate is fixed when it is constructed. Both would
    // offer a newer version if the client accepted them.
    TestHttpsServer untrusted("other-server");
    TestHttpsServer wrongHost("wrong-host-server");
    struct Case {
        const char* name;
        TestHttpsServer::Answer answer;
        TestHttpsServer* at;
        std::string reason;
    };
    const Case cases[] = {
        {"empty", {200, "", 0, false}, &server, "The version file is empty or longer than 511 bytes."},
        {"512 bytes", {200, std::string(512, '1'), 0, false}, &server, "The version file is empty or longer than 511 bytes."},
        {"not found", {404, "missing", 0, false}, &server, "127.0.0.1 answered with status 404."},
        {"silence", {200, "", 0, true}, &server, "No answer from 127.0.0.1."},
        {"another CA", {200, "2024.2.0;x", 0, false}, &untrusted, "The certificate of 127.0.0.1 is not trusted."},
        {"a trusted certificate of another host", {200, "2024.2.0;x", 0, false}, &wrongHost,
         "The certificate of 127.0.0.1 is not trusted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.at->SetAnswer(c.answer);
        SetDownloadHost(c.at->Host().c_str());
        CVersionUpdateDlg dialog;
        // Silence is waited for a short while only; everything else has the full time.
        dialog.m_timeoutMs = c.answer.silent ? 1500 : 10000;
        // Values the server does not send, so that any overwriting by a failed check shows up
        // below.
        dialog.m_newVersion = "9.9.9";
        dialog.m_installerName = "kept";
        EXPECT_FALSE(dialog.CheckForUpdates());
        EXPECT_EQ(dialog.m_message, CString(unable + c.reason));
        EXPECT_EQ(dialog.m_newVersion, CString("9.9.9"));
        EXPECT_EQ(dialog.m_installerName, CString("kept"));
    }
    // 511 bytes is still a version file.
    Serve("2024.1.1;" + std::string(502, 'a'));
    // The last case left the host at wrongHost, so it goes back to the fixture's server. The body
    // is the 9 characters of "2024.1.1;" plus 502 more, exactly 511 bytes, one less than the
    // refused case above.
    SetDownloadHost(server.Host().c_str());
    CVersionUpdateDlg dialog;
    EXPECT_TRUE(dialog.CheckForUpdates());
    EXPECT_EQ(dialog.m_installerName.GetLength(), 502);
}

// Walks through six days from 14 to 19 December. Each step uses a new dialog object, so what one
// step knows of the earlier ones comes from the state file. That file holds the do-not-notify
// flag, the reference version that offers are measured against, and the day of the last check.
TEST_F(UpdateCheck, TheAutomaticCheckRunsOnceADayAndRemembersASkip)
{
    // The date stands still until the test changes tm_mday, so a run across midnight cannot turn
    // one day into two.
    dv::FixedClock clock(2025, 12, 14);
    dv::ClockScope clockScope(&clock);
    Serve("2024.1.1;Dravoline_win32_Updater.msi");

    // First run: the state file is made with that day, then the offer.
    {
        CVersionUpdateDlg dialog;
        EXPECT_TRUE(dialog.AutoCheck());
    }
    const std::string kVersion = "2024.1.0", kDay = "12142025";
    // The file's layout: four bytes of flag, then two strings, each after a length byte. Here the
    // flag is 0, the reference is the installed version of 8 characters, and the day is 8
    // characters as month, day, year: 4 + 1 + 8 + 1 + 8 = 22 bytes.
    Bytes first = {0, 0, 0, 0, 8};
    first.insert(first.end(), kVersion.begin(), kVersion.end());
    first.push_back(8);
    first.insert(first.end(), kDay.begin(), kDay.end());
    EXPECT_EQ(StateBytes(), first);
    EXPECT_EQ(server.Requests(), 1);

    // The same day: no request at all.
    {
        CVersionUpdateDlg dialog;
        EXPECT_FALSE(dialog.AutoCheck());
    }
    // The count has not moved, so the second AutoCheck() returned false without asking the server,
    // though a newer version is still published there.
    EXPECT_EQ(server.Requests(), 1);

    // Next day, no network: silent, and the day still counts as checked.
    clock.now.tm_mday = 15;
    {
        // Takes the place of the fixture's HTTP service within this block; the later days reach
        // the local server again.
        dv::HeadlessHttp offline;
        dv::HttpScope offlineScope(&offline);
        CVersionUpdateDlg dialog;
        EXPECT_FALSE(dialog.AutoCheck());
    }
    // A failed automatic check opens no message box, whereas the manual check reports the same
    // failure in one.
    EXPECT_TRUE(boxes.log.empty());
    {
        CVersionUpdateDlg dialog;
        CString date;
        int flag = 0;
        CString reference;
        ASSERT_TRUE(dialog.ReadState(flag, reference, date));
        // The day is stored although the check failed, so a machine without a network tries once a
        // day and not at each start.
        EXPECT_EQ(date, CString("12152025"));
    }

    // Next day: Skip without the tick; the day after, the same version is offered again.
    clock.now.tm_mday = 16;
    {
        CVersionUpdateDlg dialog;
        ASSERT_TRUE(dialog.AutoCheck());
        scripts.Expect(CVersionUpdateDlg::IDD, [](CDialog& d) { dv::test::Click(d, CVersionUpdateDlg::IDC_SKIP); });
        // Skipping without the tick leaves the reference at 2024.1.0, which is why 2024.1.1 is
        // offered again on the 17th.
        dialog.DoModal();
    }
    clock.now.tm_mday = 17;
    // Starts false, so the expectation at the end also fails when the script that sets it does not
    // run.
    bool boxClear = false;
    {
        CVersionUpdateDlg dialog;
        ASSERT_TRUE(dialog.AutoCheck());
        // Skip with the tick: this version becomes the reference.
        scripts.Expect(CVersionUpdateDlg::IDD, [](CDialog& d) {
            dv::test::Tick(d, CVersionUpdateDlg::IDC_DO_NOT_NOTIFY);
            dv::test::Click(d, CVersionUpdateDlg::IDC_SKIP);
        });
        dialog.DoModal();
    }
    clock.now.tm_mday = 18;
    {
        CVersionUpdateDlg dialog;
        // The reference is now 2024.1.1, the same as the published version, so there is nothing
        // newer to offer. Both values below were read back from the state file.
        EXPECT_FALSE(dialog.AutoCheck());
        EXPECT_EQ(dialog.m_referenceVersion, CString("2024.1.1"));
        EXPECT_EQ(dialog.m_doNotNotify, 1);
    }
    // A still newer version: offered again, the box cleared.
    Serve("2024.1.2;Dravoline_win32_Updater.msi");
    clock.now.tm_mday = 19;
    {
        CVersionUpdateDlg dialog;
        // 2024.1.2 is newer than the reference 2024.1.1, so the earlier tick does not hold it
        // back: it silences one version, not the ones after it.
        ASSERT_TRUE(dialog.AutoCheck());
        scripts.Expect(CVersionUpdateDlg::IDD, [&](CDialog& d) {
            boxClear = !dv::test::IsChecked(d, CVersionUpdateDlg::IDC_DO_NOT_NOTIFY);
            dv::test::Click(d, CVersionUpdateDlg::IDC_SKIP);
        });
        dialog.DoModal();
    }
    EXPECT_TRUE(boxClear);
    EXPECT_TRUE(scripts.Problems().empty());
}

// The automatic check compares with the stored reference and the manual one with the installed
// version. From 2024.2.0 to 2024.2.1 only the third field grows, so the first reports a small
// update; from 2024.1.0 to 2024.2.1 the second field grows, so the other reports a larger one.
TEST_F(UpdateCheck, TheKindOfUpdateComesFromWhatEachCheckComparesWith)
{
    dv::FixedClock clock(2025, 12, 14);
    dv::ClockScope clockScope(&clock);
    // 2024.2.0 skipped with the tick, 2024.2.1 published.
    {
        CVersionUpdateDlg writer;
        // The stored day is the one before the fixed clock's, so the automatic check is due; with
        // 12142025 it would return false without a request.
        writer.WriteState(1, "2024.2.0", "12132025");
    }
    Serve("2024.2.1;x");
    CVersionUpdateDlg automatic;
    ASSERT_TRUE(automatic.AutoCheck());
    EXPECT_FALSE(automatic.m_majorOrMinor);
    CVersionUpdateDlg manual;
    ASSERT_TRUE(manual.CheckNow());
    EXPECT_TRUE(manual.m_majorOrMinor);
}

// A failed ReadState() returns false, leaves the caller's flag alone and writes a new file with
// flag 0, the installed version and today's date. The second call in each pass reads that file.
TEST_F(UpdateCheck, AShortOrDamagedStateFileCountsAsMissing)
{
    dv::FixedClock clock(2025, 12, 14);
    dv::ClockScope clockScope(&clock);
    // The first file ends inside the four-byte flag. The second has a whole flag, but its string
    // claims 200 bytes and only one follows.
    const Bytes damaged[] = {{1, 0}, {1, 0, 0, 0, 200, 'x'}};
    for (const Bytes& bytes : damaged) {
        // Needed because an ofstream creates a file but not the folder it goes into.
        std::filesystem::create_directories(folders.ConfigDir());
        // The stream is a temporary, so the file is closed at the end of this statement and its
        // bytes are there for ReadState(). Opening it also empties the sound file that the first
        // pass left.
        std::ofstream(StatePath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
        CVersionUpdateDlg dialog;
        int flag = 7;
        CString reference, date;
        EXPECT_FALSE(dialog.ReadState(flag, reference, date));
        // The second file's flag bytes are complete and say 1, yet 7 must remain: nothing is
        // handed out until the whole file has been read.
        EXPECT_EQ(flag, 7);
        // A sound file replaces it.
        EXPECT_TRUE(dialog.ReadState(flag, reference, date));
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(reference, CString("2024.1.0"));
        EXPECT_EQ(date, CString("12142025"));
    }
}

// The window appears at its second tick, so the server's delay of 2500 ms has to outlast two ticks
// of the real timer. A quick answer would finish the check before anything showed.
TEST_F(UpdateCheck, TheWaitWindowShowsWhileTheServerTakesItsTime)
{
    server.SetAnswer({200, "2024.1.1;x", 2500, false});
    bool shown = false;
    QTimer probe;
    // Fires on this thread's event loop, so it sees the window only if CheckForUpdates() keeps
    // events running while it waits. Once true, shown stays true, although the window is hidden
    // again before the check returns.
    QObject::connect(&probe, &QTimer::timeout, [&] { shown = shown || GetWaitDialog().IsWindowVisible(); });
    probe.start(50);
    CVersionUpdateDlg dialog;
    EXPECT_TRUE(dialog.CheckForUpdates());
    probe.stop();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(GetWaitDialog().IsWindowVisible());
}

// Works on the program's one wait dialog rather than a copy. The reference is taken before SetUp()
// calls StartMsgThread(), so the object has to exist apart from its window.
class WaitWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::EnsureGui();
        StartMsgThread();
    }
    void TearDown() override { StopMsgThread(); }
    CMsgDlg& dialog = GetWaitDialog();
    // Sends the timer message directly, so n steps happen at once and the positions checked do not
    // depend on real time.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) dialog.SendMessage(WM_TIMER, CMsgDlg::kTimerId, 0);
    }
    // Reads the flag from the Qt widget behind the dialog, where the stay-on-top state is actually
    // kept.
    bool Topmost() { return dv::detail::WidgetOf(&dialog)->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
};

TEST_F(WaitWindow, ShowsItselfAtTheSecondTickAndCyclesItsBar)
{
    ASSERT_NE(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(dialog.IsWindowVisible());
    ShowWaitMsg("Checking for new versions.");
    EXPECT_EQ(dv::test::Text(dialog, CMsgDlg::IDC_MESSAGE), CString("Checking for new versions."));
    Ticks(1);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.m_progress.GetPos(), 1);
    Ticks(1);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_TRUE(Topmost());
    EXPECT_EQ(dialog.m_progress.GetPos(), 2);
    // Two ticks came before, so 2 + 28 = 30 is the bar's last position; the next tick takes it
    // back to 0 and not to 31.
    Ticks(28);
    EXPECT_EQ(dialog.m_progress.GetPos(), 30);
    Ticks(1);
    EXPECT_EQ(dialog.m_progress.GetPos(), 0);

    // Shown again while visible: the new text, the bar from empty, the window stays.
    ShowWaitMsg("Again.");
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.m_progress.GetPos(), 0);
    EXPECT_EQ(dialog.m_ticks, 0);

    // The real timer runs until hidden.
    QElapsedTimer clock;
    // The real timer needs the event loop, so the wait processes events instead of sleeping. The
    // limit of three seconds turns a timer that never fires into a failure instead of a hang.
    clock.start();
    while (dialog.m_ticks < 1 && clock.elapsed() < 3000) dv::test::ProcessEvents();
    EXPECT_GE(dialog.m_ticks, 1);
    HideWaitMsg();
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Taken after hiding; the count must stay the same through 1.2 seconds of event processing,
    // which shows that the timer was stopped and not just the window hidden.
    const int ticks = dialog.m_ticks;
    clock.restart();
    while (clock.elapsed() < 1200) dv::test::ProcessEvents();
    EXPECT_EQ(dialog.m_ticks, ticks);

    // Exit takes the window away even while it shows.
    ShowWaitMsg("Leaving.");
    Ticks(2);
    ASSERT_TRUE(dialog.IsWindowVisible());
    // TearDown() calls this once more, so stopping has to tolerate a window that is already gone.
    StopMsgThread();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// Update in the start-up sequence: the download page opens in the browser, nothing is fetched or
// started, and the sequence goes on.
class UpdateAtStartup : public shelltest::ShellApp {
protected:
    void SetUp() override
    {
        ShellApp::SetUp();
        // Returns the pointer that was set before. It must be put back in TearDown(), because
        // windows is a member of this fixture and is destroyed with it.
        m_previousWindows = SetShellWindows(&windows);
        m_previousHost = GetDownloadHost();
    }
    void TearDown() override
    {
        // The application object's exit, which the fixture does not run, stops the wait window.
        StopMsgThread();
        SetShellWindows(m_previousWindows);
        SetDownloadHost(m_previousHost);
        ShellApp::TearDown();
    }
    // Sets the update server as a user does, through the program's command.
    static void SetUpdateServer(const std::string& host)
    {
        // Laid out like a real command line: program name, option, value. Tests call this both
        // before Start() and while the program runs, and in both cases rely on the new host being
        // in force afterwards. The output is captured to keep it out of the test log.
        const char* argv[] = {"dravoline", "--update-host", host.c_str()};
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(RunUpdateHostCommand(3, argv), 0);
        ::testing::internal::GetCapturedStdout();
    }
    std::string StatePath() const { return folders.ConfigDir() + "/" + CVersionUpdateDlg::kStateFileName; }
    TempUserFolders folders;
    ProgramShellWindows windows;
    dv::ModalScripts scripts;
    // The browser and the launcher record what they are asked to do, so a test can compare the
    // opened addresses and see that no process was started.
    dv::RecordingUrlOpener browser;
    dv::UrlOpenerScope browserScope{&browser};
    dv::RecordingLauncher launcher;
    dv::ProcessScope launcherScope{&launcher};

private:
    ShellWindows* m_previousWindows = nullptr;
    CString m_previousHost;
};

TEST_F(UpdateAtStartup, UpdateOpensTheDownloadPageAndTheStartGoesOn)
{
    TestHttpsServer server;
    server.SetAnswer({200, "2024.1.1;Dravoline_win32_Updater.msi", 0, false});
    dv::QtHttpService http({updatetest::ReadFixture("https/test-ca.pem")});
    dv::HttpScope httpScope(&http);
    // Has to come before Tick(), which runs the start-up sequence with its automatic check;
    // without a server set, that sequence offers no update.
    SetUpdateServer(server.Host());
    ASSERT_TRUE(Start());
    SetInteractiveStart(1);
    // Removed on purpose: a menu handle found at the end can then only come from the sequence
    // having gone on after Update.
    GetMainMenu().DestroyMenu();
    scripts.Expect(CWhatIsNewDlg::IDD, [](CDialog& d) { dv::test::Click(d, CWhatIsNewDlg::IDC_CLOSE); });
    scripts.Expect(CVersionUpdateDlg::IDD, [](CDialog& d) { dv::test::Click(d, CVersionUpdateDlg::IDC_UPDATE); });
    scripts.Expect(CInitialDlg::IDD, [](CDialog& d) { dv::test::Click(d, CInitialDlg::IDC_CLOSE); });
    Tick();
    // The order counts too: What is new, then the offer, then the initial dialog, which still
    // opens although Update was pressed.
    EXPECT_EQ(scripts.Opened(), (std::vector<UINT>{CWhatIsNewDlg::IDD, CVersionUpdateDlg::IDD, CInitialDlg::IDD}));
    EXPECT_TRUE(scripts.Problems().empty());
    // One address, that of the download folder: neither the version file nor the installer named
    // in it is opened.
    EXPECT_EQ(browser.opened, (std::vector<CString>{"https://" + server.Host() + "/downloads/Dravoline_installer/"}));
    EXPECT_TRUE(launcher.launches.empty());
    // Steps 3 to 5 ran: the main menu is back; no package came into any folder of the user.
    EXPECT_NE(GetMainMenu().GetSafeHmenu(), nullptr);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.root))
        EXPECT_EQ(entry.path().string().find(".msi"), std::string::npos) << entry.path();
    // The one request is the check itself; pressing Update asks the server for nothing more.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(UpdateAtStartup, WithoutTheNetworkTheManualCheckSaysSoOnceAndTheProgramGoesOn)
{
    SetUpdateServer("updates.example.org");
    ASSERT_TRUE(Start());
    // Sends what choosing the menu entry sends. SendMessage() returns after the handler has
    // finished, so the box is already in the log on the next line.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHECK_FOR_UPDATES, 0), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "Unable to check for updates.\nupdates.example.org could not be reached.");
    EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(scripts.Opened().empty());
    EXPECT_TRUE(browser.opened.empty());
    EXPECT_NE(app->m_pMainWnd, nullptr);
}

// A fresh settings folder names no update server: the start asks nobody and writes no state file
// for a check, and Check for Updates says, in one box, that no server is set and how to set one.
// Once a user sets one, the same program asks it.
TEST_F(UpdateAtStartup, AFreshSettingsFolderMakesNoRequestAndTheManualCheckSaysNoServerIsSet)
{
    // Notes the addresses asked for and lets the request fail as unreachable, which the last part
    // of this test relies on.
    dv::RecordingHttp http;
    dv::HttpScope httpScope(&http);
    ASSERT_TRUE(Start());
    // This default host counts as no server being set, and the command goes back to it when given
    // an empty host.
    EXPECT_EQ(GetDownloadHost(), CString("dravoline.example"));
    SetInteractiveStart(1);
    scripts.Expect(CWhatIsNewDlg::IDD, [](CDialog& d) { dv::test::Click(d, CWhatIsNewDlg::IDC_CLOSE); });
    scripts.Expect(CInitialDlg::IDD, [](CDialog& d) { dv::test::Click(d, CInitialDlg::IDC_CLOSE); });
    Tick();
    // The same sequence as with a server, less the update dialog between these two.
    EXPECT_EQ(scripts.Opened(), (std::vector<UINT>{CWhatIsNewDlg::IDD, CInitialDlg::IDD}));
    EXPECT_TRUE(http.requested.empty());
    // A due automatic check would have created the file, so its absence shows that the check
    // stopped before reading its state.
    EXPECT_FALSE(std::filesystem::exists(StatePath()));

    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHECK_FOR_UPDATES, 0), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "No update server is set, so Dravoline does not check for updates.\n"
                                 "To set one, run: dravoline --update-host HOST\n"
                                 "(HOST is the name of the server that publishes Dravoline's versions).");
    EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(http.requested.empty());
    // Still the two dialogs from the start: the manual check added a message box but no update
    // dialog.
    EXPECT_EQ(scripts.Opened().size(), 2u);
    EXPECT_TRUE(browser.opened.empty());

    // Set while the program runs; the next check uses it without a restart.
    SetUpdateServer("updates.example.org");
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHECK_FOR_UPDATES, 0), 0);
    EXPECT_EQ(http.requested,
              (std::vector<CString>{"https://updates.example.org/downloads/Dravoline_installer/DravolineVersion.txt"}));
    // The log keeps the earlier box, so the new one is at index 1.
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(boxes.log[1].text, "Unable to check for updates.\nupdates.example.org could not be reached.");
}

// The website button of What is new opens nothing while no update server is set.
TEST_F(UpdateAtStartup, WithoutAnUpdateServerTheWebsiteButtonSaysSo)
{
    ASSERT_TRUE(Start());
    scripts.Expect(CWhatIsNewDlg::IDD, [](CDialog& d) {
        // The second click needs the dialog to be still open, so the website button must not close
        // it.
        dv::test::Click(d, CWhatIsNewDlg::IDC_WEBSITE);
        dv::test::Click(d, CWhatIsNewDlg::IDC_CLOSE);
    });
    CWhatIsNewDlg dialog;
    dialog.DoModal();
    EXPECT_TRUE(browser.opened.empty());
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "No update server is set, so there is no website to open.\n"
                                 "To set one, run: dravoline --update-host HOST\n"
                                 "(HOST is the name of the server that publishes Dravoline's versions).");
}

#ifdef DV_PROGRAM_PATH
// The program's own command stores the server where the program reads it at start, refuses what
// is no host with the setting unchanged, and takes the setting away again.
TEST_F(UpdateAtStartup, TheUpdateHostCommandOfTheProgramSetsRefusesAndClears)
{
    struct Case {
        std::string host;
        int status;
        const char* inForce; // what a start then uses
        const char* says;    // the start of what the command prints
    };
    // The cases run in order and build on each other: the two refused hosts must leave the 8443
    // setting of the first case in force, and the empty host then clears it.
    const Case cases[] = {
        {"updates.example.org:8443", 0, "updates.example.org:8443", "Update server set to updates.example.org:8443"},
        {"evil.example.org/x?y", 2, "updates.example.org:8443", "\"evil.example.org/x?y\" is not a host name"},
        {"user@host", 2, "updates.example.org:8443", "\"user@host\" is not a host name"},
        {"", 0, "dravoline.example", "No update server is set"},
    };
    const std::string out = folders.root + "/command.out";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // XDG_CONFIG_HOME sends the program's settings into the test's folder and away from those
        // of the user running the test. The single quotes keep the shell from acting on '?' and
        // pass an empty host on as an empty argument; a host with a single quote in it would break
        // the command.
        const std::string command = "XDG_CONFIG_HOME='" + folders.root + "/config' '" + std::string(DV_PROGRAM_PATH) +
                                    "' --update-host '" + c.host + "' >'" + out + "' 2>&1";
        // system() gives a wait status, not the exit code: on Linux a code of 2 arrives as 512,
        // and WEXITSTATUS() turns it back into 2.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        std::ifstream in(out);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
        // A value that no case expects, so the host found below must come from
        // LoadUpdateHostSetting() and not from an earlier pass. With nothing stored, the load has
        // to restore the default.
        SetDownloadHost("somewhere.else");
        dv::Profile profile;
        // The same key and application name as the program's, so this profile opens the settings
        // that the command has just written.
        profile.SetRegistryKey(CCtrolApp::kRegistryKey);
        profile.SetApplicationName(CCtrolApp::kApplicationName);
        LoadUpdateHostSetting(profile);
        EXPECT_EQ(GetDownloadHost(), CString(c.inForce));
    }
}
#endif

} // namespace
