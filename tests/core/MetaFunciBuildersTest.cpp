/*
 * Checks the ways to fill a CMetaFunci element (from a parameter list per kind, network
 * components, corner frequencies or bare coefficients) and the defaults of two settings records.
 * Expected transfer functions are computed here from impedances or from zeros and poles, then
 * compared at several frequencies with the polynomials the element stores. Refused calls are
 * checked by comparing the element's stored bytes before and after. RecordingPlant stands in for a
 * real plant, so that the values a setter takes from it and the calls it makes can be seen.
 */
#include "tests/ArchiveBytes.h"
#include "plants/DigitalCompSettings.h"
#include "core/MetaFunci.h"
#include "plants/PwmModulatorData.h"
#include "loopdesign/Ccc.h"
#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
using cplx = std::complex<double>;
using dv::testing::store;

// The element's own function N/D (polynomials 2 and 3), written out independently of Evaluate.
cplx ownFunction(const CMetaFunci& e, cplx s)
{
    // Index 1 to 4 holds the coefficients of s^3 down to s^0. Index 0, the s^4 term, is left out,
    // so a value there would not show up in this result.
    const double* n = e.m_poly[2];
    const double* d = e.m_poly[3];
    return (n[1] * s * s * s + n[2] * s * s + n[3] * s + n[4]) / (d[1] * s * s * s + d[2] * s * s + d[3] * s + d[4]);
}

// The tolerance scales with the expected magnitude, so one limit serves gains from far below to
// far above 1. A NaN result fails, because the comparison is then false.
void expectRelative(cplx got, cplx want, double tol, const char* what, double f)
{
    EXPECT_LE(std::abs(got - want), tol * std::abs(want)) << what << " at " << f << " Hz: " << got << " vs " << want;
}

// --- SetParameters --------------------------------------------------------------------------

struct ParamCase {
    int type;
    // The length of this list is passed as the parameter count, so two rows of the same type can
    // test an optional last parameter.
    std::vector<double> p;
    double num[4]; // n3..n0
    double den[4]; // d3..d0
    // A -1 in tau or aux means the kind must leave that field alone, because the test sets both to
    // -1 before the call.
    double gain, tau, aux;
};

TEST(MetaFunciBuilders, SetParametersWritesEachKindsFunction)
{
    // A bandwidth f becomes the time constant 1/(2πf) in the s term of the denominator: 1000 Hz
    // gives about 159 µs and 20 kHz about 7.96 µs. Kind 21 takes the bandwidth as its second
    // parameter, kind 50 as its third.
    const double tau21 = 1 / (2 * kPi * 1000);
    const double tau50 = 1 / (2 * kPi * 20000);
    const ParamCase cases[] = {
        {18, {0.25, 5, 7}, {0, 0, 0, 0.25}, {0, 0, 0, 1}, 0.25, 0, 5},
        {19, {2, 4}, {0, 0, 0, 2}, {0, 0, 0, 4}, 2, 0, -1},
        {20, {0.1}, {0, 0, 0, 0.1}, {0, 0, 0, 1}, 0.1, 0, -1},
        {20, {0.1, 3}, {0, 0, 0, 0.1}, {0, 0, 0, 1}, 0.1, 0, 3},
        {21, {0.5, 1000}, {0, 0, 0, 0.5}, {0, 0, tau21, 1}, 0.5, tau21, -1},
        {21, {0.5, 1000, 9}, {0, 0, 0, 0.5}, {0, 0, tau21, 1}, 0.5, tau21, 9},
        {50, {0.2, 6, 20000}, {0, 0, 0, 0.2}, {0, 0, tau50, 1}, 0.2, tau50, 6},
        {70, {0.05}, {0, 0, 0, 0.05}, {0, 0, 0, 1}, 0.05, -1, -1},
        {73, {0.07}, {0, 0, 0, 0.07}, {0, 0, 0, 1}, 0.07, -1, -1},
    };
    for (const ParamCase& c : cases) {
        CMetaFunci e;
        e.m_sensorTau = -1; // marks fields the kind must not write
        e.m_aux = -1;
        e.m_poly[2][0] = 42;
        ASSERT_EQ(e.SetParameters(c.type, 0, static_cast<int>(c.p.size()), c.p.data()), 1) << c.type;
        EXPECT_EQ(e.m_type, c.type);
        // The expected arrays start at s^3 while the polynomials start at s^4, hence j + 1; the
        // label 3 - j names the power.
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(e.m_poly[2][j + 1], c.num[j]) << c.type << " n" << 3 - j;
            EXPECT_EQ(e.m_poly[3][j + 1], c.den[j]) << c.type << " d" << 3 - j;
        }
        EXPECT_EQ(e.m_poly[2][0], 42) << "s^4 terms are never written";
        EXPECT_EQ(e.m_sensorGain, c.gain) << c.type;
        EXPECT_EQ(e.m_sensorTau, c.tau) << c.type;
        EXPECT_EQ(e.m_aux, c.aux) << c.type;
    }

    CMetaFunci e;
    const double p1[] = {1, 2, 3, 4, 5, 6};
    // Kind 1 places its six values from s^2 down to s^0, numerator first: the first lands in
    // m_poly[2][2], the last in m_poly[3][4].
    ASSERT_EQ(e.SetParameters(1, 100e3, 6, p1), 1);
    EXPECT_EQ(e.m_Fsw, 100e3);
    EXPECT_EQ(e.m_poly[2][2], 1);
    EXPECT_EQ(e.m_poly[3][4], 6);
    // The same element is reused on purpose: the 1 that kind 1 left in the s^2 term must be gone
    // after the change of kind.
    ASSERT_EQ(e.SetParameters(23, 0, 6, p1), 1);
    EXPECT_EQ(e.m_poly[2][4], 3);
    EXPECT_EQ(e.m_poly[2][2], 0);
    const double p72[] = {0.3, 0.8};
    ASSERT_EQ(e.SetParameters(72, 0, 2, p72), 1);
    // The first value of kind 72 is kept twice, as a parameter in m_Mn[6] and as the constant term
    // of the numerator.
    EXPECT_EQ(e.m_Mn[6], 0.3);
    EXPECT_EQ(e.m_Mn[8], 0.8);
    EXPECT_EQ(e.m_poly[2][4], 0.3);
    EXPECT_EQ(e.m_sensorBandwidth, 0);
    // The third parameter of kind 18 goes to m_Jn[1], which the table of cases above does not
    // check.
    ASSERT_EQ(e.SetParameters(18, 0, 3, p1), 1);
    EXPECT_EQ(e.m_Jn[1], 3);
}

TEST(MetaFunciBuilders, SetParametersRefusesCountsAndBandwidthsThatDoNotFit)
{
    // The array has 14 values, as many as the largest count below, so a wrong count never makes
    // the setter read past the end.
    const double p[] = {0.5, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Case { int type; int count; const double* values; };
    // Here the count fits and the bandwidth is what is refused: 0 at index 1 for kind 21, and 0 at
    // index 2 for kind 50. Its time constant 1/(2πf) would be infinite.
    const double hall[] = {0.5, 0, 3};
    const double isolated[] = {0.5, 2, 0};
    const Case cases[] = {
        {1, 5, p}, {18, 2, p}, {19, 3, p}, {20, 3, p}, {21, 2, hall}, {21, 3, hall}, {21, 4, p},
        {23, 5, p}, {50, 3, isolated}, {50, 2, p}, {56, 12, p}, {57, 14, p}, {70, 2, p},
        {72, 1, p}, {73, 0, p},
    };
    for (const Case& c : cases) {
        CMetaFunci e;
        // The element starts with a type and a coefficient of its own, so that a setter which
        // cleared or partly wrote it before refusing would change the stored bytes.
        e.m_type = 4;
        e.m_poly[2][4] = 9;
        const auto before = store(e);
        EXPECT_EQ(e.SetParameters(c.type, 1, c.count, c.values), 0) << c.type << "/" << c.count;
        EXPECT_EQ(store(e), before) << c.type << "/" << c.count;
    }

    // A kind without parameters of its own only takes the type id.
    CMetaFunci e;
    e.m_poly[2][4] = 9;
    e.m_Fsw = 5;
    EXPECT_EQ(e.SetParameters(99, 7, 3, p), 1);
    EXPECT_EQ(e.m_type, 99);
    EXPECT_EQ(e.m_poly[2][4], 9);
    EXPECT_EQ(e.m_Fsw, 5);
}

TEST(MetaFunciBuilders, DigitalCompensatorParametersReachItsDesignRecord)
{
    const double p[13] = {4096, 4e-6, 2.442e-4, 6.667e-7, 0, 5, 12, 250000, 2457, 1, 15, 2.9, 1.2};
    for (int type : {56, 57}) {
        CMetaFunci e;
        ASSERT_EQ(e.SetParameters(type, 0, 13, p), 1);
        for (int i = 0; i < 13; ++i) EXPECT_EQ(e.m_digitalParams[i], p[i]) << i;
        // Thirteen values are passed, so the slot after them must still be zero.
        EXPECT_EQ(e.m_digitalParams[13], 0);
        const CDigitalCompAlgor& c = e.m_digitalComp;
        EXPECT_EQ(c.m_compType, type);
        // The order of this list is the parameter order, which lets one index compare both. The
        // last two parameters, 2.9 and 1.2, are checked in m_digitalParams alone.
        const double fields[11] = {c.Nsteps, c.tsync, c.Gmod, c.tdelay, c.Vmin, c.Vmax, c.Nbits,
                                   c.Fsamp, c.Vref_Digital, c.X, c.Y};
        for (int i = 0; i < 11; ++i) EXPECT_EQ(fields[i], p[i]) << i;
        EXPECT_EQ(c.m_dpwmType, 2);
        EXPECT_EQ(c.m_coefFormat, 1);
    }
}

// --- Compensators from components -------------------------------------------------------------

// Impedance ratio Zf/Zi of each op-amp network (inverting sign left out).
cplx parallel(cplx a, cplx b) { return a * b / (a + b); }

// R2, C2 and C3 form the feedback side and R11, R1 and C1 the input side. Each function below uses
// the parts its network has and ignores the rest.
struct Network { double R1, R2, R11, C1, C2, C3; };

// The feedback branch is R2 in series with C2, bridged by C3; the input branch is R11, bridged by
// R1 in series with C1. Both R1 and C1 add to the gain at high frequency by lowering the input
// impedance.
cplx type3(const Network& n, cplx s)
{
    const cplx zf = parallel(n.R2 + 1.0 / (s * n.C2), 1.0 / (s * n.C3));
    const cplx zi = parallel(cplx(n.R11), n.R1 + 1.0 / (s * n.C1));
    return zf / zi;
}
cplx type2(const Network& n, cplx s) { return parallel(n.R2 + 1.0 / (s * n.C2), 1.0 / (s * n.C3)) / n.R11; }
cplx piAnalog(const Network& n, cplx s) { return (n.R2 + 1.0 / (s * n.C2)) / n.R11; }
// Without C2 there is no integrator: with R2 = 15 kΩ, R11 = 10 kΩ and C3 = 150 pF the gain at low
// frequency is 1.5 and the pole lies near 70.7 kHz.
cplx singlePole(const Network& n, cplx s) { return parallel(cplx(n.R2), 1.0 / (s * n.C3)) / n.R11; }

// The 0 after the type selects the analog form. The settings behind it are nonzero so that the
// test of stored settings can find them again in the element's fields.
int buildFromComponents(CMetaFunci& e, const Network& n, int type)
{
    return e.SetRegulatorFromComponents(n.R1, n.R2, n.R11, n.C1, n.C2, n.C3, type, 0, 1e-6, 200e3, 16,
                                        12.0, 5e3, 1.5, 2.5, 3.5, 5.5, 6.5, 2.5, true);
}

TEST(MetaFunciBuilders, FromComponentsEqualsTheImpedanceRatioOfItsNetwork)
{
    const Network nets[] = {
        {2.2e3, 15e3, 10e3, 6.8e-9, 3.3e-9, 150e-12},
        {47e3, 1.2e3, 1e3, 1e-9, 47e-9, 1e-9},
    };
    struct Kind { int type; cplx (*ratio)(const Network&, cplx); };
    // Each ratio serves two type ids, so the ids of a pair must build the same function from the
    // same parts.
    const Kind kinds[] = {{4, type3}, {35, type3}, {17, type2}, {34, type2},
                          {30, piAnalog}, {36, piAnalog}, {31, singlePole}, {37, singlePole}};
    for (const Network& n : nets) {
        for (const Kind& k : kinds) {
            CMetaFunci e;
            ASSERT_EQ(buildFromComponents(e, n, k.type), 1);
            EXPECT_EQ(e.m_type, k.type);
            // The points reach below and above the corners: in the first network the R2·C2 zero
            // lies near 3.2 kHz and the pole formed with C3 near 74 kHz.
            for (double f : {1.0, 130.0, 4.7e3, 88e3, 2e6}) {
                const cplx s(0, 2 * kPi * f);
                expectRelative(ownFunction(e, s), k.ratio(n, s), 1e-12, "components", f);
                // Evaluate takes the angular frequency, so s.imag(), which is 2πf, is passed and
                // not f.
                expectRelative(e.Evaluate(0, s.imag()), k.ratio(n, s), 1e-12, "Evaluate", f);
            }
        }
    }
    // The PI of kind 39 from its gain and integral time: Kp·(1 + 1/(s·Ti)).
    CMetaFunci pi;
    pi.m_type = 39; // a kind-39 element may have no R11
    // For kind 39 the R2 argument carries the gain Kp = 2.5 and the C2 argument the integral time
    // Ti = 1 ms, which puts the zero near 159 Hz.
    ASSERT_EQ(pi.SetRegulatorFromComponents(0, 2.5, 0, 0, 1e-3, 0, 39, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false), 1);
    for (double f : {1.0, 100.0, 1e4}) {
        const cplx s(0, 2 * kPi * f);
        expectRelative(ownFunction(pi, s), 2.5 * (1.0 + 1.0 / (s * 1e-3)), 1e-12, "PI", f);
    }
}

TEST(MetaFunciBuilders, FromComponentsStoresItsSettingsAndRefusals)
{
    const Network n{2.2e3, 15e3, 10e3, 6.8e-9, 3.3e-9, 150e-12};
    CMetaFunci e;
    // The element gets a table first, so that the empty m_freq checked below proves the setter
    // removed it.
    e.SetTable(1, {1}, {1}, {0}, 4);
    ASSERT_EQ(buildFromComponents(e, n, 17), 1);
    EXPECT_EQ(e.m_R11, 10e3);
    EXPECT_EQ(e.m_td, 1e-6);
    EXPECT_EQ(e.m_fs, 200e3);
    EXPECT_EQ(e.m_bits, 16);
    EXPECT_EQ(e.m_K4, 12.0); // Vsat
    EXPECT_EQ(e.m_aux, 2.5); // Vref
    EXPECT_EQ(e.m_K1, 1.5);
    EXPECT_EQ(e.m_K6, 6.5);
    EXPECT_TRUE(e.m_X3);
    EXPECT_TRUE(e.m_freq.empty()) << "the table is freed";

    // A zero R11 is refused (unless the element is a kind-39 PI); equation compensators stay.
    for (int current : {0, 4, 86, 87}) {
        CMetaFunci r;
        r.m_type = current;
        r.m_poly[2][4] = 3;
        const auto before = store(r);
        // Types 86 and 87 report success although nothing is changed, so a return of 1 does not
        // prove that the components were taken over.
        const int want = (current == 86 || current == 87) ? 1 : 0;
        EXPECT_EQ(r.SetRegulatorFromComponents(1, 1, 0, 1, 1, 1, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false),
                  want) << current;
        EXPECT_EQ(store(r), before) << current;
    }
    CMetaFunci eq;
    eq.m_type = 86;
    const auto before = store(eq);
    // Even with a valid R11 the type 86 element keeps its own function, and the requested type 4
    // is not stored.
    EXPECT_EQ(buildFromComponents(eq, n, 4), 1);
    EXPECT_EQ(store(eq), before);

    // Without R1 and C1 the Type 3 is the Type 2 of the same network.
    CMetaFunci t3, t2;
    // With C1 = 0 the branch of R1 and C1 carries no current, which leaves R11 as the whole input
    // impedance. Coefficients are compared directly, since type3 would divide by zero here.
    const Network noInput{0, 15e3, 10e3, 0, 3.3e-9, 150e-12};
    ASSERT_EQ(buildFromComponents(t3, noInput, 4), 1);
    ASSERT_EQ(buildFromComponents(t2, noInput, 17), 1);
    for (int j = 1; j < 5; ++j) {
        EXPECT_EQ(t3.m_poly[2][j], t2.m_poly[2][j]) << j;
        EXPECT_EQ(t3.m_poly[3][j], t2.m_poly[3][j]) << j;
    }
}

TEST(MetaFunciBuilders, DigitalCompensatorFromComponents)
{
    // The prewarped discretisation keeps the response at the prewarp frequency.
    const Network n{2.2e3, 15e3, 10e3, 6.8e-9, 3.3e-9, 150e-12};
    CMetaFunci e;
    const double fp = 5e3;
    ASSERT_EQ(e.SetRegulatorFromComponents(n.R1, n.R2, n.R11, n.C1, n.C2, n.C3, 4, 1, 0, 200e3, 16, 0, fp,
                                           0, 0, 0, 0, 0, 0, false), 1);
    const cplx s(0, 2 * kPi * fp);
    // The match is asked for at the prewarp frequency alone, because a bilinear mapping shifts the
    // frequency axis everywhere else except at zero.
    expectRelative(e.getDigitalResponse(fp), type3(n, s), 1e-9, "digital", fp);
    EXPECT_NE(e.m_qb[0], 0);

    // A discretisation that fails (here a prewarp frequency of 0, whose prewarp constant is not a
    // number) leaves no coefficients behind: neither partly computed ones nor those of the
    // element's earlier design.
    CMetaFunci bad = e;
    // The copy must carry nonzero coefficients from the earlier design; otherwise the zeros
    // expected below would prove nothing.
    ASSERT_NE(bad.m_zb[0], 0);
    // The call still returns 1 when the discretisation fails, so a caller sees the failure in the
    // zeroed coefficients and not in the result.
    ASSERT_EQ(bad.SetRegulatorFromComponents(n.R1, n.R2, n.R11, n.C1, n.C2, n.C3, 4, 1, 0, 200e3, 16, 0, 0,
                                             0, 0, 0, 0, 0, 0, false), 1);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(bad.m_zb[j], 0) << j;
        EXPECT_EQ(bad.m_za[j], 0) << j;
        EXPECT_EQ(bad.m_qb[j], 0) << j;
    }
}

TEST(MetaFunciBuilders, UpdateRegulatorRebuildsFromTheLoopComponents)
{
    Ccc c;
    c.R1 = 2.2e3;
    c.R2 = 15e3;
    c.C1 = 6.8e-9;
    c.C2 = 3.3e-9;
    c.C3 = 150e-12;
    c.R11 = 1; // the element's own R11 counts, not the record's
    CMetaFunci e;
    // The first build uses placeholder parts but the real R11, Vsat 7.5 and Vref 2.5. The update
    // must replace the parts and keep those three.
    ASSERT_EQ(e.SetRegulatorFromComponents(1, 1, 10e3, 1, 1, 1, 4, 0, 0, 0, 0, 7.5, 0, 0, 0, 0, 0, 0, 2.5, false), 1);
    e.UpdateRegulator(c, 1e3);
    const Network n{2.2e3, 15e3, 10e3, 6.8e-9, 3.3e-9, 150e-12};
    const cplx s(0, 2 * kPi * 3e3);
    expectRelative(ownFunction(e, s), type3(n, s), 1e-12, "update", 3e3);
    EXPECT_EQ(e.m_K4, 7.5);
    EXPECT_EQ(e.m_aux, 2.5);

    CMetaFunci sensor;
    const double p[] = {0.5};
    // Kind 20 is not a compensator, so the update must leave it as it is.
    sensor.SetParameters(20, 0, 1, p);
    const auto before = store(sensor);
    sensor.UpdateRegulator(c, 1e3);
    EXPECT_EQ(store(sensor), before);
}

// --- Compensators from frequencies -----------------------------------------------------------

TEST(MetaFunciBuilders, FromFrequenciesIsTheIntegratorWithItsZerosAndPoles)
{
    struct Case { int type; double fi, fz1, fz2, fp1, fp2; };
    const Case cases[] = {
        {4, 120, 800, 1500, 30e3, 90e3}, {35, 3, 50, 50, 5e3, 7e5},
        {17, 120, 800, 0, 30e3, 0}, {34, 45, 2e3, 0, 1e5, 0},
    };
    for (const Case& c : cases) {
        CMetaFunci e;
        // The element starts as type 4, so a request for 17 or 34 that leaves 4 in place can be
        // told from one that writes the requested id.
        e.m_type = 4;
        e.m_R11 = 4.7e3;
        e.m_K1 = 11;
        e.m_K4 = 12;
        e.m_X3 = true;
        e.m_digital = 1;
        e.m_fs = 100e3;
        e.m_bits = 12;
        e.m_td = 10e-6;
        ASSERT_EQ(e.SetRegulatorFromFrequencies(c.fi, c.fz1, c.fz2, c.fp1, c.fp2, c.type), 1);
        const bool t3 = c.type == 4 || c.type == 35;
        EXPECT_EQ(e.m_type, t3 ? c.type : 4) << "a Type 2 keeps the element's type id";
        // The numerator is scaled to a constant term of 1, so the integrator sits in the
        // denominator as s/(2π·fi): about 1.33e-3 · s for fi = 120 Hz.
        EXPECT_EQ(e.m_poly[2][4], 1.0);
        EXPECT_EQ(e.m_R11, 4.7e3);
        EXPECT_EQ(e.m_K1, 11);
        // What was set beside the frequencies stays: the components setter's settings, the
        // modulator of its own, the digital implementation.
        EXPECT_EQ(e.m_K4, 12);
        EXPECT_TRUE(e.m_X3);
        EXPECT_EQ(e.m_digital, 1);
        EXPECT_EQ(e.m_fs, 100e3);
        EXPECT_EQ(e.m_bits, 12);
        EXPECT_EQ(e.m_td, 10e-6);
        for (double f : {2.0, 300.0, 9e3, 2e5}) {
            const cplx s(0, 2 * kPi * f);
            // The integrator alone has unit gain at fi. The second zero and pole apply to Type 3
            // only, which is why the Type 2 rows may pass 0 for them.
            cplx want = 2 * kPi * c.fi / s * (1.0 + s / (2 * kPi * c.fz1)) / (1.0 + s / (2 * kPi * c.fp1));
            if (t3) want *= (1.0 + s / (2 * kPi * c.fz2)) / (1.0 + s / (2 * kPi * c.fp2));
            expectRelative(ownFunction(e, s), want, 1e-12, "frequencies", f);
        }
    }
}

TEST(MetaFunciBuilders, FromFrequenciesRefusals)
{
    struct Case { int type; double fz1, fz2, fp1, fp2; };
    // Each of the four corner frequencies is zero once, since a corner at 0 Hz would divide by
    // zero. The last two rows have valid frequencies but a type this setter does not build.
    const Case cases[] = {{4, 0, 1, 1, 1}, {4, 1, 0, 1, 1}, {35, 1, 1, 0, 1}, {35, 1, 1, 1, 0},
                          {30, 1, 1, 1, 1}, {0, 1, 1, 1, 1}};
    for (const Case& c : cases) {
        CMetaFunci e;
        e.m_type = 17;
        e.m_poly[2][4] = 2;
        const auto before = store(e);
        EXPECT_EQ(e.SetRegulatorFromFrequencies(10, c.fz1, c.fz2, c.fp1, c.fp2, c.type), 0) << c.type;
        EXPECT_EQ(store(e), before);
    }
}

TEST(MetaFunciBuilders, SetRegulatorCoefsStartsFromAnEmptyElement)
{
    CMetaFunci e;
    e.SetTable(2, {1, 2}, {1, 1}, {0, 0}, 86);
    // This old s^3 term lies outside the six coefficients passed below, so it must be cleared and
    // not just overwritten; R11 is the value that has to survive.
    e.m_poly[3][1] = 5;
    e.m_R11 = 3;
    e.SetRegulatorCoefs(1, 2, 3, 4, 5, 6, 31);
    EXPECT_EQ(e.m_type, 31);
    EXPECT_TRUE(e.m_freq.empty());
    EXPECT_EQ(e.m_R11, 3);
    const double num[5] = {0, 0, 1, 2, 3}, den[5] = {0, 0, 4, 5, 6};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(e.m_poly[2][j], num[j]);
        EXPECT_EQ(e.m_poly[3][j], den[j]);
    }
}

// --- Plants and the two settings records -----------------------------------------------------

// A plant that answers its own ramp and modulation values and records the sweep calls.
class RecordingPlant : public CPlant {
public:
    // Flags are appended, so the test sees how often the models were built as well as with which
    // flag.
    int BuildModels(int flag) override { builds.push_back(flag); return 1; }
    int GetPcmcFlag(double a, double b) override { pcmc = {a, b}; return 1; }
    // The ramp values differ from the 3 and 1 used without a plant, so the tests can tell which
    // source was read.
    double GetDefaultRampPeak() const override { return 4.5; }
    double GetDefaultRampValley() const override { return 0.5; }
    double GetDeadTime(double x) const override { return 1 / (4 * x); }
    double GetModulationFrequency(double x) const override { return 2 * x; }
    std::vector<int> builds;
    std::pair<double, double> pcmc{0, 0};
};

TEST(MetaFunciBuilders, SetPlantParameterReachesOnlyPlants)
{
    RecordingPlant plant;
    // The call goes through the base type, as from code that holds an element without knowing that
    // it is a plant.
    CMetaFunci& asElement = plant;
    EXPECT_EQ(asElement.SetPlantParameter(0.3, 7.0), 1);
    EXPECT_EQ(plant.builds, std::vector<int>{0});
    EXPECT_EQ(plant.pcmc, std::make_pair(0.3, 7.0));

    // An element that is not a plant is left alone.
    CMetaFunci e;
    e.m_type = 4;
    const auto before = store(e);
    EXPECT_EQ(e.SetPlantParameter(0.3, 7.0), 0);
    EXPECT_EQ(store(e), before);
}

TEST(MetaFunciBuilders, PwmModulatorDefaults)
{
    PwmModulatorData d;
    d.SetDefaults();
    EXPECT_EQ(d.m_Fsw, 250000);
    EXPECT_EQ(d.m_Vp, 3);
    EXPECT_EQ(d.m_Vv, 1);
    // 3.2 µs is 0.8 of the 4 µs period at 250 kHz.
    EXPECT_DOUBLE_EQ(d.m_tr, 3.2e-6);
    EXPECT_EQ(d.m_setting1, 10000);
    EXPECT_EQ(d.m_setting2, 2.5);
    EXPECT_EQ(d.m_digital, 0);
    EXPECT_EQ(d.m_fs, -63.0);
    EXPECT_EQ(d.m_bits, -63);
    EXPECT_EQ(d.m_td, -63.0);
    EXPECT_EQ(d.m_Gmod, 1.0);
    EXPECT_FALSE(d.m_flag);

    const RecordingPlant plant;
    PwmModulatorData p;
    p.m_Fsw = 100e3;
    p.m_Gmod = 7;
    p.SetDefaults(&plant);
    EXPECT_EQ(p.m_Fsw, 100e3);
    EXPECT_EQ(p.m_Vp, 4.5);
    EXPECT_EQ(p.m_Vv, 0.5);
    // The plant's GetDeadTime fills this field: 1/(4 · 100 kHz) = 2.5 µs.
    EXPECT_EQ(p.m_tr, 1 / 400e3);
    // The gain goes back to 1 with a plant too, although the switching frequency set beforehand is
    // kept.
    EXPECT_EQ(p.m_Gmod, 1.0);
}

TEST(MetaFunciBuilders, DigitalCompSettingsDefaults)
{
    DigitalCompSettings d;
    // A negative switching frequency is not kept; the default of 250000 replaces it.
    d.fsw = -5;
    d.SetDefaults();
    // The values are matched by position, so this list depends on the order in which the record
    // declares its members.
    const DigitalCompSettings want{250000, 4096, 1 / 250000.0, 2.442e-4, 6.667e-7, 0, 5, 12, 250000,
                                   2457, 0, 15, 1.0, 0};
    EXPECT_TRUE(d == want);

    const RecordingPlant plant;
    DigitalCompSettings p;
    p.fsw = 100e3;
    p.SetDefaults(&plant);
    EXPECT_EQ(p.fsw, 100e3);
    // The sampling frequency comes from the plant's GetModulationFrequency, 2 · 100 kHz = 200 kHz,
    // and tsync follows it as the period of 5 µs.
    EXPECT_EQ(p.Fsamp, 200e3);
    EXPECT_EQ(p.tsync, 1 / 200e3);
}

} // namespace
