// The design's Waveforms and transfer-functions windows through the program's host: the
// commands that open and close them, activation, refresh, and the ways they go.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "shell/graphwin/GraphWindows.h"
#include "shell/graphwin/TransferFunctionsDlg.h"

#include "core/GraphPresets.h"
#include "platform/ui/TestDriver.h"
#include "tests/document/GraphFixture.h"
#include "tests/document/ui/Gui.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the design's two floating graph windows through a document that has the program's own
// host attached, and compares the document's shown flags with the window pointers the host hands
// out. Each test starts on a fresh buck document. Commands and toggle calls go into the document,
// the host opens, hides or destroys the window, and the test reads both sides back. After a close
// message or a closed document the events are pumped before the host is asked again.
struct GraphWindowsHost : ::testing::Test {
    void SetUp() override
    {
        // The application object has to exist before a window can be made, and the host comes last
        // because it is attached to a finished document.
        dv::testing::EnsureGui();
        doc = dv::testing::MakeBuckDocument();
        AttachDesignHost(*doc);
    }
    void TearDown() override
    {
        // The document goes first and the events after it, so that work its destruction leaves in
        // the queue runs before the next test starts.
        doc.reset();
        dv::test::ProcessEvents();
    }
    // A cast by reference throws std::bad_cast when the document's host is of another class, so a
    // wrong host shows up at once and not as a null pointer.
    CDesignHost& Host() { return dynamic_cast<CDesignHost&>(doc->Host()); }
    void Command(UINT id) { ASSERT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)); }
    static bool Visible(CWnd* w) { return w && (w->GetStyle() & WS_VISIBLE); }

    std::unique_ptr<CCtrolDoc> doc;
};

TEST_F(GraphWindowsHost, WaveformsCommandOpensAFilledWindowAtTheStoredPlaceThenClosesIt)
{
    ASSERT_TRUE(doc->m_waveformGraphs.IsEmpty());
    doc->m_waveformsRect = RECT{100, 120, 700, 620};
    Command(doc_cmd::kCmdWaveformsWindow);
    CWaveformsDlg* w = Host().GetWaveformsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(doc->m_waveformsShown);
    EXPECT_GT(doc->m_waveformGraphs.getNumGraphics(), 0) << "the empty set is filled first";
    EXPECT_EQ(w->m_set.getNumGraphics(), doc->m_waveformGraphs.getNumGraphics());
    EXPECT_EQ(w->m_doc, doc.get());
    EXPECT_EQ(w->GetParent(), nullptr);
    CRect r;
    w->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(100, 120, 700, 620));

    // The command is a toggle: the same id that opened the window now destroys it and clears the
    // flag.
    Command(doc_cmd::kCmdWaveformsWindow);
    EXPECT_EQ(Host().GetWaveformsWindow(), nullptr);
    EXPECT_FALSE(doc->m_waveformsShown);
}

TEST_F(GraphWindowsHost, TitleBarCloseForgetsTheWindow)
{
    doc->ToggleWaveformsWnd();
    doc->ToggleTransferFunctionsWnd();
    ASSERT_NE(Host().GetWaveformsWindow(), nullptr);
    ASSERT_NE(Host().GetTransferFunctionsWindow(), nullptr);
    // WM_CLOSE goes straight to the window and past the document's toggle, so the flags below can
    // be false only if the closing is reported back to the document.
    Host().GetWaveformsWindow()->SendMessage(WM_CLOSE, 0, 0);
    Host().GetTransferFunctionsWindow()->SendMessage(WM_CLOSE, 0, 0);
    dv::test::ProcessEvents();
    EXPECT_EQ(Host().GetWaveformsWindow(), nullptr);
    EXPECT_EQ(Host().GetTransferFunctionsWindow(), nullptr);
    EXPECT_FALSE(doc->m_waveformsShown);
    EXPECT_FALSE(doc->m_transferFunctionsShown);
}

TEST_F(GraphWindowsHost, ActivationHidesAndShowsWithoutDestroying)
{
    doc->ToggleWaveformsWnd();
    CWaveformsDlg* w = Host().GetWaveformsWindow();
    ASSERT_NE(w, nullptr);
    doc->ShowWaveformsWnd(FALSE);
    EXPECT_EQ(Host().GetWaveformsWindow(), w);
    EXPECT_FALSE(Visible(w));
    doc->ShowWaveformsWnd(TRUE);
    EXPECT_EQ(Host().GetWaveformsWindow(), w);
    EXPECT_TRUE(Visible(w));

    // A window gone while the flag stays set comes back with the next activation.
    Host().DestroyFloatingWindow(DocFloatingWindow::Waveforms);
    dv::test::ProcessEvents();
    ASSERT_EQ(Host().GetWaveformsWindow(), nullptr);
    doc->ShowWaveformsWnd(TRUE);
    ASSERT_NE(Host().GetWaveformsWindow(), nullptr);
    EXPECT_TRUE(Visible(Host().GetWaveformsWindow()));
}

TEST_F(GraphWindowsHost, TransferFunctionsToggleLeavesAnUnflaggedWindowAlone)
{
    AddGraphsBode(doc->m_transferFunctionGraphs);
    AddCatalogFunctionBode(doc->m_transferFunctionGraphs, 1, 10);
    doc->ToggleTransferFunctionsWnd();
    CTransferFunctionsDlg* w = Host().GetTransferFunctionsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(doc->m_transferFunctionsShown);
    EXPECT_EQ(w->m_set.getNumFunctions(0), 1);

    // Flag and window are put out of step by hand. The toggle then finds the flag off but a window
    // present, and must neither close that window nor set the flag.
    doc->m_transferFunctionsShown = false;
    doc->ToggleTransferFunctionsWnd();
    EXPECT_EQ(Host().GetTransferFunctionsWindow(), w);
    EXPECT_FALSE(doc->m_transferFunctionsShown);

    // With the flag on again the same call closes the window: closing depends on the flag, not on
    // the window's presence alone.
    doc->m_transferFunctionsShown = true;
    doc->ToggleTransferFunctionsWnd();
    EXPECT_EQ(Host().GetTransferFunctionsWindow(), nullptr);
}

TEST_F(GraphWindowsHost, RecalculationRefreshesAndCloseTakesEverything)
{
    doc->ToggleWaveformsWnd();
    AddGraphsBode(doc->m_transferFunctionGraphs);
    doc->ToggleTransferFunctionsWnd();
    CWaveformsDlg* w = Host().GetWaveformsWindow();
    ASSERT_NE(w, nullptr);
    // Emptying the window's own set makes it differ from the document's, so the counts agree again
    // only if the update refills it.
    w->m_set.RemoveAll();
    doc->UpdateAllWindows(nullptr, 0, nullptr);
    EXPECT_EQ(w->m_set.getNumGraphics(), doc->m_waveformGraphs.getNumGraphics());
    // Rules out the case where both sets are empty and the equality above holds with nothing
    // shown.
    EXPECT_GT(w->GetShownCount(), 0);

    doc->OnCloseDocument();
    dv::test::ProcessEvents();
    EXPECT_EQ(Host().GetWaveformsWindow(), nullptr);
    EXPECT_EQ(Host().GetTransferFunctionsWindow(), nullptr);
    EXPECT_FALSE(doc->m_waveformsShown);
    EXPECT_FALSE(doc->m_transferFunctionsShown);
}

} // namespace
