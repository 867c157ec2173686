#pragma once
// CTCView: the Nyquist pane ("tcview"). It draws the loop gain of the active loop as a polar
// diagram whose radius is compressed logarithmically; Shift with the left button sets the
// compression from the pointer's horizontal position, Ctrl shows a cursor at the pointer, and the
// magnitude pane's Shift read-out puts the cursor on the loop gain.
#include "shell/panes/ViewPane.h"

#include <set>

class CPrintInfo;

class CTCView : public CViewPane {
    DECLARE_DYNCREATE(CTCView)
public:
    CTCView();
    ~CTCView() override;


    // The compression of a new pane for a graph whose upper magnitude bound is ymax.
    static double InitialCompression(double ymax);
    // The compression at pointer column x of a pane w pixels wide, for a graph whose upper
    // magnitude bound is R: 1 at x = 1 and 1000 at x = w, logarithmically between. False when no
    // value can be formed (R of 1 or not positive, a pane one pixel wide).
    static bool CompressionAt(int x, int w, double R, double* compression);
    // The left button press and every mouse move.
    void OnMouse(UINT flags, CPoint point, bool press);

    // The records whose compression this pane has initialised from the first graph it drew of
    // them: each loop of a double loop gets its own, from its own graph.
    std::set<const CDocDat*> m_compressionInitialised;

protected:
    UINT GetEnhanceCommand() const override;
    UINT GetHelpCommand() const override { return pane_ids::kHelpNyquist; }
    UINT GetContextMenuId(UINT flags) override;
    void DrawPane(CDC* memory, const CRect& client) override;
    void PrintPane(CDC* printer) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnHelpNyquist();
    DECLARE_MESSAGE_MAP()
};
