// The three-phase design with its windows: "Three-Phase PFC Boost Converter" until the
// single-line diagram's window is shown (every window made, every graph set filled, the reports
// built); and OK in the power stage's window with the transfer-functions window shown, until
// that window has redrawn the new curves.
#include "threephase/CtlDoc.h"
#include "blocks/ui/ConverterUI.h"
#include "blocks/ui/EntityDlg.h"
#include "shell/app/DesignHost.h"
#include "shell/graphwin/ConverterGraphicsDlg.h"

#include "platform/base/CmdTarget.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace {

void EnsureGui()
{
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_threephase_windows";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

constexpr UINT kCmdThreePhasePfc = 33241;

void BM_StartThreePhaseDesign(benchmark::State& state)
{
    EnsureGui();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CCtlDoc>();
        AttachDesignHost(*doc);
        state.ResumeTiming();
        doc->OnCmdMsg(kCmdThreePhasePfc, CN_COMMAND, nullptr, nullptr);
        CConverterUI* ui = static_cast<CDesignHost&>(doc->Host()).GetConverterUI();
        if (!ui || !ui->GetWindow(0)->IsWindowVisible()) state.SkipWithError("the single-line diagram is not shown");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartThreePhaseDesign)->Unit(benchmark::kMillisecond);

void BM_PowerStageOkRedrawsTransferFunctions(benchmark::State& state)
{
    EnsureGui();
    CCtlDoc doc;
    AttachDesignHost(doc);
    doc.StartThreePhasePfcDesign();
    CConverterUI& ui = *static_cast<CDesignHost&>(doc.Host()).GetConverterUI();
    ui.ShowWindow(1);
    ui.ShowWindow(14);
    CEntityDlg& powerStage = *ui.GetDialog(1);
    CConverterGraphicsDlg& bode = *ui.GetGraphWindow(14);
    for (auto _ : state) {
        powerStage.SendMessage(WM_COMMAND, IDOK, 0);
        bode.UpdateWindow();
    }
}
BENCHMARK(BM_PowerStageOkRedrawsTransferFunctions)->Unit(benchmark::kMillisecond);

} // namespace
