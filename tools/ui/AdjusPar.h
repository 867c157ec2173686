#pragma once
// CAdjusPar: the modeless "Parametric sweep" window of the input parameters. The user picks a row
// (an input quantity of the loop chosen in "Loop to be modified"), gives it a range and drags the
// slider: each position is written into the design and the design is recalculated at once, so
// every pane follows. The state and the steps are the sweep session's (tools/SweepSession.h);
// this class shows them and hands it its controls' events.
#include "tools/SweepSession.h"

#include "platform/ui/Brush.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/TabCtrl.h"

#include <functional>
#include <memory>

class CCtrolDoc;

class CAdjusPar : public CDialog {
    DECLARE_DYNAMIC(CAdjusPar)
public:
    enum { IDD = 191 };
    enum {
        IDC_LOOP_TO_SHOW = 1261, IDC_SLIDER = 1074, IDC_TABS = 1215, IDC_LOOP_TO_MODIFY = 1182,
        IDC_DESCRIPTION = 1222, IDC_VARIATION_LABEL = 1260, IDC_VARIATION = 1217, IDC_MESSAGE = 1173,
        IDC_CALCULATE = 1259, IDC_CALCULATE_INNER = 1266, IDC_APPLY = 1067, IDC_HELP_BUTTON = 1286,
        IDC_VALUE_LABEL = 1221, IDC_MINIMUM_LABEL = 1219, IDC_MAXIMUM_LABEL = 1220,
    };
    // Radio, value, minimum and maximum of each row.
    static constexpr int kRowIds[sweep::kRowCount][4] = {
        {1191, 1183, 1199, 1207}, {1192, 1184, 1200, 1208}, {1193, 1185, 1201, 1209}, {1194, 1186, 1202, 1210},
        {1195, 1187, 1203, 1211}, {1196, 1188, 1204, 1212}, {1197, 1189, 1205, 1213}, {1198, 1190, 1206, 1214},
        {1223, 1224, 1225, 1226}, {1255, 1256, 1257, 1258}, {1752, 1510, 1758, 1753}, {1754, 1511, 1756, 1757},
    };
    static constexpr int kHelpTopic = 106;
    static constexpr COLORREF kLightRed = RGB(255, 100, 100);

    CAdjusPar() : CDialog(IDD, nullptr) {}

    // The document, the loop structure (1 single, 2 double) and the loop to modify; before Create.
    void SetDocument(CCtrolDoc* doc, int structure, int loop);
    // Makes the modeless window and shows it; nonzero on success.
    BOOL Create(CWnd* parent = nullptr);

    sweep::ParamSweepSession* Session() const { return m_session.get(); }
    // Called once the window is gone, before the object deletes itself.
    std::function<void()> m_onGone;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnLoopToModifyChange();
    afx_msg void OnLoopToShowChange();
    afx_msg void OnApply();
    afx_msg void OnSelectRow(UINT id);
    afx_msg void OnRowEditChange(UINT id);
    afx_msg void OnSliderCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void RebuildRows();
    void ShowRows();
    void EnableRowEdits(int row);
    void ShowState();
    void FocusRefusedText();
    // The slider at a position not yet taken: one step of the sweep there.
    void SliderStep();
    void ReadControls();

    CCtrolDoc* m_doc = nullptr;
    int m_structure = 1;
    int m_loop = 0;
    std::unique_ptr<sweep::ParamSweepSession> m_session;
    CSliderCtrl m_slider;
    CTabCtrl m_tabs;
    CBrush m_redBrush, m_faceBrush;
    bool m_showing = false; // the window writes its controls: their change notices are not the user's
};
