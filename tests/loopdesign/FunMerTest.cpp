/*
 * Checks a measured curve and the list that holds such curves, both in memory and as archive
 * bytes. Most list tests start from the same three curves, whose stored form is pinned by a
 * fixture, so a change in either the layout or the sample values shows up as a byte difference.
 * Curves are compared through their getters, and archive results through the shared store and load
 * helpers. Loading is tried with complete, empty, negative-count, truncated and oversized input.
 */
#include "tests/TestData.h"
#include "tests/ArchiveBytes.h"
#include "loopdesign/FunMer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using dv::testing::Bytes;
using dv::testing::load;
using dv::testing::store;

Bytes fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("tools/" + std::string(name));
    // Binary mode matters: a text-mode stream on Windows would translate line ends and change the
    // bytes.
    std::ifstream in(path, std::ios::binary);
    // This check doesn't stop the test, so a missing file yields empty bytes and the caller's
    // comparison fails as well.
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The three curves of funmer_list3.bin.
CFunMerLst threeCurves()
{
    // These values must match the fixture byte for byte. The second curve is a new one without
    // points, and c is set again after being added, which works only because the list holds its
    // own copy.
    CFunMerLst list;
    CFunMer c;
    const double f1[] = {10.0, 1000.0}, m1[] = {20.5, -3.0}, p1[] = {-90.25, -135.5};
    EXPECT_TRUE(c.Set("C:\\curves\\loop.txt", "measured", 0, 0x0000FF, 2, f1, m1, p1));
    list.AddFunMer(c);
    list.AddFunMer(CFunMer());
    const double f3[] = {1.0, 2.0, 4.0}, m3[] = {0.0, -6.0, -12.0}, p3[] = {0.0, -45.0, -180.0};
    EXPECT_TRUE(c.Set("pasted", "gain \xb0", 10, 0x00FF00, 3, f3, m3, p3));
    list.AddFunMer(c);
    return list;
}

void expectSame(const CFunMer& a, const CFunMer& b)
{
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetCount(), b.GetCount());
    EXPECT_EQ(a.GetPath(), b.GetPath());
    EXPECT_EQ(a.GetComment(), b.GetComment());
    EXPECT_EQ(a.Frequencies(), b.Frequencies());
    EXPECT_EQ(a.Magnitudes(), b.Magnitudes());
    EXPECT_EQ(a.Phases(), b.Phases());
}

TEST(FunMer, NewAndResetCurves)
{
    CFunMer c;
    EXPECT_EQ(c.GetType(), 5);
    EXPECT_EQ(c.GetColor(), 0x800080u);
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_TRUE(c.Frequencies().empty());
    const double f[] = {1.0}, m[] = {2.0}, p[] = {3.0};
    ASSERT_TRUE(c.Set("a", "b", 2, 7, 1, f, m, p));
    // A reset curve differs from a new one: the type becomes -1 rather than 5, and the colour 0
    // rather than 0x800080.
    c.ResetContent();
    EXPECT_EQ(c.GetType(), -1);
    EXPECT_EQ(c.GetColor(), 0u);
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_TRUE(c.GetPath().IsEmpty());
    EXPECT_TRUE(c.GetComment().IsEmpty());
    EXPECT_TRUE(c.Frequencies().empty() && c.Magnitudes().empty() && c.Phases().empty());
}

TEST(FunMer, SetRefusesBadTypeOrCountAndKeepsTheCurve)
{
    const double f[] = {1.0, 2.0}, m[] = {3.0, 4.0}, p[] = {5.0, 6.0};
    struct Case { int type; int count; };
    // Each case has one bad argument, so the refusal has a single cause. Types 11 and -1 lie just
    // outside 0 and 10, which threeCurves() uses successfully.
    for (const Case& k : {Case{11, 2}, Case{-1, 2}, Case{3, 0}, Case{3, -4}}) {
        CFunMer c;
        ASSERT_TRUE(c.Set("old", "kept", 4, 9, 1, f, m, p));
        const CFunMer before = c;
        EXPECT_FALSE(c.Set("new", "x", k.type, 1, k.count, f, m, p)) << k.type << " " << k.count;
        expectSame(c, before);
    }
}

TEST(FunMer, ValuesOutsideThePointsAreMinusOne)
{
    CFunMer c;
    const double f[] = {10.0, 20.0}, m[] = {-1.5, -2.5}, p[] = {-30.0, -60.0};
    ASSERT_TRUE(c.Set("", "", 1, 0, 2, f, m, p));
    EXPECT_EQ(c.GetFrequency(1), 20.0);
    EXPECT_EQ(c.GetMagnitude(0), -1.5);
    EXPECT_EQ(c.GetPhase(1), -60.0);
    // With two points, -1 and 2 are the nearest indexes outside 0..1. No stored value is -1.0, so
    // the result can't come from a point.
    for (int index : {-1, 2}) {
        EXPECT_EQ(c.GetFrequency(index), -1.0);
        EXPECT_EQ(c.GetMagnitude(index), -1.0);
        EXPECT_EQ(c.GetPhase(index), -1.0);
    }
}

TEST(FunMer, CopiesAreDeepAndSelfAssignmentKeepsTheCurve)
{
    CFunMerLst list = threeCurves();
    CFunMerLst copy;
    copy = list;
    const double f[] = {7.0}, m[] = {8.0}, p[] = {9.0};
    ASSERT_TRUE(copy.getFunMerPtr(0)->Set("changed", "", 1, 1, 1, f, m, p));
    EXPECT_EQ(list.getFunMerPtr(0)->GetCount(), 2);
    EXPECT_EQ(list.getFunMerPtr(0)->GetFrequency(1), 1000.0);

    CFunMer& c = *list.getFunMerPtr(2);
    const CFunMer before = c;
    // An assignment that cleared its target before reading the source would lose the points here.
    c = *&c;
    expectSame(c, before);
    list = *&list;
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(FunMer, DeleteKeepsOrderAndIgnoresBadIndexes)
{
    CFunMerLst list = threeCurves();
    list.DeleteFunMer(5);
    list.DeleteFunMer(-1);
    EXPECT_EQ(list.GetCount(), 3);
    // Removing the empty middle curve leaves types 0 and 10, in that order.
    list.DeleteFunMer(1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.getFunMerPtr(0)->GetType(), 0);
    EXPECT_EQ(list.getFunMerPtr(1)->GetType(), 10);
    EXPECT_EQ(list.getFunMerPtr(2), nullptr);
    EXPECT_EQ(list.getFunMerPtr(-1), nullptr);

    CFunMerLst one;
    one.AddFunMer(CFunMer());
    one.DeleteFunMer(0);
    EXPECT_EQ(one.GetCount(), 0);
    EXPECT_EQ(store(one), (Bytes{0, 0, 0, 0}));
}

// funmer_list3.bin: three curves (2 points, none, 3 points) written from the layout.
TEST(FunMer, ListRecordIsPinnedAndRoundTrips)
{
    CFunMerLst list = threeCurves();
    const Bytes pinned = fixture("funmer_list3.bin");
    EXPECT_EQ(store(list), pinned);

    CFunMerLst read;
    read.AddFunMer(CFunMer()); // the loaded list replaces what was there
    EXPECT_EQ(load(read, pinned), 0u);
    ASSERT_EQ(read.GetCount(), 3);
    for (int k = 0; k < 3; ++k) expectSame(*read.getFunMerPtr(k), *list.getFunMerPtr(k));
    EXPECT_TRUE(read.getFunMerPtr(1)->Frequencies().empty());

    CFunMerLst empty;
    EXPECT_EQ(store(empty), (Bytes{0, 0, 0, 0}));
    // A count of -1 reads as an empty list without an exception, and the three curves loaded
    // before are gone.
    Bytes negative = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(load(read, negative), 0u);
    EXPECT_EQ(read.GetCount(), 0);
}

TEST(FunMer, TruncatedOrOversizedRecordsRaiseAndKeepTheList)
{
    const Bytes pinned = fixture("funmer_list3.bin");
    // Cuts at each length short of the full record, zero included. The list must still hold its
    // one curve, so loading may not empty it before the whole record has been read.
    for (size_t n = 0; n < pinned.size(); ++n) {
        CFunMerLst list;
        list.AddFunMer(CFunMer());
        Bytes cut(pinned.begin(), pinned.begin() + static_cast<long>(n));
        EXPECT_THROW(load(list, cut), CArchiveException) << n;
        EXPECT_EQ(list.GetCount(), 1) << n;
    }
    // A list count and a point count far beyond the bytes left: refused before allocating.
    CFunMerLst list;
    // The count is 0x7FFFFFFF, little-endian, with only two bytes behind it.
    EXPECT_THROW(load(list, Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0, 0}), CArchiveException);
    CFunMer c;
    Bytes points = {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    // The 24 added bytes hold three doubles, enough for one point's frequency, magnitude and
    // phase, while the count before them announces 2147483647 points.
    points.resize(points.size() + 24, 0);
    EXPECT_THROW(load(c, points), CArchiveException);
    EXPECT_EQ(c.GetType(), 5);
}

} // namespace
