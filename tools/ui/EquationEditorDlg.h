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
// period), EquationEditorParams.cpp (the sweep parameters and their control groups),
// EquationEditorFiles.cpp (model files and the curve style file), EquationEditorCurves.cpp
// (external curves, curve formats, curve export) and EquationEditorButtons.cpp (modulator
// buttons, the code editor, the graphs' menu, zoom).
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
        IDC_SWEEP_GROUP = 1989, IDC_EXPORT = 1660, IDC_CODE_EDITOR = 1700, IDC_OPEN = 1704, IDC_SAVE_AS = 1705,
        IDC_FILE = 1824, IDC_FILE_LABEL = 1823, IDC_SAVE = 1825, IDC_EDIT_COMPILED = 1885, IDC_ADC_DPWM = 1904,
        IDC_PWM_MODULATOR = 1905, IDC_USER_MODULATOR = 1907, IDC_ADD_EXTERNAL = 1943, IDC_EDIT_EXTERNAL = 1945,
    };
    enum { IDR_GRAPH_MENU = 309, ID_QUICK_HELP = 33237 };
    static constexpr int kQuickHelpKind = 30;
    // Line-attribute code of a new external curve.
    static constexpr int kExternalStyle = 21;
    // The colours handed to new external curves in turn.
    static constexpr COLORREF kExternalColors[7] = {0x4CB122, 0xFF0080, 0x277FFF, 0x577AB9, 0x408000, 0xC80008, 0x400080};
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
    // Checks the text and stores curve 0 into the working element; false (after the message,
    // where there is one) when the element cannot take it.
    bool ApplyToElement();

    // ---- Model files and the curve style file ----
    // Reads the model file at `path` (refusing one of another format with a message, nothing
    // changed), shows its text and curves and compiles; false when it was refused.
    bool OpenModelFile(const CString& path);
    // Writes the text and the external curves to `path`; false (after the message) on failure.
    bool SaveModelFile(const CString& path);
    const CString& GetFilePath() const { return m_filePath; }
    int GetFileVersion() const { return m_fileVersion; }
    // The stored formats of the first outputs; false when the file is missing or cut short.
    bool ReadCurveStyles();
    bool WriteCurveStyles();

    // ---- External curves and formats ----
    // Adds the three-column table at `path` as an external curve in `color`; false when the
    // file cannot be read (after the reader's message).
    bool AddExternalFile(const CString& path, COLORREF color);
    // The colour the next external curve takes; each call consumes one.
    COLORREF NextExternalColor();
    void SetCompiledFunctionFormats(const std::vector<COLORREF>& colors, const std::vector<int>& styles);
    void SetExternalFunctionFormats(const std::vector<COLORREF>& colors, const std::vector<int>& styles);
    void RemoveExternalFunction(int index);
    int GetExternalCount() const { return m_numExternal; }
    // Text tables of the compiled curves (false / empty when there are none to give).
    bool GetFunctionText(int index, CString& text);
    void GetAllFunctionsText(CString& text);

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
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnAddExternalFunction();
    afx_msg void OnEditExternalFunctions();
    afx_msg void OnEditCompiledFunctions();
    afx_msg void OnExport();
    afx_msg void OnCodeEditor();
    afx_msg void OnAdcDpwm();
    afx_msg void OnPwmModulator();
    afx_msg void OnUserModulator();
    afx_msg void OnParSliderDraw(UINT id, NMHDR* header, LRESULT* result);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void SetDefaultCode();
    void SetDefaultRanges();
    void UpdateModeControls();
    void OnZoomChanged() override;
    void OnGraphRightClick(int x, int y) override;
    // The standalone editor's export: one curve, all of them, or one picked from a list.
    void ExportFunctions();
    void ExportFunction(int index);
    // Writes a text where the user chooses; false when cancelled or not written.
    bool SaveText(const CString& text);
    // A new element carrying modulator data gets the modulator's defaults.
    void SetModulatorDefaults();
    // The curve-format dialog's pick of the curve to export (-1 none); a window test replaces it.
    virtual int PickExportFunction();
    // The code editor's run: true with the edited text on OK.
    virtual bool RunCodeEditor(CString& text);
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
