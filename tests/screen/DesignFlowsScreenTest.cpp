// The design flows a new user walks through on the X server with its window manager, with keys and
// the mouse through the X server and a grab of the whole screen at each step: the double-loop
// sample confirmed as shipped, a double-loop design begun from the initial dialog, the PFC dialog
// on the sample's elements and on a new design, the method panel beside "Modify Data", the buck's
// solution map refusing a click at a point whose loop is unstable, and the three-phase power stage
// answering OK, Cancel, Enter and Escape.
#include "tests/screen/InProcessFixture.h"
#include "tests/screen/ProgramFixture.h"
#include "tests/screen/XSession.h"

#include "blocks/Converter.h"
#include "blocks/PlantNovel.h"
#include "blocks/ui/ConverterUI.h"
#include "blocks/ui/EntityDlg.h"
#include "shell/app/AppResources.h"
#include "shell/app/DesignHost.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"
#include "threephase/CtlDoc.h"
#include "blocks/ui/SolutionMapDlg.h"
#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "loopdesign/ui/method/Method.h"

#include "platform/ui/QtServices.h"
#include "platform/ui/WndInternal.h"

#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::RunUntil;
using dv::screentest::Screen;
using dv::screentest::Session;

using dv::screentest::ClickAt;
using dv::screentest::Shot;

// Dialog units of the dialogs' 8-point font in pixels (6 x 13 pixels per 4 x 8 units).
int X(double du) { return static_cast<int>(std::lround(du * 6 / 4)); }
int Y(double du) { return static_cast<int>(std::lround(du * 13 / 8)); }

// Pixels of strong colour (a picture's red and blue lines, not grey text or frames) inside the
// rectangle of the grab, a few pixels in from its edges.
int ColouredPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect r = area.adjusted(4, 4, -4, -4).intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            n += hi - lo > 80;
        }
    return n;
}

// Pixels as dark as a button's caption text inside the rectangle, a few pixels in from its edges.
int BlackPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect r = area.adjusted(4, 4, -4, -4).intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) < 40;
    return n;
}

class DesignFlowsScreen : public dv::screentest::ProgramScreenTest {
protected:
    // A first start: "What is new" out of the way, the initial dialog's client area.
    QRect StartNew()
    {
        session = std::make_unique<Session>(home, std::vector<std::string>{});
        if (!session->WaitForMainWindow()) return {};
        if (session->WaitForWindowTitled("^What is new in this version$")) {
            session->ActivateWindowTitled("^What is new in this version$");
            session->Keys({"Escape"});
        }
        if (!session->WaitForWindowTitled("^Initial dialog$")) return {};
        return Settled("^Initial dialog$");
    }

    // Design > Modify data... on the active design; the data-input dialog's client area.
    QRect OpenDataInput(const std::string& title)
    {
        if (!session->KeysToMainWindowUntil({"ctrl+d"}, title)) return {};
        return Settled(title);
    }

    // The window raised once the window manager has placed it; its client area.
    QRect Settled(const std::string& title)
    {
        if (session->SettledWindowTitled(title).isEmpty()) return {};
        return session->RaiseWindowTitled(title);
    }
};

constexpr const char* kDoubleLoopInput = "^DC-DC converter, average current control data input$";
constexpr const char* kPfcInput = "^PFC Boost converter$";

// "Modify data" on the double-loop and PFC samples, OK with nothing changed: the dialog takes its
// own sample (the double-loop carrier rises over the whole switching period, 4 us at 250 kHz), no
// question whether to give up the earlier results follows, and the design window keeps its design.
TEST_F(DesignFlowsScreen, OkWithNothingChangedKeepsTheSampleWithoutAQuestion)
{
    const struct {
        const char* file;
        const char* dialog;
        const char* shot;
    } samples[] = {
        {"Double loop buck (average current).tro", kDoubleLoopInput, "flows-1-double-loop-sample"},
        {"PFC boost.tro", kPfcInput, "flows-1-pfc-sample"},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        ASSERT_TRUE(StartOn(sample.file)) << (session ? session->Log() : "");
        ASSERT_FALSE(OpenDataInput(sample.dialog).isEmpty()) << session->Log();
        Shot(sample.shot);
        session->Keys({"Return"});
        EXPECT_TRUE(session->WaitUntilNoWindowTitled(sample.dialog)) << "the dialog refused its own sample";
        EXPECT_FALSE(session->WaitForWindowTitled("^Dravoline$", 3000)) << "a question followed";
        Shot(std::string(sample.shot) + "-kept");
        EXPECT_EQ(session->MainWindowTitle(), std::string(sample.file) + " - Dravoline");
        session.reset();
    }
}

// From the initial dialog: the double-loop dialog opens with no plant chosen and the elements below
// waiting for one; the plant's picture asks for the plant to be chosen in its combo. Chosen there,
// the plant opens with its values and the inner sensors are offered at once.
TEST_F(DesignFlowsScreen, ADoubleLoopDesignBegunFromTheInitialDialogStartsWithItsPlantToChoose)
{
    const QRect initial = StartNew();
    ASSERT_FALSE(initial.isEmpty()) << session->Log();
    // "DC-DC converter, Average Current Mode Control": its picture at (195, 62) units.
    ClickAt(initial.left() + X(205), initial.top() + Y(72));
    ASSERT_TRUE(session->WaitForWindowTitled(kDoubleLoopInput)) << session->Log();
    const QRect input = Settled(kDoubleLoopInput);
    Shot("flows-4-double-loop-new");
    // The plant's picture button (79, 25 units, 230 x 111 pixels).
    ClickAt(input.left() + X(79) + 115, input.top() + Y(25) + 55);
    ASSERT_TRUE(session->WaitForWindowTitled("^Dravoline$")) << "no word that the plant is chosen first";
    EXPECT_FALSE(session->WaitForWindowTitled(" plant$", 500)) << "a plant dialog with no plant";
    Shot("flows-5-double-loop-no-plant");
    session->Keys({"Return"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Dravoline$"));
    // The plant's combo (102, 10 units, 130 wide): a plant of the list, with its values.
    session->RaiseWindowTitled(kDoubleLoopInput);
    ClickAt(input.left() + X(167), input.top() + Y(16));
    session->Keys({"Down", "Return"});
    ASSERT_TRUE(session->WaitForWindowTitled("^[A-Z].* \\(L-current loop\\) plant$")) << session->Log();
    Shot("flows-5-double-loop-plant");
    session->Keys({"Return"});
    EXPECT_TRUE(session->WaitUntilNoWindowTitled(" plant$"));
    // The inner sensor's combo (30, 125 units, 78 wide) takes a choice, which opens its dialog.
    session->RaiseWindowTitled(kDoubleLoopInput);
    ClickAt(input.left() + X(69), input.top() + Y(132));
    session->Keys({"Down", "Return"});
    EXPECT_TRUE(session->WaitForWindowTitled("[Ss]ensor$")) << session->Log();
    Shot("flows-6-double-loop-sensor");
    session->Keys({"Escape"});
}

// A start from the initial dialog whose data dialog is cancelled leaves no empty design window;
// a design window that holds nothing closes without a question.
TEST_F(DesignFlowsScreen, ACancelledStartLeavesNoEmptyWindowAndAnEmptyOneClosesWithoutAQuestion)
{
    const QRect initial = StartNew();
    ASSERT_FALSE(initial.isEmpty()) << session->Log();
    const auto designWindowOpen = [&] { return session->MainWindowTitle().find("Control") != std::string::npos; };
    // "DC-DC converter, Average Current Mode Control": its picture at (195, 62) units.
    ClickAt(initial.left() + X(205), initial.top() + Y(72));
    ASSERT_TRUE(session->WaitForWindowTitled(kDoubleLoopInput)) << session->Log();
    ASSERT_TRUE(session->ActivateWindowTitled(kDoubleLoopInput));
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled(kDoubleLoopInput));
    EXPECT_TRUE(dv::screentest::WaitFor([&] { return !designWindowOpen(); }))
        << "left open: " << session->MainWindowTitle();
    Shot("flows-4b-cancelled-start");

    // File > New, then File > Close.
    session->ActivateMainWindow();
    session->Keys({"ctrl+n"});
    ASSERT_TRUE(dv::screentest::WaitFor(designWindowOpen)) << session->MainWindowTitle();
    session->ActivateMainWindow();
    session->Keys({"alt+f", "c"});
    // A question whether to save it would hold the window open until answered.
    const bool closed = dv::screentest::WaitFor([&] { return !designWindowOpen(); });
    Shot("flows-4c-empty-window-closed");
    EXPECT_TRUE(closed) << "still open, a question asked: " << session->MainWindowTitle();
}

// The PFC sample opens its dialog on its own elements, each button with its picture; a new PFC
// design shows the empty elements' pictures, not the buttons' captions.
TEST_F(DesignFlowsScreen, ThePfcDialogShowsTheDesignsElementsWithTheirPictures)
{
    // The picture buttons in pixels from the dialog's corner: the plant, the outer sensor and the
    // two compensators (their corners in dialog units, their sizes as the dialog gives them).
    const struct {
        const char* name;
        QRect rect;
    } buttons[] = {
        {"plant", QRect(X(119), Y(28), 230, 111)},
        {"outer sensor", QRect(X(359), Y(114), 71, 78)},
        {"inner compensator", QRect(X(21), Y(202), 191, 111)},
        {"outer compensator", QRect(X(279), Y(202), 191, 111)},
    };
    ASSERT_TRUE(StartOn("PFC boost.tro")) << (session ? session->Log() : "");
    const QRect input = OpenDataInput(kPfcInput);
    ASSERT_FALSE(input.isEmpty()) << session->Log();
    QImage grab(QString::fromStdString(Shot("flows-7-pfc-sample")));
    for (const auto& b : buttons)
        EXPECT_GT(ColouredPixels(grab, b.rect.translated(input.topLeft())), 40) << b.name << " shows no picture";
    session->Keys({"Escape"});
    session.reset();

    home = dv::screentest::FreshHome(dv::screentest::OutputFolder(), "pfc-new");
    const QRect initial = StartNew();
    ASSERT_FALSE(initial.isEmpty()) << session->Log();
    // "PFC Boost converter": its picture at (15, 102) units.
    ClickAt(initial.left() + X(25), initial.top() + Y(112));
    ASSERT_TRUE(session->WaitForWindowTitled(kPfcInput)) << session->Log();
    const QRect fresh = Settled(kPfcInput);
    grab = QImage(QString::fromStdString(Shot("flows-8-pfc-new")));
    for (const auto& b : buttons)
        EXPECT_EQ(BlackPixels(grab, b.rect.translated(fresh.topLeft())), 0) << b.name << " shows its caption";
    session->Keys({"Escape"});
}

// "Modify Data" of a complete design runs beside the method panel: the panel's Map button opens
// the solution map the user had closed, while the dialog stays open.
TEST_F(DesignFlowsScreen, TheMethodPanelsMapButtonWorksBesideModifyData)
{
    ASSERT_TRUE(StartOn("Complete design buck.tro")) << (session ? session->Log() : "");
    ASSERT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
    ASSERT_TRUE(session->ActivateWindowTitled("^Solution map$"));
    session->Keys({"alt+F4"});
    ASSERT_TRUE(session->WaitUntilNoWindowTitled("^Solution map$"));
    // Design > Modify data (1)...: first the question about the capacitors, answered "Continue"
    // (its Escape).
    ASSERT_TRUE(session->KeysToMainWindowUntil({"ctrl+m"}, "^Warning$")) << session->Log();
    ASSERT_TRUE(session->ActivateWindowTitled("^Warning$"));
    session->Keys({"Escape"});
    ASSERT_TRUE(session->WaitForWindowTitled("^Modify Data$")) << session->Log();
    Shot("flows-9-modify-data");
    // The panel's Map button, beside Apply (59, 278 units, 52 wide).
    const QRect panel = session->FrameRectTitled("^Method$");
    const QRect client = session->RaiseWindowTitled("^Method$");
    ASSERT_FALSE(panel.isEmpty());
    ClickAt(client.left() + X(59 + 26), client.top() + Y(278 + 11));
    EXPECT_TRUE(session->WaitForWindowTitled("^Solution map$")) << session->Log();
    Shot("flows-10-map-beside-modify-data");
    EXPECT_FALSE(session->FrameRectTitled("^Modify Data$").isEmpty()) << "Modify Data closed";
}

// The three-phase power stage's window answers as a dialog does: Enter and OK apply what was
// typed and close the window, Escape and Cancel put back what was last applied and close it; the
// block toolbar's button opens it again on the values applied.
class ThreePhaseStageScreen : public dv::screentest::InProcessScreenTest {};

TEST_F(ThreePhaseStageScreen, ThePowerStageAnswersOkCancelEnterAndEscape)
{
    ASSERT_TRUE(Start());
    CWnd* main = app->m_pMainWnd;
    ASSERT_NE(main, nullptr);
    dv::test::ProcessEvents();
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    dv::test::ProcessEvents();
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DESIGN_THREE_PHASE_PFC, 0), 0);
    dv::test::ProcessEvents();
    auto* frame = dynamic_cast<CChildFrame*>(static_cast<CMainFrame*>(main)->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CCtlDoc*>(frame->GetCtrolDoc());
    ASSERT_TRUE(doc && doc->GetModel());
    auto* stage = dynamic_cast<CPlantNovel*>(doc->GetModel()->GetEntity(1));
    ASSERT_NE(stage, nullptr);
    auto* host = dynamic_cast<CDesignHost*>(&doc->Host());
    ASSERT_TRUE(host && host->GetConverterUI());
    CEntityDlg* dialog = host->GetConverterUI()->GetDialog(1);
    ASSERT_NE(dialog, nullptr);
    QWidget* window = nullptr;
    QLineEdit* edit = nullptr;
    // The block toolbar's "Power Stage" shows the window; its first edit, E (line-line RMS), is
    // the top one of the first column.
    const auto open = [&] {
        main->SendMessage(WM_COMMAND, MAKEWPARAM(33243, 0), 0);
        ASSERT_TRUE(RunUntil([&] { return dialog->IsWindowVisible() != FALSE; }));
        window = dv::detail::WidgetOf(dialog);
        ASSERT_NE(window, nullptr);
        edit = nullptr;
        for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
            if (!e->isVisible()) continue;
            const QPoint at = e->mapTo(window, QPoint(0, 0));
            if (!edit || at.x() < edit->mapTo(window, QPoint(0, 0)).x() - 4 ||
                (std::abs(at.x() - edit->mapTo(window, QPoint(0, 0)).x()) <= 4 && at.y() < edit->mapTo(window, QPoint(0, 0)).y()))
                edit = e;
        }
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(dv::screentest::ActivateUntilActive(window));
    };
    // Keys typed while the window manager is still moving the focus are lost: the text is typed
    // again, after a click that gives the edit the focus, until the edit shows it.
    const auto type = [&](const char* text) {
        bool typed = false;
        for (int attempt = 0; attempt < 10 && !typed; ++attempt) {
            ASSERT_TRUE(dv::screentest::ClickUntil(edit, [&] { return window->isActiveWindow() && edit->hasFocus(); }))
                << "the edit never took the focus";
            RunTool("xdotool", {"key", "ctrl+a"});
            RunTool("xdotool", {"type", text});
            typed = RunUntil([&] { return edit->text() == text; }, 5000);
        }
        ASSERT_TRUE(typed) << edit->text().toStdString();
    };
    const auto closed = [&] { return dialog->IsWindowVisible() == FALSE; };
    const auto press = [&](int id) {
        QWidget* button = dv::test::Control(*dialog, id);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(dv::screentest::ClickUntil(button, closed)) << "the window stayed open";
    };
    const auto applied = [&] { return stage->GetValues().E; };

    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(edit->text(), "400");
    ASSERT_NO_FATAL_FAILURE(type("450"));
    RunTool("xdotool", {"key", "Return"});
    EXPECT_TRUE(RunUntil(closed)) << "Enter left the window open";
    EXPECT_TRUE(RunUntil([&] { return applied() == 450; })) << "Enter applied " << applied();

    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(edit->text(), "450");
    ASSERT_NO_FATAL_FAILURE(type("500"));
    RunTool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(RunUntil(closed)) << "Escape left the window open";
    EXPECT_EQ(applied(), 450);

    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(edit->text(), "450");
    ASSERT_NO_FATAL_FAILURE(type("460"));
    press(IDOK);
    EXPECT_TRUE(RunUntil([&] { return applied() == 460; })) << "OK applied " << applied();

    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(type("470"));
    Grab("flows-11-power-stage-typed");
    press(IDCANCEL);
    EXPECT_EQ(applied(), 460);
    dv::test::ProcessEvents();
    Grab("flows-12-power-stage-cancelled");
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(edit->text(), "460");
    EXPECT_TRUE(boxes.log.empty());
}

// The design toolbars follow the kind of design open: the three-phase design's block toolbar while
// it is open, neither once it is closed; its panes' print items are greyed saying why.
TEST_F(ThreePhaseStageScreen, TheBlockToolbarGoesWithTheThreePhaseDesign)
{
    ASSERT_TRUE(Start());
    auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
    dv::test::ProcessEvents();
    EXPECT_FALSE(main->BlockToolBar().IsWindowVisible());
    EXPECT_FALSE(main->TransferToolBar().IsWindowVisible());
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    dv::test::ProcessEvents();
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DESIGN_THREE_PHASE_PFC, 0), 0);
    dv::test::ProcessEvents();
    EXPECT_TRUE(RunUntil([&] { return main->BlockToolBar().IsWindowVisible() != FALSE; }));
    EXPECT_FALSE(main->TransferToolBar().IsWindowVisible());
    auto* doc = dynamic_cast<CCtrolDoc*>(main->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CCtrolDoc::CommandState print;
    ASSERT_TRUE(doc->GetCommandState(32802, print));
    EXPECT_FALSE(print.enabled);
    EXPECT_NE(print.why.Find("three-phase"), -1) << print.why.c_str();
    Grab("flows-13-three-phase-toolbar");

    // Closed without saving it.
    boxes.Answer(IDNO);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
    EXPECT_TRUE(RunUntil([&] { return main->MDIGetActive() == nullptr; }));
    EXPECT_FALSE(main->BlockToolBar().IsWindowVisible()) << "the block toolbar stayed";
    EXPECT_FALSE(main->TransferToolBar().IsWindowVisible());
    Grab("flows-14-three-phase-closed-no-toolbar");
}

} // namespace

// The buck sample's solution map clicked by the mouse at 2 kHz and 80 degrees, a point whose design
// would leave its closed loop unstable: the map shades it, the click is refused, and the design,
// its panes and the status bar stay those of the sample (20 kHz, 60 degrees).
class MapPickScreen : public dv::screentest::InProcessScreenTest {};

TEST_F(MapPickScreen, AClickOnTheBucksMapAtAnUnstablePointIsRefusedAndTheDesignKept)
{
    // The work area the panel and the map are placed in is the X screen's, as the program has it.
    dv::QtScreenMetrics metrics;
    dv::ScreenMetrics* const headless = dv::SetScreen(&metrics);
    struct Restore {
        dv::ScreenMetrics* previous;
        ~Restore() { dv::SetScreen(previous); }
    } restore{headless};
    ASSERT_TRUE(Start(dv::screentest::Sample("Buck (voltage mode).tro")));
    CWnd* main = app->m_pMainWnd;
    ASSERT_NE(main, nullptr);
    auto* frame = dynamic_cast<CChildFrame*>(static_cast<CMainFrame*>(main)->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    ASSERT_NE(doc, nullptr);
    auto* box = dynamic_cast<CMethodBox*>(doc->GetMethodPanel());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil([&] {
        CSolutionMapDlg* map = box->Method().GetSolutionMap();
        return map && map->GetSafeHwnd() && map->IsWindowVisible() && map->GetPlot();
    }));
    CSolutionMapDlg& map = *box->Method().GetSolutionMap();
    QWidget* window = dv::detail::WidgetOf(&map);
    ASSERT_NE(window, nullptr);
    // The click waits until the window manager has framed the map and placed it whole on the
    // screen: before, its client area's place on the screen is not yet known.
    const QRect screen = window->screen()->availableGeometry();
    ASSERT_TRUE(RunUntil([&] {
        return screen.contains(window->frameGeometry()) && window->frameGeometry().top() < window->geometry().top();
    }))
        << "screen " << screen.width() << "x" << screen.height() << "; the map stands at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    Grab("map-pick-1-sample");
    const CDocDat& record = doc->m_outerRecord;
    const double fc = record.m_dat.getFc(), phM = record.m_dat.getPhM();
    const double R2 = record.m_ccc.R2;
    ASSERT_NEAR(fc, 20000, 1);
    ASSERT_NEAR(phM, 60, 0.01);

    // The map's pixel for 2 kHz, 80 degrees: the plot's own conversion from the graph's corner.
    CGrafi& plot = *map.GetPlot();
    CRect client;
    map.GetClientRect(&client);
    CPoint best(-1, -1);
    double bestMiss = 1e300;
    for (int x = 0; x < client.Width(); ++x)
        for (int y = 0; y < client.Height(); ++y) {
            const double f = std::pow(10.0, plot.getXRealUnits(x)), p = plot.getYRealUnits(y);
            const double miss = std::abs(std::log10(f / 2000)) * 100 + std::abs(p - 80);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = CPoint(x, y);
            }
        }
    ASSERT_LT(bestMiss, 2.0);
    // What the map shows there: the band of the column at 2 kHz leaves 80 degrees out.
    const std::vector<double>& xs = *map.m_set.getXptr(0, 0);
    const std::vector<double>& low = *map.m_set.getYptr(0, 0);
    const std::vector<double>& high = *map.m_set.getYptr(0, 1);
    const size_t column = std::lower_bound(xs.begin(), xs.end(), 2000.0) - xs.begin();
    ASSERT_LT(column, xs.size());
    EXPECT_FALSE(low[column] < 80 && 80 < high[column]) << low[column] << " to " << high[column];

    const QPoint at = window->mapToGlobal(QPoint(best.x, best.y));
    RunTool("xdotool", {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
    RunTool("xdotool", {"mousemove", "0", "0"});
    EXPECT_TRUE(RunUntil([&] { return map.GetStatusText().Find("cannot be generated") >= 0; }))
        << map.GetStatusText().c_str();
    dv::test::ProcessEvents();
    Grab("map-pick-2-refused");
    EXPECT_NE(map.GetStatusText().Find("The previous design is kept."), -1) << map.GetStatusText().c_str();
    EXPECT_NEAR(record.m_dat.getFc(), fc, 1e-9);
    EXPECT_NEAR(record.m_dat.getPhM(), phM, 1e-9);
    EXPECT_EQ(record.m_ccc.R2, R2);
    EXPECT_NEAR(GetStatusFc(), 20000, 20);
    EXPECT_NEAR(GetStatusPhM(), 60, 0.05);
}
