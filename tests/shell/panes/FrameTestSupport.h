#pragma once
// A small program around the design window for the frame tests: a main window with an MDI
// client, a template of a design document that records the floating-window calls of the frame,
// the frame itself and stand-in panes that only carry the panes' names.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "shell/panes/ChildFrame.h"

#include "platform/base/Services.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <QRect>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dv::frametest {

// Starts the Qt side once for the executable (offscreen, headless services).
void EnsureGui();

// A design document that records what the frame asks of its floating windows and whose save
// can be made to fail.
class CRecordingDoc : public CCtrolDoc {
    DECLARE_DYNCREATE(CRecordingDoc)
public:
    // With the program's host, as the design template gives every design document.
    CRecordingDoc();
    std::vector<std::string> calls;
    bool saveWorks = true;
    int saves = 0;

    void ShowMethodBoxWnd(BOOL show) override { Record("method box", show); }
    void ShowParamSweepWnd(BOOL show) override { Record("param sweep", show); }
    void ShowRegulatorSweepWnd(BOOL show) override { Record("regulator sweep", show); }
    void ShowInDataWnd(BOOL show) override { Record("input report", show); }
    void ShowOutDataWnd(BOOL show) override { Record("output report", show); }
    void ShowWaveformsWnd(BOOL show) override { Record("waveforms", show); }
    BOOL DoFileSave() override
    {
        ++saves;
        if (saveWorks) SetModifiedFlag(FALSE);
        return saveWorks ? TRUE : FALSE;
    }

private:
    void Record(const char* what, BOOL show) { calls.push_back(std::string(what) + " " + (show ? "1" : "0")); }
};

// The stand-in panes, in the order of CChildFrame::Cells().
CChildFrame::PaneClasses StandInPaneClasses();

class CFrameTestApp : public CWinApp {
public:
    CFrameTestApp() : CWinApp("Design window test") {}
    BOOL InitInstance() override;
};

class DesignWindowProgram : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new design in a new design window (null when that failed).
    CChildFrame* NewDesignWindow();
    // Where a design window's sub-window (its title bar, border and inside) stands in the MDI
    // area, and the MDI area's viewport, in the viewport's coordinates.
    static QRect SubWindowGeometry(CMDIChildWnd* child);
    QRect MdiViewport() const;
    // Whether the child's own widget shows whole inside its sub-window, below its title bar.
    static bool InsideShowsBelowTitleBar(CMDIChildWnd* child);
    static void Command(CWnd* target, UINT id) { target->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // What the frame's update handlers say of a command.
    static bool UpdateEnabled(CCmdTarget* target, UINT id);
    bool IsOpen(CChildFrame* frame) const;

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CChildFrame::PaneClasses previousPanes{};
    CFrameTestApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
};

} // namespace dv::frametest
