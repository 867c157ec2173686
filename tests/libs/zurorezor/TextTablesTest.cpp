/*
 * Checks the text form of the six device lists in both directions: export to tab-separated text
 * with a header line, and import of the cells the table reader makes from such text. Tests fill a
 * list in code or feed raw text through cellsOf, then compare messages, counts and stored values
 * exactly. Records hold metres and units built on them, while the text shows cores and conductors
 * in millimetre-based units, so several cases turn on that scaling. Where a test covers several
 * kinds, a switch on the kind constant picks the list type, and a new kind needs a case there too.
 */
#include "libs/zurorezor/TextTables.h"

#include <gtest/gtest.h>

#include <string>

using namespace zuro;

namespace {

// A text the reader refuses is only reported with EXPECT, so the caller goes on with whatever
// cells the reader holds. When an import check fails right after such a report, look at the
// reader's result first.
CTablacs cellsOf(const std::string& text)
{
    CReadTabla reader;
    reader.KeepCells = 1;
    EXPECT_EQ(reader.ReadText(text.data(), text.size()), 1) << text;
    return reader.m_Tablacs;
}

// Exports a list, reads the text back with the table reader and imports it into an empty list.
template <class List>
void expectRoundTrip(const List& list)
{
    const CString text = ExportText(list);
    List back;
    const ImportResult r = ImportTable(back, cellsOf(text.str()));
    // ASSERT leaves only this helper, so the calling test still goes on to its next kind. The
    // counts must agree before the loop, because it indexes both lists up to the length of the
    // original.
    ASSERT_TRUE(r.imported) << r.message.str();
    ASSERT_EQ(back.GetCount(), list.GetCount());
    // Records are compared position by position, so the import has to keep the order of the rows
    // as well as their values.
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_TRUE(SameRecord(*back.Get(i), *list.Get(i))) << text.str();
}

} // namespace

TEST(ZuroTextTables, CoreExportBytes)
{
    CCoreLst cores;
    // Stored in metres and shown in millimetres: 5.2e-5 m2 becomes 52, 0.0575 m becomes 57.5,
    // 2.99e-6 m3 becomes 2990, and Cf, being an inverse length, goes the other way, from 1105.77
    // to 1.10577.
    cores.AddCore("E25/13/7", 5.2e-5, 6.1e-5, 0.0575, 1105.77, 2.99e-6, 0.048, 0.01);
    EXPECT_EQ(ExportText(cores),
              "Name\tAe\tWa\tle\tCf\tVe\tlm\tlw\r\nE25/13/7\t52\t61\t57.5\t1.10577\t2990\t48\t10\r\n");
}

TEST(ZuroTextTables, HeadersPutTheMosfetRatingsFirst)
{
    EXPECT_EQ(TableHeader(kConductors), "Name\tn_c\tD\tD_ext");
    EXPECT_EQ(TableHeader(kCapacitors), "Name\tVr\tCr\tIr\tESR");
    EXPECT_EQ(TableHeader(kDiodes), "Name\tVFo\tRd\tVFp\ttfr\tQrr\ttrr\tIfav\tVrrm");
    EXPECT_EQ(TableHeader(kMosfets), "Name\tVdss\tId\tRds_on\tQg\tQgs\tQgd\tVplateau\tRdriver\tRG_int\tRG_ext\tVdd");
    EXPECT_EQ(TableHeader(kMaterials), "Name\tBsat\tmuini\tKc\talfa\tbeta");
    CMosfetLst m;
    // AddMosfet takes Vdss and Id last (650 and 20), while the text shows them right after the
    // name. The expected row therefore proves that header and values are reordered together; the
    // other nine values keep their order.
    m.AddMosfet("M", 0.27, 2.1e-7, 2.9e-8, 1.1e-7, 5.5, -1, 0, 4.3, 10, 650, 20);
    EXPECT_EQ(ExportText(m), TableHeader(kMosfets) + "\r\nM\t650\t20\t0.27\t2.1e-07\t2.9e-08\t1.1e-07\t5.5\t-1\t0\t4.3\t10\r\n");
}

TEST(ZuroTextTables, EveryKindComesBackToTheSameBits)
{
    // The values here need no more than six significant digits, so the export's rounding loses
    // nothing. What remains to be proved is the scaling: 0.000511 m is written as 0.511 and must
    // be read back as the same double.
    CConductorLst w;
    w.AddConductor("AWG24", 1, 0.000511, 0.000573);
    w.AddConductor("Litz", 60, 0.0001, 0.00105);
    expectRoundTrip(w);
    CCapacitorLst c;
    c.AddCapacitor("C1", 400, 4.7e-05, 2, 0.1);
    expectRoundTrip(c);
    CDiodeLst d;
    // The two -1 values mean not given and have to survive the trip as -1.
    d.AddDiode("D", 0.5, 0.015, -1, -1, 1e-6, 6.5e-8, 30, 200);
    expectRoundTrip(d);
    CMosfetLst m;
    m.AddMosfet("M", 0.27, 2.1e-7, 2.9e-8, 1.1e-7, 5.5, -1, 0.8, 4.3, 10, 650, 20);
    expectRoundTrip(m);
    CCoreLst k;
    k.AddCore("E25/13/7", 5.2e-5, 6.1e-5, 0.0575, 1105.77, 2.99e-6, 0.048, 0.01);
    expectRoundTrip(k);
    CFerromagLst f;
    f.AddFerromag("3C90", 0.38, 2300, 3.2, 1.46, 2.75);
    expectRoundTrip(f);
}

TEST(ZuroTextTables, SixSignificantDigits)
{
    CCapacitorLst c;
    // Six significant digits are kept, counted from the first non-zero one: 0.0123456789 becomes
    // 0.0123457. A value with more digits therefore does not come back unchanged from its own
    // export.
    c.AddCapacitor("C", 0.0123456789, 4.7e-05, 0, 0);
    EXPECT_EQ(ExportText(c), "Name\tVr\tCr\tIr\tESR\r\nC\t0.0123457\t4.7e-05\t0\t0\r\n");
}

TEST(ZuroTextTables, ImportingIntoTheSameListAddsNothing)
{
    CCapacitorLst c;
    c.AddCapacitor("C1", 400, 1e-6, 2, 0.1);
    c.AddCapacitor("C2", 63, 4.7e-4, 1, 0.05);
    const ImportResult r = ImportTable(c, cellsOf(ExportText(c).str()));
    EXPECT_EQ(r.message, "Capacitors added: 0 \nCapacitors discarded: 2\n\nRows left out:\nline 2: Name C1: already in the "
                         "list\nline 3: Name C2: already in the list");
    EXPECT_EQ(c.GetCount(), 2);
}

TEST(ZuroTextTables, RefusalsLeaveTheListAsItWas)
{
    // These faults condemn the whole table, not single rows. In the second case the header has its
    // five columns, but the space in "my cap" gives the row six cells, so the width of data rows
    // counts too. A header without rows is refused, and the word Name is matched with its capital
    // letter.
    struct Case {
        int kind;
        std::string text;
        const char* message;
    } cases[] = {
        {kConductors, "Name n_c D\nW 1 2", "Table format isn't correct. \nIt should contains four columns"},
        {kCapacitors, "Name Vr Cr Ir ESR\nmy cap 1 2 3 4", "Table format isn't correct. \nIt should contains five columns"},
        {kDiodes, "Name a\nD 1", "Table format isn't correct. \nIt should contains nine columns"},
        {kMosfets, "Name a\nD 1", "Table format isn't correct. \nIt should contains twelve columns"},
        {kCores, "Name a\nD 1", "Table format isn't correct. \nIt should contains eight columns"},
        {kMaterials, "Name a\nD 1", "Table format isn't correct. \nIt should contains six columns"},
        {kCapacitors, "Name Vr Cr Ir ESR", "Table format isn't correct. \nIt should has more than one row (including header)"},
        {kCapacitors, "name Vr Cr Ir ESR\nC 1 2 3 4",
         "Table format isn't correct. \nThe first element of the first row should be equals to Name "},
    };
    for (const Case& c : cases) {
        const CTablacs table = cellsOf(c.text);
        ImportResult r;
        // Starts at -1 so that a kind without a case below fails the count check instead of
        // passing as an empty list.
        int count = -1;
        switch (c.kind) {
        case kConductors: { CConductorLst l; r = ImportTable(l, table); count = l.GetCount(); break; }
        case kCapacitors: { CCapacitorLst l; r = ImportTable(l, table); count = l.GetCount(); break; }
        case kDiodes: { CDiodeLst l; r = ImportTable(l, table); count = l.GetCount(); break; }
        case kMosfets: { CMosfetLst l; r = ImportTable(l, table); count = l.GetCount(); break; }
        case kCores: { CCoreLst l; r = ImportTable(l, table); count = l.GetCount(); break; }
        case kMaterials: { CFerromagLst l; r = ImportTable(l, table); count = l.GetCount(); break; }
        }
        // A refused table reports imported as false; a table whose rows are all discarded still
        // reports true, as the later tests show.
        EXPECT_FALSE(r.imported) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
        EXPECT_EQ(count, 0) << c.text;
    }
}

TEST(ZuroTextTables, RepeatedAndRefusedRowsAreDiscarded)
{
    CConductorLst w;
    w.AddConductor("old", 1, 1e-3, 2e-3);
    // A new name twice, an old name, a strand wider than its wire (refused by the list).
    const ImportResult r = ImportTable(w, cellsOf("Name n_c D D_ext\nnew 1 0.5 0.6\nnew 2 0.5 0.6\nold 1 1 1\nwide 1 2 1\n"));
    // The two kinds of duplicate have different texts: a name first met in this file points to its
    // line, one held before the import is "already in the list". Discarded rows do not stop the
    // import, so all three are reported.
    EXPECT_EQ(r.message, "Conductors added: 1 \nConductors discarded: 3\n\nRows left out:\nline 3: Name new: already on "
                         "line 2\nline 4: Name old: already in the list\nline 5: D 2 mm: must not be above D_ext, 1 mm");
    ASSERT_EQ(w.GetCount(), 2);
    EXPECT_EQ(w.getConductorPtr(1)->Name, "new");
    // The first of two rows with the same name wins: the second had n_c 2.
    EXPECT_EQ(w.getConductorPtr(1)->n_c, 1);
    EXPECT_EQ(w.getConductorPtr(1)->D, 0.0005);
}

namespace {

// The defaults matter: back starts at -1, so a case that was never run cannot match its added
// count of 0.
struct Taken {
    CString message;
    int added = 0;
    int back = -1;
    double first = 0; // the first stored value of the first record added
};

// Imports the text into an empty list, then exports the list and imports that into another one.
template <class List>
Taken takeAndWriteBack(const std::string& text)
{
    List list;
    Taken t;
    const ImportResult r = ImportTable(list, cellsOf(text));
    t.message = r.message;
    t.added = list.GetCount();
    // Reads the field shown in the first column, which for a MOSFET is not the first one stored,
    // and reads it in the stored unit. An empty list has no record 0, hence the guard.
    if (t.added > 0) t.first = Value(*list.Get(0), static_cast<size_t>(DeviceTraits<typename List::Record>::shownOrder[0]));
    List back;
    // The result is dropped on purpose: when nothing was added, the export is a header alone, the
    // import refuses it, and the count stays 0, equal to added.
    ImportTable(back, cellsOf(ExportText(list).str()));
    t.back = back.GetCount();
    return t;
}

} // namespace

// A row is taken only when what the export writes for it imports again: every row added comes
// back from the exported text.
TEST(ZuroTextTables, RowsTakenAreRowsTheExportWritesBack)
{
    const std::string core = "Name Ae Wa le Cf Ve lm lw\n";
    // The limit is the largest double, about 1.8e308, applied to the shown unit. 2e308 mm2 would
    // fit once stored as 2e302 m2, yet could not be written back, so its row is refused. The thick
    // conductor is over the limit in both D and D_ext, and only D is named: a row gets one reason.
    struct Case {
        const char* what;
        int kind;
        std::string text;
        const char* message;
        // Expected in the stored unit: 1e302 mm2 gives 1e296. An exponent too far below zero gives
        // 0 and is accepted. Where no row is added this value is not looked at.
        double first;
    } cases[] = {
        // Found by fuzzing: 7E308 mm2 is 7E302 m2, but would be written "inf" in mm2.
        {"smallest finding", kCores, "Name\r\x01\t7E308 @ 0\t\xf7\t(\ty\t2",
         "Core geometries added: 0 \nCore geometries discarded: 1\n\nRows left out:\nline 2: Ae 7E308 mm2: too large to be written back in mm2", 0},
        {"area past the largest double in mm2", kCores, core + "big 1e302 0 0 0 0 0 0\nhuge 2e308 0 0 0 0 0 0\n",
         "Core geometries added: 1 \nCore geometries discarded: 1\n\nRows left out:\nline 3: Ae 2e308 mm2: too large to be written back in mm2",
         1e296},
        {"volume past it in mm3", kCores, core + "v 0 0 0 0 5e308 0 0\n",
         "Core geometries added: 0 \nCore geometries discarded: 1\n\nRows left out:\nline 2: Ve 5e308 mm3: too large to be written back in mm3", 0},
        {"diameter past it in mm", kConductors, "Name n_c D D_ext\nthick 1 2e308 3e308\nfine 1 1e308 1.5e308\n",
         "Conductors added: 1 \nConductors discarded: 1\n\nRows left out:\nline 2: D 2e308 mm: too large to be written back in mm", 1},
        // An exponent beyond a long stays beyond it once shifted to the stored unit.
        {"core factor of an endless exponent", kCores, core + "cf 0 0 0 1e9223372036854775807 0 0 0\n",
         "Core geometries added: 0 \nCore geometries discarded: 1\n\nRows left out:\nline 2: Cf 1e9223372036854775807 1/mm: must be a finite number", 0},
        {"area of an endless negative exponent", kCores, core + "a 1e-9223372036854775808 0 0 0 0 0 0\n",
         "Core geometries added: 1 \nCore geometries discarded: 0", 0},
        {"zero with an endless exponent", kCores, core + "z 0e9223372036854775807 1 0 0 0 0 0\n",
         "Core geometries added: 1 \nCore geometries discarded: 0", 0},
        // Beside other parts, such a name gives its row one number more, and the reader refuses
        // the whole exported file.
        {"a name that reads as a number", kConductors, "Name n_c D D_ext\n46 1 1 2\n1e3 1 1 2\n",
         "Conductors added: 0 \nConductors discarded: 2\n\nRows left out:\nline 2: Name 46: reads as a number\nline 3: Name 1e3: reads as a number", 0},
        {"not given values", kDiodes, "Name VFo Rd VFp tfr Qrr trr Ifav Vrrm\nD -1 0 -1 -1 -1 -1 30 1e308\n",
         "Diodes added: 1 \nDiodes discarded: 0", -1},
    };
    for (const Case& c : cases) {
        Taken t;
        // The list type cannot be deduced from the text, so it is named for each kind. A kind
        // missing here leaves back at -1 and fails the comparison with added.
        switch (c.kind) {
        case kConductors: t = takeAndWriteBack<CConductorLst>(c.text); break;
        case kCores: t = takeAndWriteBack<CCoreLst>(c.text); break;
        case kDiodes: t = takeAndWriteBack<CDiodeLst>(c.text); break;
        }
        EXPECT_EQ(t.message.str(), c.message) << c.what;
        EXPECT_EQ(t.back, t.added) << c.what;
        if (t.added > 0) {
            EXPECT_EQ(t.first, c.first) << c.what;
        }
    }
}

// Every row an import leaves out is named by its line in the file (empty lines counted), the field
// at fault with the number read, and why; what it adds it counts.
TEST(ZuroTextTables, RowsLeftOutAreNamedByLineFieldAndReason)
{
    const std::string caps = "Name\tVr\tCr\tIr\tESR\r\n";
    const std::string left = "\n\nRows left out:\n";
    // An empty line is skipped without being counted as discarded, while a line of blanks is a row
    // without a name and is. Numbers are quoted in the shown unit and may be reformatted, as -1e-6
    // to -1e-06. Only the diode and MOSFET cases allow -1 for not given.
    struct Case {
        const char* what;
        int kind;
        std::string text;
        std::string message;
    } cases[] = {
        {"a negative capacitance, the only part", kCapacitors, caps + "C1\t400\t-1e-6\t2\t0.1\r\n",
         "Capacitors added: 0 \nCapacitors discarded: 1" + left + "line 2: Cr -1e-06 F: must be 0 or more"},
        {"empty lines before it", kCapacitors, caps + "\r\nC0\t10\t1e-6\t1\t0\r\n\r\n\r\nC1\t400\t1e-6\t2\t-0.5\r\n",
         "Capacitors added: 1 \nCapacitors discarded: 1" + left + "line 6: ESR -0.5 Ohms: must be 0 or more"},
        {"a line of blanks has no name", kCapacitors, caps + " \t \r\nC1 1 1 1 1\r\n",
         "Capacitors added: 1 \nCapacitors discarded: 1" + left + "line 2: no name"},
        {"a diode's value below the -1 of not given", kDiodes,
         "Name VFo Rd VFp tfr Qrr trr Ifav Vrrm\nD1 0.5 0.01 -1 -1 -1 -1 30 100\nD2 0.5 0.01 -2 -1 -1 -1 30 100\n",
         "Diodes added: 1 \nDiodes discarded: 1" + left + "line 3: VFp -2 V: must be 0 or more, or -1 when not given"},
        {"a MOSFET's ratings come first in the file", kMosfets,
         "Name Vdss Id Rds_on Qg Qgs Qgd Vplateau Rdriver RG_int RG_ext Vdd\nM 650 -20 0.27 2e-7 3e-8 1e-7 5 0 1 1 10\n",
         "Mosfets added: 0 \nMosfets discarded: 1" + left + "line 2: Id -20 A: must be 0 or more, or -1 when not given"},
        {"a core's value in its shown unit", kCores, "Name Ae Wa le Cf Ve lm lw\nETD25 52 61 -57.5 1.1 3020 48 12\n",
         "Core geometries added: 0 \nCore geometries discarded: 1" + left + "line 2: le -57.5 mm: must be 0 or more"},
        {"a material without a unit", kMaterials, "Name Bsat muini Kc alfa beta\nF 0.38 -2300 8e4 1.4 2.7\n",
         "Core materials added: 0 \nCore materials discarded: 1" + left + "line 2: muini -2300: must be 0 or more"},
    };
    for (const Case& c : cases) {
        ImportResult r;
        // Each list lives only inside its case, so its count is compared with r.added there,
        // before it goes out of scope.
        switch (c.kind) {
        case kCapacitors: { CCapacitorLst l; r = ImportTable(l, cellsOf(c.text)); EXPECT_EQ(l.GetCount(), r.added); break; }
        case kDiodes: { CDiodeLst l; r = ImportTable(l, cellsOf(c.text)); EXPECT_EQ(l.GetCount(), r.added); break; }
        case kMosfets: { CMosfetLst l; r = ImportTable(l, cellsOf(c.text)); EXPECT_EQ(l.GetCount(), r.added); break; }
        case kCores: { CCoreLst l; r = ImportTable(l, cellsOf(c.text)); EXPECT_EQ(l.GetCount(), r.added); break; }
        case kMaterials: { CFerromagLst l; r = ImportTable(l, cellsOf(c.text)); EXPECT_EQ(l.GetCount(), r.added); break; }
        }
        EXPECT_TRUE(r.imported) << c.what;
        EXPECT_EQ(r.message.str(), c.message) << c.what;
    }
}

// A file of many rows left out names the first twenty and counts the others.
TEST(ZuroTextTables, ManyRowsLeftOutAreCountedAfterTheFirstTwenty)
{
    CCapacitorLst list;
    list.AddCapacitor("C", 400, 1e-6, 2, 0.1);
    std::string text = "Name Vr Cr Ir ESR\n";
    for (int i = 0; i < 25; ++i) text += "C 1 1 1 1\n";
    text += "D 1 1 1 1\n";
    const ImportResult r = ImportTable(list, cellsOf(text));
    std::string expected = "Capacitors added: 1 \nCapacitors discarded: 25\n\nRows left out:";
    for (int line = 2; line <= 21; ++line) expected += "\nline " + std::to_string(line) + ": Name C: already in the list";
    expected += "\nand 5 more";
    EXPECT_EQ(r.message.str(), expected);
    EXPECT_EQ(list.GetCount(), 2);
}
