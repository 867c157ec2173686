// How the design document starts its three sweeps: on the voltage-mode buck single loop (Type 3
// at 20 kHz and 60 degrees) with a host that logs what it is asked and makes "windows" that exist
// until the test ends them.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"

#include "tests/ArchiveBytes.h"
#include "tests/document/DesignFixtures.h"
#include "tests/document/RecordingHost.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

namespace {

using namespace dv::testing;

// The two window flags stand for real windows: an Open call sets its flag, HasFloatingWindow
// reports it, and it stays set until the test clears it. That is how a second start can find the
// first one's window still there.
struct SweepHost : RecordingHost {
    bool paramWindow = false, regulatorWindow = false;
    // The counts start at values the document would not pass (0 loops, loop -1), so the 1 and 0
    // checked later can only come from an Open call. sourceAnswer is the choice handed back by
    // RunSourceSweep.
    int loops = 0, loop = -1, sourceAnswer = 1;
    CString sourceText;
    bool OpenParamSweepWindow(int l, int active) override
    {
        calls.push_back("open param sweep");
        loops = l, loop = active;
        // The assignment is also the result: the window now exists and the document is told that
        // opening worked.
        return paramWindow = true;
    }
    bool OpenRegulatorSweepWindow() override
    {
        calls.push_back("open regulator sweep");
        return regulatorWindow = true;
    }
    bool HasFloatingWindow(DocFloatingWindow w) override
    {
        // && binds tighter than ?:, so regulatorWindow counts only for RegulatorSweep, and a kind
        // other than these two gives false.
        return w == DocFloatingWindow::ParamSweep ? paramWindow : w == DocFloatingWindow::RegulatorSweep && regulatorWindow;
    }
    void ActivateFloatingWindow(DocFloatingWindow w) override
    {
        calls.push_back(w == DocFloatingWindow::ParamSweep ? "activate param sweep" : "activate regulator sweep");
    }
    int RunSourceSweep(int& source, const CString& text) override
    {
        // The source is logged before it is overwritten, so the entry holds the value the document
        // passed in, not the answer.
        calls.push_back("source sweep " + std::to_string(source));
        sourceText = text;
        source = sourceAnswer;
        return IDOK;
    }
};

TEST(SweepStart, InputParametersSaveTheRecordsOnceAndCloseTheMethodBox)
{
    auto doc = Type3Design();
    SweepHost& host = RecordHost<SweepHost>(*doc);
    // The box has to be showing first, or the start would have nothing to close and nothing to
    // bring back at the end. Its own calls are then cleared from the log.
    doc->ShowMethodBox(TRUE);
    host.calls.clear();
    doc->OnSweepInputParameters();
    const double L = doc->m_outerRecord.GetPlant()->m_L;
    EXPECT_EQ(doc->m_paramSweepActive, 1);
    EXPECT_EQ(doc->m_methodBoxWasShown, 1);
    EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 0);
    EXPECT_EQ(host.loops, 1);
    EXPECT_EQ(host.loop, 0);
    EXPECT_EQ(doc->m_savedOuterRecord.GetPlant()->m_L, L);
    EXPECT_EQ(doc->m_savedOuterRecord.m_ccc.R1, doc->m_outerRecord.m_ccc.R1);
    EXPECT_EQ(doc->m_savedOuterRecord.m_dat.getFc(), doc->m_outerRecord.m_dat.getFc());
    const std::vector<std::string> expected = {"destroy", "post 32858", "open param sweep"};
    // Only the last three calls are compared, in order: the box goes before the sweep window
    // opens. Calls logged earlier in the start are left open.
    std::vector<std::string> tail(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, expected);

    // A second start brings the window forward and saves nothing again.
    doc->m_outerRecord.GetPlant()->m_L = 45e-6;
    host.calls.clear();
    doc->StartParamSweep();
    EXPECT_EQ(host.calls, std::vector<std::string>{"activate param sweep"});
    // The live plant now has 45e-6. Had the second start copied the records again, that edit would
    // have replaced the value the restore needs.
    EXPECT_EQ(doc->m_savedOuterRecord.GetPlant()->m_L, L);

    // The end with restore puts the saved record back and brings the method box back.
    host.paramWindow = false;
    doc->EndParamSweep(2);
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_L, L);
    EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 1);
}

TEST(SweepStart, CompleteDesignQuestionComesFirst)
{
    auto doc = Type3Design();
    SweepHost& host = RecordHost<SweepHost>(*doc);
    doc->m_completeDesignDone = 1;
    doc->m_completeDesignFresh = 1;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    // The answer is queued before the command, because the question is asked inside it.
    boxes.Answer(IDNO);
    doc->OnSweepInputParameters();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CCtrolDoc::kCompleteDesignQuestion);
    EXPECT_EQ(doc->m_paramSweepActive, 0);
    EXPECT_FALSE(host.paramWindow);
    boxes.Answer(IDYES);
    doc->OnSweepInputParameters();
    EXPECT_EQ(doc->m_completeDesignFresh, 0);
    EXPECT_EQ(doc->m_paramSweepActive, 1);
}

TEST(SweepStart, HeadlessStartsNothing)
{
    // No recording host is attached here, so neither command gets a window and both active flags
    // must stay 0.
    auto doc = Type3Design();
    doc->OnSweepInputParameters();
    doc->OnSweepCompensator();
    EXPECT_EQ(doc->m_paramSweepActive, 0);
    EXPECT_EQ(doc->m_regulatorSweepActive, 0);
}

TEST(SweepStart, CompensatorSweepTakesTheActiveLoop)
{
    auto doc = DoubleLoopDesign();
    SweepHost& host = RecordHost<SweepHost>(*doc);
    doc->m_activeLoop = 1;
    // Copied by value before the start, so the saved record is compared with the compensator as it
    // was then.
    const Ccc inner = doc->m_innerRecord.m_ccc;
    doc->OnSweepCompensator();
    EXPECT_EQ(doc->m_regulatorSweepActive, 1);
    EXPECT_EQ(doc->m_regulatorSweepLoop, 1);
    // (A copy keeps its own no-solution flag.)
    EXPECT_EQ(doc->m_savedInnerRecord.m_ccc.R2, inner.R2);
    EXPECT_EQ(doc->m_savedInnerRecord.m_ccc.C2, inner.C2);
    EXPECT_TRUE(host.regulatorWindow);
}

TEST(SweepStart, SourceCodeSweepRunsOnTheRememberedSourceAndKeepsTheChoice)
{
    auto doc = Type3Design();
    SweepHost& host = RecordHost<SweepHost>(*doc);
    doc->m_outerRecord.GetPlant()->m_equation = "return 1";
    doc->m_outerRecord.m_sensor.m_equation = "return 2";
    // Mode 0 passes the plant's text. The host answers 1, which is stored, so the next run passes
    // the sensor's text.
    doc->m_sourceSweepMode = 0;
    doc->OnSweepSourceCode();
    EXPECT_EQ(host.sourceText, "return 1");
    EXPECT_EQ(doc->m_sourceSweepMode, 1);
    host.sourceAnswer = 0;
    doc->OnSweepSourceCode();
    EXPECT_EQ(host.sourceText, "return 2");
    // 7 is neither the plant (0) nor the sensor (1), so the host gets an empty text.
    doc->m_sourceSweepMode = 7;
    doc->OnSweepSourceCode();
    EXPECT_EQ(host.sourceText, "");
}

// The source-code sweep edits equation texts: the equation plants' or the equation sensor's.
TEST(SweepStart, SourceCodeCommandFollowsTheEquationElements)
{
    for (int type : {2, 3, 16, 26, 27}) {
        SCOPED_TRACE(type);
        auto doc = Type3Design();
        doc->m_outerRecord.GetPlant()->m_type = type;
        CCtrolDoc::CommandState state;
        ASSERT_TRUE(doc->GetCommandRule(doc_cmd::kCmdSweepSourceCode, state));
        // Of the five types, 2 and 3 leave the command disabled, while 16, 26 and 27 enable it.
        EXPECT_EQ(state.enabled, type == 16 || type == 26 || type == 27);
    }
}

} // namespace
