#include "bench/PlainLoopFloor.h"
#include "loopdesign/DocDat.h"

#include "core/NumericHelpers.h"
#include "loopdesign/digital/DigitalCompCalc.h"
#include "core/PhaseAngle.h"
#include "plants/PlantBuckVoltage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The voltage-mode buck with its defaults, a 2.5 V / 3.3 V divider, a 1.8 V ramp and a Type 3
// with R11 = 10 kΩ, designed by the K factor at 20 kHz and 60°; custom transients N = 512,
// dt = 1 µs, reference step on.
void buildRecord(CDocDat& d)
{
    auto plant = std::make_unique<CPlantBuckVoltage>();
    plant->m_type = 3;
    const std::vector<double*> all = plant->GetAllValuePtrs();
    const std::vector<double> values = plant->GetDefaultValues();
    for (size_t i = 0; i < all.size() && i < values.size(); ++i) *all[i] = values[i];
    plant->ValidateInputs();
    d.AdoptPlant(std::move(plant));
    const double divider[3] = {2.5 / 3.3, 2.5, 0};
    d.m_sensor.SetParameters(18, 0, 3, divider);
    const double ramp[6] = {0, 0, 1 / 1.8, 0, 0, 1};
    d.m_modulator.SetParameters(23, 0, 6, ramp);
    d.m_compensator.Clear();
    d.m_compensator.m_type = 4;
    d.m_compensator.m_R11 = 10000;
    d.m_compensator.m_aux = 2.5;
    d.m_dat.fmin = 10;
    d.m_dat.fmax = 1e6;
    d.m_dat.setFc(20000);
    d.m_dat.setPhM(60);
    d.m_values.transientMode = 1;
    d.m_values.transientPoints = 512;
    d.m_values.transientTimeStep = 1e-6;
}

// The chain: the loop without compensator tabulated, the Type 3 designed by K with its reference
// step (512 rows) and margins, the crossing, and the 300-point Bode sweep of the loop gain and the
// closed loop in dB and unwrapped degrees. Goal: 1.2 times the plain floor below, measured in the
// same run.
void BM_SingleLoopDesignChain(benchmark::State& state)
{
    CDocDat d;
    buildRecord(d);
    constexpr int kPoints = 300;
    std::vector<double> f(kPoints), w(kPoints), tMag(kPoints), tPhase(kPoints), clMag(kPoints), clPhase(kPoints);
    std::vector<std::complex<double>> t(kPoints), cl(kPoints);
    for (int i = 0; i < kPoints; ++i) f[i] = std::pow(10.0, 1 + 5.0 * i / (kPoints - 1));
    for (int i = 0; i < kPoints; ++i) w[i] = kTwoPi * f[i];
    int rows = 0;
    for (auto _ : state) {
        d.m_values.refStepEnable = 1;
        d.TabulateLoopWithoutCompensator();
        if (d.CalculateRegulator(0, 0, nullptr) != 1) state.SkipWithError("design failed");
        double fc = 0, pm = 0;
        int count = 0;
        d.FindCrossFrequency(fc, pm, count);
        d.EvalLoopAndClosedLoopOnAxis(w.data(), kPoints, t.data(), cl.data());
        for (int i = 0; i < kPoints; ++i) {
            // dB from |z|² (no square root; the values here stay far from overflow) through the
            // natural logarithm, the faster of the two.
            tMag[i] = 4.342944819032518 * std::log(std::norm(t[i]));
            tPhase[i] = dv::Atan2(t[i].imag(), t[i].real()) * 57.29577951308232;
            clMag[i] = 4.342944819032518 * std::log(std::norm(cl[i]));
            clPhase[i] = dv::Atan2(cl[i].imag(), cl[i].real()) * 57.29577951308232;
        }
        UnwrapPhase(tPhase);
        UnwrapPhase(clPhase);
        rows = d.m_refStep.GetRowCount();
        benchmark::DoNotOptimize(tMag.data());
        benchmark::DoNotOptimize(clPhase.data());
        benchmark::ClobberMemory();
    }
    state.counters["step_rows"] = rows;
    double fc = 0, pm = 0;
    int count = 0;
    d.FindCrossFrequency(fc, pm, count);
    state.counters["fc"] = fc;
    state.counters["pm"] = pm;
}
BENCHMARK(BM_SingleLoopDesignChain)->Unit(benchmark::kMicrosecond);

// A digital PID on the same buck (the digital compensator dialog's settings, trailing edge, the
// computation one sampling period), designed at fsw/20 and 60°, its loop analysed whole with the
// compensator's gain moved by a thousandth every other time (so that no analysis is kept from the
// last): sampling at 2.5·fsw, out of step with the switching, the stability and gain margin come
// from the map over the loop's frame of 2 periods; at 2·fsw, in step, from the loop's response
// alone. Goal: out of step within 2 times in step, measured in the same run.
void digitalAnalysis(benchmark::State& state, double ratio)
{
    CDocDat d;
    buildRecord(d);
    const CPlant& plant = *d.GetPlant();
    CDigitalCompCalc dialog;
    dialog.m_plant = &plant;
    dialog.m_fsw = plant.GetFsw();
    dialog.m_D = plant.GetParamC();
    dialog.m_Vref = 2.5;
    dialog.m_showVref = 1;
    dialog.LoadValues();
    dialog.m_settings.DpwmType = CDigitalCompCalc::kTrailingEdge;
    dialog.UpdateDpwm(CDigitalCompCalc::kTrailingEdge);
    double record[CDigitalCompCalc::kRecordSize];
    dialog.WriteRecord(record);
    record[7] = ratio * plant.GetFsw();
    record[1] = 1 / record[7];
    if (!ApplyDigitalRecord(57, record, plant, d.m_compensator, d.m_modulator)) state.SkipWithError("no settings");
    d.m_compensator.m_D = plant.GetParamC();
    d.m_dat.setFc(0.05 * plant.GetFsw());
    d.m_dat.setPhM(60);
    d.m_values.transientPoints = 16;
    d.TabulateLoopWithoutCompensator();
    if (d.CalculateRegulator(0, 0, nullptr) != 1) state.SkipWithError("design failed");
    const CDigitalCompAlgor designed = d.m_compensator.m_digitalComp;
    int turn = 0;
    for (auto _ : state) {
        CDigitalCompAlgor& c = d.m_compensator.m_digitalComp;
        const double k = ++turn % 2 ? 1.001 : 1.0;
        c.b0 = designed.b0 * k, c.b1 = designed.b1 * k, c.b2 = designed.b2 * k;
        const loop_analysis::LoopAnalysis a = d.AnalyseLoop();
        benchmark::DoNotOptimize(a.GM);
    }
    state.counters["fs_over_fsw"] = ratio;
    double fc = 0, pm = 0;
    int count = 0;
    d.FindCrossFrequency(fc, pm, count);
    state.counters["fc"] = fc;
    state.counters["pm"] = pm;
}
void BM_DigitalAnalysisOutOfStep(benchmark::State& state) { digitalAnalysis(state, 2.5); }
void BM_DigitalAnalysisInStep(benchmark::State& state) { digitalAnalysis(state, 2.0); }
BENCHMARK(BM_DigitalAnalysisOutOfStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigitalAnalysisInStep)->Unit(benchmark::kMicrosecond);

// The same work as BM_SingleLoopDesignChain in straight-line C++ (bench/PlainLoopFloor.h), on
// the operating data of the same record: the floor the chain is measured against, with the
// program's scaled quotients (PlainFloor) and with plain ones (PlainFloorPlainQuotients), the step
// by the loop's difference equation; and the floor with the step by transform, as the chain takes
// it for a loop it cannot write as a ratio of polynomials (TransformFloor). The loopdesign tests
// check that they give the chain's design, margins, step and Bode curves.
template <class Quotient, plain_floor::Step stepBy = plain_floor::Step::ByRecursion>
void BM_SingleLoopDesignChainFloor(benchmark::State& state)
{
    CDocDat d;
    buildRecord(d);
    const CPlant& p = *d.GetPlant();
    plain_floor::Inputs in;
    in.Vin = p.m_Vin;
    in.Vo = p.m_Vo;
    in.L = p.m_L;
    in.C = p.m_C;
    in.Rc = p.m_Rc;
    in.RL = p.m_RL;
    in.Po = p.m_Po;
    in.Fsw = p.m_Fsw;
    in.Fm = 1 / 1.8;
    in.K = 2.5 / 3.3;
    in.Vref = 2.5;
    in.R11 = d.m_compensator.m_R11;
    in.fc = d.m_dat.getFc();
    in.PhM = d.m_dat.getPhM();
    in.N = d.m_values.transientPoints;
    in.dt = d.m_values.transientTimeStep;
    plain_floor::LogSweep(d.m_dat.fmin, d.m_dat.fmax, 100, in.fDesign, in.wDesign);
    plain_floor::LogSweep(10, 1e6, 300, in.fBode, in.wBode);
    plain_floor::Results out;
    for (auto _ : state) {
        plain_floor::Run<Quotient, stepBy>(in, out);
        benchmark::DoNotOptimize(out.tMag.data());
        benchmark::DoNotOptimize(out.clPhase.data());
        benchmark::ClobberMemory();
    }
    state.counters["step_rows"] = static_cast<double>(out.step.size());
    state.counters["fc"] = out.fCross;
    state.counters["pm"] = out.phaseMargin;
}
void BM_SingleLoopDesignChainPlainFloor(benchmark::State& state)
{
    BM_SingleLoopDesignChainFloor<plain_floor::ScaledQuotient>(state);
}
BENCHMARK(BM_SingleLoopDesignChainPlainFloor)->Unit(benchmark::kMicrosecond);
void BM_SingleLoopDesignChainPlainFloorPlainQuotients(benchmark::State& state)
{
    BM_SingleLoopDesignChainFloor<plain_floor::PlainQuotient>(state);
}
BENCHMARK(BM_SingleLoopDesignChainPlainFloorPlainQuotients)->Unit(benchmark::kMicrosecond);
void BM_SingleLoopDesignChainTransformFloor(benchmark::State& state)
{
    BM_SingleLoopDesignChainFloor<plain_floor::ScaledQuotient, plain_floor::Step::ByTransform>(state);
}
BENCHMARK(BM_SingleLoopDesignChainTransformFloor)->Unit(benchmark::kMicrosecond);

} // namespace
