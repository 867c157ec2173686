#include "tests/ArchiveBytes.h"
#include "libs/common/Tabla.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

using dv::testing::load;
using dv::testing::store;

void fill(CTabla& t, const std::vector<std::vector<double>>& rows)
{
    t.Allocate(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) t.getRows()[i][j] = rows[i][j];
}

TEST(Tabla, AllocateAndReset)
{
    CTabla t;
    EXPECT_EQ(t.getRows(), nullptr);
    t.Allocate(2, 3);
    ASSERT_EQ(t.GetRowCount(), 2);
    ASSERT_EQ(t.GetColumnCount(), 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(t.getRows()[i][j], 0.0);
    t.Allocate(0, 3);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetColumnCount(), 0);
    EXPECT_EQ(t.getRows(), nullptr);
    t.Alloc(1, 1);
    EXPECT_EQ(t.GetRowCount(), 1);
    t.Reset();
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.getRows(), nullptr);
}

TEST(Tabla, ToLinearRadians)
{
    CTabla t;
    fill(t, {{100, 20, 180}, {5, -40, -90}});
    t.ToLinearRadians();
    EXPECT_EQ(t.getRows()[0][0], 100.0);
    EXPECT_DOUBLE_EQ(t.getRows()[0][1], 10.0);
    EXPECT_DOUBLE_EQ(t.getRows()[0][2], 3.14159265358979323846);
    EXPECT_DOUBLE_EQ(t.getRows()[1][1], 0.01);
    EXPECT_DOUBLE_EQ(t.getRows()[1][2], -3.14159265358979323846 / 2);
    // Fewer than three columns: unchanged.
    CTabla two;
    fill(two, {{1, 20}});
    two.ToLinearRadians();
    EXPECT_EQ(two.getRows()[0][1], 20.0);
}

TEST(Tabla, CheckTablaMessages)
{
    struct Case {
        std::vector<std::vector<double>> rows;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {{{1, 2}, {2, 2}, {3, 2}}, false,
         "File read contains a table with 2 columns (should be 3).\nPlease, look for another file and try again."},
        {{{1, 0, 0}, {2, 0, 0}}, false, "File read should contains at least three rows, this condition isn't fulfilled."},
        {{{10, 0, 0}, {10, 0, 0}, {100, 0, 0}}, false,
         "Frequencies should increase monotonically, this condition isn't fulfilled."},
        {{{10, 0, 0}, {100, 0, 0}, {1000, 0, 0}, {500, 0, 0}}, false,
         "Frequencies should increase monotonically, this condition isn't fulfilled."},
        // Monotonicity is tested first, so an increasing table from 0 Hz fails on positivity.
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, "All frequencies should be positive, this condition isn't fulfilled."},
        {{{-5, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, "All frequencies should be positive, this condition isn't fulfilled."},
        {{{1, 0, 0}, {10, 0, 0}, {100, 0, 0}}, true, nullptr},
    };
    for (const Case& c : cases) {
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CTabla t;
        fill(t, c.rows);
        EXPECT_EQ(t.CheckTabla(), c.ok);
        if (c.message) {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, c.message);
            EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK));
        } else {
            EXPECT_TRUE(boxes.log.empty());
        }
    }
    // An empty table reports 0 columns.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CTabla empty;
    EXPECT_FALSE(empty.CheckTabla());
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text,
              "File read contains a table with 0 columns (should be 3).\nPlease, look for another file and try again.");
}

TEST(Tabla, RecordBytesAndRoundTrip)
{
    CTabla t;
    fill(t, {{1, 2}});
    const Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0x40};
    Bytes bytes = store(t);
    EXPECT_EQ(bytes, expected);
    CTabla back;
    load(back, bytes);
    ASSERT_EQ(back.GetRowCount(), 1);
    ASSERT_EQ(back.GetColumnCount(), 2);
    EXPECT_EQ(back.getRows()[0][1], 2.0);

    // A stored empty table is the two counts 0, 0 and loads back empty.
    CTabla empty;
    EXPECT_EQ(store(empty), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    load(back, Bytes{0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(back.GetRowCount(), 0);
    EXPECT_EQ(back.getRows(), nullptr);
    // A negative count: nothing more is read, the table is empty.
    load(back, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0});
    EXPECT_EQ(back.GetRowCount(), 0);
}

TEST(Tabla, CountsBeyondTheBytesLeftThrowBeforeAllocating)
{
    CTabla t;
    fill(t, {{7, 8, 9}});
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    EXPECT_THROW(load(t, huge), CArchiveException);
    ASSERT_EQ(t.GetRowCount(), 1);
    EXPECT_EQ(t.getRows()[0][2], 9.0);
    const Bytes shortOne = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_THROW(load(t, shortOne), CArchiveException);
    EXPECT_EQ(t.GetRowCount(), 1);
}

TEST(Tabla, RuntimeClass)
{
    const CRuntimeClass* rc = CRuntimeClass::FromName("CTabla");
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->m_wSchema, 1u);
    for (const char* name : {"CMatrix", "CTransgen", "CFunS"}) EXPECT_NE(CRuntimeClass::FromName(name), nullptr) << name;
}

} // namespace
