// The equation editor and the equation plants evaluate a program at hundreds of frequencies on
// every change, handing the whole text to Compilar at each one. The editor must redraw within one
// frame: 300 points well under 16 ms.
#include "libs/nimbrel/Nimbrel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// An output LC filter with capacitor ESR: SI suffixes, sqrt, pow, parentheses, a return in s.
const char* const kFilterProgram =
    "L = 4.7u\r\n"
    "C = 220u\r\n"
    "R = 3.3\r\n"
    "wo = 1/sqrt(L*C)\r\n"
    "return (1+s*15m*C)/(pow(s/wo,2)+s*(L/R+15m*C)+1)";

std::vector<double> LogSpacedFrequencies(double from, double to, int n)
{
    std::vector<double> f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) f[static_cast<size_t>(i)] = from * std::pow(to / from, i / double(n - 1));
    return f;
}

// One sweep of 300 points from 1 Hz to 1 MHz; the time reported is that of the whole sweep.
void BM_CompilarSweep300(benchmark::State& state)
{
    const CString program(kFilterProgram);
    const std::vector<double> frequencies = LogSpacedFrequencies(1.0, 1e6, 300);
    for (auto _ : state) {
        double re = 0, im = 0, sum = 0;
        std::complex<double> value;
        CString message;
        int line = 0;
        for (double f : frequencies) {
            if (!Compilar(program, f, &re, &im, &value, &message, &line)) state.SkipWithError(message.c_str());
            sum += re;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frequencies.size()));
}
BENCHMARK(BM_CompilarSweep300)->Unit(benchmark::kMillisecond);

void BM_NumbToElect(benchmark::State& state)
{
    double v = 1234.5678e-6;
    for (auto _ : state) {
        CString s = NumbToElect(v, true);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_NumbToElect);

void BM_ElectToNumb(benchmark::State& state)
{
    const CString text("4.7 u");
    for (auto _ : state) {
        double v = 0;
        benchmark::DoNotOptimize(ElectToNumb(text, v));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ElectToNumb);

} // namespace
