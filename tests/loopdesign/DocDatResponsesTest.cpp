#include "loopdesign/DocDat.h"

#include "document/CtrolDoc.h"
#include "plants/PlantLoopContext.h"
#include "tests/loopdesign/DocDatTestPlant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace {

using cplx = std::complex<double>;
using dv::testing::ProbePlant;

const cplx kS(0.0, 6283.185307179586); // 1 kHz

// Element responses set by hand: a constant gain through the element's own polynomials.
void setConstant(CMetaFunci& e, int type, double gain)
{
    e.Clear();
    e.m_type = type;
    e.m_poly[2][4] = gain;
    e.m_poly[3][4] = 1.0;
}

// A compensator of the given type that answers the constant r at every frequency, each kind
// through its own model: polynomials, z-domain coefficients or a one-point table.
void setCompensator(CMetaFunci& e, int type, double r)
{
    e.Clear();
    switch (type) {
    case 56: case 57:
        e.m_type = type;
        e.m_digitalParams[7] = 100000.0; // sampling frequency
        e.m_digitalComp.b0 = e.m_digitalComp.b1 = e.m_digitalComp.a0 = e.m_digitalComp.a1 = 0.0;
        e.m_digitalComp.b2 = r;
        e.m_digitalComp.a2 = 1.0;
        break;
    case 86: case 87:
        ASSERT_EQ(e.SetTable(1, {1000.0}, {r}, {0.0}, type), 1);
        break;
    default:
        setConstant(e, type, r);
    }
}

ProbePlant* probe(CDocDat& d)
{
    auto p = std::make_unique<ProbePlant>();
    ProbePlant* raw = p.get();
    d.AdoptPlant(std::move(p));
    return raw;
}

TEST(DocDatResponses, LoopWithoutCompensatorIsModulatorSensorPlant)
{
    CDocDat d;
    probe(d)->g = {2.0, -1.0};
    setConstant(d.m_sensor, 18, 0.5);
    setConstant(d.m_modulator, 23, 0.8);
    const cplx a = d.EvalLoopWithoutCompensator(kS);
    EXPECT_NEAR(a.real(), 0.8, 1e-15);
    EXPECT_NEAR(a.imag(), -0.4, 1e-15);
}

// A peak-current-mode plant brings its own control function; the record's peak-current-mode
// modulator gain scales it and the ordinary modulator takes no part.
TEST(DocDatResponses, PeakCurrentModeLoopUsesTheControlFunctionAndModulatorGain)
{
    CDocDat d;
    ProbePlant* p = probe(d);
    p->pcmc = true;
    p->pcmcValue = {3.0, 4.0};
    p->g = {100.0, 100.0};
    setConstant(d.m_sensor, 18, 0.5);
    setConstant(d.m_modulator, 23, 7.0);
    // The modulator as the dialog sets it: slope Se, attenuation Att.
    const double modulator[2] = {5e4, 0.25};
    ASSERT_EQ(d.m_pcmcModulator.SetParameters(72, 0, 2, modulator), 1);
    const cplx a = d.EvalLoopWithoutCompensator(kS);
    EXPECT_NEAR(a.real(), 0.375, 1e-15);
    EXPECT_NEAR(a.imag(), 0.5, 1e-15);
    // Halving the attenuation halves the loop exactly.
    const double half[2] = {5e4, 0.125};
    d.m_pcmcModulator.SetParameters(72, 0, 2, half);
    EXPECT_EQ(d.EvalLoopWithoutCompensator(kS), a / 2.0);
}

// Closed loop by compensator type: op-amp compensators take the reference at their non-inverting
// input, (1 + R)·A/((1 + R·A)·K); the others T/((1 + T)·K) with T = R·A.
TEST(DocDatResponses, ClosedLoopFormulaByCompensatorType)
{
    const cplx g(2.0, -1.0);
    const double k = 0.5, m = 0.8, r = 3.0;
    const cplx a = m * k * g;
    const cplx opAmp = (1.0 + r) * a / ((1.0 + r * a) * k);
    const cplx atSum = r * a / ((1.0 + r * a) * k);
    struct Case {
        int type;
        bool referenceAtSum;
    };
    const Case cases[] = {{4, false},  {17, false}, {30, false}, {31, false}, {34, false},
                          {35, false}, {36, false}, {37, false}, {39, true},  {56, true},
                          {57, true},  {86, true},  {87, true}};
    for (const Case& c : cases) {
        CDocDat d;
        probe(d)->g = g;
        setConstant(d.m_sensor, 18, k);
        setConstant(d.m_modulator, 23, m);
        setCompensator(d.m_compensator, c.type, r);
        const cplx want = c.referenceAtSum ? atSum : opAmp;
        const cplx got = d.EvalClosedLoop(kS);
        EXPECT_NEAR(got.real(), want.real(), 1e-13) << c.type;
        EXPECT_NEAR(got.imag(), want.imag(), 1e-13) << c.type;
    }
}

// An exactly zero denominator gives 0 (no sensor, or 1 + R·A = 0); a quotient that overflows gives
// NaN in both parts.
TEST(DocDatResponses, ClosedLoopZeroDenominatorAndOverflow)
{
    struct Case {
        int type;
        cplx g;
        double k, m, r;
        bool nan;
    };
    const Case cases[] = {
        {4, {2.0, -1.0}, 0.0, 0.8, 3.0, false},  // K = 0
        {39, {2.0, -1.0}, 0.0, 0.8, 3.0, false}, // K = 0
        {4, {2.0, 0.0}, 0.5, 1.0, -1.0, false},  // A = 1, R = -1
        {56, {2.0, 0.0}, 0.5, 1.0, -1.0, false}, // A = 1, R = -1
        {4, {1e308, 0.0}, 1e-300, 10.0, 0.0, true},
    };
    for (const Case& c : cases) {
        CDocDat d;
        probe(d)->g = c.g;
        setConstant(d.m_sensor, 18, c.k);
        setConstant(d.m_modulator, 23, c.m);
        setCompensator(d.m_compensator, c.type, c.r);
        const cplx got = d.EvalClosedLoop(kS);
        if (c.nan) {
            EXPECT_TRUE(std::isnan(got.real()) && std::isnan(got.imag())) << got;
        } else {
            EXPECT_EQ(got.real(), 0.0) << c.type;
            EXPECT_EQ(got.imag(), 0.0) << c.type;
        }
    }
}

// The multiplier path hands the inner plant k_m·Km/g with g = KFF·gain(K)·KFF·Vo; the probe plant
// returns the factor it was handed.
TEST(DocDatResponses, MultiplierPathHandsTheInnerPlantItsFactor)
{
    struct Case {
        const char* what;
        int type;
        double KB, Rmo, Rac, kff, sensorGain, Vo;
        double factor;
        int calls;
    };
    // Km = 1.5 throughout.
    const Case cases[] = {
        {"kind 61: KB", 61, 2.0, 0, 0, 3.0, 0.25, 400.0, 2.0 * 1.5 / 900.0, 1},
        {"kind 62: Rmo/Rac", 62, 2.0, 5000.0, 20000.0, 3.0, 0.25, 400.0, 0.25 * 1.5 / 900.0, 1},
        {"kind 62 without Rac", 62, 2.0, 5000.0, 0.0, 3.0, 0.25, 400.0, 0.0, 1},
        {"another kind", 23, 2.0, 5000.0, 20000.0, 3.0, 0.25, 400.0, 0.0, 1},
        {"g = 0: no sensor gain", 61, 2.0, 0, 0, 3.0, 0.0, 400.0, 0.0, 0},
        {"g = 0: no feed-forward voltage", 61, 2.0, 0, 0, 0.0, 0.25, 400.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        CDocDat outer, inner;
        outer.m_multiplier.m_type = c.type;
        outer.m_multiplier.m_KB = c.KB;
        outer.m_multiplier.m_Rmo = c.Rmo;
        outer.m_multiplier.m_Rac = c.Rac;
        outer.m_multiplier.m_KFF = c.kff;
        outer.m_multiplier.m_Km = 1.5;
        setConstant(inner.m_sensor, 20, c.sensorGain);
        ProbePlant* p = probe(inner);
        p->m_Vo = c.Vo;
        const cplx got = plant_loop_context::EvalMultiplierPath(kS, &outer, &inner);
        EXPECT_NEAR(got.real(), c.factor, 1e-18) << c.what;
        EXPECT_EQ(got.imag(), 0.0) << c.what;
        EXPECT_EQ(p->pfcCalls, c.calls) << c.what;
    }
}

// The outer-loop plant of a double loop sees the inner closed loop through the inner plant, once
// that plant's models are built.
TEST(DocDatResponses, InnerLoopTermIsTheInnerClosedLoopThroughTheInnerPlant)
{
    CDocDat inner;
    ProbePlant* p = probe(inner);
    p->g = {2.0, -1.0};
    setConstant(inner.m_sensor, 18, 0.5);
    setConstant(inner.m_modulator, 23, 0.8);
    setConstant(inner.m_compensator, 4, 3.0);
    EXPECT_EQ(plant_loop_context::EvalInnerLoopTerm(kS, &inner), cplx(0.0, 0.0));
    p->m_modelsBuilt = 1;
    const cplx a = 0.8 * 0.5 * cplx(2.0, -1.0);
    const cplx want = 4.0 * a / ((1.0 + 3.0 * a) * 0.5);
    const cplx got = plant_loop_context::EvalInnerLoopTerm(kS, &inner);
    EXPECT_NEAR(got.real(), want.real(), 1e-13);
    EXPECT_NEAR(got.imag(), want.imag(), 1e-13);
}

TEST(DocDatResponses, InnerFrequenciesComeFromTheOwnerDocument)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_innerRecord.GetPlant()->m_fline = 60.0;
    doc->m_innerRecord.GetPlant()->m_Fsw = 100000.0;
    CMetaFunci e;
    EXPECT_EQ(plant_loop_context::GetInnerLineFrequency(e), 0.0);
    EXPECT_EQ(plant_loop_context::GetInnerSwitchingFrequency(e), 0.0);
    e.m_pDoc = doc.get();
    EXPECT_EQ(plant_loop_context::GetInnerLineFrequency(e), 60.0);
    EXPECT_EQ(plant_loop_context::GetInnerSwitchingFrequency(e), 100000.0);
}

} // namespace
