// The labels of a three-phase design as an engineer reads them, on the X server with its window
// manager, each kept in a grab of the whole screen in the test's folder: the single-line diagram's
// current probe clear of R_L, the EMI filter's picture and its two attenuations in two colours,
// the three solution maps named after their loops, the transients' legend and the ticks next to
// the axis ends, the PLL angles in radians, the grid in the input report, the coefficients of the
// output report in one column, and ω in the P-resonant pictures.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::Screen;
using dv::screentest::Session;

void Shot(const std::string& name) { dv::screentest::Shot(name, 700); }

void ClickAt(int x, int y)
{
    RunTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    RunTool("xdotool", {"mousemove", "0", "0"});
}

// Puts the shown window whose title matches the pattern with its top left corner at (x, y).
void MoveWindow(const std::string& pattern, int x, int y)
{
    std::istringstream ids(RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern}));
    std::string id;
    // --sync: back once the window manager has moved it.
    if (std::getline(ids, id) && !id.empty()) RunTool("xdotool", {"windowmove", "--sync", id, std::to_string(x), std::to_string(y)});
}

class ThreePhaseLabelsScreen : public dv::screentest::ProgramScreenTest {
protected:
    // The block toolbar's button at this distance from the main window's left edge (the second
    // toolbar row).
    void Button(int x)
    {
        const QRect main = session->MainWindowRect();
        ClickAt(main.left() + x, main.top() + 57);
    }
    // Clicks the button until the window titled `title` shows: on a loaded machine a combo box's
    // list still open from the choice before takes the first click. At most three tries.
    bool ButtonShows(int x, const std::string& title)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Button(x);
            if (session->WaitForWindowTitled(title, 5000)) return true;
            session->Keys({"Escape"});
        }
        return false;
    }
    // Picks an item of a combo box of the single-line diagram's dialog (its client area at
    // `client`) by keys: the box takes the focus, its list closes, and the keys move the choice.
    void Choose(const QRect& client, int dx, int dy, const std::vector<std::string>& keys)
    {
        ClickAt(client.left() + dx, client.top() + dy);
        QThread::msleep(400);
        session->Keys({"Escape"});
        session->Keys(keys);
        QThread::msleep(600);
    }
};

// Buttons of the block toolbar, from the main window's left edge.
constexpr int kEmiFilter = 128, kCurrentCompensator = 352, kAttenuation = 437, kPllMap = 472, kNyquist = 508,
              kTransients = 544, kWaveforms = 581, kCurrentMap = 618, kVoltageMap = 653, kControl = 56;

TEST_F(ThreePhaseLabelsScreen, EachLabelReadsAsItShould)
{
    session = std::make_unique<Session>(home, std::vector<std::string>{});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
    for (const char* title : {"^What is new in this version$", "^Initial dialog$"}) {
        if (session->WaitForWindowTitled(title, 5000)) {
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
    ASSERT_FALSE(session->SettledWindowTitled("^Single-Line Diagram$").isEmpty());
    // EMI filter structure 1 (its combo box is the second of the left column).
    const QRect diagram = session->RaiseWindowTitled("^Single-Line Diagram$");
    ASSERT_FALSE(diagram.isEmpty());
    Choose(diagram, 119, 281, {"Home"});
    Shot("three-phase-labels-1-single-line-diagram");

    // The EMI filter's picture, and its attenuations, Att_cm switched on beside Att_dm.
    ASSERT_TRUE(ButtonShows(kEmiFilter, "^EMI Filter$")) << session->Log();
    MoveWindow("^Single-Line Diagram$", 900, 560);
    MoveWindow("^EMI Filter$", 10, 120);
    ASSERT_TRUE(ButtonShows(kAttenuation, "^EMI Filter Attenuation graphics$")) << session->Log();
    MoveWindow("^EMI Filter Attenuation graphics$", 760, 100);
    const QRect attenuation = session->RaiseWindowTitled("^EMI Filter Attenuation graphics$");
    ASSERT_FALSE(attenuation.isEmpty());
    ClickAt(attenuation.left() + 44, attenuation.top() + 15);
    session->RaiseWindowTitled("^EMI Filter$");
    Shot("three-phase-labels-2-emi-filter-and-attenuations");

    // The solution maps, each titled with its loop.
    for (const auto& [button, title] : {std::pair{kPllMap, "^Phase-Locked Loop Solution Map$"},
                                        std::pair{kCurrentMap, "^Inductor Current Compensator Solution Map$"},
                                        std::pair{kVoltageMap, "^Output Voltage Compensator Solution Map$"}}) {
        Button(button);
        EXPECT_TRUE(session->WaitForWindowTitled(title)) << title;
    }
    MoveWindow("^Phase-Locked Loop Solution Map$", 20, 120);
    MoveWindow("^Inductor Current Compensator Solution Map$", 440, 120);
    MoveWindow("^Output Voltage Compensator Solution Map$", 860, 120);
    Shot("three-phase-labels-3-solution-maps");

    // The transients with their legend, the Nyquist diagram with every tick of its real axis.
    ASSERT_TRUE(ButtonShows(kTransients, "^Transients graphics$")) << session->Log();
    ASSERT_TRUE(ButtonShows(kNyquist, "^Nyquist diagram$")) << session->Log();
    MoveWindow("^Transients graphics$", 20, 520);
    MoveWindow("^Nyquist diagram$", 500, 520);
    Shot("three-phase-labels-4-transients-and-nyquist");

    // The PLL's waveforms, all of them: the angles in radians.
    ASSERT_TRUE(ButtonShows(kWaveforms, "^Waveforms graphics$")) << session->Log();
    const QRect waves = session->RaiseWindowTitled("^Waveforms graphics$");
    ASSERT_FALSE(waves.isEmpty());
    ClickAt(waves.left() + 70, waves.top() + 15);
    QThread::msleep(500);
    session->Keys({"Down", "Return"});
    Shot("three-phase-labels-5-waveforms");

    // The reports: the grid's voltage and frequency; the coefficients' "=" in one column.
    ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+v", "i"}, "^Input data$")) << session->Log();
    MoveWindow("^Input data$", 20, 90);
    ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+v", "o"}, "^Output data$")) << session->Log();
    MoveWindow("^Output data$", 820, 90);
    session->RaiseWindowTitled("^Input data$");
    Shot("three-phase-labels-6-reports");

    // Alpha-beta control with the P-resonant compensator: ω in the control structure and in the
    // compensator's picture.
    for (const char* report : {"^Input data$", "^Output data$"}) {
        session->ActivateWindowTitled(report);
        session->Keys({"Escape"});
    }
    MoveWindow("^Single-Line Diagram$", 436, 300);
    session->ActivateWindowTitled("^Single-Line Diagram$");
    const QRect again = session->RaiseWindowTitled("^Single-Line Diagram$");
    ASSERT_FALSE(again.isEmpty());
    Choose(again, 359, 281, {"Up"});
    Shot("three-phase-labels-7-alpha-beta-pr-chosen");
    ASSERT_TRUE(ButtonShows(kControl, "^Control Structure$")) << session->Log();
    ASSERT_TRUE(ButtonShows(kCurrentCompensator, "^Inductor Current Compensator$")) << session->Log();
    MoveWindow("^Control Structure$", 20, 90);
    MoveWindow("^Inductor Current Compensator$", 820, 90);
    Shot("three-phase-labels-8-p-resonant");
}

} // namespace
