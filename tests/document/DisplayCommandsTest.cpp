// The document's display, pane and file commands as the command table runs them: refusals and
// their messages, the flags they flip, what they ask of the windows around the document.
#include "tests/HelpFolderFixture.h"
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"

#include "libs/common/HelpTopics.h"
#include "core/Matrix.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"

#include "tests/TestData.h"
#include "tests/TestOutput.h"
#include "tests/document/DesignStates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;

// Logs what the commands ask of the windows; dialogs answer from the fields.
class CommandHost : public CtrolDocHost {
public:
    // One entry per request, in the order the document made it. Tests compare the first entry, the
    // last or the whole list, so the wording built in the overrides below is part of what they
    // check.
    std::vector<std::string> calls;
    // Returned for whichever pane is captured; left empty, it plays a pane that gives no picture.
    std::vector<BYTE> picture;
    // When false, the attempt is still logged but nothing is stored in clipboard.
    bool clipboardOpens = true;
    std::vector<BYTE> clipboard;
    // Shared by the comments board and the transient export dialog. It starts as cancel, so the
    // typed texts below reach the document only after a test sets IDOK.
    int answer = IDCANCEL;
    CString commentsTyped;
    CString offsetTyped, scaleTyped;
    TransientExportInput lastExport; // its table is the caller's and gone after the call
    // The row count is taken during the call, while the table still exists. It is -1 when no
    // export has run or the input had no table.
    int lastExportRows = -1;
    // Zero plays a menu closed without a choice; another value is the command id the document is
    // to run.
    UINT menuChoice = 0;

    std::vector<BYTE> CapturePaneDIB(CDocumentView* pane) override
    {
        calls.push_back("capture " + std::string(pane->GetPaneName()));
        return picture;
    }
    bool PutClipboardDIB(const std::vector<BYTE>& dib) override
    {
        calls.push_back("clipboard");
        if (clipboardOpens) clipboard = dib;
        return clipboardOpens;
    }
    void PrintPane(CDocumentView* pane, bool preview) override
    {
        calls.push_back((preview ? "preview " : "print ") + std::string(pane->GetPaneName()));
    }
    void DestroyFloatingWindow(DocFloatingWindow window) override
    {
        calls.push_back("destroy " + std::to_string(static_cast<int>(window)));
    }
    int RunCommentsBoard(CString& text, const CString& caption) override
    {
        calls.push_back("board " + std::string(caption) + ": " + std::string(text));
        // The log line above is written first, so it holds the text the document passed in, not
        // the typed one.
        if (answer == IDOK) text = commentsTyped;
        return answer;
    }
    int RunTransientExport(TransientExportInput& input) override
    {
        calls.push_back("transient " + std::to_string(input.kind));
        lastExport = input;
        lastExportRows = input.table ? input.table->GetRowCount() : -1;
        // The comma joins both assignments under the one condition: a cancelled dialog changes
        // neither text.
        if (answer == IDOK) input.offsetText = offsetTyped, input.scaleText = scaleTyped;
        return answer;
    }
    UINT TrackExportMenu(bool inner) override
    {
        calls.push_back(inner ? "export menu inner" : "export menu");
        return menuChoice;
    }
};

// The document takes ownership of the host, and the reference stays good only while it keeps that
// host. Moving the unique_ptr does not move the object, so the reference taken before the move
// still points at it.
CommandHost& AttachHost(CCtrolDoc& doc)
{
    auto host = std::make_unique<CommandHost>();
    CommandHost& ref = *host;
    doc.SetHost(std::move(host));
    return ref;
}

// A pane with nothing but a name and an update counter. The name pointer is kept, not copied, so
// it must outlive the view; the tests pass literals. Views here are locals declared after their
// document and so destroyed before it, hence the RemoveView calls at the end of their use.
class NamedView : public CDocumentView {
public:
    explicit NamedView(const char* name) : m_name(name) {}
    CString GetPaneName() const override { return CString(m_name); }
    void OnUpdate(CDocumentView*, long, CObject*) override { ++updates; }
    int updates = 0;

private:
    const char* m_name;
};

// Counts the recalculations (each rebuilds the results report).
class CountingDoc : public CCtrolDoc {
public:
    // Counts instead of building the report. Tests set designs back to 0 after the set-up, so that
    // the number belongs to the command under test.
    void MakeOutputReport() override { ++designs; }
    int designs = 0;
};

// Each row runs twice: on a document that lacks the element, where the command must refuse and
// leave the flag alone, and on a whole one, where it must flip the flag and update the view.
TEST(DisplayCommands, MissingElementsRefuseTheirCurves)
{
    struct Case {
        UINT id;
        const char* clears; // the element taken away first
        const char* message;
        // Returns a reference into the values it is given, so one row can reach the same flag in
        // both documents.
        int& (*flag)(DocDatValues&);
    };
    // Command 32879 has two rows because its curve needs both the compensator and the sensor, and
    // each missing one has its own message. The texts are compared whole, and the endings differ:
    // some say calculated, others loaded.
    const Case cases[] = {
        {32820, "compensator", "R(s) hasn't been calculated as yet",
         [](DocDatValues& v) -> int& { return v.showLoop[DocDatValues::kShowT]; }},
        {32823, "compensator", "R(s) hasn't been calculated as yet",
         [](DocDatValues& v) -> int& { return v.showLoop[DocDatValues::kShowA]; }},
        {32821, "compensator", "R(s) hasn't been calculated as yet",
         [](DocDatValues& v) -> int& { return v.showLoop[DocDatValues::kShowCL]; }},
        {32789, "compensator", "R(s) hasn't been loaded as yet",
         [](DocDatValues& v) -> int& { return v.showLoop[DocDatValues::kShowR]; }},
        {32879, "compensator", "R(s) hasn't been calculated as yet",
         [](DocDatValues& v) -> int& { return v.showLoop[DocDatValues::kShowKR]; }},
        {32879, "sensor", "K(s) hasn't been calculated as yet",
         [](DocDatValues& v) -> int& { return v.showLoop[DocDatValues::kShowKR]; }},
        {32788, "sensor", "K(s) hasn't been loaded as yet", [](DocDatValues& v) -> int& { return v.showK; }},
        {32787, "plant", "G(s) hasn't been loaded as yet", [](DocDatValues& v) -> int& { return v.showG; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " without " + c.clears);
        // New for each row and shared by both halves, so the count of 1 at the end of the loop
        // also proves that the whole document raised no message.
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        MakeSingleLoop(doc);
        CDocDat& r = doc.m_outerRecord;
        // The compensator and the sensor are cleared, while the plant object stays and only its
        // type becomes 0, which the command must treat as no plant loaded.
        if (std::string(c.clears) == "compensator") r.m_compensator.Clear();
        else if (std::string(c.clears) == "sensor") r.m_sensor.Clear();
        else r.GetPlant()->m_type = 0;
        int& flag = c.flag(r.m_values);
        // Starting from 1 makes a wrong flip visible: a refused command that toggled all the same
        // would leave 0.
        flag = 1;
        // A refused command still counts as handled, so the result is TRUE.
        EXPECT_EQ(doc.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), TRUE);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString(c.message));
        EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(flag, 1);
        EXPECT_FALSE(doc.IsModified());
        // With the element the flag flips, and any value but 0 counts as drawn.
        CCtrolDoc whole;
        MakeSingleLoop(whole);
        NamedView view("ctrolview");
        whole.AddView(&view);
        int& wholeFlag = c.flag(whole.m_outerRecord.m_values);
        // From 2 the first command must give 0 and the second 1. A flip of the lowest bit would
        // give 3 here and fail.
        wholeFlag = 2;
        whole.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(wholeFlag, 0);
        whole.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(wholeFlag, 1);
        EXPECT_EQ(view.updates, 2); // the panes follow
        // Showing or hiding a curve is not a change to the design, so the document stays
        // unmodified.
        EXPECT_FALSE(whole.IsModified());
        whole.RemoveView(&view);
        EXPECT_EQ(boxes.log.size(), 1u);
    }
}

// With the inner loop active, five of the functions are refused by message and two are toggled.
// Either way the outer record's flag must stay as it was.
TEST(DisplayCommands, AdditionalFunctionsOnTheInnerLoopOfADoubleLoop)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    MakeDoubleLoop(doc);
    // 1 makes the inner loop active and 0, set at the end of the test, the outer one. The commands
    // act on the active loop's record.
    doc.m_activeLoop = 1;
    struct Case {
        UINT id;
        int curve;
        const char* refusal; // null: toggled
    };
    // The refusal texts are compared letter for letter, so they must stay spelled exactly as the
    // document spells them.
    const Case cases[] = {
        {33056, DocDatValues::kShowGiDvi, "Gidvi(s) connot be shown!"},
        {33054, DocDatValues::kShowGiLvi, "Gilvi(s) connot be shown!"},
        {33055, DocDatValues::kShowGiLio, "Gilio(s) connot be shown!"},
        {33059, DocDatValues::kShowGtivi, "Gtivi(s) connot be shown!"},
        {33060, DocDatValues::kShowGtiio, "Gtiio(s) connot be shown!"},
        {33041, DocDatValues::kShowGvv, nullptr},
        {33284, DocDatValues::kShowGi2viCl, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        boxes.log.clear();
        // Read again for each row, as the check is that this command leaves the outer flag alone,
        // whatever its value.
        const int outerBefore = doc.m_outerRecord.m_values.additionalShow[c.curve];
        doc.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        const int inner = doc.m_innerRecord.m_values.additionalShow[c.curve];
        if (c.refusal) {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString(c.refusal));
            EXPECT_EQ(inner, 0);
        } else {
            EXPECT_TRUE(boxes.log.empty());
            EXPECT_EQ(inner, 1); // the inner record's flag
        }
        EXPECT_EQ(doc.m_outerRecord.m_values.additionalShow[c.curve], outerBefore);
    }
    // Every additional function is greyed there.
    for (int id : {2, 4, 6, 19, 42, 47}) EXPECT_FALSE(doc.IsPlantFunctionOffered(id)) << id;
    // With the outer loop active the answer follows the plant: function 2 is offered exactly when
    // the plant has that transfer function.
    doc.m_activeLoop = 0;
    EXPECT_EQ(doc.IsPlantFunctionOffered(2), doc.m_outerRecord.GetPlant()->HasTransferFunction(2));
}

// Binary mode keeps line ends as they are stored, so the comparison is byte for byte. A file that
// cannot be opened reads as an empty string, so the caller asserts both saves before comparing.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A refused command changes nothing: on the shipped double-loop sample with the inner loop active,
// each additional function the inner loop cannot show is refused with its message, and afterwards
// both records' flags and values, the active loop, the modified state and the design as saved are
// what they were, and no window was told of a change.
TEST(DisplayCommands, RefusalsOnTheInnerLoopOfTheDoubleLoopSampleChangeNothing)
{
    const std::string sample = TestDataPath() + "/../../data/examples/Double loop buck (average current).tro";
    const std::string folder = TestOutputFolder("document") + "/refusals";
    // Creates the missing parent folders too, and a folder left from an earlier run is no error.
    std::filesystem::create_directories(folder);
    const struct {
        UINT id;
        const char* refusal;
    } cases[] = {
        {33056, "Gidvi(s) connot be shown!"}, {33054, "Gilvi(s) connot be shown!"},
        {33055, "Gilio(s) connot be shown!"}, {33059, "Gtivi(s) connot be shown!"},
        {33060, "Gtiio(s) connot be shown!"},
    };
    // The sample is opened afresh for each row, so one command's effect cannot hide or cause
    // another's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(sample.c_str()));
        doc.OnCmdMsg(32873, CN_COMMAND, nullptr, nullptr); // View > Loop > Inner
        ASSERT_EQ(doc.m_activeLoop, 1);
        // Opening and switching the loop must be silent, or the single message expected below
        // could not be put down to the refused command.
        ASSERT_TRUE(boxes.log.empty());
        ASSERT_TRUE(doc.OnSaveDocument((folder + "/before.tro").c_str()));
        // Copies, not references, taken after the first save and just before the command, so a
        // difference found later comes from the command itself.
        const DocDatValues outer = doc.m_outerRecord.m_values, inner = doc.m_innerRecord.m_values;
        const DocDatOwnValues outerOwn = doc.m_outerRecord.m_own, innerOwn = doc.m_innerRecord.m_own;
        // Added after the loop switch, so the updates of opening and switching are not counted and
        // 0 is the expected number.
        NamedView view("ctrolview");
        doc.AddView(&view);

        EXPECT_EQ(doc.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), TRUE);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString(c.refusal));
        EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK));

        EXPECT_TRUE(doc.m_outerRecord.m_values == outer);
        EXPECT_TRUE(doc.m_innerRecord.m_values == inner);
        EXPECT_TRUE(doc.m_outerRecord.m_own == outerOwn);
        EXPECT_TRUE(doc.m_innerRecord.m_own == innerOwn);
        EXPECT_EQ(doc.m_activeLoop, 1);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(view.updates, 0);
        doc.RemoveView(&view);
        ASSERT_TRUE(doc.OnSaveDocument((folder + "/after.tro").c_str()));
        // EXPECT_TRUE on the comparison keeps a mismatch from printing both whole files into the
        // test log.
        EXPECT_TRUE(FileBytes(folder + "/before.tro") == FileBytes(folder + "/after.tro"));
    }
}

TEST(DisplayCommands, TransientSwitches)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    // A tabulated plant has no transients.
    {
        CountingDoc doc;
        MakeSingleLoop(doc);
        // The document is given the plant by reference and the unique_ptr keeps this one. The
        // assertion below confirms that type 26 is not a built-in plant, which the refusal depends
        // on.
        std::unique_ptr<CPlant> table(CreatePlant(26));
        doc.m_outerRecord.SetPlant(*table);
        ASSERT_FALSE(doc.m_outerRecord.IsPlantBuiltIn());
        doc.designs = 0;
        doc.OnCmdMsg(32831, CN_COMMAND, nullptr, nullptr);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString("Transients aren't available for tabulated plants"));
        EXPECT_EQ(doc.m_outerRecord.m_values.vinStepEnable, 0);
        EXPECT_EQ(doc.designs, 0);
    }
    boxes.log.clear();
    struct Case {
        UINT id;
        int& (*flag)(DocDatValues&);
    };
    // Both switches go through the same three steps: on, off, and on again as a PFC design.
    const Case cases[] = {{32831, [](DocDatValues& v) -> int& { return v.vinStepEnable; }},
                          {32832, [](DocDatValues& v) -> int& { return v.ioStepEnable; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CountingDoc doc;
        MakeSingleLoop(doc);
        NamedView view("bcview");
        doc.AddView(&view);
        // Clears what the set-up counted, so that switching on must bring the number to exactly 1.
        doc.designs = 0;
        int& flag = c.flag(doc.m_outerRecord.m_values);
        // On: the single loop is designed again, with its new step response.
        doc.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(doc.designs, 1);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.HasTransients());
        // Off: drawn again, nothing recalculated.
        const int updates = view.updates;
        doc.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(doc.designs, 1);
        // The exact number of updates is left open; what matters is that at least one more came
        // after switching off.
        EXPECT_GT(view.updates, updates);
        doc.RemoveView(&view);
        // A PFC design only sets the switch.
        doc.m_designType = CCtrolDoc::kDesignPfc;
        // The flag was 0 after the second command, so this one brings it to 1. The count stays at
        // the 1 from the first command, which shows that no recalculation ran.
        doc.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(doc.designs, 1);
    }
    // The tabulated plant's message was cleared before the loop, so this covers the two switches
    // alone.
    EXPECT_TRUE(boxes.log.empty());
    // No switch on: no transients.
    CCtrolDoc none;
    // With the reference step cleared the result must be false, so a new document has to start
    // with its other transient switches off.
    none.m_outerRecord.m_values.refStepEnable = 0;
    EXPECT_FALSE(none.HasTransients());
}

// Each copy, print or preview command must reach the pane with the right name. Several ids lead to
// one pane: 32901 and 33023, for example, both capture bcview.
TEST(PaneCommands, CopyPrintAndPreviewFindTheirPanes)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    CommandHost& host = AttachHost(doc);
    NamedView magnitude("ctrolview"), phase("blview"), nyquist("tcview"), transients("bcview"), wave("view13"),
        wave2("view23");
    for (NamedView* v : {&magnitude, &phase, &nyquist, &transients, &wave, &wave2}) doc.AddView(v);
    // The fake host never interprets these bytes; they only have to arrive on the clipboard
    // unchanged.
    host.picture = {0x28, 0, 0, 0, 1, 2, 3};
    struct Case {
        UINT id;
        const char* call;
    };
    const Case cases[] = {
        {32898, "capture ctrolview"}, {32899, "capture blview"},     {32900, "capture tcview"},
        {32901, "capture bcview"},    {33023, "capture bcview"},     {33025, "capture view13"},
        {33127, "capture view13"},    {33020, "capture view23"},     {33130, "capture view23"},
        {32802, "print ctrolview"},   {32893, "print blview"},       {32894, "print tcview"},
        {32895, "print bcview"},      {32801, "preview ctrolview"},  {32888, "preview blview"},
        {32889, "preview tcview"},    {32890, "preview bcview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.calls.clear();
        host.clipboard.clear();
        doc.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        // Stops the test before calls[0] is read from an empty list.
        ASSERT_FALSE(host.calls.empty());
        // Only the first request is compared here, because a copy goes on to log a clipboard entry
        // after its capture.
        EXPECT_EQ(host.calls[0], c.call);
        // The clipboard's DIB is the pane's picture.
        if (std::string(c.call).starts_with("capture")) {
            EXPECT_EQ(host.clipboard, host.picture);
        }
    }
    EXPECT_TRUE(boxes.log.empty());
    // Ctrl+P and the framework's print preview do nothing in a design window.
    host.calls.clear();
    // TRUE means the command was handled, so it is not passed on to another handler, although
    // nothing was asked of the host.
    EXPECT_EQ(doc.OnCmdMsg(57607, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(doc.OnCmdMsg(57609, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_TRUE(host.calls.empty());

    // No picture: the message; a clipboard that cannot be opened: silence.
    host.picture.clear();
    doc.CopyNyquistPicture();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Image cannot be copied to clipboard"));
    host.picture = {1};
    host.clipboardOpens = false;
    doc.CopyNyquistPicture();
    // Still the one message from the missing picture: the copy that failed on the clipboard added
    // none.
    EXPECT_EQ(boxes.log.size(), 1u);

    // A pane at another place prints nothing (and copies nothing but the message).
    for (NamedView* v : {&magnitude, &phase, &nyquist, &transients, &wave, &wave2}) doc.RemoveView(v);
    // The phase pane now stands first in the view list, where it was second before. Its name still
    // matches, yet PrintPhase must do nothing, so the lookup depends on the place as well as the
    // name.
    doc.AddView(&phase);
    host.calls.clear();
    doc.PrintPhase();
    doc.PreviewMagnitude();
    EXPECT_TRUE(host.calls.empty());
    doc.CopyPhasePicture();
    EXPECT_TRUE(host.calls.empty());
    // One message from the missing picture above and one from this copy, which found no pane.
    EXPECT_EQ(boxes.log.size(), 2u);
    doc.RemoveView(&phase);
}

TEST(PaneCommands, HelpTopics)
{
    // An installed data folder with its help folder, for the life of the test.
    const std::filesystem::path root = std::filesystem::path(dv::testing::TestOutputFolder("document")) / "with-help";
    dv::testing::FillHelpFolder(root / "help");
    const char* old = std::getenv("DRAVOLINE_DATA_DIR");
    // A copy is needed because the pointer from getenv may no longer be valid once setenv changes
    // the variable.
    const std::string previous = old ? old : "";
    // Must come before the help commands, which need to find the filled folder. The last argument
    // lets it replace a value that is already set.
    setenv("DRAVOLINE_DATA_DIR", root.c_str(), 1);
    dv::RecordingHelpViewer help;
    dv::HelpScope scope(&help);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    CCtrolDoc doc;
    // Command ids with the index of their topic in HelpTopicMap. The last two commands open the
    // same topic, 87.
    const std::pair<UINT, int> cases[] = {{32885, 1},  {33024, 14}, {33022, 15},
                                          {33026, 16}, {33129, 87}, {33132, 87}};
    for (const auto& [id, topic] : cases) {
        SCOPED_TRACE(id);
        help.requests.clear();
        doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        ASSERT_EQ(help.requests.size(), 1u);
        EXPECT_EQ(help.requests[0].page, HelpTopicMap()[topic]);
    }
    // Guards the loop above: if these topics shared a page, a command opening the wrong one could
    // still pass.
    EXPECT_NE(HelpTopicMap()[14], HelpTopicMap()[87]);
    EXPECT_TRUE(boxes.log.empty());
    // A variable that was not set before is removed again, not left as an empty string.
    if (old) setenv("DRAVOLINE_DATA_DIR", previous.c_str(), 1);
    else unsetenv("DRAVOLINE_DATA_DIR");
}

TEST(PaneCommands, CommentsAndFloatingWindows)
{
    CCtrolDoc doc;
    // Comments on a design (a window without one is never modified).
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    CommandHost& host = AttachHost(doc);
    doc.m_comments = "before";
    host.commentsTyped = "after";
    doc.OnComments(); // cancelled
    // The board is given the current comments, and the typed text, though already set in the host,
    // must not reach the document after a cancel.
    EXPECT_EQ(host.calls.back(), "board Document comments: before");
    EXPECT_EQ(doc.m_comments, CString("before"));
    EXPECT_FALSE(doc.IsModified());
    host.answer = IDOK;
    doc.OnComments();
    EXPECT_EQ(doc.m_comments, CString("after"));
    EXPECT_TRUE(doc.IsModified());

    host.calls.clear();
    // Set by hand, since no window was opened here; closing must clear both flags and ask the host
    // to destroy each window.
    doc.m_transferFunctionsShown = true;
    doc.m_waveformsShown = true;
    doc.CloseTransferFunctionsWnd();
    doc.CloseWaveformsWnd();
    EXPECT_FALSE(doc.m_transferFunctionsShown);
    EXPECT_FALSE(doc.m_waveformsShown);
    // The expected numbers come from the enumerators, so the test holds if their values change.
    // The order of the two requests is checked as well.
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "destroy " + std::to_string(static_cast<int>(DocFloatingWindow::TransferFunctions)),
                              "destroy " + std::to_string(static_cast<int>(DocFloatingWindow::Waveforms))}));
}

TEST(FileCommands, OpenTxtFiles)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    dv::RecordingFileOpener opener;
    dv::FileOpenerScope openerScope(&opener);
    CCtrolDoc doc;
    // Scripts the name for one dialog. The last call in this test has none scripted, and that is
    // how it plays a cancel.
    dialogs.Choose("notes/a.txt");
    doc.OnCmdMsg(32983, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_TRUE(dialogs.log[0].open);
    EXPECT_EQ(dialogs.log[0].defaultExtension, CString("txt"));
    // Descriptions and patterns alternate between bars and a double bar ends the list, as the
    // framework's file dialogs expect.
    EXPECT_EQ(dialogs.log[0].filter,
              CString("Txt,Dat,Zelt files (*.txt, *.dat, *.fra)|*.txt;*.dat;*.fra|All files (*.*)|*.*||"));
    EXPECT_EQ(dialogs.log[0].title, CString("Open txt file..."));
    EXPECT_EQ(opener.opened, (std::vector<CString>{"notes/a.txt"}));
    EXPECT_TRUE(boxes.log.empty());
    // The file cannot be shown: the message names the file, and no program of another system.
    opener.result = false;
    dialogs.Choose("notes/b.txt");
    doc.OnOpenTxtFiles();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Sorry, the file\nnotes/b.txt\ncouldn't be shown."));
    // Cancel opens nothing.
    doc.OnOpenTxtFiles();
    // The two names are a.txt, which was shown, and b.txt, which failed; the cancelled dialog
    // added no third.
    EXPECT_EQ(opener.opened.size(), 2u);
}

TEST(FileCommands, TransientExportGoesThroughItsDialog)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    CCtrolDoc doc;
    MakeSingleLoop(doc);
    CommandHost& host = AttachHost(doc);
    doc.m_transientOffsetText = "0";
    doc.m_transientScaleText = "1";
    // Cancel: nothing stored, no file asked for.
    doc.OnCmdMsg(33009, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(host.calls, (std::vector<std::string>{"transient 0"}));
    // Ties kind 0 to the reference step: the dialog was given a table with as many rows as that
    // one.
    EXPECT_EQ(host.lastExportRows, doc.m_outerRecord.m_refStep.GetRowCount());
    EXPECT_EQ(host.lastExport.offsetText, CString("0"));
    EXPECT_EQ(host.lastExport.scaleText, CString("1"));
    EXPECT_TRUE(dialogs.log.empty());
    // OK: the typed texts are kept and the file asked for.
    host.answer = IDOK;
    host.offsetTyped = "2m";
    host.scaleTyped = "2";
    doc.ExportTransient(0);
    // The offset is kept as typed, with its suffix, and not as a converted number. No file name is
    // scripted, so the texts must be kept whatever the file dialog answers.
    EXPECT_EQ(doc.m_transientOffsetText, CString("2m"));
    EXPECT_EQ(doc.m_transientScaleText, CString("2"));
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_FALSE(dialogs.log[0].open);
    // A kind without a table shows no dialog.
    host.calls.clear();
    // The answer is still IDOK, so the empty log shows that the export stopped before it reached
    // the host.
    doc.ExportTransient(8);
    EXPECT_TRUE(host.calls.empty());
}

TEST(FileCommands, ExportButtonTracksTheExportMenuAndRunsTheChoice)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    MakeSingleLoop(doc);
    CommandHost& host = AttachHost(doc);
    doc.OnCmdMsg(32940, CN_COMMAND, nullptr, nullptr);
    // The menu choice is still 0, so nothing may follow the menu in the log.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"export menu"}));
    // The inner loop's part with the inner loop active; the chosen export runs.
    doc.m_activeLoop = 1;
    host.menuChoice = 33013;
    host.calls.clear();
    doc.OnExportMenuKeys();
    // Choice 33013 must lead to the export of kind 3. The host still answers cancel, so the run
    // ends at that dialog and no file is asked for.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"export menu inner", "transient 3"}));
}

} // namespace
