#include "plants/ParaTransfe.h"

#include "core/MetaFunci.h"
#include "loopdesign/Ccc.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/Trafunci.h"

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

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

// A boost voltage-mode plant answering its fill as the concrete plant does.
class BoostVoltageBenchPlant : public CPlant {
public:
    int GetSubKind(CTrafunci& set) override { return set.FillVoltageLoop(PowerStageFamily::Boost); }
};

// One sweep point of a loop record: the set takes the loop data, the unattenuated Type 3
// feedback impedance, the six boost formulas, the compensator and sensor, and the load impedance.
void BM_TrafunciSetLoopData(benchmark::State& state)
{
    BoostVoltageBenchPlant plant;
    CMetaFunci sensor, compensator, modulator;
    sensor.m_type = 18;
    sensor.m_poly[2][4] = 0.125;
    sensor.m_poly[3][4] = 1;
    compensator.m_type = 35;
    compensator.m_poly[2][4] = 1, compensator.m_poly[2][3] = 1e-4;
    compensator.m_poly[3][3] = 1.1e-8, compensator.m_poly[3][2] = 1e-13;
    Ccc components;
    components.C2 = 10e-9, components.C3 = 1e-9, components.R2 = 10e3;
    CTrafunci set;
    double vin = 12;
    for (auto _ : state) {
        vin = vin == 12 ? 12.5 : 12;
        set.SetLoopData(44, 0, 0.4, vin, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 100,
                        0.125, 0.5, 10e3, 1e3, &plant, &sensor, &compensator, &modulator, nullptr,
                        nullptr, nullptr, &components);
        benchmark::DoNotOptimize(set.m_fun[0].b0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TrafunciSetLoopData);

// --- The buck, boost and buck-boost plants -------------------------------------------------------

std::unique_ptr<CPlant> benchPlant(int typeId)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    plant->SetDefaults();
    plant->ValidateInputs();
    return plant;
}

// The dialog's check of a DC-DC plant: operating point, its checks and the model build.
void BM_ValidateInputsDcDc(benchmark::State& state)
{
    const auto plant = benchPlant(static_cast<int>(state.range(0)));
    const double vin = plant->m_Vin;
    bool up = false;
    for (auto _ : state) {
        up = !up;
        plant->m_Vin = up ? vin * 1.001 : vin;
        benchmark::DoNotOptimize(plant->ValidateInputs());
    }
    if (plant->ValidateInputs() != CPlant::CheckResult(0, 0)) state.SkipWithError("the plant was refused");
}
BENCHMARK(BM_ValidateInputsDcDc)->Arg(3)->Arg(5)->Arg(10)->Arg(41)->Arg(81);

// G(s) at 300 log-spaced frequencies from 10 Hz to Fsw/2.
void BM_PlantResponse300(benchmark::State& state)
{
    const auto plant = benchPlant(static_cast<int>(state.range(0)));
    if (plant->IsPCMC()) plant->GetPcmcFlag(0.05, 20000.0);
    std::vector<double> f(300);
    for (size_t i = 0; i < f.size(); ++i) f[i] = 10.0 * std::pow(plant->m_Fsw / 20.0, i / 299.0);
    std::vector<std::complex<double>> h(f.size());
    for (auto _ : state) {
        for (size_t i = 0; i < f.size(); ++i) h[i] = plant->Evaluate(0.0, 6.283185307179586 * f[i]);
        benchmark::DoNotOptimize(h.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlantResponse300)->Arg(3)->Arg(5)->Arg(7)->Arg(80)->Arg(81);

// The output-voltage waveform (curve 65) over the 300-point time base.
void BM_OutputVoltageWaveform300(benchmark::State& state)
{
    const auto plant = benchPlant(static_cast<int>(state.range(0)));
    std::vector<double> t(300), v(300);
    plant->GetTimeBase(t);
    for (auto _ : state) {
        plant->FillWaveform(65, t, v, nullptr);
        benchmark::DoNotOptimize(v.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OutputVoltageWaveform300)->Arg(3)->Arg(5)->Arg(9);

} // namespace

// --- Bridge plants ------------------------------------------------------------------------------

#include "plants/PlantDualActiveBridgeRL.h"
#include "plants/PlantPhaseShifted.h"

#include <cmath>
#include <vector>

namespace {

template <class T>
void LoadDefaults(T& plant)
{
    const std::vector<double> values = plant.GetDefaultValues();
    const std::vector<double*> ptrs = plant.GetInputPtrs();
    for (size_t i = 0; i < ptrs.size(); ++i) *ptrs[i] = values[i];
    plant.ValidateInputs();
}

// 300 log-spaced frequencies from 1 Hz to 1 MHz.
std::vector<double> BodeFrequencies()
{
    std::vector<double> f(300);
    for (size_t i = 0; i < f.size(); ++i) f[i] = std::pow(10.0, 6.0 * static_cast<double>(i) / 299.0);
    return f;
}

// The full bridge's G(s) over a Bode sweep; it rebuilds its blocks at each point.
void BM_PhaseShiftedG300(benchmark::State& state)
{
    CPlantPhaseShifted plant;
    LoadDefaults(plant);
    const std::vector<double> f = BodeFrequencies();
    for (auto _ : state) {
        double sum = 0;
        for (double x : f) sum += std::abs(plant.Evaluate(0.0, 2 * 3.14159265358979323846 * x));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PhaseShiftedG300)->Unit(benchmark::kMicrosecond);

// One operating point of a dual active bridge.
void BM_DualActiveBridgeOperatingPoint(benchmark::State& state)
{
    CPlantDualActiveBridgeRL plant;
    LoadDefaults(plant);
    for (auto _ : state) {
        plant.ComputeOperatingPoint();
        benchmark::DoNotOptimize(plant.m_D);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DualActiveBridgeOperatingPoint);

template <class T>
void AllCurves(benchmark::State& state, const std::vector<int>& curves)
{
    T plant;
    LoadDefaults(plant);
    std::vector<double> t(300), y(300);
    plant.GetTimeBase(t);
    for (auto _ : state) {
        for (int id : curves) {
            plant.FillWaveform(id, t, y, nullptr);
            benchmark::DoNotOptimize(y.data());
        }
    }
}

// Every waveform curve of the full bridge at 300 points, the output-voltage Fourier sum included.
void BM_PhaseShiftedWaveforms(benchmark::State& state)
{
    AllCurves<CPlantPhaseShifted>(state, {57, 63, 65, 75, 76, 77, 78, 79});
}
BENCHMARK(BM_PhaseShiftedWaveforms)->Unit(benchmark::kMicrosecond);

// Every waveform curve of a dual active bridge at 300 points, the 25-harmonic bridge-2 voltage
// included.
void BM_DualActiveBridgeWaveforms(benchmark::State& state)
{
    AllCurves<CPlantDualActiveBridgeRL>(state, {58, 59, 64, 66, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89});
}
BENCHMARK(BM_DualActiveBridgeWaveforms)->Unit(benchmark::kMicrosecond);

} // namespace
