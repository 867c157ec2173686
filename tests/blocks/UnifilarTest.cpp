/*
 * Checks CUnifilar, the block that holds seven design choices: synchronisation, main filter,
 * control, load, EMI filter, modulator and digital mode. The tests bring a block to a state
 * through its setters or by loading a 25-byte record, then compare what it reports, writes back,
 * offers its dialog and sends to an attached recorder. Setters send events and loading does not,
 * so a record can prepare a state without disturbing the recorder. The last test reads the same
 * choices through CConverter, whose answers follow its block 0.
 */
#include "TestEntities.h"

#include "../ArchiveBytes.h"
#include "blocks/Unifilar.h"
#include "platform/base/Exceptions.h"
#include "threephase/EntityFactory.h"

#include <gtest/gtest.h>

using namespace blocks_test;

namespace {

TEST(Unifilar, ANewBlockReportsItsDefaults)
{
    CUnifilar u(nullptr);
    EXPECT_EQ(u.GetType(), 0);
    EXPECT_EQ(u.GetName(), CString("Single-Line Diagram"));
    EXPECT_EQ(u.GetHelpId(), 37);
    // The texts pin the starting choices, which are not all zero: control starts at 2 (dq) and the
    // EMI filter at 4 (none).
    EXPECT_EQ(u.GetReport(), CString("\r\nSingle-Line Diagram\r\n"
                                     "--------------------------------------------\r\n\r\n"
                                     "\tSynch Type:\t\tSRFPLL\r\n"
                                     "\tEMI Filter Type:\tNone\r\n"
                                     "\tMain Filter Type:\tL\r\n"
                                     "\tControl Type:\t\tdq control PI Current Compensator\r\n"
                                     "\tLoad Type:\t\tR\r\n"
                                     "\tModulator Type:\t\tPWM\r\n"
                                     "\tMode:\t\t\tAnalog\r\n"));
    EXPECT_EQ(u.GetObservedSubjects(), std::vector<int>{});
}

TEST(Unifilar, ReportOfOtherChoicesAndOfValuesNoCaseNames)
{
    CUnifilar u(nullptr);
    // Six little-endian 32-bit integers and one byte. The second integer, 3, gives the passive LCL
    // filter, the third, 1, the resonant control, and the sixth, 4, the Min modulator. EMI values
    // count from zero, so the fifth, 2, prints as "Structure 3".
    dv::testing::load(u, {1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1});
    EXPECT_EQ(u.GetReport(), CString("\r\nSingle-Line Diagram\r\n"
                                     "--------------------------------------------\r\n\r\n"
                                     "\tSynch Type:\t\tQSG_SRFPLL\r\n"
                                     "\tEMI Filter Type:\tStructure 3\r\n"
                                     "\tMain Filter Type:\tLCL with passive damping\r\n"
                                     "\tControl Type:\t\talpha-beta P Resonant Current Compensator\r\n"
                                     "\tLoad Type:\t\tCPL\r\n"
                                     "\tModulator Type:\t\tDiscontinuous Min\r\n"
                                     "\tMode:\t\t\tDigital\r\n"));
    // A damaged file: values outside the lists show empty texts and answer every query false.
    dv::testing::load(u, {9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 0});
    // The labels and line ends stay when a value has no text, so the report keeps its shape. The
    // mode comes from the last byte, 0, and still reads Analog.
    EXPECT_EQ(u.GetReport(), CString("\r\nSingle-Line Diagram\r\n"
                                     "--------------------------------------------\r\n\r\n"
                                     "\tSynch Type:\t\t\r\n\tEMI Filter Type:\t\r\n\tMain Filter Type:\t\r\n"
                                     "\tControl Type:\t\t\r\n\tLoad Type:\t\t\r\n\tModulator Type:\t\t\r\n"
                                     "\tMode:\t\t\tAnalog\r\n"));
    EXPECT_FALSE(u.IsSynchSRF() || u.IsSynchQSG() || u.IsSynchNone() || u.IsFilterL() || u.IsDqControl() ||
                 u.IsLoadR() || u.IsEMIFilterNone() || u.IsModulatorPWM());
}

TEST(Unifilar, RecordRoundTripAndDigitalByte)
{
    CUnifilar u(nullptr);
    // The third integer is the control, 2, and the fifth the EMI filter, 4; the remaining choices
    // start at 0. Changing a default or the field order changes these bytes.
    const dv::testing::Bytes defaults = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dv::testing::store(u), defaults);

    // The last byte is 2 on purpose: it loads as true and comes back as 1, so this one byte does
    // not survive the round trip unchanged.
    const dv::testing::Bytes other = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2};
    EventRecorder recorder;
    u.Attach(&recorder);
    EXPECT_EQ(dv::testing::load(u, other), 0u);
    EXPECT_TRUE(recorder.heard.empty()); // a loaded record sends nothing
    const CUnifilar::Fields expected{1, 2, 0, 2, 3, 1, true};
    EXPECT_EQ(u.GetFields(), expected);
    dv::testing::Bytes written = other;
    written.back() = 1; // a bool is written as 0 or 1
    EXPECT_EQ(dv::testing::store(u), written);

    // A short record raises the archive's exception and keeps the block as it was.
    const dv::testing::Bytes shortRecord(other.begin(), other.end() - 1);
    // Only the final byte is missing, so all six integers can be read before the exception. The
    // fields must still equal the defaults afterwards, which rules out filling the block piece by
    // piece during a load.
    CUnifilar fresh(nullptr);
    EXPECT_THROW(dv::testing::load(fresh, shortRecord), CArchiveException);
    EXPECT_EQ(fresh.GetFields(), CUnifilar::Fields{});
}

TEST(Unifilar, EachSetterStoresAndSendsItsOneEvent)
{
    struct Case {
        const char* what;
        std::function<void(CUnifilar&)> set;
        int event;
        std::function<bool(const CUnifilar&)> holds;
    };
    // Event numbers follow neither the record order nor the combo ids. The control row sets 2, the
    // value a new block already has, so it also requires the event when nothing changes.
    const Case cases[] = {
        {"main filter", [](CUnifilar& u) { u.SetMainFilter(1); }, 0, [](const CUnifilar& u) { return u.IsFilterLCL(); }},
        {"control", [](CUnifilar& u) { u.SetControl(2); }, 1, [](const CUnifilar& u) { return u.IsDqControl(); }},
        {"synch", [](CUnifilar& u) { u.SetSynch(1); }, 2, [](const CUnifilar& u) { return u.IsSynchQSG(); }},
        {"load", [](CUnifilar& u) { u.SetLoad(1); }, 3, [](const CUnifilar& u) { return u.IsLoadCPL(); }},
        {"EMI", [](CUnifilar& u) { u.SetEMIStructure(3); }, 4, [](const CUnifilar& u) { return u.IsEMIStructure4(); }},
        {"modulator", [](CUnifilar& u) { u.SetModulator(3); }, 5, [](const CUnifilar& u) { return u.IsModulatorDPWMMax(); }},
        {"digital", [](CUnifilar& u) { u.SetDigital(true); }, 6, [](const CUnifilar& u) { return u.IsDigital(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new block and recorder for each row keep earlier events and choices out of the
        // comparison.
        CUnifilar u(nullptr);
        EventRecorder recorder;
        u.Attach(&recorder);
        c.set(u);
        EXPECT_EQ(recorder.Events(), std::vector<int>{c.event});
        EXPECT_TRUE(c.holds(u));
        EXPECT_TRUE(u.IsSynchSRF() || c.event == 2); // nothing else changed the synchronisation
    }
}

// Going from dq control (2) to 0 or 1 turns synchronisation from 0 to 2, none. Setting 2 again,
// moving from 0 to 1, or entering dq from 1 leaves it at 0.
TEST(Unifilar, LeavingDqControlLeavesThePllSilently)
{
    struct Case {
        int from, to;
        int synch;
    };
    // Synchronisation starts at SRF PLL (0).
    const Case cases[] = {{2, 0, 2}, {2, 1, 2}, {2, 2, 0}, {0, 1, 0}, {1, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        CUnifilar u(nullptr);
        // The start control goes in as the low byte of the third integer. Calling SetControl(0) on
        // a new block would itself leave dq control, and so change the synchronisation before the
        // step under test.
        dv::testing::load(u, {0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(c.from), 0, 0, 0, 0, 0, 0, 0, 4, 0,
                              0, 0, 0, 0, 0, 0, 0});
        EventRecorder recorder;
        u.Attach(&recorder);
        u.SetControl(c.to);
        // Event 1 is the only one sent even when synchronisation changed too, so an observer that
        // depends on synchronisation has to read it again on event 1.
        EXPECT_EQ(recorder.Events(), std::vector<int>{1});
        EXPECT_EQ(u.GetFields().synch, c.synch);
        EXPECT_EQ(u.GetFields().control, c.to);
    }
}

TEST(Unifilar, PictureFollowsTheMainFilter)
{
    // The picture is not simply 101 plus the filter: active damping (2) gives 104 and passive
    // damping (3) gives 103.
    const std::pair<int, int> cases[] = {{0, 101}, {1, 102}, {2, 104}, {3, 103}};
    for (const auto& [filter, picture] : cases) {
        CUnifilar u(nullptr);
        u.SetMainFilter(filter);
        EXPECT_EQ(u.GetPictureId(), picture) << "filter " << filter;
    }
}

TEST(Unifilar, OptionsAndCheckForItsDialog)
{
    CUnifilar u(nullptr);
    EXPECT_TRUE(u.GetInputNames().empty());
    EXPECT_TRUE(u.GetAllValuePtrs().empty());
    EXPECT_EQ(u.GetPictureCount(), 1);
    EXPECT_EQ(u.GetComboIds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    const auto options = u.GetComboOptions();
    const std::pair<int, const char*> captions[] = {{1, "Phase-Locked Loop"}, {2, "EMI Filter"}, {3, "Main Filter"},
                                                    {4, "Modulator"},         {5, "Control"},    {6, "Load"}};
    for (const auto& [id, caption] : captions) EXPECT_EQ(options.at(id).label, CString(caption));
    // The list has no entry for synchronisation 2, none; a block gets there when it leaves dq
    // control.
    EXPECT_EQ(options.at(1).choices, (std::vector<CString>{"SRFPLL", "QSG-SRFPLL"}));
    EXPECT_EQ(options.at(2).choices.back(), CString("N/A"));
    EXPECT_EQ(options.at(3).choices,
              (std::vector<CString>{"L", "LCL", "LCL active damping", "LCL passive damping"}));
    EXPECT_EQ(options.at(5).choices.back(), CString("DQ control + PI current compensator"));
    EXPECT_EQ(options.at(6).choices, (std::vector<CString>{"R", "CPL", "I constant"}));
    // Keys are combo ids and values the selected choices: id 2 at 4 is the EMI filter's "N/A", id
    // 5 at 2 the dq control.
    EXPECT_EQ(u.GetComboSelections(), (std::map<int, int>{{1, 0}, {2, 4}, {3, 0}, {4, 0}, {5, 2}, {6, 0}}));
    EXPECT_EQ(u.GetCheckOptions(), (std::map<int, CString>{{1, "Digital"}}));
    u.SetDigital(true);
    // Check boxes have their own ids, so 1 here is the digital mode and not the combo with id 1.
    EXPECT_EQ(u.GetCheckStates(), (std::map<int, bool>{{1, true}}));
}

TEST(Unifilar, TheConverterAnswersItsQueries)
{
    // The reference cast throws if block 0 is of another type, which ends the test before any
    // query runs.
    CConverter converter{CreateEntity};
    auto& u = dynamic_cast<CUnifilar&>(*converter.GetEntity(0));
    struct Case {
        std::function<void()> set;
        std::vector<bool (CConverter::*)()> trueQueries;
    };
    using C = CConverter;
    // Each case asks the whole list, so a query that wrongly answers true is caught as well as one
    // that wrongly answers false.
    const std::vector<bool (C::*)()> all = {
        &C::IsSynchSRF,       &C::IsSynchQSG,        &C::IsSynchNone,     &C::IsSynchFLL,       &C::IsFilterL,
        &C::IsFilterLCL,      &C::IsFilterLCLActive, &C::IsFilterLCLPassive, &C::IsAlphaBetaPI, &C::IsAlphaBetaPR,
        &C::IsDqControl,      &C::IsLoadR,           &C::IsLoadCPL,       &C::IsEMIStructure1,  &C::IsEMIStructure2,
        &C::IsEMIStructure3,  &C::IsEMIStructure4,   &C::IsEMIFilterNone, &C::IsModulatorPWM,   &C::IsModulatorSVPWM,
        &C::IsModulatorDPWM1, &C::IsModulatorDPWMMax, &C::IsModulatorDPWMMin, &C::IsDigital};
    // The cases share one converter and run in order, each starting from the choices the previous
    // one left.
    const Case cases[] = {
        {[] {}, {&C::IsSynchSRF, &C::IsFilterL, &C::IsDqControl, &C::IsLoadR, &C::IsEMIFilterNone, &C::IsModulatorPWM}},
        {[&] {
             // Leaving dq control sets synchronisation to none, which is why IsSynchNone is
             // expected without a SetSynch call.
             u.SetControl(1);
             u.SetMainFilter(2);
             // Load 2 is the constant current choice. No query in the list stands for it, so both
             // load queries must answer false.
             u.SetLoad(2);
             u.SetEMIStructure(0);
             u.SetModulator(1);
             u.SetDigital(true);
         },
         {&C::IsSynchNone, &C::IsFilterLCLActive, &C::IsAlphaBetaPR, &C::IsEMIStructure1, &C::IsModulatorSVPWM,
          &C::IsDigital}},
        {[&] {
             // Control moves from 1 to 0 here, which leaves synchronisation alone; the next call
             // sets it to QSG. Digital mode is not touched and stays true from the case before.
             u.SetControl(0);
             u.SetSynch(1);
             u.SetMainFilter(3);
             u.SetLoad(1);
             u.SetEMIStructure(2);
             u.SetModulator(4);
         },
         {&C::IsSynchQSG, &C::IsFilterLCLPassive, &C::IsAlphaBetaPI, &C::IsLoadCPL, &C::IsEMIStructure3,
          &C::IsModulatorDPWMMin, &C::IsDigital}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        cases[k].set();
        for (size_t q = 0; q < all.size(); ++q) {
            const bool expected = std::find(cases[k].trueQueries.begin(), cases[k].trueQueries.end(), all[q]) !=
                                  cases[k].trueQueries.end();
            EXPECT_EQ((converter.*all[q])(), expected) << "case " << k << ", query " << q;
        }
    }
}

} // namespace
