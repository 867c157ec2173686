#include "plants/ParaTransfe.h"

#include <benchmark/benchmark.h>

namespace {

// Every closed-form kernel once on one record, as a sweep point that rebuilds all the models of
// every topology would run them.
void BM_AllKernelsOnePass(benchmark::State& state)
{
    CParaTransfe p;
    p.Vin = 12, p.Vo = 20, p.Fsw = 100e3, p.R = 4, p.C = 100e-6, p.Rc = 0.05, p.L = 30e-6,
    p.RL = 0.1, p.IL = 3, p.D = 0.4, p.Po = 100, p.Nt = 0.5, p.lineAngle = 30;
    const auto kernels = AllKernels();
    for (auto _ : state) {
        double sum = 0;
        for (const KernelEntry& k : kernels) {
            k.run(p);
            sum += p.b0 + p.a1;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kernels.size()));
}
BENCHMARK(BM_AllKernelsOnePass);

} // namespace
