// Comparison curves in the program itself: Ctrl+E in a design window, Add, the loop gain read from
// a double-loop design file's outer loop, and the Bode panes drawing it beside the design's own.
#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/shell/panes/ProgramFixture.h"
#include "tools/ui/AddFun.h"
#include "tools/ui/MergeDlg.h"
#include "tools/ui/SeleLoop.h"

#include "platform/base/FileDialogs.h"
#include "platform/base/Paths.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using MergeApp = dv::frametest::ProgramTest;

TEST_F(MergeApp, CtrlEAddsTheOuterLoopGainOfADoubleLoopFileToTheBodePanes)
{
    const std::string folder = dv::testing::TestOutputFolder() + "/merge-app";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Start({dv::testing::WriteBuckDesignFile(folder + "/buck.tro")}));
    CMainFrame* main = GetMainFrame();
    ASSERT_NE(main, nullptr);
    main->MoveWindow(0, 0, 1600, 900);
    dv::test::ProcessEvents();
    auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    CCtrolDoc& doc = *frame->GetCtrolDoc();
    CDocDat& record = doc.m_outerRecord;
    record.m_values.showLoop[DocDatValues::kShowT] = 1;
    const int seriesBefore = record.m_graphs[CDocDat::kGraphBodeMagnitude].getnNumFuncis();

    const CString other = dv::InstalledDataFolder() + "/examples/Double loop buck (average current).tro";
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope fileScope(&files);
    files.Choose(other);
    dv::ModalScripts scripts;
    scripts.Expect(CMergeDlg::IDD, [&](CDialog& d) {
        dv::test::Click(d, CMergeDlg::IDC_ADD);
        dv::test::Click(d, IDOK);
    });
    scripts.Expect(CAddFun::IDD, [&](CDialog& a) {
        dv::test::Click(a, CAddFun::kTypeRadios[CFunMer::kT]);
        dv::test::Click(a, CAddFun::IDC_TRO_FILE);
        dv::test::Click(a, IDOK);
    });
    scripts.Expect(CSeleLoop::IDD, [&](CDialog& q) {
        dv::test::Click(q, CSeleLoop::IDC_OUTER);
        dv::test::Click(q, IDOK);
    });
    CWnd* bode = frame->GetPane(0, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier, QString(QChar(5)));
    QApplication::sendEvent(dv::QtClientWidget(bode), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_E, Qt::ControlModifier, QString(QChar(5)));
    QApplication::sendEvent(dv::QtClientWidget(bode), &release);
    dv::test::ProcessEvents();
    EXPECT_EQ(scripts.Opened(), (std::vector<UINT>{CMergeDlg::IDD, CAddFun::IDD, CSeleLoop::IDD}));
    EXPECT_TRUE(scripts.Problems().empty());

    ASSERT_EQ(record.m_mergedCurves.GetCount(), 1);
    const CFunMer& curve = *record.m_mergedCurves.getFunMerPtr(0);
    EXPECT_EQ(curve.GetType(), CFunMer::kT);
    EXPECT_EQ(curve.GetCount(), 300);
    EXPECT_EQ(record.m_values.additionalShow[DocDatValues::kShowImported], 1);
    // The magnitude pane draws one more series: the merged curve, in its colour, after T.
    CGrafi& magnitude = record.m_graphs[CDocDat::kGraphBodeMagnitude];
    ASSERT_EQ(magnitude.getnNumFuncis(), seriesBefore + 1);
    bool drawn = false;
    for (int i = 0; i < magnitude.getnNumFuncis(); ++i) {
        CFunci* series = magnitude.getPtrFunci(i);
        if (series->getColor() == CFunMer::kDefaultColor && series->getnNumPoints() == 300) drawn = true;
    }
    EXPECT_TRUE(drawn);
    frame->RedrawWindow();
    dv::test::ProcessEvents();
    EXPECT_TRUE(dv::SavePng(frame, CString((folder + "/design-window-merged.png").c_str())));
}

} // namespace
