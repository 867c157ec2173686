// The method panel and its solution map as tool windows of the main window, run in this process on
// the test's X server with its window manager and worked with the mouse and keys through the X
// server, grabs of the whole screen at each step: the map shows the bands of the design on screen
// after a Manual design, a close and a reopen and the K tab; a tool window minimised goes alone,
// and the main window takes back the room a map moved away or minimised leaves.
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

#include <QElapsedTimer>
#include <QMdiArea>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
        return box && MapShown();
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
        return RunUntil([&] {
            QWidget* w = MapWindow();
            const QRect screen = w ? w->screen()->availableGeometry() : QRect();
            return w && w->isVisible() && Panel().GetSolutionMap()->GetPlot() &&
                   screen.contains(w->frameGeometry()) && w->frameGeometry().top() < w->geometry().top();
        });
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
    // The room the design windows have in the main window's client area, and all of it.
    int CoverWidth() { return main->GetCoverRect().Width(); }
    int AreaWidth() { return main->MdiArea()->viewport()->width(); }
    bool MainMinimised() { return dv::detail::WidgetOf(main)->isMinimized(); }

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

} // namespace
