// The design document's graph refresh: all nine panels and the Waveforms set rebuilt at the default
// point counts (300 Bode, 600 Nyquist, the step responses, 300 waveform samples).
#include "document/CtrolDoc.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"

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
