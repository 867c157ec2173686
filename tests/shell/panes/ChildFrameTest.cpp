// The design window frame: its splitter, first organisation, the enhance and organise commands,
// covering the MDI client, activation of two design windows, the status values on focus and the
// forced close. The panes here are stand-ins that only carry the panes' names; the panes
// themselves are tested with their own classes.
#include "tests/shell/panes/FrameTestSupport.h"

#include "core/AppState.h"
#include "document/CtrolDocWindows.h"
#include "shell/panes/ChildFrame.h"
#include "tests/document/GraphFixture.h"
#include "plants/PlantFactory.h"

#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dv::frametest::DesignWindowProgram;

// ---- The tables of the frame ----

TEST(ChildFrameTables, EnhanceSizesEnlargeTheirOwnPane)
{
    struct Case {
        UINT id;
        PaneSizes sizes;
    };
    const Case cases[] = {
        {32942, {{90, 5, 5}, {95, 5}}}, {32943, {{90, 5, 5}, {5, 95}}}, {32944, {{5, 90, 5}, {95, 5}}},
        {32945, {{5, 90, 5}, {5, 95}}}, {32946, {{5, 5, 90}, {95, 5}}}, {32947, {{5, 5, 90}, {5, 95}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(CChildFrame::EnhanceSizes(c.id).has_value());
        EXPECT_EQ(*CChildFrame::EnhanceSizes(c.id), c.sizes);
    }
    EXPECT_FALSE(CChildFrame::EnhanceSizes(32941).has_value());
    EXPECT_FALSE(CChildFrame::EnhanceSizes(32948).has_value());
}

TEST(ChildFrameTables, OrganizeSizesByDesign)
{
    const PaneSizes all{{34, 33, 33}, {50, 50}};
    const PaneSizes noWaveforms{{50, 50, 0}, {50, 50}};
    struct Case {
        int type, userPlantKind, compensator;
        bool userModulator;
        std::optional<PaneSizes> expected;
    };
    const Case cases[] = {
        {1, -1, 4, false, all},            // built-in buck
        {1, 2001, 4, false, noWaveforms},  // equation plant
        {1, 2005, 4, false, noWaveforms},  // frequency-response file
        {2, -1, 4, false, all},
        {3, -1, 4, false, all},
        {5218, -1, 4, false, all},
        {0, -1, 4, false, std::nullopt},
        {105, -1, 4, false, std::nullopt},
        // An equation compensator with its own modulator closes the waveforms whatever the design.
        {1, -1, 86, true, noWaveforms},
        {2, -1, 87, true, noWaveforms},
        {3, -1, 86, true, noWaveforms},
        {5218, -1, 87, true, noWaveforms},
        {0, -1, 87, true, noWaveforms},
        // Without its own modulator the equation compensator changes nothing.
        {2, -1, 86, false, all},
        // The modulator flag of another compensator type counts for nothing.
        {2, -1, 4, true, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.compensator));
        EXPECT_EQ(CChildFrame::OrganizeSizes(c.type, c.userPlantKind, c.compensator, c.userModulator), c.expected);
    }
}

TEST(ChildFrameTables, PercentsTruncateAndCommandsNeedATwoDimensionalDesign)
{
    EXPECT_EQ(CChildFrame::PercentOf(1001, 35), 350);
    EXPECT_EQ(CChildFrame::PercentOf(999, 50), 499);
    EXPECT_EQ(CChildFrame::PercentOf(1000, 33), 330);
    const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {2, true},
                                          {3, true},   {5218, true}, {105, false}};
    for (auto [type, enabled] : cases) EXPECT_EQ(CChildFrame::PaneCommandsEnabled(type), enabled) << type;
}

// ---- The frame in a running program ----

class ChildFrameTest : public DesignWindowProgram {};

TEST_F(ChildFrameTest, ANewWindowShowsTheBodeMagnitudePaneAloneUntilTheFirstRefresh)
{
    CChildFrame* frame = NewDesignWindow();
    ASSERT_NE(frame, nullptr);
    // The frame covers the MDI client area and is not maximised.
    BOOL maximized = TRUE;
    EXPECT_EQ(main->MDIGetActive(&maximized), frame);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(SubWindowGeometry(frame), MdiViewport());
    EXPECT_TRUE(InsideShowsBelowTitleBar(frame));

    CSplitterWnd& splitter = frame->Splitter();
    EXPECT_FALSE(splitter.IsWindowEnabled());
    CRect client;
    splitter.GetClientRect(&client);
    int current = 0, minimum = 0;
    splitter.GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, client.Width());
    splitter.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, client.Height());
    for (int c = 1; c < 3; ++c) {
        splitter.GetColumnInfo(c, current, minimum);
        EXPECT_EQ(current, 0) << c;
    }
    splitter.GetRowInfo(1, current, minimum);
    EXPECT_EQ(current, 0);
    // Every pane exists, attached to the document, in its cell and under its name.
    for (const PaneCell& cell : CChildFrame::Cells()) {
        auto* pane = dynamic_cast<CView*>(frame->GetPane(cell.row, cell.column));
        ASSERT_NE(pane, nullptr) << cell.name;
        EXPECT_EQ(pane->GetPaneName(), CString(cell.name));
        EXPECT_EQ(pane->GetDocument(), frame->GetCtrolDoc());
    }
    EXPECT_EQ(frame->GetActiveView(), frame->GetPane(0, 0));
}

TEST_F(ChildFrameTest, TheFirstRefreshLaysThePanesOutOnceAndKeepsDraggedSizes)
{
    CChildFrame* frame = NewDesignWindow();
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    ASSERT_NE(doc, nullptr);
    CRect client;
    frame->GetClientRect(&client);
    ASSERT_GT(client.Width(), 300);

    // Without a design the window keeps its one pane, which says how to begin.
    doc->UpdateAllWindows();
    CSplitterWnd& splitter = frame->Splitter();
    EXPECT_FALSE(frame->IsOrganized());
    EXPECT_FALSE(splitter.IsWindowEnabled());

    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    doc->UpdateAllWindows();
    EXPECT_TRUE(splitter.IsWindowEnabled());
    EXPECT_TRUE(frame->IsOrganized());
    // In the proportions "Organize panels" sets for the design, which the design flows post
    // next: the panes are laid out once.
    int current = 0, minimum = 0;
    splitter.GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, client.Width() * 34 / 100);
    splitter.GetColumnInfo(1, current, minimum);
    EXPECT_EQ(current, client.Width() * 33 / 100);
    splitter.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, client.Height() / 2);

    // The user drags the first column bar; the next refresh leaves it there.
    splitter.SetColumnInfo(0, 123, 0);
    splitter.RecalcLayout();
    doc->UpdateAllWindows();
    splitter.GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, 123);
}

TEST_F(ChildFrameTest, EnhanceCommandsFollowTheirTableOnlyForComputedTwoDimensionalDesigns)
{
    CChildFrame* frame = NewDesignWindow();
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    CRect client;
    frame->GetClientRect(&client);

    struct Case {
        int type;
        bool acts;
    };
    for (Case c : {Case{0, false}, Case{105, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{5218, true}}) {
        SCOPED_TRACE(c.type);
        doc->m_designType = c.type;
        frame->SetPanesSize(20, 20, 60, 40, 60);
        Command(frame, 32944); // Nyquist: 5 / 90 / 5 and 95 / 5
        int current = 0, minimum = 0;
        frame->Splitter().GetColumnInfo(1, current, minimum);
        EXPECT_EQ(current, client.Width() * (c.acts ? 90 : 20) / 100);
        frame->Splitter().GetRowInfo(0, current, minimum);
        EXPECT_EQ(current, client.Height() * (c.acts ? 95 : 40) / 100);
        for (UINT id : {32853u, 32942u, 32947u}) EXPECT_EQ(UpdateEnabled(frame, id), c.acts) << id;
    }
}

TEST_F(ChildFrameTest, OrganizeOnABuiltInBuckGivesThreeColumns)
{
    CChildFrame* frame = NewDesignWindow();
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    auto buck = dv::testing::MakeBuckDocument();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    doc->m_outerRecord.SetPlant(*buck->m_outerRecord.GetPlant());
    doc->m_outerRecord.m_compensator = buck->m_outerRecord.m_compensator;
    doc->RelinkNestedRecords();
    ASSERT_EQ(doc->GetUserPlantKind(), -1);
    CRect client;
    frame->GetClientRect(&client);
    frame->SetPanesSize(90, 5, 5, 95, 5);
    Command(frame, CChildFrame::kCmdOrganizePanels);
    int current = 0, minimum = 0;
    const int expected[2] = {client.Width() * 34 / 100, client.Width() * 33 / 100};
    for (int c = 0; c < 2; ++c) {
        frame->Splitter().GetColumnInfo(c, current, minimum);
        EXPECT_EQ(current, expected[c]) << c;
    }
    // The organise command is no first organisation: the splitter stays as it was.
    EXPECT_FALSE(frame->IsOrganized());
}

TEST_F(ChildFrameTest, OrganizeOnAnEquationPlantClosesTheWaveformColumn)
{
    CChildFrame* frame = NewDesignWindow();
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    std::unique_ptr<CPlant> plant(CreatePlant(26)); // a plant given by its s-domain equation
    ASSERT_NE(plant, nullptr);
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    doc->m_outerRecord.SetPlant(*plant);
    doc->RelinkNestedRecords();
    ASSERT_NE(doc->GetUserPlantKind(), -1);
    CRect client;
    frame->GetClientRect(&client);
    frame->SetPanesSize(20, 20, 60, 50, 50);
    Command(frame, CChildFrame::kCmdOrganizePanels);
    int current = 0, minimum = 0;
    frame->Splitter().GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, client.Width() / 2);
    // The second column takes what is left: the third one is closed.
    frame->Splitter().GetColumnInfo(2, current, minimum);
    EXPECT_EQ(current, 0);
}

TEST_F(ChildFrameTest, MaximizeActiveWindowCoversTheMdiClientWithoutMaximising)
{
    CChildFrame* frame = NewDesignWindow();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(10, 20, 300, 200);
    ASSERT_EQ(SubWindowGeometry(frame), QRect(10, 20, 300, 200));
    Command(frame, CChildFrame::kCmdMaximizeActiveWindow);
    // The whole sub-window covers the viewport, its title bar at the top, its inside below.
    EXPECT_EQ(SubWindowGeometry(frame), MdiViewport());
    EXPECT_TRUE(InsideShowsBelowTitleBar(frame));
    BOOL maximized = TRUE;
    main->MDIGetActive(&maximized);
    EXPECT_FALSE(maximized);
}

TEST_F(ChildFrameTest, ActivationShowsTheGainingDesignsWindowsAndHidesTheLosingOnes)
{
    CChildFrame* first = NewDesignWindow();
    CChildFrame* second = NewDesignWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(main->MDIGetActive(), second);
    auto* firstDoc = dynamic_cast<dv::frametest::CRecordingDoc*>(first->GetCtrolDoc());
    auto* secondDoc = dynamic_cast<dv::frametest::CRecordingDoc*>(second->GetCtrolDoc());
    ASSERT_NE(firstDoc, nullptr);
    ASSERT_NE(secondDoc, nullptr);
    firstDoc->calls.clear();
    secondDoc->calls.clear();

    main->MDIActivate(first);
    dv::test::ProcessEvents();
    const std::vector<std::string> shown = {"method box 1", "param sweep 1", "regulator sweep 1",
                                            "input report 1", "output report 1", "waveforms 1"};
    const std::vector<std::string> hidden = {"method box 0", "param sweep 0", "regulator sweep 0",
                                             "input report 0", "output report 0", "waveforms 0"};
    EXPECT_EQ(firstDoc->calls, shown);
    EXPECT_EQ(secondDoc->calls, hidden);
}

TEST_F(ChildFrameTest, FocusEmptiesTheStatusValuesAndTheTimerFillsThemFromTheDesign)
{
    CChildFrame* frame = NewDesignWindow();
    ASSERT_NE(frame, nullptr);
    CCtrolDoc* doc = frame->GetCtrolDoc();
    // The buck's loop, designed for 20 kHz and 60 degrees: the status bar tells where it crosses.
    auto buck = dv::testing::MakeBuckDocument();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    const CDocDat& designed = buck->m_outerRecord;
    CDocDat& record = doc->m_outerRecord;
    record.SetPlant(*designed.GetPlant());
    record.GetPlant()->m_pDoc = doc;
    record.m_sensor = designed.m_sensor;
    record.m_modulator = designed.m_modulator;
    record.m_compensator = designed.m_compensator;
    CDat& point = doc->m_outerRecord.m_dat;
    point.setFc(20000.0);
    point.setPhM(60.0);
    // Figures stored with the point from elsewhere: the status bar reads the loop's own.
    point.setGainMargin(-12.5);
    point.setAttenuationFsw(31.25);

    SetStatusFc(1.0);
    SetStatusPhM(2.0);
    SetStatusGM(3.0);
    SetStatusAtt(4.0);
    frame->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(GetStatusFc(), kStatusNoValue);
    EXPECT_EQ(GetStatusPhM(), kStatusNoValue);
    EXPECT_EQ(GetStatusGM(), kStatusNoValue);
    EXPECT_EQ(GetStatusAtt(), kStatusNoValue);

    frame->SendMessage(WM_TIMER, CChildFrame::kStatusTimerId, 0);
    EXPECT_NEAR(GetStatusFc(), 20000.0, 1.0);
    EXPECT_NEAR(GetStatusPhM(), 60.0, 0.01);
    EXPECT_NEAR(GetStatusGM(), designed.m_dat.getGainMargin(), 1e-9);
    EXPECT_NEAR(GetStatusAtt(), designed.m_dat.getAttenuationFsw(), 1e-9);
    // Another timer of the window leaves the values alone.
    SetStatusFc(7.0);
    frame->SendMessage(WM_TIMER, 5, 0);
    EXPECT_EQ(GetStatusFc(), 7.0);
}

TEST_F(ChildFrameTest, ForcedCloseOffersToSaveAndNeverLosesAnUnsavedDesign)
{
    struct Case {
        const char* what;
        bool forced;
        bool modified;
        int answer;      // to "Save changes to ...?"
        bool saveWorks;  // the save of a Yes
        bool asked;
        bool closed;
    };
    const Case cases[] = {
        {"no flag: the standard close asks itself", false, false, IDNO, true, false, true},
        {"nothing to save", true, false, IDNO, true, false, true},
        {"No drops the changes", true, true, IDNO, true, true, true},
        {"Yes saves, then closes", true, true, IDYES, true, true, true},
        {"Yes with a failing save keeps the design open", true, true, IDYES, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChildFrame* frame = NewDesignWindow();
        ASSERT_NE(frame, nullptr);
        auto* doc = dynamic_cast<dv::frametest::CRecordingDoc*>(frame->GetCtrolDoc());
        ASSERT_NE(doc, nullptr);
        doc->SetTitle("Buck");
        // A design to lose: a window without one is never modified.
        doc->m_designType = CCtrolDoc::kDesignSingleLoop;
        doc->SetModifiedFlag(c.modified);
        doc->saveWorks = c.saveWorks;
        frame->SetForcedClose(c.forced);
        boxes.log.clear();
        boxes.answers = {c.answer};
        frame->SendMessage(WM_CLOSE, 0, 0);
        dv::test::ProcessEvents();
        const bool asked = !boxes.log.empty() && boxes.log.front().text == "Save changes to Buck?";
        EXPECT_EQ(asked, c.asked);
        if (c.asked) {
            EXPECT_EQ(boxes.log.front().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        }
        EXPECT_EQ(IsOpen(frame), !c.closed);
        if (!c.closed) {
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->saves, 1);
            frame->SetForcedClose(false);
            doc->SetModifiedFlag(FALSE);
            frame->SendMessage(WM_CLOSE, 0, 0);
            dv::test::ProcessEvents();
        }
        EXPECT_EQ(main->MDIChildren().size(), 0u);
    }
}

} // namespace
