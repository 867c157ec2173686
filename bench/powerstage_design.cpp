// The complete power-stage design over the starter database: one Calculate per topology (the
// flyback's includes the snubber's 10,000-point resistance grid). Goal: at most 2 ms each.
#include "powerstage/GenDatWiz.h"

#include "platform/base/Services.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Counts the boxes instead of printing them: a design of the starter database should show none.
struct SilentBoxes : dv::MessageBoxService {
    int Show(const CString&, UINT type, const CString&) override
    {
        ++shown;
        return dv::DefaultButtonOf(type);
    }
    int shown = 0;
};

// The starter database as the shipped file, with a user folder of this run that holds none.
void useStarterDatabase()
{
    static const bool done = [] {
        const std::string user = (std::filesystem::temp_directory_path() / "dravoline-bench-powerstage").string();
        std::filesystem::create_directories(user + "/dravoline");
        std::filesystem::remove(user + "/dravoline/Dravoline.wrh");
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        setenv("DRAVOLINE_DATA_DIR", DRAVOLINE_SOURCE_DATA_DIR, 1);
        return true;
    }();
    (void)done;
}

struct Requirements {
    int topology;
    double VinMin, VinMax, Vo, PoMin, PoMax;
};

void BM_CompleteDesign(benchmark::State& state, Requirements req)
{
    useStarterDatabase();
    SilentBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CGenDatWiz w;
    if (!w.m_Selector.LoadZurorezor()) {
        state.SkipWithError("the starter database could not be read");
        return;
    }
    w.m_Selector.m_ZurorezorLoaded = 1;
    w.m_Topology = req.topology;
    w.m_VinMin = req.VinMin;
    w.m_VinMax = req.VinMax;
    w.m_Vo = req.Vo;
    w.m_PoMin = req.PoMin;
    w.m_PoMax = req.PoMax;
    w.m_Ripple = 0.05;
    w.m_SnubCoef = 1.5;
    int result = 1;
    for (auto _ : state) result &= w.Calculate();
    if (!result) state.SkipWithError("the design failed");
    state.counters["boxes"] = boxes.shown;
}

BENCHMARK_CAPTURE(BM_CompleteDesign, buck, Requirements{3, 40, 60, 24, 40, 60})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CompleteDesign, boost, Requirements{5, 30, 50, 60, 50, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CompleteDesign, buckboost, Requirements{9, 40, 60, 24, 40, 60})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CompleteDesign, flyback, Requirements{12, 36, 72, 12, 40, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CompleteDesign, forward, Requirements{32, 36, 72, 12, 90, 100})->Unit(benchmark::kMicrosecond);

} // namespace
