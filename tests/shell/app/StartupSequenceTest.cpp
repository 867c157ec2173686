// The start-up sequence that the main frame's timer runs once: which dialogs open, in which
// order, what a pending simulator request designs, and New with its skip-once rule.
#include "tests/shell/app/ShellAppFixture.h"

#include "platform/ui/Menu.h"
#include "platform/ui/TestDriver.h"

#include <QElapsedTimer>

namespace {

using shelltest::Log;
using Calls = std::vector<std::string>;

struct StartState {
    const char* name;
    int interactive;       // what a simulator request leaves (0) or a plain start (1)
    bool commandLineFile;  // a file was named on the command line
    int kind;              // simulator request kind
    int pending;
    const char* dataFile;
    Calls expected;
};

void PrintTo(const StartState& s, std::ostream* os) { *os << s.name; }

// The tick's calls for each starting state. The initial dialog's state lets it open and the
// dialog is closed with Close (so it makes nothing).
const StartState kStates[] = {
    {"plain start", 1, false, 0, 0, "", {"whatIsNew 0", "autoUpdate", "initialShouldOpen", "initialDialog"}},
    {"simulator request before the tick", 0, false, 1, 1, "/tmp/response.txt", {"autoUpdate", "singleLoop 2 0"}},
    {"current-mode request", 0, false, 2, 1, "/tmp/response.txt", {"autoUpdate", "singleLoop 38 0"}},
    {"request with an empty data file", 0, false, 1, 1, "", {"autoUpdate"}},
    {"request already taken", 0, false, 1, 0, "/tmp/response.txt", {"autoUpdate"}},
    {"request of an unknown kind", 0, false, 3, 1, "/tmp/response.txt", {"autoUpdate"}},
    {"file on the command line", 1, true, 0, 0, "", {"autoUpdate"}},
};

class StartupSequence : public shelltest::ShellApp, public ::testing::WithParamInterface<StartState> {};

TEST_P(StartupSequence, RunsItsStepsUnderTheirConditions)
{
    const StartState& s = GetParam();
    ASSERT_TRUE(Start());
    SetInteractiveStart(s.interactive);
    SetCmdLineFileName(s.commandLineFile ? CString("/tmp/design.tro") : CString());
    SetZeltTfKind(s.kind);
    SetZeltRequestPending(s.pending);
    SetZeltDataFile(s.dataFile);
    Log().clear();
    Tick();
    EXPECT_EQ(Log(), s.expected);
    // A request is taken once: its pending flag is cleared whenever its kind is known.
    if (s.kind == 1 || s.kind == 2) {
        EXPECT_EQ(GetZeltRequestPending(), 0);
    }
    // A design from a request goes into a document of its own.
    const bool designs = (s.kind == 1 || s.kind == 2) && s.pending && *s.dataFile;
    EXPECT_EQ(DocumentCount(), designs ? 1 : 0);
    // The main menu object holds the document menu after every run of the sequence.
    EXPECT_NE(GetMainMenu().GetSafeHmenu(), nullptr);
    EXPECT_EQ(GetMainMenu().GetMenuItemCount(), 8);
}

INSTANTIATE_TEST_SUITE_P(States, StartupSequence, ::testing::ValuesIn(kStates),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n) {
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return n;
                         });

using StartupOnce = shelltest::ShellApp;

TEST_F(StartupOnce, TheTimerFiresOnceAndIsGone)
{
    ASSERT_TRUE(Start());
    Log().clear();
    QElapsedTimer clock;
    clock.start();
    while (!frame->StartupDone() && clock.elapsed() < 5000) dv::test::ProcessEvents();
    ASSERT_TRUE(frame->StartupDone());
    // Another second of events: the sequence does not come back.
    clock.restart();
    while (clock.elapsed() < 1100) dv::test::ProcessEvents();
    EXPECT_EQ(Log(), (Calls{"whatIsNew 0", "autoUpdate", "initialShouldOpen", "initialDialog"}));
    // A stray tick of the same id does nothing either.
    Tick();
    EXPECT_EQ(Log().size(), 4u);
}

TEST_F(StartupOnce, AnUpdateThatReturnsWithoutUpdatingLeavesTheRestToRun)
{
    ASSERT_TRUE(Start());
    GetMainMenu().DestroyMenu();
    SetInteractiveStart(1);
    SetZeltTfKind(1);
    SetZeltRequestPending(1);
    SetZeltDataFile("/tmp/response.txt");
    shelltest::Answers().updated = false;
    Log().clear();
    Tick();
    EXPECT_EQ(Log(), (Calls{"whatIsNew 0", "autoUpdate", "initialShouldOpen", "initialDialog", "singleLoop 2 0"}));
    EXPECT_NE(GetMainMenu().GetSafeHmenu(), nullptr);
}

TEST_F(StartupOnce, AnUpdateCarriedOutEndsTheProgramBeforeTheRest)
{
    ASSERT_TRUE(Start());
    GetMainMenu().DestroyMenu();
    SetZeltTfKind(1);
    SetZeltRequestPending(1);
    SetZeltDataFile("/tmp/response.txt");
    shelltest::Answers().updated = true;
    Log().clear();
    Tick();
    EXPECT_EQ(Log(), (Calls{"whatIsNew 0", "autoUpdate"}));
    EXPECT_EQ(GetMainMenu().GetSafeHmenu(), nullptr);
    EXPECT_EQ(GetZeltRequestPending(), 1);
    // The quit was asked for: the event loop ends at once with 0.
    EXPECT_EQ(app->Run(), 0);
}

TEST_F(StartupOnce, AnInitialDialogThatShouldNotOpenIsNotShown)
{
    ASSERT_TRUE(Start());
    shelltest::Answers().initialShouldOpen = false;
    Log().clear();
    Tick();
    EXPECT_EQ(Log(), (Calls{"whatIsNew 0", "autoUpdate", "initialShouldOpen"}));
}

using NewRule = shelltest::ShellApp;

TEST_F(NewRule, APlainStartSwallowsOnlyTheFrameworksOwnNew)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_EQ(GetActiveChildFrame(), nullptr);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    dv::test::ProcessEvents();
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_NE(GetActiveChildFrame(), nullptr);
    app->NewDocument();
    EXPECT_EQ(DocumentCount(), 2);
}

} // namespace
