#pragma once
// CTransferFunctionsDlg: the floating window of a design's transfer functions: two Bode graphs
// (magnitude over phase) under a toolbar of check buttons, one per kind of transfer function,
// that show or hide the curves. When the design has outer-loop curves (the catalogue's "outer"
// copies of the plant functions), two more buttons pick the loop whose curves are shown, and
// each loop keeps its own button states. The window also imports frequency-response text files
// as external curves, always shown, at the end of both graphs.
//
// In attenuation mode the same window shows the EMI filter's attenuation set: one graph, no
// right-click menu; curve operations touch graph 0 only.
#include "shell/graphwin/ConverterGraphicsDlg.h"

#include "platform/ui/ToolBar.h"

#include <map>
#include <utility>

// The window's toolbar. Its buttons have no command handler of their own in the window's
// routing table, so the standard update must never grey them for that.
class TransferFunctionsToolBar : public CToolBar {
public:
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
};

class CTransferFunctionsDlg : public CConverterGraphicsDlg {
    DECLARE_DYNAMIC(CTransferFunctionsDlg)
public:
    enum { IDD = 340, IDR_TOOLBAR = 290 };
    enum : UINT { kInnerLoop = 33235, kOuterLoop = 33236 };
    enum { kDefaultWidth = 470, kDefaultHeight = 400 };
    // The curve type of a command that shows no curve.
    static constexpr int kNoCurve = 121;

    CTransferFunctionsDlg();
    ~CTransferFunctionsDlg() override;

    // The window rectangle, then per curve of graph 0: checked byte, colour, line type (int32
    // each). No count: the reader expects the same curves.
    void Serialize(CArchive& ar) override;
    // Keeps the position; wide enough for 22 buttons (at least the default width), 1.5 times the
    // default height.
    void InitLayout() override;
    // Also hands the rectangle to the owning document.
    void SaveWindowRect() override;
    int GetAreaTop() override;
    // The toolbar spans the new width before the graphs are laid out below it.
    bool LayoutArea(int dx, int dy) override;
    // Rebuilds the toolbar from the curves of the set, then the graphs.
    void RefreshGraphs() override;
    void FillGraphic(CGraphic& graphic, CGraphicsSetData& set, int index) override;
    void OnGraphRightClick(int x, int y) override;

    // External curves, counted from 0 among the imported curves (the last curves of graph 0).
    void SetExternalFunctionColor(int i, COLORREF colour);
    void SetExternalFunctionPen(int i, int lineType);
    void DeleteExternalFunction(int i);
    // The curve-format dialog on the imported curves; each change applies at once.
    void ManageImports();
    // Any curve, by its index in graph 0.
    void SetFunctionColor(int i, COLORREF colour);
    void SetFunctionPen(int i, int lineType);

    // Asks for a text file and imports it; nothing when the user cancels.
    void ImportExternalFunction();
    // Imports a frequency-response file (frequency, magnitude, phase columns) as an external
    // curve named after the file. False, with the reason shown, when it gives no curve.
    bool ImportExternalFile(const CString& path);

    // The toolbar command that shows curves of type `type`, 0 when none does.
    UINT CommandOfCurve(int type) const;
    TransferFunctionsToolBar& GetToolBar() { return m_toolBar; }
    bool IsInnerLoopSelected() const { return m_innerLoop; }

    // Set by the opener before the window is created.
    bool m_attenuationMode = false;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void FillCommandMap();
    void ApplyButtonStates();
    void RebuildToolBar();
    void OnCurveButton();
    void OnLoopButton(UINT id);
    void SwapLoopButtonStates();
    bool HasButton(UINT id) const;
    bool IsChecked(UINT id) const;
    bool HasOuterCurves() const;
    // Curve c of graph 0 and, unless in attenuation mode, graph 1.
    void SetVisibleBoth(int c, bool visible);
    // The curve index in graph 0 of external curve i, or -1.
    int ExternalIndex(int i) const;
    BOOL OnToolTipNeedText(NMHDR* header);

    TransferFunctionsToolBar m_toolBar;
    std::map<UINT, std::pair<int, int>> m_commands;
    int m_lastCommandImage = 0;
    bool m_initialised = false;
    bool m_innerLoop = true;
    std::map<UINT, bool> m_innerStates;
    std::map<UINT, bool> m_outerStates;
};
