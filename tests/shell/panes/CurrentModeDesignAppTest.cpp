// The current-controlled designs in the program itself: from a new design window, the design
// command opens its data input, every element is set through its own dialog, the design points are
// picked on the solution maps, and OK leaves a design that the design window draws; "Modify data"
// opens the same input again on it.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "inputdlg/DLDataInput.h"
#include "inputdlg/FrecPhas.h"
#include "inputdlg/PeakCMCDataIn.h"
#include "inputdlg/Planta.h"
#include "plants/ui/PlantDlg.h"
#include "shell/app/AppResources.h"
#include "shell/app/CtrolApp.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/shell/panes/ProgramFixture.h"

#include "core/AppState.h"
#include "core/NameTables.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using dv::test::Choose;
using dv::test::Click;

// Each test queues a script for the data input dialog in a ModalScripts object, then sends the
// design command to the main window; the script answers the dialog while that command is still
// running. Inside it, an answer for each nested dialog is queued just before the click or choice
// that opens it. Once the command returns, the test checks that no script is left over and no
// message box appeared, then reads the result from the document's records. The fixture's window
// pointers are shared by its helpers, so StartWithNewDesign has to succeed before a command is
// sent or a picture saved.
constexpr UINT kSolutionMap = 196;

// Confirms the element dialog the next step opens with its defaults.
void ConfirmElement(dv::ModalScripts& scripts, UINT dialog)
{
    // This only queues the answer, so the call must come before the action that opens the dialog,
    // never after it.
    scripts.Expect(dialog, [](CDialog& d) { Click(d, IDOK); });
}

class CurrentModeDesignApp : public dv::frametest::ProgramTest {
protected:
    // Starts on a design file (so that no start dialog asks anything), then makes a new design
    // window; its document, or null.
    CCtrolDoc* StartWithNewDesign()
    {
        const std::string dir = dv::testing::TestOutputFolder() + "/current-mode-designs";
        // SavePicture writes into this folder too and does not create it itself.
        std::filesystem::create_directories(dir);
        const std::string path = dv::testing::WriteBuckDesignFile(dir + "/start.tro");
        if (!Start({path})) return nullptr;
        main = GetMainFrame();
        if (!main) return nullptr;
        main->MoveWindow(0, 0, 1600, 900);
        dv::test::ProcessEvents();
        app->OnFileNew();
        dv::test::ProcessEvents();
        // The active window is now the new design, not the one of start.tro; a failed cast leaves
        // frame null and the result null.
        frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
        return frame ? frame->GetCtrolDoc() : nullptr;
    }
    // SendMessage returns only after the command is handled, so the tests can check the outcome on
    // the next line.
    void Command(UINT id) { main->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void SavePicture(const char* name)
    {
        dv::test::ProcessEvents();
        // Every pane is invalidated and painted at once, so that the picture shows the current
        // design and not an earlier drawing.
        for (const PaneCell& cell : CChildFrame::Cells()) {
            CWnd* pane = frame->GetPane(cell.row, cell.column);
            pane->Invalidate(TRUE);
            pane->UpdateWindow();
        }
        const std::string png = dv::testing::TestOutputFolder() + "/current-mode-designs/" + name;
        EXPECT_TRUE(dv::SavePng(frame, CString(png.c_str())));
    }
    std::string Messages() const
    {
        std::string all;
        // The line break after each text makes even a box with an empty text show up as a
        // non-empty result.
        for (const auto& b : boxes.log) all += std::string(b.text) + "\n";
        return all;
    }

    CMainFrame* main = nullptr;
    CChildFrame* frame = nullptr;
};

// |T| of a record's loop at its crossover frequency.
double LoopGainAtCrossover(const CDocDat& r)
{
    // The point s = j·2π·fc on the imaginary axis: fc = 20 kHz gives about 125664 rad/s. The
    // compensator takes the same point as separate real and imaginary parts.
    const std::complex<double> s(0, 2 * std::numbers::pi * r.m_dat.getFc());
    return std::abs(r.EvalLoopWithoutCompensator(s) * r.m_compensator.Evaluate(0, s.imag()));
}

TEST_F(CurrentModeDesignApp, AverageCurrentControlFromTheMainWindowAndModifyData)
{
    CCtrolDoc* doc = StartWithNewDesign();
    ASSERT_NE(doc, nullptr);
    using D = CDLDataInput;
    dv::ModalScripts scripts;
    // A failed ASSERT in here leaves only this lambda, not the test, and the dialog's OK is then
    // not clicked. The lambda uses scripts and doc by reference, and both outlive the command.
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        ConfirmElement(scripts, CPlantDlg::IDD);
        ASSERT_TRUE(Choose(dlg, D::IDC_PLANT_COMBO, GetPlantDisplayName(40)));
        ConfirmElement(scripts, CPlanta::IDD);
        ASSERT_TRUE(Choose(dlg, D::IDC_INNER_SENSOR_COMBO, doc->GetSensorComboName(20)));
        ConfirmElement(scripts, CPlanta::IDD);
        ASSERT_TRUE(Choose(dlg, D::IDC_INNER_COMP_COMBO, doc->GetRegulatorComboName(17)));
        ConfirmElement(scripts, kSolutionMap);
        Click(dlg, D::IDC_INNER_MAP);
        ConfirmElement(scripts, CPlanta::IDD);
        ASSERT_TRUE(Choose(dlg, D::IDC_OUTER_SENSOR_COMBO, doc->GetSensorComboName(18)));
        ConfirmElement(scripts, CPlanta::IDD);
        ASSERT_TRUE(Choose(dlg, D::IDC_OUTER_COMP_COMBO, doc->GetRegulatorComboName(17)));
        ConfirmElement(scripts, kSolutionMap);
        Click(dlg, D::IDC_OUTER_MAP);
        Click(dlg, IDOK);
    });
    Command(ID_DESIGN_AVERAGE_CURRENT);
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // entry.
    EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_EQ(scripts.Remaining(), 0u);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignDoubleLoop);
    ASSERT_NE(doc->m_innerRecord.GetPlant(), nullptr);
    EXPECT_EQ(doc->m_innerRecord.GetPlant()->m_type, 40);
    // Both loops cross over where the maps' default points put them.
    EXPECT_NEAR(doc->m_innerRecord.m_dat.getFc(), 20e3, 1);
    EXPECT_GT(doc->m_outerRecord.m_dat.getFc(), 0);
    EXPECT_NEAR(LoopGainAtCrossover(doc->m_innerRecord), 1.0, 1e-3);
    // The outer loop is held to 1 % (0.99 to 1.01), ten times looser than the inner one.
    EXPECT_NEAR(LoopGainAtCrossover(doc->m_outerRecord), 1.0, 1e-2);
    SavePicture("average-current-design.png");

    // Modify data opens the input on the design: the picked points are there.
    std::string innerFc, outerFc;
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        // The texts are copied out while the dialog is open and compared after it has closed.
        innerFc = std::string(dv::test::Text(dlg, D::IDC_INNER_FC));
        outerFc = std::string(dv::test::Text(dlg, D::IDC_OUTER_FC));
        Click(dlg, IDCANCEL);
    });
    Command(doc_cmd::kCmdModifyData);
    EXPECT_EQ(scripts.Remaining(), 0u);
    // Only the first two characters count, so "20k" and "20000" both pass.
    EXPECT_EQ(innerFc.substr(0, 2), "20");
    EXPECT_NE(outerFc, "0");
    // Cancelling the input must leave the design type as it was.
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignDoubleLoop);
}

TEST_F(CurrentModeDesignApp, PeakCurrentModeControlFromTheMainWindowAndModifyData)
{
    CCtrolDoc* doc = StartWithNewDesign();
    ASSERT_NE(doc, nullptr);
    using P = CPeakCMCDataIn;
    dv::ModalScripts scripts;
    scripts.Expect(P::IDD, [&](CDialog& dlg) {
        ConfirmElement(scripts, CPlantDlg::IDD);
        ASSERT_TRUE(Choose(dlg, P::IDC_PLANT_COMBO, GetPlantDisplayName(80)));
        ConfirmElement(scripts, CPlanta::IDD);
        // The current sensor and the modulator are opened by buttons, with no choice from a list,
        // unlike the other elements.
        Click(dlg, P::IDC_CURRENT_SENSOR_BUTTON);
        ConfirmElement(scripts, CPlanta::IDD);
        Click(dlg, P::IDC_MODULATOR_BUTTON);
        ConfirmElement(scripts, CPlanta::IDD);
        ASSERT_TRUE(Choose(dlg, P::IDC_SENSOR_COMBO, doc->GetSensorComboName(18)));
        ConfirmElement(scripts, CPlanta::IDD);
        ASSERT_TRUE(Choose(dlg, P::IDC_COMPENSATOR_COMBO, doc->GetRegulatorComboName(17)));
        // This map gets its own point instead of the defaults: both values are typed first, then
        // Update is clicked, then OK.
        scripts.Expect(kSolutionMap, [](CDialog& map) {
            dv::test::SetText(map, CFrecPhas::IDC_FC, "5k");
            dv::test::SetText(map, CFrecPhas::IDC_PHM, "60");
            Click(map, CFrecPhas::IDC_UPDATE);
            Click(map, IDOK);
        });
        Click(dlg, P::IDC_MAP);
        Click(dlg, IDOK);
    });
    Command(ID_DESIGN_PEAK_CURRENT);
    EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_EQ(scripts.Remaining(), 0u);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignPeakCurrentMode);
    // A reference, not a copy: the checks after "Modify data" read the record as it is by then.
    const CDocDat& r = doc->m_outerRecord;
    // The test stops here on a zero crossover, which would also make the relative tolerance
    // further down zero.
    ASSERT_GT(r.m_dat.getFc(), 0);
    EXPECT_NEAR(LoopGainAtCrossover(r), 1.0, 1e-2);
    SavePicture("peak-current-design.png");

    // If the script never runs, -1 stays and the comparison with the positive crossover fails.
    double fc = -1;
    scripts.Expect(P::IDD, [&](CDialog& dlg) {
        ElectToNumb(dv::test::Text(dlg, P::IDC_FC), fc);
        Click(dlg, IDCANCEL);
    });
    Command(doc_cmd::kCmdModifyData);
    EXPECT_EQ(scripts.Remaining(), 0u);
    // The tolerance is relative, 0.1 %: a crossover of 5000 Hz allows 5 Hz either way for the
    // rounding of the displayed text.
    EXPECT_NEAR(fc, r.m_dat.getFc(), 1e-3 * r.m_dat.getFc());
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignPeakCurrentMode);
}

} // namespace
