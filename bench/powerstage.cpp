// The power stage's loss model: one Calculate as the efficiency optimization runs it once per
// database candidate (goal: at most 10 µs a call).
#include "powerstage/Losses.h"
#include "tests/powerstage/ReferenceDesigns.h"

#include <benchmark/benchmark.h>

namespace {

template <LossInputs (*Make)()>
void BM_LossesCalculate(benchmark::State& state)
{
    const LossInputs in = Make();
    CLosses losses;
    for (auto _ : state) {
        benchmark::DoNotOptimize(losses.Calculate(in));
        benchmark::DoNotOptimize(losses.m_PTotal);
    }
}
BENCHMARK(BM_LossesCalculate<dv::testing::ReferenceBuck>)->Name("BM_LossesCalculate/buck");
BENCHMARK(BM_LossesCalculate<dv::testing::ReferenceFlyback>)->Name("BM_LossesCalculate/flyback");
BENCHMARK(BM_LossesCalculate<dv::testing::ReferenceForward>)->Name("BM_LossesCalculate/forward");

} // namespace
