// The transfer-functions window: its toolbar follows the curves of the set, the loop buttons
// keep each loop's choice, imported curves, marker lines, layout and the record.
#include "shell/graphwin/TransferFunctionsDlg.h"
#include "tests/ArchiveBytes.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "core/GraphPresets.h"
#include "tools/ui/FormatOfGraphs.h"

#include "platform/base/Services.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Render.h"
#include "platform/ui/WinDefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using dv::dialogkittest::EnsureGui;
using dv::testing::Bytes;

// Drives a transfer-functions window with synthetic commands, notifications and right clicks, then
// reads back its toolbar, its curve set and its stored bytes. BodeSet fills the set before the
// window is created, because the buttons depend on the curves present by then. In that set graph 0
// carries magnitudes and graph 1 phases, and a curve has the same index in both. Imports extends
// the fixture with small text files and recorded message boxes. Tests that open a menu, a colour
// picker or a modal dialog queue the answers before the call that opens it.
constexpr int kPoints = 20;

// Bode graphs with one catalogue curve per type, each a first-order roll-off scaled by its
// position so that the curves differ.
void BodeSet(CGraphicsSetData& set, const std::vector<int>& types)
{
    // Whatever the set held is dropped first, so the new Bode pair becomes graphs 0 and 1 and the
    // curves are numbered from 0 in the order of types.
    set.RemoveAll();
    AddGraphsBode(set);
    for (size_t k = 0; k < types.size(); ++k) {
        const int c = AddCatalogFunctionBode(set, types[k], kPoints);
        for (int i = 0; i < kPoints; ++i) {
            // Frequencies are spaced evenly on a log scale over five decades: i = 0 gives 1 and i
            // = 19 gives 10^5. At f = 1000 the curve k = 0 has 20 - 20 log10(2), about 14 dB, and
            // a phase of -45 degrees; k = 1 has about 34 dB and -55 degrees.
            const double f = std::pow(10.0, i * 5.0 / (kPoints - 1));
            (*set.getXptr(0, c))[i] = (*set.getXptr(1, c))[i] = f;
            (*set.getYptr(0, c))[i] = 20.0 * (k + 1) - 20 * std::log10(1 + f / 1000);
            (*set.getYptr(1, c))[i] = -std::atan(f / 1000) * 180 / M_PI - 10.0 * k;
        }
    }
}

// The field order matters, since the expected tables are written as brace lists of id, style and
// image.
struct ButtonInfo {
    UINT id;
    UINT style;
    int image;
    bool operator==(const ButtonInfo&) const = default;
};

// GoogleTest prints buttons through this when a comparison fails. std::dec puts the stream back
// after the hex style; otherwise image 44 would read 2c.
std::ostream& operator<<(std::ostream& os, const ButtonInfo& b)
{
    return os << "{" << b.id << ", " << std::hex << b.style << std::dec << ", " << b.image << "}";
}

class TransferWindow : public ::testing::Test {
protected:
    void SetUp() override { EnsureGui(); }
    void TearDown() override
    {
        // A test that works on its own local dialog never creates this window, so the handle is
        // tested first.
        if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
    }
    void Open(const std::vector<int>& types)
    {
        BodeSet(m_dlg.m_set, types);
        ASSERT_TRUE(m_dlg.Create(TRUE));
    }
    std::vector<ButtonInfo> Buttons()
    {
        std::vector<ButtonInfo> v;
        CToolBar& bar = m_dlg.GetToolBar();
        for (int i = 0; i < bar.GetToolBarCtrl().GetButtonCount(); ++i) {
            ButtonInfo b{};
            bar.GetButtonInfo(i, b.id, b.style, b.image);
            b.style &= 0xFFFF;
            v.push_back(b);
        }
        return v;
    }
    bool Checked(UINT id) { return m_dlg.GetToolBar().GetToolBarCtrl().IsButtonChecked(static_cast<int>(id)) != 0; }
    bool Enabled(UINT id) { return m_dlg.GetToolBar().GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id)) != 0; }
    // A click on a toolbar button: the bar toggles a check button, then tells the window.
    void Click(UINT id)
    {
        CToolBarCtrl& ctrl = m_dlg.GetToolBar().GetToolBarCtrl();
        // No mouse message reaches the bar here, so the toggle is done by hand, and before the
        // command, so that the handler sees the new state as after a real click.
        ctrl.CheckButton(static_cast<int>(id), !ctrl.IsButtonChecked(static_cast<int>(id)));
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    // The function ids of the visible curves of graph g.
    std::vector<int> Visible(int g)
    {
        std::vector<int> v;
        // Ids come out in curve order, not in the order of the clicks. Curves that share an id are
        // listed separately, so two visible imports give {24, 24}.
        for (int c = 0; c < m_dlg.m_set.getNumFunctions(g); ++c)
            if (m_dlg.m_set.isVisible(g, c)) v.push_back(m_dlg.m_set.getFunctionId(g, c));
        return v;
    }

    CTransferFunctionsDlg m_dlg;
};

// Type 18 is what separates the two cases: with it the bar gains a separator and the loop pair
// 33235 and 33236, without it the bar ends after the curve buttons. Type 18 adds no curve button.
TEST_F(TransferWindow, ToolbarHoldsTheButtonsOfTheCurvesPresent)
{
    struct Case {
        std::vector<int> types;
        // For a separator the third number is its width, as MFC toolbars use the image field for
        // that.
        std::vector<ButtonInfo> buttons;
    } cases[] = {
        {{1, 21, 40}, {{33215, TBBS_CHECKBOX, 0}, {33216, TBBS_CHECKBOX, 1}, {33220, TBBS_CHECKBOX, 5}}},
        {{1, 18, 21, 40},
         {{33215, TBBS_CHECKBOX, 0},
          {33216, TBBS_CHECKBOX, 1},
          {33220, TBBS_CHECKBOX, 5},
          {ID_SEPARATOR, TBBS_SEPARATOR, 10},
          {33235, TBBS_CHECKBOX, 44},
          {33236, TBBS_CHECKBOX, 45}}},
    };
    for (const Case& c : cases) {
        CTransferFunctionsDlg dlg;
        BodeSet(dlg.m_set, c.types);
        ASSERT_TRUE(dlg.Create(TRUE));
        std::vector<ButtonInfo> got;
        for (int i = 0; i < dlg.GetToolBar().GetToolBarCtrl().GetButtonCount(); ++i) {
            ButtonInfo b{};
            dlg.GetToolBar().GetButtonInfo(i, b.id, b.style, b.image);
            // The low word holds the style and the high word the state. Dropping the state lets a
            // checked button compare equal to a plain TBBS_CHECKBOX.
            b.style &= 0xFFFF;
            got.push_back(b);
        }
        EXPECT_EQ(got, c.buttons) << c.types.size();
        // The first refresh shows the first curve only and checks its button.
        EXPECT_TRUE(dlg.m_set.isVisible(0, 0));
        EXPECT_TRUE(dlg.m_set.isVisible(1, 0));
        for (int k = 1; k < dlg.m_set.getNumFunctions(0); ++k) EXPECT_FALSE(dlg.m_set.isVisible(0, k)) << k;
        EXPECT_TRUE(dlg.GetToolBar().GetToolBarCtrl().IsButtonChecked(33215));
        EXPECT_FALSE(dlg.GetToolBar().GetToolBarCtrl().IsButtonChecked(33216));
        // Four types means the case with the loop pair, where 33235 starts checked. In the other
        // case these ids are not on the bar, so nothing is asked about them.
        if (c.types.size() == 4) {
            EXPECT_TRUE(dlg.GetToolBar().GetToolBarCtrl().IsButtonChecked(33235));
            EXPECT_FALSE(dlg.GetToolBar().GetToolBarCtrl().IsButtonChecked(33236));
        }
        dlg.DestroyWindow();
    }
}

// The steps run on one window and build on each other, so their order must stay. Curve 21 is added
// in the inner loop, the outer loop then shows 18 and has it switched off, and on return the inner
// loop still shows 1 and 21. The last step finds the outer loop still empty, so its choice was
// kept too.
TEST_F(TransferWindow, EachLoopKeepsItsButtons)
{
    Open({1, 18, 21, 40});
    // An empty list asks nothing: a step without disabled ids does not check that the buttons are
    // enabled.
    struct Step {
        UINT click;
        std::vector<int> visible;
        std::vector<UINT> checked, unchecked, disabled;
    } steps[] = {
        {33216, {1, 21}, {33215, 33216, 33235}, {33220, 33236}, {}},
        // The outer loop starts with nothing of its own but the plant's outer copy.
        {33236, {18}, {33215, 33236}, {33235}, {33216, 33220}},
        {33215, {}, {33236}, {33215, 33235}, {33216, 33220}},
        {33235, {1, 21}, {33215, 33216, 33235}, {33220, 33236}, {}},
        {33236, {}, {33236}, {33215, 33235}, {33216, 33220}},
    };
    for (const Step& s : steps) {
        Click(s.click);
        EXPECT_EQ(Visible(0), s.visible) << "after " << s.click;
        EXPECT_EQ(Visible(1), s.visible) << "after " << s.click;
        for (UINT id : s.checked) EXPECT_TRUE(Checked(id)) << id << " after " << s.click;
        for (UINT id : s.unchecked) EXPECT_FALSE(Checked(id)) << id << " after " << s.click;
        for (UINT id : s.disabled) EXPECT_FALSE(Enabled(id)) << id << " after " << s.click;
        // The two loop buttons work as an exclusive pair, and 33235 has to agree with the window's
        // own idea of the selected loop.
        EXPECT_EQ(m_dlg.IsInnerLoopSelected(), Checked(33235)) << s.click;
    }
}

TEST_F(TransferWindow, EveryCurveButtonAppliesAtOnce)
{
    Open({1, 21, 22, 40});
    // Curve 1 is already shown after Create, so three clicks give four visible curves. Its own
    // button 33215 is left for the click below, which must hide it and leave the others alone.
    for (UINT id : {33216u, 33219u, 33220u}) Click(id);
    EXPECT_EQ(Visible(0), (std::vector<int>{1, 21, 22, 40}));
    Click(33215);
    EXPECT_EQ(Visible(0), (std::vector<int>{21, 22, 40}));
}

// The text depends on the id and not on the bar: 33228 has a text although these curves give it no
// button. An id may be handled with an empty text, as 33216 is, while id 0 is not handled.
TEST_F(TransferWindow, TooltipsComeFromTheStringTable)
{
    Open({1, 21, 40});
    struct Case {
        UINT id;
        const char* text;
        BOOL handled;
    } cases[] = {
        {33215, "Display plant transfer function", TRUE},
        {33228, "Open loop intput impedance", TRUE},
        {33216, "", TRUE},
        {0, "", FALSE},
    };
    for (const Case& c : cases) {
        NMTTDISPINFOA info;
        info.hdr.hwndFrom = m_dlg.GetToolBar().GetSafeHwnd();
        info.hdr.idFrom = c.id;
        info.hdr.code = TTN_NEEDTEXTA;
        const LRESULT handled = m_dlg.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&info));
        // Both sides are reduced to true or false, so any nonzero result counts as handled.
        EXPECT_EQ(handled != 0, c.handled != 0) << c.id;
        EXPECT_STREQ(info.szText, c.text) << c.id;
    }
}

// ---- imported curves ---------------------------------------------------------------------

class Imports : public TransferWindow {
protected:
    void SetUp() override
    {
        TransferWindow::SetUp();
        m_folder = dv::testing::TestOutputFolder("transfer-imports");
        // The columns are frequency, magnitude and phase; the second goes to graph 0 and the third
        // to graph 1.
        Write("a.txt", "10 1 -5\n100 2 -50\n1000 3 -90\n");
        // The heading row must not stop the import.
        Write("b.txt", "f mag ph\n20 -1 10\n200 -2 20\n");
        // The frequency falls from 10 to 5, which makes the import fail.
        Write("bad.txt", "10 1 -5\n5 2 -50\n");
    }
    CString Path(const char* name) { return CString((m_folder + "/" + name).c_str()); }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test imports it.
    void Write(const char* name, const char* text) { std::ofstream(m_folder + "/" + name) << text; }
    int Count(int g) { return m_dlg.m_set.getNumFunctions(g); }

    std::string m_folder;
    // Declared before m_scope, which holds its address; members are destroyed in reverse order, so
    // the scope ends first.
    dv::ScriptedMessageBoxes m_boxes;
    dv::MessageBoxScope m_scope{&m_boxes};
};

TEST_F(Imports, TwoFilesEndBothGraphsAndFollowTheirOperations)
{
    Open({1, 21, 40});
    Click(33215);  // nothing of the design is shown
    ASSERT_TRUE(m_dlg.ImportExternalFile(Path("a.txt")));
    ASSERT_TRUE(m_dlg.ImportExternalFile(Path("b.txt")));
    m_dlg.RefreshGraphs();
    // Three design curves and two imports make five. Imports go after the design curves, so import
    // n is curve 3 + n in both graphs.
    ASSERT_EQ(Count(0), 5);
    ASSERT_EQ(Count(1), 5);
    for (int g : {0, 1}) {
        EXPECT_EQ(m_dlg.m_set.getName(g, 3), CString("a"));
        EXPECT_EQ(m_dlg.m_set.getName(g, 4), CString("b"));
        for (int c : {3, 4}) {
            EXPECT_EQ(m_dlg.m_set.getColor(g, c), 0x800080u);
            EXPECT_EQ(m_dlg.m_set.getTipoGraf(g, c), 21);
        }
    }
    // Both imports carry function id 24, so they are told apart by name and position, not by id.
    EXPECT_EQ(Visible(0), (std::vector<int>{24, 24}));
    EXPECT_EQ(*m_dlg.m_set.getXptr(0, 3), (std::vector<double>{10, 100, 1000}));
    EXPECT_EQ(*m_dlg.m_set.getYptr(0, 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(*m_dlg.m_set.getXptr(1, 3), (std::vector<double>{10, 100, 1000}));
    EXPECT_EQ(*m_dlg.m_set.getYptr(1, 3), (std::vector<double>{-5, -50, -90}));

    // The argument counts imports, not curves: import 1 is "b" at curve 4. Curve 3 must keep its
    // colour, which the loop below checks.
    m_dlg.SetExternalFunctionColor(1, 0x00FF00);
    m_dlg.SetExternalFunctionPen(1, 3);
    for (int g : {0, 1}) {
        EXPECT_EQ(m_dlg.m_set.getColor(g, 4), 0x00FF00u);
        EXPECT_EQ(m_dlg.m_set.getTipoGraf(g, 4), 3);
        EXPECT_EQ(m_dlg.m_set.getColor(g, 3), 0x800080u);
    }
    // Removing import 0 moves "b" from curve 4 to curve 3, so indexes taken before a delete are no
    // longer valid.
    m_dlg.DeleteExternalFunction(0);
    for (int g : {0, 1}) {
        ASSERT_EQ(Count(g), 4);
        EXPECT_EQ(m_dlg.m_set.getName(g, 3), CString("b"));
    }
    EXPECT_TRUE(m_boxes.log.empty());
}

TEST_F(Imports, FailuresGiveNoCurve)
{
    Open({1, 21, 40});
    EXPECT_FALSE(m_dlg.ImportExternalFile(Path("missing.txt")));
    // Exactly one box, and a fatal check, because the next lines index the first entry.
    ASSERT_EQ(m_boxes.log.size(), 1u);
    EXPECT_EQ(m_boxes.log[0].text, CString("It wasn't possible to open file."));
    // The type also carries the button bits, so the icon is masked out before comparing.
    EXPECT_EQ(m_boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_FALSE(m_dlg.ImportExternalFile(Path("bad.txt")));
    // The counts stay at the three design curves in both graphs: a rejected file must not leave a
    // curve in one of them.
    EXPECT_EQ(Count(0), 3);
    EXPECT_EQ(Count(1), 3);
}

TEST_F(Imports, AttenuationModeTouchesGraphZeroOnlyAndHasNoMenu)
{
    // The mode is set before Create, and the caption checked below depends on it.
    m_dlg.m_attenuationMode = true;
    m_dlg.m_set.RemoveAll();
    AddGraphEMI(m_dlg.m_set);
    AddGraphMagnitude(m_dlg.m_set);  // a second graph the mode must leave alone
    ASSERT_TRUE(m_dlg.Create(TRUE));
    CString caption;
    m_dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString("EMI Filter Attenuation graphics"));
    ASSERT_TRUE(m_dlg.ImportExternalFile(Path("a.txt")));
    // Graph 0 has no design curves here, so the import is curve 0 and import index 0 equals the
    // curve index.
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(m_dlg.m_set.getXptr(0, 0)->size(), 3u);
    // Whatever the set gave the second graph, the mode neither fills, restyles nor removes it.
    const int second = Count(1);
    for (int c = 0; c < second; ++c) EXPECT_TRUE(m_dlg.m_set.getXptr(1, c)->empty()) << c;
    m_dlg.SetExternalFunctionColor(0, 0x123456);
    EXPECT_EQ(m_dlg.m_set.getColor(0, 0), 0x123456u);
    for (int c = 0; c < second; ++c) EXPECT_NE(m_dlg.m_set.getColor(1, c), 0x123456u) << c;
    m_dlg.DeleteExternalFunction(0);
    EXPECT_EQ(Count(0), 0);
    EXPECT_EQ(Count(1), second);
    dv::MenuScripts menus;
    m_dlg.OnGraphRightClick(40, 60);
    EXPECT_TRUE(menus.ShownMenus().empty());
}

TEST_F(Imports, RightClickMenu)
{
    Open({1, 21, 40});
    dv::MenuScripts menus;
    // The choice is queued before the right click, because the menu is answered while
    // OnGraphRightClick is still running.
    menus.Choose(33314);
    m_dlg.OnGraphRightClick(40, 60);
    ASSERT_EQ(menus.ShownMenus().size(), 1u);
    std::vector<std::pair<std::string, bool>> items;
    // Separators are left out, so the list compares the entries and their enabled state but not
    // the grouping.
    for (const auto& i : menus.ShownMenus()[0].items)
        if (!i.separator) items.push_back({i.text.c_str(), i.enabled});
    EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{
                         {"&Export...", false}, {"&Import...", true}, {"&Manage imports...", true}, {"&Quick help...", true}}));
    // Choosing 33314 with nothing imported ends in a message instead of the dialog that the next
    // test opens.
    ASSERT_EQ(m_boxes.log.size(), 1u);
    EXPECT_EQ(m_boxes.log[0].text, CString("No external functions are found."));
}

TEST_F(Imports, ManageImportsAppliesEachChangeAtOnce)
{
    Open({1, 21, 40});
    ASSERT_TRUE(m_dlg.ImportExternalFile(Path("a.txt")));
    ASSERT_TRUE(m_dlg.ImportExternalFile(Path("b.txt")));
    dv::ScriptedColorPicker picker;
    dv::ColorPickerScope pickerScope(&picker);
    picker.Choose(0x00FF00);
    dv::ModalScripts scripts;
    // The callback runs while the dialog is open, so its checks on the set prove that a change
    // arrives before OK is pressed.
    scripts.Expect(CFormatOfGraphs::IDD, [&](CDialog& d) {
        EXPECT_FALSE(dv::test::IsVisible(d, CFormatOfGraphs::IDC_APPLY));
        EXPECT_FALSE(dv::test::IsVisible(d, IDCANCEL));
        dv::test::Choose(d, CFormatOfGraphs::IDC_FUNCTION, 1);
        dv::test::Click(d, CFormatOfGraphs::IDC_COLOR);
        for (int g : {0, 1}) EXPECT_EQ(m_dlg.m_set.getColor(g, 4), 0x00FF00u);
        // Entry 1 of the style list stands for line type 60; the list position is not the stored
        // number.
        dv::test::Choose(d, CFormatOfGraphs::IDC_STYLE, 1);
        for (int g : {0, 1}) EXPECT_EQ(m_dlg.m_set.getTipoGraf(g, 4), 60);
        // The delete acts on the function selected in the list, so "a" is selected first. "b" then
        // moves down to curve 3.
        dv::test::Choose(d, CFormatOfGraphs::IDC_FUNCTION, 0);
        dv::test::Click(d, CFormatOfGraphs::IDC_DELETE);
        EXPECT_EQ(Count(0), 4);
        EXPECT_EQ(m_dlg.m_set.getName(0, 3), CString("b"));
        dv::test::Click(d, IDOK);
    });
    dv::MenuScripts menus;
    menus.Choose(33314);
    m_dlg.OnGraphRightClick(40, 60);
    // Nothing remaining shows that the dialog did open; without this check an unopened dialog
    // would skip the callback's checks unnoticed.
    EXPECT_EQ(scripts.Remaining(), 0u);
    EXPECT_TRUE(scripts.Problems().empty());
    // The colour given to "b" at curve 4 has moved with it to curve 3, in the phase graph as well.
    EXPECT_EQ(m_dlg.m_set.getColor(1, 3), 0x00FF00u);
}

// ---- lines, layout and record ------------------------------------------------------------

TEST_F(TransferWindow, MarkerLinesCaptionAreaAndLayout)
{
    Open({1, 21, 40});
    const auto& graphs = m_dlg.GetGraphs();
    ASSERT_EQ(graphs.size(), 2u);
    ASSERT_EQ(graphs[0].m_grafi.m_horzLines.size(), 1u);
    // The marker values are the levels at which gain and phase margins are read: 0 dB for
    // magnitude and -180 degrees for phase.
    EXPECT_EQ(graphs[0].m_grafi.m_horzLines[0].pos, 0);
    EXPECT_EQ(graphs[0].m_grafi.m_horzLines[0].label, CString("0 dB"));
    ASSERT_EQ(graphs[1].m_grafi.m_horzLines.size(), 1u);
    EXPECT_EQ(graphs[1].m_grafi.m_horzLines[0].pos, -180);
    EXPECT_EQ(graphs[1].m_grafi.m_horzLines[0].label, CString("-180\xBA"));

    CString caption;
    m_dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Transfer functions graphics"));
    CRect bar;
    m_dlg.GetToolBar().GetWindowRect(&bar);
    // GetWindowRect gives screen coordinates, while the area top is measured inside the window, so
    // the bar is converted before the two are compared.
    m_dlg.ScreenToClient(&bar);
    EXPECT_GT(bar.bottom, 0);
    EXPECT_EQ(m_dlg.GetAreaTop(), bar.bottom + 10);
    EXPECT_FALSE(m_dlg.m_zoomAllowed);

    CRect before;
    m_dlg.GetWindowRect(&before);
    m_dlg.InitLayout();
    CRect after;
    m_dlg.GetWindowRect(&after);
    // InitLayout sets the size and leaves the top left corner where it was.
    EXPECT_EQ(after.Size(), CSize(660, 600));
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    dv::SavePng(&m_dlg, CString((dv::testing::TestOutputFolder("graphwin") + "/transfer-functions.png").c_str()));
}

TEST_F(TransferWindow, RecordHoldsButtonsAndStylesPerCurve)
{
    Open({1, 21, 40});
    Click(33216);
    // Index 2 is the curve whose button stays unchecked, so the record must keep the style of a
    // hidden curve too.
    m_dlg.SetFunctionColor(2, 0x00AA00);
    m_dlg.SetFunctionPen(2, 3);
    m_dlg.SetWindowRect(10, 20, 700, 620);
    const Bytes bytes = dv::testing::store(m_dlg);
    // Rectangle, then per curve: checked, colour, line type.
    ASSERT_EQ(bytes.size(), 43u);
    // Integers are stored low byte first: 620 is 6C 02 00 00, read back as 108 + 2 * 256.
    auto int32At = [&](size_t at) {
        return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(int32At(0), 10);
    EXPECT_EQ(int32At(12), 620);
    const int checked[] = {1, 1, 0};
    for (int j = 0; j < 3; ++j) {
        // The curves start at bytes 16, 25 and 34; the colour follows one byte in and the line
        // type five bytes in.
        const size_t at = 16 + 9 * static_cast<size_t>(j);
        EXPECT_EQ(bytes[at], checked[j]) << j;
        EXPECT_EQ(static_cast<COLORREF>(int32At(at + 1)), m_dlg.m_set.getColor(0, j)) << j;
        EXPECT_EQ(int32At(at + 5), m_dlg.m_set.getTipoGraf(0, j)) << j;
    }
    EXPECT_EQ(int32At(16 + 18 + 1), 0x00AA00);
    EXPECT_EQ(int32At(16 + 18 + 5), 3);

    CTransferFunctionsDlg back;
    // The record does not say which curves it belongs to, so the receiving window needs the same
    // types in the same order.
    BodeSet(back.m_set, {1, 21, 40});
    ASSERT_TRUE(back.Create(TRUE));
    EXPECT_EQ(dv::testing::load(back, bytes), 0u);
    CToolBarCtrl& ctrl = back.GetToolBar().GetToolBarCtrl();
    EXPECT_TRUE(ctrl.IsButtonChecked(33215));
    EXPECT_TRUE(ctrl.IsButtonChecked(33216));
    EXPECT_FALSE(ctrl.IsButtonChecked(33220));
    for (int g : {0, 1}) {
        EXPECT_EQ(back.m_set.getColor(g, 2), 0x00AA00u);
        EXPECT_EQ(back.m_set.getTipoGraf(g, 2), 3);
        // Loading must apply the buttons to the curves as well: curve 1 is shown and curve 2 stays
        // hidden in both graphs.
        EXPECT_TRUE(back.m_set.isVisible(g, 1));
        EXPECT_FALSE(back.m_set.isVisible(g, 2));
    }
    // Storing the loaded window again must give identical bytes, which also covers the rectangle.
    EXPECT_EQ(dv::testing::store(back), bytes);
    back.DestroyWindow();
}

} // namespace
