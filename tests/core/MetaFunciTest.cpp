#include "tests/TestData.h"
#include "tests/ArchiveBytes.h"
#include "core/MetaFunci.h"
#include "core/DigitalCoefficients.h"
#include "core/NumericHelpers.h"

#include "core/AppState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
using Bytes = std::vector<std::uint8_t>;
using cplx = std::complex<double>;

Bytes fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("core/element/" + name);
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using dv::testing::store;

// Reads a record as a document of format version v would; returns the bytes left over.
std::uint64_t load(CMetaFunci& e, const Bytes& bytes, int v) { return dv::testing::load(e, bytes, v); }

void putInt(Bytes& b, size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

// ---------------------------------------------------------------------------------------------
// Construction, reset, copy

TEST(MetaFunci, NewElementIsEmptyWithItsConstructionValues)
{
    CMetaFunci e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.m_pDoc, nullptr);
    EXPECT_EQ(e.m_pairCount, 11);
    EXPECT_EQ(e.m_fsStart, 50000.0);
    EXPECT_EQ(e.m_bitsStart, 8);
    EXPECT_EQ(e.m_tdStart, 1e-7);
    EXPECT_EQ(e.m_fsEnd, 500000.0);
    EXPECT_EQ(e.m_bitsEnd, 24);
    EXPECT_EQ(e.m_tdEnd, 1e-5);
    EXPECT_EQ(e.m_fs, -63.0);
    EXPECT_EQ(e.m_bits, -63);
    EXPECT_EQ(e.m_td, -63.0);
    EXPECT_EQ(e.m_fline, 50.0);
    EXPECT_EQ(e.m_Ts, 1e-5);
    EXPECT_EQ(e.m_Mn[0], 1.0);
    EXPECT_EQ(e.m_Mn[1], 1.0);
    EXPECT_EQ(e.m_Mn[2], 0.7);
    EXPECT_EQ(e.m_Km, 1.0);
    EXPECT_EQ(e.m_feedForward, 1);
    EXPECT_FALSE(e.m_outerLoop);
    for (double f : {0.0, 1.0, 1e3, 1e6}) EXPECT_EQ(e.Evaluate(0, 2 * kPi * f), cplx(0, 0));
    EXPECT_STREQ(e.GetRuntimeClass()->m_lpszClassName, "CMetaFunci");
    CObject* created = RUNTIME_CLASS(CMetaFunci)->CreateObject();
    ASSERT_NE(DYNAMIC_DOWNCAST(CMetaFunci, created), nullptr);
    EXPECT_EQ(static_cast<CMetaFunci*>(created)->m_pairCount, 11);
    delete created;
}

TEST(MetaFunci, ResetKeepsWhatConstructionAloneSets)
{
    CMetaFunci e;
    ASSERT_EQ(e.LoadTable({1, 10}, {0, 20}, {0, -90}, 86, false), 1);
    e.m_R11 = 10e3;
    e.m_sensorBandwidth = 1e5;
    e.m_sensorGain = 0.1;
    e.m_sensorTau = 1.6e-6;
    e.m_pairFirst[3] = 5;
    e.m_pairCount = 4;
    e.m_fsStart = 1;
    e.m_bitsEnd = 30;
    e.m_outerLoop = true;
    e.m_pcmc.kf = 3;
    e.m_digitalComp.Fsamp = 2e5;
    e.m_Vin = 48;
    e.m_fline = 60;
    e.m_Km = 2;
    e.m_equation = "return s";
    e.m_poly[2][4] = 7;

    e.Reset();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.m_n, 0);
    EXPECT_EQ(e.m_tableLoaded, 0);
    EXPECT_EQ(e.m_Vin, 0.0);
    EXPECT_EQ(e.m_fline, 50.0);
    EXPECT_EQ(e.m_Km, 1.0);
    EXPECT_TRUE(e.m_equation.IsEmpty());
    EXPECT_EQ(e.m_poly[2][4], 0.0);
    // Kept by Reset.
    EXPECT_EQ(e.m_R11, 10e3);
    EXPECT_EQ(e.m_sensorBandwidth, 1e5);
    EXPECT_EQ(e.m_sensorGain, 0.1);
    EXPECT_EQ(e.m_sensorTau, 1.6e-6);
    EXPECT_EQ(e.m_pairFirst[3], 5.0);
    EXPECT_EQ(e.m_pairCount, 4);
    EXPECT_EQ(e.m_fsStart, 1.0);
    EXPECT_EQ(e.m_bitsEnd, 30);
    EXPECT_TRUE(e.m_outerLoop);
    EXPECT_EQ(e.m_pcmc.kf, 3.0);
    EXPECT_EQ(e.m_digitalComp.Fsamp, 2e5);
    // The arrays stay allocated; Clear frees them.
    EXPECT_EQ(e.m_freq.size(), 2u);
    EXPECT_EQ(e.SampleCount(), 0);
    e.Clear();
    EXPECT_TRUE(e.m_freq.empty() && e.m_mag.empty() && e.m_phase.empty());
    EXPECT_EQ(e.m_R11, 10e3);
}

TEST(MetaFunci, CopyTakesEverythingButOwnerAndExtraFunction)
{
    CMetaFunci src;
    ASSERT_EQ(load(src, fixture("filled_v50.bin"), 50), 0u);
    src.m_pDoc = reinterpret_cast<CCtrolDoc*>(&src);
    src.m_funS.b0 = 5;

    CMetaFunci assigned;
    assigned = src;
    CMetaFunci constructed(src);
    for (CMetaFunci* c : {&assigned, &constructed}) {
        EXPECT_EQ(store(*c), fixture("filled_v50.bin"));
        EXPECT_EQ(c->m_pDoc, nullptr);
        EXPECT_EQ(c->m_funS.b0, 0.0);
        ASSERT_EQ(c->m_freq.size(), 2u);
        EXPECT_NE(c->m_freq.data(), src.m_freq.data()); // deep copy
    }
    CMetaFunci& alias = assigned;
    assigned = alias; // self-assignment changes nothing
    EXPECT_EQ(store(assigned), fixture("filled_v50.bin"));

    // Pairs beyond the count are not copied.
    CMetaFunci few;
    few.m_pairCount = 2;
    few.m_pairFirst[1] = 11;
    few.m_pairFirst[2] = 22;
    CMetaFunci target;
    target.m_pairFirst[2] = 99;
    target = few;
    EXPECT_EQ(target.m_pairCount, 2);
    EXPECT_EQ(target.m_pairFirst[1], 11.0);
    EXPECT_EQ(target.m_pairFirst[2], 99.0);
}

// ---------------------------------------------------------------------------------------------
// Record

// A new element's record at version 50: 2856 bytes, row by row 4 + 4 + 112 + 4 + 64 + 8 + 48 +
// 160 + 256 + 32 + 1 + 4 + 8 + 4 + 60 + 136 + 64 + 72 + 8 + 8 + 52 + 180 + (40 + 896) + 5 + 8 +
// 16 + (128 + 228) + 21 + 56 + 169.
TEST(MetaFunciRecord, NewElementWritesTheExactVersion50Record)
{
    CMetaFunci e;
    const Bytes expected = fixture("default_v50.bin");
    ASSERT_EQ(expected.size(), 2856u);
    EXPECT_EQ(store(e), expected);

    CMetaFunci back;
    back.m_fline = 1; // overwritten by the record
    EXPECT_EQ(load(back, expected, 50), 0u);
    EXPECT_EQ(back.m_fline, 50.0);
    EXPECT_EQ(store(back), expected);
}

// filled_vNN.bin holds a fully set element in the layout of version NN; expect_vNN.bin is the
// version-50 record of what reading it must give (fields missing in NN keep a new element's
// values). Both come from make_fixtures.py, which writes them from the layout alone.
TEST(MetaFunciRecord, EveryVersionGateReadsItsFields)
{
    for (int v : {1, 2, 4, 5, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 40,
                  41, 42, 49, 50}) {
        char name[32];
        std::snprintf(name, sizeof name, "filled_v%02d.bin", v);
        char expectName[32];
        std::snprintf(expectName, sizeof expectName, "expect_v%02d.bin", v);
        CMetaFunci e;
        EXPECT_EQ(load(e, fixture(name), v), 0u) << v;
        EXPECT_EQ(store(e), fixture(expectName)) << "version " << v;
    }
}

TEST(MetaFunciRecord, FieldsSitWhereTheLayoutPutsThem)
{
    CMetaFunci e;
    ASSERT_EQ(load(e, fixture("filled_v50.bin"), 50), 0u);
    EXPECT_EQ(e.m_type, 1082); // version 50 keeps the id as stored
    ASSERT_EQ(e.m_n, 2);
    EXPECT_EQ(e.m_freq[1], 100.0);
    EXPECT_EQ(e.m_mag[1], 0.75);
    EXPECT_EQ(e.m_phase[1], -1.0);
    // Row of 14: Vin, RL, L, Rc, C, Vo, R, B6..B9, Po, B11, B12 hold 100..113.
    const double row4[14] = {e.m_Vin, e.m_RL, e.m_L,  e.m_Rc, e.m_C,  e.m_Vo,  e.m_R,
                             e.m_B6,  e.m_B7, e.m_B8, e.m_B9, e.m_Po, e.m_B11, e.m_B12};
    for (int k = 0; k < 14; ++k) EXPECT_EQ(row4[k], 100 + k) << k;
    const double row6[8] = {e.m_R11,        e.m_aux, e.m_sensorBandwidth, e.m_sensorGain,
                            e.m_sensorTau, e.m_Fsw, e.m_Nt,              e.m_IL};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(row6[k], 200 + k) << k;
    EXPECT_EQ(e.m_mode, 1.0);
    const double row8[6] = {e.m_D, e.m_A11, e.m_ILmax, e.m_ILmin, e.m_Io, e.m_C4};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(row8[k], 300 + k) << k;
    EXPECT_EQ(e.m_poly[2][0], 420.0); // s^4 first
    EXPECT_EQ(e.m_poly[2][4], 424.0);
    EXPECT_EQ(e.m_poly[11][0], 510.0);
    EXPECT_EQ(e.m_poly[11][4], 514.0);
    EXPECT_STREQ(e.m_additionalText.c_str(), "notes");
    EXPECT_EQ(e.m_I1, 7);
    EXPECT_EQ(e.m_fline, 1200.0);
    EXPECT_EQ(e.m_digital, 1);
    EXPECT_EQ(e.m_td, 2e-6);
    EXPECT_EQ(e.m_fs, 100000.0);
    EXPECT_EQ(e.m_bits, 12);
    EXPECT_EQ(e.m_bitsStart, 9);
    EXPECT_EQ(e.m_fsEnd, 400000.0);
    EXPECT_EQ(e.m_zb[0], 700.0);
    EXPECT_EQ(e.m_qa[3], 715.0);
    EXPECT_EQ(e.m_integralGain, 716.0);
    const double row20[9] = {e.m_K1,  e.m_K2,  e.m_K3,  e.m_V,        e.m_KB,
                             e.m_Rac, e.m_Rmo, e.m_lineAngle, e.m_Km};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(row20[k], 800 + k) << k;
    EXPECT_EQ(e.m_A7, 900.0);
    EXPECT_EQ(e.m_K4, 901.0);
    EXPECT_EQ(e.m_feedForward, 0);
    const double row23[6] = {e.m_Mn[1], e.m_K5, e.m_K6, e.m_KFF, e.m_Mn[2], e.m_Mn[3]};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(row23[k], 910 + k) << k;
    EXPECT_EQ(e.m_pairSecond[10], 2010.0);
    EXPECT_EQ(e.m_Mn[8], 1104.0);
    EXPECT_EQ(e.m_pcmc.kf, 3302.0); // stored before V31
    EXPECT_EQ(e.m_pcmc.V31, 3303.0);
    EXPECT_EQ(e.m_tableLoaded, 1);
    EXPECT_STREQ(e.m_equation.c_str(), "return 1/s");
    EXPECT_EQ(e.m_Lm, 1200.25);
    EXPECT_EQ(e.m_B14, 1201.0);
    EXPECT_EQ(e.m_Nt3, 1202.0);
    EXPECT_EQ(e.m_digitalParams[15], 1315.0);
    EXPECT_EQ(e.m_digitalComp.m_compType, 57);
    EXPECT_EQ(e.m_digitalComp.a2, 5035.0);
    EXPECT_TRUE(e.m_X3);
    EXPECT_FALSE(e.m_X4);
    EXPECT_TRUE(e.m_X5);
    EXPECT_EQ(e.m_Mn[0], 1400.0);
    EXPECT_TRUE(e.m_edit);
    EXPECT_EQ(e.m_Ts, 2e-6);
    EXPECT_TRUE(e.m_ownTs);
    EXPECT_EQ(e.m_Dn[6], 1506.0);
    EXPECT_EQ(e.m_A4, 1600.0);
    EXPECT_EQ(e.m_A5, 1601.0);
    EXPECT_EQ(e.m_En[8], 1708.0);
    EXPECT_EQ(e.m_A9, 1800.0);
    EXPECT_EQ(e.m_Fn[8], 1908.0);
    EXPECT_TRUE(e.m_outerLoop);
}

TEST(MetaFunciRecord, Version49RenumbersIds1080To1084)
{
    struct Case {
        int stored, version, expected;
    };
    const Case cases[] = {{1079, 49, 1079}, {1080, 49, 80}, {1082, 49, 82}, {1084, 49, 84},
                          {1085, 49, 1085}, {1082, 50, 1082}, {1080, 2, 80}};
    for (const Case& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "filled_v%02d.bin", c.version);
        Bytes bytes = fixture(name);
        putInt(bytes, 0, c.stored);
        CMetaFunci e;
        EXPECT_EQ(load(e, bytes, c.version), 0u);
        EXPECT_EQ(e.m_type, c.expected) << c.stored << " v" << c.version;
    }
}

TEST(MetaFunciRecord, Version41HasIntModeAndTextLineFrequency)
{
    CMetaFunci e;
    ASSERT_EQ(load(e, fixture("filled_v41.bin"), 41), 0u);
    EXPECT_EQ(e.m_mode, 1.0);
    EXPECT_EQ(e.m_fline, 1200.0); // "1.2k"
    EXPECT_TRUE(e.m_X3);          // row 30 is there (v > 40)
    for (double x : e.m_Dn) EXPECT_EQ(x, 0.0); // rows 31 and 32 are not
    EXPECT_EQ(e.m_A4, 0.0);
    EXPECT_FALSE(e.m_outerLoop);
}

TEST(MetaFunciRecord, Version18KeepsTheElementsOwnPairs)
{
    CMetaFunci e;
    for (int i = 0; i < 11; ++i) {
        e.m_pairFirst[i] = -i;
        e.m_pairSecond[i] = -10 * i;
    }
    ASSERT_EQ(load(e, fixture("filled_v18.bin"), 18), 0u);
    EXPECT_EQ(e.m_pairCount, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(e.m_pairFirst[i], -i);
        EXPECT_EQ(e.m_pairSecond[i], -10.0 * i);
    }
    CMetaFunci f;
    ASSERT_EQ(load(f, fixture("filled_v19.bin"), 19), 0u);
    EXPECT_EQ(f.m_pairFirst[4], 1004.0);
}

// pairs20_v50.bin announces and holds 20 pairs; the element keeps the first 11 and reads the
// rest of the record in step (pairs20_expect.bin is the same element with its 11 pairs).
TEST(MetaFunciRecord, MorePairsThanTheTableHoldsAreReadAndDropped)
{
    CMetaFunci e;
    EXPECT_EQ(load(e, fixture("pairs20_v50.bin"), 50), 0u);
    EXPECT_EQ(e.m_pairCount, 11);
    EXPECT_EQ(e.m_pairFirst[10], 1010.0);
    EXPECT_EQ(store(e), fixture("pairs20_expect.bin"));
}

// The written pair count always announces exactly the pairs that follow it, whatever the count
// field holds: a count beyond the 11-pair table must not leave the rest of the record out of step.
// In a new element's record the count sits at byte 1109 (rows 1 to 23 with no samples and an empty
// text: 4 + 4 + 112 + 4 + 64 + 8 + 48 + 160 + 256 + 32 + 1 + 4 + 8 + 4 + 60 + 136 + 64 + 72 + 8 +
// 8 + 52), and the record is 2856 bytes with 11 pairs of 16 bytes each.
TEST(MetaFunciRecord, WrittenPairCountMatchesThePairsWritten)
{
    struct Case {
        int count;         // the element's pair count
        int written;       // the count the record must carry
        int pairsWritten;  // pairs that follow it
    };
    const Case cases[] = {{11, 11, 11}, {3, 3, 3}, {15, 11, 11}, {1000, 11, 11}, {0, 0, 0}, {-2, -2, 0}};
    constexpr size_t kPairCountAt = 1109;
    constexpr size_t kSizeWithoutPairs = 2856 - 11 * 16;
    for (const Case& c : cases) {
        CMetaFunci e;
        e.m_pairCount = c.count;
        const Bytes bytes = store(e);
        ASSERT_EQ(bytes.size(), kSizeWithoutPairs + 16u * static_cast<unsigned>(c.pairsWritten)) << c.count;
        const std::int32_t stored = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(bytes[kPairCountAt]) | static_cast<std::uint32_t>(bytes[kPairCountAt + 1]) << 8 |
            static_cast<std::uint32_t>(bytes[kPairCountAt + 2]) << 16 |
            static_cast<std::uint32_t>(bytes[kPairCountAt + 3]) << 24);
        EXPECT_EQ(stored, c.written) << c.count;

        CMetaFunci back;
        EXPECT_EQ(load(back, bytes, 50), 0u) << c.count;
        EXPECT_EQ(back.m_pairCount, c.written) << c.count;
        EXPECT_EQ(back.m_outerLoop, false) << c.count; // the last field, read in step
    }
}

TEST(MetaFunciRecord, CountsAreCheckedAgainstTheBytesLeft)
{
    const Bytes good = fixture("filled_v50.bin");
    // Sample count at offset 4, pair count after the fixed rows before it.
    Bytes hugeSamples = good;
    putInt(hugeSamples, 4, 0x7FFFFFFF);
    CMetaFunci a;
    EXPECT_THROW(load(a, hugeSamples, 50), CArchiveException);

    Bytes negative = good;
    putInt(negative, 4, -5);
    CMetaFunci b;
    // No samples follow a negative count, so the rest is read out of step and the record ends
    // early; what matters is that nothing is allocated from the count.
    EXPECT_THROW(load(b, negative, 50), CArchiveException);

    // Offset of the pair count in filled_v50.bin: up to row 23, then the count.
    const size_t pairAt = 4 + 4 + 2 * 24 + 112 + 4 + 64 + 8 + 48 + 160 + 256 + 32 + (1 + 5) + 4 +
                          8 + 4 + 60 + 136 + 64 + 72 + 8 + 8 + 52;
    Bytes hugePairs = good;
    putInt(hugePairs, pairAt, 1 << 30);
    CMetaFunci c;
    EXPECT_THROW(load(c, hugePairs, 50), CArchiveException);

    // Every truncation of a record raises the archive exception.
    for (size_t cut : {size_t(0), size_t(3), size_t(100), good.size() / 2, good.size() - 1}) {
        CMetaFunci d;
        EXPECT_THROW(load(d, Bytes(good.begin(), good.begin() + static_cast<long>(cut)), 50),
                     CArchiveException)
            << cut;
    }
}

TEST(MetaFunciRecord, ElementWithoutSamplesWritesZeroCount)
{
    CMetaFunci e;
    ASSERT_EQ(e.LoadTable({1, 10}, {0, 0}, {0, 0}, 86, false), 1);
    e.Reset(); // arrays stay, count 0
    const Bytes bytes = store(e);
    EXPECT_EQ(bytes.size(), 2856u);
    EXPECT_EQ(bytes[4] | bytes[5] | bytes[6] | bytes[7], 0);
}

// ---------------------------------------------------------------------------------------------
// Response

TEST(MetaFunci, EvaluatesTheKindsItKnows)
{
    CMetaFunci e;
    // (2·s + 1000) / (1e-3·s² + s) at s = j·1000:
    //   N = 1000 + 2000j, D = −1000 + 1000j, N/D = (1000 + 2000j)/(−1000 + 1000j) = 0.5 − 1.5j.
    e.m_poly[2][3] = 2;
    e.m_poly[2][4] = 1000;
    e.m_poly[3][2] = 1e-3;
    e.m_poly[3][3] = 1;
    for (int kind : {4, 17, 18, 21, 23, 30, 31, 34, 35, 36, 37, 39, 50, 70}) {
        e.m_type = kind;
        const cplx h = e.Evaluate(0, 1000);
        EXPECT_NEAR(h.real(), 0.5, 1e-15) << kind;
        EXPECT_NEAR(h.imag(), -1.5, 1e-15) << kind;
        EXPECT_EQ(e.Evaluate(0, 0), cplx(0, 0)) << kind; // denominator exactly 0 at s = 0
    }
    // Kind 19 is 1 whatever its parameters; 20, 72 and 73 the constant numerator term.
    e.m_type = 19;
    EXPECT_EQ(e.Evaluate(3, 77), cplx(1, 0));
    for (int kind : {20, 72, 73}) {
        e.m_type = kind;
        EXPECT_EQ(e.Evaluate(3, 77), cplx(1000, 0)) << kind;
    }
    // Kind 28: G·e^(−jωT) with G = p16·p14 and T = p15.
    e.m_type = 28;
    e.m_digitalParams[13] = 2;
    e.m_digitalParams[14] = 1e-6;
    e.m_digitalParams[15] = 3;
    const double w = kPi / 4 / 1e-6;
    const cplx d = e.Evaluate(0, w);
    EXPECT_NEAR(d.real(), 6 * std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(d.imag(), -6 * std::sqrt(0.5), 1e-12);
    // Unknown kinds and the empty element: 0.
    for (int kind : {0, 1, 22, 51, 61, 99}) {
        e.m_type = kind;
        EXPECT_EQ(e.Evaluate(0, 1000), cplx(0, 0)) << kind;
    }
}

// Leading zero terms of a rational element are skipped (and a constant element's quotient is
// formed once per sweep); the value must stay the one of the full product form, signed zeros included (a sign that flips would turn a phase of +180° into −180°).
TEST(MetaFunci, ElementValueEqualsTheFullProductFormToTheBit)
{
    // The product form written out: ((c3·s + c2)·s + c1)·s + c0 with each c as (c, 0), then
    // N/D by the scaled division (D scaled by its larger part).
    auto mul = [](cplx x, cplx y) {
        return cplx(x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real());
    };
    auto poly = [&](const double* c, cplx s) {
        cplx v = mul(cplx(c[0], 0), s) + cplx(c[1], 0);
        v = mul(v, s) + cplx(c[2], 0);
        return mul(v, s) + cplx(c[3], 0);
    };
    auto sameBits = [](double a, double b) { return std::signbit(a) == std::signbit(b) && (a == b || (a != a && b != b)); };
    const double z = -0.0;
    const double polys[][4] = {{0, 0, 0, 0.75}, {z, z, z, -2}, {z, 0, 3, z}, {0, z, -1e-3, 0},
                               {z, 1e-6, z, 5}, {2e-9, z, 1, 0}, {0, 0, 0, z}};
    const cplx points[] = {{0, 0}, {0, 6283.185307179586}, {0, -10}, {-1, 2}, {z, 3}, {1e-300, -1e-300}};
    CMetaFunci e;
    e.m_type = 18;
    for (const auto& num : polys) {
        for (const auto& den : polys) {
            for (int j = 0; j < 4; ++j) {
                e.m_poly[2][j + 1] = num[j];
                e.m_poly[3][j + 1] = den[j];
            }
            // The points on the axis (real part +0) once more as one sweep.
            const double w[] = {0, 6283.185307179586, -10};
            cplx sweep[3];
            e.EvaluateElementOnAxis(w, 3, sweep);
            for (const cplx s : points) {
                const cplx D = poly(den, s);
                cplx expected(0, 0);
                if (!(D.real() == 0 && D.imag() == 0)) {
                    const cplx N = poly(num, s);
                    expected = std::abs(D.real()) > std::abs(D.imag())
                                   ? [&] {
                                         const double r = D.imag() / D.real(), q = D.real() + r * D.imag();
                                         return cplx((N.real() + N.imag() * r) / q, (N.imag() - N.real() * r) / q);
                                     }()
                                   : [&] {
                                         const double r = D.real() / D.imag(), q = D.imag() + r * D.real();
                                         return cplx((N.real() * r + N.imag()) / q, (N.imag() * r - N.real()) / q);
                                     }();
                }
                const cplx viaElement = e.EvaluateElement(s);
                const cplx viaVirtual = e.Evaluate(s.real(), s.imag());
                cplx viaSweep = viaElement;
                for (int k = 0; k < 3; ++k)
                    if (s.real() == 0 && !std::signbit(s.real()) && s.imag() == w[k]) viaSweep = sweep[k];
                for (const cplx got : {viaElement, viaVirtual, viaSweep}) {
                    EXPECT_TRUE(sameBits(got.real(), expected.real()) && sameBits(got.imag(), expected.imag()))
                        << num[0] << ' ' << num[1] << ' ' << num[2] << ' ' << num[3] << " / " << den[0] << ' '
                        << den[1] << ' ' << den[2] << ' ' << den[3] << " at " << s << ": " << got << " vs "
                        << expected;
                }
            }
        }
    }
}

TEST(MetaFunci, DigitalPIDEvaluatesItsZCoefficients)
{
    CMetaFunci e;
    e.m_type = 57;
    e.m_digitalParams[7] = 1e5; // sampling frequency
    CDigitalCompAlgor& c = e.m_digitalComp;
    c.b0 = 2; c.b1 = -1; c.b2 = 0.25; c.a0 = 1; c.a1 = -1; c.a2 = 0;
    // At f = 12.5 kHz, z = e^(jπ/4).
    const double f = 12.5e3;
    const cplx z = std::polar(1.0, kPi / 4);
    const cplx expected = (2.0 * z * z - z + 0.25) / (z * z - z);
    const cplx h = e.Evaluate(0, 2 * kPi * f);
    EXPECT_NEAR(std::abs(h - expected), 0, 1e-12);
    // |s| is what counts: the real part of s moves z too.
    EXPECT_NEAR(std::abs(e.Evaluate(2 * kPi * f, 0) - expected), 0, 1e-12);
    // At z = 1 the integrator's pole gives NaN.
    EXPECT_TRUE(std::isnan(e.Evaluate(0, 0).real()));
}

TEST(MetaFunci, TabulatedResponseInterpolatesMagnitudeAndPhaseApart)
{
    CMetaFunci e;
    // 10 Hz: 0 dB, 0°; 20 Hz: 20 dB (×10), −90°; 40 Hz: 0 dB, −180°.
    ASSERT_EQ(e.LoadTable({10, 20, 40}, {0, 20, 0}, {0, -90, -180}, 86, true), 1);
    struct Case {
        double f, mag, phaseRad;
    };
    const Case cases[] = {
        {1, 1, 0},                       // below the table: the first sample exactly
        {10, 1, 0},
        {15, 5.5, -kPi / 4},             // halfway: magnitudes and phases averaged separately
        {30, 5.5, -3 * kPi / 4},
        {40, 1, -kPi},
        {1e6, 1, -kPi},                  // above: the last sample
    };
    for (const Case& c : cases) {
        cplx r;
        ASSERT_EQ(e.InterpolateResponse(cplx(123, 2 * kPi * c.f), r), 1);
        EXPECT_NEAR(r.real(), c.mag * std::cos(c.phaseRad), 1e-12) << c.f;
        EXPECT_NEAR(r.imag(), c.mag * std::sin(c.phaseRad), 1e-12) << c.f;
        const cplx h = e.Evaluate(0, 2 * kPi * c.f);
        EXPECT_EQ(h, r);
    }
    CMetaFunci empty;
    cplx untouched(7, 7);
    EXPECT_EQ(empty.InterpolateResponse(cplx(0, 100), untouched), 0);
    EXPECT_EQ(untouched, cplx(7, 7));
    empty.m_type = 86;
    EXPECT_EQ(empty.Evaluate(0, 100), cplx(0, 0));
}

TEST(MetaFunci, TableValueOfTheLoopFunctionKind)
{
    CMetaFunci e;
    ASSERT_EQ(e.SetTable(3, {1, 2, 4}, {0, 0, 0}, {10, 20, 40}, 51), 1);
    EXPECT_EQ(e.GetTableValue(0.5), 10.0);
    EXPECT_EQ(e.GetTableValue(1.5), 15.0);
    EXPECT_EQ(e.GetTableValue(3), 30.0);
    EXPECT_EQ(e.GetTableValue(9), 40.0);
    e.m_type = 86;
    EXPECT_EQ(e.GetTableValue(3), 0.0);
    CMetaFunci none;
    none.m_type = 51;
    EXPECT_EQ(none.GetTableValue(3), 0.0);
}

// The interpolation is v[lo] + (v[hi] - v[lo])·(f - F[lo]) / (F[hi] - F[lo]) in that grouping,
// the grouping of InterpolateTable. Between 1 and 13 Hz, from -41.148 to 30.06, at 5.926 Hz it
// gives -0x1.7d5903a7546d6p+3 (-11.917116000000004; python3 floats, the formula as written),
// where scaling the difference by the fraction (f - F[lo]) / (F[hi] - F[lo]) gives -11.917116.
TEST(MetaFunci, TableInterpolationGroupsTheFormulaAsWritten)
{
    CMetaFunci e;
    ASSERT_EQ(e.SetTable(2, {1, 13}, {-41.148, 30.06}, {-41.148, 30.06}, 51), 1);
    const double expected = -0x1.7d5903a7546d6p+3;
    EXPECT_EQ(e.GetTableValue(5.926), expected);
    const double xs[] = {1, 13}, ys[] = {-41.148, 30.06};
    EXPECT_EQ(InterpolateTable(5.926, 2, xs, ys), expected);
}

// Interpolation starts looking at the interval it used last. Whatever order the frequencies come
// in, and whatever table was there before, every value is the one of the interval the halving
// search picks. Values are v = F² at F = 1, 2, 4, 8, 16, so no two intervals agree between samples.
TEST(MetaFunci, TableInterpolationDoesNotDependOnTheOrderOfQuestions)
{
    CMetaFunci e;
    ASSERT_EQ(e.SetTable(5, {1, 2, 4, 8, 16}, {0, 0, 0, 0, 0}, {1, 4, 16, 64, 256}, 51), 1);
    struct Case {
        double f, value;
    };
    // Rising, falling, jumping, on a sample: 1.5 → 1 + 3·0.5; 3 → 4 + 12/2; 5 → 16 + 48/4;
    // 6 → 16 + 48·2/4; 9 → 64 + 192/8; 12 → 64 + 192·4/8; 15 → 64 + 192·7/8; 2 → 1 + 3·1/1.
    const Case cases[] = {{1.5, 2.5}, {3, 10}, {5, 28},  {6, 40},  {12, 160}, {15, 232},
                          {9, 88},    {5, 28}, {3, 10},  {1.5, 2.5}, {15, 232}, {2, 4},
                          {6, 40},    {2, 4},  {1.5, 2.5}};
    for (const Case& c : cases) EXPECT_EQ(e.GetTableValue(c.f), c.value) << c.f;

    // An unordered table (as a file may hold) is read as the halving search reads it: at 7 Hz it
    // takes 5..20 Hz (50 + 150·2/15 = 70), though 0..10 Hz, the interval used just before at
    // 0.5 Hz (0 + 1000·0.5/10 = 50), also holds 7 Hz and would give 700.
    ASSERT_EQ(e.SetTable(5, {0, 10, 5, 20, 30}, {0, 0, 0, 0, 0}, {0, 1000, 50, 200, 300}, 51), 1);
    EXPECT_EQ(e.GetTableValue(0.5), 50.0);
    EXPECT_EQ(e.GetTableValue(7), 70.0);

    // A shorter table after a question near the end of a longer one, and a copy.
    ASSERT_EQ(e.SetTable(5, {1, 2, 4, 8, 16}, {0, 0, 0, 0, 0}, {1, 4, 16, 64, 256}, 51), 1);
    EXPECT_EQ(e.GetTableValue(15), 232.0);
    const CMetaFunci copy(e);
    EXPECT_EQ(copy.GetTableValue(3), 10.0);
    ASSERT_EQ(e.SetTable(3, {1, 2, 4}, {0, 0, 0}, {1, 4, 16}, 51), 1);
    EXPECT_EQ(e.GetTableValue(3), 10.0);
    EXPECT_EQ(e.GetTableValue(1.5), 2.5);
}

// ---------------------------------------------------------------------------------------------
// Tables

TEST(MetaFunciTables, LoadTableConvertsToLinearAndRadians)
{
    CMetaFunci e;
    e.m_ownTs = true;
    e.m_Ts = 3e-6;
    e.m_Vin = 12;
    ASSERT_EQ(e.LoadTable({100, 1000}, {20, -6}, {45, -180}, 87, true), 1);
    EXPECT_EQ(e.m_type, 87);
    EXPECT_EQ(e.m_n, 2);
    EXPECT_EQ(e.m_tableLoaded, 1);
    EXPECT_NEAR(e.m_mag[0], 10.0, 1e-14);
    EXPECT_NEAR(e.m_mag[1], 0.50118723362727224, 1e-15); // 10^(−6/20)
    EXPECT_EQ(e.m_phase[0], 45 * 0.017453292519943295);
    EXPECT_EQ(e.m_phase[1], -180 * 0.017453292519943295);
    EXPECT_EQ(e.m_Vin, 0.0); // reset
    EXPECT_TRUE(e.m_ownTs);  // the sampling period survives the reset
    EXPECT_EQ(e.m_Ts, 3e-6);

    CMetaFunci keep;
    keep.m_Vin = 12;
    ASSERT_EQ(keep.LoadTable({1}, {0}, {0}, 85, false), 1);
    EXPECT_EQ(keep.m_Vin, 12.0);

    // Refused, nothing changed: empty, or columns of different lengths.
    EXPECT_EQ(e.LoadTable({}, {}, {}, 86, true), 0);
    EXPECT_EQ(e.LoadTable({1, 2}, {0}, {0, 0}, 86, true), 0);
    EXPECT_EQ(e.m_type, 87);
    EXPECT_EQ(e.m_n, 2);
}

TEST(MetaFunciTables, SetTableStoresTheValuesAsGiven)
{
    CMetaFunci e;
    e.m_Vo = 5;
    ASSERT_EQ(e.SetTable(2, {1, 2, 3}, {0.5, 0.25, 9}, {-1, -2, 9}, 51), 1);
    EXPECT_EQ(e.m_type, 51);
    EXPECT_EQ(e.m_n, 2);
    EXPECT_EQ(e.m_freq, (std::vector<double>{1, 2}));
    EXPECT_EQ(e.m_mag, (std::vector<double>{0.5, 0.25}));
    EXPECT_EQ(e.m_phase, (std::vector<double>{-1, -2}));
    EXPECT_EQ(e.m_tableLoaded, 0);
    EXPECT_EQ(e.m_Vo, 0.0);
    for (int n : {0, -1, 4}) EXPECT_EQ(e.SetTable(n, {1, 2, 3}, {1, 1, 1}, {0, 0, 0}, 86), 0) << n;
    EXPECT_EQ(e.m_type, 51);
}

TEST(MetaFunciTables, LoadTableFromEquationSamplesTheEquation)
{
    CMetaFunci e;
    e.m_type = 86;
    e.m_Vin = 12;
    // 1/s at 10, 100 and 1000 Hz: |H| = 1/(2π·f), phase −90°.
    ASSERT_TRUE(e.LoadTableFromEquation(3, 10, 1000, "return 1/s"));
    EXPECT_EQ(e.m_type, 86);
    EXPECT_EQ(e.m_Vin, 12.0);
    EXPECT_EQ(e.m_tableLoaded, 1);
    ASSERT_EQ(e.m_n, 3);
    const double f[3] = {10, 100, 1000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(e.m_freq[i], f[i], 1e-9 * f[i]);
        EXPECT_NEAR(e.m_mag[i], 1 / (2 * kPi * f[i]), 1e-12 / f[i]);
        EXPECT_NEAR(e.m_phase[i], -kPi / 2, 1e-12);
    }

    // An equation that cannot be evaluated changes nothing; nor does a count of 0.
    EXPECT_FALSE(e.LoadTableFromEquation(5, 10, 1000, "return x"));
    EXPECT_TRUE(e.LoadTableFromEquation(0, 10, 1000, "return x"));
    EXPECT_EQ(e.m_n, 3);
    EXPECT_NEAR(e.m_mag[0], 1 / (2 * kPi * 10), 1e-12);
}

// ---------------------------------------------------------------------------------------------
// Digital compensator

// A digital PI (n1·s + n0)/(d1·s), n1 = 1e-3, n0 = 1, d1 = 1e-4, fs = 50 kHz, 16 bits, prewarped
// at 1 kHz. Its analog response at 1 kHz is 10 − j·1.5915494309189535 (by hand:
// (1 + j·2π)/(j·0.2π)).
CMetaFunci digitalPI()
{
    CMetaFunci e;
    e.m_type = 30;
    e.m_poly[2][3] = 1e-3;
    e.m_poly[2][4] = 1;
    e.m_poly[3][3] = 1e-4;
    e.m_digital = 1;
    e.m_fs = 5e4;
    e.m_bits = 16;
    e.m_td = 2e-6;
    return e;
}

TEST(MetaFunciDigital, CoefficientsAndResponsesOfADigitalPI)
{
    CMetaFunci e = digitalPI();
    ASSERT_EQ(e.CalDigitalCoefs(1e3), 1);
    // Reference: independent Tustin discretisation (python3, exact rational expansion).
    EXPECT_NEAR(e.m_zb[2], 10.100131802864002, 1e-9 * 10.1);
    EXPECT_NEAR(e.m_zb[3], -9.899868197135998, 1e-9 * 9.9);
    EXPECT_EQ(e.m_za[2], 1.0);
    EXPECT_EQ(e.m_za[3], -1.0); // a pole at z = 1 exactly
    EXPECT_EQ(e.m_qb[2], 10.10009765625);
    EXPECT_EQ(e.m_qb[3], -9.8994140625);
    EXPECT_EQ(e.m_qa[2] + e.m_qa[3], 0.0);

    // Prewarping keeps the analog response at 1 kHz.
    const cplx analog = e.Evaluate(0, 2 * kPi * 1e3);
    EXPECT_NEAR(analog.real(), 10.0, 1e-12);
    EXPECT_NEAR(analog.imag(), -1.5915494309189535, 1e-12);
    const cplx digital = e.getDigitalResponse(1e3);
    EXPECT_NEAR(std::abs(digital - analog), 0, 1e-9 * std::abs(analog));

    // Python3 evaluations of the reference coefficients at 3 kHz (and of the quantised ones
    // times e^(−j·2π·f·td)).
    const cplx h3 = e.getDigitalResponse(3e3);
    EXPECT_NEAR(h3.real(), 10.0, 1e-9);
    EXPECT_NEAR(h3.imag(), -0.5249092929209358, 1e-9);
    EXPECT_NEAR(e.getDigitalMagnitude(3e3), 20.01194965081544, 1e-9);
    EXPECT_NEAR(e.getDigitalPhase(3e3), -3.004751074685943, 1e-9);
    const cplx q3 = e.getQuantizedResponse(3e3);
    EXPECT_NEAR(q3.real(), 9.999755859375, 1e-12);
    EXPECT_NEAR(q3.imag(), -0.52601012007752, 1e-12);
    EXPECT_NEAR(e.getQuantizedMagnitude(3e3), 20 * std::log10(std::abs(q3)), 1e-12);
    EXPECT_NEAR(e.getQuantizedPhase(3e3), std::arg(q3) * 180 / kPi, 1e-12);
    const cplx qd = e.getQuantizedResponseWithDelay(3e3);
    EXPECT_NEAR(qd.real(), 9.97282534173753, 1e-12);
    EXPECT_NEAR(qd.imag(), -0.90252900049047, 1e-12);
}

TEST(MetaFunciDigital, PrewarpedResponseMatchesTheAnalogOneAtFp)
{
    // For each order of compensator: the discrete response at the prewarp frequency equals the
    // analog one (the defining property of the prewarped transform).
    struct Case {
        int kind;
        double n2, n1, n0, d3, d2, d1, d0, fp, fs;
    };
    const Case cases[] = {
        {4, 2.5e-9, 1.2e-4, 1.0, 3e-14, 4e-9, 1e-4, 0, 5e3, 1e5},
        {17, 0, 1e-4, 1.0, 0, 2e-9, 1e-4, 0, 2e3, 2e5},
        {31, 0, 0, 2.0, 0, 0, 1e-5, 1.0, 3e3, 1e5},
        {39, 0, 5e-4, 3.0, 0, 0, 2e-4, 0, 7e3, 4e4},
    };
    for (const Case& c : cases) {
        CMetaFunci e;
        e.m_type = c.kind;
        e.m_poly[2][2] = c.n2;
        e.m_poly[2][3] = c.n1;
        e.m_poly[2][4] = c.n0;
        e.m_poly[3][1] = c.d3;
        e.m_poly[3][2] = c.d2;
        e.m_poly[3][3] = c.d1;
        e.m_poly[3][4] = c.d0;
        e.m_digital = 1;
        e.m_fs = c.fs;
        e.m_bits = 24;
        ASSERT_EQ(e.CalDigitalCoefs(c.fp), 1) << c.kind;
        // The analog value of the third-order kind ignores d0, as the transform does.
        const cplx analog = e.Evaluate(0, 2 * kPi * c.fp);
        const cplx digital = e.getDigitalResponse(c.fp);
        EXPECT_NEAR(std::abs(digital - analog), 0, 1e-9 * std::abs(analog)) << c.kind;
    }
}

// Prewarped at or beyond half the sampling frequency (a loop that crosses there, a sampling
// frequency far below the switching one), the transform is the plain one: the discrete response
// follows the analog one well below the sampling frequency, never a transform of the wrong sign.
TEST(MetaFunciDigital, APrewarpBeyondHalfTheSamplingFrequencyGivesThePlainTransform)
{
    CMetaFunci plain = digitalPI();
    ASSERT_EQ(plain.CalDigitalCoefs(1e-3), 1);
    for (double fp : {2.5e4, 3e4, 5e4, 1.5e5}) {
        SCOPED_TRACE(fp);
        CMetaFunci e = digitalPI();
        ASSERT_EQ(e.CalDigitalCoefs(fp), 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(e.m_zb[i], plain.m_zb[i], 1e-6 * std::abs(plain.m_zb[i]) + 1e-12);
            EXPECT_NEAR(e.m_za[i], plain.m_za[i], 1e-6 * std::abs(plain.m_za[i]) + 1e-12);
        }
        const cplx analog = e.Evaluate(0, 2 * kPi * 100);
        EXPECT_NEAR(std::abs(e.getDigitalResponse(100) / analog - 1.0), 0, 1e-3);
    }
}

TEST(MetaFunciDigital, FailuresLeaveNoStaleCoefficients)
{
    CMetaFunci e = digitalPI();
    ASSERT_EQ(e.CalDigitalCoefs(1e3), 1);
    ASSERT_NE(e.m_qb[2], 0.0);

    // The word length is not set: the z coefficients stand, the quantised ones are cleared.
    e.m_bits = -63;
    EXPECT_EQ(e.CalDigitalCoefs(1e3), 0);
    EXPECT_NE(e.m_zb[2], 0.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.m_qb[i], 0.0);
        EXPECT_EQ(e.m_qa[i], 0.0);
    }
    EXPECT_EQ(e.getQuantizedResponse(3e3), cplx(0, 0));

    // No sampling frequency: nothing can be computed, nothing is kept.
    e = digitalPI();
    ASSERT_EQ(e.CalDigitalCoefs(1e3), 1);
    e.m_fs = 0;
    EXPECT_EQ(e.CalDigitalCoefs(1e3), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.m_zb[i], 0.0);
        EXPECT_EQ(e.m_za[i], 0.0);
        EXPECT_EQ(e.m_qb[i], 0.0);
    }
    EXPECT_EQ(e.m_integralGain, 0.0);

    // Digital flag clear: nothing is touched.
    e = digitalPI();
    e.m_zb[2] = 42;
    e.m_digital = 0;
    EXPECT_EQ(e.CalDigitalCoefs(1e3), 0);
    EXPECT_EQ(e.m_zb[2], 42.0);
}

// A third-order compensator whose transform has no integral gain, 2·a2 + a1 + 3 = 0 (this holds
// when d1 = -3·d3·K², K = 2π·fp / tan(π·fp/fs)): its eight z coefficients are complete and are
// kept and rounded, not cleared; only the integral gain of the earlier design is.
TEST(MetaFunciDigital, ThirdOrderWithoutIntegralGainKeepsItsCoefficients)
{
    CMetaFunci e = digitalPI();
    ASSERT_EQ(e.CalDigitalCoefs(1e3), 1);
    ASSERT_NE(e.m_integralGain, 0.0);
    e.m_type = 4;
    e.m_poly[2][2] = 2.5e-9;
    e.m_poly[2][3] = 1.2e-4;
    e.m_poly[2][4] = 1;
    e.m_poly[3][1] = 1e-12;
    e.m_poly[3][2] = 0;
    e.m_poly[3][3] = -0.11992105095873953; // -3·1e-12·K² at fp = 1 kHz, fs = 100 kHz
    e.m_poly[3][4] = 0;
    e.m_fs = 1e5;
    e.m_bits = 16;
    double b[4], a[4], gain = 7;
    bool onlyGain = false;
    ASSERT_EQ(BilinearTransform(2.5e-9, 1.2e-4, 1, 1e-12, 0, -0.11992105095873953, 0, 1e3, 1e5, 4, b[0], b[1],
                                b[2], b[3], a[0], a[1], a[2], a[3], gain, &onlyGain),
              0);
    ASSERT_TRUE(onlyGain);
    EXPECT_EQ(gain, 7.0) << "no gain written";
    EXPECT_EQ(2 * a[2] + a[1] + 3, 0.0);
    EXPECT_EQ(a[0], 1.0);

    EXPECT_EQ(e.CalDigitalCoefs(1e3), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.m_zb[i], b[i]) << i;
        EXPECT_EQ(e.m_za[i], a[i]) << i;
    }
    EXPECT_EQ(e.m_integralGain, 0.0);
    EXPECT_EQ(e.m_qa[0], 1.0) << "the kept coefficients are rounded too";
    EXPECT_NE(e.m_qb[0] + e.m_qb[1] + e.m_qb[2] + e.m_qb[3], 0.0);
    EXPECT_EQ(e.m_qa[0] + e.m_qa[1] + e.m_qa[2] + e.m_qa[3], 0.0);

    // A leading denominator term of 0 is still a failure that keeps nothing.
    e.m_poly[3][1] = e.m_poly[3][2] = e.m_poly[3][3] = 0;
    EXPECT_EQ(e.CalDigitalCoefs(1e3), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.m_zb[i], 0.0);
        EXPECT_EQ(e.m_qa[i], 0.0);
    }
}

TEST(MetaFunciDigital, ZeroSamplingFrequencyGivesZeroResponses)
{
    CMetaFunci e = digitalPI();
    ASSERT_EQ(e.CalDigitalCoefs(1e3), 1);
    e.m_fs = 0;
    EXPECT_EQ(e.getDigitalResponse(1e3), cplx(0, 0));
    EXPECT_EQ(e.getDigitalMagnitude(1e3), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(e.getQuantizedMagnitude(1e3), 0.0);
    EXPECT_EQ(e.getQuantizedResponseWithDelay(1e3), cplx(0, 0));
}

TEST(MetaFunciDigital, ReportLines)
{
    CMetaFunci e;
    CDigitalCompAlgor& c = e.m_digitalComp;
    c.b0 = 0; c.b1 = 0.5; c.b2 = -0.25; c.a0 = 0; c.a1 = 1; c.a2 = -1;
    EXPECT_STREQ(e.DigitalCoefsReport2().c_str(),
                 "        b0         = 0\r\n"
                 "        b1         = 0.5\r\n"
                 "        b2         = -0.25\r\n"
                 "        a0         = 0\r\n"
                 "        a1         = 1\r\n"
                 "        a2         = -1\r\n");
    const double qb[4] = {0, 0, 10.10009765625, -9.8994140625};
    const double qa[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        e.m_qb[i] = qb[i];
        e.m_qa[i] = qa[i];
    }
    EXPECT_STREQ(e.DigitalCoefsReport3().c_str(),
                 "        b0         = 0\r\n"
                 "        b1         = 0\r\n"
                 "        b2         = 10.1001\r\n"
                 "        b3         = -9.89941\r\n"
                 "\r\n"
                 "        a0         = 0\r\n"
                 "        a1         = 0\r\n"
                 "        a2         = 1\r\n"
                 "        a3         = -1\r\n");
}

} // namespace
