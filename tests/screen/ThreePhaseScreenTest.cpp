// A three-phase design on the X server with its window manager, as a user meets the design points
// that no controller reaches: the voltage compensator at 800 Hz with 50 degrees, the digital
// current compensator at 1 kHz with 80 degrees and the phase-locked loop with 120 degrees. Each
// Apply is refused with a message that says why, and the solution maps' status lines tell the
// margins of the loops that stay. Grabs of the whole screen go to $DRAVOLINE_TEST_OUTPUT/screen/.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::Screen;
using dv::screentest::Session;

using dv::screentest::Shot;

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
                QThread::msleep(400);
            }
        }
        session->ActivateMainWindow();
        session->Keys({"ctrl+n"});
        QThread::msleep(800);
        session->Keys({"alt+d", "f", "a", "Down", "Return"});
        return session->WaitForWindowTitled("^Single-Line Diagram$");
    }

    // Clicks button `index` of the block toolbar (37 pixels a button, the separator after the
    // eleventh) and waits for the window it shows.
    bool ShowBlockWindow(int index, const std::string& title)
    {
        const QRect main = session->MainWindowRect();
        ClickAt(main.left() + 20 + 37 * index + (index > 10 ? 9 : 0), main.top() + 56);
        return session->WaitForWindowTitled(title);
    }

    // Clicks at (dx, dy) in the client area of the window titled `pattern`, once the window stands
    // still: on a loaded machine the window manager may still be placing it, and a click meant for
    // an edit lands on the title bar (two of them maximise the window).
    bool ClickIn(const std::string& pattern, int dx, int dy)
    {
        QRect client = session->RaiseWindowTitled(pattern);
        for (int wait = 0; wait < 20 && !client.isEmpty(); ++wait) {
            QThread::msleep(150);
            const QRect again = session->RaiseWindowTitled(pattern);
            if (again == client) break;
            client = again;
        }
        if (client.isEmpty()) return false;
        ClickAt(client.left() + dx, client.top() + dy);
        QThread::msleep(200);
        return true;
    }

    // Types each value into the edit at its point of the dialog's client area, presses OK at its
    // point, and answers whether a message box came up.
    bool ApplyInDialog(const std::string& title, const std::vector<std::pair<QPoint, std::string>>& values, QPoint ok)
    {
        const int before = MessageBoxCount();
        for (const auto& [at, text] : values) {
            if (!ClickIn(title, at.x(), at.y())) return false;
            session->Keys({"ctrl+a"});
            session->Type(text);
        }
        if (!ClickIn(title, ok.x(), ok.y())) return false;
        for (int wait = 0; wait < 30; ++wait) {
            if (MessageBoxCount() > before) return true;
            QThread::msleep(200);
        }
        return false;
    }

    void DismissMessage()
    {
        session->ActivateWindowTitled("^Dravoline$");
        session->Keys({"Return"});
        session->WaitUntilNoWindowTitled("^Dravoline$");
        QThread::msleep(400);
    }
};

// Points in the dialogs' client areas: the compensator dialog's PhM and Fc edits (digital, with
// the shorter picture, and analog) and its OK button; the PLL dialog's PhM edit and OK button (the
// dialog as wide as its three columns of rows, 258 pixels each, and its margins).
const QPoint kDigitalPhM(192, 124), kDigitalFc(192, 161), kPhM(192, 161), kFc(192, 198), kOk(403, 388);
const QPoint kPllPhM(195, 230), kPllOk(733, 382);
// The "Digital" box of the single-line diagram.
const QPoint kDigitalBox(501, 238);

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

    // The phase-locked loop at 120 degrees: its PI and integrator lag by 90 to 180 degrees.
    ASSERT_TRUE(ShowBlockWindow(4, "^Phase-Locked Loop$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(12, "Solution [Mm]ap")) << session->Log();
    Shot("three-phase-5-pll-and-its-map");
    EXPECT_TRUE(ApplyInDialog("^Phase-Locked Loop$", {{kPllPhM, "120"}}, kPllOk)) << session->Log();
    Shot("three-phase-6-pll-120deg-refused");
    DismissMessage();
}

} // namespace
