#include "core/FFT.h"
#include "core/FunS.h"
#include "core/NumericHelpers.h"
#include "core/Transgen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A third-order control-to-output function of a converter with its ESR zero.
CFunS thirdOrder()
{
    CFunS f;
    f.SetCoefs(12.0, 12.0 * 2.2e-5, 0, 0, 1.0, 3.1e-5, 4.7e-9, 1.3e-14);
    return f;
}

// Magnitude (dB) and phase (degrees) at n log-spaced frequencies from 1 Hz to 1 MHz, as a Bode
// curve is filled.
void BM_FunSBode(benchmark::State& state)
{
    const CFunS f = thirdOrder();
    std::vector<double> freqs(static_cast<size_t>(state.range(0)));
    LogSpace(freqs, 1, 1e6);
    std::vector<double> mag(freqs.size()), phase(freqs.size());
    for (auto _ : state) {
        for (size_t i = 0; i < freqs.size(); ++i) {
            const std::complex<double> h = f.getValue(0, 2 * kPi * freqs[i]);
            mag[i] = 20 * std::log10(std::hypot(h.real(), h.imag()));
            phase[i] = std::atan2(h.imag(), h.real()) * 180 / kPi;
        }
        UnwrapPhase(phase);
        benchmark::DoNotOptimize(mag.data());
        benchmark::DoNotOptimize(phase.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FunSBode)->Arg(300)->Arg(10000);

// The evaluation alone, at the same frequencies.
void BM_FunSGetValue(benchmark::State& state)
{
    const CFunS f = thirdOrder();
    std::vector<double> freqs(static_cast<size_t>(state.range(0)));
    LogSpace(freqs, 1, 1e6);
    for (auto _ : state) {
        std::complex<double> sum;
        for (double fr : freqs) sum += f.getValue(0, 2 * kPi * fr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FunSGetValue)->Arg(300)->Arg(10000);

// A step response of 512 points: 257 frequency samples of the third-order function, as the
// curve builders hand them to the generator.
void BM_Transient512(benchmark::State& state)
{
    const CFunS f = thirdOrder();
    const int n = 257;
    const double df = 50.0;
    std::vector<std::complex<double>> samples(n);
    for (int i = 0; i < n; ++i) samples[static_cast<size_t>(i)] = f.getValue(0, 2 * kPi * (i == 0 ? 1e-8 : i * df));
    CTransgen t;
    for (auto _ : state) {
        int rows = 0;
        benchmark::DoNotOptimize(t.Build(n, df, samples.data(), 0.001, 0, 1, rows));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_Transient512);

// One transform in place of n complex values (the inverse transforms of the step responses are of
// 512 to 4096 points).
void BM_FftInPlace(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int stages = dv::detail::FftStageCount(n);
    std::vector<std::complex<double>> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = {std::sin(0.37 * i), std::cos(1.3 * i)};
    for (auto _ : state) {
        dv::detail::FftButterflies(n, stages, x.data(), -1);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FftInPlace)->Arg(512)->Arg(2048)->Arg(8192);

} // namespace
