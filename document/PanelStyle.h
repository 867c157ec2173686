#pragma once
// The styling every panel of the design window shares, the values that differ from panel to
// panel, and the copy of a graph of a graph set into a panel.
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CFunci;
class CGrafi;
class CGraphicsSetData;

// What differs between the panels: the minimum client size, the x-axis size, the print margins,
// the margins (top, bottom, left, right), the plot background (the panel face colour when
// faceBackground is set) and the axes colour. The y axis is always 300 long and linear.
struct PanelStyle {
    int minWidth;
    int minHeight;
    int xAxisSize;
    int printX;
    int printY;
    int top;
    int bottom;
    int left;
    int right;
    bool faceBackground;
    COLORREF axesColor;
};

namespace panel_style {
// The face colour around (and, on the Nyquist panel, behind) every plot: the default button face of
// the palette the panels were designed on. It is saved with each graph, so it is the design's own
// and never the desktop's: one design saves the same bytes under any desktop palette.
inline constexpr COLORREF kPanelFace = RGB(240, 240, 240);
inline constexpr PanelStyle kBode{150, 100, 400, 300, 200, 35, 45, 70, 5, false, 0};
inline constexpr PanelStyle kNyquist{150, 100, 400, 300, 300, 35, 45, 70, 5, true, 0x969696};
inline constexpr PanelStyle kTransient{150, 100, 400, 300, 200, 35, 45, 70, 5, false, 0};
// Graph 4 of the PFC design keeps the roomier margins of the transient panel.
inline constexpr PanelStyle kWaveformPfc{150, 100, 400, 300, 200, 35, 45, 70, 5, false, 0};
inline constexpr PanelStyle kWaveform{150, 100, 400, 300, 200, 25, 30, 70, 5, false, 0};
inline constexpr PanelStyle kDesignAnalog{150, 250, 400, 300, 200, 25, 30, 70, 5, false, 0};
inline constexpr PanelStyle kDigitalA{150, 100, 350, 300, 200, 25, 30, 70, 5, false, 0};
inline constexpr PanelStyle kDigitalB{150, 250, 400, 300, 200, 25, 30, 70, 5, false, 0};
} // namespace panel_style

// The most points a Bode or Nyquist curve is computed on. The counts come with the design file;
// a larger one is refused like a count below 2, rather than allocating without bound.
inline constexpr int kMaxPanelPoints = 100000;

// Title, axes and colours of a panel: the title, paint in client area, the minimum size, the x axis
// (title, logarithmic flag, size), the y axis (title, linear, 300), print margins, margins, the
// surround in the button-face colour, the plot background, the axes, grey major and light minor
// grid, black text. Series, markers and scale are the builder's.
void ApplyPanelStyle(CGrafi& graph, const PanelStyle& style, const CString& title, const CString& xTitle,
                     int xLog, const CString& yTitle);

// Names one series.
void SetFunciName(CFunci* series, const CString& name);

// Empties the panel and fills it with graph 0 of the set: its title (followed by titleSuffix), its
// axis texts and x scale kind, and each of its curves with its points, colour, line type and name.
// The other graphs of the set are not shown. A set without graphs leaves the panel empty.
void CopyFirstGraphOfSet(CGrafi& graph, CGraphicsSetData& set, const PanelStyle& style,
                         const CString& titleSuffix = CString());
