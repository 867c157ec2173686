// Printing a design from the command line: "/pt design.tro out.pdf" prints the Bode magnitude pane
// of the design window to one A4 page of a PDF file with no window shown and ends with status 0;
// a file that cannot be read gives its message on standard error, writes nothing and ends with a
// failure status. Run in this process through the application object, and once as the program.
#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "shell/app/CtrolApp.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/shell/panes/FrameTestSupport.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Folder()
{
    const std::string dir = dv::testing::TestOutputFolder() + "/design-print";
    fs::create_directories(dir);
    return dir;
}

struct RunResult {
    int status = -1;
    int shown = 0;
    std::string stderrText;
};

// The program's start and end as its main() runs them, with these arguments.
RunResult RunInProcess(const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"dravoline"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    dv::SetProgramArguments(static_cast<int>(argv.size()), argv.data());
    RunResult r;
    {
        dv::uitest::ShownWindows shown;
        CCtrolApp app;
        ::testing::internal::CaptureStderr();
        r.status = AfxWinMain();
        r.stderrText = ::testing::internal::GetCapturedStderr();
        r.shown = shown.count;
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        dv::test::ProcessEvents();
    }
    dv::SetProgramArguments(1, std::vector<const char*>{"dravoline"}.data());
    SetCmdLineFileName(CString());
    return r;
}

class CommandLinePrint : public ::testing::Test {
protected:
    void SetUp() override { dv::frametest::EnsureGui(); }
    // A print run never waits for a person: a box reaching this double would be a fault.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST_F(CommandLinePrint, PrintsTheBodeMagnitudePaneToOneA4PageWithoutAWindow)
{
    const std::string tro = dv::testing::WriteBuckDesignFile(Folder() + "/buck.tro");
    const std::string pdf = Folder() + "/buck.pdf";
    fs::remove(pdf);
    const RunResult r = RunInProcess({"/pt", tro, pdf});
    EXPECT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.shown, 0);
    EXPECT_TRUE(boxes.log.empty());
    const std::string bytes = dv::uitest::ReadFileBytes(pdf);
    ASSERT_EQ(bytes.substr(0, 4), "%PDF");
    EXPECT_EQ(dv::uitest::PdfPageCount(bytes), 1);
    // A4 in points: 210 mm x 297 mm at 72 points to 25.4 mm.
    const auto [w, h] = dv::uitest::PdfMediaBox(bytes);
    EXPECT_NEAR(w, 210.0 * 72.0 / 25.4, 0.5);
    EXPECT_NEAR(h, 297.0 * 72.0 / 25.4, 0.5);
    // The graph's curves and text make a page far larger than an empty one.
    EXPECT_GT(bytes.size(), 10000u);
}

TEST_F(CommandLinePrint, AFileThatCannotBeReadIsReportedOnStandardErrorAndNothingIsWritten)
{
    const std::string good = dv::uitest::ReadFileBytes(dv::testing::WriteBuckDesignFile(Folder() + "/source.tro"));
    std::string wrongId = good;
    const size_t at = wrongId.find(CCtrolDoc::kIdentifier);
    ASSERT_NE(at, std::string::npos);
    wrongId.replace(at + std::strlen(CCtrolDoc::kIdentifier) - 2, 2, "xx");
    struct Case {
        const char* name;
        std::string bytes; // empty: no file
        const char* message;
    };
    const Case cases[] = {
        {"missing.tro", "", "missing.tro"},
        {"wrong-identifier.tro", wrongId, "wrong-identifier.tro"},
        {"truncated.tro", good.substr(0, good.size() / 3), "truncated.tro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tro = Folder() + "/" + c.name;
        const std::string pdf = tro + ".pdf";
        fs::remove(tro);
        fs::remove(pdf);
        if (!c.bytes.empty()) std::ofstream(tro, std::ios::binary) << c.bytes;
        const RunResult r = RunInProcess({"/pt", tro, pdf});
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.shown, 0);
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        EXPECT_FALSE(fs::exists(pdf));
        if (!c.bytes.empty()) {
            EXPECT_EQ(dv::uitest::ReadFileBytes(tro), c.bytes);
        }
    }
    EXPECT_TRUE(boxes.log.empty());
}

#ifdef DV_PROGRAM_PATH
// The program itself, as the README tells to run it: its exit status and standard error.
TEST_F(CommandLinePrint, TheProgramPrintsHeadlessAndEndsWithTheStatusOfThePrint)
{
    const std::string tro = dv::testing::WriteBuckDesignFile(Folder() + "/program.tro");
    const std::string pdf = Folder() + "/program.pdf";
    const std::string err = Folder() + "/program.err";
    fs::remove(pdf);
    struct Case {
        std::string document;
        int status; // 0: printed
    };
    for (const Case& c : {Case{tro, 0}, Case{Folder() + "/no-such-design.tro", 1}}) {
        SCOPED_TRACE(c.document);
        fs::remove(pdf);
        const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(DV_PROGRAM_PATH) + "' /pt '" +
                                    c.document + "' '" + pdf + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        if (c.status == 0) {
            EXPECT_EQ(WEXITSTATUS(raw), 0) << dv::uitest::ReadFileBytes(err);
            EXPECT_EQ(dv::uitest::PdfPageCount(dv::uitest::ReadFileBytes(pdf)), 1);
        } else {
            EXPECT_NE(WEXITSTATUS(raw), 0);
            EXPECT_FALSE(fs::exists(pdf));
            EXPECT_NE(dv::uitest::ReadFileBytes(err).find("no-such-design.tro"), std::string::npos) << dv::uitest::ReadFileBytes(err);
        }
    }
}
#endif

} // namespace
