#include "core/NameTables.h"

#include "tests/core/TableFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// name_tables.tsv: the four published name tables (table, type id, name).
TEST(NameTables, EveryNameMatchesThePublishedTables)
{
    auto rows = tables::ReadTable("name_tables.tsv");
    ASSERT_EQ(rows.size(), 57u);
    std::map<std::string, int> perTable;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 3u);
        int id = std::stoi(r[1]);
        SCOPED_TRACE(r[0] + " " + r[1]);
        CString name;
        if (r[0] == "Regulator") name = GetRegulatorName(id);
        else if (r[0] == "Multiplier") name = GetMultiplierName(id);
        else if (r[0] == "Plant") name = GetPlantName(id);
        else if (r[0] == "Sensor") name = GetSensorName(id);
        else FAIL() << "unknown table";
        EXPECT_EQ(name.str(), r[2]);
        ++perTable[r[0]];
    }
    auto filled = [](const std::map<int, CString>& m) {
        int n = 0;
        for (const auto& [id, name] : m) n += name.IsEmpty() ? 0 : 1;
        return n;
    };
    EXPECT_EQ(filled(RegulatorNames()), perTable["Regulator"]);
    EXPECT_EQ(filled(MultiplierNames()), perTable["Multiplier"]);
    EXPECT_EQ(filled(PlantNames()), perTable["Plant"]);
    EXPECT_EQ(filled(SensorNames()), perTable["Sensor"]);
}

TEST(NameTables, UnknownIdGivesAnEmptyNameAndRecordsIt)
{
    EXPECT_EQ(GetPlantName(3), "Buck (voltage mode controlled)");
    EXPECT_TRUE(GetPlantName(44).IsEmpty());
    EXPECT_TRUE(GetPlantName(1).IsEmpty());
    EXPECT_EQ(PlantNames().count(44), 1u);
    EXPECT_TRUE(GetSensorName(4).IsEmpty()); // a compensator id is no sensor
    EXPECT_EQ(GetMultiplierName(62), "UC3854A Multiplier");
}

} // namespace
