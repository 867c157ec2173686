// The dialogs and tool windows of a design on the X server with its window manager, each looked
// at in a grab of the whole screen kept in the test's folder: the method panel and the digital
// settings wide enough for the title bar to show their captions, the transfer-function export
// under its own title, the File menu's letters with the import window whole on the screen, the
// plant dialog standing over the dialog that opened it, the element
// dialogs with their pictures, and the three-phase windows with the program's icon, also when one
// is closed and opened again.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include "platform/ui/TitleBar.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::Screen;
using dv::screentest::Session;

using dv::screentest::ClickAt;
using dv::screentest::Shot;

// The X id of the shown window whose title matches the pattern ("" when none shows).
std::string WindowId(const std::string& pattern)
{
    std::istringstream ids(RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern}));
    std::string id;
    std::getline(ids, id);
    return id;
}

class DialogsScreen : public dv::screentest::ProgramScreenTest {
protected:
    bool Start(const char* sample) { return StartOn(sample); }

    // Opens Design > Modify data... and answers the data-input dialog's client area.
    QRect OpenDataInput(const std::string& title = "single loop data input")
    {
        if (!session->KeysToMainWindowUntil({"ctrl+d"}, title)) return {};
        if (session->SettledWindowTitled(title).isEmpty()) return {};
        return session->RaiseWindowTitled(title);
    }
};

TEST_F(DialogsScreen, TitlesShowWholeAndTheExportKeepsItsTitle)
{
    ASSERT_TRUE(Start("Buck (PI digital).tro")) << (session ? session->Log() : "");

    // The method panel of a digital design: its caption has room beside the title bar's buttons.
    const QRect panel = session->FrameRectTitled("^Method$");
    Shot("dialogs-1-method-panel-digital");
    EXPECT_GE(panel.width(), dv::CaptionWindowWidth("Method"));

    // Design > Digital control.
    session->ActivateMainWindow();
    session->Keys({"alt+d", "d"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Digital control settings$")) << session->Log();
    const QRect settings = session->FrameRectTitled("^Digital control settings$");
    Shot("dialogs-2-digital-settings");
    EXPECT_GE(settings.width(), dv::CaptionWindowWidth("Digital control settings"));
    session->Keys({"Escape"});
    EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Digital control settings$"));

    // File > Export > Transfer functions...: the window has the dialog's own title.
    session->ActivateMainWindow();
    session->Keys({"alt+f", "e", "Return"});
    EXPECT_TRUE(session->WaitForWindowTitled("^Exporting transfer function\\.\\.\\.$")) << session->Log();
    Shot("dialogs-3-transfer-function-export");
    session->Keys({"Escape"});
}

// The File menu's letters: Alt+F then E is Export (its first item, the transfer functions, opens
// on Enter), Alt+F then M is Import (merge), whose window opens whole on the screen, frame and all.
TEST_F(DialogsScreen, FileMenuLettersChooseExportAndImportWhoseWindowOpensWholeOnTheScreen)
{
    ASSERT_TRUE(Start("Buck (voltage mode).tro")) << (session ? session->Log() : "");
    session->ActivateMainWindow();
    session->Keys({"alt+f", "e", "Return"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Exporting transfer function\\.\\.\\.$")) << session->Log();
    session->Keys({"Escape"});
    EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Exporting transfer function\\.\\.\\.$"));
    session->ActivateMainWindow();
    session->Keys({"alt+f", "m"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Functions to be merged$")) << session->Log();
    ASSERT_FALSE(session->SettledWindowTitled("^Functions to be merged$").isEmpty());
    Shot("dialogs-9-import-window");
    const QRect import = session->FrameRectTitled("^Functions to be merged$");
    const QRect screen(0, 0, 1600, 1000);
    EXPECT_TRUE(screen.contains(import)) << import.x() << "," << import.y() << " " << import.width() << "x"
                                         << import.height();
    session->Keys({"Escape"});
}

TEST_F(DialogsScreen, ThePlantDialogStandsOverItsParentAndTheElementPicturesFillTheirFrames)
{
    ASSERT_TRUE(Start("Buck (voltage mode).tro")) << (session ? session->Log() : "");
    const QRect input = OpenDataInput();
    ASSERT_FALSE(input.isEmpty()) << session->Log();
    const QRect inputFrame = session->FrameRectTitled("single loop data input");
    Shot("dialogs-4-data-input");

    // The plant's picture button (215, 10 dialog units, 6 x 13 pixels per 4 x 8 units).
    ClickAt(input.left() + 322 + 100, input.top() + 16 + 50);
    ASSERT_TRUE(session->WaitForWindowTitled(" plant$")) << session->Log();
    ASSERT_FALSE(session->SettledWindowTitled(" plant$").isEmpty());
    const QRect plant = session->FrameRectTitled(" plant$");
    Shot("dialogs-5-plant-dialog");
    // Centred over the data-input dialog, as far as the screen lets it, and clear of the solution
    // map: left of it where centred it would stand over it.
    const QRect screen = Screen().Rect();
    int wantX = std::clamp(inputFrame.center().x() - plant.width() / 2, screen.left(),
                           screen.right() + 1 - plant.width());
    const int wantY = std::clamp(inputFrame.center().y() - plant.height() / 2, screen.top(),
                                 screen.bottom() + 1 - plant.height());
    const QRect map = session->FrameRectTitled("^Solution map$");
    if (!map.isEmpty() && QRect(wantX, wantY, plant.width(), plant.height()).intersects(map))
        wantX = std::max(screen.left(), map.left() - plant.width());
    EXPECT_NEAR(plant.left(), wantX, 3) << "plant dialog at " << plant.left() << "," << plant.top();
    EXPECT_NEAR(plant.top(), wantY, 3) << "plant dialog at " << plant.left() << "," << plant.top();
    session->Keys({"Escape"});
    EXPECT_TRUE(session->WaitUntilNoWindowTitled(" plant$"));

    // A click on an element's picture opens its dialog, looked at and closed again.
    auto openFromPicture = [&](int x, int y, const std::string& title, const std::string& shot) {
        SCOPED_TRACE(title);
        session->RaiseWindowTitled("single loop data input");
        ClickAt(input.left() + x, input.top() + y);
        EXPECT_TRUE(session->WaitForWindowTitled(title)) << session->Log();
        Shot(shot);
        session->Keys({"Escape"});
        EXPECT_TRUE(session->WaitUntilNoWindowTitled(title));
    };
    // The sensor's picture (259, 130 units): the divider; the compensator's (19, 130 units): the
    // Type 3 with its timing picture.
    openFromPicture(388 + 80, 211 + 50, "^Voltage divider$", "dialogs-6-divider");
    openFromPicture(28 + 100, 211 + 50, "^Type 3", "dialogs-7-type3");
}

// The element combos with their longest names, grabbed for the eye; ElementComboNames measures
// every name against its combo.
TEST_F(DialogsScreen, LongPlantNamesShowWholeInTheClosedCombos)
{
    ASSERT_TRUE(Start("Dual active bridge.tro")) << (session ? session->Log() : "");
    const QRect input = OpenDataInput();
    ASSERT_FALSE(input.isEmpty()) << session->Log();
    Shot("dialogs-12-dual-active-bridge");
    // The plant combo (12, 50 units, 200 wide): the next plant down the list has the longest
    // name, "Phase Shifted Dual Active Bridge (VMC ERL - V1 to V2)". The question whether to
    // give up the design stands over the dialog that shows it; No keeps the design.
    ClickAt(input.left() + 168, input.top() + 90);
    session->Keys({"Down", "Return"});
    QThread::msleep(800);
    Shot("dialogs-13-longest-plant-name");
    session->Keys({"n"});
}

TEST_F(DialogsScreen, DoubleLoopAndPfcDataInputShowTheirElementsWhole)
{
    ASSERT_TRUE(Start("Double loop buck (average current).tro")) << (session ? session->Log() : "");
    ASSERT_FALSE(OpenDataInput("average current control data input").isEmpty()) << session->Log();
    Shot("dialogs-14-double-loop");
    session.reset();
    ASSERT_TRUE(Start("PFC boost.tro")) << (session ? session->Log() : "");
    ASSERT_FALSE(OpenDataInput("PFC").isEmpty()) << session->Log();
    Shot("dialogs-15-pfc");
}

// What the window manager lets a person do to the shown window whose title matches the pattern
// (its _NET_WM_ALLOWED_ACTIONS), and the frame it drew round it (left, right, top, bottom).
std::string AllowedActions(const std::string& pattern)
{
    return RunTool("xprop", {"-id", WindowId(pattern), "_NET_WM_ALLOWED_ACTIONS"});
}

std::vector<int> FrameExtents(const std::string& pattern)
{
    std::string text = RunTool("xprop", {"-id", WindowId(pattern), "_NET_FRAME_EXTENTS"});
    const size_t eq = text.find('=');
    std::vector<int> extents;
    if (eq == std::string::npos) return extents;
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream values(text.substr(eq + 1));
    for (int v = 0; values >> v;) extents.push_back(v);
    return extents;
}

// The dialogs a person cannot size (What is new, the initial dialog, the single-loop data input,
// the print dialog) are of fixed size for the window manager, which then draws no sizing handle
// under them: a frame line with the handle's grips would stand cut under the dialog. The solution
// map, which can be sized, keeps its handle.
TEST_F(DialogsScreen, DialogsThatCannotBeSizedHaveNoSizingHandle)
{
    session = std::make_unique<Session>(home, std::vector<std::string>{});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
    const auto expectFixed = [&](const std::string& title, const std::string& shot) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->WaitForWindowTitled(title)) << session->Log();
        ASSERT_FALSE(session->SettledWindowTitled(title).isEmpty());
        Shot(shot, 0);
        EXPECT_EQ(AllowedActions(title).find("_NET_WM_ACTION_RESIZE"), std::string::npos);
        const std::vector<int> frame = FrameExtents(title);
        ASSERT_EQ(frame.size(), 4u);
        EXPECT_EQ(frame[3], frame[0]) << "the frame's bottom is a border as its sides, no handle";
    };
    expectFixed("^What is new in this version$", "dialogs-16-what-is-new");
    session->ActivateWindowTitled("^What is new in this version$");
    session->Keys({"Escape"});
    expectFixed("^Initial dialog$", "dialogs-17-initial");
    session->ActivateWindowTitled("^Initial dialog$");
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Initial dialog$"));
    // File > Open default: the single-loop design with its method panel and solution map.
    session->ActivateMainWindow();
    session->Keys({"alt+f", "d"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
    ASSERT_FALSE(session->SettledWindowTitled("^Solution map$").isEmpty());
    EXPECT_NE(AllowedActions("^Solution map$").find("_NET_WM_ACTION_RESIZE"), std::string::npos)
        << "the map can be sized";
    ASSERT_FALSE(OpenDataInput().isEmpty()) << session->Log();
    expectFixed("single loop data input", "dialogs-18-single-loop");
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("single loop data input"));
    // File > Print > Transfer function magnitudes (dB)...
    ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+f", "p", "Return"}, "^Print$")) << session->Log();
    expectFixed("^Print$", "dialogs-19-print");
    session->Keys({"Escape"});
}

TEST_F(DialogsScreen, ThreePhaseWindowsShowTheProgramsIconAlsoWhenOpenedAgain)
{
    session = std::make_unique<Session>(home, std::vector<std::string>{});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
    // The first start's "What is new" and initial dialog out of the way.
    for (const char* title : {"^What is new in this version$", "^Initial dialog$"}) {
        if (session->WaitForWindowTitled(title)) {
            session->ActivateWindowTitled(title);
            session->Keys({"Escape"});
            session->WaitUntilNoWindowTitled(title);
        }
    }
    session->ActivateMainWindow();
    session->Keys({"ctrl+n"});
    ASSERT_TRUE(dv::screentest::WaitFor([&] { return session->MainWindowTitle().find("Control") != std::string::npos; }));
    session->ActivateMainWindow();
    session->Keys({"alt+d", "f", "a", "Down", "Return"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Single-Line Diagram$", 60000)) << session->Log();
    Shot("dialogs-8-single-line-diagram");

    // The second toolbar's second button shows the control structure; its window is closed and
    // shown again.
    const QRect main = session->MainWindowRect();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ClickAt(main.left() + 57, main.top() + 56);
        ASSERT_TRUE(session->WaitForWindowTitled("^Control Structure$")) << session->Log();
        const std::string id = WindowId("^Control Structure$");
        const std::string icon = RunTool("xprop", {"-id", id, "_NET_WM_ICON"});
        Shot("dialogs-9-control-structure-" + std::to_string(round));
        EXPECT_NE(icon.find("Icon ("), std::string::npos) << "no icon: " << icon.substr(0, 80);
        ASSERT_TRUE(session->ActivateWindowTitled("^Control Structure$"));
        session->Keys({"alt+F4"});
        EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Control Structure$"));
    }
}

} // namespace
