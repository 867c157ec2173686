// One idle pass of command updates: the 100 items of a menu brought up to date through the
// frame's update handlers (as before its popup opens) and the 30 buttons of a toolbar (as at
// idle time). Target: 0.2 ms a pass.
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr UINT kFirstItem = 40000;
constexpr int kMenuItems = 100;
constexpr int kButtons = 30;

void EnsureUi()
{
    static int argc = 1;
    static char name[] = "bench_platform_idle";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new dv::UiApplication(argc, argv, dv::UiApplication::Services::Headless);
    (void)app;
}

// A frame whose map handles every other command and updates a third of them (a check mark
// that may flip between passes); the rest of the items are greyed for want of a handler.
class CIdleFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    int m_flip = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return -1;
        std::vector<UINT> ids;
        for (int i = 0; i < kButtons; ++i) {
            if (i % 6 == 5) ids.push_back(ID_SEPARATOR);
            ids.push_back(kFirstItem + 2 * static_cast<UINT>(i) + 1); // commands 1, 3 ... 59 of the menu's
        }
        m_toolBar.SetButtons(ids.data(), static_cast<int>(ids.size()));
        RecalcLayout();
        return 0;
    }
    afx_msg void OnCommandRange(UINT) {}
    afx_msg void OnUpdateRange(CCmdUI* ui) { ui->SetCheck(((ui->m_nID + static_cast<UINT>(m_flip)) % 2) ? 1 : 0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(kFirstItem, kFirstItem + kMenuItems / 2 - 1, &CIdleFrame::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstItem, kFirstItem + kMenuItems / 3 - 1, &CIdleFrame::OnUpdateRange)
END_MESSAGE_MAP()

struct IdleBench {
    IdleBench()
    {
        EnsureUi();
        frame = new CIdleFrame; // deletes itself with its window
        frame->Create(nullptr, "Idle", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
        menu.CreatePopupMenu();
        for (int i = 0; i < kMenuItems; ++i) {
            if (i % 10 == 9) menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING, kFirstItem + static_cast<UINT>(i), "Item");
        }
    }
    ~IdleBench() { frame->DestroyWindow(); }
    void Pass()
    {
        frame->OnInitMenuPopup(&menu, 0, FALSE);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    }
    CIdleFrame* frame;
    CMenu menu;
};

// Nothing changes between passes: what idle time costs while the user does nothing.
void BM_IdlePass(benchmark::State& state)
{
    IdleBench bench;
    // The pass does its work: a handled item ticked, an unhandled one greyed, on the bar too.
    bench.Pass();
    UINT handled = kFirstItem + 1, unhandled = kFirstItem + kMenuItems - 1;
    if (!(bench.menu.GetMenuState(handled, MF_BYCOMMAND) & MF_CHECKED) ||
        !(bench.menu.GetMenuState(unhandled, MF_BYCOMMAND) & MF_GRAYED) ||
        !bench.frame->m_toolBar.GetToolBarCtrl().IsButtonChecked(static_cast<int>(handled)) ||
        bench.frame->m_toolBar.GetToolBarCtrl().IsButtonEnabled(static_cast<int>(kFirstItem + 2 * kButtons - 1))) {
        state.SkipWithError("the idle pass did not update the items");
        return;
    }
    for (auto _ : state) bench.Pass();
}
BENCHMARK(BM_IdlePass)->Unit(benchmark::kMicrosecond);

// Every check mark flips between passes, so each pass changes items and repaints buttons.
void BM_IdlePassWithChanges(benchmark::State& state)
{
    IdleBench bench;
    for (auto _ : state) {
        bench.frame->m_flip ^= 1;
        bench.Pass();
    }
}
BENCHMARK(BM_IdlePassWithChanges)->Unit(benchmark::kMicrosecond);

} // namespace
