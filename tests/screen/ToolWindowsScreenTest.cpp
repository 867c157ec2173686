// The method panel and its solution map as tool windows of the main window, run in this process on
// the test's X server with its window manager and worked with the mouse and keys through the X
// server, grabs of the whole screen at each step: the map shows the bands of the design on screen
// after a Manual design, a close and a reopen and the K tab; a tool window minimised goes alone,
// and the main window takes back the room a map moved away or minimised leaves; a pane enlarged by
// a double click comes back with a second one and with Organize all; the design window stays clear
// of the map when it or the main window is maximised and restored, and a map moved away stays
// there through a design until Organize all.
#include "tests/screen/InProcessFixture.h"
#include "tests/screen/XSession.h"

#include "blocks/ui/SolutionMapDlg.h"
#include "document/CtrolDoc.h"
#include "loopdesign/ui/method/Method.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"

#include "platform/ui/QtServices.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::RunUntil;

// The design the README's walk makes: the buck at 20 kHz and 60 degrees, fsw 250 kHz.
std::string DefaultDesign()
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    return data && *data ? std::string(data) + "/Default.tro" : std::string();
}

// A click of the left button at the middle of a widget; the pointer then leaves the windows.
void ClickOn(const QWidget* w, QPoint at = {-1, -1})
{
    if (at.x() < 0) at = w->rect().center();
    const QPoint p = w->mapToGlobal(at);
    RunTool("xdotool", {"mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", "1"});
    RunTool("xdotool", {"mousemove", "0", "0"});
}

std::string XId(const QWidget* w) { return std::to_string(w->winId()); }

// A double click of the left button at a point of the screen; the pointer then leaves the windows.
void DoubleClickAt(QPoint p)
{
    RunTool("xdotool", {"mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", "--repeat", "2", "--delay",
                        "80", "1"});
    RunTool("xdotool", {"mousemove", "0", "0"});
}

// How long a step may take to show on a machine busy with other work; no speed goal.
constexpr int kPatienceMs = 20000;

// A double click at `p` until `done` holds: on a loaded machine the two clicks can reach the
// program further apart than a double click's interval and count as two single clicks; such a
// try is made again once the program has shown for a while that it took no double click.
bool DoubleClickUntil(const std::function<QPoint()>& p, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        DoubleClickAt(p());
        if (RunUntil(done, kPatienceMs / 4)) return true;
    }
    return false;
}

// Lets the program run for a while (a second unless said): what the window manager would do in
// answer to a step (minimise another window with the one minimised) has happened by then.
void Settle(int ms = 1000)
{
    QElapsedTimer clock;
    clock.start();
    RunUntil([&] { return clock.elapsed() > ms; });
}

// The program sees the X server's screen, as the real program does.
class ToolWindowsScreen : public dv::screentest::InProcessScreenTest {
protected:
    dv::QtScreenMetrics metrics;
    dv::ScreenScope screenScope{&metrics};

    // The program started on the README's design, its method panel and map shown and framed.
    bool StartOnDefault()
    {
        if (!Start(DefaultDesign())) return false;
        main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        auto* frame = main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
        doc = frame ? frame->GetCtrolDoc() : nullptr;
        box = doc ? dynamic_cast<CMethodBox*>(doc->GetMethodPanel()) : nullptr;
        if (box && MapShown()) return true;
        Grab("tool-windows-not-started");
        if (QWidget* w = box ? MapWindow() : nullptr) {
            const QRect f = w->frameGeometry(), g = w->geometry();
            std::cout << "map frame " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height() << ", client "
                      << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << ", shown " << w->isVisible()
                      << "\n";
        }
        return false;
    }
    CMethod& Panel() { return box->Method(); }
    QWidget* PanelWindow() { return dv::detail::WidgetOf(&Panel()); }
    QWidget* MapWindow()
    {
        CSolutionMapDlg* map = Panel().GetSolutionMap();
        return map && map->GetSafeHwnd() ? dv::detail::WidgetOf(map) : nullptr;
    }
    // The map open, filled and framed by the window manager, whole on the screen.
    bool MapShown()
    {
        return RunUntil(
            [&] {
                QWidget* w = MapWindow();
                const QRect screen = w ? w->screen()->availableGeometry() : QRect();
                return w && w->isVisible() && Panel().GetSolutionMap()->GetPlot() &&
                       screen.contains(w->frameGeometry()) && w->frameGeometry().top() < w->geometry().top();
            },
            kPatienceMs);
    }
    // The columns of the map whose band of accepted margins is wider than a degree.
    int BandColumns()
    {
        const CGraphicsSetData& set = Panel().GetSolutionMap()->m_set;
        const std::vector<double>& low = *const_cast<CGraphicsSetData&>(set).getYptr(0, 0);
        const std::vector<double>& high = *const_cast<CGraphicsSetData&>(set).getYptr(0, 1);
        int columns = 0;
        for (size_t i = 0; i < low.size() && i < high.size(); ++i) columns += high[i] - low[i] > 1;
        return columns;
    }
    // Whether the design point lies inside the band of its column on the map.
    bool DesignPointInBand()
    {
        CGraphicsSetData& set = Panel().GetSolutionMap()->m_set;
        const std::vector<double>& f = *set.getXptr(0, 0);
        const std::vector<double>& low = *set.getYptr(0, 0);
        const std::vector<double>& high = *set.getYptr(0, 1);
        const double fc = doc->m_outerRecord.m_dat.getFc(), phM = doc->m_outerRecord.m_dat.getPhM();
        const size_t i = std::lower_bound(f.begin(), f.end(), fc) - f.begin();
        return i < f.size() && low[i] < phM && phM < high[i];
    }
    void ClickTab(int index)
    {
        auto* bar = dv::test::Control(Panel(), CMethod::IDC_TABS)->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        ClickOn(bar, bar->tabRect(index).center());
    }
    // The room the design windows have in the main window's client area (the area they live in
    // ends where a map over the main window begins), and all of it.
    int CoverWidth() { return main->MdiArea()->width(); }
    int AreaWidth() { return main->MdiArea()->parentWidget()->width(); }
    bool MainMinimised() { return dv::detail::WidgetOf(main)->isMinimized(); }

    CChildFrame* Frame() { return main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr; }
    QWidget* Pane(int row, int column) { return dv::detail::WidgetOf(Frame()->GetPane(row, column)); }
    QRect PaneOnScreen(int row, int column)
    {
        QWidget* pane = Pane(row, column);
        return {pane->mapToGlobal(QPoint(0, 0)), pane->size()};
    }
    // The design window's panes against its client area: the pane at (row, column) takes nearly
    // all of it, or each of the six has a third of the width and half of the height, give or take
    // the splitter bars.
    QSize FrameClient()
    {
        CRect client;
        Frame()->GetClientRect(&client);
        return {client.Width(), client.Height()};
    }
    bool Enlarged(int row, int column)
    {
        const QSize client = FrameClient();
        return Pane(row, column)->width() > client.width() * 8 / 10 &&
               Pane(row, column)->height() > client.height() * 8 / 10;
    }
    bool SixPanes()
    {
        const QSize client = FrameClient();
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                if (Pane(row, column)->width() < client.width() / 4 || Pane(row, column)->height() < client.height() * 2 / 5)
                    return false;
        return true;
    }
    // Window > Organize all, with the keys, the main window active.
    void OrganizeAllFromTheMenu()
    {
        RunTool("xdotool", {"windowactivate", "--sync", XId(dv::detail::WidgetOf(main))});
        RunTool("xdotool", {"key", "--clearmodifiers", "alt+w"});
        RunUntil([] { return QApplication::activePopupWidget() != nullptr; }, kPatienceMs);
        RunTool("xdotool", {"key", "o"});
    }
    // The design window's frame on the screen, and whether it ends left of the map's frame.
    QRect DesignOnScreen()
    {
        QMdiSubWindow* sub = Frame()->SubWindow();
        return {sub->mapToGlobal(QPoint(0, 0)), sub->size()};
    }
    bool DesignClearOfMap() { return DesignOnScreen().right() < MapWindow()->frameGeometry().left(); }
    // The map where Organize all puts it: beside the panel, from the top of the work area.
    bool MapDocked()
    {
        const QRect map = MapWindow()->frameGeometry(), panel = PanelWindow()->frameGeometry();
        return map.right() + 1 == panel.left() && map.top() == panel.top();
    }

    CMainFrame* main = nullptr;
    CCtrolDoc* doc = nullptr;
    CMethodBox* box = nullptr;
};

// The README's buck designed by hand with its integrator at 1 GHz (Manual tab, fi typed, Apply),
// the map closed with its title bar's close command and opened again from the panel's Map button:
// it shows the K method's bands, the map the K tab designs by, not a map shaded whole; the K tab
// then designs 20 kHz at 60 degrees again, a point inside the band the map shows.
TEST_F(ToolWindowsScreen, TheMapShowsTheBandsOfTheDesignAfterAManualDesignACloseAndTheKTab)
{
    ASSERT_TRUE(StartOnDefault()) << "the design, its panel or its map did not show";
    const int bands = BandColumns();
    ASSERT_GT(bands, 20) << "the K design's map";
    Grab("tool-windows-1-k");

    ClickTab(2);
    ASSERT_TRUE(RunUntil([&] { return dv::test::IsVisible(Panel(), CMethod::IDC_FI); }));
    ClickOn(dv::test::Control(Panel(), CMethod::IDC_FI));
    RunTool("xdotool", {"key", "ctrl+a"});
    RunTool("xdotool", {"type", "1G"});
    ClickOn(dv::test::Control(Panel(), CMethod::IDC_APPLY));
    const DocDatValues& v = doc->m_outerRecord.m_values;
    ASSERT_TRUE(RunUntil([&] { return v.designMethod == 2 && v.manualFreqs[4] == 1e9; }))
        << "method " << v.designMethod << ", fi " << v.manualFreqs[4];
    Grab("tool-windows-2-manual");
    const CString note = Panel().GetSolutionMap()->GetStatusText();
    EXPECT_NE(note.Find("Cross frequency should be less than half the switching frequency"), -1) << note.c_str();

    RunTool("xdotool", {"windowactivate", "--sync", XId(MapWindow())});
    RunTool("xdotool", {"key", "alt+F4"});
    ASSERT_TRUE(RunUntil([&] { return MapWindow() == nullptr; })) << "the map did not close";
    ASSERT_TRUE(RunUntil([&] { return dv::test::IsVisible(Panel(), CMethod::IDC_MAP); }));
    ClickOn(dv::test::Control(Panel(), CMethod::IDC_MAP));
    ASSERT_TRUE(MapShown()) << "the Map button opened no map";
    Grab("tool-windows-3-reopened");
    EXPECT_EQ(BandColumns(), bands) << "the map of a Manual design is the K method's";
    EXPECT_EQ(Panel().GetSolutionMap()->GetStatusText(), note) << "the reopened map says where the loop crosses";

    ClickTab(0);
    ASSERT_TRUE(RunUntil([&] { return v.designMethod == 0; }));
    dv::test::ProcessEvents();
    Grab("tool-windows-4-k-tab");
    EXPECT_NEAR(doc->m_outerRecord.m_dat.getFc(), 20000, 1);
    EXPECT_NEAR(doc->m_outerRecord.m_dat.getPhM(), 60, 0.01);
    EXPECT_EQ(BandColumns(), bands);
    EXPECT_TRUE(DesignPointInBand()) << "the K design drawn in the shaded area";
}

// The solution map minimised with the window manager goes alone: the main window and the method
// panel stay, and the design windows and the toolbars take the room the map had. Brought back by
// the panel's Map button, it stands over the main window again; moved away, it leaves the room to the design windows. The
// panel minimised goes alone too. The main window minimised takes both with it, and brings them
// back when it comes back.
TEST_F(ToolWindowsScreen, AMinimisedToolWindowGoesAloneAndTheMainWindowTakesBackTheRoom)
{
    ASSERT_TRUE(StartOnDefault()) << "the design, its panel or its map did not show";
    ASSERT_TRUE(RunUntil([&] { return CoverWidth() < AreaWidth(); })) << "the design windows end where the map begins";
    Grab("tool-windows-5-start");

    RunTool("xdotool", {"windowminimize", XId(MapWindow())});
    ASSERT_TRUE(RunUntil([&] { return MapWindow()->isMinimized(); })) << "the map did not minimise";
    Settle();
    EXPECT_FALSE(MainMinimised()) << "the main window went with the map";
    EXPECT_TRUE(PanelWindow()->isVisible() && !PanelWindow()->isMinimized()) << "the panel went with the map";
    EXPECT_TRUE(RunUntil([&] { return CoverWidth() == AreaWidth(); })) << "a hole where the map stood";
    const int clientWidth = dv::detail::WidgetOf(main)->width();
    EXPECT_EQ(main->BarRowWidth(clientWidth), clientWidth) << "the toolbars end where the map stood";
    Grab("tool-windows-6-map-minimised");

    // The panel's Map button brings the minimised map back.
    ASSERT_TRUE(RunUntil([&] { return dv::test::IsVisible(Panel(), CMethod::IDC_MAP); })) << "no Map button";
    ClickOn(dv::test::Control(Panel(), CMethod::IDC_MAP));
    ASSERT_TRUE(RunUntil([&] { return !MapWindow()->isMinimized() && MapWindow()->isVisible(); }));
    EXPECT_TRUE(RunUntil([&] { return !dv::test::IsVisible(Panel(), CMethod::IDC_MAP); }));
    EXPECT_TRUE(RunUntil([&] { return CoverWidth() < AreaWidth(); })) << "the map back over the main window";
    // A window back from minimised is held at its place while the window manager settles it.
    Settle(2500);
    RunTool("xdotool", {"windowmove", XId(MapWindow()), "100", "150"});
    ASSERT_TRUE(RunUntil([&] { return MapWindow()->frameGeometry().left() < 300; })) << "the map did not move";
    EXPECT_TRUE(RunUntil([&] { return CoverWidth() == AreaWidth(); })) << "a hole where the map stood";
    Grab("tool-windows-7-map-moved");

    RunTool("xdotool", {"windowminimize", XId(PanelWindow())});
    ASSERT_TRUE(RunUntil([&] { return PanelWindow()->isMinimized(); })) << "the panel did not minimise";
    Settle();
    EXPECT_FALSE(MainMinimised() || !MapWindow()->isVisible()) << "the main window or the map went with the panel";
    RunTool("xdotool", {"windowactivate", "--sync", XId(PanelWindow())});
    ASSERT_TRUE(RunUntil([&] { return !PanelWindow()->isMinimized() && PanelWindow()->isVisible(); }));
    Grab("tool-windows-8-panel-back");

    RunTool("xdotool", {"windowminimize", XId(dv::detail::WidgetOf(main))});
    ASSERT_TRUE(RunUntil([&] { return MainMinimised(); }));
    EXPECT_TRUE(RunUntil([&] { return !PanelWindow()->isVisible() && !MapWindow()->isVisible(); }))
        << "the tool windows stayed on the screen without their main window";
    RunTool("xdotool", {"windowactivate", "--sync", XId(dv::detail::WidgetOf(main))});
    ASSERT_TRUE(RunUntil([&] { return !MainMinimised(); }));
    EXPECT_TRUE(RunUntil([&] { return PanelWindow()->isVisible() && MapWindow()->isVisible(); }))
        << "the tool windows did not come back with the main window";
    Grab("tool-windows-9-main-back");
}

// A double click on the transient pane enlarges it, the other panes slivers; a second double
// click on it brings the six panes back; the Nyquist pane enlarged the same way comes back with
// Window > Organize all.
TEST_F(ToolWindowsScreen, AnEnlargedPaneComesBackWithASecondDoubleClickAndWithOrganizeAll)
{
    ASSERT_TRUE(StartOnDefault()) << "the design, its panel or its map did not show";
    ASSERT_TRUE(RunUntil([&] { return SixPanes(); }, kPatienceMs)) << "the design window without its six panes";

    ASSERT_TRUE(DoubleClickUntil([&] { return PaneOnScreen(1, 1).center(); }, [&] { return Enlarged(1, 1); }))
        << "a double click did not enlarge the pane";
    Grab("panes-1-transients-enlarged");
    EXPECT_TRUE(DoubleClickUntil([&] { return PaneOnScreen(1, 1).center(); }, [&] { return SixPanes(); }))
        << "a second double click left the pane enlarged";
    Grab("panes-2-second-double-click");

    ASSERT_TRUE(DoubleClickUntil([&] { return PaneOnScreen(0, 1).center(); }, [&] { return Enlarged(0, 1); }))
        << "a double click did not enlarge the pane";
    OrganizeAllFromTheMenu();
    EXPECT_TRUE(RunUntil([&] { return SixPanes(); }, kPatienceMs)) << "Organize all left the pane enlarged";
    Grab("panes-3-organize-all");
}

// The design window ends left of the solution map when it is maximised with its title bar (its
// buttons in sight) and when the main window is maximised and restored; Organize all makes a
// maximised design window a normal one again. A map moved away stays there while the K-plus tab
// designs again, and goes back beside the panel with Organize all.
TEST_F(ToolWindowsScreen, TheDesignWindowKeepsClearOfTheMapAndAMovedMapStaysUntilOrganizeAll)
{
    ASSERT_TRUE(StartOnDefault()) << "the design, its panel or its map did not show";
    ASSERT_TRUE(RunUntil([&] { return DesignClearOfMap(); }, kPatienceMs)) << "the design window under the map";
    QMdiSubWindow* sub = Frame()->SubWindow();

    // A double click on the design window's title bar maximises it.
    const int titleHeight = sub->widget()->geometry().top();
    DoubleClickAt(sub->mapToGlobal(QPoint(sub->width() / 3, titleHeight / 2)));
    ASSERT_TRUE(RunUntil([&] { return sub->isMaximized(); }, kPatienceMs)) << "the design window did not maximise";
    EXPECT_TRUE(RunUntil([&] { return DesignClearOfMap(); }, kPatienceMs))
        << "the maximised design window reaches under the map to " << DesignOnScreen().right();
    Grab("design-clear-1-maximised");
    OrganizeAllFromTheMenu();
    EXPECT_TRUE(RunUntil([&] { return !sub->isMaximized() && DesignClearOfMap(); }, kPatienceMs))
        << "Organize all left the design window maximised";
    Grab("design-clear-2-organize-all");

    // The main window maximised with a double click on its title bar, and restored the same way.
    QWidget* mainWidget = dv::detail::WidgetOf(main);
    const auto mainTitle = [&] {
        const QRect frame = mainWidget->frameGeometry();
        return QPoint((frame.left() + MapWindow()->frameGeometry().left()) / 2,
                      (frame.top() + mainWidget->geometry().top()) / 2);
    };
    DoubleClickAt(mainTitle());
    ASSERT_TRUE(RunUntil([&] { return mainWidget->isMaximized(); }, kPatienceMs)) << "the main window did not maximise";
    EXPECT_TRUE(RunUntil([&] { return DesignClearOfMap(); }, kPatienceMs))
        << "with the main window maximised the design window reaches under the map to " << DesignOnScreen().right();
    Grab("design-clear-3-main-maximised");
    DoubleClickAt(mainTitle());
    ASSERT_TRUE(RunUntil([&] { return !mainWidget->isMaximized(); }, kPatienceMs)) << "the main window stayed maximised";
    EXPECT_TRUE(RunUntil([&] { return DesignClearOfMap(); }, kPatienceMs))
        << "with the main window restored the design window reaches under the map to " << DesignOnScreen().right();
    Grab("design-clear-4-main-restored");

    // The map moved away; the K-plus tab designs the loop again (and arranges the windows).
    RunTool("xdotool", {"windowmove", XId(MapWindow()), "100", "150"});
    ASSERT_TRUE(RunUntil([&] { return MapWindow()->frameGeometry().left() < 300; }, kPatienceMs)) << "the map did not move";
    const QRect moved = MapWindow()->frameGeometry();
    ClickTab(1);
    const DocDatValues& v = doc->m_outerRecord.m_values;
    ASSERT_TRUE(RunUntil([&] { return v.designMethod == 1; }, kPatienceMs)) << "the K-plus tab did not design";
    dv::test::ProcessEvents();
    EXPECT_EQ(MapWindow()->frameGeometry().topLeft(), moved.topLeft()) << "the map jumped back beside the panel";
    Grab("design-clear-5-map-moved-kplus");

    OrganizeAllFromTheMenu();
    EXPECT_TRUE(RunUntil([&] { return MapDocked() && DesignClearOfMap(); }, kPatienceMs))
        << "Organize all did not put the map back beside the panel";
    Grab("design-clear-6-organize-all");
}

} // namespace
