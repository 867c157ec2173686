// The program at the two screen sizes a new user is likely to have, 1600 x 1000 and a laptop's
// 1366 x 768, each on an X server of that size with its window manager, looked at in grabs of the
// whole screen: the panes' titles read as whole words (in two lines, or shortened after a whole
// word), also after the equation editor was opened and closed; the toolbars end left of the
// solution map with whole buttons; a design window left without its method panel gives the main
// window the screen's width back and an empty design says how to begin; the single-line diagram's
// sense wire crosses no DC rail; and every shipped sample, opened through File > Open sample
// designs..., shows its panes. The grabs go to $DRAVOLINE_TEST_OUTPUT/screen/.
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/ScreenLook.h"
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"
#include "tests/helpers/SingleLineDiagramLook.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dv::screentest::CurvePixels;
using dv::screentest::FindDesignWindows;
using dv::screentest::FindText;
using dv::screentest::Sample;
using dv::screentest::ScreenOfSize;
using dv::screentest::Session;
using dv::screentest::TextInk;
using dv::screentest::XScreen;

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1600, 1000}, {1366, 768}};

std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// How long the test waits for what the program shows; no speed goal (a loaded machine paints late).
constexpr int kPatienceMs = 15000;

// A title as the graphs draw it: in their variable-width stock font, black.
QImage TitleInk(const std::string& text) { return TextInk(CString(text.c_str()), ANSI_VAR_FONT); }

// Whether the title shows in the area as whole words: its first words on a line, each further line
// right under the one before going on from the next word, and the last line ending either with the
// title's last word or with "..." straight after a whole word. A title cut inside a word, or at
// the pane's edge, shows no such lines. Answers what is wrong, or nothing.
std::string TitleByWholeWords(const QImage& shot, const QRect& area, const std::string& title)
{
    std::vector<std::string> words;
    {
        std::istringstream in(title);
        for (std::string w; in >> w;) words.push_back(w);
    }
    const size_t n = words.size();
    auto line = [&](size_t first, size_t last) {
        std::string text = words[first];
        for (size_t k = first + 1; k <= last; ++k) text += " " + words[k];
        return text;
    };
    QRect searched = area;
    for (size_t start = 0; start < n;) {
        bool found = false;
        // The longest line first: a shorter one is also found inside it.
        for (size_t last = n; last-- > start && !found;) {
            // A line ending in "..." first: without them it is also found inside it.
            for (const bool dots : {true, false}) {
                if (dots && last + 1 == n) continue;
                const QImage ink = TitleInk(line(start, last) + (dots ? "..." : ""));
                const auto at = FindText(shot, ink, searched);
                if (!at) continue;
                if (dots || last + 1 == n) return {};
                // The next line right under this one, within the same columns give or take.
                searched = QRect(area.left(), at->y() + ink.height() - 2, area.width(), 2 * ink.height() + 4);
                start = last + 1;
                found = true;
                break;
            }
        }
        if (!found) return "\"" + title + "\": no line of whole words from \"" + words[start] + "\"";
    }
    return {};
}

// The panes of the design window in the area, whatever their number: the cells between its
// splitter bars (a design without waveforms has two columns, a closed third one a sliver).
std::vector<QRect> PaneGrid(const QImage& shot, const QRect& area)
{
    using dv::screentest::FindBars;
    using dv::screentest::kGap;
    const auto vertical = FindBars(shot, area, true), horizontal = FindBars(shot, area, false);
    if (vertical.empty() || horizontal.empty()) return {};
    int top = area.bottom(), bottom = area.top(), left = area.right(), right = area.left();
    for (const auto& v : vertical) top = std::min(top, v.from), bottom = std::max(bottom, v.to);
    for (const auto& h : horizontal) left = std::min(left, h.from), right = std::max(right, h.to);
    std::vector<int> xs, ys;
    for (const auto& v : vertical) xs.push_back(v.at);
    for (const auto& h : horizontal)
        if (h.at > top && h.at < bottom) ys.push_back(h.at);
    for (auto* list : {&xs, &ys}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    std::vector<QRect> panes;
    int x0 = left;
    for (size_t i = 0; i <= xs.size(); ++i) {
        const int x1 = i < xs.size() ? xs[i] - 1 : right;
        int y0 = top;
        for (size_t j = 0; j <= ys.size(); ++j) {
            const int y1 = j < ys.size() ? ys[j] - 1 : bottom;
            panes.emplace_back(QPoint(x0, y0), QPoint(x1, y1));
            if (j < ys.size()) y0 = ys[j] + kGap;
        }
        if (i < xs.size()) x0 = xs[i] + kGap;
    }
    return panes;
}

// The main window's workspace where no design window covers it.
constexpr QRgb kWorkspaceGrey = 0x9F9F9F;

// Whether a pane shows a vertical scroll bar: the arrows of its buttons, an up triangle near its
// top and a down one near its bottom, in its rightmost columns (three rows of dark runs 2, 4 and 6
// wide about one centre). A pane that scrolls hides the end of its column, a time axis with it.
bool ScrollsVertically(const QImage& shot, const QRect& pane)
{
    const int x0 = std::max(pane.left(), pane.right() - 20);
    // The dark run of a row in the columns x0..right: its length and its centre, twice over.
    const auto run = [&](int y, int& centre2) {
        int first = -1, last = -1;
        for (int x = x0; x <= pane.right(); ++x)
            if (dv::screentest::Dark(shot.pixel(x, y))) {
                if (first < 0) first = x;
                last = x;
            }
        centre2 = first + last;
        return first < 0 ? 0 : last - first + 1;
    };
    const auto triangle = [&](int from, int to, int step) {
        for (int y = from; y != to; y += step) {
            int c0 = 0, c1 = 0, c2 = 0;
            if (run(y, c0) == 2 && run(y + step, c1) == 4 && run(y + 2 * step, c2) == 6 && std::abs(c0 - c1) <= 1 &&
                std::abs(c1 - c2) <= 1)
                return true;
        }
        return false;
    };
    const int band = std::min(30, pane.height() / 2);
    return triangle(pane.top(), pane.top() + band, 1) && triangle(pane.bottom(), pane.bottom() - band, -1);
}

class LayoutScreen : public ::testing::Test {
protected:
    void TearDown() override { session.reset(); }

    // The program on a screen of that size; with a sample, once its method panel shows.
    bool StartOn(const Size& size, const char* sample, const std::vector<std::string>& extra = {})
    {
        screen = &ScreenOfSize(size.width, size.height);
        if (!screen->Ready()) {
            ADD_FAILURE() << screen->Error();
            return false;
        }
        home = dv::screentest::FreshHome(dv::testing::TestOutputFolder("screen"),
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                             "-" + Name(size));
        std::vector<std::string> args = extra;
        if (sample) args.push_back(Sample(sample));
        session = std::make_unique<Session>(home, args, Session::Environment{}, screen);
        if (!session->WaitForMainWindow()) {
            ADD_FAILURE() << "no main window: " << session->Log();
            return false;
        }
        if (sample && !session->WaitForWindowTitled("^Method$")) {
            ADD_FAILURE() << "no method panel: " << session->Log();
            return false;
        }
        return true;
    }

    // A fresh start shows what is new and the initial dialog first: both go with Escape.
    void DismissStartWindows()
    {
        for (const char* title : {"^What is new in this version$", "^Initial dialog$"}) {
            if (session->WaitForWindowTitled(title, 5000)) {
                session->ActivateWindowTitled(title);
                session->Keys({"Escape"});
                session->WaitUntilNoWindowTitled(title);
            }
        }
    }

    // A grab of the whole screen once it stands still, kept under the name.
    QImage Shot(const std::string& name)
    {
        const QImage shot = screen->SettledGrab();
        const std::string png = dv::testing::TestOutputFolder("screen") + "/" + name + ".png";
        shot.save(QString::fromStdString(png));
        std::cout << "screenshot " << name << ": " << png << "\n";
        return shot;
    }

    // Waits until the main window shows a design window whole with curves in every pane (the
    // program arranges its windows a moment after they show); answers the last grab.
    QImage WaitForPanes(const std::string& name, std::vector<std::vector<QRect>>* windows)
    {
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        do {
            QThread::msleep(400);
            shot = screen->Grab();
            *windows = FindDesignWindows(shot, session->MainWindowRect());
        } while ((windows->empty() || !std::all_of(windows->front().begin(), windows->front().end(),
                                                    [&](const QRect& p) { return CurvePixels(shot, p) >= 40; })) &&
                 clock.elapsed() < kPatienceMs);
        // Settled (the screen standing still): the last grab is kept.
        return Shot(name);
    }

    XScreen* screen = nullptr;
    std::string home;
    std::unique_ptr<Session> session;
};

// The titles of the panes of two samples, whole or by whole words, at both sizes, a title's figures
// kept; the toolbars end with whole buttons left of the solution map, which stands over the main
// window's right part from the screen's top to its bottom beside the method panel; the design
// window takes all the rest and none of its panes scrolls.
TEST_F(LayoutScreen, PaneTitlesReadAsWholeWordsAndTheToolbarsEndLeftOfTheMap)
{
    const struct {
        const char* sample;
        std::vector<std::string> titles;
        bool figures; // the line current's title ends in its distortion
    } samples[] = {
        {"PFC boost.tro",
         {"G, T (dB) vs frequency", "G, T (deg) vs frequency", "Rectified line voltage",
          "Oscillator ramp and Internal compensator output vs time", "Line current vs time",
          "External compensator output"},
         true},
        {"Buck (voltage mode).tro",
         {"G, T (dB) vs frequency", "G, T (deg) vs frequency", "Vo for reference step (small signal, 0.1%)",
          "Inductor voltage vs time", "Inductor and Diode current vs time", "Carrier and modulating signals vs time"},
         false},
    };
    for (const Size& size : kSizes) {
        for (const auto& s : samples) {
            SCOPED_TRACE(Name(size) + " " + s.sample);
            ASSERT_TRUE(StartOn(size, s.sample));
            std::vector<std::vector<QRect>> windows;
            const std::string name = "layout-" + Name(size) + "-" + std::filesystem::path(s.sample).stem().string();
            const QImage shot = WaitForPanes(name, &windows);
            ASSERT_FALSE(windows.empty()) << "no design window showing whole";
            const QRect main = session->MainWindowRect();
            for (const std::string& title : s.titles) EXPECT_EQ(TitleByWholeWords(shot, main, title), "");
            // A title shortened to fit keeps the figures it carries: the line current's
            // distortion, "(THD=" and its "%)" on the same line.
            if (s.figures) {
                const QImage opening = TitleInk("(THD="), closing = TitleInk("%)");
                const auto at = FindText(shot, opening, main);
                EXPECT_TRUE(at.has_value()) << "the line current's title lost its THD; see " << name;
                if (at) {
                    const QRect rest(at->x() + opening.width(), at->y() - 3, 80, opening.height() + 6);
                    EXPECT_TRUE(FindText(shot, closing, rest).has_value()) << "the THD cut; see " << name;
                }
            }

            // Left of the map, over the menu and the toolbars: the bars' face, their border lines
            // across the whole row, nothing of a button cut at the map's edge.
            const QRect map = session->FrameRectTitled("^Solution map$");
            ASSERT_FALSE(map.isEmpty()) << "no solution map";
            int paneTop = main.bottom();
            for (const QRect& pane : windows.front()) paneTop = std::min(paneTop, pane.top());
            int cut = 0;
            for (int y = main.top(); y < paneTop - 30; ++y) {
                bool acrossTheRow = true;
                for (int x = map.left() - 40; x < map.left(); ++x)
                    acrossTheRow = acrossTheRow && shot.pixel(x, y) == shot.pixel(map.left() - 1, y);
                for (int x = map.left() - 3; x < map.left() && !acrossTheRow; ++x)
                    cut += qGray(shot.pixel(x, y)) < 150;
            }
            EXPECT_EQ(cut, 0) << "a button cut at the map's left edge; see " << name;

            // The screen is used: the map stands beside the panel from the top of the screen to
            // its bottom, the design window takes the rest of the main window (no bare workspace
            // left anywhere, under the map neither), and no pane scrolls, its last axis hidden.
            const QRect panel = session->FrameRectTitled("^Method$");
            EXPECT_EQ(map.right() + 1, panel.left()) << "see " << name;
            EXPECT_EQ(map.top(), 0) << "see " << name;
            EXPECT_EQ(map.bottom(), size.height - 1) << "the map does not reach the screen's bottom; see " << name;
            int bare = 0;
            for (int y = main.top(); y <= main.bottom(); ++y)
                for (int x = main.left(); x <= std::min(main.right(), panel.left() - 1); ++x)
                    bare += (shot.pixel(x, y) & 0xFFFFFF) == kWorkspaceGrey && !map.contains(x, y);
            EXPECT_LT(bare, 500) << "bare workspace beside the design window; see " << name;
            for (const QRect& pane : windows.front())
                EXPECT_FALSE(ScrollsVertically(shot, pane)) << "the pane at " << pane.x() << "," << pane.y()
                                                            << " scrolls; see " << name;
            session.reset();
        }
    }
}

// At the laptop's size, the equation editor opened and closed over the buck sample leaves the
// waveform column's titles whole words: the column does not scroll sideways.
TEST_F(LayoutScreen, TheWaveformTitlesStayWholeAfterTheEquationEditor)
{
    const Size size{1366, 768};
    ASSERT_TRUE(StartOn(size, "Buck (voltage mode).tro"));
    std::vector<std::vector<QRect>> windows;
    WaitForPanes("equation-editor-0-before", &windows);
    ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+t", "Return"}, "^Equation editor$")) << session->Log();
    Shot("equation-editor-1-open");
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Equation editor$"));
    const QImage shot = WaitForPanes("equation-editor-2-closed", &windows);
    ASSERT_FALSE(windows.empty());
    for (const char* title : {"Inductor voltage vs time", "Inductor and Diode current vs time",
                              "Carrier and modulating signals vs time", "PWM"})
        EXPECT_EQ(TitleByWholeWords(shot, session->MainWindowRect(), title), "");
}

// A new design beside a sample: the sample's method panel goes with its window, and the main
// window takes the whole screen's width again, where it left bare screen at its right; the empty
// design says how to begin. Back on the sample, the main window stands beside its panel again.
TEST_F(LayoutScreen, ANewDesignTakesTheScreensWidthAndSaysHowToBegin)
{
    const QImage hint = TextInk("No design in this window yet.");
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Name(size));
        ASSERT_TRUE(StartOn(size, "Buck (voltage mode).tro"));
        std::vector<std::vector<QRect>> windows;
        WaitForPanes("new-design-" + Name(size) + "-0-sample", &windows);
        const QRect panel = session->FrameRectTitled("^Method$");
        EXPECT_EQ(session->MainWindowFrameRect().right() + 1, panel.left()) << "the main window beside the panel";

        ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+n"}, "^Control1 - Dravoline$")) << session->Log();
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        QRect frame;
        std::optional<QPoint> said;
        do {
            QThread::msleep(300);
            shot = screen->Grab();
            frame = session->MainWindowFrameRect();
            said = FindText(shot, hint, session->MainWindowRect());
        } while ((frame.width() != size.width || !said) && clock.elapsed() < kPatienceMs);
        const std::string name = "new-design-" + Name(size) + "-1-empty";
        Shot(name);
        EXPECT_EQ(frame.left(), 0) << "see " << name;
        EXPECT_EQ(frame.width(), size.width) << "the main window does not take the screen's width; see " << name;
        EXPECT_TRUE(said.has_value()) << "the empty design does not say how to begin; see " << name;
        int bare = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.right() + 1; x < size.width; ++x) bare += (shot.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_EQ(bare, 0) << "bare screen beside the main window";

        // Window > 1, the sample again.
        session->ActivateMainWindow();
        session->Keys({"alt+w", "1"});
        ASSERT_TRUE(session->WaitForWindowTitled("^Method$")) << "the sample's panel does not come back";
        clock.restart();
        do {
            QThread::msleep(300);
            frame = session->MainWindowFrameRect();
        } while (frame.right() + 1 != session->FrameRectTitled("^Method$").left() && clock.elapsed() < kPatienceMs);
        Shot("new-design-" + Name(size) + "-2-sample-again");
        EXPECT_EQ(frame.right() + 1, session->FrameRectTitled("^Method$").left()) << "the main window beside the panel";
        session.reset();
    }
}

// Where the text's ink stands in the area in any colour on any ground (a highlighted item's white on
// blue, a disabled item's grey on white), exactly as drawn: every ink pixel far from the colour of
// the box's first paper pixel, every other pixel of the box near it. A text cut at an edge misses
// ink and is not found.
std::optional<QPoint> FindTextOnAnyGround(const QImage& screen, const QImage& text, const QRect& area)
{
    std::vector<QPoint> ink, paper;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) (dv::screentest::Dark(text.pixel(x, y)) ? ink : paper).emplace_back(x, y);
    if (ink.empty() || paper.empty()) return std::nullopt;
    const QRect within = area.intersected(screen.rect());
    for (int y = within.top(); y + text.height() <= within.bottom() + 1; ++y) {
        for (int x = within.left(); x + text.width() <= within.right() + 1; ++x) {
            const int ground = qGray(screen.pixel(x + paper.front().x(), y + paper.front().y()));
            const auto far = [&](const QPoint& p) { return std::abs(qGray(screen.pixel(x + p.x(), y + p.y())) - ground) > 50; };
            if (std::all_of(ink.begin(), ink.end(), far) && std::none_of(paper.begin(), paper.end(), far))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The shortcut texts of the design window's menus and submenus show whole, each exactly as the
// menus' font draws it, clear of the menu's right edge.
TEST_F(LayoutScreen, MenuShortcutsShowWhole)
{
    const struct {
        std::vector<std::string> keys;
        std::vector<std::string> shortcuts;
    } menus[] = {
        {{"alt+d"}, {"Ctrl+D", "Ctrl+M"}},
        {{"alt+f"}, {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+E"}},
        {{"alt+f", "e"}, {"Ctrl+G", "Shift+A"}},
        {{"alt+f", "e", "z"}, {"Ctrl + Shift + S", "Ctrl + Shift + P", "Ctrl + Shift + R"}},
    };
    const Size size{1366, 768};
    ASSERT_TRUE(StartOn(size, "Buck (voltage mode).tro"));
    std::vector<std::vector<QRect>> windows;
    WaitForPanes("menu-" + Name(size) + "-0", &windows);
    for (const auto& menu : menus) {
        session->ActivateMainWindow();
        session->Keys(menu.keys);
        QThread::msleep(600);
        std::string name = "menu-" + Name(size);
        for (const std::string& k : menu.keys) name += "-" + k;
        const QImage shot = Shot(name);
        for (const std::string& shortcut : menu.shortcuts)
            EXPECT_TRUE(FindTextOnAnyGround(shot, TextInk(CString(shortcut.c_str())), screen->Rect()).has_value())
                << "\"" << shortcut << "\" not whole; see " << name;
        for (size_t i = 0; i <= menu.keys.size(); ++i) session->Keys({"Escape"});
        QThread::msleep(300);
    }
}

// Design > Reset all on a sample leaves the window as a new one: its one pane says how to begin,
// with no empty axes around, and the Design menu begins a new design in it.
TEST_F(LayoutScreen, AResetWindowSaysHowToGoOn)
{
    const QImage hint = TextInk("No design in this window yet.");
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Name(size));
        ASSERT_TRUE(StartOn(size, "Buck (voltage mode).tro"));
        std::vector<std::vector<QRect>> windows;
        WaitForPanes("reset-" + Name(size) + "-0-sample", &windows);
        session->ActivateMainWindow();
        session->Keys({"alt+d", "r"});
        ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Method$")) << "the method panel stays";
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        std::optional<QPoint> said;
        do {
            QThread::msleep(300);
            shot = screen->Grab();
            said = FindText(shot, hint, session->MainWindowRect());
        } while (!said && clock.elapsed() < kPatienceMs);
        const std::string name = "reset-" + Name(size) + "-1-reset";
        shot = Shot(name);
        EXPECT_TRUE(said.has_value()) << "the reset window does not say how to go on; see " << name;
        EXPECT_LT(PaneGrid(shot, session->MainWindowRect()).size(), 4u) << "empty panes after the reset; see " << name;

        // The Design menu begins a design again: Predefined topologies > DC-DC converters >
        // Single loop.
        EXPECT_TRUE(session->KeysToMainWindowUntil({"alt+d", "f", "d", "s"}, "^Single loop DC-DC converter$"))
            << "no new design after the reset";
        Shot("reset-" + Name(size) + "-2-single-loop");
        session->Keys({"Escape"});
        session.reset();
    }
}

// The three-phase design's single-line diagram, as its window shows it at both sizes: the DC rails
// end at the load and the red v_dc sense wire crosses none of them.
TEST_F(LayoutScreen, TheSingleLineDiagramsSenseWireCrossesNoRail)
{
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Name(size));
        ASSERT_TRUE(StartOn(size, nullptr));
        DismissStartWindows();
        ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+n"}, "^Control1 - Dravoline$")) << session->Log();
        ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+d", "f", "a", "Down", "Return"}, "^Single-Line Diagram$"))
            << session->Log();
        ASSERT_FALSE(session->SettledWindowTitled("^Single-Line Diagram$").isEmpty());
        const QRect client = session->RaiseWindowTitled("^Single-Line Diagram$");
        ASSERT_FALSE(client.isEmpty());
        const QImage shot = Shot("single-line-diagram-" + Name(size));
        // The diagram stands in the window's upper part, over its option lists.
        const QImage diagram = shot.copy(client.left(), client.top(), client.width(), client.height() / 2);
        EXPECT_EQ(dv::testing::SingleLineDiagramFaults(diagram), std::vector<std::string>{});
        session.reset();
    }
}

// Every shipped sample at the laptop's size, opened as a new user opens it (File > Open sample
// designs..., its name typed into the file dialog): its design window shows curves in every pane,
// its titles cut at no pane's side, and no pane scrolls. The grabs are kept for a person to look
// at.
TEST_F(LayoutScreen, EverySampleAtTheLaptopSize)
{
    const Size size{1366, 768};
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data);
    std::vector<std::string> samples;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(data) + "/examples"))
        if (entry.path().extension() == ".tro") samples.push_back(entry.path().filename().string());
    std::sort(samples.begin(), samples.end());
    ASSERT_GE(samples.size(), 18u);
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        ASSERT_TRUE(StartOn(size, nullptr));
        DismissStartWindows();
        ASSERT_TRUE(session->KeysToMainWindowUntil({"alt+f", "l"}, "^Open$")) << session->Log();
        session->Type(sample);
        session->Keys({"Return"});
        // Until every pane of the design window shows its curves.
        const std::string name = "sample-" + Name(size) + "-" + std::filesystem::path(sample).stem().string();
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        std::vector<QRect> panes;
        const auto shown = [&](const QRect& p) { return p.width() < 40 || p.height() < 40 || CurvePixels(shot, p) >= 40; };
        do {
            QThread::msleep(400);
            shot = screen->Grab();
            panes = PaneGrid(shot, session->MainWindowRect());
        } while ((panes.size() < 4 || !std::all_of(panes.begin(), panes.end(), shown)) && clock.elapsed() < kPatienceMs);
        shot = Shot(name);
        panes = PaneGrid(shot, session->MainWindowRect());
        ASSERT_GE(panes.size(), 4u) << "no design window; see " << name;
        for (const QRect& pane : panes) {
            // A pane the design leaves closed (no waveforms without a power stage) is a sliver.
            if (pane.width() < 40 || pane.height() < 40) continue;
            EXPECT_GE(CurvePixels(shot, pane), 40) << "an empty pane at " << pane.x() << "," << pane.y();
            // No title ink in the pane's outermost columns near its top: a title cut at its side.
            int edgeInk = 0;
            for (int y = pane.top() + 2; y <= pane.top() + 20; ++y)
                for (int x : {pane.left() + 2, pane.left() + 3, pane.right() - 3, pane.right() - 2})
                    edgeInk += qGray(shot.pixel(x, y)) < 80;
            EXPECT_EQ(edgeInk, 0) << "a title cut at the side of the pane at " << pane.x() << "," << pane.y();
            EXPECT_FALSE(ScrollsVertically(shot, pane)) << "the pane at " << pane.x() << "," << pane.y() << " scrolls";
        }
        session.reset();
    }
}

} // namespace
