// The panels and the design's searches evaluate the loops over whole sweeps. For every shipped
// sample design (analog and digital compensators, rational and tabulated plants, the double loop,
// peak current mode, the PFC and the bridges) and each of its loops, the sweep forms give the bits
// of the point-by-point functions: over a rising sweep longer than a stretch, one that falls back,
// a few points and a single one (as the crossing searches ask).
#include "tests/document/SampleDesigns.h"

#include "core/GraphPresets.h"
#include "core/GraphicsSetData.h"
#include "core/NumericHelpers.h"
#include "plants/PlantContext.h"
#include "plants/SampledLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <set>
#include <vector>

namespace {

using namespace dv::testing;
using Complex = std::complex<double>;

constexpr double kTwoPi = 6.283185307179586;

// Equal to the bit, zero signs included; any NaN matches any NaN.
bool SameBits(double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Complex a, Complex b) { return SameBits(a.real(), b.real()) && SameBits(a.imag(), b.imag()); }

std::vector<double> LogSweep(double f0, double f1, int n)
{
    std::vector<double> f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) f[static_cast<size_t>(i)] = f0 * std::pow(f1 / f0, i / (n - 1.0));
    return f;
}

// The frequency sets of the check, in Hz.
std::vector<std::vector<double>> Sweeps(double fmin, double fmax)
{
    const std::vector<double> rising = LogSweep(fmin, fmax, 150);
    const std::vector<double> falling(rising.rbegin() + 40, rising.rbegin() + 70);
    return {rising, falling, LogSweep(fmin * 3, fmin * 7, 8), {0.37 * fmax}};
}

std::vector<double> Angular(const std::vector<double>& f)
{
    std::vector<double> w(f.size());
    for (size_t i = 0; i < f.size(); ++i) w[i] = kTwoPi * f[i];
    return w;
}

// What the loop's plant answers over the sweeps with the two records the panels pass it.
void ExpectSweepFormsArePointByPoint(CPlant& plant, CDocDat* record, CDocDat* other)
{
    std::set<int> loopIds = {CPlant::kLoopWithoutCompensator, CPlant::kLoopGain, CPlant::kClosedLoop};
    for (int id : plant.GetLoopCurveIds()) loopIds.insert(id);
    for (const std::vector<double>& f : Sweeps(record->m_dat.fmin, record->m_dat.fmax)) {
        SCOPED_TRACE(testing::Message() << f.size() << " points from " << f.front() << " Hz");
        const std::vector<double> w = Angular(f);
        const int n = static_cast<int>(w.size());
        std::vector<Complex> out(w.size());
        for (int id : loopIds) {
            plant.EvaluateKindOnAxis(id, w.data(), n, out.data(), record, other);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(SameBits(out[i], plant.EvaluateKind(id, Complex(0.0, w[i]), record, other)))
                    << "function " << id << " at " << f[i] << " Hz";
            // The Bode curve of the function against its magnitude and phase point by point.
            std::vector<double> magnitude, phase;
            plant.GetBode(id, f, magnitude, phase, record, other);
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(SameBits(magnitude[i], plant.GetModdB(id, f[i], record, other))) << "function " << id;
                ASSERT_TRUE(SameBits(phase[i], plant.GetArgDeg(id, f[i], record, other))) << "function " << id;
            }
        }
        // G itself: the outer loop of a double loop sees the inner loop closed.
        plant.EvaluateOnAxis(w.data(), n, out.data());
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(SameBits(out[i], plant.Evaluate(0.0, w[i]))) << "G at " << f[i] << " Hz";
        plant.EvalLoopGainOnAxis(w.data(), n, out.data(), record, other);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(SameBits(out[i], plant.EvalLoopGain(Complex(0.0, w[i]), record, other)))
                << "loop gain at " << f[i] << " Hz";
        for (int id : plant.GetCurveIds()) {
            plant.EvaluateCurveOnAxis(id, w.data(), n, out.data());
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(SameBits(out[i], plant.EvaluateCurve(id, Complex(0.0, w[i]))))
                    << "curve " << id << " at " << f[i] << " Hz";
        }
    }
}

// The plant's Bode set as the panel fills it against the curve interface's point-by-point sweep.
void ExpectBodeMatrixIsPointByPoint(CPlant& plant, double fmin, double fmax)
{
    CGraphicsSetData set;
    FillBodeGraphics(set, plant, 300, fmin, fmax);
    ASSERT_GE(set.getNumGraphics(), 2);
    int curves = 0;
    for (int id : plant.GetCurveIds()) {
        const int cm = set.FindFunction(kGraphBodeMagnitude, id);
        const int cp = set.FindFunction(kGraphBodePhase, id);
        if (cm < 0 || cp < 0) continue;
        ++curves;
        std::vector<double> magnitude, phase;
        plant.getBode(id, *set.getXptr(kGraphBodeMagnitude, cm), magnitude, phase);
        UnwrapPhase(phase);
        const std::vector<double>& m = *set.getYptr(kGraphBodeMagnitude, cm);
        const std::vector<double>& p = *set.getYptr(kGraphBodePhase, cp);
        ASSERT_EQ(m.size(), magnitude.size());
        ASSERT_EQ(p.size(), phase.size());
        for (size_t i = 0; i < m.size(); ++i) {
            ASSERT_TRUE(SameBits(m[i], magnitude[i])) << "curve " << id << " point " << i;
            ASSERT_TRUE(SameBits(p[i], phase[i])) << "curve " << id << " point " << i;
        }
    }
    EXPECT_GE(curves, 1);
}

TEST(SweepForms, EveryLoopOfEverySampleGivesThePointByPointBits)
{
    // The kinds the samples must bring for the table to cover them.
    bool sampled = false, tabulated = false, doubleLoop = false, direct = false, analog = false;
    for (const SampleDesign& sample : SampleDesigns()) {
        SCOPED_TRACE(sample.file);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        FlowHost& host = RecordHost<FlowHost>(doc);
        sample.run(doc, host);
        const bool twoLoops =
            doc.m_designType == CCtrolDoc::kDesignDoubleLoop || doc.m_designType == CCtrolDoc::kDesignPfc;
        for (CDocDat* record : {&doc.m_outerRecord, &doc.m_innerRecord}) {
            if (record == &doc.m_innerRecord && !twoLoops) continue;
            SCOPED_TRACE(record == &doc.m_innerRecord ? "inner loop" : "outer loop");
            CPlant* plant = record->GetPlant();
            ASSERT_NE(plant, nullptr);
            const int compensator = record->m_compensator.m_type;
            sampled = sampled || sampled_loop::LoopTiming(record, *plant).Sampled();
            tabulated = tabulated || plant->IsSourceCode() || plant->IsTxtFile();
            doubleLoop = doubleLoop || plant->IsDoubleLoop();
            direct = direct || plant_context::IsDirectCompensator(compensator);
            analog = analog || !IsDigitalCompensator(compensator);
            // As the Bode panel passes the records (the active loop's and the inner one) and as the
            // Nyquist panel does (the outer and the inner one).
            ExpectSweepFormsArePointByPoint(*plant, record, &doc.m_innerRecord);
            if (record != &doc.m_outerRecord) ExpectSweepFormsArePointByPoint(*plant, &doc.m_outerRecord, &doc.m_innerRecord);
            ExpectBodeMatrixIsPointByPoint(*plant, record->m_dat.fmin, record->m_dat.fmax);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_TRUE(sampled);
    EXPECT_TRUE(tabulated);
    EXPECT_TRUE(doubleLoop);
    EXPECT_TRUE(direct);
    EXPECT_TRUE(analog);
}

} // namespace
