// The component database command: the document has its host run the dialog; without a window
// system nothing happens.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"

#include "tests/document/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

struct DatabaseHost : dv::testing::RecordingHost {
    void RunZurorezor() override { calls.push_back("zurorezor"); }
};

TEST(ZurorezorCommand, RunsTheHostsDialogAndNoLongerWaits)
{
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(doc_cmd::kCmdZurorezor), nullptr);
    CCtrolDoc headless;
    EXPECT_EQ(headless.OnCmdMsg(doc_cmd::kCmdZurorezor, CN_COMMAND, nullptr, nullptr), TRUE);

    CCtrolDoc doc;
    DatabaseHost& host = dv::testing::RecordHost<DatabaseHost>(doc);
    host.calls.clear();
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdZurorezor, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(host.calls, std::vector<std::string>{"zurorezor"});
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
