// The block window base on a test block with two inputs ("f (Hz)", "K"), whose check refuses a
// frequency of 0 with code 9. Generated ids: label 5000 + 2i, edit 5001 + 2i.
#include "BlockDialogFixture.h"

#include "../../ArchiveBytes.h"
#include "blocks/EntityEvents.h"
#include "blocks/ui/EntityDlgFactory.h"
#include "blocks/ui/SolutionMapDlg.h"
#include "blocks/ui/UnifilarDlg.h"
#include "shell/graphwin/GraphWindows.h"
#include "shell/graphwin/TransferFunctionsDlg.h"
#include "libs/pixoran/Pixoran.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/Render.h"
#include "platform/ui/Resources.h"
#include "shell/dialogkit/PictureControls.h"
#include "tests/TestOutput.h"

#include <QFile>

using namespace blocks_test;

namespace {

// Drives the block window on a test block and checks, after each action, the block's values, the
// edits, the message boxes and the events heard. MakeModel builds a fresh converter; a dialog is
// then made on it and on Block(), and the test acts through the dv::test helpers, window messages
// or the block's own notifications. The converter, the box log and converterEvents belong to the
// fixture, so a test clears a log before the step it wants to measure. The later tests compare the
// saved placement record byte by byte and check which window class CreateEntityDlg makes for an
// id.
constexpr int kFrequencyEdit = 5001, kGainEdit = 5003;

TEST_F(BlockWindows, ARefusedValueLeavesTheBlockAsItWas)
{
    struct Case {
        const char* frequency;
        const char* gain;
        const char* message;
        int focus;
    };
    // Each row spoils one value and keeps the other valid. "5 k" with "-1" matters most: the good
    // frequency must not reach the block when the gain is refused, so the block still holds 1000
    // and not 5000.
    const Case cases[] = {
        {"abc", "3", "Format is not correct.\n\nField: f (Hz)", kFrequencyEdit},
        {"5 k", "-1", "Value cannot be negative.\n\nField: K", kGainEdit},
        {"0", "3", "Frequency cannot be equal to zero.\n\nField: f (Hz)", kFrequencyEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        // A new model for each case, so that every one starts from frequency 1000 and gain 2.
        MakeModel([](TestEntity& e) { e.inputEvents = {21}; });
        EventRecorder blockEvents;
        Block().Attach(&blockEvents);
        CTestEntityDlg dlg(converter.get(), &Block());
        // The log is shared by all three cases, and exactly one box is expected from each.
        boxes.log.clear();
        // Run modally, where the window has the focus to give, and read the focus while it is up.
        int focus = 0;
        dv::ModalScripts scripts;
        // The script runs while DoModal is in its loop. A refused OK leaves the window up, so the
        // script has to end it itself or DoModal would not return.
        scripts.Expect(CInputDialog::IDD_ENTITY, [&](CDialog&) {
            dv::test::SetText(dlg, kFrequencyEdit, c.frequency);
            dv::test::SetText(dlg, kGainEdit, c.gain);
            dv::test::Click(dlg, IDOK);
            // 0 stands for no focus at all; it matches neither expected id, so the check below
            // fails in that case.
            focus = CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        // An assertion that stops the test, because the next line indexes the log.
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString(c.message));
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(Block().frequency, 1000.0);
        EXPECT_EQ(Block().gain, 2.0);
        EXPECT_TRUE(Block().calls.empty());
        EXPECT_TRUE(blockEvents.heard.empty());
        EXPECT_TRUE(converterEvents.heard.empty());
        EXPECT_EQ(dlg.afterApplies, 0);
    }
}

TEST_F(BlockWindows, OkAppliesAndKeepsTheWindowOpenAndCancelGoesBackToTheLastOk)
{
    MakeModel([](TestEntity& e) { e.inputEvents = {21}; });
    CTestEntityDlg dlg(converter.get(), &Block());
    ASSERT_TRUE(dlg.Create(TRUE));
    // The edit accepts a prefix: "5 k" is read as 5 × 1000 = 5000.
    dv::test::SetText(dlg, kFrequencyEdit, "5 k");
    dv::test::SetText(dlg, kGainEdit, "3");
    dv::test::Click(dlg, IDOK);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(Block().frequency, 5000.0);
    EXPECT_EQ(Block().gain, 3.0);
    EXPECT_EQ(Block().calls, (std::vector<std::string>{"recalculate", "inputs"}));
    // Comparing whole vectors fixes the order and the number of events, not just their presence.
    EXPECT_EQ(converterEvents.Events(), (std::vector<int>{87, 76, 77}));
    // The working copy is an entity of the dialog's own, returned through its base type. After OK
    // it must hold the same values as the block.
    auto* working = dynamic_cast<TestEntity*>(dlg.GetWorkingCopy());
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->frequency, 5000.0);
    EXPECT_EQ(working->gain, 3.0);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.afterApplies, 1);

    // The same values again: applied again.
    dv::test::Click(dlg, IDOK);
    // No shortcut for unchanged values: the second OK adds the same two calls (2 + 2 = 4) and the
    // same three events (3 + 3 = 6).
    EXPECT_EQ(Block().calls.size(), 4u);
    EXPECT_EQ(converterEvents.Events().size(), 6u);

    // Typed, not applied, then Cancel: the block and the edits go back to the last OK.
    dv::test::SetText(dlg, kFrequencyEdit, "7 k");
    // The field is written directly, with no notification. Cancel must still bring back 3, so the
    // value has to come from what the dialog kept and not from the block.
    Block().gain = 9.0; // changed behind the dialog's back
    // Both logs are emptied here so that the checks below speak of Cancel alone: it restores the
    // values without a recalculation or an event.
    converterEvents.heard.clear();
    Block().calls.clear();
    dv::test::Click(dlg, IDCANCEL);
    EXPECT_EQ(Block().frequency, 5000.0);
    EXPECT_EQ(Block().gain, 3.0);
    EXPECT_EQ(dv::test::Text(dlg, kFrequencyEdit), CString("5 k"));
    EXPECT_TRUE(Block().calls.empty());
    EXPECT_TRUE(converterEvents.heard.empty());
    EXPECT_TRUE(dlg.IsWindowVisible());
}

// OK says in the title that the values were applied, until the user types a value; the block's
// own refresh of the window is no change of the user's. A design point the block cannot reach is
// refused with the warning icon of every other refusal, and nothing is applied.
TEST_F(BlockWindows, TheTitleKeepsTheBlocksNameAfterOkAndAnUnreachablePointWarns)
{
    MakeModel([](TestEntity& e) { e.inputEvents = {21}; });
    CTestEntityDlg dlg(converter.get(), &Block());
    ASSERT_TRUE(dlg.Create(TRUE));
    // Reads the title anew on each call, since it captures the window and not a text.
    const auto title = [&dlg] {
        CString t;
        dlg.GetWindowText(t);
        return t;
    };
    EXPECT_EQ(title(), CString("Test Block"));
    dv::test::SetText(dlg, kFrequencyEdit, "5 k");
    EXPECT_EQ(title(), CString("Test Block"));
    // OK applies and closes the window: it opens again on the block's name.
    dv::test::Click(dlg, IDOK);
    EXPECT_EQ(title(), CString("Test Block"));
    // The assignment alone tells the window nothing; the notification on the next line is what
    // makes it show 6000 as "6 k".
    Block().frequency = 6000; // the model's own change, shown by its refresh
    Block().Notify(entity_event::kDialogRefreshFirst);
    EXPECT_EQ(dv::test::Text(dlg, kFrequencyEdit), CString("6 k"));
    EXPECT_EQ(title(), CString("Test Block"));
    // This 4 is typed but not yet applied; the refused OK below must leave the block's gain at 2.
    dv::test::SetText(dlg, kGainEdit, "4");
    EXPECT_EQ(title(), CString("Test Block"));

    // With these two fields set, the next OK is refused, and the text in designProblem is what the
    // message box shows.
    Block().paramZero[0] = true;
    Block().designProblem = "No controller reaches this point.";
    boxes.log.clear();
    Block().calls.clear();
    dv::test::Click(dlg, IDOK);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("No controller reaches this point."));
    // The box type combines button and icon bits; the mask leaves only the icon to compare.
    EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(Block().calls.empty());
    EXPECT_EQ(Block().gain, 2.0);
    EXPECT_EQ(title(), CString("Test Block"));
}

TEST_F(BlockWindows, ApplyInputsAnswersWhatAfterApplyAnswers)
{
    // Both answers are tried, so an ApplyInputs that returned a fixed value would fail one of the
    // passes.
    for (bool answer : {true, false}) {
        MakeModel();
        CTestEntityDlg dlg(converter.get(), &Block());
        ASSERT_TRUE(dlg.Create(TRUE));
        dlg.afterApplyAnswer = answer;
        // The candidate is a separate entity made by the converter and then assigned from the
        // block. ApplyInputs takes ownership of it, so it is not used after the call.
        std::unique_ptr<CEntity> candidate = converter->MakeEntity(10);
        *candidate = Block();
        EXPECT_EQ(dlg.ApplyInputs(std::move(candidate)), answer);
        // The plain window class, without the test's settable answer: its own AfterApply says
        // true.
        CEntityDlg base(CInputDialog::IDD_ENTITY, converter.get(), &Block());
        EXPECT_TRUE(base.AfterApply());
    }
}

TEST_F(BlockWindows, RefreshEventsAndTheClosingEvent)
{
    MakeModel();
    CTestEntityDlg dlg(converter.get(), &Block());
    ASSERT_TRUE(dlg.Create(TRUE));
    EventRecorder windowEvents;
    static_cast<CSubject&>(dlg).Attach(&windowEvents); // CWnd has an Attach of its own
    const std::pair<int, bool> cases[] = {{65, true}, {74, true}, {64, false}, {75, false}, {87, false}};
    for (const auto& [event, refreshes] : cases) {
        // Opening the window may already have counted, and so has the previous event; starting
        // from 0 makes each check speak of one notification.
        dlg.refreshes = dlg.afterApplies = 0;
        Block().Notify(event);
        EXPECT_EQ(dlg.refreshes, refreshes ? 1 : 0) << event;
        EXPECT_EQ(dlg.afterApplies, refreshes ? 1 : 0) << event;
    }
    // SendMessage returns only after the message is handled, so event 84 has been heard by the
    // next line.
    dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(windowEvents.Events(), std::vector<int>{84});
    EXPECT_NE(dlg.m_hWnd, nullptr) << "closing hides; the window manager keeps it";
}

TEST_F(BlockWindows, PictureTitleAndTheirEvents)
{
    // The picture library's metafile of the block's picture.
    const CString path(dv::testing::TestOutputFolder("blocks") + "/picture.emf");
    // The file is written and registered before the window is created, because the window looks
    // for its picture while it opens. The content is SVG text although the name ends in .emf.
    QFile f(QString::fromUtf8(path.ToUtf8().c_str()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20'/></svg>");
    f.close();
    // The resource is registered under the number GetEmfID gives for picture 205, not under 205
    // itself.
    dv::RegisterModuleResource(kPixoranModule, "emf", static_cast<UINT>(GetEmfID(205)), path);

    MakeModel([](TestEntity& e) { e.picture = 205; });
    EventRecorder blockEvents;
    Block().Attach(&blockEvents);
    CTestEntityDlg dlg(converter.get(), &Block());
    ASSERT_TRUE(dlg.Create(TRUE));
    // Creating the window already stores the picture id on the block, but silently.
    EXPECT_EQ(Block().GetStoredPictureId(), 205);
    EXPECT_TRUE(blockEvents.heard.empty()) << "no 63 before the window is initialised";
    EXPECT_NE(dlg.Metafile(), nullptr);
    CString title;
    dlg.GetWindowText(title);
    EXPECT_EQ(title, CString("Test Block"));
    EXPECT_FALSE(dv::test::IsVisible(dlg, CInputDialog::IDC_SWEEP)) << "a block without a sweep";

    Block().picture = 206;
    // Once the window is up, a changed picture is announced: the refresh (66) makes the window
    // store 206, and 63 follows from that.
    Block().Notify(66); // a dialog refresh
    EXPECT_EQ(Block().GetStoredPictureId(), 206);
    EXPECT_EQ(blockEvents.Events(), (std::vector<int>{66, 63}));
}

TEST_F(BlockWindows, RowsFollowTheHeightAndTheButtonsTheCorner)
{
    MakeModel();
    CTestEntityDlg dlg(converter.get(), &Block());
    ASSERT_TRUE(dlg.Create(TRUE));
    const int ids[] = {5000, kFrequencyEdit, 5002, kGainEdit, IDOK, IDCANCEL, IDHELP, CInputDialog::IDC_SWEEP};
    // The places before the move; they must be read first, as every expectation is an offset from
    // them.
    std::map<int, CRect> before;
    for (int id : ids) before[id] = dlg.Rect(id);
    ASSERT_TRUE(dlg.MoveControls(30, 40));
    for (int id : ids) {
        // The generated row controls start at 5000, and the buttons' ids lie below that.
        const bool button = id < 5000;
        CRect expected = before[id];
        // Rows only go down with the height, while buttons follow the corner both ways: a button
        // at (100, 200) moves to (130, 240), a row control there to (100, 240).
        expected.OffsetRect(button ? 30 : 0, 40);
        EXPECT_EQ(dlg.Rect(id), expected) << id;
    }
}

// Record of a block without a sweep: rectangle (10, 20, 610, 420), 4 rows, 1 column, by rows.
const dv::testing::Bytes kPlainRecord = {0x0a, 0, 0, 0, 0x14, 0, 0, 0, 0x62, 0x02, 0, 0, 0xa4, 0x01, 0, 0,
                                         4,    0, 0, 0, 1,    0, 0, 0, 1};

TEST_F(BlockWindows, PlacementRecordOfABlockWithoutSweep)
{
    MakeModel();
    CTestEntityDlg dlg(converter.get(), &Block());
    // The window is never created here; the rectangle set on the object is enough for the record.
    dlg.SetWindowRect(10, 20, 610, 420);
    // Numbers are four bytes, low byte first: 0x62, 0x02 is 2 × 256 + 98 = 610, and 0xa4, 0x01 is
    // 256 + 164 = 420.
    EXPECT_EQ(dv::testing::store(dlg), kPlainRecord);

    CTestEntityDlg loaded(converter.get(), &Block());
    ASSERT_TRUE(loaded.Create(FALSE));
    dv::testing::Bytes record = kPlainRecord;
    // The rectangle takes bytes 0 to 15, so the row count starts at 16, the column count at 20,
    // and the one-byte flag is at 24.
    record[16] = 2;  // 2 rows
    record[24] = 0;  // by columns
    EXPECT_EQ(dv::testing::load(loaded, record), 0u);
    EXPECT_EQ(loaded.GetSavedRect(), CRect(10, 20, 610, 420));
    CRect window;
    loaded.GetWindowRect(&window);
    EXPECT_EQ(window, CRect(10, 20, 610, 420));
    EXPECT_EQ(loaded.RowCount(), 2);
    EXPECT_FALSE(loaded.ByRows());
    EXPECT_GT(loaded.refreshes, 1) << "refreshed with the layout read";

    // A short record raises the archive's exception and changes nothing.
    CTestEntityDlg untouched(converter.get(), &Block());
    // Only the final flag is cut off. The rectangle is complete in the record and yet must stay
    // (0, 0, 0, 0), so nothing may be taken over before the whole record has been read.
    const dv::testing::Bytes shortRecord(kPlainRecord.begin(), kPlainRecord.end() - 1);
    EXPECT_THROW(dv::testing::load(untouched, shortRecord), CArchiveException);
    EXPECT_EQ(untouched.RowCount(), 4);
    EXPECT_EQ(untouched.GetSavedRect(), CRect(0, 0, 0, 0));
}

TEST_F(BlockWindows, PlacementRecordWithAnOpenSweepWindow)
{
    MakeModel([](TestEntity& e) {
        e.sweepInputs = true;
        e.sweepIndices = {0, 1};
    });
    CTestEntityDlg dlg(converter.get(), &Block());
    // One edit group, 0, which edits both sweep values, 0 and 1.
    dlg.SetSweepParams({{0, {0, 1}}});
    ASSERT_TRUE(dlg.Create(TRUE));
    // The window opens at its minimum width, which leaves room for Sweep beside Help.
    EXPECT_TRUE(dv::test::IsVisible(dlg, CInputDialog::IDC_SWEEP));
    EXPECT_GE(dlg.Rect(CInputDialog::IDC_SWEEP).left, 0);
    EXPECT_LE(dlg.Rect(CInputDialog::IDC_SWEEP).right, dlg.Rect(IDHELP).left);
    dlg.ToggleSweepWindow();
    ASSERT_TRUE(dlg.IsSweepOpen());
    dlg.GetSweepWindow()->SetWindowRect(700, 20, 1000, 300);
    dlg.SetWindowRect(10, 20, 610, 420);
    // 10 rows, by columns.
    dv::testing::Bytes record = dv::testing::store(dlg);
    // An open flag of 1, then the Sweep window's rectangle: 0x02bc = 700, 20, 0x03e8 = 1000,
    // 0x012c = 300. These 17 bytes sit between the main rectangle and the row count.
    const dv::testing::Bytes sweepPart = {1,    0xbc, 0x02, 0, 0, 0x14, 0, 0, 0, 0xe8, 0x03, 0, 0, 0x2c, 0x01, 0, 0};
    dv::testing::Bytes expected(kPlainRecord.begin(), kPlainRecord.begin() + 16);
    expected.insert(expected.end(), sweepPart.begin(), sweepPart.end());
    expected.insert(expected.end(), kPlainRecord.begin() + 16, kPlainRecord.end());
    EXPECT_EQ(record, expected);

    // The row count has moved behind the sweep part: 16 + 17 = 33. The whole record is 25 + 17 =
    // 42 bytes.
    record[33] = 10; // rows
    record.back() = 0;
    ASSERT_EQ(record.size(), 42u);
    CTestEntityDlg loaded(converter.get(), &Block());
    loaded.SetSweepParams({{0, {0, 1}}});
    ASSERT_TRUE(loaded.Create(TRUE));
    // The Sweep window was not opened on this dialog; the flag in the record opens it and the
    // rectangle places it.
    EXPECT_EQ(dv::testing::load(loaded, record), 0u);
    ASSERT_NE(loaded.GetSweepWindow(), nullptr);
    EXPECT_TRUE(loaded.IsSweepOpen());
    EXPECT_TRUE(loaded.GetSweepWindow()->IsWindowVisible());
    CRect sweepWindow;
    loaded.GetSweepWindow()->GetWindowRect(&sweepWindow);
    EXPECT_EQ(sweepWindow, CRect(700, 20, 1000, 300));
    EXPECT_EQ(loaded.RowCount(), 10);
    EXPECT_FALSE(loaded.ByRows());

    // The closed state saves zeros.
    loaded.ToggleSweepWindow();
    // Closing does not shorten the record: the flag at 16 and the 16 bytes of the rectangle, 17 to
    // 32, are still written, so later fields keep their offsets.
    const dv::testing::Bytes closed = dv::testing::store(loaded);
    ASSERT_EQ(closed.size(), 42u);
    EXPECT_EQ(closed[16], 0);
    EXPECT_EQ(dv::testing::Bytes(closed.begin() + 17, closed.begin() + 33), dv::testing::Bytes(16, 0));
}

TEST_F(BlockWindows, WindowFactory)
{
    MakeModel();
    // Ids for which the factory makes no window; it answers with a null pointer.
    for (int id : {9, 11, 13, 23, -1}) EXPECT_EQ(CreateEntityDlg(id, converter.get(), &Block()), nullptr) << id;
    std::unique_ptr<CDialog> diagram = CreateEntityDlg(0, converter.get(), &Block(0));
    EXPECT_NE(dynamic_cast<CUnifilarDlg*>(diagram.get()), nullptr);
    // The three solution maps belong to the converter's window manager.
    for (int id : {17, 18, 19}) {
        // These windows need no block, so null is passed, and they link to the converter instead.
        std::unique_ptr<CDialog> window = CreateEntityDlg(id, converter.get(), nullptr);
        auto* map = dynamic_cast<CSolutionMapDlg*>(window.get());
        ASSERT_NE(map, nullptr) << id;
        EXPECT_EQ(map->m_modelLink, converter.get()) << id;
        EXPECT_TRUE(map->RequestClose()) << id;
    }
}

TEST_F(BlockWindows, WindowFactoryMakesTheGraphWindowsOfTheConverter)
{
    MakeModel();
    struct Case {
        int id;
        const char* caption;
        bool (*rightKind)(CDialog*);
    };
    // Ids 14 and 21 make the same class and differ only in m_attenuationMode, so the check looks
    // at the flag as well as the type. The lambdas capture nothing, as a plain function pointer
    // requires.
    const Case cases[] = {
        {14, "Transfer functions graphics",
         [](CDialog* w) {
             auto* t = dynamic_cast<CTransferFunctionsDlg*>(w);
             return t && !t->m_attenuationMode;
         }},
        {15, "Waveforms graphics", [](CDialog* w) { return dynamic_cast<CWaveformsDlg*>(w) != nullptr; }},
        {16, "Nyquist diagram", [](CDialog* w) { return dynamic_cast<CNyquistDiagramDlg*>(w) != nullptr; }},
        {20, "Transients graphics",
         [](CDialog* w) {
             auto* t = dynamic_cast<CTransientsDlg*>(w);
             return t && !t->m_hasToolbar;
         }},
        {21, "EMI Filter Attenuation graphics",
         [](CDialog* w) {
             auto* t = dynamic_cast<CTransferFunctionsDlg*>(w);
             return t && t->m_attenuationMode;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<CDialog> window = CreateEntityDlg(c.id, converter.get(), nullptr);
        // Must come before the static_cast below, which checks nothing itself: a null or wrong
        // window stops the test here.
        ASSERT_TRUE(c.rightKind(window.get()));
        auto* graphs = static_cast<CConverterGraphicsDlg*>(window.get());
        EXPECT_EQ(graphs->m_modelLink, converter.get());
        EXPECT_EQ(graphs->m_windowId, c.id);
        // The window manager creates it hidden; the user's close only tells the manager, which
        // keeps the window.
        ASSERT_TRUE(graphs->Create(TRUE));
        CString caption;
        graphs->GetWindowText(caption);
        EXPECT_EQ(caption, CString(c.caption));
        EXPECT_TRUE(dv::SavePng(graphs, CString(dv::testing::TestOutputFolder("blocks") + "/window-" +
                                                std::to_string(c.id) + ".png")));
        EventRecorder closes;
        // The qualified name picks the subject's Attach over the one CWnd has for window handles.
        graphs->CSubject::Attach(&closes);
        graphs->SendMessage(WM_CLOSE);
        EXPECT_EQ(closes.heard, (std::vector<EventRecorder::Heard>{{-1, entity_event::kGraphWindowClosed}}));
        EXPECT_NE(graphs->GetSafeHwnd(), nullptr);
        // The close left the window handle alive, so it is destroyed here, before the unique_ptr
        // deletes the object at the end of the pass.
        graphs->DestroyWindow();
    }
}

} // namespace
