// The timing panes and steady values of the shipped bridge and digital samples, read as an engineer
// reads them and checked against figures worked out here from the samples' inputs: the bridges'
// carriers repeat every half period, their modulating signals sit on the carrier's scale with the
// ripple the loop passes, the comparator's pulse is the duty or phase shift, "Vcomp" and the
// attenuation use the bridges' modulation frequency 2·fsw; the digital PWM is high while the
// power stage's switch is on; a carrier without rise time still holds the duty.
#include "document/CtrolDoc.h"

#include "libs/nimbrel/Nimbrel.h"
#include "plants/PlantDualActiveBridge.h"
#include "plants/PlantPhaseShifted.h"
#include "tests/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

std::unique_ptr<CCtrolDoc> OpenSample(const char* name)
{
    auto doc = std::make_unique<CCtrolDoc>();
    const std::string file = dv::testing::TestDataPath() + "/../../data/examples/" + name;
    EXPECT_TRUE(doc->OnOpenDocument(file.c_str())) << file;
    return doc;
}

const CFunci* SeriesNamed(const CGrafi& g, const char* name)
{
    for (int i = 0; i < g.getnNumFuncis(); ++i)
        if (g.getPtrFunci(i)->getName() == CString(name)) return g.getPtrFunci(i);
    return nullptr;
}

double PeakToPeak(const CFunci& f)
{
    double low = 1e300, high = -1e300;
    for (int i = 0; i < f.getnNumPoints(); ++i) {
        low = std::min(low, f.gety(i));
        high = std::max(high, f.gety(i));
    }
    return high - low;
}

double Mean(const CFunci& f)
{
    double sum = 0;
    for (int i = 0; i < f.getnNumPoints(); ++i) sum += f.gety(i);
    return sum / f.getnNumPoints();
}

struct Pulse {
    double start, end;
};

// The pulses of a 0/1 train; a pulse cut by the end of the time base is left out.
std::vector<Pulse> Pulses(const CFunci& f)
{
    std::vector<Pulse> pulses;
    for (int i = 1; i < f.getnNumPoints(); ++i) {
        EXPECT_TRUE(f.gety(i) == 0.0 || f.gety(i) == 1.0) << i;
        if (f.gety(i) == 1.0 && f.gety(i - 1) == 0.0) pulses.push_back({f.getx(i), -1});
        if (f.gety(i) == 0.0 && f.gety(i - 1) == 1.0 && !pulses.empty() && pulses.back().end < 0)
            pulses.back().end = f.getx(i);
    }
    if (!pulses.empty() && pulses.back().end < 0) pulses.pop_back();
    return pulses;
}

double OnFraction(const CFunci& f)
{
    int on = 0;
    for (int i = 0; i < f.getnNumPoints(); ++i) on += f.gety(i) == 1.0 ? 1 : 0;
    return static_cast<double>(on) / f.getnNumPoints();
}

// The peak to peak of what the loop's sensor and compensator make of a periodic current i(t)
// (period P) flowing into the impedance Z: i is sampled finely, its harmonics taken by a plain
// discrete Fourier sum, each passed through Z·K·R, and the sum sampled over a period.
double CompensatedRipplePeakToPeak(const std::function<double(double)>& current, double P,
                                   const std::function<Complex(Complex)>& Z, const CDocDat& record)
{
    constexpr int kSamples = 8000, kHarmonics = 60;
    std::vector<double> i(kSamples);
    for (int j = 0; j < kSamples; ++j) i[static_cast<size_t>(j)] = current((j + 0.5) * P / kSamples);
    std::vector<Complex> terms;
    for (int k = 1; k <= kHarmonics; ++k) {
        const double w = 2 * kPi * k / P;
        Complex c = 0;
        for (int j = 0; j < kSamples; ++j)
            c += i[static_cast<size_t>(j)] * std::exp(Complex(0, -w * (j + 0.5) * P / kSamples));
        c *= 2.0 / kSamples;
        const Complex s(0, w);
        terms.push_back(c * Z(s) * record.m_sensor.Evaluate(0, w) * record.m_compensator.Evaluate(0, w));
    }
    double low = 1e300, high = -1e300;
    for (int j = 0; j < 2000; ++j) {
        const double t = j * P / 2000;
        double v = 0;
        for (int k = 1; k <= kHarmonics; ++k)
            v += (terms[static_cast<size_t>(k - 1)] * std::exp(Complex(0, 2 * kPi * k * t / P))).real();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return high - low;
}

Complex Parallel(Complex a, Complex b) { return a * b / (a + b); }

double ReportValue(const CString& report, const char* label)
{
    const std::string text = report.str();
    const size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    if (at == std::string::npos) return NAN;
    const size_t end = text.find('\r', at);
    double value = NAN;
    EXPECT_TRUE(ElectToNumb(CString(text.substr(at + std::string(label).size(), end - at - std::string(label).size()).c_str()), value));
    return value;
}

} // namespace

// The dual-active-bridge sample (V1 600 V, V2 120 V, n 0.2, L 65.45 µH, 4.8 kW, 125 kHz; ramp 1 V
// to 2.8 V over half a period).
TEST(BridgeAndDigitalTiming, DualActiveBridgeSampleDrawsItsPhaseShift)
{
    auto doc = OpenSample("Dual active bridge.tro");
    auto* p = dynamic_cast<CPlantDualActiveBridge*>(doc->GetPlant());
    ASSERT_NE(p, nullptr);
    const double V1 = p->V1(), V2 = p->V2(), n = p->m_Nt, L = p->m_L, Po = p->m_Po, Lm = p->Lmag();
    const double Ts = 1 / p->m_Fsw, Th = Ts / 2;
    // The phase shift that carries Po: Po = V1·V2·φ·(1 − φ)/(2·n·fsw·L), the smaller root.
    const double phi = 0.5 - 0.5 * std::sqrt(1 - 8 * L * Po * n * p->m_Fsw / (V1 * V2));
    EXPECT_NEAR(phi * 180, 57.9, 0.05);
    const CMetaFunci& ramp = doc->m_outerRecord.m_compensator;
    const double Vp = ramp.m_K1, Vv = ramp.m_K2, tr = ramp.m_K3;
    ASSERT_NEAR(tr, Th, 1e-12);
    // The modulating signal's steady level: where the rising carrier is at the shift time φ·Th.
    const double level = Vv + (Vp - Vv) * phi * Th / tr;
    EXPECT_NEAR(level, 1.58, 0.005);

    doc->RefreshGraphs();
    const CGrafi& signals = doc->m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1];
    const CFunci* carrier = SeriesNamed(signals, "Carr(V)");
    const CFunci* modulating = SeriesNamed(signals, "Mod(V)");
    ASSERT_TRUE(carrier && modulating);
    ASSERT_GT(carrier->getnNumPoints(), 200);
    // The carrier ramps from Vv to Vp in every half period: it never rests at 0, falls back at
    // each of the three inner half-period edges of the two periods drawn (and at the last point,
    // the start of the next ramp) and rises everywhere else.
    int drops = 0, rising = 0;
    for (int i = 1; i < carrier->getnNumPoints(); ++i) {
        const double step = carrier->gety(i) - carrier->gety(i - 1);
        if (step < -0.5 * (Vp - Vv)) ++drops;
        if (step > 0) ++rising;
    }
    EXPECT_NEAR(carrier->gety(0), Vv, 1e-9);
    EXPECT_NEAR(PeakToPeak(*carrier), Vp - Vv, 0.02 * (Vp - Vv));
    // The half-period edges inside the span drawn (the axis's round ends may hold more than the
    // two periods of the time base).
    const int points = carrier->getnNumPoints();
    const int edges = static_cast<int>(std::floor(carrier->getx(points - 1) / Th + 1e-9)) -
                      static_cast<int>(std::floor(carrier->getx(0) / Th + 1e-9));
    EXPECT_GE(drops, 3);
    EXPECT_LE(drops, edges + 1);
    EXPECT_GT(rising, carrier->getnNumPoints() * 9 / 10);

    // The modulating signal is on the carrier's scale around its steady level, and its ripple is
    // what the sensor and compensator make of the bridge-2 ripple.
    // Over one period: bridge 1 gives +V1 for the first half, bridge 2 +V2 from φ·Th for half a
    // period. The series inductor integrates v1 − v2/n, the magnetizing inductance v2/n, both
    // without a mean; bridge 2 passes the secondary current with the sign of its voltage.
    constexpr int kSteps = 4000;
    const double dt = Ts / kSteps;
    std::vector<double> iL(kSteps + 1, 0.0), iM(kSteps + 1, 0.0), v2(kSteps, 0.0);
    for (size_t j = 0; j < kSteps; ++j) {
        const double u = (static_cast<double>(j) + 0.5) * dt;
        const double a = u < Th ? V1 : -V1;
        v2[j] = u >= phi * Th && u < phi * Th + Th ? V2 : -V2;
        iL[j + 1] = iL[j] + (a - v2[j] / n) * dt / L;
        iM[j + 1] = iM[j] + v2[j] / n * dt / Lm;
    }
    for (auto* w : {&iL, &iM}) {
        double mean = 0;
        for (size_t j = 0; j < kSteps; ++j) mean += ((*w)[j] + (*w)[j + 1]) / 2 / kSteps;
        for (double& x : *w) x -= mean;
    }
    auto bridge2Current = [&](double t) {
        const size_t j = std::min<size_t>(kSteps - 1, static_cast<size_t>(std::fmod(t, Ts) / dt));
        const double isec = ((iL[j] + iL[j + 1]) / 2 - (iM[j] + iM[j + 1]) / 2) / n;
        return v2[j] > 0 ? isec : -isec;
    };
    const double Rb = V2 * V2 / Po;
    auto Z2 = [&](Complex s) { return Parallel(Rb, p->Rc2() + 1.0 / (s * p->C2())); };
    const double want = CompensatedRipplePeakToPeak(bridge2Current, Ts, Z2, doc->m_outerRecord);
    EXPECT_NEAR(PeakToPeak(*modulating), want, 0.1 * want);
    EXPECT_NEAR(Mean(*modulating), level, PeakToPeak(*modulating) + 0.01);

    // The "Phase shift" pane: a pulse from each edge of bridge 1 to the following edge of bridge 2,
    // φ·Th = 1.29 µs (57.9°) in every half period.
    const CGrafi& shiftGraph = doc->m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
    ASSERT_EQ(shiftGraph.getnNumFuncis(), 1);
    const CFunci& shift = *shiftGraph.getPtrFunci(0);
    const double grid = shift.getx(1) - shift.getx(0);
    EXPECT_NEAR(phi * Th, 1.29e-6, 0.005e-6);
    EXPECT_NEAR(OnFraction(shift), phi, 0.03);
    const std::vector<Pulse> pulses = Pulses(shift);
    ASSERT_GE(pulses.size(), 3u);
    for (const Pulse& q : pulses) {
        const double edge = std::round(q.start / Th) * Th;
        EXPECT_NEAR(q.start, edge, 2 * grid) << q.start;
        EXPECT_NEAR(q.end - q.start, phi * Th, 0.03 * Th) << q.start;
    }
}

// The attenuation the status bar shows (Att) is the loop's at the ripple the bridges' output
// filters see, twice the switching frequency: |K·R| at 2·fsw, worked out from the samples' sensor
// and compensator.
TEST(BridgeAndDigitalTiming, BridgesAttenuateAtTwiceTheSwitchingFrequency)
{
    struct Case {
        const char* sample;
        double fsw, att; // the plant's switching frequency and, where one was taken, Att by hand
    };
    for (const Case& c : {Case{"Dual active bridge.tro", 125000, -32.6}, Case{"Full bridge.tro", 10000, NAN}}) {
        SCOPED_TRACE(c.sample);
        auto doc = OpenSample(c.sample);
        CDocDat& record = doc->m_outerRecord;
        ASSERT_NE(record.GetPlant(), nullptr);
        ASSERT_EQ(record.GetPlant()->m_Fsw, c.fsw);
        const double w = 2 * kPi * 2 * c.fsw;
        const double att = 20 * std::log10(std::abs(record.m_sensor.Evaluate(0, w) * record.m_compensator.Evaluate(0, w)));
        if (!std::isnan(c.att)) {
            EXPECT_NEAR(att, c.att, 0.05);
        }
        record.CalculateAttenuations();
        EXPECT_NEAR(record.m_dat.getAttenuationFsw(), att, 1e-9);
    }
}

// The phase-shifted full-bridge sample (200 V in, 67 V out, 3.5 kW, 10 kHz; ramp 1 V to 2.8 V over
// half a period): "Vcomp" is the level that holds D on the carrier the pane draws, and the panes
// show the ripple and duty the operating point gives.
TEST(BridgeAndDigitalTiming, FullBridgeSampleHoldsItsDutyOnTheCarrier)
{
    auto doc = OpenSample("Full bridge.tro");
    auto* p = dynamic_cast<CPlantPhaseShifted*>(doc->GetPlant());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_mode, 0);
    const double D = p->m_D, Th = 0.5 / p->m_Fsw;
    const CMetaFunci& ramp = doc->m_outerRecord.m_compensator;
    const double Vp = ramp.m_K1, Vv = ramp.m_K2, tr = ramp.m_K3;
    ASSERT_NEAR(tr, Th, 1e-12);
    // The carrier rises over each half period, so D·Th into it the level is Vv + (Vp − Vv)·D.
    const double level = Vv + (Vp - Vv) * D * Th / tr;
    EXPECT_NEAR(level, 2.48, 0.005);
    const double vcomp = ReportValue(doc->BuildInputReport(0), "Vcomp(V)  = ");
    EXPECT_NEAR(vcomp, level, 0.002);
    EXPECT_LT(vcomp, Vp);

    doc->RefreshGraphs();
    const CGrafi& signals = doc->m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1];
    const CFunci* modulating = SeriesNamed(signals, "Mod(V)");
    ASSERT_NE(modulating, nullptr);
    // The output-filter inductor current over half a period, from the operating point: Ia to ILmin
    // while the leakage inductance commutates, up to ILmax while the bridge drives, back to Ia.
    const double dD = D - p->De(), ILmin = p->m_ILmin, ILmax = p->m_ILmax, Ia = p->Ia();
    auto inductorCurrent = [&](double t) {
        const double u = std::fmod(t, Th);
        auto lerp = [](double x, double x0, double x1, double y0, double y1) { return y0 + (y1 - y0) * (x - x0) / (x1 - x0); };
        if (u < dD * Th) return lerp(u, 0, dD * Th, Ia, ILmin);
        if (u < D * Th) return lerp(u, dD * Th, D * Th, ILmin, ILmax);
        return lerp(u, D * Th, Th, ILmax, Ia);
    };
    const double R = p->m_Vo * p->m_Vo / p->m_Po;
    auto Zload = [&](Complex s) { return Parallel(R, p->m_Rc + 1.0 / (s * p->m_C)); };
    const double want = CompensatedRipplePeakToPeak(inductorCurrent, Th, Zload, doc->m_outerRecord);
    EXPECT_NEAR(PeakToPeak(*modulating), want, 0.1 * want);

    const CGrafi& pwmGraph = doc->m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
    ASSERT_EQ(pwmGraph.getnNumFuncis(), 1);
    EXPECT_NEAR(OnFraction(*pwmGraph.getPtrFunci(0)), D, 0.03);
}

// The digital PI sample (a 12 V to 3.3 V buck at 250 kHz, trailing-edge DPWM): the digital PWM pane
// is high exactly while the inductor voltage pane shows the switch on (vL = Vin − Vo > 0), from the
// start of each period for D·T.
TEST(BridgeAndDigitalTiming, DigitalPwmIsHighWhileTheSwitchIsOn)
{
    auto doc = OpenSample("Buck (PI digital).tro");
    CPlant* p = doc->GetPlant();
    ASSERT_NE(p, nullptr);
    const double T = 1 / p->m_Fsw, D = p->m_D;
    doc->RefreshGraphs();
    const CFunci* vL = SeriesNamed(doc->m_outerRecord.m_graphs[CDocDat::kGraphWaveform1], "vL(V)");
    const CGrafi& pwmGraph = doc->m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
    ASSERT_TRUE(vL != nullptr);
    ASSERT_EQ(pwmGraph.getnNumFuncis(), 1);
    const CFunci& gate = *pwmGraph.getPtrFunci(0);
    ASSERT_EQ(gate.getnNumPoints(), vL->getnNumPoints());
    // The step of the time base (its first step may be shorter: the first sample sits on the axis's
    // round start).
    const int middle = gate.getnNumPoints() / 2;
    const double grid = gate.getx(middle) - gate.getx(middle - 1);
    int disagree = 0;
    for (int i = 0; i < gate.getnNumPoints(); ++i) {
        ASSERT_DOUBLE_EQ(gate.getx(i), vL->getx(i));
        if ((gate.gety(i) == 1.0) != (vL->gety(i) > 0)) ++disagree;
    }
    // Only the points on an edge may fall either way: two per pulse.
    const std::vector<Pulse> pulses = Pulses(gate);
    ASSERT_GE(pulses.size(), 2u);
    EXPECT_LE(disagree, 2 * static_cast<int>(pulses.size() + 1));
    for (const Pulse& q : pulses) {
        EXPECT_NEAR(q.start, std::round(q.start / T) * T, 2 * grid) << q.start;
        EXPECT_NEAR(q.end - q.start, D * T, 0.03 * T) << q.start;
    }
}

// The buck sample (12 V to 3.3 V) with a carrier without rise time: a falling sawtooth from Vp to Vv
// over the period, the switch on while the compensator output is above it (a modulator that
// raises the duty cycle with the compensator output, as the loop takes it). The switch turns on at
// the start of the period, as the inductor voltage pane shows, where the falling carrier passes
// the compensator output, and off at the carrier's reset to Vp: the PWM pane is on for D = Vo/Vin
// from each period's start, the modulating signal crosses the falling carrier there at
// Vv + (Vp − Vv)·D, and "Vcomp" is that level.
TEST(BridgeAndDigitalTiming, FallingSawtoothCarrierHoldsTheDuty)
{
    auto doc = OpenSample("Buck (voltage mode).tro");
    CPlant* p = doc->GetPlant();
    ASSERT_NE(p, nullptr);
    CMetaFunci& ramp = doc->m_outerRecord.m_compensator;
    ramp.m_K3 = 0;
    const double Vp = ramp.m_K1, Vv = ramp.m_K2, T = 1 / p->m_Fsw;
    const double D = p->m_Vo / p->m_Vin;
    const double level = Vv + (Vp - Vv) * D;
    EXPECT_NEAR(ReportValue(doc->BuildInputReport(0), "Vcomp(V)  = "), level, 0.005);

    doc->RefreshGraphs();
    const CGrafi& signals = doc->m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1];
    const CFunci* carrier = SeriesNamed(signals, "Carr(V)");
    const CFunci* modulating = SeriesNamed(signals, "Mod(V)");
    ASSERT_TRUE(carrier && modulating);
    ASSERT_EQ(carrier->getnNumPoints(), modulating->getnNumPoints());
    // The step of the time base (its first step may be shorter: the first sample sits on the axis's
    // round start).
    const int middle = carrier->getnNumPoints() / 2;
    const double grid = carrier->getx(middle) - carrier->getx(middle - 1);
    // Where the falling carrier passes below the modulating signal, away from the jump back to Vp:
    // at the start of each period.
    int crossings = 0;
    for (int i = 1; i < carrier->getnNumPoints(); ++i) {
        const double before = carrier->gety(i - 1) - modulating->gety(i - 1);
        const double after = carrier->gety(i) - modulating->gety(i);
        if (!(before >= 0 && after < 0)) continue;
        const double step = carrier->getx(i) - carrier->getx(i - 1);
        const double t = carrier->getx(i - 1) + step * before / (before - after);
        EXPECT_NEAR(std::remainder(t, T), 0, 0.01 * T) << t;
        const double value = modulating->gety(i - 1) +
                             (modulating->gety(i) - modulating->gety(i - 1)) * (t - carrier->getx(i - 1)) / step;
        EXPECT_NEAR(value, level, 0.02) << t;
        ++crossings;
    }
    EXPECT_GE(crossings, 2);

    const CGrafi& pwmGraph = doc->m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
    ASSERT_EQ(pwmGraph.getnNumFuncis(), 1);
    const std::vector<Pulse> pulses = Pulses(*pwmGraph.getPtrFunci(0));
    ASSERT_GE(pulses.size(), 1u);
    for (const Pulse& q : pulses) {
        EXPECT_NEAR(q.start, std::round(q.start / T) * T, 2 * grid) << q.start;
        EXPECT_NEAR(q.end - q.start, D * T, 0.03 * T) << q.start;
    }
    EXPECT_NEAR(OnFraction(*pwmGraph.getPtrFunci(0)), D, 0.03);
    std::printf("  tr = 0: Vcomp %.4f V (Vv + (Vp − Vv)·D = %.4f V), PWM on for %.4f of the period (D = %.4f)\n",
                ReportValue(doc->BuildInputReport(0), "Vcomp(V)  = "), level, OnFraction(*pwmGraph.getPtrFunci(0)),
                D);
}
