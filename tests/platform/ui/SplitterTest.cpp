// The static splitter: its layout of rows and columns, panes made by run-time class, dragging,
// keyboard tracking, the active pane and a disabled splitter.
#include "platform/ui/QtBridge.h"
#include "platform/ui/SplitterWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

namespace {

// A pane that records what reaches it and deletes itself with its window, as views do.
class CTestPane : public CWnd {
    DECLARE_DYNCREATE(CTestPane)
public:
    static int s_alive;
    CTestPane() { ++s_alive; }
    ~CTestPane() override { --s_alive; }
    void* createParam = nullptr;
    int clicks = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        createParam = cs->lpCreateParams;
        return 0;
    }
    afx_msg void OnLButtonDown(UINT, CPoint) { ++clicks; }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
int CTestPane::s_alive = 0;
IMPLEMENT_DYNCREATE(CTestPane, CWnd)
BEGIN_MESSAGE_MAP(CTestPane, CWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A 2 x 3 splitter filling a 1001 x 600 window.
struct SplitterFixture : ::testing::Test {
    CWnd host;
    CSplitterWnd splitter;
    int context = 0; // stands for the creation context: the panes must get its address
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1001, 600), nullptr, 0));
        ASSERT_TRUE(splitter.CreateStatic(&host, 2, 3));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                ASSERT_TRUE(splitter.CreateView(r, c, RUNTIME_CLASS(CTestPane), r == 0 && c == 0 ? CSize(130, 50) : CSize(0, 0),
                                                reinterpret_cast<CCreateContext*>(&context)));
        splitter.MoveWindow(0, 0, 1001, 600);
    }
    void TearDown() override { host.DestroyWindow(); }
    std::vector<int> Columns() const
    {
        std::vector<int> out;
        for (int c = 0; c < 3; ++c) {
            int current = 0, minimum = 0;
            splitter.GetColumnInfo(c, current, minimum);
            out.push_back(current);
        }
        return out;
    }
    CRect PaneRect(int r, int c)
    {
        CRect rect;
        splitter.GetPane(r, c)->GetWindowRect(&rect);
        splitter.ScreenToClient(&rect);
        return rect;
    }
};

TEST_F(SplitterFixture, PanesAreMadeByClassWithTheContextAndFrameIds)
{
    EXPECT_EQ(CTestPane::s_alive, 6);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* pane = DYNAMIC_DOWNCAST(CTestPane, splitter.GetPane(r, c));
            ASSERT_NE(pane, nullptr);
            EXPECT_EQ(pane->createParam, &context) << "the creation context reaches the pane's WM_CREATE";
            EXPECT_EQ(pane->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST) + 16 * r + c);
            int row = -1, column = -1;
            EXPECT_TRUE(splitter.IsChildPane(pane, &row, &column));
            EXPECT_EQ(row, r);
            EXPECT_EQ(column, c);
            EXPECT_EQ(CSplitterWnd::GetParentSplitter(pane), &splitter);
        }
    }
    EXPECT_EQ(splitter.GetPane(2, 0), nullptr);
    EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(CTestPane), CSize(0, 0), nullptr)) << "the pane exists";
    EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(CSplitterWnd), CSize(0, 0), nullptr));
    CSplitterWnd tooMany;
    EXPECT_FALSE(tooMany.CreateStatic(&host, 17, 1));
    host.DestroyWindow();
    EXPECT_EQ(CTestPane::s_alive, 0) << "panes go with their windows";
}

// Widths for a 1001-pixel splitter with 7-pixel bars: each column gets its ideal width while
// room is left; one whose ideal is below its minimum, or that would get less than its minimum,
// is hidden and its room goes to the shown column before it; the last shown takes the rest.
TEST_F(SplitterFixture, ColumnLayout)
{
    struct Case {
        const char* what;
        int ideal[3];
        int minimum[3];
        int expected[3];
    } cases[] = {
        {"one column over everything", {10000, 0, 0}, {0, 0, 0}, {1001, 0, 0}},
        {"35/35/30 of 1001", {350, 350, 300}, {0, 0, 0}, {350, 350, 1001 - 350 - 7 - 350 - 7}},
        {"ideal below its minimum", {350, 100, 300}, {0, 200, 0}, {350, 0, 1001 - 350 - 7}},
        {"the last one below its minimum", {500, 480, 300}, {0, 0, 100}, {500, 1001 - 500 - 7, 0}},
        {"no room for the middle one", {990, 50, 10}, {0, 20, 0}, {1001, 0, 0}},
        {"a closed last column", {500, 500, 0}, {0, 0, 0}, {500, 1001 - 500 - 7, 0}},
    };
    splitter.SetRowInfo(0, 300, 0);
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) splitter.SetColumnInfo(i, c.ideal[i], c.minimum[i]);
        splitter.RecalcLayout();
        EXPECT_EQ(Columns(), std::vector<int>(c.expected, c.expected + 3)) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(splitter.GetPane(0, i)->IsWindowVisible() != FALSE, c.expected[i] > 0) << c.what << ", column " << i;
    }
}

TEST_F(SplitterFixture, RowsAndPanePlaces)
{
    // A pane's initial size becomes its row's and column's ideal size; the panes made after
    // (0, 0) with no size closed every row and column but the last, which take everything.
    splitter.RecalcLayout();
    EXPECT_EQ(PaneRect(1, 2), CRect(0, 0, 1001, 600));
    EXPECT_FALSE(splitter.GetPane(0, 0)->IsWindowVisible());
    // Only the first pane shows, over everything.
    splitter.SetColumnInfo(0, 10000, 0);
    splitter.SetRowInfo(0, 10000, 0);
    splitter.RecalcLayout();
    EXPECT_EQ(PaneRect(0, 0), CRect(0, 0, 1001, 600));
    EXPECT_FALSE(splitter.GetPane(1, 1)->IsWindowVisible());

    splitter.SetColumnInfo(0, 350, 0);
    splitter.SetColumnInfo(1, 350, 0);
    splitter.SetColumnInfo(2, 300, 0);
    splitter.SetRowInfo(0, 300, 0);
    splitter.SetRowInfo(1, 300, 0);
    splitter.RecalcLayout();
    int current = 0, minimum = -1;
    splitter.GetRowInfo(1, current, minimum);
    EXPECT_EQ(current, 600 - 300 - 7);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(PaneRect(1, 2), CRect(350 + 7 + 350 + 7, 307, 1001, 600));
    EXPECT_TRUE(splitter.GetPane(1, 2)->IsWindowVisible());
}

TEST_F(SplitterFixture, DraggedAndKeyboardMovedBars)
{
    for (int i = 0; i < 3; ++i) splitter.SetColumnInfo(i, 350, 0);
    splitter.SetRowInfo(0, 300, 0);
    splitter.SetRowInfo(1, 300, 0);
    splitter.RecalcLayout();

    // Grab the first column's bar 2 pixels into it and let go 50 pixels further right.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(352, 100));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(380, 100));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(402, 100));
    EXPECT_EQ(Columns(), (std::vector<int>{400, 350, 1001 - 400 - 7 - 350 - 7}));
    EXPECT_FALSE(splitter.IsTracking());

    // The split command: arrows move the first bars, Escape puts them back, Enter keeps them.
    ASSERT_TRUE(splitter.DoKeyboardSplit());
    splitter.SendMessage(WM_KEYDOWN, VK_RIGHT);
    splitter.SendMessage(WM_KEYDOWN, VK_RIGHT);
    splitter.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Columns()[0], 400 + 2 * CSplitterWnd::kKeyStep);
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(Columns()[0], 400);
    int row = 0, minimum = 0;
    splitter.GetRowInfo(0, row, minimum);
    EXPECT_EQ(row, 300);

    ASSERT_TRUE(splitter.DoKeyboardSplit());
    splitter.SendMessage(WM_KEYDOWN, VK_LEFT);
    splitter.SendMessage(WM_KEYDOWN, VK_DOWN);
    splitter.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(splitter.IsTracking());
    EXPECT_EQ(Columns()[0], 400 - CSplitterWnd::kKeyStep);
    splitter.GetRowInfo(0, row, minimum);
    EXPECT_EQ(row, 300 + CSplitterWnd::kKeyStep);

    // With a single pane shown there is no bar to move.
    splitter.SetColumnInfo(0, 10000, 0);
    splitter.SetRowInfo(0, 10000, 0);
    splitter.RecalcLayout();
    EXPECT_FALSE(splitter.DoKeyboardSplit());
}

TEST_F(SplitterFixture, NextAndPreviousPaneGoRoundTheShownOnes)
{
    splitter.SetColumnInfo(0, 500, 0);
    splitter.SetColumnInfo(1, 500, 0);
    splitter.SetColumnInfo(2, 0, 0); // the third column is closed
    splitter.SetRowInfo(0, 300, 0);
    splitter.SetRowInfo(1, 300, 0);
    splitter.RecalcLayout();
    QApplication::setActiveWindow(dv::QtWidget(&host));
    splitter.SetActivePane(0, 0);
    int row = -1, column = -1;
    ASSERT_EQ(splitter.GetActivePane(&row, &column), splitter.GetPane(0, 0));
    std::vector<std::pair<int, int>> visited;
    for (int i = 0; i < 4; ++i) {
        splitter.ActivateNext();
        splitter.GetActivePane(&row, &column);
        visited.emplace_back(row, column);
    }
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 1}, {0, 0}}));
    splitter.ActivateNext(TRUE);
    EXPECT_EQ(splitter.GetActivePane(), splitter.GetPane(1, 1));
    EXPECT_TRUE(splitter.CanActivateNext());
}

TEST_F(SplitterFixture, ADisabledSplitterTakesNoClicksInItsPanes)
{
    splitter.SetColumnInfo(0, 500, 0);
    splitter.SetRowInfo(0, 300, 0);
    splitter.RecalcLayout();
    auto* pane = DYNAMIC_DOWNCAST(CTestPane, splitter.GetPane(0, 0));
    QWidget* w = dv::QtWidget(pane);
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    };
    click();
    EXPECT_EQ(pane->clicks, 1);
    splitter.EnableWindow(FALSE);
    click();
    EXPECT_EQ(pane->clicks, 1) << "a disabled splitter's panes take no input";
    EXPECT_FALSE(splitter.DoKeyboardSplit());
    splitter.EnableWindow(TRUE);
    click();
    EXPECT_EQ(pane->clicks, 2);
}

} // namespace
