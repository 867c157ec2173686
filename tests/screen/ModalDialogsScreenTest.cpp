// Modal dialogs on the X server with its window manager, at the laptop's 1366 x 768 and at
// 1920 x 1080, each looked at in a grab of the whole screen: the print dialog of File > Printer
// Setup... opens above the three-phase design's single-line diagram, taking the focus; over a
// design with its solution map it opens above the map and clear of it, as does the question Save
// As asks before it replaces another file.
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dv::screentest::ScreenOfSize;
using dv::screentest::Session;
using dv::screentest::XScreen;

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1366, 768}, {1920, 1080}};

std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// How long a step may take to show on a machine busy with other work; no speed goal.
constexpr int kPatienceMs = 20000;

std::string Rect(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

class ModalDialogsScreen : public ::testing::Test {
protected:
    void TearDown() override { session.reset(); }

    // The program on a screen of that size, with the arguments given.
    bool StartOn(const Size& size, const std::vector<std::string>& args)
    {
        screen = &ScreenOfSize(size.width, size.height);
        if (!screen->Ready()) {
            ADD_FAILURE() << screen->Error();
            return false;
        }
        home = dv::screentest::FreshHome(dv::testing::TestOutputFolder("screen"),
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                             "-" + Name(size));
        session = std::make_unique<Session>(home, args, Session::Environment{}, screen);
        if (!session->WaitForMainWindow()) {
            ADD_FAILURE() << "no main window: " << session->Log();
            return false;
        }
        return true;
    }

    // Waits until the condition holds; false after the patience ran out.
    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > kPatienceMs) return false;
            QThread::msleep(100);
        }
        return true;
    }

    // The title of the program's window on top of the others.
    std::string TopTitle()
    {
        const std::vector<std::string> titles = session->StackingTitles();
        return titles.empty() ? std::string() : titles.back();
    }

    // A fresh start shows what is new and the initial dialog first: both go with Escape.
    void DismissStartWindows()
    {
        for (const char* title : {"^What is new in this version$", "^Initial dialog$"}) {
            if (!session->WaitForWindowTitled(title, 8000)) continue;
            session->ActivateWindowTitled(title);
            session->Keys({"Escape"});
            EXPECT_TRUE(session->WaitUntilNoWindowTitled(title)) << title;
        }
    }

    QImage Shot(const std::string& name)
    {
        const QImage shot = screen->Grab();
        const std::string png = dv::testing::TestOutputFolder("screen") + "/" + name + ".png";
        shot.save(QString::fromStdString(png));
        std::cout << "screenshot " << name << ": " << png << "\n";
        return shot;
    }

    // The dialog whose title matches stands on top of the program's windows, whole on the screen
    // and, with `clearOf` given, clear of that window; `name` names the grab.
    void ExpectOnTopWholeAndClear(const std::string& title, const std::string& stackedTitle, const QRect& clearOf,
                                  const std::string& name)
    {
        EXPECT_TRUE(WaitFor([&] { return TopTitle() == stackedTitle; }))
            << "\"" << stackedTitle << "\" under \"" << TopTitle() << "\"; see " << name;
        const QRect dialog = session->FrameRectTitled(title);
        Shot(name);
        EXPECT_TRUE(screen->Rect().contains(dialog)) << Rect(dialog) << " not whole on the screen; see " << name;
        if (!clearOf.isEmpty()) {
            EXPECT_FALSE(dialog.intersects(clearOf)) << Rect(dialog) << " over the map at " << Rect(clearOf) << "; see "
                                                     << name;
        }
    }

    XScreen* screen = nullptr;
    std::string home;
    std::unique_ptr<Session> session;
};

// A three-phase design, File > Printer Setup...: the print dialog opens above the single-line
// diagram and takes the focus, rather than behind it with the program ignoring every click.
TEST_F(ModalDialogsScreen, ThePrintDialogOpensAboveTheSingleLineDiagram)
{
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Name(size));
        ASSERT_TRUE(StartOn(size, {}));
        DismissStartWindows();
        ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+n"}, "^Control1 - Dravoline$")) << session->Log();
        ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+d", "f", "a", "Down", "Return"}, "^Single-Line Diagram$"))
            << session->Log();
        ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+f", "r"}, "^Print$")) << session->Log();
        ExpectOnTopWholeAndClear("^Print$", "Print", QRect(), "modal-" + Name(size) + "-1-three-phase-printer-setup");
        session->ActivateWindowTitled("^Print$");
        session->Keys({"Escape"});
        EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Print$"));
        session.reset();
    }
}

// A design with its solution map: the print dialog of File > Printer Setup... and the question
// Save As asks before replacing another file open above the map and clear of it; No goes back to
// the file dialog.
TEST_F(ModalDialogsScreen, ThePrintDialogAndTheReplaceQuestionOpenClearOfTheMap)
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Name(size));
        // Two designs side by side in a folder of the test's own: the one opened, and the one Save
        // As is asked to replace.
        const std::string folder = dv::testing::TestOutputFolder("screen") + "/modal-" + Name(size);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string opened = folder + "/buck.tro", other = folder + "/other.tro";
        std::filesystem::copy_file(std::string(data) + "/Default.tro", opened);
        std::filesystem::copy_file(std::string(data) + "/Default.tro", other);
        ASSERT_TRUE(StartOn(size, {opened}));
        ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
        QRect map;
        ASSERT_TRUE(WaitFor([&] {
            map = session->FrameRectTitled("^Solution map$");
            return !map.isEmpty() && map.top() == 0;
        })) << "the map is not beside the panel";

        ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+f", "r"}, "^Print$")) << session->Log();
        ExpectOnTopWholeAndClear("^Print$", "Print", map, "modal-" + Name(size) + "-2-printer-setup");
        session->ActivateWindowTitled("^Print$");
        session->Keys({"Escape"});
        ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Print$"));

        ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+f", "a"}, "^Save As$")) << session->Log();
        session->Keys({"ctrl+a"});
        session->Type(other);
        session->Keys({"Return"});
        ASSERT_TRUE(session->WaitForWindowTitled("^Dravoline$")) << "no question before replacing";
        ExpectOnTopWholeAndClear("^Dravoline$", "Dravoline", map, "modal-" + Name(size) + "-3-replace-question");
        session->ActivateWindowTitled("^Dravoline$");
        session->Keys({"n"});
        ASSERT_TRUE(session->WaitForWindowTitled("^Save As$")) << "No did not go back to the file dialog";
        session->Keys({"Escape"});
        EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Save As$"));
        session.reset();
    }
}

} // namespace
