// The first design of a new user: in a new design window (File > New, as the initial dialog's
// single-loop choice makes it), the single-loop dialog filled through its element dialogs (the
// voltage-mode buck, a voltage divider, a Type 3, 20k and 60 on the cross-frequency map), then
// its OK, timed until the last paint of the design window's six panes, the method panel and its
// solution map: once all have painted, the program runs on for half a second more, and a window
// laid out again and painted anew in that time (a pane making room for a window that opened
// late) counts. Wall time: the flow includes what the program waits for. Goal: 0.3 s.
//
// Redrawing a design window: the six panes of a computed single-loop design (voltage-mode buck,
// divider, Type 3 at 20 kHz and 60 degrees; 300-point Bode graphs, the 600-point Nyquist diagram,
// the reference step and the waveforms) repainted at once in a 1600 x 900 design window laid out
// 35 / 35 / 30 and 50 / 50. Goal: the six within 16 ms.
//
// Tuning the same design from its method panel: the cross frequency typed alternately as 20k
// and 21k and applied, until the six panes have repainted. Goal: 16 ms an edit.
//
// Sweeping the bits number of the same design made digital (200 kHz, 12 bits, the digital
// compensator and loop curves shown) in the digital-factors sweep: the trackbar moved alternately
// to 500 and 560 (16 and 17 bits), each step applied, until the six panes have repainted. Goal:
// 16 ms a step.
//
// One step of the input-parameter sweep on the same design in a design window of its own: "Input
// parameters" run from the menu, the inductance row chosen on the plant tab, the trackbar moved
// alternately to 2500 and 7500, each step applied as the trackbar repaints, until the six panes
// (1592 x 872) have repainted. Goal: 8 ms a step.
//
// One idle update pass of the design window's commands: both toolbars of the main window (the
// main one and the transfer-function one) and the items of the open View menu, each asking the
// document's rules through the command route. Goal: 0.2 ms.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "loopdesign/digital/ui/DigiSweep.h"
#include "loopdesign/ui/method/Method.h"
#include "tools/SweepRows.h"
#include "tools/ui/AdjusPar.h"
#include "shell/app/AppResources.h"
#include "shell/app/CtrolApp.h"
#include "shell/app/DesignHost.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/UiApplication.h"

#include "platform/ui/WndInternal.h"

#include "tests/inputdlg/NewBuckDesign.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Kept to the end of the process: Qt's platform objects cannot be taken down from the process's
// exit handlers once windows have been shown.
struct DesignWindow {
    CCtrolApp* app = nullptr;
    CChildFrame* frame = nullptr;
};

// A new design window (File > New) at 1600 x 900 with the voltage-mode buck computed in it; null
// when the program made none.
CChildFrame* NewBuckDesignWindow(CCtrolApp& app)
{
    CMainFrame* main = GetMainFrame();
    if (!main) return nullptr;
    CWnd* before = main->MDIGetActive();
    app.OnFileNew();
    if (main->MDIGetActive() == before) app.OnFileNew(); // a swallowed first New
    auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
    CCtrolDoc* doc = frame && frame != before ? frame->GetCtrolDoc() : nullptr;
    if (!doc) return nullptr;
    frame->MoveWindow(0, 0, 1600, 900);
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& r = doc->m_outerRecord;
    dv::testing::VoltageModeBuckLoop(r, 4, 20000, 60);
    doc->RelinkNestedRecords();
    r.CalculateRegulator(0, 0, nullptr);
    r.m_values.refStepEnable = 1;
    r.CalculateTransients(nullptr);
    r.m_values.showG = 1;
    r.m_values.showLoop[DocDatValues::kShowR] = 1;
    r.m_values.showLoop[DocDatValues::kShowT] = 1;
    doc->RefreshGraphs();
    doc->UpdateAllWindows();
    return frame;
}

// The program started without a file; null when it could not start.
CCtrolApp* Program()
{
    static CCtrolApp* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench_design_window";
        static char* argv[] = {name, nullptr};
        new dv::UiApplication(argc, argv, dv::UiApplication::Services::Headless);
        dv::SetProgramArguments(1, std::vector<const char*>{"dravoline"}.data());
        auto* a = new CCtrolApp;
        return a->InitInstance() ? a : nullptr;
    }();
    return app;
}

// The program, then one design opened and computed in its window.
DesignWindow& Window()
{
    static DesignWindow w = [] {
        DesignWindow d;
        d.app = Program();
        if (d.app) d.frame = NewBuckDesignWindow(*d.app);
        return d;
    }();
    return w;
}

std::vector<CWnd*> Panes(CChildFrame& frame)
{
    std::vector<CWnd*> panes;
    for (const PaneCell& cell : CChildFrame::Cells()) panes.push_back(frame.GetPane(cell.row, cell.column));
    return panes;
}

// Notes the windows that painted (a paint event of theirs or of a widget of theirs) and when the
// last of `watched` painted.
class PaintWatch : public QObject {
public:
    std::set<CWnd*> painted;
    std::function<bool(CWnd*)> watched;
    QElapsedTimer clock;
    qint64 lastNs = 0;
    bool eventFilter(QObject* object, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && object->isWidgetType())
            if (CWnd* wnd = dv::detail::NearestWnd(static_cast<QWidget*>(object))) {
                painted.insert(wnd);
                if (watched && watched(wnd)) lastNs = clock.nsecsElapsed();
            }
        return QObject::eventFilter(object, e);
    }
};

// The method panel's dialog of the frame's design and its solution map, when they are open.
CMethod* MethodOf(CChildFrame& frame)
{
    CCtrolDoc* doc = frame.GetCtrolDoc();
    auto* box = doc ? dynamic_cast<CMethodBox*>(doc->GetMethodPanel()) : nullptr;
    return box && box->HasWindow() ? &box->Method() : nullptr;
}

CSolutionMapDlg* MapOf(CChildFrame& frame)
{
    CMethod* method = MethodOf(frame);
    CSolutionMapDlg* map = method ? method->GetSolutionMap() : nullptr;
    return map && map->GetSafeHwnd() ? map : nullptr;
}

// Whether the six panes, the method panel and its solution map have all painted.
bool FlowPainted(CChildFrame& frame, const PaintWatch& watch)
{
    CMethod* method = MethodOf(frame);
    CSolutionMapDlg* map = MapOf(frame);
    if (!method || !map || !frame.IsOrganized()) return false;
    std::vector<CWnd*> windows = Panes(frame);
    windows.push_back(method);
    windows.push_back(map);
    for (CWnd* wnd : windows)
        if (!wnd || !watch.painted.count(wnd)) return false;
    return true;
}

void BM_FirstDesignOkToMap(benchmark::State& state)
{
    CCtrolApp* app = Program();
    CMainFrame* main = GetMainFrame();
    if (!app || !main) {
        state.SkipWithError("the program did not start");
        return;
    }
    const bool maximised = main->IsZoomed() != FALSE;
    CRect mainRect;
    main->GetWindowRect(&mainRect);
    for (auto _ : state) {
        CWnd* before = main->MDIGetActive();
        NewDocumentThroughApp();
        auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
        CCtrolDoc* doc = frame && frame != before ? frame->GetCtrolDoc() : nullptr;
        if (!doc) {
            state.SkipWithError("File > New made no design window");
            break;
        }
        dv::test::ProcessEvents();
        // Memory the program has freed goes back to the system, as a program just started has
        // none to reuse: the first design's windows take fresh memory for their pictures, and
        // fresh memory costs the system a page fault for every page first written.
        malloc_trim(0);
        PaintWatch watch;
        watch.watched = [frame](CWnd* wnd) {
            const std::vector<CWnd*> panes = Panes(*frame);
            return std::find(panes.begin(), panes.end(), wnd) != panes.end() || wnd == MethodOf(*frame) ||
                   (MapOf(*frame) && wnd == MapOf(*frame));
        };
        QCoreApplication::instance()->installEventFilter(&watch);
        // Timed from the single-loop dialog's OK, once the walk has set the design in it.
        const std::string problem = dv::testing::DesignBuckThroughDialogs(*doc, [&](CDialog&) {
            watch.painted.clear();
            watch.clock.start();
        });
        bool late = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&late] { late = true; });
        deadline.start(10000);
        while (problem.empty() && !late && !FlowPainted(*frame, watch))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Anything still to come: a window opening late, panes laid out again for it.
        const qint64 allPainted = watch.clock.elapsed();
        while (problem.empty() && !late && watch.clock.elapsed() < allPainted + 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::instance()->removeEventFilter(&watch);
        state.SetIterationTime(static_cast<double>(watch.lastNs) * 1e-9);
        const bool designed = doc->m_outerRecord.m_values.noSolution == 0 && doc->m_outerRecord.m_dat.getFc() == 20e3;
        // The next repetition starts as this one did: no design window, the main window as it was.
        doc->SetModifiedFlag(FALSE);
        frame->SendMessage(WM_CLOSE);
        dv::test::ProcessEvents();
        if (maximised)
            main->ShowWindow(SW_SHOWMAXIMIZED);
        else
            main->MoveWindow(&mainRect);
        dv::test::ProcessEvents();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
        if (late) {
            state.SkipWithError("the panes, the method panel or its map did not paint");
            break;
        }
        if (!designed) {
            state.SkipWithError("the design failed");
            break;
        }
    }
}
BENCHMARK(BM_FirstDesignOkToMap)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RedrawSixPanes(benchmark::State& state)
{
    DesignWindow& w = Window();
    if (!w.frame || !w.frame->IsOrganized()) {
        state.SkipWithError("no design window");
        return;
    }
    const std::vector<CWnd*> panes = Panes(*w.frame);
    CRect client;
    w.frame->GetClientRect(&client);
    state.counters["width"] = client.Width();
    state.counters["height"] = client.Height();
    for (auto _ : state) {
        for (CWnd* pane : panes) {
            pane->Invalidate(FALSE);
            pane->UpdateWindow();
        }
    }
}
BENCHMARK(BM_RedrawSixPanes)->Unit(benchmark::kMillisecond);

void BM_MethodPanelApply(benchmark::State& state)
{
    DesignWindow& w = Window();
    CCtrolDoc* doc = w.frame ? w.frame->GetCtrolDoc() : nullptr;
    if (!doc || !w.frame->IsOrganized()) {
        state.SkipWithError("no design window");
        return;
    }
    static CMethod* panel = [doc] {
        auto* p = new CMethod(*doc); // kept, as the window is
        p->Create();
        return p;
    }();
    const std::vector<CWnd*> panes = Panes(*w.frame);
    static bool odd = false; // every step changes fc, repetition after repetition
    for (auto _ : state) {
        odd = !odd;
        dv::test::SetText(*panel, CMethod::IDC_FC, odd ? "21k" : "20k");
        dv::test::Click(*panel, CMethod::IDC_APPLY);
        for (CWnd* pane : panes) pane->UpdateWindow();
    }
    if (doc->m_outerRecord.m_values.noSolution) state.SkipWithError("the design failed");
}
BENCHMARK(BM_MethodPanelApply)->Unit(benchmark::kMillisecond);
void BM_CommandUpdatePass(benchmark::State& state)
{
    DesignWindow& w = Window();
    CMainFrame* main = GetMainFrame();
    CMenu menu;
    if (!w.frame || !main || !menu.LoadMenu(IDR_CONTROLTYPE)) {
        state.SkipWithError("no design window");
        return;
    }
    CMenu* view = menu.GetSubMenu(2); // "&View"
    const int count = view ? view->GetMenuItemCount() : 0;
    for (auto _ : state) {
        main->MainToolBar().OnUpdateCmdUI(main, TRUE);
        main->TransferToolBar().OnUpdateCmdUI(main, TRUE);
        CCmdUI item;
        item.m_pMenu = view;
        item.m_nIndexMax = static_cast<UINT>(count);
        for (int i = 0; i < count; ++i) {
            item.m_nIndex = static_cast<UINT>(i);
            item.m_nID = view->GetMenuItemID(i);
            item.DoUpdate(main, TRUE);
        }
    }
    state.counters["items"] = static_cast<double>(dv::shell::MainToolBarItems().size() +
                                                  dv::shell::TransferToolBarItems().size() + static_cast<size_t>(count));
}
BENCHMARK(BM_CommandUpdatePass)->Unit(benchmark::kMicrosecond);

void BM_DigitalSweepBitsStep(benchmark::State& state)
{
    DesignWindow& w = Window();
    CCtrolDoc* doc = w.frame ? w.frame->GetCtrolDoc() : nullptr;
    if (!doc || !w.frame->IsOrganized()) {
        state.SkipWithError("no design window");
        return;
    }
    static CDigiSweep* sweep = [doc] {
        CDocDat& r = doc->m_outerRecord;
        dv::testing::MakeDigital(r, 250e3, 12, 1e-6); // fs = fsw: a sampling the settings take
        r.m_values.showLoop[DocDatValues::kShowDigitalR] = 1;
        r.m_values.showLoop[DocDatValues::kShowDigitalT] = 1;
        doc->RefreshGraphs();
        doc->UpdateAllWindows();
        auto* d = new CDigiSweep; // kept, as the window is
        d->m_pDoc = doc;
        d->m_record = &r;
        d->m_texts = digisweep::LoadTexts(r);
        d->Create(CDigiSweep::IDD);
        d->ShowWindow(SW_SHOW);
        dv::test::Click(*d, CDigiSweep::IDC_FACTOR_BITS);
        return d;
    }();
    const std::vector<CWnd*> panes = Panes(*w.frame);
    static bool odd = false; // every step moves the trackbar, repetition after repetition
    for (auto _ : state) {
        odd = !odd;
        dv::test::MoveSlider(*sweep, CDigiSweep::IDC_SLIDER, odd ? 500 : 560);
        dv::test::ProcessEvents(); // the trackbar's repaint applies the step
        for (CWnd* pane : panes) pane->UpdateWindow();
    }
    const int bits = doc->m_outerRecord.m_compensator.m_bits;
    if (bits != 16 && bits != 17) state.SkipWithError("the trackbar applied nothing");
}
BENCHMARK(BM_DigitalSweepBitsStep)->Unit(benchmark::kMillisecond);

void BM_SweepStepSixPanes(benchmark::State& state)
{
    DesignWindow& w = Window();
    CMainFrame* main = GetMainFrame();
    if (!w.frame || !main) {
        state.SkipWithError("no design window");
        return;
    }
    // A design window of its own, so that the sweep leaves the other benchmarks' design alone.
    static CChildFrame* frame = NewBuckDesignWindow(*w.app);
    CCtrolDoc* doc = frame ? frame->GetCtrolDoc() : nullptr;
    auto* host = doc ? dynamic_cast<CDesignHost*>(&doc->Host()) : nullptr;
    if (!host) {
        state.SkipWithError("no second design window");
        return;
    }
    static CAdjusPar* sweep = [&] {
        main->SendMessage(WM_COMMAND, MAKEWPARAM(doc_cmd::kCmdSweepInputParameters, 0), 0);
        dv::test::ProcessEvents();
        CAdjusPar* s = host->GetParamSweepWindow();
        if (!s) return s;
        dv::test::SelectTab(*s, CAdjusPar::IDC_TABS, sweep::kTabPlant);
        dv::test::Click(*s, CAdjusPar::kRowIds[2][0]); // L
        // The sweep maximised the window; the panes are measured at the size of the others.
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 0, 1600, 900);
        dv::test::ProcessEvents();
        return s;
    }();
    if (!sweep || !frame->IsOrganized()) {
        state.SkipWithError("no sweep window");
        return;
    }
    CRect client;
    frame->GetClientRect(&client);
    state.counters["width"] = client.Width();
    state.counters["height"] = client.Height();
    const std::vector<CWnd*> panes = Panes(*frame);
    static const double designed = doc->m_outerRecord.GetPlant()->m_L;
    static bool odd = false; // every step moves the trackbar, repetition after repetition
    for (auto _ : state) {
        odd = !odd;
        dv::test::MoveSlider(*sweep, CAdjusPar::IDC_SLIDER, odd ? 2500 : 7500);
        dv::test::ProcessEvents(); // the trackbar's repaint applies the step
        for (CWnd* pane : panes) pane->UpdateWindow();
    }
    if (doc->m_outerRecord.GetPlant()->m_L == designed) state.SkipWithError("the trackbar applied nothing");
    if (!sweep->Session()->message.IsEmpty()) state.SkipWithError("a step found no solution");
}
BENCHMARK(BM_SweepStepSixPanes)->Unit(benchmark::kMillisecond);

} // namespace
