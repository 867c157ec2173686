#pragma once
// The method panel of a design, as its document sees it. The document keeps one panel for its
// whole life and creates and destroys the panel's window on demand; the panel itself (a window
// beside the design window, with its solution-map window) belongs to the program's window side,
// which makes it for the document through the document's host. Headless documents have none.
#include "platform/base/Types.h"

class CString;

class CWnd;

class CMethodPanel {
public:
    virtual ~CMethodPanel() = default;

    // The show commands the document uses, with the values of the window layer's SW_HIDE,
    // SW_SHOW and SW_SHOWNA (the model does not see that layer).
    static constexpr int kHide = 0;
    static constexpr int kShow = 5;
    static constexpr int kShowNoActivate = 8;

    // The panel's window: made without a parent window (false when it could not be made),
    // whether it exists, shown (SW_SHOW), shown without activation (SW_SHOWNA) or hidden
    // (SW_HIDE), moved, destroyed.
    virtual BOOL Create() = 0;
    virtual bool HasWindow() const = 0;
    virtual void ShowWindow(int command) = 0;
    virtual void MoveWindow(const RECT& rect) = 0;
    virtual void DestroyWindow() = 0;

    // Reads the panel's controls and, when they pass its checks, designs the loop again.
    virtual void Recalculate() = 0;
    // A zero or pole frequency picked on the Bode magnitude pane: 0 fz1, 1 fz2, 2 fp1, 3 fp2,
    // 4 fi; Hz.
    virtual void SetManualFrequency(int index, double frequency) = 0;
    // A design point picked on a solution map; false when refused. `result` receives the result
    // of the calculation.
    virtual bool SetSolutionPoint(double fc, double phM, int showMessages, int& result) = 0;
    // Opens the solution-map window beside the panel (or brings it back), filled.
    virtual void OpenSolutionMap() {}
    // The solution-map window, when it exists: shown without activation, or hidden.
    virtual void ShowSolutionMap(bool show) = 0;
    // The solution-map window was closed: the panel forgets it.
    virtual void CloseSolutionMap() = 0;
    // The solution-map window was minimised (or brought back): while it is, the panel offers to
    // bring it back as it does a map closed.
    virtual void SolutionMapMinimised(bool /*minimised*/) {}
    // The solution-map window's rectangle on the screen, frame included; false when the map is
    // not open.
    virtual bool GetSolutionMapRect(RECT& rect) const = 0;
    // Moves the solution-map window, when it exists, to the rectangle (frame included).
    virtual void MoveSolutionMap(const RECT& rect) = 0;
    // Whether the person moved or sized the open solution-map window since it was last moved
    // (MoveSolutionMap).
    virtual bool SolutionMapPlacedByUser() const { return false; }
    // Shows the K factor of the design record (the single-loop calculation with method 0).
    virtual void UpdateK() = 0;
    // The loop was designed again: the solution map, when open, shows the bands and the point of
    // the design now on screen.
    virtual void FollowDesign() {}
    // Hands the status text to the solution-map window and stores it in the design record.
    virtual void SetSolutionMapStatus(const CString& text) = 0;
    // The panel and its solution map stay in use beside the modal dialog about to run.
    virtual void LendToDialog(CWnd& /*dialog*/) {}
};
