/*
 * Checks the id-to-name lookups for regulators, multipliers, plants and sensors against a table
 * file, then the on-screen plant names and the suffix given to equation elements. The lookups by
 * id share maps that outlive a single test, and asking for an unknown id leaves an empty entry in
 * them. Code that walks or counts a map therefore skips empty names, which keeps the tests
 * independent of their order.
 */
#include "core/NameTables.h"

#include "core/MetaFunci.h"

#include "tests/core/TableFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// name_tables.tsv: the four published name tables (table, type id, name).
TEST(NameTables, EveryNameMatchesThePublishedTables)
{
    auto rows = tables::ReadTable("name_tables.tsv");
    // Without a fixed row count, a truncated or empty file would let the loop below pass with
    // little or nothing compared.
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
    // Counts real names only, since size() would also include the empty entries left by failed
    // lookups.
    auto filled = [](const std::map<int, CString>& m) {
        int n = 0;
        for (const auto& [id, name] : m) n += name.IsEmpty() ? 0 : 1;
        return n;
    };
    // The loop proves that listed names are right; equal counts also reveal a name in the map that
    // the file lacks.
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
    // Relies on the lookup of 44 above having run first.
    EXPECT_EQ(PlantNames().count(44), 1u);
    EXPECT_TRUE(GetSensorName(4).IsEmpty()); // a compensator id is no sensor
    EXPECT_EQ(GetMultiplierName(62), "UC3854A Multiplier");
}

// What the screen shows of a plant keeps its topology and says in words the control codes of the
// double-loop and peak-current-mode plants; the other names are the table's.
TEST(NameTables, PlantNamesOnScreenCarryNoControlCodes)
{
    const char* const codes[] = {"_", "LCS", "DCS", "PCMC"};
    for (const auto& [id, name] : PlantNames()) {
        if (name.IsEmpty()) continue;
        SCOPED_TRACE(name.str());
        const std::string shown = GetPlantDisplayName(id).str();
        for (const char* code : codes) EXPECT_EQ(shown.find(code), std::string::npos) << code;
        // "Buck (voltage mode controlled)" gives "Buck". A name without " (" is kept whole,
        // because find returns npos.
        const std::string topology = name.str().substr(0, name.str().find(" ("));
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test.
        EXPECT_EQ(shown.rfind(topology, 0), 0u) << shown;
        // "CS_VMC" is the shared tail that catches both LCS_VMC and DCS_VMC.
        const bool coded = name.str().find("CS_VMC") != std::string::npos || name.str().find("PCMC") != std::string::npos;
        if (!coded) {
            EXPECT_EQ(shown, name.str());
        }
    }
    EXPECT_EQ(GetPlantDisplayName(40), "Buck (L-current loop)");
    EXPECT_EQ(GetPlantDisplayName(45), "Flyback (diode-current loop)");
    EXPECT_EQ(GetPlantDisplayName(82), "Buck-Boost (peak current mode)");
}

// An equation that assigns its own sampling period and uses z, and one in s.
const char* const kOnZ = "Ts=1e-5\r\nreturn z";
const char* const kOnS = "return s";

TEST(NameTables, EquationElementsInZGetTheSuffix)
{
    struct Case {
        // The pointer type selects the overload that takes an element instead of an id.
        CString (*name)(const CMetaFunci&);
        int type;
        const char* equation;
        const char* expected;
    };
    // The suffix needs both an equation type and an equation in z: type 26 gains "(z)" with kOnZ
    // but not with kOnS, while type 3 ignores its equation text.
    const Case cases[] = {
        {GetPlantName, 26, kOnZ, "Equation (voltage mode)(z)"},
        {GetPlantName, 26, kOnS, "Equation (voltage mode)"},
        {GetPlantName, 16, kOnZ, "Equation(z)"},
        {GetPlantName, 27, kOnZ, "Equation (current mode)(z)"},
        {GetPlantName, 3, kOnZ, "Buck (voltage mode controlled)"},
        {GetRegulatorName, 87, kOnZ, "Equation digital(z)"},
        {GetRegulatorName, 86, kOnZ, "Equation(z)"},
        {GetRegulatorName, 86, kOnS, "Equation"},
        {GetRegulatorName, 17, kOnZ, "Type 2"},
        {GetSensorName, 85, kOnZ, "Equation(z)"},
        {GetSensorName, 85, "", "Equation"},
        {GetSensorName, 18, kOnZ, "Voltage divider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.equation);
        CMetaFunci element;
        element.m_type = c.type;
        element.m_equation = c.equation;
        EXPECT_EQ(c.name(element), c.expected);
    }
}

} // namespace
