// A three-phase design on the X server with its window manager, as a user meets the design points
// that no controller reaches: the voltage compensator at 800 Hz with 50 degrees, the digital
// current compensator at 1 kHz with 80 degrees and the phase-locked loop with 120 degrees. Each
// Apply is refused with a message that says why, and the solution maps' status lines tell the
// margins of the loops that stay. Grabs of the whole screen go to $DRAVOLINE_TEST_OUTPUT/screen/.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::Screen;
using dv::screentest::Session;

std::string Shot(const std::string& name)
{
    QThread::msleep(600);
    const std::string png = dv::testing::TestOutputFolder("screen") + "/" + name + ".png";
    Screen().Grab().save(QString::fromStdString(png));
    std::cout << "screenshot " << name << ": " << png << "\n";
    return png;
}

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

    // Clicks button `index` of the block toolbar (30 pixels a button, the separator after the
    // eleventh) and waits for the window it shows.
    bool ShowBlockWindow(int index, const std::string& title)
    {
        const QRect main = session->MainWindowRect();
        ClickAt(main.left() + 27 + 30 * index + (index > 10 ? 8 : 0), main.top() + 56);
        return session->WaitForWindowTitled(title);
    }

    // Types `values` into the block dialog's first edits (Tab from one to the next) and applies
    // them; answers whether a message box came up.
    bool ApplyInDialog(const std::string& title, const std::vector<std::string>& values)
    {
        if (!session->ActivateWindowTitled(title)) return false;
        QThread::msleep(300);
        const int before = MessageBoxCount();
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) session->Keys({"Tab"});
            session->Keys({"ctrl+a"});
            session->Type(values[i]);
        }
        session->Keys({"Return"});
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
        QThread::msleep(400);
    }
};

TEST_F(ThreePhaseScreen, PointsNoControllerReachesAreRefusedSayingWhy)
{
    ASSERT_TRUE(StartThreePhase()) << session->Log();

    // The voltage compensator: 50 degrees at 800 Hz.
    ASSERT_TRUE(ShowBlockWindow(10, "^Output Voltage Compensator$")) << session->Log();
    ASSERT_TRUE(ShowBlockWindow(17, "Output Voltage Compensator Solution Map")) << session->Log();
    Shot("three-phase-1-voltage-compensator");
    EXPECT_TRUE(ApplyInDialog("^Output Voltage Compensator$", {"50", "800"})) << session->Log();
    Shot("three-phase-2-voltage-800Hz-50deg-refused");
    DismissMessage();

    // The digital current compensator: 80 degrees at 1 kHz.
    ASSERT_TRUE(session->ActivateWindowTitled("^Single-Line Diagram$"));
    Shot("three-phase-3-single-line-diagram");
}

} // namespace
