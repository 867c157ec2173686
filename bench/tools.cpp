// The sweeps on the voltage-mode buck single loop (divider 2.5/3.3, 1.8 V ramp, Type 3 with
// R11 10 kΩ designed by the K factor for 20 kHz and 60 degrees, 10 Hz to 1 MHz).
//
// - One step of the input-parameter sweep on L (write, plant models, operating point, the loop
//   recalculated with the compensator kept, graphs and reports). Goal: 0.5 ms.
// - A curve of 1000 L values from 15 µH to 45 µH, the record's calculation alone (write, plant
//   models, tabulation, crossing). Goal: 50 ms the curve.
// - One step of the component sweep on C1 (compensator rebuilt, crossing, graphs and reports).
//   Goal: 0.5 ms.
// - One step of the source-code sweep on the buck written as an equation plant (text rebuilt,
//   200-point table, the loop recalculated). Goal: 0.3 ms.
#include "tools/ComponentSweep.h"
#include "tools/SourceSweep.h"
#include "tools/SweepRows.h"
#include "tools/SweepSession.h"

#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "tests/loopdesign/LoopDesignFixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace dv::testing;

std::unique_ptr<CCtrolDoc> BuckDesign(const CPlant& plant)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CMetaFunci sensor, modulator, compensator;
    SetDivider(sensor, 2.5 / 3.3, 3.3);
    SetGain(modulator, 1 / 1.8);
    SetCompensatorType(compensator, 4, 10000, 2.5);
    if (!doc->SetInputDataSL(plant, sensor, compensator, modulator, 20000, 1e6, 10, 60, 0, 0) ||
        !doc->CalcSingleLoop(0, 1))
        return nullptr;
    return doc;
}

void BM_SweepInductanceStep(benchmark::State& state)
{
    auto doc = BuckDesign(*DefaultPlant(3));
    if (!doc) return state.SkipWithError("the design failed");
    sweep::ParamSweepSession session(*doc, 1, 0);
    session.SetTab(sweep::kTabPlant);
    session.RebuildRows();
    session.SelectRow(2);
    int position = 0;
    for (auto _ : state) {
        position = position == 2500 ? 7500 : 2500;
        session.SliderMoved(position);
    }
    if (!session.message.IsEmpty()) state.SkipWithError("a step found no solution");
}
BENCHMARK(BM_SweepInductanceStep)->Unit(benchmark::kMicrosecond);

void BM_SweepInductanceCurve(benchmark::State& state)
{
    auto doc = BuckDesign(*DefaultPlant(3));
    if (!doc) return state.SkipWithError("the design failed");
    CDocDat& record = doc->m_outerRecord;
    const sweep::SweepContext context = sweep::MakeContext(record, sweep::kTabPlant, 0, false);
    sweep::RowGrid rows;
    double fc = 0, phM = 0;
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            rows[2] = {NumbToElect(15e-6 + 30e-6 * i / 999, false), "1p", "1"};
            sweep::WriteSelectedRow(context, record, rows, 2);
            record.FindCrossFrequency(fc, phM, count);
        }
        benchmark::DoNotOptimize(fc);
    }
}
BENCHMARK(BM_SweepInductanceCurve)->Unit(benchmark::kMillisecond);

void BM_SweepComponentStep(benchmark::State& state)
{
    auto doc = BuckDesign(*DefaultPlant(3));
    if (!doc) return state.SkipWithError("the design failed");
    CDocDat& record = doc->m_outerRecord;
    sweep::ComponentTexts texts;
    sweep::FillComponents(record.m_ccc, 4, sweep::RangeShare(1), texts);
    int step = 0;
    for (auto _ : state) {
        texts[sweep::kC1].value = (++step & 1) ? "1.9n" : "2.1n";
        sweep::RecalculateComponents(*doc, record, nullptr, 4, texts, true);
    }
}
BENCHMARK(BM_SweepComponentStep)->Unit(benchmark::kMicrosecond);

void BM_SweepSourceCodeStep(benchmark::State& state)
{
    const CString text = "Vin = 12\r\nR = 4.356\r\nL = 30e-6\r\nC = 160e-6\r\n"
                         "Gd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd";
    std::unique_ptr<CPlant> plant(CreatePlant(26));
    plant->m_equation = text;
    plant->LoadTableFromEquation(sweep::kSourcePoints, 10, 1e6, text);
    auto doc = BuckDesign(*plant);
    if (!doc) return state.SkipWithError("the design failed");
    const sweep::SourceSplit split = sweep::SplitAroundLine(text, 22);
    int step = 0;
    for (auto _ : state) {
        const CString swept = sweep::RebuildSource(split, "L", (++step & 1) ? "2.9e-05" : "3.1e-05");
        sweep::ApplyToPlant(*doc, swept);
        doc->CalcSingleLoop(1, 1);
    }
}
BENCHMARK(BM_SweepSourceCodeStep)->Unit(benchmark::kMicrosecond);

} // namespace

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


// The transient parameters applied in custom mode at the finest resolution, Np 32768: the step
// responses of the record recomputed (ts switched between two values each time). Goal: 5 ms.
// A comparison curve read from a design file: the file read and its records loaded, then T(f) on
// its 300 points. Goal: 5 ms.
#include "tools/AddFunctionSource.h"
#include "loopdesign/TransientSettings.h"

#include "platform/base/Paths.h"

namespace {

void BM_TransientApplyFinest(benchmark::State& state)
{
    auto doc = BuckDesign(*DefaultPlant(3));
    if (!doc) return state.SkipWithError("the design failed");
    transient_settings::Settings s = transient_settings::Settings::Of(doc->m_outerRecord.m_values);
    s.mode = 1;
    s.points = 32768;
    s.shownShare = 0.8;
    bool fine = false;
    for (auto _ : state) {
        fine = !fine;
        s.timeStep = fine ? 1e-7 : 2e-7;
        benchmark::DoNotOptimize(doc->ApplyTransientSettings(s));
    }
    if (doc->m_outerRecord.m_values.transientPoints != 32768) state.SkipWithError("Np was not taken");
}
BENCHMARK(BM_TransientApplyFinest)->Unit(benchmark::kMillisecond);

void BM_LoopGainFromDesignFile(benchmark::State& state)
{
    const CString path = dv::InstalledDataFolder() + "/examples/Buck (voltage mode).tro";
    for (auto _ : state) {
        addfun::DesignFile file;
        addfun::Points points;
        if (!addfun::ReadDesignFile(path, file) || !addfun::ComputeFunction(file.Outer(), &file.Inner(), 5, points) ||
            points.Count() != 300)
            return state.SkipWithError("the curve could not be computed");
        benchmark::DoNotOptimize(points.magnitudes.data());
    }
}
BENCHMARK(BM_LoopGainFromDesignFile)->Unit(benchmark::kMillisecond);

} // namespace
