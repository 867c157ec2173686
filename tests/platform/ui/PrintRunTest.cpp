// Printing from the command line: the test program started with "/p file" or "/pt file printer"
// prints its view without showing a window or asking anything, and its exit status says whether
// the document was written.
#include "platform/base/CommandLineInfo.h"
#include "platform/base/Services.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/MdiTestProgram.h"
#include "tests/platform/ui/UiTest.h"

#include <QApplication>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace mdi;

struct RunResult {
    int status = -1;
    int shown = 0;
    int documentsLeft = -1;
    std::string stderrText;
};

// Runs the test program as its main() does, with these arguments.
RunResult RunProgram(const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"mdi_test"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    dv::SetProgramArguments(static_cast<int>(argv.size()), argv.data());
    RunResult r;
    {
        dv::uitest::ShownWindows shown;
        CTestApp app;
        app.useCommandLine = true;
        ::testing::internal::CaptureStderr();
        r.status = AfxWinMain();
        r.stderrText = ::testing::internal::GetCapturedStderr();
        r.shown = shown.count;
        r.documentsLeft = app.GetOpenDocumentCount();
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        dv::test::ProcessEvents();
    }
    dv::SetProgramArguments(0, nullptr);
    return r;
}

class PrintRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = dv::uitest::OutputPath("print_run").c_str();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        doc = dir + "/loop.tro";
        std::ofstream(doc, std::ios::binary) << std::string("\x07\x00\x00\x00\x07\x00\x00\x00", 8);
    }
    std::string dir, doc;
    // A scripted box would wait for nobody; a print run must not reach it.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST_F(PrintRun, PrintToAPdfPrinterWritesOneA4PageWithoutAWindow)
{
    const std::string pdf = dir + "/loop.pdf";
    RunResult r = RunProgram({"/pt", doc, pdf});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(r.documentsLeft, 0);
    EXPECT_TRUE(boxes.log.empty());
    const std::string bytes = dv::uitest::ReadFileBytes(pdf);
    ASSERT_EQ(bytes.substr(0, 4), "%PDF");
    EXPECT_EQ(dv::uitest::PdfPageCount(bytes), 1);
    // A4 in points: 210 mm and 297 mm at 72 points to 25.4 mm.
    auto [w, h] = dv::uitest::PdfMediaBox(bytes);
    EXPECT_NEAR(w, 595.28, 0.5);
    EXPECT_NEAR(h, 841.89, 0.5);
    // Only the PDF is left beside the document: no temporary file.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(PrintRun, AFailedPrintEndsWithAFailureStatusAndSaysWhy)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message; // part of what standard error must hold
    };
    const std::string unwritable = dir + "/no folder/loop.pdf";
    const std::string missing = dir + "/missing.tro";
    const Case cases[] = {
        {"unwritable PDF", {"/pt", doc, unwritable}, "cannot be written"},
        {"missing document", {"/pt", missing, dir + "/out.pdf"}, "missing.tro"},
        {"unknown printer", {"/pt", doc, "No Such Printer 4711"}, "No Such Printer 4711"},
    };
    for (const Case& c : cases) {
        RunResult r = RunProgram(c.args);
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_EQ(r.shown, 0) << c.name;
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << c.name << ": " << r.stderrText;
    }
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/no folder"));
}

TEST_F(PrintRun, PrintGoesToTheCurrentPrinter)
{
    // "/p" names no printer: the one chosen in printer setup, here a PDF file.
    const std::string pdf = dir + "/current.pdf";
    dv::CurrentPrinter() = CString(pdf.c_str());
    RunResult r = RunProgram({"/p", doc});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(dv::uitest::PdfPageCount(dv::uitest::ReadFileBytes(pdf)), 1);

    // With no printer chosen the system's default printer is taken; where there is none the run
    // fails. (Only there: elsewhere it would print a real sheet.)
    dv::CurrentPrinter() = CString();
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        r = RunProgram({"/p", doc});
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.shown, 0);
        EXPECT_EQ(r.documentsLeft, 0);
    }
}

TEST_F(PrintRun, AnOrdinaryStartShowsTheMainWindow)
{
    // The counterpart: the same program opening the document shows its window and goes on.
    std::vector<const char*> argv{"mdi_test", doc.c_str()};
    dv::SetProgramArguments(static_cast<int>(argv.size()), argv.data());
    dv::uitest::ShownWindows shown;
    CTestApp app;
    app.useCommandLine = true;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_GE(shown.count, 1);
    EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    app.CloseAllDocuments(TRUE);
    app.m_pMainWnd->DestroyWindow();
    dv::test::ProcessEvents();
    dv::SetProgramArguments(0, nullptr);
}

} // namespace
