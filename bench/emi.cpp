#include "threephase/EmiSpectrum.h"

#include <cmath>
#include <numbers>

#include <benchmark/benchmark.h>

namespace {

// "Compute" of the EMI spectrum window on its default case: one 50 Hz period sampled every
// 0.5 µs (40000 samples), 150 to 500 kHz. Goal: at most 0.2 s.
void BM_EmiSpectrumDefaultCase(benchmark::State& state)
{
    emi_spectrum::Waveform w{0, 0.5e-6, {}};
    for (int k = 0; k < 40000; ++k) {
        const double t = k * 0.5e-6;
        w.samples.push_back(3 * std::sin(2 * std::numbers::pi * 160000 * t) + std::sin(2 * std::numbers::pi * 185000 * t));
    }
    for (auto _ : state) {
        emi_spectrum::Result r;
        benchmark::DoNotOptimize(emi_spectrum::Compute(w, {}, r));
        benchmark::DoNotOptimize(r.summationValues.data());
    }
}
BENCHMARK(BM_EmiSpectrumDefaultCase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
