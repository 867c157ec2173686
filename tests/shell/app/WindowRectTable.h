#pragma once
// The window rectangle rule seen from the windows that save their rectangle: each kind of window
// placed at a rectangle, shown, read back as its saver reads it, closed, and opened again at what
// was read, ten times over. Run on Qt's offscreen platform (whose windows get a thin frame when
// first shown) by the shell's tests, and on an X server with a window manager (which frames a
// window some time after it maps it) by the screen tests.
#include "shell/dialogkit/ResizableDlg.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace dv::windowrecttest {

constexpr UINT kPlainDialog = 61101;
constexpr UINT kResizableDialog = 61102;
constexpr UINT kFrameId = 61103;

inline const dv::DialogTemplate kPlainTemplate = {
    kPlainDialog, "Plain", 0, 0, 120, 60, WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8, {}};
inline const dv::DialogTemplate kResizableTemplate = {
    kResizableDialog, "Resizable", 0, 0, 120, 60,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, "MS Shell Dlg", 8, {}};

enum class Kind { PlainDialog, ResizableDialog, ToolWindow, MdiChild, MainFrame };

struct Case {
    const char* name;
    Kind kind;
    CRect rect; // screen coordinates; the MDI child's in its MDI client
};

inline const Case kCases[] = {
    {"plain dialog", Kind::PlainDialog, CRect(120, 90, 520, 390)},
    {"resizable dialog", Kind::ResizableDialog, CRect(300, 20, 700, 420)},
    {"tool window", Kind::ToolWindow, CRect(60, 300, 360, 500)},
    {"MDI child", Kind::MdiChild, CRect(15, 25, 415, 325)},
    {"main frame", Kind::MainFrame, CRect(40, 30, 740, 560)},
};

// Lets the window system catch up: events delivered, and under a window manager the frame added.
using Settle = std::function<void()>;

// The MDI child's frame: an MDI main window of its own, placed where the child fits inside.
class MdiHost {
public:
    MdiHost()
    {
        m_main = new CMDIFrameWnd;
        if (!m_main->LoadFrame(kFrameId)) return;
        m_main->MoveWindow(20, 20, 700, 560);
        m_main->ShowWindow(SW_SHOWNORMAL);
    }
    ~MdiHost()
    {
        if (m_main && m_main->m_hWnd) m_main->DestroyWindow();
    }
    CMDIFrameWnd* Main() const { return m_main; }

private:
    CMDIFrameWnd* m_main = nullptr; // deletes itself with its window
};

// Opens a window of the kind at rect, shows it, and answers the rectangle that the window's
// saver reads back (the resizable dialog's saved rectangle, the normal rectangle of the window's
// placement, in the coordinates the window was placed in); closes it again.
inline CRect OpenShowRead(Kind kind, const CRect& rect, const Settle& settle, MdiHost* host)
{
    CRect read;
    auto readPlacement = [&](CWnd& wnd) {
        WINDOWPLACEMENT placement;
        EXPECT_TRUE(GetWindowPlacement(wnd.m_hWnd, &placement));
        CRect windowRect;
        wnd.GetWindowRect(&windowRect);
        if (CWnd* parent = (wnd.GetStyle() & WS_CHILD) ? wnd.GetParent() : nullptr) parent->ScreenToClient(&windowRect);
        // Both rules must agree for a window in its normal state.
        EXPECT_EQ(CRect(placement.rcNormalPosition), windowRect);
        return CRect(placement.rcNormalPosition);
    };
    switch (kind) {
    case Kind::PlainDialog: {
        CDialog dlg(kPlainDialog);
        if (!dlg.Create(kPlainDialog)) break;
        dlg.MoveWindow(&rect);
        dlg.ShowWindow(SW_SHOW);
        settle();
        read = readPlacement(dlg);
        dlg.DestroyWindow();
        break;
    }
    case Kind::ResizableDialog: {
        CResizableDlg dlg(kResizableDialog);
        dlg.SetWindowRect(rect.left, rect.top, rect.right, rect.bottom);
        if (!dlg.Create(TRUE)) break;
        settle();
        read = dlg.GetSavedRect();
        EXPECT_EQ(readPlacement(dlg), read);
        dlg.DestroyWindow();
        break;
    }
    case Kind::ToolWindow: {
        CWnd tool;
        if (!tool.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "Tool", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           CRect(0, 0, 100, 100), nullptr, 0))
            break;
        tool.MoveWindow(&rect);
        tool.ShowWindow(SW_SHOWNA);
        settle();
        read = readPlacement(tool);
        tool.DestroyWindow();
        break;
    }
    case Kind::MdiChild: {
        if (!host || !host->Main()) break;
        auto* child = new CMDIChildWnd;
        if (!child->LoadFrame(kFrameId, WS_CHILD | WS_OVERLAPPEDWINDOW, host->Main())) break;
        child->MoveWindow(&rect);
        child->ActivateFrame(SW_SHOW);
        settle();
        read = readPlacement(*child);
        child->DestroyWindow();
        settle();
        break;
    }
    case Kind::MainFrame: {
        auto* frame = new CMDIFrameWnd;
        if (!frame->LoadFrame(kFrameId)) break;
        frame->MoveWindow(&rect);
        frame->ShowWindow(SW_SHOWNORMAL);
        settle();
        read = readPlacement(*frame);
        frame->DestroyWindow();
        break;
    }
    }
    settle();
    return read;
}

// The table: every kind reads back the rectangle it was given, and opening it again at what it
// read gives the same rectangle, ten times over.
inline void RunTable(const Settle& settle)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MdiHost> host;
        if (c.kind == Kind::MdiChild) {
            host = std::make_unique<MdiHost>();
            settle();
        }
        CRect at = c.rect;
        for (int round = 0; round < 10; ++round) {
            const CRect read = OpenShowRead(c.kind, at, settle, host.get());
            ASSERT_EQ(read, c.rect) << "round " << round;
            at = read;
        }
    }
}

} // namespace dv::windowrecttest
