// The method panel's tabs on the X server with its window manager, at the two common screen sizes,
// worked with the mouse through the X server as a person works them, with grabs of the whole
// screen: a change of tab after a manual design asks nothing, and the status bar tells the design
// the panel shows without waiting for the next move of the mouse.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include <QImage>
#include <QSize>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::Sample;
using dv::screentest::ScreenOfSize;
using dv::screentest::Session;
using dv::screentest::XScreen;

class MethodTabsScreen : public ::testing::Test {
protected:
    void TearDown() override { session.reset(); }

    bool StartOnBuck(const QSize& size)
    {
        screen = &ScreenOfSize(size.width(), size.height());
        if (!screen->Ready()) {
            ADD_FAILURE() << screen->Error();
            return false;
        }
        name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const std::string home = dv::screentest::FreshHome(dv::testing::TestOutputFolder("screen"), "tabs-" + name);
        session = std::make_unique<Session>(home, std::vector<std::string>{Sample("Buck (voltage mode).tro")},
                                            Session::Environment{}, screen);
        if (!session->WaitForMainWindow() || !session->WaitForWindowTitled("^Method$") ||
            !session->WaitForWindowTitled("^Solution map$")) {
            ADD_FAILURE() << "the design, its method panel or its map did not show: " << session->Log();
            return false;
        }
        QThread::msleep(1000);
        return true;
    }

    // A click at dialog units of the method panel's client area (its 8-point font: 6 x 13 pixels
    // to 4 x 8 units); the pointer stays where it clicked, and nothing more reaches the program.
    void ClickPanel(int xUnits, int yUnits, int repeat = 1)
    {
        const QRect client = session->RaiseWindowTitled("^Method$");
        RunTool("xdotool",
                {"mousemove", std::to_string(client.left() + xUnits * 6 / 4), std::to_string(client.top() + yUnits * 13 / 8),
                 "click", "--repeat", std::to_string(repeat), "1"},
                nullptr, screen->Display());
    }

    QImage Shot(const std::string& step, int settleMs = 800)
    {
        QThread::msleep(static_cast<unsigned long>(settleMs));
        const QImage shot = screen->Grab();
        const std::string png = dv::testing::TestOutputFolder("screen") + "/tabs-" + name + "-" + step + ".png";
        shot.save(QString::fromStdString(png));
        std::cout << "screenshot " << step << ": " << png << "\n";
        return shot;
    }

    // The status bar: the bottom row of the main window's client area.
    QImage StatusBar(const QImage& shot)
    {
        const QRect main = session->MainWindowRect();
        return shot.copy(QRect(main.left(), main.bottom() - 22, main.width(), 23));
    }

    // No message box shows within a moment.
    bool NoBox() { return !session->WaitForWindowTitled("^Dravoline$", 2000); }

    XScreen* screen = nullptr;
    std::string name;
    std::unique_ptr<Session> session;
};

// On the buck sample: the Manual tab, fi typed as 800 and Enter (the loop unstable, its phase
// margin negative), then the Kplus tab with a click: no box. A click on the K plus slider designs
// again: the status bar shows that design at once, the same as once the mouse has moved on. The K
// tab then: no box either.
TEST_F(MethodTabsScreen, TabsAfterAManualDesignAskNothingAndTheStatusBarKeepsUp)
{
    for (const QSize& size : {QSize(1600, 1000), QSize(1366, 768)}) {
        ASSERT_TRUE(StartOnBuck(size));
        SCOPED_TRACE(name);
        // The panel's template: the tabs at the top (K, Kplus, Manual), fi at (42, 101), the
        // K plus slider at (2, 50) across the column.
        ClickPanel(55, 8);
        QThread::msleep(500);
        ClickPanel(52, 107, 3);
        session->Type("800");
        session->Keys({"Return"});
        Shot("1-manual");
        ClickPanel(30, 8);
        EXPECT_TRUE(NoBox()) << "a box on the Kplus tab";
        const QImage before = StatusBar(Shot("2-kplus", 0));

        ClickPanel(80, 57);
        const QImage designed = StatusBar(Shot("3-kplus-slider", 1500));
        EXPECT_NE(designed, before) << "the slider designed nothing";
        // The mouse moves on, over the middle of the solution map's plot.
        const QRect map = session->RaiseWindowTitled("^Solution map$");
        RunTool("xdotool", {"mousemove", std::to_string(map.center().x()), std::to_string(map.center().y())}, nullptr,
                screen->Display());
        EXPECT_EQ(StatusBar(Shot("4-mouse-moved")), designed) << "the status bar was behind the design";

        ClickPanel(8, 8);
        EXPECT_TRUE(NoBox()) << "a box on the K tab";
        Shot("5-k", 0);
        session.reset();
    }
}

} // namespace
