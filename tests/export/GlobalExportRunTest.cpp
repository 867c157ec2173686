// What OK of the global export does: the band through the document's host, the prefix, the files,
// the message about files that could not be written, and the settings afterwards.
#include "export/GlobalExportTexts.h"

#include "document/CtrolDoc.h"
#include "document/ExportChecks.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "tests/document/Type3Design.h"
#include "tests/document/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;
namespace fs = std::filesystem;
using S = GlobalExportChecks;

// Records the band it is shown and answers with the band it was told to.
class BandHost : public CtrolDocHost {
public:
    // The band is both input and output. It is copied before being changed, so shown keeps what
    // the export proposed. On cancel it goes back untouched.
    int RunFunctionBandExport(export_checks::FrequencyBand& band) override
    {
        shown.push_back(band);
        if (!ok) return IDCANCEL;
        band.fmin = answer.fmin;
        band.fmax = answer.fmax;
        band.points = answer.points;
        band.spacing = answer.spacing;
        band.separator = answer.separator;
        return IDOK;
    }
    bool ok = true;
    // In order: lowest and highest frequency, points, spacing and separator. The values differ
    // from what the tests store in the document, so a kept answer can be told from an old setting.
    GlobalExportBand answer{100, 1e6, 13, 0, 2};
    std::vector<export_checks::FrequencyBand> shown;
};

// A set, because a directory is listed in no fixed order. Subfolders would be listed too.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// getline removes only the line feed, so a line ending in CR LF keeps its carriage return, and the
// expected text must include it.
std::string FirstLine(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

class GlobalExportRun : public ::testing::Test {
protected:
    GlobalExportRun() : boxScope(&boxes), dialogScope(&dialogs)
    {
        doc = Type3Doc();
        DocDatValues& v = doc->m_outerRecord.m_values;
        // Of the three transients only the reference step stays enabled.
        v.refStepEnable = 1;
        v.ioStepEnable = 0;
        v.vinStepEnable = 0;
        auto h = std::make_unique<BandHost>();
        // The plain pointer is taken before ownership moves to the document; it is valid as long
        // as the document keeps this host.
        host = h.get();
        doc->SetHost(std::move(h));
        out = users.root + "/out";
        fs::create_directories(out);
        // A folder plus the start of a file name: the export appends endings such as _TF.txt,
        // which gives buck_TF.txt.
        prefix = out + "/buck";
    }
    std::string Settings() const { return users.ConfigDir() + "/DVLGlobalExp.cfg"; }
    // False means that the user cancelled the band or the prefix. Runs that write no file, or fail
    // to write some, still return true.
    bool Run(const GlobalExportChecks& checks)
    {
        return global_export::Export(*doc, checks, Settings().c_str());
    }
    static GlobalExportChecks Only(std::initializer_list<int> boxes)
    {
        // Starts from a newly constructed object and not from SetDefaults, so that the listed
        // boxes are the ones the test ticks.
        GlobalExportChecks checks;
        for (int box : boxes) checks.states[box] = 1;
        return checks;
    }

    // Declared first and so destroyed last: the user folders outlast the document and the scopes.
    TempUserFolders users;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope;
    std::unique_ptr<CCtrolDoc> doc;
    BandHost* host = nullptr;
    std::string out, prefix;
};

// Loop data is not a function of a chosen frequency band, so the band window is skipped and only
// the prefix is asked for.
TEST_F(GlobalExportRun, OuterLoopDataAloneAsksNoBandAndWritesOneFile)
{
    // The answer is queued before the run, since the export asks for the prefix while it is
    // running.
    dialogs.Choose(prefix.c_str());
    ASSERT_TRUE(Run(Only({S::kOuterLoopData})));
    EXPECT_TRUE(host->shown.empty());
    ASSERT_EQ(dialogs.log.size(), 1u);
    const dv::FileDialogRequest& request = dialogs.log[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, CString("Select folder and write prefix..."));
    // Without a default extension or filter the chosen text stays a bare prefix, to which
    // _Loop.txt is added.
    EXPECT_TRUE(request.defaultExtension.IsEmpty());
    EXPECT_TRUE(request.filter.IsEmpty());
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"buck_Loop.txt"}));
    EXPECT_TRUE(boxes.log.empty());
    // The folder is remembered under the export's own key, and the states are saved.
    EXPECT_TRUE(fs::is_regular_file(users.ConfigDir() + "/DVLLastPathGE.cfg"));
    GlobalExportChecks read;
    // Read back through the export's own loader, so saving and loading are checked together.
    ASSERT_TRUE(global_export::LoadSettings(read, Settings().c_str()));
    EXPECT_EQ(read.states, Only({S::kOuterLoopData}).states);
}

// The band window starts from the document's stored values, limited to the study range, and its
// answer is written back to the document. Both directions are checked: first what the host was
// shown, then what the document holds.
TEST_F(GlobalExportRun, BandOpensOnTheStudyRangeAndItsAnswerIsKept)
{
    doc->m_exportFmin = 1;
    doc->m_exportFmax = 500000;
    doc->m_exportPoints = 40;
    doc->m_exportSeparator = 1;
    dialogs.Choose(prefix.c_str());
    ASSERT_TRUE(Run(Only({S::kOuterTF, S::kG, S::kT})));
    ASSERT_EQ(host->shown.size(), 1u);
    const export_checks::FrequencyBand& shown = host->shown[0];
    EXPECT_EQ(shown.caption, CString("Transference functions exporting data..."));
    // The Type 3's study range is 10 Hz to 1 MHz: the stored 1 Hz is raised to it, 500 kHz kept.
    EXPECT_EQ(shown.lower, 10.0);
    EXPECT_EQ(shown.upper, 1e6);
    EXPECT_EQ(shown.fmin, 10.0);
    EXPECT_EQ(shown.fmax, 500000.0);
    EXPECT_EQ(shown.points, 40);
    EXPECT_EQ(shown.separator, 1);
    // The answer (100 Hz to 1 MHz, 13 points, commas) is the document's for the next export.
    EXPECT_EQ(doc->m_exportFmin, 100.0);
    EXPECT_EQ(doc->m_exportFmax, 1e6);
    EXPECT_EQ(doc->m_exportPoints, 13);
    EXPECT_EQ(doc->m_exportSeparator, 2);
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"buck_TF.txt"}));
    // Two functions with a magnitude and an angle each, after the frequency, make five columns.
    // Separator 2 is the comma, and the degree mark is the single byte BA, not a UTF-8 pair.
    EXPECT_EQ(FirstLine(prefix + "_TF.txt"), "Freq(Hz),Gmod(dB),Garg(\xBA),Tmod(dB),Targ(\xBA)\r");
}

// The band is asked for as soon as a function box is ticked, even if no file comes of it. The
// group box without a function, and inner functions on a single loop, both end as a successful run
// with an empty folder.
TEST_F(GlobalExportRun, EveryFunctionFileAsksForTheBand)
{
    const struct {
        const char* name;
        GlobalExportChecks checks;
        std::set<std::string> files;
    } cases[] = {
        {"outer functions without a function ticked", Only({S::kOuterTF}), {}},
        {"one additional function", Only({S::kZiOl}), {"buck_ATF.txt"}},
        {"inner functions of a single loop", Only({S::kInnerTF, S::kK}), {}},
    };
    for (const auto& c : cases) {
        // The folder and the host's record are shared by the rows, so both are emptied before each
        // run.
        fs::remove_all(out);
        fs::create_directories(out);
        host->shown.clear();
        dialogs.Choose(prefix.c_str());
        EXPECT_TRUE(Run(c.checks)) << c.name;
        EXPECT_EQ(host->shown.size(), 1u) << c.name;
        EXPECT_EQ(FilesIn(out), c.files) << c.name;
    }
}

// The band comes before the prefix, so cancelling the band means that no file dialog opens.
// Cancelling at either point leaves no exported file and saves no settings.
TEST_F(GlobalExportRun, CancelledBandOrPrefixWritesNothing)
{
    GlobalExportChecks checks;
    checks.SetDefaults();
    host->ok = false;
    EXPECT_FALSE(Run(checks));
    EXPECT_TRUE(dialogs.log.empty());
    // The band's cancel changes none of the stored export settings.
    EXPECT_EQ(doc->m_exportPoints, 100);

    // The band is accepted this time, so the run gets as far as the prefix, which is then
    // cancelled.
    host->ok = true;
    dialogs.Cancel();
    EXPECT_FALSE(Run(checks));
    EXPECT_TRUE(FilesIn(out).empty());
    EXPECT_FALSE(fs::exists(Settings()));
    EXPECT_TRUE(boxes.log.empty());
}

// A file that fails does not stop the others. The failures are collected and shown in one box at
// the end, in the order loop data then additional functions, with a line feed between the names
// and none after the last.
TEST_F(GlobalExportRun, UnwrittenFilesAreListedOnceAfterTheRest)
{
    GlobalExportChecks checks;
    checks.SetDefaults();
    checks.states[S::kGvv] = 1;
    // Gives the enabled reference step a small block of data, so that its transient file has
    // something to write.
    ASSERT_EQ(doc->m_outerRecord.m_refStep.Allocate(3, 2), 1);
    // A folder standing where the file should go makes opening it for writing fail whatever the
    // user's rights, which removing write permission would not ensure for root.
    fs::create_directories(prefix + "_Loop.txt");
    fs::create_directories(prefix + "_ATF.txt");
    dialogs.Choose(prefix.c_str());
    ASSERT_TRUE(Run(checks));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text.str(),
              "These files could not be written:\n" + prefix + "_Loop.txt\n" + prefix + "_ATF.txt");
    EXPECT_TRUE(fs::is_regular_file(prefix + "_TransRefe.txt"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "_TF.txt"));
    // The export still ends as done: the states are saved.
    EXPECT_TRUE(fs::is_regular_file(Settings()));
}

// For the nonzero design types listed, the loop function boxes are enabled exactly when the outer
// box is ticked. Design type 0 is the reverse: ticked disables them and unticked enables them.
TEST(GlobalExportBoxes, LoopFunctionsFollowTheOuterFunctionBox)
{
    const struct {
        int designType;
        bool outerTicked;
        bool enabled;
    } cases[] = {{1, true, true}, {1, false, false}, {2, true, true}, {5218, false, false}, {0, true, false},
                 {0, false, true}};
    for (const auto& c : cases)
        EXPECT_EQ(global_export::LoopFunctionBoxesEnabled(c.designType, c.outerTicked), c.enabled)
            << c.designType << " " << c.outerTicked;
}

} // namespace
