// The main frame as a user meets it: its look after a plain start, its status panes, its
// toolbars and keys, the context toolbars, its place on the screen and the commands it handles
// itself.
#include "tests/shell/app/ShellAppFixture.h"
#include "tests/TestOutput.h"

#include "shell/app/AppResources.h"
#include "loopdesign/method/MethodRules.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QImage>
#include <QMenuBar>

#include <cstdlib>
#include <limits>
#include <regex>

namespace {

using shelltest::HookCalls;
using shelltest::Log;
using Calls = std::vector<std::string>;

// The titles keep their "&" mnemonics, so callers compare against "&File". A frame whose menu bar
// is missing or is no QMenuBar gives an empty list, which fails a comparison instead of crashing.
std::vector<std::string> BarTitles(CWnd* frame)
{
    std::vector<std::string> out;
    if (auto* bar = qobject_cast<QMenuBar*>(dv::QtMenuBar(frame)))
        for (QAction* a : bar->actions()) out.push_back(a->text().toStdString());
    return out;
}

// The window text is copied into a std::string, so the result outlives the local CString and
// prints readably when a check fails.
std::string Text(CWnd* wnd)
{
    CString t;
    wnd->GetWindowText(t);
    return t.c_str();
}

// The tool tips of toolbar 128 in button order, as the main frame's resources give them.
const char* const kMainTips[] = {"New",
                                 "Launch initial dialog",
                                 "Open",
                                 "Open sample design",
                                 "Close",
                                 "Save",
                                 "Generate report",
                                 "View document comments",
                                 "DC-DC Complete Design",
                                 "Single loop DC-DC converter",
                                 "Single loop DC-DC converter (Peak Current Mode Control)",
                                 "DC-DC converter (Average Current Mode Control)",
                                 "PFC Boost converter",
                                 "Three-Phase PFC Boost Converter",
                                 "Design a generic topology using a s-domain model editor",
                                 "Design a generic topology from txt file",
                                 "Design a generic control system",
                                 "Modify data",
                                 "Modify data ",
                                 "Set digital factors",
                                 "Export transfer functions",
                                 "Import and merge with other transfer functions",
                                 "Maximize active window",
                                 "Tile Windows",
                                 "Organize all panels",
                                 "See all panels",
                                 "Center all windows",
                                 "View input data",
                                 "View output data",
                                 "Export to third-party simulators"};

using MainFrameLook = shelltest::ShellApp;

// Walks the main toolbar and the status bar item by item, so a button or pane that is added,
// dropped or moved shows up here. The tips are compared exactly and in order, down to the trailing
// blank that tells "Modify data " from "Modify data".
TEST_F(MainFrameLook, APlainStartShowsOneMaximisedFrameWithTheMainToolbarAndEmptyPanes)
{
    ASSERT_TRUE(Start());
    // The idle pass is run by hand so that panes and buttons are up to date before the checks read
    // them.
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_EQ(Text(frame), "Dravoline");
    EXPECT_EQ(BarTitles(frame), (std::vector<std::string>{"&File", "&Options", "&Help"}));
    EXPECT_EQ(GetActiveChildFrame(), nullptr);
    EXPECT_EQ(DocumentCount(), 0);

    CToolBar& bar = frame->MainToolBar();
    // Separators are items of the bar with an index of their own: 30 buttons and 10 separators
    // make 40 items to walk.
    int buttons = 0, separators = 0;
    std::vector<std::string> tips;
    for (int i = 0; i < bar.GetToolBarCtrl().GetButtonCount(); ++i) {
        const UINT id = bar.GetItemID(i);
        if (id == ID_SEPARATOR) {
            ++separators;
        } else {
            ++buttons;
            tips.push_back(dv::CommandTip(id).c_str());
        }
    }
    EXPECT_EQ(buttons, 30);
    EXPECT_EQ(separators, 10);
    EXPECT_EQ(tips, std::vector<std::string>(std::begin(kMainTips), std::end(kMainTips)));
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(frame->TransferToolBar().IsWindowVisible());
    EXPECT_FALSE(frame->BlockToolBar().IsWindowVisible());

    CStatusBar& status = frame->StatusBar();
    // Index 0 is the message pane, 1 to 4 are the loop's figures and 5 to 7 the lock-key panes.
    // Other tests address the figures by these indexes, so the order matters beyond this check.
    const UINT panes[] = {ID_SEPARATOR, 32781, 32794, 32795, 32796, 59137, 59138, 59139};
    // This stops the test on a wrong count, because the loops below index the panes directly.
    ASSERT_EQ(status.GetCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(status.GetItemID(i), panes[i]) << i;
    // A figure without a value leaves its pane wholly empty, without even the label such as
    // "fc(Hz) = ".
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(status.GetPaneText(i), "") << i;

    const std::string picture = dv::testing::TestOutputFolder("shell") + "/main-frame.png";
    // The picture is for a person to look at. The check is that it can be written, not that it
    // matches a reference.
    EXPECT_TRUE(dv::SavePng(frame, CString(picture.c_str()))) << picture;
    std::printf("main frame picture: %s\n", picture.c_str());
}

struct StatusCase {
    int pane;  // 1 fc, 2 PhM, 3 GM, 4 Att
    // The value goes to the setter as it stands. The expected text is the whole pane with its
    // label and prefix: 4700.0 reads "fc(Hz) = 4.7k", 0.0125 reads "Ripple gain(dB) = 12.5m".
    double value;
    const char* text;
};

// Engineering notation without a blank before the prefix; the no-value marker empties a pane,
// 0 is a value like any other.
const StatusCase kStatusCases[] = {
    {1, 0.0, "fc(Hz) = 0"},
    {1, 4700.0, "fc(Hz) = 4.7k"},
    {1, -51235.895, ""},
    {1, 1.2e6, "fc(Hz) = 1.2M"},
    {2, 45.5, "PhM(\xBA) = 45.5"},
    {2, -51235.895, ""},
    {3, -12.0, "GM(dB) = -12"},
    {3, -51235.895, ""},
    {4, 0.0125, "Ripple gain(dB) = 12.5m"},
    {4, -51235.895, ""},
    // A gain margin without bound says so; nothing shows a value that is not a number.
    {3, kStatusUnbounded, "GM(dB) = unbounded"},
    // That of a loop whose closed loop is unstable does not apply.
    {3, kStatusUnstableLoop, "GM(dB) = n/a (unstable)"},
    {3, std::numeric_limits<double>::quiet_NaN(), ""},
    {4, -std::numeric_limits<double>::infinity(), ""},
    {1, std::numeric_limits<double>::infinity(), ""},
};

// Each row sets one figure and then reads all four panes, so a value that lands in a wrong pane
// fails as surely as one that is formatted wrongly.
TEST_F(MainFrameLook, StatusPanesShowTheirValuesAndTheMarkerEmptiesThem)
{
    ASSERT_TRUE(Start());
    for (const StatusCase& c : kStatusCases) {
        // All four are emptied first. Otherwise the figure of the row before would still stand in
        // its pane and break the check that the other three are empty.
        SetStatusFc(kStatusNoValue);
        SetStatusPhM(kStatusNoValue);
        SetStatusGM(kStatusNoValue);
        SetStatusAtt(kStatusNoValue);
        if (c.pane == 1) SetStatusFc(c.value);
        if (c.pane == 2) SetStatusPhM(c.value);
        if (c.pane == 3) SetStatusGM(c.value);
        if (c.pane == 4) SetStatusAtt(c.value);
        frame->OnIdleUpdateCmdUI();
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(frame->StatusBar().GetPaneText(i), i == c.pane ? c.text : "") << c.pane << " " << c.value;
    }
    // The last row leaves every figure empty, so a plain value is set again to give the picture
    // something to show.
    SetStatusFc(4700.0);
    frame->OnIdleUpdateCmdUI();
    const std::string picture = dv::testing::TestOutputFolder("shell") + "/status-fc.png";
    EXPECT_TRUE(dv::SavePng(&frame->StatusBar(), CString(picture.c_str())));
}

// The figures' panes are as wide as what they show, and the message pane takes the rest: on a
// laptop's 1366 pixels a command's prompt reads whole beside a loop's four figures.
TEST_F(MainFrameLook, TheMessagePaneTakesWhatTheFiguresLeave)
{
    ASSERT_TRUE(Start());
    // The width is fixed so that the result does not depend on the screen the test runs on.
    frame->MoveWindow(0, 0, 1366, 700);
    CStatusBar& bar = frame->StatusBar();
    SetStatusFc(20e3);
    SetStatusPhM(60.0);
    SetStatusGM(12.345);
    SetStatusAtt(-23.456);
    frame->OnIdleUpdateCmdUI();
    CRect client;
    bar.GetClientRect(&client);
    CClientDC dc(&bar);
    // The text has to be measured in the bar's own font; with the context's default font the
    // extents would not match the pane widths.
    CFont* old = dc.SelectObject(bar.GetFont());
    int figures = 0;
    for (int i = 1; i <= 4; ++i) {
        CRect pane;
        bar.GetItemRect(i, &pane);
        const int text = dc.GetTextExtent(bar.GetPaneText(i)).cx;
        // The text, 4 pixels of air and the border.
        EXPECT_EQ(pane.Width(), text + 4 + CStatusBar::kPaneBorder) << bar.GetPaneText(i).c_str();
        // The sum of the real pane widths goes into the bound for the message pane below, so that
        // bound follows the font instead of assuming pixel counts.
        figures += pane.Width();
    }
    // The previous font goes back before the context is destroyed, as GDI expects of a selected
    // object.
    dc.SelectObject(old);
    // The bound for pane 0 counts 3 * 40 = 120 pixels for the lock-key panes and seven gaps, one
    // between each two neighbours of the eight panes. The final 8 pixels are slack.
    CRect message;
    bar.GetItemRect(0, &message);
    // What is left of 1366 pixels once the figures, the three lock-key panes (under 40 pixels
    // each) and the gaps have theirs.
    EXPECT_GE(message.Width(), client.Width() - figures - 3 * 40 - 7 * CStatusBar::kPaneGap - 8) << figures;
    // The figures are taken out again so that this test leaves no value standing in the panes.
    SetStatusFc(kStatusNoValue);
    SetStatusPhM(kStatusNoValue);
    SetStatusGM(kStatusNoValue);
    SetStatusAtt(kStatusNoValue);
}

// A warning about the loop on view (GetStatusNote) stands in red where the bar says it is ready; a
// command's prompt takes the pane in the bar's own colours, and once the bar is ready again the
// warning comes back until there is none.
TEST_F(MainFrameLook, TheStatusNoteShowsInRedWhereTheBarIsReady)
{
    ASSERT_TRUE(Start());
    CStatusBar& bar = frame->StatusBar();
    frame->OnIdleUpdateCmdUI(); // the bar at rest: "Ready"
    // This fixes the starting point: without it, a note that never gave way to "Ready" at the end
    // could not be told from one that did.
    ASSERT_EQ(bar.GetPaneText(0), CString("Ready"));
    const CString note = "Cross frequency should be less than half the switching frequency (125kHz): the loop "
                         "crosses 0 dB at 973.6kHz.";
    SetStatusNote(note);
    // The value matches the 973.6kHz in the note, so the fc pane shows the crossing that the
    // warning speaks of.
    SetStatusFc(973.6e3);
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(0), note);
    EXPECT_EQ(bar.GetPaneBackground(0), method::kWarningRed);
    // The crossing it is about, in the fc pane, is red with it.
    const int fc = bar.CommandToIndex(ID_INDICATOR_FC);
    // The pane is looked up by its command id, so this check holds even if the indicator changes
    // its place in the bar.
    EXPECT_EQ(bar.GetPaneBackground(fc), method::kWarningRed);
    const std::string picture = dv::testing::TestOutputFolder("shell") + "/status-note.png";
    EXPECT_TRUE(dv::SavePng(&bar, CString(picture.c_str())));

    // The idle pass after the prompt is the point of this step: the note is still set, and the
    // pass must not put it back over the prompt.
    dv::ShowMessageString(frame, ID_FILE_OPEN);
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(0), CString("Open a design file"));
    EXPECT_EQ(bar.GetPaneBackground(0), CStatusBar::kNoPaneColour);

    // The idle message marks the bar as ready again. The note was not set a second time, so it
    // must have been kept while the prompt was up.
    dv::ShowMessageString(frame, AFX_IDS_IDLEMESSAGE);
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(0), note);
    EXPECT_EQ(bar.GetPaneBackground(0), method::kWarningRed);

    // An empty string takes the note away.
    SetStatusNote(CString());
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(0), CString("Ready"));
    EXPECT_EQ(bar.GetPaneBackground(0), CStatusBar::kNoPaneColour);
    // The fc value is still 973.6e3 here, so the red in its pane goes with the note and not with
    // the number.
    EXPECT_EQ(bar.GetPaneBackground(fc), CStatusBar::kNoPaneColour);
}

// The flag picks one of two bars: true shows the block toolbar and hides the transfer toolbar,
// false does the reverse. Both are hidden after a start, so the first row also covers showing a
// bar from nothing.
TEST_F(MainFrameLook, TheContextToolbarsTakeTurnsAndTheMainToolbarStays)
{
    ASSERT_TRUE(Start());
    struct Case {
        bool show;
        bool transfer;
        bool block;
    };
    // The last two rows ask for the block toolbar twice running: the call sets a state, so a
    // repeat must leave the bar visible and not toggle it.
    const Case cases[] = {{true, false, true}, {false, true, false}, {true, false, true}, {true, false, true}};
    for (const Case& c : cases) {
        frame->ShowBlockToolBar(c.show);
        // Comparing with FALSE turns the BOOL into a bool, so that any nonzero value equals true.
        EXPECT_EQ(frame->TransferToolBar().IsWindowVisible() != FALSE, c.transfer) << c.show;
        EXPECT_EQ(frame->BlockToolBar().IsWindowVisible() != FALSE, c.block) << c.show;
        EXPECT_TRUE(frame->MainToolBar().IsWindowVisible());
    }
    // The last row left the block toolbar up, which is what this picture shows. The bars are
    // switched before the second picture.
    const std::string picture = dv::testing::TestOutputFolder("shell") + "/block-toolbar.png";
    EXPECT_TRUE(dv::SavePng(frame, CString(picture.c_str())));
    frame->ShowBlockToolBar(false);
    const std::string picture2 = dv::testing::TestOutputFolder("shell") + "/transfer-toolbar.png";
    EXPECT_TRUE(dv::SavePng(frame, CString(picture2.c_str())));
}

// Two monitors side by side, each with a task bar of its own height.
class TwoMonitors : public dv::HeadlessScreen {
public:
    // The x coordinate alone chooses the monitor, and 1920 is the first column of the right one.
    // The different heights, 1040 and 990, let a test tell from the area which monitor was asked.
    CRect WorkAreaAt(POINT p) override { return p.x < 1920 ? CRect(0, 0, 1920, 1040) : CRect(1920, 0, 3200, 990); }
};

// Each row moves the frame, reads its rectangle back and asks for the work area, so the placing
// and the choice of monitor are checked on the same position.
TEST_F(MainFrameLook, MovingTheFrameAndAskingItsWorkAreaAgreeWithTheScreen)
{
    // The screen is declared before the scope that points to it, so it outlives the scope. Both
    // come before Start so that the frame is created on these two monitors.
    TwoMonitors screen;
    dv::ScreenScope scope(&screen);
    ASSERT_TRUE(Start());
    // A plain start leaves the frame maximised; it is restored first so that its window rectangle
    // can be the one it is moved to.
    frame->ShowWindow(SW_SHOWNORMAL);
    struct Case {
        RECT to;
        RECT area;
    };
    // The centres lie at x = 500, 2400 and (1700 + 2700) / 2 = 2200. The last frame has its left
    // edge on the left monitor, yet 2200 is past 1920, so the right area is expected.
    const Case cases[] = {{{100, 50, 900, 650}, {0, 0, 1920, 1040}},
                          {{2000, 100, 2800, 700}, {1920, 0, 3200, 990}},
                          // The centre decides: this one lies mostly on the right.
                          {{1700, 0, 2700, 500}, {1920, 0, 3200, 990}}};
    for (const Case& c : cases) {
        MoveMainFrame(c.to);
        CRect placed;
        frame->GetWindowRect(&placed);
        EXPECT_EQ(placed, CRect(c.to));
        RECT area{};
        GetMainFrameWorkArea(area);
        EXPECT_EQ(CRect(area), CRect(c.area));
    }
}

// Counts the paint events of a window's widgets.
class PaintCount : public QObject {
public:
    // The filter sits on the application object, so it sees the events of every widget in the GUI
    // thread, including children created after the count began.
    explicit PaintCount(QWidget* top) : m_top(top) { QCoreApplication::instance()->installEventFilter(this); }
    // The filter is taken off before the object goes.
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The type is tested before the cast, which is valid only for a widget. The top widget is
        // compared on its own because isAncestorOf is false for a widget and itself.
        if (e->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == m_top || m_top->isAncestorOf(static_cast<QWidget*>(watched))))
            ++paints;
        // The base class returns false, so the event goes on to its widget: counting does not
        // suppress the painting.
        return QObject::eventFilter(watched, e);
    }

private:
    // Not owned; the widget must stay alive as long as the filter is installed.
    QWidget* m_top;
};

// Painting has to wait for the event loop: no paint may happen during the two moves, and the paint
// that follows must find the window at the second size.
TEST_F(MainFrameLook, MovedTwiceInOneCommandTheMainWindowIsPaintedOnceAtTheLastPlace)
{
    ASSERT_TRUE(Start());
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 1000, 700);
    // The paints caused by restoring and placing the frame are worked off here, before counting
    // starts, so that the count belongs to the two moves alone.
    dv::test::ProcessEvents();
    PaintCount count(dv::QtWidget(frame));
    // As a design flow arranges the windows after its calculation and again beside the method
    // panel it opens, before it returns.
    MoveMainFrame(CRect(0, 0, 1200, 800));
    MoveMainFrame(CRect(0, 0, 1100, 800));
    EXPECT_EQ(count.paints, 0) << "a place the window leaves at once was painted";
    dv::test::ProcessEvents();
    // The count covers the frame and its child widgets, which may each get a paint event, so the
    // check asks for more than zero and not for a fixed number.
    EXPECT_GT(count.paints, 0) << "the move was never painted";
    CRect client;
    frame->GetClientRect(&client);
    // The rendered width is compared with the client area to show that the contents follow the
    // final size, 1100 wide, and not the 1200 of the first move.
    EXPECT_EQ(dv::RenderWindow(frame).width(), client.Width());
}

using FrameCommands = shelltest::ShellApp;

// SendMessage returns only after the handler has run, so callers can check the effect on the next
// line. The zero high word and zero last argument make it look like a choice from a menu.
void Command(CWnd* wnd, UINT id) { wnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// The idle pass comes first because a button keeps the state its last update gave it. Without the
// pass, a change made to the document just before would not show.
bool ButtonEnabled(CMainFrame* frame, UINT id)
{
    frame->OnIdleUpdateCmdUI();
    return frame->MainToolBar().GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id)) != FALSE;
}

// The two buttons go through three states: no document, a new empty document, and a document that
// holds a design. Only the empty one enables them.
TEST_F(FrameCommands, GenericTopologyButtonsAskForAnEmptyDesignDocument)
{
    ASSERT_TRUE(Start());
    for (UINT id : {ID_GENERIC_TOPOLOGY_SDOMAIN, ID_GENERIC_TOPOLOGY_TXTFILE}) EXPECT_FALSE(ButtonEnabled(frame, id)) << id;
    Command(frame, ID_FILE_NEW);
    // The cast gives null both when no document is active and when it is of another type; the
    // assertion stops the test before the pointer is used.
    auto* doc = dynamic_cast<CCtrolDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    for (UINT id : {ID_GENERIC_TOPOLOGY_SDOMAIN, ID_GENERIC_TOPOLOGY_TXTFILE}) EXPECT_TRUE(ButtonEnabled(frame, id)) << id;
    // Setting the type directly stands for a finished design, without running one. ButtonEnabled
    // runs the idle pass, which picks the change up.
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    for (UINT id : {ID_GENERIC_TOPOLOGY_SDOMAIN, ID_GENERIC_TOPOLOGY_TXTFILE}) EXPECT_FALSE(ButtonEnabled(frame, id)) << id;
}

// One new document serves all the rows. The scripted dialog answers with OK or Cancel and a mode,
// and the log shows whether a design was started and with which numbers.
TEST_F(FrameCommands, GenericTopologyCommandsDesignInTheActiveDocument)
{
    ASSERT_TRUE(Start());
    Command(frame, ID_FILE_NEW);
    struct Case {
        UINT id;
        int result;
        int mode;
        Calls log;
    };
    // With OK, the source and the mode together decide the first number: 26 or 27 for the s-domain
    // editor, 2 or 38 for the text file. The second number is 1 for the editor and 0 for the file.
    // With Cancel the log ends at the dialog, whatever the mode.
    const Case cases[] = {
        {ID_GENERIC_TOPOLOGY_SDOMAIN, IDOK, 0, {"genericDialog s", "singleLoop 26 1"}},
        {ID_GENERIC_TOPOLOGY_SDOMAIN, IDOK, 1, {"genericDialog s", "singleLoop 27 1"}},
        {ID_GENERIC_TOPOLOGY_SDOMAIN, IDCANCEL, 0, {"genericDialog s"}},
        {ID_GENERIC_TOPOLOGY_TXTFILE, IDOK, 0, {"genericDialog txt", "singleLoop 2 0"}},
        {ID_GENERIC_TOPOLOGY_TXTFILE, IDOK, 1, {"genericDialog txt", "singleLoop 38 0"}},
        {ID_GENERIC_TOPOLOGY_TXTFILE, IDCANCEL, 1, {"genericDialog txt"}},
    };
    for (const Case& c : cases) {
        shelltest::Answers().genericResult = c.result;
        shelltest::Answers().genericCurrentMode = c.mode;
        // The log is cleared for each row because the comparison is with the complete list of
        // calls; entries from the row before would fail it.
        Log().clear();
        Command(frame, c.id);
        EXPECT_EQ(HookCalls(), c.log) << c.id << " " << c.result << " " << c.mode;
        EXPECT_EQ(DocumentCount(), 1); // the commands make no document of their own
    }
}

// The expected list is exact and in order, so it also shows what did not happen: the first
// ID_SETTINGS leaves no entry, and "settings" appears once, after a document exists.
TEST_F(FrameCommands, SettingsUpdatesWhatIsNewAndAboutReachTheirWindows)
{
    ASSERT_TRUE(Start());
    Log().clear();
    Command(frame, ID_SETTINGS); // no document: nothing
    Command(frame, ID_CHECK_FOR_UPDATES);
    Command(frame, ID_WHAT_IS_NEW);
    Command(frame, ID_APP_ABOUT);
    Command(frame, ID_FILE_NEW);
    Command(frame, ID_SETTINGS);
    EXPECT_EQ(HookCalls(), (Calls{"checkForUpdates", "whatIsNew 1", "about", "settings"}));
}

// How a command's update handler leaves its menu item or button.
bool CommandEnabled(CCmdTarget* target, UINT id)
{
    struct Probe : CCmdUI {
        // It starts as enabled, so a command whose update handler never calls Enable counts as
        // available.
        BOOL on = TRUE;
        void Enable(BOOL enable) override
        {
            on = enable;
            // In MFC, DoUpdate decides for itself when this flag is still clear, and enables a
            // command merely because it has a handler. Setting the flag keeps the answer the
            // update handler gave.
            m_bEnableChanged = TRUE;
        }
    } probe;
    probe.m_nID = id;
    // The TRUE asks for a command without any handler to be disabled, so a missing handler is
    // reported as greyed.
    probe.DoUpdate(target, TRUE);
    return probe.on != FALSE;
}

// Runs with the logging windows but one of them missing.
struct WithoutWindow {
    // The answers are copied in the initialiser, before the body lets drop change them. Taking the
    // copy later would save the changed state.
    explicit WithoutWindow(void (*drop)(shelltest::HookAnswers&)) : saved(shelltest::Answers())
    {
        drop(shelltest::Answers());
    }
    // The whole set of answers is put back, so drop may change any field without the destructor
    // knowing which.
    ~WithoutWindow() { shelltest::Answers() = saved; }
    shelltest::HookAnswers saved;
};

// Each command is probed with its window and again without it, so the greyed state can be put down
// to the missing window alone.
TEST_F(FrameCommands, ACommandWhoseWindowIsNotInstalledIsGreyed)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(CommandEnabled(frame, ID_SETTINGS)) << "the settings belong to a design window";
    // The settings need a document as well as their window. Without this one, their row would
    // already fail the check that expects the command to be enabled.
    Command(frame, ID_FILE_NEW);
    struct Case {
        UINT id;
        // A plain function pointer is enough here, because lambdas that capture nothing convert to
        // it.
        void (*drop)(shelltest::HookAnswers&);
    };
    using W = ShellWindows::Window;
    const Case cases[] = {
        {ID_SETTINGS, [](shelltest::HookAnswers& a) { a.settingsMissing = true; }},
        {ID_CHECK_FOR_UPDATES, [](shelltest::HookAnswers& a) { a.missing = {W::CheckForUpdates}; }},
        {ID_WHAT_IS_NEW, [](shelltest::HookAnswers& a) { a.missing = {W::WhatIsNew}; }},
        {ID_INITIAL_DIALOG, [](shelltest::HookAnswers& a) { a.missing = {W::InitialDialog}; }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CommandEnabled(frame, c.id)) << c.id << " with its window";
        // It lives for one turn of the loop, so the window is back before the next row is probed.
        WithoutWindow without(c.drop);
        EXPECT_FALSE(CommandEnabled(frame, c.id)) << c.id << " without its window";
    }
}

// A window that holds a design greys what would start another and what does not fit it: each
// greyed button gives its tip and, under it, why; a greyed Design-menu item shows why as its tip.
TEST_F(FrameCommands, GreyedButtonsAndMenuItemsSayWhy)
{
    ASSERT_TRUE(Start());
    Command(frame, ID_FILE_NEW);
    auto* doc = dynamic_cast<CCtrolDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // The type marks the empty document as one that holds a single-loop design, which is what
    // greys the commands in the table below.
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    frame->OnIdleUpdateCmdUI();
    CToolBar& bar = frame->MainToolBar();
    const std::string made = "This window holds a design already: File > New opens another";
    // The expected tip is the button's own tip, a line break and the reason. The reason differs:
    // three commands would start another design, while 33162 needs a kind of design this document
    // does not hold.
    const struct {
        UINT id;
        std::string tip;
    } cases[] = {
        {ID_GENERIC_TOPOLOGY_SDOMAIN, "Design a generic topology using a s-domain model editor\n" + made},
        {ID_DESIGN_SINGLE_LOOP, "Single loop DC-DC converter\n" + made},
        {ID_DESIGN_GENERIC_CONTROL, "Design a generic control system\n" + made},
        {33162, "Modify data \nOnly for a design made by Predefined topologies > Complete design..."},
    };
    for (const auto& c : cases) {
        const int index = bar.CommandToIndex(c.id);
        // A command that is not on the bar has no valid index, so the test stops here before a tip
        // is asked for with it.
        ASSERT_GE(index, 0) << c.id;
        EXPECT_FALSE(ButtonEnabled(frame, c.id)) << c.id;
        EXPECT_EQ(std::string(bar.GetButtonTip(index).c_str()), c.tip) << c.id;
    }
    // Every greyed button of the bar says why; an enabled one gives its tip alone.
    for (int i = 0; i < bar.GetToolBarCtrl().GetButtonCount(); ++i) {
        const UINT id = bar.GetItemID(i);
        // Separators have neither a state nor a tip to check.
        if (id == ID_SEPARATOR) continue;
        const std::string tip = bar.GetButtonTip(i).c_str();
        // The line break is the mark of a reason: an enabled button must give exactly its command
        // tip, and a greyed one must have something after a break.
        if (ButtonEnabled(frame, id)) {
            EXPECT_EQ(tip, dv::CommandTip(id).c_str()) << id;
        } else {
            EXPECT_NE(tip.find('\n'), std::string::npos) << id << " greyed without a reason: " << tip;
        }
    }
    // The pointer on a greyed button shows the same.
    CRect rect;
    // The rectangle is that of button 33162, the command of cases[3]. Three pixels in from its
    // corner keeps the pointer inside the button.
    bar.GetItemRect(bar.CommandToIndex(33162), &rect);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 3, rect.top + 3));
    EXPECT_EQ(dv::QtWidget(&bar)->toolTip().toStdString(), cases[3].tip);
    // The leave message ends the hover, so the bar is not left with a button under the pointer.
    bar.SendMessage(WM_MOUSELEAVE);

    // The Design menu: its greyed items (the topologies' popup included) show why as their tip.
    CMenu menu;
    // This menu is loaded for the test and is not the one on the frame's bar, so its items get
    // their states from the explicit updates below.
    ASSERT_TRUE(menu.LoadMenu(IDR_CONTROLTYPE));
    // Submenus are counted from 0, so 1 is the second title of the bar and 0 below it the first
    // item of that menu.
    CMenu* design = menu.GetSubMenu(1);
    ASSERT_NE(design, nullptr);
    CMenu* topologies = design->GetSubMenu(0);
    ASSERT_NE(topologies, nullptr);
    dv::UpdateMenuItems(design, frame, TRUE);
    dv::UpdateMenuItems(topologies, frame, TRUE);
    for (CMenu* popup : {design, topologies, topologies->GetSubMenu(1), topologies->GetSubMenu(2)}) {
        ASSERT_NE(popup, nullptr);
        // An update is run for each popup on its own. The first two had theirs above, before the
        // loop.
        if (popup != design && popup != topologies) dv::UpdateMenuItems(popup, frame, TRUE);
        for (UINT i = 0; i < static_cast<UINT>(popup->GetMenuItemCount()); ++i) {
            const UINT id = popup->GetMenuItemID(static_cast<int>(i));
            // A separator gives id 0 and an item that opens a popup gives -1. Neither carries a
            // command, so both are passed over.
            if (id == 0 || id == static_cast<UINT>(-1)) continue;
            CString text;
            popup->GetMenuString(i, text, MF_BYPOSITION);
            // Either flag counts as greyed, since Win32 treats an item with one of them as one
            // that cannot be chosen.
            const bool greyed = (popup->GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0;
            const std::string tip = popup->GetMenuItemTip(i, MF_BYPOSITION).c_str();
            if (greyed) {
                EXPECT_FALSE(tip.empty()) << text.c_str() << " greyed without a reason";
            }
            // A menu item already shows its name, so its tip is the reason alone; the toolbar puts
            // the command's tip and a line break before the same text.
            if (id == ID_DESIGN_SINGLE_LOOP || id == ID_DESIGN_GENERIC_CONTROL) {
                EXPECT_EQ(tip, made) << text.c_str();
            }
            if (id == 33162) {
                EXPECT_EQ(tip, "Only for a design made by Predefined topologies > Complete design...");
            }
        }
    }
}

// About differs from the commands that grey without their window: it stays enabled and falls back
// to a message box.
TEST_F(FrameCommands, AboutWithoutItsBoxTellsTheProgramsVersionAndBuild)
{
    ASSERT_TRUE(Start());
    WithoutWindow without([](shelltest::HookAnswers& a) { a.missing = {ShellWindows::Window::About}; });
    EXPECT_TRUE(CommandEnabled(frame, ID_APP_ABOUT));
    // The log is emptied just before the command, so the size of 1 counts only the box that the
    // command itself opened.
    boxes.log.clear();
    Command(frame, ID_APP_ABOUT);
    ASSERT_EQ(boxes.log.size(), 1u);
    // The product line, then the build date as the compiler writes it ("Dec  4 2026").
    const std::regex about(R"(Dravoline 2024\.1\.0 \(Linux [a-z0-9_]+\)\nBuild: [A-Z][a-z]{2} [ 123][0-9] [0-9]{4})");
    // regex_match has to cover the whole text, so extra words before or after the two lines fail
    // as well.
    EXPECT_TRUE(std::regex_match(boxes.log[0].text.str(), about)) << boxes.log[0].text.str();
}

TEST_F(FrameCommands, TheHelpKeyWithoutADesignAsksForTheHelpsStartPage)
{
    // Data installed without its help pages: the help says which folder it looked in.
    const std::string data = dv::testing::TestOutputFolder("frame-no-help");
    ASSERT_TRUE(Start());
    const char* old = std::getenv("DRAVOLINE_DATA_DIR");
    // The value is copied before setenv, which may invalidate the pointer from getenv. From then
    // on the pointer only tells whether the variable was set at all.
    const std::string previous = old ? old : "";
    setenv("DRAVOLINE_DATA_DIR", data.c_str(), 1);
    boxes.log.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key events are sent straight to the frame's widget and handled before the call returns,
    // so the variable has to point to the test folder only for this stretch.
    QCoreApplication::sendEvent(dv::QtWidget(frame), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(dv::QtWidget(frame), &release);
    // The environment is restored ahead of the checks, because a failing ASSERT leaves the
    // function at once. A variable that was not set before is removed, not set to an empty value.
    if (old) setenv("DRAVOLINE_DATA_DIR", previous.c_str(), 1);
    else unsetenv("DRAVOLINE_DATA_DIR");
    ASSERT_EQ(boxes.log.size(), 1u);
    // The start page is what is missing, in the help folder that is missing with it.
    EXPECT_EQ(boxes.log[0].text.str(), "Help file\n" + data + "/help/index.htm\ndoesn't exist.\nPlease, save index.htm in "
                                       "the help folder " + data + "/help and try again.");
}

TEST_F(FrameCommands, TileVerticalPutsTheWindowsSideBySide)
{
    ASSERT_TRUE(Start());
    Command(frame, ID_FILE_NEW);
    Command(frame, ID_FILE_NEW);
    Command(frame, ID_TILE_VERTICAL);
    // The pending events are worked off first, so that the rectangles are read after the layout
    // has settled.
    dv::test::ProcessEvents();
    std::vector<CRect> rects;
    for (CMDIChildWnd* child : frame->MDIChildren()) {
        CRect r;
        child->GetWindowRect(&r);
        rects.push_back(r);
    }
    ASSERT_EQ(rects.size(), 2u);
    // Side by side: same top and height, one to the right of the other.
    EXPECT_EQ(rects[0].top, rects[1].top);
    EXPECT_EQ(rects[0].Height(), rects[1].Height());
    EXPECT_NE(rects[0].left, rects[1].left);
    // The order in which the frame lists its children does not matter: the smaller right edge
    // belongs to the left window and the larger left edge to the right one. Windows at 0 to 500
    // and 500 to 1000 pass, as 500 is not more than 500.
    EXPECT_LE(std::min(rects[0].right, rects[1].right), std::max(rects[0].left, rects[1].left));
}

struct KeyCase {
    Qt::Key key;
    // The modifiers are part of the key: S gives 57603 with Ctrl, 33187 with Shift and 32955 with
    // both. Two keys may share a command, as Ctrl+C and Ctrl+Insert do.
    Qt::KeyboardModifiers mods;
    UINT command;
};

// Accelerator table 128, key by key.
const KeyCase kKeys[] = {
    {Qt::Key_Return, Qt::NoModifier, 33177},
    {Qt::Key_D, Qt::ControlModifier, 32926},
    {Qt::Key_U, Qt::ControlModifier, 32907},
    {Qt::Key_L, Qt::ControlModifier, 32906},
    {Qt::Key_M, Qt::ControlModifier, 33162},
    {Qt::Key_C, Qt::ControlModifier, 57634},
    {Qt::Key_Insert, Qt::ControlModifier, 57634},
    {Qt::Key_Delete, Qt::ShiftModifier, 57635},
    {Qt::Key_X, Qt::ControlModifier, 57635},
    {Qt::Key_V, Qt::ControlModifier, 57637},
    {Qt::Key_Insert, Qt::ShiftModifier, 57637},
    {Qt::Key_Backspace, Qt::AltModifier, 57643},
    {Qt::Key_Z, Qt::ControlModifier, 57643},
    {Qt::Key_A, Qt::ShiftModifier, 33182},
    {Qt::Key_G, Qt::ControlModifier, 33037},
    {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, 32956},
    {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, 32957},
    {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 32955},
    {Qt::Key_E, Qt::ControlModifier, 32847},
    {Qt::Key_N, Qt::ControlModifier, 57600},
    {Qt::Key_O, Qt::ControlModifier, 57601},
    {Qt::Key_P, Qt::ControlModifier, 57607},
    {Qt::Key_S, Qt::ControlModifier, 57603},
    {Qt::Key_F6, Qt::NoModifier, 57680},
    {Qt::Key_F6, Qt::ShiftModifier, 57681},
    {Qt::Key_S, Qt::ShiftModifier, 33187},
    {Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier, 32942},
    {Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier, 32943},
    {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, 32946},
    {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, 32944},
    {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, 32947},
    {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, 32945},
};

// Builds the text that a keyboard would send along with the key, so that the synthetic events look
// like real typing to code that reads it.
QString TypedText(const KeyCase& k)
{
    if (k.key >= Qt::Key_A && k.key <= Qt::Key_Z) {
        const int letter = k.key - Qt::Key_A;
        // Ctrl turns a letter into its control character, counted from 1: D is letter 3 and gives
        // character 4. Ctrl is tested before Shift, so Ctrl+Shift+S gives 19, the same as Ctrl+S.
        if (k.mods & Qt::ControlModifier) return QString(QChar(letter + 1));
        // Shift only chooses the base letter: S is letter 18, so Shift+S gives 'A' + 18 = 'S'.
        return QString(QChar((k.mods & Qt::ShiftModifier ? 'A' : 'a') + letter));
    }
    if (k.key == Qt::Key_Return) return "\r";
    // Function and editing keys such as F6 and Insert carry no text.
    return QString();
}

// These are command ids, not keys, so a command reached by several keys would need one entry. A
// command that becomes available on an empty design has to leave this list, or the key test fails.
const UINT kGreyedOnEmptyDesign[] = {32926, 33162, 33182, 33037, 32956, 32957, 32955, 32847, 57680, 57681};

// Every row of the key table is pressed in a window with an empty design. The view's log then
// tells whether the command arrived.
TEST_F(FrameCommands, EveryKeyOfTheFrameGivesItsCommand)
{
    ASSERT_TRUE(Start());
    Command(frame, ID_FILE_NEW);
    CWnd* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    // The file dialog of Ctrl+O is cancelled, and so is the FPGA step dialog of Shift+S (its
    // command is always available).
    dv::ModalScripts scripts;
    // The script is registered before the first key, because the dialog opens while a key is being
    // handled and has to be answered there for the loop to go on.
    scripts.Expect(323, [](CDialog& d) { dv::test::Click(d, IDCANCEL); });
    for (const KeyCase& k : kKeys) {
        // A command logged for the key before must not count for this one.
        Log().clear();
        // The active view is looked up again for every key, since Ctrl+N opens another window in
        // the middle of the table and the active view changes with it.
        QWidget* target = dv::QtWidget(frame->MDIGetActive()->GetActiveView());
        QKeyEvent press(QEvent::KeyPress, k.key, k.mods, TypedText(k));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, TypedText(k));
        QCoreApplication::sendEvent(target, &release);
        dv::test::ProcessEvents();
        // The command reaches the active window's view first, unless it is greyed on an empty
        // design (no plant, no complete design, no splitter pane to move to): then its key does nothing.
        const bool greyed = std::find(std::begin(kGreyedOnEmptyDesign), std::end(kGreyedOnEmptyDesign), k.command) !=
                            std::end(kGreyedOnEmptyDesign);
        // The check works both ways: an available command must be in the log and a greyed one must
        // not be.
        EXPECT_EQ(std::find(Log().begin(), Log().end(), "view " + std::to_string(k.command)) != Log().end(), !greyed)
            << "key " << static_cast<int>(k.key) << " mods " << static_cast<int>(k.mods) << " command " << k.command;
    }
    // Dialog 323 must have opened exactly once over the whole table, so no other key may bring it
    // up.
    EXPECT_EQ(scripts.Opened(), std::vector<UINT>{323});
    EXPECT_TRUE(scripts.Problems().empty());
    // Ctrl+N made one more document; none of the others made or closed any.
    EXPECT_EQ(DocumentCount(), 2);
}

} // namespace

namespace {

using DocumentMenu = shelltest::ShellApp;

TEST_F(DocumentMenu, ADesignWindowShowsTheMainMenuObjectOnceTheStartHasAttachedIt)
{
    ASSERT_TRUE(Start());
    Tick();
    // Without a real handle here, the comparison of the document's menu with the main menu below
    // could hold merely because both are null.
    ASSERT_NE(GetMainMenu().GetSafeHmenu(), nullptr);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    dv::test::ProcessEvents();
    auto* doc = dynamic_cast<CCtrolDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDefaultMenu(), GetMainMenu().GetSafeHmenu());
    // An active design window replaces the frame's three titles with the eight of the main menu
    // object.
    EXPECT_EQ(BarTitles(frame), (std::vector<std::string>{"&File", "&Design", "&View", "&Tools", "&Options",
                                                          "W&arehouse", "&Window", "&Help"}));
    const std::string picture = dv::testing::TestOutputFolder("shell") + "/design-window-menu.png";
    EXPECT_TRUE(dv::SavePng(frame, CString(picture.c_str())));
}

} // namespace

#include "platform/base/PrintDialogs.h"
#include "platform/ui/WindowLink.h"

namespace {

using ContextBars = shelltest::ShellApp;

std::vector<std::string> Tips(CToolBar& bar, int& separators)
{
    std::vector<std::string> tips;
    // The counter is set here and not by the caller, so a variable can be used again for another
    // bar.
    separators = 0;
    for (int i = 0; i < bar.GetToolBarCtrl().GetButtonCount(); ++i) {
        const UINT id = bar.GetItemID(i);
        if (id == ID_SEPARATOR)
            ++separators;
        else
            tips.push_back(dv::CommandTip(id).c_str());
    }
    return tips;
}

// Reads the bar's contents only, which works although the bar is hidden after a start. The 20
// captions and 2 separators make 22 items, and the captions must come in this order.
TEST_F(ContextBars, TheThreePhaseToolbarNamesItsWindows)
{
    ASSERT_TRUE(Start());
    const std::vector<std::string> captions = {
        "Single-Line Diagram", "Control Structure", "Power Stage", "EMI Filter", "Phase-Locked Loop",
        "Current Sensor", "Grid Voltage Sensor", "Output Voltage Sensor", "Modulator",
        "Inductor Current Compensator", "Output Voltage Compensator", "Attenuation Functions",
        "Phase-Locked Loop Solution Map", "Nyquist Diagram", "Transients", "Waveforms",
        "Inductor Current Compensator Solution Map", "Output Voltage Compensator Solution Map",
        "Transfer Functions", "Schematic"};
    int separators = 0;
    EXPECT_EQ(Tips(frame->BlockToolBar(), separators), captions);
    EXPECT_EQ(separators, 2);
}

TEST_F(ContextBars, TheTransferFunctionToolbarNamesItsCurves)
{
    ASSERT_TRUE(Start());
    int separators = 0;
    // Separators are left out of the list, so the positions checked below count buttons only and
    // are not item indexes of the bar.
    const std::vector<std::string> tips = Tips(frame->TransferToolBar(), separators);
    EXPECT_EQ(tips.size(), 36u);
    EXPECT_EQ(separators, 11);
    // A few by position: the first, the method boxes and the last.
    ASSERT_EQ(tips.size(), 36u);
    EXPECT_EQ(tips[0], "Plant transfer function, G(s)");
    EXPECT_EQ(tips[17], "Launch inner method box");
    EXPECT_EQ(tips[18], "Launch method box");
    EXPECT_EQ(tips[35], "Zi(s)");
    // An "&" here would be a menu mnemonic that had slipped into the tip, where it would show as a
    // character.
    for (const std::string& t : tips) EXPECT_EQ(t.find('&'), std::string::npos) << t;
}

// Every button of the transfer-function toolbar is a picture in the strip's style: a small
// picture in the top half of its tile over its name in the bottom half, on the face grey that the
// toolbar turns into the button face. A name alone leaves the top half bare.
TEST(ToolbarPictures, EveryTransferButtonIsAPictureOverItsName)
{
    // An image that cannot be found or read comes back null, so the next check reports that before
    // any pixel is asked for.
    const QImage strip(QString::fromUtf8(dv::shell::ShellPicturePath("toolbar135.png").c_str()));
    ASSERT_FALSE(strip.isNull());
    // Rows 0 to 8 of a tile hold the picture and rows 9 to 17 the name.
    constexpr int kTileWidth = 22, kTileHeight = 18, kPictureRows = 9;
    const QRgb face = qRgb(192, 192, 192);
    ASSERT_EQ(strip.height(), kTileHeight);
    std::vector<UINT> buttons;
    // Separators have no tile in the strip, so the position in this list is also the tile number.
    // A new button needs its tile at the same position.
    for (UINT id : dv::shell::TransferToolBarItems())
        if (id != ID_SEPARATOR) buttons.push_back(id);
    // The strip must hold exactly one tile per button: 36 buttons take 36 * 22 = 792 pixels. A
    // spare or missing tile would shift the pictures against their commands.
    ASSERT_EQ(strip.width(), kTileWidth * static_cast<int>(buttons.size()));
    for (size_t t = 0; t < buttons.size(); ++t) {
        // A failure inside the loop then names the button by its tip.
        SCOPED_TRACE(dv::CommandTip(buttons[t]).c_str());
        // A pixel counts as ink if it differs from the face grey at all. Column 5 of tile 2 is
        // read at x = 2 * 22 + 5 = 49. The picture half has 22 * 9 = 198 pixels, of which 8 must
        // be ink, so a few stray dots do not pass.
        int pictureInk = 0, nameInk = 0;
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kTileWidth; ++x)
                if (strip.pixel(static_cast<int>(t) * kTileWidth + x, y) != face) ++(y < kPictureRows ? pictureInk : nameInk);
        EXPECT_GE(pictureInk, 8) << "button " << buttons[t] << " has no picture above its name";
        EXPECT_GE(nameInk, 4) << "button " << buttons[t] << " has no name";
    }
}

TEST_F(ContextBars, TheSimulatorFindsTheMainWindowByItsClass)
{
    ASSERT_TRUE(Start());
    // The null title matches any window text, so the class name alone has to lead to the frame,
    // whatever its title says.
    EXPECT_EQ(FindWindow(kMainFrameClassName, nullptr), frame->m_hWnd);
}

TEST_F(ContextBars, PrinterSetupAsksThePrintDialog)
{
    // The scripted service takes the place of the real dialogs and records each request, so the
    // command can run without anyone to answer it.
    dv::ScriptedPrintDialogs printDialogs;
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&printDialogs);
    ASSERT_TRUE(Start());
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT_SETUP, 0), 0);
    // The previous service is put back before the results are checked, since the scripted one
    // lives on this function's stack.
    dv::SetPrintDialogs(previous);
    ASSERT_EQ(printDialogs.asked.size(), 1u);
    EXPECT_EQ(printDialogs.asked[0], "");
}

} // namespace
