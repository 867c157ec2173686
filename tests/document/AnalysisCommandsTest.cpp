// The transient parameters and line-current spectrum commands: what the document gives its
// host, what an Apply changes, and that a cancelled dialog leaves the design as it was.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"

#include "tests/document/DesignFixtures.h"
#include "tests/document/RecordingHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using transient_settings::Settings;

// Plays the dialogs for a test: each override stores what the document passes in. The transient
// one can also apply settings while the command is still running, so the document is changed
// before it learns the answer.
struct TransientHost : dv::testing::RecordingHost {
    // What the "person" does inside the dialog: applies each of these in turn, then answers.
    std::vector<Settings> toApply;
    int answer = IDOK;
    // Holds what each apply call returned, in the order of toApply. It grows over repeated runs
    // until a test clears it.
    std::vector<Settings> answers;
    transient_settings::DialogInput given;
    int RunTransientParameters(transient_settings::DialogInput& input) override
    {
        // Copied before the loop overwrites input.settings, so given keeps the settings the dialog
        // opened with.
        given = input;
        for (const Settings& s : toApply) {
            answers.push_back(input.apply(s));
            // The input is a reference, so after the return the caller finds the last applied
            // settings in it.
            input.settings = s;
        }
        return answer;
    }
    std::vector<double> samples;
    double dt = 0;
    int RunLineCurrentFft(const std::vector<double>& s, double step) override
    {
        samples = s;
        dt = step;
        return IDCANCEL;
    }
};

TEST(TransientParametersCommand, AppliesAtOnceAndCancelPutsTheOpeningSettingsBack)
{
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(doc_cmd::kCmdTransientParameters), nullptr);
    auto doc = dv::testing::Type3Design();
    TransientHost& host = dv::testing::RecordHost<TransientHost>(*doc);
    // A copy by value: the command changes the record, and the check after Cancel needs the values
    // from before.
    const DocDatValues opened = doc->m_outerRecord.m_values;
    const CMatrix steps = doc->m_outerRecord.m_refStep;

    // Starting from the opening settings means only the four fields below differ.
    Settings custom = Settings::Of(opened);
    custom.mode = 1;
    custom.points = 4096;
    custom.timeStep = 2e-6;
    custom.shownShare = 0.5;
    host.toApply = {custom};
    host.answer = IDCANCEL;
    doc->OnCmdMsg(doc_cmd::kCmdTransientParameters, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(host.given.settings, Settings::Of(opened));
    EXPECT_EQ(host.given.fmin, doc->m_outerRecord.m_dat.fmin);
    ASSERT_EQ(host.answers.size(), 1u);
    EXPECT_EQ(host.answers[0].points, 4096) << "custom settings are kept by the record's update";
    EXPECT_GT(host.answers[0].bandwidth, 0);
    EXPECT_TRUE(doc->m_outerRecord.m_values == opened) << "Cancel restores what the record had";
    EXPECT_EQ(doc->m_outerRecord.m_refStep.GetRowCount(), steps.GetRowCount());

    // The host still has custom in toApply, so this run differs from the first only in its answer,
    // and the same changes must now stay.
    host.answers.clear();
    host.answer = IDOK;
    doc->OnCmdMsg(doc_cmd::kCmdTransientParameters, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc->m_outerRecord.m_values.transientPoints, 4096);
    EXPECT_EQ(doc->m_outerRecord.m_values.transientMode, 1);
    EXPECT_EQ(doc->m_outerRecord.m_values.transientShown, 0.5);
}

TEST(LineCurrentFftCommand, SamplesOneLinePeriod)
{
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(doc_cmd::kCmdLineCurrentFft), nullptr);
    auto doc = dv::testing::PfcDesign();
    TransientHost& host = dv::testing::RecordHost<TransientHost>(*doc);
    doc->OnCmdMsg(doc_cmd::kCmdLineCurrentFft, CN_COMMAND, nullptr, nullptr);
    const double omega = doc->m_outerRecord.m_values.pfcLine[DocDatValues::kPfcOmega];
    ASSERT_GT(omega, 0);
    ASSERT_EQ(host.samples.size(), 1024u);
    // The 1024 steps span one whole period, so the last sample lies one step before the period's
    // end and the first point is not repeated. At 50 Hz the period is 20 ms and the step 19.53 µs.
    EXPECT_NEAR(host.dt * 1024, 2 * M_PI / omega, 1e-15);
    // Sample k belongs to the time k·dt. The comparison is exact, so the samples must come from
    // the same function at the same instant.
    EXPECT_EQ(host.samples[1023], doc->m_outerRecord.GetLineCurrent(1023 * host.dt));

    // Before the line model was computed there is nothing to sample.
    CCtrolDoc fresh;
    TransientHost& freshHost = dv::testing::RecordHost<TransientHost>(fresh);
    fresh.OnCmdMsg(doc_cmd::kCmdLineCurrentFft, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(freshHost.samples.empty());
}

} // namespace
