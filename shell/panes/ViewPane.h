#pragma once
// CViewPane: the base of the design window's panes. Every graph pane paints off-screen into a
// memory bitmap and copies it to the window in one step (no flicker while the mouse read-outs
// repaint on every move), prints its graph in a fixed paper layout, can be captured as a packed
// device-independent bitmap for the clipboard, enlarges itself on a double click and offers its
// context menu on the right button.
//
// The pane members common to the six graph panes (printing flag, stored scroll size, pane name,
// capture state) live here once; CViewBlank, the view class of the document template, uses none.
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ScrollView.h"

#include <vector>

class CBitmap;
class CCmdUI;
class CCtrolDoc;
class CDC;
class CDocDat;
class CGrafi;

// Command and resource ids of the panes and of the design window that holds them.
namespace pane_ids {
// Enhance commands of the design window: each enlarges one pane (accelerators Ctrl+Shift+U, J,
// I, K, O, L).
inline constexpr UINT kEnhanceMagnitude = 32942;
inline constexpr UINT kEnhancePhase = 32943;
inline constexpr UINT kEnhanceNyquist = 32944;
inline constexpr UINT kEnhanceTransients = 32945;
inline constexpr UINT kEnhanceTopRight = 32946;
inline constexpr UINT kEnhanceBottomRight = 32947;

// Context menus, one per pane (and design type for the transient and waveform panes).
inline constexpr UINT kMenuMagnitude = 242;
inline constexpr UINT kMenuPhase = 243;
inline constexpr UINT kMenuNyquist = 244;
inline constexpr UINT kMenuTransients = 245;
inline constexpr UINT kMenuPfcWaveformsBottom = 282;
inline constexpr UINT kMenuPfcTransients = 283;
inline constexpr UINT kMenuPfcWaveformsTop = 284;
inline constexpr UINT kMenuWaveformsTop = 307;
inline constexpr UINT kMenuWaveformsBottom = 308;
// The popup that the transient pane's "Export..." opens: the transient exports of the File menu.
inline constexpr UINT kMenuTransientExports = 33016;

// Items of the context menus.
inline constexpr UINT kCopyMagnitude = 32898;
inline constexpr UINT kCopyPhase = 32899;
inline constexpr UINT kCopyNyquist = 32900;
inline constexpr UINT kCopyTransients = 32901;
inline constexpr UINT kModifyTransients = 32902;
inline constexpr UINT kHelpMagnitude = 32949;
inline constexpr UINT kHelpPhase = 32950;
inline constexpr UINT kHelpNyquist = 32951;
inline constexpr UINT kHelpTransients = 32952;
inline constexpr UINT kExportTransients = 33016;
inline constexpr UINT kPfcWaveformsBottomCopy = 33020;
inline constexpr UINT kPfcWaveformsBottomHelp = 33022;
inline constexpr UINT kPfcTransientsCopy = 33023;
inline constexpr UINT kPfcTransientsHelp = 33024;
inline constexpr UINT kPfcWaveformsTopCopy = 33025;
inline constexpr UINT kPfcWaveformsTopHelp = 33026;
inline constexpr UINT kPfcFft = 33027;
inline constexpr UINT kPfcWaveformsBottomExport = 33028;
inline constexpr UINT kPfcCompensatorOutputExport = 33029;
inline constexpr UINT kQuickHelpTransients = 33033;
inline constexpr UINT kQuickHelpPhase = 33034;
inline constexpr UINT kQuickHelpMagnitude = 33035;
inline constexpr UINT kQuickHelpNyquist = 33036;
inline constexpr UINT kWaveformsExport = 33119;
inline constexpr UINT kWaveformsTopCopy = 33127;
inline constexpr UINT kWaveformsTopHelp = 33129;
inline constexpr UINT kWaveformsBottomCopy = 33130;
inline constexpr UINT kWaveformsBottomHelp = 33132;
inline constexpr UINT kPhaseTranslations = 33160;
inline constexpr UINT kMergeMagnitude = 33180;
inline constexpr UINT kMergePhase = 33181;
inline constexpr UINT kExportBode = 33304;
// The File menu's transient exports: reference step, output current, input voltage.
inline constexpr UINT kExportReferenceStep = 33009;
inline constexpr UINT kExportOutputCurrentStep = 33010;
inline constexpr UINT kExportInputVoltageStep = 33011;

// Help topics of the panes.
inline constexpr int kHelpTopicBode = 84;
inline constexpr int kHelpTopicNyquist = 85;
inline constexpr int kHelpTopicTransients = 86;
} // namespace pane_ids

// Mouse key states the panes compare for equality (a state is one exact combination).
namespace pane_keys {
inline constexpr UINT kLeft = 0x0001;          // MK_LBUTTON alone
inline constexpr UINT kShift = 0x0004;         // MK_SHIFT alone
inline constexpr UINT kShiftLeft = 0x0005;     // MK_SHIFT with MK_LBUTTON
inline constexpr UINT kControl = 0x0008;       // MK_CONTROL alone
inline constexpr UINT kControlShift = 0x000C;  // MK_CONTROL with MK_SHIFT
inline constexpr UINT kControlShiftLeft = 0x000D;
} // namespace pane_keys

// The paper layout of one printed graph, in printer pixels: a left margin of 30 mm, the plot
// width, the part right of the plot, a top margin of 20 mm, the plot height and the part below
// it. The plot is 120 x 120 mm where the paper allows; narrower (lower) paper shrinks it to leave
// 20 mm beside (below) it, and paper that would leave less than 80 mm of plot prints nothing.
struct PanePrintLayout {
    bool fits = false;
    int leftMargin = 0;
    int plotWidth = 0;
    int rightPart = 0;
    int topMargin = 0;
    int plotHeight = 0;
    int lowerPart = 0;
};
PanePrintLayout ComputePanePrintLayout(int paperWidthMm, int paperHeightMm, int horzRes, int vertRes);

// Appends a unit to a read-out number: with a blank after a digit (" Hz"), directly after the
// prefix letter of the engineering notation ("kHz").
CString AppendReadoutUnit(const CString& number, const char* unit);

// The stride of a 24-bit device-independent bitmap row: 3 bytes a pixel rounded up to 4.
inline int DibRowStride(int width) { return ((width + 1) * 3 / 4) * 4; }

class CViewPane : public CScrollView {
    DECLARE_DYNAMIC(CViewPane)
public:
    CViewPane();
    ~CViewPane() override;

    // The standard initial update, then a scroll range of 100 x 100 pixels.
    void OnInitialUpdate() override;
    CString GetPaneName() const override { return m_paneName; }
    // The design document of the pane (null for another kind of document, or when it has gone).
    CCtrolDoc* GetCtrolDoc() const;

    // A packed device-independent bitmap of the client area (the 40-byte header, then bottom-up
    // B, G, R rows of DibRowStride(width) bytes) as the pane paints it; empty when the pane
    // cannot be captured. The pane renders itself synchronously into the buffer.
    std::vector<BYTE> CaptureDIB();
    // The platform's print of the pane (asking for the printer), or its print preview: what the
    // File menu's pane print commands run, whichever pane answers Ctrl+P itself.
    void PrintPane(bool preview);

    // File Print, Print Direct and Print Preview belong to the pane that answers them itself
    // (AnswersPrintCommands); the other panes leave them to the document's route, so that the
    // framework view's own print handlers never print a pane by accident.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    // ---- Common pane members, in declaration order ----
    int m_printing = 0;        // the drawing in progress goes to a printer
    CSize m_scrollSize{10, 10}; // the size last given to the scroll bars
    CString m_paneName;        // how the document finds the pane
    int m_captureRequest = 0;  // the next paint copies its pixels into the capture buffer
    BYTE* m_captureBuffer = nullptr; // first byte of the capture (its header)
    int m_captureWidth = 0;
    int m_captureHeight = 0;
    int m_captureStride = 0;

private:
    // The off-screen picture of the screen paints, kept from one paint to the next while the
    // size stays: a new picture of a pane's size each paint would cost fresh memory every time.
    CBitmap m_paintBitmap;
    CSize m_paintBitmapSize{0, 0};

protected:
    virtual bool AnswersPrintCommands() const { return false; }
    // The enhance command that a double click sends to the design window; 0: none.
    virtual UINT GetEnhanceCommand() const { return 0; }
    // The pane's help command (0: none), which the help key (ID_HELP) runs too.
    virtual UINT GetHelpCommand() const { return 0; }
    // The context menu for a right button release with these keys; 0: no menu.
    virtual UINT GetContextMenuId(UINT /*flags*/) { return 0; }
    // What a screen paint draws into the memory context (already white); the default paints the
    // graph that GetPaneGraph gives.
    virtual void DrawPane(CDC* memory, const CRect& client);
    // The pane's graph and its design record on the screen; null: nothing to draw.
    virtual CGrafi* GetPaneGraph(CDocDat** record);
    // The print path; the default prints the graph of GetPrintGraph in the paper layout.
    virtual void PrintPane(CDC* printer);
    virtual CGrafi* GetPrintGraph(CDocDat** record) { return GetPaneGraph(record); }

    // Off-screen painting: memory bitmap, DrawPane, capture, copy to the window.
    void OnDraw(CDC* dc) override;
    // The stored scroll size to the scroll bars, and a repaint without erasing.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // Prints to the standard print dialog (the Bode, Nyquist and transient panes).
    BOOL PrepareWithPrintDialog(CPrintInfo* info) { return DoPreparePrinting(info); }

    // The common graph painting: scroll size from the graph, then the no-solution message or the
    // graph; a graph that may not be painted leaves the client area white.
    void PaintGraph(CDC* memory, CGrafi* graph, CDocDat* record, const CRect& client);
    // The stored scroll size from the graph's layout mode, then to the scroll bars.
    void TakeScrollSizeFromGraph(CGrafi& graph, const CRect& client);
    void ApplyStoredScrollSize();
    // The paper layout and the graph drawn into it; false when the paper is too small.
    bool PrintGraph(CDC* printer, CGrafi* graph, CDocDat* record);
    // Puts the paper layout into the graph; false (graph unchanged) when the paper is too small.
    static bool SetPrintLayout(CDC* printer, CGrafi& graph);
    // Loads the menu, tracks its first popup at the client point with the pane as owner.
    void ShowContextMenu(UINT menuId, CPoint clientPoint);
    // The record's four drawing values (the graph library's position values).
    static void DrawingValues(const CDocDat& record, int values[4]);
    // The active record whose Bode or Nyquist graph the screen shows: none without an active
    // record, nor on the outer loop of a double loop whose inner loop has no solution (the outer
    // loop's graphs then mean nothing).
    static CDocDat* ScreenRecord(CCtrolDoc* doc);

    // Read-out crosses of a graph: cross 0 and cross 1. Cross 1 is drawn with red lines on a
    // white label.
    static void ShowCross(CGrafi& graph, int which, CPoint at, const CString& text1, const CString& text2);
    static void HideCross(CGrafi& graph, int which, CPoint at);
    // Hides cross 1, then cross 0.
    static void HideCrosses(CGrafi& graph, CPoint at);

    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnUpdateWindowSplit(CCmdUI* ui);
    afx_msg void OnHelpKey();
    DECLARE_MESSAGE_MAP()

private:
    // Copies the client part of the memory bitmap into the capture buffer, bottom row first.
    void CopyCapture(CBitmap& bitmap, int bitmapWidth, int bitmapHeight);
};
