// The merge list's cells and the questions that offer to show a compared function.
#include "tools/MergeRows.h"

#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string S(const CString& s) { return std::string(s); }

// Only type, comment and path matter to the cells, so the curve itself is the same two points each
// time. The expectation reports a curve that Set refuses.
CFunMer Curve(int type, const std::string& comment, const std::string& path)
{
    const double f[] = {1, 2}, m[] = {0, 0}, p[] = {0, 0};
    CFunMer c;
    EXPECT_TRUE(c.Set(CString(path.c_str()), CString(comment.c_str()), type, 0xFF, 2, f, m, p));
    return c;
}

TEST(MergeRows, TypeCellsAndCutTexts)
{
    const char* const types[] = {"G", "K", "A", "R", "KR", "T", "CL", "", "", "", ""};
    // Types 7 to 10 leave their cell blank.
    for (int t = 0; t <= 10; ++t) EXPECT_EQ(S(merge_rows::RowOf(Curve(t, "c", "p")).type), types[t]) << t;

    struct Case {
        size_t commentLength;
        std::string comment; // what the cell shows
    };
    // The limit is 95 characters: 95 are shown whole, while 96 are cut to 95 and followed by three
    // dots.
    const std::string long120(120, 'x');
    const Case cases[] = {
        {95, std::string(95, 'x')},
        {96, std::string(95, 'x') + "..."},
        {120, std::string(95, 'x') + "..."},
        {0, ""},
    };
    for (const Case& c : cases) {
        const merge_rows::Row row = merge_rows::RowOf(Curve(5, long120.substr(0, c.commentLength), "/a/b.tro"));
        EXPECT_EQ(S(row.comment), c.comment) << c.commentLength;
        EXPECT_EQ(S(row.path), "/a/b.tro");
    }
    const std::string longPath(250, 'p');
    // A path is cut at 198 characters and gets no dots.
    EXPECT_EQ(S(merge_rows::RowOf(Curve(5, "", longPath)).path), longPath.substr(0, 198));
}

TEST(MergeRows, EachAnalogFunctionHasItsQuestionAndSwitch)
{
    EXPECT_EQ(S(merge_rows::DisplayQuestion(3)),
              "Between the curves you are trying to compare there is a regulator transference function R(s),\nbut "
              "R(s) displaying is disabled.\nDo you wish to enable R(s) displaying?");
    EXPECT_EQ(S(merge_rows::DisplayQuestion(0)),
              "Between the curves you are trying to compare there is a plant,\nbut plant displaying is "
              "disabled.\nDo you wish to enable plant displaying?");
    // These types have neither a question nor a switch, so whoever asks for the switch has to
    // expect null.
    for (int t = 7; t <= 10; ++t) {
        EXPECT_TRUE(merge_rows::DisplayQuestion(t).IsEmpty());
        DocDatValues v;
        EXPECT_EQ(merge_rows::DisplaySwitch(v, t), nullptr);
    }
    // Each question's switch is the one the record shows that function by, and no other.
    using V = DocDatValues;
    struct Case {
        int type;
        const char* shows;
        // Plant and sensor have a member of their own. For the other functions this is null, and
        // loopIndex gives the place in showLoop.
        int V::*single;
        int loopIndex;
    };
    const Case cases[] = {
        {0, "plant", &V::showG, -1},       {1, "sensor", &V::showK, -1},   {2, "A(s)", nullptr, V::kShowA},
        {3, "R(s)", nullptr, V::kShowR},   {4, "K(s)*R(s)", nullptr, V::kShowKR},
        {5, "T(s)", nullptr, V::kShowT},   {6, "CL(s)", nullptr, V::kShowCL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The words from "enable" on name the function, which ties the wording of each question to
        // the switch tested below.
        EXPECT_NE(S(merge_rows::DisplayQuestion(c.type)).find(std::string("enable ") + c.shows + " displaying?"),
                  std::string::npos);
        V v;
        int* s = merge_rows::DisplaySwitch(v, c.type);
        // Stops the test before the write through the pointer if there is no switch.
        ASSERT_NE(s, nullptr);
        *s = 1;
        // A default record with the one expected flag set. Comparing whole records shows that the
        // pointer leads into v, to the right flag, and that no other value has changed.
        V expected;
        if (c.single) expected.*c.single = 1;
        else expected.showLoop[static_cast<size_t>(c.loopIndex)] = 1;
        EXPECT_EQ(v, expected);
    }
}

} // namespace
