// The three-phase control blocks on given loops: the work of one Apply of a compensator (a design
// at a crossover, and the crossover search that the pairs of gains run), and one sensor curve.
// The cascade through the power-stage models is measured once those models are joined.
#include "threephase/CompensatorCurrent.h"
#include "threephase/SensorChain.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

CCompensatorBlock::Loop CurrentLoop()
{
    CCompensatorBlock::Loop loop;
    loop.T = 25e-6;
    loop.Lu = [](std::complex<double> s) { return 3.0 * std::exp(-37.5e-6 * s) / (s * 2e-3 + 0.1); };
    return loop;
}

void BM_CompensatorDesignAtCrossover(benchmark::State& state)
{
    CCompensatorCurrent block(nullptr);
    const CCompensatorBlock::Loop loop = CurrentLoop();
    for (auto _ : state) {
        block.SetValues(50.0, 1200.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        block.Design(loop);
        benchmark::DoNotOptimize(block.GetFields().Kp);
    }
}
BENCHMARK(BM_CompensatorDesignAtCrossover);

void BM_CompensatorAnalysisOfGains(benchmark::State& state)
{
    CCompensatorCurrent block(nullptr);
    const CCompensatorBlock::Loop loop = CurrentLoop();
    block.SetEditGroup(CCompensatorBlock::kGroupKpTi);
    for (auto _ : state) {
        block.SetValues(0.0, 0.0, 2.0, 2e-4, 0.0, 0.0, 0.0);
        block.Design(loop);
        benchmark::DoNotOptimize(block.GetFields().Fc);
    }
}
BENCHMARK(BM_CompensatorAnalysisOfGains)->Unit(benchmark::kMicrosecond);

void BM_DigitalSensorCurve300Points(benchmark::State& state)
{
    SensorChain chain;
    chain.digital = true;
    chain.Ts = 25e-6;
    chain.lowPass = true;
    chain.digitalFilter = true;
    chain.filterType = SensorChain::kIIRSecondOrder;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < 300; ++i) {
            const double f = std::pow(10.0, 6.0 * i / 299.0);
            sum += std::abs(chain.Response({0.0, 6.283185307179586 * f}));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DigitalSensorCurve300Points)->Unit(benchmark::kMicrosecond);

} // namespace
