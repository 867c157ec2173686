#pragma once
// CMethod: the method panel of a design. A narrow window beside the design window in which the
// engineer chooses how the compensator of one loop is designed (K factor, K plus, manual
// placement of zeros and poles, PI tuning, single-pole tuning) and tunes it live with edits and
// sliders. Every action ends in one calculation (Calculate) that redesigns the loop through the
// document, shows the results and collects warnings for the status line of the panel's solution
// map, on which the design point can be picked.
//
// Its code is spread by concern: Method.cpp (template, initialisation, tabs, closing, help),
// MethodControls.cpp (sliders, Kp and Ti, range buttons, colours), MethodCalc.cpp (the
// calculation, its checks, warnings and estimates) and MethodMap.cpp (the solution map and the
// points picked on it or on the Bode pane).
#include "blocks/ui/SolutionMapDlg.h"
#include "loopdesign/ui/method/CompensatorSCode.h"
#include "core/GraphicsSetData.h"
#include "document/MethodPanel.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/ToolTipCtrl.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CCtrolDoc;
class CDocDat;
class CMetaFunci;

class CMethod : public CDialog {
public:
    enum { IDD = 148 };
    enum {
        IDC_KPLUS = 1053, IDC_FZ1 = 1054, IDC_FZ2 = 1055, IDC_FP1 = 1056, IDC_FP2 = 1057, IDC_FI = 1058,
        IDC_KPLUS_SLIDER = 1059, IDC_APPLY = 1067, IDC_FC_SLIDER = 1068, IDC_FC = 1069, IDC_PHM = 1070,
        IDC_PHM_SLIDER = 1071, IDC_TI_SLIDER = 1075, IDC_TABS = 1079, IDC_FC_LABEL = 1080,
        IDC_PHM_LABEL = 1081, IDC_KPLUS_LABEL = 1082, IDC_FZ1_LABEL = 1083, IDC_FZ2_LABEL = 1084,
        IDC_FI_LABEL = 1085, IDC_FP1_LABEL = 1086, IDC_FP2_LABEL = 1087, IDC_K_LABEL = 1088, IDC_K = 1089,
        IDC_ATTENUATION = 1268, IDC_HELP = 1286, IDC_KP = 1287, IDC_KP_SLIDER = 1288, IDC_TI = 1289,
        IDC_KP_LABEL = 1292, IDC_TI_LABEL = 1293, IDC_ATTENUATION_LABEL = 1364, IDC_LOOP_GAIN = 1390,
        IDC_LOOP_GAIN_LABEL = 1391, IDC_MAP = 1496, IDC_VO = 1534, IDC_VO_LABEL = 1535,
        IDC_KP_RANGE = 2029, IDC_TI_RANGE = 2030, IDC_EDIT_KP_TI = 2031,
        // Below the fields of the K, K plus and Manual tabs: in red, a loop that crosses 0 dB at or
        // above half the switching frequency (CrossingLimitNote); hidden otherwise.
        IDC_CROSSING_NOTE = 2032,
        // In the place of the tabs, for a compensator that has no method to choose: why.
        IDC_NO_METHODS = 2033,
    };
    explicit CMethod(CCtrolDoc& doc);
    ~CMethod() override;

    // ---- What the document calls ----
    BOOL Create();
    void Recalculate();
    void SetManualFrequency(int index, double value);
    bool SetSolutionPoint(double fc, double phM, int showMessages, int& result);
    void ShowSolutionMap(bool show);
    void CloseSolutionMap();
    void SolutionMapMinimised(bool minimised);
    // The panel and its open map in use beside the modal dialog about to run: the panel lent to
    // it, the map made again once the dialog shows.
    void LendToDialog(CWnd& dialog);
    bool GetSolutionMapRect(RECT& rect) const;
    void MoveSolutionMap(const RECT& rect);
    // The open map stands elsewhere than MoveSolutionMap last put it (moved or sized by the person).
    bool SolutionMapPlacedByUser() const;
    void UpdateK();
    void SetSolutionMapStatus(const CString& text);

    // ---- The calculation ----
    int Calculate(int showMessages);
    // Calculate for a point the user typed: a refused design leaves the records as they were.
    int CalculateTypedPoint();
    // Calculate after `change` (what the action sets in the record and the fields): a refused
    // design leaves the records, the read-outs and the status bar with the design they had before
    // the change.
    int CalculateKeeping(int showMessages, const std::function<void()>& change = {});
    bool DesignsTwoLoops() const;
    void RecalculateAndRefresh(int showMessages, int& result);
    // SetSliderPositions without the sliders' own handlers answering the moves.
    void SetSliderPositionsGuarded();
    bool ValidateInputs();
    bool CheckCrossFrequency(CString& message);
    void ShowResults(int result);
    // The note of a loop that crosses 0 dB at or above half the switching (or sampling) frequency,
    // for the compensators with a Manual tab; the text shown, empty when hidden.
    void ShowCrossingNote();
    CString GetCrossingNote() const { return m_crossingNote; }
    // The estimate of a PFC design with a single-pole voltage compensator; `message` is the
    // accumulated warning text, or "not" to keep the warning back.
    int EstimateOutputVoltage(CString& message);
    double EstimateZeroCrossPhase();
    // The compensator an equation editor compiled, analysed as given.
    void ApplyCompensator(const CMetaFunci& compensator);

    // ---- The solution map ----
    // Opens the map beside the panel (the document opens it when it shows a new panel), or
    // brings back a map that was hidden.
    void OpenSolutionMap();
    void FillSolutionMap();
    // The step after the limit arrays were computed: the graph set and the shaded bands.
    void FillSolutionMapFrom(const double* frequencies, const double* lower, const double* upper,
                             const double* extra, int count, int compensatorType);
    void MarkDesignPoint();
    // A design made elsewhere than in the panel (its own calculations follow their own): the map
    // filled again and its point marked.
    void FollowDesign();
    CSolutionMapDlg* GetSolutionMap() const { return m_solutionMap.get(); }
    // The equation editor of an equation compensator, or null.
    CCompensatorSCode* GetEquationEditor() const { return m_editor.get(); }

    // ---- State, for the document and tests ----
    CDocDat* GetRecord() const { return m_record; }
    int GetMethod() const { return m_method; }
    double GetKplus() const { return m_Kplus; }
    double GetKp() const { return m_Kp; }
    double GetTi() const { return m_Ti; }
    void GetKpRange(double& min, double& max) const { min = m_KpMin, max = m_KpMax; }
    void GetTiRange(double& min, double& max) const { min = m_TiMin, max = m_TiMax; }
    const CString& GetPendingMessage() const { return m_pendingMessage; }
    double GetEstimatedVo() const { return m_estimatedVo; }
    // The background colour the edit takes (the control-colour rule); -1 for the default.
    long EditColour(int id) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnApply();
    afx_msg void OnSelchangeTabs(NMHDR* header, LRESULT* result);
    // A frequency or phase-margin edit left for another control of the panel: a text that does
    // not read within its range is said at once, and the edit takes the focus back.
    afx_msg void OnFieldKillFocus(UINT id);
    afx_msg LRESULT OnRefocusField(WPARAM id, LPARAM);
    static constexpr UINT kRefocusField = WM_USER + 45;
    afx_msg void OnKplusSlider(NMHDR* header, LRESULT* result);
    afx_msg void OnFcSlider(NMHDR* header, LRESULT* result);
    afx_msg void OnPhMSlider(NMHDR* header, LRESULT* result);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnHelp();
    afx_msg void OnOpenMap();
    afx_msg void OnKpRange();
    afx_msg void OnTiRange();
    afx_msg void OnEditKpTi();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CString m_crossingNote;
    bool m_checkingField = false; // while a left field's refusal is shown
    bool m_switchingTab = false;  // while a change of tab hides and shows the fields
    void InitControls();
    void ShowTabControls(int tab);
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    void SetSliderPositions();
    // Sets a slider and remembers where: a slider announces every repaint, and only a notice at
    // another position than the remembered one is a move of the user's (TakeMovedPosition).
    static void SetTrackedPosition(CSliderCtrl& slider, int& tracked, int position);
    static bool TakeMovedPosition(const CSliderCtrl& slider, int& tracked);
    // A cross frequency at or above half the switching frequency: the warning on the map's status
    // line (in a box while the map is closed), the fc edit and slider back at the design's, and
    // true: the caller designs nothing.
    bool RefuseCrossFrequency(double fc);
    // The same for the fc typed into the edit, read by the K and K plus methods only.
    bool TypedCrossFrequencyRefused();
    // The fields a tab shows whose values its checks would refuse, put back to their last good
    // values, so that the tab left behind does not hold up the one chosen.
    void RestoreRefusedValues();
    // The K and K plus tabs start from a design point their method can design: the points to try,
    // in turn, for the tab chosen (0 or 1), those outside the fields' ranges or at or above half
    // the switching frequency left out.
    std::vector<std::pair<double, double>> StartingPoints(int tab) const;
    // Designs the tab chosen from the first of the points that its method designs (a Manual tab
    // from the frequencies of the last design, with no points); none designed leaves the design
    // as it was and the status line says so. No message box: nothing was typed.
    void DesignChosenTab(const std::vector<std::pair<double, double>>& points);
    void SyncKpTi();
    void ApplyKpTi();
    void RefreshDocument();
    void Close();
    // Runs the range dialog over one of the two ranges (Kp or Ti).
    void ModifyRange(double& min, double& max, double value, CSliderCtrl& slider);
    int CompensatorType() const;
    int SelectedTab() const;
    double Parse(const CString& text) const;
    // The value a field stands for: `shown`, the value it was filled with, while it shows that
    // value's text unchanged (a field shows a value to a few digits; read back, the rounded text
    // would move the design without any change made), else its text read.
    double FieldValue(const CString& text, double shown) const;

    // Makes (when needed) and shows the equation editor, and widens the panel to hold it.
    void OpenEquationEditor();
    // The open map after an action of the panel: its bands filled again when the method they are
    // designed by, or K plus on the K plus method, is no longer the one they were filled for (the
    // only inputs of theirs the panel changes), or always when `inputsChanged`; then the point.
    void FollowDesignOnMap(bool inputsChanged);

    // What the map's bands were last filled for.
    struct MapBandsKey {
        const CDocDat* record = nullptr;
        int method = -1;
        double kPlus = 0;
        bool operator==(const MapBandsKey&) const = default;
    };
    MapBandsKey CurrentMapBandsKey() const;
    MapBandsKey m_mapBandsKey;
    // While the panel's own calculation runs: the document's notice of the design is the
    // panel's to answer when it ends.
    bool m_calculating = false;

    std::unique_ptr<CSolutionMapDlg> m_solutionMap;
    // Where MoveSolutionMap last put the open map (empty before it did).
    CRect m_mapPlace{0, 0, 0, 0};
    std::unique_ptr<CCompensatorSCode> m_editor;
    CGraphicsSetData m_solutionMapGraphs;
    CCtrolDoc& m_doc;
    CDocDat* m_record = nullptr;
    int m_designType = 0;
    int m_activeLoop = 0;
    int m_method = 0;
    int m_panelLoop = 0;
    double m_Kp = 0;
    double m_Ti = 0;
    double m_Kplus = 0;
    double m_K = 0;
    double m_KpMin = 0, m_KpMax = 0;
    double m_TiMin = 0, m_TiMax = 0;
    CBrush m_redBrush, m_faceBrush, m_whiteBrush;
    CToolTipCtrl m_tips;
    CBitmap m_applyBitmap, m_mapBitmap;
    int m_sliderGuard = 0;
    // The positions of the K plus, cross-frequency and phase-margin sliders as the panel last set
    // or took them.
    int m_KplusSliderPos = -1;
    int m_fcSliderPos = -1;
    int m_phMSliderPos = -1;
    BYTE m_dragging = 0;
    BYTE m_piShown = 0;
    int m_editKpTi = 0;
    CTabCtrl m_tabs;
    CSliderCtrl m_phMSlider, m_fcSlider, m_KplusSlider, m_KpSlider, m_TiSlider;
    CString m_fi, m_fp1, m_fp2, m_fz1, m_fz2, m_fc, m_pendingMessage, m_attenuation, m_KpText, m_TiText, m_phM,
        m_loopGain, m_voText;
    // The output voltage of the last estimate (V).
    double m_estimatedVo = 0;
};

// The document's method panel: one CMethod, its window made and destroyed on demand. (The panel
// interface's window calls share their names with the dialog's own, so the dialog is held rather
// than extended.)
class CMethodBox final : public CMethodPanel {
public:
    explicit CMethodBox(CCtrolDoc& doc) : m_method(doc) {}
    CMethod& Method() { return m_method; }

    BOOL Create() override { return m_method.Create(); }
    bool HasWindow() const override { return m_method.GetSafeHwnd() != nullptr; }
    void ShowWindow(int command) override { m_method.ShowWindow(command); }
    void MoveWindow(const RECT& rect) override { m_method.MoveWindow(&rect); }
    void DestroyWindow() override { m_method.DestroyWindow(); }
    void Recalculate() override { m_method.Recalculate(); }
    void SetManualFrequency(int index, double frequency) override { m_method.SetManualFrequency(index, frequency); }
    bool SetSolutionPoint(double fc, double phM, int showMessages, int& result) override
    {
        return m_method.SetSolutionPoint(fc, phM, showMessages, result);
    }
    void OpenSolutionMap() override { m_method.OpenSolutionMap(); }
    void ShowSolutionMap(bool show) override { m_method.ShowSolutionMap(show); }
    void CloseSolutionMap() override { m_method.CloseSolutionMap(); }
    void SolutionMapMinimised(bool minimised) override { m_method.SolutionMapMinimised(minimised); }
    bool GetSolutionMapRect(RECT& rect) const override { return m_method.GetSolutionMapRect(rect); }
    void MoveSolutionMap(const RECT& rect) override { m_method.MoveSolutionMap(rect); }
    bool SolutionMapPlacedByUser() const override { return m_method.SolutionMapPlacedByUser(); }
    void UpdateK() override { m_method.UpdateK(); }
    void FollowDesign() override { m_method.FollowDesign(); }
    void SetSolutionMapStatus(const CString& text) override
    {
        m_method.SetSolutionMapStatus(text);
        // A status told from outside the panel (the loop run digitally changed) is the panel's
        // note as well.
        m_method.ShowCrossingNote();
    }
    void LendToDialog(CWnd& dialog) override { m_method.LendToDialog(dialog); }

private:
    CMethod m_method;
};
