// The three-phase document without windows (and with a host that records what it is asked):
// start, reports, the model's end-of-change event, exports' rules, the design file, the block
// toolbar's commands.
#include "../ArchiveBytes.h"
#include "SetCurves.h"
#include "blocks/Converter.h"
#include "threephase/CtlDoc.h"
#include "blocks/Entity.h"
#include "blocks/Unifilar.h"
#include "core/Subject.h"
#include "platform/base/Archive.h"
#include "platform/base/CmdTarget.h"
#include "platform/base/Document.h"
#include "platform/base/Services.h"
#include "tests/document/DesignStates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace dv::testing;

namespace {

using blocks_test::Curves;

// What the document asks of its windows, in order; a window is shown after ShowConverterWindow
// until hidden, and the dialogs named active answer so.
class WindowLog : public CtrolDocHost {
public:
    // Holds what the document asked for, in order. Hiding one window and the two queries are not
    // logged, so the expected lists in the tests contain only the other requests.
    std::vector<std::string> calls;
    std::set<int> shown;
    std::set<int> active{0, 1, 3, 4, 5, 6, 7, 8, 10, 12};
    // Starts at -1 so that "never created" can be told from "created while the Bode set was still
    // empty", which gives 0.
    int bodeCurvesWhenCreated = -1;
    // The answer to the request for windows; false plays a run in which none could be made, while
    // the host stays in place.
    bool haveWindows = true;

    bool CreateConverterWindows(CConverter& model) override
    {
        calls.push_back("create");
        bodeCurvesWhenCreated = Curves(model.GetBodeSet());
        return haveWindows;
    }
    void ShowConverterWindow(int id) override
    {
        calls.push_back("show " + std::to_string(id));
        shown.insert(id);
    }
    void HideConverterWindow(int id) override { shown.erase(id); }
    bool IsConverterWindowShown(int id) override { return shown.count(id) != 0; }
    bool IsConverterDialogActive(int id) override { return active.count(id) != 0; }
    // Logs the request only and leaves the set of shown windows as it was, so a test that reads
    // ticks depends on single show and hide calls.
    void ShowAllConverterWindows(bool show) override { calls.push_back(show ? "show all" : "hide all"); }
    void CenterAllConverterWindows() override { calls.push_back("centre all"); }
    void ShowBlockToolBar(bool show) override { calls.push_back(show ? "block toolbar" : "transfer toolbar"); }
    // Answering true makes the document pass its report texts on to this host.
    bool HasReportWindows() override { return true; }
    void SetReportTexts(const CString& input, const CString&) override
    {
        calls.push_back("report windows");
        lastInput = input;
    }
    CString lastInput;
};

// A document with a recording host. The document owns the host; the raw pointer is there for the
// tests to read the log and change the answers, and it is valid as long as the document keeps that
// host.
struct Doc {
    CCtlDoc doc;
    WindowLog* host;
    Doc()
    {
        auto h = std::make_unique<WindowLog>();
        // Taken before the move, which leaves the unique_ptr empty.
        host = h.get();
        doc.SetHost(std::move(h));
    }
};

// Needs a started three-phase design: without a model the pointer is null, and neither it nor the
// result of the cast is checked here.
CUnifilar& Diagram(CCtlDoc& doc) { return *dynamic_cast<CUnifilar*>(doc.GetModel()->GetEntity(0)); }

Bytes Save(CCtlDoc& doc) { return store(doc); }

TEST(CtlDocStart, TypeModelWindowsToolbarAndTheSingleLineDiagram)
{
    Doc d;
    d.doc.StartThreePhasePfcDesign();
    EXPECT_EQ(d.doc.m_designType, CCtrolDoc::kDesignThreePhasePfc);
    ASSERT_NE(d.doc.GetModel(), nullptr);
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) EXPECT_NE(d.doc.GetModel()->GetEntity(type), nullptr);
    // The windows exist before the sets are filled, so they take their first curves from the fills.
    EXPECT_EQ(d.host->bodeCurvesWhenCreated, 0);
    EXPECT_EQ(d.host->calls, (std::vector<std::string>{"create", "block toolbar", "show 0"}));
    CGraphicsSetData& bode = d.doc.GetModel()->GetBodeSet();
    ASSERT_GT(Curves(bode), 0);
    const std::vector<double>& f = *bode.getXptr(0, 0);
    ASSERT_EQ(f.size(), 300u);
    EXPECT_DOUBLE_EQ(f.front(), 1.0);
    // A fixed tolerance for the upper end: the exact check used for the lower end allows four
    // units in the last place, far less than 1e-6 at this size.
    EXPECT_NEAR(f.back(), 999000.0, 1e-6);
    EXPECT_EQ(d.doc.GetModel()->GetPointCount(), 300);
    EXPECT_DOUBLE_EQ(d.doc.GetModel()->GetLowestFrequency(), 1.0);
    EXPECT_DOUBLE_EQ(d.doc.GetModel()->GetHighestFrequency(), 999000.0);
    // Filling the sets and building the reports during the start must not count as a change by the
    // user.
    EXPECT_FALSE(d.doc.IsModified());
}

TEST(CtlDocReports, HeadingsFollowTheConfigurationAndEveryBlockInTypeOrder)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    CConverter& model = *doc.GetModel();
    CString blocks, details;
    // Builds the expected text from the blocks themselves, so the test fixes the order and the
    // headings but not the wording of any single block.
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type) {
        blocks += model.GetEntity(type)->GetReport();
        details += model.GetEntity(type)->GetReportDetails();
    }
    const CString rule = "\r\n--------------------------------------------\r\n\r\n";
    EXPECT_EQ(doc.GetInputReport(), "INPUT\r\n\r\ndq control of Three-Phase PFC boost converter with L Filter" + rule + blocks);
    EXPECT_EQ(doc.GetOutputReport(), "RESULTS\r\n\r\n" + details);

    struct Case {
        int filter, control;
        const char* heading;
    };
    const Case cases[] = {
        {CUnifilar::kFilterLCL, CUnifilar::kControlDq, "dq control of Three-Phase PFC boost converter with LCL Filter"},
        {CUnifilar::kFilterLCLActive, CUnifilar::kControlAlphaBetaPI,
         "alpha-beta control of Three-Phase PFC boost converter with LCL Filter and Active Damping"},
        {CUnifilar::kFilterLCLPassive, CUnifilar::kControlAlphaBetaPR,
         "alpha-beta control of Three-Phase PFC boost converter with LCL Filter and Passive Damping"},
    };
    // One document serves all cases, which works because each case sets both the filter and the
    // control. The two alpha-beta variants, PI and PR, share the same wording.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Diagram(doc).SetMainFilter(c.filter);
        Diagram(doc).SetControl(c.control);
        const CString text = doc.GetInputReport(); // rebuilt by the model's end-of-change event
        const CString expected = CString("INPUT\r\n\r\n") + c.heading + rule;
        // Compares only the start of the text, as long as the expected heading; the block reports
        // after it change with the configuration.
        EXPECT_EQ(text.Left(expected.GetLength()), expected);
    }
}

TEST(CtlDocReports, AModelChangeMarksModifiedAndRefreshesTheReportWindowsWithOrWithoutWindows)
{
    // Runs once with windows and once with a host that could not make any; the report texts have
    // to reach the host in both.
    for (bool windows : {true, false}) {
        SCOPED_TRACE(windows);
        Doc d;
        d.host->haveWindows = windows;
        d.doc.StartThreePhasePfcDesign();
        // Drops the calls made by the start, so the count below sees only those caused by the
        // change.
        d.host->calls.clear();
        const CString before = d.doc.GetInputReport();
        Diagram(d.doc).SetControl(CUnifilar::kControlAlphaBetaPI);
        EXPECT_TRUE(d.doc.IsModified());
        EXPECT_NE(d.doc.GetInputReport(), before);
        EXPECT_EQ(d.host->lastInput, d.doc.GetInputReport());
        // Exactly one refresh for one change: the model's end-of-change event arrives once per
        // batch, not once per block that recalculates.
        EXPECT_EQ(std::count(d.host->calls.begin(), d.host->calls.end(), "report windows"), 1);
    }
}

TEST(CtlDocExports, OnlyAnalogResistiveWithSrfOrNoSynchronisationGoesToTheSimulators)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*set)(CUnifilar&);
        bool allowed;
    };
    const Case cases[] = {
        {"default", [](CUnifilar&) {}, true},
        {"no synchronisation", [](CUnifilar& u) { u.SetSynch(CUnifilar::kSynchNone); }, true},
        {"QSG", [](CUnifilar& u) { u.SetSynch(CUnifilar::kSynchQSG); }, false},
        {"digital", [](CUnifilar& u) { u.SetDigital(true); }, false},
        {"constant power", [](CUnifilar& u) { u.SetLoad(CUnifilar::kLoadCPL); }, false},
        {"constant current", [](CUnifilar& u) { u.SetLoad(CUnifilar::kLoadConstantCurrent); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that a setting which forbids the export cannot carry
        // over to the next one.
        CCtlDoc doc;
        doc.StartThreePhasePfcDesign();
        c.set(Diagram(doc));
        EXPECT_EQ(doc.CanExportToZelt(), c.allowed);
        EXPECT_EQ(doc.CanExportToSimba(), c.allowed);
    }
    // A classic design keeps the base rules: no script export.
    CCtlDoc classic;
    MakeSingleLoop(classic);
    EXPECT_FALSE(classic.CanExportToSimba());
    // The qualified call bypasses the override and asks the base class directly, so both rules are
    // compared on the same document.
    EXPECT_EQ(classic.CanExportToZelt(), classic.CCtrolDoc::CanExportToZelt());
    EXPECT_TRUE(classic.GetBlockCurveSources().empty());
    EXPECT_EQ(classic.GetWaveformCurveSource(), nullptr);
}

TEST(CtlDocExports, CurveSourcesAreTheBlocksInTypeOrderAndThePhaseLockedLoop)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    // What the transfer-function and waveform exports are handed, through the base document.
    CCtrolDoc& base = doc;
    std::vector<std::unique_ptr<CGraphicInterface>> owned;
    const std::vector<CGraphicInterface*> sources = base.GetTransferFunctionSources(owned);
    ASSERT_EQ(sources.size(), 14u);
    for (int type = 0; type < 14; ++type) EXPECT_EQ(sources[type], doc.GetModel()->GetEntity(type));
    // This list is for sources made specially for an export. The blocks belong to the model and
    // are handed out as they are, so it must stay empty.
    EXPECT_TRUE(owned.empty());
    EXPECT_EQ(base.GetWaveformExportSource(), doc.GetModel()->GetEntity(6));
}

TEST(CtlDocWindows, ActivationShowsAndDeactivationHidesOnlyAThreePhaseDesignsWindows)
{
    Doc d;
    // Without a three-phase design there are no such windows, and the host must not be asked at
    // all.
    d.doc.ShowConverterWindows(true);
    EXPECT_TRUE(d.host->calls.empty());
    d.doc.StartThreePhasePfcDesign();
    d.host->calls.clear();
    d.doc.ShowConverterWindows(false);
    d.doc.ShowConverterWindows(true);
    EXPECT_EQ(d.host->calls, (std::vector<std::string>{"hide all", "show all"}));
}

// ---- The design file ----

// The file of a three-phase design up to its window states.
Bytes Head(CCtlDoc& doc)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    // Written by hand in the order the document uses: identifier, the two loop numbers, the design
    // type 105, then the model. The identifier takes 30 bytes (a length byte and 29 characters)
    // and the three 32-bit numbers 12, so the model starts at offset 42.
    ar << doc.m_identifier << std::int32_t(doc.m_activeLoop) << std::int32_t(doc.m_methodBoxLoop) << std::int32_t(105);
    doc.GetModel()->Serialize(ar);
    // The archive buffers its output; closing it writes the rest, and without that the bytes read
    // from the memory file could be incomplete.
    ar.Close();
    return f.Data();
}

// The window-state record: ids 0..8, 10, 12 (a Sweep part for 6, 10, 12), 14..21, 22; windows 14
// and 21 add 9 bytes per curve of their first graph, 15 a byte per graph.
size_t WindowRecordSize(CConverter& m)
{
    // The fixed part is 11·26 + 3·17 + 8·17 + 1 = 474 bytes: eleven windows with flag, rectangle
    // and 9 bytes more, three Sweep parts, eight windows with flag and rectangle only, and a
    // single byte for window 22. The curves and graphs come on top, so a new curve in a first
    // graph lengthens the file by 9 bytes.
    return 11 * (1 + 16 + 9) + 3 * 17 + 8 * (1 + 16) + 1 + 9 * m.GetBodeSet().getNumFunctions(0) +
           9 * m.GetAttenuationSet().getNumFunctions(0) + m.GetWaveformSet().getNumGraphics();
}

TEST(CtlDocFile, ADesignWithoutWindowsSavesThemClosedAtDefaultPlacesAndReadsBackTheSameBytes)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    // Values other than the defaults, so that a number which was not read back shows up.
    doc.m_activeLoop = 3;
    doc.m_methodBoxLoop = 7;
    Diagram(doc).SetMainFilter(CUnifilar::kFilterLCL);
    const Bytes saved = Save(doc);
    const Bytes head = Head(doc);
    // With no waveform graphs their term in the size would be zero, and the comparison below could
    // not tell whether it is right.
    ASSERT_GT(doc.GetModel()->GetWaveformSet().getNumGraphics(), 0);
    ASSERT_EQ(saved.size(), head.size() + WindowRecordSize(*doc.GetModel()));
    EXPECT_TRUE(std::equal(head.begin(), head.end(), saved.begin()));
    // The single-line diagram's window: closed, no place, a 0 × 0 grid.
    const Bytes closed(1 + 16 + 8, 0);
    EXPECT_TRUE(std::equal(closed.begin(), closed.end(), saved.begin() + static_cast<std::ptrdiff_t>(head.size())));

    CCtlDoc loaded;
    EXPECT_EQ(load(loaded, saved), 0u);
    EXPECT_EQ(loaded.m_designType, 105);
    EXPECT_EQ(loaded.m_activeLoop, 3);
    EXPECT_EQ(loaded.m_methodBoxLoop, 7);
    ASSERT_NE(loaded.GetModel(), nullptr);
    EXPECT_TRUE(loaded.GetModel()->IsFilterLCL());
    EXPECT_EQ(loaded.GetInputReport(), doc.GetInputReport());
    EXPECT_EQ(loaded.GetOutputReport(), doc.GetOutputReport());
    EXPECT_EQ(Curves(loaded.GetModel()->GetBodeSet()), Curves(doc.GetModel()->GetBodeSet()));
    EXPECT_TRUE(loaded.CanExportToZelt());
    // Saving the loaded document again covers whatever the single checks above leave out.
    EXPECT_EQ(Save(loaded), saved);
}

TEST(CtlDocFile, WindowStatesOfAnotherProgramRunAreKeptByteForByte)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    Bytes file = Save(doc);
    const size_t head = Head(doc).size();
    // Shown flags and rectangles as a run with windows would have written them.
    for (size_t i = head; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7 + 1);
    Doc loaded;
    // With no windows to ask, the save has to use the states that were read from the file.
    loaded.host->haveWindows = false;
    EXPECT_EQ(load(loaded.doc, file), 0u);
    // A load ends with "show all", where a new design shows just the single-line diagram.
    EXPECT_EQ(loaded.host->calls, (std::vector<std::string>{"create", "block toolbar", "show all"}));
    EXPECT_EQ(Save(loaded.doc), file);
}

TEST(CtlDocFile, ARecordCutShortFailsTheLoad)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    const Bytes file = Save(doc);
    const size_t record = file.size() - Head(doc).size();
    // The last cut, record - 1, leaves a single byte of the window states; the model before it is
    // complete in all three cases.
    for (size_t cut : {size_t(1), size_t(9), record - 1}) {
        SCOPED_TRACE(cut);
        const Bytes shorter(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut));
        CCtlDoc loaded;
        EXPECT_THROW(load(loaded, shorter), CArchiveException);
    }
}

TEST(CtlDocFile, AnIdentifierOfAnotherFormatFailsTheLoadAfterTheMessage)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    Bytes file = Save(doc);
    // Index 0 is the length byte, so this is the character at position 10. Flipping one bit keeps
    // the length, and the string still reads; only the comparison can fail.
    file[1 + 10] ^= 0x20; // a character of the compared part
    // Takes the message box in place of a real one, so the test can run unattended and read the
    // text.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtlDoc loaded;
    EXPECT_THROW(load(loaded, file), CReportedLoadError);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "Format file isn't correct");
    // The load has to fail before the document takes on a type or makes a model.
    EXPECT_EQ(loaded.m_designType, 0);
    EXPECT_EQ(loaded.GetModel(), nullptr);
}

TEST(CtlDocFile, AUtf16IdentifierReads)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    const Bytes file = Save(doc);
    // The 8-bit string (length byte, 29 characters) as a UTF-16 one: marker, length, units.
    Bytes wide{0xFF, 0xFE, 0xFF, 29};
    for (int i = 0; i < 29; ++i) {
        // Each character becomes a little-endian unit, low byte first and a zero after it.
        wide.push_back(file[1 + i]);
        wide.push_back(0);
    }
    // Everything after the identifier is unchanged; 30 skips the length byte and the 29
    // characters.
    wide.insert(wide.end(), file.begin() + 30, file.end());
    CCtlDoc loaded;
    EXPECT_EQ(load(loaded, wide), 0u);
    EXPECT_EQ(loaded.m_designType, 105);
    // Saving gives the 8-bit form again, whichever form was read.
    EXPECT_EQ(Save(loaded), file);
}

TEST(CtlDocFile, AClassicFileReadsAndWritesAsTheBaseDocumentsFile)
{
    CCtrolDoc base;
    MakeSingleLoop(base);
    const Bytes file = store(base);
    CCtlDoc doc;
    EXPECT_EQ(load(doc, file), 0u);
    // The reference goes through the same load as the tested document, so the two are compared
    // after equal steps rather than against the original file.
    CCtrolDoc reference;
    EXPECT_EQ(load(reference, file), 0u);
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_EQ(doc.GetModel(), nullptr);
    EXPECT_EQ(store(doc), store(reference));
    EXPECT_EQ(doc.GetInputReport(), reference.GetInputReport());
}

// ---- The block toolbar ----

class Item : public dv::CommandItem {
public:
    explicit Item(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    // Both fields start at -1, meaning that the handler did not set them. A command without a tick
    // can thus be told from one that is unticked, which gives 0.
    int enabled = -1;
    int checked = -1;
};

// Asks the document for the state of one command, as the toolbar would, and returns the answer.
// The check inside fails if no handler takes the command.
Item Update(CCtlDoc& doc, UINT id)
{
    Item item(id);
    EXPECT_TRUE(doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &item, nullptr)) << id;
    return item;
}

// The expected window of each of the 21 commands; -1 marks the one that belongs to no window,
// "Center all windows".
const std::map<UINT, int> kCommandWindows = {
    {33242, 0},  {33245, 7},  {33243, 1},  {33324, 2},  {33246, 6},  {33282, 3},  {33280, 4},
    {33281, 5},  {33271, 8},  {33277, 10}, {33309, 12}, {33327, 21}, {33303, 17}, {33272, 16},
    {33306, 20}, {33248, 15}, {33307, 18}, {33310, 19}, {33244, 14}, {33330, 22}, {33331, -1},
};

TEST(CtlDocCommands, TheTwentyOneCommandsAreTheDocumentsOwnOnTopOfTheBaseTable)
{
    CCtlDoc doc;
    ASSERT_EQ(CCtlDoc::GetBlockCommands().size(), 21u);
    for (UINT id : CCtlDoc::GetBlockCommands()) {
        // A command missing from the table throws from at(), so a new one cannot slip through
        // unnoticed.
        EXPECT_EQ(CCtlDoc::WindowOfCommand(id), kCommandWindows.at(id)) << id;
        EXPECT_TRUE(doc.HasMapEntry(dv::detail::kMsgCommand, CN_COMMAND, id)) << id;
        EXPECT_TRUE(doc.HasMapEntry(dv::detail::kMsgCommand, static_cast<UINT>(CN_UPDATE_COMMAND_UI), id)) << id;
        CCtrolDoc base;
        EXPECT_FALSE(base.HasMapEntry(dv::detail::kMsgCommand, CN_COMMAND, id)) << id;
    }
    // The base table still answers through the derived map.
    for (UINT id : CCtrolDoc::GetMappedCommands()) {
        CCtrolDoc base;
        // Compared with the base class rather than with true: the derived map must give the same
        // answer as the base table, whatever that is.
        EXPECT_EQ(doc.HasMapEntry(dv::detail::kMsgCommand, CN_COMMAND, id),
                  base.HasMapEntry(dv::detail::kMsgCommand, CN_COMMAND, id))
            << id;
    }
    // The three-phase design command no longer waits.
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(33241), nullptr);
}

TEST(CtlDocCommands, EnablingAndTicksFollowTheTypeTheDialogsAndTheShownWindows)
{
    Doc d;
    // Before a design is started every block command is grey.
    for (UINT id : CCtlDoc::GetBlockCommands()) {
        const Item item = Update(d.doc, id);
        EXPECT_EQ(item.enabled, 0) << id;
    }
    Item design = Update(d.doc, 33241);
    EXPECT_EQ(design.enabled, 1);
    ASSERT_TRUE(d.doc.OnCmdMsg(33241, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(d.doc.m_designType, 105);
    // Once a three-phase design is open, the command that starts one is disabled.
    EXPECT_EQ(Update(d.doc, 33241).enabled, 0);

    // A new design: the EMI filter's windows wait for the filter; only the single-line diagram
    // is shown; "Center all windows" is never ticked.
    d.host->active.erase(2);
    for (UINT id : CCtlDoc::GetBlockCommands()) {
        const Item item = Update(d.doc, id);
        // Commands 33324 and 33327 open windows 2 and 21, which both depend on the dialog of the
        // EMI filter.
        EXPECT_EQ(item.enabled, id == 33324 || id == 33327 ? 0 : 1) << id;
        EXPECT_EQ(item.checked, id == 33331 ? -1 : id == 33242 ? 1 : 0) << id;
    }
    // Without synchronisation the PLL's five windows go grey.
    d.host->active.erase(6);
    // The commands of windows 6, 17, 16, 20 and 15, all tied to dialog 6. The state is worked out
    // anew at each update, so changing the host's answer is enough.
    for (UINT id : {33246u, 33303u, 33272u, 33306u, 33248u}) EXPECT_EQ(Update(d.doc, id).enabled, 0) << id;

    d.host->calls.clear();
    for (UINT id : {33244u, 33330u, 33331u}) ASSERT_TRUE(d.doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(d.host->calls, (std::vector<std::string>{"show 14", "show 22", "centre all"}));
    // Window 14 has just been shown, so its command is ticked; the centring command stays without
    // a tick even after it has run.
    EXPECT_EQ(Update(d.doc, 33244).checked, 1);
    EXPECT_EQ(Update(d.doc, 33331).checked, -1);
}

} // namespace
