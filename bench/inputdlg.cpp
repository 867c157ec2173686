// The solution map of the buck with a Type 3, as every accepted point redoes it: the 100-point
// sweep, the map built from it, and the 400 x 300 map with its two shaded areas painted
// off-screen.
#include "inputdlg/FrecPhas.h"
#include "inputdlg/SolutionMapData.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

#include "tests/inputdlg/InputDlgFixture.h"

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
