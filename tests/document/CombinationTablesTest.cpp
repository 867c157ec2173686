/*
 * Checks the tables of valid design combinations, in which each choice narrows the list offered
 * for the next one. One test walks every path by feeding the ids of one query as keys into the
 * next, then compares the total with the table's own count and a fixed number. Another pins chosen
 * lists, including their order and the empty answers for keys that don't belong together. The rest
 * cover repeated initialisation, the independence of returned lists, and documents that come with
 * their tables filled. The tables must be initialised before they answer with anything but empty
 * lists.
 */
#include "document/CtrolDoc.h"
#include "document/tables/TcDL.h"
#include "document/tables/TcPFC.h"
#include "document/tables/TcPeak.h"
#include "document/tables/TcSL.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int>;

// The four tables, filled and ready to query. Tests hold it as a const object, so the queries they
// call through it have to be const members.
struct Tables {
    CTcSL sl;
    CTcDL dl;
    CTcPeak peak;
    CTcPFC pfc;
    // Written out rather than defaulted because a const object without an initializer needs a
    // user-provided constructor, besides the need to fill the tables here.
    Tables()
    {
        sl.Init();
        dl.Init();
        peak.Init();
        pfc.Init();
    }
};

// Every level of a table reached through a query: no list is empty, no id repeats within a list.
// Answers the number of complete paths, counted by walking the queries themselves.
long WalkLevels(const std::function<Ids(const Ids&)>& query, Ids keys, int depth, std::string& problem)
{
    // The number of keys chosen so far selects the level: no keys asks for the first list, one key
    // for the second, and so on.
    const Ids ids = query(keys);
    // Only the first problem is kept, so a later one can't overwrite it. The walk goes on
    // regardless, and an empty list simply adds no paths.
    if (ids.empty() && problem.empty()) problem = "an empty list under " + std::to_string(keys.size()) + " keys";
    // A set drops duplicates, so a smaller set than list means that some id occurs twice.
    if (std::set<int>(ids.begin(), ids.end()).size() != ids.size() && problem.empty()) problem = "a repeated id";
    // At the last level each id completes one path, so the list's size is the count. With depth 3
    // and keys {16, 85}, 2 + 1 == 3 returns the 8 compensators listed there; 85 is the only sensor
    // of 16, so that plant adds 8 paths in total.
    if (static_cast<int>(keys.size()) + 1 == depth) return static_cast<long>(ids.size());
    long n = 0;
    for (int id : ids) {
        // Each branch extends its own copy, so the keys of one id never leak into its siblings.
        Ids next = keys;
        next.push_back(id);
        n += WalkLevels(query, next, depth, problem);
    }
    return n;
}

TEST(CombinationTables, CompletePathsAndListInvariants)
{
    const Tables t;
    const std::function<Ids(const Ids&)> sl = [&](const Ids& k) -> Ids {
        switch (k.size()) {
        case 0: return t.sl.GetPlants();
        case 1: return t.sl.GetSensors(k[0]);
        // Reached with two keys, provided the walk's depth is 3. A larger depth would land here
        // again with a third key that is ignored, so depth and switch must change together.
        default: return t.sl.GetCompensators(k[0], k[1]);
        }
    };
    const std::function<Ids(const Ids&)> peak = [&](const Ids& k) -> Ids {
        switch (k.size()) {
        case 0: return t.peak.GetPlants();
        case 1: return t.peak.GetSensors(k[0]);
        default: return t.peak.GetCompensators(k[0], k[1]);
        }
    };
    // Five levels: the outer lists depend on the inner choices as well as on the plant, so every
    // earlier key is passed on.
    const std::function<Ids(const Ids&)> dl = [&](const Ids& k) -> Ids {
        switch (k.size()) {
        case 0: return t.dl.GetPlants();
        case 1: return t.dl.GetInnerSensors(k[0]);
        case 2: return t.dl.GetInnerCompensators(k[0], k[1]);
        case 3: return t.dl.GetOuterSensors(k[0], k[1], k[2]);
        default: return t.dl.GetOuterCompensators(k[0], k[1], k[2], k[3]);
        }
    };
    // Here the plant is the third key, after the multiplier and the inner sensor, unlike the other
    // tables, where it comes first.
    const std::function<Ids(const Ids&)> pfc = [&](const Ids& k) -> Ids {
        switch (k.size()) {
        case 0: return t.pfc.GetMultipliers();
        case 1: return t.pfc.GetInnerSensors(k[0]);
        case 2: return t.pfc.GetPlants(k[0], k[1]);
        case 3: return t.pfc.GetInnerCompensators(k[0], k[1], k[2]);
        case 4: return t.pfc.GetOuterSensors(k[0], k[1], k[2], k[3]);
        default: return t.pfc.GetOuterCompensators(k[0], k[1], k[2], k[3], k[4]);
        }
    };
    const struct {
        const char* name;
        // Refers to the named function objects above, which outlive the loop that uses them.
        const std::function<Ids(const Ids&)>& query;
        int depth;
        long paths;
        long counted;
    } cases[] = {
        {"single loop", sl, 3, 482, t.sl.CountPaths()},
        {"peak current mode", peak, 3, 65, t.peak.CountPaths()},
        {"double loop", dl, 5, 1170, t.dl.CountPaths()},
        {"PFC", pfc, 6, 224, t.pfc.CountPaths()},
    };
    for (const auto& c : cases) {
        // Fresh for each case, since the walk keeps whatever problem it finds already recorded.
        std::string problem;
        EXPECT_EQ(WalkLevels(c.query, {}, c.depth, problem), c.paths) << c.name;
        EXPECT_EQ(c.counted, c.paths) << c.name;
        // Has to follow the walk, which fills the text; an empty string means no list broke a
        // rule.
        EXPECT_EQ(problem, "") << c.name;
    }
}

// Vectors compare element by element, so a row fails on a changed order as well as on a missing or
// extra id.
TEST(CombinationTables, QueriesAnswerInTableOrder)
{
    const Tables t;
    const Ids all{17, 4, 30, 39, 56, 57, 86, 87};
    // The full list above without 56, 57 and 87, in the same order.
    const Ids analog{17, 4, 30, 39, 86};
    // Rows expecting {} cover keys absent from the table and keys that exist only under another
    // parent. For example, (45, 20, 17) offers 50, 19 and 85, so adding 18 as the fourth key
    // yields nothing, while inner compensator 39 in place of 17 does offer 18.
    const struct {
        const char* what;
        Ids got;
        Ids expected;
    } cases[] = {
        {"SL plants", t.sl.GetPlants(), {3, 6, 5, 7, 8, 9, 10, 11, 12, 13, 32, 33, 301, 302, 303, 304, 2, 38, 26, 27, 16}},
        {"SL sensors of 16", t.sl.GetSensors(16), {85}},
        {"SL compensators of (16, 85)", t.sl.GetCompensators(16, 85), all},
        {"SL sensors of a flyback", t.sl.GetSensors(12), {18, 19, 50, 85}},
        {"SL sensors of a current-sensed buck", t.sl.GetSensors(6), {20, 21, 85}},
        {"SL sensors of the current-sensed bridge", t.sl.GetSensors(304), {20, 21, 85}},
        {"SL sensors of 80 (peak-current plants are elsewhere)", t.sl.GetSensors(80), {}},
        {"SL compensators of (3, 19)", t.sl.GetCompensators(3, 19), {34, 35, 36}},
        {"SL compensators of (3, 18)", t.sl.GetCompensators(3, 18), all},
        {"SL compensators of (2, 18)", t.sl.GetCompensators(2, 18), analog},
        {"SL compensators of (38, 21)", t.sl.GetCompensators(38, 21), analog},
        {"SL compensators of (3, 20): key not in its list", t.sl.GetCompensators(3, 20), {}},
        {"SL compensators under a missing plant", t.sl.GetCompensators(44, 18), {}},
        {"Peak plants", t.peak.GetPlants(), {80, 81, 82, 83, 84}},
        {"Peak sensors of 83", t.peak.GetSensors(83), {50, 19, 85}},
        {"Peak sensors of 80", t.peak.GetSensors(80), {18, 19, 85}},
        {"Peak compensators of (84, 19)", t.peak.GetCompensators(84, 19), {34, 35, 36}},
        {"Peak compensators of (80, 85)", t.peak.GetCompensators(80, 85), analog},
        {"DL plants", t.dl.GetPlants(), {40, 41, 42, 43, 45, 46}},
        {"DL inner sensors of 44", t.dl.GetInnerSensors(44), {}},
        {"DL inner sensors of 40", t.dl.GetInnerSensors(40), {20, 21, 85}},
        {"DL inner compensators of (45, 21)", t.dl.GetInnerCompensators(45, 21), analog},
        {"DL outer sensors of (45, 20, 39)", t.dl.GetOuterSensors(45, 20, 39), {18, 19, 85}},
        {"DL outer sensors of (45, 20, 17)", t.dl.GetOuterSensors(45, 20, 17), {50, 19, 85}},
        {"DL outer sensors of (46, 21, 86)", t.dl.GetOuterSensors(46, 21, 86), {50, 19, 85}},
        {"DL outer sensors of (46, 85, 86)", t.dl.GetOuterSensors(46, 85, 86), {18, 19, 85}},
        {"DL outer sensors of (43, 21, 4)", t.dl.GetOuterSensors(43, 21, 4), {18, 19, 85}},
        {"DL outer compensators of (45, 20, 17, 50)", t.dl.GetOuterCompensators(45, 20, 17, 50), analog},
        {"DL outer compensators of (40, 85, 30, 19)", t.dl.GetOuterCompensators(40, 85, 30, 19), {34, 35, 36}},
        {"DL outer compensators of (45, 20, 17, 18)", t.dl.GetOuterCompensators(45, 20, 17, 18), {}},
        {"PFC multipliers", t.pfc.GetMultipliers(), {61, 62}},
        {"PFC inner sensors of 61", t.pfc.GetInnerSensors(61), {21}},
        {"PFC plants of (61, 70)", t.pfc.GetPlants(61, 70), {}},
        {"PFC plants of (62, 70)", t.pfc.GetPlants(62, 70), {52, 53}},
        {"PFC inner compensators of (62, 70, 53)", t.pfc.GetInnerCompensators(62, 70, 53), {17, 30, 39, 86}},
        {"PFC inner compensators of (61, 21, 53)", t.pfc.GetInnerCompensators(61, 21, 53), analog},
        {"PFC outer sensors of (61, 21, 52, 4)", t.pfc.GetOuterSensors(61, 21, 52, 4), {50, 85}},
        {"PFC outer sensors of (62, 70, 52, 30)", t.pfc.GetOuterSensors(62, 70, 52, 30), {18, 19, 85}},
        {"PFC outer compensators of (61, 21, 53, 39, 50)", t.pfc.GetOuterCompensators(61, 21, 53, 39, 50),
         {17, 4, 30, 39, 31, 86}},
        {"PFC outer compensators of (62, 70, 52, 17, 18)", t.pfc.GetOuterCompensators(62, 70, 52, 17, 18),
         {17, 30, 39, 31, 86}},
        {"PFC outer compensators of (62, 70, 53, 86, 19)", t.pfc.GetOuterCompensators(62, 70, 53, 86, 19),
         {34, 36, 37}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(CombinationTables, InitReplacesAndQueriesCopy)
{
    CTcSL sl;
    // Before Init a query answers with an empty list and the count is 0.
    EXPECT_TRUE(sl.GetPlants().empty());
    EXPECT_TRUE(sl.GetSensors(3).empty());
    EXPECT_EQ(sl.CountPaths(), 0);
    sl.Init();
    // The second call must replace the contents: if it appended, the 21 plants would be listed
    // twice and the checks below would fail.
    sl.Init();
    EXPECT_EQ(sl.CountPaths(), 482);
    EXPECT_EQ(sl.GetPlants().size(), 21u);

    CTcDL dl;
    // The same keys give 50, 19 and 85 once the table is filled, so the empty answer comes from
    // the missing Init.
    EXPECT_TRUE(dl.GetOuterSensors(45, 20, 17).empty());
    dl.Init();
    dl.Init();
    EXPECT_EQ(dl.CountPaths(), 1170);

    Ids result = sl.GetCompensators(3, 19);
    // Changes an existing element and then the length, so the query repeated below would show
    // either change if the list were shared with the table.
    result[0] = 99;
    result.push_back(4);
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(sl.GetCompensators(3, 19), (Ids{34, 35, 36}));
}

TEST(CombinationTables, EveryDocumentHoldsFilledTables)
{
    // No Init is called here: a newly constructed document must already have its tables filled.
    // The totals repeat those of the first test, so a change to a table has to update both places.
    CCtrolDoc a;
    CCtrolDoc b;
    EXPECT_EQ(a.m_tcSL.CountPaths(), 482);
    EXPECT_EQ(a.m_tcDL.CountPaths(), 1170);
    EXPECT_EQ(a.m_tcPeak.CountPaths(), 65);
    EXPECT_EQ(a.m_tcPFC.CountPaths(), 224);
    EXPECT_EQ(a.m_tcSL.GetPlants(), b.m_tcSL.GetPlants());
}

} // namespace
