// Where comparison curves come from: the table check over every row, table files, the grids of
// computed curves, reading another design file, and the functions computed from its records.
#include "tools/AddFunctionSource.h"

#include "core/ReadTabla.h"
#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "tests/TestOutput.h"

#include "platform/base/Paths.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string S(const CString& s) { return std::string(s); }

CString Example(const char* name) { return dv::InstalledDataFolder() + "/examples/" + name; }

// Takes only the text of each recorded box, in the order shown, so one comparison of the whole
// list catches an extra message as well as a missing or misplaced one.
std::vector<std::string> Texts(const dv::ScriptedMessageBoxes& boxes)
{
    std::vector<std::string> t;
    for (const auto& e : boxes.log) t.push_back(S(e.text));
    return t;
}

// Binary mode writes the text byte for byte, and a file left by an earlier run is replaced. The
// unnamed stream dies at the end of its statement, which flushes and closes the file, so the
// caller can open the returned path at once.
std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = dv::testing::TestOutputFolder("tools") + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const char* const kFormat = "Format not recognized.\nThree columns are expected (Frequency, amplitude and phase)";
const char* const kNegative = "Negative frequencies aren't accepted";
const char* const kGrowing = "Frequency isn't a monotonously growing sequence";

// Each text has to get through the parser first, so the verdict and the message come from
// CheckTable alone. A refusal shows exactly one message, an accepted table none. Equal neighbours
// (1000, 1000) count as not growing, while a frequency of 0 and a table of a single row are
// accepted.
TEST(AddFunctionSource, TableCheckLooksAtEveryRow)
{
    struct Case {
        const char* text;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {"10 0 0\n100 0 0\n50 0 0\n", kGrowing},
        {"-1 0 0\n10 0 0\n100 0 0\n", kNegative},
        {"10 0\n100 0\n", kFormat},
        {"10 0 0 0\n100 0 0 0\n", kFormat},
        // Beyond the first rows, where the light check of imported curves stops looking.
        {"10 0 0\n100 0 0\n1000 0 0\n500 0 0\n", kGrowing},
        {"10 0 0\n100 0 0\n1000 0 0\n1000 0 0\n", kGrowing},
        {"0 1 2\n10 3 4\n100 5 6\n1000 7 8\n", nullptr},
        {"5 1 2\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dv::ScriptedMessageBoxes boxes;
        // Declared after boxes, so it is destroyed first and never outlives the log it points to.
        dv::MessageBoxScope scope(&boxes);
        CReadTabla reader;
        // Texts with two or four columns parse as well; it is the check below that refuses their
        // column count.
        ASSERT_TRUE(reader.ReadTablaFromText(c.text, std::strlen(c.text)));
        EXPECT_EQ(addfun::CheckTable(reader.getTabla()), c.message == nullptr);
        if (c.message) EXPECT_EQ(Texts(boxes), std::vector<std::string>{c.message});
        else EXPECT_TRUE(boxes.log.empty());
    }
}

TEST(AddFunctionSource, TableFileGivesItsThreeColumns)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    addfun::Points points;
    // The heading row yields no point: three rows of numbers follow it and three points are
    // expected.
    const std::string good = WriteFile("addfun-good.txt", "Freq Mag Phase\n10 -3 45\n100 -6 30\n1000 -20 -90\n");
    ASSERT_EQ(addfun::ReadTableFile(good.c_str(), points), addfun::TableRead::kOpened);
    EXPECT_EQ(points.frequencies, (std::vector<double>{10, 100, 1000}));
    EXPECT_EQ(points.magnitudes, (std::vector<double>{-3, -6, -20}));
    EXPECT_EQ(points.phases, (std::vector<double>{45, 30, -90}));
    EXPECT_TRUE(boxes.log.empty());

    // A refused or missing table leaves the points as they were.
    const std::string bad = WriteFile("addfun-bad.txt", "10 0 0\n100 0 0\n50 0 0\n");
    // The points still holding the good table are passed in again, so the count at the end shows
    // that neither failure cleared them.
    EXPECT_EQ(addfun::ReadTableFile(bad.c_str(), points), addfun::TableRead::kRefused);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kGrowing});
    // A file that can't be opened is reported by the return value only: the log stays at the one
    // message of the refused table.
    EXPECT_EQ(addfun::ReadTableFile((good + ".missing").c_str(), points), addfun::TableRead::kUnopened);
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(points.Count(), 3);
}

TEST(AddFunctionSource, GridsOfAnalogAndDigitalFunctions)
{
    // The spacing is logarithmic with both ends included: five decades in 299 steps, so each
    // frequency is 10^(5/299), about 1.039, times the one before.
    const std::vector<double> analog = addfun::AnalogGrid(10, 1e6, 300);
    ASSERT_EQ(analog.size(), 300u);
    EXPECT_DOUBLE_EQ(analog.front(), 10);
    EXPECT_NEAR(analog.back(), 1e6, 1e6 * 1e-12);
    EXPECT_NEAR(analog[1] / analog[0], std::pow(10.0, 5.0 / 299), 1e-12);

    // 2n - 1 points, stopping one step below half the sampling frequency: 10^(1 + 4·598/599).
    const std::vector<double> digital = addfun::DigitalGrid(10, 1e6, 2e5, 300);
    // Half of 2e5 is 1e5, below fmax, so the grid spans the four decades from 10 to 1e5. They are
    // divided into 599 steps for 599 points, which is why the end itself is left out.
    ASSERT_EQ(digital.size(), 599u);
    EXPECT_DOUBLE_EQ(digital.front(), 10);
    EXPECT_NEAR(digital.back(), 98474.141582792392, 98474.14 * 1e-9);
    // Half the sampling frequency above the range: the grid stops one step below fmax.
    const std::vector<double> capped = addfun::DigitalGrid(10, 1e4, 1e5, 300);
    // Half of 1e5 is 5e4, above fmax, so fmax bounds the grid: three decades from 10 to 1e4, the
    // last point near 9885 Hz.
    EXPECT_NEAR(capped.back(), std::pow(10.0, 1 + 3.0 * 598 / 599), 1e-6);
}

// The files on disk cover the accepted designs and the missing file. The damaged ones are made in
// memory from a good design, each spoiled in one way, so that each message can be traced to one
// cause.
TEST(AddFunctionSource, DesignFilesAreReadOrRefusedWithTheirMessage)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    addfun::DesignFile single, twoLoops;
    ASSERT_TRUE(addfun::ReadDesignFile(Example("Buck (voltage mode).tro"), single));
    EXPECT_FALSE(single.IsDoubleLoop());
    ASSERT_TRUE(addfun::ReadDesignFile(Example("Double loop buck (average current).tro"), twoLoops));
    EXPECT_TRUE(twoLoops.IsDoubleLoop());
    EXPECT_TRUE(boxes.log.empty());

    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(Example("Buck (voltage mode).tro").c_str(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Stops the test before the cut below could run past the end, and makes sure that 1000 bytes
    // are less than half of the design.
    ASSERT_GT(bytes.size(), 2000u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<std::uint8_t> otherFormat = bytes;
    // Flipping the lowest bit alters one character and leaves the length byte alone, so the string
    // keeps its length and differs only in content.
    otherFormat[1 + 10] ^= 1; // inside "_IDENTIF_" after the length byte
    std::vector<std::uint8_t> otherTag = bytes;
    // The outer record's tag follows the header; spoil its first character.
    const std::string tag = CDocDat::kTag;
    const auto at = std::search(otherTag.begin(), otherTag.end(), tag.begin(), tag.end());
    // If the tag weren't found, the iterator would be the end, and writing through it would be
    // undefined.
    ASSERT_NE(at, otherTag.end());
    *at = 'X';
    const Case cases[] = {
        {"identifier", otherFormat, "Format file isn't correct"},
        {"cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1000), "Unable to read file cut.tro."},
        {"record tag", otherTag, "File doesn't have format required."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log gathers messages over the whole test, so it is emptied to compare each case with
        // its own message alone.
        boxes.log.clear();
        addfun::DesignFile file;
        // The bytes come from memory; the name passed along is the one that appears in the message
        // of the cut file.
        EXPECT_FALSE(addfun::ReadDesignFile(c.bytes, "cut.tro", file));
        EXPECT_EQ(Texts(boxes), std::vector<std::string>{c.message});
        EXPECT_EQ(file.doc, nullptr);
    }
    boxes.log.clear();
    addfun::DesignFile none;
    EXPECT_FALSE(addfun::ReadDesignFile(Example("no such design.tro"), none));
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"It wasn't possible to open document file."});
}

// The functions computed from a file's records are those the design window of that file draws
// from its own records: each compared with the open document at the same frequencies.
TEST(AddFunctionSource, FunctionsOfARecordAreItsOwnResponses)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    addfun::DesignFile file;
    ASSERT_TRUE(addfun::ReadDesignFile(Example("Double loop buck (average current).tro"), file));
    CCtrolDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Example("Double loop buck (average current).tro").c_str()));
    for (int loop : {0, 1}) {
        // The record and its counterpart come from two separate readings of the same design, one
        // by ReadDesignFile and one by the document.
        const CDocDat& record = loop == 0 ? file.Outer() : file.Inner();
        CDocDat& open = loop == 0 ? doc.m_outerRecord : doc.m_innerRecord;
        // Rebuilt here from the record's own range and point count. The comparison with it below
        // is exact, so ComputeFunction has to arrive at the very same doubles.
        const std::vector<double> f =
            addfun::AnalogGrid(record.m_dat.fmin, record.m_dat.fmax, record.m_values.bodePoints);
        // Pairs a type code with the two members of CDocDat that give the same curve at one
        // frequency, so a single loop covers K, R and KR.
        struct Function {
            int type;
            double (CDocDat::*magnitude)(double) const;
            double (CDocDat::*phase)(double) const;
        };
        const Function table[] = {
            {CFunMer::kK, &CDocDat::GetKModdB, &CDocDat::GetKArg},
            {CFunMer::kR, &CDocDat::GetRModdB, &CDocDat::GetRArg},
            {CFunMer::kKR, &CDocDat::GetKRModdB, &CDocDat::GetKRArg},
        };
        for (const Function& fn : table) {
            SCOPED_TRACE(fn.type);
            addfun::Points p;
            ASSERT_TRUE(addfun::ComputeFunction(record, &file.Inner(), fn.type, p));
            ASSERT_EQ(p.frequencies, f);
            // Two curves of zeros would agree everywhere, so at least one sampled magnitude has to
            // differ from 0.
            bool nonZero = false;
            for (size_t k = 0; k < f.size(); k += 37) {
                EXPECT_DOUBLE_EQ(p.magnitudes[k], (open.*fn.magnitude)(f[k]));
                EXPECT_DOUBLE_EQ(p.phases[k], (open.*fn.phase)(f[k]));
                nonZero = nonZero || p.magnitudes[k] != 0;
            }
            EXPECT_TRUE(nonZero);
        }
        // The loop functions through the plant, with the file's own inner loop.
        for (int type : {CFunMer::kG, CFunMer::kA, CFunMer::kT, CFunMer::kCL}) {
            SCOPED_TRACE(type);
            // The plant has its own numbers for these functions: 1 for G, 39 for A, 40 for T and
            // 41 for CL. G is asked for without any record; the others also take the record of the
            // loop and the inner record.
            const int id = type == CFunMer::kG ? 1 : type == CFunMer::kA ? 39 : type == CFunMer::kT ? 40 : 41;
            std::vector<double> m, ph;
            if (type == CFunMer::kG) open.GetPlant()->getBode(id, f, m, ph);
            else open.GetPlant()->GetBode(id, f, m, ph, &open, &doc.m_innerRecord);
            addfun::Points p;
            ASSERT_TRUE(addfun::ComputeFunction(record, &file.Inner(), type, p));
            ASSERT_EQ(p.Count(), static_cast<int>(f.size()));
            for (size_t k = 0; k < f.size(); k += 23) {
                // The tolerance is relative above 1 and absolute below it: a value of -120 may
                // differ by 1.2e-7, a value of 0.01 by 1e-9. A purely relative one would shrink to
                // nothing near zero.
                EXPECT_NEAR(p.magnitudes[k], m[k], 1e-9 * std::max(1.0, std::fabs(m[k])));
                EXPECT_NEAR(p.phases[k], ph[k], 1e-9 * std::max(1.0, std::fabs(ph[k])));
            }
        }
    }
    EXPECT_TRUE(boxes.log.empty());
}

TEST(AddFunctionSource, DigitalFunctionsOnTheGridBelowTheSamplingFrequency)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    addfun::DesignFile file;
    ASSERT_TRUE(addfun::ReadDesignFile(Example("Buck (PI digital).tro"), file));
    CDocDat& r = file.Outer();
    // Range and point count are set on the record in memory, which fixes the expected size at 2 *
    // 300 - 1 = 599 whatever the example holds.
    r.m_dat.fmin = 10;
    r.m_dat.fmax = 1e6;
    r.m_values.bodePoints = 300;
    // The 125e3 used below is half of this frequency, so a changed example stops the test here
    // rather than at the grid.
    ASSERT_NEAR(addfun::SamplingFrequency(r), 250e3, 1e-6) << "the example samples at 250 kHz";
    addfun::Points tz, rz, clz;
    ASSERT_TRUE(addfun::ComputeFunction(r, nullptr, CFunMer::kTz, tz));
    ASSERT_EQ(tz.Count(), 599);
    // One step short of half the sampling frequency, above which the function mirrors itself.
    const double last = std::pow(10.0, 1 + (std::log10(125e3) - 1) * 598 / 599);
    EXPECT_NEAR(tz.frequencies.back(), last, last * 1e-12);
    ASSERT_TRUE(addfun::ComputeFunction(r, nullptr, CFunMer::kRz, rz));
    ASSERT_TRUE(addfun::ComputeFunction(r, nullptr, CFunMer::kCLz, clz));
    for (size_t k = 0; k < 599; k += 50) {
        // The frequencies of Tz serve for Rz and CLz too, so the comparisons also rely on the
        // three functions sharing one grid.
        const double f = tz.frequencies[k];
        EXPECT_DOUBLE_EQ(tz.magnitudes[k], r.GetTzModdB(f));
        EXPECT_DOUBLE_EQ(tz.phases[k], r.GetTzArg(f));
        EXPECT_DOUBLE_EQ(rz.magnitudes[k], r.m_compensator.getDigitalMagnitude(f));
        EXPECT_DOUBLE_EQ(clz.phases[k], r.GetCLzArg(f));
    }
}

// What cannot be computed leaves the points as they were: a generic curve, too few or too many
// points (more than the panes draw), an analog record asked for a digital function.
TEST(AddFunctionSource, NothingComputedKeepsThePoints)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    addfun::DesignFile file;
    ASSERT_TRUE(addfun::ReadDesignFile(Example("Buck (voltage mode).tro"), file));
    CDocDat& r = file.Outer();
    // With both of these at zero the record has no sampling frequency, which the Tz case needs in
    // order to be refused.
    r.m_compensator.m_digitalParams[7] = 0;
    r.m_compensator.m_fs = 0;
    struct Case {
        const char* what;
        int type;
        int points;
    };
    const Case cases[] = {
        {"generic", CFunMer::kGeneric, 300},   {"no type", -1, 300},
        {"one point", CFunMer::kT, 1},          {"above the panes", CFunMer::kT, addfun::kMaxPoints + 1},
        {"no sampling frequency", CFunMer::kTz, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.m_values.bodePoints = c.points;
        addfun::Points p;
        // Six different values, so that clearing or overwriting the frequencies would show.
        p.frequencies = {1, 2};
        p.magnitudes = {3, 4};
        p.phases = {5, 6};
        EXPECT_FALSE(addfun::ComputeFunction(r, nullptr, c.type, p));
        EXPECT_EQ(p.frequencies, (std::vector<double>{1, 2}));
    }
    // Two points are enough for a curve, one more than the count refused above.
    r.m_values.bodePoints = 2;
    addfun::Points two;
    EXPECT_TRUE(addfun::ComputeFunction(r, nullptr, CFunMer::kT, two));
    EXPECT_EQ(two.Count(), 2);
}

} // namespace
