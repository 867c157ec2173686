// The equation editor and the equation plants evaluate a program at hundreds of frequencies on
// every change: point by point through Compilar (the text is parsed at the first point and kept),
// or in one CompilarSweep call. The editor must redraw within one frame: 300 points well under
// 16 ms; a curve should cost about what a built-in plant's does.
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
BENCHMARK(BM_CompilarSweep300)->Unit(benchmark::kMicrosecond);

// The same 300 points in one call.
void BM_CompilarSweepForm300(benchmark::State& state)
{
    const CString program(kFilterProgram);
    const std::vector<double> frequencies = LogSpacedFrequencies(1.0, 1e6, 300);
    std::vector<std::complex<double>> values(frequencies.size());
    const int n = static_cast<int>(frequencies.size());
    for (auto _ : state) {
        CString message;
        int line = 0;
        if (CompilarSweep(program, frequencies.data(), n, values.data(), &message, &line) != n)
            state.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frequencies.size()));
}
BENCHMARK(BM_CompilarSweepForm300)->Unit(benchmark::kMicrosecond);

// The first evaluation of a text not seen before: the parse that the kept form saves at every
// later point, and what each point cost before programs were kept.
void BM_CompilarNewText(benchmark::State& state)
{
    // Five texts, one more than are kept, taken in turn: none is found.
    std::vector<CString> programs;
    for (int k = 0; k < 5; ++k) programs.emplace_back(std::string(kFilterProgram) + "*" + std::to_string(k + 1));
    size_t next = 0;
    for (auto _ : state) {
        double re = 0, im = 0;
        std::complex<double> value;
        CString message;
        int line = 0;
        if (!Compilar(programs[next], 1e3, &re, &im, &value, &message, &line)) state.SkipWithError(message.c_str());
        next = (next + 1) % programs.size();
        benchmark::DoNotOptimize(re);
    }
}
BENCHMARK(BM_CompilarNewText)->Unit(benchmark::kMicrosecond);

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
