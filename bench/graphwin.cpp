// The transfer-functions window refreshed with 20 shown curves of 300 points in both Bode
// graphs: toolbar rebuild, graph rebuild and the repaint the refresh does at once. The equation
// editor recolouring a text of 1,000 lines.
#include "shell/dialogkit/Editor_Rich.h"
#include "shell/dialogkit/RECManager.h"
#include "shell/graphwin/TransferFunctionsDlg.h"

#include "core/GraphPresets.h"

#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void EnsureGui()
{
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_graphwin";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

// range(0): 1 the window's refresh (toolbar, then graphs), 0 the graph window base's alone.
void BM_RefreshTransferFunctions20x300(benchmark::State& state)
{
    EnsureGui();
    constexpr int kPoints = 300;
    const int types[] = {1, 21, 39, 22, 40, 41, 2, 3, 4, 5, 6, 7, 8, 42, 43, 44, 45, 46, 47, 9};
    CTransferFunctionsDlg dlg;
    AddGraphsBode(dlg.m_set);
    for (int k = 0; k < 20; ++k) {
        const int c = AddCatalogFunctionBode(dlg.m_set, types[k], kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const double f = std::pow(10.0, 6.0 * i / (kPoints - 1));
            (*dlg.m_set.getXptr(0, c))[i] = (*dlg.m_set.getXptr(1, c))[i] = f;
            (*dlg.m_set.getYptr(0, c))[i] = 10.0 * k - 20 * std::log10(1 + f / 1000);
            (*dlg.m_set.getYptr(1, c))[i] = -std::atan(f / 1000) * 57.3 - k;
        }
    }
    dlg.Create(TRUE);
    dlg.InitLayout();
    CToolBarCtrl& ctrl = dlg.GetToolBar().GetToolBarCtrl();
    for (int i = 0; i < ctrl.GetButtonCount(); ++i) {
        const UINT id = dlg.GetToolBar().GetItemID(i);
        if (id != 0) ctrl.CheckButton(static_cast<int>(id), TRUE);
    }
    dlg.RefreshGraphs();
    int shown = 0;
    for (int c = 0; c < dlg.m_set.getNumFunctions(0); ++c) shown += dlg.m_set.isVisible(0, c) ? 1 : 0;
    if (shown != 20) state.SkipWithError("not every curve is shown");
    const bool withToolBar = state.range(0) != 0;
    for (auto _ : state) {
        if (withToolBar)
            dlg.RefreshGraphs();
        else
            dlg.CConverterGraphicsDlg::RefreshGraphs();
    }
    dlg.DestroyWindow();
}
BENCHMARK(BM_RefreshTransferFunctions20x300)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One recolouring of a 1,000-line equation text with variables and comments on every line, in
// the open editor.
void BM_RecolourEquation1000Lines(benchmark::State& state)
{
    EnsureGui();
    CEditor_Rich editor;
    for (int i = 0; i < 1000; ++i)
        editor.m_text += CString("a") + CString(std::to_string(i).c_str()) + "=2*s+sqrt(z2)/(s+1) // s at line\r\n";
    editor.m_text += "return a1";
    if (!editor.Create(CEditor_Rich::IDD, nullptr)) {
        state.SkipWithError("no editor window");
        return;
    }
    CRECManager manager;
    manager.m_pControl = &editor.m_editor;
    for (auto _ : state) {
        bool modified = true;
        manager.Recolor(modified);
    }
    editor.DestroyWindow();
}
BENCHMARK(BM_RecolourEquation1000Lines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
