// The bridge plants' loop operations with real loop records: sensor K = 0.5, modulator Fm = 0.25
// and a constant compensator R; closed-loop input impedances at zero and at very large loop gain,
// the ripple harmonics through the loop elements, and the modulator signals.
#include "loopdesign/DocDat.h"
#include "plants/PlantDualActiveBridgeCurrentERL.h"
#include "plants/PlantDualActiveBridgeRL.h"
#include "plants/PlantPhaseShifted.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

void SetConstant(CMetaFunci& element, int type, double gain)
{
    element.m_type = type;
    element.m_poly[2][4] = gain;
    element.m_poly[3][4] = 1.0;
}

struct Loop {
    CDocDat record;
    explicit Loop(double R)
    {
        SetConstant(record.m_sensor, 18, 0.5);
        SetConstant(record.m_modulator, 23, 0.25);
        SetConstant(record.m_compensator, 4, R);
    }
};

template <class T>
std::unique_ptr<T> MakeDefault()
{
    auto p = std::make_unique<T>();
    const std::vector<double> values = p->GetDefaultValues();
    const std::vector<double*> ptrs = p->GetInputPtrs();
    for (size_t i = 0; i < ptrs.size(); ++i) *ptrs[i] = values[i];
    EXPECT_EQ(p->ValidateInputs(), CPlant::CheckResult(0, 0));
    return p;
}

void ExpectClose(Complex got, Complex want, double tol)
{
    EXPECT_NEAR(std::abs(got - want), 0, tol * std::abs(want)) << got << " against " << want;
}

// The defaults' small-signal gains worked by hand: dphi from the reference script.
const double kDphi = 0.32158101745236486;
const double kDen = 2 * 0.2 * 125000 * 6.545e-5;
const double kGd1 = 120 * (1 - 2 * kDphi) / kDen;
const double kGd2 = 600 * (1 - 2 * kDphi) / kDen;
const double kGv = kDphi * (1 - kDphi) / kDen;

Complex Z2(Complex s, double Rb)
{
    const Complex branch = 0.001 + 1.0 / (s * 0.00047);
    return Rb * branch / (Rb + branch);
}

} // namespace

TEST(BridgeLoopTest, ClosedLoopInputImpedanceOfTheVoltageBridge)
{
    auto p = MakeDefault<CPlantDualActiveBridgeRL>();
    const Complex s(0, 2 * kPi * 1500);
    // No loop gain: the open-loop input impedance −1/(gv²·Z2).
    Loop open(0.0);
    ExpectClose(p->CalcClosedLoopZi(s, &open.record, nullptr), -1.0 / (kGv * kGv * Z2(s, 3.0)), 1e-9);
    ExpectClose(p->EvaluateKind(47, s, &open.record, nullptr), -1.0 / (kGv * kGv * Z2(s, 3.0)), 1e-9);
    // Very large loop gain: V2 held, the bridge draws −gd2/(gv·gd1).
    Loop stiff(1e12);
    ExpectClose(p->CalcClosedLoopZi(s, &stiff.record, nullptr), -kGd2 / (kGv * kGd1), 1e-6);
}

TEST(BridgeLoopTest, ClosedLoopsOfTheCurrentBridge)
{
    auto p = MakeDefault<CPlantDualActiveBridgeCurrentERL>();
    const Complex s(0, 2 * kPi * 800);
    // I2 from V1: with no loop gain gv·Z2/Rb; with the loop A = gd2·R·Fm0 in the denominator.
    Loop open(0.0), loop(8.0);
    ExpectClose(p->EvaluateKind(46, s, &open.record, nullptr), kGv * Z2(s, 0.005) / 0.005, 1e-9);
    ExpectClose(p->EvaluateKind(46, s, &loop.record, nullptr), kGv * Z2(s, 0.005) / (0.005 + 0.5 * kGd2 * 8 * 0.25), 1e-9);
    EXPECT_EQ(p->EvaluateKind(44, s, &loop.record, nullptr), Complex(0, 0));
    // Very large loop gain: the bridge-1 filter in parallel with −gd2/(gv·gd1).
    Loop stiff(1e12);
    const Complex Zf1 = 0.001 + 1.0 / (s * 0.0001);
    const Complex Zb = -kGd2 / (kGv * kGd1);
    ExpectClose(p->EvaluateKind(47, s, &stiff.record, nullptr), Zf1 * Zb / (Zf1 + Zb), 1e-6);
    EXPECT_EQ(p->GetLoopCurveIds(), (std::vector<int>{39, 40, 41, 46, 47}));
}

// Ripple harmonic i through sensor and compensator: |K|·|R|·|Z2|·Mi, with Mi from the reference
// coefficients of the defaults.
TEST(BridgeLoopTest, RippleHarmonicsThroughTheLoopElements)
{
    auto v = MakeDefault<CPlantDualActiveBridgeRL>();
    auto c = MakeDefault<CPlantDualActiveBridgeCurrentERL>();
    Loop loop(8.0);
    const double a[] = {-7.6752086455023851, 22.456961054987814};
    const double b[] = {-33.301573875566805, -8.2183372021011797};
    for (int i = 1; i <= 2; ++i) {
        const Complex s(0, i * 4 * kPi * 125000);
        const double M = std::hypot(a[i - 1], b[i - 1]);
        EXPECT_NEAR(v->RippleHarmonicGain(i, &loop.record.m_compensator, &loop.record.m_sensor),
                    0.5 * 8 * std::abs(Z2(s, 3.0)) * M, 1e-9 * M) << i;
        EXPECT_NEAR(v->RippleHarmonicPhase(i, &loop.record.m_compensator, &loop.record.m_sensor),
                    std::arg(Z2(s, 3.0)) + std::atan2(a[i - 1], b[i - 1]), 1e-9) << i;
        EXPECT_NEAR(c->RippleHarmonicGain(i, &loop.record.m_compensator, &loop.record.m_sensor),
                    0.5 * 8 * std::abs(Z2(s, 0.005)) * M / 0.005, 1e-9 * M / 0.005) << i;
    }
}

TEST(BridgeLoopTest, ModulatorSignals)
{
    // Full bridge: carrier 0 → 1 V over tr = 0.99·Th; the modulating signal meets it at D·Th.
    auto fb = MakeDefault<CPlantPhaseShifted>();
    Loop loop(0.01);
    const double Th = 5e-5, tr = 0.99 * Th, D = fb->m_D;
    loop.record.m_compensator.m_K1 = 1;
    loop.record.m_compensator.m_K2 = 0;
    loop.record.m_compensator.m_K3 = tr;
    CDocDat* r = &loop.record;
    EXPECT_NEAR(fb->GetCarrier(D * Th, r), D * Th / tr, 1e-12);
    EXPECT_NEAR(fb->GetModulatingSignal(D * Th, r), fb->GetCarrier(D * Th, r), 1e-12);
    EXPECT_NEAR(fb->GetCarrier(Th + tr / 2, r), 0.5, 1e-12);
    EXPECT_EQ(fb->GetPwmOutput(0.5 * D * Th, r), 1);
    EXPECT_EQ(fb->GetPwmOutput((D + 1) / 2 * tr, r), 0);
    EXPECT_EQ(fb->GetPwmOutput(Th + 0.5 * D * Th, r), 1);
    EXPECT_EQ(fb->GetTimingValue(90, D * Th, r, nullptr), fb->GetCarrier(D * Th, r));

    // Dual active bridge: the carrier ramps from Vv = 1 V to Vp = 2.8 V in every half period Th;
    // the modulating signal is on its scale, 1 + 1.8·dphi where the steady bridges cross (dphi·Th)
    // and everywhere when the compensator passes no ripple; the comparator's pulse runs from each
    // edge of bridge 1 to the next edge of bridge 2.
    auto dab = MakeDefault<CPlantDualActiveBridgeRL>();
    const double ThD = 4e-6;
    Loop dabLoop(2.0), quiet(0.0);
    for (Loop* l : {&dabLoop, &quiet}) {
        l->record.m_compensator.m_K1 = 2.8;
        l->record.m_compensator.m_K2 = 1;
        l->record.m_compensator.m_K3 = ThD;
    }
    const double level = 1 + 1.8 * kDphi;
    EXPECT_NEAR(dab->GetModulatingSignal(kDphi * ThD, &dabLoop.record), level, 1e-12);
    EXPECT_NE(dab->GetModulatingSignal(0.6 * ThD, &dabLoop.record), level);
    EXPECT_NEAR(dab->GetModulatingSignal(0.6 * ThD, &quiet.record), level, 1e-12);
    EXPECT_NEAR(dab->GetTimingValue(91, 0.6 * ThD, &quiet.record, nullptr), level, 1e-12);
    for (double t : {0.25 * ThD, 1.25 * ThD, 3.25 * ThD})
        EXPECT_NEAR(dab->GetCarrier(t, &quiet.record), 1.45, 1e-12) << t;
    EXPECT_NEAR(dab->GetCarrier(2.5 * ThD, &quiet.record), 1.9, 1e-12);
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(dab->GetPwmOutput((h + 0.5 * kDphi) * ThD, &quiet.record), 1) << h;
        EXPECT_EQ(dab->GetPwmOutput((h + kDphi + 0.02) * ThD, &quiet.record), 0) << h;
        EXPECT_EQ(dab->GetTimingValue(100, (h + 0.9) * ThD, &quiet.record, nullptr), 0) << h;
    }
}

// The full bridge's closed-loop input impedance is the open-loop one when the loop passes nothing,
// and differs from it once the loop acts.
TEST(BridgeLoopTest, ClosedLoopInputImpedanceOfTheFullBridge)
{
    auto p = MakeDefault<CPlantPhaseShifted>();
    const Complex s(0, 2 * kPi * 300);
    Loop open(0.0), loop(20.0);
    ExpectClose(p->CalcClosedLoopZi(s, &open.record, nullptr), p->EvaluateCurve(8, s), 1e-12);
    ExpectClose(p->EvaluateKind(47, s, &loop.record, nullptr), p->CalcClosedLoopZi(s, &loop.record, nullptr), 1e-15);
    EXPECT_GT(std::abs(p->CalcClosedLoopZi(s, &loop.record, nullptr) - p->EvaluateCurve(8, s)), 1e-6 * std::abs(p->EvaluateCurve(8, s)));
}

// Each step kind has one level, asked both for the response's scale (which 0) and for the drawn
// step's height (which 1): a reference step must not be drawn as high as the load current.
TEST(BridgeLoopTest, StepLevelsFollowTheStepKind)
{
    Loop loop(1.0);
    auto fullBridge = MakeDefault<CPlantPhaseShifted>();
    auto dab = MakeDefault<CPlantDualActiveBridgeRL>();
    for (CPlant* p : {static_cast<CPlant*>(fullBridge.get()), static_cast<CPlant*>(dab.get())}) {
        SCOPED_TRACE(p->m_type);
        CDocDat* r = &loop.record;
        const double vref = p->GetVref(r);
        const double io = p == fullBridge.get() ? fullBridge->m_Io : dab->I2avg();
        const double vin = p->GetParamB();
        ASSERT_NE(vref, io);
        struct Case {
            int kind;
            double level;
        };
        for (const Case& c : {Case{0, vref}, Case{1, io}, Case{2, vin}, Case{3, -1.0}})
            for (int which : {0, 1}) EXPECT_EQ(p->GetStepScale(which, c.kind, r, nullptr), c.level) << c.kind << " " << which;
    }
}
