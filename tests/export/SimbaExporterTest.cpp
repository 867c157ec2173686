// The SIMBA export of the default three-phase design, with scripted dialogs and interpreter.
#include "export/SimbaExporter.h"

#include "threephase/CtlDoc.h"
#include "platform/base/Profile.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Paths.h"
#include "platform/base/ProgramRunner.h"
#include "platform/base/Registry.h"
#include "platform/base/Services.h"
#include "tests/document/UserFolders.h"
#include "threephase/EntityFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
std::string Str(const CString& s) { return s.str(); }

// The settings key the fixture's exporter reads the interpreter from. The document test at the end
// writes to the program's own key instead.
constexpr const char* kKey = "Software\\Dravoline test";

class SimbaExport : public ::testing::Test {
protected:
    SimbaExport() : runnerScope(&runner), boxScope(&boxes), dialogScope(&dialogs), exporter(converter, kKey)
    {
        folder = users.root + "/T";
        fs::create_directories(folder);
        // The interpreter the settings name, and a stored SIMBA that exists.
        python = users.root + "/bin/python3";
        fs::create_directories(users.root + "/bin");
        std::ofstream(python) << "#!/bin/sh\n";
        // Marked executable so that it passes for a real interpreter. Its content does not matter,
        // because runs are recorded and their exit statuses come from the test.
        fs::permissions(python, fs::perms::owner_all);
        HKEY key = nullptr;
        RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // The length includes the terminating zero, which belongs to a REG_SZ value.
        RegSetValueEx(key, "PythonPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(python.c_str()),
                      static_cast<DWORD>(python.size() + 1));
        RegCloseKey(key);
        simba = users.root + "/simba/simba.exe";
        fs::create_directories(users.root + "/simba");
        std::ofstream(simba) << "x";
    }
    // The SIMBA executable as the user chose it before.
    void StoreSimbaPath()
    {
        // The path is stored as an archived string, not as plain text, so the file has to be
        // produced by the same archive class that reads it.
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        ar << CString(simba.c_str());
        // Closing flushes the archive into the memory file; taking the data earlier could miss
        // buffered bytes.
        ar.Close();
        fs::create_directories(users.ConfigDir());
        std::ofstream(users.ConfigDir() + "/DVLSimbaDirectory.cfg", std::ios::binary)
            .write(reinterpret_cast<const char*>(mem.Data().data()), static_cast<std::streamsize>(mem.Data().size()));
    }
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The order matters: the folders come first, each service precedes its scope, and the
    // converter precedes the exporter built on it. Destruction runs the other way round, so
    // nothing is left pointing to a destroyed member.
    TempUserFolders users;
    dv::RecordingProgramRunner runner;
    dv::ProgramRunnerScope runnerScope;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope;
    CConverter converter{CreateEntity};
    CSimbaExporter exporter;
    std::string folder, python, simba;
};

TEST_F(SimbaExport, ScriptOfTheDefaultDesign)
{
    CString f(folder.c_str());
    const std::string script = Str(exporter.MakeScript(f, "motor"));
    // rfind with position 0 can match nowhere but at the start, which makes it a prefix test. It
    // is used the same way on the error messages below.
    EXPECT_EQ(script.rfind("# % %Load required module\r\nfrom aesim.simba import Design, ProjectRepository\r\n"
                           "import os, pathlib\r\n\r\nimport sys\r\n",
                           0),
              0u);
    const std::string data = Str(dv::InstalledDataFolder());
    // Python needs each template folder on its module path before the blocks are imported, and the
    // paths come from the installed data folder, not from the user's folder.
    for (const char* sub : {"Power_Stage", "Modulators", "Control_Stage", "PLL", "Sensor_Stage", "EMI"})
        EXPECT_NE(script.find("sys.path.insert(0, '" + data + "/SIMBA/Templates_DVL_PFC/" + sub + "')\r\n"),
                  std::string::npos)
            << sub;
    // EMI is the last of the six folders, and the design section follows it after one blank line.
    EXPECT_NE(script.find("EMI')\r\n\r\n# % % Create Simple Design\r\n"), std::string::npos);
    EXPECT_NE(script.find("design.TransientAnalysis.TimeStep = 2.500000e-08\r\n"
                          "design.TransientAnalysis.EndTime = 2.000000e-01\r\n\r\n"),
              std::string::npos);
    // Every block's part, in type order; the modulator's is given the folder.
    std::string blocks;
    // GetEntity may return null for a type the design does not hold, and such a type adds nothing.
    // Joining the parts and searching for the result as a whole proves that they stand next to
    // each other and in ascending type order.
    for (int type = 0; type <= 13; ++type)
        if (CEntity* e = converter.GetEntity(type)) blocks += Str(e->GetPythonBlock(type == 8 ? CString(folder.c_str()) : CString()));
    EXPECT_NE(script.find(blocks), std::string::npos);
    // The name "motor" becomes motor_DVL.jsimba in the export folder, the same file that Export
    // later hands to SIMBA.
    EXPECT_NE(script.find("filepath = os.path.join(pathlib.Path().absolute(), '" + folder + "/motor_DVL.jsimba')\r\n"),
              std::string::npos);
    EXPECT_TRUE(script.ends_with("project.RemoveDesign(ss[0])\r\nproject.Save()\r\n"));
}

TEST_F(SimbaExport, LiteralsCannotEndEarly)
{
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {{"/home/it's", "'/home/it\\'s'"},
                 {"a\\b", "'a\\\\b'"},
                 {"x\ny", "'x\\u000ay'"},
                 {"caf\xE9", "'caf\\u00e9'"},
                 {"\x80", "'\\u20ac'"}};
    for (const auto& c : cases) EXPECT_EQ(Str(CSimbaExporter::PythonLiteral(c.text)), c.literal) << c.text;
}

// A folder whose name holds a quote: Python reads the very paths back.
TEST_F(SimbaExport, PythonReadsTheEscapedPathsBack)
{
    const char* interpreter = "/usr/bin/python3";
    if (access(interpreter, X_OK) != 0) GTEST_SKIP() << "no python3";
    // Both kinds of quote are in the name, so no choice of delimiter could do without escaping.
    const std::string odd = users.root + "/it's \"x\"";
    CString f(odd.c_str());
    const std::string script = Str(exporter.MakeScript(f, "motor"));
    const std::string file = users.root + "/script.py";
    std::ofstream(file, std::ios::binary) << script;
    // Parses the script into a syntax tree without running it, so the SIMBA module need not be
    // installed. It prints the first string constant that ends in .jsimba, as Python decoded it.
    const std::string command = std::string(interpreter) +
                                " -c \"import ast,sys; t=ast.parse(open(sys.argv[1]).read()); "
                                "print([n.value for n in ast.walk(t) if isinstance(n, ast.Constant) and "
                                "isinstance(n.value, str) and n.value.endswith('.jsimba')][0])\" '" +
                                file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[4096] = {};
    const bool got = fgets(line, sizeof line, pipe) != nullptr;
    // Closed before the assertion, which would otherwise leave the test with the pipe still open.
    pclose(pipe);
    ASSERT_TRUE(got);
    // The line feed at the end comes from print, not from the path.
    EXPECT_EQ(std::string(line), odd + "/motor_DVL.jsimba\n");
}

// The runs come in a fixed order: a probe for Python, a probe for the SIMBA library, then the
// generated script. Starting SIMBA is recorded apart from these, as a launch, with the new file to
// open.
TEST_F(SimbaExport, ExportRunsTheProbesAndTheScriptThenStartsSimba)
{
    // With a valid stored path no folder picker appears, so the one answer queued next goes to the
    // dialog that asks for the target file.
    StoreSimbaPath();
    dialogs.Choose((folder + "/motor.jsimba").c_str());
    EXPECT_TRUE(exporter.Export());
    ASSERT_EQ(runner.runs.size(), 3u);
    for (const auto& r : runner.runs) EXPECT_EQ(Str(r.program), python);
    // The probes ran outside the user's folder; the script in it, and it is gone afterwards.
    EXPECT_EQ(Str(runner.runs[0].args[0]).find(folder), std::string::npos);
    EXPECT_TRUE(Str(runner.runs[0].args[0]).ends_with("/testPython.py"));
    EXPECT_TRUE(Str(runner.runs[1].args[0]).ends_with("/testAesim.py"));
    // The script takes its name from the chosen file without its extension: motor.jsimba gives
    // motor_main.py.
    EXPECT_EQ(Str(runner.runs[2].args[0]), folder + "/motor_main.py");
    EXPECT_FALSE(fs::exists(folder + "/motor_main.py"));
    EXPECT_FALSE(fs::exists(folder + "/testPython.py"));
    ASSERT_EQ(runner.launches.size(), 1u);
    EXPECT_EQ(Str(runner.launches[0].program), simba);
    ASSERT_EQ(runner.launches[0].args.size(), 2u);
    EXPECT_EQ(Str(runner.launches[0].args[0]), "-open");
    EXPECT_EQ(Str(runner.launches[0].args[1]), folder + "/motor_DVL.jsimba");
    // A successful export shows no message box at all, neither a question nor a confirmation.
    EXPECT_TRUE(boxes.log.empty());
}

// The statuses are the exit codes handed to the runs in order, so {0, 1} lets the Python probe
// pass and the library probe fail. The first code other than zero ends the export, which is why
// the expected number of runs equals the number of statuses.
TEST_F(SimbaExport, AFailingStepStopsWithItsMessage)
{
    const struct {
        std::vector<int> statuses;
        const char* message;
        size_t runs;
    } cases[] = {
        {{1}, "Failed to execute Python.", 1},
        {{0, 1}, "Simba library for Python was not found.", 2},
        {{0, 0, 1}, "Failed to generate the jsimba file.", 3},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all three cases, so the records of one have to be cleared
        // before the next is counted.
        runner.runs.clear();
        runner.launches.clear();
        boxes.log.clear();
        runner.statuses.assign(c.statuses.begin(), c.statuses.end());
        // The first two cases leave their script behind. Without this removal the next export
        // would stop to ask whether to replace it, and the box count would be off.
        fs::remove(folder + "/motor_main.py");
        dialogs.Choose((folder + "/motor.jsimba").c_str());
        EXPECT_FALSE(exporter.Export()) << c.message;
        EXPECT_EQ(runner.runs.size(), c.runs) << c.message;
        EXPECT_TRUE(runner.launches.empty()) << c.message;
        ASSERT_EQ(boxes.log.size(), 1u) << c.message;
        EXPECT_EQ(Str(boxes.log[0].text).rfind(std::string("Error exporting to SIMBA.\n") + c.message, 0), 0u);
        // A script the run did not reach stays.
        EXPECT_EQ(fs::exists(folder + "/motor_main.py"), c.runs < 3) << c.message;
    }
}

TEST_F(SimbaExport, ExistingScriptIsReplacedOnlyAfterTheQuestion)
{
    std::ofstream(folder + "/motor_main.py") << "mine";
    dialogs.Choose((folder + "/motor.jsimba").c_str());
    // The answer has to be queued before Export, which asks while it is running. No leaves the old
    // content in place and ends the export before the first probe.
    boxes.Answer(IDNO);
    EXPECT_FALSE(exporter.Export());
    EXPECT_EQ(Read(folder + "/motor_main.py"), "mine");
    EXPECT_TRUE(runner.runs.empty());
}

TEST_F(SimbaExport, FolderPickerCases)
{
    // No stored path: a cancelled picker ends the search.
    CString path;
    // No answer has been queued, and the scripted dialog then acts as if the user had cancelled.
    EXPECT_FALSE(exporter.FindSimba(path));
    // A folder without the program is told, then a good folder is kept.
    const std::string empty = users.root + "/empty";
    fs::create_directories(empty);
    // The two answers are used in order: the empty folder brings up the message and a second
    // picker, which receives the good folder.
    dialogs.Choose(empty.c_str());
    dialogs.Choose((users.root + "/simba").c_str());
    // Cleared so that the count below covers this search alone.
    boxes.log.clear();
    ASSERT_TRUE(exporter.FindSimba(path));
    EXPECT_EQ(Str(path), simba);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(Str(boxes.log[0].text), "Simba wasn't found on directory " + empty);
    EXPECT_TRUE(dialogs.log.back().pickFolder);
    EXPECT_EQ(Str(dialogs.log.back().title), "Select Simba.exe location...");
    // Stored now: found without asking.
    const size_t asked = dialogs.log.size();
    CString again;
    ASSERT_TRUE(exporter.FindSimba(again));
    EXPECT_EQ(Str(again), simba);
    EXPECT_EQ(dialogs.log.size(), asked);
    // A stored path that is gone leads to the picker.
    fs::remove(simba);
    // The stored path is checked against the disk on each search, so a removed program is noticed.
    // The picker then opens once, finds no queued answer and ends the search.
    EXPECT_FALSE(exporter.FindSimba(again));
    EXPECT_EQ(dialogs.log.size(), asked + 1);
}

// The three-phase document's script export is this exporter on its model, reading the interpreter
// under the program's own settings key.
TEST_F(SimbaExport, TheThreePhaseDocumentExportsItsModel)
{
    CCtlDoc doc;
    doc.StartThreePhasePfcDesign();
    HKEY key = nullptr;
    const CString programKey = dv::AppProfile().AppKeyPath();
    RegCreateKeyEx(HKEY_CURRENT_USER, programKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueEx(key, "PythonPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(python.c_str()),
                  static_cast<DWORD>(python.size() + 1));
    RegCloseKey(key);
    StoreSimbaPath();
    dialogs.Choose((folder + "/motor.jsimba").c_str());
    EXPECT_TRUE(doc.ExportToSimba());
    // The fixture's own exporter is not involved: the document's export reaches the same recorder,
    // with the same three runs and one launch.
    ASSERT_EQ(runner.runs.size(), 3u);
    EXPECT_EQ(Str(runner.runs[2].program), python);
    ASSERT_EQ(runner.launches.size(), 1u);
    EXPECT_EQ(Str(runner.launches[0].program), simba);
}

} // namespace
