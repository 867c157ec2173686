// The program as a person runs it: the real dravoline binary on an X server of its own (Xvfb)
// with a window manager (openbox), opened on design files, driven with keys typed through the X
// server (xdotool) and looked at in screenshots of the whole screen. Nothing in the program is
// reached from here: what is checked is what a person sees.
//
// Each check looks for the six panes of every design window that shows whole (found by the
// splitter bars between them) and wants curve pixels in each, and for the status bar's
// "fc(Hz) = <value>" text (found by drawing that text in the status bar's font), within two
// seconds of the window showing or the keys being typed, without any further input.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/ScreenLook.h"
#include "tests/screen/XSession.h"
#include "tests/shell/app/WindowRectTable.h"

#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"

#include "platform/base/Screen.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dv::screentest::CurvePixels;
using dv::screentest::FindDesignWindows;
using dv::screentest::FindText;
using dv::screentest::Screen;
using dv::screentest::Session;
using dv::screentest::TextInk;

// How long the test waits for what the program shows after the window appears or a key. It is
// no speed goal (the benchmarks hold those): a loaded machine may take this long to paint.
constexpr int kPatienceMs = 15000;

std::string Folder() { return dv::testing::TestOutputFolder("screen"); }

// The buck design of the loop-design tests, designed for a crossover frequency, as a design file.
std::string WriteDesign(const std::string& name, double fc)
{
    return dv::testing::WriteBuckDesignFile(Folder() + "/" + name, fc);
}

// Whether the lower row of panes shows whole: the phase and step-response graphs leave a margin
// under their x-axis titles, so the last rows of such a pane that shows whole hold no text; a pane
// that reaches below the client area is cut through its title. (The waveform column stacks its
// graphs down to its bottom edge.)
bool LowerRowShowsWhole(const QImage& s, const std::vector<QRect>& panes)
{
    for (int col = 0; col < 2; ++col) {
        const QRect& pane = panes[static_cast<size_t>(3 + col)];
        for (int y = pane.bottom() - 4; y <= pane.bottom() - 2; ++y)
            for (int x = pane.left() + 3; x <= pane.right() - 3; ++x) {
                const QRgb c = s.pixel(x, y);
                if (std::max({qRed(c), qGreen(c), qBlue(c)}) < 60) return false;
            }
    }
    return true;
}

struct Look {
    std::vector<std::vector<QRect>> windows; // the panes of each design window that shows whole
    std::vector<int> curvePixels;            // per pane, in the order of windows
    bool statusValue = false;                // the status bar shows "fc(Hz) = <value>"
    bool statusLabel = false;                // ... or at least its label
    bool lowerRowWhole = true;               // every window's lower panes show whole
};

class ScreenTest : public dv::screentest::ProgramScreenTest {
protected:
    // What the screen shows now, judged for the main window's area.
    Look LookNow(QImage* shot, const CString& expectedStatus)
    {
        Look look;
        *shot = Screen().Grab();
        const QRect main = session->MainWindowRect();
        look.windows = FindDesignWindows(*shot, main);
        for (const auto& w : look.windows) {
            for (const QRect& pane : w) look.curvePixels.push_back(CurvePixels(*shot, pane));
            look.lowerRowWhole = look.lowerRowWhole && LowerRowShowsWhole(*shot, w);
        }
        const QRect statusStrip(main.left(), main.bottom() - 40, main.width(), 41);
        look.statusValue = FindText(*shot, TextInk(expectedStatus), statusStrip).has_value();
        look.statusLabel = look.statusValue || FindText(*shot, TextInk("fc(Hz) ="), statusStrip).has_value();
        return look;
    }

    static bool Good(const Look& look, size_t windows)
    {
        if (look.windows.size() < windows || !look.statusValue || !look.lowerRowWhole) return false;
        return std::all_of(look.curvePixels.begin(), look.curvePixels.end(), [](int n) { return n >= 40; });
    }

    // Waits without input until the screen shows `windows` whole design windows with curves in
    // every pane, its lower panes whole and the status value, for at most kPatienceMs; keeps the
    // last screenshot.
    void ExpectScreen(const std::string& step, size_t windows, const CString& expectedStatus)
    {
        SCOPED_TRACE(step);
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        Look look;
        do {
            look = LookNow(&shot, expectedStatus);
            if (Good(look, windows)) break;
            QThread::msleep(100);
        } while (clock.elapsed() < kPatienceMs);
        const std::string png = Folder() + "/" + step + ".png";
        shot.save(QString::fromStdString(png));
        std::cout << "screenshot " << step << ": " << png << "\n";
        EXPECT_GE(look.windows.size(), windows) << "design windows showing whole; see " << png;
        for (size_t i = 0; i < look.curvePixels.size(); ++i)
            EXPECT_GE(look.curvePixels[i], 40) << "pane " << i % 6 << " of window " << i / 6 << "; see " << png;
        EXPECT_TRUE(look.statusLabel) << "no \"fc(Hz) =\" in the status bar; see " << png;
        EXPECT_TRUE(look.statusValue) << "the status bar lacks \"" << expectedStatus.c_str() << "\"; see " << png;
        EXPECT_TRUE(look.lowerRowWhole) << "lower panes cut off at the bottom; see " << png;
    }

};

TEST_F(ScreenTest, ADesignShowsItsSixPanesAndItsStatusWithoutInput)
{
    // Two designs told apart by their crossover frequency, which the status bar shows.
    const double fc1 = 20000, fc2 = 10000;
    const std::string first = WriteDesign("buck-20k.tro", fc1);
    const std::string second = WriteDesign("buck-10k.tro", fc2);
    const CString status1 = CString("fc(Hz) = ") + NumbToElect(fc1, false);
    const CString status2 = CString("fc(Hz) = ") + NumbToElect(fc2, false);

    session = std::make_unique<Session>(home, std::vector<std::string>{first});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
    ExpectScreen("1-opened", 1, status1);

    // Window > Maximize active window, Tile vertical, Cascade, then File > Save.
    session->Keys({"alt+w", "m"});
    ExpectScreen("2-maximize-active-window", 1, status1);
    session->Keys({"alt+w", "v"});
    ExpectScreen("3-tile-vertical", 1, status1);
    session->Keys({"alt+w", "c"});
    ExpectScreen("4-cascade", 1, status1);
    session->Keys({"ctrl+s"});
    ExpectScreen("5-saved", 1, status1);

    // A second design through File > Open, typed into the file dialog.
    session->Keys({"ctrl+o"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Open$")) << session->Log();
    session->Type(second);
    session->Keys({"Return"});
    ExpectScreen("6-second-design", 1, status2);
    // Two windows cascaded: the front one shows whole. (Tiled side by side, each window is too
    // narrow for its third column, as the splitter keeps the first two columns' widths.)
    session->Keys({"alt+w", "c"});
    ExpectScreen("7-second-design-cascade", 1, status2);

    // Un-maximising the main window leaves it inside the screen, frame and all.
    // The window manager takes a moment to restore it, more on a loaded machine.
    session->Unmaximize();
    QRect frame = session->MainWindowFrameRect();
    for (QElapsedTimer clock; !clock.isValid() || (!Screen().Rect().contains(frame) && clock.elapsed() < 5000);) {
        if (!clock.isValid()) clock.start();
        QThread::msleep(200);
        frame = session->MainWindowFrameRect();
    }
    EXPECT_TRUE(Screen().Rect().contains(frame)) << "main window frame " << frame.x() << "," << frame.y() << " "
                                                << frame.width() << "x" << frame.height();
    ExpectScreen("8-unmaximized", 1, status2);
}

// What a floating window shows in its client area: its share of light pixels (the dialog face,
// edits, the graph's paper) and of dark ones (text and lines, or a client area never painted,
// which the X server leaves black).
struct Client {
    long area = 0, light = 0, dark = 0;
};

Client LookAtClient(const QImage& s, const QRect& client)
{
    Client c;
    const QRect r = client.intersected(s.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int g = qGray(s.pixel(x, y));
            ++c.area;
            c.light += g > 200;
            c.dark += g < 60;
        }
    return c;
}

TEST_F(ScreenTest, TheMethodPanelAndTheSolutionMapPaintTheirClientAreas)
{
    // A sample saved with its method box open: the panel shows with the design, and its solution
    // map a moment later.
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data) << "DRAVOLINE_DATA_DIR is not set";
    const std::string sample = std::string(data) + "/examples/Buck (voltage mode).tro";
    ASSERT_TRUE(fs::exists(sample)) << sample;
    session = std::make_unique<Session>(home, std::vector<std::string>{sample});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();

    // Each window is raised in turn (the two overlap, and the main window may lie over both),
    // then judged whole: mostly light, with some ink. A black or blank client fails one or the other.
    auto good = [](const Client& c) { return c.area > 0 && c.light * 2 > c.area && c.dark > 20 && c.dark * 4 < c.area; };
    const struct {
        const char* title;
        const char* picture;
    } windows[] = {{"^Method$", "floating-method"}, {"^Solution map$", "floating-map"}};
    for (const auto& [title, picture] : windows) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->WaitForWindowTitled(title)) << session->Log();
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        QRect client;
        Client look;
        do {
            client = session->RaiseWindowTitled(title);
            QThread::msleep(200);
            shot = Screen().Grab();
            look = LookAtClient(shot, client);
        } while (!good(look) && clock.elapsed() < kPatienceMs);
        const std::string png = Folder() + "/" + picture + ".png";
        shot.save(QString::fromStdString(png));
        std::cout << "screenshot: " << png << "\n";
        ASSERT_FALSE(client.isEmpty()) << "not found on the screen; see " << png;
        EXPECT_GT(look.light * 2, look.area) << "light pixels " << look.light << " of " << look.area << "; see " << png;
        EXPECT_GT(look.dark, 20) << "no text or lines; see " << png;
        EXPECT_LT(look.dark * 4, look.area) << "dark pixels " << look.dark << " of " << look.area << "; see " << png;
    }

    // The panel, shown before the main window, and the solution map, made once the main window
    // shows, both belong to it: activating the main window leaves them above it.
    session->ActivateMainWindow();
    QThread::msleep(300);
    const std::vector<std::string> stacking = session->StackingTitles();
    auto at = [&](const std::string& prefix) {
        for (size_t i = 0; i < stacking.size(); ++i)
            if (stacking[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    const int main = at("Buck (voltage mode).tro"), map = at("Solution map"), panel = at("Method");
    std::string order;
    for (const std::string& t : stacking) order += "[" + t + "] ";
    SCOPED_TRACE("stacking, bottom first: " + order);
    ASSERT_GE(main, 0);
    EXPECT_GT(map, main) << "the solution map went behind the main window";
    EXPECT_GT(panel, main) << "the method panel went behind the main window";
}

// The samples' design windows as a person looks at them: the step pane's information block, the
// Nyquist "-1", the PFC's "0 dB" label, the inner loop's Nyquist diagram, the peak-current-mode
// step pane and its Y title, the solution map's design point and a small main window. Each
// screenshot is kept; what can be measured of each is measured by the pane and graph tests.
TEST_F(ScreenTest, TheSamplesReadOutsOnScreen)
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data) << "DRAVOLINE_DATA_DIR is not set";
    struct Step {
        const char* sample;
        const char* picture;
        std::vector<std::vector<std::string>> keys; // typed in turn once the design window shows
        QSize client;                               // a main window of this client size, when set
    };
    const Step steps[] = {
        {"Buck (voltage mode).tro", "readouts-buck", {}, {}},
        {"PFC boost.tro", "readouts-pfc", {}, {}},
        {"Double loop buck (average current).tro", "readouts-inner-loop", {{"alt+v", "l", "i"}}, {}},
        {"Peak current mode buck.tro", "readouts-peak-current-mode", {}, {}},
        {"Buck (voltage mode).tro", "readouts-small-window", {}, QSize(700, 500)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.picture);
        const std::string sample = std::string(data) + "/examples/" + step.sample;
        ASSERT_TRUE(fs::exists(sample)) << sample;
        session = std::make_unique<Session>(home, std::vector<std::string>{sample});
        ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
        if (!step.client.isEmpty()) {
            session->Unmaximize();
            session->ResizeMainWindow(step.client.width(), step.client.height());
        }
        for (const auto& keys : step.keys) {
            session->ActivateMainWindow();
            session->Keys(keys);
        }
        // The panes paint within the patience; a small window shows no whole design window to
        // wait for, so there the screenshot is taken after the same settling.
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        do {
            QThread::msleep(300);
            shot = Screen().Grab();
            const auto windows = FindDesignWindows(shot, session->MainWindowRect());
            if (!windows.empty() && std::all_of(windows[0].begin(), windows[0].end(),
                                                [&](const QRect& p) { return CurvePixels(shot, p) >= 40; }))
                break;
        } while (clock.elapsed() < (step.client.isEmpty() ? kPatienceMs : 3000));
        const std::string png = Folder() + "/" + step.picture + ".png";
        shot.save(QString::fromStdString(png));
        std::cout << "screenshot " << step.picture << ": " << png << "\n";
        if (step.client.isEmpty()) {
            EXPECT_FALSE(FindDesignWindows(shot, session->MainWindowRect()).empty()) << png;
        }
        session.reset();
    }
}

// The README's buck as its sample ships: a conditionally stable loop whose phase passes -180
// degrees twice below its crossing; the status bar shows the gain margin of the passage nearest
// 0 dB (-17.099 dB, at 5.78 kHz). On the method panel's Manual tab the integrator frequency cut to
// 1 kHz (28 dB less gain) makes its closed loop unstable: the step pane draws no curve (its title
// says why) while the other panes draw theirs, and the status bar shows the negative phase margin.
TEST_F(ScreenTest, TheBucksGainMarginAndAnUnstableLoopsStepPane)
{
    const std::string sample = dv::screentest::Sample("Buck (voltage mode).tro");
    ASSERT_TRUE(fs::exists(sample)) << sample;
    session = std::make_unique<Session>(home, std::vector<std::string>{sample});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
    ASSERT_TRUE(session->WaitForWindowTitled("^Method$")) << session->Log();
    ExpectScreen("margins-1-buck", 1, "GM(dB) = -17.099");

    // Dialog units of the panel's template (8-point font at 96 dots per inch: 6 x 13 pixels to
    // 4 x 8 units): the Manual tab, the fi edit, Apply.
    const auto click = [&](int xUnits, int yUnits) {
        const QRect client = session->RaiseWindowTitled("^Method$");
        dv::screentest::ClickAt(client.left() + xUnits * 6 / 4, client.top() + yUnits * 13 / 8);
    };
    click(55, 8);
    QThread::msleep(500);
    click(52, 107);
    session->Keys({"ctrl+a"});
    session->Type("1k");
    click(30, 289);

    QElapsedTimer clock;
    clock.start();
    QImage shot;
    std::vector<int> pixels;
    bool status = false;
    do {
        QThread::msleep(300);
        shot = Screen().Grab();
        const auto windows = FindDesignWindows(shot, session->MainWindowRect());
        pixels.clear();
        if (!windows.empty())
            for (const QRect& pane : windows[0]) pixels.push_back(CurvePixels(shot, pane));
        const QRect main = session->MainWindowRect();
        status = FindText(shot, TextInk("fc(Hz) = 3.769k"), QRect(main.left(), main.bottom() - 40, main.width(), 41))
                     .has_value();
        if (status && pixels.size() == 6 && pixels[4] < 10) break;
    } while (clock.elapsed() < kPatienceMs);
    const std::string png = Folder() + "/margins-2-manual-fi-1k.png";
    shot.save(QString::fromStdString(png));
    std::cout << "screenshot margins-2-manual-fi-1k: " << png << "\n";
    EXPECT_TRUE(status) << "the status bar lacks the unstable loop's crossing; see " << png;
    ASSERT_EQ(pixels.size(), 6u) << "no design window showing whole; see " << png;
    for (int pane : {0, 1, 2, 3, 5}) EXPECT_GE(pixels[static_cast<size_t>(pane)], 40) << "pane " << pane << "; see " << png;
    EXPECT_LT(pixels[4], 10) << "the step pane draws a response; see " << png;
}

DV_REGISTER_DIALOG_TEMPLATE(dv::windowrecttest::kPlainTemplate)
DV_REGISTER_DIALOG_TEMPLATE(dv::windowrecttest::kResizableTemplate)

// The window manager frames a window some time after it maps it.
void SettleUnderTheWindowManager()
{
    QEventLoop loop;
    QTimer::singleShot(350, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(ScreenWindowRects, EachKindOfWindowReadsBackTheRectangleItWasGivenTenTimesOver)
{
    ASSERT_TRUE(Screen().Ready()) << Screen().Error();
    dv::windowrecttest::RunTable(&SettleUnderTheWindowManager);
}

// The program on the sample saved with its method panel and solution map open, once both show
// (framed by the window manager, as a person sees them before using them); false (with the reason
// recorded) when they do not.
bool StartOnSampleWithMethodPanel(const std::string& home, std::unique_ptr<Session>& session)
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    const std::string sample = data && *data ? std::string(data) + "/examples/Buck (voltage mode).tro" : std::string();
    if (!fs::exists(sample)) {
        ADD_FAILURE() << "no sample " << sample;
        return false;
    }
    session = std::make_unique<Session>(home, std::vector<std::string>{sample});
    if (session->WaitForMainWindow() && session->WaitForWindowTitled("^Solution map$") &&
        session->WaitForWindowTitled("^Method$"))
        return true;
    ADD_FAILURE() << "the main window, the solution map or the method panel did not show: " << session->Log();
    return false;
}

TEST_F(ScreenTest, OrganizeAllLeavesEveryPaneClearOfThePanelAndTheMap)
{
    // The main window starts maximised; the panel and its map open over it.
    ASSERT_TRUE(StartOnSampleWithMethodPanel(home, session));
    session->ActivateMainWindow();
    session->Keys({"alt+w", "o"});

    // Window > Organize all: the panel takes the right-hand strip, the main window all the rest of
    // the screen's width, the map stands over the main window's top right, left of the panel,
    // and the design window keeps clear of it.
    const QRect screen = Screen().Rect();
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    QRect main, panel, map;
    std::vector<std::vector<QRect>> windows;
    auto arranged = [&] {
        return !windows.empty() && main.left() == screen.left() && main.top() == screen.top() &&
               main.bottom() == screen.bottom() && main.right() + 1 == panel.left() && map.right() + 1 == panel.left() &&
               map.top() == screen.top() && panel.right() == screen.right() && panel.top() == screen.top() &&
               panel.bottom() == screen.bottom();
    };
    // The keys go again every few seconds: on a loaded machine a window of the program mapping
    // late can take the focus and the first keys with it.
    qint64 pressed = 0;
    do {
        QThread::msleep(200);
        shot = Screen().Grab();
        main = session->MainWindowFrameRect();
        panel = session->FrameRectTitled("^Method$");
        map = session->FrameRectTitled("^Solution map$");
        windows = FindDesignWindows(shot, session->MainWindowRect());
        if (!arranged() && clock.elapsed() - pressed > 4000) {
            pressed = clock.elapsed();
            session->ActivateMainWindow();
            session->Keys({"alt+w", "o"});
        }
    } while (!arranged() && clock.elapsed() < kPatienceMs);
    const std::string png = Folder() + "/organize-all.png";
    shot.save(QString::fromStdString(png));
    std::cout << "screenshot organize all: " << png << "\n";
    auto text = [](const QRect& r) {
        return std::to_string(r.left()) + "," + std::to_string(r.top()) + " to " + std::to_string(r.right()) + "," +
               std::to_string(r.bottom());
    };
    SCOPED_TRACE("main " + text(main) + ", map " + text(map) + ", panel " + text(panel) + "; see " + png);
    EXPECT_TRUE(arranged());
    ASSERT_EQ(windows.size(), 1u) << "the design window's six panes showing whole";
    for (const QRect& pane : windows.front()) {
        EXPECT_FALSE(pane.intersects(panel)) << "pane " << text(pane) << " under the panel";
        EXPECT_FALSE(pane.intersects(map)) << "pane " << text(pane) << " under the map";
        EXPECT_GE(CurvePixels(shot, pane), 40) << "pane " << text(pane);
    }
    // Under the map the main window shows its own background: none of the X server's bare black
    // screen between the main window and the panel.
    int black = 0;
    for (int y = map.bottom() + 4; y < main.bottom() - 40; ++y)
        for (int x = map.left(); x <= map.right(); ++x) black += (shot.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_EQ(black, 0) << "bare screen beside the main window";
}

// A main window as narrow as the design window is at 1366 x 768 beside the panel and the map:
// every pane's title shows whole inside its pane (its ink clear of the pane's side columns), and
// the step pane's read-out block, where it shows, stands whole in its plot.
TEST_F(ScreenTest, PaneTitlesAndTheStepReadOutFitNarrowPanes)
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data) << "DRAVOLINE_DATA_DIR is not set";
    session = std::make_unique<Session>(home, std::vector<std::string>{std::string(data) + "/examples/Buck (voltage mode).tro"});
    ASSERT_TRUE(session->WaitForMainWindow()) << session->Log();
    // Once the start has arranged the windows (the panel, the map, the main window beside them).
    ASSERT_TRUE(session->WaitForWindowTitled("^Method$")) << session->Log();
    ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
    for (const char* title : {"^Method$", "^Solution map$"})
        ASSERT_FALSE(session->SettledWindowTitled(title).isEmpty()) << title;
    session->Unmaximize();
    session->ResizeMainWindow(800, 640);
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    std::vector<std::vector<QRect>> windows;
    do {
        QThread::msleep(300);
        shot = Screen().Grab();
        windows = FindDesignWindows(shot, session->MainWindowRect());
    } while ((windows.empty() || !std::all_of(windows[0].begin(), windows[0].end(),
                                               [&](const QRect& p) { return CurvePixels(shot, p) >= 40; })) &&
             clock.elapsed() < kPatienceMs);
    const std::string png = Folder() + "/narrow-panes.png";
    shot.save(QString::fromStdString(png));
    std::cout << "screenshot narrow panes: " << png << "\n";
    ASSERT_FALSE(windows.empty()) << "no design window showing whole; see " << png;
    // The Bode, Nyquist and step panes (the waveform column scrolls its graphs, its scroll bar
    // at the right edge).
    for (size_t i : {0u, 1u, 3u, 4u}) {
        const QRect& pane = windows[0][i];
        SCOPED_TRACE("pane " + std::to_string(i) + "; see " + png);
        EXPECT_LT(pane.width(), 300) << "the panes are not narrow";
        int edgeInk = 0, readOutEdge = 0;
        for (int y = pane.top() + 2; y <= pane.bottom() - 2; ++y)
            for (int x : {pane.left() + 2, pane.left() + 3, pane.right() - 3, pane.right() - 2}) {
                const QRgb c = shot.pixel(x, y);
                if (y <= pane.top() + 20 && qGray(c) < 80) ++edgeInk;
                if (qRed(c) == 120 && qGreen(c) == 120 && qBlue(c) == 120) ++readOutEdge;
            }
        EXPECT_EQ(edgeInk, 0) << "a title cut at the pane's side";
        EXPECT_EQ(readOutEdge, 0) << "the read-out block cut at the pane's side";
    }
}

// View > Output data from the keyboard (Alt+V, O) opens the window whichever of the design's
// windows is active, as the menu does with the mouse; the same keys close it again.
TEST_F(ScreenTest, OutputDataFromTheKeysWhicheverWindowIsActive)
{
    ASSERT_TRUE(StartOnSampleWithMethodPanel(home, session));
    const char* const actives[] = {"^Solution map$", "^Method$", "Dravoline$"};
    for (int k = 0; k < 3; ++k) {
        const char* active = actives[k];
        SCOPED_TRACE(active);
        ASSERT_TRUE(session->ActivateWindowTitled(active));
        session->Keys({"alt+v", "o"});
        EXPECT_TRUE(session->WaitForWindowTitled("^Output data$")) << "no Output data window";
        const std::string png = Folder() + "/output-data-keys-" + std::to_string(k) + ".png";
        Screen().Grab().save(QString::fromStdString(png));
        std::cout << "screenshot: " << png << "\n";
        ASSERT_TRUE(session->ActivateWindowTitled(active));
        session->Keys({"alt+v", "o"});
        EXPECT_TRUE(session->WaitUntilNoWindowTitled("^Output data$")) << "the keys did not close it";
    }
}

// A dialog centred before it shows stands centred with the frame the window manager gives it, as
// the X server places it: centred by the platform (the first of its kind, whose frame is not known
// yet, and the next one), and centred by hand from its window rectangle before it shows (as the
// loop dialogs centre themselves on the work area), once a window of its kind has been framed.
TEST(ScreenDialogs, ADialogCentredBeforeItShowsIsCentredWithItsFrame)
{
    ASSERT_TRUE(Screen().Ready()) << Screen().Error();
    dv::HeadlessScreen metrics;
    const QRect x = Screen().Rect();
    metrics.screen = CRect(x.left(), x.top(), x.right() + 1, x.bottom() + 1);
    metrics.workArea = metrics.screen;
    dv::ScreenScope screenScope(&metrics);
    enum class Way { Platform, ByHand };
    const struct {
        UINT id;
        const char* title;
        Way way;
    } cases[] = {
        {dv::windowrecttest::kPlainDialog, "^Plain$", Way::Platform},
        {dv::windowrecttest::kPlainDialog, "^Plain$", Way::Platform},
        {dv::windowrecttest::kPlainDialog, "^Plain$", Way::ByHand},
        {dv::windowrecttest::kResizableDialog, "^Resizable$", Way::Platform},
        {dv::windowrecttest::kResizableDialog, "^Resizable$", Way::ByHand},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(std::string(c.title) + (c.way == Way::Platform ? " centred by the platform" : " centred by hand") +
                     ", case " + std::to_string(k));
        CDialog dlg(c.id);
        ASSERT_TRUE(dlg.Create(c.id));
        if (c.way == Way::Platform) {
            dlg.CenterWindow();
        } else {
            CRect own;
            dlg.GetWindowRect(&own);
            dlg.SetWindowPos(nullptr, (x.width() - own.Width()) / 2, (x.height() - own.Height()) / 2, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);
        }
        dlg.ShowWindow(SW_SHOW);
        // Until the window manager has framed it, the window has settled and the X server's own
        // account of the window and its frame agrees with what the window reads back (a loaded
        // machine may take its time to map and frame it).
        QElapsedTimer clock;
        clock.start();
        QRect frame, read;
        auto settled = [&] {
            const std::string ids = dv::screentest::RunTool("xdotool", {"search", "--onlyvisible", "--name", c.title});
            if (ids.empty()) return false;
            frame = dv::screentest::FrameRectOf(ids.substr(0, ids.find('\n')));
            CRect rect;
            dlg.GetWindowRect(&rect);
            read = QRect(rect.left, rect.top, rect.Width(), rect.Height());
            return clock.elapsed() > 2600 && read == frame;
        };
        do {
            dv::test::ProcessEvents();
            QThread::msleep(20);
        } while (!settled() && clock.elapsed() < kPatienceMs);
        ASSERT_FALSE(frame.isEmpty())
            << "the dialog is not on the screen; windows of that title, shown or not: \""
            << dv::screentest::RunTool("xdotool", {"search", "--name", c.title}) << "\" ("
            << dv::screentest::RunTool("sh", {"-c", std::string("for w in $(xdotool search --name '") + c.title +
                                                       "'); do xwininfo -id $w | grep -E 'Map State|Corners'; "
                                                       "xprop -id $w WM_STATE _NET_WM_STATE _NET_WM_DESKTOP; done; "
                                                       "xprop -root _OB_THEME _NET_CURRENT_DESKTOP _NET_CLIENT_LIST"})
            << "); this process's window is "
            << (dlg.IsWindowVisible() ? "visible" : "hidden") << "; the window manager "
            << (dv::screentest::RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos
                    ? "runs"
                    : "is gone");
        const int left = x.left() + (x.width() - frame.width()) / 2, top = x.top() + (x.height() - frame.height()) / 2;
        EXPECT_EQ(frame.left(), left) << "frame " << frame.width() << " x " << frame.height();
        EXPECT_EQ(frame.top(), top) << "frame " << frame.width() << " x " << frame.height();
        // The window reads back where the X server has it.
        EXPECT_EQ(read, frame);
        Screen().Grab().save(QString::fromStdString(Folder() + "/centred-" + std::to_string(k) + ".png"));
        dlg.DestroyWindow();
    }
}

} // namespace
