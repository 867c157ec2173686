/*
 * Checks the binary formats of equation models and curve styles by comparing written files with
 * bytes assembled by hand or with integers read at known offsets. A model file holds a tag, the
 * equation text and, from version 2 on, two counts followed by the magnitude and phase series. A
 * style file holds a count and pairs of color and line code. Each format is also read back, and
 * damaged input has to be refused without touching what the caller passed in.
 */
#include "tools/EquationModelFile.h"

#include "libs/orvand/LoadFunciVectors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the value lowest byte first, whatever the byte order of the machine. The shift works on
// the unsigned value, so -1 gives four bytes of 0xFF.
void PutInt(Bytes& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}

// One length byte, then the characters without a terminating zero. The length is cast to a byte,
// so the text may have at most 255 characters.
void PutString(Bytes& b, const char* s)
{
    b.push_back(static_cast<std::uint8_t>(std::strlen(s)));
    b.insert(b.end(), s, s + std::strlen(s));
}

// The reverse of PutInt. The caller has to make sure that four bytes exist from the offset on, as
// nothing is checked here.
std::int32_t IntAt(const Bytes& b, size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

CFunci Series(const char* name, const std::vector<double>& x, const std::vector<double>& y, COLORREF color)
{
    CFunci f;
    f.setName(name);
    LoadFunciVectors(&f, x, y);
    f.setColor(color);
    f.setTipoGraf(21);
    return f;
}

} // namespace

TEST(EquationModelFile, TextAloneIsTagTextAndTwoZeroCounts)
{
    Bytes expected;
    PutString(expected, "TromodFile_QVL_V002");
    PutString(expected, "return 1/s");
    PutInt(expected, 0);
    PutInt(expected, 0);
    const Bytes written = tromod::WriteModelFile("return 1/s", {}, {});
    // 20 bytes of tag, 11 of text and two counts of 4, the lengths of both strings included.
    ASSERT_EQ(written.size(), 39u);
    EXPECT_EQ(written, expected);

    tromod::EquationModel model;
    ASSERT_TRUE(tromod::ReadModelFile(written, model));
    EXPECT_EQ(model.text, CString("return 1/s"));
    EXPECT_EQ(model.version, 2);
    EXPECT_TRUE(model.magnitude.empty());
}

TEST(EquationModelFile, VersionOneHoldsTheTextOnly)
{
    // The counts of a version-2 file would follow; a version-1 file ends after the text.
    Bytes v1;
    PutString(v1, "TromodFile_QVL_V001");
    PutString(v1, "return 2");
    tromod::EquationModel model;
    ASSERT_TRUE(tromod::ReadModelFile(v1, model));
    EXPECT_EQ(model.version, 1);
    EXPECT_EQ(model.text, CString("return 2"));
    EXPECT_TRUE(model.magnitude.empty());
}

TEST(EquationModelFile, RefusedFilesLeaveTheModelAsItWas)
{
    Bytes tagOnly;
    PutString(tagOnly, "TromodFile_QVL_V002"); // 20 bytes: not longer than 20
    Bytes otherTag;
    // With the text that follows, this file has 31 bytes, so it is long enough and is refused for
    // its tag.
    PutString(otherTag, "TroFile_QVL_V002_xyzw");
    PutString(otherTag, "return 1");
    Bytes cut = tromod::WriteModelFile("return 1/s", {}, {});
    cut.resize(cut.size() - 3); // the second count is cut short
    Bytes hugeCount;
    PutString(hugeCount, "TromodFile_QVL_V002");
    PutString(hugeCount, "x");
    // Two counts of a million with no series behind them: the reader has to refuse them instead of
    // believing them.
    PutInt(hugeCount, 1000000);
    PutInt(hugeCount, 1000000);
    Bytes negativeCount;
    PutString(negativeCount, "TromodFile_QVL_V002");
    PutString(negativeCount, "x");
    PutInt(negativeCount, 0);
    PutInt(negativeCount, -1);

    ASSERT_EQ(tagOnly.size(), 20u);
    for (const Bytes* file : {&tagOnly, &otherTag, &cut, &hugeCount, &negativeCount}) {
        tromod::EquationModel model;
        // Filled beforehand, so that a reader storing the text before it finds the fault would be
        // noticed.
        model.text = "kept";
        EXPECT_FALSE(tromod::ReadModelFile(*file, model)) << file->size();
        EXPECT_EQ(model.text, CString("kept"));
    }
    // The tag may stand anywhere in the first 23 bytes.
    Bytes shifted = {0, 0};
    PutString(shifted, "TromodFile_QVL_V002");
    PutString(shifted, "abc");
    // Two stray bytes and the length byte come first, so the 16 characters up to the "V" end at
    // byte 19, within the 23.
    EXPECT_TRUE(tromod::LooksLikeModelFile(shifted));
    Bytes late(8, 0);
    PutString(late, "TromodFile_QVL_V002");
    EXPECT_FALSE(tromod::LooksLikeModelFile(late)); // the prefix would end at byte 25
}

TEST(EquationModelFile, ExternalCurveRoundTrip)
{
    const std::vector<double> f = {10, 100, 1000}, mag = {20, 0, -20}, ph = {-10, -45, -80};
    const std::vector<CFunci> m = {Series("meas", f, mag, 0x4CB122)}, p = {Series("meas", f, ph, 0x4CB122)};
    const Bytes written = tromod::WriteModelFile("return 1/s", m, p);
    // 39 bytes of text and counts, then two series of 221 bytes: name 5, count 4, three points
    // of x/y (48), logs (48) and attributes (24), two availabilities, eight bounds, five ints.
    ASSERT_EQ(written.size(), 481u);
    // The counts follow 20 bytes of tag and 11 of text, at 31 and 35; the series begin at 39.
    EXPECT_EQ(IntAt(written, 31), 1);
    EXPECT_EQ(IntAt(written, 35), 1);

    tromod::EquationModel model;
    ASSERT_TRUE(tromod::ReadModelFile(written, model));
    ASSERT_EQ(model.magnitude.size(), 1u);
    EXPECT_EQ(model.magnitude[0].getName(), CString("meas"));
    EXPECT_EQ(model.magnitude[0].m_y, mag);
    EXPECT_EQ(model.phase[0].m_y, ph);
    EXPECT_EQ(model.phase[0].m_x, f);
    EXPECT_EQ(model.magnitude[0].m_color, 0x4CB122u);
    EXPECT_EQ(model.magnitude[0].m_tipoGraf, 21);
    // Writing again what was read catches a loss in the fields that the expectations above don't
    // look at.
    EXPECT_EQ(tromod::WriteModelFile(model.text, model.magnitude, model.phase), written);
}

TEST(CurveStyleFile, ThreeOutputsThenThePalette)
{
    const std::vector<COLORREF> colors = {0x0000FF, 0x00FF00, 0x123456};
    const std::vector<int> styles = {52, 55, 61};
    const Bytes bytes = tromod::WriteCurveStyles(colors, styles);
    // A count of 4 bytes and ten pairs of 8. Ten pairs are written even for three outputs; the
    // other seven are filled with palette colors and code 52.
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(IntAt(bytes, 0), 10);
    const std::int32_t expected[10][2] = {{0x0000FF, 52}, {0x00FF00, 55}, {0x123456, 61}, {0x00B4FF, 52},
                                          {0xDC00DC, 52}, {0xB40000, 52}, {0xFFB4B4, 52}, {0x000096, 52},
                                          {0x004696, 52}, {0xB4B4B4, 52}};
    for (size_t j = 0; j < 10; ++j) {
        EXPECT_EQ(IntAt(bytes, 4 + 8 * j), expected[j][0]) << j;
        EXPECT_EQ(IntAt(bytes, 8 + 8 * j), expected[j][1]) << j;
    }

    // Read back into five outputs: the first five pairs.
    std::vector<COLORREF> c(5, 0);
    std::vector<int> s(5, 0);
    ASSERT_TRUE(tromod::ReadCurveStyles(bytes, c, s));
    EXPECT_EQ(c, (std::vector<COLORREF>{0x0000FF, 0x00FF00, 0x123456, 0x00B4FF, 0xDC00DC}));
    EXPECT_EQ(s, (std::vector<int>{52, 55, 61, 52, 52}));
}

TEST(CurveStyleFile, TwelveOutputsKeepTenAndAShortFileCountsAsAbsent)
{
    std::vector<COLORREF> colors(12);
    std::vector<int> styles(12);
    for (size_t i = 0; i < 12; ++i) {
        colors[i] = static_cast<COLORREF>(0x10 * (i + 1));
        styles[i] = 51 + static_cast<int>(i % 12);
    }
    const Bytes bytes = tromod::WriteCurveStyles(colors, styles);
    ASSERT_EQ(bytes.size(), 84u);
    // The tenth color lies at 4 + 8 * 9 = 76 and is 0x10 * 10 = 0xA0; outputs 11 and 12 are not
    // written.
    EXPECT_EQ(IntAt(bytes, 4 + 8 * 9), 0xA0);

    // Twelve outputs read ten pairs; the last two keep theirs.
    std::vector<COLORREF> c(12, 7);
    std::vector<int> s(12, 51);
    ASSERT_TRUE(tromod::ReadCurveStyles(bytes, c, s));
    EXPECT_EQ(c[9], 0xA0u);
    EXPECT_EQ(c[10], 7u);

    // The missing pairs have to be noticed before the first two are stored, since both vectors are
    // expected unchanged.
    Bytes cut(bytes.begin(), bytes.begin() + 4 + 2 * 8); // the count says ten, two pairs follow
    std::vector<COLORREF> c2(3, 1);
    std::vector<int> s2(3, 2);
    EXPECT_FALSE(tromod::ReadCurveStyles(cut, c2, s2));
    EXPECT_EQ(c2, std::vector<COLORREF>(3, 1));
    EXPECT_EQ(s2, std::vector<int>(3, 2));
    // Two bytes are too few even for the count.
    EXPECT_FALSE(tromod::ReadCurveStyles({1, 0}, c2, s2));
}

TEST(CurveStyleFile, PaletteCheck)
{
    std::vector<COLORREF> c = {1, 2, 3};
    std::vector<int> s = {52, 62, 51};
    tromod::ApplyPaletteWhenUnset(c, s);
    EXPECT_EQ(c, (std::vector<COLORREF>{1, 2, 3})); // all valid: kept
    // 63 is one past the highest line code. This single bad style replaces the colors and styles
    // of all three outputs, the valid ones too.
    s[1] = 63;
    tromod::ApplyPaletteWhenUnset(c, s);
    EXPECT_EQ(c, (std::vector<COLORREF>{0x0000FF, 0xFF0000, 0x00C800}));
    EXPECT_EQ(s, (std::vector<int>{52, 52, 52}));
}
