// The EMI spectrum command: the document has its host run the window, and without a window
// system nothing happens.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"

#include "tests/document/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

struct SpectrumHost : dv::testing::RecordingHost {
    void RunEMIFilterSpectrum() override { calls.push_back("emi spectrum"); }
};

TEST(EmiSpectrumCommand, RunsTheHostsWindowAndNoLongerWaits)
{
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(doc_cmd::kCmdEmiFilter), nullptr);
    CCtrolDoc headless;
    EXPECT_EQ(headless.OnCmdMsg(doc_cmd::kCmdEmiFilter, CN_COMMAND, nullptr, nullptr), TRUE);

    CCtrolDoc doc;
    SpectrumHost& host = dv::testing::RecordHost<SpectrumHost>(doc);
    host.calls.clear();
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdEmiFilter, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(host.calls, std::vector<std::string>{"emi spectrum"});
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
