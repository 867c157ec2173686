// The simulator export's flow with scripted boxes, file dialog and options: every way it stops,
// what it writes and what it hands to the simulator.
#include "document/CtrolDoc.h"

#include "document/DesignInputs.h"
#include "document/ExportOptions.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Clock.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "tests/document/Type3Design.h"
#include "tests/document/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace dv::testing;
namespace fs = std::filesystem;

std::string Str(const CString& s) { return s.str(); }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One log of everything the flow asks for, in order: boxes, options, previews, data input and
// the hand-over to the simulator.
struct FlowLog {
    std::vector<std::string> events;
};

class Boxes : public dv::ScriptedMessageBoxes {
public:
    explicit Boxes(FlowLog& log) : m_log(log) {}
    int Show(const CString& text, UINT type, const CString& caption) override
    {
        m_log.events.push_back("box:" + Str(text));
        return ScriptedMessageBoxes::Show(text, type, caption);
    }

private:
    FlowLog& m_log;
};

class ExportHost : public CtrolDocHost {
public:
    explicit ExportHost(FlowLog& log) : m_log(log) {}
    int RunExportOptions(ExportOptions& options) override
    {
        m_log.events.push_back("options");
        seen = options;
        options.Initialize();
        if (!answerOk) return IDCANCEL;
        options.keyword = ExportOptions::KeywordOfWay(options.way);
        options.showFiles = showFiles;
        return IDOK;
    }
    void ShowExportText(const CString& title, const CString&) override { m_log.events.push_back("show:" + Str(title)); }
    int RunSingleLoopInput(SingleLoopInput&) override
    {
        m_log.events.push_back("data input");
        return IDCANCEL;
    }
    bool answerOk = true;
    int showFiles = 0;
    ExportOptions seen;

private:
    FlowLog& m_log;
};

// The document with the simulator's hand-over recorded.
class ExportDoc : public CCtrolDoc {
public:
    explicit ExportDoc(FlowLog& log) : m_log(log) {}
    void RunZelt(const CString& path) override { m_log.events.push_back("zelt:" + Str(path)); }

private:
    FlowLog& m_log;
};

class ZeltFlow : public ::testing::Test {
protected:
    ZeltFlow() : boxes(log), boxScope(&boxes), dialogScope(&dialogs), clockScope(&clock)
    {
        folder = users.root + "/work";
        fs::create_directories(folder);
        // The simulator's schematics the export writes beside: they exist, as the simulator made
        // them.
        std::ofstream(Schematic()) << "schematic\n";
        std::ofstream(folder + "/boost.sch") << "schematic\n";
        doc = std::make_unique<ExportDoc>(log);
        auto type3 = Type3Doc();
        CCtrolDoc::CopyLoopRecord(doc->m_outerRecord, type3->m_outerRecord);
        doc->m_designType = CCtrolDoc::kDesignSingleLoop;
        auto h = std::make_unique<ExportHost>(log);
        host = h.get();
        doc->SetHost(std::move(h));
        // A ramp shorter than the switching period asks nothing.
        doc->m_outerRecord.m_compensator.m_K3 = 3e-6;
    }
    std::string Schematic() const { return folder + "/buck.zeltsch"; }
    std::string ParamPath() const { return folder + "/buck_param.txt"; }
    std::string TransferPath() const { return folder + "/buck_transfer.txt"; }

    TempUserFolders users;
    FlowLog log;
    Boxes boxes;
    dv::MessageBoxScope boxScope;
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope;
    dv::FixedClock clock{2025, 12, 5};
    dv::ClockScope clockScope;
    std::string folder;
    std::unique_ptr<ExportDoc> doc;
    ExportHost* host = nullptr;
};

TEST_F(ZeltFlow, SchematicExportWritesBothFilesAndHandsOverTheTransferFile)
{
    dialogs.Choose(Schematic().c_str());
    doc->RunZeltSchematicExport();
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_EQ(Str(dialogs.log[0].title), "Selecting schematic file...");
    EXPECT_EQ(Str(dialogs.log[0].defaultExtension), "zeltsch");
    EXPECT_EQ(Str(dialogs.log[0].filter), "Schematic files (*.zeltsch, *.sch)|*.zeltsch;*.sch||");
    // Success says what was written where, with the information icon.
    EXPECT_EQ(log.events, (std::vector<std::string>{"options", "zelt:" + TransferPath(),
                                                    "box:OK\n\nWritten beside the schematic " + Schematic() + ":\n" +
                                                        ParamPath() + "\n" + TransferPath()}));
    EXPECT_EQ(boxes.log.back().type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(Str(doc->GetParamFilePath()), ParamPath());
    EXPECT_EQ(Str(doc->GetCCodeFilePath()), folder + "/buck_control.c");
    CString param, transfer;
    ASSERT_TRUE(doc->BuildParamFileText(param));
    doc->BuildTransferFileText(Schematic().c_str(), ParamPath().c_str(), transfer, 0);
    EXPECT_EQ(ReadFile(ParamPath()), Str(param));
    EXPECT_EQ(ReadFile(TransferPath()), Str(transfer));
    // The options were filled from the document.
    EXPECT_EQ(host->seen.designType, 1);
    EXPECT_EQ(host->seen.compensator, 4);
    EXPECT_EQ(host->seen.sensor, 18);
    EXPECT_EQ(Str(host->seen.keyword), "components");
    EXPECT_EQ(host->seen.getPowerStage, 1);
}

TEST_F(ZeltFlow, ParametersExportAsksForTheParametersOnly)
{
    dialogs.Choose(Schematic().c_str());
    EXPECT_EQ(doc->ExportZeltFiles(1), 2);
    EXPECT_NE(ReadFile(TransferPath()).find("Get = Only parameters\r\n"), std::string::npos);
}

TEST_F(ZeltFlow, RampRule)
{
    const double tsw = 1 / 250000.0;
    const struct {
        const char* name;
        double fsw, tr;
        int answer;
        int result;
        const char* box;
    } cases[] = {
        {"no switching frequency", 0, 3e-6, 0, 1, "box:Tsw value cannot be calculated"},
        {"rise over the period", 250000, 5e-6, 0, 1, "box:tr cannot be greater than Tsw"},
        {"equal, go back", 250000, tsw, IDYES, 1, "box:If the rise time"},
        {"equal, go on", 250000, tsw, IDNO, 2, "box:If the rise time"},
    };
    for (const auto& c : cases) {
        log.events.clear();
        boxes.log.clear();
        doc->m_outerRecord.GetPlant()->m_Fsw = c.fsw;
        doc->m_outerRecord.m_compensator.m_K3 = c.tr;
        if (c.answer) boxes.Answer(c.answer);
        dialogs.Choose(Schematic().c_str());
        if (c.result == 2) boxes.Answer(IDYES), boxes.Answer(IDYES); // overwrite both files
        EXPECT_EQ(doc->ExportZeltFiles(0), c.result) << c.name;
        ASSERT_FALSE(log.events.empty()) << c.name;
        EXPECT_EQ(log.events[0].rfind(c.box, 0), 0u) << c.name << ": " << log.events[0];
        dialogs.answers.clear();
    }
    EXPECT_EQ(Str(boxes.log[0].text),
              "If the rise time, tr, is equal to the switching period, Tsw, in the ramp definition (tr = Tsw), the "
              "duty cycle will not be limited.\r\nIt could lead to circuit malfunction during startup transient. "
              "\r\nIt is suggested to reduce the rise time value, tr, below the switching period value Tsw, in order "
              "to set a maximum duty cycle value.\r\nDo you wish to go back and fix this problem?\r\n");
    EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

    // A refusal from the schematic command reopens the data input, then tells it failed.
    log.events.clear();
    doc->m_outerRecord.m_compensator.m_K3 = 5e-6;
    doc->RunZeltSchematicExport();
    EXPECT_EQ(log.events, (std::vector<std::string>{"box:tr cannot be greater than Tsw", "data input", "box:Failed"}));
    EXPECT_EQ(boxes.log.back().type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));

    // A dual active bridge may run its ramp over the whole period without being asked.
    std::unique_ptr<CPlant> dab(CreatePlant(302));
    dab->m_Fsw = 250000;
    doc->m_outerRecord.SetPlant(*dab);
    doc->m_outerRecord.m_compensator.m_K3 = tsw;
    log.events.clear();
    EXPECT_TRUE(doc->CheckRampRiseTime());
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ZeltFlow, CancelledChoices)
{
    // The schematic dialog cancelled: nothing written, and no update until the next export.
    dialogs.Choose(Schematic().c_str());
    ASSERT_EQ(doc->ExportZeltFiles(0), 2);
    dialogs.Cancel();
    EXPECT_EQ(doc->ExportZeltFiles(0), CCtrolDoc::kZeltExportCancelled);
    EXPECT_TRUE(doc->GetParamFilePath().IsEmpty());
    CCtrolDoc::CommandState state;
    ASSERT_TRUE(doc->GetCommandState(32956, state));
    EXPECT_FALSE(state.enabled);

    // The options cancelled: the paths stay as chosen, nothing is written or sent.
    fs::remove(ParamPath());
    host->answerOk = false;
    log.events.clear();
    dialogs.Choose((folder + "/boost.sch").c_str());
    EXPECT_EQ(doc->ExportZeltFiles(0), CCtrolDoc::kZeltExportCancelled);
    EXPECT_EQ(Str(doc->GetParamFilePath()), folder + "/boost_param.txt");
    EXPECT_FALSE(fs::exists(folder + "/boost_param.txt"));
    EXPECT_EQ(log.events, std::vector<std::string>{"options"});

    // Through the command, a cancel of either dialog shows nothing afterwards: it is no failure.
    log.events.clear();
    dialogs.Cancel();
    doc->RunZeltSchematicExport();
    EXPECT_TRUE(log.events.empty());
    dialogs.Choose(Schematic().c_str());
    doc->RunZeltSchematicExport();
    EXPECT_EQ(log.events, std::vector<std::string>{"options"});
}

TEST_F(ZeltFlow, OverwriteQuestionAndPreview)
{
    dialogs.Choose(Schematic().c_str());
    ASSERT_EQ(doc->ExportZeltFiles(0), 2);
    const std::string before = ReadFile(TransferPath());
    // With the preview: the board first, then the question; No keeps the file and stops.
    host->showFiles = 1;
    log.events.clear();
    dialogs.Choose(Schematic().c_str());
    boxes.Answer(IDNO);
    EXPECT_EQ(doc->ExportZeltFiles(0), CCtrolDoc::kZeltExportCancelled);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], "options");
    EXPECT_EQ(log.events[1], "show:Parameter file");
    EXPECT_EQ(log.events[2], "box:File " + ParamPath() + "\nalready exists.\nDo you wish to overwrite it?");
    EXPECT_TRUE(doc->GetParamFilePath().IsEmpty());
    // Refusing the transfer file also clears the parameter path.
    log.events.clear();
    dialogs.Choose(Schematic().c_str());
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    EXPECT_EQ(doc->ExportZeltFiles(0), CCtrolDoc::kZeltExportCancelled);
    EXPECT_EQ(log.events[3], "show:Transfer file");
    EXPECT_TRUE(doc->GetParamFilePath().IsEmpty());
    EXPECT_EQ(ReadFile(TransferPath()), before);

    // Through the command, No is the user's choice: nothing is shown after the question.
    host->showFiles = 0;
    log.events.clear();
    dialogs.Choose(Schematic().c_str());
    boxes.Answer(IDNO);
    doc->RunZeltSchematicExport();
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "options", "box:File " + ParamPath() + "\nalready exists.\nDo you wish to overwrite it?"}));
}

// A schematic name that is not there is explained (what the export needs and where) and the
// dialog opens again in its folder with the name typed; nothing is written.
TEST_F(ZeltFlow, AMissingSchematicIsExplained)
{
    const std::string typed = folder + "/new design.zeltsch";
    dialogs.Choose(typed.c_str());
    dialogs.Cancel();
    doc->RunZeltSchematicExport();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(Str(boxes.log[0].text),
              "The schematic\n" + typed +
                  "\ndoes not exist.\n\nThe export to Zelt writes the design's parameter and transfer files beside a "
                  "schematic of the Zelt circuit simulator (*.zeltsch or *.sch) and names them after it. Choose a "
                  "schematic that was made and saved in the simulator; Dravoline does not come with one.");
    EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    ASSERT_EQ(dialogs.log.size(), 2u);
    EXPECT_TRUE(dialogs.log[0].acceptMissingFile);
    EXPECT_EQ(Str(dialogs.log[1].initialFolder), folder);
    EXPECT_EQ(Str(dialogs.log[1].fileName), "new design.zeltsch");
    EXPECT_FALSE(fs::exists(folder + "/new design_param.txt"));
    EXPECT_TRUE(doc->GetParamFilePath().IsEmpty());
}

TEST_F(ZeltFlow, UnwritableFiles)
{
    // A folder stands where the parameter file would go: its writer says so, and the command
    // adds no "Failed" to that.
    fs::create_directories(ParamPath());
    dialogs.Choose(Schematic().c_str());
    boxes.Answer(IDYES); // the parameter "file" exists: overwrite it
    log.events.clear();
    doc->RunZeltSchematicExport();
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(Str(boxes.log.back().text), "It wasn't possible to save parameters file:\r\n" + ParamPath());
    EXPECT_EQ(boxes.log.back().type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(log.events.back(), "box:It wasn't possible to save parameters file:\r\n" + ParamPath());
    EXPECT_TRUE(doc->GetParamFilePath().IsEmpty());
    fs::remove(ParamPath());

    // The transfer file alone unwritable: a folder stands where it would go.
    fs::create_directories(TransferPath());
    boxes.log.clear();
    dialogs.Choose(Schematic().c_str());
    boxes.Answer(IDYES); // the transfer "file" exists: overwrite it
    EXPECT_EQ(doc->ExportZeltFiles(0), CCtrolDoc::kZeltExportCancelled);
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(Str(boxes.log.back().text), "It wasn't possible to save transfer.txt file.");
    EXPECT_TRUE(doc->GetParamFilePath().IsEmpty());
}

TEST_F(ZeltFlow, PendingComponentsExportNothing)
{
    doc->m_outerRecord.m_ccc.m_noSolution = 1;
    dialogs.Choose(Schematic().c_str());
    EXPECT_EQ(doc->ExportZeltFiles(0), 0);
    EXPECT_FALSE(fs::exists(ParamPath()));
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(Str(boxes.log.back().text), "The compensator components have not been calculated.\nNothing was exported.");
    EXPECT_TRUE(doc->GetParamFilePath().IsEmpty());
}

TEST_F(ZeltFlow, UpdateRewritesTheParametersAndTellsTheSimulatorAgain)
{
    dialogs.Choose(Schematic().c_str());
    ASSERT_EQ(doc->ExportZeltFiles(0), 2);
    const std::string transfer = ReadFile(TransferPath());
    doc->m_outerRecord.GetPlant()->m_Fsw = 200000;
    log.events.clear();
    doc->UpdateZeltParamFile();
    EXPECT_NE(ReadFile(ParamPath()).find("Fsw = 200k Hz\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile(TransferPath()), transfer);
    EXPECT_EQ(log.events, std::vector<std::string>{"zelt:" + TransferPath()});

    // The file cannot be written: nothing goes to the simulator.
    fs::remove(ParamPath());
    fs::create_directories(ParamPath());
    log.events.clear();
    doc->UpdateZeltParamFile();
    EXPECT_EQ(log.events, std::vector<std::string>{"box:It wasn't possible to save param.txt file."});
}

} // namespace

namespace {

// A key reaches the commands whatever their rules: without a design nothing is asked or written.
TEST(ZeltFlowWithoutDesign, ExportsNothing)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    CCtrolDoc doc;
    EXPECT_EQ(doc.ExportZeltFiles(0), 0);
    doc.UpdateZeltParamFile();
    EXPECT_TRUE(dialogs.log.empty());
    EXPECT_TRUE(boxes.log.empty());
}

} // namespace
