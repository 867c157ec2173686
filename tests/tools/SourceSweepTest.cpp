// The source-code sweep's model: the assignment line, the text split around it and rebuilt, and
// an equation plant (type 26, a buck written as an equation) taking the swept text.
#include "tools/SourceSweep.h"

#include "tests/ArchiveBytes.h"
#include "tests/document/DesignFixtures.h"

#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace sweep;

// The lines end in \r\n except the last, which has no line end, and the split test below depends
// on both cases. L is assigned alone on the third line, so replacing that one line changes it
// wherever the expression uses it.
const char* const kBuck = "Vin = 12\r\nR = 4.356\r\nL = 30e-6\r\nC = 160e-6\r\n"
                          "Gd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd";

TEST(SourceSweep, AssignmentLines)
{
    // Code 0 accepts the line and fills name and value. -1 is a line without an equal sign, -2 one
    // with nothing after it, -3 one with a second equal sign, and -4 one whose right side is no
    // plain number. The engineering suffix in 30u and the subtraction in 2.5e-3-1 both end in -4.
    struct Case {
        const char* line;
        int code;
        const char* name;
        double value;
    };
    const Case cases[] = {
        {"L=30e-6", 0, "L", 30e-6},  {"x=-2.5e-3", 0, "x", -2.5e-3}, {"k=+4E+2", 0, "k", 400},
        {"L=30u", -4, "", 0},        {"x=2.5e-3-1", -4, "", 0},      {"x", -1, "", 0},
        {"x=", -2, "", 0},           {"x=1=2", -3, "", 0},           {"x=1-", -4, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // These presets match no accepted case, so an accepted line that left them alone would
        // fail. After a refusal they are not compared, and the name and value in those table rows
        // carry no meaning.
        CString name = "unchanged";
        double value = -1;
        EXPECT_EQ(ParseAssignment(c.line, name, value), c.code);
        if (c.code == 0) {
            EXPECT_EQ(name, c.name);
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
    const char* const format = "The line expected should fulfill the following format... \nParameter name = Parameter value";
    EXPECT_EQ(AssignmentRefusal(-4),
              CString("Characters at the right of the equal sign cannot be converted to a number.\n") + format);
    // These three codes share a first sentence and differ from -4 only there; the format reminder
    // is common to both.
    for (int code : {-1, -2, -3})
        EXPECT_EQ(AssignmentRefusal(code), CString("The line selected doesn't represent a valid assignment.\n") + format);
}

TEST(SourceSweep, SplitAndRebuildKeepEveryOtherByte)
{
    const CString text = kBuck;
    // A position inside the third line.
    const int position = static_cast<int>(CString(kBuck).str().find("30e-6"));
    // The position falls in the middle of the line, and the line is still taken whole. Its own
    // line end goes into none of the three parts: before ends with the \r\n of the line above, and
    // after starts at C.
    const SourceSplit split = SplitAroundLine(text, position);
    EXPECT_EQ(split.before, "Vin = 12\r\nR = 4.356\r\n");
    EXPECT_EQ(split.line, "L = 30e-6");
    EXPECT_EQ(split.after, "C = 160e-6\r\nGd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd");
    // RebuildSource puts one blank on each side of the equal sign and adds the line end that the
    // split left out.
    EXPECT_EQ(RebuildSource(split, "L", "0.0003"),
              "Vin = 12\r\nR = 4.356\r\nL = 0.0003\r\nC = 160e-6\r\nGd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd");
    // The last line, without a line end of its own.
    const SourceSplit last = SplitAroundLine(text, text.GetLength() - 1);
    EXPECT_EQ(last.line, "return Gd");
    EXPECT_EQ(last.after, "");
    EXPECT_EQ(last.before + last.line, text);
}

// A single-loop design on the equation plant with the design tests' divider, ramp and Type 3.
std::unique_ptr<CCtrolDoc> EquationDesign()
{
    auto doc = dv::testing::NewDoc(CCtrolDoc::kDesignSingleLoop);
    std::unique_ptr<CPlant> plant(CreatePlant(26));
    plant->m_equation = kBuck;
    // EXPECT serves in this helper because gtest's ASSERT macros need a function returning void. A
    // failed step is recorded and the later steps still run.
    EXPECT_TRUE(plant->LoadTableFromEquation(kSourcePoints, 10, 1e6, kBuck));
    const dv::testing::Loop l = dv::testing::VoltageLoop(4);
    EXPECT_EQ(doc->SetInputDataSL(*plant, l.sensor, l.compensator, l.modulator, 20000, 1e6, 10, 60, 0, 0), 1);
    EXPECT_EQ(doc->CalcSingleLoop(0, 1), 1);
    return doc;
}

std::complex<double> EquationAt(const CString& text, double f)
{
    // Evaluating the text directly at one frequency gives the reference for the stored table.
    std::complex<double> g;
    EXPECT_EQ(Compilar(text, f, nullptr, nullptr, &g, nullptr, nullptr), 1);
    return g;
}

TEST(SourceSweep, ThePlantTakesTheSweptTextAndItsTable)
{
    auto doc = EquationDesign();
    const SourceSplit split = SplitAroundLine(kBuck, static_cast<int>(CString(kBuck).str().find("L =")));
    const CString swept = RebuildSource(split, "L", "0.0003");
    // R2 is read before the sweep, as the last check compares it with the one designed for an
    // inductance ten times larger.
    const double R2 = doc->m_outerRecord.m_ccc.R2;
    ASSERT_TRUE(ApplyToPlant(*doc, swept));
    ASSERT_EQ(doc->CalcSingleLoop(0, 1), 1);
    const CPlant& p = *doc->m_outerRecord.GetPlant();
    EXPECT_EQ(p.m_equation, swept);
    ASSERT_EQ(p.m_n, 200);
    EXPECT_DOUBLE_EQ(p.m_freq[0], 10);
    EXPECT_NEAR(p.m_freq[199], 1e6, 1e-6);
    // The first, a middle and the last point are compared. The magnitude tolerance scales with the
    // gain, while the phase is in radians and its tolerance is absolute.
    for (int i : {0, 99, 199}) {
        SCOPED_TRACE(i);
        const std::complex<double> g = EquationAt(swept, p.m_freq[static_cast<size_t>(i)]);
        EXPECT_NEAR(p.m_mag[static_cast<size_t>(i)], std::abs(g), std::abs(g) * 1e-12);
        EXPECT_NEAR(p.m_phase[static_cast<size_t>(i)], std::arg(g), 1e-12);
    }
    // The compensator was designed anew for the changed plant.
    EXPECT_NE(doc->m_outerRecord.m_ccc.R2, R2);
}

TEST(SourceSweep, TextThatDoesNotEvaluateLeavesTheElementAndSaysWhy)
{
    auto doc = EquationDesign();
    const dv::testing::Bytes before = dv::testing::store(doc->m_outerRecord);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    // Nothing assigns q, so the text fails although its first line is a good assignment.
    const CString broken = "Vin = 12\r\nreturn Vin / (1 + q*s)";
    EXPECT_FALSE(ApplyToPlant(*doc, broken));
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), before);
    ASSERT_EQ(boxes.log.size(), 1u);
    CString expected;
    int line = 0;
    // The expected text comes from the evaluator itself, run on the same source at 10 Hz, so the
    // comparison does not depend on its wording. The emptiness check keeps two empty texts from
    // passing as equal.
    Compilar(broken, 10, nullptr, nullptr, nullptr, &expected, &line);
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(boxes.log[0].text, expected);
}

} // namespace
