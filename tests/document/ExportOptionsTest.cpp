// Which exporting ways a design offers and which one the options open on.
#include "document/ExportOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The members from digital to plantType are the inputs copied into ExportOptions; keyword is the
// stored way, and enabled and way are the expected results.
struct Case {
    const char* name;
    int designType, compensator;
    int digital = 0, userPlantKind = -1, sensor = 18, multiplier = 0, innerCompensator = 0, plantType = 3;
    const char* keyword = "components";
    // Enabled ways as their button ids, and the way the dialog opens on.
    const char* enabled = "";
    int way = 0;
};

// Joins the ids of the enabled ways with single blanks in index order, so one string comparison
// catches a missing, extra or misplaced way. Ways 0 and 1 give "1191 1422"; no enabled way gives
// an empty string.
std::string EnabledIds(const ExportOptions& o)
{
    std::string ids;
    for (int i = 0; i < 4; ++i)
        if (o.wayEnabled[i]) ids += (ids.empty() ? "" : " ") + std::to_string(ExportOptions::kWayIds[i]);
    return ids;
}

TEST(ExportOptions, WaysOfEachDesign)
{
    // In each row the dialog opens on the first enabled way. The digital PI asks for "components",
    // way 0, but has 1423 alone and opens on 2. The three-phase design opens on 1 although its
    // stored "c_code", way 3, is enabled too.
    const Case cases[] = {
        {"analog Type 3", 1, 4, 0, -1, 18, 0, 0, 3, "components", "1191 1422", 0},
        {"digitally implemented Type 3", 1, 4, 1, -1, 18, 0, 0, 3, "components", "1191 1422 1423", 0},
        {"digital PI", 1, 56, 0, -1, 18, 0, 0, 3, "components", "1423", 2},
        {"text plant on the embedded divider", 1, 4, 0, 2005, 19, 0, 0, 38, "components", "1191", 0},
        {"peak current mode PI", 5218, 39, 0, -1, 18, 0, 0, 3, "components", "1422", 1},
        {"peak current mode Type 3", 5218, 4, 0, -1, 18, 0, 0, 3, "sdomain", "1191", 0},
        {"unattenuated on the double loop", 2, 35, 1, -1, 18, 0, 0, 3, "zdomain", "1191", 0},
        {"PFC with the UC3854A", 3, 4, 0, -1, 18, 62, 4, 3, "sdomain", "1191", 0},
        {"PFC with the multiplier", 3, 4, 0, -1, 18, 61, 4, 3, "components", "1422", 1},
        {"stored z domain on an analog loop", 1, 4, 0, -1, 18, 0, 0, 3, "zdomain", "1191 1422", 0},
        {"three-phase", 105, 0, 0, -1, 18, 0, 0, 0, "c_code", "1422 1424", 1},
    };
    for (const Case& c : cases) {
        // A fresh object for each row keeps the enabled ways of one design from leaking into the
        // next.
        ExportOptions o;
        o.designType = c.designType;
        o.compensator = c.compensator;
        o.digital = c.digital;
        o.userPlantKind = c.userPlantKind;
        o.sensor = c.sensor;
        o.multiplier = c.multiplier;
        o.innerCompensator = c.innerCompensator;
        o.plantType = c.plantType;
        o.keyword = c.keyword;
        o.getPowerStage = 0;
        o.getInitialConditions = 0;
        // Initialize works out wayEnabled and way from the fields above, so it has to run after
        // they are all set.
        o.Initialize();
        EXPECT_EQ(EnabledIds(o), c.enabled) << c.name;
        EXPECT_EQ(o.way, c.way) << c.name;
    }
}

TEST(ExportOptions, GetFlags)
{
    // The three-phase design always gives its power stage and initial conditions; a text-file
    // plant has none to give.
    const struct {
        // The same starting value goes into both flags and the same result is expected of both.
        // The last two rows, plant 3 with 1 and with 0, show that a stored choice survives where
        // the boxes are enabled; in the other rows it is overridden and the boxes are disabled.
        int designType, plantType;
        int flagsBefore, flagsAfter;
        bool boxesEnabled;
    } cases[] = {{105, 0, 0, 1, false}, {1, 38, 1, 0, false}, {1, 16, 1, 0, false}, {1, 3, 1, 1, true}, {1, 3, 0, 0, true}};
    for (const auto& c : cases) {
        ExportOptions o;
        o.designType = c.designType;
        o.plantType = c.plantType;
        o.compensator = 4;
        o.getPowerStage = o.getInitialConditions = c.flagsBefore;
        o.Initialize();
        EXPECT_EQ(o.getPowerStage, c.flagsAfter) << c.designType << " " << c.plantType;
        EXPECT_EQ(o.getInitialConditions, c.flagsAfter) << c.designType << " " << c.plantType;
        EXPECT_EQ(o.getFlagsEnabled, c.boxesEnabled) << c.designType << " " << c.plantType;
    }
}

TEST(ExportOptions, KeywordsOfTheWays)
{
    // The position in this array is the way's index, so the loop checks the mapping in both
    // directions.
    const char* keywords[] = {"components", "sdomain", "zdomain", "c_code"};
    for (int way = 0; way < 4; ++way) {
        EXPECT_EQ(ExportOptions::KeywordOfWay(way), CString(keywords[way]));
        EXPECT_EQ(ExportOptions::WayOfKeyword(keywords[way]), way);
    }
    // An index out of range and an unknown keyword both fall back to way 0, "components", so a bad
    // stored value still gives a valid way.
    EXPECT_EQ(ExportOptions::KeywordOfWay(-1), CString("components"));
    EXPECT_EQ(ExportOptions::WayOfKeyword("parts"), 0);
}

} // namespace
