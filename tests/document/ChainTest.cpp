// The recalculation chain: the reset question, the designs and the refresh that follows them, the
// loop switches, the report-window texts and the window arrangement.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "tests/document/RecordingHost.h"

#include "core/AppState.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Services.h"

#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;

// Counts the report makers, and logs the order in which the chain calls them.
class CountingDoc : public CCtrolDoc {
public:
    void MakeInputReport() override { log.push_back("input"); }
    void MakeOutputReport() override { log.push_back("output"); }
    std::vector<std::string> log;
};

// The elements of the voltage-mode buck single loop: divider 2.5 V / 3.3 V, 1.8 V ramp, Type 3
// with R11 = 10 kΩ.
struct SingleLoopInput {
    std::unique_ptr<CPlant> plant = DefaultPlant(3);
    CMetaFunci sensor, modulator, compensator;
    SingleLoopInput(int compensatorType = 4)
    {
        SetDivider(sensor, 2.5 / 3.3, 3.3);
        SetGain(modulator, 1 / 1.8);
        SetCompensatorType(compensator, compensatorType, 10000, 2.5);
    }
    int store(CCtrolDoc& doc, double fc = 20000, double phM = 60) const
    {
        return doc.SetInputDataSL(*plant, sensor, compensator, modulator, fc, 1e6, 10, phM, 5, 0);
    }
};

std::unique_ptr<CountingDoc> NewSingleLoopDoc()
{
    auto doc = std::make_unique<CountingDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    return doc;
}

TEST(Chain, SingleLoopStoresDesignsAndRefreshesInOrder)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = NewSingleLoopDoc();
    const SingleLoopInput in;
    ASSERT_EQ(in.store(*doc), 1);
    // A new design is overwritten without a question; storing designs nothing.
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_TRUE(doc->log.empty());
    const CDocDat& r = doc->m_outerRecord;
    EXPECT_EQ(r.GetPlant()->m_type, 3);
    EXPECT_EQ(r.m_sensor.m_type, 18);
    EXPECT_EQ(r.m_compensator.m_type, 4);
    EXPECT_EQ(r.m_dat.getFc(), 20000);
    EXPECT_EQ(r.m_dat.fmax, 1e6);
    EXPECT_EQ(r.m_dat.fmin, 10);
    EXPECT_EQ(r.m_dat.getPhM(), 60);
    EXPECT_EQ(r.m_dat.PhMmin, 5);
    EXPECT_EQ(r.m_values.loopKind, 0);
    EXPECT_EQ(r.m_values.showG, 1);
    EXPECT_EQ(r.m_values.showLoop[DocDatValues::kShowT], 1);
    EXPECT_EQ(r.m_A.m_type, 51); // the loop without compensator is tabulated
    EXPECT_FALSE(doc->IsModified());

    ASSERT_EQ(doc->CalcSingleLoop(0, 1), 1);
    EXPECT_EQ(doc->log, (std::vector<std::string>{"input", "output"}));
    EXPECT_TRUE(doc->IsModified());
    // The designed loop crosses 0 dB at fc.
    EXPECT_NEAR(std::abs(LoopGainAt(r, 20000)), 1.0, 1e-6);
}

TEST(Chain, ResetQuestionAndItsAnswers)
{
    const SingleLoopInput in;
    struct Case {
        const char* what;
        std::array<double, 5> saved;
        int repeat;
        bool asked;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"all saved frequencies 0", {0, 0, 0, 0, 0}, 0, false},
        {"one frequency set", {0, 0, 0, 0, 7}, 0, true},
        {"a NaN is no zero", {0, nan, 0, 0, 0}, 0, true},
        {"the complete-design flow repeats itself", {1, 2, 3, 4, 5}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int answer : {IDNO, IDYES}) {
            dv::ScriptedMessageBoxes boxes;
            dv::MessageBoxScope scope(&boxes);
            boxes.Answer(answer);
            auto doc = NewSingleLoopDoc();
            doc->m_outerRecord.m_values.savedManualFreqs = c.saved;
            doc->m_outerRecord.m_values.kPlus = 2.5;
            doc->m_completeDesignRepeat = c.repeat;
            const int result = in.store(*doc);
            ASSERT_EQ(boxes.log.size(), c.asked ? 1u : 0u);
            if (!c.asked) {
                EXPECT_EQ(result, 1);
                break;
            }
            EXPECT_EQ(std::string(boxes.log[0].text),
                      "You are about to set input data, so previous calculations, will be reseted.\n"
                      "Do you wish to continue anyway?");
            EXPECT_EQ(boxes.log[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
            if (answer == IDNO) {
                // No changes nothing.
                EXPECT_EQ(result, 0);
                EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_type, 0);
                EXPECT_EQ(doc->m_outerRecord.m_values.kPlus, 2.5);
            } else {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_type, 3);
            }
        }
    }
    // The peak-current-mode input always asks when the record holds a design, even while the
    // complete-design flow repeats itself.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    boxes.Answer(IDNO);
    auto doc = NewSingleLoopDoc();
    doc->m_completeDesignRepeat = 1;
    doc->m_outerRecord.m_values.savedManualFreqs = {1, 0, 0, 0, 0};
    const CTrafunci0 set;
    EXPECT_EQ(doc->SetInputDataPeak(*in.plant, *in.plant, in.sensor, in.modulator, set, {}, in.sensor,
                                    in.compensator, in.modulator, 1000, 1e6, 10, 60, 0),
              0);
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_type, 0);
}

TEST(Chain, SourceCodeVariablesSurviveTheReset)
{
    auto doc = NewSingleLoopDoc();
    SourceCodeVariables& v = doc->m_outerRecord.m_values.sourceVariables;
    v.selection = 2, v.count = 2, v.text = "model";
    v.equations[0] = "return 1.0", v.values[0] = 1.5;
    v.equations[1] = "return 2.0", v.values[1] = 2.5;
    v.equations[2] = "return 3.0", v.values[2] = 3.5; // beyond the count
    const SingleLoopInput in;
    ASSERT_EQ(in.store(*doc), 1);
    const SourceCodeVariables& w = doc->m_outerRecord.m_values.sourceVariables;
    EXPECT_EQ(w.selection, 2);
    EXPECT_EQ(w.count, 2);
    EXPECT_EQ(w.text, CString("model"));
    EXPECT_EQ(w.equations[1], CString("return 2.0"));
    EXPECT_EQ(w.values[1], 2.5);
    EXPECT_EQ(w.equations[2], CString("return 0.0"));
    EXPECT_EQ(w.values[2], 0.0);
}

TEST(Chain, FailedDesignStopsTheChain)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = NewSingleLoopDoc();
    SingleLoopInput in;
    in.sensor.Clear(); // nothing to design for
    ASSERT_EQ(in.store(*doc), 1);
    EXPECT_EQ(doc->CalcSingleLoop(0, 1), 0);
    EXPECT_TRUE(doc->log.empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_outerRecord.m_values.calculated, 0);
}

TEST(Chain, ReportWindowTexts)
{
    const std::string noSolution =
        "Results \r\n\r\nUsing data just introduced, \r\na correct solution cannot \r\nbe generated!";
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_outerRecord.m_values.inputReport = "outer in";
    doc->m_outerRecord.m_values.resultsReport = "outer out";
    doc->m_innerRecord.m_values.inputReport = "inner in";
    doc->m_innerRecord.m_values.resultsReport = "inner out";
    struct Case {
        int type, loop, outerNoSolution, innerNoSolution;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {1, 0, 0, 0, "outer in", "outer out"},
        {1, 0, 1, 0, "outer in", noSolution.c_str()},
        {5218, 0, 0, 1, "outer in", "outer out"},
        {2, 1, 0, 1, "inner in", noSolution.c_str()},
        // The outer loop of a double loop whose inner loop has no solution shows nothing.
        {2, 0, 0, 1, "", ""},
        {3, 0, 0, 1, "", ""},
        {3, 0, 1, 0, "outer in", noSolution.c_str()},
        {2, 1, 1, 0, "inner in", "inner out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " loop " << c.loop);
        doc->m_designType = c.type;
        doc->m_activeLoop = c.loop;
        doc->m_outerRecord.m_values.noSolution = c.outerNoSolution;
        doc->m_innerRecord.m_values.noSolution = c.innerNoSolution;
        const CCtrolDoc::ReportWindowTexts texts = doc->GetReportWindowTexts();
        EXPECT_EQ(std::string(texts.input), c.input);
        EXPECT_EQ(std::string(texts.output), c.output);
    }
    // Without a record for the active loop there is no solution to show.
    doc->m_designType = 2;
    doc->m_activeLoop = 7;
    doc->m_innerRecord.m_values.noSolution = 0;
    EXPECT_EQ(std::string(doc->GetReportWindowTexts().output), noSolution);
}

RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

void ExpectRect(const RECT& got, const RECT& want)
{
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

TEST(Chain, OrganizeGeometry)
{
    const RECT area = Rect(0, 30, 1920, 1050);
    // Without the method box the main window takes the whole work area.
    OrganizeLayout l = ComputeOrganizeLayout(area, false, Rect(100, 100, 400, 700));
    ExpectRect(l.mainFrame, area);
    EXPECT_FALSE(l.moveMethodBox);
    // With it, the box keeps its width at the right edge, from top to bottom of the work area.
    l = ComputeOrganizeLayout(area, true, Rect(100, 100, 400, 700));
    ExpectRect(l.mainFrame, Rect(0, 30, 1620, 1050));
    EXPECT_TRUE(l.moveMethodBox);
    ExpectRect(l.methodBox, Rect(1620, 30, 1920, 1050));
    // A box of width 0: the main window keeps the whole work area and the box is zero wide.
    l = ComputeOrganizeLayout(Rect(1920, 0, 3840, 1080), true, Rect(50, 50, 50, 500));
    ExpectRect(l.mainFrame, Rect(1920, 0, 3840, 1080));
    ExpectRect(l.methodBox, Rect(3840, 0, 3840, 1080));
    EXPECT_FALSE(l.moveSolutionMap);
}

// An open solution map keeps its width and goes beside the box, left of it from the top of the work
// area to its bottom, over the main window, which still reaches the box: no bare screen shows
// beside or under it (the design windows keep clear of the map, as the screen test shows).
TEST(Chain, OrganizeGeometryWithTheSolutionMap)
{
    const struct {
        const char* what;
        RECT area, box, map;
        RECT mainFrame, methodBox, solutionMap;
    } cases[] = {
        {"beside the box", Rect(0, 30, 1920, 1050), Rect(100, 100, 400, 700), Rect(500, 600, 900, 975),
         Rect(0, 30, 1620, 1050), Rect(1620, 30, 1920, 1050), Rect(1220, 30, 1620, 1050)},
        {"a second monitor", Rect(1600, 0, 3200, 1000), Rect(0, 0, 137, 1000), Rect(0, 0, 400, 400),
         Rect(1600, 0, 3063, 1000), Rect(3063, 0, 3200, 1000), Rect(2663, 0, 3063, 1000)},
        // No room for both: the map stops at the work area's left edge.
        {"a small work area", Rect(0, 0, 500, 300), Rect(0, 0, 200, 300), Rect(0, 0, 400, 400),
         Rect(0, 0, 300, 300), Rect(300, 0, 500, 300), Rect(0, 0, 300, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OrganizeLayout l = ComputeOrganizeLayout(c.area, true, c.box, &c.map);
        ExpectRect(l.mainFrame, c.mainFrame);
        EXPECT_TRUE(l.moveMethodBox);
        ExpectRect(l.methodBox, c.methodBox);
        EXPECT_TRUE(l.moveSolutionMap);
        ExpectRect(l.solutionMap, c.solutionMap);
    }
    // Without the box there is nothing to sit beside: the map stays where it is.
    const RECT map = Rect(10, 10, 410, 410);
    const OrganizeLayout l = ComputeOrganizeLayout(Rect(0, 0, 1920, 1080), false, Rect(0, 0, 300, 900), &map);
    ExpectRect(l.mainFrame, Rect(0, 0, 1920, 1080));
    EXPECT_FALSE(l.moveSolutionMap);
}

// Organize all moves the open map of the panel with the main window and the panel.
TEST(Chain, OrganizeAllMovesTheOpenSolutionMap)
{
    auto doc = NewSingleLoopDoc();
    dv::testing::RecordingHost& host = dv::testing::RecordHost(*doc);
    host.workArea = Rect(0, 0, 1600, 1000);
    doc->m_outerRecord.m_values.methodBoxFlag = 1;
    doc->m_methodBoxRect = Rect(1463, 0, 1600, 1000);
    ASSERT_NE(host.panel, nullptr);
    host.panel->window = true;
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "map open" : "no map");
        host.panel->mapOpen = open;
        host.panel->mapRect = Rect(1201, 0, 1601, 400);
        host.calls.clear();
        doc->OrganizeAll();
        // The map stands where it goes before the main window moves: the host keeps the design
        // windows clear of it.
        EXPECT_EQ(host.calls, open ? (std::vector<std::string>{"box", "map moved", "main"})
                                   : (std::vector<std::string>{"box", "main"}));
        ExpectRect(host.mainFrame, Rect(0, 0, 1463, 1000));
        if (open) ExpectRect(host.panel->mapRect, Rect(1063, 0, 1463, 1000));
    }
}

// A map the person moved stays where it was put when the windows are arranged after a change;
// "Organize all" asked for puts it back beside the box, and has the design window cover the main
// window's room with its panes organised (the two commands posted, in that order).
TEST(Chain, AMovedMapStaysUntilOrganizeAllIsAskedFor)
{
    auto doc = NewSingleLoopDoc();
    dv::testing::RecordingHost& host = dv::testing::RecordHost(*doc);
    host.workArea = Rect(0, 0, 1600, 1000);
    doc->m_outerRecord.m_values.methodBoxFlag = 1;
    doc->m_methodBoxRect = Rect(1463, 0, 1600, 1000);
    ASSERT_NE(host.panel, nullptr);
    host.panel->window = true;
    host.panel->mapOpen = true;
    host.panel->mapRect = Rect(100, 150, 500, 1150);
    host.panel->placedByUser = true;
    host.calls.clear();
    doc->OrganizeAll();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box", "main"}));
    ExpectRect(host.panel->mapRect, Rect(100, 150, 500, 1150));

    host.calls.clear();
    doc->OnOrganizeAll();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"box", "map moved", "main", "post 32858", "post 32853"}));
    ExpectRect(host.panel->mapRect, Rect(1063, 0, 1463, 1000));
}

// Two designs open, A's window active: each record computes its own loop. A K-method design places
// the crossover at the frequency and phase margin asked for, so the sweep finds them there (A:
// 5 kHz, 45 degrees; B: 20 kHz, 60 degrees).
TEST(Chain, EachRecordComputesItsOwnLoopWhicheverWindowIsActive)
{
    const SingleLoopInput in;
    auto a = NewSingleLoopDoc();
    auto b = NewSingleLoopDoc();
    ASSERT_EQ(in.store(*a, 5000, 45), 1);
    ASSERT_EQ(a->CalcSingleLoop(0, 1), 1);
    ASSERT_EQ(in.store(*b, 20000, 60), 1);
    ASSERT_EQ(b->CalcSingleLoop(0, 1), 1);
    // B's phase crossover (where its gain margin is read) with no window active, to compare with
    // A's window active.
    const int bCrossoverFound = b->m_outerRecord.FindPhaseCrossover();
    const double bPhaseCrossover = b->m_outerRecord.m_values.phaseCrossover;

    struct : ActiveDesignLookup {
        CCtrolDoc* doc = nullptr;
        CCtrolDoc* ActiveDesign() override { return doc; }
    } aActive;
    aActive.doc = a.get();
    const dv::ServiceScope<ActiveDesignLookup, SetActiveDesignLookup> activeScope(&aActive);
    const struct {
        const char* name;
        CCtrolDoc* doc;
        double fc, phaseMargin;
    } cases[] = {{"B", b.get(), 20000, 60}, {"A", a.get(), 5000, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double f = 0, pm = 0;
        int count = 0;
        ASSERT_EQ(c.doc->m_outerRecord.FindCrossFrequency(f, pm, count), 1);
        EXPECT_NEAR(f, c.fc, c.fc * 0.005);
        EXPECT_NEAR(pm, c.phaseMargin, 0.1);
    }
    EXPECT_EQ(b->m_outerRecord.FindPhaseCrossover(), bCrossoverFound);
    EXPECT_EQ(b->m_outerRecord.m_values.phaseCrossover, bPhaseCrossover);
}

TEST(Chain, OrganizeOnChangeAndHeadlessWindows)
{
    const SingleLoopInput in;
    const int savedOption = GetOrganizeOnChange();
    // Headless: the null host, no windows; the chain still runs through.
    {
        auto doc = NewSingleLoopDoc();
        SetOrganizeOnChange(1);
        ASSERT_EQ(in.store(*doc), 1);
        EXPECT_EQ(doc->CalcSingleLoop(0, 1), 1);
        doc->OrganizeAll();
        doc->UpdatePaneWindows();
    }
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        SetOrganizeOnChange(option);
        auto doc = NewSingleLoopDoc();
        dv::testing::RecordingHost& host = dv::testing::RecordHost(*doc);
        host.reportWindows = false;
        doc->m_outerRecord.m_values.methodBoxFlag = 1;
        doc->m_methodBoxRect = Rect(0, 0, 280, 600);
        ASSERT_EQ(in.store(*doc), 1);
        ASSERT_EQ(doc->m_outerRecord.m_values.designMethod, 0);
        ASSERT_EQ(doc->CalcSingleLoop(0, 1), 1);
        // The K method's factor goes to the method box first.
        ASSERT_FALSE(host.calls.empty());
        EXPECT_EQ(host.calls.front(), "K");
        host.calls.erase(host.calls.begin());
        if (option == 1) {
            EXPECT_EQ(host.calls, (std::vector<std::string>{"box", "main", "panels"}));
            ExpectRect(host.mainFrame, Rect(0, 0, 1000, 1000));
        } else {
            EXPECT_EQ(host.calls, (std::vector<std::string>{"panels"}));
        }
    }
    SetOrganizeOnChange(savedOption);
}

TEST(Chain, LoopSwitchesRefreshWithoutRecalculating)
{
    auto doc = std::make_unique<CountingDoc>();
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    doc->SelectInnerLoop();
    EXPECT_EQ(doc->m_activeLoop, 1);
    doc->SelectOuterLoop();
    EXPECT_EQ(doc->m_activeLoop, 0);
    EXPECT_EQ(doc->log, (std::vector<std::string>{"input", "output", "input", "output"}));
    EXPECT_FALSE(doc->IsModified());
}

TEST(Chain, ReferenceStepSwitchRecalculatesWhenSwitchedOn)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = NewSingleLoopDoc();
    const SingleLoopInput in;
    ASSERT_EQ(in.store(*doc), 1);
    int& enabled = doc->m_outerRecord.m_values.refStepEnable;
    enabled = 1;
    doc->ToggleReferenceStep();
    EXPECT_EQ(enabled, 0);
    EXPECT_TRUE(doc->log.empty());
    EXPECT_FALSE(doc->IsModified());
    doc->ToggleReferenceStep();
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(doc->log, (std::vector<std::string>{"input", "output"}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_outerRecord.m_values.calculated, 1);
    // A PFC design is not recalculated.
    doc->log.clear();
    doc->m_designType = CCtrolDoc::kDesignPfc;
    enabled = 0;
    doc->ToggleReferenceStep();
    EXPECT_TRUE(doc->log.empty());
}

// The DC-DC double loop on the inductor-current buck (kind 40): inner Type 2 on a 0.1 V/A sensor
// at 20 kHz, outer Type 3 at 2 kHz.
struct DoubleLoopInput {
    std::unique_ptr<CPlant> plant = DefaultPlant(40);
    CMetaFunci innerSensor, innerModulator, innerCompensator;
    CMetaFunci outerSensor, outerModulator, outerCompensator;
    DoubleLoopInput()
    {
        SetCurrentSensor(innerSensor, 0.1);
        SetGain(innerModulator, 1 / 1.8);
        SetCompensatorType(innerCompensator, 17, 10000, 1.0);
        SetDivider(outerSensor, 2.5 / 3.3, 3.3);
        SetGain(outerModulator, 1.0);
        SetCompensatorType(outerCompensator, 4, 10000, 2.5);
    }
    int store(CCtrolDoc& doc, BOOL ask, BOOL designOuter) const
    {
        return doc.SetInputDataDL(*plant, innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator,
                                  outerCompensator, 20000, 60, 2000, 60, 1e6, 10, 0, ask, designOuter);
    }
};

TEST(Chain, DoubleLoopDesignsBothLoops)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = std::make_unique<CountingDoc>();
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    const DoubleLoopInput in;
    ASSERT_EQ(in.store(*doc, TRUE, TRUE), 1);
    EXPECT_TRUE(boxes.log.empty());
    const CDocDat& inner = doc->m_innerRecord;
    const CDocDat& outer = doc->m_outerRecord;
    EXPECT_EQ(inner.m_values.loopKind, 1);
    EXPECT_EQ(outer.m_values.loopKind, 2);
    EXPECT_NE(inner.m_values.savedManualFreqs[4], 0.0); // the inner Type 2 was designed
    EXPECT_EQ(outer.m_values.calculated, 1);
    EXPECT_EQ(outer.m_dat.getFc(), 2000);
    EXPECT_EQ(inner.m_dat.getFc(), 20000);
    EXPECT_FALSE(inner.GetPlant()->m_outerLoop);
    EXPECT_TRUE(outer.GetPlant()->m_outerLoop);
    EXPECT_EQ(outer.GetPlant()->m_I1, 0);
    EXPECT_EQ(inner.GetPlant()->m_pDoc, doc.get());
    EXPECT_EQ(outer.GetPlant()->m_pDoc, doc.get());
    EXPECT_EQ(doc->HasInnerLoop(), 1);
    // Storing designs but does not refresh; the calculation does.
    EXPECT_TRUE(doc->log.empty());
    ASSERT_EQ(doc->CalcDoubleLoop(0, 0, 1, 1), 1);
    EXPECT_EQ(doc->log, (std::vector<std::string>{"input", "output"}));

    // Asking again with the design in place: No leaves both records as they are.
    boxes.Answer(IDNO);
    const DocDatValues innerBefore = inner.m_values, outerBefore = outer.m_values;
    EXPECT_EQ(in.store(*doc, TRUE, TRUE), 0);
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(inner.m_values, innerBefore);
    EXPECT_EQ(outer.m_values, outerBefore);
    // Without `ask` there is no question.
    EXPECT_EQ(in.store(*doc, FALSE, FALSE), 1);
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(outer.m_values.calculated, 0); // the outer loop was stored, not designed
}

TEST(Chain, FailedInnerDesignLeavesTheOuterRecord)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = std::make_unique<CountingDoc>();
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    DoubleLoopInput in;
    ASSERT_EQ(in.store(*doc, FALSE, TRUE), 1);
    const DocDatValues outerBefore = doc->m_outerRecord.m_values;
    in.innerSensor.Clear();
    in.outerCompensator.m_aux = 1.25;
    EXPECT_EQ(in.store(*doc, FALSE, TRUE), 0);
    EXPECT_EQ(doc->m_outerRecord.m_values, outerBefore);
    EXPECT_EQ(doc->m_outerRecord.m_compensator.m_aux, 2.5);
    EXPECT_EQ(doc->m_innerRecord.m_values.calculated, 0);
    // The calculation of a design without inner loop stops before any refresh.
    EXPECT_EQ(doc->CalcDoubleLoop(0, 0, 1, 1), 0);
    EXPECT_TRUE(doc->log.empty());
}

TEST(Chain, PfcInputNeedsItsLineModel)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = std::make_unique<CountingDoc>();
    doc->m_designType = CCtrolDoc::kDesignPfc;
    std::unique_ptr<CPlant> plant(CreatePlant(52));
    plant->SetDefaults();
    ASSERT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    CMetaFunci innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator, outerCompensator;
    SetCurrentSensor(innerSensor, 0.25);
    SetGain(innerModulator, 1 / 5.0);
    SetCompensatorType(innerCompensator, 17, 10000, 1.0);
    SetDivider(outerSensor, 2.5 / 400, 400);
    SetGain(outerModulator, 1.0);
    SetCompensatorType(outerCompensator, 31, 100000, 2.5);
    CMetaFunci multiplier;
    multiplier.m_type = 61, multiplier.m_KB = 1.0, multiplier.m_Km = 1.0, multiplier.m_V = 0.1;
    for (int feedForward : {1, 0}) {
        SCOPED_TRACE(feedForward);
        // With feed-forward on and a ratio of 0 there is no feed-forward voltage to divide by:
        // neither the outer loop's plant nor the line model has a solution.
        multiplier.m_feedForward = feedForward;
        multiplier.m_KFF = 0;
        const int result = doc->SetInputDataPFC(*plant, innerSensor, innerModulator, innerCompensator, outerSensor,
                                                outerModulator, outerCompensator, multiplier, 5000, 60, 5, 60, 1e6,
                                                1, 0, FALSE, TRUE);
        EXPECT_EQ(result, feedForward ? 0 : 1);
        EXPECT_EQ(doc->m_outerRecord.m_values.calculated, feedForward ? 0 : 1);
        EXPECT_EQ(doc->m_outerRecord.m_multiplier.m_feedForward, feedForward);
    }
    // I1pk = 2·Po/Vpk with the stored line values of the successful input.
    EXPECT_NEAR(doc->m_outerRecord.m_values.pfcLine[6], 2 * 300 / (230 * 1.4142135624), 1e-9);

    // Picking an operating point on the waveform pane recalculates both loops and refreshes.
    EXPECT_TRUE(doc->log.empty());
    EXPECT_FALSE(doc->IsModified());
    doc->SetPfcOperatingPoint(30.0);
    EXPECT_EQ(doc->m_innerRecord.GetPlant()->m_lineAngle, 30.0);
    EXPECT_EQ(doc->log, (std::vector<std::string>{"input", "output"}));
    EXPECT_TRUE(doc->IsModified());
}

class NamedView : public CDocumentView {
public:
    explicit NamedView(const char* name) : m_name(name) {}
    CString GetPaneName() const override { return CString(m_name); }
    void OnUpdate(CDocumentView*, long hint, CObject* hintObject) override
    {
        if (hint != kHintRepaintPanes) {
            ++updates;
            return;
        }
        ++hints;
        const auto* repaint = dynamic_cast<const PaneRepaint*>(hintObject);
        if (repaint && repaint->Names(this))
            repaints.push_back(std::string(m_name) + (repaint->Erase() ? " erase" : "") + (repaint->Now() ? " now" : ""));
    }
    static inline std::vector<std::string> repaints;
    int updates = 0;
    int hints = 0;

private:
    const char* m_name;
};

TEST(Chain, PanesAreToldThroughTheirViewsAndFloatingWindowsThroughTheHost)
{
    // The views outlive the document, as a window's views outlive nothing they show.
    NamedView magnitude("ctrolview"), phase("blview"), nyquist("tcview"), transients("other");
    auto doc = std::make_unique<CCtrolDoc>();
    for (NamedView* v : {&magnitude, &phase, &nyquist, &transients}) doc->AddView(v);
    NamedView::repaints.clear();
    doc->RedrawPhaseView();
    doc->RedrawNyquistView();
    doc->InvalidateTransientsView(); // the fourth view has another name: no pane, no hint
    doc->UpdatePaneWindows();
    EXPECT_EQ(NamedView::repaints, (std::vector<std::string>{"blview now", "tcview now", "ctrolview erase now",
                                                             "blview erase now", "tcview erase now"}));
    // Three hints reached every view; none was a plain update.
    EXPECT_EQ(transients.hints, 3);
    EXPECT_EQ(magnitude.updates, 0);

    // The Waveforms and transfer-function windows are refreshed while shown; whether they exist
    // is the host's business.
    dv::testing::RecordingHost& host = dv::testing::RecordHost(*doc);
    host.reportWindows = false;
    doc->m_waveformsShown = true;
    doc->UpdateAllWindows();
    doc->m_waveformsShown = false;
    doc->UpdateAllWindows();
    doc->UpdateTransferFunctionsWnd();
    doc->m_transferFunctionsShown = true;
    doc->UpdateTransferFunctionsWnd();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"panels", "waveforms", "panels", "transfer"}));
    EXPECT_EQ(magnitude.updates, 2); // every view is told each time
}

TEST(Chain, SwitchingLoopsShowsTheNoSolutionTextThenEmptyWindows)
{
    // The report texts are set by hand here: the makers keep them as they are.
    struct FixedReportsDoc : CCtrolDoc {
        void MakeInputReport() override {}
        void MakeOutputReport() override {}
    };
    auto doc = std::make_unique<FixedReportsDoc>();
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    doc->m_innerRecord.m_values.noSolution = 1;
    doc->m_innerRecord.m_values.inputReport = "inner data";
    doc->m_outerRecord.m_values.inputReport = "outer data";
    // Headless, no report window: nothing is asked.
    doc->SelectInnerLoop();
    dv::testing::RecordingHost& host = dv::testing::RecordHost(*doc);
    doc->SelectOuterLoop();
    doc->SelectInnerLoop();
    doc->SelectOuterLoop();
    std::vector<std::string> texts;
    for (const std::string& c : host.calls)
        if (c.rfind("in:", 0) == 0 || c.rfind("out:", 0) == 0) texts.push_back(c);
    EXPECT_EQ(texts, (std::vector<std::string>{"in:", "out:", "in:inner data",
                                               "out:Results \r\n\r\nUsing data just introduced, \r\na correct "
                                               "solution cannot \r\nbe generated!",
                                               "in:", "out:"}));
}

} // namespace
