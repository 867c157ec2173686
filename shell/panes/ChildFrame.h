#pragma once
// CChildFrame: the design window. Every open design shows in one MDI child holding a static
// splitter of two rows and three columns, one graph pane in each cell:
//
//   (0,0) Bode magnitude "ctrolview"   (0,1) Nyquist "tcview"       (0,2) waveforms "view13"
//   (1,0) Bode phase "blview"          (1,1) transients "bcview"    (1,2) waveforms "view23"
//
// Until the design has been computed and its windows refreshed once, only the Bode magnitude
// pane shows, filling the window, and the splitter takes no input. Cells are sized in whole
// percentages of the frame's client area; the enhance commands enlarge one pane (the same command
// again, a second double click on it, gives the panes back), "Organize panels" restores the
// arrangement the design type calls for. The frame keeps the design's
// floating windows and the main window's toolbar in step with MDI activation and refreshes the
// status-bar values of its design when it gets the focus.
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/SplitterWnd.h"

#include <array>
#include <optional>

class CCmdUI;
class CCtrolDoc;

// Percent sizes of the three columns and the two rows of the design window.
struct PaneSizes {
    int columns[3] = {0, 0, 0};
    int rows[2] = {0, 0};
    bool operator==(const PaneSizes&) const = default;
};

// One cell of the design window.
struct PaneCell {
    int row;
    int column;
    const char* name;  // the pane's name, by which the document finds it
    UINT enhanceId;    // the command that enlarges it
};

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // Commands of the design window.
    static constexpr UINT kCmdOrganizePanels = 32853;       // "Organize &panels"
    static constexpr UINT kCmdMaximizeActiveWindow = 32858; // "&Maximize active window"
    static constexpr UINT kCmdEnhanceFirst = 32942;         // Bode magnitude ... right-bottom pane
    static constexpr UINT kCmdEnhanceLast = 32947;
    // File > "Print preview" and "&Print" > "Transfer function magnitudes (dB)...": the standard
    // preview and print of the Bode magnitude pane (the document runs them, as it does those of
    // the other panes).
    static constexpr UINT kCmdPreviewMagnitude = 32801;
    static constexpr UINT kCmdPrintMagnitude = 32802;
    // The status values are filled this long after the frame got the focus, once.
    static constexpr UINT_PTR kStatusTimerId = 32;
    static constexpr UINT kStatusTimerMs = 200;

    static const std::array<PaneCell, 6>& Cells();
    // The pane classes in the order of Cells(); tests put stand-ins in and answer the previous.
    using PaneClasses = std::array<const CRuntimeClass*, 6>;
    static PaneClasses SetPaneClasses(const PaneClasses& classes);
    static PaneClasses DefaultPaneClasses();

    // The sizes an enhance command sets; none for another id.
    static std::optional<PaneSizes> EnhanceSizes(UINT id);
    // What "Organize panels" sets for a design: none when it leaves the sizes alone.
    // userModulator: the outer compensator is an equation (86, 87) with a user-defined modulator.
    static std::optional<PaneSizes> OrganizeSizes(int designType, int userPlantKind, int compensatorType,
                                                  bool userModulator);
    // A percentage of an extent in whole pixels, truncated toward zero (1001 px x 35 % = 350).
    static int PercentOf(int extent, int percent) { return extent * percent / 100; }
    // Whether the pane commands apply to a design type (a computed two-dimensional design).
    static bool PaneCommandsEnabled(int designType) { return designType > 0 && designType != 105; }

    CChildFrame();
    ~CChildFrame() override;

    // Sets the ideal sizes of the cells from percentages of rect (the client rectangle when
    // none is given) and lays the splitter out again; each cell keeps its minimum.
    void SetPanesSize(int column0, int column1, int column2, int row0, int row1, const RECT& rect);
    void SetPanesSize(int column0, int column1, int column2, int row0, int row1);
    void SetPanesSize(const PaneSizes& sizes);
    // The layout of a computed design, once: the sizes "Organize panels" sets for it (35 / 35 / 30
    // wide, 50 / 50 high for a design it leaves alone), the splitter enabled. Later calls change
    // nothing, so sizes the user dragged stay.
    void OrganizePanelsFirstTime();
    bool IsOrganized() const { return m_organized; }
    // As a new design window: the Bode magnitude pane alone fills the frame, the splitter takes
    // no drag, and the next design is laid out as a first one.
    void ShowFirstPaneOnly();

    // Set by the update procedure before it closes every design window: a modified design is
    // offered for saving first.
    void SetForcedClose(bool forced) { m_forcedClose = forced; }

    CSplitterWnd& Splitter() { return m_splitter; }
    // The pane at a cell (null before the frame is made).
    CWnd* GetPane(int row, int column) const { return m_splitter.GetPane(row, column); }
    // The design shown (null when the active view shows no design document).
    CCtrolDoc* GetCtrolDoc();

    // The frame of the active design window (null when the main window has no design window).
    static CChildFrame* GetActive();
    // The first organisation of the active design window, for the document's refresh (its
    // host's OrganizePanelsFirstTime).
    static void OrganizeActiveFirstTime();

    afx_msg void OnOrganizePanels();
    afx_msg void OnEnhancePane(UINT id);
    afx_msg void OnUpdatePaneCommand(CCmdUI* item);
    afx_msg void OnMaximizeActiveWindow();
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);

    // Shows the frame; the first time it covers the MDI client area.
    void ActivateFrame(int cmdShow = -1) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    DECLARE_MESSAGE_MAP()

private:
    // Covers the MDI client area with the frame, without maximising it.
    void CoverParentClient();
    // The part of the parent's client area a design window covers (client coordinates).
    bool GetCoverArea(CRect& area) const;
    int DesignType();
    // What "Organize panels" sets for the design shown.
    std::optional<PaneSizes> DesignSizes();
    // The main window shows the block-diagram toolbar or the transfer-function one.
    static void ShowDesignToolBar(bool blockDiagram);

    CSplitterWnd m_splitter;
    bool m_organized = false;
    bool m_forcedClose = false;
    bool m_placed = false;
    // The proportions the panes were last laid out in. While the window covers the client area,
    // it keeps them when the client area changes size (the main window settling on the screen);
    // a window placed anywhere else keeps its panes' sizes, as a splitter does.
    std::optional<PaneSizes> m_proportions;
};
