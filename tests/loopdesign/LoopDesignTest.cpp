// Compensator design of a loop record on the real buck plants: the designed loop crosses 0 dB at
// fc with the asked phase margin, the refusals and their messages, the digital design, the
// divider and the mended faults.
#include "loopdesign/DocDat.h"

#include "core/AppState.h"

#include "document/CtrolDoc.h"
#include "tests/helpers/SampledBuckModel.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace {

using namespace dv::testing;
using cplx = std::complex<double>;
constexpr double kRadToDeg = 57.29577951308232;

struct DesignCase {
    const char* name;
    int plant; // 3 voltage-mode buck, 6 inductor-current buck
    int type;
    double fc, PhM;
    double phaseTolerance; // the K factor reads the phase from the 100-point table
};

// clang-format off
const DesignCase kDesigns[] = {
    {"Type 3",          3,  4, 20000, 60, 0.1},
    {"Type 2",          3, 17, 20000, 50, 0.1},
    {"PI analog",       6, 30, 10000, 60, 0.1},
    {"PI by parameters",6, 39, 10000, 60, 0.1},
    {"single pole",     6, 31, 10000, 60, 1e-9},
};
// clang-format on

void buildLoop(CDocDat& d, const DesignCase& c)
{
    if (c.plant == 3 && c.type == 17)
        VoltageModeBuckLoop(d, c.type, c.fc, c.PhM, {{kC, 470e-6}, {kRc, 0.1}});
    else if (c.plant == 3)
        VoltageModeBuckLoop(d, c.type, c.fc, c.PhM);
    else
        CurrentBuckLoop(d, c.type, c.fc, c.PhM);
}

TEST(LoopDesign, KFactorDesignsCrossAtFcWithThePhaseMargin)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    for (const DesignCase& c : kDesigns) {
        SCOPED_TRACE(c.name);
        CDocDat d;
        buildLoop(d, c);
        ASSERT_EQ(d.CalculateRegulator(0, 1, nullptr), 1);
        const cplx T = LoopGainAt(d, c.fc);
        EXPECT_NEAR(std::abs(T), 1.0, 1e-9);
        EXPECT_NEAR(180 + std::arg(T) * kRadToDeg, c.PhM, c.phaseTolerance);
        EXPECT_EQ(d.m_values.calculated, 1);
        // The last K-method solution and the frequencies of the components are kept.
        EXPECT_EQ(d.m_dat.fcLastK, c.fc);
        EXPECT_EQ(d.m_values.savedManualFreqs[4], d.m_ccc.fi);
    }
    EXPECT_TRUE(boxes.log.empty());
}

TEST(LoopDesign, KFactorOfType3AndType2IsOneForNinetyDegreesMissing)
{
    for (int type : {4, 17}) {
        SCOPED_TRACE(type);
        CDocDat d;
        VoltageModeBuckLoop(d, type, 20000, 60);
        // The phase of A at fc, on the branch of the table (the loop lags by more than 90°), plus
        // 90 degrees still missing.
        const double w = 2 * std::numbers::pi * 20000;
        double phase = std::arg(d.EvalLoopWithoutCompensator({0.0, w})) * 180 / std::numbers::pi;
        phase += 360 * std::round((d.m_A.GetTableValue(20000) - phase) / 360);
        d.m_dat.setPhM(phase + 90);
        // K is set before the components are sized (which may refuse coinciding zeros and poles).
        d.CalculateRegulator(0, 0, nullptr);
        EXPECT_NEAR(d.m_values.kFactor, 1.0, 1e-12);
    }
}

TEST(LoopDesign, KPlusRefusalsShowTheirTextOnceWhateverShowMessages)
{
    struct Refusal {
        int type;
        const char* text;
    };
    const Refusal refusals[] = {
        {30, "Kplus method isn't available for PI regulator"},
        {39, "Kplus method isn't available for PI regulator"},
        {31, "Kplus method isn't available for Single pole regulator"},
        {36, "Kplus method isn't available for PI-unatt regulator"},
        {37, "Kplus method isn't available for Single pole-unatt regulator"},
        {86, "It isn't possible to calculate alfa and beta for 86 regulator, algorithm isn't available."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.type);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CDocDat d;
        CurrentBuckLoop(d, r.type, 10000, 60);
        d.m_values.designMethod = 1;
        d.m_values.calculated = 1;
        EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 0);
        EXPECT_EQ(d.m_values.calculated, 0);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), r.text);
    }
}

TEST(LoopDesign, KPlusType3CrossesAtFc)
{
    CDocDat d;
    VoltageModeBuckLoop(d, 4, 20000, 60);
    d.m_values.designMethod = 1;
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    EXPECT_NEAR(std::abs(LoopGainAt(d, 20000)), 1.0, 1e-9);
}

TEST(LoopDesign, ManualType3MovesTheDesignPointToTheCrossing)
{
    CDocDat d;
    VoltageModeBuckLoop(d, 4, 20000, 60);
    d.m_values.designMethod = 2;
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    EXPECT_EQ(d.m_values.savedManualFreqs, d.m_values.manualFreqs);
    // The exact crossing of the designed loop, by bisection on |T| around the grid's answer.
    const double fGrid = d.m_dat.getFc();
    double lo = fGrid / 1.2, hi = fGrid * 1.2;
    const double sLo = std::abs(LoopGainAt(d, lo)) - 1;
    ASSERT_LT(sLo * (std::abs(LoopGainAt(d, hi)) - 1), 0);
    for (int i = 0; i < 200; ++i) {
        const double mid = std::sqrt(lo * hi);
        ((std::abs(LoopGainAt(d, mid)) - 1) * sLo > 0 ? lo : hi) = mid;
    }
    const cplx T = LoopGainAt(d, lo);
    EXPECT_NEAR(fGrid, lo, 0.005 * lo);
    EXPECT_NEAR(d.m_dat.getPhM(), 180 + std::arg(T) * kRadToDeg, 0.1);
}

TEST(LoopDesign, ModeOneWithoutCrossingKeepsTheDesignPoint)
{
    CDocDat d;
    CurrentBuckLoop(d, 31, 10000, 60);
    // A single pole with a tiny gain: the loop stays far below 0 dB over the whole range.
    ASSERT_EQ(d.m_compensator.SetRegulatorFromComponents(0, 1, 1e6, 0, 0, 1e-3, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                         1.0, false),
              1);
    EXPECT_EQ(d.CalculateRegulator(1, 1, nullptr), 1);
    EXPECT_EQ(d.m_dat.getFc(), 10000);
    EXPECT_EQ(d.m_dat.getPhM(), 60);
}

TEST(LoopDesign, EmptyPlantOrSensorFailsSilently)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CDocDat d;
    CurrentBuckLoop(d, 30, 10000, 60);
    d.m_sensor.Clear();
    d.m_values.calculated = 1;
    EXPECT_EQ(d.CalculateRegulator(0, 1, nullptr), 0);
    EXPECT_EQ(d.m_values.calculated, 0);
    EXPECT_TRUE(boxes.log.empty());
}

// The inner loop of a DC-DC double loop (designed without an inner record) has no step responses
// of its own, but its margins and attenuations: a PI current loop has no phase crossover, and its
// compensator attenuates at the switching frequency.
TEST(LoopDesign, DoubleLoopDesignWithoutInnerRecordSkipsTransientsButNotMargins)
{
    CCtrolDoc doc;
    doc.m_designType = CCtrolDoc::kDesignDoubleLoop;
    CDocDat& d = doc.m_outerRecord;
    CurrentBuckLoop(d, 30, 10000, 60);
    d.GetPlant()->m_pDoc = &doc;
    d.m_dat.setGainMargin(12.0);
    d.m_dat.setAttenuationFsw(kStatusNoValue);
    EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    EXPECT_EQ(d.m_values.calculated, 1);
    EXPECT_EQ(d.m_values.phaseCrossover, -1);
    EXPECT_EQ(d.m_dat.getGainMargin(), kStatusNoValue);
    EXPECT_TRUE(std::isfinite(d.m_dat.getAttenuationFsw()));
    EXPECT_LT(d.m_dat.getAttenuationFsw(), 0);
    EXPECT_EQ(d.m_refStep.GetRowCount(), 0);
    // The same record as a single loop gets them.
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    EXPECT_EQ(d.m_values.calculated, 1);
}

TEST(LoopDesign, EquationCompensatorKeepsItsCoefficients)
{
    CDocDat d;
    CurrentBuckLoop(d, 86, 10000, 60);
    ASSERT_EQ(d.m_compensator.SetTable(1, {1000.0}, {3.0}, {0.0}, 86), 1);
    d.m_compensator.m_R11 = 10000;
    const CMetaFunci before(d.m_compensator);
    EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    EXPECT_EQ(d.m_compensator.m_n, before.m_n);
    EXPECT_EQ(d.m_compensator.m_mag, before.m_mag);
}

// Digital PI designed directly in z, with floating-point coefficients.
// A digital compensator sampling at fs, its trailing-edge DPWM loading the duty cycle at once.
void setDigital(CMetaFunci& e, int type, double fs)
{
    const double p[13] = {1024, 0, 1, 0, 0, 3.3, 12, fs, 1, 8, 16, 0, 0};
    e.Clear();
    ASSERT_EQ(e.SetParameters(type, 0, 13, p), 1);
    e.m_type = type;
}

TEST(LoopDesign, DigitalDesignPlacesTheLoopAndKeepsTheManualFrequencies)
{
    CDocDat d;
    // The voltage-mode loop at 20 kHz, sampled at the switching frequency, where the buck lags by
    // about 136° and the 1.1 µs from sample to switch (the trailing edge of the same period)
    // another 8°: a margin of 30° asks the PI for −6°, which a zero just inside the integrator's
    // pole gives.
    VoltageModeBuckLoop(d, 56, 20000, 30);
    setDigital(d.m_compensator, 56, 250000);
    d.m_values.savedManualFreqs = {1, 2, 3, 4, 5};
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    const cplx T = LoopGainAt(d, 20000);
    EXPECT_NEAR(std::abs(T), 1.0, 1e-9);
    const double phase = std::remainder(std::arg(T) * kRadToDeg - (30 - 180), 360.0);
    EXPECT_NEAR(phase, 0.0, 1e-9);
    EXPECT_EQ(d.m_values.savedManualFreqs, (std::array<double, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(d.m_ccc.m_noSolution, 1); // no components were computed

    // The continuous set is R(z) at z = 1 + s·Ts, in both coefficient sets.
    const CDigitalCompAlgor& a = d.m_compensator.m_digitalComp;
    const double Ts = 1 / 250000.0;
    const cplx s(-300.0, 4000.0);
    const cplx z = 1.0 + s * Ts;
    const cplx want = (a.b0 * z * z + a.b1 * z + a.b2) / (a.a0 * z * z + a.a1 * z + a.a2);
    for (int k : {0, 2}) {
        const double* n = d.m_compensator.m_poly[k];
        const double* m = d.m_compensator.m_poly[k + 1];
        const cplx got = (n[2] * s * s + n[3] * s + n[4]) / (m[2] * s * s + m[3] * s + m[4]);
        EXPECT_LT(std::abs(got - want), 1e-12 * std::abs(want)) << "set " << k;
    }
}

// The voltage-mode buck's control-to-output response from an averaged model of its own: inductor
// current iL and capacitor voltage vC, load R = Vo²/Po, capacitor ESR Rc and winding resistance
// RL, output vo = R/(R + Rc)·(vC + Rc·iL); the two state equations solved for vo/d at s.
cplx OwnBuckControlToOutput(const CPlant& p, cplx s)
{
    const double R = p.m_Vo * p.m_Vo / p.m_Po;
    const double a = R / (p.m_Rc + R), b = R * p.m_Rc / (p.m_Rc + R); // vo = a·vC + b·iL
    // (L·s + RL + b)·iL + a·vC = Vin·d;  −(1 − b/R)·iL + (C·s + a/R)·vC = 0
    const cplx m11 = p.m_L * s + p.m_RL + b, m12 = a, m21 = -(1 - b / R), m22 = p.m_C * s + a / R;
    const cplx det = m11 * m22 - m12 * m21;
    const cplx iL = p.m_Vin * m22 / det, vC = -p.m_Vin * m21 / det;
    return a * vC + b * iL;
}

// Over a grid of design points the digital PI and PID either put the loop, the hardware's sampled
// loop built apart (the buck's state equations discretised exactly, the duty cycle of each sample
// moving the trailing edge at D·T) with the stored coefficients, at |T| = 1 and −180° + PhM at fc,
// stable and with no crossing of less margin, or have no solution, said as the analog designs say
// it. Which of the two is decided apart: the phase R must add, PhM − 180° − arg A, lies for a zero
// in [0, 1] between θ/2 − 90° and 0° (PI) or θ/2 − 90° and 90° − θ/2 (PID), θ = 360°·fc/Fsamp; and
// the loop such a zero makes must be stable and keep its margin.
TEST(LoopDesign, DigitalDesignsMeetTheMarginExactlyOrHaveNoSolution)
{
    namespace sl = dv::testing::sampled;
    constexpr double fs = 250000;
    int solved = 0, refused = 0;
    for (int type : {56, 57}) {
        for (double fc : {500.0, 2000.0, 8000.0, 20000.0, 40000.0}) {
            for (double PhM : {20.0, 40.0, 60.0, 90.0, 120.0}) {
                SCOPED_TRACE(std::to_string(type) + " " + std::to_string(fc) + " " + std::to_string(PhM));
                CDocDat d;
                VoltageModeBuckLoop(d, type, fc, PhM);
                setDigital(d.m_compensator, type, fs);
                const CPlant& plant = *d.GetPlant();
                const double Te = 1 / plant.m_Fsw;
                const sl::SampledBuck model(sl::Buck(plant), fs, sl::DpwmDrive(0, 0, plant.m_Vo / plant.m_Vin, Te),
                                            2.5 / 3.3, 1 / 1.8);
                const cplx A = model.LoopWithoutCompensator(fc);
                const double needed = std::remainder(PhM - 180 - std::arg(A) * kRadToDeg, 360.0);
                const double theta = 360 * fc / fs;
                const double low = theta / 2 - 90, high = type == 56 ? 0.0 : 90 - theta / 2;
                if (std::fabs(needed - low) < 0.05 || std::fabs(needed - high) < 0.05) continue;
                bool reachable = needed > low && needed < high;
                if (reachable) {
                    // The zero the phase asks for, and whether its loop holds.
                    CDigitalCompAlgor zero;
                    zero.Fsamp = fs;
                    double z0 = 0, K = 0;
                    ASSERT_TRUE(zero.DesignAt(type, fc, PhM * std::numbers::pi / 180, std::arg(A) * kRadToDeg,
                                              std::abs(A), z0, K));
                    const sl::Biquad R = type == 56 ? sl::Biquad(0, K, -K * z0, 0, 1, -1)
                                                    : sl::Biquad(K, -2 * K * z0, K * z0 * z0, 1, -1, 0);
                    const double rho = model.ClosedLoopRadius(R);
                    const LoopMargins m = sl::MarginsUpToHalf([&](double f) { return model.Loop(R, f); }, 1, fs);
                    if (std::fabs(rho - 1) < 1e-3 || (std::fabs(m.phM - PhM) < 0.5 && std::fabs(m.fc - fc) > 0.01 * fc))
                        continue;
                    reachable = rho < 1 && m.phM > PhM - 0.5;
                }

                dv::ScriptedMessageBoxes boxes;
                dv::MessageBoxScope scope(&boxes);
                ASSERT_EQ(d.CalculateRegulator(0, 1, nullptr), reachable ? 1 : 0);
                EXPECT_EQ(d.m_values.calculated, reachable ? 1 : 0);
                if (!reachable) {
                    // Said as the analog designs say it, with the loop's reason where a zero was
                    // placed.
                    ASSERT_EQ(boxes.log.size(), 1u);
                    const std::string text = boxes.log[0].text.c_str();
                    EXPECT_EQ(text.rfind("Using data just introduced a correct solution cannot be generated", 0), 0u) << text;
                    EXPECT_NE(text.find("\nPlease, enter appropriate values and try again."), std::string::npos) << text;
                    ++refused;
                    continue;
                }
                EXPECT_TRUE(boxes.log.empty());
                const CDigitalCompAlgor& c = d.m_compensator.m_digitalComp;
                const cplx T = model.Loop(sl::Biquad(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2), fc);
                EXPECT_NEAR(std::abs(T), 1.0, 1e-3);
                EXPECT_NEAR(std::remainder(180 + std::arg(T) * kRadToDeg - PhM, 360.0), 0.0, 0.05);
                EXPECT_EQ(d.m_dat.getPhM(), PhM);
                // R at z = 1 is the integral gain's sign: (b0 + b1 + b2)/(z − 1) near z = 1, and
                // b0 + b1 + b2 = K·(1 − d)^n ≥ 0.
                EXPECT_GE(c.b0 + c.b1 + c.b2, 0.0);
                ++solved;
            }
        }
    }
    // Both outcomes are met on this grid.
    EXPECT_GT(solved, 5);
    EXPECT_GT(refused, 5);
}

// The point of the shipped digital sample before it was designed again: 60° at 20 kHz asks the PI
// for +13°, which only a zero right of the pole gives, with a negative integral gain.
TEST(LoopDesign, DigitalPIAskedForLeadHasNoSolutionAndKeepsItsLastDesign)
{
    CDocDat d;
    VoltageModeBuckLoop(d, 56, 20000, 30);
    setDigital(d.m_compensator, 56, 250000);
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    const CDigitalCompAlgor before = d.m_compensator.m_digitalComp;
    const cplx A = (1 / 1.8) * (2.5 / 3.3) * OwnBuckControlToOutput(*d.GetPlant(), {0.0, kTwoPi * 20000});
    EXPECT_GT(60 - 180 - std::arg(A) * kRadToDeg, 0.0);

    d.m_dat.setPhM(60);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    EXPECT_EQ(d.CalculateRegulator(0, 1, nullptr), 0);
    EXPECT_EQ(d.m_values.calculated, 0);
    EXPECT_EQ(boxes.log.size(), 1u);
    const CDigitalCompAlgor& after = d.m_compensator.m_digitalComp;
    EXPECT_EQ(after.b1, before.b1);
    EXPECT_EQ(after.b2, before.b2);
    EXPECT_EQ(after.m_piZero, before.m_piZero);
}

TEST(LoopDesign, DigitalDesignWithoutSamplingFrequencyFails)
{
    for (double fs : {0.0, -63.0}) {
        SCOPED_TRACE(fs);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CDocDat d;
        CurrentBuckLoop(d, 56, 5000, 60);
        setDigital(d.m_compensator, 56, fs);
        EXPECT_EQ(d.CalculateRegulator(0, 1, nullptr), 0);
        EXPECT_EQ(d.m_values.calculated, 0);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text),
                  "It wasn't possible to calculate R(s).\nPlease, review data input and try again.");
        for (int i = 0; i < CMetaFunci::kPolyLength; ++i) EXPECT_FALSE(std::isnan(d.m_compensator.m_poly[2][i]));
    }
}

TEST(LoopDesign, DividerIsSizedForThePlantsOutputPower)
{
    CDocDat d;
    VoltageModeBuckLoop(d, 4, 20000, 60);
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    // Rt = Vo²·1000/Po = 4356 Ω split by k = 2.5/3.3; I = 3.3/4356 A.
    EXPECT_NEAR(d.m_sensor.m_Jn[0], 1056.0, 1e-9);
    EXPECT_NEAR(d.m_sensor.m_Jn[1], 3300.0, 1e-9);
    EXPECT_NEAR(d.m_sensor.m_Jn[2], 0.000606060606061, 1e-14);
    EXPECT_NEAR(d.m_sensor.m_Jn[3], 0.00189393939394, 1e-14);
}

TEST(LoopDesign, TimeStepNotSetBecomesAFiftiethOfTheCrossoverPeriod)
{
    CDocDat d;
    CurrentBuckLoop(d, 30, 10000, 60);
    d.m_values.refStepEnable = 0;
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    EXPECT_DOUBLE_EQ(d.m_values.transientTimeStep, 2e-6);
}

TEST(LoopDesign, LimitCycleIndexMultipliesLinearGains)
{
    CDocDat d;
    CurrentBuckLoop(d, 30, 10000, 60);
    // |G(0)| = Vin/R = 60/6.5 for the inductor-current buck (RL negligible), |K(0)| = 0.1.
    d.m_compensator.m_integralGain = 0.25;
    d.CalculateLimitCycleIndex();
    EXPECT_NEAR(d.m_values.limitCycleIndex, 2 * (60 / 6.5) * 0.1 * 0.25, 1e-6);
    // A sensor of gain 1 (0 dB) no longer nulls the index.
    SetCurrentSensor(d.m_sensor, 1.0);
    d.CalculateLimitCycleIndex();
    EXPECT_NEAR(d.m_values.limitCycleIndex, 2 * (60 / 6.5) * 0.25, 1e-5);
}

} // namespace
