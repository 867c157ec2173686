#include "tests/ArchiveBytes.h"
#include "plants/Trafunci.h"

#include "core/AppState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using dv::testing::store;

Bytes fixture(const std::string& name)
{
    const char* root = std::getenv("DRAVOLINE_TEST_DATA");
    const std::string path = std::string(root ? root : "tests/data") + "/plants/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a record as a document of format version v would; returns the bytes left over.
std::uint64_t load(CTrafunci& t, const Bytes& bytes, int v)
{
    const int saved = GetFileVersion();
    SetFileVersion(v);
    try {
        const std::uint64_t left = dv::testing::load(t, bytes);
        SetFileVersion(saved);
        return left;
    } catch (...) {
        SetFileVersion(saved);
        throw;
    }
}

std::vector<double*> circuitOf(CTrafunci& t)
{
    return {&t.Vin, &t.Vo, &t.Fsw, &t.R,    &t.C,  &t.Rc, &t.L,   &t.RL,
            &t.I,   &t.D,  &t.Vref, &t.Po, &t.Ks, &t.Nt, &t.Rar, &t.fc};
}

// A set whose fields all hold `v` (functions: every coefficient v), as an earlier load would
// leave them.
void fillWith(CTrafunci& t, double v)
{
    for (CFunS& f : t.m_fun) f.SetCoefs(v, v, v, v, v, v, v, v);
    t.m_plantType = static_cast<int>(v);
    t.m_mode = static_cast<int>(v);
    for (double* p : circuitOf(t)) *p = v;
    for (double& r : t.m_reserved) r = v;
    t.m_FmAt0 = v;
    t.zb0 = t.zb1 = t.za0 = t.za1 = t.za2 = v;
}

// The values the fixture script writes: function k holds 10k+1 .. 10k+8.
void expectFunction(const CFunS& f, int k)
{
    const double got[8] = {f.b0, f.b1, f.b2, f.b3, f.a0, f.a1, f.a2, f.a3};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(got[c], 10 * k + c + 1) << "function " << k << " coef " << c;
}

// Fixtures trafunci_v34/35/36.bin: the record as documents of those versions hold it, written
// from the layout by make_trafunci_fixtures.py.
TEST(Trafunci, RecordOfEachVersionReadsItsPartsAndKeepsTheRest)
{
    struct Case {
        int version;
        const char* file;
        std::size_t size;
        bool hasCircuit; // type, mode, circuit, reserved, functions 11..13
        bool hasFmAt0;
    };
    const Case cases[] = {
        {1, "trafunci_v34.bin", 744, false, false},
        {34, "trafunci_v34.bin", 744, false, false},
        {35, "trafunci_v35.bin", 1120, true, false},
        {36, "trafunci_v36.bin", 1128, true, true},
        {50, "trafunci_v36.bin", 1128, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes bytes = fixture(c.file);
        ASSERT_EQ(bytes.size(), c.size);
        CTrafunci t;
        fillWith(t, -7);
        EXPECT_EQ(load(t, bytes, c.version), 0u);

        for (int k = 0; k <= 10; ++k) expectFunction(t.m_fun[k], k);
        EXPECT_EQ(t.zb0, 901);
        EXPECT_EQ(t.zb1, 902);
        EXPECT_EQ(t.za0, 903);
        EXPECT_EQ(t.za1, 904);
        EXPECT_EQ(t.za2, 905);
        const std::vector<double*> circuit = circuitOf(t);
        if (c.hasCircuit) {
            EXPECT_EQ(t.m_plantType, 44);
            EXPECT_EQ(t.m_mode, 1);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(*circuit[i], 201 + i) << i;
            for (int i = 0; i < 6; ++i) EXPECT_EQ(t.m_reserved[i], 301 + i) << i;
            for (int k = 11; k <= 13; ++k) expectFunction(t.m_fun[k], k);
        } else {
            EXPECT_EQ(t.m_plantType, -7);
            EXPECT_EQ(t.m_mode, -7);
            for (double* p : circuit) EXPECT_EQ(*p, -7);
            for (double r : t.m_reserved) EXPECT_EQ(r, -7);
            for (int k = 11; k <= 13; ++k) EXPECT_EQ(t.m_fun[k].b0, -7) << k;
        }
        EXPECT_EQ(t.m_FmAt0, c.hasFmAt0 ? 0.125 : -7);

        // Cut short by one byte, the record raises the archive exception.
        const Bytes cut(bytes.begin(), bytes.end() - 1);
        CTrafunci partial;
        EXPECT_THROW(load(partial, cut, c.version), CArchiveException);
    }

    // A version-34 document reads 744 bytes even where more follow.
    CTrafunci t;
    EXPECT_EQ(load(t, fixture("trafunci_v36.bin"), 34), 1128u - 744u);
}

TEST(Trafunci, RecordRoundTripsBitForBit)
{
    const Bytes v36 = fixture("trafunci_v36.bin");
    CTrafunci t;
    ASSERT_EQ(load(t, v36, 50), 0u);
    EXPECT_EQ(store(t), v36);

    // A set read from an old document is written whole: the missing parts are what the set held.
    CTrafunci old;
    fillWith(old, 0.5);
    ASSERT_EQ(load(old, fixture("trafunci_v34.bin"), 34), 0u);
    const Bytes written = store(old);
    ASSERT_EQ(written.size(), 1128u);
    EXPECT_TRUE(std::equal(v36.begin(), v36.begin() + 744, written.begin()));
    CTrafunci back;
    ASSERT_EQ(load(back, written, 50), 0u);
    EXPECT_EQ(back.Vin, 0.5);
    EXPECT_EQ(back.m_fun[13].a3, 0.5);
    EXPECT_EQ(back.m_FmAt0, 0.5);
    EXPECT_EQ(store(back), written);
}

TEST(Trafunci, CopyTakesOnlyTheFunctions)
{
    CTrafunci source;
    ASSERT_EQ(load(source, fixture("trafunci_v36.bin"), 50), 0u);
    CTrafunci target;
    fillWith(target, -7);
    target = source;
    for (int k = 0; k < CTrafunci::kFunctionCount; ++k) expectFunction(target.m_fun[k], k);
    EXPECT_EQ(target.m_plantType, -7);
    EXPECT_EQ(target.m_mode, -7);
    for (double* p : circuitOf(target)) EXPECT_EQ(*p, -7);
    for (double r : target.m_reserved) EXPECT_EQ(r, -7);
    EXPECT_EQ(target.m_FmAt0, -7);
    EXPECT_EQ(target.zb1, -7);
    EXPECT_EQ(target.za2, -7);

    CTrafunci& self = target;
    target = self;
    expectFunction(target.m_fun[4], 4);

    const CTrafunci constructed(source);
    expectFunction(constructed.m_fun[12], 12);
    EXPECT_EQ(constructed.Vin, 0);
    EXPECT_EQ(constructed.m_FmAt0, 0);
    EXPECT_STREQ(constructed.GetRuntimeClass()->m_lpszClassName, "CTrafunci");
}

} // namespace
