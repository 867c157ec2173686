// The design document's recalculation: the full chain of a design (compensators, the nine graphs at
// the default point counts -- 300 Bode, 600 Nyquist, the step responses, 300 waveform samples -- and
// both reports), and the graph refresh alone.
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Services.h"

#include "tests/loopdesign/LoopDesignFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The voltage-mode buck with its defaults, a 2.5 V / 3.3 V divider, a 1.8 V ramp and a Type 3 with
// R11 = 10 kOhm designed by the K factor at 20 kHz and 60 degrees; reference step on; Bode shows G,
// K, R and T.
void buildSingleLoop(CCtrolDoc& doc)
{
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc.m_outerRecord;
    std::unique_ptr<CPlant> plant(CreatePlant(3));
    const std::vector<double*> all = plant->GetAllValuePtrs();
    const std::vector<double> values = plant->GetDefaultValues();
    for (size_t i = 0; i < all.size() && i < values.size(); ++i) *all[i] = values[i];
    plant->ValidateInputs();
    d.SetPlant(*plant);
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
    doc.RelinkNestedRecords();
    d.TabulateLoopWithoutCompensator();
    d.CalculateRegulator(0, 0, nullptr);
    d.m_values.refStepEnable = 1;
    d.CalculateTransients(nullptr);
    d.m_values.showG = d.m_values.showK = 1;
    d.m_values.showLoop[DocDatValues::kShowR] = 1;
    d.m_values.showLoop[DocDatValues::kShowT] = 1;
}

void BM_RefreshGraphsSingleLoop(benchmark::State& state)
{
    CCtrolDoc doc;
    buildSingleLoop(doc);
    for (auto _ : state) {
        doc.RefreshGraphs();
        benchmark::ClobberMemory();
    }
    state.counters["bode_points"] = doc.m_outerRecord.m_graphs[0].getPtrFunci(0)->getnNumPoints();
    state.counters["step_rows"] = doc.m_outerRecord.m_refStep.GetRowCount();
}
BENCHMARK(BM_RefreshGraphsSingleLoop)->Unit(benchmark::kMicrosecond);

// The default boost PFC in the inner loop with its line model computed; the outer loop active.
void BM_RefreshGraphsPfc(benchmark::State& state)
{
    CCtrolDoc doc;
    doc.m_designType = CCtrolDoc::kDesignPfc;
    std::unique_ptr<CPlant> plant(CreatePlant(52));
    plant->SetDefaults();
    plant->ValidateInputs();
    doc.m_innerRecord.SetPlant(*plant);
    auto gain = [](CMetaFunci& e, double g) {
        e.m_type = 18;
        e.m_poly[2][4] = g;
        e.m_poly[3][4] = 1.0;
    };
    gain(doc.m_innerRecord.m_sensor, 0.25);
    gain(doc.m_outerRecord.m_sensor, 0.01);
    CMetaFunci& r = doc.m_outerRecord.m_compensator;
    r.m_type = 4, r.m_poly[2][4] = 2000, r.m_poly[3][3] = 1, r.m_poly[3][4] = 100, r.m_K4 = 100;
    CMetaFunci& m = doc.m_outerRecord.m_multiplier;
    m.m_type = 61, m.m_KB = 1e-3, m.m_feedForward = 0;
    doc.RelinkNestedRecords();
    if (doc.CalcPfcLineModel() != 1) state.SkipWithError("line model failed");
    doc.m_outerRecord.m_values.showLoop[DocDatValues::kShowT] = 1;
    for (auto _ : state) {
        doc.RefreshGraphs();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RefreshGraphsPfc)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Each builder alone on the same design, to see where a refresh spends its time. The argument
// picks the builder: 0 Bode (300 points), 1 Nyquist (600), 2 transients, 3 to 5 graphs 4 to 6,
// 6 and 7 graphs 7 and 8, 8 the Waveforms window's set.
void BM_RefreshGraphsByBuilder(benchmark::State& state)
{
    CCtrolDoc doc;
    buildSingleLoop(doc);
    doc.RefreshGraphs();
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        switch (which) {
        case 0: doc.BuildBodeGraphs(300); break;
        case 1: doc.BuildNyquistPanel(600); break;
        case 2: doc.BuildTransientPanel(); break;
        case 3: doc.BuildWaveformPanelA(); break;
        case 4: doc.BuildWaveformPanelB(); break;
        case 5: doc.BuildWaveformPanelC(); break;
        case 6: doc.BuildDesignPanelA(); break;
        case 7: doc.BuildDesignPanelB(); break;
        default: doc.RefillWaveformsSet(); break;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RefreshGraphsByBuilder)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

using namespace dv::testing;

// The whole chain of the single-loop voltage-mode buck: a 2.5 V / 3.3 V divider, a 1.8 V ramp and a
// Type 3 with R11 = 10 kOhm at 20 kHz and 60 degrees; the design, every graph and both reports.
void BM_CalcSingleLoop(benchmark::State& state)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    const std::unique_ptr<CPlant> plant = DefaultPlant(3);
    CMetaFunci sensor, modulator, compensator;
    SetDivider(sensor, 2.5 / 3.3, 3.3);
    SetGain(modulator, 1 / 1.8);
    SetCompensatorType(compensator, 4, 10000, 2.5);
    if (doc.SetInputDataSL(*plant, sensor, compensator, modulator, 20000, 1e6, 10, 60, 5, 0) != 1)
        state.SkipWithError("input data refused");
    for (auto _ : state) {
        if (doc.CalcSingleLoop(0, 0) != 1) state.SkipWithError("design failed");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalcSingleLoop)->Unit(benchmark::kMicrosecond);

// The DC-DC double loop on the inductor-current buck: inner Type 2 on a 0.1 V/A sensor at 20 kHz,
// outer Type 3 at 2 kHz; both designs, every graph and both reports.
void BM_CalcDoubleLoop(benchmark::State& state)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    doc.m_designType = CCtrolDoc::kDesignDoubleLoop;
    const std::unique_ptr<CPlant> plant = DefaultPlant(40);
    CMetaFunci innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator, outerCompensator;
    SetCurrentSensor(innerSensor, 0.1);
    SetGain(innerModulator, 1 / 1.8);
    SetCompensatorType(innerCompensator, 17, 10000, 1.0);
    SetDivider(outerSensor, 2.5 / 3.3, 3.3);
    SetGain(outerModulator, 1.0);
    SetCompensatorType(outerCompensator, 4, 10000, 2.5);
    if (doc.SetInputDataDL(*plant, innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator,
                           outerCompensator, 20000, 60, 2000, 60, 1e6, 10, 0, FALSE, FALSE) != 1)
        state.SkipWithError("input data refused");
    for (auto _ : state) {
        if (doc.CalcDoubleLoop(0, 0, 0, 1) != 1) state.SkipWithError("design failed");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalcDoubleLoop)->Unit(benchmark::kMicrosecond);

// The default boost PFC: inner Type 2 at 5 kHz on a 0.25 V/A sensor, outer Type 2 at 5 Hz, the
// multiplier without feed-forward; both designs with the line model, every graph and both reports.
void BM_CalcPfc(benchmark::State& state)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    doc.m_designType = CCtrolDoc::kDesignPfc;
    std::unique_ptr<CPlant> plant(CreatePlant(52));
    plant->SetDefaults();
    plant->ValidateInputs();
    CMetaFunci innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator, outerCompensator;
    SetCurrentSensor(innerSensor, 0.25);
    SetGain(innerModulator, 1 / 5.0);
    SetCompensatorType(innerCompensator, 17, 10000, 1.0);
    SetDivider(outerSensor, 2.5 / 400, 400);
    SetGain(outerModulator, 1.0);
    SetCompensatorType(outerCompensator, 31, 100000, 2.5);
    CMetaFunci multiplier;
    multiplier.m_type = 61, multiplier.m_KB = 1.0, multiplier.m_Km = 1.0, multiplier.m_V = 0.1;
    multiplier.m_feedForward = 0;
    if (doc.SetInputDataPFC(*plant, innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator,
                            outerCompensator, multiplier, 5000, 60, 5, 60, 1e6, 1, 0, FALSE, FALSE) != 1)
        state.SkipWithError("input data refused");
    for (auto _ : state) {
        if (doc.CalcDoubleLoop(0, 0, 0, 1) != 1) state.SkipWithError("design failed");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalcPfc)->Unit(benchmark::kMicrosecond);

// The single-loop flow once the dialog answered OK (goal: 3 ms): the input stored, the design
// method set, the design with every graph and both reports, the method box made again.
void BM_SingleLoopFlowAfterOk(benchmark::State& state)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    SingleLoopInput input;
    CopyPlantInto(input.plant, *DefaultPlant(3));
    SetDivider(input.sensor, 2.5 / 3.3, 3.3);
    SetGain(input.modulator, 1 / 1.8);
    SetCompensatorType(input.compensator, 4, 10000, 2.5);
    input.fc = 20000;
    input.fmax = 1e6;
    input.fmin = 10;
    input.phM = 60;
    for (auto _ : state) {
        // A record that holds a design would ask before it is replaced.
        doc.m_outerRecord.m_values.savedManualFreqs = {};
        doc.ApplySingleLoopInput(input);
        benchmark::ClobberMemory();
    }
    if (doc.m_outerRecord.m_values.calculated != 1) state.SkipWithError("design failed");
}
BENCHMARK(BM_SingleLoopFlowAfterOk)->Unit(benchmark::kMicrosecond);

// The method box's solution-map limits over 100 points for the designed buck (goal: 0.2 ms).
void BM_CalcRegulatorResponse(benchmark::State& state)
{
    CCtrolDoc doc;
    buildSingleLoop(doc);
    std::vector<double> f(100), lower(100), upper(100), extra(100);
    for (auto _ : state) {
        if (doc.CalcRegulatorResponse(100, f.data(), lower.data(), upper.data(), extra.data(), 4) != 1)
            state.SkipWithError("no limits");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalcRegulatorResponse)->Unit(benchmark::kMicrosecond);

} // namespace
