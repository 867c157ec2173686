// The design window's command table: every command reaches the document, and the enable and tick
// rules in five states of the document (new, single loop, double loop, PFC, digital single loop).
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Services.h"
#include "platform/base/StringTable.h"

#include "tests/document/DesignFixtures.h"
#include "tests/document/DesignStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;

// An item that keeps what the update handler set.
class Item : public dv::CommandItem {
public:
    explicit Item(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    void SetTip(const char* text) override { tip = text ? text : ""; }
    int enabled = -1; // -1: never set
    int checked = -1;
    std::string tip;
};

// The five states of the rules' table.
enum State { S0, S1, S2, S3, S4, kStates };

void MakeState(CCtrolDoc& doc, State state)
{
    switch (state) {
    case S0: break;
    case S1: MakeSingleLoop(doc); break;
    case S2: MakeDoubleLoop(doc); break;
    case S3: MakePfc(doc); break;
    case S4:
        MakeSingleLoop(doc);
        doc.m_outerRecord.m_compensator.m_digital = 1;
        break;
    default: break;
    }
}

// Transcribed once from the rules' table: E enabled, - greyed, for S0 .. S4.
struct RuleRow {
    const char* states;
    std::vector<UINT> ids;
};
const RuleRow kRuleRows[] = {
    {"EEEEE", {57648, 33304}},
    {"E----", {33139, 33086, 32868, 32904, 33153, 33161, 33241}},
    {"-EEEE", {32787, 32788, 32789, 32820, 32821, 32823, 32879, 32817, 32843, 32801, 32888, 32889, 32890, 32802,
               32893, 32894, 32895, 32898, 32899, 32926, 32940, 32973, 32981, 32982, 32985, 33017, 33018, 33037,
               33211, 32829, 32847, 32864, 32884, 32955, 32957, 33332}},
    {"-EE-E", {32831, 32832, 32833, 33009, 33119, 33127, 33130}},
    {"-E--E", {33041, 33053, 33057, 33058, 33194}},
    {"--EE-", {32872, 32873, 33207}},
    {"---E-", {33028, 33029}},
    {"----E", {32965, 32966, 32967, 32971, 32975, 32976, 32977, 33182}},
    {"-----", {32956, 33328, 33010, 33011, 33013, 33014, 33015, 33054, 33055, 33056, 33059, 33060, 33210, 33283,
               33284, 33158, 33162, 33192}},
};

// The 115 commands of the table; those without an update rule are always enabled.
const std::vector<UINT> kAllCommands = {
    32787, 32788, 32789, 57609, 57607, 32817, 32823, 32820, 32821, 32829, 33207, 32831, 32832, 32833, 32843,
    57648, 32847, 32864, 32872, 32873, 32879, 32884, 32885, 32801, 32888, 32889, 32890, 32802, 32893, 32894,
    32895, 32898, 32899, 32900, 32901, 32902, 32926, 32940, 32955, 32957, 32956, 33328, 33332, 32965, 32966,
    32967, 32973, 32971, 32975, 32977, 32976, 32981, 32982, 32983, 32985, 33009, 33010, 33011, 33013, 33014,
    33015, 33017, 33018, 33023, 33025, 33020, 33027, 33024, 33026, 33022, 33028, 33029, 33033, 33034, 33035,
    33036, 33037, 33041, 33053, 33054, 33055, 33056, 33057, 33058, 33059, 33060, 33210, 33194, 33283, 33284,
    33161, 33139, 33086, 32868, 32904, 33241, 33153, 33119, 33304, 33127, 33130, 33129, 33132, 33157, 33213,
    33158, 33160, 33162, 33180, 33181, 33182, 33187, 33192, 33211, 33176,
};

std::set<UINT> RuledIds()
{
    std::set<UINT> ids;
    for (const RuleRow& row : kRuleRows) ids.insert(row.ids.begin(), row.ids.end());
    return ids;
}

TEST(CommandTable, EveryCommandRoutesToTheDocumentAndNoOther)
{
    ASSERT_EQ(kAllCommands.size(), 115u);
    CCtrolDoc doc;
    const std::set<UINT> all(kAllCommands.begin(), kAllCommands.end());
    ASSERT_EQ(all.size(), 115u);
    EXPECT_EQ(CCtrolDoc::GetMappedCommands(), kAllCommands); // in map order
    for (UINT id : kAllCommands) {
        // "&New window" is the main window's command: only its rule is the document's.
        const bool command = id != 57648;
        EXPECT_EQ(doc.HasMapEntry(dv::detail::kMsgCommand, CN_COMMAND, id), command) << id;
        AFX_CMDHANDLERINFO info;
        EXPECT_EQ(doc.OnCmdMsg(id, CN_COMMAND, nullptr, &info), command ? TRUE : FALSE) << id;
        if (command) {
            EXPECT_EQ(info.pTarget, &doc) << id;
        }
    }
    // No other command of the design window's ranges has an entry (Save, Save As and Close are
    // the document base's own, outside the map).
    for (UINT first : {32768u, 57600u}) {
        for (UINT id = first; id < first + 800; ++id) {
            if (!all.count(id)) {
                EXPECT_FALSE(doc.HasMapEntry(dv::detail::kMsgCommand, CN_COMMAND, id)) << id;
            }
        }
    }
    // 87 rules and the one of "&New window".
    const std::set<UINT> ruled = RuledIds();
    EXPECT_EQ(ruled.size(), 88u);
    const std::vector<UINT> mapped = CCtrolDoc::GetRuledCommands();
    EXPECT_EQ(std::set<UINT>(mapped.begin(), mapped.end()), ruled);
    // An update entry for every rule, and for every waiting command (it is greyed).
    for (UINT id : kAllCommands) {
        const bool update = ruled.count(id) || CCtrolDoc::GetWaitingReason(id);
        EXPECT_EQ(doc.HasMapEntry(dv::detail::kMsgCommand, static_cast<UINT>(CN_UPDATE_COMMAND_UI), id), update) << id;
    }
}

TEST(CommandTable, RulesInFiveStates)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const std::set<UINT> ruled = RuledIds();
    for (int s = S0; s < kStates; ++s) {
        SCOPED_TRACE("state S" + std::to_string(s));
        CCtrolDoc doc;
        MakeState(doc, static_cast<State>(s));
        if (HasFatalFailure()) return;
        // The states the rules were written for: no sweep, nothing imported, no schematic path.
        ASSERT_EQ(doc.m_paramSweepActive + doc.m_regulatorSweepActive, 0);
        for (const RuleRow& row : kRuleRows) {
            const bool expected = row.states[s] == 'E';
            for (UINT id : row.ids) {
                CCtrolDoc::CommandState rule;
                ASSERT_TRUE(doc.GetCommandRule(id, rule)) << id;
                EXPECT_EQ(rule.enabled, expected) << id;
                // What the item shows: the rule, greyed while the command waits.
                Item item(id);
                EXPECT_EQ(doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&item), nullptr), TRUE);
                EXPECT_EQ(item.enabled, expected && !CCtrolDoc::GetWaitingReason(id) ? 1 : 0) << id;
            }
        }
        // The commands without a rule have no update handler: the framework enables them for
        // their command handler.
        for (UINT id : kAllCommands) {
            if (ruled.count(id)) continue;
            CCtrolDoc::CommandState rule;
            EXPECT_FALSE(doc.GetCommandRule(id, rule)) << id;
            Item item(id);
            const BOOL handled = doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&item), nullptr);
            EXPECT_EQ(handled == TRUE, CCtrolDoc::GetWaitingReason(id) != nullptr) << id;
            EXPECT_EQ(item.enabled, handled ? 0 : -1) << id;
        }
    }
    EXPECT_TRUE(boxes.log.empty());
}

// The ticks of the states that set them.
TEST(CommandTable, TicksFollowTheDocument)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto tick = [](CCtrolDoc& doc, UINT id) {
        CCtrolDoc::CommandState rule;
        doc.GetCommandRule(id, rule);
        return rule.check;
    };
    CCtrolDoc s2;
    MakeDoubleLoop(s2);
    EXPECT_EQ(tick(s2, 32873), 1);
    EXPECT_EQ(tick(s2, 32872), 0);
    s2.m_activeLoop = 0;
    EXPECT_EQ(tick(s2, 32873), 0);
    EXPECT_EQ(tick(s2, 32872), 1);

    CCtrolDoc s4;
    MakeState(s4, S4);
    EXPECT_EQ(tick(s4, 32973), 1);
    s4.m_outerRecord.m_compensator.m_digital = 0;
    EXPECT_EQ(tick(s4, 32973), 0);

    // The method box: ticked while shown for loop 0.
    CCtrolDoc s1;
    MakeSingleLoop(s1);
    EXPECT_EQ(tick(s1, 32829), 0);
    s1.m_outerRecord.m_values.methodBoxFlag = 1;
    EXPECT_EQ(tick(s1, 32829), 1);
    EXPECT_EQ(tick(s1, 33207), 0);
    s1.m_methodBoxLoop = 1;
    EXPECT_EQ(tick(s1, 32829), 0);
    EXPECT_EQ(tick(s1, 33207), 1);

    // Display ticks follow flags 0 and 1 (and count any other value as drawn).
    struct Flag {
        UINT id;
        int& flag;
    };
    DocDatValues& v = s1.m_outerRecord.m_values;
    const Flag flags[] = {{32787, v.showG},
                          {32788, v.showK},
                          {32789, v.showLoop[DocDatValues::kShowR]},
                          {32823, v.showLoop[DocDatValues::kShowA]},
                          {32820, v.showLoop[DocDatValues::kShowT]},
                          {32821, v.showLoop[DocDatValues::kShowCL]},
                          {32879, v.showLoop[DocDatValues::kShowKR]},
                          {32965, v.showLoop[DocDatValues::kShowDigitalR]},
                          {32966, v.showLoop[DocDatValues::kShowDigitalT]},
                          {32967, v.showLoop[DocDatValues::kShowDigitalCL]},
                          {33041, v.additionalShow[DocDatValues::kShowGvv]},
                          {33194, v.additionalShow[DocDatValues::kShowZi]},
                          {33158, v.additionalShow[DocDatValues::kShowImported]},
                          {32831, v.vinStepEnable},
                          {32832, v.ioStepEnable},
                          {32833, v.refStepEnable}};
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.id);
        f.flag = 0;
        EXPECT_EQ(tick(s1, f.id), 0);
        f.flag = 1;
        EXPECT_EQ(tick(s1, f.id), 1);
        f.flag = 0;
    }
    // The report windows: ticked while shown.
    s1.m_outputReportShown = 1;
    EXPECT_EQ(tick(s1, 33018), 1);
    EXPECT_EQ(tick(s1, 33017), 0);
}

// "View" > "Loop" puts the loop on view in the panes and the status bar and in the shown method
// box alike; a closed box stays closed.
TEST(CommandTable, TheLoopOnViewIsTheMethodBoxsLoop)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const auto doc = dv::testing::DoubleLoopDesign();
    doc->m_methodBoxLoop = 0;
    doc->ShowMethodBox(TRUE);
    const struct {
        UINT command;
        int loop;
    } steps[] = {{doc_cmd::kCmdInnerLoop, 1}, {doc_cmd::kCmdOuterLoop, 0}, {doc_cmd::kCmdInnerLoop, 1}};
    for (const auto& step : steps) {
        doc->OnCmdMsg(step.command, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(doc->m_activeLoop, step.loop);
        EXPECT_EQ(doc->m_methodBoxLoop, step.loop);
        EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 1);
    }
    doc->ShowMethodBox(FALSE);
    doc->OnCmdMsg(doc_cmd::kCmdOuterLoop, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc->m_activeLoop, 0);
    EXPECT_EQ(doc->m_methodBoxLoop, 1);
    EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 0);
}

TEST(CommandTable, ReferenceStepRuleClearsTheSwitchOfAPlantWithoutIt)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    MakePfc(doc);
    doc.m_outerRecord.m_values.refStepEnable = 1;
    CCtrolDoc::CommandState rule;
    ASSERT_TRUE(doc.GetCommandRule(32833, rule));
    EXPECT_FALSE(rule.enabled);
    EXPECT_EQ(doc.m_outerRecord.m_values.refStepEnable, 0);
    // A plant with the step keeps it.
    CCtrolDoc s1;
    MakeSingleLoop(s1);
    ASSERT_TRUE(s1.GetCommandRule(32833, rule));
    EXPECT_EQ(s1.m_outerRecord.m_values.refStepEnable, 1);
    EXPECT_EQ(rule.check, 1);
}

TEST(CommandTable, RunningSweepGreysItsCommands)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const UINT greyed[] = {32831, 32832, 32833, 32829, 33207, 32864, 32884, 32847, 32817};
    for (int sweep : {0, 1}) {
        SCOPED_TRACE(sweep);
        CCtrolDoc doc;
        MakeDoubleLoop(doc);
        doc.m_activeLoop = 0;
        (sweep ? doc.m_regulatorSweepActive : doc.m_paramSweepActive) = 1;
        for (UINT id : greyed) {
            CCtrolDoc::CommandState rule;
            ASSERT_TRUE(doc.GetCommandRule(id, rule));
            EXPECT_FALSE(rule.enabled) << id;
        }
        // Commands of the sweep's own design stay.
        CCtrolDoc::CommandState rule;
        doc.GetCommandRule(32926, rule);
        EXPECT_TRUE(rule.enabled);
    }
}

TEST(CommandTable, CompensatorCases)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    struct Case {
        int compensator;
        int digital;
        bool digitalControl; // 32973
        bool inputSweep;     // 32864
        bool componentSweep; // 32884
        bool fpga;           // 33182
    };
    const Case cases[] = {
        {4, 0, true, true, true, false},    {39, 0, true, true, false, false}, {86, 0, false, true, true, false},
        {87, 0, false, false, false, true}, {56, 0, true, false, false, true}, {57, 0, true, false, false, true},
        {4, 1, true, true, true, true},
    };
    CCtrolDoc doc;
    MakeSingleLoop(doc);
    auto rule = [&](UINT id) {
        CCtrolDoc::CommandState s;
        doc.GetCommandRule(id, s);
        return s.enabled;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compensator);
        doc.m_outerRecord.m_compensator.m_type = c.compensator;
        doc.m_outerRecord.m_compensator.m_digital = c.digital;
        EXPECT_EQ(rule(32973), c.digitalControl);
        EXPECT_EQ(rule(32864), c.inputSweep);
        EXPECT_EQ(rule(32884), c.componentSweep);
        EXPECT_EQ(rule(33182), c.fpga);
    }
    // No FPGA export for a double loop, whatever its compensator.
    CCtrolDoc s2;
    MakeDoubleLoop(s2);
    s2.m_outerRecord.m_compensator.m_type = 56;
    CCtrolDoc::CommandState s;
    s2.GetCommandRule(33182, s);
    EXPECT_FALSE(s.enabled);
}

TEST(CommandTable, SimulatorDropDownAndMergeCommandsFollowTheDesign)
{
    CCtrolDoc doc;
    // The simulator drop-down offers what its four exports can do: after a parameter file was
    // written, its update; nothing once the path is cleared.
    CCtrolDoc::CommandState state;
    doc.m_simParamPath = "buck_param.txt";
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    ASSERT_TRUE(doc.GetCommandState(32956, state));
    EXPECT_TRUE(state.enabled);
    ASSERT_TRUE(doc.GetCommandState(33332, state));
    EXPECT_TRUE(state.enabled);
    doc.m_simParamPath.Empty();
    ASSERT_TRUE(doc.GetCommandState(33332, state));
    EXPECT_FALSE(state.enabled);
    // The import command and the panes' "Merge (pasting...)" reach the merge dialog, the latter
    // with its add-function dialog up; a design without a loop record runs neither.
    struct MergeHost : CtrolDocHost {
        std::vector<int>* runs;
        explicit MergeHost(std::vector<int>* r) : runs(r) {}
        int RunMergeDialog(CDocDat&) override { return runs->push_back(0), IDCANCEL; }
        int RunMergeDialogAdding(CDocDat&) override { return runs->push_back(1), IDCANCEL; }
    };
    std::vector<int> runs;
    doc.SetHost(std::make_unique<MergeHost>(&runs));
    for (UINT id : {32847u, 33180u, 33181u}) {
        EXPECT_EQ(CCtrolDoc::GetWaitingReason(id), nullptr) << id;
        EXPECT_EQ(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr), TRUE) << id;
    }
    EXPECT_EQ(runs, (std::vector<int>{0, 1, 1}));
    doc.m_designType = CCtrolDoc::kDesignNone;
    doc.OnImportMerge();
    doc.SendMergeKeys();
    EXPECT_EQ(runs.size(), 3u);
}

TEST(CommandTable, QuickHelpCommandsShowTheirPanesHelp)
{
    struct QuickHelpHost : CtrolDocHost {
        std::vector<int>* kinds;
        explicit QuickHelpHost(std::vector<int>* k) : kinds(k) {}
        void ShowQuickHelp(int kind) override { kinds->push_back(kind); }
    };
    std::vector<int> kinds;
    CCtrolDoc doc;
    doc.SetHost(std::make_unique<QuickHelpHost>(&kinds));
    for (UINT id : {33033u, 33034u, 33035u, 33036u}) {
        EXPECT_EQ(CCtrolDoc::GetWaitingReason(id), nullptr) << id;
        EXPECT_EQ(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr), TRUE) << id;
    }
    EXPECT_EQ(kinds, (std::vector<int>{22, 21, 11, 12}));
}

} // namespace

// Every command an update rule greys says why in its item's tip (menus and toolbars take it), in
// each state of the rules' table and while either sweep runs; an enabled item shows no tip.
TEST(CommandTable, EveryGreyedCommandSaysWhy)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    for (int s = S0; s < kStates + 2; ++s) {
        SCOPED_TRACE("state " + std::to_string(s));
        CCtrolDoc doc;
        if (s < kStates) {
            MakeState(doc, static_cast<State>(s));
        } else {
            MakeDoubleLoop(doc);
            (s == kStates ? doc.m_paramSweepActive : doc.m_regulatorSweepActive) = 1;
        }
        if (HasFatalFailure()) return;
        int greyed = 0;
        for (UINT id : kAllCommands) {
            Item item(id);
            if (!doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&item), nullptr)) continue;
            if (item.enabled == 0) {
                ++greyed;
                EXPECT_FALSE(item.tip.empty()) << id << " is greyed without a reason";
            } else {
                EXPECT_EQ(item.tip, "") << id;
            }
        }
        EXPECT_GT(greyed, 0);
    }
}

// The Design menu's greyed items in a window that holds a single-loop design: the topologies and
// the generic control system start a design only in an empty window; "Modify data (1)..." serves
// the complete design alone.
TEST(CommandTable, DesignMenuGreyedItemsSayWhy)
{
    using namespace doc_cmd;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    MakeSingleLoop(doc);
    for (UINT id : {kCmdCompleteDesign, kCmdSingleLoop, kCmdPeakCurrentMode, kCmdAverageCurrent, kCmdPfcBoost,
                    kCmdThreePhasePfc, kCmdGenericControlSystem}) {
        Item item(id);
        doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&item), nullptr);
        EXPECT_EQ(item.enabled, 0) << id;
        EXPECT_EQ(item.tip, "This window holds a design already: File > New opens another") << id;
    }
    Item complete(kCmdModifyCompleteDesign);
    doc.OnCmdMsg(kCmdModifyCompleteDesign, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&complete), nullptr);
    EXPECT_EQ(complete.enabled, 0);
    EXPECT_EQ(complete.tip, "Only for a design made by Predefined topologies > Complete design...");
    // In an empty window they start a design, and say nothing.
    CCtrolDoc empty;
    Item single(kCmdSingleLoop);
    empty.OnCmdMsg(kCmdSingleLoop, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&single), nullptr);
    EXPECT_EQ(single.enabled, 1);
    EXPECT_EQ(single.tip, "");
}
