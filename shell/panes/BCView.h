#pragma once
// CBCView: the transient pane ("bcview"): the step responses of the design with, for the single-
// and double-loop designs, a few lines on how they were computed. Ctrl reads time and value at
// the pointer; a Ctrl+Shift right click switches the step curves drawn with the responses.
// "Export..." offers the File menu's transient exports at the pane.
#include "shell/panes/ViewPane.h"

#include "platform/ui/ToolTipCtrl.h"

#include <array>

class CPrintInfo;
struct DocDatValues;

class CBCView : public CViewPane {
    DECLARE_DYNCREATE(CBCView)
public:
    CBCView();
    ~CBCView() override;

    void UpdateReadout(UINT flags, CPoint point);
    // The five lines of the transient information of a record's settings.
    static std::array<CString, 5> TransientInfoLines(const DocDatValues& values);
    // The unit of the transient values: " V"/"V" voltages, " A"/"A" currents, or none (empty).
    static const char* ValueUnit(int designType, int outerPlantType);
    // What the short names of the information lines stand for: the pane's tip while the pointer
    // rests on the lines.
    static const char* const kInfoTip;
    // Where the information lines were last drawn (client coordinates); empty when they were not.
    const CRect& InfoRect() const { return m_infoRect; }
    // The pane's tip as it stands: the lines' meaning over them, nothing elsewhere.
    CString CurrentTip() const;

protected:
    UINT GetEnhanceCommand() const override;
    UINT GetHelpCommand() const override { return pane_ids::kHelpTransients; }
    void DrawPane(CDC* memory, const CRect& client) override;
    CGrafi* GetPaneGraph(CDocDat** record) override;
    CGrafi* GetPrintGraph(CDocDat** record) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnExport();
    afx_msg void OnUpdateExport(CCmdUI* ui);
    afx_msg void OnHelpTransients();
    DECLARE_MESSAGE_MAP()

private:
    void DrawTransientInfo(CDC* memory, CGrafi& graph, const DocDatValues& values);
    // Where the last context menu opened (client coordinates): the export popup opens there too.
    CPoint m_menuPoint{0, 0};
    CRect m_infoRect;
    CToolTipCtrl m_tip;
    // The tip that follows the pointer: kInfoTip over the information lines.
    void FollowTip(CPoint point);
};
