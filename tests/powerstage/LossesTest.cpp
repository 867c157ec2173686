/*
 * Checks how a CLosses record is stored, loaded and copied, against binary fixtures. The table
 * kStored drives the tests: it pairs each stored field with the value the fixtures hold and the
 * file version that introduced it. One helper fills a record from that table and another reads a
 * fixture's bytes, so the tests can compare stored bytes with the fixture, or loaded fields with
 * the table.
 */
#include "tests/TestData.h"
#include "tests/ArchiveBytes.h"
#include "powerstage/Losses.h"

#include "core/AppState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using dv::testing::Bytes;
using dv::testing::store;

// A missing file fails the test through EXPECT_TRUE but does not stop it: the stream then yields
// no characters and the caller gets empty bytes.
Bytes fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("powerstage/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint64_t loadAt(CLosses& l, const Bytes& bytes, int version) { return dv::testing::load(l, bytes, version); }

// Each stored field, the value the fixtures give it (1 + its declaration position) and the
// first file version whose record holds it.
struct Field { double LossesValues::*member; double value; int since; };
// The values run from 19 to 61 without repeats, so two fields swapped in the record show up as a
// mismatch. None equals a constructed value (0, or 100 for the efficiency), so a field that was
// never read shows up too.
const Field kStored[] = {
    {&LossesValues::m_PswCond, 19, 0}, {&LossesValues::m_PswSwitch, 20, 0},
    {&LossesValues::m_PswGate, 21, 0}, {&LossesValues::m_PdCond, 22, 0},
    {&LossesValues::m_PdSwitch, 23, 0}, {&LossesValues::m_PLcore, 24, 0},
    {&LossesValues::m_PLcopper, 25, 0}, {&LossesValues::m_PCap, 26, 0},
    {&LossesValues::m_PDivider, 27, 0}, {&LossesValues::m_PD4Cond, 28, 37},
    {&LossesValues::m_PD4Switch, 29, 37}, {&LossesValues::m_PSnubR, 30, 38},
    {&LossesValues::m_PSnubC, 31, 38}, {&LossesValues::m_PD3Cond, 32, 37},
    {&LossesValues::m_PD3Switch, 33, 37}, {&LossesValues::m_PD2Cond, 34, 37},
    {&LossesValues::m_PD2Switch, 35, 37}, {&LossesValues::m_PTrCore, 36, 0},
    {&LossesValues::m_PTrCopper, 37, 0}, {&LossesValues::m_Reserved1, 38, 37},
    {&LossesValues::m_Reserved2, 39, 37}, {&LossesValues::m_Pin, 40, 0},
    {&LossesValues::m_PswTotal, 41, 0}, {&LossesValues::m_PdTotal, 42, 0},
    {&LossesValues::m_PLTotal, 43, 0}, {&LossesValues::m_PD4Total, 44, 37},
    {&LossesValues::m_PD3Total, 45, 37}, {&LossesValues::m_PD2Total, 46, 37},
    {&LossesValues::m_PTrTotal, 47, 0}, {&LossesValues::m_PTotal, 48, 0},
    {&LossesValues::m_Pout, 49, 0}, {&LossesValues::m_PMax, 50, 0},
    {&LossesValues::m_Efficiency, 51, 0}, {&LossesValues::m_Reserved3, 52, 37},
    {&LossesValues::m_VinMin, 53, 0}, {&LossesValues::m_VinCtrl, 54, 0},
    {&LossesValues::m_VinLoss, 55, 32}, {&LossesValues::m_VinMax, 56, 0},
    {&LossesValues::m_PoMin, 57, 0}, {&LossesValues::m_PoCtrl, 58, 0},
    {&LossesValues::m_PoLoss, 59, 32}, {&LossesValues::m_PoMax, 60, 0},
    {&LossesValues::m_Stored, 61, 32},
};

CLosses filled()
{
    CLosses l;
    for (const Field& f : kStored) l.*f.member = f.value;
    return l;
}

TEST(Losses, NewRecordIsZeroWithFullEfficiency)
{
    const CLosses l;
    LossesValues v = l;
    EXPECT_EQ(v.m_Efficiency, 100.0);
    // The efficiency is the one stored field that does not start at 0; clearing it in the copy
    // lets the loop below test the whole table against 0.
    v.m_Efficiency = 0;
    for (const Field& f : kStored) EXPECT_EQ(v.*f.member, 0.0);
    EXPECT_EQ(l.m_Topology, 0);
    EXPECT_EQ(l.m_PlantTs, 0.0);
    EXPECT_EQ(l.m_pDoc, nullptr);
}

// losses_v50.bin: every stored field set to 1 + its declaration position, in stored order.
TEST(Losses, RecordIsPinnedAndRoundTrips)
{
    CLosses l = filled();
    l.m_Topology = 9; // plain fields outside the record are not written
    l.m_PlantL = 1e-4;
    const Bytes pinned = fixture("losses_v50.bin");
    EXPECT_EQ(store(l), pinned);

    CLosses read;
    EXPECT_EQ(loadAt(read, pinned, 50), 0u);
    // The expected values come from a new filled() and not from l, whose topology and inductance
    // were changed above and are not in the bytes.
    const LossesValues want = filled();
    EXPECT_TRUE(static_cast<const LossesValues&>(read) == want);
}

// losses_vNN.bin: the record as a document of version NN holds it; fields the version lacks keep
// the constructed values.
TEST(Losses, EachVersionReadsItsBlocksOnly)
{
    // The versions sit on both sides of each change in the table: 31 and 32, 36 and 37, 37 and 38.
    // At 36, for example, m_VinLoss (since 32) must read 55, while m_PD4Cond (since 37) must keep
    // its constructed 0.
    for (int version : {30, 31, 32, 36, 37, 38, 50}) {
        char name[32];
        std::snprintf(name, sizeof name, "losses_v%02d.bin", version);
        CLosses read;
        EXPECT_EQ(loadAt(read, fixture(name), version), 0u) << version;
        const CLosses fresh;
        for (const Field& f : kStored) {
            const double want = version >= f.since ? f.value : fresh.*f.member;
            EXPECT_EQ(read.*f.member, want) << version << " value " << f.value;
        }
    }
}

TEST(Losses, TruncatedRecordRaisesAndKeepsTheRecord)
{
    const Bytes pinned = fixture("losses_v50.bin");
    // The cuts start with an empty record and stop short of the full length, which would load
    // without an exception.
    for (size_t n = 0; n < pinned.size(); n += 4) {
        CLosses l;
        Bytes cut(pinned.begin(), pinned.begin() + static_cast<long>(n));
        EXPECT_THROW(loadAt(l, cut, 50), CArchiveException) << n;
        // Fields read before the data ran out must not show in the record: after the exception it
        // still equals a newly constructed one.
        EXPECT_TRUE(static_cast<const LossesValues&>(l) == LossesValues()) << n;
    }
}

TEST(Losses, CopyTakesEveryValue)
{
    const CLosses l = filled();
    // Assignment onto an already constructed record and copy construction are separate paths, so
    // each is checked.
    CLosses c;
    c = l;
    EXPECT_TRUE(static_cast<const LossesValues&>(c) == static_cast<const LossesValues&>(l));
    const CLosses d(l);
    EXPECT_TRUE(static_cast<const LossesValues&>(d) == static_cast<const LossesValues&>(l));
}

} // namespace
