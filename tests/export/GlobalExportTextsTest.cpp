// The global export's texts, its settings file and the file set it writes.
#include "export/GlobalExportTexts.h"

#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "tests/document/Type3Design.h"
#include "tests/document/UserFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;
namespace fs = std::filesystem;
using S = GlobalExportChecks;

// Splits on CR LF pairs, so a lone line feed stays inside its line. Text after the last pair
// becomes a line of its own, and empty text gives an empty list.
std::vector<std::string> Lines(const CString& text)
{
    std::vector<std::string> lines;
    const std::string t = text.str();
    size_t at = 0;
    // A closing CR LF leaves `at` equal to the size and ends the loop, so it adds no empty last
    // element. Line counts below are therefore counts of terminated lines.
    while (at < t.size()) {
        const size_t end = t.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(t.substr(at));
            break;
        }
        lines.push_back(t.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Binary mode keeps CR LF and the length bytes as they are on disk. A file that cannot be opened
// reads as an empty string, so a missing file shows up as a size mismatch in the caller.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The Type 3 with the margins and transient settings given.
std::unique_ptr<CCtrolDoc> Design()
{
    auto doc = Type3Doc();
    DocDatValues& v = doc->m_outerRecord.m_values;
    v.phaseCrossover = 61234.5;
    v.gainMargin = 8.25;
    // Deliberately odd values: each of these can be recognised in the exported text, so a swapped
    // pair of lines in the tail would be noticed.
    doc->m_outerRecord.m_dat.setAttenuationFsw(-21.5);
    v.transientPoints = 257;
    v.transientBandwidth = 100000;
    // The reference step only.
    v.refStepEnable = 1;
    v.ioStepEnable = 0;
    v.vinStepEnable = 0;
    return doc;
}

TEST(GlobalExport, LoopDataOfTheType3)
{
    auto doc = Design();
    CString text;
    ASSERT_TRUE(global_export::MakeLoopDataText(*doc, "OUTERLOOP", text));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[2], "20000");
    EXPECT_EQ(lines[4], "3");
    EXPECT_EQ(lines[10], "12");
    EXPECT_EQ(lines[11], "3.3");
    EXPECT_EQ(lines[12], "250000");
    EXPECT_EQ(lines[17], "18");
    // A divider has no pole: the stand-in time constant.
    EXPECT_EQ(lines[19], "1e+20");
    EXPECT_EQ(lines[24], "4");
    EXPECT_EQ(lines[27], "2.5");
    EXPECT_EQ(lines[39], "1.8");
    EXPECT_EQ(lines[41], "4e-06");
    // 257 / (258 · 2 · 100 kHz) = 4.98062e-06.
    const std::vector<std::string> tail(lines.begin() + 42, lines.end());
    // In order: the phase crossover, gain margin and attenuation set by Design(), the time step,
    // and the 257 points it was derived from. The step divides by points + 1, hence 258, and by
    // twice the bandwidth.
    EXPECT_EQ(tail, (std::vector<std::string>{"61234.5", "8.25", "-21.5", "4.98062e-06", "257", "0.001", "0"}));
    // A loop name that is not known is refused with false instead of falling back to the outer
    // loop.
    EXPECT_FALSE(global_export::MakeLoopDataText(*doc, "OTHER", text));
}

// The matrix has three rows and two columns, yet the heading reads 3 and 3: the row count is
// written in both places. Readers of the format rely on that, so do not turn the second number
// into the column count.
TEST(GlobalExport, TransientCountsRowsTwice)
{
    auto doc = Design();
    CMatrix& m = doc->m_outerRecord.m_refStep;
    // Row 0 is not filled in here, but the expected text shows zeros for it, so the test depends
    // on Allocate clearing the cells.
    ASSERT_EQ(m.Allocate(3, 2), 1);
    m[1][0] = 1e-5, m[1][1] = 0.125;
    m[2][0] = 2e-5, m[2][1] = -1.5;
    CString text;
    ASSERT_TRUE(global_export::MakeTransientText(*doc, "REF_STEP", text));
    // Each number has eight decimals in a field of twelve characters, which is why -1.5 is
    // preceded by one space and 0.125 by two.
    EXPECT_EQ(text.str(), "3\t3\r\n  0.00000000\t  0.00000000\r\n  0.00001000\t  0.12500000\r\n"
                          "  0.00002000\t -1.50000000\r\n");
    // A step without a matrix has nothing to export and yields false, not a heading with zero
    // rows.
    doc->m_outerRecord.m_vinStep.Deallocate();
    EXPECT_FALSE(global_export::MakeTransientText(*doc, "VIN_STEP", text));
}

TEST(GlobalExport, LoopFunctionsOnALogarithmicBand)
{
    auto doc = Design();
    GlobalExportChecks checks;
    checks.states[S::kG] = checks.states[S::kR] = checks.states[S::kT] = 1;
    // Thirteen points make twelve intervals over the four decades from 100 Hz to 1 MHz, so each
    // step is a third of a decade. With the heading that gives the 14 lines asserted below.
    GlobalExportBand band{100, 1e6, 13, 0, 0};
    CString text;
    ASSERT_TRUE(global_export::MakeLoopFunctionsText(*doc, doc->m_outerRecord, checks, band, text));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 14u);
    // The selected functions G, R and T each add a modulus and a phase column after the frequency.
    // The degree sign is the single byte BA, not a UTF-8 sequence.
    EXPECT_EQ(lines[0], "Freq(Hz)\tGmod(dB)\tGarg(\xBA)\tRmod(dB)\tRarg(\xBA)\tTmod(dB)\tTarg(\xBA)");
    // 10^(2 + 4·3/12) … the fourth point is 10^3, the third 10^(2 + 2/3) = 464.159.
    EXPECT_EQ(lines[1].substr(0, 4), "100\t");
    // The tab is part of the comparison, so a number with further digits would not match. Here
    // 10^(2 + 1/3) = 215.443.
    EXPECT_EQ(lines[2].substr(0, 8), "215.443\t");
    EXPECT_EQ(lines[4].substr(0, 5), "1000\t");
    // The values are the record's own: R at the fourth point.
    std::istringstream row(lines[4]);
    double f, gm, gp, rm, rp;
    row >> f >> gm >> gp >> rm >> rp;
    // The tolerance is relative because the text holds rounded digits, whereas GetRModdB returns
    // the full value.
    EXPECT_NEAR(rm, doc->m_outerRecord.GetRModdB(1000), 1e-4 * std::abs(rm));
    // The phases are unwrapped: no jump of more than 180 degrees between neighbours.
    double previous = 0;
    // Starts at 1 to pass over the heading. Column 6 is the phase of T, and the first data row has
    // no neighbour to compare with, so comparing begins at the second.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream r(lines[i]);
        double v[7];
        for (double& x : v) r >> x;
        if (i > 1) {
            EXPECT_LT(std::abs(v[6] - previous), 180.0) << i;
        }
        previous = v[6];
    }
    // Nothing selected: no text.
    EXPECT_FALSE(global_export::MakeLoopFunctionsText(*doc, doc->m_outerRecord, GlobalExportChecks{}, band, text));
}

TEST(GlobalExport, BandFrequencies)
{
    // The fourth member set to 1 selects even spacing: (40 - 10) / (4 - 1) = 10 per step, both
    // ends included.
    const std::vector<double> linear = global_export::BandFrequencies({10, 40, 4, 1, 0});
    EXPECT_EQ(linear, (std::vector<double>{10, 20, 30, 40}));
    std::vector<double> target(2);
    const double values[3] = {1, 2, 3};
    // The size of the target limits the copy: the third value is dropped and the vector does not
    // grow.
    global_export::CopyArrayToVector(values, target);
    EXPECT_EQ(target, (std::vector<double>{1, 2}));
}

// Every test gets fresh user folders, so no settings file exists until the test or the code under
// test writes one.
class GlobalExportSettings : public ::testing::Test {
protected:
    std::string Path() const { return users.ConfigDir() + "/DVLGlobalExp.cfg"; }
    TempUserFolders users;
};

TEST_F(GlobalExportSettings, FirstOpeningWritesTheStatesAsAdjusted)
{
    auto doc = Design();
    GlobalExportChecks checks;
    global_export::InitChecks(checks, *doc, Path().c_str());
    const std::string bytes = ReadFile(Path());
    // One length byte (0x11 = 17), 17 characters of header and 24 states of four bytes: 18 + 96 =
    // 114.
    ASSERT_EQ(bytes.size(), 114u);
    EXPECT_EQ(bytes.substr(0, 18), std::string("\x11") + "quilvanemerrowick");
    // Defaults, with the single loop's inner boxes and the switched-off steps cleared.
    const int expected[24] = {0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Compares the lowest byte of each state, which comes first in the file; state 23 is read at
    // offset 110.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(static_cast<unsigned char>(bytes[18 + 4 * i]), expected[i]) << i;
    EXPECT_FALSE(checks.enabled[S::kInnerLoopData]);
    EXPECT_FALSE(checks.enabled[S::kInnerTF]);
    EXPECT_FALSE(checks.enabled[S::kVinStep]);
    EXPECT_TRUE(checks.enabled[S::kRefStep]);
}

TEST_F(GlobalExportSettings, ReadingKeepsWhatTheFileHolds)
{
    GlobalExportChecks all;
    // With every box ticked before saving, a zero after loading can come from nothing but a state
    // missing from the file.
    all.states.fill(1);
    ASSERT_TRUE(global_export::SaveSettings(all, Path().c_str()));
    const std::string full = ReadFile(Path());
    const struct {
        const char* name;
        std::string bytes;
        bool read;
        int zi;
    } cases[] = {
        {"whole file", full, true, 1},
        {"without the last state", full.substr(0, 110), true, 0},
        {"ends early", full.substr(0, 109), false, 0},
        {"header in capitals", std::string("\x11") + "QUILVANEMERROWICK" + full.substr(18), false, 0},
    };
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file closed before LoadSettings opens it.
        std::ofstream(Path(), std::ios::binary) << c.bytes;
        GlobalExportChecks checks;
        EXPECT_EQ(global_export::LoadSettings(checks, Path().c_str()), c.read) << c.name;
        if (!c.read) continue;
        EXPECT_EQ(checks.states[S::kZi], c.zi) << c.name;
        EXPECT_EQ(checks.states[S::kGtiio], 1) << c.name;
        // The three boxes the file does not keep start cleared.
        EXPECT_EQ(checks.states[S::kGi2viOl] + checks.states[S::kGi2vi] + checks.states[S::kZiOl], 0) << c.name;
    }
}

TEST_F(GlobalExportSettings, UnwritableFileIsListedAndTheRestWritten)
{
    auto doc = Design();
    CMatrix& m = doc->m_outerRecord.m_refStep;
    ASSERT_EQ(m.Allocate(3, 2), 1);
    GlobalExportChecks checks;
    checks.SetDefaults();
    checks.states[S::kGvv] = 1;
    const std::string prefix = users.root + "/out";
    fs::create_directories(prefix + "_TF.txt"); // a folder stands where the file would go
    const std::vector<CString> unwritten =
        global_export::WriteFiles(*doc, checks, GlobalExportBand{100, 1e6, 13, 0, 0}, prefix.c_str());
    // One failed file does not stop the others, and files that were not due, such as the two
    // absent ones below, are not reported as unwritten.
    ASSERT_EQ(unwritten.size(), 1u);
    EXPECT_EQ(unwritten[0].str(), prefix + "_TF.txt");
    EXPECT_TRUE(fs::is_regular_file(prefix + "_Loop.txt"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "_TransRefe.txt"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "_ATF.txt"));
    EXPECT_FALSE(fs::exists(prefix + "_TransIoCu.txt"));
    EXPECT_FALSE(fs::exists(prefix + "_InnerLoop.txt"));
    // A heading followed by one path per line. An empty list gives an empty message, which lets a
    // caller decide whether there is anything to show.
    EXPECT_EQ(global_export::UnwrittenMessage(unwritten).str(),
              "These files could not be written:\n" + prefix + "_TF.txt");
    EXPECT_TRUE(global_export::UnwrittenMessage({}).IsEmpty());
}

} // namespace
