// Tools > Equation editor in the program: the document's command runs the standalone editor
// through the program's host. Compile the default model, export its curve, bring that file back
// as an external curve, save the model, and open it in a new editor: two curves.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "tests/TestOutput.h"
#include "tests/shell/app/ShellAppFixture.h"
#include "tools/EquationModelFile.h"
#include "tools/ui/EquationEditorDlg.h"

#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using E = CEquationEditorDlg;

TEST(EquationEditorEndToEnd, CompiledCurveExportedAndBroughtBackGivesTwoCurves)
{
    shelltest::EnsureGui();
    const std::string folder = dv::testing::TestOutputFolder("editor-end-to-end");
    tromod::SetCurveStyleFolder(folder.c_str());
    const CString exported = (folder + "/gd.txt").c_str(), model = (folder + "/buck.tromod").c_str();
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope fileScope(&files);
    files.Choose(exported);
    files.Choose(exported);
    files.Choose(model);
    files.Choose(model);

    CCtrolDoc doc;
    doc.SetHost(std::make_unique<CDesignHost>(doc));
    dv::ModalScripts scripts;
    scripts.Expect(E::IDD, [&](CDialog& d) {
        dv::test::Click(d, E::IDC_SET_DEFAULTS);
        dv::test::Click(d, E::IDC_EXPORT);
        dv::test::Click(d, E::IDC_ADD_EXTERNAL);
        dv::test::Click(d, E::IDC_SAVE_AS);
        dv::test::Click(d, IDOK);
    });
    scripts.Expect(E::IDD, [&](CDialog& d) {
        dv::test::Click(d, E::IDC_OPEN);
        auto& editor = static_cast<E&>(d);
        CGraphicsSetData& set = editor.GetGraphSet();
        EXPECT_EQ(editor.GetFunctionCount(), 1);
        EXPECT_EQ(editor.GetExternalCount(), 1);
        ASSERT_EQ(set.getNumFunctions(0), 2);
        ASSERT_EQ(set.getNumFunctions(1), 2);
        EXPECT_EQ(set.getName(0, 0), CString("Gd"));
        EXPECT_EQ(set.getName(0, 1), CString("gd"));
        // The exported curve, read back from its text, lies on the compiled one.
        ASSERT_EQ(set.getXptr(0, 1)->size(), 200u);
        for (size_t i : {size_t(0), size_t(100), size_t(199)}) {
            EXPECT_NEAR((*set.getYptr(0, 1))[i], (*set.getYptr(0, 0))[i], 1e-3);
            EXPECT_NEAR((*set.getYptr(1, 1))[i], (*set.getYptr(1, 0))[i], 1e-3);
        }
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdEquationEditor, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdEquationEditor, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(scripts.Remaining(), 0u);
    EXPECT_TRUE(scripts.Problems().empty());
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Transfer function was successfully exported!"));
    tromod::SetCurveStyleFolder("");
}

} // namespace
