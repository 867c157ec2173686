// The solution map of the buck with a Type 3, as every accepted point redoes it: the 100-point
// sweep, the map built from it, and the 400 x 300 map with its two shaded areas painted
// off-screen.
#include "document/CtrolDoc.h"
#include "inputdlg/DLDataInput.h"
#include "inputdlg/FrecPhas.h"
#include "inputdlg/SolutionMapData.h"

#include "platform/base/Services.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/TestDriver.h"

#include "tests/inputdlg/InputDlgFixture.h"
#include "tests/inputdlg/PfcFixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace dv::inputdlgtest;

// The voltage-mode buck with its defaults, a 2.5 V / 3.3 V divider, the 0.4 modulator and a
// Type 3, over 1 Hz to 999 kHz.
struct BuckLoop {
    std::unique_ptr<CPlant> plant = DefaultPlant(3);
    CMetaFunci sensor, modulator, compensator;
    BuckLoop()
    {
        SetDivider(sensor);
        SetModulator(modulator);
        SetType3(compensator);
    }
    void Compute(SolutionMapData& data) const { data.Compute(*plant, sensor, modulator, compensator, 1, 999e3); }
};

// The map dialog on the data, at 20 kHz and 60 degrees with Fsw 250 kHz.
void Prepare(CFrecPhas& map, const BuckLoop& loop, SolutionMapData& data)
{
    loop.Compute(data);
    map.SetSweep(data);
    map.m_fmin = 1;
    map.m_fmax = 999e3;
    map.m_Fsw = 250e3;
    map.m_compensatorType = 4;
    map.m_fc = 20e3;
    map.m_PhM = 60;
}

void BM_MapData(benchmark::State& state)
{
    const BuckLoop loop;
    SolutionMapData data;
    for (auto _ : state) {
        loop.Compute(data);
        benchmark::DoNotOptimize(data.upper.data());
    }
}
BENCHMARK(BM_MapData)->Unit(benchmark::kMicrosecond);

void BM_MapDataAndBuild(benchmark::State& state)
{
    EnsureGui();
    const BuckLoop loop;
    SolutionMapData data;
    CFrecPhas map;
    Prepare(map, loop, data);
    for (auto _ : state) {
        loop.Compute(data);
        map.BuildMap();
        benchmark::DoNotOptimize(map.m_grafi.getnNumFuncis());
    }
}
BENCHMARK(BM_MapDataAndBuild)->Unit(benchmark::kMicrosecond);

void BM_MapDataBuildAndPaint(benchmark::State& state)
{
    EnsureGui();
    const BuckLoop loop;
    SolutionMapData data;
    CFrecPhas map;
    Prepare(map, loop, data);
    // The map's whole area: 55 + 400 + 5 by 35 + 300 + 45 pixels.
    constexpr int kWidth = 460, kHeight = 380;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (auto _ : state) {
        loop.Compute(data);
        map.BuildMap();
        dc.FillSolidRect(0, 0, kWidth, kHeight, 0xFFFFFF);
        map.m_grafi.Dibuja(&dc, 400, 300, 0, 0, 21, 0, 0);
    }
    dc.SelectObject(old);
}
BENCHMARK(BM_MapDataBuildAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

// ---- The double-loop dialog: a buck under average current control with a 0.1 Ohm current
// sensor, a 2.5 V / 12 V divider and Type 2 compensators in both loops, the inner loop designed
// at 20 kHz and 60 degrees, the outer loop stored on its equivalent plant. ----

namespace {

void SetUpDoubleLoop(CDLDataInput& d, CCtrolDoc& doc)
{
    d.m_pDoc = &doc;
    std::unique_ptr<CPlant> plant = DefaultPlant(40);
    plant->m_Fsw = 250e3;
    d.SetInnerPlant(*plant);
    const double current = 0.1;
    d.m_innerSensor.SetParameters(20, 0, 1, &current);
    const double divider[3] = {2.5 / 12, 2.5, 0};
    d.m_outerSensor.SetParameters(18, 0, 3, divider);
    for (CMetaFunci* c : {&d.m_innerCompensator, &d.m_outerCompensator}) {
        c->m_type = 17;
        c->m_R11 = 10e3;
        c->m_K1 = 3, c->m_K2 = 1, c->m_K3 = 3.2e-6;
    }
    const double inner[6] = {0, 0, 0.4, 0, 0, 1};
    d.m_innerModulator.SetParameters(23, 0, 6, inner);
    const double outer[6] = {0, 0, 1, 0, 0, 1};
    d.m_outerModulator.SetParameters(23, 0, 6, outer);
    d.m_fmin = 10;
    d.m_fmax = 1e6;
    d.m_innerFc = "20 K";
    d.m_innerPhM = 60;
    d.m_outerFc = "1 K";
    d.m_outerPhM = 60;
    d.m_PhMmin = 30;
}

// Runs `body` inside the open dialog with the loops as above.
template <class Body>
void InDoubleLoopDialog(benchmark::State& state, Body body)
{
    EnsureGui();
    CCtrolDoc doc;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ModalScripts scripts;
    CDLDataInput d;
    SetUpDoubleLoop(d, doc);
    scripts.Expect(CDLDataInput::IDD, [&](CDialog& dlg) {
        if (!d.CalculateInnerLoop() || !d.CalculateOuterLoop(0)) state.SkipWithError("the double loop did not calculate");
        else body(d);
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
}

void BM_DoubleLoopInnerSmallMap(benchmark::State& state)
{
    InDoubleLoopDialog(state, [&](CDLDataInput& d) {
        for (auto _ : state) benchmark::DoNotOptimize(d.BuildSmallMap(1));
    });
}
BENCHMARK(BM_DoubleLoopInnerSmallMap)->Unit(benchmark::kMicrosecond);

void BM_DoubleLoopOuterSmallMap(benchmark::State& state)
{
    InDoubleLoopDialog(state, [&](CDLDataInput& d) {
        for (auto _ : state) benchmark::DoNotOptimize(d.BuildSmallMap(2));
    });
}
BENCHMARK(BM_DoubleLoopOuterSmallMap)->Unit(benchmark::kMicrosecond);

void BM_DoubleLoopCalculateInner(benchmark::State& state)
{
    InDoubleLoopDialog(state, [&](CDLDataInput& d) {
        for (auto _ : state) benchmark::DoNotOptimize(d.CalculateInnerLoop());
    });
}
BENCHMARK(BM_DoubleLoopCalculateInner)->Unit(benchmark::kMicrosecond);

// ---- The PFC dialog: the reference boost PFC of the dialog's tests, the inner loop designed at
// 15 kHz and 45 degrees, the outer loop stored on its equivalent plant (the multiplier path and
// the closed inner loop at each frequency). ----

void BM_PfcOuterSmallMap(benchmark::State& state)
{
    EnsureGui();
    CCtrolDoc doc;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ModalScripts scripts;
    CPfc d;
    FillReferenceChain(d, doc);
    scripts.Expect(CPfc::IDD, [&](CDialog& dlg) {
        dv::inputdlgtest::PutOuterChainBack(d, doc);
        d.m_innerFcText = "15k";
        d.m_innerPhMText = "45";
        d.m_outerFcText = "10";
        d.m_outerPhMText = "60";
        dlg.UpdateData(FALSE);
        if (!d.ApplyInnerLoop() || !d.ApplyOuterLoop(0) || !d.BuildSmallMap(2))
            state.SkipWithError("the PFC design did not calculate");
        else
            for (auto _ : state) benchmark::DoNotOptimize(d.BuildSmallMap(2));
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
}
BENCHMARK(BM_PfcOuterSmallMap)->Unit(benchmark::kMicrosecond);

} // namespace
