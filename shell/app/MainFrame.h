#pragma once
// CMainFrame: the program's main window, an MDI frame with the main toolbar, the two context
// toolbars of the design windows (transfer functions of a classic design, windows of a
// three-phase design), and a status bar whose panes show the active loop's cross frequency,
// phase margin, gain margin and attenuation. Half a second after it is made it runs the start-up
// sequence once: what-is-new dialog, update offer, the main menu object, the initial dialog and a
// design from a request of the circuit simulator.
//
// Also here: the functions that reach the main window from anywhere (main thread only).
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

#include <memory>

class CCmdUI;
class CCtrolDoc;
class CMDIChildWnd;
class CMenu;

namespace dv {
class WindowLinkListener;
}

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // true: the three-phase design's toolbar shows and the transfer-function toolbar hides;
    // false the reverse. The main toolbar always shows.
    void ShowBlockToolBar(bool show);
    // Neither design toolbar: no design window is left to use them.
    void HideDesignToolBars();
    // The last design window closed: the design toolbars go with it.
    void OnActiveChildChanged(CMDIChildWnd* child) override;
    // The work area (the screen without task bars) of the monitor nearest to this window.
    void GetWorkArea(RECT& area);

    // The initial dialog, then what the user chose in it; a design window the choice opened but
    // left without a design (a dialog on the way cancelled) closes again.
    void DispatchStartChoice();
    // Opens "Default.tro" of the data folder into a new document that has no file name.
    void OpenDefault();
    // Lets the user pick a design of the examples folder and opens it like the default file.
    void OpenSampleDesigns();
    // The generic-topology dialog, a new document when asked, then the single-loop design flow.
    void NewSDomainDesign(bool newDocument);
    void NewTxtFileDesign(bool newDocument);

    // The update flows (MainFrameUpdate.cpp). UpdateVersion opens the download page and answers
    // whether the program must end now (never: nothing is installed from here).
    bool UpdateVersion(const CString& installerName, bool majorOrMinor);
    // The automatic check of the start-up sequence with its offer; true when the program must end.
    bool OfferUpdateAtStartup();
    // The manual check: a message when there is nothing (or the check failed), else the offer.
    void CheckForUpdatesNow();

    // The start-up sequence has run (timer 23 fired once).
    bool StartupDone() const { return m_startupDone; }
    // A design opened before the window first showed (a file on the command line) placed it
    // beside its panels, short of the whole work area: it shows there, not maximised.
    bool PlacedBesidePanels() const { return m_placedBesidePanels; }
    void NotePlacedBeforeShown(bool besidePanels) { m_placedBesidePanels = besidePanels; }

    // The bars, for the layout and tests.
    CStatusBar& StatusBar() { return m_wndStatusBar; }
    CToolBar& MainToolBar() { return m_wndToolBar; }
    CToolBar& TransferToolBar() { return m_wndTransferBar; }
    CToolBar& BlockToolBar() { return m_wndBlockBar; }

    // The text of a status pane for a value: the label and the value in engineering notation,
    // or nothing for the no-value marker and for a value that is not finite.
    static CString StatusPaneText(const char* label, double value);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnInitialDialog();
    afx_msg void OnOpenSampleDesigns();
    afx_msg void OnOpenDefault();
    afx_msg void OnGenericTopologySDomain();
    afx_msg void OnGenericTopologyTxtFile();
    afx_msg void OnUpdateGenericTopology(CCmdUI* item);
    afx_msg void OnSettings();
    afx_msg void OnCheckForUpdates();
    afx_msg void OnWhatIsNew();
    // Greys the commands whose windows are not registered (ShellWindows, the document's host).
    afx_msg void OnUpdateHookCommand(CCmdUI* item);
    afx_msg void OnHelpKey();
    afx_msg void OnTileVertical();
    afx_msg void OnUpdateStatusFc(CCmdUI* item);
    afx_msg void OnUpdateStatusPhM(CCmdUI* item);
    afx_msg void OnUpdateStatusGM(CCmdUI* item);
    afx_msg void OnUpdateStatusAtt(CCmdUI* item);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void RunStartupSequence();
    // The design flow of an initial-dialog choice.
    void StartChosenDesign(int choice);
    // The status note (GetStatusNote) in red in the message pane, where the bar says it is ready
    // or shows the note before; a command's prompt keeps the pane until the bar is ready again.
    void ShowStatusNote();
    CString m_shownNote;
    // Reads a design file into the active document after a New; closes that document and tells
    // the user when the file cannot be read. Answers the document, null when there is none.
    CCtrolDoc* ReadDesignIntoNewDocument(const CString& path);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndTransferBar;
    CToolBar m_wndBlockBar;
    bool m_startupDone = false;
    bool m_placedBesidePanels = false;
    // The simulator reaches the window through its class's socket.
    std::unique_ptr<dv::WindowLinkListener> m_link;
};

// The application's main window; null without an application object or main window.
CMainFrame* GetMainFrame();
// The active document window of the main window; null when none is open.
CMDIChildWnd* GetActiveChildFrame();
// The work area of the monitor nearest to the main window (the screen's work area without one).
void GetMainFrameWorkArea(RECT& area);
// Moves and sizes the main window to the rectangle, out of its maximised or minimised state, and
// repaints it.
void MoveMainFrame(const RECT& rect);
// The main menu object: empty until the start-up sequence attaches menu 129 to it; design
// documents answer it as their menu.
CMenu& GetMainMenu();
