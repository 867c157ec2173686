// Messages as a new user meets them, on the X server with its window manager, each box looked at
// in a grab of the whole screen: a refused field is refused once, in a box whose title shows whole
// and whose icon warns, and opens nothing; the schematic export's "OK" box carries its title and
// an information icon, "No" to its overwrite question shows nothing more, and a schematic that is
// not there is explained.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include "platform/ui/TitleBar.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dv::screentest::RunTool;
using dv::screentest::Screen;
using dv::screentest::Session;

std::string Folder() { return dv::testing::TestOutputFolder("screen"); }

QImage Shot(const std::string& name) { return QImage(QString::fromStdString(dv::screentest::Shot(name, 500))); }

// The icons of the desktop's message boxes: the warning a yellow triangle, the information a blue
// disc. Pixels of each colour in the box's client area.
struct IconInk {
    int yellow = 0, blue = 0;
};

IconInk IconInkIn(const QImage& shot, const QRect& client)
{
    IconInk ink;
    const QRect r = client.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) > 140 && qBlue(c) < 90) ++ink.yellow;
            if (qBlue(c) > 150 && qRed(c) < 110 && qBlue(c) - qRed(c) > 80) ++ink.blue;
        }
    return ink;
}

class MessagesScreen : public dv::screentest::ProgramScreenTest {
protected:
    void StartOnBuck()
    {
        const char* data = std::getenv("DRAVOLINE_DATA_DIR");
        ASSERT_TRUE(data && *data) << "DRAVOLINE_DATA_DIR is not set";
        session = std::make_unique<Session>(home, std::vector<std::string>{std::string(data) + "/examples/Buck (voltage mode).tro"});
        ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
        ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
        ASSERT_TRUE(session->WaitForWindowTitled("^Method$")) << session->Log();
    }

    // The message box showing now (titled with the program's name): its frame shows the title
    // whole, and its icon is the one asked for.
    void ExpectBox(const std::string& picture, bool information)
    {
        SCOPED_TRACE(picture);
        ASSERT_TRUE(session->WaitForWindowTitled("^Dravoline$")) << session->Log();
        const QRect client = session->RaiseWindowTitled("^Dravoline$");
        const QRect frame = session->FrameRectTitled("^Dravoline$");
        const IconInk ink = IconInkIn(Shot(picture), client);
        EXPECT_GE(frame.width(), dv::CaptionWindowWidth("Dravoline")) << "the title bar cuts the caption";
        if (information) {
            EXPECT_GT(ink.blue, 30) << "no information icon";
            EXPECT_EQ(ink.yellow, 0) << "a warning icon on a box that tells of success";
        } else {
            EXPECT_GT(ink.yellow, 30) << "no warning icon";
        }
    }

    // No box comes within a moment.
    bool NoBoxFollows()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2500) {
            if (!RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Dravoline$"}).empty()) return false;
            QThread::msleep(200);
        }
        return true;
    }
};

// Frequency min "abc" and Set...: one refusal, titled and with its warning, and no map.
TEST_F(MessagesScreen, AFieldThatDoesNotReadIsRefusedOnceAndOpensNothing)
{
    StartOnBuck();
    ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+d"}, "single loop data input")) << session->Log();
    ASSERT_FALSE(session->SettledWindowTitled("single loop data input").isEmpty());
    const QRect input = session->RaiseWindowTitled("single loop data input");
    // Frequency min (346 + 74, 18 dialog units, 6 x 13 pixels per 4 x 8) and Set... (323 + 74, 170).
    const auto click = [&](int xUnits, int yUnits, int repeat) {
        RunTool("xdotool", {"mousemove", std::to_string(input.left() + xUnits * 6 / 4),
                            std::to_string(input.top() + yUnits * 13 / 8), "click", "--repeat", std::to_string(repeat),
                            "1"});
    };
    click(420 + 20, 24, 3);
    session->Type("abc");
    click(397 + 40, 177, 1);
    ExpectBox("messages-1-refused-frequency", false);
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Dravoline$"));
    EXPECT_TRUE(NoBoxFollows()) << "the refusal came twice";
    EXPECT_TRUE(RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Cross frequency and Phase margin input$"})
                    .empty())
        << "the map opened on the refused value";
    Shot("messages-2-after-the-refusal");
}

// The schematic export: "OK" with where the files went, "No" to the overwrite question quietly,
// and a schematic that is not there explained.
TEST_F(MessagesScreen, TheSchematicExportAnswersAsAUserExpects)
{
    const std::string folder = Folder() + "/zelt";
    fs::create_directories(folder);
    const std::string schematic = folder + "/buck.zeltsch";
    std::ofstream(schematic) << "schematic\n";
    fs::remove(folder + "/buck_param.txt");
    fs::remove(folder + "/buck_transfer.txt");
    StartOnBuck();

    // The sample's ramp rises over the whole switching period: the export asks first whether to go
    // back and fix that; No goes on.
    const auto exportTo = [&](const std::string& path) {
        ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+shift+s"}, "^Dravoline$")) << session->Log();
        session->Keys({"n"});
        ASSERT_TRUE(session->WaitForWindowTitled("^Selecting schematic file\\.\\.\\.$")) << session->Log();
        session->Type(path);
        session->Keys({"Return"});
    };
    exportTo(schematic);
    ASSERT_TRUE(session->WaitForWindowTitled("^Exporting options$")) << session->Log();
    session->Keys({"Return"});
    ExpectBox("messages-3-export-ok", true);
    EXPECT_TRUE(fs::exists(folder + "/buck_param.txt"));
    EXPECT_TRUE(fs::exists(folder + "/buck_transfer.txt"));
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Dravoline$"));

    // Again: the parameter file is there; No keeps it and nothing more is said.
    exportTo(schematic);
    ASSERT_TRUE(session->WaitForWindowTitled("^Exporting options$")) << session->Log();
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Dravoline$")) << "no overwrite question";
    Shot("messages-4-overwrite-question");
    session->Keys({"n"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Dravoline$"));
    EXPECT_TRUE(NoBoxFollows()) << "a box after No";
    Shot("messages-5-after-no");

    // A schematic that is not there: what the export needs and where, then the dialog again.
    exportTo(folder + "/new design.zeltsch");
    ExpectBox("messages-6-missing-schematic", true);
    session->Keys({"Return"});
    EXPECT_TRUE(session->WaitForWindowTitled("^Selecting schematic file\\.\\.\\.$")) << "the dialog did not open again";
    Shot("messages-7-dialog-again");
    session->Keys({"Escape"});
    EXPECT_FALSE(fs::exists(folder + "/new design_param.txt"));
}

} // namespace
