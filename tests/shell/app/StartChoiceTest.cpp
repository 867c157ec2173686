// What each choice of the initial dialog does, the default and sample designs, and starts that
// name a design file on the command line.
#include "tests/shell/app/ShellAppFixture.h"
#include "tests/TestData.h"
#include "tests/TestOutput.h"

#include "platform/base/Paths.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using shelltest::Log;
using Calls = std::vector<std::string>;

// A data folder of this test run, in place of the installed one.
class DataFolder {
public:
    explicit DataFolder(const std::string& name)
    {
        m_path = dv::testing::TestOutputFolder("shell-data/" + name);
        // The shell's own pictures come along: without them the main frame cannot be made.
        std::filesystem::copy(std::string(DRAVOLINE_SOURCE_DATA_DIR) + "/bitmaps", m_path + "/bitmaps",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const char* old = std::getenv("DRAVOLINE_DATA_DIR");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("DRAVOLINE_DATA_DIR", m_path.c_str(), 1);
    }
    ~DataFolder()
    {
        if (m_had)
            setenv("DRAVOLINE_DATA_DIR", m_old.c_str(), 1);
        else
            unsetenv("DRAVOLINE_DATA_DIR");
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_old;
    bool m_had = false;
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The design file of a new single-loop document at the current format.
std::string NewDesignBytes() { return ReadBytes(dv::testing::TestDataPath("document/tro_new.bin")); }

struct ChoiceCase {
    int code;
    int documents;  // documents open afterwards: a window left without a design closes again
    Calls calls;    // hooks and document commands, in order
    UINT dialog = 0; // the data-input dialog the design command opens (cancelled here)
};

// With an empty data folder: no default design and no examples. The design hooks here only note
// their call and every dialog is cancelled: no window is left with a design, so none stays.
const ChoiceCase kChoices[] = {
    {1, 0, {"initialDialog", "doc 33139", "singleLoop 99 0"}},
    {2, 0, {"initialDialog", "doc 32868"}, 213},
    {3, 0, {"initialDialog", "doc 32904"}, 248},
    {4, 0, {"initialDialog", "genericDialog s", "singleLoop 26 1"}},
    {5, 0, {"initialDialog", "doc 33241"}},
    {6, 0, {"initialDialog"}},
    {7, 0, {"initialDialog"}},
    {8, 0, {"initialDialog", "doc 33086"}, 302},
    {9, 0, {"initialDialog", "doc 33153", "singleLoop 16 1"}},
    {10, 0, {"initialDialog"}},
    {11, 0, {"initialDialog"}},
    {12, 0, {"initialDialog", "genericDialog txt", "singleLoop 2 0"}},
    {13, 0, {"initialDialog"}},
    {14, 0, {"initialDialog", "doc 33161"}, 320}, // the complete-design wizard, cancelled
    {0, 0, {"initialDialog"}},
};

using StartChoice = shelltest::ShellApp;

TEST_F(StartChoice, EachCodeMakesItsDocumentAndRunsItsAction)
{
    DataFolder data("empty");
    for (const ChoiceCase& c : kChoices) {
        ASSERT_TRUE(Start());
        shelltest::Answers().initialResult = IDOK;
        shelltest::Answers().initialChoice = c.code;
        Log().clear();
        boxes.log.clear();
        fileDialogs.log.clear();
        fileDialogs.Cancel();
        dv::ModalScripts scripts;
        if (c.dialog) scripts.Expect(c.dialog, [](CDialog& dlg) { dlg.EndDialog(IDCANCEL); });
        frame->DispatchStartChoice();
        EXPECT_EQ(scripts.Opened(), c.dialog ? std::vector<UINT>{c.dialog} : std::vector<UINT>{}) << c.code;
        EXPECT_TRUE(scripts.Problems().empty()) << c.code;
        EXPECT_EQ(DocumentCount(), c.documents) << c.code;
        EXPECT_EQ(Log(), c.calls) << c.code;
        // Open asks for a file; the sample designs and the default design name what is missing.
        EXPECT_EQ(fileDialogs.log.size(), c.code == 6 ? 1u : 0u) << c.code;
        if (c.code == 7) {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, ("Folder\n" + data.Path() + "/examples\n wasn't found").c_str());
        } else if (c.code == 10) {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, ("File\n" + data.Path() + "/Default.tro\n wasn't found").c_str());
            EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        } else {
            EXPECT_TRUE(boxes.log.empty()) << c.code;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(StartChoice, ClosingTheInitialDialogMakesNothing)
{
    ASSERT_TRUE(Start());
    shelltest::Answers().initialResult = IDCANCEL;
    shelltest::Answers().initialChoice = 1;
    Log().clear();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_INITIAL_DIALOG, 0), 0);
    EXPECT_EQ(Log(), Calls{"initialDialog"});
    EXPECT_EQ(DocumentCount(), 0);
}

// A design window that holds nothing closes without asking whether to save it, even when
// something marked it changed; one with a design still asks.
TEST_F(StartChoice, AWindowWithoutADesignClosesWithoutAQuestion)
{
    ASSERT_TRUE(Start());
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    ASSERT_EQ(DocumentCount(), 1);
    CCtrolDoc* doc = GetActiveCtrolDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    boxes.log.clear();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
    EXPECT_TRUE(boxes.log.empty()) << (boxes.log.empty() ? "" : boxes.log[0].text.c_str());
    EXPECT_EQ(DocumentCount(), 0);

    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    doc = GetActiveCtrolDoc();
    ASSERT_NE(doc, nullptr);
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    doc->SetModifiedFlag(TRUE);
    boxes.Answer(IDNO);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text.Find("Save changes to"), 0) << boxes.log[0].text.c_str();
}

using DefaultDesign = shelltest::ShellApp;

TEST_F(DefaultDesign, OpensIntoANewDocumentWithoutAFileName)
{
    DataFolder data("default");
    WriteBytes(data.Path() + "/Default.tro", NewDesignBytes());
    ASSERT_TRUE(Start());
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OPEN_DEFAULT, 0), 0);
    ASSERT_EQ(DocumentCount(), 1);
    auto* doc = dynamic_cast<CCtrolDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(doc->m_identifier, CCtrolDoc::kIdentifier);
    EXPECT_TRUE(boxes.log.empty());
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* message; // the start of the message
};

TEST_F(DefaultDesign, ADamagedFileIsReportedWithItsPathAndLeavesNoDocument)
{
    const std::string good = NewDesignBytes();
    ASSERT_GT(good.size(), 100u);
    std::string wrongId = good;
    wrongId[12] = wrongId[12] == 'X' ? 'Y' : 'X'; // inside the part of the identifier that counts
    const DamagedCase cases[] = {
        {"short", good.substr(0, good.size() / 2), "Cannot open "},
        {"empty", std::string(), "Cannot open "},
        {"wrong identifier", wrongId, "Format file isn't correct"},
    };
    for (const DamagedCase& c : cases) {
        DataFolder data(std::string("damaged-") + (c.name[0] == 's' ? "short" : c.name[0] == 'e' ? "empty" : "id"));
        const std::string path = data.Path() + "/Default.tro";
        WriteBytes(path, c.bytes);
        ASSERT_TRUE(Start());
        boxes.log.clear();
        frame->OpenDefault();
        EXPECT_EQ(DocumentCount(), 0) << c.name;
        ASSERT_EQ(boxes.log.size(), 1u) << c.name;
        const std::string text = boxes.log[0].text.c_str();
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.name << ": " << text;
        if (std::string(c.message) == "Cannot open ") {
            EXPECT_NE(text.find(path), std::string::npos) << text;
        }
        // The file is only read.
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
        TearDown();
        SetUp();
    }
}

TEST_F(DefaultDesign, ASampleDesignIsChosenInTheExamplesFolder)
{
    DataFolder data("samples");
    std::filesystem::create_directories(data.Path() + "/examples");
    WriteBytes(data.Path() + "/examples/buck.tro", NewDesignBytes());
    ASSERT_TRUE(Start());
    struct Case {
        std::string chosen; // "" cancels
        int documents;
        const char* message;
    };
    const Case cases[] = {
        {"", 0, nullptr},
        {data.Path() + "/examples/missing.tro", 0, "File\n%s\n wasn't found"},
        {data.Path() + "/examples/buck.tro", 1, nullptr},
    };
    for (const Case& c : cases) {
        boxes.log.clear();
        fileDialogs.log.clear();
        if (c.chosen.empty())
            fileDialogs.Cancel();
        else
            fileDialogs.Choose(c.chosen.c_str());
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OPEN_SAMPLE_DESIGNS, 0), 0);
        EXPECT_EQ(DocumentCount(), c.documents) << c.chosen;
        ASSERT_EQ(fileDialogs.log.size(), 1u);
        EXPECT_EQ(fileDialogs.log[0].initialFolder, (data.Path() + "/examples").c_str());
        EXPECT_EQ(fileDialogs.log[0].filter, "Tro files (*.tro)|*.tro||");
        if (c.message) {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, ("File\n" + c.chosen + "\n wasn't found").c_str());
        } else {
            EXPECT_TRUE(boxes.log.empty());
        }
    }
    auto* doc = dynamic_cast<CCtrolDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), "");
    // The design window and the main window name the sample, as they name a file opened.
    EXPECT_EQ(doc->GetTitle(), "buck.tro");
    frame->OnIdleUpdateCmdUI();
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "buck.tro - Dravoline");
    CFrameWnd* child = frame->GetActiveFrame();
    ASSERT_NE(child, nullptr);
    child->GetWindowText(title);
    EXPECT_EQ(title, "buck.tro");
    // Save As starts in the examples folder the sample came from, with the sample's name.
    fileDialogs.log.clear();
    fileDialogs.Cancel();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_AS, 0), 0);
    ASSERT_EQ(fileDialogs.log.size(), 1u);
    EXPECT_FALSE(fileDialogs.log[0].open);
    EXPECT_EQ(fileDialogs.log[0].initialFolder, (data.Path() + "/examples").c_str());
    EXPECT_EQ(fileDialogs.log[0].fileName, "buck.tro");
    EXPECT_EQ(doc->GetPathName(), "");
    // Saved there under the sample's own name, it asks first: No goes back to the dialog, and the
    // sample stays as it was.
    const std::string sample = data.Path() + "/examples/buck.tro";
    const std::string before = ReadBytes(sample);
    fileDialogs.log.clear();
    boxes.log.clear();
    fileDialogs.Choose(sample.c_str());
    fileDialogs.Cancel();
    boxes.Answer(IDNO);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_AS, 0), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, (sample + " already exists.\nDo you want to replace it?").c_str());
    EXPECT_EQ(fileDialogs.log.size(), 2u) << "back to the dialog";
    EXPECT_EQ(ReadBytes(sample), before);
    EXPECT_EQ(doc->GetPathName(), "");
}

using CommandLine = shelltest::ShellApp;

TEST_F(CommandLine, AStartWithADesignOpensItAndTheFirstLaterNewMakesADocument)
{
    const std::string path = dv::testing::TestOutputFolder("shell-start") + "/design.tro";
    WriteBytes(path, NewDesignBytes());
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(GetCmdLineFileName(), path.c_str());
    EXPECT_TRUE(frame->IsZoomed());
    // The start's New was the file's; the next one is the user's and makes a document.
    app->NewDocument();
    EXPECT_EQ(DocumentCount(), 2);
    Log().clear();
    Tick();
    // Neither what is new nor the initial dialog after a start with a file.
    EXPECT_EQ(shelltest::HookCalls(), Calls{"autoUpdate"});
}

TEST_F(CommandLine, AStartWithAMissingOrDamagedDesignReportsItAndEnds)
{
    const std::string folder = dv::testing::TestOutputFolder("shell-start-bad");
    const std::string good = NewDesignBytes();
    std::string wrongId = good;
    wrongId[12] = wrongId[12] == 'X' ? 'Y' : 'X';
    struct Case {
        const char* file;
        bool exists;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"missing.tro", false, "", "Cannot open "},
        {"short.tro", true, good.substr(0, 40), "Cannot open "},
        {"wrongid.tro", true, wrongId, "Format file isn't correct"},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.file;
        if (c.exists) WriteBytes(path, c.bytes);
        boxes.log.clear();
        EXPECT_FALSE(Start({path})) << c.file;
        EXPECT_NE(app->ExitInstance(), 0) << c.file;
        EXPECT_EQ(DocumentCount(), 0) << c.file;
        ASSERT_EQ(boxes.log.size(), 1u) << c.file;
        EXPECT_EQ(std::string(boxes.log[0].text.c_str()).rfind(c.message, 0), 0u) << boxes.log[0].text.c_str();
        // Nothing was written: the file is as it was, or still missing.
        EXPECT_EQ(std::filesystem::exists(path), c.exists) << c.file;
        if (c.exists) {
            EXPECT_EQ(ReadBytes(path), c.bytes) << c.file;
        }
        TearDown();
        SetUp();
    }
}

} // namespace
