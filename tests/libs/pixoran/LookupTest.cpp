// The lookups against one transcription of the picture tables, written here as text rows.
#include "libs/pixoran/Pixoran.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// code: picture for every flag and type.
const char* const kFixed = R"(
2 6003  38 6003  3 6004  5 6005  6 6007  7 6008  8 6009  9 6010  10 6011  11 6012  12 6013  13 6014
32 6018  33 6019  40 6021  41 6080  42 6081  43 6082  45 6084  46 6085  52 6136  53 6137  61 6138
62 6139  70 6140  73 6148  80 6149  81 6150  82 6151  83 6152  84 6153  101 6181  102 6182
103 6183  104 6184  105 6185  106 6186  301 6188  302 6196  303 6196  304 6197  500 6020  501 6059
600 6170  601 6171  602 6172  603 6173  604 6169  700 6176  701 6177  702 6178  703 6179  704 6180
)";
// code: type 0, 1, 2.
const char* const kByType = R"(
18 6093 6087 6099
19 6094 6088 6100
20 6095 6089 6101
21 6096 6090 6102
50 6108 6107 6105
502 6098 6092 6104
)";
// code: flag clear type 0, 1, 2; flag set type 0, 1, 2.
const char* const kByFlagType = R"(
4 6028 6035 6064 6043 6051 6072
17 6029 6036 6065 6044 6052 6073
30 6030 6037 6066 6045 6053 6074
31 6031 6038 6067 6046 6054 6075
34 6032 6039 6068 6047 6055 6076
35 6033 6040 6069 6048 6056 6077
36 6034 6041 6070 6049 6057 6078
37 6061 6042 6071 6050 6058 6079
39 6030 6194 6193 6191 6190 6189
56 6156 6157 6158 6159 6160 6161
57 6162 6163 6164 6165 6166 6167
)";
// The same layout for variant 1 of the four- and five-argument forms.
const char* const kVariantOne = R"(
34 6115 6111 6119 6127 6123 6132
35 6116 6112 6120 6128 6124 6133
36 6117 6113 6121 6129 6125 6134
37 6118 6114 6122 6130 6126 6135
)";

// Reads a table as one stream of numbers: a code, then width ids, until no further code can be
// read. Line breaks count only as white space, so kFixed can hold several pairs on a line. A
// number left out of a table is not noticed here; it shifts every entry after it. With width 3,
// "18 6093 6087 6099" becomes rows[18] = {6093, 6087, 6099}. A code listed twice keeps its later
// ids.
std::map<int, std::vector<UINT>> Rows(const char* text, size_t width)
{
    std::map<int, std::vector<UINT>> rows;
    std::istringstream in(text);
    int code;
    while (in >> code) {
        std::vector<UINT> ids(width);
        for (UINT& id : ids) in >> id;
        rows[code] = ids;
    }
    return rows;
}

struct Transcription {
    // Each width must match the layout of its text: one id per code, one per type, or two flag
    // states times three types.
    std::map<int, std::vector<UINT>> fixed = Rows(kFixed, 1), byType = Rows(kByType, 3),
                                     byFlagType = Rows(kByFlagType, 6), variantOne = Rows(kVariantOne, 6);

    // form 3, 4 or 5: the number of arguments of getBMPPixs.
    UINT Expected(int form, int code, int flag, int type, int variant, int multiplier) const
    {
        // These exceptions must come before the tables, because kFixed also lists 52 and 53: with
        // multiplier 62, code 52 would otherwise answer 6136 instead of 6144. Code 107 stands in
        // no table, so the shorter forms answer 6060 for it.
        if (form == 5) {
            if (code == 52) return multiplier == 62 ? 6144 : 6136;
            if (code == 53) return multiplier == 62 ? 6146 : 6137;
            if (code == 107) return 6187;
            // All conditions must hold together. Code 17 with the flag set and multiplier 62 gives
            // 6141 for type 0, but for type 2 it falls through to kByFlagType and gives 6073.
            if (flag && type == 0 && multiplier == 62 && (code == 17 || code == 30 || code == 39))
                return code == 17 ? 6141 : code == 30 ? 6142 : 6192;
        }
        // Has to precede the search in fixed, which holds 6003 for both codes; that answer is
        // right for the three-argument form only.
        if (form >= 4 && (code == 2 || code == 38)) return 6060;
        if (auto it = fixed.find(code); it != fixed.end()) return it->second[0];
        // Decided before the type's range matters: type 9 answers 6147 here, not 6060.
        if (code == 72) return type == 1 ? 6154 : 6147;
        // Guards the indexing below, since a type outside 0..2 would read beyond the row or into
        // the ids of the other flag state.
        const bool loopType = type >= 0 && type <= 2;
        if (auto it = byType.find(code); it != byType.end()) return loopType ? it->second[type] : 6060;
        // Variant 1 replaces the rows of codes 34 to 37 only; other codes, and the three-argument
        // form, stay with byFlagType. Code 35 with flag 1 and type 2 has index 3 + 2 = 5, which is
        // 6133 for variant 1 and 6077 for variant 0.
        const auto& table = form >= 4 && variant == 1 && variantOne.count(code) ? variantOne : byFlagType;
        if (auto it = table.find(code); it != table.end()) return loopType ? it->second[(flag ? 3 : 0) + type] : 6060;
        return 6060;
    }
};

TEST(Lookups, EveryCodeFlagTypeVariantAndMultiplierMatchesTheTables)
{
    const Transcription t;
    int mismatches = 0;
    // Runs one code below zero and past the last listed code, so that the fallback 6060 is checked
    // too. Flag 7 shows that any nonzero flag counts as set, and multiplier 61 that 62 is a
    // special value rather than a threshold starting lower. Types outside 0..2 are left to the
    // cases worked by hand.
    for (int code = -1; code <= 1000; ++code)
        for (int flag : {0, 1, 7})
            for (int type : {0, 1, 2})
                for (int variant : {0, 1})
                    for (int multiplier : {0, 61, 62}) {
                        const UINT three = pixoran::BitmapIdOf(code, flag, type);
                        const UINT four = pixoran::BitmapIdOf(code, flag, type, variant);
                        const UINT five = pixoran::BitmapIdOf(code, flag, type, variant, multiplier);
                        const UINT e3 = t.Expected(3, code, flag, type, variant, multiplier);
                        const UINT e4 = t.Expected(4, code, flag, type, variant, multiplier);
                        const UINT e5 = t.Expected(5, code, flag, type, variant, multiplier);
                        // The count rises only on a mismatch, because && skips the increment
                        // otherwise. Ten mismatches are described in full; later ones are just
                        // counted, so one wrong table row cannot flood the output.
                        if ((three != e3 || four != e4 || five != e5) && ++mismatches <= 10)
                            ADD_FAILURE() << "code " << code << " flag " << flag << " type " << type << " variant "
                                          << variant << " multiplier " << multiplier << ": " << three << "/" << four
                                          << "/" << five << " expected " << e3 << "/" << e4 << "/" << e5;
                    }
    EXPECT_EQ(mismatches, 0);
}

struct Case {
    int form;
    // In order: code, flag, type, variant, multiplier. A shorter form leaves the rest out of its
    // braces, and they become 0.
    int args[5];
    UINT id;
};

TEST(Lookups, CasesWorkedByHand)
{
    // Ids written out by hand also catch an error in Transcription itself, which the sweep could
    // share with the library.
    const Case cases[] = {
        {3, {2, 1, 1}, 6003},        {3, {39, 0, 0}, 6030},       {3, {37, 0, 0}, 6061},
        {3, {72, 0, 1}, 6154},       {3, {72, 0, 2}, 6147},       {3, {50, 1, 0}, 6108},
        {3, {0, 0, 0}, 6060},        {3, {107, 0, 0}, 6060},      {4, {2, 0, 0, 0}, 6060},
        {4, {35, 1, 2, 1}, 6133},    {4, {35, 1, 2, 0}, 6077},    {4, {34, 0, 1, 1}, 6111},
        {5, {52, 0, 0, 0, 62}, 6144}, {5, {17, 1, 0, 0, 62}, 6141}, {5, {39, 1, 0, 0, 62}, 6192},
        {5, {17, 1, 2, 0, 62}, 6073}, {5, {107, 0, 0, 0, 0}, 6187},
        // Other multipliers keep the PFC plants' first pictures.
        {5, {52, 0, 0, 0, 0}, 6136}, {5, {53, 0, 0, 0, 7}, 6137},
        // A loop type outside 0..2 has no picture, except for the modulator's own rule.
        {3, {4, 1, 3}, 6060}, {3, {18, 0, -1}, 6060}, {4, {35, 0, 5, 1}, 6060}, {3, {72, 0, 9}, 6147},
        {5, {502, 0, 3, 0, 0}, 6060}, {3, {3, 0, 7}, 6004},
    };
    for (const Case& c : cases) {
        const int* a = c.args;
        // The form picks the overload. Passing 0 for the missing arguments would not do: code 2
        // gives 6003 with three arguments and 6060 with four.
        const UINT got = c.form == 3 ? pixoran::BitmapIdOf(a[0], a[1], a[2])
                         : c.form == 4 ? pixoran::BitmapIdOf(a[0], a[1], a[2], a[3])
                                       : pixoran::BitmapIdOf(a[0], a[1], a[2], a[3], a[4]);
        EXPECT_EQ(got, c.id) << "form " << c.form << " code " << a[0] << " flag " << a[1] << " type " << a[2];
    }
    // The sensor placeholder by type in all three forms.
    const UINT placeholders[] = {6098, 6092, 6104};
    for (int type = 0; type < 3; ++type) {
        EXPECT_EQ(pixoran::BitmapIdOf(502, 0, type), placeholders[type]);
        EXPECT_EQ(pixoran::BitmapIdOf(502, 0, type, 0), placeholders[type]);
        EXPECT_EQ(pixoran::BitmapIdOf(502, 0, type, 0, 0), placeholders[type]);
    }
}

TEST(Lookups, BmpIdFromTheMapAndTheSubMap)
{
    // The sub value is part of the key, with no falling back from one map to the other: 52 has
    // pictures for 61 and 62 but gives 6060 for 0, while 3 has one for 0 but gives 6060 for 61.
    struct {
        int code, sub;
        UINT id;
    } cases[] = {{3, 0, 6004},   {52, 62, 6144}, {53, 61, 6137}, {52, 61, 6136}, {53, 62, 6146},
                 {52, 0, 6060},  {3, 61, 6060},  {999, 0, 6060}, {304, 0, 6197}, {303, 0, 6196},
                 {84, 0, 6153},  {44, 0, 6060},  {52, 63, 6060}, {-1, 0, 6060}};
    for (const auto& c : cases) EXPECT_EQ(GetBmpID(c.code, c.sub), c.id) << c.code << ", " << c.sub;
    // A second lookup of a missing code answers the same.
    EXPECT_EQ(GetBmpID(999, 0), 6060u);
}

TEST(Lookups, MetafileIdsAreABijectionOntoTheHeldMetafiles)
{
    struct {
        int code;
        UINT id;
    } cases[] = {{999, 0},   {343, 0},    {342, 6304}, {1, 6199},   {10, 6250},  {104, 6202},
                 {804, 6270}, {766, 6423}, {671, 6425}, {0, 0},     {319, 6281}, {405, 6305},
                 {661, 6364}, {662, 0},   {708, 6365}, {906, 0},   {904, 6275}, {303, 6208}};
    for (const auto& c : cases) EXPECT_EQ(GetEmfID(c.code), c.id) << c.code;

    // Keyed by id, so that emplace fails when a second code yields an id already seen; the message
    // then names both codes.
    std::map<UINT, int> codeOf;
    for (int code = -10; code <= 2000; ++code) {
        UINT id = GetEmfID(code);
        // 0 means no metafile. Many codes share it, so it must stay out of the uniqueness check.
        if (!id) continue;
        EXPECT_TRUE(codeOf.emplace(id, code).second) << "codes " << codeOf[id] << " and " << code << " share " << id;
    }
    const std::vector<UINT>& held = pixoran::HeldMetafileIds();
    EXPECT_EQ(held.size(), 219u);
    EXPECT_EQ(codeOf.size(), held.size());
    // Together with the equal sizes, this shows that no code names an id outside the held list,
    // provided that list has no duplicates.
    for (UINT id : held) EXPECT_TRUE(codeOf.count(id)) << id << " is named by no code";
    for (UINT absent : {6251u, 6255u, 6257u, 6269u, 6271u}) EXPECT_FALSE(codeOf.count(absent)) << absent;
}

TEST(Lookups, EveryBitmapATableNamesIsHeldAndTheHeldSetHasItsGaps)
{
    const std::vector<UINT>& held = pixoran::HeldBitmapIds();
    EXPECT_EQ(held.size(), 169u);
    const std::set<UINT> heldSet(held.begin(), held.end());
    for (UINT gap : {6006u, 6015u, 6022u, 6027u, 6062u, 6083u, 6131u, 6143u, 6168u, 6175u})
        EXPECT_FALSE(heldSet.count(gap)) << gap;
    // Collects the answers of GetBmpID and of all three forms, including the fallback 6060, which
    // therefore has to be held as well.
    std::set<UINT> reached;
    for (int code = -1; code <= 1000; ++code) {
        reached.insert(GetBmpID(code, 0));
        for (int sub : {61, 62}) reached.insert(GetBmpID(code, sub));
        // The comma operators join the three inserts into the single statement of the innermost
        // loop, so each combination is asked in every form.
        for (int flag : {0, 1})
            for (int type : {0, 1, 2})
                for (int variant : {0, 1})
                    for (int multiplier : {0, 61, 62}) reached.insert(pixoran::BitmapIdOf(code, flag, type, variant, multiplier)),
                        reached.insert(pixoran::BitmapIdOf(code, flag, type, variant)),
                        reached.insert(pixoran::BitmapIdOf(code, flag, type));
    }
    for (UINT id : reached) EXPECT_TRUE(heldSet.count(id)) << id << " is reached but not held";
    // The two held ids that no table reaches.
    std::set<UINT> unreached;
    for (UINT id : held)
        if (!reached.count(id)) unreached.insert(id);
    // Compared as an exact set: a newly held picture that no table names fails here, and so does a
    // table entry that starts to reach 6155 or 6195.
    EXPECT_EQ(unreached, (std::set<UINT>{6155, 6195}));
}

} // namespace
