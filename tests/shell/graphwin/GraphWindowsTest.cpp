// The converter graph windows: the close request and rectangle record of their base, the
// waveform window's graph-selection popup and record, and what each window shows.
#include "shell/graphwin/GraphWindows.h"
#include "tests/ArchiveBytes.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "blocks/EntityEvents.h"
#include "core/Observer.h"

#include "platform/base/Exceptions.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Render.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WinDefs.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace {

using dv::dialogkittest::EnsureGui;
using dv::testing::Bytes;

// Drives the converter graph windows with real window messages and checks what they show, store
// and report. Popup choices are queued in a menu script before the click that opens the popup, and
// a small observer collects the event ids a window sends to its manager. Graph sets are filled
// before a window is created, and a set replaced later is picked up through RefreshGraphs. Records
// are written to bytes and read back into other windows, both before and after their creation.
struct Recorder : CObserver {
    std::vector<int> events;
    void Update(CSubject*, int id) override { events.push_back(id); }
};

// A waveform-like set: graphs with the given ids, each with one sine-ish curve of 11 points.
void WaveSet(CGraphicsSetData& set, const std::vector<int>& ids)
{
    // Clearing first lets a test call this again on a set in use, as the recalculation test does.
    set.RemoveAll();
    for (int id : ids) {
        // AddGraphic returns the graph's index in the set. The id is a separate number, and it is
        // the id that the popup uses as its command.
        const int g = set.AddGraphic(id, "Graph " + std::to_string(id), "Time", false, "s", "V", "V");
        // The count of 11 must agree with the loop below, which writes samples 0 to 10.
        const int c = set.AddFunction(g, 106, "v", 0x0000FF, 21, 11);
        // x runs from 0 to 0.01 s, and y cycles through -1.5, -0.5, 0.5 and 1.5.
        for (int i = 0; i <= 10; ++i) {
            (*set.getXptr(g, c))[i] = i * 1e-3;
            (*set.getYptr(g, c))[i] = (i % 4) - 1.5;
        }
    }
}

// The flags are in index order, not keyed by id: with ids 2, 6 and 9, hiding graph 6 gives true,
// false, true.
std::vector<bool> ShownFlags(const CGraphicsSetData& set)
{
    std::vector<bool> v;
    for (int g = 0; g < set.getNumGraphics(); ++g) v.push_back(set.isShown(g));
    return v;
}

// COLORREF keeps red in the low byte and QRgb keeps it in the third, so the channels are swapped
// over. Alpha stays 0, which means pixels must be masked with 0xFFFFFF before they are compared
// with this.
QRgb Face()
{
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return (static_cast<QRgb>(GetRValue(c)) << 16) | (static_cast<QRgb>(GetGValue(c)) << 8) | GetBValue(c);
}

// Each test starts with a window that is up and shows graphs 2, 6 and 9. The menu script is
// declared before the dialog and so outlives it.
class WaveformsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGui();
        WaveSet(m_dlg.m_set, {2, 6, 9});
        ASSERT_TRUE(m_dlg.Create(TRUE));
    }
    void TearDown() override
    {
        // TearDown also runs when the ASSERT in SetUp fails, and then there may be no window to
        // destroy.
        if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
    }
    // Sends the notification the button itself would send. The popup's answer must already be
    // queued in m_menus.
    void ClickSelect() { m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CWaveformsDlg::IDC_SELECT_GRAPHICS, BN_CLICKED), 0); }

    dv::MenuScripts m_menus;
    CWaveformsDlg m_dlg;
};

TEST_F(WaveformsWindow, PopupListsTheGraphsAfterTheFixedItems)
{
    m_menus.Dismiss();
    ClickSelect();
    ASSERT_EQ(m_menus.ShownMenus().size(), 1u);
    const auto& items = m_menus.ShownMenus()[0].items;
    // Two commands, one separator and three graphs make six items, so graph k is item 3 + k.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, CString("Select &All"));
    EXPECT_EQ(items[0].id, 500u);
    EXPECT_EQ(items[1].text, CString("&Unselect All"));
    EXPECT_EQ(items[1].id, 501u);
    EXPECT_TRUE(items[2].separator);
    const int ids[] = {2, 6, 9};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(items[3 + k].id, static_cast<UINT>(ids[k]));
        EXPECT_EQ(items[3 + k].text, CString(("Graph " + std::to_string(ids[k])).c_str()));
        EXPECT_TRUE(items[3 + k].checked);
    }
    // The popup hangs 10 px right of the button's left, at its bottom.
    CRect button;
    m_dlg.GetDlgItem(CWaveformsDlg::IDC_SELECT_GRAPHICS)->GetWindowRect(&button);
    EXPECT_EQ(m_menus.ShownMenus()[0].at.x, button.left + 10);
    EXPECT_EQ(m_menus.ShownMenus()[0].at.y, button.bottom);
}

TEST_F(WaveformsWindow, ChoicesDriveTheShownGraphs)
{
    // The steps build on each other and their order matters: choosing 6 hides that graph, the
    // dismissal keeps the state, 501 clears everything, 9 turns one graph back on and 500 restores
    // all three.
    struct Step {
        UINT choice;  // 0: dismissed
        std::vector<bool> shown;
        int shownCount;
    } steps[] = {
        {6, {true, false, true}, 2},
        {0, {true, false, true}, 2},
        {501, {false, false, false}, 0},
        {9, {false, false, true}, 1},
        {500, {true, true, true}, 3},
    };
    for (const Step& s : steps) {
        // A set changed behind the window's back is put right by the next popup, dismissed or not.
        for (int g = 0; g < 3; ++g) m_dlg.m_set.setShown(g, !s.shown[static_cast<size_t>(g)]);
        // Must be queued before the click. The loop above has set each flag to the opposite of the
        // expected one, so a popup that left the set alone would fail.
        s.choice ? m_menus.Choose(s.choice) : m_menus.Dismiss();
        ClickSelect();
        EXPECT_EQ(ShownFlags(m_dlg.m_set), s.shown) << "choice " << s.choice;
        EXPECT_EQ(m_dlg.GetShownCount(), s.shownCount) << "choice " << s.choice;
    }
}

TEST_F(WaveformsWindow, NothingShownLeavesTheAreaButtonFace)
{
    m_menus.Choose(501);
    ClickSelect();
    // Paints the new state before the picture is taken.
    m_dlg.RedrawNow();
    QImage image = dv::RenderWindow(&m_dlg);
    CRect client;
    m_dlg.GetClientRect(&client);
    const int dy = image.height() - client.Height(), dx = (image.width() - client.Width()) / 2;
    const int top = m_dlg.GetAreaTop();
    // The points lie just below the top of the area, in the middle of the window and near its
    // bottom edge.
    for (CPoint p : {CPoint(client.Width() / 2, top + 5), CPoint(client.Width() / 2, client.Height() / 2),
                     CPoint(100, client.Height() - 2)})
        EXPECT_EQ(image.pixel(dx + p.x, dy + p.y) & 0xFFFFFF, Face()) << p.x << "," << p.y;
}

TEST_F(WaveformsWindow, HiddenGraphStaysHiddenAcrossARecalculation)
{
    m_menus.Choose(6);
    ClickSelect();
    // A new set with the same ids, all shown, plus a graph the popup never listed.
    WaveSet(m_dlg.m_set, {2, 6, 9, 12});
    // Applies the window's own record of choices to the new set: 6 is hidden again, and 12, which
    // has no choice recorded, starts hidden although the set had it shown.
    m_dlg.RefreshGraphs();
    EXPECT_EQ(ShownFlags(m_dlg.m_set), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(m_dlg.GetShownCount(), 2);
    m_menus.Dismiss();
    ClickSelect();
    // The earlier click left its own entry in ShownMenus, so the latest popup is the last one.
    const auto& items = m_menus.ShownMenus().back().items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[6].id, 12u);
    EXPECT_FALSE(items[6].checked);
}

TEST_F(WaveformsWindow, AreaTopAndDefaultLayout)
{
    CRect button;
    m_dlg.GetDlgItem(CWaveformsDlg::IDC_SELECT_GRAPHICS)->GetWindowRect(&button);
    // GetWindowRect answers in screen coordinates, while the area top is a client coordinate.
    m_dlg.ScreenToClient(&button);
    EXPECT_EQ(button.bottom, 28);
    // The drawing area starts 10 pixels below the button: 28 + 10 = 38.
    EXPECT_EQ(m_dlg.GetAreaTop(), 38);
    CRect before;
    m_dlg.GetWindowRect(&before);
    // Sets the size only; the top left corner has to stay where it was.
    m_dlg.InitLayout();
    CRect after;
    m_dlg.GetWindowRect(&after);
    EXPECT_EQ(after.Width(), 587);
    EXPECT_EQ(after.Height(), 600);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
}

TEST_F(WaveformsWindow, RecordKeepsTheChoicePerGraph)
{
    m_menus.Choose(6);
    ClickSelect();
    m_dlg.SetWindowRect(10, 20, 480, 420);
    const Bytes bytes = dv::testing::store(m_dlg);
    // Four 32-bit rectangle values take 16 bytes and the three graphs one byte each. That leaves
    // no room for ids or a count, so a flag belongs to a graph by its position alone.
    ASSERT_EQ(bytes.size(), 19u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{10, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.end() - 3, bytes.end()), (Bytes{1, 0, 1}));

    // Read back into a window whose graphs all show: the choice returns, menu and graphs alike.
    CWaveformsDlg other;
    WaveSet(other.m_set, {2, 6, 9});
    ASSERT_TRUE(other.Create(TRUE));
    EXPECT_EQ(dv::testing::load(other, bytes), 0u);
    EXPECT_EQ(ShownFlags(other.m_set), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(other.GetShownCount(), 2);
    // Storing again must give the same bytes, which covers the rectangle as well as the flags.
    EXPECT_EQ(dv::testing::store(other), bytes);
    other.DestroyWindow();

    // A record read before the window is up gives the window its first shown flags.
    CWaveformsDlg later;
    WaveSet(later.m_set, {2, 6, 9});
    EXPECT_EQ(dv::testing::load(later, bytes), 0u);
    ASSERT_TRUE(later.Create(TRUE));
    // The choice was loaded before there was a window, so Create must not reset it to all three
    // shown.
    EXPECT_EQ(later.GetShownCount(), 2);
    EXPECT_EQ(dv::testing::store(later), bytes);
    later.DestroyWindow();
}

TEST_F(WaveformsWindow, RightClickOffersExportGreyedAndQuickHelp)
{
    m_menus.Dismiss();
    // The handler takes client coordinates, while the popup position is in screen coordinates,
    // hence the conversion of the same point below.
    m_dlg.OnGraphRightClick(50, 60);
    ASSERT_EQ(m_menus.ShownMenus().size(), 1u);
    const auto& menu = m_menus.ShownMenus()[0];
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].text, CString("&Export..."));
    EXPECT_FALSE(menu.items[0].enabled);
    EXPECT_EQ(menu.items[1].text, CString("&Quick help..."));
    CPoint at(50, 60);
    m_dlg.ClientToScreen(&at);
    EXPECT_EQ(CPoint(menu.at), at);
}

// ---- the base: close request and rectangle record ---------------------------------------

TEST(ConverterGraphWindow, CloseRequestGoesToTheManagerOnlyWhenLinked)
{
    EnsureGui();
    struct Case {
        bool linked;
        bool answer;
        std::vector<int> events;
    } cases[] = {
        {false, false, {}},
        {true, true, {entity_event::kGraphWindowClosed}},
    };
    for (const Case& c : cases) {
        CTransientsDlg dlg;
        Recorder manager;
        // The cast names the CSubject base, so that it is the observer's Attach that is called.
        static_cast<CSubject&>(dlg).Attach(&manager);
        int model = 0;
        // A non-null address is enough to make the window count as linked.
        if (c.linked) dlg.m_modelLink = &model;
        ASSERT_TRUE(dlg.Create(TRUE));
        // The title-bar close of a window: the linked one is kept for its manager to hide.
        dlg.SendMessage(WM_CLOSE, 0, 0);
        // Compared before RequestClose is called, so the list holds only what WM_CLOSE caused: one
        // event when linked and none otherwise.
        EXPECT_EQ(manager.events, c.events) << c.linked;
        // The window survives WM_CLOSE in both cases; it goes only with the DestroyWindow below.
        EXPECT_TRUE(dlg.GetSafeHwnd() != nullptr);
        EXPECT_EQ(dlg.RequestClose(), c.answer);
        dlg.DestroyWindow();
    }
}

TEST(ConverterGraphWindow, RectangleRecordIsSixteenBytes)
{
    EnsureGui();
    CNyquistDiagramDlg dlg;
    dlg.SetWindowRect(100, 120, 600, 520);
    const Bytes bytes = dv::testing::store(dlg);
    // The order is left, top, right, bottom, each little-endian. Right and bottom are stored as
    // edges, not as a size: 0x58 + 2 * 256 = 600 and 8 + 2 * 256 = 520.
    EXPECT_EQ(bytes, (Bytes{100, 0, 0, 0, 120, 0, 0, 0, 0x58, 2, 0, 0, 8, 2, 0, 0}));

    // No window is created here: the rectangle read is kept and can be asked for without one.
    CNyquistDiagramDlg back;
    EXPECT_EQ(dv::testing::load(back, bytes), 0u);
    EXPECT_EQ(back.GetSavedRect(), CRect(100, 120, 600, 520));

    // A window already up moves into the work area at once.
    CNyquistDiagramDlg shown;
    ASSERT_TRUE(shown.Create(TRUE));
    EXPECT_EQ(dv::testing::load(shown, bytes), 0u);
    CRect r;
    shown.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(100, 120, 600, 520));
    shown.DestroyWindow();

    CNyquistDiagramDlg shortRecord;
    try {
        // One byte short, so the last value, the bottom edge, cannot be completed and the read
        // must throw.
        dv::testing::load(shortRecord, Bytes(bytes.begin(), bytes.begin() + 15));
        ADD_FAILURE() << "a 15-byte record was read";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

// ---- what each window shows ------------------------------------------------------------

TEST(ConverterGraphWindow, CaptionsPlacementAndLegend)
{
    EnsureGui();
    const CRect work = [] {
        RECT w{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &w, 0);
        return CRect(w);
    }();
    struct Case {
        const char* name;
        std::unique_ptr<CConverterGraphicsDlg> dlg;
        const char* caption;
        int top, rightGap;
        bool colouredLegend;
    };
    Case cases[] = {
        {"transients", std::make_unique<CTransientsDlg>(), "Transients graphics", 475, 60, true},
        {"waveforms", std::make_unique<CWaveformsDlg>(), "Waveforms graphics", 225, 20, true},
        {"nyquist", std::make_unique<CNyquistDiagramDlg>(), "Nyquist diagram", 0, 0, false},
    };
    const std::string folder = dv::testing::TestOutputFolder("graphwin");
    // By reference, since a Case owns its dialog through a unique_ptr and cannot be copied.
    for (Case& c : cases) {
        WaveSet(c.dlg->m_set, {2});
        ASSERT_TRUE(c.dlg->Create(TRUE)) << c.name;
        CString caption;
        c.dlg->GetWindowText(caption);
        EXPECT_EQ(caption, CString(c.caption)) << c.name;
        EXPECT_EQ(c.dlg->m_colouredYLegend, c.colouredLegend) << c.name;
        CRect r;
        c.dlg->GetWindowRect(&r);
        EXPECT_EQ(r.Size(), CSize(470, 400)) << c.name;
        // A window that would reach below the work area is moved up to end at its bottom. With a
        // work area ending at 768, the top 475 becomes 368, while 225 stays because 625 still
        // fits.
        const int top = c.top + 400 > work.bottom ? work.bottom - 400 : c.top;
        EXPECT_EQ(r.top, top) << c.name;
        // The horizontal place is measured from the right edge of the work area, so it follows the
        // screen width.
        EXPECT_EQ(r.right, work.right - c.rightGap) << c.name;
        dv::SavePng(c.dlg.get(), CString((folder + "/" + c.name + ".png").c_str()));
        c.dlg->DestroyWindow();
    }
}

} // namespace
