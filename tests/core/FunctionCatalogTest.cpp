#include "core/FunctionCatalog.h"

#include "tests/core/TableFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// function_catalog.tsv: the transfer-function catalogue as published, one row per function id
// (id, symbol, caption, red, green, blue, line type, flag).
TEST(FunctionCatalog, EveryEntryMatchesThePublishedTable)
{
    auto rows = tables::ReadTable("function_catalog.tsv");
    ASSERT_EQ(rows.size(), 99u);
    std::set<int> listed;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 8u);
        int id = std::stoi(r[0]);
        listed.insert(id);
        SCOPED_TRACE("function id " + r[0]);
        EXPECT_EQ(GetFunctionSymbol(id).str(), r[1]);
        EXPECT_EQ(GetFunctionCaption(id).str(), r[2]);
        EXPECT_EQ(GetFunctionColor(id), RGB(std::stoi(r[3]), std::stoi(r[4]), std::stoi(r[5])));
        EXPECT_EQ(GetFunctionAttribute(id), std::stoi(r[6]));
        EXPECT_EQ(GetFunctionFlag(id), r[7] == "1");
    }
    // Nothing else is listed: the ids of 1..104 missing from the table (23, 24, 68 to 70) are
    // empty, and so is every other entry of the map.
    for (int id = 1; id <= 104; ++id) {
        if (listed.count(id)) continue;
        SCOPED_TRACE("function id " + std::to_string(id));
        EXPECT_TRUE(GetFunctionSymbol(id).IsEmpty());
        EXPECT_EQ(GetFunctionColor(id), 0u);
    }
    int filled = 0;
    for (const auto& [id, e] : FunctionCatalog())
        if (!e.symbol.IsEmpty()) ++filled;
    EXPECT_EQ(filled, 99);
}

// wave_graph_catalog.tsv: the waveform-graph catalogue as published (graph id, title, x label,
// logarithmic x, x units, y label, y units).
TEST(FunctionCatalog, EveryWaveGraphMatchesThePublishedTable)
{
    auto rows = tables::ReadTable("wave_graph_catalog.tsv");
    ASSERT_EQ(rows.size(), 35u);
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 7u);
        int id = std::stoi(r[0]);
        SCOPED_TRACE("graph id " + r[0]);
        EXPECT_EQ(GetWaveGraphTitle(id).str(), r[1]);
        EXPECT_EQ(GetWaveGraphXLabel(id).str(), r[2]);
        EXPECT_EQ(GetWaveGraphFlag(id), r[3] == "1");
        EXPECT_EQ(GetWaveGraphXUnits(id).str(), r[4]);
        EXPECT_EQ(GetWaveGraphYLabel(id).str(), r[5]);
        EXPECT_EQ(GetWaveGraphYUnits(id).str(), r[6]);
    }
    int filled = 0;
    for (const auto& [id, e] : WaveGraphCatalog())
        if (!e.title.IsEmpty()) ++filled;
    EXPECT_EQ(filled, 35);
}

TEST(FunctionCatalog, UnknownIdsGiveAndRecordTheEmptyEntry)
{
    EXPECT_TRUE(GetFunctionSymbol(24).IsEmpty());
    EXPECT_EQ(GetFunctionColor(24), 0u);
    EXPECT_EQ(GetFunctionAttribute(24), 0);
    EXPECT_FALSE(GetFunctionFlag(24));
    EXPECT_EQ(FunctionCatalog().count(24), 1u);
    EXPECT_TRUE(GetWaveGraphTitle(1).IsEmpty());
    EXPECT_TRUE(GetWaveGraphXLabel(37).IsEmpty());
    EXPECT_FALSE(GetWaveGraphFlag(37));
    EXPECT_EQ(WaveGraphCatalog().count(1), 1u);
}

TEST(FunctionCatalog, LoopFunctionsStartAbove38)
{
    EXPECT_FALSE(IsLoopFunctionId(1));
    EXPECT_FALSE(IsLoopFunctionId(38));
    EXPECT_TRUE(IsLoopFunctionId(39));
    EXPECT_TRUE(IsLoopFunctionId(121));
}

} // namespace
