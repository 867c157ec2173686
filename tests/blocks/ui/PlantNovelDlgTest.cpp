// The power stage's window on the program's blocks. Generated ids: label 5000 + 2i, edit 5001 + 2i
// for the i-th input shown.
#include "BlockDialogFixture.h"

#include "blocks/PlantNovel.h"
#include "blocks/Unifilar.h"
#include "blocks/ui/EntityDlgFactory.h"
#include "blocks/ui/PlantNovelDlg.h"
#include "platform/ui/Render.h"
#include "tests/TestOutput.h"
#include "threephase/EntityFactory.h"

#include <algorithm>

using namespace blocks_test;

namespace {

// Checks the power stage's window against a whole converter built from the program's own blocks.
// The fixture takes the stage and the diagram from that model, has the factory make the window,
// and opens it before a test begins. Tests then either change the diagram's filter, which the
// window follows without being told by the test, or type into the edits and press a button.
// Results are read from the visible edits, the stored picture id and two event recorders.
constexpr int kEdit0 = 5001;
// Edit(3) is 5001 + 6 = 5007, and its label is one below, 5006.
int Edit(int i) { return kEdit0 + 2 * i; }
int Label(int i) { return kEdit0 - 1 + 2 * i; }

class PowerStageWindow : public BlockWindows {
protected:
    void SetUp() override
    {
        BlockWindows::SetUp();
        // A model of the program's blocks, used here instead of the fixture's test converter.
        model = std::make_unique<CConverter>(CreateEntity);
        model->Attach(&modelEvents);
        stage = dynamic_cast<CPlantNovel*>(model->GetEntity(1));
        diagram = dynamic_cast<CUnifilar*>(model->GetEntity(0));
        ASSERT_NE(stage, nullptr);
        std::unique_ptr<CDialog> made = CreateEntityDlg(1, model.get(), stage);
        // A unique_ptr cannot be cast down itself, so the raw pointer is released, cast, and owned
        // again under its real type.
        dlg.reset(dynamic_cast<CPlantNovelDlg*>(made.release()));
        ASSERT_NE(dlg, nullptr) << "the window factory makes the power stage's window";
        ASSERT_TRUE(dlg->Create(TRUE));
        // Attached only after Create, so events from opening the window are not in this log. The
        // model's recorder listens from the start, and a test that counts its events clears it
        // first.
        stage->Attach(&stageEvents);
    }
    int ShownEdits()
    {
        // Counts up from the first input and stops at the first edit that is missing or hidden, so
        // it relies on the shown inputs having consecutive ids.
        int n = 0;
        while (dlg->GetDlgItem(Edit(n)) && dv::test::IsVisible(*dlg, Edit(n))) ++n;
        return n;
    }
    int Count(const std::vector<int>& events, int id) { return static_cast<int>(std::count(events.begin(), events.end(), id)); }

    // Members are destroyed in reverse order: the window goes first, then the model it points to,
    // and the recorders attached to the model last. Keep this order.
    EventRecorder modelEvents;
    EventRecorder stageEvents;
    std::unique_ptr<CConverter> model;
    // Borrowed from the model, like the diagram; valid only as long as it lives.
    CPlantNovel* stage = nullptr;
    CUnifilar* diagram = nullptr;
    std::unique_ptr<CPlantNovelDlg> dlg;
};

TEST_F(PowerStageWindow, FifteenCellsByColumnsAndTheTallerWindow)
{
    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(title, CString("Power Stage"));
    EXPECT_EQ(dlg->m_rowCount, 5);
    EXPECT_EQ(dlg->m_columnCount, 3);
    EXPECT_FALSE(dlg->m_byRows);
    CRect window;
    dlg->GetWindowRect(&window);
    // The minimum height and 170 % more; the frame the platform adds when the window first shows
    // moves today's minimum by a few pixels, which the factor 2.7 enlarges.
    EXPECT_NEAR(window.Height(), 27 * dlg->GetMinHeight() / 10, 16) << "the minimum height and 170 % more";
    EXPECT_GT(window.Height(), 24 * dlg->GetMinHeight() / 10);
    EXPECT_EQ(ShownEdits(), 9);
    EXPECT_EQ(dv::test::Text(*dlg, Label(0)), CString("E (line-line RMS)"));
    EXPECT_EQ(dv::test::Text(*dlg, Edit(8)), CString("10 m")) << "RL";
    auto* working = dynamic_cast<CPlantNovel*>(dlg->GetWorkingCopy());
    ASSERT_NE(working, nullptr) << "the working copy is a power stage";
    // Equal already on opening, before any OK.
    EXPECT_EQ(working->GetValues(), stage->GetValues());
    EXPECT_EQ(stage->GetStoredPictureId(), 201);
}

TEST_F(PowerStageWindow, TheFilterOfTheDiagramChoosesTheRowsAndThePicture)
{
    diagram->SetMainFilter(CUnifilar::kFilterLCLPassive);
    EXPECT_EQ(ShownEdits(), 15);
    EXPECT_EQ(dv::test::Text(*dlg, Label(14)), CString("Cd (F)"));
    EXPECT_EQ(stage->GetStoredPictureId(), 203);
    // The filter stays the same; the EMI structure alone changes the picture from 203 to 206.
    diagram->SetEMIStructure(1);
    EXPECT_EQ(stage->GetStoredPictureId(), 206);
    diagram->SetMainFilter(CUnifilar::kFilterLCLActive);
    EXPECT_EQ(ShownEdits(), 14);
    EXPECT_EQ(dv::test::Text(*dlg, Label(13)), CString("Kd"));
}

TEST_F(PowerStageWindow, OkAppliesOnceAndTheModelRefreshesItsCurvesOnce)
{
    model->FillBodeSet(300, 1.0, 999000.0);
    modelEvents.heard.clear();
    // Input 3 is Po and input 7 is L: "20 k" becomes 20000 and "500 u" becomes 0.0005.
    ASSERT_TRUE(dv::test::SetText(*dlg, Edit(3), "20 k"));
    ASSERT_TRUE(dv::test::SetText(*dlg, Edit(7), "500 u"));
    dv::test::Click(*dlg, IDOK);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(stage->GetValues().Po, 20000.0);
    EXPECT_EQ(stage->GetValues().L, 0.0005);
    // Two values changed, yet the stage sends one event for the whole OK.
    EXPECT_EQ(stageEvents.Events(), std::vector<int>{7});
    EXPECT_EQ(Count(modelEvents.Events(), 87), 1);
    EXPECT_EQ(Count(modelEvents.Events(), 76), 1);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dynamic_cast<CPlantNovel*>(dlg->GetWorkingCopy())->GetValues(), stage->GetValues());

    // Typed, then Cancel: the block and the edits go back to the last OK.
    ASSERT_TRUE(dv::test::SetText(*dlg, Edit(3), "10 k"));
    dv::test::Click(*dlg, IDCANCEL);
    EXPECT_EQ(stage->GetValues().Po, 20000.0);
    EXPECT_EQ(dv::test::Text(*dlg, Edit(3)), CString("20 k"));
}

TEST_F(PowerStageWindow, PicturesOfTheWindowForALook)
{
    const std::string folder = dv::testing::TestOutputFolder("blocks");
    ASSERT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/power-stage-l.png")));
    // The window rearranges itself for the new filter, so the second image shows the layout with
    // 15 inputs.
    diagram->SetMainFilter(CUnifilar::kFilterLCLPassive);
    ASSERT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/power-stage-lcl-passive.png")));
}

} // namespace
