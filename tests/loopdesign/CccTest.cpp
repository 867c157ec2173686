#include "tests/TestData.h"
// The components record: new and reset values, copy, and its bytes in files.
#include "loopdesign/Ccc.h"

#include "core/AppState.h"
#include "tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using dv::testing::Bytes;
using dv::testing::store;

Bytes fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("loopdesign/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint64_t loadAtVersion(Ccc& c, const Bytes& bytes, int version) { return dv::testing::load(c, bytes, version); }

// The record that make_dat_ccc_fixtures.py writes as ccc_set.bin (CCC_SET).
CccValues setValues()
{
    CccValues v;
    v.m_type = 35;
    v.m_loopKind = 1;
    v.C1 = 1.5e-9;
    v.C2 = 2.2e-8;
    v.C3 = 4.7e-10;
    v.R1 = 1200.0;
    v.R2 = 33000.0;
    v.R11 = 10000.0;
    v.C23 = 4.6e-10;
    v.fz1 = 150.0;
    v.fz2 = 250.0;
    v.fp1 = 70000.0;
    v.fp2 = 90000.0;
    v.fi = 20.0;
    v.Rar = 8200.0;
    v.m_noSolution = 0;
    v.Vcc = 12.0;
    return v;
}

// Every member, in declaration order: type, loop kind, C1 C2 C3 R1 R2 C23 fz1 fz2 fp1 fp2 fi Rar,
// no-solution flag, Vcc, R11.
std::vector<double> membersOf(const Ccc& c)
{
    return {double(c.m_type), double(c.m_loopKind), c.C1, c.C2, c.C3, c.R1, c.R2, c.C23, c.fz1, c.fz2,
            c.fp1, c.fp2, c.fi, c.Rar, double(c.m_noSolution), c.Vcc, c.R11};
}

TEST(Ccc, NewResetAndCopy)
{
    const std::vector<double> fresh = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(membersOf(Ccc()), fresh);

    // Reset: every value to new except Vcc, a user value.
    Ccc c;
    static_cast<CccValues&>(c) = setValues();
    c.ResetContent();
    EXPECT_EQ(membersOf(c), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 12.0, 0}));

    // Copy: everything except the no-solution flag, which stays the target's.
    Ccc source;
    static_cast<CccValues&>(source) = setValues();
    Ccc target;
    target = source;
    std::vector<double> copied = membersOf(source);
    copied[14] = 1;
    EXPECT_EQ(membersOf(target), copied);
    target.m_noSolution = 0;
    source.m_noSolution = 1;
    target = source;
    EXPECT_EQ(target.m_noSolution, 0);
    target = target;
    EXPECT_EQ(target.m_noSolution, 0);
    // A copy is a new record assigned from the source.
    EXPECT_EQ(membersOf(Ccc(source)), copied);
}

TEST(Ccc, RecordBytes)
{
    // ccc_new.bin: a new record, 124 bytes with the no-solution flag set.
    Ccc fresh;
    EXPECT_EQ(store(fresh), fixture("ccc_new.bin"));

    // ccc_set.bin: every stored member distinct, so a swapped offset cannot pass.
    Ccc read;
    EXPECT_EQ(loadAtVersion(read, fixture("ccc_set.bin"), 50), 0u);
    EXPECT_EQ(static_cast<const CccValues&>(read), setValues());
    EXPECT_EQ(store(read), fixture("ccc_set.bin"));

    Ccc written;
    static_cast<CccValues&>(written) = setValues();
    EXPECT_EQ(store(written), fixture("ccc_set.bin"));

    // ccc_set_v2.bin: the same record in a version-2 document, which had no Vcc: the reader
    // keeps the Vcc it had and leaves no byte over.
    for (int version : {1, 2}) {
        Ccc old;
        old.Vcc = 3.3;
        EXPECT_EQ(loadAtVersion(old, fixture("ccc_set_v2.bin"), version), 0u) << version;
        CccValues oldExpected = setValues();
        oldExpected.Vcc = 3.3;
        EXPECT_EQ(static_cast<const CccValues&>(old), oldExpected) << version;
    }
    // From version 3 on the reader wants the Vcc.
    Ccc v3;
    EXPECT_THROW(loadAtVersion(v3, fixture("ccc_set_v2.bin"), 3), CArchiveException);
    EXPECT_EQ(membersOf(v3), membersOf(Ccc()));
}

} // namespace
