#include "../ArchiveBytes.h"
#include "PllTestModel.h"
#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "libs/nimbrel/Nimbrel.h"
#include "threephase/EntityFactory.h"
#include "threephase/PiDesign.h"
#include "threephase/Synch.h"

#include "tests/blocks/TestEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

using Complex = std::complex<double>;
using synch::Values;

// The grid's phase amplitude at 400 V line to line: 400·sqrt(2/3).
constexpr double kEpeak = 326.5986324;

void ExpectRel(double actual, double expected, double rel, const char* what)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * rel) << what;
}

Complex AtHz(double f) { return {0.0, 2 * std::numbers::pi * f}; }

// The loops of the tests: analog or sampled at Ts, with the QSG PLL's generator tuned about the
// grid's angular frequency wg, or none.
synch::Loop AnalogSrf(double G = 1.0) { return {G, false, 1e-4, 0.0}; }
synch::Loop SampledLoop(double G, double Ts, double wg = 0.0) { return {G, true, Ts, wg}; }

// When a decaying error e(t) enters the band |e| <= 0.02 for good: the last point of a fine grid
// over [0, end] outside the band, then bisection to the crossing.
double SettlingOf(const std::function<double(double)>& e, double end)
{
    const int n = 200000;
    for (int k = n; k >= 0; --k) {
        if (std::abs(e(end * k / n)) <= 0.02) continue;
        double a = end * k / n, b = end * (k + 1) / n;
        for (int i = 0; i < 100; ++i) {
            const double m = 0.5 * (a + b);
            (std::abs(e(m)) > 0.02 ? a : b) = m;
        }
        return a;
    }
    return 0.0;
}

// The same for the errors read at a sampled loop's samples, the samples joined by straight lines.
double SampledSettlingOf(const std::vector<double>& e, double Ts)
{
    for (size_t k = e.size() - 1; k-- > 0;) {
        if (std::abs(e[k]) <= 0.02) continue;
        const double edge = e[k] > 0 ? 0.02 : -0.02;
        return (static_cast<double>(k) + (e[k] - edge) / (e[k] - e[k + 1])) * Ts;
    }
    return 0.0;
}

TEST(SynchDesign, DetectorGain)
{
    EXPECT_EQ(synch::Gain(true, 0, kEpeak), 1.0);
    EXPECT_EQ(synch::Gain(true, 1, kEpeak), 1.0);
    EXPECT_EQ(synch::Gain(false, 1, kEpeak), kEpeak);
    ExpectRel(synch::Gain(false, 0, kEpeak), 400.0, 1e-9, "power invariant");
}

TEST(SynchDesign, AnalogFromPhaseMarginAndCrossover)
{
    Values v;
    synch::Design(v, synch::kPhMFc, AnalogSrf());
    ExpectRel(v.Ti, 5.8172631248e-4, 1e-9, "Ti");
    ExpectRel(v.Kp, 216.1868677, 1e-9, "Kp");
    // The closed loop is (2ζωn·s + ωn²)/(s² + 2ζωn·s + ωn²): its only pair has ζ = ½·√(G·Kp·Ti), and
    // the phase step's error, s/(s² + 2ζωn·s + ωn²) of the unit step, is
    // e^(−ζωn·t)·(cos ωd·t − ζωn/ωd·sin ωd·t): it settles in the 2 % band where that says, not at
    // 4/(ζωn) (37.005 ms).
    const double zeta = 0.5 * std::sqrt(v.Kp * v.Ti), wn = std::sqrt(v.Kp / v.Ti), wd = wn * std::sqrt(1 - zeta * zeta);
    ExpectRel(v.zeta, zeta, 1e-12, "zeta");
    ExpectRel(v.zeta, 0.1773144025, 1e-9, "zeta");
    const double ts = SettlingOf(
        [&](double t) { return std::exp(-zeta * wn * t) * (std::cos(wd * t) - zeta * wn / wd * std::sin(wd * t)); },
        8 / (zeta * wn));
    ExpectRel(v.ts, ts, 1e-6, "ts");
    EXPECT_LT(v.ts, 0.99 * 4 / (zeta * wn));
    EXPECT_EQ(v.Kz, 0.0);
    EXPECT_EQ(v.Rz, 0.0);
    EXPECT_EQ(v.PhM, 20.1);
    EXPECT_EQ(v.Fc, 100.12);

    // The loop crosses 0 dB at 100.12 Hz (a root of |L| − 1 found by bisection) with 20.1° of
    // margin, and its phase never reaches −180°.
    auto magnitude = [&](double f) { return std::abs(synch::OpenLoop(v, AnalogSrf(), AtHz(f))) - 1; };
    double lo = 10, hi = 1000;
    for (int i = 0; i < 200; ++i) (magnitude(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
    EXPECT_NEAR(lo, 100.12, 1e-9);
    EXPECT_NEAR(std::arg(synch::OpenLoop(v, AnalogSrf(), AtHz(lo))) * 180 / std::numbers::pi + 180, 20.1, 1e-9);
    for (double f = 0.01; f < 1e7; f *= 1.5)
        EXPECT_GT(std::arg(synch::OpenLoop(v, AnalogSrf(), AtHz(f))), -std::numbers::pi + 1e-6) << f;

    // The other two analog methods give it back: Kp and Ti exactly, ts and ζ (their crossover and
    // margin found on the loop) to the search's precision.
    for (int group : {synch::kKpTi, synch::kTsZeta}) {
        Values back = v;
        back.PhM = back.Fc = 0;
        if (group == synch::kTsZeta) back.Kp = back.Ti = 0;
        EXPECT_TRUE(synch::Design(back, group, AnalogSrf()));
        const double rel = group == synch::kKpTi ? 1e-12 : 1e-7;
        EXPECT_NEAR(back.Fc, 100.12, 100.12 * rel) << group;
        EXPECT_NEAR(back.PhM, 20.1, 20.1 * rel) << group;
        EXPECT_NEAR(back.Ti, v.Ti, v.Ti * rel) << group;
        EXPECT_NEAR(back.Kp, v.Kp, v.Kp * rel) << group;
        EXPECT_NEAR(back.ts, v.ts, v.ts * 1e-7) << group;
        EXPECT_NEAR(back.zeta, v.zeta, v.zeta * 1e-7) << group;
    }

    // With the grid's amplitude in the loop the gain scales down by it.
    Values amplitude;
    synch::Design(amplitude, synch::kPhMFc, AnalogSrf(kEpeak));
    ExpectRel(amplitude.Kp, 0.6619343936, 1e-9, "Kp amplitude invariant");
    Values power;
    synch::Design(power, synch::kPhMFc, AnalogSrf(synch::Gain(false, 0, kEpeak)));
    ExpectRel(power.Kp * 400, 216.1868677, 1e-9, "Kp power invariant");

    // Group 3 is not an analog method: nothing changes.
    Values untouched = v;
    synch::Design(untouched, synch::kKzRz, AnalogSrf());
    EXPECT_EQ(untouched, v);
}

// The digital loop as it runs: the PI Kz·(z − Rz)/(z − 1) and the integrator G·Ts/(z − 1), whose
// angle the detector compares with the grid one sample later.
Complex SampledOpenLoop(const Values& v, double G, double Ts, double f)
{
    const Complex z = std::exp(AtHz(f) * Ts);
    return v.Kz * (z - v.Rz) / (z - 1.0) * G * Ts / (z - 1.0);
}

double MarginDeg(Complex L) { return std::arg(L) * 180 / std::numbers::pi + 180; }

TEST(SynchDesign, DigitalFromPhaseMarginAndCrossoverAndBack)
{
    const double Ts = 1e-4;
    Values v;
    ASSERT_TRUE(synch::Design(v, synch::kPhMFc, SampledLoop(1.0, Ts)));
    const Complex L = SampledOpenLoop(v, 1.0, Ts, 100.12);
    EXPECT_NEAR(std::abs(L), 1.0, 1e-12);
    EXPECT_NEAR(MarginDeg(L), 20.1, 1e-9);
    // The standard form it is the backward-Euler image of.
    ExpectRel(v.Kz, v.Kp * (v.Ti + Ts) / v.Ti, 1e-12, "Kz");
    ExpectRel(v.Rz, v.Ti / (v.Ti + Ts), 1e-12, "Rz");
    // The damping of the sampled loop's pair, z² + (b − 2)·z + 1 − b·Rz (b = Ts·Kz) taken as
    // s = ln(z)/Ts, and the settling of its errors read sample by sample.
    const double b = Ts * v.Kz;
    const Complex z = (2.0 - b + std::sqrt(Complex((b - 2) * (b - 2) - 4 * (1 - b * v.Rz)))) / 2.0;
    const Complex sz = std::log(z) / Ts;
    ExpectRel(v.zeta, -sz.real() / std::abs(sz), 1e-9, "zeta");
    const std::vector<double> read = pll_test::SampledLoop(1.0, Ts, 0.0, v.Kz, v.Rz).Run(1.0, 2000);
    ExpectRel(v.ts, SampledSettlingOf(read, Ts), 1e-9, "ts");
    EXPECT_GT(v.Kz, 0);
    EXPECT_GT(v.Rz, 0);
    EXPECT_LT(v.Rz, 1);

    // Kp and Ti back, and Kz and Rz back: the crossover is the midpoint of the search grid's two
    // points around 100.12 Hz (10^(6·333/1000) and 10^(6·334/1000)), the margin the loop's there.
    const double Fc = (std::pow(10.0, 1.998) + std::pow(10.0, 2.004)) / 2;
    Values kpTi = v;
    synch::Design(kpTi, synch::kKpTi, SampledLoop(1.0, Ts));
    EXPECT_NEAR(kpTi.Fc, Fc, 1e-9);
    EXPECT_NEAR(kpTi.PhM, MarginDeg(SampledOpenLoop(v, 1.0, Ts, Fc)), 1e-9);
    ExpectRel(kpTi.Kz, v.Kz, 1e-12, "Kz");
    ExpectRel(kpTi.Rz, v.Rz, 1e-12, "Rz");
    Values kzRz = v;
    kzRz.Ti = kzRz.Kp = 0;
    synch::Design(kzRz, synch::kKzRz, SampledLoop(1.0, Ts));
    EXPECT_NEAR(kzRz.Fc, Fc, 1e-9);
    EXPECT_NEAR(kzRz.PhM, kpTi.PhM, 1e-9);
    ExpectRel(kzRz.Ti, v.Ti, 1e-12, "Ti back");
    ExpectRel(kzRz.Kp, v.Kp, 1e-12, "Kp back");

    // A loop that never reaches 0 dB on the grid: 1 Hz and the phase there.
    Values weak;
    weak.Kp = 0.001;
    weak.Ti = 1;
    synch::Design(weak, synch::kKpTi, SampledLoop(1.0, Ts));
    EXPECT_EQ(weak.Fc, 1.0);
    EXPECT_NEAR(weak.PhM, MarginDeg(SampledOpenLoop(weak, 1.0, Ts, 1.0)), 1e-9);
}

// The loop the digital PLL runs lags its integrator by one sample more than G·Ts/(1 − z⁻¹): half a
// sample's angle at the crossover. Asked 20, 45 and 60 degrees at 100 Hz and 45 at 1 kHz, the
// design gives them on that loop (where a design on the integrator alone gave 16.4, 41.4, 56.4 and
// 9), and its gain margin is that of half the sampling frequency, where the loop is
// −G·Ts·Kz·(1 + Rz)/4: the closed loop z² + (b − 2)·z + 1 − b·Rz (b = G·Ts·Kz) has its pole at
// z = −1 when b = 4/(1 + Rz).
TEST(SynchDesign, DigitalDesignStandsOnTheLoopThatRuns)
{
    const double Ts = 1e-4;
    const struct {
        double Fc, PhM;
    } points[] = {{100, 20}, {100, 45}, {100, 60}, {1000, 45}};
    for (const auto& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.Fc << " Hz " << pt.PhM << " deg");
        Values v;
        v.Fc = pt.Fc;
        v.PhM = pt.PhM;
        ASSERT_TRUE(synch::Design(v, synch::kPhMFc, SampledLoop(kEpeak, Ts)));
        EXPECT_NEAR(std::abs(SampledOpenLoop(v, kEpeak, Ts, pt.Fc)), 1.0, 1e-9);
        EXPECT_NEAR(MarginDeg(SampledOpenLoop(v, kEpeak, Ts, pt.Fc)), pt.PhM, 1e-7);
        const synch::Loop loop{kEpeak, true, Ts, 0.0};
        const double b = kEpeak * Ts * v.Kz;
        EXPECT_NEAR(synch::GainMargin(v, loop), 20 * std::log10(4 / (1 + v.Rz) / b), 1e-9);
        EXPECT_TRUE(synch::IsStable(v, loop));
        // Just past that gain the sampled loop is unstable.
        Values louder = v;
        louder.Kz *= 4 / (1 + v.Rz) / b * 1.001;
        EXPECT_FALSE(synch::IsStable(louder, loop));
    }
}

struct PLL : ::testing::Test {
    CConverter converter{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(converter.GetEntity(0));
    CSynch& pll = *dynamic_cast<CSynch*>(converter.GetEntity(6));
};

TEST_F(PLL, NormalisingRedesignsAndTellsEveryone)
{
    blocks_test::EventRecorder r;
    pll.Attach(&r);
    pll.SetNormalized(true);
    // The block's list; 80 is the converter's solution-map refill, made as the batch completes
    // (the converter hears 43 first).
    EXPECT_EQ(r.Events(), (std::vector<int>{35, 37, 39, 40, 41, 42, 80, 43}));
    EXPECT_EQ(pll.GetFields().gain, 1.0);
    ExpectRel(pll.GetValues().Kp, 216.1868677, 1e-9, "Kp");
    EXPECT_TRUE(converter.IsPLLNormalized());
    EXPECT_TRUE(converter.IsPLLAmplitudeInvariant());
    EXPECT_FALSE(converter.IsPLLPowerInvariant());

    // The axis changes no value.
    r.heard.clear();
    const CSynch::Fields before = pll.GetFields();
    pll.SetAlign(CSynch::kAlignQ);
    EXPECT_EQ(r.Events(), (std::vector<int>{34, 40}));
    CSynch::Fields expected = before;
    expected.align = CSynch::kAlignQ;
    EXPECT_EQ(pll.GetFields(), expected);
    EXPECT_TRUE(converter.IsPLLAlignQ());
    EXPECT_FALSE(converter.IsPLLAlignD());

    r.heard.clear();
    diagram.SetSynch(CUnifilar::kSynchQSG);
    // The new loop's curves, map and design point follow (80 and 81: the converter's refill of
    // the map and its point, as the batch completes).
    EXPECT_EQ(r.Events(), (std::vector<int>{68, 38, 39, 40, 41, 42, 43, 44, 80, 81}));
    r.heard.clear();
    diagram.SetDigital(true);
    EXPECT_EQ(r.Events(), (std::vector<int>{37, 68, 39, 40, 41, 42, 43, 80}));
    // Designed on the QSG PLL's loop as it runs: the PI, the integrator G·Ts/(z − 1) and the
    // generator tuned by the PLL's frequency, run by the trapezoidal rule (the test model's):
    // |L| = 1 and 20.1° of margin at Fc.
    {
        const synch::Values& v = pll.GetValues();
        const double Ts = 1e-4;
        const Complex zi = std::exp(-AtHz(v.Fc) * Ts);
        const Complex F =
            pll_test::Response(pll_test::Trapezoidal(pll_test::Generator(2 * std::numbers::pi * 50), Ts), 1.0 / zi);
        const Complex L = v.Kz * (1.0 - v.Rz * zi) / (1.0 - zi) * Ts * zi / (1.0 - zi) * F;
        EXPECT_NEAR(std::abs(L), 1.0, 1e-9);
        EXPECT_NEAR(std::arg(L) * 180 / std::numbers::pi + 180, 20.1, 1e-7);
        EXPECT_GT(v.Kz, 0);
        EXPECT_GE(v.Rz, 0);
        EXPECT_LT(v.Rz, 1);
    }
    EXPECT_EQ(pll.GetInputNames().size(), 9u);
    EXPECT_EQ(pll.GetSweepIndices().size(), 8u);
}

TEST_F(PLL, PicturesAndHelpByVariantModeNormalisationAndAxis)
{
    const struct {
        int synch;
        bool digital, normalized;
        int picture;
    } cases[] = {{0, false, true, 501}, {0, false, false, 503}, {0, true, true, 505}, {0, true, false, 507},
                 {1, false, true, 509}, {1, false, false, 511}, {1, true, true, 513}, {1, true, false, 515}};
    for (const auto& k : cases) {
        diagram.SetSynch(k.synch);
        diagram.SetDigital(k.digital);
        pll.SetNormalized(k.normalized);
        pll.SetAlign(CSynch::kAlignD);
        EXPECT_EQ(pll.GetPictureId(), k.picture);
        pll.SetAlign(CSynch::kAlignQ);
        EXPECT_EQ(pll.GetPictureId(), k.picture + 1);
        EXPECT_EQ(pll.GetHelpId(), k.synch == 0 ? 47 : 48);
    }
    diagram.SetSynch(CUnifilar::kSynchNone);
    EXPECT_EQ(pll.GetPictureId(), 10);
    EXPECT_EQ(pll.GetReport(), CString());
    EXPECT_EQ(pll.GetReportDetails(), CString());
}

TEST_F(PLL, TextsOfTheNormalisedDesign)
{
    pll.SetNormalized(true);
    const CString report = pll.GetReport();
    EXPECT_EQ(report,
              CString("\r\nPhase-Locked Loop\r\n--------------------------------------------\r\n\tSRFPLL\r\n\r\n"
                      "\tTransformation:\t\t Amplitude\r\n\tAlign:\t\t\t Ed\r\n"
                      "\tNormalized:\t\t Yes\r\n\tPLL Phase Margin (\xBA)\t = 20.1\r\n\tPLL Cross Frequency (Hz) = 100.12\r\n"));
    EXPECT_EQ(pll.GetReportDetails(),
              CString("\r\nPhase-Locked Loop\r\n--------------------------------------------\r\n\r\n"
                      "\tts\t\t\t  = 36.338 m\r\n\tDamping ratio\t\t  = 177.314 m\r\n"
                      "\tKp \t\t\t  = 216.187\r\n\tTi\t\t\t  = 581.726 u\r\n"));
    EXPECT_EQ(pll.GetCCodeBlock(), CString("// PLL\r\nKp_pll = 216.187\r\nTi_pll = 581.726 u\r\nFlag_clarke = 0\r\n\r\n"));
    const CString python = pll.GetPythonBlock("");
    EXPECT_EQ(python.Find("from SRF_PLL import SRF_PLL\r\n\r\n#PLL parameters\r\nKp_PLL = 2.161869e+02\r\n"), 0);
    EXPECT_NE(python.Find("normalized = 1\r\nalign_d = 1\r\nAmp_inv = 1\r\n\r\n"
                          "SRF_PLL(circuit, normalized, align_d, Amp_inv, Kp_PLL, Ti_PLL, Gain_e)\r\n\r\n"
                          "Resonant = 0\r\nActive = 0\r\n"),
              -1);
    // Other groups report their own pair.
    pll.SetEditGroup(synch::kKpTi);
    EXPECT_NE(pll.GetReport().Find("\tKp \t\t\t = 216.187\r\n\tTi\t\t\t = 581.726 u\r\n"), -1);
    // Without dq control: no C code, and the script keeps its two flags.
    diagram.SetMainFilter(CUnifilar::kFilterLCLActive);
    diagram.SetControl(CUnifilar::kControlAlphaBetaPR);
    EXPECT_EQ(pll.GetCCodeBlock(), CString());
    EXPECT_EQ(pll.GetPythonBlock(""), CString("Resonant = 1\r\nActive = 1\r\n"));
}

TEST_F(PLL, RecordOf109BytesRestoresWithoutRecalculating)
{
    pll.SetNormalized(true);
    pll.SetEditGroup(synch::kKpTi);
    const dv::testing::Bytes bytes = dv::testing::store(pll);
    ASSERT_EQ(bytes.size(), 109u);
    EXPECT_EQ(bytes[0], 2);  // edit group
    EXPECT_EQ(bytes[4], 1);  // amplitude invariant
    EXPECT_EQ(bytes[12], 1); // normalised
    double dt = 0;
    std::memcpy(&dt, bytes.data() + 101, 8);
    EXPECT_EQ(dt, pll.GetFields().dt);
    EXPECT_GT(dt, 0.0);

    // Gain, Ts and dt come back as written, though the block would compute others.
    dv::testing::Bytes changed = bytes;
    const double gain = 7.0, Ts = 3e-5, dtNew = 2e-6;
    std::memcpy(changed.data() + 77, &gain, 8);
    std::memcpy(changed.data() + 93, &Ts, 8);
    std::memcpy(changed.data() + 101, &dtNew, 8);
    CSynch other(6, &converter);
    blocks_test::EventRecorder r;
    other.Attach(&r);
    EXPECT_EQ(dv::testing::load(other, changed), 0u);
    EXPECT_EQ(other.GetFields().gain, 7.0);
    EXPECT_EQ(other.GetFields().Ts, 3e-5);
    EXPECT_EQ(other.GetFields().dt, 2e-6);
    EXPECT_EQ(other.GetEditGroup(), synch::kKpTi);
    EXPECT_EQ(other.GetValues(), pll.GetValues());
    EXPECT_TRUE(r.Events().empty());
    // A short record leaves the block as it was.
    const CSynch::Fields before = other.GetFields();
    EXPECT_ANY_THROW(dv::testing::load(other, dv::testing::Bytes(bytes.begin(), bytes.begin() + 50)));
    EXPECT_EQ(other.GetFields(), before);
}

TEST_F(PLL, DesignPointFromTheSolutionMap)
{
    pll.SetNormalized(true);
    pll.SetEditGroup(synch::kKpTi);
    blocks_test::EventRecorder r;
    pll.Attach(&r);
    pll.ApplyDesignPoint(100.12, 20.1);
    EXPECT_EQ(pll.GetEditGroup(), synch::kKpTi);
    ExpectRel(pll.GetValues().Kp, 216.1868677, 1e-9, "Kp");
    EXPECT_EQ(r.Events(), (std::vector<int>{37, 39, 40, 41, 42, 68}));
    double f = 0, p = 0;
    pll.GetOperatingPair(&f, &p);
    EXPECT_EQ(f, 100.12);
    EXPECT_EQ(p, 20.1);
    // The map's bounds come from the plant: G/s in analog mode.
    EXPECT_NEAR(std::arg(pll.ApplyTransfer(AtHz(50))), -std::numbers::pi / 2, 1e-15);
}

} // namespace

namespace {

// The QSG PLL designed from a settling time and a damping ratio: 20 ms with ζ = 0.7 is out of its
// loop's reach (the generator slows it); the block refuses it, saying the least settling time
// that damping reaches there, and keeps its gains. A time a little above that least is met: the
// design's loop, in the test model, has that damping and settles in that time.
TEST_F(PLL, SettlingAndDampingAskedOfTheQsgPllAreMetOnItsLoopOrRefused)
{
    diagram.SetSynch(CUnifilar::kSynchQSG);
    pll.SetNormalized(true);
    const synch::Values before = pll.GetValues();
    pll.SetEditGroup(synch::kTsZeta);
    *pll.GetAllValuePtrs()[2] = 0.02;
    *pll.GetAllValuePtrs()[3] = 0.7;
    pll.Calculate();
    const CString problem = pll.GetDesignProblem();
    EXPECT_EQ(problem.Find("Solution not found.\r\nWith a damping ratio of 0.7 the PLL's loop settles in "), 0)
        << problem.c_str();
    EXPECT_NE(problem.Find("s at the least (20ms asked).\r\nThe previous gains are kept."), -1) << problem.c_str();
    EXPECT_EQ(pll.GetValues().Kp, before.Kp);
    EXPECT_EQ(pll.GetValues().Ti, before.Ti);
    EXPECT_EQ(pll.GetLoopStatus().Find(problem), 0);

    synch::Values asked;
    asked.ts = 0.02;
    asked.zeta = 0.7;
    synch::Refusal refusal;
    ASSERT_FALSE(synch::Design(asked, synch::kTsZeta, pll.GetLoop(), &refusal));
    ASSERT_GT(refusal.shortestTs, 0.02);
    EXPECT_NE(problem.Find(NumbToElect(refusal.shortestTs, false) + "s at the least"), -1) << problem.c_str();

    const double ts = 1.05 * refusal.shortestTs;
    *pll.GetAllValuePtrs()[2] = ts;
    pll.Calculate();
    ASSERT_TRUE(pll.GetDesignProblem().IsEmpty()) << pll.GetDesignProblem().c_str();
    const synch::Values& v = pll.GetValues();
    EXPECT_EQ(v.ts, ts);
    EXPECT_EQ(v.zeta, 0.7);
    EXPECT_EQ(pll.GetLoopStatus().Left(2), CString("OK")) << pll.GetLoopStatus().c_str();
    const pll_test::LoopModel model = pll_test::LoopModel::Of(false, 1.0, 1e-4, 2 * std::numbers::pi * 50);
    EXPECT_TRUE(model.Stable(v.Kp, v.Ti));
    // Its crossover and margin are the loop's: |L| = 1 there, with that margin.
    const Complex L = model.Loop(v.Kp, v.Ti, v.Fc);
    EXPECT_NEAR(std::abs(L), 1.0, 1e-6);
    EXPECT_NEAR(std::arg(L) * 180 / std::numbers::pi + 180, v.PhM, 1e-6);
}

// Gains typed that leave the QSG PLL's loop unstable (the SRF PLL's default Kp and Ti, whose loop
// the generator's lag turns round): the status, the report and the shown settling and damping say
// so, and so does the block read back from a design file.
TEST_F(PLL, AnUnstableLoopIsSaidInItsStatusAndReportAlsoReopened)
{
    diagram.SetSynch(CUnifilar::kSynchQSG);
    pll.SetNormalized(true);
    pll.SetEditGroup(synch::kKpTi);
    *pll.GetAllValuePtrs()[4] = 216.187;
    *pll.GetAllValuePtrs()[5] = 581.726e-6;
    pll.Calculate();
    ASSERT_FALSE(pll_test::LoopModel::Of(false, 1.0, 1e-4, 2 * std::numbers::pi * 50).Stable(216.187, 581.726e-6));
    const auto saysUnstable = [](CSynch& block) {
        EXPECT_EQ(block.GetLoopStatus().Find("Unstable system: "), 0) << block.GetLoopStatus().c_str();
        const CString report = block.GetReport();
        EXPECT_NE(report.Find("\tUnstable system: "), -1) << report.c_str();
        // Its gain margin does not apply (no bound would read as any gain being safe).
        EXPECT_NE(report.Find("GM(dB) = n/a (unstable)"), -1) << report.c_str();
        EXPECT_FALSE(block.IsLoopStable());
    };
    saysUnstable(pll);
    EXPECT_TRUE(std::isinf(pll.GetValues().ts));
    EXPECT_LT(pll.GetValues().zeta, 0.0);

    const dv::testing::Bytes bytes = dv::testing::store(pll);
    CSynch reopened(6, &converter);
    EXPECT_EQ(dv::testing::load(reopened, bytes), 0u);
    saysUnstable(reopened);

    // Stable gains: the report holds no status.
    pll.SetEditGroup(synch::kPhMFc);
    pll.SetOperatingPair(20, 45);
    pll.Calculate();
    ASSERT_TRUE(pll.IsLoopStable());
    EXPECT_EQ(pll.GetReport().Find("Unstable"), -1);
    EXPECT_EQ(pll.GetReport().Find("OK"), -1);
}

} // namespace
