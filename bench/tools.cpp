// The equation editor: one build of the compiled curves (one output, 200 points, the curve style
// file read as every build reads it), and one parameter slider step with both Bode graphs
// rebuilt and painted.
#include "tools/EquationModelFile.h"
#include "tools/ui/EquationEditorDlg.h"

#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/SafeWrite.h"
#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const char* const kBuck = "// Buck (Power stage)\r\n\r\nR = 4.356\r\nL = 30 u\r\nC = 160 u\r\nVin = 12.0\r\n\r\n"
                          "// Plant transfer function\r\nGd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd\r\n";

void EnsureGui()
{
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_tools";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

// A style file of the program's own in a scratch folder, as after a user chose formats once.
void UseScratchStyleFile()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dv-bench-tools";
    std::filesystem::create_directories(folder);
    tromod::SetCurveStyleFolder(folder.string().c_str());
    dv::WriteFileSafely(tromod::CurveStylePath(), tromod::WriteCurveStyles({0x0000FF}, {53}));
}

bool OpenEditor(CEquationEditorDlg& editor, benchmark::State& state)
{
    EnsureGui();
    UseTsExternalToNimbrel();
    UseScratchStyleFile();
    editor.m_kind = CEquationEditorDlg::kStandalone;
    editor.m_multipleReturns = 1;
    if (!editor.Create(CEquationEditorDlg::IDD, nullptr)) {
        state.SkipWithError("no editor window");
        return false;
    }
    editor.ShowWindow(SW_SHOW);
    editor.MoveWindow(0, 0, 1100, 800);
    editor.SetDlgItemText(CEquationEditorDlg::IDC_CODE, kBuck);
    CString error;
    if (!editor.CheckCode(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_EditorBuildFunctions(benchmark::State& state)
{
    CEquationEditorDlg editor;
    if (!OpenEditor(editor, state)) return;
    CString error;
    for (auto _ : state) {
        if (!editor.BuildFunctions(1, error)) state.SkipWithError(error.c_str());
    }
    if (editor.GetGraphSet().getXptr(0, 0)->size() != 200) state.SkipWithError("not 200 points");
    editor.DestroyWindow();
}
BENCHMARK(BM_EditorBuildFunctions)->Unit(benchmark::kMicrosecond);

// The slider of the first parameter (R) moved one step back and forth: the line is rewritten, the text
// compiled, both graphs rebuilt and painted at once.
void BM_EditorSliderStep(benchmark::State& state)
{
    CEquationEditorDlg editor;
    if (!OpenEditor(editor, state)) return;
    if (!editor.GetParameters()) {
        state.SkipWithError("no parameters");
        return;
    }
    editor.FillParControls();
    editor.ShowParControls(SW_SHOW);
    CSliderCtrl& slider = *static_cast<CSliderCtrl*>(editor.GetDlgItem(CEquationEditorDlg::kSliderIds[0]));
    editor.OnSliderDraw(0); // the first notice only remembers the position
    int position = slider.GetPos();
    for (auto _ : state) {
        position = position == 400 ? 401 : 400;
        slider.SetPos(position);
        editor.OnSliderDraw(0);
        editor.RedrawNow();
    }
    editor.DestroyWindow();
}
BENCHMARK(BM_EditorSliderStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
