#include "core/GraphicInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using C = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// Stand-ins for the two design records: only their identity matters to the interface.
int g_recordA, g_recordB;
CDocDat* const kRecord = reinterpret_cast<CDocDat*>(&g_recordA);
CDocDat* const kOther = reinterpret_cast<CDocDat*>(&g_recordB);

// An element whose answers have closed forms:
// curve 1 is the constant 10 (20 dB), curve 2 the constant -1 (180 degrees), curve 3 is
// s/(2π) (20·log10 f dB, 90 degrees); every step response is the constant 1.
class FakeElement : public CGraphicInterface {
public:
    std::vector<int> GetCurveIds() override { return {1, 2}; }
    bool HasCurves(int id) override { return id != 2; }
    bool HasMarkerLine(int id) override { return id == 1; }
    double GetMarkerLine(int) override { return 1234.5; }
    C EvaluateCurve(int id, C s) override
    {
        evaluated.push_back(s);
        if (id == 1) return 10.0;
        if (id == 2) return -1.0;
        if (id == 3) return s / kTwoPi;
        return 0.0;
    }
    void BeginEvaluation() override { ++begun; }
    void SetEvaluationPoint(C s) override { points.push_back(s); }
    void FillBodeMatrix(CGraphicsSetData& set) override { curvesWhenFilled = set.getNumFunctions(0); }

    std::vector<int> GetLoopCurveIds() override { return {40}; }
    void GetBode(int, const std::vector<double>& f, std::vector<double>& mag, std::vector<double>& phase,
                 CDocDat* record, CDocDat* other) override
    {
        recordsSeen = record == kRecord && other == kOther;
        for (size_t i = 0; i < f.size(); ++i) {
            mag[i] = static_cast<double>(i);
            phase[i] = wrapped[i % wrapped.size()];
        }
    }
    std::vector<double> wrapped{-170.0, 175.0, 160.0};

    std::vector<int> GetMagnitudeCurveIds() override { return {54, 55}; }
    void FillGraphs(CGraphicsSetData&) override { ++graphsFilled; }

    // Graph 9 is inserted before graph 6: the builders still go in ascending graph id.
    CurveMap GetStageGraphs1() override
    {
        CurveMap m;
        m[9] = {65};
        m[6] = {61, 62};
        return m;
    }
    CurveMap GetStageGraphs2() override { return {{2, {56}}}; }
    CurveMap GetExtraStageGraphs() override { return {{8, {64, 61}}}; }
    CurveMap GetAnalogDesignGraphs1() override { return {{24, {90, 91}}}; }
    CurveMap GetAnalogDesignGraphs2() override { return {{33, {103, 104}}}; }
    CurveMap GetDesignDataGraphs() override { return {{28, {97, 98}}}; }
    void GetTimeBase(std::vector<double>& t) override
    {
        for (size_t i = 0; i < t.size(); ++i) t[i] = 1e-6 * static_cast<double>(i);
    }
    void GetDesignTimeBase(std::vector<double>& t) override
    {
        for (size_t i = 0; i < t.size(); ++i) t[i] = 2e-6 * static_cast<double>(i);
    }
    void FillWaveform(int id, const std::vector<double>& x, std::vector<double>& y, CGraphicsSetData* set) override
    {
        setPassed = set != nullptr;
        for (size_t i = 0; i < x.size(); ++i) y[i] = id + x[i];
    }
    void FillWaveformWithDesign(int id, const std::vector<double>& x, std::vector<double>& y, CDocDat* record,
                                CDocDat* other) override
    {
        recordsSeen = record == kRecord && other == kOther;
        for (size_t i = 0; i < x.size(); ++i) y[i] = -id * x[i];
    }

    C EvaluateKind(C s, int, CDocDat*, CDocDat*) override
    {
        stepPoints.push_back(s);
        return 1.0;
    }
    double GetStepScale(int which, int, CDocDat*, CDocDat*) override { return which == 0 ? 1000.0 : 2000.0; }
    double GetStepStartLevel(int, CDocDat*, CDocDat*) override { return 5.0; }

    std::vector<C> evaluated, points, stepPoints;
    int begun = 0;
    int curvesWhenFilled = -1;
    int graphsFilled = 0;
    bool recordsSeen = false;
    bool setPassed = false;
};

TEST(GraphicInterface, MagnitudeAndPhaseAtOneFrequency)
{
    FakeElement e;
    EXPECT_DOUBLE_EQ(e.getMagnitude(1, 50.0), 20.0);
    EXPECT_DOUBLE_EQ(e.getPhase(2, 50.0), 180.0);
    EXPECT_DOUBLE_EQ(e.getPhase(1, 50.0), 0.0);
    ASSERT_EQ(e.evaluated.size(), 3u);
    EXPECT_EQ(e.evaluated[0], C(0.0, kTwoPi * 50.0));
}

TEST(GraphicInterface, BodeArraysOverFrequencies)
{
    FakeElement e;
    std::vector<double> mag{7.0}, phase{7.0};
    e.getBode(3, {}, mag, phase);
    EXPECT_EQ(e.begun, 1);
    EXPECT_TRUE(e.points.empty());
    EXPECT_EQ(mag, std::vector<double>{7.0});

    std::vector<double> f{1.0, 10.0, 100.0};
    mag.assign(3, 0.0);
    phase.assign(1, 0.0); // too short: grown to the frequency count rather than written past
    e.getBode(3, f, mag, phase);
    EXPECT_EQ(e.begun, 2);
    ASSERT_EQ(e.points.size(), 3u);
    EXPECT_EQ(e.points[2], C(0.0, kTwoPi * 100.0));
    ASSERT_EQ(phase.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(mag[i], 20.0 * static_cast<double>(i), 1e-12);
        EXPECT_NEAR(phase[i], 90.0, 1e-12);
    }
}

TEST(GraphicInterface, StepResponseRefusals)
{
    FakeElement e;
    CMatrix response, drawing;
    response.Allocate(1, 1);
    EXPECT_FALSE(e.getStepResponse(3, 512, 1e-5, response, drawing, nullptr, nullptr));
    EXPECT_FALSE(e.getStepResponse(-1, 512, 1e-5, response, drawing, nullptr, nullptr));
    EXPECT_FALSE(e.getStepResponse(0, 512, 0.0, response, drawing, nullptr, nullptr));
    EXPECT_TRUE(e.stepPoints.empty());
    EXPECT_EQ(response.GetRowCount(), 1); // nothing written
    EXPECT_TRUE(drawing.IsEmpty());

    // An element that keeps the defaults has no start level: no step response.
    CGraphicInterface plain;
    EXPECT_FALSE(plain.getStepResponse(0, 512, 1e-5, response, drawing, nullptr, nullptr));
    // Too few samples for the generator: refused instead of drawing from a missing row.
    EXPECT_FALSE(e.getStepResponse(0, 1, 1e-5, response, drawing, nullptr, nullptr));
}

TEST(GraphicInterface, StepResponseSamplesAndDrawing)
{
    FakeElement e;
    CMatrix response, drawing;
    const double dt = 1e-5;
    double finalValue = 0;
    ASSERT_TRUE(e.getStepResponse(1, 512, dt, response, drawing, nullptr, nullptr, &finalValue));

    // N = 512 gives a curve of 512 rows. The near-DC value first (the final value, and the
    // replacement of the sample at 0); then the transform spans two curves: 513 samples
    // 1/(1024·Δt) apart. An impulse leaves nothing after the curve, so two are enough.
    const double df = 1.0 / (1024.0 * dt);
    ASSERT_EQ(e.stepPoints.size(), 514u);
    EXPECT_EQ(e.stepPoints[0], C(0.0, kTwoPi * 1e-8));
    EXPECT_EQ(e.stepPoints[1], C(0.0, 0.0));
    EXPECT_NEAR(e.stepPoints[2].imag(), kTwoPi * df, 1e-9);
    EXPECT_NEAR(e.stepPoints[513].imag(), kTwoPi * 512.0 * df, 1e-6);

    // A constant response is an impulse: the unit step response is 1 after t = 0 (0 at t = 0),
    // scaled by 0.001·1000 and lifted by the start level 5. The rows are Δt apart.
    ASSERT_EQ(response.GetRowCount(), 512);
    EXPECT_NEAR(response[1][0], dt, 1e-15);
    EXPECT_NEAR(response[511][0], 511.0 * dt, 1e-12);
    EXPECT_NEAR(response[0][1], 5.0, 1e-9);
    EXPECT_NEAR(response[300][1], 6.0, 1e-9);
    EXPECT_NEAR(finalValue, 6.0, 1e-12);

    // The step is drawn from 8 % of (t1 − t0) before the first response time to as far after
    // row m − 1 = 256, with height |H0|·0.001·2000 = 2 above the start level.
    const double t1 = 256.0 * dt;
    const double w = 0.08 * t1;
    ASSERT_EQ(drawing.GetRowCount(), 4);
    ASSERT_EQ(drawing.GetColumnCount(), 2);
    const double expected[4][2] = {{-w, 5.0}, {0.0, 5.0}, {0.0, 7.0}, {t1 + w, 7.0}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(drawing[r][0], expected[r][0], 1e-12) << "row " << r;
        EXPECT_NEAR(drawing[r][1], expected[r][1], 1e-12) << "row " << r;
    }
}

// A closed loop with a pole too slow for the curve's span: 1/(1 + s·τ) with τ = span/1.5, so the
// step has reached only 1 − e^(−1.5) = 78 % of its final value when the curve ends. The curve is
// that response over its whole span, not a response pulled onto its final value at the end.
class SlowPoleElement : public CGraphicInterface {
public:
    double tau = 0;
    C EvaluateKind(C s, int, CDocDat*, CDocDat*) override { return 1.0 / (1.0 + s * tau); }
    double GetStepScale(int, int, CDocDat*, CDocDat*) override { return 1000.0; }
    double GetStepStartLevel(int, CDocDat*, CDocDat*) override { return 0.0; }
};

TEST(GraphicInterface, AStepNotSettledInItsSpanIsDrawnAsItIs)
{
    SlowPoleElement e;
    const double dt = 1e-6;
    e.tau = 511 * dt / 1.5;
    CMatrix response, drawing;
    double finalValue = 0;
    ASSERT_TRUE(e.getStepResponse(0, 512, dt, response, drawing, nullptr, nullptr, &finalValue));
    ASSERT_EQ(response.GetRowCount(), 512);
    EXPECT_NEAR(finalValue, 1.0, 1e-9);
    double worst = 0;
    for (int k = 0; k < 512; ++k)
        worst = std::max(worst, std::fabs(response[k][1] - (1 - std::exp(-response[k][0] / e.tau))));
    EXPECT_LT(worst, 0.01);
    EXPECT_NEAR(response[511][1], 1 - std::exp(-1.5), 0.01);
}

// A span twice as long takes its first period from the shorter span's longer one: the rows are those
// a fresh computation gives, to the bit, and only the samples between the kept ones are asked for.
// A kept period of another length or time step, or of a settled span (nothing longer formed), is
// not taken.
TEST(GraphicInterface, ALongerSpanTakesTheShorterSpansLongerPeriod)
{
    class Counted : public SlowPoleElement {
    public:
        int sampled = 0;
        C EvaluateKind(C s, int kind, CDocDat* record, CDocDat* other) override
        {
            ++sampled;
            return SlowPoleElement::EvaluateKind(s, kind, record, other);
        }
    };
    const double dt = 1e-6;
    Counted e;
    e.tau = 1023 * dt / 1.5; // unsettled over 512 rows and over 1024
    CMatrix fresh, kept, drawing;
    ASSERT_TRUE(e.getStepResponse(0, 1024, dt, fresh, drawing, nullptr, nullptr));

    StepSpanMemory memory;
    ASSERT_TRUE(e.getStepResponse(0, 512, dt, kept, drawing, nullptr, nullptr, nullptr, &memory));
    EXPECT_EQ(memory.kinds[0].length, 2048);
    e.sampled = 0;
    ASSERT_TRUE(e.getStepResponse(0, 1024, dt, kept, drawing, nullptr, nullptr, nullptr, &memory));
    EXPECT_EQ(e.sampled, 1 + 1024); // the value near DC and the odd samples of the longer period
    ASSERT_EQ(kept.GetRowCount(), fresh.GetRowCount());
    for (int k = 0; k < fresh.GetRowCount(); ++k) {
        EXPECT_EQ(kept[k][0], fresh[k][0]) << k;
        EXPECT_EQ(kept[k][1], fresh[k][1]) << k;
    }

    // Another time step: the kept period is of other frequencies.
    StepSpanMemory other;
    ASSERT_TRUE(e.getStepResponse(0, 512, dt, kept, drawing, nullptr, nullptr, nullptr, &other));
    e.sampled = 0;
    ASSERT_TRUE(e.getStepResponse(0, 1024, 0.5 * dt, kept, drawing, nullptr, nullptr, nullptr, &other));
    EXPECT_GT(e.sampled, 1 + 1024);

    // A span that settled in two curves keeps nothing for the next.
    e.tau = 511 * dt / 50;
    StepSpanMemory settled;
    ASSERT_TRUE(e.getStepResponse(0, 512, dt, kept, drawing, nullptr, nullptr, nullptr, &settled));
    EXPECT_EQ(settled.kinds[0].length, 0);
}

// The slow pole answering its ratio too: the rows come from the ratio, exact to rounding, and the
// element is asked only for its value near DC (the final value); a ratio with a pole in the right
// half plane is not taken, and the step comes from the samples as before.
class SlowPoleRatio : public SlowPoleElement {
public:
    double ratioTau = 0;
    int sampled = 0;
    C EvaluateKind(C s, int kind, CDocDat* record, CDocDat* other) override
    {
        ++sampled;
        return SlowPoleElement::EvaluateKind(s, kind, record, other);
    }
    bool GetStepRatio(int, CDocDat*, CDocDat*, dv::Polynomial& num, dv::Polynomial& den) override
    {
        num = dv::Polynomial::Constant(1);
        den = dv::Polynomial::Cubic(1, ratioTau, 0, 0);
        return true;
    }
};

TEST(GraphicInterface, AStepOfARatioIsTakenFromTheRatio)
{
    SlowPoleRatio e;
    const double dt = 1e-6;
    e.tau = e.ratioTau = 511 * dt / 1.5;
    CMatrix response, drawing;
    double finalValue = 0;
    ASSERT_TRUE(e.getStepResponse(0, 512, dt, response, drawing, nullptr, nullptr, &finalValue));
    EXPECT_EQ(e.sampled, 1);
    ASSERT_EQ(response.GetRowCount(), 512);
    EXPECT_EQ(response[0][1], 0.0);
    for (int k = 1; k < 512; ++k) {
        EXPECT_NEAR(response[k][0], k * dt, 1e-15);
        EXPECT_NEAR(response[k][1], 1 - std::exp(-k * dt / e.tau), 1e-12) << k;
    }
    EXPECT_NEAR(finalValue, 1.0, 1e-9);
    ASSERT_EQ(drawing.GetRowCount(), 4);

    // The slow pole runs on well after the curve: two curves' period is not enough, and the
    // transform spans four (513 samples, then the 512 between them).
    e.sampled = 0;
    e.ratioTau = -e.tau;
    ASSERT_TRUE(e.getStepResponse(0, 512, dt, response, drawing, nullptr, nullptr, &finalValue));
    EXPECT_EQ(e.sampled, 1 + 513 + 512);
    EXPECT_NEAR(response[511][1], 1 - std::exp(-1.5), 0.01);

    // A pole fifty times faster has settled long before the curve ends: a period of two curves
    // gives the response.
    e.sampled = 0;
    e.tau = 511 * dt / 50;
    e.ratioTau = -e.tau;
    ASSERT_TRUE(e.getStepResponse(0, 512, dt, response, drawing, nullptr, nullptr, &finalValue));
    EXPECT_EQ(e.sampled, 1 + 513);
    double worst = 0;
    for (int k = 0; k < 512; ++k) worst = std::max(worst, std::fabs(response[k][1] - (1 - std::exp(-k * dt / e.tau))));
    EXPECT_LT(worst, 0.01);
}

TEST(GraphicInterface, BodeBuilderAddsGraphsCurvesAndMarkers)
{
    FakeElement e;
    CGraphicsSetData set;
    FillBodeGraphics(set, e, 3, 1.0, 100.0);
    ASSERT_EQ(set.getNumGraphics(), 2);
    EXPECT_EQ(set.getGraphicId(0), 0);
    EXPECT_EQ(set.getGraphicId(1), 1);
    EXPECT_EQ(e.curvesWhenFilled, 2); // the element fills the curves after they exist
    for (int g = 0; g < 2; ++g) {
        ASSERT_EQ(set.getNumFunctions(g), 2);
        EXPECT_EQ(set.getName(g, 0), "G");
        EXPECT_EQ(set.getName(g, 1), "Gvv_ol");
        const std::vector<double>& x = *set.getXptr(g, 1);
        ASSERT_EQ(x.size(), 3u);
        EXPECT_NEAR(x[0], 1.0, 1e-12);
        EXPECT_NEAR(x[1], 10.0, 1e-12);
        EXPECT_NEAR(x[2], 100.0, 1e-12);
        EXPECT_TRUE(set.isEnabled(g, 0));
        EXPECT_FALSE(set.isEnabled(g, 1));
        EXPECT_TRUE(set.hasVertLine(g, 0));
        EXPECT_EQ(set.getVertLine(g, 0), 1234.5);
        EXPECT_FALSE(set.hasVertLine(g, 1));
    }

    // A second element goes into the same two graphs.
    FillBodeGraphics(set, e, 3, 1.0, 100.0);
    EXPECT_EQ(set.getNumGraphics(), 2);
    EXPECT_EQ(set.getNumFunctions(0), 4);
    EXPECT_EQ(set.getNumFunctions(1), 4);
}

TEST(GraphicInterface, LoopBodeBuilderUnwrapsThePhase)
{
    FakeElement e;
    CGraphicsSetData set;
    FillBodeGraphicsWithDesign(set, e, kRecord, kOther, 3, 10.0, 1000.0);
    EXPECT_TRUE(e.recordsSeen);
    ASSERT_EQ(set.getNumFunctions(1), 1);
    EXPECT_EQ(set.getName(0, 0), "T");
    EXPECT_EQ(*set.getYptr(0, 0), (std::vector<double>{0.0, 1.0, 2.0}));
    // 175 after -170 is an upward jump of 345: the rest of the curve moves down by 360.
    EXPECT_EQ(*set.getYptr(1, 0), (std::vector<double>{-170.0, -185.0, -200.0}));
    EXPECT_NEAR(set.getXptr(1, 0)->at(1), 100.0, 1e-9);
}

TEST(GraphicInterface, MagnitudeBuilder)
{
    FakeElement e;
    CGraphicsSetData set;
    FillMagnitudeGraphics(set, e, 2, 150e3, 30e6);
    ASSERT_EQ(set.getNumGraphics(), 1);
    EXPECT_EQ(set.getTitle(0), "Magnitude (dB) vs frequency");
    ASSERT_EQ(set.getNumFunctions(0), 2);
    EXPECT_EQ(set.getName(0, 0), "Att_dm");
    EXPECT_EQ(set.getName(0, 1), "Att_cm");
    EXPECT_NEAR(set.getXptr(0, 1)->at(1), 30e6, 1e-6);
    EXPECT_EQ(e.graphsFilled, 1);
}

TEST(GraphicInterface, WaveformBuilderOrdersGraphsAndDefaultsTo300Points)
{
    FakeElement e;
    CGraphicsSetData set;
    FillWaveformGraphics(set, e, 0);
    ASSERT_EQ(set.getNumGraphics(), 3);
    EXPECT_EQ(set.getGraphicId(0), 6);
    EXPECT_EQ(set.getGraphicId(1), 9);
    EXPECT_EQ(set.getGraphicId(2), 2);
    EXPECT_EQ(set.getTitle(0), "Inductor and Diode current vs time");
    EXPECT_EQ(set.getYUnits(0), "A");
    ASSERT_EQ(set.getNumFunctions(0), 2);
    EXPECT_EQ(set.getFunctionId(0, 1), 62);
    EXPECT_EQ(set.getName(0, 1), "iD(A)");
    EXPECT_FALSE(set.getCatalogFlag(0, 0));
    for (int g = 0; g < 3; ++g) {
        for (int c = 0; c < set.getNumFunctions(g); ++c) {
            const std::vector<double>& x = *set.getXptr(g, c);
            const std::vector<double>& y = *set.getYptr(g, c);
            ASSERT_EQ(x.size(), 300u);
            ASSERT_EQ(y.size(), 300u);
            EXPECT_NEAR(x[299], 299e-6, 1e-18);
            EXPECT_NEAR(y[299], set.getFunctionId(g, c) + 299e-6, 1e-12);
        }
    }
    EXPECT_TRUE(e.setPassed);

    CGraphicsSetData small;
    FillWaveformGraphicsOfMap(small, e, {{3, {57}}}, 5);
    EXPECT_EQ(small.getXptr(0, 0)->size(), 5u);
}

TEST(GraphicInterface, DesignWaveformsUseTheSecondTimeBaseAndTheRecords)
{
    FakeElement e;
    CGraphicsSetData set;
    FillWaveformGraphicsWithDesign(set, e, kRecord, kOther, 4);
    EXPECT_TRUE(e.recordsSeen);
    ASSERT_EQ(set.getNumGraphics(), 1);
    EXPECT_EQ(set.getGraphicId(0), 28);
    EXPECT_EQ(set.getTitle(0), "Timing Diagram");
    EXPECT_EQ(*set.getXptr(0, 1), (std::vector<double>{0.0, 2e-6, 4e-6, 6e-6}));
    EXPECT_NEAR(set.getYptr(0, 1)->at(3), -98 * 6e-6, 1e-15);

    // The map form with the records keeps the element's own time base.
    CGraphicsSetData other;
    FillWaveformGraphicsOfMapWithDesign(other, e, {{29, {99}}}, kRecord, kOther, 3);
    EXPECT_EQ(*other.getXptr(0, 0), (std::vector<double>{0.0, 1e-6, 2e-6}));
    EXPECT_NEAR(other.getYptr(0, 0)->at(2), -99 * 2e-6, 1e-15);
}

TEST(GraphicInterface, IdListsFlattenTheMapsInGraphOrder)
{
    FakeElement e;
    EXPECT_EQ(e.GetWaveformIds1(), (std::vector<int>{61, 62, 65}));
    EXPECT_EQ(e.GetWaveformIds2(), std::vector<int>{56});
    EXPECT_TRUE(e.GetWaveformIds3().empty());
    EXPECT_EQ(e.GetWaveformIdsExtra1(), (std::vector<int>{90, 91}));
    EXPECT_EQ(e.GetWaveformIdsExtra2(), (std::vector<int>{103, 104}));
    EXPECT_EQ(e.GetStageCurveIds(), (std::vector<int>{61, 62, 65, 56}));
    EXPECT_EQ(e.GetExtraStageCurveIds(), (std::vector<int>{64, 61}));
    EXPECT_EQ(e.GetAnalogDesignCurveIds(), (std::vector<int>{90, 91, 103, 104}));
}

TEST(GraphicInterface, DefaultsOfTheInterface)
{
    CGraphicInterface plain;
    double f = 1.5, dt = 2.5;
    int n = 7;
    EXPECT_EQ(plain.GetTransientSettings(f, n, dt, nullptr, nullptr), 1);
    EXPECT_EQ(f, 1.5);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(dt, 2.5);
    EXPECT_TRUE(plain.HasCurves(1));
    EXPECT_EQ(plain.EvaluateCurve(1, C(0, 1)), C(0, 0));
    EXPECT_EQ(plain.GetStepScale(0, 0, nullptr, nullptr), -1.0);
    EXPECT_EQ(plain.GetStepStartLevel(0, nullptr, nullptr), -1.0);
    EXPECT_EQ(plain.GetTimePointCount(), 0);
    CGraphicsSetData set;
    FillBodeGraphics(set, plain, 10, 1.0, 1e3);
    EXPECT_EQ(set.getNumGraphics(), 2); // graphs without curves
    EXPECT_EQ(set.getNumFunctions(0), 0);
}

} // namespace
