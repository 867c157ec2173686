// A three-phase design on the X server with its window manager, as a user meets the design points
// that no controller reaches: the voltage compensator at 800 Hz with 50 degrees, the digital
// current compensator at 1 kHz with 80 degrees and the phase-locked loop with 120 degrees; the
// P-resonant current compensator at 1 kHz with 100 degrees, and the PI with the LCL filter at
// 1.5 kHz with 60 degrees, whose loop the filter's resonance makes unstable. Each Apply is refused
// with a message that says why, and the solution maps' status lines tell the margins of the loops
// that stay. The QSG PLL chosen in the single-line diagram comes up with a design that its loop
// reaches, and a message says where and why. Grabs of the whole screen go to
// $DRAVOLINE_TEST_OUTPUT/screen/.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/ScreenLook.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::Screen;
using dv::screentest::Session;

using dv::screentest::Shot;
using dv::screentest::WaitFor;
using dv::screentest::FindText;
using dv::screentest::TextInk;

void ClickAt(int x, int y)
{
    RunTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    RunTool("xdotool", {"mousemove", "0", "0"});
}

// The visible windows titled exactly as the program's message boxes are.
int MessageBoxCount()
{
    std::istringstream ids(RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Dravoline$"}));
    int n = 0;
    for (std::string id; std::getline(ids, id);)
        if (!id.empty()) ++n;
    return n;
}

class ThreePhaseScreen : public dv::screentest::ProgramScreenTest {
protected:
    // A new three-phase design, its single-line diagram shown.
    bool StartThreePhase()
    {
        session = std::make_unique<Session>(home, std::vector<std::string>{});
        if (!session->WaitForMainWindow()) return false;
        for (const char* title : {"^What is new in this version$", "^Initial dialog$"}) {
            if (session->WaitForWindowTitled(title)) {
                session->ActivateWindowTitled(title);
                session->Keys({"Escape"});
                session->WaitUntilNoWindowTitled(title);
            }
        }
        // A new design window, then its Design menu.
        session->ActivateMainWindow();
        session->Keys({"ctrl+n"});
        if (!WaitFor([&] { return session->MainWindowTitle().find("Control") != std::string::npos; })) return false;
        session->ActivateMainWindow();
        session->Keys({"alt+d", "f", "a", "Down", "Return"});
        return session->WaitForWindowTitled("^Single-Line Diagram$", 60000);
    }

    // Clicks button `index` of the block toolbar (37 pixels a button, the separator after the
    // eleventh) and waits for the window it shows.
    bool ShowBlockWindow(int index, const std::string& title)
    {
        // A click that only activated the main window is given again.
        const QRect main = session->MainWindowRect();
        const QPoint button(main.left() + 20 + 37 * index + (index > 10 ? 9 : 0), main.top() + 56);
        return session->ClickUntil([&] { return button; }, [&] { return !session->FrameRectTitled(title).isEmpty(); }) &&
               session->WaitForWindowTitled(title);
    }

    // Clicks at (dx, dy) in the client area of the window titled `pattern` (dy below 0: that far
    // above its bottom), once the window stands still: on a loaded machine the window manager may
    // still be placing it, and a click meant for an edit lands on the title bar (two of them
    // maximise the window).
    bool ClickIn(const std::string& pattern, int dx, int dy)
    {
        if (session->SettledWindowTitled(pattern).isEmpty()) return false;
        const QRect client = session->RaiseWindowTitled(pattern);
        if (client.isEmpty()) return false;
        ClickAt(client.left() + dx, dy < 0 ? client.bottom() + 1 + dy : client.top() + dy);
        return true;
    }

    // Clicks the drop-down list at (dx, dy) of the window titled `pattern` until its pop-up shows,
    // then picks the item the keys reach and waits until the program has acted on it: the pop-up
    // is gone, or a message about the choice shows.
    bool PickInList(const std::string& pattern, QPoint at, const std::vector<std::string>& keys)
    {
        const int shown = session->ShownWindowCount();
        const int boxes = MessageBoxCount();
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            if (!ClickIn(pattern, at.x(), at.y())) return false;
            opened = session->WaitForShownWindowCount(shown + 1, 5000);
        }
        if (!opened) return false;
        std::vector<std::string> pick = keys;
        pick.push_back("Return");
        session->Keys(pick);
        return WaitFor([&] { return session->ShownWindowCount() == shown || MessageBoxCount() > boxes; }, 60000, 100);
    }

    // Types each value into the edit at its point of the dialog's client area, presses OK at its
    // point (or Enter, without one), and answers whether a message box came up: values refused
    // keep the window open with the message, values applied close it.
    bool ApplyInDialog(const std::string& title, const std::vector<std::pair<QPoint, std::string>>& values,
                       std::optional<QPoint> ok = std::nullopt)
    {
        const int before = MessageBoxCount();
        for (const auto& [at, text] : values) {
            if (!ClickIn(title, at.x(), at.y())) return false;
            session->Keys({"ctrl+a"});
            session->Type(text);
        }
        if (ok) {
            if (!ClickIn(title, ok->x(), ok->y())) return false;
        } else {
            session->Keys({"Return"});
        }
        WaitFor([&] { return MessageBoxCount() > before || session->FrameRectTitled(title).isEmpty(); });
        return MessageBoxCount() > before;
    }

    // Moves the window titled `pattern` so that its frame's corner is at (x, y) of the screen, and
    // waits until the window manager has put it there.
    void MoveWindow(const std::string& pattern, int x, int y)
    {
        RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern, "windowmove", std::to_string(x),
                            std::to_string(y)});
        WaitFor([&] { return session->FrameRectTitled(pattern).topLeft() == QPoint(x, y); }, 5000);
    }

    void DismissMessage()
    {
        session->ActivateWindowTitled("^Dravoline$");
        session->Keys({"Return"});
        session->WaitUntilNoWindowTitled("^Dravoline$");
    }
};

// Points in the dialogs' client areas: the compensator dialog's PhM and Fc edits (digital, with
// the shorter picture, and analog) and its OK button; the PLL dialog's PhM, Kp and Ti edits and its
// "Edit group" list, above the bottom of the window, where its rows stand whatever its height (the
// dialog as wide as its three columns of rows, 258 pixels each, and its margins).
const QPoint kDigitalPhM(192, 124), kDigitalFc(192, 161), kPhM(192, 161), kFc(192, 198), kOk(403, 388);
const QPoint kPllPhM(203, -177), kPllKp(461, -177), kPllTi(461, -140), kPllGroupList(378, -61);
// The "Digital" box of the single-line diagram, its "Phase-Locked Loop", "Control" and "Main Filter"
// lists.
const QPoint kDigitalBox(538, 238), kPllList(117, 245), kControlList(359, 281), kMainFilterList(119, 318);

TEST_F(ThreePhaseScreen, PointsNoControllerReachesAreRefusedSayingWhy)
{
    ASSERT_TRUE(StartThreePhase()) << session->Log();

    // Digital control. The current compensator at 80 degrees and 1 kHz, where a sampled PI
    // reaches 76.5: its map shades the point, and Apply is refused.
    ASSERT_TRUE(ClickIn("^Single-Line Diagram$", kDigitalBox.x(), kDigitalBox.y()));
    ASSERT_TRUE(ShowBlockWindow(9, "^Inductor Current Compensator$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(16, "Solution [Mm]ap")) << session->Log();
    Shot("three-phase-1-digital-current-compensator-and-its-map");
    EXPECT_TRUE(ApplyInDialog("^Inductor Current Compensator$", {{kDigitalPhM, "80"}, {kDigitalFc, "1000"}}, kOk))
        << session->Log();
    Shot("three-phase-2-digital-current-1kHz-80deg-refused");
    DismissMessage();
    for (const char* title : {"^Inductor Current Compensator$", "Solution [Mm]ap"}) {
        session->ActivateWindowTitled(title);
        session->Keys({"alt+F4"});
        session->WaitUntilNoWindowTitled(title);
    }

    // Analog control again. The voltage compensator at 50 degrees and 800 Hz, where the voltage
    // loop lags by 151 degrees: a PI reaches 29 at most.
    ASSERT_TRUE(ClickIn("^Single-Line Diagram$", kDigitalBox.x(), kDigitalBox.y()));
    ASSERT_TRUE(ShowBlockWindow(10, "^Output Voltage Compensator$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(17, "Solution [Mm]ap")) << session->Log();
    Shot("three-phase-3-voltage-compensator-and-its-map");
    EXPECT_TRUE(ApplyInDialog("^Output Voltage Compensator$", {{kPhM, "50"}, {kFc, "800"}}, kOk)) << session->Log();
    Shot("three-phase-4-voltage-800Hz-50deg-refused");
    DismissMessage();
    for (const char* title : {"^Output Voltage Compensator$", "Solution [Mm]ap"}) {
        session->ActivateWindowTitled(title);
        session->Keys({"alt+F4"});
        session->WaitUntilNoWindowTitled(title);
    }

    // The phase-locked loop at 120 degrees, applied with Enter: its PI and integrator lag by 90 to
    // 180 degrees. After the message the window keeps the 120 typed and its status line says which
    // point the gains hold; no Sweep window opened.
    ASSERT_TRUE(ShowBlockWindow(4, "^Phase-Locked Loop$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(12, "Solution [Mm]ap")) << session->Log();
    MoveWindow("^Phase-Locked Loop$", 0, 100);
    MoveWindow("Solution [Mm]ap", 900, 100);
    Shot("three-phase-5-pll-and-its-map");
    EXPECT_TRUE(ApplyInDialog("^Phase-Locked Loop$", {{kPllPhM, "120"}})) << session->Log();
    Shot("three-phase-6-pll-120deg-refused");
    DismissMessage();
    session->RaiseWindowTitled("^Phase-Locked Loop$");
    Shot("three-phase-6b-pll-says-which-point-its-gains-hold");
    EXPECT_FALSE(session->WaitForWindowTitled("^Phase-Locked Loop Sweep$", 1000)) << "Enter opened the Sweep window";
}

// Alpha-beta control with the P-resonant current compensator: at 1 kHz it lags by 0 to 90
// degrees, so 100 degrees is refused with that band. Then dq control with the LCL filter: the PI
// at 1.5 kHz with 60 degrees would cross 0 dB again at the filter's resonance and leave two poles
// of the closed loop unstable, and is refused saying so.
TEST_F(ThreePhaseScreen, ResonantAndLclPointsTheirLoopsCannotHoldAreRefused)
{
    ASSERT_TRUE(StartThreePhase()) << session->Log();
    // Picks the item next to the list's current one. The program redesigns every block on a
    // change of control or filter, which takes seconds in a slow (sanitizer) build: until its list
    // has closed, a click and keys meant for the next list would reach whatever has the focus.
    const auto choose = [&](QPoint list, const char* key) {
        ASSERT_TRUE(PickInList("^Single-Line Diagram$", list, {key})) << "the list did not open or stayed open";
    };
    const auto closeBoth = [&](const char* dialog) {
        for (const char* title : {dialog, "Solution [Mm]ap"}) {
            session->ActivateWindowTitled(title);
            session->Keys({"alt+F4"});
            session->WaitUntilNoWindowTitled(title);
        }
    };

    choose(kControlList, "Up"); // "Alpha-Beta + PR current compensator"
    ASSERT_TRUE(ShowBlockWindow(9, "^Inductor Current Compensator$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(16, "Solution [Mm]ap")) << session->Log();
    Shot("three-phase-7-resonant-current-compensator-and-its-map");
    EXPECT_TRUE(ApplyInDialog("^Inductor Current Compensator$", {{kPhM, "100"}, {kFc, "1000"}}, kOk)) << session->Log();
    Shot("three-phase-8-resonant-1kHz-100deg-refused-with-its-band");
    DismissMessage();
    closeBoth("^Inductor Current Compensator$");

    choose(kControlList, "Down"); // "DQ control + PI current compensator"
    choose(kMainFilterList, "Down"); // "LCL"
    ASSERT_TRUE(ShowBlockWindow(9, "^Inductor Current Compensator$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(16, "Solution [Mm]ap")) << session->Log();
    Shot("three-phase-9-lcl-current-compensator-and-its-map");
    EXPECT_TRUE(ApplyInDialog("^Inductor Current Compensator$", {{kPhM, "60"}, {kFc, "1500"}}, kOk)) << session->Log();
    Shot("three-phase-10-lcl-1500Hz-60deg-refused-unstable");
    DismissMessage();
}

// The QSG-SRFPLL chosen in the single-line diagram, the PLL at its default 20.1 degrees at
// 100.12 Hz, which the QSG loop does not reach (its generator lags by 70.6 degrees there): the PLL
// is designed where its loop allows, without a message about a point the user never typed; the
// PLL's window, its map's status line and its transients show a stable loop. Digital, back on the SRF PLL, the waveforms show the
// detector as the controller reads it.
TEST_F(ThreePhaseScreen, QsgChosenInTheDiagramComesUpStableWithoutAMessage)
{
    ASSERT_TRUE(StartThreePhase()) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(4, "^Phase-Locked Loop$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(12, "Solution [Mm]ap")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(14, "^Transients graphics$")) << session->Log();
    // Side by side: the PLL's window and the diagram on the left, the map and the transients on
    // the right.
    MoveWindow("^Phase-Locked Loop$", 0, 100);
    MoveWindow("^Single-Line Diagram$", 0, 560);
    MoveWindow("Solution [Mm]ap", 760, 100);
    MoveWindow("^Transients graphics$", 760, 560);
    Shot("three-phase-11-srf-pll-map-and-transients");

    const int before = MessageBoxCount();
    ASSERT_TRUE(PickInList("^Single-Line Diagram$", kPllList, {"Down"}));
    // Nothing is to come: give a message box the time it would take to show on a loaded machine.
    const bool told = WaitFor([&] { return MessageBoxCount() > before; }, 6000);
    EXPECT_FALSE(told) << session->Log();
    Shot("three-phase-12-qsg-chosen-designed-where-its-loop-allows");
    if (told) DismissMessage();
    for (const char* title : {"^Phase-Locked Loop$", "Solution [Mm]ap", "^Transients graphics$"})
        session->RaiseWindowTitled(title);
    Shot("three-phase-13-qsg-pll-stable-map-and-transients");

    // Digital: the QSG PLL is designed at that point on its sampled loop; its waveforms, every graph
    // chosen with the window's button.
    ASSERT_TRUE(ClickIn("^Single-Line Diagram$", kDigitalBox.x(), kDigitalBox.y()));
    EXPECT_EQ(MessageBoxCount(), before);
    ASSERT_TRUE(ShowBlockWindow(15, "^Waveforms graphics$")) << session->Log();
    MoveWindow("^Waveforms graphics$", 760, 100);
    const QRect waveforms = session->RaiseWindowTitled("^Waveforms graphics$");
    // The window's button opens its menu of graphs; its item "every graph".
    const int shown = session->ShownWindowCount();
    ASSERT_TRUE(session->ClickUntil([&] { return QPoint(waveforms.left() + 83, waveforms.top() + 17); },
                                    [&] { return session->ShownWindowCount() > shown; }));
    ClickAt(waveforms.left() + 66, waveforms.top() + 39);
    ASSERT_TRUE(session->WaitForShownWindowCount(shown));
    Shot("three-phase-14-digital-qsg-pll-waveforms");

    // Back on the SRF PLL, which reaches that point: nothing to say. Locked, its detector's v_q
    // stays at 0 between the controller's samples.
    // The pop-up list goes once the program has acted on the item: a message would show by then.
    ASSERT_TRUE(PickInList("^Single-Line Diagram$", kPllList, {"Up"}));
    EXPECT_EQ(MessageBoxCount(), before);
    for (const char* title : {"^Phase-Locked Loop$", "^Waveforms graphics$"}) session->RaiseWindowTitled(title);
    Shot("three-phase-15-digital-srf-pll-waveforms");
}

// The QSG-SRFPLL chosen in the single-line diagram: the default QSG design's window, its map and
// its transients. Then the SRF PLL's default gains typed into it ("Kp and Ti", applied with
// Enter), which its loop does not hold: the window's status line says the loop is unstable, in
// the unstable colour, and so does the report; the design saved and opened again says the same.
TEST_F(ThreePhaseScreen, AnUnstablePllIsSaidInItsWindowItsReportAndTheFileOpenedAgain)
{
    ASSERT_TRUE(StartThreePhase()) << session->Log();
    const int before = MessageBoxCount();
    ASSERT_TRUE(PickInList("^Single-Line Diagram$", kPllList, {"Down"}));
    // A new design's PLL gains were never typed: the QSG PLL is designed where its loop allows
    // without a word.
    const bool told = WaitFor([&] { return MessageBoxCount() > before; }, 6000);
    Shot("three-phase-16-qsg-chosen-designed-where-its-loop-allows");
    ASSERT_FALSE(told) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(4, "^Phase-Locked Loop$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(12, "Solution [Mm]ap")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(14, "^Transients graphics$")) << session->Log();
    MoveWindow("^Phase-Locked Loop$", 0, 100);
    MoveWindow("^Single-Line Diagram$", 0, 640);
    MoveWindow("Solution [Mm]ap", 900, 100);
    MoveWindow("^Transients graphics$", 900, 560);
    session->RaiseWindowTitled("^Phase-Locked Loop$");
    Shot("three-phase-17-default-qsg-pll-window-map-and-transients");

    // "Kp and Ti", the SRF PLL's default gains, Enter: applied, the window closes, and the main
    // window's status bar tells the PLL's loop, its gain margin as not applying.
    ASSERT_TRUE(PickInList("^Phase-Locked Loop$", kPllGroupList, {"Down", "Down"}));
    EXPECT_FALSE(ApplyInDialog("^Phase-Locked Loop$", {{kPllKp, "216.187"}, {kPllTi, "581.726u"}}))
        << "gains given as such are no design to refuse";
    EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Phase-Locked Loop$")) << "Enter left the window open";
    const QImage unstable = TextInk("GM(dB) = n/a (unstable)");
    const QRect main = session->MainWindowRect();
    const QRect bar(main.left(), main.bottom() - 30, main.width(), 31);
    EXPECT_TRUE(WaitFor([&] { return FindText(Screen().Grab(), unstable, bar).has_value(); }, 30000, 200))
        << "the status bar does not tell the PLL's unstable loop";
    Shot("three-phase-18-qsg-pll-given-gains-it-does-not-hold-status-bar");
    ASSERT_TRUE(ShowBlockWindow(4, "^Phase-Locked Loop$")) << session->Log();
    MoveWindow("^Phase-Locked Loop$", 0, 100);
    Shot("three-phase-18b-qsg-pll-window-says-unstable");

    // The reports.
    ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+v", "i"}, "^Input data$")) << session->Log();
    MoveWindow("^Input data$", 900, 100);
    Shot("three-phase-19-input-report-says-unstable");
    session->ActivateWindowTitled("^Input data$");
    session->Keys({"Escape"});
    session->WaitUntilNoWindowTitled("^Input data$");

    // Saved, closed, opened again: the window, its status line and the report as before.
    const std::string file = dv::testing::TestOutputFolder("screen") + "/unstable-qsg-pll.tro";
    std::filesystem::remove(file);
    ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+s"}, "^Save As$")) << session->Log();
    session->Type(file);
    session->Keys({"Return"});
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(file); }));
    session->ActivateMainWindow();
    session->Keys({"alt+f", "c"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Phase-Locked Loop$")) << session->Log();
    ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+o"}, "^Open$")) << session->Log();
    session->Type(file);
    session->Keys({"Return"});
    if (!session->WaitForWindowTitled("^Phase-Locked Loop$", 5000)) {
        ASSERT_TRUE(ShowBlockWindow(4, "^Phase-Locked Loop$")) << session->Log();
    }
    MoveWindow("^Phase-Locked Loop$", 0, 100);
    ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+v", "i"}, "^Input data$")) << session->Log();
    MoveWindow("^Input data$", 900, 100);
    session->RaiseWindowTitled("^Phase-Locked Loop$");
    Shot("three-phase-20-opened-again-window-and-report-say-unstable");
}

} // namespace
