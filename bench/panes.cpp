// The design window's repaint: the six panes of a computed single-loop design (300-point Bode
// graphs, the 600-point Nyquist diagram, the reference step and the waveforms) redrawn in a
// 1600 x 900 window, each off-screen and copied to its window.
#include "document/CtrolDoc.h"
#include "shell/panes/BCView.h"
#include "shell/panes/BLView.h"
#include "shell/panes/CtrolView.h"
#include "shell/panes/TCView.h"
#include "shell/panes/View13.h"
#include "shell/panes/View23.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "platform/ui/CreateContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace {

// Creates the application object at the first call and keeps it in a static until the process
// ends; if one already exists, the call changes nothing.
void EnsureGui()
{
    if (QApplication::instance()) return;
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that; a value already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication holds on to argc and argv by reference, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "bench_panes";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

// The six panes in the design window's 2 x 3 splitter, laid out 35 / 35 / 30 and 50 / 50.
class CBenchFrame : public CFrameWnd {
public:
    CSplitterWnd splitter;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        if (!splitter.CreateStatic(this, 2, 3)) return FALSE;
        const CRuntimeClass* classes[2][3] = {
            {RUNTIME_CLASS(CCtrolView), RUNTIME_CLASS(CTCView), RUNTIME_CLASS(CView13)},
            {RUNTIME_CLASS(CBLView), RUNTIME_CLASS(CBCView), RUNTIME_CLASS(CView23)}};
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 2; ++r)
                if (!splitter.CreateView(r, c, classes[r][c], CSize(0, 0), context)) return FALSE;
        return TRUE;
    }
};

void BM_RedrawSixPanes(benchmark::State& state)
{
    EnsureGui();
    CCtrolDoc doc;
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc.m_outerRecord;
    dv::testing::VoltageModeBuckLoop(d, 4, 20000, 60);
    doc.RelinkNestedRecords();
    // The design comes first because the transients are computed for the loop it completes; the
    // reference step is switched on before them, and the curve switches before the graphs are
    // refreshed.
    d.CalculateRegulator(0, 0, nullptr);
    d.m_values.refStepEnable = 1;
    d.CalculateTransients(nullptr);
    d.m_values.showG = 1;
    d.m_values.showLoop[DocDatValues::kShowR] = 1;
    d.m_values.showLoop[DocDatValues::kShowT] = 1;
    doc.RefreshGraphs();

    auto* frame = new CBenchFrame;
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    if (!frame->Create(nullptr, "design", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1600, 900), nullptr, nullptr, 0,
                       &context)) {
        state.SkipWithError("the design window could not be created");
        return;
    }
    CRect client;
    frame->GetClientRect(&client);
    // Multiplying before dividing keeps the integer percentages from becoming 0; rounding down may
    // leave a pixel over: a width of 1590 gives 556, 556 and 477, together 1589.
    const int cols[3] = {client.Width() * 35 / 100, client.Width() * 35 / 100, client.Width() * 30 / 100};
    for (int c = 0; c < 3; ++c) frame->splitter.SetColumnInfo(c, cols[c], 0);
    for (int r = 0; r < 2; ++r) frame->splitter.SetRowInfo(r, client.Height() / 2, 0);
    // SetColumnInfo and SetRowInfo only record the sizes; this call applies them, so the views get
    // their first update at their final size.
    frame->splitter.RecalcLayout();
    frame->InitialUpdateFrame(&doc, TRUE);
    doc.UpdateAllViews(nullptr);

    for (auto _ : state) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                CWnd* pane = frame->splitter.GetPane(r, c);
                pane->Invalidate(FALSE);
                // Paints at once rather than with later events, which this loop never processes,
                // so the drawing falls inside the timed iteration. One iteration covers all six
                // panes.
                pane->UpdateWindow();
            }
    }
    // Must run while doc, a local that the views show, still exists.
    frame->DestroyWindow();
}
BENCHMARK(BM_RedrawSixPanes)->Unit(benchmark::kMillisecond);

} // namespace
