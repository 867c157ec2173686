#include "tests/TestData.h"
#include "core/ReadTabla.h"

#include "platform/base/Services.h"
#include "tests/TestOutput.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

std::string dataPath(const char* name)
{
    return dv::testing::TestDataPath(std::string("core/") + name);
}

Rows rowsOf(CTabla& t)
{
    Rows out;
    for (int i = 0; i < t.GetRowCount(); ++i) out.emplace_back(t.getRows()[i], t.getRows()[i] + t.GetColumnCount());
    return out;
}

struct Reader {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    CReadTabla reader;

    bool read(const std::string& text)
    {
        CMemFile f(text.data(), text.size());
        return reader.ReadTabla(f);
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> m;
        for (const auto& e : boxes.log) m.push_back(e.text.str());
        return m;
    }
};

const char* const kDifferentCounts =
    "Rows containing different quantity of numbers were found.\nFile you are trying to load should be fixed.";

// The fixture is a header line of three words and three rows, each line ended by CR LF.
TEST(ReadTabla, HeaderLineIsSkipped)
{
    Reader r;
    CFile f(dataPath("tabla_header_crlf.txt").c_str(), CFile::modeRead);
    ASSERT_TRUE(r.reader.ReadTabla(f));
    EXPECT_EQ(rowsOf(r.reader.getTabla()), (Rows{{10, -3, 45}, {100, -6, 30}, {1000, -20, 5}}));
    EXPECT_TRUE(r.boxes.log.empty());
}

// The fixture is the same table without the line end after the final 5.
TEST(ReadTabla, LastFieldWithoutLineEnd)
{
    Reader r;
    CFile f(dataPath("tabla_no_final_line_end.txt").c_str(), CFile::modeRead);
    ASSERT_TRUE(r.reader.ReadTabla(f));
    EXPECT_EQ(rowsOf(r.reader.getTabla()), (Rows{{10, -3, 45}, {100, -6, 30}, {1000, -20, 5}}));
    // A one-character field as the very last byte of the file.
    ASSERT_TRUE(r.read("1 2\n3 4\n5 6"));
    EXPECT_EQ(rowsOf(r.reader.getTabla()), (Rows{{1, 2}, {3, 4}, {5, 6}}));
}

TEST(ReadTabla, TolerantTokenizer)
{
    struct Case {
        const char* text;
        Rows rows;
        int columns;
    };
    const Case cases[] = {
        // Any run of CR and LF separates lines; tabs and blanks separate fields.
        {"1\t2  3\r\r\n\n4 5\t\t6\n", {{1, 2, 3}, {4, 5, 6}}, 3},
        // 1e3 is 1000; "e3" is emptied, so its row has one number fewer.
        {"1e3 2\n", {{1000, 2}}, 2},
        {"e3 2 7\n", {{2, 7}}, 2},
        // "e" needs a digit before it, something after it, and not another "e" after it.
        {"5e 1\n", {{1}}, 1},
        {"5ee3 1\n", {{1}}, 1},
        {"1.5e-2 -2.5E+1\n", {{0.015, -25}}, 2},
        // "E" is allowed anywhere; the conversion takes what it can.
        {"E5 1E 3\n", {{0, 1, 3}}, 3},
        // Characters count, not their order: 1.5.3 is 1.5, a lone sign or point is 0.
        {"1.5.3 + - .\n", {{1.5, 0, 0, 0}}, 4},
        {"--5 +-2 3-4\n", {{0, 0, 3}}, 3},
        // A unit written after the phase is dropped; the row keeps its three numbers.
        {"10 -3 45deg\n", {{10, -3}}, 2},
        {"10 -3 45 deg\n", {{10, -3, 45}}, 3},
        // Comma-separated numbers are single fields with a comma: the lines are skipped.
        {"10,-3,45\n100,-6,30\n", {}, 0},
        // Title, comment and blank-only lines are skipped.
        {"# Measured\n  \t \nf(Hz) dB deg\n1 2 3\n", {{1, 2, 3}}, 3},
        // Leading and trailing blanks.
        {"   7   \n", {{7}}, 1},
        // Other white space and control characters are ordinary characters: they empty a field.
        {"1\v2 3\n", {{3}}, 1},
    };
    for (const Case& c : cases) {
        Reader r;
        ASSERT_TRUE(r.read(c.text)) << c.text;
        EXPECT_EQ(rowsOf(r.reader.getTabla()), c.rows) << c.text;
        EXPECT_EQ(r.reader.getTabla().GetColumnCount(), c.columns) << c.text;
        EXPECT_TRUE(r.boxes.log.empty()) << c.text;
    }
}

TEST(ReadTabla, NulInsideAFieldEmptiesIt)
{
    Reader r;
    const std::string text("1 2\0 3\n4 5 6\n", 13);
    ASSERT_FALSE(r.read(text)); // rows of 2 and 3 numbers
    EXPECT_EQ(r.messages(), std::vector<std::string>{kDifferentCounts});
    Reader s;
    ASSERT_TRUE(s.read(std::string("1 x\0 3\n4 5\n", 11)));
    EXPECT_EQ(rowsOf(s.reader.getTabla()), (Rows{{1, 3}, {4, 5}}));
}

TEST(ReadTabla, Refusals)
{
    {
        Reader r;
        EXPECT_FALSE(r.read(""));
        EXPECT_EQ(r.messages(), std::vector<std::string>{"File is empty"});
    }
    {
        // Line ends only: no line, false, no message.
        Reader r;
        EXPECT_FALSE(r.read("\r\n\n\r"));
        EXPECT_TRUE(r.boxes.log.empty());
    }
    {
        // Rows of 3 and 4 numbers; the table read before stays.
        Reader r;
        ASSERT_TRUE(r.read("1 2 3\n"));
        EXPECT_FALSE(r.read("1 2 3\n4 5 6 7\n8 9 10\n"));
        EXPECT_EQ(r.messages(), std::vector<std::string>{kDifferentCounts});
        EXPECT_EQ(r.boxes.log[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(rowsOf(r.reader.getTabla()), (Rows{{1, 2, 3}}));
    }
    {
        // No data row: an empty table and true (it replaces the previous table).
        Reader r;
        ASSERT_TRUE(r.read("1 2 3\n"));
        EXPECT_TRUE(r.read("no numbers here\n"));
        EXPECT_EQ(r.reader.getTabla().GetRowCount(), 0);
        EXPECT_EQ(r.reader.getTabla().GetColumnCount(), 0);
        EXPECT_EQ(r.reader.getTabla().getRows(), nullptr);
    }
}

TEST(ReadTabla, BinaryAndLargeInputs)
{
    {
        // Every byte value: read or refused, never a crash.
        std::string bin;
        for (int i = 0; i < 256; ++i) bin.push_back(static_cast<char>(i));
        Reader r;
        r.read(bin + bin);
    }
    {
        // One huge line of 200 000 numbers.
        std::string line;
        for (int i = 0; i < 200000; ++i) line += std::to_string(i % 10) + " ";
        Reader r;
        ASSERT_TRUE(r.read(line));
        EXPECT_EQ(r.reader.getTabla().GetRowCount(), 1);
        EXPECT_EQ(r.reader.getTabla().GetColumnCount(), 200000);
        EXPECT_EQ(r.reader.getTabla().getRows()[0][199999], 9.0);
    }
    {
        // A million rows of three numbers.
        std::string text;
        text.reserve(16000000);
        for (int i = 1; i <= 1000000; ++i) text += std::to_string(i) + "\t-3.5\t" + std::to_string(-i % 360) + "\r\n";
        Reader r;
        ASSERT_TRUE(r.read(text));
        CTabla& t = r.reader.getTabla();
        ASSERT_EQ(t.GetRowCount(), 1000000);
        EXPECT_EQ(t.getRows()[999999][0], 1000000.0);
        EXPECT_EQ(t.getRows()[999999][2], -(1000000 % 360));
        EXPECT_TRUE(t.CheckTabla());
    }
    {
        // A single field of a hundred thousand digits converts to infinity, as atof does.
        Reader r;
        ASSERT_TRUE(r.read(std::string(100000, '9')));
        EXPECT_TRUE(std::isinf(r.reader.getTabla().getRows()[0][0]));
    }
}

// A file above the size limit is refused before anything is allocated or read, with the
// allocation message; the table read before stays. The file is sparse: it takes no disk space.
TEST(ReadTabla, FileAboveTheSizeLimitIsRefused)
{
    const std::string path = dv::testing::TestOutputFolder("core") + "/oversized-table-" +
                             std::to_string(static_cast<long>(::getpid())) + ".txt";
    {
        std::ofstream(path) << "1 2 3\n";
    }
    std::error_code ec;
    std::filesystem::resize_file(path, CReadTabla::kMaxFileSize + 1, ec);
    ASSERT_FALSE(ec) << ec.message();
    Reader r;
    ASSERT_TRUE(r.read("4 5 6\n"));
    {
        CFile f(path.c_str(), CFile::modeRead);
        ASSERT_EQ(f.GetLength(), CReadTabla::kMaxFileSize + 1);
        EXPECT_FALSE(r.reader.ReadTabla(f));
    }
    EXPECT_EQ(r.messages(), std::vector<std::string>{"Memory could not be allocated"});
    EXPECT_EQ(rowsOf(r.reader.getTabla()), (Rows{{4, 5, 6}}));
    std::filesystem::remove(path, ec);
}

TEST(ReadTabla, CheckFormatMessages)
{
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"1 2\n3 4\n", false, "Format not recognized.\nThree columns are expected (Frequency, amplitude and phase)"},
        {"words only\n", false, "Format not recognized.\nThree columns are expected (Frequency, amplitude and phase)"},
        {"-1 0 0\n2 0 0\n3 0 0\n", false, "Negative frequencies aren't accepted"},
        {"1 0 0\n-2 0 0\n3 0 0\n", false, "Frequency isn't a monotonously growing sequence"},
        {"10 0 0\n10 0 0\n100 0 0\n", false, "Frequency isn't a monotonously growing sequence"},
        {"10 0 0\n100 0 0\n50 0 0\n", false, "Frequency isn't a monotonously growing sequence"},
        // Only the first three frequencies are looked at; 0 passes.
        {"10 0 0\n100 0 0\n1000 0 0\n500 0 0\n", true, nullptr},
        {"0 0 0\n1 0 0\n2 0 0\n", true, nullptr},
        // Fewer than three rows: checked as far as there are rows.
        {"5 0 0\n", true, nullptr},
        {"-5 0 0\n", false, "Negative frequencies aren't accepted"},
        {"5 0 0\n6 0 0\n", true, nullptr},
        {"6 0 0\n5 0 0\n", false, "Frequency isn't a monotonously growing sequence"},
        {"5 0 0\n-6 0 0\n", false, "Frequency isn't a monotonously growing sequence"},
    };
    for (const Case& c : cases) {
        Reader r;
        ASSERT_TRUE(r.read(c.text)) << c.text;
        EXPECT_EQ(r.reader.CheckFormat(), c.ok) << c.text;
        if (c.message)
            EXPECT_EQ(r.messages(), std::vector<std::string>{c.message}) << c.text;
        else
            EXPECT_TRUE(r.boxes.log.empty()) << c.text;
    }
}

TEST(ReadTabla, Columns)
{
    Reader r;
    ASSERT_TRUE(r.read("10 -3 45\n100 -6 30\n"));
    std::vector<double> f, m, p;
    r.reader.GetFreqMagnitude(f, m);
    EXPECT_EQ(f, (std::vector<double>{10, 100}));
    EXPECT_EQ(m, (std::vector<double>{-3, -6}));
    r.reader.GetFreqPhase(f, p);
    EXPECT_EQ(p, (std::vector<double>{45, 30}));
    int count = 0;
    double* fa = new double[5];
    double* ma = nullptr;
    double* pa = nullptr;
    r.reader.GetColumns(count, fa, ma, pa);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(fa[1], 100.0);
    EXPECT_EQ(ma[0], -3.0);
    EXPECT_EQ(pa[1], 30.0);
    delete[] fa;
    delete[] ma;
    delete[] pa;
    // A two-column table gives zeros for the missing phase.
    ASSERT_TRUE(r.read("1 2\n"));
    r.reader.GetFreqPhase(f, p);
    EXPECT_EQ(p, (std::vector<double>{0}));
    r.reader.ResetTabla();
    EXPECT_EQ(r.reader.getTabla().GetRowCount(), 0);
}

} // namespace
