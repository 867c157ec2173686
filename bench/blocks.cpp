// The three-phase models over a Bode sweep: the curves of the current-loop (9), voltage-loop (11)
// and closed-loop (13) models at 300 frequencies, LCL with passive damping, dq control, fixture F0
// (goal: 1 ms a sweep), the converter's Bode refresh of every curve, everything a power-stage
// change sets off (redesigns, maps, waveforms, curves), and the EMI filter's attenuations.
#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "blocks/PlantNovel.h"
#include "blocks/Unifilar.h"
#include "core/NumericHelpers.h"
#include "tests/blocks/ThreePhaseFixture.h"
#include "threephase/EntityFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<CConverter> PassiveDq()
{
    auto c = std::make_unique<CConverter>(CreateEntity);
    three_phase_test::F0(*c);
    three_phase_test::Diagram(*c).SetMainFilter(CUnifilar::kFilterLCLPassive);
    return c;
}

void BM_ModelsOverABodeSweep(benchmark::State& state)
{
    auto c = PassiveDq();
    std::vector<double> f(300);
    LogSpace(f, 1.0, 999000.0);
    CEntity& closed = *c->GetEntity(13);
    for (auto _ : state) {
        std::complex<double> sum;
        closed.BeginEvaluation();
        for (double hz : f) {
            const auto s = three_phase_test::At(hz);
            closed.SetEvaluationPoint(s);
            for (int type : {9, 11, 13})
                for (int id : c->GetEntity(type)->GetCurveIds()) sum += c->GetEntity(type)->EvaluateCurve(id, s);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ModelsOverABodeSweep)->Unit(benchmark::kMillisecond);

// The converter's Bode set of every block's curves at 300 frequencies, the models prepared once.
void BM_BodeRefreshOfEveryCurve(benchmark::State& state)
{
    auto c = PassiveDq();
    c->FillBodeSet(300, 1.0, 999000.0);
    std::vector<int> types;
    for (int type = 0; type <= 21; ++type)
        if (c->GetEntity(type)) types.push_back(type);
    for (auto _ : state) {
        c->RefreshBodeCurves(types);
        benchmark::DoNotOptimize(c->GetBodeSet().getNumGraphics());
    }
}
BENCHMARK(BM_BodeRefreshOfEveryCurve)->Unit(benchmark::kMillisecond);

void BM_BodeRefreshAfterAPowerStageChange(benchmark::State& state)
{
    auto c = PassiveDq();
    c->FillBodeSet(300, 1.0, 999000.0);
    auto* stage = dynamic_cast<CPlantNovel*>(c->GetEntity(1));
    for (auto _ : state) {
        stage->NotifyInputsChanged();
        benchmark::DoNotOptimize(c->GetBodeSet().getNumGraphics());
    }
}
BENCHMARK(BM_BodeRefreshAfterAPowerStageChange)->Unit(benchmark::kMillisecond);

// The attenuation window's refresh when the EMI filter changes: both attenuations of the
// two-stage Structure 3 over the 300-point sweep with the points their resonances need. Goal: at
// most 5 ms.
void BM_AttenuationRefreshOfATwoStageFilter(benchmark::State& state)
{
    CConverter converter{CreateEntity};
    three_phase_test::Diagram(converter).SetEMIStructure(2);
    converter.FillEMISet(300, 1.0, 999000.0);
    for (auto _ : state) {
        converter.RefreshEMICurves({2});
        benchmark::DoNotOptimize(converter.GetAttenuationSet().getNumFunctions(0));
    }
}
BENCHMARK(BM_AttenuationRefreshOfATwoStageFilter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
