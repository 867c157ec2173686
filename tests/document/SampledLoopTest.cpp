// The digital loop the program designs, shows and refuses, held against the loop its hardware
// runs, built apart (tests/helpers/SampledBuckModel.h): status figures, loop curves, refusals and
// the digital version of an analog design behind a hold.
#include "tests/document/SampleDesigns.h"

#include "core/AppState.h"
#include "tests/TestOutput.h"
#include "tests/helpers/SampledBuckModel.h"

#include "libs/nimbrel/Nimbrel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;
using namespace dv::testing::sampled;

const char* const kNoSolutionHead = "Using data just introduced a correct solution cannot be generated";

// The independent model of a record's digital loop: its plant's inputs, its DPWM settings, the
// ADC's gain times Gmod, the divider's gain.
SampledBuck ModelOf(const CDocDat& r)
{
    const CPlant& plant = *r.GetPlant();
    const double* p = r.m_compensator.m_digitalParams;
    const double fs = p[7], Te = 1 / plant.m_Fsw;
    const Drive drive = DpwmDrive(static_cast<int>(p[11]), p[1], plant.m_Vo / plant.m_Vin, Te, fs);
    const double adc = (std::pow(2.0, p[6]) - 1) / (p[5] - p[4]);
    return SampledBuck(Buck(plant), fs, drive, r.m_sensor.m_sensorGain, adc * p[2]);
}

// The loop's independent PI at a design point: R(z) = Kp·(z − d)/(z − 1) turning the loop to
// −180° + PhM at fc with unit gain; false when no zero in [0, 1] does.
bool PiAt(const SampledBuck& model, double fc, double phM, double& b1, double& b2)
{
    const C z = std::polar(1.0, 2 * kPi * fc * model.Ts);
    const C L0 = model.LoopWithoutCompensator(fc) / (z - 1.0);
    // arg(z − d) must be −180° + PhM − arg L0, in (0°, 180°) for a real zero.
    const double psi = std::remainder((-180 + phM) * kPi / 180 - std::arg(L0), 2 * kPi);
    if (!(std::sin(psi) > 0)) return false;
    const double d = z.real() - z.imag() / std::tan(psi);
    if (d < 0 || d > 1) return false;
    const double Kp = 1 / std::abs((z - d) * L0);
    b1 = Kp;
    b2 = -Kp * d;
    return true;
}

struct DigitalSample {
    CCtrolDoc doc;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    CDocDat& r = doc.m_outerRecord;
};

// The PI digital sample made by its flow (a design window's document, its status bar the
// program's).
void MakeDigitalSample(DigitalSample& s)
{
    for (const SampleDesign& sample : SampleDesigns())
        if (std::string(sample.file) == "examples/Buck (PI digital).tro") {
            FlowHost& host = RecordHost<FlowHost>(s.doc);
            sample.run(s.doc, host);
        }
}

// The same hardware with another DPWM type and computation time (and sampling frequency), as the
// dialog would apply them.
void SetDpwm(CDocDat& r, int type, double tsync, double fs = 0)
{
    double record[CDigitalCompCalc::kRecordSize];
    std::copy_n(r.m_compensator.m_digitalParams, CDigitalCompCalc::kRecordSize, record);
    record[1] = tsync;
    record[11] = type;
    if (fs > 0) record[7] = fs;
    ASSERT_TRUE(ApplyDigitalRecord(56, record, *r.GetPlant(), r.m_compensator, r.m_modulator));
}

Biquad CompensatorOf(const CDocDat& r)
{
    const CDigitalCompAlgor& c = r.m_compensator.m_digitalComp;
    return Biquad(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2);
}

void ExpectStatusIsTheModels(CCtrolDoc& doc, const SampledBuck& model, const Biquad& R)
{
    doc.UpdateStatusBar(TRUE);
    const double fs = 1 / model.Ts;
    const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(R, f); }, 1, fs);
    ASSERT_TRUE(m.crossing);
    EXPECT_LT(model.ClosedLoopRadius(R), 1);
    EXPECT_NEAR(GetStatusPhM(), m.phM, 1.5);
    if (m.phaseCrossover) EXPECT_NEAR(GetStatusGM(), m.gm, 1.0) << "apart at " << m.fpc << " Hz";
    else EXPECT_EQ(GetStatusGM(), kStatusUnbounded);
    std::printf("    status PhM %.3f, GM %.3f dB; apart fc %.6g Hz PhM %.3f, GM %.3f dB at %.6g Hz\n", GetStatusPhM(),
                GetStatusGM(), m.fc, m.phM, m.gm, m.fpc);
}

} // namespace

// The loop without compensator the program works with is the hardware's sampled loop, for each way
// a digital PWM moves the switch: trailing, leading and triangular, the duty cycle computed within
// the modulation period or loaded a period later (also where the computation ends after that
// period's edge, which then waits for the next one).
TEST(SampledLoop, LoopWithoutCompensatorIsTheHardwaresSampledLoop)
{
    DigitalSample s;
    MakeDigitalSample(s);
    ASSERT_EQ(s.r.m_compensator.m_type, 56);
    const struct {
        int type;
        double tsync;
    } kinds[] = {{0, 0.4e-6}, {0, 4e-6}, {1, 0.4e-6}, {1, 3.5e-6}, {1, 4e-6}, {2, 0.4e-6}, {2, 4e-6}};
    for (const auto& k : kinds) {
        SCOPED_TRACE("DPWM type " + std::to_string(k.type) + ", tsync " + std::to_string(k.tsync));
        SetDpwm(s.r, k.type, k.tsync);
        const SampledBuck model = ModelOf(s.r);
        for (double f : {50.0, 1e3, 2.3e3, 1e4, 3e4, 8e4, 124e3}) {
            const C want = model.LoopWithoutCompensator(f);
            const C got = s.r.EvalLoopWithoutCompensator({0, 2 * kPi * f});
            EXPECT_NEAR(20 * std::log10(std::abs(got / want)), 0, 0.02) << f;
            EXPECT_NEAR(std::arg(got / want) * 180 / kPi, 0, 0.05) << f;
        }
    }
}

// A compensator sampling faster than the switching: each modulation period loads the one compare
// value last ready by its edge, and the samples in between are never used. The loop gain the
// program works with, for two and four samples per period and each kind of edge, is the one a
// run of that loop through time gives back at the duty cycle.
TEST(SampledLoop, SamplingFasterThanSwitchingLoadsOneValuePerPeriod)
{
    DigitalSample s;
    MakeDigitalSample(s);
    const CPlant& plant = *s.r.GetPlant();
    const double fsw = plant.m_Fsw, Te = 1 / fsw;
    const double D = plant.m_Vo / plant.m_Vin;
    const struct {
        int perPeriod, type;
        double tsync;
    } cases[] = {{1, 0, 4e-6}, {2, 0, 4e-6}, {2, 0, 0.4e-6}, {2, 1, 0.4e-6}, {2, 2, 1.5e-6}, {4, 0, 4e-6},
                 {4, 1, 2.2e-6}, {4, 2, 0.4e-6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.perPeriod) + " samples per period, DPWM type " + std::to_string(c.type) +
                     ", tsync " + std::to_string(c.tsync));
        double record[CDigitalCompCalc::kRecordSize];
        std::copy_n(s.r.m_compensator.m_digitalParams, CDigitalCompCalc::kRecordSize, record);
        record[1] = c.tsync;
        record[7] = c.perPeriod * fsw;
        record[11] = c.type;
        ASSERT_TRUE(ApplyDigitalRecord(56, record, plant, s.r.m_compensator, s.r.m_modulator));
        ASSERT_EQ(s.doc.CalcSingleLoop(0, 0), 1);
        const double* p = s.r.m_compensator.m_digitalParams;
        const double adc = (std::pow(2.0, p[6]) - 1) / (p[5] - p[4]);
        const DpwmLoopRun run(Buck(plant), s.r.m_sensor.m_sensorGain, adc * p[2], CompensatorOf(s.r), Te,
                              c.perPeriod, c.type, c.tsync, D);
        for (double f : {500.0, 2e3, 1e4, 4e4, 8e4, 11e4, 12.4e4}) {
            const C want = run.LoopGain(f, 6000, 4000);
            C got, closed;
            s.r.EvalLoopAndClosedLoop({0, 2 * kPi * f}, got, closed);
            EXPECT_NEAR(20 * std::log10(std::abs(got / want)), 0, 0.03) << f;
            EXPECT_NEAR(std::arg(got / want) * 180 / kPi, 0, 0.1) << f;
        }
    }
}

// Designs of the sample's loop: with the sample's own timing (the duty cycle of a sample a
// modulation period later at the trailing edge), and with the computation done within the period
// for each kind of edge. Every design the program accepts is stable in the hardware's loop and
// shows its margins; every one it refuses says so, and no PI meets that point there.
TEST(SampledLoop, DesignsMeetTheDelayedLoopOrHaveNoSolution)
{
    DigitalSample s;
    MakeDigitalSample(s);
    const struct {
        int type;
        double tsync;
    } hardware[] = {{0, 4e-6}, {0, 0.4e-6}, {1, 0.4e-6}, {2, 0.4e-6}};
    const struct {
        double fc, phM;
    } points[] = {{10e3, 20}, {20e3, 30}, {40e3, 30}};
    int accepted = 0, refused = 0;
    for (const auto& h : hardware) {
        SetDpwm(s.r, h.type, h.tsync);
        const SampledBuck model = ModelOf(s.r);
        for (const auto& p : points) {
            SCOPED_TRACE("DPWM type " + std::to_string(h.type) + ", tsync " + std::to_string(h.tsync) + ", " +
                         std::to_string(p.fc) + " Hz, " + std::to_string(p.phM) + " deg");
            std::printf("  DPWM type %d, tsync %g s: %g Hz, %g deg\n", h.type, h.tsync, p.fc, p.phM);
            s.boxes.log.clear();
            s.r.m_dat.setFc(p.fc);
            s.r.m_dat.setPhM(p.phM);
            if (s.doc.CalcSingleLoop(0, 1) == 1) {
                ++accepted;
                EXPECT_TRUE(s.boxes.log.empty());
                ExpectStatusIsTheModels(s.doc, model, CompensatorOf(s.r));
                continue;
            }
            ++refused;
            ASSERT_EQ(s.boxes.log.size(), 1u);
            // Refused with the reason: the point, and what no digital PI can do there.
            const std::string why = std::string(kNoSolutionHead) + ": a phase margin of " +
                                    NumbToElect(p.phM).c_str() + "\xBA at " + NumbToElect(p.fc).c_str() +
                                    "Hz is out of reach of this digital compensator";
            EXPECT_EQ(std::string(s.boxes.log.front().text).rfind(why, 0), 0u) << s.boxes.log.front().text.c_str();
            double b1 = 0, b2 = 0;
            if (!PiAt(model, p.fc, p.phM, b1, b2)) {
                std::printf("    refused: no PI zero in [0, 1] meets it\n");
                continue;
            }
            const Biquad R(0, b1, b2, 0, 1, -1);
            const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(R, f); }, 1, 1 / model.Ts);
            const double rho = model.ClosedLoopRadius(R);
            std::printf("    refused: its PI's loop has radius %.4f, least phase margin %.3f\n", rho, m.phM);
            EXPECT_TRUE(rho >= 1 || m.phM < p.phM - 0.5) << rho << " " << m.phM;
        }
    }
    // The sample's own timing meets none of the three; the others meet some.
    EXPECT_GE(accepted, 5);
    EXPECT_GE(refused, 3);
}

// The sample as its controller runs: the dialog's defaults (sampling at the modulation frequency,
// one modulation period to compute) with a trailing edge, opened from its file, with healthy
// margins in the hardware's loop that the status bar shows.
TEST(SampledLoop, TheSampleRunsAsItsHardwareWouldWithHealthyMargins)
{
    DigitalSample made;
    MakeDigitalSample(made);
    const std::string path = TestOutputFolder("sampled-loop") + "/Buck (PI digital).tro";
    ASSERT_TRUE(made.doc.OnSaveDocument(path.c_str()));
    DigitalSample s;
    ASSERT_TRUE(s.doc.OnOpenDocument(path.c_str()));
    const CPlant& plant = *s.r.GetPlant();
    const double* p = s.r.m_compensator.m_digitalParams;
    EXPECT_EQ(p[7], plant.m_Fsw); // Fsamp
    EXPECT_DOUBLE_EQ(p[1], 1 / plant.m_Fsw); // tsync
    EXPECT_EQ(p[11], 0); // trailing edge
    const SampledBuck model = ModelOf(s.r);
    const Biquad R = CompensatorOf(s.r);
    ExpectStatusIsTheModels(s.doc, model, R);
    const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(R, f); }, 1, p[7]);
    EXPECT_NEAR(m.fc, kDigitalSampleFc, 0.01 * kDigitalSampleFc);
    EXPECT_GE(m.phM, 60);
    EXPECT_GE(m.gm, 10);
    EXPECT_LT(model.ClosedLoopRadius(R), 0.999);
    // Sampled at the switching frequency, the compensator takes the ripple for its own DC, where
    // its integrator has no bound: no attenuation is shown.
    EXPECT_EQ(GetStatusAtt(), kStatusNoValue);
}

// No curve of a sampled loop is drawn above half its sampling frequency, whatever the range asks;
// the power stage's own curve still spans it. A loop that meets the negative real axis at fs/2
// itself has its gain margin there.
TEST(SampledLoop, CurvesAndMarginsStopAtHalfTheSamplingFrequency)
{
    DigitalSample s;
    MakeDigitalSample(s);
    const double fs = s.r.m_compensator.m_digitalParams[7];
    s.r.m_dat.fmax = 999e3;
    DocDatValues& v = s.r.m_values;
    v.showG = 1;
    for (int k : {DocDatValues::kShowA, DocDatValues::kShowT, DocDatValues::kShowCL, DocDatValues::kShowDigitalR,
                  DocDatValues::kShowDigitalT, DocDatValues::kShowDigitalCL})
        v.showLoop[static_cast<size_t>(k)] = 1;
    ASSERT_EQ(s.doc.BuildBodeGraphs(200), 1);
    const CGrafi& mag = s.r.m_graphs[CDocDat::kGraphBodeMagnitude];
    int loopCurves = 0;
    for (int k = 0; k < mag.getnNumFuncis(); ++k) {
        const CFunci* c = mag.getPtrFunci(k);
        const int n = c->getnNumPoints();
        ASSERT_GT(n, 1);
        const double last = c->getx(n - 1);
        if (k == 0) {
            EXPECT_NEAR(last, 999e3, 1) << "the power stage's curve";
        } else {
            EXPECT_LE(last, fs / 2 * (1 + 1e-12)) << c->getName().str();
            EXPECT_GE(last, fs / 2 * (1 - 1e-9)) << c->getName().str();
            ++loopCurves;
        }
    }
    EXPECT_EQ(loopCurves, 6);
    ASSERT_EQ(s.doc.BuildNyquistPanel(300), 1);
    // The Nyquist curve ends where the loop gain is at fs/2.
    const CFunci* nyquist = s.r.m_graphs[CDocDat::kGraphNyquist].getPtrFunci(0);
    const C end = s.r.GetPlant()->EvaluateKind(CPlant::kLoopGain, {0, kPi * fs}, &s.r, nullptr);
    EXPECT_NEAR(nyquist->gety(nyquist->getnNumPoints() - 1), std::abs(end), 1e-9 * std::abs(end));

    // Computed within the period, the trailing edge's loop at 10 kHz, 20° has its phase crossover
    // at fs/2: the gain margin is read there.
    SetDpwm(s.r, 0, 0.4e-6);
    s.r.m_dat.setFc(10e3);
    s.r.m_dat.setPhM(20);
    ASSERT_EQ(s.doc.CalcSingleLoop(0, 0), 1);
    const SampledBuck model = ModelOf(s.r);
    const C half = model.Loop(CompensatorOf(s.r), fs / 2);
    ASSERT_LT(half.real(), 0);
    EXPECT_NEAR(s.r.m_values.phaseCrossover, fs / 2, 1e-6 * fs);
    EXPECT_NEAR(s.r.m_values.gainMargin, -20 * std::log10(std::abs(half)), 0.05);
}

// The digital version of an analog design feeds its analog modulator through a converter that
// holds each output for a sampling period, after the accumulated delay: its loop gain Tz is that
// sampled loop.
TEST(SampledLoop, AnAnalogModulatorBehindAHoldSeesTheHold)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    for (const SampleDesign& sample : SampleDesigns())
        if (std::string(sample.file) == "examples/Buck (voltage mode).tro") sample.run(doc, RecordHost<FlowHost>(doc));
    CDocDat& r = doc.m_outerRecord;
    ASSERT_EQ(r.m_compensator.m_type, 4);
    const double fs = 200e3, td = 1.5e-6;
    MakeDigital(r, fs, 16, td);
    Drive hold;
    hold.hold = true;
    hold.start = td;
    const SampledBuck model(Buck(*r.GetPlant()), fs, hold, 2.5 / 3.3, 1 / 1.8);
    const double* qb = r.m_compensator.m_qb;
    const double* qa = r.m_compensator.m_qa;
    for (double f : {100.0, 2e3, 2e4, 6e4, 99e3}) {
        const C z = std::polar(1.0, 2 * kPi * f / fs);
        const C Rz = (((qb[0] * z + qb[1]) * z + qb[2]) * z + qb[3]) / (((qa[0] * z + qa[1]) * z + qa[2]) * z + qa[3]);
        const C want = Rz * model.LoopWithoutCompensator(f);
        EXPECT_NEAR(r.GetTzModdB(f), 20 * std::log10(std::abs(want)), 0.01) << f;
        EXPECT_NEAR(std::remainder(r.GetTzArg(f) - std::arg(want) * 180 / kPi, 360), 0, 0.05) << f;
    }
}

// Sampled at 125 kHz, half the switching frequency, with the duty cycle computed 8 µs after its
// sample, the PI that meets 200 Hz and 100° lets the output filter's resonance lift |T| back above
// 0 dB for a few tens of hertz near 2.25 kHz, between two points of the design sweep: two more
// crossings, with less margin. The status bar shows the crossing of least margin of the hardware's
// loop swept densely, and the design asked for 200 Hz and 100° is refused there: its loop keeps
// nothing like 100°.
TEST(SampledLoop, CrossingsBetweenTheSweepPointsAreFound)
{
    DigitalSample s;
    MakeDigitalSample(s);
    const double fs = 125e3;
    SetDpwm(s.r, 0, 8e-6, fs);
    const SampledBuck model = ModelOf(s.r);
    double b1 = 0, b2 = 0;
    ASSERT_TRUE(PiAt(model, kDigitalSampleFc, kDigitalSamplePhM, b1, b2));
    const Biquad R(0, b1, b2, 0, 1, -1);
    const LoopMargins dense = MarginsUpToHalf([&](double f) { return model.Loop(R, f); }, 1, fs);
    ASSERT_EQ(dense.crossings.size(), 3u);
    for (const auto& c : dense.crossings) std::printf("  apart: 0 dB at %.6g Hz, PhM %.3f\n", c.f, c.margin);
    ASSERT_LT(dense.phM, 80);
    ASSERT_GT(dense.fc, 2000);

    // That PI in the record, as a design would leave it.
    CDigitalCompAlgor& c = s.r.m_compensator.m_digitalComp;
    c.b0 = 0, c.b1 = b1, c.b2 = b2, c.a0 = 0, c.a1 = 1, c.a2 = -1;
    const C at = s.r.GetPlant()->EvaluateKind(CPlant::kLoopGain, {0, 2 * kPi * 2250}, &s.r, nullptr);
    ASSERT_NEAR(std::abs(at / model.Loop(R, 2250) - 1.0), 0, 1e-3);
    double f = 0, pm = 0;
    int count = 0;
    ASSERT_EQ(s.r.FindCrossFrequency(f, pm, count), 1);
    EXPECT_EQ(count, 3);
    s.doc.UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusFc(), dense.fc, 1e-3 * dense.fc);
    EXPECT_NEAR(GetStatusPhM(), dense.phM, 0.05);
    std::printf("  status fc %.6g Hz, PhM %.3f\n", GetStatusFc(), GetStatusPhM());

    s.boxes.log.clear();
    s.r.m_dat.setFc(kDigitalSampleFc);
    s.r.m_dat.setPhM(kDigitalSamplePhM);
    EXPECT_EQ(s.doc.CalcSingleLoop(0, 1), 0);
    ASSERT_EQ(s.boxes.log.size(), 1u);
    // Said with the crossing that keeps less margin, up at the resonance.
    const std::string text = s.boxes.log.front().text.c_str();
    EXPECT_EQ(text.rfind("Using data just introduced a correct solution cannot be generated: the loop crosses 0 dB at 2.", 0), 0u)
        << text;
    EXPECT_NE(text.find("kHz with PhM = "), std::string::npos) << text;
}

// The sample's DPWM set to sample at half the switching frequency with 8 µs to compute, then a
// design the new timing cannot meet: refused, it leaves the last compensator in the new loop on
// screen. Every figure of the status bar is that loop's as its hardware runs it, from its sampled
// model built apart; none is kept from the last design.
TEST(SampledLoop, AfterARefusedDesignTheStatusBarShowsTheLoopOnScreen)
{
    DigitalSample s;
    MakeDigitalSample(s);
    s.doc.UpdateStatusBar(TRUE);
    const double designed[] = {GetStatusFc(), GetStatusPhM(), GetStatusGM()};
    const double fs = 125e3;
    SetDpwm(s.r, 0, 8e-6, fs);
    s.r.m_dat.setFc(40e3);
    s.r.m_dat.setPhM(30);
    ASSERT_EQ(s.doc.CalcSingleLoop(0, 1), 0);
    s.doc.UpdateStatusBar(TRUE);

    const SampledBuck model = ModelOf(s.r);
    const Biquad R = CompensatorOf(s.r);
    const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(R, f); }, 1, fs);
    ASSERT_TRUE(m.crossing);
    ASSERT_TRUE(m.phaseCrossover);
    EXPECT_NEAR(GetStatusFc(), m.fc, 1e-3 * m.fc);
    EXPECT_NEAR(GetStatusPhM(), m.phM, 0.05);
    EXPECT_NEAR(GetStatusGM(), m.gm, 0.05);
    // Sampled at a whole fraction of the switching frequency, the compensator takes the ripple for
    // its own DC: no attenuation applies.
    EXPECT_EQ(GetStatusAtt(), kStatusNoValue);
    std::printf("  designed: fc %.6g Hz, PhM %.3f, GM %.3f dB; now: fc %.6g Hz, PhM %.3f, GM %.3f dB; apart %.6g Hz, "
                "%.3f, %.3f dB\n",
                designed[0], designed[1], designed[2], GetStatusFc(), GetStatusPhM(), GetStatusGM(), m.fc, m.phM, m.gm);
}

// The solution map of the digital sample, column by column below the output filter's resonance: each
// offers the band of margins the design gives there, up to the margin where a second crossing
// appears, and the design agrees at its top (accepted half a degree below, refused two above; tried
// on every fifth column). The
// lowest margin of each band puts the PI's zero on the origin, where rounding alone decided whether
// a column had a band at all: every few columns had none.
TEST(SampledLoop, TheMapOffersTheBandTheDesignGivesBelowTheResonance)
{
    DigitalSample s;
    MakeDigitalSample(s);
    constexpr int n = 100;
    std::vector<double> f(n), low(n), high(n), conditional(n);
    ASSERT_EQ(s.doc.CalcRegulatorResponse(n, f.data(), low.data(), high.data(), conditional.data(), 56), 1);
    const auto designs = [&](double fc, double phM) {
        s.r.m_dat.setFc(fc);
        s.r.m_dat.setPhM(phM);
        return s.r.CalculateRegulator(0, 0, nullptr) == 1;
    };
    int columns = 0;
    for (int i = 1; i < n && f[i] < 480; ++i, ++columns) {
        SCOPED_TRACE(std::to_string(f[i]) + " Hz");
        ASSERT_GT(high[i] - low[i], 1.0) << "no band";
        if (i % 5 != 0) continue;
        EXPECT_TRUE(designs(f[i], high[i] - 0.5));
        EXPECT_FALSE(designs(f[i], high[i] + 2));
    }
    EXPECT_GE(columns, 40);
}
