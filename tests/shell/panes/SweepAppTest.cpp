// The input-parameter sweep in the program itself: a saved voltage-mode buck design (Type 3 by
// the K factor at 20 kHz and 60 degrees) opened, "Input parameters" run from the menu, the
// inductance swept to its maximum, OK answered Yes, the design saved and read back. A second
// design open beside it is left alone. The picture goes to $DRAVOLINE_TEST_OUTPUT/sweeps/.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/app/AppResources.h"
#include "shell/app/DesignHost.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"
#include "tools/SweepMaps.h"
#include "tools/ui/AdjusPar.h"
#include "tests/ArchiveBytes.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/shell/panes/ProgramFixture.h"

#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/FrameworkIds.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::string Folder()
{
    const std::string dir = dv::testing::TestOutputFolder() + "/sweeps";
    std::filesystem::create_directories(dir);
    return dir;
}

class SweepApp : public dv::frametest::ProgramTest {};

TEST_F(SweepApp, InductanceSweptInTheDesignWindowIsKeptAndSaved)
{
    const std::string other = dv::testing::WriteBuckDesignFile(Folder() + "/other.tro", 10000);
    const std::string path = dv::testing::WriteBuckDesignFile(Folder() + "/buck.tro");
    ASSERT_TRUE(Start({other}));
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    main->MoveWindow(0, 0, 1600, 900);
    dv::test::ProcessEvents();
    CCtrolDoc* b = dynamic_cast<CChildFrame*>(main->MDIGetActive())->GetCtrolDoc();
    app->OpenDocumentFile(path.c_str());
    dv::test::ProcessEvents();
    auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    ASSERT_NE(doc, b);
    const dv::testing::Bytes otherBefore = dv::testing::store(b->m_outerRecord);

    main->SendMessage(WM_COMMAND, MAKEWPARAM(doc_cmd::kCmdSweepInputParameters, 0), 0);
    dv::test::ProcessEvents();
    auto* host = dynamic_cast<CDesignHost*>(&doc->Host());
    ASSERT_NE(host, nullptr);
    CAdjusPar* sweep = host->GetParamSweepWindow();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(doc->m_paramSweepActive, 1);
    dv::test::SelectTab(*sweep, CAdjusPar::IDC_TABS, 1);
    dv::test::Click(*sweep, 1193);
    dv::test::MoveSlider(*sweep, CAdjusPar::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    // The loop's crossing found on its loop gain between the sweep points (a straight line
    // between them put it at 13676.468 Hz), with L at 45 µH (tests/data/loopdesign/loop_reference.py).
    EXPECT_NEAR(doc->m_outerRecord.m_dat.getFc(), 13663.285735, 13663.285735 * 1e-9);
    // The status bar follows when the program is idle again.
    const auto fcPane = [&] { return main->StatusBar().GetPaneText(main->StatusBar().CommandToIndex(ID_INDICATOR_FC)); };
    QElapsedTimer clock;
    clock.start();
    while (fcPane() != "fc(Hz) = 13.663k" && clock.elapsed() < 5000) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_EQ(fcPane(), CString("fc(Hz) = 13.663k"));
    for (const PaneCell& cell : CChildFrame::Cells()) {
        CWnd* pane = frame->GetPane(cell.row, cell.column);
        pane->Invalidate(TRUE);
        pane->UpdateWindow();
    }
    EXPECT_TRUE(dv::SavePng(frame, CString((Folder() + "/design-window-swept.png").c_str())));
    EXPECT_TRUE(dv::SavePng(sweep, CString((Folder() + "/parametric-sweep-swept.png").c_str())));

    boxes.log.clear();
    boxes.Answer(IDYES);
    dv::test::Click(*sweep, IDOK);
    dv::test::ProcessEvents();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, *sweep::ConfirmCloseText(1, false, false));
    EXPECT_EQ(host->GetParamSweepWindow(), nullptr);
    EXPECT_EQ(doc->m_paramSweepActive, 0);

    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    CCtrolDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path.c_str()));
    const CDocDat& r = saved.m_outerRecord;
    EXPECT_DOUBLE_EQ(r.GetPlant()->m_L, 45e-6);
    // The compensator was designed for the swept design point: the loop crosses 0 dB there with
    // the phase margin asked for.
    const double fc = r.m_dat.getFc();
    const std::complex<double> T = dv::testing::LoopGainAt(r, fc);
    EXPECT_NEAR(std::abs(T), 1.0, 1e-9);
    // The K factor takes the phase of the uncompensated loop from its 100-point table.
    EXPECT_NEAR(180 + std::arg(T) * 180 / M_PI, r.m_dat.getPhM(), 0.02);
    EXPECT_EQ(dv::testing::store(b->m_outerRecord), otherBefore);
}

} // namespace
