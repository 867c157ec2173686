// The PFC line-cycle model: its arithmetic against the line current integrated over a period, its
// refusals, and the document operations that store, sample and move its operating point.
#include "plants/PfcLineModel.h"

#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/document/DesignFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kCrest = 1.4142135624;

// Defaults of the boost PFC plant: 230 V rms in, 400 V out, 300 W, 450 µF, 50 Hz line.
PfcLineInputs baseInputs()
{
    PfcLineInputs in;
    in.Vin = 230, in.Vo = 400, in.Po = 300, in.C = 450e-6, in.L = 1e-3, in.fsw = 1e5, in.fl = 50;
    in.KB = 1e-3, in.Hi = 0.25, in.krMod = 0.2, in.rArg = -80;
    return in;
}

// Mean square and fundamental of i(θ) = Q·Vpk·sin θ·(Vea0 + ΔVea·sin(2θ + φ)) by sampling one
// period uniformly; the samples integrate every harmonic of i² exactly.
struct Integrated {
    double fundamentalPeak, thd;
};
Integrated integrate(const PfcLineValues& v)
{
    constexpr int n = 4096;
    double ms = 0, s1 = 0, c1 = 0;
    for (int k = 0; k < n; ++k) {
        const double th = 2 * kPi * k / n;
        const double i = v[kPfcOutGain] * v[kPfcOutVpk] * std::sin(th) *
                         (v[kPfcOutLevel] + v[kPfcOutRipple] * std::sin(2 * th + v[kPfcOutPhi]));
        ms += i * i / n;
        s1 += 2 * i * std::sin(th) / n;
        c1 += 2 * i * std::cos(th) / n;
    }
    const double peak = std::hypot(s1, c1), rms2 = peak * peak / 2;
    return {peak, std::sqrt(ms - rms2) / std::sqrt(rms2)};
}

TEST(PfcLineModel, FundamentalCarriesThePowerAndThdMatchesTheIntegratedCurrent)
{
    struct Row {
        const char* what;
        double krMod, rArg, kff; // kff 0: no feed-forward
    };
    const Row rows[] = {
        {"lagging compensator", 0.2, -80, 0},     {"leading compensator", 0.5, 60, 0},
        {"phase near zero", 0.05, 5, 0},          {"large ripple", 1.0, -150, 0},
        {"feed-forward", 0.3, -90, 2.0 / 230},    {"feed-forward, leading", 0.2, 170, 0.5 / 230},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PfcLineInputs in = baseInputs();
        in.krMod = r.krMod, in.rArg = r.rArg;
        in.feedForward = r.kff != 0, in.kff = r.kff;
        PfcLineValues v{};
        ASSERT_TRUE(ComputePfcLineModel(in, v));
        const double Vpk = 230 * kCrest, wl = 2 * kPi * 50;
        const double a2 = in.feedForward ? (r.kff * 230) * (r.kff * 230) : 1.0;
        EXPECT_DOUBLE_EQ(v[kPfcOutOmega], wl);
        EXPECT_DOUBLE_EQ(v[kPfcOutVpk], Vpk);
        EXPECT_DOUBLE_EQ(v[kPfcOutPhi], r.rArg * kPi / 180);
        EXPECT_NEAR(v[kPfcOutGain], 1e-3 / (a2 * 0.25), 1e-15 * v[kPfcOutGain]);
        EXPECT_NEAR(v[kPfcOutRipple], r.krMod * 300 / (2 * wl * 450e-6 * 400), 1e-14 * v[kPfcOutRipple]);
        // The level is the one whose fundamental carries Po: I1pk = 2·Po/Vpk, stored and integrated.
        EXPECT_NEAR(v[kPfcOutI1pk], 2 * 300 / Vpk, 1e-12 * v[kPfcOutI1pk]);
        const Integrated x = integrate(v);
        EXPECT_NEAR(x.fundamentalPeak, 2 * 300 / Vpk, 1e-11 * v[kPfcOutI1pk]);
        ASSERT_GT(x.thd, 0.02);
        // The model takes the fundamental's rms as I1pk/c with c = 1.4142135624, whose square is
        // above 2: its THD² is (THD² + 1)·c²/2 − 1 of the true one. That holds to 1e-9; the
        // plain difference is bounded by (c²/2 − 1)/(2·THD), about 4e-10 at 5 %.
        const double c2 = kCrest * kCrest;
        EXPECT_NEAR(v[kPfcOutThd], std::sqrt((x.thd * x.thd + 1) * c2 / 2 - 1), 1e-9 * x.thd);
        EXPECT_NEAR(v[kPfcOutThd], x.thd, 1e-9 * x.thd + (c2 / 2 - 1) / (2 * x.thd));
        // Switching-ripple constants and the plant's copies.
        const double k = Vpk * wl / (1e-3 * 1e5);
        EXPECT_NEAR(v[kPfcOutRippleConstant], k, 1e-14 * k);
        EXPECT_NEAR(v[kPfcOutRippleRatio], 2 * k * Vpk / 400, 1e-14 * v[kPfcOutRippleRatio]);
        EXPECT_EQ(v[kPfcOutVo], 400.0);
        EXPECT_EQ(v[kPfcOutC], 450e-6);
        EXPECT_EQ(v[kPfcOutL], 1e-3);
        EXPECT_EQ(v[kPfcOutFsw], 1e5);
        EXPECT_EQ(v[kPfcOutPo], 300.0);
    }
}

TEST(PfcLineModel, WithoutRippleTheCurrentIsASineAndOnlyTheRoundedCrestFactorShowsAsThd)
{
    PfcLineInputs in = baseInputs();
    in.krMod = 0;
    PfcLineValues v{};
    ASSERT_TRUE(ComputePfcLineModel(in, v));
    const double Vpk = 230 * kCrest, Vm = Vpk * 1e-3;
    EXPECT_EQ(v[kPfcOutRipple], 0.0);
    EXPECT_NEAR(v[kPfcOutLevel], 2 * 300 * 0.25 / (Vpk * Vm), 1e-13 * v[kPfcOutLevel]);
    EXPECT_NEAR(v[kPfcOutI1pk], 2 * 300 / Vpk, 1e-13 * v[kPfcOutI1pk]);
    // sqrt(c²/2 − 1) for c = 1.4142135624 (tests/data/document/pfc_line_reference.py); the
    // difference of nearly equal squares leaves about five good digits.
    EXPECT_NEAR(v[kPfcOutThd], 6.1684152648796271e-6, 1e-10);
}

TEST(PfcLineModel, RefusesAndLeavesTheOutputAlone)
{
    struct Row {
        const char* what;
        void (*change)(PfcLineInputs&);
    };
    const Row rows[] = {
        {"feed-forward with kff 0", [](PfcLineInputs& i) { i.feedForward = true, i.kff = 0; }},
        {"no current-sensor gain", [](PfcLineInputs& i) { i.Hi = 0; }},
        {"no line frequency", [](PfcLineInputs& i) { i.fl = 0; }},
        {"no output capacitance", [](PfcLineInputs& i) { i.C = 0; }},
        {"no output voltage", [](PfcLineInputs& i) { i.Vo = 0; }},
        {"no line voltage", [](PfcLineInputs& i) { i.Vin = 0; }},
        {"no multiplier gain", [](PfcLineInputs& i) { i.KB = 0; }},
        // Ripple in phase with the line (ψ = π/2) too large for any real level.
        {"no real level", [](PfcLineInputs& i) { i.krMod = 50, i.rArg = 0; }},
        {"no power: the fundamental is 0", [](PfcLineInputs& i) { i.Po = 0; }},
        // Not finite: a division by a zero inductance or switching frequency, infinite or NaN gains.
        {"no inductance", [](PfcLineInputs& i) { i.L = 0; }},
        {"no switching frequency", [](PfcLineInputs& i) { i.fsw = 0; }},
        {"infinite |K·R|", [](PfcLineInputs& i) { i.krMod = std::numeric_limits<double>::infinity(); }},
        {"NaN phase", [](PfcLineInputs& i) { i.rArg = std::numeric_limits<double>::quiet_NaN(); }},
        {"huge multiplier gain", [](PfcLineInputs& i) { i.KB = 1e300; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PfcLineInputs in = baseInputs();
        r.change(in);
        PfcLineValues v;
        v.fill(-7.0);
        EXPECT_FALSE(ComputePfcLineModel(in, v));
        for (double x : v) EXPECT_EQ(x, -7.0);
    }
}

// A PFC design: the default boost PFC plant in the inner loop, current sensor 0.25, multiplier 61
// with KB 1e-3, outer sensor 0.01 and outer compensator 2000/(s + 100) limited at 100 V.
struct PfcDesign {
    CCtrolDoc doc;
    PfcDesign()
    {
        doc.m_designType = CCtrolDoc::kDesignPfc;
        std::unique_ptr<CPlant> plant(CreatePlant(52));
        plant->SetDefaults();
        EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult({0, 0}));
        doc.m_innerRecord.SetPlant(*plant);
        gain(doc.m_innerRecord.m_sensor, 0.25);
        gain(doc.m_outerRecord.m_sensor, 0.01);
        CMetaFunci& r = doc.m_outerRecord.m_compensator;
        r.m_type = 4, r.m_poly[2][4] = 2000, r.m_poly[3][3] = 1, r.m_poly[3][4] = 100, r.m_K4 = 100;
        CMetaFunci& m = doc.m_outerRecord.m_multiplier;
        m.m_type = 61, m.m_KB = 1e-3, m.m_feedForward = 0;
    }
    static void gain(CMetaFunci& e, double g)
    {
        e.m_type = 18;
        e.m_poly[2][4] = g;
        e.m_poly[3][4] = 1.0;
    }
    // The line current from the stored level, ripple and phase.
    double current(double t) const
    {
        const auto& p = doc.m_outerRecord.m_values.pfcLine;
        const double w = p[kPfcOutOmega];
        return p[kPfcOutGain] * p[kPfcOutVpk] * std::sin(w * t) *
               (p[kPfcOutLevel] + p[kPfcOutRipple] * std::sin(2 * w * t + p[kPfcOutPhi]));
    }
};

TEST(PfcLineModel, DocumentStoresTheValuesWhereTheLoopRecordReadsThem)
{
    PfcDesign d;
    ASSERT_EQ(d.doc.CalcPfcLineModel(), 1);
    const auto& p = d.doc.m_outerRecord.m_values.pfcLine;
    // At 2·fl = 100 Hz: R = 2000/(j·200π + 100), K·R = 0.01·R.
    const std::complex<double> R = 2000.0 / std::complex<double>(100.0, 200 * kPi);
    const double wl = 100 * kPi, Vpk = 230 * kCrest;
    EXPECT_NEAR(p[kPfcOutRipple], 0.01 * std::abs(R) * 300 / (2 * wl * 450e-6 * 400), 1e-9 * p[kPfcOutRipple]);
    EXPECT_NEAR(p[kPfcOutPhi], std::arg(R), 1e-9);
    EXPECT_NEAR(p[kPfcOutI1pk], 2 * 300 / Vpk, 1e-12);
    EXPECT_EQ(p[15], 0.0);
    EXPECT_EQ(p[16], 0.0);
    // The record's waveforms read the same positions.
    for (double t : {0.0013, 0.0071, 0.0149}) {
        EXPECT_NEAR(d.doc.m_outerRecord.GetLineCurrent(t), d.current(t), 1e-12);
        EXPECT_NEAR(d.doc.m_outerRecord.GetRectifiedVin(t), std::fabs(Vpk * std::sin(wl * t)), 1e-12);
    }

    // A failed calculation keeps the previous values.
    const auto before = p;
    d.doc.m_outerRecord.m_multiplier.m_feedForward = 1, d.doc.m_outerRecord.m_multiplier.m_KFF = 0;
    EXPECT_EQ(d.doc.CalcPfcLineModel(), 0);
    EXPECT_EQ(p, before);
    // So does a document without an inner plant.
    CCtrolDoc empty;
    EXPECT_EQ(empty.CalcPfcLineModel(), 0);
}

TEST(PfcLineModel, SpectrumSamplesOneLinePeriod)
{
    PfcDesign d;
    std::vector<double> samples;
    double dt = -1;
    // Before the model has been computed there is no line frequency to sample.
    EXPECT_FALSE(d.doc.SampleLineCurrentPeriod(samples, dt));
    EXPECT_TRUE(samples.empty());
    ASSERT_EQ(d.doc.CalcPfcLineModel(), 1);
    ASSERT_TRUE(d.doc.SampleLineCurrentPeriod(samples, dt));
    ASSERT_EQ(samples.size(), 1024u);
    EXPECT_NEAR(dt, 1.0 / (50 * 1024), 1e-18);
    for (int i : {0, 1, 256, 700, 1023}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(samples[static_cast<size_t>(i)], d.current(i / (50.0 * 1024)), 1e-12);
    }
}

// A PFC design with the feed-forward on, its multiplier as the dialog stores it (KFF 0.018 with
// the effective gain KFF·π/(2√2) beside it, KB 0.011), with Km 1 and 2, held against the averaged
// PFC: the current loop makes Hi·iL the multiplier's output Km·KB·Vea·|vin|/a² (a = KFF·Vin), so
// the line current is g·Vea·|vin| with g = Km·KB/(a²·Hi), it carries Po when Vea's level is
// 2·Po/(g·Vpk²) (plus half its twice-line ripple's in-phase part, ΔVea·sin φ/2), and a change of
// Vea changes the power by g·Vpk²/2 per volt, which the output capacitor and the resistive load
// R = Vo²/Po turn into ΔVo = ΔP/Vo/(s·C + 2/R): the outer loop's plant. The drawn waveforms, the
// stored level and the outer plant all follow Km.
TEST(PfcLineModel, FeedForwardOuterPlantAndLineWaveformsAreTheAveragedPfc)
{
    for (double Km : {1.0, 2.0}) {
        SCOPED_TRACE(Km);
        CMetaFunci multiplier;
        multiplier.m_type = 61, multiplier.m_KB = 0.011, multiplier.m_Km = Km, multiplier.m_feedForward = 1;
        multiplier.m_KFF = 0.018, multiplier.m_V = 0.018 * kPi / (2 * std::sqrt(2.0));
        std::unique_ptr<CCtrolDoc> doc = dv::testing::PfcDesignWithMultiplier(&multiplier);
        CDocDat& outer = doc->m_outerRecord;
        CDocDat& inner = doc->m_innerRecord;
        CPlant& stage = *inner.GetPlant();
        CPlant& outerPlant = *outer.GetPlant();
        ASSERT_TRUE(outerPlant.m_outerLoop);
        // The voltage compensator's output limit, as the PFC dialog sets it: Vea is drawn up to it.
        outer.m_compensator.m_K4 = 6.0;
        const double Vin = stage.GetParamB(), Vo = stage.GetParamA(), Po = stage.m_Po, C = stage.m_C;
        const double fl = stage.m_fline, Vpk = kCrest * Vin, R = Vo * Vo / Po, wl = 2 * kPi * fl;
        const double a = 0.018 * Vin, Hi = 0.25;
        const double g = Km * 0.011 / (a * a * Hi);

        // The outer sensor and compensator pass the output's twice-line ripple on to Vea.
        const std::complex<double> s2(0, 2 * wl);
        const std::complex<double> Cv = outer.m_compensator.Evaluate(0, s2.imag());
        const double ripple = std::abs(outer.m_sensor.Evaluate(0, s2.imag()) * Cv) * Po / (2 * wl * C * Vo);
        const double level = 2 * Po / (g * Vpk * Vpk) + ripple * std::sin(std::arg(Cv)) / 2;
        EXPECT_NEAR(outer.m_values.pfcLine[DocDatValues::kPfcLevel], level, 0.01 * level);

        constexpr int n = 4000;
        double in = 0, meanVea = 0, worst = 0;
        for (int k = 0; k < n; ++k) {
            const double t = k / (n * fl);
            const double ig = stage.GetTimingValue(96, t, &outer, &inner);
            const double vea = stage.GetTimingValue(101, t, &outer, &inner);
            worst = std::max(worst, std::fabs(ig - g * vea * Vpk * std::sin(wl * t)));
            in += 2 * ig * std::sin(wl * t) / n;
            meanVea += vea / n;
        }
        EXPECT_LT(worst, 1e-12 * Po / Vpk) << "the drawn line current is not g·Vea·vin";
        EXPECT_NEAR(Vpk * in / 2, Po, 0.01 * Po);
        EXPECT_NEAR(meanVea, level, 0.01 * level);

        const std::complex<double> s(0, 2 * kPi);
        const double model = 20 * std::log10(std::abs(g * Vpk * Vpk / 2 / Vo / (s * C + 2 / R)));
        const double plant = 20 * std::log10(std::abs(outerPlant.EvaluateKind(18, s, &outer, &inner)));
        EXPECT_NEAR(plant, model, 0.5);
        std::printf("  Km %g: Vea level %.4f V (averaged %.4f V); outer plant at 1 Hz %.3f dB, averaged %.3f dB; "
                    "line power %.2f W of %g W\n",
                    Km, outer.m_values.pfcLine[DocDatValues::kPfcLevel], level, plant, model, Vpk * in / 2, Po);
    }
}

TEST(PfcLineModel, OperatingPointMovesOnlyThePfcPlant)
{
    PfcDesign d;
    CPlant* plant = d.doc.m_innerRecord.GetPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->m_lineAngle, 90.0);
    d.doc.m_designType = CCtrolDoc::kDesignDoubleLoop;
    d.doc.SetPfcOperatingPoint(30.0);
    EXPECT_EQ(plant->m_lineAngle, 90.0);
    d.doc.m_designType = CCtrolDoc::kDesignPfc;
    const std::complex<double> atCrest = plant->Evaluate(0.0, 2 * kPi * 1000);
    d.doc.SetPfcOperatingPoint(30.0);
    EXPECT_EQ(plant->m_lineAngle, 30.0);
    // The plant's check linearises the power stage again, at the new angle.
    EXPECT_NE(plant->Evaluate(0.0, 2 * kPi * 1000), atCrest);
}

} // namespace
