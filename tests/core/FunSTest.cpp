#include "tests/ArchiveBytes.h"
#include "core/ComplexDivision.h"
#include "core/FunS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using C = std::complex<double>;
using Bytes = std::vector<std::uint8_t>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bitsOf(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

double fromBits(std::uint64_t b)
{
    double v;
    std::memcpy(&v, &b, 8);
    return v;
}

using dv::testing::load;
using dv::testing::store;

bool isNaNPair(C v) { return std::isnan(v.real()) && std::isnan(v.imag()); }

TEST(FunS, NewObjectIsZeroOverOne)
{
    CFunS f;
    EXPECT_TRUE(f.IsNumZero());
    EXPECT_FALSE(f.m_keepZeroDenominator);
    EXPECT_EQ(f.a0, 1.0);
    for (double w : {0.0, 1.0, -3.5, 1e6}) {
        C v = f.getValue(0, w);
        EXPECT_EQ(v.real(), 0.0);
        EXPECT_EQ(v.imag(), 0.0);
    }
}

TEST(FunS, SetCoefsWithAllZeroDenominatorGivesZeroOverOne)
{
    CFunS f;
    EXPECT_EQ(f.SetCoefs(1, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(f.b0, 0.0);
    EXPECT_EQ(f.a0, 1.0);
    EXPECT_TRUE(f.IsNumZero());
    EXPECT_EQ(f.getValue(0, 1), C(0, 0));

    // With the flag the zero denominator is kept and the status is 0.
    CFunS g;
    g.m_keepZeroDenominator = true;
    EXPECT_EQ(g.SetCoefs(1, 2, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(g.b0, 1.0);
    EXPECT_EQ(g.b1, 2.0);
    EXPECT_EQ(g.a0, 0.0);
    // D is 0 everywhere, so the value is 0 + j0.
    EXPECT_EQ(g.getValue(0, 5), C(0, 0));

    // A NaN in the denominator counts as non-zero: stored as given.
    CFunS h;
    EXPECT_EQ(h.SetCoefs(1, 0, 0, 0, 0, kNaN, 0, 0), 1);
    EXPECT_EQ(h.b0, 1.0);
    EXPECT_TRUE(std::isnan(h.a1));
}

TEST(FunS, ValuesAgainstHandComputation)
{
    struct Case {
        double b[4], a[4];
        double re, im;
        C expected;
    };
    const Case cases[] = {
        // 1/(s + 1) at s = j: (1 − j)/2.
        {{1, 0, 0, 0}, {1, 1, 0, 0}, 0, 1, C(0.5, -0.5)},
        // (1 + 2s)/(1 + s + s²) at s = j: (1 + 2j)/j = 2 − j.
        {{1, 2, 0, 0}, {1, 1, 1, 0}, 0, 1, C(2, -1)},
        // 1/(s³ + 2s² + 2s + 1) at s = j: 1/(−1 + j) = (−1 − j)/2.
        {{1, 0, 0, 0}, {1, 2, 2, 1}, 0, 1, C(-0.5, -0.5)},
        // s³/1 at s = 2j: −8j.
        {{0, 0, 0, 1}, {1, 0, 0, 0}, 0, 2, C(0, -8)},
        // (1 + 2s)/(3 + 4s) at s = j: (1 + 2j)/(3 + 4j) = (11 + 2j)/25.
        {{1, 2, 0, 0}, {3, 4, 0, 0}, 0, 1, C(0.44, 0.08)},
        // Real s: (2 + s)/(1 + s²) at s = 3 → 5/10.
        {{2, 1, 0, 0}, {1, 0, 1, 0}, 3, 0, C(0.5, 0)},
    };
    for (const Case& c : cases) {
        CFunS f;
        ASSERT_EQ(f.SetCoefs(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]), 1);
        C v = f.getValue(c.re, c.im);
        EXPECT_DOUBLE_EQ(v.real(), c.expected.real()) << c.b[0] << " " << c.a[1];
        EXPECT_DOUBLE_EQ(v.imag(), c.expected.imag()) << c.b[0] << " " << c.a[1];
    }
}

TEST(FunS, ThirdOrderAgainstDirectPolynomial)
{
    // A third-order low-pass at several frequencies, against a reference computed with
    // long double Horner evaluation and the textbook quotient.
    CFunS f;
    f.SetCoefs(2e5, 3.0, 0, 0, 1.0, 2.5e-5, 1.2e-9, 4e-15);
    for (double fr : {1.0, 100.0, 1e3, 12345.0, 1e5, 1e6}) {
        const long double w = 2 * 3.14159265358979323846264338327950288L * fr;
        std::complex<long double> s(0, w);
        std::complex<long double> n = (std::complex<long double>(3.0L) * s) + 2e5L;
        std::complex<long double> d = ((4e-15L * s + 1.2e-9L) * s + 2.5e-5L) * s + 1.0L;
        std::complex<long double> ref = n / d;
        C v = f.getValue(0, static_cast<double>(w));
        EXPECT_NEAR(v.real(), static_cast<double>(ref.real()), 1e-12 * std::abs(static_cast<double>(std::abs(ref)))) << fr;
        EXPECT_NEAR(v.imag(), static_cast<double>(ref.imag()), 1e-12 * std::abs(static_cast<double>(std::abs(ref)))) << fr;
    }
}

TEST(FunS, ImaginaryAxisValueEqualsTheComplexSumFormToTheBit)
{
    // The sums b0 + b1·s + b2·s² + b3·s³ (and the a's) with s, s², s³ and every product written out
    // as complex products of (c, 0), then the scaled division: the frequency sweeps must give these
    // bits, zero signs included, whatever shortcut the element takes on the imaginary axis.
    auto mul = [](C x, C y) {
        return C(x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real());
    };
    auto sum = [&](const double* c, C s) {
        const C s2 = mul(s, s), s3 = mul(s2, s);
        return ((C(c[0], 0) + mul(C(c[1], 0), s)) + mul(C(c[2], 0), s2)) + mul(C(c[3], 0), s3);
    };
    auto sameBits = [](double x, double y) { return bitsOf(x) == bitsOf(y) || (x != x && y != y); };
    const double z = -0.0;
    const double sets[][4] = {{2e5, 3, 0, 0}, {1, 2.5e-5, 1.2e-9, 4e-15}, {z, 1, z, 0}, {-4, 0, 1e-8, z},
                              {0, 0, 1e-6, 0}, {3, z, z, z}, {0, 2e-3, 0, 1e-12}};
    for (const auto& b : sets) {
        for (const auto& a : sets) {
            CFunS f;
            f.SetCoefs(b[0], b[1], b[2], b[3], a[0], a[1], a[2], a[3]);
            for (double w : {6283.185307179586, -10.0, 1e-3, 2e5, 1000.0}) {
                const C s(0, w);
                const C d = sum(a, s);
                const C expected = d == C(0, 0) ? d : dv::DivideScaled(sum(b, s), d);
                const C got = f.getValue(0, w);
                EXPECT_TRUE(sameBits(got.real(), expected.real()) && sameBits(got.imag(), expected.imag()))
                    << b[0] << ' ' << b[1] << ' ' << b[2] << ' ' << b[3] << " / " << a[0] << ' ' << a[1] << ' '
                    << a[2] << ' ' << a[3] << " at " << w << ": " << got << " vs " << expected;
            }
        }
    }
}

TEST(FunS, DenominatorZeroAtThePointGivesZero)
{
    // 1/s at s = 0: the denominator vanishes, the value is 0 + j0 (not infinity, not NaN).
    CFunS f;
    f.SetCoefs(1, 0, 0, 0, 0, 1, 0, 0);
    C v = f.getValue(0, 0);
    EXPECT_EQ(v.real(), 0.0);
    EXPECT_EQ(v.imag(), 0.0);
    // 1/(s² + 1) at s = j: D = 0 exactly.
    f.SetCoefs(1, 0, 0, 0, 1, 0, 1, 0);
    EXPECT_EQ(f.getValue(0, 1), C(0, 0));
    // Elsewhere 1/s is −j/ω.
    f.SetCoefs(1, 0, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(f.getValue(0, 4), C(0, -0.25));
}

TEST(FunS, NaNInDenominatorGivesNaN)
{
    CFunS f;
    f.SetCoefs(1, 0, 0, 0, 1, 0, kNaN, 0);
    EXPECT_TRUE(isNaNPair(f.getValue(0, 1)));
    EXPECT_TRUE(isNaNPair(f.getValue(0, 1e3)));
}

TEST(ScaledDivision, FollowsTheWrittenRule)
{
    struct Case {
        C n, d, expected;
    };
    const Case cases[] = {
        {C(1, 2), C(3, 4), C(0.44, 0.08)},  // |Im| ≥ |Re|: r = 0.75, scale 6.25
        {C(1, 2), C(4, 3), C(0.4, 0.2)},    // |Re| > |Im|: (1+2j)(4−3j)/25 = (10 + 5j)/25
        {C(6, 0), C(0, 2), C(0, -3)},       // purely imaginary divisor
        {C(6, 4), C(2, 0), C(3, 2)},        // purely real divisor
        {C(1, 0), C(1e300, 1e300), C(5e-301, -5e-301)}, // no overflow in the scale
    };
    for (const Case& c : cases) {
        C v = dv::DivideScaled(c.n, c.d);
        EXPECT_DOUBLE_EQ(v.real(), c.expected.real());
        EXPECT_DOUBLE_EQ(v.imag(), c.expected.imag());
    }
    // A zero divisor, a NaN part or an infinite pair gives NaN in both parts (std::complex would
    // give infinities or other values here).
    EXPECT_TRUE(isNaNPair(dv::DivideScaled(C(1, 0), C(0, 0))));
    EXPECT_TRUE(isNaNPair(dv::DivideScaled(C(1, 0), C(kNaN, 1))));
    EXPECT_TRUE(isNaNPair(dv::DivideScaled(C(1, 0), C(1, kNaN))));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(isNaNPair(dv::DivideScaled(C(1, 0), C(inf, inf))));
    // An infinite real part with a finite imaginary part: r = 0, scale infinite, result 0.
    C v = dv::DivideScaled(C(1, 1), C(inf, 1));
    EXPECT_EQ(v, C(0, 0));
}

TEST(FunS, AssignmentCopiesCoefficientsNotFlag)
{
    CFunS a;
    a.m_keepZeroDenominator = true;
    a.SetCoefs(1, 2, 3, 4, 5, 6, 7, 8);
    CFunS b;
    b = a;
    EXPECT_FALSE(b.m_keepZeroDenominator);
    EXPECT_EQ(b.b0, 1.0);
    EXPECT_EQ(b.b3, 4.0);
    EXPECT_EQ(b.a0, 5.0);
    EXPECT_EQ(b.a3, 8.0);
    CFunS c;
    c.m_keepZeroDenominator = true;
    c = a;
    EXPECT_TRUE(c.m_keepZeroDenominator);
    CFunS& same = a;
    a = same;
    EXPECT_EQ(a.b1, 2.0);
}

TEST(FunS, RecordIsSixtyFourBytes)
{
    CFunS f;
    f.SetCoefs(1, 2, 3, 4, 5, 6, 7, 8);
    // Eight little-endian doubles, b0..b3 then a0..a3.
    const Bytes expected = {
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0x40,
        0, 0, 0, 0, 0, 0, 0x08, 0x40, 0, 0, 0, 0, 0, 0, 0x10, 0x40,
        0, 0, 0, 0, 0, 0, 0x14, 0x40, 0, 0, 0, 0, 0, 0, 0x18, 0x40,
        0, 0, 0, 0, 0, 0, 0x1C, 0x40, 0, 0, 0, 0, 0, 0, 0x20, 0x40,
    };
    EXPECT_EQ(store(f), expected);
}

TEST(FunS, RecordRoundTripIsBitForBit)
{
    // Values that a text or a careless copy would not keep: a signalling-looking NaN payload,
    // negative zero, a denormal, the largest double, an all-zero denominator (loading skips the
    // SetCoefs check).
    const std::uint64_t bits[8] = {
        0x7FF4000000000123ull, 0x8000000000000000ull, 0x0000000000000001ull, 0x7FEFFFFFFFFFFFFFull,
        0x0000000000000000ull, 0x8000000000000000ull, 0x3FB999999999999Aull, 0xC00921FB54442D18ull,
    };
    CFunS f;
    f.b0 = fromBits(bits[0]);
    f.b1 = fromBits(bits[1]);
    f.b2 = fromBits(bits[2]);
    f.b3 = fromBits(bits[3]);
    f.a0 = fromBits(bits[4]);
    f.a1 = fromBits(bits[5]);
    f.a2 = fromBits(bits[6]);
    f.a3 = fromBits(bits[7]);
    Bytes bytes = store(f);
    ASSERT_EQ(bytes.size(), 64u);
    CFunS g;
    g.m_keepZeroDenominator = true;
    load(g, bytes);
    EXPECT_TRUE(g.m_keepZeroDenominator); // loading leaves the flag as it was
    const double got[8] = {g.b0, g.b1, g.b2, g.b3, g.a0, g.a1, g.a2, g.a3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bitsOf(got[i]), bits[i]) << i;
}

TEST(FunS, TruncatedRecordThrowsAndChangesNothing)
{
    CFunS f;
    f.SetCoefs(1, 2, 3, 4, 5, 6, 7, 8);
    Bytes bytes = store(f);
    for (size_t cut : {0u, 1u, 8u, 63u}) {
        CFunS g;
        Bytes part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_THROW(load(g, part), CArchiveException) << cut;
        EXPECT_EQ(g.b0, 0.0);
        EXPECT_EQ(g.a0, 1.0);
    }
}

TEST(FunS, RuntimeClass)
{
    const CRuntimeClass* rc = CRuntimeClass::FromName("CFunS");
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->m_wSchema, 1u);
    CObject* o = rc->CreateObject();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CFunS)));
    delete o;
}

} // namespace
