// What a user signs a design off with, sample by sample: each shipped sample made by its flow and
// opened as the program opens it (and data/Default.tro, opened and designed again). The status
// bar's fc, PhM and GM are held against crossings of the loop gain found apart on a fine grid; the
// curves of the step pane against step responses worked out apart from the program's transform,
// over the whole window, and the window against the response's settling. No figure of the status
// bar, the reports or the transient read-outs is infinite or not a number.
#include "tests/document/SampleDesigns.h"

#include "core/AppState.h"
#include "tests/TestData.h"
#include "tests/TestOutput.h"
#include "tests/helpers/IndependentMargins.h"
#include "tests/helpers/IndependentStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace {

using namespace dv::testing;
using C = std::complex<double>;

constexpr double kTwoPi = 2 * std::numbers::pi;

std::string DataFolder()
{
    const char* env = std::getenv("DRAVOLINE_DATA_DIR");
    return env && *env ? std::string(env) : TestDataPath() + "/../../data";
}

bool IsDoubleLoop(const CCtrolDoc& doc)
{
    return doc.m_designType == CCtrolDoc::kDesignDoubleLoop || doc.m_designType == CCtrolDoc::kDesignPfc;
}

// The status bar of the loop shown against the loop gain's own crossings.
void ExpectStatusIsTheLoops(CCtrolDoc& doc, int loop)
{
    SCOPED_TRACE(loop == 1 ? "inner loop" : "outer loop");
    doc.m_activeLoop = loop;
    CDocDat& record = loop == 1 ? doc.m_innerRecord : doc.m_outerRecord;
    doc.UpdateStatusBar(TRUE);
    CPlant& plant = *record.GetPlant();
    // A sampled loop's response repeats itself mirrored above half the sampling frequency: its
    // margins are read up to there, whatever the design's range.
    double fmax = record.m_dat.fmax;
    if (record.IsDigitalRegulator() == 1) fmax = 0.5 * record.m_compensator.m_digitalComp.Fsamp * (1 - 1e-9);
    const LoopMargins truth = FindMarginsApart(
        [&](double f) { return plant.EvaluateKind(CPlant::kLoopGain, C(0, kTwoPi * f), &doc.m_outerRecord, &doc.m_innerRecord); },
        record.m_dat.fmin, fmax);
    ASSERT_TRUE(truth.crossing);
    EXPECT_NEAR(GetStatusFc(), truth.fc, 0.005 * truth.fc);
    EXPECT_NEAR(GetStatusPhM(), truth.phM, 0.05);
    if (truth.phaseCrossover) {
        EXPECT_NEAR(GetStatusGM(), truth.gm, 0.05) << "phase crossover at " << truth.fpc << " Hz";
    } else {
        EXPECT_EQ(GetStatusGM(), kStatusUnbounded);
    }
    std::printf("  %s loop: status fc %.6g Hz, PhM %.4f, GM %.4f dB; apart fc %.6g Hz, PhM %.4f, GM %.4f dB at %.6g Hz\n",
                loop == 1 ? "inner" : "outer", GetStatusFc(), GetStatusPhM(), GetStatusGM(), truth.fc, truth.phM,
                truth.phaseCrossover ? truth.gm : 0.0, truth.fpc);
    const double att = GetStatusAtt();
    EXPECT_TRUE(att == kStatusNoValue || std::isfinite(att)) << att;
    for (double v : {GetStatusFc(), GetStatusPhM()}) EXPECT_TRUE(std::isfinite(v)) << v;
}

struct DrawnStep {
    int kind;
    const char* name; // of the pane's series, before the unit of the quantity in parentheses
    int enabled;
};

// Every step curve of the step pane against the step response of its closed loop worked out
// apart: within 1 % of the step over the whole window, and settled within 2 % of the step by the
// window's end (and after it).
void ExpectStepsAreTheLoops(CCtrolDoc& doc)
{
    if (doc.m_designType == CCtrolDoc::kDesignPfc) return; // its pane shows line waveforms
    CDocDat& r = doc.m_outerRecord;
    CDocDat* inner = IsDoubleLoop(doc) ? &doc.m_innerRecord : nullptr;
    const DocDatValues& v = r.m_values;
    ASSERT_EQ(doc.BuildTransientPanel(), 1);
    const CGrafi& pane = r.m_graphs[CDocDat::kGraphTransients];
    const DrawnStep steps[] = {{0, "RefeStep", v.refStepEnable}, {1, "ImpedSal", v.ioStepEnable},
                               {2, "AudioSus", v.vinStepEnable}};
    CPlant& plant = *r.GetPlant();
    int checked = 0;
    for (const DrawnStep& s : steps) {
        if (!s.enabled) continue;
        SCOPED_TRACE(s.name);
        const CFunci* curve = nullptr;
        for (int k = 0; k < pane.getnNumFuncis(); ++k)
            if (pane.getPtrFunci(k)->getName().str().rfind(std::string(s.name) + "(", 0) == 0)
                curve = pane.getPtrFunci(k);
        ASSERT_NE(curve, nullptr);
        const auto H = [&](double w) { return plant.EvaluateKind(C(0, w), s.kind, &r, inner); };
        const C h0 = H(kTwoPi * 1e-8);
        const double start = plant.GetStepStartLevel(s.kind, &r, inner);
        const double scale = 0.001 * plant.GetStepScale(0, s.kind, &r, inner);
        const IndependentStep unit(H, h0.real(), 1e-4, 1e9);
        const auto y = [&](double t) { return start + scale * unit(t); };
        const double finalValue = start + scale * h0.real();

        const int n = curve->getnNumPoints();
        ASSERT_GT(n, 10);
        const double window = curve->getx(n - 1);
        // The first rows one by one (where a transform is most likely off), then rows spread over
        // the window.
        std::vector<int> rows;
        for (int k = 0; k < std::min(n, 24); ++k) rows.push_back(k);
        for (int k = 1; k <= 120; ++k) rows.push_back(static_cast<int>(static_cast<long long>(n - 1) * k / 120));
        std::vector<double> truth(rows.size());
        double excursion = std::fabs(finalValue - start);
        for (size_t i = 0; i < rows.size(); ++i) {
            truth[i] = y(curve->getx(rows[i]));
            excursion = std::max(excursion, std::fabs(truth[i] - start));
        }
        ASSERT_GT(excursion, 0);
        double worst = 0, worstAt = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const double e = std::fabs(curve->gety(rows[i]) - truth[i]);
            if (!(e <= worst)) {
                worst = e;
                worstAt = curve->getx(rows[i]);
            }
        }
        EXPECT_LE(worst / excursion, 0.01) << "drawn off by " << 100 * worst / excursion << " % of the step at "
                                           << worstAt << " s (window " << window << " s)";
        double unsettled = 0, unsettledAt = 0;
        for (int k = 0; k <= 60; ++k) {
            const double t = window * (0.97 + 3.0 * k / 60);
            const double e = std::fabs(y(t) - finalValue);
            if (e > unsettled) {
                unsettled = e;
                unsettledAt = t;
            }
        }
        EXPECT_LE(unsettled / excursion, 0.02) << "still " << 100 * unsettled / excursion << " % of the step off at "
                                               << unsettledAt << " s (window " << window << " s)";
        std::printf("  %s: window %.4g s, drawn within %.3f %% of the step, %.3f %% off the final value after it\n", s.name,
                    window, 100 * worst / excursion, 100 * unsettled / excursion);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// No figure the user reads is infinite or not a number.
void ExpectNoInfiniteFigures(CCtrolDoc& doc)
{
    const std::regex word("(^|[^A-Za-z])(inf|nan)([^A-Za-z]|$)", std::regex::icase);
    doc.MakeInputReport();
    doc.MakeOutputReport();
    for (CDocDat* record : {&doc.m_outerRecord, &doc.m_innerRecord}) {
        const DocDatValues& v = record->m_values;
        EXPECT_FALSE(std::regex_search(v.resultsReport.str(), word)) << v.resultsReport.str();
        EXPECT_FALSE(std::regex_search(v.inputReport.str(), word)) << v.inputReport.str();
    }
    const DocDatValues& v = doc.m_outerRecord.m_values;
    for (double x : {static_cast<double>(v.transientPoints), v.transientTimeStep, v.transientBandwidth, v.transientShown})
        EXPECT_TRUE(std::isfinite(x)) << x;
}

void ExpectFiguresAreTheLoops(CCtrolDoc& doc)
{
    ExpectStatusIsTheLoops(doc, 0);
    if (IsDoubleLoop(doc)) ExpectStatusIsTheLoops(doc, 1);
    doc.m_activeLoop = 0;
    ExpectStepsAreTheLoops(doc);
    ExpectNoInfiniteFigures(doc);
}

TEST(SampleFigures, StatusAndStepPaneOfEverySampleAreWhatItsLoopDoes)
{
    const std::string out = TestOutputFolder("sample-figures");
    for (const SampleDesign& sample : SampleDesigns()) {
        SCOPED_TRACE(sample.file);
        std::printf("%s\n", sample.file);
        const std::string made = out + "/" + std::filesystem::path(sample.file).filename().string();
        ASSERT_EQ(WriteSampleDesign(sample, made), "");
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(made.c_str()));
        ExpectFiguresAreTheLoops(doc);
    }
}

TEST(SampleFigures, TheDefaultDesignDesignedAgain)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument((DataFolder() + "/Default.tro").c_str()));
    ASSERT_EQ(doc.m_designType, CCtrolDoc::kDesignSingleLoop);
    ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
    ExpectFiguresAreTheLoops(doc);
}

// The inner loop of the double-loop sample has an attenuation at the switching frequency and a
// gain margin of its own: its Type 2 current compensator behind the 0.1 V/A sensor, taken from
// the components the design chose.
TEST(SampleFigures, TheInnerLoopOfADoubleLoopHasItsOwnAttenuationAndGainMargin)
{
    std::vector<SampleDesign> samples = SampleDesigns();
    const auto sample = std::find_if(samples.begin(), samples.end(), [](const SampleDesign& s) {
        return std::string(s.file) == "examples/Double loop buck (average current).tro";
    });
    ASSERT_NE(sample, samples.end());
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    FlowHost& host = RecordHost<FlowHost>(doc);
    sample->run(doc, host);
    ASSERT_EQ(doc.m_designType, CCtrolDoc::kDesignDoubleLoop);
    const CDocDat& inner = doc.m_innerRecord;
    ASSERT_EQ(inner.m_compensator.m_type, 17);
    const double R2 = inner.m_ccc.R2, C2 = inner.m_ccc.C2, C3 = inner.m_ccc.C3, R11 = inner.m_compensator.m_R11;
    const C s(0, kTwoPi * inner.GetPlant()->m_Fsw);
    const C type2 = (1.0 + s * R2 * C2) / (s * R11 * (C2 + C3) * (1.0 + s * R2 * C2 * C3 / (C2 + C3)));
    const double attenuation = 20 * std::log10(std::abs(0.1 * type2));
    EXPECT_NEAR(inner.m_dat.getAttenuationFsw(), attenuation, 0.01);
    doc.m_activeLoop = 1;
    doc.UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusAtt(), attenuation, 0.01);
    EXPECT_NE(GetStatusGM(), kStatusNoValue);
    std::printf("inner loop: Att %.4g dB (fsw %g Hz), GM %.4g dB\n", attenuation, inner.GetPlant()->m_Fsw,
                GetStatusGM());
}

} // namespace
