// The kernel record, the kernels' worked values and guards, and the steps that store kernel
// results in a plant. Expected numbers are worked by hand from the circuit values in each case.
#include "plants/ParaTransfe.h"

#include "core/FunS.h"
#include "core/MetaFunci.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Coefs = std::array<double, 8>; // b0..b3, a0..a3

Coefs resultOf(const CParaTransfe& p) { return {p.b0, p.b1, p.b2, p.b3, p.a0, p.a1, p.a2, p.a3}; }

void setResult(CParaTransfe& p, const Coefs& c)
{
    p.b0 = c[0], p.b1 = c[1], p.b2 = c[2], p.b3 = c[3];
    p.a0 = c[4], p.a1 = c[5], p.a2 = c[6], p.a3 = c[7];
}

Coefs coefsOf(const CFunS& f) { return {f.b0, f.b1, f.b2, f.b3, f.a0, f.a1, f.a2, f.a3}; }

const Coefs kZero = {0, 0, 0, 0, 1, 0, 0, 0};
const Coefs kStale = {7, 7, 7, 7, 7, 7, 7, 7};

// The boost of the worked example.
CParaTransfe boostExample()
{
    CParaTransfe p;
    p.Vin = 12, p.Vo = 20, p.D = 0.4, p.IL = 3, p.R = 4, p.RL = 0.1, p.Rc = 0.05, p.L = 30e-6,
    p.C = 100e-6, p.Fsw = 100e3;
    return p;
}

// A converter in discontinuous conduction with a transformer.
CParaTransfe dcmExample(double n)
{
    CParaTransfe p;
    p.Vin = 48, p.Vo = 15, p.D = 0.2, p.IL = 0.8, p.R = 30, p.RL = 0.1, p.Rc = 0.05, p.L = 20e-6,
    p.C = 100e-6, p.Fsw = 100e3, p.Nt = n;
    return p;
}

Kernel findKernel(const std::string& name)
{
    for (const KernelEntry& e : AllKernels())
        if (name == e.name) return e.run;
    return nullptr;
}

TEST(KernelRecord, StartsZeroed)
{
    const CParaTransfe p;
    const double fields[] = {p.Vin, p.Vo, p.Fsw, p.R, p.C, p.Rc, p.L, p.RL, p.IL, p.D, p.Vref,
                             p.Po, p.Ks, p.Nt, p.Rar, p.fc, p.lineAngle, p.b0, p.b1, p.b2, p.b3,
                             p.a0, p.a1, p.a2, p.a3};
    for (double v : fields) EXPECT_EQ(v, 0.0);
}

TEST(Kernels, BoostContinuousWorkedExample)
{
    CParaTransfe p = boostExample();
    ASSERT_EQ(BoostCcmGiLd(p), 1);
    // b0 = Vo + R·x·IL = 20 + 4·0.6·3; b1 = C·(Vo·(R + Rc) + R·Rc·x·IL) = 1e-4·(81 + 0.36);
    // a0 = RL + R·x² = 0.1 + 4·0.36.
    EXPECT_NEAR(p.b0, 27.2, 1e-12);
    EXPECT_NEAR(p.b1, 0.008136, 1e-15);
    EXPECT_NEAR(p.a0, 1.54, 1e-12);

    ASSERT_EQ(BoostCcmZo(p), 1);
    // Zo(0) = −R·RL/(RL + R·x²) = −0.4/1.54: negative. s¹: −R·(L + RL·Rc·C) = −4·(30e-6 + 5e-7).
    EXPECT_NEAR(p.b0 / p.a0, -0.4 / 1.54, 1e-12);
    EXPECT_LT(p.b0 / p.a0, 0);
    EXPECT_NEAR(p.b1, -1.22e-4, 1e-18);
}

TEST(Kernels, BuckBoostDiscontinuousAudiosusceptibilityZero)
{
    CParaTransfe p = dcmExample(1);
    ASSERT_EQ(BuckBoostDcmGvv(p), 1);
    // b1 = 2·Vin·Vo·R·Rc·C·D² = 2·48·15·30·0.05·1e-4·0.04.
    EXPECT_NEAR(p.b1, 8.64e-3, 1e-15);
    EXPECT_NEAR(p.b1, p.Rc * p.C * p.b0, 1e-15);
}

TEST(Kernels, BuckContinuousNormalisedDenominatorsDescribeTheSamePoles)
{
    CParaTransfe p;
    p.Vin = 12, p.Vo = 5, p.D = 0.42, p.R = 2, p.RL = 0.03, p.Rc = 0.05, p.L = 22e-6, p.C = 100e-6;
    const double r = p.R + p.RL;
    const double a1 = p.L + p.C * (p.R * p.Rc + p.RL * (p.R + p.Rc));
    const double a2 = p.L * p.C * (p.R + p.Rc);
    struct Case {
        Kernel kernel;
        double a0;
    } const cases[] = {{BuckCcmGvd, 1}, {BuckCcmGvv, 1}, {BuckCcmZo, r}, {BuckCcmGiLd, r},
                       {BuckCcmGiLvi, r}, {BuckCcmGiLio, r}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.kernel(p), 1);
        EXPECT_NEAR(p.a0, c.a0, 1e-15);
        EXPECT_NEAR(p.a1 / p.a0, a1 / r, 1e-18);
        EXPECT_NEAR(p.a2 / p.a0, a2 / r, 1e-22);
    }
}

TEST(Kernels, FlybackDiscontinuousDoesNotDependOnTheTurnsRatio)
{
    const Kernel kernels[] = {FlybackDcmGvd, FlybackDcmGvv, FlybackDcmZo,
                              FlybackDcmGiDd, FlybackDcmGiDvi, FlybackDcmGiDio};
    for (Kernel k : kernels) {
        CParaTransfe a = dcmExample(0.25), b = dcmExample(3), z = dcmExample(0);
        ASSERT_EQ(k(a), 1);
        ASSERT_EQ(k(b), 1);
        ASSERT_EQ(k(z), 1);
        EXPECT_EQ(resultOf(a), resultOf(b));
        EXPECT_EQ(resultOf(a), resultOf(z));
    }
}

TEST(Kernels, PfcAtZeroLineAngle)
{
    CParaTransfe p;
    p.Vin = 230, p.Vo = 400, p.Po = 320, p.R = 500, p.RL = 0.2, p.L = 1e-3, p.C = 220e-6,
    p.Rc = 0.1, p.lineAngle = 0;
    // vg = 0: a0 = ±RL·Vo² = ±0.2·160000.
    ASSERT_EQ(BoostPfcGiLdResistive(p), 1);
    EXPECT_EQ(p.a0, 32000);
    ASSERT_EQ(BoostPfcGiLdConstantPower(p), 1);
    EXPECT_EQ(p.a0, -32000);
}

// Guards: an exact zero stops the kernel, which then leaves every result field alone; RunKernel
// stores the constant 0 instead. The neighbours of each guard run without one.
TEST(Kernels, GuardsLeaveTheResultAndRunKernelStoresZero)
{
    CParaTransfe buck;
    buck.Vin = 12, buck.Vo = 5, buck.D = 0.4, buck.R = 2, buck.RL = -2, buck.L = 22e-6,
    buck.C = 1e-4, buck.Rc = 0.05;
    const CParaTransfe forward = dcmExample(0);
    struct Case {
        const char* kernel;
        const CParaTransfe& in;
        int answer;
    } const cases[] = {
        {"BuckCcmGvd", buck, 0},      {"BuckCcmGiLio", buck, 0},     {"BuckCcmGvv", buck, 1},
        {"BuckCcmZo", buck, 1},       {"ForwardDcmGvd", forward, 0}, {"ForwardDcmGvv", forward, 0},
        {"ForwardDcmZo", forward, 0}, {"ForwardDcmGiLd", forward, 0},
        {"ForwardDcmGiLvi", forward, 0}, {"ForwardDcmGiLio", forward, 0},
        {"ForwardCcmGvd", forward, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        const Kernel k = findKernel(c.kernel);
        ASSERT_NE(k, nullptr);
        CParaTransfe p = c.in;
        setResult(p, kStale);
        EXPECT_EQ(k(p), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(resultOf(p), kStale);
            EXPECT_EQ(RunKernel(k, p), 0);
            EXPECT_EQ(resultOf(p), kZero);
        } else {
            EXPECT_NE(resultOf(p), kStale);
        }
    }
    // Without a guard, R + RL = 0 gives a non-finite audiosusceptibility.
    CParaTransfe p = buck;
    ASSERT_EQ(BuckCcmGvv(p), 1);
    EXPECT_FALSE(std::isfinite(p.b0));
}

// Every kernel writes all eight coefficients, the unused ones as 0, so nothing of an earlier
// kernel survives in a successful result.
TEST(Kernels, EveryKernelWritesTheWholeResult)
{
    for (const KernelEntry& e : AllKernels()) {
        SCOPED_TRACE(e.name);
        CParaTransfe p = dcmExample(0.5);
        p.Po = 100, p.lineAngle = 45;
        setResult(p, kStale);
        ASSERT_EQ(e.run(p), 1);
        EXPECT_EQ(p.b3, 0);
        EXPECT_EQ(p.a3, 0);
        const bool dcm = std::string(e.name).find("Dcm") != std::string::npos;
        if (dcm) {
            EXPECT_EQ(p.a2, 0);
        }
        for (double v : resultOf(p)) EXPECT_NE(v, 7);
    }
}

// --- Storing ---------------------------------------------------------------------------------------

CMetaFunci plantWith(double mode)
{
    CMetaFunci plant;
    plant.m_Vin = 12, plant.m_Vo = 20, plant.m_Fsw = 100e3, plant.m_R = 4, plant.m_C = 100e-6,
    plant.m_Rc = 0.05, plant.m_L = 30e-6, plant.m_RL = 0.1, plant.m_IL = 3, plant.m_D = 0.4,
    plant.m_Po = 100, plant.m_Nt = 0.5, plant.m_lineAngle = 30, plant.m_mode = mode;
    return plant;
}

TEST(KernelStore, FillKernelRecordCopiesThePlantAndKeepsTheLoopInputs)
{
    const CMetaFunci plant = plantWith(0);
    CParaTransfe p;
    p.Vref = 2.5, p.Ks = 0.1, p.Rar = 1e4, p.fc = 5e3;
    EXPECT_EQ(&FillKernelRecord(plant, p), &p);
    const double got[] = {p.Vin, p.Vo, p.Fsw, p.R, p.C, p.Rc, p.L, p.RL, p.IL, p.D, p.Po, p.Nt,
                          p.lineAngle, p.Vref, p.Ks, p.Rar, p.fc};
    const double want[] = {12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 100, 0.5, 30,
                           2.5, 0.1, 1e4, 5e3};
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(got[i], want[i]) << i;
}

TEST(KernelStore, ModelSetsAndFunctionsHoldTheCoefficientsInAscendingPowers)
{
    CParaTransfe p;
    setResult(p, {1, 2, 3, 4, 5, 6, 7, 8});
    CMetaFunci plant;
    plant.m_poly[0][0] = plant.m_poly[1][0] = 9; // s⁴ coefficients: not the kernels'
    StoreContinuousModel(p, plant);
    StoreDiscontinuousModel(p, plant);
    for (int k : {0, 2}) {
        const double num[] = {4, 3, 2, 1}, den[] = {8, 7, 6, 5}; // s³ first
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(plant.m_poly[k][j + 1], num[j]);
            EXPECT_EQ(plant.m_poly[k + 1][j + 1], den[j]);
        }
    }
    EXPECT_EQ(plant.m_poly[0][0], 9);
    EXPECT_EQ(plant.m_poly[1][0], 9);
    CFunS f;
    EXPECT_EQ(StoreInFunction(p, f), 1);
    EXPECT_EQ(coefsOf(f), (Coefs{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The whole store sequence of a buck with a voltage loop: its conduction mode picks the set.
const KernelModelSet kBuckCcm = {BuckCcmGvd,
                                 {BuckCcmGvd, BuckCcmGvv, BuckCcmZo, BuckCcmGiLvi, BuckCcmGiLio,
                                  BuckCcmGiLd}};
const KernelModelSet kBuckDcm = {BuckDcmGvd,
                                 {BuckDcmGvd, BuckDcmGvv, BuckDcmZo, BuckDcmGiLvi, BuckDcmGiLio,
                                  BuckDcmGiLd}};

TEST(KernelStore, ConductionModePicksTheSetAndTheKernels)
{
    struct Case {
        double mode;
        bool continuous;
    } const cases[] = {{0, true},  {0.9, true}, {-0.5, true}, {1, false},
                       {2, false}, {2.7, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CMetaFunci plant = plantWith(c.mode);
        plant.m_Vo = 5;
        CFunS f[6];
        CFunS* const functions[6] = {&f[0], &f[1], &f[2], &f[3], &f[4], &f[5]};
        BuildKernelModels(plant, functions, kBuckCcm, kBuckDcm);
        EXPECT_EQ(plant.m_modelsBuilt, 1);
        // Gvd at s = 0: R·Vin/(R + RL) in continuous conduction; in discontinuous conduction
        // 2·Vin·Vo·R·D·(Vin − Vo)/(Vin²·R·D² + 2·Fsw·L·Vo²).
        const double gvd = c.continuous ? 4 * 12 / 4.1
                                        : 2 * 12 * 5 * 4 * 0.4 * 7 / (144 * 4 * 0.16 + 2 * 3 * 25);
        const int set = c.continuous ? 0 : 2;
        EXPECT_NEAR(plant.m_poly[set][4] / plant.m_poly[set + 1][4], gvd, 1e-12);
        EXPECT_NEAR(f[0].getValue(0, 0).real(), gvd, 1e-12);
        const int other = c.continuous ? 2 : 0;
        EXPECT_EQ(plant.m_poly[other + 1][4], 0); // the other set is untouched
        for (const CFunS& fn : f) EXPECT_FALSE(fn.IsNumZero());
    }
}

// A kernel stopped by its guard stores the constant 0 under its own function, never the
// previous kernel's coefficients.
TEST(KernelStore, StoppedKernelStoresZeroForItsFunction)
{
    CMetaFunci plant = plantWith(0);
    plant.m_R = -plant.m_RL; // R + RL = 0 stops the buck's Gvd and GiLio kernels
    CFunS f[6];
    CFunS* const functions[6] = {&f[0], &f[1], &f[2], &f[3], &f[4], &f[5]};
    BuildKernelModels(plant, functions, kBuckCcm, kBuckDcm);
    EXPECT_EQ(coefsOf(f[0]), kZero);
    EXPECT_EQ(coefsOf(f[4]), kZero); // run right after GiLvi, whose result it must not take
    EXPECT_NE(coefsOf(f[3]), kZero);
    EXPECT_EQ(plant.m_poly[0][4], 0); // continuous set: 0 / 1
    EXPECT_EQ(plant.m_poly[1][4], 1);
}

// Peak-current-mode plants fill the six functions only.
TEST(KernelStore, FunctionsOnlyLeaveTheModelSetsAndTheFlag)
{
    CMetaFunci plant = plantWith(0);
    plant.m_Vo = 5;
    CFunS f[6];
    CFunS* const functions[6] = {&f[0], &f[1], &f[2], &f[3], &f[4], &f[5]};
    StoreKernelFunctions(plant, functions, kBuckCcm, kBuckDcm);
    EXPECT_EQ(plant.m_modelsBuilt, 0);
    for (int k = 0; k < 4; ++k)
        for (double c : plant.m_poly[k]) EXPECT_EQ(c, 0);
    EXPECT_NEAR(f[0].getValue(0, 0).real(), 4 * 12 / 4.1, 1e-12);
    // A plant that fills fewer functions leaves the others as they were.
    const KernelModelSet gvdOnly = {nullptr, {BuckCcmGvd}};
    CFunS g[6];
    CFunS* const others[6] = {&g[0], &g[1], &g[2], &g[3], &g[4], &g[5]};
    g[2].SetCoefs(3, 0, 0, 0, 1, 0, 0, 0);
    StoreKernelFunctions(plant, others, gvdOnly, gvdOnly);
    EXPECT_EQ(coefsOf(g[2]), (Coefs{3, 0, 0, 0, 1, 0, 0, 0}));
}

} // namespace
