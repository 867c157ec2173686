// The solution map of the buck with a Type 3, as every accepted point redoes it: the 100-point
// sweep, the map built from it, and the 400 x 300 map with its two shaded areas painted
// off-screen.
#include "inputdlg/FrecPhas.h"
#include "inputdlg/SolutionMapData.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void EnsureGui()
{
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_inputdlg";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

// The voltage-mode buck with its defaults, a 2.5 V / 3.3 V divider, the 0.4 modulator and a
// Type 3, over 1 Hz to 999 kHz.
struct BuckLoop {
    std::unique_ptr<CPlant> plant{CreatePlant(3)};
    CMetaFunci sensor, modulator, compensator;
    BuckLoop()
    {
        const std::vector<double*> all = plant->GetAllValuePtrs();
        const std::vector<double> values = plant->GetDefaultValues();
        for (size_t i = 0; i < all.size() && i < values.size(); ++i) *all[i] = values[i];
        plant->ValidateInputs();
        const double divider[3] = {2.5 / 3.3, 2.5, 0};
        sensor.SetParameters(18, 0, 3, divider);
        const double gain[6] = {0, 0, 0.4, 0, 0, 1};
        modulator.SetParameters(23, 0, 6, gain);
        compensator.m_type = 4;
    }
    void Compute(SolutionMapData& data) const { data.Compute(*plant, sensor, modulator, compensator, 1, 999e3); }
};

void Into(CFrecPhas& map, SolutionMapData& data)
{
    map.m_n = SolutionMapData::kPoints;
    map.m_frequencies = data.frequency.data();
    map.m_lower = data.lower.data();
    map.m_upper = data.upper.data();
    map.m_third = data.third.data();
    map.m_phase = data.phase.data();
    map.m_magnitude = data.magnitude.data();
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
    Into(map, data);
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
    Into(map, data);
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
