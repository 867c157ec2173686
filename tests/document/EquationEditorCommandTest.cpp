// The equation editor command: the document has its host run the standalone editor, and without
// a window system nothing happens. The generic control system design, which edits its plant in
// the editor, no longer waits either.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"

#include "tests/document/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

struct EditorHost : dv::testing::RecordingHost {
    int RunEquationEditor() override
    {
        calls.push_back("equation editor");
        return IDOK;
    }
};

TEST(EquationEditorCommand, RunsTheHostsEditorAndNoLongerWaits)
{
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(doc_cmd::kCmdEquationEditor), nullptr);
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(doc_cmd::kCmdGenericControlSystem), nullptr);
    CCtrolDoc headless;
    EXPECT_EQ(headless.OnCmdMsg(doc_cmd::kCmdEquationEditor, CN_COMMAND, nullptr, nullptr), TRUE);

    CCtrolDoc doc;
    EditorHost& host = dv::testing::RecordHost<EditorHost>(doc);
    host.calls.clear();
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdEquationEditor, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(host.calls, std::vector<std::string>{"equation editor"});
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
