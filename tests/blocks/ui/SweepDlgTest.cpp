// The Sweep window of a test block whose two inputs ("f (Hz)" and "K") are its two sweep values:
// group 0 edits the frequency, group 1 the gain. Row r's controls: label 5000 + 4r, value box
// 5001 + 4r, slider 5002 + 4r, range button 5003 + 4r.
#include "BlockDialogFixture.h"

#include "libs/nimbrel/Nimbrel.h"
#include "platform/ui/SliderCtrl.h"

using namespace blocks_test;

namespace {

class SweepWindow : public BlockWindows {
protected:
    void SetUp() override
    {
        BlockWindows::SetUp();
        MakeModel([](TestEntity& e) {
            e.sweepInputs = true;
            e.sweepIndices = {0, 1};
            e.logScale[0] = true;
            e.designEvents = {21};
            e.inputEvents = {66}; // a new input refreshes the block's window
        });
        dlg = std::make_unique<CTestEntityDlg>(converter.get(), &Block());
        dlg->SetSweepParams({{0, {0}}, {1, {1}}});
        ASSERT_TRUE(dlg->Create(TRUE));
        dlg->ToggleSweepWindow();
        ASSERT_NE(dlg->GetSweepWindow(), nullptr);
        sweep = dlg->GetSweepWindow();
    }
    CSliderCtrl* Slider(int row) { return static_cast<CSliderCtrl*>(sweep->GetDlgItem(5002 + 4 * row)); }
    int SliderPos(int row) { return Slider(row)->GetPos(); }
    // The thumb let go at `position`: one notification.
    void DropThumb(int row, int position)
    {
        Slider(row)->SetPos(position);
        sweep->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                           reinterpret_cast<LPARAM>(Slider(row)->m_hWnd));
    }

    std::unique_ptr<CTestEntityDlg> dlg;
    CSweepDlg* sweep = nullptr;
};

TEST_F(SweepWindow, OpensWithARowPerOfferedValueFittedAroundIt)
{
    EXPECT_TRUE(dlg->IsSweepOpen());
    EXPECT_TRUE(sweep->IsWindowVisible());
    EXPECT_TRUE(dv::test::IsVisible(*dlg, CInputDialog::IDC_SWEEP));
    CString title;
    sweep->GetWindowText(title);
    EXPECT_EQ(title, CString("Test Block Sweep"));
    const char* names[] = {"f (Hz)", "K"};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(dv::test::Text(*sweep, 5000 + 4 * r), CString(names[r]));
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(dv::test::IsVisible(*sweep, 5000 + 4 * r + k));
        EXPECT_FALSE(dv::test::IsEnabled(*sweep, 5001 + 4 * r)) << "the value box only shows";
    }
    EXPECT_EQ(dv::test::Text(*sweep, 5001), CString("1 k"));
    EXPECT_EQ(dv::test::Text(*sweep, 5007), CString("< >"));
    EXPECT_EQ(sweep->GetDlgItem(5008), nullptr) << "two values, eight controls";
    // One decade on either side: 100..10000 (log, so 1000 sits in the middle) and 0.2..20.
    EXPECT_EQ(dlg->GetSweepMinima(), (std::vector<double>{100.0, 0.2}));
    EXPECT_EQ(dlg->GetSweepMaxima(), (std::vector<double>{10000.0, 20.0}));
    EXPECT_EQ(SliderPos(0), 50);
    EXPECT_EQ(SliderPos(1), 9); // 100 × (2 − 0.2) / 19.8, truncated
    // Rows follow the model row one value box's height apart.
    CRect first, second;
    sweep->GetDlgItem(5002)->GetWindowRect(&first);
    sweep->GetDlgItem(5006)->GetWindowRect(&second);
    EXPECT_EQ(second.left, first.left);
    EXPECT_GT(second.top, first.top);
}

TEST_F(SweepWindow, ARowNoLongerOfferedIsHidden)
{
    Block().sweepIndices = {1};
    dlg->Refresh();
    EXPECT_TRUE(dv::test::IsVisible(*sweep, 5002));
    EXPECT_EQ(dv::test::Text(*sweep, 5000), CString("f (Hz)")); // the first visible input's name
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(dv::test::IsVisible(*sweep, 5004 + k));
}

TEST_F(SweepWindow, ASliderAppliesItsValueInTheGroupThatEditsIt)
{
    EventRecorder blockEvents;
    Block().Attach(&blockEvents);
    Block().calls.clear();
    ASSERT_EQ(Block().GetEditGroup(), 0);
    DropThumb(1, 50); // the gain: 0.2 + 19.8 / 2
    EXPECT_DOUBLE_EQ(Block().gain, 10.1);
    EXPECT_EQ(Block().frequency, 1000.0);
    EXPECT_EQ(dv::test::Text(*dlg, 5003), NumbToElect(10.1, true));
    // 87 into group 1, the design list, 87 back to group 0.
    EXPECT_EQ(blockEvents.Events(), (std::vector<int>{87, 21, 87}));
    EXPECT_EQ(Block().calls, (std::vector<std::string>{"recalculate", "design"}));
    EXPECT_EQ(Block().GetEditGroup(), 0);
    EXPECT_EQ(dynamic_cast<TestEntity*>(dlg->GetWorkingCopy())->gain, 10.1);
    EXPECT_EQ(dlg->afterApplies, 1);

    // The frequency is edited in group 0, the current one: no 87.
    blockEvents.heard.clear();
    DropThumb(0, 100);
    EXPECT_DOUBLE_EQ(Block().frequency, 10000.0);
    EXPECT_EQ(blockEvents.Events(), std::vector<int>{21});

    // A drag notifies at every step of the thumb, and each step applies.
    ASSERT_TRUE(dv::test::MoveSlider(*sweep, 5002, 0));
    EXPECT_DOUBLE_EQ(Block().frequency, 100.0);
}

TEST_F(SweepWindow, TheRangeButtonAsksForANewRange)
{
    dlg->rangeAccepted = true;
    dlg->rangeMaximum = "4";
    dlg->rangeMinimum = "1";
    ASSERT_TRUE(dv::test::Click(*sweep, 5007));
    ASSERT_EQ(dlg->rangeAsked.size(), 1u);
    EXPECT_EQ(dlg->rangeAsked[0].maximum, CString("20"));
    EXPECT_EQ(dlg->rangeAsked[0].minimum, CString("200 m"));
    EXPECT_EQ(dlg->rangeAsked[0].current, 2.0);
    EXPECT_EQ(dlg->GetSweepMinima()[1], 1.0);
    EXPECT_EQ(dlg->GetSweepMaxima()[1], 4.0);
    EXPECT_EQ(SliderPos(1), 33); // 100 × (2 − 1) / 3
    EXPECT_EQ(Block().gain, 2.0) << "the block is not touched";

    dlg->rangeAccepted = false;
    ASSERT_TRUE(dv::test::Click(*sweep, 5007));
    EXPECT_EQ(dlg->GetSweepMaxima()[1], 4.0);
    EXPECT_EQ(SliderPos(1), 33);
}

TEST_F(SweepWindow, AValueOutsideItsRangeWidensItOnTheNextRefresh)
{
    dv::test::SetText(*dlg, 5001, "50 k");
    dv::test::Click(*dlg, IDOK);
    EXPECT_EQ(dlg->GetSweepMinima()[0], 100.0);
    EXPECT_EQ(dlg->GetSweepMaxima()[0], 50000.0);
    EXPECT_EQ(SliderPos(0), 100);
}

TEST_F(SweepWindow, EnterAndEscapeDoNothingAndClosingOnlyHides)
{
    converterEvents.heard.clear();
    dv::test::PressEnter(*sweep);
    dv::test::PressEscape(*sweep);
    EXPECT_TRUE(sweep->IsWindowVisible());
    EXPECT_TRUE(converterEvents.heard.empty());

    sweep->SendMessage(WM_CLOSE);
    EXPECT_FALSE(sweep->IsWindowVisible());
    EXPECT_FALSE(dlg->IsSweepOpen());
    EXPECT_EQ(dlg->GetSweepWindow(), sweep) << "hidden, not destroyed";

    // The Sweep button shows it again; closing the block window hides both.
    ASSERT_TRUE(dv::test::Click(*dlg, CInputDialog::IDC_SWEEP));
    EXPECT_TRUE(dlg->IsSweepOpen());
    EXPECT_TRUE(sweep->IsWindowVisible());
    dlg->SendMessage(WM_CLOSE);
    EXPECT_FALSE(sweep->IsWindowVisible());
    EXPECT_FALSE(dlg->IsSweepOpen());
    dlg->ShowSweepWindow(true);
    EXPECT_FALSE(sweep->IsWindowVisible()) << "reopening the block window does not reopen the Sweep window";
}

} // namespace
