/*
 * Checks the elements that three factories make from a CMetaFunci record: the type id picks the
 * class, and the class answers for one curve id. Each test fills a record, clones it and compares
 * the clone's complex response at s = jω with a value worked out in the test. The formula behind
 * the response depends on the type: s-domain coefficients, z-domain coefficients, an interpolated
 * table, or a gain with a delay. The last test changes clones and checks that the record's stored
 * bytes stay the same.
 */
#include "tests/ArchiveBytes.h"
#include "loopdesign/ClassicElements.h"
#include "loopdesign/CompensatorOldDigital.h"
#include "loopdesign/CompensatorOldSourceCode.h"
#include "loopdesign/ModulatorOldDigital.h"
#include "loopdesign/SensorSourceCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;
using cplx = std::complex<double>;

// Which class each factory makes for a type id, and the one curve the class offers.
TEST(ClassicElements, FactoriesPickTheClassOfTheTypeId)
{
    // The family letter selects the factory: R for CloneCompensatorOld, K for CloneSensor, and
    // anything else falls through to CloneModulatorOld.
    struct Case { char family; int type; const CRuntimeClass* cls; int curve; };
    const Case cases[] = {
        {'R', 0, RUNTIME_CLASS(CCompensatorOld), 22},
        {'R', 4, RUNTIME_CLASS(CCompensatorOld), 22},
        {'R', 39, RUNTIME_CLASS(CCompensatorOld), 22},
        {'R', 56, RUNTIME_CLASS(CCompensatorOldDigital), 22},
        {'R', 57, RUNTIME_CLASS(CCompensatorOldDigital), 22},
        {'R', 86, RUNTIME_CLASS(CCompensatorOldSourceCode), 22},
        {'R', 87, RUNTIME_CLASS(CCompensatorOldSourceCode), 22},
        {'K', 18, RUNTIME_CLASS(CSensor), 21},
        {'K', 85, RUNTIME_CLASS(CSensorSourceCode), 21},
        {'M', 27, RUNTIME_CLASS(CModulatorOld), 31},
        {'M', 28, RUNTIME_CLASS(CModulatorOldDigital), 31},
    };
    for (const Case& c : cases) {
        CMetaFunci record;
        record.m_type = c.type;
        std::unique_ptr<CMetaFunci> element;
        // Taken from the typed pointer before the move, because CMetaFunci alone gives no access
        // to the curve interface. Moving the unique_ptr hands over ownership without moving the
        // object, so this stays valid while element lives.
        CGraphicInterface* curves = nullptr;
        if (c.family == 'R') {
            auto p = CloneCompensatorOld(record);
            curves = p.get();
            element = std::move(p);
        } else if (c.family == 'K') {
            auto p = CloneSensor(record);
            curves = p.get();
            element = std::move(p);
        } else {
            auto p = CloneModulatorOld(record);
            curves = p.get();
            element = std::move(p);
        }
        // Compares the exact runtime class, so a class derived from the expected one would fail
        // too.
        EXPECT_EQ(element->GetRuntimeClass(), c.cls) << c.family << c.type;
        EXPECT_EQ(element->m_type, c.type);
        EXPECT_EQ(curves->GetCurveIds(), std::vector<int>{c.curve}) << c.family << c.type;
    }
}

// Type 2 shape: (s·1e-3 + 2)/(s²·1e-6 + s·3e-2), written with its coefficients highest power first.
void setType2(CMetaFunci& e)
{
    // Row 2 is the numerator and row 3 the denominator; column 4 holds the constant, column 3 the
    // s term and column 2 the s² term. The denominator's constant stays 0, which puts a pole at
    // the origin.
    e.m_poly[2][3] = 1e-3;
    e.m_poly[2][4] = 2;
    e.m_poly[3][2] = 1e-6;
    e.m_poly[3][3] = 3e-2;
}

TEST(ClassicElements, RationalElementsAndTheirCurveIds)
{
    const double f = 1500;
    const cplx s(0, 2 * kPi * f);
    // At 1500 Hz this is about 0.0325 in magnitude, or -29.8 dB, at about -29.4 degrees.
    const cplx want = (s * 1e-3 + 2.0) / (s * s * 1e-6 + s * 3e-2);

    CMetaFunci record;
    record.m_type = 0; // an unlisted id still evaluates its coefficients
    setType2(record);
    auto r = CloneCompensatorOld(record);
    EXPECT_LT(std::abs(r->EvaluateCurve(22, s) - want), 1e-12 * std::abs(want));
    // A curve id the class does not offer gives 0.
    EXPECT_EQ(r->EvaluateCurve(21, s), cplx(0, 0));
    EXPECT_NEAR(r->getMagnitude(22, f), 20 * std::log10(std::abs(want)), 1e-10);
    EXPECT_NEAR(r->getPhase(22, f), std::arg(want) * 180 / kPi, 1e-10);

    // The same coefficients serve all three families; only the type id changes.
    record.m_type = 18;
    auto k = CloneSensor(record);
    EXPECT_LT(std::abs(k->EvaluateCurve(21, s) - want), 1e-12 * std::abs(want));
    EXPECT_EQ(k->EvaluateCurve(22, s), cplx(0, 0));
    record.m_type = 27;
    auto m = CloneModulatorOld(record);
    EXPECT_LT(std::abs(m->EvaluateCurve(31, s) - want), 1e-12 * std::abs(want));
    EXPECT_EQ(m->EvaluateCurve(21, s), cplx(0, 0));

    // All coefficients zero: the rational element answers 0, not NaN.
    CMetaFunci zero;
    zero.m_type = 4;
    EXPECT_EQ(CloneCompensatorOld(zero)->EvaluateCurve(22, s), cplx(0, 0));
}

TEST(ClassicElements, DigitalCompensatorUsesItsZDomainRecord)
{
    CMetaFunci record;
    record.m_type = 57;
    record.m_digitalParams[7] = 100000; // Fsamp
    CDigitalCompAlgor& c = record.m_digitalComp;
    c.b0 = 0.5; c.b1 = -0.3; c.b2 = 0.1; c.a0 = 1; c.a1 = -1.2; c.a2 = 0.2;
    record.m_equation = "kept";
    const double w = 2 * kPi * 3000;
    // One sample period of delay turns the phase by w/Fsamp, here about 0.188 rad.
    const cplx z = std::polar(1.0, w / 100000);
    const cplx want = (0.5 * z * z - 0.3 * z + 0.1) / (z * z - 1.2 * z + 0.2);
    auto r = CloneCompensatorOld(record);
    EXPECT_LT(std::abs(r->EvaluateCurve(22, cplx(0, w)) - want), 1e-12 * std::abs(want));
    EXPECT_EQ(r->m_equation, CString("kept"));
    EXPECT_EQ(r->m_digitalComp.b1, -0.3);

    // A digital record whose coefficients are all zero has no response: NaN at every frequency.
    CMetaFunci zero;
    zero.m_type = 56;
    zero.m_digitalParams[7] = 100000;
    auto z0 = CloneCompensatorOld(zero);
    for (double f : {10.0, 1000.0, 40000.0}) {
        const cplx h = z0->EvaluateCurve(22, cplx(0, 2 * kPi * f));
        EXPECT_TRUE(std::isnan(h.real()) && std::isnan(h.imag())) << f;
    }
}

TEST(ClassicElements, EquationElementsInterpolateTheirTable)
{
    // Rows: 100 Hz gain 2 at 0 rad, 300 Hz gain 4 at -1 rad.
    CMetaFunci record;
    ASSERT_EQ(record.SetTable(2, {100, 300}, {2, 4}, {0, -1}, 86), 1);
    auto r = CloneCompensatorOld(record);
    // 200 Hz is halfway between the rows, so gain and phase are each halfway: 3 and -0.5 rad.
    // Interpolating on a logarithmic frequency scale would give a gain near 3.26.
    const cplx mid = r->EvaluateCurve(22, cplx(0, 2 * kPi * 200));
    EXPECT_LT(std::abs(mid - std::polar(3.0, -0.5)), 1e-12);
    // Beyond the last row its values are held, not extrapolated; the 10 Hz check below shows the
    // same before the first row.
    const cplx above = r->EvaluateCurve(22, cplx(0, 2 * kPi * 5000));
    EXPECT_LT(std::abs(above - std::polar(4.0, -1.0)), 1e-12);

    record.m_type = 85;
    auto k = CloneSensor(record);
    EXPECT_LT(std::abs(k->EvaluateCurve(21, cplx(0, 2 * kPi * 10)) - cplx(2, 0)), 1e-12);

    // With no rows to interpolate, the answer is 0.
    CMetaFunci empty;
    empty.m_type = 87;
    EXPECT_EQ(CloneCompensatorOld(empty)->EvaluateCurve(22, cplx(0, 100)), cplx(0, 0));
}

TEST(ClassicElements, DigitalModulatorIsAGainWithADelay)
{
    CMetaFunci record;
    record.m_type = 28;
    record.m_digitalParams[13] = 0.5;   // first gain factor
    record.m_digitalParams[14] = 2e-6;  // td
    record.m_digitalParams[15] = 3.0;   // second gain factor
    auto m = CloneModulatorOld(record);
    // The phase reaches -1.26 rad at 100 kHz. From 250 kHz up, the 2 µs delay would exceed half a
    // turn and std::arg would wrap, so the comparison needs lower frequencies.
    for (double f : {100.0, 10000.0, 100000.0}) {
        const double w = 2 * kPi * f;
        const cplx h = m->EvaluateCurve(31, cplx(7.0, w)); // Re(s) plays no part
        EXPECT_NEAR(std::abs(h), 1.5, 1e-12) << f;
        EXPECT_NEAR(std::arg(h), -w * 2e-6, 1e-12) << f;
    }
}

TEST(ClassicElements, NothingDoneToACloneReachesTheRecord)
{
    CMetaFunci record;
    // The record gets a table, polynomials, digital values and an equation together, so each kind
    // of data is there to be disturbed.
    ASSERT_EQ(record.SetTable(2, {1, 2}, {1, 1}, {0, 0}, 57), 1);
    setType2(record);
    record.m_digitalParams[7] = 50000;
    record.m_digitalComp.b0 = 1;
    record.m_digitalComp.a0 = 1;
    record.m_equation = "1/s";
    const auto before = dv::testing::store(record);

    auto r = CloneCompensatorOld(record);
    r->m_poly[2][4] = 99;
    r->m_digitalComp.b0 = 5;
    r->m_equation = "changed";
    // Written before SetTable replaces the clone's table: if the clone shared the record's
    // frequencies, 1234 would show up in the record.
    r->m_freq[0] = 1234;
    r->SetTable(1, {3}, {3}, {3}, 4);
    auto k = CloneSensor(record);
    k->Clear();
    EXPECT_EQ(dv::testing::store(record), before);
    EXPECT_EQ(record.m_freq[0], 1.0);
}

} // namespace
