// The single-line diagram's window on the program's own block. Generated ids, in option order:
// Phase-Locked Loop 5000/5001, EMI Filter 5002/5003, Main Filter 5004/5005, Modulator 5006/5007,
// Control 5008/5009, Load 5010/5011 (label/list); the "Digital" box 5012.
#include "BlockDialogFixture.h"

#include "blocks/Unifilar.h"
#include "blocks/ui/UnifilarDlg.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "tests/TestOutput.h"
#include "threephase/EntityFactory.h"

using namespace blocks_test;

namespace {

constexpr int kPllList = 5001, kFilterList = 5005, kControlList = 5009, kDigital = 5012;

class DiagramWindow : public BlockWindows {
protected:
    void SetUp() override
    {
        BlockWindows::SetUp();
        model = std::make_unique<CConverter>(CreateEntity);
        diagram = dynamic_cast<CUnifilar*>(model->GetEntity(0));
        ASSERT_NE(diagram, nullptr);
        dlg = std::make_unique<CUnifilarDlg>(model.get(), diagram);
        ASSERT_TRUE(dlg->Create(TRUE));
        diagram->Attach(&events);
    }
    CComboBox* List(int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }

    std::unique_ptr<CConverter> model;
    CUnifilar* diagram = nullptr;
    std::unique_ptr<CUnifilarDlg> dlg;
    EventRecorder events;
};

TEST_F(DiagramWindow, NineCellsHelpInPlaceOfOkAndNoOkOrCancel)
{
    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(title, CString("Single-Line Diagram"));
    EXPECT_EQ(dlg->m_rowCount, 3);
    EXPECT_EQ(dlg->m_columnCount, 3);
    EXPECT_EQ(dlg->m_extraHeight, 100);
    CRect window;
    dlg->GetWindowRect(&window);
    // The minimum height and 100 % more; the frame the platform adds when the window first shows
    // moves the rows, and with them today's minimum, by a few pixels.
    EXPECT_NEAR(window.Height(), 2 * dlg->GetMinHeight(), 8) << "the minimum height and 100 % more";
    EXPECT_GT(window.Height(), 3 * dlg->GetMinHeight() / 2);
    EXPECT_EQ(window.Width(), dlg->GetMinWidth());
    EXPECT_FALSE(dv::test::IsVisible(*dlg, IDOK));
    EXPECT_FALSE(dv::test::IsVisible(*dlg, IDCANCEL));
    EXPECT_TRUE(dv::test::IsVisible(*dlg, IDHELP));
    // The template puts OK 7 units from the bottom-right corner: 492, 267, 50 x 14.
    CRect help;
    dlg->GetDlgItem(IDHELP)->GetWindowRect(&help);
    dlg->ScreenToClient(&help);
    CRect client;
    dlg->GetClientRect(&client);
    EXPECT_EQ(help.Width(), 75);
    EXPECT_EQ(help.Height(), 23);
    EXPECT_EQ(client.right - help.right, 11) << "7 units from the right edge";
    // The defaults: SRFPLL, dq control, "Digital" clear.
    EXPECT_EQ(List(kPllList)->GetCurSel(), 0);
    EXPECT_EQ(List(kControlList)->GetCurSel(), 2);
    EXPECT_FALSE(dv::test::IsChecked(*dlg, kDigital));
}

TEST_F(DiagramWindow, LeavingDqControlLeavesThePllAndComingBackOffersItAgain)
{
    ASSERT_TRUE(dv::test::Choose(*dlg, kControlList, 0));
    EXPECT_EQ(events.Events(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(diagram->IsAlphaBetaPI());
    EXPECT_TRUE(diagram->IsSynchNone());
    EXPECT_EQ(List(kPllList)->GetCurSel(), CB_ERR) << "the list shows blank";
    EXPECT_FALSE(dv::test::IsEnabled(*dlg, kPllList));

    events.heard.clear();
    ASSERT_TRUE(dv::test::Choose(*dlg, kControlList, 2));
    EXPECT_EQ(events.Events(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(diagram->IsDqControl());
    EXPECT_TRUE(diagram->IsSynchSRF());
    EXPECT_EQ(dv::test::Text(*dlg, kPllList), CString("SRFPLL"));
    EXPECT_TRUE(dv::test::IsEnabled(*dlg, kPllList));

    dlg->DisablePLLChoice();
    EXPECT_FALSE(dv::test::IsEnabled(*dlg, kPllList));
}

TEST_F(DiagramWindow, EnterAndEscapeNeitherApplyNorTakeBack)
{
    ASSERT_TRUE(dv::test::Choose(*dlg, kFilterList, 1));
    events.heard.clear();
    dv::test::PressEscape(*dlg);
    dv::test::PressEnter(*dlg);
    EXPECT_TRUE(diagram->IsFilterLCL());
    EXPECT_TRUE(events.heard.empty());
    EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(DiagramWindow, DigitalSendsItsEventOnly)
{
    ASSERT_TRUE(dv::test::Tick(*dlg, kDigital, true));
    EXPECT_EQ(events.Events(), std::vector<int>{6});
    EXPECT_TRUE(diagram->IsDigital());
    ASSERT_TRUE(dv::test::Tick(*dlg, kDigital, false));
    EXPECT_FALSE(diagram->IsDigital());
}

TEST_F(DiagramWindow, TheMainFilterChoosesThePicture)
{
    const std::pair<int, int> cases[] = {{1, 102}, {2, 104}, {3, 103}, {0, 101}};
    for (const auto& [filter, picture] : cases) {
        events.heard.clear();
        ASSERT_TRUE(dv::test::Choose(*dlg, kFilterList, filter));
        EXPECT_EQ(diagram->GetStoredPictureId(), picture) << filter;
        EXPECT_EQ(events.Events(), (std::vector<int>{0, 63})) << filter;
    }
}

// The QSG-SRFPLL chosen on a new design, with the point every new PLL starts with, which its loop
// does not reach: the PLL comes up designed at another point, without a message about values the
// user never typed (the PLL's window shows where). Back to the SRF PLL, nothing is said either.
TEST_F(DiagramWindow, ChoosingTheQsgPllOnANewDesignSaysNothing)
{
    ASSERT_TRUE(dv::test::Choose(*dlg, kPllList, 1));
    EXPECT_TRUE(diagram->IsSynchQSG());
    EXPECT_TRUE(boxes.log.empty()) << boxes.log[0].text.c_str();
    EXPECT_TRUE(model->GetPLLKindNotice().IsEmpty()) << model->GetPLLKindNotice().c_str();
    ASSERT_TRUE(dv::test::Choose(*dlg, kPllList, 0));
    EXPECT_TRUE(diagram->IsSynchSRF());
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(DiagramWindow, PicturesOfTheWindowsForALook)
{
    const std::string folder = dv::testing::TestOutputFolder("blocks");
    ASSERT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/single-line-diagram.png")));
    const QImage image = dv::RenderWindow(dlg.get());
    CRect client;
    dlg->GetClientRect(&client);
    EXPECT_EQ(image.width(), client.Width());
    EXPECT_EQ(image.height(), client.Height());

    TestFactory tests;
    tests.configure = [](TestEntity& e) {
        e.sweepInputs = true;
        e.sweepIndices = {0, 1};
    };
    CConverter testModel(tests.Factory());
    CTestEntityDlg block(&testModel, tests.made.at(10));
    ASSERT_TRUE(block.Create(TRUE));
    ASSERT_TRUE(dv::SavePng(&block, CString(folder + "/test-block.png")));
    block.ToggleSweepWindow();
    ASSERT_TRUE(dv::SavePng(block.GetSweepWindow(), CString(folder + "/test-block-sweep.png")));
}

} // namespace
