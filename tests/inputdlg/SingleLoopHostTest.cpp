// The program's host runs the single-loop dialog on the document's input and hands back what
// the dialog ended with.
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"
#include "inputdlg/DataInpu.h"
#include "shell/app/DesignHost.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

namespace {

// Gives both tests the same complete input. fmax starts at 999e3, so the 500k typed later is a
// real change that the tests can tell from the starting value.
void FillInput(SingleLoopInput& input)
{
    input.plant = dv::inputdlgtest::DefaultPlant(3);
    dv::inputdlgtest::SetDivider(input.sensor);
    dv::inputdlgtest::SetModulator(input.modulator);
    dv::inputdlgtest::SetType3(input.compensator);
    input.fmin = 1;
    input.fmax = 999e3;
    input.fc = 20e3;
    input.phM = 60;
    input.phMmin = 5;
    input.title = "Single loop DC-DC converter";
}

TEST(SingleLoopHost, OkHandsTheDialogsAnswerBack)
{
    dv::inputdlgtest::EnsureGui();
    CCtrolDoc doc;
    CDesignHost host(doc);
    SingleLoopInput input;
    FillInput(input);
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    // Queued before the host call because the lambda acts on the dialog while RunSingleLoopInput
    // is still running; the click on OK is what lets that call return.
    scripts.Expect(CDataInpu::IDD, [](CDialog& dlg) {
        EXPECT_TRUE(dv::test::SetText(dlg, CDataInpu::IDC_FMAX, "500k"));
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(host.RunSingleLoopInput(input), IDOK);
    EXPECT_TRUE(boxes.log.empty());
    // ASSERT rather than EXPECT, since the next line dereferences the plant and a null one must
    // end the test here.
    ASSERT_TRUE(input.plant);
    EXPECT_EQ(input.plant->m_type, 3);
    EXPECT_EQ(input.sensor.m_type, 18);
    EXPECT_EQ(input.compensator.m_type, 4);
    EXPECT_EQ(input.compensator.m_aux, 2.5); // the reference survives the dialog
    // The typed "500k" comes back scaled by its suffix, 500 * 1e3; the fields below were not
    // edited and must keep FillInput's values.
    EXPECT_EQ(input.fmax, 500e3);
    EXPECT_EQ(input.fc, 20e3);
    EXPECT_EQ(input.phM, 60);
    EXPECT_EQ(input.phMmin, 5);
}

TEST(SingleLoopHost, CancelLeavesTheInputAsItWas)
{
    dv::inputdlgtest::EnsureGui();
    CCtrolDoc doc;
    CDesignHost host(doc);
    SingleLoopInput input;
    FillInput(input);
    // Taken before the dialog runs, so the later comparison checks for the same plant object, not
    // merely an equal one.
    const CPlant* plant = input.plant.get();
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    scripts.Expect(CDataInpu::IDD, [](CDialog& dlg) {
        // Edits before cancelling, so that an edit leaking into the input would show as 500e3
        // instead of 999e3.
        dv::test::SetText(dlg, CDataInpu::IDC_FMAX, "500k");
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(host.RunSingleLoopInput(input), IDCANCEL);
    EXPECT_EQ(input.plant.get(), plant);
    EXPECT_EQ(input.fmax, 999e3);
}

} // namespace
