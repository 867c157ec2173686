// The compensator-component sweep on the voltage-mode buck single loop (Type 3, K factor at
// 20 kHz and 60 degrees: R1 1369.8349 Ω, C1 2.016410 nF, R2 41711.60 Ω, C2 549.6374 pF,
// C3 75.29124 pF, from K = 2.88099803884 of tests/data/loopdesign/loop_reference.py).
#include "tools/ComponentSweep.h"

#include "tests/ArchiveBytes.h"
#include "tests/document/DesignFixtures.h"

#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

namespace {

using namespace sweep;

struct Opened {
    std::unique_ptr<CCtrolDoc> doc = dv::testing::Type3Design();
    ComponentTexts texts;
    CDocDat& Record() { return doc->m_outerRecord; }
    Opened() { FillComponents(Record().m_ccc, 4, RangeShare(1), texts); }
    // One slider step of the component to the position (silent, as the slider runs it).
    bool Step(int component, int position)
    {
        RangeTexts& t = texts[static_cast<size_t>(component)];
        double minimum = 0, maximum = 0;
        EXPECT_TRUE(ElectToNumb(t.minimum, minimum) && ElectToNumb(t.maximum, maximum));
        t.value = NumbToElect(ComponentValueFromPosition(minimum, maximum, position), false);
        return RecalculateComponents(*doc, Record(), nullptr, 4, texts, true);
    }
};

TEST(ComponentSweep, TheDesignedComponentsAndTheirRanges)
{
    Opened o;
    const Ccc& c = o.Record().m_ccc;
    EXPECT_NEAR(c.R1, 1369.8349, 1e-4);
    EXPECT_NEAR(c.C1, 2.016410e-9, 1e-15);
    EXPECT_NEAR(c.R2, 41711.60, 1e-2);
    EXPECT_NEAR(c.C2, 549.6374e-12, 1e-16);
    EXPECT_NEAR(c.C3, 75.29124e-12, 1e-17);
    EXPECT_EQ(o.texts[kR1], (RangeTexts{"1.37k", "1.096k", "1.644k"}));
    EXPECT_EQ(o.texts[kC1], (RangeTexts{"2.016n", "1.613n", "2.42n"}));
    EXPECT_EQ(o.texts[kR2].value, "41.712k");
    EXPECT_EQ(o.texts[kC2].value, "549.637p");
    EXPECT_EQ(o.texts[kC3].value, "75.291p");
    // The slider stands in the middle of each range.
    double v = 0, lo = 0, hi = 0;
    ElectToNumb(o.texts[kR1].value, v), ElectToNumb(o.texts[kR1].minimum, lo), ElectToNumb(o.texts[kR1].maximum, hi);
    EXPECT_EQ(ComponentPositionFromValue(lo, hi, v), 500);
}

// Each from a fresh opening, the slider at the top: that component at its maximum, every shown
// component taken from its (rounded) text.
TEST(ComponentSweep, SliderAtTheTopMovesTheDesignPointToTheNewCrossing)
{
    for (int component : {kR1, kC1, kR2, kC2, kC3}) {
        SCOPED_TRACE(component);
        Opened o;
        const double before = o.Record().m_dat.getFc();
        ASSERT_TRUE(o.Step(component, 0));
        const dv::testing::LoopMargins truth = dv::testing::MarginsApart(o.Record());
        ASSERT_TRUE(truth.crossing);
        EXPECT_GT(std::abs(truth.fc - before), 10.0); // the step moved the crossing
        EXPECT_NEAR(o.Record().m_dat.getFc(), truth.fc, truth.fc * 1e-6);
        EXPECT_NEAR(o.Record().m_dat.getPhM(), truth.phM, 1e-4);
    }
}

TEST(ComponentSweep, RangeChoiceAndWideningTouchOnlyTheTexts)
{
    Opened o;
    const dv::testing::Bytes before = dv::testing::store(o.Record());
    ApplyRangePercent(o.texts.data(), kComponentCount, RangeShare(4));
    EXPECT_EQ(o.texts[kR1], (RangeTexts{"1.37k", "685", "2.055k"}));
    // From the value as its text reads.
    EXPECT_EQ(o.texts[kC3], (RangeTexts{"75.291p", "37.645p", "112.936p"}));
    EXPECT_EQ(dv::testing::store(o.Record()), before);


    Opened fresh; // "20 %"
    fresh.texts[kC1].value = "3n";
    fresh.texts[kR2].value = "1k";
    WidenRanges(fresh.texts.data(), kComponentCount);
    EXPECT_EQ(fresh.texts[kC1], (RangeTexts{"3n", "1.613n", "3n"}));
    EXPECT_EQ(fresh.texts[kR2].minimum, "1k");
    EXPECT_EQ(fresh.texts[kR1], (RangeTexts{"1.37k", "1.096k", "1.644k"}));
}

TEST(ComponentSweep, ComponentOfZeroStopsTheRecalculation)
{
    Opened o;
    const dv::testing::Bytes before = dv::testing::store(o.Record());
    o.texts[kR2].value = "0";
    {
        // "GO": the refusal is shown.
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        EXPECT_FALSE(RecalculateComponents(*o.doc, o.Record(), nullptr, 4, o.texts, false));
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text,
                  "R2 should be greater than zero\n\nField: R2 (Ohms), Value\nRange: above 0 Ohms, up to 1 GOhms");
        // A slider step: nothing shown.
        EXPECT_FALSE(RecalculateComponents(*o.doc, o.Record(), nullptr, 4, o.texts, true));
        EXPECT_EQ(boxes.log.size(), 1u);
    }
    EXPECT_EQ(dv::testing::store(o.Record()), before);
    // The first of the type's order is named.
    o.texts[kC1].value = "-1n";
    EXPECT_EQ(CheckComponents(4, o.texts), kC1);
    EXPECT_EQ(CheckComponents(17, o.texts), kR2); // a Type 2 has no C1
}

// Every text of every shown component is refused before a recalculation when it is no number or
// lies outside the component's range, naming the component, the text and the range; components
// the type does not show are not looked at. Engineering suffixes read.
TEST(ComponentSweep, TextsOutsideTheirRangesAreRefusedNamingFieldAndRange)
{
    const char* const kOhms = "Range: above 0 Ohms, up to 1 GOhms";
    const char* const kFarads = "Range: above 0 F, up to 1 F";
    struct Case {
        int type;
        int component, column;
        const char* typed;
        std::string message; // empty: accepted
    };
    const Case cases[] = {
        {4, kR1, 2, "abc", std::string("R1 (Ohms), Maximum format isn't correct.\nFix the problem and try again.\n\n"
                                       "Field: R1 (Ohms), Maximum\n") + kOhms},
        {4, kR1, 1, "-1k", std::string("R1 should be greater than zero\n\nField: R1 (Ohms), Minimum\n") + kOhms},
        {4, kC1, 0, "1e308", std::string("C1 (F), Value is out of range.\nFix the problem and try again.\n\n"
                                         "Field: C1 (F), Value\n") + kFarads},
        {4, kC2, 2, "2", std::string("C2 (F), Maximum is out of range.\nFix the problem and try again.\n\n"
                                     "Field: C2 (F), Maximum\n") + kFarads},
        {17, kC3, 0, "0", std::string("C3 should be greater than zero\n\nField: C3 (F), Value\n") + kFarads},
        {30, kR2, 1, "", std::string("R2 (Ohms), Minimum format isn't correct.\nFix the problem and try again.\n\n"
                                     "Field: R2 (Ohms), Minimum\n") + kOhms},
        {30, kR1, 0, "abc", ""}, // a PI analog shows no R1
        {31, kR2, 2, "2.2 M", ""},
    };
    for (const Case& c : cases) {
        ComponentTexts texts;
        texts.fill({"10k", "8k", "12k"});
        for (int k : {kC1, kC2, kC3}) texts[static_cast<size_t>(k)] = {"1n", "800p", "1.2n"};
        CString* column[3] = {&texts[static_cast<size_t>(c.component)].value,
                              &texts[static_cast<size_t>(c.component)].minimum,
                              &texts[static_cast<size_t>(c.component)].maximum};
        *column[c.column] = c.typed;
        const ComponentProblem problem = CheckComponentTexts(c.type, texts);
        EXPECT_EQ(problem.message.str(), c.message) << c.typed;
        EXPECT_EQ(problem.component, c.message.empty() ? -1 : c.component) << c.typed;
        if (!c.message.empty()) {
            EXPECT_EQ(problem.column, c.column) << c.typed;
        }
    }
}

TEST(ComponentSweep, RowsAndFirstComponentByType)
{
    struct Case {
        int type;
        std::array<bool, kComponentCount> shown;
        int first;
    };
    const Case cases[] = {
        {4, {true, true, true, true, true}, kR1},     {35, {true, true, true, true, true}, kR1},
        {17, {false, false, true, true, true}, kR2},  {34, {false, false, true, true, true}, kR2},
        {30, {false, false, true, true, false}, kR2}, {36, {false, false, true, true, false}, kR2},
        {31, {false, false, true, false, true}, kR2}, {37, {false, false, false, false, true}, kC3},
        {86, {true, true, true, true, true}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ShownComponents(c.type), c.shown);
        EXPECT_EQ(FirstComponent(c.type), c.first);
    }
    // The unattenuated single pole's hidden R2 is filled too; other types fill nothing.
    Ccc c;
    c.R2 = 1000, c.C3 = 1e-9, c.R1 = 5;
    ComponentTexts texts;
    FillComponents(c, 37, 0.2, texts);
    EXPECT_EQ(texts[kR2], (RangeTexts{"1k", "800", "1.2k"}));
    EXPECT_EQ(texts[kC3].value, "1n");
    EXPECT_TRUE(texts[kR1].value.IsEmpty());
    ComponentTexts untouched;
    FillComponents(c, 86, 0.2, untouched);
    EXPECT_EQ(untouched, ComponentTexts{});
}

} // namespace
