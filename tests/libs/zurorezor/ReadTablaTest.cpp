/*
 * Feeds short texts to the table reader and checks the two tables it fills: one with the text of
 * each cell, the other with just the numbers of each row. Most cases go through readText, which
 * wraps the text in a memory file and copies both tables into standard containers. Refused input
 * is judged by the result 0 and by the message boxes, which a scripted recorder collects in place
 * of a user. The last test covers the text table alone, its sizes and its archive bytes.
 */
#include "libs/zurorezor/ReadTabla.h"

#include "tests/ArchiveBytes.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Read {
    int result;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<double>> numbers;
};

// Keeps the cells by default, because the reader leaves its text table empty when KeepCells is 0.
// The tables are copied even after a refusal, so a test can see how far the reading got.
Read readText(const std::string& text, int keep = 1)
{
    zuro::CReadTabla reader;
    reader.KeepCells = keep;
    CMemFile file(text.data(), text.size());
    Read r;
    r.result = reader.ReadTabla(&file);
    for (const auto& row : reader.m_Tablacs.getCells()) {
        r.cells.emplace_back();
        for (const CString& c : row) r.cells.back().push_back(c.str());
    }
    // Each row is a bare pointer to its numbers, so the column count supplies the end of the
    // range.
    for (int i = 0; i < reader.m_Tabla.GetRowCount(); ++i)
        r.numbers.emplace_back(reader.m_Tabla.getRows()[i], reader.m_Tabla.getRows()[i] + reader.m_Tabla.GetColumnCount());
    return r;
}

using Cells = std::vector<std::vector<std::string>>;
using Numbers = std::vector<std::vector<double>>;

} // namespace

TEST(ZuroReadTabla, TablesOfTextAndNumbers)
{
    // Rows without numbers, such as a header, appear in cells but not in numbers. Short rows are
    // padded with empty cells to the widest row, whereas numbers are packed from the left whatever
    // column they stood in: "a 1 2" and "1 2" both give {1, 2}.
    struct Case {
        const char* what;
        std::string text;
        Cells cells;
        Numbers numbers;
    } cases[] = {
        {"header and empty line", "Name\tVr\r\nC1\t400\r\n\r\nC2\t250", {{"Name", "Vr"}, {"C1", "400"}, {"C2", "250"}},
         {{400}, {250}}},
        {"last token one character", "a\t7", {{"a", "7"}}, {{7}}},
        {"blank line is a row of empty cells", "Name\tVr\n \t \nC1\t5", {{"Name", "Vr"}, {"", ""}, {"C1", "5"}},
         {{5}}},
        {"numbers and not numbers", "1e-3 2.5E6 +4 10u 1,5 e3 3e - E 1ee2",
         {{"1e-3", "2.5E6", "+4", "10u", "1,5", "e3", "3e", "-", "E", "1ee2"}}, {{1e-3, 2.5e6, 4, 0, 0}}},
        {"numbers in other columns", "a 1 2\n1 2", {{"a", "1", "2"}, {"1", "2", ""}}, {{1, 2}, {1, 2}}},
        {"only words", "Name Vr\nx y", {{"Name", "Vr"}, {"x", "y"}}, {}},
    };
    for (const Case& c : cases) {
        const Read r = readText(c.text);
        EXPECT_EQ(r.result, 1) << c.what;
        EXPECT_EQ(r.cells, c.cells) << c.what;
        EXPECT_EQ(r.numbers, c.numbers) << c.what;
    }
}

TEST(ZuroReadTabla, Refusals)
{
    // The recorder is declared before the scope that points to it, so it is destroyed after it.
    // Its log grows through the whole test, hence the rising sizes below.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    EXPECT_EQ(readText("").result, 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "File is empty");
    EXPECT_EQ(readText("\r\n\n\r").result, 0);
    EXPECT_EQ(boxes.log.size(), 1u); // line ends only: no message
    const Read r = readText("1 2\n1 2 3");
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(boxes.log[1].text,
              "Rows containing different quantity of numbers were found.\nFile you are trying to load should be fixed."
              "\n\nLine 2 holds 3 numbers, where line 1, the first with numbers, holds 2.");
    EXPECT_EQ(boxes.log[1].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(r.cells.size(), 2u); // the text table was filled first
}

// The unequal-rows message names the first line whose count of numbers differs, as an editor
// numbers the file's lines: empty lines and a header of words count, whatever the line ends.
TEST(ZuroReadTabla, UnequalRowsNameTheFirstLineThatDiffers)
{
    const std::string fixed =
        "Rows containing different quantity of numbers were found.\nFile you are trying to load should be fixed.\n\n";
    const struct {
        const char* what;
        std::string text;
        const char* where;
    } cases[] = {
        {"CR LF with empty lines", "Name Vr Cr Ir ESR\r\n\r\nC1 1 2 3 4\r\n\r\n\r\nC2 1 2 3\r\nC3 1\r\n",
         "Line 6 holds 3 numbers, where line 3, the first with numbers, holds 4."},
        {"LF, the first disagreeing line only", "Name a b\nC1 1 2\nC2 1 2\n46 1 2\nC4 1\n",
         "Line 4 holds 3 numbers, where line 2, the first with numbers, holds 2."},
        {"lone CRs", "Name a\rC1 1\r\rC2\t1 2", "Line 4 holds 2 numbers, where line 2, the first with numbers, holds 1."},
        {"one number", "\n\nx 1 2\ny 3", "Line 4 holds 1 number, where line 3, the first with numbers, holds 2."},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case lets the size check prove that a refusal shows exactly
        // one message.
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        EXPECT_EQ(readText(c.text).result, 0) << c.what;
        ASSERT_EQ(boxes.log.size(), 1u) << c.what;
        EXPECT_EQ(boxes.log[0].text.str(), fixed + c.where) << c.what;
    }
}

// Each row of the text table knows the line of the file it came from; a table not read from a
// file answers row + 1.
TEST(ZuroReadTabla, RowsKeepTheirLinesOfTheFile)
{
    zuro::CReadTabla reader;
    reader.KeepCells = 1;
    const std::string text = "Name\tVr\r\nC1\t400\r\n\r\n\n \t \rC2\t250\n";
    ASSERT_EQ(reader.ReadText(text.data(), text.size()), 1);
    ASSERT_EQ(reader.m_Tablacs.GetRowCount(), 4);
    const int lines[] = {1, 2, 5, 6};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(reader.m_Tablacs.LineOf(row), lines[row]) << row;
    zuro::CTablacs made;
    made.Alloc(3, 2);
    EXPECT_EQ(made.LineOf(2), 3);
}

TEST(ZuroReadTabla, SwitchesShowAndKeep)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    zuro::CReadTabla reader;
    EXPECT_EQ(reader.ShowCells, 0);
    EXPECT_EQ(reader.KeepCells, 0);
    reader.ShowCells = 1;
    const std::string text = "Name Vr\nC1 5 6";
    CMemFile file(text.data(), text.size());
    ASSERT_EQ(reader.ReadTabla(&file), 1);
    ASSERT_EQ(boxes.log.size(), 1u);
    // Each cell is followed by four spaces, including the empty one that pads the header to three
    // columns, so "Vr" is followed by eight.
    EXPECT_EQ(boxes.log[0].text, "Name    Vr        \r\nC1    5    6    \r\n");
    EXPECT_EQ(reader.m_Tablacs.GetRowCount(), 0);
}

TEST(ZuroTablacs, AllocAndArchive)
{
    zuro::CTablacs t;
    t.Alloc(0, 3);
    EXPECT_EQ(t.GetRowCount(), 0);
    // With no rows the column count is stored as 0 too, not as the 3 that was asked for.
    EXPECT_EQ(dv::testing::store(t), dv::testing::Bytes(8, 0));
    t.Alloc(2, 1);
    t.getCells()[1][0] = "ab";
    const dv::testing::Bytes bytes = dv::testing::store(t);
    // Row count and column count take four bytes each, low byte first. The cells follow row by
    // row, each as a length byte and its characters: 0 for the empty cell, then 2, 'a', 'b'.
    EXPECT_EQ(bytes, (dv::testing::Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0, 2, 'a', 'b'}));
    zuro::CTablacs back;
    EXPECT_EQ(dv::testing::load(back, bytes), 0u);
    EXPECT_EQ(back.getCells()[1][0], "ab");
    // A dimension of zero or less loads empty.
    EXPECT_EQ(dv::testing::load(back, dv::testing::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}), 0u);
    // The bytes give -1 rows and 3 columns. The table held two rows of one column before, so a
    // count of 0 shows that loading also discards the old contents.
    EXPECT_EQ(back.GetColumnCount(), 0);
}
