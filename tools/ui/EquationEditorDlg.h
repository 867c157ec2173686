#pragma once
// CEquationEditorDlg: the equation editor. A transfer function is written as a short program in
// the expression compiler's language (named values, then "return <expression>"), compiled and
// shown as Bode magnitude and phase curves over a logarithmic frequency range, or at one
// frequency. Every line that assigns a plain number to a name is a sweep parameter: up to five of
// them get a group of combo box, value box, range button and slider, and moving a slider rewrites
// that line of the text and compiles again, so the curves (or, in the compensator editor that
// derives from this class, the whole loop) follow the slider.
//
// The editor works on its own copy of an element (SetFunci / GetFunci). The code is spread by
// concern: EquationEditorDlg.cpp (template, opening, checks, building the curves, the sampling
// period) and EquationEditorParams.cpp (the sweep parameters and their control groups).
#include "core/MetaFunci.h"
#include "shell/graphwin/GraphicsDlg.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Font.h"
#include "platform/ui/SliderCtrl.h"

#include <memory>
#include <vector>

class CPlant;

// One constant of the program text that the sliders may sweep.
class CParameter {
public:
    virtual ~CParameter() = default;
    CString m_name;
    double m_value = 0;
    double m_max = 0;
    double m_min = 0;
    int m_line = 0; // index of its line in the text, 0 = first
};

// One of the five control groups of the sweep.
class CParControl {
public:
    virtual ~CParControl() = default;
    CComboBox m_combo;
    CString m_valueText;
    CSliderCtrl m_slider;
    int m_lastPos = -1;   // -1: none yet, the next draw notice compiles
    int m_selected = -1;  // index in the parameter list, -1 none
};

class CEquationEditorDlg : public CGraphicsDlg {
    DECLARE_DYNAMIC(CEquationEditorDlg)
public:
    enum { IDD = 305 };
    enum {
        IDC_HELP = 9, IDC_FSW = 1014, IDC_PAR_SLIDER0 = 1074, IDC_PAR_SLIDER4 = 1078, IDC_COMPILE = 1286,
        IDC_CODE = 1691, IDC_ONE_FREQUENCY = 1692, IDC_BODE = 1693, IDC_FREQUENCY = 1694,
        IDC_INITIAL_FREQUENCY = 1695, IDC_END_FREQUENCY = 1696, IDC_VO = 1697, IDC_VO_LABEL = 1698,
        IDC_RESULT = 1699, IDC_SET_DEFAULTS = 1710, IDC_FSW_LABEL = 1759, IDC_TS_LABEL = 1760,
        IDC_FREQUENCY_LABEL = 1761, IDC_RESULT_LABEL = 1762, IDC_INITIAL_LABEL = 1763, IDC_END_LABEL = 1764,
        IDC_SELECT_PARAMETERS = 1903, IDC_PARAMETER_LABEL = 1906, IDC_VALUE_LABEL = 1908, IDC_TS = 1974,
        IDC_SWEEP_GROUP = 1989,
    };
    static constexpr int kGroups = 5;
    // The ids of the five groups: combo box, value box, range button, slider.
    static constexpr int kComboIds[kGroups] = {1958, 1960, 1961, 1962, 1963};
    static constexpr int kValueIds[kGroups] = {1959, 1950, 1952, 1954, 1956};
    static constexpr int kRangeIds[kGroups] = {1964, 1965, 1966, 1967, 1968};
    static constexpr int kSliderIds[kGroups] = {1074, 1075, 1076, 1077, 1078};
    static constexpr int kSliderPositions = 1000;
    static constexpr int kStandalone = 8778;
    static constexpr int kPoints = 200;

    explicit CEquationEditorDlg(CWnd* parent = nullptr, UINT templateId = IDD);

    // The five rows of parameter controls of a template (dialog units): combo boxes at x, value
    // boxes, range buttons and sliders to their right, the first row at y, rows `step` apart.
    static std::vector<dv::DialogControl> ParameterRows(int x, int y, int step, int comboWidth, int valueWidth,
                                                        int sliderWidth);
    ~CEquationEditorDlg() override;

    // ---- Context, set by the opener ----
    int m_kind = 0;              // type id of the edited element, or kStandalone
    int m_multipleReturns = 0;   // the standalone editor: every return sentence is a curve
    bool m_editingPlant = false, m_editingSensor = false, m_editingCompensator = false;
    bool m_modulatorData = false;
    bool m_digital = false;
    int m_newElement = 0;
    bool m_tsGiven = false;
    double m_givenTs = 0.0;      // s
    const CPlant* m_loopPlant = nullptr;
    double m_fInitial = 10.0;    // Hz
    double m_fEnd = 1e7;         // Hz

    // Copies the element into the working element (a plant object of its type when a plant is
    // edited).
    void SetFunci(const CMetaFunci& element);
    CMetaFunci* GetFunci() { return m_funci.get(); }

    // Validates the text and builds its curves over the range; false with the reason in `error`.
    bool CheckCode(CString& error);
    // Rebuilds the compiled curves (external ones kept); with n = 0 only removes them.
    bool BuildFunctions(int n, CString& error);
    // Makes sure an equation that needs a sampling period has one, asking for it when none is
    // known; false (with the reason) when the user declined.
    bool CheckSamplingPeriod(const CString& program, CString& error, bool needsTs);
    // Compile: checks the text and shows its curves, or its value at one frequency.
    bool Evaluate();
    // After a parameter changed: check, build and redraw; a refusal is shown. Derived editors
    // hand the result on.
    virtual bool Recompile();

    // ---- The sweep parameters ----
    // Scans the text of the code box for lines "name = number"; true when any was found.
    bool GetParameters();
    void FillParControls();
    void ShowParControls(int command);
    void SetCodeFont();
    void SelectParameter(int group);
    void ApplyTypedValue(int group);
    void ModifyParameterRange(int group);
    void OnSliderDraw(int group);
    void RewriteParameterLine(const CString& valueText, int parameter);
    // The slider position of a value in [min, max]; 0 when the range is empty or not a range.
    static int SliderPosition(double value, double min, double max);

    const std::vector<CParameter>& GetParameterList() const { return m_parameters; }
    const CString& GetCode() const { return m_code; }
    int GetFunctionCount() const { return m_numFunctions; }
    CGraphicsSetData& GetGraphSet() { return m_set; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;
    int GetAreaLeft() override;
    int GetAreaBottom() override;
    bool MoveControls(int dx, int dy) override;

    afx_msg void OnCompile();
    afx_msg void OnMode();
    afx_msg void OnSetDefaults();
    afx_msg void OnSelectParameters();
    afx_msg void OnHelpButton();
    afx_msg void OnOkButton();
    afx_msg void OnCodeChange();
    afx_msg void OnParSliderDraw(UINT id, NMHDR* header, LRESULT* result);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void SetDefaultCode();
    void SetDefaultRanges();
    void UpdateModeControls();
    bool ApplyToElement();
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    bool UsesSamplingPeriod() const { return m_funci && m_funci->m_ownTs; }
    bool IsElementKind() const { return m_kind == 85 || m_kind == 86 || m_kind == 87; }
    int ParameterGroups() const;

    std::unique_ptr<CMetaFunci> m_funci;
    CString m_code;
    CString m_freqText, m_resultText, m_fInitialText, m_fEndText, m_voText, m_fswText, m_TsText, m_filePath;
    int m_mode = 1; // 0 one frequency, 1 Bode plot
    int m_numFunctions = 0;
    int m_numExternal = 0;
    std::vector<CString> m_funcCodes, m_funcNames;
    std::vector<COLORREF> m_funcColors;
    std::vector<int> m_funcStyles;
    int m_points = 0;
    int m_externalColorCounter = 0;
    CString m_fileTag = "TromodFile_QVL_V002";
    int m_fileVersion = 1;
    std::vector<CParameter> m_parameters;
    CParControl m_parControls[kGroups];
    CFont m_codeFont;
    // Set while code writes the code box, whose change notice is then not the user's; and before
    // the window's set-up ended, when the box is filled with the template's text.
    int m_settingCode = 0;
    bool m_initialised = false;
};
