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
#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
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

// A command's standard output; empty when it could not run or failed.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return pclose(pipe) == 0 ? out : std::string();
}

// A word of a page as pdftotext -bbox gives it: its text and box in points from the top left.
struct PdfWord {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<PdfWord> PdfWords(const std::string& pdf)
{
    const std::string html = Output("pdftotext -bbox '" + pdf + "' -");
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

bool Dark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }

// The dashes of a dotted line along one row (or column) of a picture between two places: runs of
// dark pixels no longer than `longest`.
int Dashes(const QImage& image, bool row, int at, int from, int to, int longest)
{
    int dashes = 0, run = 0;
    for (int i = std::max(from, 0); i <= to; ++i) {
        const bool inside = row ? (i < image.width() && at >= 0 && at < image.height())
                                : (i < image.height() && at >= 0 && at < image.width());
        const bool dark = inside && Dark(row ? image.pixel(i, at) : image.pixel(at, i));
        if (dark) {
            ++run;
        } else {
            if (run > 0 && run <= longest) ++dashes;
            run = 0;
        }
    }
    return dashes;
}

TEST_F(CommandLinePrint, ThePrintedPaneCarriesItsYTitleAndItsDottedLines)
{
    const std::string tro = dv::testing::WriteBuckDesignFile(Folder() + "/lines.tro");
    const std::string pdf = Folder() + "/lines.pdf";
    ASSERT_EQ(RunInProcess({"/pt", tro, pdf}).status, 0);
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils, which scripts/setup.sh installs) reads no text";

    // The Y-axis title of the magnitude graph, turned to read upwards: a box taller than wide,
    // in the letters of the page's other texts (which stand some 12 points high).
    const auto yTitle = std::find_if(words.begin(), words.end(), [](const PdfWord& w) {
        return w.text.find("(dB)") != std::string::npos && w.yMax - w.yMin > w.xMax - w.xMin &&
               w.xMax - w.xMin > 8;
    });
    EXPECT_NE(yTitle, words.end()) << "no upright \"(dB)\" title on the page";

    // The page as a picture at 150 dots per inch.
    constexpr double kDpi = 150, kPerPoint = kDpi / 72;
    const std::string png = Folder() + "/lines";
    ASSERT_EQ(std::system(("pdftoppm -r 150 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());

    // The 0 dB line: its label stands on it at the plot's left. A screen dot is 1.5 pixels here,
    // so the line's dashes are about 3 pixels long; a 400-pixel stretch holds some 66 of them.
    auto label = words.end();
    for (auto w = words.begin(); w + 1 != words.end(); ++w)
        if (w->text == "0" && (w + 1)->text == "dB" && std::abs(w->yMax - (w + 1)->yMax) < 1) label = w;
    ASSERT_NE(label, words.end()) << "no \"0 dB\" label on the page";
    const int left = static_cast<int>(label->xMin * kPerPoint);
    const int under = static_cast<int>(label->yMax * kPerPoint);
    int best = 0;
    for (int y = under - 3; y <= under + 6; ++y) best = std::max(best, Dashes(page, true, y, left, left + 400, 6));
    EXPECT_GE(best, 40) << "the dotted 0 dB line under its label";

    // The fc line: a dotted column across the plot (120 mm of it, some 118 dashes).
    int column = -1, most = 0;
    for (int x = 0; x < page.width(); ++x) {
        const int n = Dashes(page, false, x, 0, page.height() - 1, 6);
        if (n > most) most = n, column = x;
    }
    EXPECT_GE(most, 80) << "the dotted fc line (best column " << column << ")";
}

TEST_F(CommandLinePrint, ThePrintedCurvesAreAsWideAsOnScreenAndALegendNamesThem)
{
    const std::string tro = dv::testing::WriteBuckDesignFile(Folder() + "/legend.tro");
    const std::string pdf = Folder() + "/legend.pdf";
    ASSERT_EQ(RunInProcess({"/pt", tro, pdf}).status, 0);
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    // The legend stands under the X-axis title: one row per curve, its name beside a stretch of
    // its line.
    const auto xTitle = std::find_if(words.begin(), words.end(),
                                     [](const PdfWord& w) { return w.text.find("(Hz)") != std::string::npos; });
    ASSERT_NE(xTitle, words.end());
    std::vector<std::string> legend;
    for (const PdfWord& w : words)
        if (w.yMin > xTitle->yMax) legend.push_back(w.text);
    EXPECT_NE(std::find(legend.begin(), legend.end(), "G"), legend.end()) << "no \"G\" under the graph";
    EXPECT_NE(std::find(legend.begin(), legend.end(), "T"), legend.end()) << "no \"T\" under the graph";

    // G's pen is two screen pixels wide (half a millimetre on paper): at 150 dots per inch its
    // line is some three pixels thick in its own full green, not a pale hairline.
    const std::string png = Folder() + "/legend";
    ASSERT_EQ(std::system(("pdftoppm -r 150 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    auto green = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.red() < 60 && c.green() > 200 && c.blue() < 60;
    };
    int fullGreen = 0, thickest = 0;
    for (int x = 0; x < page.width(); ++x) {
        int run = 0;
        for (int y = 0; y < page.height(); ++y) {
            run = green(x, y) ? run + 1 : 0;
            fullGreen += run > 0;
            thickest = std::max(thickest, run);
        }
    }
    EXPECT_GT(fullGreen, 500) << "G drawn in its own green";
    EXPECT_GE(thickest, 2) << "G's line across";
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

// A print run that lacks what it prints, or where to: it says what is missing and how to call it,
// shows no window and ends with a failure status.
TEST_F(CommandLinePrint, AMissingArgumentIsNamedWithTheWayToCallIt)
{
    const std::string tro = dv::testing::WriteBuckDesignFile(Folder() + "/alone.tro");
    const struct {
        std::vector<std::string> args;
        const char* missing;
        const char* call;
    } cases[] = {
        {{"/pt", tro}, "/pt needs the printer or PDF file to print to.", "/pt design.tro design.pdf"},
        {{"/pt"}, "/pt needs the file to print and the printer or PDF file to print to.", "/pt design.tro design.pdf"},
        {{"/p"}, "/p needs the file to print.", "/p design.tro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const RunResult r = RunInProcess(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.shown, 0);
        EXPECT_NE(r.stderrText.find(std::string("Nothing was printed: ") + c.missing), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find(std::string("Call it as: dravoline ") + c.call), std::string::npos) << r.stderrText;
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
        // Without QT_LOGGING_RULES, as a person runs it.
        const std::string command = "env -u QT_LOGGING_RULES QT_QPA_PLATFORM=offscreen '" +
                                    std::string(DV_PROGRAM_PATH) + "' /pt '" + c.document + "' '" + pdf + "' 2>'" +
                                    err + "'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        if (c.status == 0) {
            EXPECT_EQ(WEXITSTATUS(raw), 0) << dv::uitest::ReadFileBytes(err);
            EXPECT_EQ(dv::uitest::PdfPageCount(dv::uitest::ReadFileBytes(pdf)), 1);
            // Qt's notices to its own developers ("This plugin does not support raise()") stay out.
            EXPECT_EQ(dv::uitest::ReadFileBytes(err), "");
        } else {
            EXPECT_NE(WEXITSTATUS(raw), 0);
            EXPECT_FALSE(fs::exists(pdf));
            EXPECT_NE(dv::uitest::ReadFileBytes(err).find("no-such-design.tro"), std::string::npos) << dv::uitest::ReadFileBytes(err);
        }
    }
    // No output file: the program says so and how to call it, and fails.
    const std::string command = "env -u QT_LOGGING_RULES QT_QPA_PLATFORM=offscreen '" + std::string(DV_PROGRAM_PATH) +
                                "' /pt '" + tro + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_NE(WEXITSTATUS(raw), 0);
    const std::string said = dv::uitest::ReadFileBytes(err);
    EXPECT_NE(said.find("Nothing was printed: /pt needs the printer or PDF file to print to."), std::string::npos) << said;
    EXPECT_NE(said.find("/pt design.tro design.pdf"), std::string::npos) << said;
    EXPECT_EQ(said.find("raise()"), std::string::npos) << said;
}

// Where no display is set and no platform chosen (a terminal without X, a CI job), the print
// still needs no screen: the program chooses the offscreen platform and prints.
TEST_F(CommandLinePrint, TheProgramPrintsWithNoDisplayAndNoPlatformChosen)
{
    const std::string tro = dv::testing::WriteBuckDesignFile(Folder() + "/no-display.tro");
    const std::string pdf = Folder() + "/no-display.pdf";
    const std::string err = Folder() + "/no-display.err";
    fs::remove(pdf);
    const std::string command = "env -u QT_LOGGING_RULES -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY '" +
                                std::string(DV_PROGRAM_PATH) + "' /pt '" + tro + "' '" + pdf + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 0) << dv::uitest::ReadFileBytes(err);
    EXPECT_EQ(dv::uitest::PdfPageCount(dv::uitest::ReadFileBytes(pdf)), 1);
    EXPECT_EQ(dv::uitest::ReadFileBytes(err), "");
}
#endif

} // namespace
