// The three-phase control blocks on given loops: the work of one Apply of a compensator (a design
// at a crossover, and the crossover search that the pairs of gains run), and one sensor curve.
// And the cascade of one Sweep step of the voltage compensator through the power-stage models.
#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "threephase/CompensatorCurrent.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/EntityFactory.h"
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

// One Sweep slider step of the voltage compensator's crossover in a default converter (argument 0)
// and in a digital one with the damped LCL filter, whose sampled current loop takes the most work
// (argument 1): the design at the new Fc, then the converter refreshes its 300-point Bode set (the
// power-stage models and both compensators) and the solution maps. Goal: at most 16 ms.
void BM_VoltageCrossoverStepThroughTheCascade(benchmark::State& state)
{
    CConverter converter{CreateEntity};
    if (state.range(0) == 1) {
        auto& diagram = dynamic_cast<CUnifilar&>(*converter.GetEntity(0));
        diagram.SetMainFilter(CUnifilar::kFilterLCLPassive);
        diagram.SetDigital(true);
    }
    converter.FillBodeSet(300, 1.0, 999000.0);
    converter.FillSolutionMaps();
    auto& voltage = dynamic_cast<CCompensatorVoltage&>(*converter.GetEntity(12));
    double PhM = 0.0, Fc = 0.0;
    voltage.GetOperatingPair(&Fc, &PhM);
    double step = 0.0;
    for (auto _ : state) {
        step = step >= 20.0 ? 0.0 : step + 1.0;
        voltage.SetOperatingPair(Fc + step, PhM);
        voltage.Recalculate();
        voltage.NotifyDesignChanged();
        benchmark::DoNotOptimize(converter.GetBodeSet().getNumGraphics());
    }
}
BENCHMARK(BM_VoltageCrossoverStepThroughTheCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
