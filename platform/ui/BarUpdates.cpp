// Idle updates of the bars' items through the command handlers of their frame, and the bars of
// a frame: its layout around them, showing and hiding them.
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WndInternal.h"

namespace {

// A toolbar button as an update handler sees it: Enable greys it, SetCheck presses it
// (2: indeterminate), the text of a button does not change.
class ToolCmdUI : public CCmdUI {
public:
    explicit ToolCmdUI(CToolBar* bar) : m_bar(bar) { m_pOther = bar; }
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
        if (!on) style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
        m_bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    void SetCheck(int check) override
    {
        // A button that a handler checks behaves as a check button from then on.
        UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (check == 1) style |= TBBS_CHECKED;
        else if (check == 2) style |= TBBS_INDETERMINATE;
        m_bar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCTSTR) override {}
    // Shown under the button's tip while it is greyed.
    void SetTip(const char* tip) override { m_bar->SetButtonWhy(static_cast<int>(m_nIndex), tip ? tip : ""); }

private:
    CToolBar* m_bar;
};

// A status pane: Enable shows or hides its text, SetCheck raises it, SetText sets its text.
class StatusCmdUI : public CCmdUI {
public:
    explicit StatusCmdUI(CStatusBar* bar) : m_bar(bar) { m_pOther = bar; }
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        m_bar->SetPaneStyle(static_cast<int>(m_nIndex), on ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int check) override
    {
        UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        m_bar->SetPaneStyle(static_cast<int>(m_nIndex), check ? style | SBPS_POPOUT : style);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCTSTR text) override { m_bar->SetPaneText(static_cast<int>(m_nIndex), text, FALSE); }

private:
    CStatusBar* m_bar;
};

} // namespace

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    ToolCmdUI state(this);
    state.m_nIndexMax = static_cast<UINT>(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].style & TBBS_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_buttons[i].id;
        // The bar's own map may answer first, then the frame's road.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&state), nullptr)) continue;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    StatusCmdUI state(this);
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    for (size_t i = 0; i < m_panes.size(); ++i) {
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[i].id;
        if (state.m_nID == ID_SEPARATOR) continue;
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(&state), nullptr)) continue;
        // A pane is never greyed for want of a handler: its text is whatever was set last.
        if (state.DoUpdate(target, FALSE)) continue;
        // The lock-key panes show their text while the key is on, unless a handler decides.
        UINT key = state.m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
                   : state.m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                   : state.m_nID == ID_INDICATOR_SCRL ? VK_SCROLL
                                                      : 0;
        if (key) state.Enable(dv::LockKeyOn(key) ? TRUE : FALSE);
    }
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Only a bar that shows is brought up to date; its frame (the owner) routes the updates.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    CFrameWnd* target = DYNAMIC_DOWNCAST(CFrameWnd, GetOwner());
    if (!target) target = GetParentFrame();
    if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

namespace {

// The windows among the children of widget, looking through widgets that stand for no window
// (the MDI area's frames around its children).
void CollectWindows(QWidget* widget, std::vector<QPointer<QWidget>>& out)
{
    for (QObject* o : widget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        dv::detail::WndLink* link = dv::detail::LinkOf(w);
        if (link) out.emplace_back(w);
        else CollectWindows(w, out);
    }
}

} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL)
{
    QWidget* area = dv::detail::ClientWidgetOf(this);
    if (!area) return;
    std::vector<QPointer<QWidget>> children;
    CollectWindows(area, children);
    for (const QPointer<QWidget>& w : children) {
        if (!w) continue;
        dv::detail::WndLink* link = dv::detail::LinkOf(w.data());
        if (!link || link->detached || !link->wnd) continue;
        CWnd* child = link->wnd;
        child->SendMessage(message, wParam, lParam);
        if (deep && w) child->SendMessageToDescendants(message, wParam, lParam, deep, TRUE);
    }
}

CControlBar* CFrameWnd::GetControlBar(UINT id) { return dv::FindControlBar(this, id); }

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd) return;
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    // The pane gets the room at once unless the caller lays out later.
    if (!delay) RecalcLayout();
}
