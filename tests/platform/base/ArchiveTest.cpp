/*
 * Checks the bytes CArchive writes and how it reads them back, using in-memory files alone. The
 * store() helper runs a writing callback and hands back the resulting bytes, which a test compares
 * with literal bytes and can then feed to a loading archive. Other tests build their input by
 * hand, to cover the UTF-16 form, truncated data and counts larger than the input. Failures are
 * expected as CArchiveException.
 */
#include "platform/base/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes store(const std::function<void(CArchive&)>& write)
{
    CMemFile f;
    {
        // The archive is closed before Data() is read, so bytes it still buffers have reached the
        // file by then.
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    return f.Data();
}

Bytes prefixOf(const Bytes& b, size_t n)
{
    // Clamping n to the size keeps the end iterator inside a short buffer; the caller's comparison
    // then fails instead of reading past the end.
    return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size())));
}

TEST(ArchiveString, LengthPrefixesAreExact)
{
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // The lengths sit on both sides of each change of form. Up to 254 the length is one byte; from
    // 255 it is FF plus 16 bits, low byte first; from 65534 it is FF FF FF plus 32 bits. 65534
    // cannot use the 16-bit form, because FF FE FF marks a UTF-16 string. 70000 is 0x00011170,
    // hence 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CString s(std::string(c.length, 'x'));
        Bytes bytes = store([&](CArchive& ar) { ar << s; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(prefixOf(bytes, c.prefix.size()), c.prefix) << c.length;
        for (size_t i = c.prefix.size(); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 'x');

        CMemFile in(bytes);
        CArchive ar(&in, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back, s) << c.length;
        // Nothing may be left over: a reader that took the wrong prefix form would leave the next
        // field misaligned.
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
}

TEST(ArchiveString, Utf16FormIsConvertedTo8Bit)
{
    // After the mark FF FE FF, the 03 counts UTF-16 units, not bytes, so six bytes follow.
    CMemFile in(Bytes{0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x42, 0x00, 0x43, 0x00});
    CArchive ar(&in, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(s, "ABC");

    // U+20AC (euro) has a Windows-1252 form (0x80); U+4E2D has none.
    CMemFile in2(Bytes{0xFF, 0xFE, 0xFF, 0x02, 0xAC, 0x20, 0x2D, 0x4E});
    CArchive ar2(&in2, CArchive::load);
    ar2 >> s;
    // The load replaces the earlier "ABC", and a character without an 8-bit form becomes one '?',
    // so the length stays 2.
    EXPECT_EQ(s, "\x80?");
}

TEST(ArchiveString, PrefixLongerThanInputRaisesEndOfFileWithoutAllocating)
{
    // Announces 0xFFFFFFF0 characters but holds three.
    CMemFile in(Bytes{0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
    CArchive ar(&in, CArchive::load);
    CString s;
    try {
        ar >> s;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        // Only CArchiveException is caught, so a failed allocation for the announced length would
        // fail the test as a different exception.
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(ArchiveScalars, LayoutAndRoundTrip)
{
    const RECT r{1, -2, 3, 0x7FFFFFFF};
    Bytes bytes = store([&](CArchive& ar) {
        // The casts choose the overload and with it the stored width: a bare 7 would be an int and
        // take four bytes instead of one.
        ar << true << std::int32_t(-2) << std::uint32_t(RGB(1, 2, 3)) << std::int16_t(-3) << std::uint8_t(7)
           << 0.5 << 1.5f << r << SIZE{4, 5};
    });
    const Bytes expected = {
        0x01,                                           // bool: one byte
        0xFE, 0xFF, 0xFF, 0xFF,                         // int32 -2
        0x01, 0x02, 0x03, 0x00,                         // COLORREF 0x00030201
        0xFD, 0xFF,                                     // int16 -3
        0x07,                                           // uint8
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F,                   // double 0.5
        0, 0, 0xC0, 0x3F,                               // float 1.5
        1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, // RECT
        4, 0, 0, 0, 5, 0, 0, 0,                         // SIZE
    };
    EXPECT_EQ(bytes, expected);

    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    bool b = false;
    std::int32_t i = 0;
    std::uint32_t c = 0;
    std::int16_t sh = 0;
    std::uint8_t u8 = 0;
    double d = 0;
    float fl = 0;
    RECT rr{};
    SIZE sz{};
    // The bytes carry no type tags, so the values must be read in the order and with the types
    // they were written.
    ar >> b >> i >> c >> sh >> u8 >> d >> fl >> rr >> sz;
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(c, RGB(1, 2, 3));
    EXPECT_EQ(sh, -3);
    EXPECT_EQ(u8, 7);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(CRect(rr), CRect(r));
    EXPECT_EQ(sz.cx, 4);
    EXPECT_EQ(sz.cy, 5);
    // All 48 bytes are used up, so even a one-byte bool is refused.
    EXPECT_THROW(ar >> b, CArchiveException);
}

TEST(ArchiveErrors, EndOfFileModeAndShortSize)
{
    CMemFile in(Bytes{1, 2, 3});
    CArchive ar(&in, CArchive::load);
    std::int32_t i = 0;
    try {
        ar >> i;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // An archive works in one direction only: storing into a loading one throws, as does loading
    // from a storing one below.
    EXPECT_THROW(ar << std::int32_t(1), CArchiveException);

    // A size needs 8 bytes: 7 are refused and leave it untouched.
    CMemFile seven(Bytes{1, 0, 0, 0, 2, 0, 0});
    CArchive ar7(&seven, CArchive::load);
    SIZE sz{9, 9};
    EXPECT_THROW(ar7 >> sz, CArchiveException);
    // The first four bytes would have been enough for cx; the old 9 shows that all eight are
    // checked before either field is assigned.
    EXPECT_EQ(sz.cx, 9);

    CMemFile out;
    CArchive st(&out, CArchive::store);
    EXPECT_THROW(st >> i, CArchiveException);
}

TEST(ArchiveCounts, EnsureAvailableAndRewind)
{
    Bytes bytes = store([](CArchive& ar) { ar << std::int32_t(2) << 1.0 << 2.0; });
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    std::int32_t n = 0;
    ar >> n;
    // After the count, 16 bytes remain: two doubles fit exactly, three would need 24.
    EXPECT_NO_THROW(ar.EnsureAvailable(n, sizeof(double)));
    EXPECT_THROW(ar.EnsureAvailable(3, sizeof(double)), CArchiveException);
    // This product needs more than 32 bits. Cut to 32 bits it would be 1 and appear to fit, so the
    // check must not wrap.
    EXPECT_THROW(ar.EnsureAvailable(0x7FFFFFFF, 0x7FFFFFFF), CArchiveException);
    double a = 0;
    ar >> a;
    ar.SeekToBegin();
    ar >> n;
    EXPECT_EQ(n, 2);
    // The stream holds 20 bytes; reading the count again after the rewind leaves 16.
    EXPECT_EQ(ar.BytesLeft(), 16u);
}

} // namespace
