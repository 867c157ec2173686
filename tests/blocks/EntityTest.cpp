/*
 * Drives the entity base class through TestEntity, a double whose public fields supply inputs such
 * as curves, sweep values and groups, and record what the base class asked of it. The event tests
 * attach an EventRecorder, trigger an operation and compare the event numbers heard with the state
 * left behind. The copy test checks which links and fields follow an assignment. The curve tests
 * go the other way: they hand the double a transfer function and compare the filled graphics with
 * closed-form values. Entities are local to their test, but order inside a test matters, because
 * an attached recorder also hears events caused by setup calls.
 */
#include "TestEntities.h"

#include "blocks/EntityEvents.h"
#include "core/GraphPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace blocks_test;

namespace {

constexpr double kPi = std::numbers::pi;

// A subject of type `subjectType` observed by a dependant (type 9) whose table is `table`; a
// recorder hears the dependant.
struct ReactionCase {
    const char* what;
    // Nested as subject type, then event, then the events to send on. An entry with an empty list
    // still counts as observed: the dependant recalculates and sends nothing.
    CEntity::ObservationTable table;
    int subjectType;
    int event;
    int recalculations;
    std::vector<int> reemitted;
};

// Type and event must both match before anything happens. With {1, {5, {21, 21}}}, event 5 from a
// type 1 subject gives one recalculation and two 21s, so duplicates are kept; event 6, or a
// subject of type 3, gives neither.
TEST(EntityReaction, RecalculatesAndReemitsByItsTable)
{
    const ReactionCase cases[] = {
        {"empty list", {{1, {{5, {}}}}}, 1, 5, 1, {}},
        {"an event named twice", {{1, {{5, {21, 21}}}}}, 1, 5, 1, {21, 21}},
        {"list in table order", {{1, {{5, {30, 12, 70}}}}}, 1, 5, 1, {30, 12, 70}},
        {"subject type absent", {{1, {{5, {21}}}}}, 3, 5, 0, {}},
        {"event not named", {{1, {{5, {21}}}}}, 1, 6, 0, {}},
    };
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestEntity subject(c.subjectType, nullptr), dependant(9, nullptr);
        for (const auto& [type, events] : c.table)
            for (const auto& [id, list] : events) dependant.Observe(type, id, list);
        EventRecorder recorder;
        subject.Attach(&dependant);
        // The recorder listens to the dependant and not to the subject, so the subject's own event
        // 5 never appears in the list and only the re-emitted events are compared.
        dependant.Attach(&recorder);
        subject.Notify(c.event);
        EXPECT_EQ(dependant.recalculations, c.recalculations);
        EXPECT_EQ(recorder.Events(), c.reemitted);
        EXPECT_TRUE(recorder.beginCounts.empty()); // one event at a time, never as a list
    }
}

// Subjects and events are entered in descending order and must come back ascending, while a
// re-emission list keeps its given order, 63 before 11. Unknown keys give an empty vector, whether
// the subject is missing (1) or only the event is (41 under subject 3).
TEST(EntityReaction, TableQueriesAreAscendingAndKeepListOrder)
{
    TestEntity e(5, nullptr);
    e.Observe(3, 40, {1});
    e.Observe(0, 7, {63, 11});
    e.Observe(0, 2, {});
    EXPECT_EQ(e.GetObservedSubjects(), (std::vector<int>{0, 3}));
    EXPECT_EQ(e.GetObservedEvents(0), (std::vector<int>{2, 7}));
    EXPECT_EQ(e.GetObservedEvents(1), std::vector<int>{});
    EXPECT_EQ(e.GetReemittedEvents(0, 7), (std::vector<int>{63, 11}));
    EXPECT_EQ(e.GetReemittedEvents(3, 41), std::vector<int>{});
}

TEST(EntityNotifications, EachOperationSendsItsEvent)
{
    struct Case {
        const char* what;
        std::function<void(TestEntity&)> act;
        std::vector<int> events;
        // Expected stored picture and group after the action. Cases that set neither expect 10 and
        // 0, the values a fresh TestEntity reports, which shows that the notification changed no
        // other state.
        int pictureId;
        int editGroup;
    };
    const Case cases[] = {
        {"picture, silent", [](TestEntity& e) { e.SetPictureId(7, false); }, {}, 7, 0},
        {"picture, told", [](TestEntity& e) { e.SetPictureId(8, true); }, {63}, 8, 0},
        {"edit group", [](TestEntity& e) { e.SetEditGroup(1); }, {87}, 10, 1},
        {"solution map", [](TestEntity& e) { e.NotifySolutionMapChanged(); }, {80}, 10, 0},
        {"design point", [](TestEntity& e) { e.NotifyDesignPointChanged(); }, {81}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEntity e(6, nullptr);
        EventRecorder recorder;
        e.Attach(&recorder);
        c.act(e);
        EXPECT_EQ(recorder.Events(), c.events);
        EXPECT_EQ(e.GetStoredPictureId(), c.pictureId);
        EXPECT_EQ(e.GetEditGroup(), c.editGroup);
    }
}

// The calculation leaves the current group only when that group is not the design-point group and
// its paramZero flag is false. Group 2 with the flag false is calculated in group 0 and then
// restored to 2; with the flag true it is calculated in group 2 itself.
TEST(EntityDesignPoint, DesignsInTheDesignPointGroupAndPutsTheGroupBackSilently)
{
    struct Case {
        const char* what;
        int group;
        bool paramZero;
        int groupDuringCalculate;
    };
    const Case cases[] = {
        {"already the design-point group", 0, true, 0},
        {"another group", 2, false, 0},
        {"another group whose inputs are a design point", 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEntity e(10, nullptr);
        e.designPointGroup = 0;
        e.paramZero[c.group] = c.paramZero;
        e.tuningEvents = {53, 66};
        // Must come before the recorder is attached: SetEditGroup sends 87, which would otherwise
        // be heard and break the exact comparison with {53, 66}.
        e.SetEditGroup(c.group);
        EventRecorder recorder;
        e.Attach(&recorder);
        e.ApplyDesignPoint(45.0, 2500.0);
        EXPECT_EQ(e.operatingPairs, (std::vector<std::pair<double, double>>{{45.0, 2500.0}}));
        EXPECT_EQ(e.groupsSeenByCalculate, std::vector<int>{c.groupDuringCalculate});
        EXPECT_EQ(e.GetEditGroup(), c.group);
        // Only the tuning list, once: no 87 for the temporary group.
        EXPECT_EQ(recorder.beginCounts, std::vector<int>{1});
        EXPECT_EQ(recorder.Events(), (std::vector<int>{53, 66}));
    }
}

// Observation links are held by the subject, so copying an entity copies who listens to it but not
// whom it hears. The copy has the same table as the original, yet receives nothing until some
// subject attaches it.
TEST(EntityCopy, CopiesTheBaseFieldsAndTheObserversButNoSubjectNamesTheCopy)
{
    TestEntity subject(1, nullptr), original(6, nullptr);
    original.Observe(1, 11, {43});
    subject.Attach(&original);
    EventRecorder recorder;
    original.Attach(&recorder);
    original.SetPictureId(205, false);
    original.SetEditGroup(3);
    original.transfer = [](Complex s) { return 1.0 / (1.0 + s); };
    // Gives the original's own graph set one graphic, so that the copy has curve data to reproduce
    // and not just an empty set.
    original.FillSolutionMapBounds(original.GetGraphSet());
    original.frequency = 50.0;
    recorder.heard.clear();

    TestEntity copy(6, nullptr);
    static_cast<CEntity&>(copy) = original; // as the dialogs copy: through the base
    EXPECT_EQ(copy.GetObservers(), original.GetObservers());
    EXPECT_EQ(copy.GetObservationTable(), original.GetObservationTable());
    EXPECT_EQ(copy.GetStoredPictureId(), 205);
    EXPECT_EQ(copy.GetEditGroup(), 3);
    EXPECT_EQ(copy.frequency, 50.0);
    ASSERT_EQ(copy.GetGraphSet().getNumGraphics(), 1);
    EXPECT_EQ(*copy.GetGraphSet().getYptr(0, 1), *original.GetGraphSet().getYptr(0, 1));
    // The subject still serves the original only.
    EXPECT_EQ(subject.GetObservers(), std::vector<CObserver*>{&original});
    // Event 11 is in both tables, but only the original is attached to the subject, so the counts
    // must be 1 and 0.
    subject.Notify(11);
    EXPECT_EQ(original.recalculations, 1);
    EXPECT_EQ(copy.recalculations, 0);

    const std::vector<CObserver*> before = original.GetObservers();
    // Self-assignment through a reference. An assignment that cleared the observers or graphs
    // before reading its source would lose them here.
    CEntity& self = original;
    static_cast<CEntity&>(original) = self;
    EXPECT_EQ(original.GetObservers(), before);
    EXPECT_EQ(original.GetStoredPictureId(), 205);
    EXPECT_EQ(original.frequency, 50.0);
    EXPECT_EQ(original.GetGraphSet().getNumGraphics(), 1);
}

TEST(EntitySolutionMap, BoundsOfAThirdOrderLoop)
{
    TestEntity e(10, nullptr);
    // Three equal poles at 100 Hz: with s = j2πf each factor contributes −atan(f/100), which gives
    // the phase formula used for the expected points.
    e.transfer = [](Complex s) { return 1.0 / std::pow(1.0 + s / (2.0 * kPi * 100.0), 3); };
    CGraphicsSetData set;
    e.FillSolutionMapBounds(set);
    ASSERT_EQ(set.getNumGraphics(), 1);
    EXPECT_EQ(set.getGraphicId(0), kGraphSolutionMap);
    ASSERT_EQ(set.getNumFunctions(0), 2);
    EXPECT_EQ(set.getName(0, 0), CString("Lowest PhM"));
    EXPECT_EQ(set.getName(0, 1), CString("Highest PhM"));
    const std::vector<double>& x = *set.getXptr(0, 0);
    ASSERT_EQ(x.size(), 300u);
    EXPECT_DOUBLE_EQ(x.front(), 1.0);
    EXPECT_NEAR(x.back(), 999000.0, 1e-6);
    EXPECT_EQ(*set.getXptr(0, 1), x);

    // phase = −3·atan(f/100) degrees: fMin = phase + 90, fMax = phase + 180, floored at 0.
    const std::vector<double>& lower = *set.getYptr(0, 0);
    const std::vector<double>& upper = *set.getYptr(0, 1);
    struct Point {
        int i;
        double fMin, fMax;
    };
    // Sweep point i lies at 999000^(i/299) Hz. Point 100 is about 101.5 Hz, where the phase is
    // about −136.3°: adding 180 leaves 43.7, while adding 90 gives a negative number that is
    // floored to 0.
    const Point points[] = {{0, 88.28118391, 178.2811839},
                            {50, 72.73953437, 162.7395344},
                            {100, 0.0, 43.70511068},
                            {120, 0.0, 0.0},
                            {299, 0.0, 0.0}};
    for (const Point& p : points) {
        SCOPED_TRACE(p.i);
        EXPECT_NEAR(lower[p.i], p.fMin, 1e-6);
        EXPECT_NEAR(upper[p.i], p.fMax, 1e-6);
    }
    // Exact comparison with 0.0 works because floored values are exactly zero. The lower bound
    // reaches zero at −90°, or 57.7 Hz, first passed at point 88; the upper at −180°, or 173.2 Hz,
    // first passed at point 112. A curve without a zero would return its size.
    auto firstZero = [](const std::vector<double>& v) { return std::find(v.begin(), v.end(), 0.0) - v.begin(); };
    EXPECT_EQ(firstZero(lower), 88);
    EXPECT_EQ(firstZero(upper), 112);
}

// Rows number the offered indices after sorting: with {7, 1}, row 0 is index 1 and row 1 is index
// 7. The row just after the last offered value yields 8, the size of sweepValues, and with nothing
// offered that is already row 0.
TEST(EntitySweep, ValueIndexOfARowCountsTheOfferedValuesInIndexOrder)
{
    struct Case {
        std::vector<int> offered;
        std::vector<int> byRow;
    };
    const Case cases[] = {
        {{1, 3, 4, 7}, {1, 3, 4, 7, 8}},
        {{7, 1}, {1, 7, 8}},
        {{}, {8}},
    };
    for (const Case& c : cases) {
        TestEntity e(12, nullptr);
        e.sweepValues.assign(8, 1.0);
        e.sweepIndices = c.offered;
        for (size_t row = 0; row < c.byRow.size(); ++row)
            EXPECT_EQ(e.GetSweepValueIndex(static_cast<int>(row)), c.byRow[row]) << "row " << row;
    }
}

// 1/(1 + s/(2π·1000)) and its cube, so that the phase passes −180° and must come out unwrapped.
Complex FirstOrder(Complex s) { return 1.0 / (1.0 + s / (2.0 * kPi * 1000.0)); }

TEST(EntityCurves, BodeMatrixEvaluatesEachFrequencyAfterPreparingIt)
{
    TestEntity e(9, nullptr);
    e.curveIds = {9, 10};
    e.curve = [](int id, Complex s) { return id == 9 ? FirstOrder(s) : std::pow(FirstOrder(s), 3); };
    CGraphicsSetData set;
    FillBodeGraphics(set, e, 300, 1.0, 999000.0);

    // Preparation happens once for the whole fill, whereas the evaluation point is set once per
    // frequency, hence 300 points and not 600 for the two curves.
    EXPECT_EQ(e.beginEvaluations, 1);
    ASSERT_EQ(e.evaluationPoints.size(), 300u);
    const double f150 = (*set.getXptr(0, 0))[150];
    EXPECT_DOUBLE_EQ(f150, 1022.8582734251535);
    EXPECT_DOUBLE_EQ(e.evaluationPoints[150].real(), 0.0);
    EXPECT_DOUBLE_EQ(e.evaluationPoints[150].imag(), 2.0 * kPi * f150);
    const int c = set.FindFunction(0, 9);
    // Graph 0 holds the magnitude in dB and graph 1 the phase in degrees. At f/1000 = 1.02286 the
    // gain is −10·log10(1 + 1.02286²) = −3.11 dB and the phase −atan(1.02286) = −45.65°.
    EXPECT_NEAR((*set.getYptr(0, c))[150], -3.109563678669, 1e-9);
    EXPECT_NEAR((*set.getYptr(1, c))[150], -45.647414043464, 1e-9);
    // The cube reaches −269.8° at 999 kHz: unwrapped, not folded back to +90°.
    const std::vector<double>& cube = *set.getYptr(1, set.FindFunction(1, 10));
    EXPECT_NEAR(cube.back(), -3.0 * std::atan(999.0) * 180.0 / kPi, 1e-6);

    // An id the set lacks is skipped; the others are computed again.
    (*set.getYptr(0, c))[150] = 0.0;
    e.curveIds = {77, 9};
    e.FillBodeMatrix(set);
    EXPECT_EQ(e.beginEvaluations, 2);
    EXPECT_NEAR((*set.getYptr(0, c))[150], -3.109563678669, 1e-9);
}

TEST(EntityCurves, NothingIsComputedWithoutIdsOrWithoutAFirstCurve)
{
    TestEntity e(9, nullptr);
    CGraphicsSetData empty;
    e.curveIds = {9};
    e.FillBodeMatrix(empty);
    EXPECT_EQ(e.beginEvaluations, 0);

    CGraphicsSetData set;
    FillBodeGraphics(set, e, 10, 1.0, 1000.0);
    // FillBodeGraphics has already evaluated the curve, so the counter and the points are reset;
    // otherwise its traces would hide whether the later call with no ids did any work.
    e.beginEvaluations = 0;
    e.evaluationPoints.clear();
    e.curveIds.clear();
    e.FillBodeMatrix(set);
    EXPECT_EQ(e.beginEvaluations, 0);
    EXPECT_TRUE(e.evaluationPoints.empty());
}

// Magnitude graphs take their ids from magnitudeIds and call the curve directly, so neither the
// preparation count nor the recorded points move. The value must still equal that of the Bode path
// at the same frequency.
TEST(EntityCurves, MagnitudeGraphsWithoutPreparationOrPhase)
{
    TestEntity e(2, nullptr);
    e.magnitudeIds = {54};
    e.curve = [](int, Complex s) { return FirstOrder(s); };
    CGraphicsSetData set;
    FillMagnitudeGraphics(set, e, 300, 1.0, 999000.0);
    EXPECT_EQ(e.beginEvaluations, 0);
    EXPECT_TRUE(e.evaluationPoints.empty());
    ASSERT_EQ(set.getNumGraphics(), 1);
    EXPECT_NEAR((*set.getYptr(0, set.FindFunction(0, 54)))[150], -3.109563678669, 1e-9);
}

} // namespace
