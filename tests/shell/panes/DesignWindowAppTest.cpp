// The design window in the program itself: the application object with its own template and
// main window, started on a design file of a computed single-loop design (voltage-mode buck,
// divider, Type 3), and on files it cannot open.
#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "document/MethodPanel.h"
#include "libs/orvand/Grafi.h"
#include "shell/app/CtrolApp.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/BCView.h"
#include "shell/panes/BLView.h"
#include "shell/panes/ChildFrame.h"
#include "shell/panes/CtrolView.h"
#include "shell/panes/TCView.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/shell/panes/FrameTestSupport.h"
#include "tests/shell/panes/ProgramFixture.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Paths.h"
#include "platform/base/FrameworkIds.h"
#include "platform/base/PrintDialogs.h"
#include "platform/base/Services.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowPlacement.h"
#include "shell/app/AppResources.h"
#include "libs/nimbrel/Nimbrel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string OutputFolder()
{
    const std::string dir = dv::testing::TestOutputFolder() + "/design-window";
    fs::create_directories(dir);
    return dir;
}

// The computed buck design as a design file in the output folder.
std::string WriteBuckDesign(const std::string& name)
{
    return dv::testing::WriteBuckDesignFile(OutputFolder() + "/" + name);
}

// Counts the events that show the main window, and how many design windows were open then.
class ShowWatcher : public QObject {
public:
    int shows = 0;
    size_t designWindowsAtFirstShow = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            CMainFrame* main = GetMainFrame();
            if (main && watched == dv::QtWidget(main)) {
                if (shows++ == 0) designWindowsAtFirstShow = main->MDIChildren().size();
            }
        }
        return false;
    }
};

// Whether the main window was ever maximised while it was watched.
class MaximiseWatcher : public QObject {
public:
    bool maximised = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        CMainFrame* main = GetMainFrame();
        if (e->type() == QEvent::WindowStateChange && main && watched == dv::QtWidget(main))
            maximised = maximised || main->IsZoomed();
        return false;
    }
};

// The share of a picture's pixels that are not the most common colour of its border.
int DrawnPixels(const QImage& image)
{
    if (image.isNull()) return 0;
    const QRgb background = image.pixel(image.width() / 2, 1);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) ++drawn;
    return drawn;
}

// What a print preview showed: its page count and the drawn pixels of its first page.
struct PreviewSeen {
    bool ran = false; // the preview came up and closed as scripted
    int pages = 0;
    int drawn = 0;
};

// Sends a preview command to the main window and closes the preview it opens.
PreviewSeen Preview(UINT command)
{
    PreviewSeen seen;
    dv::ModalScripts scripts;
    scripts.Expect(AFX_IDD_PREVIEW_TOOLBAR, [&](CDialog& d) {
        auto& preview = dynamic_cast<CPrintPreviewDlg&>(d);
        seen.pages = preview.GetPageCount();
        seen.drawn = DrawnPixels(preview.RenderPage(0, 600));
        dv::test::Click(d, AFX_ID_PREVIEW_CLOSE);
    });
    GetMainFrame()->SendMessage(WM_COMMAND, command, 0);
    seen.ran = scripts.Problems().empty();
    return seen;
}

class DesignWindowApp : public dv::frametest::ProgramTest {
protected:
    // Starts on a new file of the computed buck design with the main window at 1600 x 900; the
    // design window, or null when the start failed.
    CChildFrame* StartOnBuckDesign(const std::string& name)
    {
        if (!Start({WriteBuckDesign(name)})) return nullptr;
        CMainFrame* main = GetMainFrame();
        if (!main) return nullptr;
        main->MoveWindow(0, 0, 1600, 900);
        return dynamic_cast<CChildFrame*>(main->MDIGetActive());
    }
};

TEST_F(DesignWindowApp, StartedWithADesignFileItOpensInADesignWindowBeforeTheFrameShows)
{
    const std::string path = WriteBuckDesign("buck-single-loop.tro");
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    const BOOL started = Start({path});
    qApp->removeEventFilter(&watcher);
    ASSERT_TRUE(started);
    EXPECT_TRUE(boxes.log.empty()) << (boxes.log.empty() ? "" : boxes.log.front().text.c_str());
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    EXPECT_GE(watcher.shows, 1);
    EXPECT_EQ(watcher.designWindowsAtFirstShow, 1u);
    BOOL maximized = FALSE;
    auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive(&maximized));
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_EQ(doc->GetPathName(), CString(path.c_str()));
    // The recent files list it first.
    ASSERT_TRUE(app->m_pRecentFileList);
    ASSERT_GT(app->m_pRecentFileList->GetSize(), 0);
    EXPECT_EQ((*app->m_pRecentFileList)[0], CString(path.c_str()));
    EXPECT_EQ(GetCmdLineFileName(), CString(path.c_str()));

    // The maximise and organise commands the document posted arrive: the window covers the MDI
    // client, the six panes are laid out, take the mouse and are drawn.
    ASSERT_FALSE(frame->Splitter().IsWindowEnabled());
    dv::test::ProcessEvents();
    EXPECT_TRUE(frame->Splitter().IsWindowEnabled());
    CRect client;
    frame->GetClientRect(&client);
    int current = 0, minimum = 0;
    frame->Splitter().GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, client.Width() * 34 / 100);
    frame->Splitter().GetColumnInfo(1, current, minimum);
    EXPECT_EQ(current, client.Width() * 33 / 100);
    for (const PaneCell& cell : CChildFrame::Cells()) {
        CWnd* pane = frame->GetPane(cell.row, cell.column);
        ASSERT_NE(pane, nullptr);
        pane->Invalidate(TRUE);
        pane->UpdateWindow();
        const QImage picture = dv::RenderWindow(pane);
        EXPECT_GT(picture.width(), 100) << cell.name;
        EXPECT_GT(DrawnPixels(picture), picture.width() * 4) << cell.name;
    }
    const std::string png = OutputFolder() + "/design-window.png";
    EXPECT_TRUE(dv::SavePng(frame, CString(png.c_str())));
    std::cout << "design window picture: " << png << "\n";
}

TEST_F(DesignWindowApp, CtrlPAsksThePrintDialogAndThePreviewShowsThePageWithoutPrinting)
{
    const std::string path = WriteBuckDesign("buck-print.tro");
    ASSERT_TRUE(Start({path}));
    dv::test::ProcessEvents();
    auto* frame = dynamic_cast<CChildFrame*>(GetMainFrame()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    CWnd* bode = frame->GetPane(0, 0);
    ASSERT_EQ(frame->GetActiveView(), bode) << "a new design window starts in its Bode magnitude pane";
    dv::ScriptedPrintDialogs dialogs; // every question answered with Cancel
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);

    // Ctrl+P typed into the Bode magnitude pane asks where to print this design.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier, QString(QChar(16)));
    QApplication::sendEvent(dv::QtClientWidget(bode), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_P, Qt::ControlModifier, QString(QChar(16)));
    QApplication::sendEvent(dv::QtClientWidget(bode), &release);
    dv::test::ProcessEvents();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0], frame->GetCtrolDoc()->GetTitle());

    // File > Print preview > Transfer function magnitudes: the preview shows the page a print
    // gives, and asks nothing and prints nothing.
    const PreviewSeen seen = Preview(CChildFrame::kCmdPreviewMagnitude);
    EXPECT_TRUE(seen.ran);
    EXPECT_EQ(seen.pages, 1);
    EXPECT_GT(seen.drawn, 2000) << "the graph is on the page";
    EXPECT_EQ(dialogs.asked.size(), 1u) << "the preview asks for no printer";
    dv::SetPrintDialogs(previous);
}

// The page objects of a PDF file (not the page tree).
int PdfPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (at + 11 >= bytes.size() || bytes[at + 11] != 's') ++pages;
    return pages;
}

// The pane of a kind among the design window's panes; null when none is.
template <class Pane>
CViewPane* FindPane(CChildFrame& frame)
{
    CSplitterWnd& splitter = frame.Splitter();
    for (int r = 0; r < splitter.GetRowCount(); ++r)
        for (int c = 0; c < splitter.GetColumnCount(); ++c)
            if (auto* pane = dynamic_cast<Pane*>(frame.GetPane(r, c))) return pane;
    return nullptr;
}

TEST_F(DesignWindowApp, EachPanePrintsPreviewsAndCopiesItsOwnGraph)
{
    CChildFrame* frame = StartOnBuckDesign("buck-pane-print.tro");
    ASSERT_NE(frame, nullptr);
    dv::test::ProcessEvents();
    dv::ScriptedPrintDialogs dialogs;
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);
    dv::MemoryClipboard clipboard;
    dv::ClipboardScope scope(&clipboard);
    struct Case {
        const char* name;
        UINT print;
        UINT preview;
        UINT copy;
        CViewPane* pane;
    };
    // The document's pane commands, whichever pane is active.
    const Case cases[] = {{"magnitude", 32802, 32801, 32898, FindPane<CCtrolView>(*frame)},
                          {"phase", 32893, 32888, 32899, FindPane<CBLView>(*frame)},
                          {"nyquist", 32894, 32889, 32900, FindPane<CTCView>(*frame)},
                          {"transients", 32895, 32890, 32901, FindPane<CBCView>(*frame)}};
    std::vector<qint64> sizes;
    std::vector<std::vector<BYTE>> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.pane, nullptr);
        const std::string pdf = OutputFolder() + "/pane-" + c.name + ".pdf";
        fs::remove(pdf);
        dialogs.answers.push_back(CString(pdf.c_str()));
        GetMainFrame()->SendMessage(WM_COMMAND, c.print, 0);
        dv::test::ProcessEvents();
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_EQ(PdfPages(pdf), 1);
        sizes.push_back(static_cast<qint64>(fs::file_size(pdf)));

        const PreviewSeen seen = Preview(c.preview);
        EXPECT_TRUE(seen.ran);
        EXPECT_EQ(seen.pages, 1);
        EXPECT_GT(seen.drawn, 2000) << "the pane's graph is on the page";

        clipboard.Empty();
        GetMainFrame()->SendMessage(WM_COMMAND, c.copy, 0);
        std::vector<BYTE> dib;
        ASSERT_TRUE(clipboard.GetDib(dib));
        EXPECT_EQ(dib, c.pane->CaptureDIB());
        pictures.push_back(dib);
    }
    // One question per print, none for a preview.
    EXPECT_EQ(dialogs.asked.size(), std::size(cases));
    // Four different graphs: no two pages or pictures alike.
    for (size_t i = 0; i < sizes.size(); ++i) {
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            EXPECT_NE(sizes[i], sizes[j]) << cases[i].name << " " << cases[j].name;
            EXPECT_NE(pictures[i], pictures[j]) << cases[i].name << " " << cases[j].name;
        }
    }
    // Each print says where its file went, and nothing else is said.
    EXPECT_EQ(boxes.log.size(), std::size(cases));
    for (const auto& box : boxes.log) EXPECT_EQ(box.text.Find("Printed to "), 0) << box.text.c_str();
    dv::SetPrintDialogs(previous);
}

TEST_F(DesignWindowApp, ExportDropDownsOpenBelowTheirToolbarButtons)
{
    CChildFrame* frame = StartOnBuckDesign("buck-drop-downs.tro");
    ASSERT_NE(frame, nullptr);
    dv::test::ProcessEvents();
    CtrolDocHost& host = frame->GetCtrolDoc()->Host();
    CToolBar& bar = GetMainFrame()->MainToolBar();
    const auto buttonCorner = [&bar](UINT button) {
        RECT item{};
        bar.GetItemRect(bar.CommandToIndex(button), &item);
        bar.ClientToScreen(&item);
        return CPoint(item.left, item.bottom);
    };
    dv::MenuScripts menus;
    menus.Dismiss();
    menus.Dismiss();
    EXPECT_EQ(host.TrackExportMenu(false), 0u);
    EXPECT_EQ(host.TrackSimulatorExportMenu(), 0u);
    ASSERT_EQ(menus.ShownMenus().size(), 2u);
    EXPECT_EQ(CPoint(menus.ShownMenus()[0].at), buttonCorner(32940));
    EXPECT_EQ(CPoint(menus.ShownMenus()[1].at), buttonCorner(33332));
    EXPECT_NE(buttonCorner(32940), buttonCorner(33332));
    // The simulator drop-down carries its pictures.
    const auto& simulators = menus.ShownMenus()[1].items;
    ASSERT_EQ(simulators.size(), 3u);
    EXPECT_EQ(simulators[0].markWidth, 16);
    EXPECT_EQ(simulators[2].markWidth, 16);
}

TEST_F(DesignWindowApp, DoubleClickingTheNyquistPaneGivesWhatItsAcceleratorGives)
{
    CChildFrame* frame = StartOnBuckDesign("buck-accelerator.tro");
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, CChildFrame::kCmdMaximizeActiveWindow, 0);
    dv::test::ProcessEvents();
    auto sizes = [&] {
        std::vector<int> out;
        for (int c = 0; c < 3; ++c) {
            int current = 0, minimum = 0;
            frame->Splitter().GetColumnInfo(c, current, minimum);
            out.push_back(current);
        }
        for (int r = 0; r < 2; ++r) {
            int current = 0, minimum = 0;
            frame->Splitter().GetRowInfo(r, current, minimum);
            out.push_back(current);
        }
        return out;
    };
    const std::vector<int> organized = sizes();

    // Ctrl+Shift+I typed into the Bode magnitude pane.
    CWnd* bode = frame->GetPane(0, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(dv::QtClientWidget(bode), &press);
    dv::test::ProcessEvents();
    const std::vector<int> byKey = sizes();
    EXPECT_NE(byKey, organized);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(byKey[1], client.Width() * 90 / 100);
    EXPECT_EQ(byKey[3], client.Height() * 95 / 100);

    frame->SendMessage(WM_COMMAND, CChildFrame::kCmdOrganizePanels, 0);
    ASSERT_NE(sizes(), byKey);
    CWnd* nyquist = frame->GetPane(0, 1);
    nyquist->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 30));
    dv::test::ProcessEvents();
    EXPECT_EQ(sizes(), byKey);
}

TEST_F(DesignWindowApp, TheToolbarFollowsTheDesignTypeOfTheActiveWindow)
{
    ASSERT_TRUE(Start({}));
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    app->OnFileNew();
    dv::test::ProcessEvents();
    auto* classic = dynamic_cast<CChildFrame*>(main->MDIGetActive());
    ASSERT_NE(classic, nullptr);
    classic->GetCtrolDoc()->m_designType = CCtrolDoc::kDesignSingleLoop;
    app->OnFileNew();
    dv::test::ProcessEvents();
    auto* threePhase = dynamic_cast<CChildFrame*>(main->MDIGetActive());
    ASSERT_NE(threePhase, nullptr);
    ASSERT_NE(threePhase, classic);
    threePhase->GetCtrolDoc()->m_designType = CCtrolDoc::kDesignThreePhasePfc;

    struct Step {
        CChildFrame* activate;
        bool block;
    };
    for (Step s : {Step{classic, false}, Step{threePhase, true}, Step{classic, false}}) {
        main->MDIActivate(s.activate);
        dv::test::ProcessEvents();
        ASSERT_EQ(main->MDIGetActive(), s.activate);
        EXPECT_EQ(main->BlockToolBar().IsWindowVisible() != FALSE, s.block);
        EXPECT_EQ(main->TransferToolBar().IsWindowVisible() != FALSE, !s.block);
    }
}

TEST_F(DesignWindowApp, AFileThatCannotBeOpenedEndsTheStartWithAMessageAndIsNeverWritten)
{
    const std::string good = dv::uitest::ReadFileBytes(WriteBuckDesign("buck-source.tro"));
    ASSERT_GT(good.size(), 64u);
    // The identifier's last two characters give the format version; letters there are no version.
    std::string wrongId = good;
    const size_t at = wrongId.find(CCtrolDoc::kIdentifier);
    ASSERT_NE(at, std::string::npos);
    wrongId.replace(at + std::strlen(CCtrolDoc::kIdentifier) - 2, 2, "xx");
    struct Case {
        const char* name;
        std::string bytes; // empty: no file at all
    };
    const Case cases[] = {
        {"missing.tro", ""},
        {"wrong-identifier.tro", wrongId},
        {"truncated.tro", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = OutputFolder() + "/" + c.name;
        fs::remove(path);
        if (!c.bytes.empty()) {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        boxes.log.clear();
        EXPECT_FALSE(Start({path}));
        EXPECT_NE(app->m_nExitCode, 0);
        EXPECT_FALSE(boxes.log.empty());
        EXPECT_EQ(fs::exists(path), !c.bytes.empty());
        if (!c.bytes.empty()) {
            EXPECT_EQ(dv::uitest::ReadFileBytes(path), c.bytes);
        }
        EXPECT_EQ(app->GetOpenDocumentCount(), 0);
        TearDown();
    }
}

} // namespace

namespace {

TEST_F(DesignWindowApp, ActivatingADesignWindowEmptiesTheStatusValuesUntilItsTimerFills)
{
    ASSERT_TRUE(Start({}));
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    app->OnFileNew();
    app->OnFileNew();
    dv::test::ProcessEvents();
    std::vector<CMDIChildWnd*> windows = main->MDIChildren();
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_EQ(main->MDIGetActive(), windows[1]);
    SetStatusFc(1.0);
    SetStatusPhM(2.0);
    SetStatusGM(3.0);
    SetStatusAtt(4.0);
    main->MDIActivate(windows[0]);
    dv::test::ProcessEvents();
    EXPECT_EQ(GetStatusFc(), kStatusNoValue);
    EXPECT_EQ(GetStatusAtt(), kStatusNoValue);
}

TEST_F(DesignWindowApp, ShiftOverTheMagnitudePaneRepaintsThePhaseAndNyquistPanes)
{
    CChildFrame* frame = StartOnBuckDesign("buck-shift-readout.tro");
    ASSERT_NE(frame, nullptr);
    dv::test::ProcessEvents();
    CCtrolDoc* doc = frame->GetCtrolDoc();
    ASSERT_NE(doc, nullptr);
    CWnd* magnitude = frame->GetPane(0, 0);
    CWnd* phase = frame->GetPane(1, 0);
    CWnd* nyquist = frame->GetPane(0, 1);
    ASSERT_TRUE(magnitude && phase && nyquist);
    const QImage phaseBefore = dv::RenderWindow(phase);
    const QImage nyquistBefore = dv::RenderWindow(nyquist);

    // Shift at the crossover frequency, halfway up the magnitude graph: the crosses go on and the
    // Nyquist cursor marks the loop gain, on the unit circle there. Only the document's repaint
    // shows them: nothing else invalidates those two panes.
    CGrafi* M = doc->GetGrafi(0);
    ASSERT_NE(M, nullptr);
    const double fc = doc->m_outerRecord.m_dat.getFc();
    ASSERT_GT(fc, 0);
    double xMin, xMax, yMin, yMax;
    M->getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
    const CPoint point(M->getXLunits(std::log10(fc)), M->getYLunits((yMin + yMax) / 2));
    magnitude->SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(point.x, point.y));
    ASSERT_EQ(doc->GetNyquistViewMode(), 1);
    EXPECT_NE(dv::RenderWindow(phase), phaseBefore);
    EXPECT_NE(dv::RenderWindow(nyquist), nyquistBefore);
}

} // namespace

namespace {

// The event loop as it runs while a person does nothing: it waits, and no input event comes;
// until `shown` holds, for at most five seconds (a loaded machine is slow to run timers).
void RunWithoutInputUntil(const std::function<bool()>& shown)
{
    QElapsedTimer clock;
    clock.start();
    while (!shown() && clock.elapsed() < 5000) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The crossover frequency the status bar's fc pane shows; 0 when it shows none.
double StatusFc(CMainFrame* main)
{
    const CString text = main->StatusBar().GetPaneText(main->StatusBar().CommandToIndex(ID_INDICATOR_FC));
    const CString label = "fc(Hz) = ";
    double value = 0;
    if (text.Left(label.GetLength()) != label || !ElectToNumb(text.Mid(label.GetLength()), value)) return 0;
    return value;
}

bool ToolbarEnabled(CMainFrame* main, UINT id) { return main->MainToolBar().GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id)) != FALSE; }

TEST_F(DesignWindowApp, StatusPanesAndToolbarFollowOpeningSwitchingAndClosingWithoutInput)
{
    // Two designs told apart by the crossover frequency the status bar shows.
    const std::string first = dv::testing::WriteBuckDesignFile(OutputFolder() + "/idle-20k.tro", 20000);
    const std::string second = dv::testing::WriteBuckDesignFile(OutputFolder() + "/idle-10k.tro", 10000);
    ASSERT_TRUE(Start({first}));
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    // The window manager gives a new main window the focus; the offscreen platform has none.
    dv::QtWidget(main)->activateWindow();
    // Each step is made by code, not by input; the loop then runs as it does for a person who
    // waits: the window's timers, posted messages and activation changes bring idle time back.
    RunWithoutInputUntil([&] { return StatusFc(main) == 20000; });
    EXPECT_EQ(main->StatusBar().GetPaneText(0), CString("Ready"));
    EXPECT_DOUBLE_EQ(StatusFc(main), 20000);
    EXPECT_TRUE(ToolbarEnabled(main, ID_FILE_SAVE));
    EXPECT_TRUE(ToolbarEnabled(main, ID_FILE_CLOSE));
    CMDIChildWnd* firstWindow = main->MDIGetActive();
    ASSERT_NE(firstWindow, nullptr);

    ASSERT_NE(app->OpenDocumentFile(second.c_str()), nullptr);
    RunWithoutInputUntil([&] { return StatusFc(main) == 10000; });
    EXPECT_DOUBLE_EQ(StatusFc(main), 10000) << "after opening the second design";
    CMDIChildWnd* secondWindow = main->MDIGetActive();
    ASSERT_NE(secondWindow, firstWindow);

    main->MDIActivate(firstWindow);
    RunWithoutInputUntil([&] { return StatusFc(main) == 20000; });
    EXPECT_DOUBLE_EQ(StatusFc(main), 20000) << "after switching back to the first design";

    firstWindow->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    RunWithoutInputUntil([&] { return StatusFc(main) == 10000 && ToolbarEnabled(main, ID_FILE_CLOSE); });
    ASSERT_EQ(main->MDIGetActive(), secondWindow);
    EXPECT_DOUBLE_EQ(StatusFc(main), 10000) << "after closing the first design";
    EXPECT_TRUE(ToolbarEnabled(main, ID_FILE_SAVE)) << "after closing the first design";
    EXPECT_TRUE(ToolbarEnabled(main, ID_FILE_CLOSE)) << "after closing the first design";

    secondWindow->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    RunWithoutInputUntil([&] { return !ToolbarEnabled(main, ID_FILE_CLOSE); });
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_FALSE(ToolbarEnabled(main, ID_FILE_SAVE)) << "with no design open";
    EXPECT_FALSE(ToolbarEnabled(main, ID_FILE_CLOSE)) << "with no design open";
}

TEST_F(DesignWindowApp, TheMainWindowReturnsFromMaximisedToTheWorkAreaFrameIncluded)
{
    // Opening the design arranges the main window over the work area before it first shows,
    // while its frame is not known yet; it then shows maximised.
    ASSERT_TRUE(Start({WriteBuckDesign("restore.tro")}));
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    dv::test::ProcessEvents();
    ASSERT_TRUE(main->IsZoomed());
    main->ShowWindow(SW_RESTORE);
    dv::test::ProcessEvents();
    ASSERT_FALSE(main->IsZoomed());
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect restored;
    main->GetWindowRect(&restored);
    EXPECT_EQ(restored, CRect(work));
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(GetWindowPlacement(main->m_hWnd, &placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(work));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

// A design saved with its method panel open, opened from the command line, places the main window
// beside the panel and its map before the window first shows: the window shows there, never
// maximised (shown maximised and restored at once, a window manager that has read the maximised
// state may keep it maximised under the panel).
TEST_F(DesignWindowApp, StartedOnADesignWithItsMethodPanelTheMainWindowShowsBesideItNeverMaximised)
{
    const std::string sample = std::string(static_cast<const char*>(dv::InstalledDataFolder())) + "/examples/Buck (voltage mode).tro";
    ASSERT_TRUE(std::filesystem::exists(sample)) << sample;
    MaximiseWatcher watcher;
    qApp->installEventFilter(&watcher);
    const BOOL started = Start({sample});
    dv::test::ProcessEvents();
    qApp->removeEventFilter(&watcher);
    ASSERT_TRUE(started);
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    const CMethodPanel* panel = frame->GetCtrolDoc()->GetMethodPanel();
    ASSERT_TRUE(panel && panel->HasWindow());
    RECT map{};
    ASSERT_TRUE(panel->GetSolutionMapRect(map));
    EXPECT_FALSE(watcher.maximised);
    EXPECT_FALSE(main->IsZoomed());
    RECT work{};
    main->GetWorkArea(work);
    CRect rect;
    main->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(work.left, work.top, map.right, work.bottom)) << "the map's right edge is the panel's left";
}

} // namespace
