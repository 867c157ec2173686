// CBmpPixs: its record bytes, round trip, copies and the byte array's rules.
#include "libs/pixoran/BmpPixs.h"
#include "tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using dv::testing::Bytes;

// A 2 x 1 picture of 32-bit pixels: blue, then red (B, G, R, 0).
CBmpPixs TwoByOne()
{
    CBmpPixs p;
    p.m_bm.bmType = 0;
    p.m_bm.bmWidth = 2;
    p.m_bm.bmHeight = 1;
    p.m_bm.bmWidthBytes = 8;
    p.m_bm.bmPlanes = 1;
    p.m_bm.bmBitsPixel = 32;
    p.m_bm.bmBits = reinterpret_cast<void*>(0x1234); // the system's pointer: never stored
    const BYTE bytes[8] = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0};
    p.LoadArray(8, bytes);
    return p;
}

// The record is what the class itself writes, so tests can compare it with literal bytes or feed
// it back to a load.
Bytes Record(CBmpPixs& p)
{
    return dv::testing::store(p);
}

// Counts are compared first, so memcmp never reads past the shorter array; at zero it is skipped,
// because an empty picture's GetBytes() is null.
bool SameBytes(const CBmpPixs& a, const CBmpPixs& b)
{
    return a.m_nCount == b.m_nCount &&
           (a.m_nCount == 0 || std::memcmp(a.GetBytes(), b.GetBytes(), static_cast<size_t>(a.m_nCount)) == 0);
}

// bmBits is left out on purpose: a loaded picture has null there while TwoByOne() sets a pointer,
// so comparing it would fail equal pictures.
bool SameHeader(const BITMAP& a, const BITMAP& b)
{
    return a.bmType == b.bmType && a.bmWidth == b.bmWidth && a.bmHeight == b.bmHeight &&
           a.bmWidthBytes == b.bmWidthBytes && a.bmPlanes == b.bmPlanes && a.bmBitsPixel == b.bmBitsPixel;
}

TEST(BmpPixs, SerializeWritesTheHeaderFieldsTheCountAndTheBytes)
{
    CBmpPixs p = TwoByOne();
    // Little-endian: type, width, height and row bytes take 4 bytes each, planes and bits per
    // pixel 2 each, the count 4. That makes 24 bytes before the 8 pixel bytes, 32 in all.
    const Bytes expected = {0, 0, 0, 0,  2, 0, 0, 0,  1, 0, 0, 0,  8, 0, 0, 0,  1, 0,  0x20, 0,  8, 0, 0, 0,
                            0xFF, 0, 0, 0, 0, 0, 0xFF, 0};
    EXPECT_EQ(Record(p), expected);
}

TEST(BmpPixs, LoadedCopyEqualsTheStoredPictureButForTheBitsPointer)
{
    CBmpPixs p = TwoByOne();
    CBmpPixs q;
    EXPECT_EQ(dv::testing::load(q, Record(p)), 0u);
    EXPECT_TRUE(SameHeader(q.m_bm, p.m_bm));
    EXPECT_EQ(q.m_bm.bmBits, nullptr);
    EXPECT_TRUE(SameBytes(q, p));
    EXPECT_NE(q.GetBytes(), p.GetBytes());
}

TEST(BmpPixs, RecordsThatCannotBeLoadedRaiseAndLeaveThePictureAsItWas)
{
    // These 20 bytes stop just before the count. Width 3 and row bytes 12 differ from TwoByOne()'s
    // 2 and 8, so a header taken over before the failure would show in SameHeader.
    const Bytes head = {0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0x20, 0};
    struct {
        const char* what;
        // In order: a count of -1, a count of 12 with 3 bytes following, a count of 2147483647
        // with none, and a record ending after 2 of the height's 4 bytes, when the width has
        // already been read.
        Bytes record;
    } cases[] = {
        {"negative count", [&] { Bytes b = head; b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF}); return b; }()},
        {"count above the bytes left", [&] { Bytes b = head; b.insert(b.end(), {12, 0, 0, 0, 1, 2, 3}); return b; }()},
        {"huge count", [&] { Bytes b = head; b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0x7F}); return b; }()},
        {"cut in the header", Bytes(head.begin(), head.begin() + 10)},
    };
    for (const auto& c : cases) {
        CBmpPixs p = TwoByOne();
        EXPECT_THROW(dv::testing::load(p, c.record), CArchiveException) << c.what;
        CBmpPixs original = TwoByOne();
        EXPECT_TRUE(SameHeader(p.m_bm, original.m_bm)) << c.what;
        EXPECT_TRUE(SameBytes(p, original)) << c.what;
    }
}

TEST(BmpPixs, LoadingACountOfZeroLeavesNoBytes)
{
    CBmpPixs empty;
    // A non-zero width shows that the header is still loaded when no bytes follow it.
    empty.m_bm.bmWidth = 5;
    CBmpPixs p = TwoByOne();
    dv::testing::load(p, Record(empty));
    EXPECT_EQ(p.m_nCount, 0);
    EXPECT_EQ(p.GetBytes(), nullptr);
    EXPECT_EQ(p.m_bm.bmWidth, 5);
}

TEST(BmpPixs, ByteArrayRulesAndDeepCopies)
{
    CBmpPixs p = TwoByOne();
    const BYTE* held = p.GetBytes();
    const BYTE other[3] = {1, 2, 3};
    // A count of zero or below is ignored, not treated as a clear: the same buffer and the 8 bytes
    // stay.
    for (int n : {0, -4}) {
        p.LoadArray(n, other);
        EXPECT_EQ(p.GetBytes(), held) << n;
        EXPECT_EQ(p.m_nCount, 8) << n;
    }
    p.LoadArray(3, other);
    ASSERT_EQ(p.m_nCount, 3);
    EXPECT_EQ(p.GetBytes()[2], 3);

    CBmpPixs copy(p);
    CBmpPixs assigned;
    assigned = p;
    for (const CBmpPixs* c : {&copy, &assigned}) {
        EXPECT_TRUE(SameHeader(c->m_bm, p.m_bm));
        EXPECT_TRUE(SameBytes(*c, p));
        EXPECT_NE(c->GetBytes(), p.GetBytes());
    }
    const BYTE* before = p.GetBytes();
    // Through the reference p is both source and target; an assignment that released its old bytes
    // before copying would lose them here.
    CBmpPixs& self = p;
    p = self;
    EXPECT_EQ(p.GetBytes(), before);
    EXPECT_EQ(p.m_nCount, 3);

    p.ResetContent();
    EXPECT_EQ(p.m_nCount, 0);
    EXPECT_EQ(p.GetBytes(), nullptr);
    EXPECT_TRUE(SameBytes(copy, assigned)); // the copies kept their own bytes
    EXPECT_EQ(copy.m_nCount, 3);
}

TEST(BmpPixs, IsASerializableClassOfSchemaOne)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("CBmpPixs");
    ASSERT_EQ(cls, RUNTIME_CLASS(CBmpPixs));
    EXPECT_EQ(cls->m_wSchema, 1u);
    // CreateObject() makes the object on the heap and the caller owns it, hence the delete at the
    // end.
    CObject* made = cls->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CBmpPixs)));
    EXPECT_EQ(static_cast<CBmpPixs*>(made)->m_nCount, 0);
    delete made;
}

} // namespace
