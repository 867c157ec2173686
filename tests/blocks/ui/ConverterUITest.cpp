// The three-phase design with its windows: the document in the program's host, its window
// manager's routing of the model's and the windows' events, activation, the window states in the
// design file, and the schematic window.
#include "blocks/Converter.h"
#include "threephase/CtlDoc.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/Synch.h"
#include "core/AppState.h"
#include "blocks/Entity.h"
#include "blocks/Unifilar.h"
#include "blocks/ui/ConverterUI.h"
#include "blocks/ui/EntityDlg.h"
#include "blocks/ui/SchematicDlg.h"
#include "blocks/ui/SweepDlg.h"
#include "blocks/ui/UnifilarDlg.h"
#include "shell/app/DesignHost.h"
#include "shell/dialogkit/InputDialog.h"
#include "shell/dialogkit/PictureControls.h"
#include "shell/graphwin/ConverterGraphicsDlg.h"

#include "platform/base/Archive.h"
#include "platform/base/CmdTarget.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiServices.h"

#include "tests/ArchiveBytes.h"
#include "tests/blocks/SetCurves.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace dv::testing;

namespace {

using blocks_test::Curves;

class ThreePhaseWindows : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }

    // A document in the program's host, not yet a design.
    std::unique_ptr<CCtlDoc> NewDocument()
    {
        auto doc = std::make_unique<CCtlDoc>();
        AttachDesignHost(*doc);
        return doc;
    }
    static CConverterUI& Windows(CCtlDoc& doc)
    {
        auto* ui = static_cast<CDesignHost&>(doc.Host()).GetConverterUI();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    static CUnifilar& Diagram(CCtlDoc& doc) { return *dynamic_cast<CUnifilar*>(doc.GetModel()->GetEntity(0)); }
    static bool Visible(CConverterUI& ui, int id) { return ui.GetWindow(id)->IsWindowVisible() != FALSE; }

    dv::HeadlessScreen screen;
    dv::ScreenScope screenScope{&screen};
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST_F(ThreePhaseWindows, ANewDesignHasTwentyHiddenWindowsButTheSingleLineDiagram)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    EXPECT_EQ(ui.GetWindowIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    for (int id : ui.GetWindowIds()) {
        EXPECT_EQ(ui.IsWindowShown(id), id == 0) << id;
        EXPECT_EQ(Visible(ui, id), id == 0) << id;
    }
    EXPECT_NE(ui.GetSchematic(), nullptr);
    // The transfer-functions window holds the Bode curves before it is first opened.
    CConverterGraphicsDlg* bode = ui.GetGraphWindow(14);
    ASSERT_NE(bode, nullptr);
    EXPECT_EQ(Curves(bode->m_set), Curves(doc->GetModel()->GetBodeSet()));
    ASSERT_GT(Curves(bode->m_set), 0);
    EXPECT_EQ(bode->m_set.getXptr(0, 0)->size(), 300u);
    EXPECT_NE(&bode->m_set, &doc->GetModel()->GetBodeSet());
    EXPECT_EQ(bode->m_doc, doc.get());
    // It opens on the first curve the design has (no EMI filter here) rather than empty.
    ASSERT_FALSE(bode->m_set.isEnabled(0, 0));
    int visible = -1;
    for (int c = 0; c < bode->m_set.getNumFunctions(0); ++c)
        if (bode->m_set.isVisible(0, c)) {
            EXPECT_EQ(visible, -1) << c;
            visible = c;
        }
    EXPECT_EQ(visible, 1);
    // The solution maps know their blocks.
    EXPECT_EQ(ui.GetGraphWindow(17)->m_ownerBlock, doc->GetModel()->GetEntity(6));
    EXPECT_EQ(ui.GetGraphWindow(18)->m_ownerBlock, doc->GetModel()->GetEntity(10));
    EXPECT_EQ(ui.GetGraphWindow(19)->m_ownerBlock, doc->GetModel()->GetEntity(12));
    // and name the loop in their titles; their Y axes name the phase margin, not their curves.
    const struct {
        int id;
        const char* title;
    } maps[] = {{17, "Phase-Locked Loop Solution Map"},
                {18, "Inductor Current Compensator Solution Map"},
                {19, "Output Voltage Compensator Solution Map"}};
    for (const auto& m : maps) {
        ASSERT_TRUE(doc->OnCmdMsg(m.id == 17 ? 33303 : m.id == 18 ? 33307 : 33310, CN_COMMAND, nullptr, nullptr));
        CString title;
        ui.GetGraphWindow(m.id)->GetWindowText(title);
        EXPECT_EQ(title, CString(m.title));
        EXPECT_FALSE(ui.GetGraphWindow(m.id)->m_colouredYLegend) << m.id;
        EXPECT_EQ(ui.GetGraphWindow(m.id)->m_set.getYLabel(0), CString("Phase margin")) << m.id;
    }
    // No EMI filter in a new design.
    EXPECT_FALSE(ui.IsDialogActive(2));
    EXPECT_TRUE(ui.IsDialogActive(6));
}

TEST_F(ThreePhaseWindows, ClosingHidesAndTheToolbarShowsTheSameWindowAgain)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    for (UINT id : {33282u, 33272u, 33330u}) ASSERT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    for (int id : {3, 16, 22}) EXPECT_TRUE(Visible(ui, id)) << id;

    ui.GetDialog(3)->Notify(84);       // the dialog was closed
    ui.GetGraphWindow(16)->RequestClose(); // 85 from the graph window
    ui.GetSchematic()->Notify(86);
    for (int id : {3, 16, 22}) {
        EXPECT_FALSE(ui.IsWindowShown(id)) << id;
        EXPECT_FALSE(Visible(ui, id)) << id;
    }
    CWnd* nyquist = ui.GetWindow(16);
    ASSERT_TRUE(doc->OnCmdMsg(33272, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(ui.GetWindow(16), nyquist);
    EXPECT_TRUE(Visible(ui, 16));
}

// A block's window answers as a dialog does: OK applies what was typed and closes the window,
// Cancel and Escape put back what was last applied and close it; values refused keep it open with
// their message. The status bar then tells the loop of the block whose window was opened last:
// before any, the voltage loop at the point it was designed for; the phase-locked loop with gains
// typed that leave it unstable, its gain margin as not applying.
TEST_F(ThreePhaseWindows, BlockWindowsCloseOnOkAndCancelAndTheStatusBarTellsTheirLoop)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    const auto show = [&](int window) {
        for (UINT id : CCtlDoc::GetBlockCommands())
            if (CCtlDoc::WindowOfCommand(id) == window) return doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
        return false;
    };
    const auto edit = [](int value) { return CInputDialog::kFirstGeneratedId + 1 + 2 * value; };

    doc->UpdateStatusBar(TRUE);
    const auto& voltage = dynamic_cast<CCompensatorVoltage&>(*doc->GetModel()->GetEntity(12)).GetFields();
    EXPECT_NEAR(GetStatusFc(), voltage.Fc, voltage.Fc * 1e-3);
    EXPECT_NEAR(GetStatusPhM(), voltage.PhM, 0.05);
    EXPECT_GT(GetStatusGM(), 0);

    // The power stage: E, its first value, typed and answered each way.
    constexpr int kStage = 1;
    const auto E = [&] { return doc->GetModel()->GetEntity(kStage)->GetInputValues().at(0); };
    const double E0 = E();
    struct Answer {
        const char* name;
        bool (*press)(CWnd&);
        bool applies;
    };
    const Answer answers[] = {
        {"Cancel", [](CWnd& w) { return dv::test::Click(w, IDCANCEL); }, false},
        {"Escape", [](CWnd& w) { return dv::test::PressEscape(w); }, false},
        {"OK", [](CWnd& w) { return dv::test::Click(w, IDOK); }, true},
        {"Enter", [](CWnd& w) { return dv::test::PressEnter(w); }, true},
    };
    double applied = E0;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(show(kStage));
        ASSERT_TRUE(Visible(ui, kStage));
        const double typed = applied + 10;
        ASSERT_TRUE(dv::test::SetText(*ui.GetDialog(kStage), edit(0), CString(std::to_string(static_cast<int>(typed)).c_str())));
        ASSERT_TRUE(a.press(*ui.GetDialog(kStage)));
        EXPECT_FALSE(ui.IsWindowShown(kStage));
        EXPECT_FALSE(Visible(ui, kStage));
        if (a.applies) applied = typed;
        EXPECT_EQ(E(), applied);
    }
    EXPECT_EQ(applied, E0 + 20);

    // The PLL: a phase margin it cannot reach is refused and the window stays; then the gains of
    // an unstable loop are applied and the window closes.
    constexpr int kPllWindow = 6;
    ASSERT_TRUE(show(kPllWindow));
    CEntityDlg& pll = *ui.GetDialog(kPllWindow);
    ASSERT_TRUE(dv::test::SetText(pll, edit(0), "120"));
    ASSERT_TRUE(dv::test::Click(pll, IDOK));
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_TRUE(Visible(ui, kPllWindow));
    boxes.log.clear();
    Diagram(*doc).SetSynch(CUnifilar::kSynchQSG);
    ASSERT_TRUE(dv::test::Choose(pll, 5021, 2)); // "Kp and Ti"
    ASSERT_TRUE(dv::test::SetText(pll, edit(4), "662 m"));
    ASSERT_TRUE(dv::test::SetText(pll, edit(5), "581.7 u"));
    ASSERT_TRUE(dv::test::Click(pll, IDOK));
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_FALSE(Visible(ui, kPllWindow));
    auto& synch = dynamic_cast<CSynch&>(*doc->GetModel()->GetEntity(6));
    EXPECT_DOUBLE_EQ(synch.GetValues().Kp, 0.662);
    EXPECT_FALSE(synch.IsLoopStable());
    doc->UpdateStatusBar(TRUE);
    EXPECT_EQ(GetStatusGM(), kStatusUnstableLoop);
    EXPECT_NE(GetStatusFc(), kStatusNoValue);
    EXPECT_EQ(GetStatusAtt(), kStatusNoValue);
}

// Pixels of the window's picture, in the given share of its width and height from its top-left
// corner, that are not the paper's white.
int InkInCorner(CWnd& window, double widthShare, double heightShare, const std::string& name)
{
    const QImage shot = dv::RenderWindow(&window);
    shot.save(QString::fromStdString(dv::testing::TestOutputFolder("blocks") + "/" + name + ".png"));
    CRect picture;
    window.GetDlgItem(CInputDialog::IDC_PICTURE)->GetWindowRect(&picture);
    window.ScreenToClient(&picture);
    int ink = 0;
    for (int y = picture.top; y < picture.top + picture.Height() * heightShare; ++y)
        for (int x = picture.left; x < picture.left + picture.Width() * widthShare; ++x)
            if (shot.valid(x, y) && shot.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
    return ink;
}

// The control structure is mostly its diagram: its window, titled with the block's name, opens
// with the diagram filling the drawing area at the picture's aspect ratio (its frame is 600 x 400).
// The block pictures carry no caption in their top-left corner: the window's title names them.
TEST_F(ThreePhaseWindows, TheControlStructureFillsItsWindowAndThePicturesHaveNoCaption)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    ASSERT_TRUE(doc->OnCmdMsg(33245, CN_COMMAND, nullptr, nullptr));
    ASSERT_TRUE(Visible(ui, 7));
    dv::test::ProcessEvents();
    CEntityDlg& control = *ui.GetDialog(7);
    CString title;
    control.GetWindowText(title);
    EXPECT_EQ(title, CString("Control Structure"));
    CRect area, picture;
    control.GetAreaRect(&area);
    control.GetDlgItem(CInputDialog::IDC_PICTURE)->GetWindowRect(&picture);
    control.ScreenToClient(&picture);
    EXPECT_GE(picture.Width(), area.Width() - 2) << "area " << area.Width() << " x " << area.Height();
    EXPECT_GE(picture.Height() * 10, area.Height() * 9) << "area " << area.Width() << " x " << area.Height();
    EXPECT_NEAR(static_cast<double>(picture.Width()) / picture.Height(), 1.5, 0.02);

    // The caption stood in the top tenth of the picture, from its left edge; the diagrams start
    // lower.
    const struct {
        int id;
        const char* name;
    } windows[] = {{0, "single-line-diagram"}, {7, "control-structure"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(InkInCorner(*ui.GetWindow(w.id), 0.6, 0.09, w.name), 0);
    }
}

TEST_F(ThreePhaseWindows, TheModelsSetsReachTheirWindowsAsCopies)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    CConverter& model = *doc->GetModel();
    const std::map<int, CGraphicsSetData*> sets = {
        {76, &model.GetBodeSet()},      {77, &model.GetAttenuationSet()}, {78, &model.GetWaveformSet()},
        {79, &model.GetNyquistSet()},   {82, &model.GetTransientSet()},
    };
    const std::map<int, int> windows = {{76, 14}, {77, 21}, {78, 15}, {79, 16}, {82, 20}};
    for (const auto& [event, set] : sets) {
        SCOPED_TRACE(event);
        CConverterGraphicsDlg* window = ui.GetGraphWindow(windows.at(event));
        window->m_set.RemoveAll();
        model.Notify(event);
        EXPECT_EQ(window->m_set.getNumGraphics(), set->getNumGraphics());
        EXPECT_EQ(Curves(window->m_set), Curves(*set));
        EXPECT_NE(&window->m_set, set);
    }
}

TEST_F(ThreePhaseWindows, APickedPointGoesToTheBlockAndTheBlocksAnswerBackToTheMap)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    CEntity& compensator = *doc->GetModel()->GetEntity(10);
    CConverterGraphicsDlg& map = *ui.GetGraphWindow(18);
    double fc = 0, phM = 0;
    compensator.GetOperatingPair(&fc, &phM);
    ASSERT_GT(fc, 0);
    map.SetDesignPoint(fc * 1.2, phM - 5);
    map.Notify(75);
    double blockFc = 0, blockPhM = 0;
    compensator.GetOperatingPair(&blockFc, &blockPhM);
    EXPECT_NEAR(blockFc, fc * 1.2, 1e-9 * fc);
    EXPECT_NEAR(blockPhM, phM - 5, 1e-9);
    double shownFc = 0, shownPhM = 0;
    map.GetDesignPoint(shownFc, shownPhM);
    EXPECT_EQ(shownFc, blockFc);
    EXPECT_EQ(shownPhM, blockPhM);

    // 80: the block's own map curves, then its point.
    map.m_set.RemoveAll();
    map.SetDesignPoint(1, 1);
    compensator.Notify(80);
    EXPECT_EQ(Curves(map.m_set), Curves(compensator.GetGraphSet()));
    map.GetDesignPoint(shownFc, shownPhM);
    EXPECT_EQ(shownFc, blockFc);
}

TEST_F(ThreePhaseWindows, LeavingTheEmiFilterAndTheSynchronisationClosesTheirWindows)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    Diagram(*doc).SetEMIStructure(1);
    EXPECT_TRUE(doc->OnCmdMsg(33327, CN_COMMAND, nullptr, nullptr));
    for (UINT id : {33248u, 33272u, 33306u, 33303u, 33244u}) doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    for (int id : {21, 15, 16, 20, 17, 14}) ASSERT_TRUE(ui.IsWindowShown(id)) << id;

    Diagram(*doc).SetEMIStructure(CUnifilar::kEMINone);
    EXPECT_FALSE(ui.IsWindowShown(21));
    EXPECT_FALSE(Visible(ui, 21));
    Diagram(*doc).SetSynch(CUnifilar::kSynchNone);
    for (int id : {15, 16, 20, 17}) EXPECT_FALSE(ui.IsWindowShown(id)) << id;
    EXPECT_TRUE(ui.IsWindowShown(14));
}

TEST_F(ThreePhaseWindows, DeactivationHidesAllAndActivationShowsTheOpenOnesWithTheirSweeps)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    ui.ShowWindow(10);
    ui.ShowWindow(14);
    ui.GetDialog(10)->ToggleSweepWindow();
    CWnd* sweep = ui.GetDialog(10)->GetSweepWindow();
    ASSERT_NE(sweep, nullptr);
    ASSERT_TRUE(sweep->IsWindowVisible());

    doc->ShowConverterWindows(false);
    for (int id : ui.GetWindowIds()) EXPECT_FALSE(Visible(ui, id)) << id;
    EXPECT_FALSE(sweep->IsWindowVisible());
    EXPECT_TRUE(ui.IsWindowShown(10));

    doc->ShowConverterWindows(true);
    for (int id : ui.GetWindowIds()) EXPECT_EQ(Visible(ui, id), id == 0 || id == 10 || id == 14) << id;
    EXPECT_TRUE(sweep->IsWindowVisible());
}

TEST_F(ThreePhaseWindows, SaveOpenSaveKeepsBytesWindowsAndPlaces)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CConverterUI& ui = Windows(*doc);
    ui.ShowWindow(1);
    ui.ShowWindow(14);
    // Moved and a little larger than they opened (never below their minimum size).
    for (int id : {1, 14}) {
        CRect r;
        ui.GetWindow(id)->GetWindowRect(&r);
        ui.GetWindow(id)->MoveWindow(30 + 7 * id, 40 + 3 * id, r.Width() + 20, r.Height() + 10);
    }
    const Bytes saved = store(*doc);

    auto opened = NewDocument();
    EXPECT_EQ(load(*opened, saved), 0u);
    CConverterUI& reopened = Windows(*opened);
    for (int id : reopened.GetWindowIds()) {
        const bool open = id == 0 || id == 1 || id == 14;
        EXPECT_EQ(reopened.IsWindowShown(id), open) << id;
        EXPECT_EQ(Visible(reopened, id), open) << id;
    }
    for (int id : {1, 14}) {
        CRect a, b;
        ui.GetWindow(id)->GetWindowRect(&a);
        reopened.GetWindow(id)->GetWindowRect(&b);
        EXPECT_EQ(a, b) << id;
    }
    EXPECT_EQ(store(*opened), saved);

    // A rectangle cut short stops the load.
    const Bytes shorter(saved.begin(), saved.end() - 30);
    auto broken = NewDocument();
    EXPECT_THROW(load(*broken, shorter), CArchiveException);
}

TEST_F(ThreePhaseWindows, AFileSavedWithoutWindowsOpensWithThemClosed)
{
    CCtlDoc headless;
    headless.StartThreePhasePfcDesign();
    const Bytes saved = store(headless);
    auto doc = NewDocument();
    EXPECT_EQ(load(*doc, saved), 0u);
    CConverterUI& ui = Windows(*doc);
    for (int id : ui.GetWindowIds()) EXPECT_FALSE(ui.IsWindowShown(id)) << id;
    // The dialogs keep their own layouts.
    EXPECT_EQ(store(*doc).size(), saved.size());
    ui.ShowWindow(0);
    EXPECT_TRUE(Visible(ui, 0));
}

TEST_F(ThreePhaseWindows, AFileWithoutSynchronisationLoadsWithThePllWindowsGrey)
{
    CCtlDoc headless;
    headless.StartThreePhasePfcDesign();
    Diagram(headless).SetSynch(CUnifilar::kSynchNone);
    const Bytes saved = store(headless);
    auto doc = NewDocument();
    ASSERT_EQ(load(*doc, saved), 0u);
    CConverterUI& ui = Windows(*doc);
    EXPECT_FALSE(ui.IsDialogActive(6));
    for (UINT id : {33246u, 33303u, 33272u, 33306u, 33248u, 33324u, 33327u}) {
        CCtrolDoc::CommandState state;
        ASSERT_TRUE(doc->GetBlockCommandState(id, state));
        EXPECT_FALSE(state.enabled) << id;
    }
    CCtrolDoc::CommandState state;
    ASSERT_TRUE(doc->GetBlockCommandState(33242, state));
    EXPECT_TRUE(state.enabled);
}

TEST_F(ThreePhaseWindows, EndToEndStartEditSaveReopen)
{
    auto doc = NewDocument();
    ASSERT_TRUE(doc->OnCmdMsg(33241, CN_COMMAND, nullptr, nullptr));
    for (UINT id : {33243u, 33244u, 33330u}) ASSERT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    CConverterUI& ui = Windows(*doc);
    CWnd& powerStage = *ui.GetDialog(1);
    constexpr int kEditL = 5001 + 2 * 7;
    ASSERT_TRUE(dv::test::SetText(powerStage, kEditL, "1 m"));
    CConverterGraphicsDlg& bode = *ui.GetGraphWindow(14);
    auto magnitudes = [&bode] {
        std::vector<double> all;
        for (int c = 0; c < bode.m_set.getNumFunctions(0); ++c)
            for (double y : *bode.m_set.getYptr(0, c))
                if (std::isfinite(y)) all.push_back(y);
        return all;
    };
    const std::vector<double> before = magnitudes();
    dv::test::Click(powerStage, IDOK);
    // OK closed it; it is open when saved.
    ASSERT_TRUE(doc->OnCmdMsg(33243, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_DOUBLE_EQ(doc->GetModel()->GetL(), 0.001);
    EXPECT_TRUE(doc->IsModified());
    // The transfer functions followed the new inductance.
    EXPECT_NE(magnitudes(), before);

    const Bytes saved = store(*doc);
    auto reopened = NewDocument();
    ASSERT_EQ(load(*reopened, saved), 0u);
    EXPECT_DOUBLE_EQ(reopened->GetModel()->GetL(), 0.001);
    EXPECT_EQ(reopened->GetInputReport(), doc->GetInputReport());
    CConverterUI& again = Windows(*reopened);
    const std::string folder = dv::testing::TestOutputFolder("blocks");
    const std::map<int, const char*> names = {
        {0, "single-line-diagram"}, {1, "power-stage"}, {14, "transfer-functions"}, {22, "schematic"}};
    for (const auto& [id, name] : names) {
        EXPECT_TRUE(Visible(again, id)) << id;
        EXPECT_TRUE(dv::SavePng(again.GetWindow(id), CString(folder + "/three-phase-" + name + ".png"))) << id;
    }
}

// ---- The schematic ----

TEST_F(ThreePhaseWindows, SchematicSlotsShareTheArea)
{
    const RECT area{5, 7, 605, 407};
    struct Expected {
        int type;
        RECT rect; // left, top, width, height
    };
    const Expected expected[] = {
        {1, {5, 7, 360, 108}},   {7, {5, 115, 360, 212}}, {6, {5, 327, 360, 80}},  {3, {365, 7, 240, 80}},
        {4, {365, 87, 240, 80}}, {5, {365, 167, 240, 80}}, {8, {365, 247, 240, 160}},
    };
    ASSERT_EQ(CSchematicDlg::Slots().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CSchematicDlg::Slots()[i].type, expected[i].type);
        const RECT r = CSchematicDlg::SlotRect(i, area);
        EXPECT_EQ(r.left, expected[i].rect.left);
        EXPECT_EQ(r.top, expected[i].rect.top);
        EXPECT_EQ(r.right, expected[i].rect.right);
        EXPECT_EQ(r.bottom, expected[i].rect.bottom);
    }
}

TEST_F(ThreePhaseWindows, SchematicReloadsOnlyTheListedSlots)
{
    auto doc = NewDocument();
    doc->StartThreePhasePfcDesign();
    CSchematicDlg& schematic = *Windows(*doc).GetSchematic();
    ASSERT_TRUE(schematic.GetSafeHwnd());
    CEMFManyPictures& pictures = schematic.GetPictures();
    ASSERT_EQ(pictures.GetSlotCount(), 7);
    std::vector<HENHMETAFILE> before;
    for (int i = 0; i < 7; ++i) before.push_back(pictures.GetSlotMetafile(i));
    EXPECT_EQ(schematic.UpdatePictures({2}), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pictures.GetSlotMetafile(i), before[i]) << i;
    EXPECT_EQ(schematic.UpdatePictures({8}), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pictures.GetSlotMetafile(i), before[i]) << i;
    // A new modulator: the model lists the blocks whose pictures changed and the schematic
    // reloads exactly those.
    const HENHMETAFILE modulatorBefore = pictures.GetSlotMetafile(6);
    for (int i = 0; i < 7; ++i) before[i] = pictures.GetSlotMetafile(i);
    Diagram(*doc).SetModulator(CUnifilar::kModulatorSVPWM);
    const std::vector<int>& changed = doc->GetModel()->GetChangedPictures();
    ASSERT_NE(std::find(changed.begin(), changed.end(), 8), changed.end());
    EXPECT_NE(pictures.GetSlotMetafile(6), modulatorBefore);
    for (int i = 0; i < 6; ++i) {
        const int type = CSchematicDlg::Slots()[i].type;
        if (std::find(changed.begin(), changed.end(), type) == changed.end()) {
            EXPECT_EQ(pictures.GetSlotMetafile(i), before[i]) << i;
        }
    }
    // Closing only hides it.
    Windows(*doc).ShowWindow(22);
    schematic.SendMessage(WM_CLOSE);
    EXPECT_FALSE(Windows(*doc).IsWindowShown(22));
    EXPECT_TRUE(schematic.GetSafeHwnd());
}

} // namespace
