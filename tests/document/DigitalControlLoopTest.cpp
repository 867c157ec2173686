// Design > Digital control on an analog design: the converter runs the compensator's digital version
// (its coefficients rounded to the word length, the accumulated delay, the hold in front of the
// analog modulator), and the status bar and the report give that loop's crossing, margins and
// stability, held against that loop built apart (tests/helpers/HeldDigitalLoopModel.h). The
// report's digital sections belong to a compensator that runs digitally, not to a flag left over.
#include "tests/document/SampleDesigns.h"

#include "core/AppState.h"
#include "document/CommandIds.h"
#include "libs/nimbrel/Nimbrel.h"
#include "tests/helpers/HeldDigitalLoopModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace dv::testing;
using namespace dv::testing::sampled;
using namespace doc_cmd;

struct BuckBoostDesign {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    CCtrolDoc doc;
    FlowHost& host = RecordHost<FlowHost>(doc);
    CDocDat& r = doc.m_outerRecord;
    BuckBoostDesign()
    {
        for (const SampleDesign& sample : SampleDesigns())
            if (std::string(sample.file) == "examples/Buck-boost (voltage mode).tro") sample.run(doc, host);
    }
    // Design > Digital control answered with the settings, as its dialog's OK would.
    void DigitalControl(bool on, const CString& fs, int bits, const CString& delay)
    {
        host.digitalControl = [=](DigitalControlInput& in) {
            in.digital = on ? 1 : 0;
            in.outer.samplingFrequency = fs;
            in.outer.bits = bits;
            in.outer.delay = delay;
            return IDOK;
        };
        doc.OnDigitalControl();
    }
};

} // namespace

// The buck-boost sample (its Type 3 designed for 2 kHz and 60 degrees) run digitally with 12 bits
// and 10 us of delay: at 50 kHz and 100 kHz a loop of less margin than the analog one, at 500 kHz
// one the rounding has lost the integrator's coefficients in, which is unstable. The status bar
// and the report give each loop's crossing of least margin, its phase margin and its gain margin
// nearest 0 dB as the model built apart finds them, and the report says whether it is stable.
TEST(DigitalControlLoop, StatusAndReportTellTheLoopThatRuns)
{
    const struct {
        const char* fs;
        bool stable; // as the model finds it, checked below
    } cases[] = {{"50k", true}, {"100k", true}, {"500k", false}};
    BuckBoostDesign d;
    const CPlant& plant = *d.r.GetPlant();
    ASSERT_EQ(d.r.m_compensator.m_type, 4);
    const TwoStateStage stage = BuckBoostStage(plant);
    // The stage built here is the program's power stage (an input check, to the bit almost).
    for (double f : {10.0, 1e3, 2e4}) {
        const C g = plant.Evaluate(0, 2 * kPi * f);
        EXPECT_NEAR(std::abs(StageAt(stage, f) / g - 1.0), 0, 1e-9) << f;
    }
    const double gain = std::abs(d.r.m_sensor.EvaluateElement({0, 0})) * std::abs(d.r.m_modulator.EvaluateElement({0, 0}));
    const double designFc = d.r.m_dat.getFc();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fs);
        d.DigitalControl(true, k.fs, 12, "10u");
        double fs = 0;
        ASSERT_TRUE(ElectToNumb(k.fs, fs));
        const HeldDigitalLoop model(stage, fs, 10e-6, gain, RoundedBilinear(d.r.m_compensator, designFc, fs, 12));
        const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(f); }, 1, fs);
        ASSERT_TRUE(m.crossing);
        ASSERT_TRUE(m.phaseCrossover);
        ASSERT_EQ(model.UnstablePoles() == 0, k.stable);
        std::printf("  %s: apart fc %.6g Hz, PhM %.3f, GM %.3f dB at %.6g Hz, %d unstable poles\n", k.fs, m.fc, m.phM,
                    m.gm, m.fpc, model.UnstablePoles());

        d.doc.UpdateStatusBar(TRUE);
        EXPECT_NEAR(GetStatusFc(), m.fc, 0.005 * m.fc);
        EXPECT_NEAR(std::remainder(GetStatusPhM() - m.phM, 360), 0, 0.5);
        // The gain margin of an unstable loop does not apply.
        if (k.stable)
            EXPECT_NEAR(GetStatusGM(), m.gm, 0.5);
        else
            EXPECT_EQ(GetStatusGM(), kStatusUnstableLoop);

        const std::string report = d.doc.GetOutputReport().c_str();
        const size_t block = report.find("Loop as it runs digitally");
        ASSERT_NE(block, std::string::npos) << report;
        const std::string running = report.substr(block);
        EXPECT_NEAR(NumberAfter(running, "fc  ( Hz ) = "), m.fc, 0.005 * m.fc) << running;
        EXPECT_NEAR(std::remainder(NumberAfter(running, "PhM (\xBA ) = ") - m.phM, 360), 0, 0.5) << running;
        if (k.stable)
            EXPECT_NEAR(NumberAfter(running, "GM  ( dB ) = "), m.gm, 0.5) << running;
        else
            EXPECT_NE(running.find("GM  ( dB ) = n/a (unstable)"), std::string::npos) << running;
        EXPECT_NE(running.find(k.stable ? "Closed loop: stable" : "Closed loop: UNSTABLE"), std::string::npos)
            << running;
        // The steps pane draws the analog loop's steps only while the loop that runs is stable.
        const CString steps = d.r.m_graphs[CDocDat::kGraphTransients].getTitle();
        EXPECT_EQ(steps == "No step response: unstable as it runs digitally (2 poles)", !k.stable)
            << steps.c_str();
        // The analog loop's figures stay, named as such.
        EXPECT_NE(report.find("Loop performance parameters of the analog loop T(s):"), std::string::npos);
    }
    // Switched off, the status bar and the report are the analog loop's again.
    d.DigitalControl(false, "500k", 12, "10u");
    d.doc.UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusFc(), designFc, 0.005 * designFc);
    EXPECT_NEAR(GetStatusPhM(), 60, 0.5);
    EXPECT_EQ(std::string(d.doc.GetOutputReport().c_str()).find("Loop as it runs digitally"), std::string::npos);
}

// A design run digitally, designed again by hand (the Manual tab's frequencies, a Type 3 built anew
// from them), over a grid of sampling frequencies and integrator frequencies: it keeps running
// digitally at its sampling frequency, word length and delay, and the status bar gives the loop
// that runs, held against that loop built apart from the compensator placed.
TEST(DigitalControlLoop, AManualDesignKeepsTheDigitalSettings)
{
    BuckBoostDesign d;
    const CPlant& plant = *d.r.GetPlant();
    const double gain = std::abs(d.r.m_sensor.EvaluateElement({0, 0})) * std::abs(d.r.m_modulator.EvaluateElement({0, 0}));
    const std::array<double, 5> saved = d.r.m_values.savedManualFreqs;
    int unstable = 0, stable = 0;
    for (const char* fsText : {"50k", "100k", "500k"}) {
        for (double fi : {saved[4], 10.0, 60.0}) {
            SCOPED_TRACE(testing::Message() << fsText << ", fi " << fi);
            d.DigitalControl(true, fsText, 12, "10u");
            double fs = 0;
            ASSERT_TRUE(ElectToNumb(fsText, fs));
            DocDatValues& v = d.r.m_values;
            v.designMethod = 2;
            v.manualFreqs = saved;
            v.manualFreqs[4] = fi;
            ASSERT_EQ(d.r.CalculateRegulator(0, 0, nullptr), 1);
            const CMetaFunci& c = d.r.m_compensator;
            EXPECT_EQ(c.m_digital, 1);
            EXPECT_EQ(c.m_fs, fs);
            EXPECT_EQ(c.m_bits, 12);
            EXPECT_DOUBLE_EQ(c.m_td, 10e-6);
            ASSERT_TRUE(d.r.RunsDigitalVersion());
            ASSERT_LT(d.r.m_dat.getFc(), fs / 2) << "the analog crossing, where the transform is prewarped";
            const HeldDigitalLoop model(BuckBoostStage(plant), fs, 10e-6, gain, RoundedBilinear(c, d.r.m_dat.getFc(), fs, 12));
            const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(f); }, 1, fs);
            const loop_analysis::LoopAnalysis a = d.r.AnalyseRunningLoop();
            EXPECT_TRUE(a.finite);
            EXPECT_EQ(a.unstablePoles, model.UnstablePoles());
            (model.UnstablePoles() > 0 ? unstable : stable) += 1;
            d.doc.UpdateStatusBar(TRUE);
            ASSERT_TRUE(m.crossing);
            EXPECT_NEAR(GetStatusFc(), m.fc, 0.005 * m.fc);
            EXPECT_NEAR(std::remainder(GetStatusPhM() - m.phM, 360), 0, 0.5);
            if (model.UnstablePoles() > 0) {
                EXPECT_EQ(GetStatusGM(), kStatusUnstableLoop);
            } else if (m.phaseCrossover) {
                EXPECT_NEAR(GetStatusGM(), m.gm, 0.5);
            }
        }
    }
    EXPECT_GT(stable, 0);
    EXPECT_GT(unstable, 0);
}

// Placed by hand so that its loop crosses far beyond half the sampling frequency (its integrator
// at 1 GHz), a compensator run digitally is still its own discretisation: the rounded R(z) follows
// the analog compensator well below the sampling frequency.
TEST(DigitalControlLoop, AHandPlacedCompensatorCrossingBeyondHalfTheSamplingFrequencyIsStillItsOwnDiscretisation)
{
    BuckBoostDesign d;
    d.DigitalControl(true, "100k", 12, "10u");
    DocDatValues& v = d.r.m_values;
    v.designMethod = 2;
    v.manualFreqs = v.savedManualFreqs;
    v.manualFreqs[4] = 1e9;
    ASSERT_EQ(d.r.CalculateRegulator(0, 0, nullptr), 1);
    ASSERT_GT(d.r.m_dat.getFc(), 50e3) << "the analog loop crosses beyond half the sampling frequency";
    const CMetaFunci& c = d.r.m_compensator;
    for (double f : {10.0, 100.0, 1e3}) {
        SCOPED_TRACE(f);
        const C analog = c.EvaluateElement({0, 2 * kPi * f});
        const C digital = c.getDigitalResponse(f);
        EXPECT_NEAR(std::abs(digital / analog), 1, 0.02);
        EXPECT_NEAR(std::arg(digital / analog) * 180 / kPi, 0, 2);
    }
}

// Digital control on, then the compensator changed to an equation in Modify data (whose dialog keeps
// the digital flag across a change of kind): an equation has no digital version, so the report has
// no digital section (neither the settings nor coefficients that would all be 0), and Design >
// Digital control is neither ticked nor offered, nor are the digital curves and the digital sweep.
TEST(DigitalControlLoop, AnEquationCompensatorHasNoDigitalSection)
{
    BuckBoostDesign d;
    d.DigitalControl(true, "100k", 12, "10u");
    CCtrolDoc::CommandState state;
    ASSERT_TRUE(d.doc.GetCommandState(kCmdDigitalControl, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.check, 1);
    std::string report = std::string(d.doc.GetInputReport().c_str()) + d.doc.GetOutputReport().c_str();
    EXPECT_NE(report.find("Digital control parameters"), std::string::npos) << "the analog design run digitally";
    EXPECT_NE(report.find("Compensator (Digital):"), std::string::npos);

    d.host.singleLoop = [](SingleLoopInput& in) {
        const int digital = in.compensator.m_digital;
        SetCompensatorType(in.compensator, 86, 10000, 2.5);
        in.compensator.m_equation = "k = 2000\r\nreturn k/s";
        in.compensator.m_digital = digital;
        return IDOK;
    };
    d.doc.ModifyData();
    ASSERT_EQ(d.r.m_compensator.m_type, 86);
    ASSERT_EQ(d.r.m_compensator.m_digital, 1) << "the flag the dialog kept";
    d.doc.MakeInputReport();
    d.doc.MakeOutputReport();
    report = std::string(d.doc.GetInputReport().c_str()) + d.doc.GetOutputReport().c_str();
    EXPECT_EQ(report.find("Digital control parameters"), std::string::npos) << report;
    EXPECT_EQ(report.find("Compensator (Digital):"), std::string::npos) << report;
    EXPECT_EQ(report.find("Loop as it runs digitally"), std::string::npos) << report;
    EXPECT_NE(report.find("Compensator (Analog):"), std::string::npos) << report;

    for (const UINT id : {kCmdDigitalControl, kCmdSweepDigitalFactors, kCmdShowDigitalR, kCmdShowDigitalT,
                          kCmdShowDigitalCL, kCmdExportDigitalT}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(d.doc.GetCommandState(id, state));
        EXPECT_FALSE(state.enabled);
        if (id == kCmdDigitalControl) {
            EXPECT_EQ(state.check, 0) << "not ticked";
            EXPECT_EQ(std::string(state.why.c_str()), "An equation compensator (Equation) has no digital version");
        }
    }
}

// The "Buck (PI digital)" sample offers none of the four sweep kinds: each greyed command says why,
// for its item's tip. The analog sample offers them but the digital factors, which wait for Design
// > Digital control, and says so.
TEST(DigitalControlLoop, GreyedCommandsSayWhy)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    for (const SampleDesign& sample : SampleDesigns())
        if (std::string(sample.file) == "examples/Buck (PI digital).tro") sample.run(doc, RecordHost<FlowHost>(doc));
    ASSERT_EQ(doc.m_outerRecord.m_compensator.m_type, 56);
    const struct {
        UINT id;
        const char* why;
    } cases[] = {
        {kCmdSweepInputParameters, "Not with a digital compensator (PI digital): it is designed in z, from the design point"},
        {kCmdSweepCompensator, "Not with a digital compensator (PI digital): it is designed in z, from the design point"},
        {kCmdSweepDigitalFactors, "The compensator (PI digital) is digital itself: its sampling and word length are its "
                                  "own digital settings (Design > Modify data)"},
        {kCmdSweepSourceCode, "Needs a plant or a sensor given by an equation: its variables are swept"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        CCtrolDoc::CommandState state;
        ASSERT_TRUE(doc.GetCommandState(k.id, state));
        EXPECT_FALSE(state.enabled);
        EXPECT_EQ(std::string(state.why.c_str()), k.why);
    }
    // The analog buck: the sweeps of its inputs and components are offered, the digital factors wait
    // for Design > Digital control.
    BuckBoostDesign analog;
    for (const UINT id : {kCmdSweepInputParameters, kCmdSweepCompensator, kCmdDigitalControl}) {
        CCtrolDoc::CommandState state;
        ASSERT_TRUE(analog.doc.GetCommandState(id, state));
        EXPECT_TRUE(state.enabled) << id;
    }
    CCtrolDoc::CommandState state;
    ASSERT_TRUE(analog.doc.GetCommandState(kCmdSweepDigitalFactors, state));
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(std::string(state.why.c_str()),
              "Needs Design > Digital control on: the factors swept are those of the compensator's digital version");
}

namespace {

// The unit-step response, at the sampling instants, of H(z) = B(z)/A(z) (coefficients from z^0
// up, B of no higher degree than A), by its difference equation.
std::vector<double> StepOf(const RealPolynomial& B, const RealPolynomial& A, int samples)
{
    const size_t d = A.size() - 1;
    std::vector<double> a(d + 1, 0.0), b(d + 1, 0.0), y(static_cast<size_t>(samples), 0.0);
    for (size_t i = 0; i <= d; ++i) {
        a[i] = A[d - i];
        if (d - i < B.size()) b[i] = B[d - i];
    }
    for (int k = 0; k < samples; ++k) {
        double x = 0;
        for (size_t i = 0; i <= d; ++i) {
            if (k - static_cast<int>(i) >= 0) x += b[i]; // the input is 1 from sample 0 on
            if (i > 0 && k - static_cast<int>(i) >= 0) x -= a[i] * y[static_cast<size_t>(k) - i];
        }
        y[static_cast<size_t>(k)] = x / a[0];
    }
    return y;
}

} // namespace

// The buck-boost sample's Type 3 run digitally at four times its switching frequency with 10 bits
// and 10 us, a loop the rounding leaves unstable, and at 50 kHz with 12 bits, a stable one of less
// margin than the analog loop: the Nyquist pane draws the loop that runs, Tz, up to half the
// sampling frequency where it ends, as the model built apart gives it, and says when it is unstable
// in the words of the status bar; the steps pane draws the sampled loop's reference step, not the
// analog twin's, as the model's closed loop gives it at its sampling instants: it settles 0.1 %
// above the output voltage, with the model's overshoot.
TEST(DigitalControlLoop, NyquistAndStepPanesDrawTheLoopThatRuns)
{
    BuckBoostDesign d;
    const CPlant& plant = *d.r.GetPlant();
    const double fsw = plant.m_Fsw;
    const TwoStateStage stage = BuckBoostStage(plant);
    const double gain = std::abs(d.r.m_sensor.EvaluateElement({0, 0})) * std::abs(d.r.m_modulator.EvaluateElement({0, 0}));
    const double designFc = d.r.m_dat.getFc();
    d.r.m_values.refStepEnable = 1;
    const struct {
        double fs;
        int bits;
    } cases[] = {{4 * fsw, 10}, {50e3, 12}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fs);
        d.DigitalControl(true, NumbToElect(k.fs), k.bits, "10u");
        const HeldDigitalLoop model(stage, k.fs, 10e-6, gain, RoundedBilinear(d.r.m_compensator, designFc, k.fs, k.bits));
        const int unstable = model.UnstablePoles();
        std::printf("  fs %g Hz, %d bits: %d unstable poles\n", k.fs, k.bits, unstable);
        ASSERT_EQ(unstable > 0, k.fs == 4 * fsw) << "the cases are one unstable loop and one stable";

        // Nyquist: |Tz| against its phase, ending at fs/2.
        ASSERT_EQ(d.doc.BuildNyquistPanel(400), 1);
        const CGrafi& nyquist = d.r.m_graphs[CDocDat::kGraphNyquist];
        ASSERT_GE(nyquist.getnNumFuncis(), 1);
        const CFunci& curve = *nyquist.getPtrFunci(0);
        const int last = curve.getnNumPoints() - 1;
        ASSERT_GT(last, 10);
        // The pane's 400 points lie log-spaced from the design range's low end to half the sampling
        // frequency (the top of the design range when lower): where the loop matters (|Tz| above
        // 0.01) the model's magnitude within 1 % and phase within a degree; at the curve's end, where
        // the images the program sums fall short of the model's exact sampling, within 5 %.
        ASSERT_EQ(last, 399);
        const double f0 = d.r.m_dat.fmin, f1 = std::min(d.r.m_dat.fmax, k.fs / 2);
        int compared = 0;
        for (int i = 0; i <= last; ++i) {
            const double f = i == last ? f1 : std::pow(10.0, std::log10(f0) + i * (std::log10(f1) - std::log10(f0)) / last);
            const C t = model.Loop(f);
            const double tolerance = i == last ? 0.05 : 0.01;
            if (std::abs(t) < 0.01 && i != last) continue;
            ++compared;
            EXPECT_NEAR(curve.gety(i), std::abs(t), tolerance * std::abs(t)) << f;
            EXPECT_NEAR(std::remainder(curve.getx(i) - std::arg(t) * 180 / kPi, 360), 0, i == last ? 3.0 : 1.0) << f;
        }
        EXPECT_GT(compared, 200);
        const std::string title = nyquist.getTitle().c_str();
        // Unstable: said in the words of the status bar, the pane's title in few of them.
        char said[128], shortly[64];
        std::snprintf(said, sizeof said, "Unstable as it runs digitally: %d pole%s of the closed loop outside the unit circle",
                      unstable, unstable == 1 ? "" : "s");
        std::snprintf(shortly, sizeof shortly, "unstable as it runs digitally (%d pole%s)", unstable, unstable == 1 ? "" : "s");
        if (unstable > 0) {
            EXPECT_EQ(title, std::string("Tz: ") + shortly);
            d.doc.UpdateStatusBar(TRUE);
            EXPECT_NE(std::string(GetStatusNote().c_str()).find(said), std::string::npos) << GetStatusNote().c_str();
        } else {
            EXPECT_EQ(title.find("nstable"), std::string::npos) << title;
        }

        // Steps: the reference step of the sampled loop, or none of an unstable one.
        ASSERT_EQ(d.doc.BuildTransientPanel(), 1);
        const CGrafi& steps = d.r.m_graphs[CDocDat::kGraphTransients];
        const std::string stepsTitle = steps.getTitle().c_str();
        if (unstable > 0) {
            EXPECT_EQ(steps.getnNumFuncis(), 0);
            EXPECT_EQ(stepsTitle, std::string("No step response: ") + shortly);
            continue;
        }
        ASSERT_GE(steps.getnNumFuncis(), 1);
        const CFunci& response = *steps.getPtrFunci(steps.getnNumFuncis() - 1);
        const int n = response.getnNumPoints();
        ASSERT_GT(n, 20);
        // The model's sensed output over its reference: gain·N_R·N_P over its characteristic polynomial.
        RealPolynomial delay(static_cast<size_t>(model.n + 2), 0.0);
        delay.back() = 1;
        const RealPolynomial chi = PlusTimes(Times(Times(model.R.D, model.Dp), delay), gain, Times(model.R.N, model.Np));
        const RealPolynomial num = PlusTimes(RealPolynomial(1, 0.0), gain, Times(model.R.N, model.Np));
        const std::vector<double> unit = StepOf(num, chi, n);
        const double Vo = plant.m_Vo;
        const double height = 0.001 * Vo; // 0.1 % of the reference, seen through the sensor: of the output
        double peak = 0, modelPeak = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(response.getx(i), i / k.fs, 1e-12);
            const double expected = Vo + height * unit[static_cast<size_t>(i)];
            EXPECT_NEAR(response.gety(i), expected, 0.01 * height) << i;
            peak = std::max(peak, (response.gety(i) - Vo) / height);
            modelPeak = std::max(modelPeak, unit[static_cast<size_t>(i)]);
        }
        EXPECT_NEAR((response.gety(n - 1) - Vo) / height, 1.0, 0.02) << "settles 0.1 % above Vo";
        EXPECT_NEAR(peak, modelPeak, 0.01);
        d.doc.UpdateStatusBar(TRUE);
        std::printf("  peak %.3f of the final step at PhM %.2f deg (status bar), %d samples\n", peak, GetStatusPhM(), n);
    }
}

// Settings that are no values of their fields' ranges reach the design from no dialog (the dialog
// refuses them), but were they handed over they would leave the settings and the loop as they
// were, as a text that does not read does: a negative delay, a delay that is no number, a word of
// one bit. The switch keeps what was chosen.
TEST(DigitalControlLoop, SettingsOutOfTheirRangesChangeNothing)
{
    BuckBoostDesign d;
    d.DigitalControl(true, "50k", 12, "10u");
    const CMetaFunci before = d.r.m_compensator;
    ASSERT_EQ(before.m_digital, 1);
    const struct {
        const char* fs;
        int bits;
        const char* delay;
    } cases[] = {{"100k", 12, "-1"}, {"100k", 12, "abc"}, {"100k", 1, "10u"}, {"100k", 12, "1"}, {"1e12", 12, "10u"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.fs) + " " + std::to_string(k.bits) + " " + k.delay);
        d.DigitalControl(true, k.fs, k.bits, k.delay);
        EXPECT_EQ(d.r.m_compensator.m_fs, before.m_fs);
        EXPECT_EQ(d.r.m_compensator.m_bits, before.m_bits);
        EXPECT_EQ(d.r.m_compensator.m_td, before.m_td);
        EXPECT_EQ(d.r.m_compensator.m_digital, 1);
    }
    // A third of the switching frequency written as the program writes it runs at the third itself.
    const double fsw = d.r.GetPlant()->m_Fsw;
    d.DigitalControl(true, NumbToElect(fsw / 3), 12, "10u");
    EXPECT_EQ(d.r.m_compensator.m_fs, fsw / 3);
}
