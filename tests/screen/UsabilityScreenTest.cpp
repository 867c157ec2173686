// Paths a new user takes through the program, on the X server with its window manager, driven by
// keys and clicks and kept in screenshots of the whole screen: the plant dialog's graph buttons,
// the solution map beside and after "Modify Data", a failed File > Open, a buck whose carrier has
// no rise time with a cross frequency refused, and the window list of more than nine designs.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"

#include "platform/base/Services.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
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

// The whole screen, kept under the name.
void Shot(const std::string& name) { dv::screentest::Shot(name, 400); }

// A click at a place given in dialog units of a dialog whose client area is `client` (the
// template's 8-point font at 96 dots per inch: 6 x 13 pixels to 4 x 8 units).
void ClickAt(const QRect& client, int xUnits, int yUnits)
{
    const int x = client.left() + xUnits * 6 / 4, y = client.top() + yUnits * 13 / 8;
    RunTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    RunTool("xdotool", {"mousemove", "0", "0"});
}

std::string Text(const QRect& r)
{
    return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class UsabilityScreen : public dv::screentest::ProgramScreenTest {
protected:
    // The program started on a design file and its window active.
    void StartOn(const std::string& file)
    {
        session = std::make_unique<Session>(home, std::vector<std::string>{file});
        ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
        session->ActivateMainWindow();
    }
    // The main window's title holds the text within 20 seconds (a loaded machine may take its
    // time to make many design windows).
    bool TitleHolds(const std::string& text)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            if (session->MainWindowTitle().find(text) != std::string::npos) return true;
            QThread::msleep(100);
        } while (clock.elapsed() < 20000);
        return false;
    }
};

// The plant dialog's "Waveforms" and "Transfer func." open the plant's graph windows, and they go
// with the dialog.
TEST_F(UsabilityScreen, ThePlantDialogOpensItsWaveformAndTransferFunctionWindows)
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data) << "DRAVOLINE_DATA_DIR is not set";
    StartOn(std::string(data) + "/examples/Buck (voltage mode).tro");
    // The method panel and the map open after the main window and may take the focus: once both
    // show, the keys go to the main window made active again.
    ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
    ASSERT_TRUE(session->WaitForWindowTitled("^Method$")) << session->Log();
    ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+d"}, "single loop data input")) << session->Log();
    ClickAt(session->RaiseWindowTitled("single loop data input"), 218, 46); // the plant's picture
    ASSERT_TRUE(session->WaitForWindowTitled(" plant$")) << session->Log();
    const QRect plant = session->RaiseWindowTitled(" plant$");
    ClickAt(plant, 214, 302); // "Transfer func."
    EXPECT_TRUE(session->WaitForWindowTitled("^Transfer functions graphics$"));
    Shot("plant-dialog-transfer-functions");
    session->RaiseWindowTitled(" plant$");
    ClickAt(plant, 154, 302); // "Waveforms"
    EXPECT_TRUE(session->WaitForWindowTitled("^Waveforms graphics$"));
    Shot("plant-dialog-waveforms");
    ASSERT_TRUE(session->ActivateWindowTitled(" plant$"));
    session->Keys({"Escape"});
    EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Waveforms graphics$"));
    EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Transfer functions graphics$"));
    Shot("plant-dialog-closed");
}

// The solution map stands where the design window's layout puts it: from the top of the screen,
// its right edge at the method panel's left, clear of the main window's menus and status values.
void ExpectMapBesideThePanel(Session& session, const char* when)
{
    SCOPED_TRACE(when);
    const QRect map = session.FrameRectTitled("^Solution map$");
    const QRect panel = session.FrameRectTitled("^Method$");
    EXPECT_LE(std::abs(map.right() + 1 - panel.left()), 2) << "map " << Text(map) << ", panel " << Text(panel);
    EXPECT_LE(map.top(), Screen().Rect().top() + 2) << Text(map);
}

// After a complete design the solution map opens beside the method panel, where the design
// window's layout puts it (not over the main window's menus), and "Modify Data" stands beside it;
// it stays there after the dialog's Exit, and once closed the panel's Map button brings it back.
TEST_F(UsabilityScreen, TheSolutionMapStaysBesideModifyDataAndAfterIt)
{
    session = std::make_unique<Session>(home, std::vector<std::string>{});
    ASSERT_TRUE(session->WaitForWindowTitled("^What is new")) << session->Log();
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Initial dialog$")) << session->Log();
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
    session->Keys({"ctrl+n"});
    ASSERT_TRUE(TitleHolds("Control1"));
    session->Keys({"alt+d", "f", "c"});
    ASSERT_TRUE(session->WaitForWindowTitled("^DC-DC Complete Design$")) << session->Log();
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Modify Data$")) << session->Log();
    ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
    // The map moves off the dialog a moment after both show: a few seconds to get there.
    QRect dialog, map;
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(100);
        dialog = session->FrameRectTitled("^Modify Data$");
        map = session->FrameRectTitled("^Solution map$");
    } while (dialog.intersects(map) && clock.elapsed() < 3000);
    Shot("modify-data-and-map");
    EXPECT_FALSE(dialog.intersects(map)) << "Modify Data " << Text(dialog) << ", map " << Text(map);
    EXPECT_TRUE(Screen().Rect().contains(map)) << Text(map);
    ExpectMapBesideThePanel(*session, "beside Modify Data");
    // Beside the dialog is not enough: the main window the dialog brought up stands under the map.
    {
        const std::vector<std::string> stacking = session->StackingTitles();
        std::string order;
        int mainAt = -1, mapAt = -1;
        for (size_t i = 0; i < stacking.size(); ++i) {
            order += "[" + stacking[i] + "] ";
            if (stacking[i] == "Solution map") mapAt = static_cast<int>(i);
            if (stacking[i].ends_with("- Dravoline")) mainAt = static_cast<int>(i);
        }
        ASSERT_GE(mainAt, 0) << "stacking, bottom first: " << order;
        EXPECT_GT(mapAt, mainAt) << "the map went behind the main window; stacking, bottom first: " << order;
    }

    ASSERT_TRUE(session->ActivateWindowTitled("^Modify Data$"));
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Modify Data$"));
    EXPECT_TRUE(session->WaitForWindowTitled("^Solution map$")) << "the map went with Modify Data";
    Shot("after-modify-data-exit");
    ExpectMapBesideThePanel(*session, "after Modify Data");

    // Closed by its window's close button, the map comes back from the panel's Map button.
    ASSERT_TRUE(session->ActivateWindowTitled("^Solution map$"));
    session->Keys({"alt+F4"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Solution map$"));
    ClickAt(session->RaiseWindowTitled("^Method$"), 67, 289);
    EXPECT_TRUE(session->WaitForWindowTitled("^Solution map$")) << "the Map button";
    Shot("map-from-the-map-button");
}

// A file that is no design, opened over two designs, leaves the design that was active active.
TEST_F(UsabilityScreen, AFailedOpenLeavesTheActiveDesignActive)
{
    const std::string first = dv::testing::WriteBuckDesignFile(Folder() + "/open-first.tro", 20000);
    const std::string second = dv::testing::WriteBuckDesignFile(Folder() + "/open-second.tro", 10000);
    const std::string text = Folder() + "/a text file.tro";
    std::ofstream(text) << "These are notes, not a design.\n";
    StartOn(first);
    ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+o"}, "^Open$")) << session->Log();
    session->Type(second);
    session->Keys({"Return"});
    ASSERT_TRUE(TitleHolds("open-second.tro")) << session->MainWindowTitle();

    ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+o"}, "^Open$")) << session->Log();
    session->Type(text);
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Dravoline$")) << "no message about the file";
    Shot("failed-open-message");
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Dravoline$"));
    Shot("failed-open-after");
    EXPECT_NE(session->MainWindowTitle().find("open-second.tro"), std::string::npos) << session->MainWindowTitle();
}

// The buck sample with a carrier without rise time (a falling sawtooth) drawn, then a cross
// frequency its Type 3 cannot give typed into the method panel: the refusal, and the status bar
// afterwards, which tells the loop still on screen.
TEST_F(UsabilityScreen, ABuckWithoutRiseTimeAndARefusedCrossFrequency)
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data) << "DRAVOLINE_DATA_DIR is not set";
    const std::string file = Folder() + "/buck-without-rise-time.tro";
    {
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((std::string(data) + "/examples/Buck (voltage mode).tro").c_str()));
        doc.m_outerRecord.m_compensator.m_K3 = 0;
        // The file keeps the panes' curves as they were drawn: drawn again with the new carrier.
        doc.RefreshGraphs();
        std::remove(file.c_str());
        ASSERT_TRUE(doc.OnSaveDocument(file.c_str()));
    }
    StartOn(file);
    ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
    ASSERT_TRUE(session->WaitForWindowTitled("^Method$")) << session->Log();
    Shot("buck-without-rise-time");

    ClickAt(session->RaiseWindowTitled("^Method$"), 77, 71); // the fc edit
    session->Keys({"ctrl+a"});
    session->Type("200");
    ClickAt(session->RaiseWindowTitled("^Method$"), 30, 289); // Apply
    ASSERT_TRUE(session->WaitForWindowTitled("^Dravoline$")) << "no refusal";
    Shot("refused-200-hz");
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Dravoline$"));
    Shot("refused-200-hz-status-bar");
}

// Eleven designs: the Window menu lists nine and "More Windows...", whose list reaches them all.
TEST_F(UsabilityScreen, MoreWindowsListsEveryDesign)
{
    const std::string first = dv::testing::WriteBuckDesignFile(Folder() + "/windows-first.tro", 20000);
    StartOn(first);
    // Ten new designs beside the first.
    for (int i = 0; i < 10; ++i) session->Keys({"ctrl+n"});
    ASSERT_TRUE(TitleHolds("Control10")) << session->MainWindowTitle();
    session->Keys({"alt+w"});
    Shot("window-menu-eleven-designs");
    // The last item of the menu.
    session->Keys({"Up", "Return"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Select Window$")) << "no list of all windows";
    Shot("select-window");
    session->Keys({"Home", "Return"});
    EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Select Window$"));
    EXPECT_TRUE(TitleHolds("windows-first.tro")) << session->MainWindowTitle();
    Shot("select-window-chosen");
}

} // namespace
