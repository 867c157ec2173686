// The three-phase document's simulator export: the order of its steps and their outcomes, the
// parameter and transfer texts, the simulator template names of each configuration, and the C
// file assembled from the C templates.
#include "threephase/CtlDoc.h"

#include "TextFiles.h"
#include "ThreePhaseFixture.h"
#include "tests/ArchiveBytes.h"
#include "tests/TestOutput.h"
#include "blocks/Entity.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace three_phase_test;

namespace {

using text_files::ReadFile;
using text_files::WriteFile;

// A three-phase document whose export steps are recorded and answered as the test says, with the
// three output paths in a folder of its own.
class RecordingDoc : public CCtlDoc {
public:
    explicit RecordingDoc(const std::string& folder) : m_folder(folder)
    {
        m_model = std::make_unique<CConverter>(CreateEntity);
        m_designType = kDesignThreePhasePfc;
    }
    CConverter& Model() { return *m_model; }

    bool SelectSchematicFile(CString& schematicPath) override
    {
        steps.push_back("schematic");
        if (!acceptSchematic) return false;
        schematicPath = (m_folder + "/board.sch").c_str();
        m_simParamPath = (m_folder + "/board_param.txt").c_str();
        m_simTransferPath = (m_folder + "/board_transfer.txt").c_str();
        m_simCCodePath = (m_folder + "/board_control.c").c_str();
        return true;
    }
    bool AskExportOptions() override
    {
        steps.push_back("options");
        if (!acceptOptions) return false;
        SetExportKeyword(keyword);
        SetSimGetPowerStage(getPowerStage);
        return true;
    }
    bool SaveParamFile(const CString& text) override
    {
        steps.push_back("param");
        paramText = text;
        return acceptParam;
    }
    bool SaveTransferFile(const CString& text) override
    {
        steps.push_back("transfer");
        transferText = text;
        return acceptTransfer;
    }
    void RunZelt(const CString& path) override
    {
        steps.push_back("run");
        runPath = path;
    }

    bool acceptSchematic = true, acceptOptions = true, acceptParam = true, acceptTransfer = true;
    CString keyword = "sdomain";
    int getPowerStage = 1;
    std::vector<std::string> steps;
    CString paramText, transferText, runPath;

private:
    std::string m_folder;
};

// Points the installed data folder somewhere else for the life of a scope.
class DataFolderScope {
public:
    explicit DataFolderScope(const std::string& folder)
    {
        if (const char* d = std::getenv("DRAVOLINE_DATA_DIR")) m_kept = d;
        setenv("DRAVOLINE_DATA_DIR", folder.c_str(), 1);
    }
    ~DataFolderScope()
    {
        if (m_kept) setenv("DRAVOLINE_DATA_DIR", m_kept->c_str(), 1);
        else unsetenv("DRAVOLINE_DATA_DIR");
    }

private:
    std::optional<std::string> m_kept;
};

// The PLL's transformation is kept only in the design file: set it through the PLL's record (an
// int32 after the edit group).
void SetTransformation(CSynch& pll, int transformation)
{
    dv::testing::Bytes bytes = dv::testing::store(pll);
    ASSERT_GE(bytes.size(), 8u);
    bytes[4] = static_cast<std::uint8_t>(transformation);
    bytes[5] = bytes[6] = bytes[7] = 0;
    ASSERT_EQ(dv::testing::load(pll, bytes), 0u);
    ASSERT_EQ(pll.IsPowerInvariant(), transformation == CSynch::kPowerInvariant);
}

std::string Folder(const std::string& name) { return dv::testing::TestOutputFolder("ctldoc-zelt/" + name); }

// The message of a template that was not there: the C file, the template and the folder it was
// looked for in, written out here in full.
CString MissingTemplate(const std::string& cFile, const std::string& templateFile, const std::string& folder)
{
    return ("It wasn't possible to build '" + cFile + "' file.\nThe template '" + templateFile +
            "' was not found in the folder\n'" + folder +
            "'.\nCheck that all the necessary .txt templates are on the location 'ZELT/C_CODE_DVL_PFC'.\nFor more "
            "guidance consult the documentation or help for this functionality")
        .c_str();
}

} // namespace

// Each refusal stops the export where it happens; the simulator starts only after both files.
TEST(CtlDocExport, StepsAndResults)
{
    struct Case {
        const char* name;
        void (*set)(RecordingDoc&);
        int result;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"schematic cancelled", [](RecordingDoc& d) { d.acceptSchematic = false; }, CCtrolDoc::kZeltExportCancelled,
         {"schematic"}},
        {"options cancelled", [](RecordingDoc& d) { d.acceptOptions = false; }, CCtrolDoc::kZeltExportCancelled,
         {"schematic", "options"}},
        // A file not written: declined, or its writer said why; nothing more is told.
        {"parameter file refused", [](RecordingDoc& d) { d.acceptParam = false; }, CCtrolDoc::kZeltExportCancelled,
         {"schematic", "options", "param"}},
        {"transfer file refused", [](RecordingDoc& d) { d.acceptTransfer = false; }, CCtrolDoc::kZeltExportCancelled,
         {"schematic", "options", "param", "transfer"}},
        {"sdomain", [](RecordingDoc&) {}, 2, {"schematic", "options", "param", "transfer", "run"}},
        {"components", [](RecordingDoc& d) { d.keyword = "components"; }, 2,
         {"schematic", "options", "param", "transfer", "run"}},
        {"c_code", [](RecordingDoc& d) { d.keyword = "c_code"; }, 102, {"schematic", "options", "param", "transfer", "run"}},
    };
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string folder = Folder(std::string("steps-") + k.name);
        RecordingDoc doc(folder);
        k.set(doc);
        EXPECT_EQ(doc.ExportToZelt(), k.result);
        EXPECT_EQ(doc.steps, k.steps);
        const bool ran = k.result == 2 || k.result == 102;
        EXPECT_EQ(doc.runPath, ran ? CString((folder + "/board_transfer.txt").c_str()) : CString());
        EXPECT_EQ(std::filesystem::exists(folder + "/board_control.c"), k.result == 102);
    }
    EXPECT_TRUE(boxes.log.empty());
}

// "c_code": the C file is the default list's templates, one after the other, byte for byte.
TEST(CtlDocExport, CCodeFileIsTheListsTemplates)
{
    const std::string folder = Folder("c-file");
    RecordingDoc doc(folder);
    doc.keyword = "c_code";
    ASSERT_EQ(doc.ExportToZelt(), 102);
    const std::string templates = std::string(dv::InstalledDataFolder().c_str()) + "/ZELT/C_CODE_DVL_PFC/";
    const std::string expected = ReadFile(templates + "Headers/Filter_L/dq_control/Top_header_dq_control_L_filter_align_d.txt") +
                                 ReadFile(templates + "SRF_PLL/SRF_PLL_align_d_amplitude.txt") +
                                 ReadFile(templates + "Control/Filter_L/dq_control_align_d.txt") +
                                 ReadFile(templates + "Modulator/PWM.txt") +
                                 ReadFile(templates + "Headers/Filter_L/dq_control/Lower_header_dq_control_L_filter.txt");
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_EQ(ReadFile(folder + "/board_control.c"), expected);
}

// A missing template: the message with the C file's path, 100, no simulator, and an earlier C file
// kept as it was.
TEST(CtlDocExport, MissingTemplateKeepsTheOldFile)
{
    const std::string data = Folder("data-without-templates");
    DataFolderScope dataScope(data);
    const std::string folder = Folder("missing-template");
    WriteFile(folder + "/board_control.c", "old controller\n");
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    boxes.Answer(IDYES);
    RecordingDoc doc(folder);
    doc.keyword = "c_code";
    EXPECT_EQ(doc.ExportToZelt(), 100);
    EXPECT_EQ(doc.steps, (std::vector<std::string>{"schematic", "options", "param", "transfer"}));
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(boxes.log[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(boxes.log[1].text,
              MissingTemplate(folder + "/board_control.c",
                              "Headers/Filter_L/dq_control/Top_header_dq_control_L_filter_align_d.txt",
                              data + "/ZELT/C_CODE_DVL_PFC"));
    EXPECT_EQ(boxes.log[1].type, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(ReadFile(folder + "/board_control.c"), "old controller\n");
}

// The C file from a list: the overwrite question, empty names, a template over one 1 KiB chunk,
// a missing one after a good one, and a C file that cannot be written.
TEST(CtlDocExport, BuildCCodeFile)
{
    const std::string data = Folder("data");
    std::string big;
    for (int i = 0; i < 2500; ++i) big += static_cast<char>(i % 251);
    WriteFile(data + "/ZELT/C_CODE_DVL_PFC/Pieces/big.txt", big);
    WriteFile(data + "/ZELT/C_CODE_DVL_PFC/small.txt", "/* small */\r\n");
    DataFolderScope dataScope(data);
    const std::string folder = Folder("build-c-file");
    RecordingDoc doc(folder);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const CString path = (folder + "/out.c").c_str();

    // A new file: no question; empty names are skipped without a message.
    EXPECT_TRUE(doc.BuildCCodeFile(path, {"", "Pieces\\big", "", "small"}));
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(ReadFile(folder + "/out.c"), big + "/* small */\r\n");

    // An existing file: No keeps it.
    boxes.Answer(IDNO);
    EXPECT_FALSE(doc.BuildCCodeFile(path, {"small"}));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "File " + path + "\nalready exists.\nDo you wish to overwrite it?");
    EXPECT_EQ(boxes.log[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(ReadFile(folder + "/out.c"), big + "/* small */\r\n");

    // Yes, and a missing template after a good one: the message, the old file untouched.
    boxes.log.clear();
    boxes.Answer(IDYES);
    EXPECT_FALSE(doc.BuildCCodeFile(path, {"small", "Pieces\\absent"}));
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(boxes.log[1].text,
              MissingTemplate(folder + "/out.c", "Pieces/absent.txt", data + "/ZELT/C_CODE_DVL_PFC"));
    EXPECT_EQ(ReadFile(folder + "/out.c"), big + "/* small */\r\n");

    // Yes: overwritten.
    boxes.log.clear();
    boxes.Answer(IDYES);
    EXPECT_TRUE(doc.BuildCCodeFile(path, {"small"}));
    EXPECT_EQ(ReadFile(folder + "/out.c"), "/* small */\r\n");

    // A folder that does not exist: the creation message.
    boxes.log.clear();
    const CString nowhere = (folder + "/no-such-folder/out.c").c_str();
    EXPECT_FALSE(doc.BuildCCodeFile(nowhere, {"small"}));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "It wasn't possible to create '" + nowhere +
                                     "' file.\nFor more guidance consult the documentation or help for this functionality");
    EXPECT_EQ(boxes.log[0].type, UINT(MB_ICONINFORMATION));
}

// The parameter text: header, the power stage and sensors when asked for, an empty line, the control.
TEST(CtlDocExport, ParameterText)
{
    RecordingDoc doc(Folder("param"));
    CConverter& c = doc.Model();
    CString header;
    doc.AddFileHeader(header);
    auto blocks = [&c](std::vector<int> types) {
        CString text;
        for (int type : types) text += c.GetEntity(type)->GetCCodeBlock();
        return text;
    };
    const CString control = blocks({8, 6, 10, 12, 9});
    EXPECT_NE(control.Find("// Modulator\r\n"), -1);
    EXPECT_LT(control.Find("// Modulator"), control.Find("// PLL"));
    doc.SetSimGetPowerStage(0);
    EXPECT_EQ(doc.BuildParamText(), header + "\r\n" + control);
    doc.SetSimGetPowerStage(1);
    const CString powerStage = blocks({1, 2, 3, 5, 4});
    EXPECT_EQ(powerStage.Find("// Power Stage\r\n"), 0);
    EXPECT_EQ(doc.BuildParamText(), header + powerStage + "\r\n" + control);
}

// The default design's five lines ("sdomain"), after the header and option lines.
TEST(CtlDocExport, DefaultTransferLines)
{
    RecordingDoc doc(Folder("transfer"));
    doc.SetExportKeyword("sdomain");
    CString head;
    doc.AddTransferFileHeader(head, "s.sch", "p.txt");
    doc.AddConverterType(head);
    doc.AddGetOptions(head, 0);
    EXPECT_EQ(doc.BuildTransferText("p.txt", "s.sch"),
              head + "Loop type = Frame_Three_phase_PFC\r\nPower stage = L_filter\r\nModulator = Three_phase_PWM\r\n"
                     "Outer loop sensor = Three_phase_PFC_L_Option_1\r\n"
                     "Outer loop regulator = Control_dq_align_d_L_filter_Option_2\r\n");
}

// Sensor options: current-sensor boxes (conditioning, low-pass, unity gain) and voltage-sensor boxes.
TEST(CtlDocExport, SensorOptionNumbers)
{
    struct Case {
        bool current[3], voltage[3];
        int filter;
        const char* name;
    };
    const Case cases[] = {
        {{false, false, false}, {false, false, false}, CUnifilar::kFilterL, "Three_phase_PFC_L_Option_1"},
        {{false, false, true}, {false, false, false}, CUnifilar::kFilterL, "Three_phase_PFC_L_Option_2"},
        {{true, true, true}, {false, false, false}, CUnifilar::kFilterLCL, "Three_phase_PFC_LCL_Option_8"},
        {{false, false, false}, {false, false, true}, CUnifilar::kFilterL, "Three_phase_PFC_L_Option_9"},
        {{false, false, false}, {true, true, true}, CUnifilar::kFilterLCLActive, "Three_phase_PFC_LCL_Option_15"},
        {{false, false, true}, {false, false, true}, CUnifilar::kFilterL, "Three_phase_PFC_L_Option_16"},
        {{true, false, false}, {false, true, false}, CUnifilar::kFilterLCLPassive, "Three_phase_PFC_LCL_Option_38"},
        {{true, true, true}, {true, true, true}, CUnifilar::kFilterL, "Three_phase_PFC_L_Option_64"},
    };
    for (const Case& k : cases) {
        RecordingDoc doc(Folder("sensors"));
        CConverter& c = doc.Model();
        Diagram(c).SetMainFilter(k.filter);
        for (auto [sensor, boxes] : {std::pair<CSensorBlock*, const bool*>{&CurrentSensor(c), k.current},
                                     std::pair<CSensorBlock*, const bool*>{&VoltageSensor(c), k.voltage}}) {
            sensor->SetSignalConditioning(boxes[0]);
            sensor->SetLowPassFilter(boxes[1]);
            sensor->SetUnityGainFeedback(boxes[2]);
        }
        EXPECT_EQ(doc.GetSensorOptionsTemplate(), CString(k.name));
    }
}

// Power stage by main filter and EMI structure; the modulator by keyword and modulator.
TEST(CtlDocExport, PowerStageAndModulatorNames)
{
    struct PowerStage {
        int filter, emi;
        const char* name;
    };
    const PowerStage stages[] = {
        {CUnifilar::kFilterL, CUnifilar::kEMINone, "L_filter"},
        {CUnifilar::kFilterL, 0, "L_filter_EMI_1"},
        {CUnifilar::kFilterLCL, 1, "LCL_filter_EMI_2"},
        {CUnifilar::kFilterLCLPassive, 2, "LCL_filter_passive_EMI_3"},
        {CUnifilar::kFilterLCLActive, 2, "LCL_filter_EMI_3"},
        {CUnifilar::kFilterLCLActive, 3, "LCL_filter_EMI_4"},
        {CUnifilar::kFilterLCLPassive, CUnifilar::kEMINone, "LCL_filter_passive"},
    };
    RecordingDoc doc(Folder("names"));
    CUnifilar& d = Diagram(doc.Model());
    for (const PowerStage& k : stages) {
        d.SetMainFilter(k.filter);
        d.SetEMIStructure(k.emi);
        EXPECT_EQ(doc.GetPowerStageTemplate(), CString(k.name)) << k.name;
    }
    const char* const modulators[] = {"Three_phase_PWM", "Three_phase_SVPWM", "Three_phase_DPWM1", "Three_phase_DPWMMax",
                                      "Three_phase_DPWMMin"};
    for (int m = CUnifilar::kModulatorPWM; m <= CUnifilar::kModulatorDPWMMin; ++m) {
        d.SetModulator(m);
        EXPECT_EQ(doc.GetModulatorTemplate("c_code"), CString("PWMModulator_c_code"));
        for (const char* keyword : {"sdomain", "zdomain", "components"})
            EXPECT_EQ(doc.GetModulatorTemplate(keyword), CString(modulators[m])) << keyword;
    }
}

// The control names: every filter group and control, both name families, and the dq option by PLL.
TEST(CtlDocExport, ControlNames)
{
    struct Case {
        int filter, control;
        bool alignD;
        const char* sdomain; // dq: the stem, before the option number
        const char* other;
    };
    const Case cases[] = {
        {CUnifilar::kFilterL, CUnifilar::kControlDq, true, "Control_dq_align_d_L_filter_Option_", "Control_dq_L_Filter_align_d_c_code"},
        {CUnifilar::kFilterL, CUnifilar::kControlDq, false, "Control_dq_align_q_L_filter_Option_", "Control_dq_L_Filter_align_q_c_code"},
        {CUnifilar::kFilterL, CUnifilar::kControlAlphaBetaPI, true, "Control_Alpha_beta_L_filter_PI", "Control_alpha_beta_L_Filter_PI_c_code"},
        {CUnifilar::kFilterL, CUnifilar::kControlAlphaBetaPR, true, "Control_Alpha_beta_L_filter_Presonant",
         "Control_alpha_beta_L_Filter_P_resonant_c_code"},
        {CUnifilar::kFilterLCL, CUnifilar::kControlDq, true, "Control_dq_align_d_LCL_filter_Option_", "Control_dq_LCL_Filter_Align_d_c_code"},
        {CUnifilar::kFilterLCLPassive, CUnifilar::kControlDq, false, "Control_dq_align_q_LCL_filter_Option_",
         "Control_dq_LCL_Filter_Align_q_c_code"},
        {CUnifilar::kFilterLCLPassive, CUnifilar::kControlAlphaBetaPI, true, "Control_Alpha_beta_LCL_filter_PI",
         "Control_Alpha_beta_LCL_Filter_PI_c_code_passive"},
        {CUnifilar::kFilterLCL, CUnifilar::kControlAlphaBetaPR, true, "Control_Alpha_beta_LCL_filter_Presonant",
         "Control_Alpha_beta_LCL_Filter_P_resonant_c_code_passive"},
        {CUnifilar::kFilterLCLActive, CUnifilar::kControlDq, true, "Control_dq_align_d_LCL_filter_active_Option_",
         "Control_dq_LCL_Filter_active_Align_d_c_code"},
        {CUnifilar::kFilterLCLActive, CUnifilar::kControlDq, false, "Control_dq_align_q_LCL_filter_active_Option_",
         "Control_dq_LCL_Filter_active_Align_q_c_code"},
        {CUnifilar::kFilterLCLActive, CUnifilar::kControlAlphaBetaPI, true, "Control_Alpha_beta_LCL_filter_active_PI",
         "Control_alpha_beta_LCL_Filter_active_PI_c_code"},
        {CUnifilar::kFilterLCLActive, CUnifilar::kControlAlphaBetaPR, true, "Control_Alpha_beta_LCL_filter_active_Presonant",
         "Control_alpha_beta_LCL_Filter_active_P_resonant_c_code"},
    };
    // Normalised and power invariant 1, normalised and amplitude invariant 3, not normalised 2.
    struct Pll {
        bool normalized;
        int transformation;
        char option;
    };
    const Pll plls[] = {{true, CSynch::kPowerInvariant, '1'}, {false, CSynch::kPowerInvariant, '2'},
                        {false, CSynch::kAmplitudeInvariant, '2'}, {true, CSynch::kAmplitudeInvariant, '3'}};
    for (const Case& k : cases) {
        RecordingDoc doc(Folder("control"));
        CConverter& c = doc.Model();
        Diagram(c).SetMainFilter(k.filter);
        Diagram(c).SetControl(k.control);
        const bool dq = k.control == CUnifilar::kControlDq;
        if (dq) Diagram(c).SetSynch(CUnifilar::kSynchSRF);
        CSynch& pll = BlockOf<CSynch>(c, 6);
        pll.SetAlign(k.alignD ? CSynch::kAlignD : CSynch::kAlignQ);
        for (const Pll& p : plls) {
            pll.SetNormalized(p.normalized);
            SetTransformation(pll, p.transformation);
            EXPECT_EQ(doc.GetControlTemplate("sdomain"), dq ? CString(k.sdomain) + p.option : CString(k.sdomain));
            for (const char* keyword : {"c_code", "zdomain", "components"})
                EXPECT_EQ(doc.GetControlTemplate(keyword), CString(k.other)) << keyword;
        }
    }
}
