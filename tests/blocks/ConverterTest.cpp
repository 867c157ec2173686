/*
 * Drives a converter through its public interface and checks which events it emits, in which
 * order, and what they leave in its graph sets. Most tests build the converter over scripted test
 * blocks whose observation rules, curves and counters are set per block; two also use the
 * program's own block factory. A block's notification reaches the converter and the dependent
 * blocks, which may re-emit further events; the converter gathers them in a batch and reports once
 * when the cascade is complete. Recorders note pairs of source and event, with -1 standing for the
 * converter. Because observers are called in the order they were attached, the moment a recorder
 * is attached decides where an event appears in its log.
 */
#include "TestEntities.h"

#include "../ArchiveBytes.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/EntityEvents.h"
#include "blocks/MessageController.h"
#include "blocks/Unifilar.h"
#include "threephase/CompensatorCurrent.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorCurrent.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace blocks_test;

namespace {

using Heard = EventRecorder::Heard;

// A converter of test entities; `configure` sets each up before the converter wires it.
struct Model {
    // Declared first, so it is destroyed after the converter that was built from it; members go in
    // reverse order.
    TestFactory factory;
    std::unique_ptr<CConverter> converter;
    EventRecorder recorder; // hears the converter

    // The configure function has to be in place before the converter is constructed, since the
    // construction makes the blocks and wires them. The recorder is attached afterwards, so it
    // hears nothing from the construction itself.
    explicit Model(std::function<void(TestEntity&)> configure = {})
    {
        factory.configure = std::move(configure);
        converter = std::make_unique<CConverter>(factory.Factory());
        converter->Attach(&recorder);
    }
    // Reaches a block by type through the factory's own list, which lets the tests compare it with
    // what the converter hands out. An unknown type throws from at().
    TestEntity& operator[](int type) { return *factory.made.at(type); }
};

// Three blocks observe block 2 and the rest observe nothing, so the observer lists of blocks 2 and
// 5 show the wiring with and without dependants.
TEST(ConverterConstruction, WiresDependantsAfterTheConverterInTypeOrderWithoutEvents)
{
    // Observe takes the source's type, the event, and the events to re-emit in answer. The empty
    // list makes these blocks react without passing anything on.
    Model m([](TestEntity& e) {
        if (e.GetType() == 12 || e.GetType() == 3 || e.GetType() == 7) e.Observe(2, 12, {});
    });
    // The converter has to come first: it then records an event before a dependant reacts to it
    // and re-emits. The dependants follow by type, 3, 7, 12, whatever order the condition above
    // names them in.
    EXPECT_EQ(m[2].GetObservers(), (std::vector<CObserver*>{m.converter.get(), &m[3], &m[7], &m[12]}));
    EXPECT_EQ(m[5].GetObservers(), std::vector<CObserver*>{m.converter.get()});
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(m.converter->GetEntity(type), &m[type]);
        EXPECT_EQ(m[type].frequency, 1000.0); // defaults applied
        EXPECT_EQ(m[type].gain, 2.0);
        // Applying the defaults and wiring must not count as a change, so no block has
        // recalculated yet.
        EXPECT_EQ(m[type].recalculations, 0);
    }
    EXPECT_TRUE(m.converter->GetMessageController().GetBatch().empty());
    // Types run from 0 to 13, so 14 is the first one past the end.
    EXPECT_EQ(m.converter->GetEntity(14), nullptr);
    EXPECT_EQ(m.converter->GetSolutionMapWindows(), (std::map<int, int>{{6, 17}, {10, 18}, {12, 19}}));
    EXPECT_EQ(m.converter->GetDirectlyObserved(), (std::vector<int>{6, 2}));
    EXPECT_EQ(m.converter->GetPointCount(), 300);
    EXPECT_EQ(m.converter->GetLowestFrequency(), 1.0);
    EXPECT_EQ(m.converter->GetHighestFrequency(), 999000.0);
}

// Type 1 observes 0: {1: [11, 40]}; 2 observes 0: {1: [12]} and 1: {11: [63, 70]}; 3 observes 2:
// {63: []}. Type 0 notifies the list [1, 2, 80].
// The converter finds its blocks by type, and the blocks a model sweep asks at every frequency
// only where they are of their own classes: test blocks in their places answer as absent ones.
TEST(ConverterConstruction, BlocksByTypeAndTheSweepsBlocksOfTheirOwnClassesOnly)
{
    // These blocks are found by type, yet they are not of the classes the sweep casts to. The
    // model getters therefore answer null, the responses zero and the control queries their
    // neutral values.
    Model m;
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) EXPECT_EQ(m.converter->GetEntity(type), &m[type]);
    EXPECT_EQ(m.converter->GetEntity(-1), nullptr);
    EXPECT_EQ(m.converter->GetEntity(CConverter::kEntityTypeCount), nullptr);
    const Complex s(0.0, 2000.0);
    EXPECT_EQ(m.converter->GetCurrentLoopModel(), nullptr);
    EXPECT_EQ(m.converter->GetVoltageLoopModel(), nullptr);
    EXPECT_EQ(m.converter->GetCurrentSensorResponse(s), Complex());
    EXPECT_EQ(m.converter->GetVoltageSensorResponse(s), Complex());
    EXPECT_EQ(m.converter->GetCurrentCompensatorResponse(s), Complex());
    EXPECT_EQ(m.converter->GetVoltageCompensatorResponse(s), Complex());
    EXPECT_FALSE(m.converter->IsDqControl());
    EXPECT_EQ(m.converter->GetFline(), 0.0);

    // The same questions again, now with the program's own blocks, where the casts succeed.
    CConverter program{CreateEntity};
    auto* diagram = dynamic_cast<CUnifilar*>(program.GetEntity(0));
    ASSERT_NE(diagram, nullptr);
    diagram->SetControl(CUnifilar::kControlDq);
    EXPECT_TRUE(program.IsDqControl());
    diagram->SetControl(CUnifilar::kControlAlphaBetaPR);
    EXPECT_FALSE(program.IsDqControl());
    EXPECT_TRUE(program.IsAlphaBetaPR());
    ASSERT_NE(program.GetCurrentLoopModel(), nullptr);
    EXPECT_EQ(program.GetCurrentLoopModel(), dynamic_cast<CConverterEntityWithoutRi*>(program.GetEntity(9)));
    ASSERT_NE(program.GetVoltageLoopModel(), nullptr);
    EXPECT_EQ(program.GetVoltageLoopModel(), dynamic_cast<CConverterEntityWithoutRv*>(program.GetEntity(11)));
    const Complex sensor = dynamic_cast<CSensorCurrent*>(program.GetEntity(3))->Evaluate(s);
    // Zero is also the answer for an absent block, so the expected value must differ from it or
    // the next comparison would prove nothing. The compensator below gets the same guard.
    EXPECT_NE(sensor, Complex());
    EXPECT_EQ(program.GetCurrentSensorResponse(s), sensor);
    const Complex compensator = dynamic_cast<CCompensatorCurrent*>(program.GetEntity(10))->Evaluate(s);
    EXPECT_NE(compensator, Complex());
    EXPECT_EQ(program.GetCurrentCompensatorResponse(s), compensator);
}

// One notification of three events runs through a chain: block 0 triggers 1 and 2, block 1
// triggers 2 again, and block 2 triggers 3. The converter must answer the whole cascade with a
// single round of reports.
TEST(ConverterBatch, ACascadeCompletesOnceAfterTheListAndItsReemissions)
{
    Model m([](TestEntity& e) {
        switch (e.GetType()) {
        case 1: e.Observe(0, 1, {11, 40}); break;
        case 2: e.Observe(0, 1, {12}); e.Observe(1, 11, {63, 70}); break;
        case 3: e.Observe(2, 63, {}); break;
        default: break;
        }
        // Gives each block one curve with its own id, 9 plus the type, so block 1 owns curve 10
        // and can be looked up below.
        e.curveIds = {9 + e.GetType()};
    });
    // Twenty points are enough here, and the marking below has to use the same length. The clear
    // removes the event of this fill from the log.
    m.converter->FillBodeSet(20, 1.0, 1000.0);
    m.recorder.heard.clear();
    // Mark every Bode curve and change what the curves answer: the refresh rewrites only the
    // curves of the entities it lists.
    CGraphicsSetData& set = m.converter->GetBodeSet();
    for (int c = 0; c < set.getNumFunctions(0); ++c) set.getYptr(0, c)->assign(20, -99.0);
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type)
        m[type].curve = [](int, Complex) { return Complex(10.0, 0.0); };

    // The converter must not report before the list's second event.
    EventRecorder order;
    // Attached after the converter and the dependants, so this recorder hears an event of block 0
    // only when they have finished with it.
    m[0].Attach(&order);
    m.converter->Attach(&order);
    m[0].Notify(std::vector<int>{1, 2, 80});

    // The converter reports while it handles event 2, before the recorder gets its own turn with
    // 2; that is why the block of -1 entries stands between {0, 1} and {0, 2}. Event 80 comes
    // after the reports and causes no second round.
    const std::vector<Heard> expected = {
        {0, 1}, {-1, 87}, {-1, 76}, {-1, 77}, {-1, 78}, {-1, 83}, {0, 2}, {0, 80},
    };
    EXPECT_EQ(order.heard, expected);
    EXPECT_EQ(m.recorder.Events(), (std::vector<int>{87, 76, 77, 78, 83}));
    EXPECT_EQ(m[1].recalculations, 1);
    // Block 2 recalculates once for event 11 of block 1 and once for event 1 of block 0.
    EXPECT_EQ(m[2].recalculations, 2);
    EXPECT_EQ(m[3].recalculations, 1);
    // Event 63 stands before 12 because block 1 hears event 1 first, and its whole nested cascade
    // runs before block 2 hears the same event. Events 70 and 80 were emitted too but are not part
    // of the batch.
    EXPECT_EQ(m.converter->GetMessageController().GetBatch(),
              (std::map<int, std::vector<int>>{{0, {1, 2}}, {1, {11, 40}}, {2, {63, 12}}}));
    EXPECT_EQ(m.converter->GetChangedPictures(), std::vector<int>{2});
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) {
        SCOPED_TRACE(type);
        // A response of 10 is 20·log10(10) = 20 dB. Only block 1's curve is rewritten; blocks 2
        // and 3 recalculated as well but keep the mark of -99. Any sample would do for the check.
        EXPECT_DOUBLE_EQ((*set.getYptr(0, set.FindFunction(0, 9 + type)))[7], type == 1 ? 20.0 : -99.0);
    }
}

// Each case sends one notification from one block and compares the full log, so a superfluous
// report fails as surely as a missing one.
TEST(ConverterBatch, SingleEventsSelectWhatTheyTouch)
{
    struct Case {
        const char* what;
        int source;
        std::vector<int> events;
        std::vector<Heard> heard; // by the converter's and the source's recorder, in order
    };
    const Case cases[] = {
        {"design point, no dependants", 5, {44}, {{-1, 87}, {-1, 76}, {-1, 77}, {5, 81}, {5, 44}}},
        {"solution map and design point", 10, {52, 53},
         {{10, 52}, {-1, 87}, {-1, 76}, {-1, 77}, {10, 80}, {10, 81}, {10, 53}}},
        {"nyquist", 4, {41}, {{-1, 87}, {-1, 76}, {-1, 77}, {-1, 79}, {4, 41}}},
        {"transients", 4, {42}, {{-1, 87}, {-1, 76}, {-1, 77}, {-1, 82}, {4, 42}}},
        {"window events only", 4, {66, 87}, {{4, 66}, {4, 87}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives every block the first-order response 1/(1+s), so the fills have a real transfer
        // function to work on.
        Model m([](TestEntity& e) { e.transfer = [](Complex s) { return 1.0 / (1.0 + s); }; });
        EventRecorder recorder;
        m.converter->Attach(&recorder);
        // The source already has the converter as an observer, so the recorder hears the source's
        // event after the converter's reaction. That puts {5, 44} at the end of its case, while in
        // the list case {10, 52} comes first, since the converter waits for 53 before it reports.
        m[c.source].Attach(&recorder);
        // A single event takes the overload for one event, several take the one for a list; both
        // paths have to complete the batch.
        if (c.events.size() == 1) m[c.source].Notify(c.events.front());
        else m[c.source].Notify(c.events);
        EXPECT_EQ(recorder.heard, c.heard);
        // Only a solution-map event refills a graph set, and only the emitter's.
        for (int type : {6, 10, 12})
            EXPECT_EQ(m[type].GetGraphSet().getNumGraphics(), type == c.source && c.events.front() == 52 ? 1 : 0);
        EXPECT_TRUE(m.converter->GetChangedPictures().empty());
    }
}

// The same event twice in one re-emission list must neither complete the batch at its first
// occurrence nor be recorded twice.
TEST(ConverterBatch, AnEventReemittedTwiceIsRecordedOnceAndCompletesAfterTheSecond)
{
    Model m([](TestEntity& e) {
        if (e.GetType() == 1) e.Observe(0, 1, {21, 21});
    });
    m[0].Notify(1);
    EXPECT_EQ(m.converter->GetMessageController().GetBatch(), (std::map<int, std::vector<int>>{{0, {1}}, {1, {21}}}));
    // One round of reports only: completing at both occurrences would show these three events
    // twice.
    EXPECT_EQ(m.recorder.Events(), (std::vector<int>{87, 76, 77}));
    // The next event starts a new batch.
    m[3].Notify(12);
    // The finished batch stays readable until the next event arrives, which then replaces it:
    // nothing of blocks 0 and 1 is left.
    EXPECT_EQ(m.converter->GetMessageController().GetBatch(), (std::map<int, std::vector<int>>{{3, {12}}}));
}

// The solution maps differ from the other fills: the three blocks that own a map send event 80
// themselves, in type order, and the converter sends nothing. Hence the recorder is attached to
// those blocks too.
TEST(ConverterFills, EachFullFillEndsWithItsEvent)
{
    struct Case {
        const char* what;
        std::function<void(CConverter&)> fill;
        std::vector<Heard> heard;
    };
    const Case cases[] = {
        {"Bode", [](CConverter& c) { c.FillBodeSet(300, 1.0, 999000.0); }, {{-1, 76}}},
        {"EMI", [](CConverter& c) { c.FillEMISet(300, 1.0, 999000.0); }, {{-1, 77}}},
        {"waveforms", [](CConverter& c) { c.FillWaveformSet(); }, {{-1, 78}}},
        {"Nyquist", [](CConverter& c) { c.FillNyquistSet(); }, {{-1, 79}}},
        {"transients", [](CConverter& c) { c.FillTransientSet(); }, {{-1, 82}}},
        {"solution maps", [](CConverter& c) { c.FillSolutionMaps(); }, {{6, 80}, {10, 80}, {12, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m([](TestEntity& e) {
            e.curveIds = {9 + e.GetType()};
            e.magnitudeIds = {54};
        });
        EventRecorder recorder;
        m.converter->Attach(&recorder);
        for (int type : {6, 10, 12}) m[type].Attach(&recorder);
        c.fill(*m.converter);
        EXPECT_EQ(recorder.heard, c.heard);
    }
}

// With one curve per block, the position in the first graph equals the type, and the id 20 + type
// shows whose curve it is.
TEST(ConverterFills, TheBodeSetHoldsEveryEntitysCurvesInTypeOrder)
{
    Model m([](TestEntity& e) { e.curveIds = {20 + e.GetType()}; });
    m.converter->FillBodeSet(300, 1.0, 999000.0);
    const CGraphicsSetData& set = m.converter->GetBodeSet();
    ASSERT_EQ(set.getNumGraphics(), 2);
    ASSERT_EQ(set.getNumFunctions(0), CConverter::kEntityTypeCount);
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) EXPECT_EQ(set.getFunctionId(0, type), 20 + type);
}

// Blocks 9 and 11 own curves 18 and 20, from 9 + type. Refreshing both must prepare the evaluation
// once, on the last of the two, and still update the curves of both.
TEST(ConverterRefresh, OnlyTheLastCompensatorLikeEntityPreparesTheEvaluation)
{
    Model m([](TestEntity& e) {
        e.curveIds = {9 + e.GetType()};
        e.compensatorLike = e.GetType() == 9 || e.GetType() == 11;
    });
    m.converter->FillBodeSet(300, 1.0, 999000.0);
    // The full fill above evaluates the blocks as well, so the counters restart here and the
    // checks count the refresh alone.
    for (int type : {9, 11}) {
        m[type].beginEvaluations = 0;
        m[type].evaluationPoints.clear();
    }
    // One setting on each block: a switched-off curve on 9 and a marker on 11. The refresh has to
    // carry each to its own curve in both graphs without touching the other's.
    m[9].enabled[18] = false;
    m[11].markers[20] = 1234.0;
    m.recorder.heard.clear();
    m.converter->RefreshBodeCurves({9, 11});
    EXPECT_EQ(m[9].beginEvaluations, 0);
    EXPECT_TRUE(m[9].evaluationPoints.empty());
    EXPECT_EQ(m[11].beginEvaluations, 1);
    // One evaluation point for each of the 300 frequencies of the set.
    EXPECT_EQ(m[11].evaluationPoints.size(), 300u);
    const CGraphicsSetData& set = m.converter->GetBodeSet();
    for (int g : {0, 1}) {
        SCOPED_TRACE(g);
        EXPECT_FALSE(set.isEnabled(g, set.FindFunction(g, 18)));
        EXPECT_TRUE(set.isEnabled(g, set.FindFunction(g, 20)));
        EXPECT_TRUE(set.hasVertLine(g, set.FindFunction(g, 20)));
        EXPECT_EQ(set.getVertLine(g, set.FindFunction(g, 20)), 1234.0);
        EXPECT_FALSE(set.hasVertLine(g, set.FindFunction(g, 18)));
    }
    EXPECT_EQ(m.recorder.Events(), std::vector<int>{76});

    // An empty list, and a set without graphs, still tell the windows.
    m.converter->RefreshBodeCurves({});
    m.converter->GetBodeSet().RemoveAll();
    m.converter->RefreshBodeCurves({9, 11});
    m.converter->RefreshEMICurves({2});
    // The log was not cleared in between: the first 76 belongs to the refresh checked above, the
    // other three entries to the calls just made.
    EXPECT_EQ(m.recorder.Events(), (std::vector<int>{76, 76, 76, 77}));
}

// Each test block stores its type as one byte, so the stored bytes spell out the order of the
// records.
TEST(ConverterRecords, EntitiesInTypeOrder)
{
    Model m;
    const dv::testing::Bytes bytes = dv::testing::store(*m.converter);
    EXPECT_EQ(bytes, (dv::testing::Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    dv::testing::Bytes file;
    // Values from 0x20 up differ from the stored types, so a block that was not loaded, or loaded
    // from another's place, is noticed.
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) file.push_back(static_cast<std::uint8_t>(0x20 + type));
    EXPECT_EQ(dv::testing::load(*m.converter, file), 0u);
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) EXPECT_EQ(m[type].lastLoadedByte, 0x20 + type);
}

// The program's factory makes the blocks that exist so far; the converter works with the other
// types absent.
TEST(ConverterProgramFactory, RunsWithTheBlocksItHas)
{
    EXPECT_NE(dynamic_cast<CUnifilar*>(CreateEntity(0, nullptr).get()), nullptr);
    EXPECT_EQ(CreateEntity(2, nullptr)->GetName(), CString("EMI Filter"));
    EXPECT_EQ(CreateEntity(4, nullptr)->GetName(), CString("Grid Voltage Sensor"));
    EXPECT_EQ(CreateEntity(6, nullptr)->GetName(), CString("Phase-Locked Loop"));
    // Types outside 0 to 13 give null instead of a block.
    EXPECT_EQ(CreateEntity(14, nullptr), nullptr);
    EXPECT_EQ(CreateEntity(-1, nullptr), nullptr);

    CConverter converter{CreateEntity};
    EventRecorder recorder;
    converter.Attach(&recorder);
    auto* diagram = dynamic_cast<CUnifilar*>(converter.GetEntity(0));
    ASSERT_NE(diagram, nullptr);
    converter.FillBodeSet(300, 1.0, 999000.0);
    converter.FillSolutionMaps();
    diagram->SetControl(CUnifilar::kControlAlphaBetaPI);
    // The first 76 comes from the Bode fill. Filling the maps adds nothing, since only the blocks
    // report it, and the change of control brings one completed batch: 87, 76, 77.
    EXPECT_EQ(recorder.Events(), (std::vector<int>{76, 87, 76, 77}));
    // The records of the diagram (25 bytes), the power stage (144), the EMI filter (184), the current,
    // voltage and grid sensors (136, 124, 33), the control structure (none), the modulator (16), the
    // two compensators (112 each) and the phase-locked loop (109).
    EXPECT_EQ(dv::testing::store(converter).size(), 25u + 144u + 184u + 136u + 124u + 33u + 16u + 112u + 112u + 109u);
}

} // namespace
