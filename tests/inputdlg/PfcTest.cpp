// The PFC data input, run through its template with scripts: the fresh chain, the levels the set
// elements open, the resets below a change, the picture buttons where the diagram's lines end,
// the checks and refusals of the pushes, and the host's round trip.
#include "inputdlg/Pfc.h"

#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "shell/app/DesignHost.h"
#include "tests/inputdlg/InputDlgFixture.h"
#include "tests/inputdlg/PfcFixture.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TestDriver.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Script = std::function<void(CPfc&)>;

// Runs the dialog; the script works it and ends it (Cancel when it leaves it open).
int RunPfc(CPfc& dialog, const Script& script)
{
    dv::inputdlgtest::EnsureGui();
    dv::ModalScripts scripts;
    // The handler runs while DoModal blocks below, so it may capture the caller's locals by
    // reference. The cast to a CPfc reference throws std::bad_cast if another dialog class turns
    // up under this id.
    scripts.Expect(CPfc::IDD, [&](CDialog& d) {
        auto& pfc = dynamic_cast<CPfc&>(d);
        script(pfc);
        // A script that leaves the dialog open, as after a refused OK or an Apply, would keep
        // DoModal from returning. Cancel ends it, so such a run answers IDCANCEL.
        if (!pfc.IsEnded()) dv::test::Click(pfc, IDCANCEL);
    });
    const int answer = static_cast<int>(dialog.DoModal());
    // An EXPECT and not an ASSERT: gtest's ASSERT macros return without a value and do not compile
    // in a function that returns int.
    EXPECT_TRUE(scripts.Problems().empty());
    return answer;
}

// Changes the type number alone; the element's component values stay as they were.
void SetType(CMetaFunci& e, int type) { e.m_type = type; }

// A whole PFC chain of the table: multiplier 61, its Hall sensor 21, plant 52, inner Type 2 (17),
// outer isolated sensor 50, outer Type 2; design points 10 kHz / 45 and 10 Hz / 60 over 1 Hz to
// 100 kHz.
void FillChain(CPfc& d, CCtrolDoc& doc)
{
    // The dialog holds a plain pointer to the document. The callers declare the document before
    // the dialog, so it is destroyed after it.
    d.m_pDoc = &doc;
    SetType(d.m_multiplier, 61);
    SetType(d.m_innerSensor, 21);
    d.SetPlant(*dv::inputdlgtest::DefaultPlant(52));
    SetType(d.m_innerCompensator, 17);
    SetType(d.m_outerSensor, 50);
    SetType(d.m_outerCompensator, 17);
    // The design values go in as texts, suffixes included, before the dialog opens. A test that
    // needs one bad or missing value overwrites just that member after this call.
    d.m_fminText = "1";
    d.m_fmaxText = "100k";
    d.m_innerFcText = "10k";
    d.m_innerPhMText = "45";
    d.m_outerFcText = "10";
    d.m_outerPhMText = "60";
}

// Reads the texts the combo really holds, in list order, where CPfc::Ids gives the type numbers
// behind them. The cast is unchecked, so the id has to be that of a combo box.
std::vector<std::string> Items(CPfc& d, int combo)
{
    std::vector<std::string> items;
    auto* c = static_cast<CComboBox*>(d.GetDlgItem(combo));
    for (int i = 0; i < c->GetCount(); ++i) {
        CString text;
        c->GetLBText(i, text);
        items.push_back(std::string(text));
    }
    return items;
}

// Ordered from the top of the chain down, in step with kButtons, so one index names the combo and
// the button of the same element. The tests also cast such an index to CPfc::Element; a change of
// order here or in that enum breaks them.
constexpr int kCombos[] = {CPfc::IDC_MULTIPLIER_COMBO,       CPfc::IDC_INNER_SENSOR_COMBO,  CPfc::IDC_PLANT_COMBO,
                           CPfc::IDC_INNER_COMPENSATOR_COMBO, CPfc::IDC_OUTER_SENSOR_COMBO, CPfc::IDC_OUTER_COMPENSATOR_COMBO};
constexpr int kButtons[] = {CPfc::IDC_MULTIPLIER_BUTTON,       CPfc::IDC_INNER_SENSOR_BUTTON,  CPfc::IDC_PLANT_BUTTON,
                            CPfc::IDC_INNER_COMPENSATOR_BUTTON, CPfc::IDC_OUTER_SENSOR_BUTTON, CPfc::IDC_OUTER_COMPENSATOR_BUTTON};

TEST(Pfc, FreshDialogOpensOnlyTheMultiplier)
{
    CCtrolDoc doc;
    CPfc dialog;
    dialog.m_pDoc = &doc;
    RunPfc(dialog, [&](CPfc& d) {
        EXPECT_TRUE(dv::test::IsEnabled(d, CPfc::IDC_MULTIPLIER_COMBO));
        EXPECT_TRUE(dv::test::IsEnabled(d, CPfc::IDC_MULTIPLIER_BUTTON));
        // Sorted by name; 61 "Multiplier" comes first in the table as well.
        EXPECT_EQ(Items(d, CPfc::IDC_MULTIPLIER_COMBO).size(), 2u);
        EXPECT_EQ(d.Ids(CPfc::kMultiplier), (std::vector<int>{61, 62}));
        // Starts at 1 because index 0 is the multiplier, the one level a fresh chain leaves open.
        // A closed level is disabled and its list is empty too.
        for (size_t i = 1; i < 6; ++i) {
            EXPECT_FALSE(dv::test::IsEnabled(d, kCombos[i])) << kCombos[i];
            EXPECT_FALSE(dv::test::IsEnabled(d, kButtons[i])) << kButtons[i];
            EXPECT_TRUE(Items(d, kCombos[i]).empty()) << kCombos[i];
        }
        // "0" is how a design point not yet given reads; the tests of the levels and of the resets
        // rely on the same text.
        for (int id : {CPfc::IDC_INNER_FC, CPfc::IDC_INNER_PHM, CPfc::IDC_OUTER_FC, CPfc::IDC_OUTER_PHM})
            EXPECT_EQ(dv::test::Text(d, id), CString("0")) << id;
        EXPECT_FALSE(dv::test::IsEnabled(d, CPfc::IDC_INNER_MAP_BUTTON));
        EXPECT_FALSE(dv::test::IsEnabled(d, CPfc::IDC_OUTER_MAP_BUTTON));
        EXPECT_FALSE(d.IsInnerMapShown());
        EXPECT_FALSE(d.IsOuterMapShown());
        // The program picks the one inner sensor of each multiplier: its combo stays hidden.
        EXPECT_FALSE(dv::test::IsVisible(d, CPfc::IDC_INNER_SENSOR_COMBO));
        EXPECT_FALSE(dv::test::IsVisible(d, CPfc::IDC_INNER_SENSOR_LABEL));
        // Every button shows the picture of its empty element, not its caption; the multiplier,
        // where the design starts, has the keys.
        for (int id : kButtons) {
            auto* button = static_cast<CButton*>(d.GetDlgItem(id));
            EXPECT_NE(button->GetBitmap(), nullptr) << id;
        }
        EXPECT_TRUE(dv::test::Control(d, CPfc::IDC_MULTIPLIER_COMBO)->hasFocus());
    });
    EXPECT_EQ(std::string(dv::FindDialogTemplate(CPfc::IDD)->caption), "PFC Boost converter");
}

TEST(Pfc, SetElementsOpenTheLevelsBelowThem)
{
    // How far the chain is set (a count of elements from the top; 4.5: with the inner design
    // point) -> how many element levels are open, and which maps.
    struct Case {
        // The half step of 4.5 is written as 4 elements with innerPoint true. That flag alone
        // moves the open levels from 4 to 5, which opens the outer sensor.
        int elements;
        bool innerPoint;
        int openLevels;
        bool innerMap, outerMap;
        // Left empty where the list is not compared, so an empty vector does not claim that the
        // combo offers nothing.
        std::vector<int> lastList; // the ids the deepest open combo offers
    };
    const Case cases[] = {
        {1, false, 2, false, false, {21}},
        {2, false, 3, false, false, {52, 53}},
        {3, false, 4, false, false, {17, 4, 30, 39, 86}},
        // The inner point is picked on the inner map: the map opens with the compensator.
        {4, false, 4, true, false, {17, 4, 30, 39, 86}},
        {4, true, 5, true, false, {}},
        {6, true, 6, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elements << (c.innerPoint ? " with the point" : ""));
        CCtrolDoc doc;
        CPfc dialog;
        FillChain(dialog, doc);
        // Only the inner point is taken away. The outer point's texts stay filled even in the
        // short chains, so they must not open a level or a map by themselves.
        if (!c.innerPoint) dialog.m_innerFcText = dialog.m_innerPhMText = "0";
        // The plant is not a CMetaFunci, so its place holds a null pointer that keeps the indices
        // in step with kCombos. The clearing loop skips it and the line after the loop deals with
        // the plant.
        CMetaFunci* elements[] = {&dialog.m_multiplier, &dialog.m_innerSensor, nullptr, &dialog.m_innerCompensator,
                                  &dialog.m_outerSensor, &dialog.m_outerCompensator};
        // Clears from the first element not set to the end. With elements 2 it skips the plant's
        // null at 2 and clears 3, 4 and 5; the plant is then replaced by one of type 0, which
        // counts as not loaded.
        for (int i = c.elements; i < 6; ++i)
            if (elements[i]) elements[i]->Clear();
        if (c.elements < 3) dialog.SetPlant(*std::unique_ptr<CPlant>(CreatePlant(0)));
        RunPfc(dialog, [&](CPfc& d) {
            for (int i = 0; i < 6; ++i) {
                // Compares in both directions: levels above the limit must be open and those from
                // it on closed. With openLevels 4, indices 0 to 3 are enabled and 4 and 5 are not.
                EXPECT_EQ(dv::test::IsEnabled(d, kCombos[i]), i < c.openLevels) << kCombos[i];
                EXPECT_EQ(dv::test::IsEnabled(d, kButtons[i]), i < c.openLevels) << kButtons[i];
            }
            EXPECT_EQ(d.IsInnerMapShown(), c.innerMap);
            EXPECT_EQ(d.IsInnerMapClickable(), c.innerMap);
            EXPECT_EQ(dv::test::IsEnabled(d, CPfc::IDC_INNER_MAP_BUTTON), c.innerMap);
            EXPECT_EQ(d.IsOuterMapShown(), c.outerMap);
            EXPECT_EQ(dv::test::IsEnabled(d, CPfc::IDC_OUTER_MAP_BUTTON), c.outerMap);
            if (!c.lastList.empty()) {
                // Levels count from 1 and elements from 0, so the deepest open one is openLevels -
                // 1: with 4 open levels it is element 3, the inner compensator.
                EXPECT_EQ(d.Ids(static_cast<CPfc::Element>(c.openLevels - 1)), c.lastList);
            }
        });
    }
}

// The two multipliers differ in their sensor, 21 or 70, and in their compensators: 62 does not
// offer type 4. The plants are the same for both.
TEST(Pfc, MultiplierChoosesTheInnerSensorAndCompensatorsOfItsBranch)
{
    struct Case {
        int multiplier, sensor;
        std::vector<int> compensators;
    };
    for (const Case& c : {Case{61, 21, {17, 4, 30, 39, 86}}, Case{62, 70, {17, 30, 39, 86}}}) {
        CCtrolDoc doc;
        CPfc dialog;
        FillChain(dialog, doc);
        // FillChain sets up the branch of 61, so the multiplier and its sensor are changed
        // together; 62 with sensor 21 would be a mixed chain. The cleared inner compensator leaves
        // its list to be offered with nothing chosen.
        dialog.m_multiplier.m_type = c.multiplier;
        dialog.m_innerSensor.m_type = c.sensor;
        dialog.m_innerCompensator.Clear();
        RunPfc(dialog, [&](CPfc& d) {
            // The braces make a list holding the one sensor id; with parentheses it would be a
            // vector of that many zeros.
            EXPECT_EQ(d.Ids(CPfc::kInnerSensor), std::vector<int>{c.sensor}) << c.multiplier;
            EXPECT_EQ(d.Ids(CPfc::kPlant), (std::vector<int>{52, 53})) << c.multiplier;
            EXPECT_EQ(d.Ids(CPfc::kInnerCompensator), c.compensators) << c.multiplier;
            EXPECT_EQ(d.SelectedId(CPfc::kMultiplier), c.multiplier);
            EXPECT_EQ(d.SelectedId(CPfc::kPlant), 52);
        });
    }
}

TEST(Pfc, ResetBelowClearsWhatDependsOnTheChange)
{
    // changed element -> the elements still set after it (multiplier, inner sensor, plant, inner
    // compensator, outer sensor, outer compensator) and whether the inner point survives.
    struct Case {
        // The changed element itself is kept and what follows it goes. The outer compensator has
        // no row, as no element comes after it.
        CPfc::Element changed;
        std::vector<bool> kept;
        bool innerPointKept;
    };
    const Case cases[] = {
        {CPfc::kMultiplier, {true, false, false, false, false, false}, false},
        {CPfc::kInnerSensor, {true, true, false, false, false, false}, false},
        {CPfc::kPlant, {true, true, true, false, false, false}, false},
        {CPfc::kInnerCompensator, {true, true, true, true, false, false}, false},
        {CPfc::kOuterSensor, {true, true, true, true, true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.changed));
        CCtrolDoc doc;
        CPfc dialog;
        FillChain(dialog, doc);
        RunPfc(dialog, [&](CPfc& d) {
            // Called directly on a full chain, without a change in a combo, so what is seen is the
            // work of the reset alone.
            d.ResetBelow(c.changed);
            const bool set[] = {!d.m_multiplier.IsEmpty(),       !d.m_innerSensor.IsEmpty(),
                                !d.Plant().IsEmpty(),            !d.m_innerCompensator.IsEmpty(),
                                !d.m_outerSensor.IsEmpty(),      !d.m_outerCompensator.IsEmpty()};
            for (size_t i = 0; i < 6; ++i) {
                EXPECT_EQ(set[i], c.kept[i]) << i;
                // A cleared element's combo is emptied; the kept ones keep their lists.
                if (i > 0) {
                    EXPECT_EQ(!d.Ids(static_cast<CPfc::Element>(i)).empty(), c.kept[i]) << i;
                }
            }
            // The outer point goes in each of these cases, even when only the outer sensor
            // changes. The inner point depends on the inner compensator and what is above it, so
            // "10k" is left just in the outer sensor's case.
            EXPECT_EQ(dv::test::Text(d, CPfc::IDC_OUTER_FC), CString("0"));
            EXPECT_EQ(dv::test::Text(d, CPfc::IDC_INNER_FC), CString(c.innerPointKept ? "10k" : "0"));
            EXPECT_FALSE(d.IsOuterMapShown());
        });
    }
}

TEST(Pfc, PictureButtonsStartWhereTheDiagramLinesEnd)
{
    // Has to be in place before the dialog opens: the pixel numbers below hold at 96 dpi only, and
    // dialog units turn into other sizes at another density.
    dv::HeadlessScreen screen;
    screen.dpiX = screen.dpiY = 96;
    dv::ScreenScope scope(&screen);
    // The left and top corner in the dialog's client area, then width and height, not the opposite
    // corner.
    struct Corner {
        int id, x, y, cx, cy;
    };
    const Corner corners[] = {
        {CPfc::IDC_PLANT_BUTTON, 179, 46, 230, 111},           {CPfc::IDC_INNER_SENSOR_BUTTON, 150, 186, 71, 78},
        {CPfc::IDC_OUTER_SENSOR_BUTTON, 538, 186, 71, 78},     {CPfc::IDC_INNER_COMPENSATOR_BUTTON, 31, 328, 191, 111},
        {CPfc::IDC_MULTIPLIER_BUTTON, 240, 328, 165, 111},     {CPfc::IDC_OUTER_COMPENSATOR_BUTTON, 419, 328, 191, 111},
    };
    CCtrolDoc doc;
    CPfc dialog;
    dialog.m_pDoc = &doc;
    std::vector<CRect> rects;
    CRect inner, outer;
    RunPfc(dialog, [&](CPfc& d) {
        // The rectangles are copied out because the controls have their place only while the
        // dialog is open. GetWindowRect answers in screen coordinates, so each is turned into the
        // dialog's own, those of the diagram.
        for (const Corner& c : corners) {
            CRect r;
            d.GetDlgItem(c.id)->GetWindowRect(&r);
            d.ScreenToClient(&r);
            rects.push_back(r);
        }
        inner = d.InnerMapRect();
        outer = d.OuterMapRect();
    });
    for (size_t i = 0; i < rects.size(); ++i) {
        const Corner& c = corners[i];
        // The position may be a pixel off through the rounding of dialog units, but the size has
        // to match exactly, as do the two map rectangles further down.
        EXPECT_NEAR(rects[i].left, c.x, 1) << c.id;
        EXPECT_NEAR(rects[i].top, c.y, 1) << c.id;
        EXPECT_EQ(rects[i].Width(), c.cx) << c.id;
        EXPECT_EQ(rects[i].Height(), c.cy) << c.id;
    }
    EXPECT_EQ(inner, CRect(638, 115, 638 + 139, 115 + 83));
    EXPECT_EQ(outer, CRect(638, 277, 638 + 139, 277 + 83));

    // Every line of the 96-dpi diagram ends on the left or top edge of a button (within the pixel
    // the dialog-unit rounding allows).
    for (int multiplier : {0, 61, 62}) {
        // Multiplier 0 gives the lines common to both branches; 61 and 62 bring in the lines of
        // their own.
        for (const auto& line : CPfc::LoopLines(96, 96, multiplier)) {
            const CPoint end = line.back();
            bool meets = false;
            // The end has to lie on the left or top edge and also within the button's extent, or a
            // point far along the same edge line would pass. For 61 a line ends at (185,328): the
            // inner compensator's button has its top at 328 and spans x 31 to 222, so it meets.
            // For 62 the line ends at (240,350), on the left edge of the multiplier's button.
            for (const CRect& r : rects)
                meets = meets || ((std::abs(end.x - r.left) <= 1 || std::abs(end.y - r.top) <= 1) &&
                                  end.x >= r.left - 1 && end.x <= r.right && end.y >= r.top - 1 && end.y <= r.bottom);
            EXPECT_TRUE(meets) << multiplier << " (" << end.x << "," << end.y << ")";
        }
    }
}

TEST(Pfc, DiagramLinesByResolutionAndMultiplier)
{
    // Finds a line by its starting point and gives its last point. (-1,-1) means that no line
    // starts there, a value outside the drawing.
    auto endOf = [](int dpi, int multiplier, CPoint start) {
        for (const auto& line : CPfc::LoopLines(dpi, dpi, multiplier))
            if (line.front() == start) return line.back();
        return CPoint(-1, -1);
    };
    // The same start leads down to the inner compensator with 61 and across to the multiplier with
    // 62.
    EXPECT_EQ(endOf(96, 61, CPoint(185, 265)), CPoint(185, 328));
    EXPECT_EQ(endOf(96, 62, CPoint(185, 265)), CPoint(240, 350));
    EXPECT_EQ(endOf(96, 0, CPoint(185, 265)), CPoint(-1, -1)); // no multiplier: the common lines only
    EXPECT_EQ(CPfc::LoopLines(96, 96, 0).size(), 7u);
    EXPECT_EQ(CPfc::LoopLines(120, 120, 62).size(), 8u);
    EXPECT_EQ(CPfc::LoopLines(144, 144, 0).size(), 8u); // the same drawing for either multiplier
    // A resolution without a drawing of its own gives no lines at all, not a scaled copy of
    // another.
    EXPECT_TRUE(CPfc::LoopLines(72, 72, 61).empty());
}

TEST(Pfc, FrequencyChecksInOrder)
{
    // Each refused row satisfies the checks before the one it is for, so the rows also fix the
    // order. Equal values are refused: 1k against 1k, 10 against 10, 1000 against 1000. A text
    // that is no number, like "x", is refused as not greater than zero.
    struct Case {
        const char *fmin, *fmax, *fc;
        const char* message; // empty: passes
    };
    const Case cases[] = {
        {"0", "1k", "100", "Minimum frequency should be greater than zero."},
        {"10", "x", "100", "Maximum frequency should be greater than zero."},
        {"1k", "1k", "100", "Maximum frequency should be greater than minimun one."},
        {"10", "1k", "0", "Cross frequency should be greater than zero."},
        {"10", "1k", "10", "Cross frequency should be greater than minimun one."},
        {"10", "1000", "1000", "Maximun frequency should be greater than cross frequency."},
        {"10", "1k", "100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CCtrolDoc doc;
        CPfc dialog;
        FillChain(dialog, doc);
        dialog.m_fminText = c.fmin;
        dialog.m_fmaxText = c.fmax;
        dialog.m_innerFcText = c.fc;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        bool passed = false;
        RunPfc(dialog, [&](CPfc& d) { passed = d.CheckFrequencies(true); });
        // An empty message has the terminating zero as its first character, which marks the row
        // that passes.
        EXPECT_EQ(passed, *c.message == 0);
        if (*c.message) {
            // Exactly one box: the first failed check ends the run, and opening the dialog reports
            // nothing. The ASSERT also guards the index on the next line, where the text is
            // compared letter for letter.
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString(c.message));
        } else {
            EXPECT_TRUE(boxes.log.empty());
        }
    }
    // An equation inner compensator is given whole: no range to check, even with fmin 0.
    for (int type : {86, 87}) {
        CCtrolDoc doc;
        CPfc dialog;
        FillChain(dialog, doc);
        dialog.m_innerCompensator.m_type = type;
        dialog.m_fminText = "0";
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        bool passed = false;
        // ValidateInput runs only if the range check passed, so a true result means both accepted
        // the chain.
        RunPfc(dialog, [&](CPfc& d) { passed = d.CheckFrequencies(true) && d.ValidateInput(true); });
        EXPECT_TRUE(passed) << type;
        EXPECT_TRUE(boxes.log.empty());
    }
}

TEST(Pfc, OkAsksForTheMissingElementsFirst)
{
    struct Case {
        const char* why;
        // Applied to the filled dialog before it opens. The first row takes away both the plant
        // and the outer sensor, to show which of the two is asked for first.
        std::function<void(CPfc&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"plant first", [](CPfc& d) { d.SetPlant(*std::unique_ptr<CPlant>(CreatePlant(0))); d.m_outerSensor.Clear(); },
         "Plant should be loaded"},
        {"outer sensor", [](CPfc& d) { d.m_outerSensor.Clear(); }, "External sensor should be loaded"},
        {"range", [](CPfc& d) { d.m_fminText = "10", d.m_fmaxText = "1000", d.m_innerFcText = "1000"; },
         "Maximun frequency should be greater than cross frequency."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CCtrolDoc doc;
        CPfc dialog;
        FillChain(dialog, doc);
        c.change(dialog);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        // Starts as true so that a script that did not run fails the check below instead of
        // passing it.
        bool ended = true;
        const int answer = RunPfc(dialog, [&](CPfc& d) {
            dv::test::Click(d, IDOK);
            ended = d.IsEnded();
        });
        EXPECT_FALSE(ended);
        // The refused OK left the dialog open, so this answer comes from the Cancel in RunPfc.
        // Only the first box is compared after it.
        EXPECT_EQ(answer, IDCANCEL);
        ASSERT_FALSE(boxes.log.empty());
        EXPECT_EQ(boxes.log[0].text, CString(c.message));
    }
    // The whole chain closes with IDOK, with the oscillator parts of the inner ramp worked out:
    // a 3 V / 1 V ramp rising in 8 us at 100 kHz: Ct = 0.005 x 2 us / 2 V, Rset = 1500 x 0.8 / 0.2.
    CCtrolDoc doc;
    CPfc dialog;
    FillChain(dialog, doc);
    // 100 kHz makes a period of 10 us. A rise of 8 us leaves the 2 us of fall used for Ct and the
    // shares 0.8 and 0.2 used for Rset; the swing is 3 V - 1 V = 2 V. That gives 5e-9 and 6000.
    dialog.Plant().m_Fsw = 100e3;
    dialog.m_innerCompensator.m_K1 = 3, dialog.m_innerCompensator.m_K2 = 1, dialog.m_innerCompensator.m_K3 = 8e-6;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    EXPECT_EQ(RunPfc(dialog, [](CPfc& d) { dv::test::Click(d, IDOK); }), IDOK);
    EXPECT_TRUE(boxes.log.empty());
    // Read after the dialog has closed: the results stay in its members. The tolerances leave room
    // for floating-point rounding only.
    EXPECT_NEAR(dialog.m_innerCompensator.m_K5, 5e-9, 1e-20);
    EXPECT_NEAR(dialog.m_innerCompensator.m_K6, 6000, 1e-9);
}

TEST(Pfc, ApplyWithNothingModifiedLeavesTheDocumentAlone)
{
    CCtrolDoc doc;
    // A design type other than the PFC's and a cleared modified flag, so that any write by Apply
    // would show in the checks at the end.
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    doc.SetModifiedFlag(FALSE);
    CPfc dialog;
    FillChain(dialog, doc);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    RunPfc(dialog, [](CPfc& d) { dv::test::Click(d, CPfc::IDC_APPLY); });
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Nothing to update.\nNo modified data found."));
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_FALSE(doc.IsModified());
    // The dialog held outer sensor 50 all along, so an empty record here shows that the chain was
    // not copied over.
    EXPECT_TRUE(doc.m_outerRecord.m_sensor.IsEmpty());
}

// Goes through the host, which builds the dialog itself, so RunPfc cannot be used and the script
// has to end the dialog on its own. The input record serves both ways: it fills the dialog and
// takes the answer.
TEST(Pfc, HostHandsTheAnswerBackOrLeavesTheInput)
{
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        dv::inputdlgtest::EnsureGui();
        CCtrolDoc doc;
        CDesignHost host(doc);
        PfcInput input;
        input.plant = dv::inputdlgtest::DefaultPlant(52);
        input.multiplier.m_type = 61;
        input.innerSensor.m_type = 21;
        input.innerCompensator.m_type = 17;
        // A value set apart from the type, to tell whether opening the dialog keeps the component
        // values given or fills the compensator anew.
        input.innerCompensator.m_R11 = 4700;
        input.outerSensor.m_type = 50;
        input.outerCompensator.m_type = 17;
        input.fmin = "1", input.fmax = "100k", input.innerFc = "10k", input.innerPhM = "45";
        input.outerFc = "10", input.outerPhM = "60";
        dv::ModalScripts scripts;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        scripts.Expect(CPfc::IDD, [&](CDialog& d) {
            // The same edit is made before either button, so only the button decides whether it
            // comes back. 50k still lies above the inner cross frequency of 10k, so OK passes the
            // range check without a box.
            dv::test::SetText(d, CPfc::IDC_FMAX, "50k");
            dv::test::Click(d, button);
        });
        EXPECT_EQ(host.RunPfcInput(input), button);
        EXPECT_TRUE(boxes.log.empty());
        EXPECT_EQ(input.fmax, CString(button == IDOK ? "50k" : "100k"));
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_TRUE(input.plant);
        EXPECT_EQ(input.plant->m_type, 52);
        EXPECT_EQ(input.multiplier.m_type, 61);
        EXPECT_EQ(input.innerCompensator.m_type, 17);
        EXPECT_EQ(input.innerCompensator.m_R11, 4700.0); // kept through the opening
        EXPECT_EQ(input.outerCompensator.m_type, 17);
    }
}

} // namespace

namespace {

TEST(Pfc, DesignsNameTheTextThatDoesNotReadAndARefusedOuterDesignResetsTheOuterRecord)
{
    // The inner loop designed at 15 kHz and 45 degrees and the outer loop stored: then one text at
    // a time does not read.
    struct Case {
        const char* innerPhM;
        const char* outerFc;
        const char* outerPhM;
        // The argument of ApplyOuterLoop: 1 runs the outer design and refuses at a text that does
        // not read, 0 stores the loop without designing it. The first row shows that the outer
        // design reads the inner point's text as well.
        int full;
        std::vector<std::string> messages;
        bool stored;
    };
    const Case cases[] = {
        {"x", "10", "60", 1, {"Inner loop phase margin format isn't correct"}, false},
        {"45", "x", "60", 1, {"Outer loop cross frequency format isn't correct"}, false},
        {"45", "10", "x", 1, {"Outer loop phase margin format isn't correct"}, false},
        // Storing without the outer design: the outer point's texts are only reported.
        {"45", "x", "x", 0,
         {"Outer loop cross frequency format isn't correct", "Outer loop phase margin format isn't correct"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.innerPhM << " " << c.outerFc << " " << c.outerPhM << " " << c.full);
        CCtrolDoc doc;
        CPfc dialog;
        dv::inputdlgtest::FillReferenceChain(dialog, doc);
        dialog.m_innerFcText = "15k";
        dialog.m_innerPhMText = "45";
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        dv::ModalScripts scripts;
        bool stored = false;
        bool outerKept = false;
        dv::inputdlgtest::RunPfcDialog(dialog, scripts, [&](CPfc& d) {
            // An ASSERT in a lambda leaves only the lambda. The checks after the dialog still run
            // then, with stored and outerKept at their starting values of false.
            ASSERT_TRUE(d.ApplyInnerLoop());
            dv::inputdlgtest::PutOuterChainBack(d, doc);
            // Stores an outer loop while all the texts still read, after the inner design and with
            // the outer chain back in place. Without it there would be nothing for a refused
            // design to reset, and the check on outerKept would prove little.
            ASSERT_TRUE(d.ApplyOuterLoop(0));
            ASSERT_NE(d.CalculatedOuter(), nullptr);
            ASSERT_NE(d.CalculatedOuter()->GetPlant(), nullptr);
            // Drops whatever the preparation reported, so the messages compared below come from
            // the last push alone.
            boxes.log.clear();
            // The dialog is open by now, so the bad texts go into the controls, as typed input
            // would, and not into the text members.
            d.SetDlgItemText(CPfc::IDC_INNER_PHM, c.innerPhM);
            d.SetDlgItemText(CPfc::IDC_OUTER_FC, c.outerFc);
            d.SetDlgItemText(CPfc::IDC_OUTER_PHM, c.outerPhM);
            stored = d.ApplyOuterLoop(c.full);
            outerKept = !d.CalculatedOuter()->m_compensator.IsEmpty();
        });
        EXPECT_TRUE(scripts.Problems().empty());
        EXPECT_EQ(dv::inputdlgtest::MessageTexts(boxes), c.messages);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(outerKept, c.stored); // a refused design leaves no half-stored outer loop
        // The designs ran on the dialog's records: the document is as it was.
        EXPECT_EQ(doc.m_designType, 0);
        EXPECT_TRUE(doc.m_outerRecord.m_compensator.IsEmpty());
    }
    // The inner push alone names its phase margin.
    CCtrolDoc doc;
    CPfc dialog;
    dv::inputdlgtest::FillReferenceChain(dialog, doc);
    dialog.m_innerFcText = "15k";
    // A space inside the number is enough to make the text unreadable; it is not taken as 4 or as
    // 45.
    dialog.m_innerPhMText = "4 5";
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    dv::ModalScripts scripts;
    // Both start as true, the opposite of what is expected, so a script that did not run cannot
    // pass.
    bool stored = true;
    bool innerKept = true;
    dv::inputdlgtest::RunPfcDialog(dialog, scripts, [&](CPfc& d) {
        stored = d.ApplyInnerLoop();
        // No inner record and a record with an empty compensator count alike as not kept.
        innerKept = d.CalculatedInner() && !d.CalculatedInner()->m_compensator.IsEmpty();
    });
    EXPECT_FALSE(stored);
    // The text differs from the outer push, which puts "Inner loop" before the same complaint
    // because it reads the points of both loops.
    EXPECT_EQ(dv::inputdlgtest::MessageTexts(boxes), (std::vector<std::string>{"Phase margin format isn't correct"}));
    EXPECT_FALSE(innerKept);
}

} // namespace
