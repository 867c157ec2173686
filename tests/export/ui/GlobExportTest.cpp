// The global export dialog on the Type 3 design, opened by the design's command through the
// program's host and driven as a person would: the boxes it offers, its buttons, the band
// dialog it opens on OK, the files it writes and the boxes it remembers.
#include "export/ui/GlobExport.h"

#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "tools/ui/EXtfs.h"

#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/shell/dialogkit/DialogKitTest.h"
#include "tests/TestOutput.h"
#include "tests/document/Type3Design.h"
#include "tests/document/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using D = CGlobExport;
using S = GlobalExportChecks;
using dv::test::Click;
using dv::test::IsChecked;
using dv::test::IsEnabled;

// GlobalExportChecks lists its groups as box indices, while the test driver takes control ids, so
// an index has to pass through kIds before it reaches IsEnabled or IsChecked.
int Id(int box) { return S::kIds[box]; }

// Members are built in the order declared and destroyed in reverse: boxes and files exist before
// their scopes take their addresses, the temporary user folders are in place before the
// constructor body loads the design, and the document goes before the services it runs on. Keep
// that order when adding a member.
class GlobExportTest : public ::testing::Test {
protected:
    GlobExportTest() : boxScope(&boxes), fileScope(&files)
    {
        dv::dialogkittest::EnsureGui();
        doc = dv::testing::Type3Doc();
        DocDatValues& v = doc->m_outerRecord.m_values;
        // One step on and two off, so a test can tell boxes that follow the design from boxes that
        // are simply all on or all off.
        v.refStepEnable = 1;
        v.ioStepEnable = 0;
        v.vinStepEnable = 0;
        // Gives the reference step storage of its own, since it is the one step switched on; the
        // expected 1 stops a failed allocation from going unnoticed.
        EXPECT_EQ(doc->m_outerRecord.m_refStep.Allocate(3, 2), 1);
        doc->SetHost(std::make_unique<CDesignHost>(*doc));
        // The folder lies under the root of the temporary user folders, so Written() lists what
        // the export put there and nothing from elsewhere.
        out = users.root + "/out";
        fs::create_directories(out);
    }
    // The design window's Ctrl+G.
    void RunCommand() { EXPECT_TRUE(doc->OnCmdMsg(doc_cmd::kCmdExportGlobal, CN_COMMAND, nullptr, nullptr)); }
    std::set<std::string> Written() const
    {
        // A set, because directory_iterator gives the entries in no fixed order; the names come
        // without their folder so they compare with short literals.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) names.insert(entry.path().filename().string());
        return names;
    }

    TempUserFolders users;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope fileScope;
    dv::ModalScripts scripts;
    std::unique_ptr<CCtrolDoc> doc;
    std::string out;
};

TEST_F(GlobExportTest, OpensOnWhatTheDesignCanGiveAndItsButtonsWorkTheirGroups)
{
    // The script is queued first and runs while the dialog is open inside RunCommand(), which does
    // not return until the script has closed the dialog.
    scripts.Expect(D::IDD, [](CDialog& d) {
        // A single loop has no inner loop; only the reference step is switched on.
        for (int box : {S::kInnerLoopData, S::kInnerTF, S::kIoStep, S::kVinStep}) {
            // Both states are checked, since a disabled box can still carry a tick, as the loop
            // functions show further down.
            EXPECT_FALSE(IsEnabled(d, Id(box))) << Id(box);
            EXPECT_FALSE(IsChecked(d, Id(box))) << Id(box);
        }
        EXPECT_TRUE(IsChecked(d, D::IDC_OUTER_LOOP_DATA));
        EXPECT_TRUE(IsChecked(d, D::IDC_REF_STEP));
        EXPECT_TRUE(IsChecked(d, D::IDC_OUTER_TF));
        EXPECT_TRUE(IsEnabled(d, D::IDC_A));

        // The loop functions follow the outer loop's function box, their ticks kept.
        dv::test::Tick(d, D::IDC_OUTER_TF, false);
        for (int id : {D::IDC_G, D::IDC_CL, D::IDC_CHECK_LOOP_FUNCTIONS, D::IDC_UNCHECK_LOOP_FUNCTIONS})
            EXPECT_FALSE(IsEnabled(d, id)) << id;
        EXPECT_TRUE(IsChecked(d, D::IDC_G));
        dv::test::Tick(d, D::IDC_OUTER_TF, true);
        EXPECT_TRUE(IsEnabled(d, D::IDC_G));
        EXPECT_TRUE(IsEnabled(d, D::IDC_UNCHECK_LOOP_FUNCTIONS));

        // This button works here because the outer loop's function box was ticked again just
        // above; without that tick it is disabled.
        Click(d, D::IDC_UNCHECK_LOOP_FUNCTIONS);
        for (int box : S::kLoopFunctionBoxes) EXPECT_FALSE(IsChecked(d, Id(box))) << Id(box);
        Click(d, D::IDC_CHECK_ADDITIONAL);
        for (int box : S::kAdditionalBoxes) EXPECT_TRUE(IsChecked(d, Id(box))) << Id(box);
        // The groups do not reach into each other.
        EXPECT_TRUE(IsChecked(d, D::IDC_OUTER_LOOP_DATA));
        // The loop functions were cleared and the additional boxes set by the clicks before, so
        // these two clicks have to reverse both groups and cannot pass by doing nothing.
        Click(d, D::IDC_CHECK_LOOP_FUNCTIONS);
        for (int box : S::kLoopFunctionBoxes) EXPECT_TRUE(IsChecked(d, Id(box))) << Id(box);
        Click(d, D::IDC_UNCHECK_ADDITIONAL);
        for (int box : S::kAdditionalBoxes) EXPECT_FALSE(IsChecked(d, Id(box))) << Id(box);
        Click(d, IDCANCEL);
    });
    RunCommand();
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(files.log.empty());
    // Opening wrote the boxes as adjusted to the design.
    EXPECT_EQ(fs::file_size(users.ConfigDir() + "/DVLGlobalExp.cfg"), 114u);
}

// Three scripts are used up in the order they were queued. The first RunCommand() takes the global
// dialog and, inside its click on OK, the band dialog; the second RunCommand() takes the last
// script.
TEST_F(GlobExportTest, OkAsksTheBandWritesTheFilesAndTheBoxesComeBack)
{
    const std::string prefix = out + "/buck";
    // The answer is a prefix, not a file name: the export adds its own endings, so "buck" becomes
    // "buck_Loop.txt" and so on.
    files.Choose(prefix.c_str());
    scripts.Expect(D::IDD, [](CDialog& d) {
        // Ticks the whole group, so the second opening can show which of these ticks were kept and
        // which were lost.
        Click(d, D::IDC_CHECK_ADDITIONAL);
        Click(d, IDOK);
    });
    scripts.Expect(CEXtfs::IDD, [](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, CString("Transference functions exporting data..."));
        EXPECT_EQ(dv::test::Text(d, CEXtfs::IDC_LOWER_LABEL), CString("(>= 10Hz)"));
        dv::test::SetText(d, CEXtfs::IDC_POINTS, "13");
        dv::test::SetText(d, CEXtfs::IDC_MINIMUM, "100");
        Click(d, IDOK);
    });
    scripts.Expect(D::IDD, [](CDialog& d) {
        // Three of the additional boxes are not remembered.
        for (int box : S::kAdditionalBoxes) {
            // For example kGi2vi was ticked in the first run and must come back clear, while a box
            // outside these three must come back ticked.
            const bool remembered = box != S::kGi2viOl && box != S::kGi2vi && box != S::kZiOl;
            EXPECT_EQ(IsChecked(d, Id(box)), remembered) << Id(box);
        }
        Click(d, IDCANCEL);
    });
    RunCommand();
    // The whole set is compared, so an extra file fails too: with the input and output steps off,
    // the reference step is the one step with a file.
    EXPECT_EQ(Written(), (std::set<std::string>{"buck_Loop.txt", "buck_TransRefe.txt", "buck_TF.txt", "buck_ATF.txt"}));
    EXPECT_EQ(doc->m_exportPoints, 13);
    EXPECT_EQ(doc->m_exportFmin, 100.0);
    // An assertion, not an expectation, because the next line indexes the log.
    ASSERT_EQ(files.log.size(), 1u);
    EXPECT_EQ(files.log[0].title, CString("Select folder and write prefix..."));
    RunCommand();
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(GlobExportTest, CancelledBandOrPrefixLeavesTheDialogOpen)
{
    files.Cancel();
    scripts.Expect(D::IDD, [](CDialog& d) {
        Click(d, IDOK); // the band dialog is cancelled
        Click(d, IDOK); // the band is accepted, the prefix dialog cancelled
        EXPECT_TRUE(dv::test::IsVisible(d, IDOK));
        Click(d, IDCANCEL);
    });
    scripts.Expect(CEXtfs::IDD, [](CDialog& d) { Click(d, IDCANCEL); });
    scripts.Expect(CEXtfs::IDD, [](CDialog& d) { Click(d, IDOK); });
    RunCommand();
    EXPECT_EQ(scripts.Remaining(), 0u);
    EXPECT_TRUE(scripts.Problems().empty());
    // OK was clicked twice but the prefix was asked once: cancelling the band ends the export
    // before the file dialog comes up.
    EXPECT_EQ(files.log.size(), 1u);
    EXPECT_TRUE(Written().empty());
}

TEST_F(GlobExportTest, HelpOpensItsPage)
{
    // The viewer is declared before its scope, so it outlives the scope that points to it.
    dv::RecordingHelpViewer help;
    dv::HelpScope helpScope(&help);
    scripts.Expect(D::IDD, [](CDialog& d) {
        Click(d, D::IDC_HELP_BUTTON);
        Click(d, IDCANCEL);
    });
    RunCommand();
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].page, CString("Exportglobal.htm"));
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(GlobExportTest, PictureForALook)
{
    const std::string path = dv::testing::TestOutputFolder("export") + "/export-global.png";
    // Captures by reference to reach path, which is sound because the script runs inside
    // RunCommand() below, while path still exists.
    scripts.Expect(D::IDD, [&](CDialog& d) {
        EXPECT_TRUE(dv::SavePng(&d, CString(path.c_str())));
        Click(d, IDCANCEL);
    });
    RunCommand();
    EXPECT_TRUE(scripts.Problems().empty());
}

} // namespace
