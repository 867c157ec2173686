/*
 * Lays out the equation editor and turns the typed program into Bode curves and, for an element,
 * into its stored table. DoDataExchange moves the boxes into members, CheckCode validates them,
 * and BuildFunctions compiles and samples each return; ApplyToElement then loads the first curve
 * into m_funci. The set m_set holds magnitude in graph 0 and phase in graph 1, with compiled
 * curves first and external ones behind, so m_numFunctions and m_numExternal must match that
 * layout. A zoomed build covers only the zoomed frequencies, so ZoomOff has to come before a
 * result is stored.
 */
#include "tools/ui/EquationEditorDlg.h"

#include "core/EquationBode.h"
#include "core/GraphPresets.h"
#include "libs/common/HelpTopics.h"
#include "core/NumericHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/ui/SetTsDlg.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tools/EquationModelFile.h"

#include "platform/ui/DataExchange.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

namespace {

using E = CEquationEditorDlg;

// ES_WANTRETURN lets Enter start a new line in the code; without it Enter would press the default
// OK button.
constexpr DWORD kCodeStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL;
constexpr DWORD kSlider = TBS_HORZ | TBS_NOTICKS | WS_TABSTOP;

// The code and its controls on the left, the sweep groups under them; the graphs fill the rest.
// The frequency and result rows of the one-frequency mode share their place with the range rows
// of the Bode mode, one pair hidden at a time.
std::vector<dv::DialogControl> Controls()
{
    std::vector<dv::DialogControl> controls = {
        dv::rc::EDITTEXT(E::IDC_CODE, 5, 5, 200, 140, kCodeStyle),
        dv::rc::AUTORADIOBUTTON("One frequency", E::IDC_ONE_FREQUENCY, 5, 150, 70, 10, WS_GROUP),
        dv::rc::AUTORADIOBUTTON("Bode plot", E::IDC_BODE, 80, 150, 60, 10),
        dv::rc::LTEXT("Frequency (Hz)", E::IDC_FREQUENCY_LABEL, 5, 165, 60, 8),
        dv::rc::EDITTEXT(E::IDC_FREQUENCY, 70, 163, 60, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Result", E::IDC_RESULT_LABEL, 5, 180, 60, 8),
        dv::rc::EDITTEXT(E::IDC_RESULT, 70, 178, 135, 24, ES_MULTILINE | ES_READONLY),
        dv::rc::LTEXT("Initial frequency (Hz)", E::IDC_INITIAL_LABEL, 5, 165, 80, 8),
        dv::rc::EDITTEXT(E::IDC_INITIAL_FREQUENCY, 88, 163, 50, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("End frequency (Hz)", E::IDC_END_LABEL, 5, 180, 80, 8),
        dv::rc::EDITTEXT(E::IDC_END_FREQUENCY, 88, 178, 50, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Vo(V)", E::IDC_VO_LABEL, 143, 165, 25, 8),
        dv::rc::EDITTEXT(E::IDC_VO, 170, 163, 35, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Fsw", E::IDC_FSW_LABEL, 143, 180, 25, 8),
        dv::rc::EDITTEXT(E::IDC_FSW, 170, 178, 35, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Ts:", E::IDC_TS_LABEL, 5, 207, 20, 8),
        dv::rc::EDITTEXT(E::IDC_TS, 28, 205, 60, 12, ES_AUTOHSCROLL),
        dv::rc::GROUPBOX("Parametric sweep", E::IDC_SWEEP_GROUP, 5, 220, 200, 94),
        dv::rc::LTEXT("Parameter", E::IDC_PARAMETER_LABEL, 10, 230, 48, 8),
        dv::rc::LTEXT("Value", E::IDC_VALUE_LABEL, 60, 230, 45, 8),
        dv::rc::PUSHBUTTON("Compile", E::IDC_COMPILE, 5, 320, 48, 14),
        dv::rc::PUSHBUTTON("Select parameters", E::IDC_SELECT_PARAMETERS, 56, 320, 72, 14),
        dv::rc::PUSHBUTTON("Set defaults", E::IDC_SET_DEFAULTS, 131, 320, 74, 14),
        dv::rc::PUSHBUTTON("Editor...", E::IDC_CODE_EDITOR, 5, 337, 48, 14),
        dv::rc::PUSHBUTTON("Open...", E::IDC_OPEN, 56, 337, 46, 14),
        dv::rc::PUSHBUTTON("Save", E::IDC_SAVE, 105, 337, 46, 14),
        dv::rc::PUSHBUTTON("Save as...", E::IDC_SAVE_AS, 154, 337, 51, 14),
        dv::rc::LTEXT("File", E::IDC_FILE_LABEL, 5, 356, 20, 8),
        dv::rc::EDITTEXT(E::IDC_FILE, 28, 354, 177, 12, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::PUSHBUTTON("Add external function...", E::IDC_ADD_EXTERNAL, 5, 371, 98, 14),
        dv::rc::PUSHBUTTON("Edit external functions", E::IDC_EDIT_EXTERNAL, 106, 371, 99, 14),
        dv::rc::PUSHBUTTON("Edit compiled functions", E::IDC_EDIT_COMPILED, 5, 388, 98, 14),
        dv::rc::PUSHBUTTON("Export transfer function(s)...", E::IDC_EXPORT, 106, 388, 99, 14),
        // The digital element has the ADC and DPWM settings where the analog one has its PWM
        // modulator; never both.
        dv::rc::PUSHBUTTON("ADC and DPWM", E::IDC_ADC_DPWM, 5, 405, 98, 14),
        dv::rc::PUSHBUTTON("PWM Modulator", E::IDC_PWM_MODULATOR, 5, 405, 98, 14),
        dv::rc::PUSHBUTTON("User Modulator", E::IDC_USER_MODULATOR, 106, 405, 99, 14),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 280, 405, 50, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 333, 405, 50, 14),
        dv::rc::PUSHBUTTON("Help", E::IDC_HELP, 386, 405, 50, 14),
    };
    // In tab order right after the column labels.
    const std::vector<dv::DialogControl> rows = E::ParameterRows(10, 240, 14, 48, 45, 76);
    // The value label must stay in the list above: without it the search gives end(), and labels +
    // 1 would lie past the end of the vector.
    const auto labels = std::find_if(controls.begin(), controls.end(),
                                     [](const dv::DialogControl& c) { return c.id == E::IDC_VALUE_LABEL; });
    controls.insert(labels + 1, rows.begin(), rows.end());
    return controls;
}

// OnInitDialog puts a word before this caption for elements, and OnHelpButton compares the window
// title with the same text, so a new caption has to be changed there too.
const dv::DialogTemplate kTemplate = {
    CEquationEditorDlg::IDD,
    "Equation editor",
    0, 0, 440, 425,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Sans Serif",
    8,
    Controls(),
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

bool IsBlankText(const CString& text)
{
    // An empty text counts as blank, since the loop finds nothing to reject.
    for (char c : std::string(text))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

} // namespace

// The two mode buttons share OnMode, and the sliders share OnParSliderDraw through an id range, so
// the ids from IDC_PAR_SLIDER0 to IDC_PAR_SLIDER4 must stay consecutive.
IMPLEMENT_DYNAMIC(CEquationEditorDlg, CGraphicsDlg)

BEGIN_MESSAGE_MAP(CEquationEditorDlg, CGraphicsDlg)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_COMPILE, &CEquationEditorDlg::OnCompile)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_ONE_FREQUENCY, &CEquationEditorDlg::OnMode)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_BODE, &CEquationEditorDlg::OnMode)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_SET_DEFAULTS, &CEquationEditorDlg::OnSetDefaults)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_SELECT_PARAMETERS, &CEquationEditorDlg::OnSelectParameters)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_HELP, &CEquationEditorDlg::OnHelpButton)
    ON_BN_CLICKED(IDOK, &CEquationEditorDlg::OnOkButton)
    ON_WM_DESTROY()
    ON_EN_CHANGE(CEquationEditorDlg::IDC_CODE, &CEquationEditorDlg::OnCodeChange)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_OPEN, &CEquationEditorDlg::OnOpen)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_SAVE, &CEquationEditorDlg::OnSave)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_SAVE_AS, &CEquationEditorDlg::OnSaveAs)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_ADD_EXTERNAL, &CEquationEditorDlg::OnAddExternalFunction)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_EDIT_EXTERNAL, &CEquationEditorDlg::OnEditExternalFunctions)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_EDIT_COMPILED, &CEquationEditorDlg::OnEditCompiledFunctions)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_EXPORT, &CEquationEditorDlg::OnExport)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_CODE_EDITOR, &CEquationEditorDlg::OnCodeEditor)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_ADC_DPWM, &CEquationEditorDlg::OnAdcDpwm)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_PWM_MODULATOR, &CEquationEditorDlg::OnPwmModulator)
    ON_BN_CLICKED(CEquationEditorDlg::IDC_USER_MODULATOR, &CEquationEditorDlg::OnUserModulator)
    ON_NOTIFY_RANGE(NM_CUSTOMDRAW, CEquationEditorDlg::IDC_PAR_SLIDER0, CEquationEditorDlg::IDC_PAR_SLIDER4,
                    &CEquationEditorDlg::OnParSliderDraw)
END_MESSAGE_MAP()

CEquationEditorDlg::CEquationEditorDlg(CWnd* parent, UINT templateId)
    : CGraphicsDlg(templateId), m_funci(std::make_unique<CMetaFunci>())
{
    m_pParentWnd = parent;
    // Makes the graphs that the rest of the editor addresses as 0 and 1, so it has to run before
    // any curve is added.
    AddGraphsBode(m_set);
}

CEquationEditorDlg::~CEquationEditorDlg() = default;

// Each row holds a combo, a value box, a range button and a slider, placed from left to right with
// gaps of 2. For the call in Controls(), x = 10 with widths 48 and 45 puts the value at 60, the
// button at 107 and the slider at 125, which ends at 201, inside the group box that ends at 205.
std::vector<dv::DialogControl> CEquationEditorDlg::ParameterRows(int x, int y, int step, int comboWidth, int valueWidth,
                                                                 int sliderWidth)
{
    std::vector<dv::DialogControl> rows;
    const int valueX = x + comboWidth + 2, rangeX = valueX + valueWidth + 2, sliderX = rangeX + 18;
    for (int i = 0; i < kGroups; ++i) {
        const int top = y + i * step;
        rows.push_back(dv::rc::COMBOBOX(kComboIds[i], x, top, comboWidth, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
        rows.push_back(dv::rc::EDITTEXT(kValueIds[i], valueX, top, valueWidth, 12, ES_AUTOHSCROLL));
        rows.push_back(dv::rc::PUSHBUTTON("< >", kRangeIds[i], rangeX, top, 16, 12));
        rows.push_back(dv::rc::CONTROL("", kSliderIds[i], TRACKBAR_CLASS, kSlider, sliderX, top, sliderWidth, 12));
    }
    return rows;
}

// m_editingPlant must be set before this call: the casts of m_funci to CPlant elsewhere rely on
// the object made here. The reset destroys the former element, so no pointer to it may be kept.
// When CreatePlant gives null, the present object stays and only receives the values.
void CEquationEditorDlg::SetFunci(const CMetaFunci& element)
{
    if (m_editingPlant) {
        if (CPlant* plant = CreatePlant(element.m_type)) m_funci.reset(plant);
    }
    *m_funci = element;
}

void CEquationEditorDlg::DoDataExchange(CDataExchange* dx)
{
    CGraphicsDlg::DoDataExchange(dx);
    // Writing the code box raises its change notification, which OnCodeChange would take for
    // typing and drop the compiled curves. The counter is above 0 just for that write.
    if (!dx->m_bSaveAndValidate) m_settingCode++;
    DDX_Text(dx, IDC_CODE, m_code);
    if (!dx->m_bSaveAndValidate) m_settingCode--;
    // The template id comes from the constructor, and a template without these boxes is allowed;
    // one lookup stands for the whole group of six.
    if (GetDlgItem(IDC_FREQUENCY)) {
        DDX_Text(dx, IDC_FREQUENCY, m_freqText);
        DDX_Text(dx, IDC_RESULT, m_resultText);
        DDX_Text(dx, IDC_INITIAL_FREQUENCY, m_fInitialText);
        DDX_Text(dx, IDC_END_FREQUENCY, m_fEndText);
        DDX_Text(dx, IDC_VO, m_voText);
        DDX_Text(dx, IDC_FSW, m_fswText);
    }
    DDX_Text(dx, IDC_TS, m_TsText);
    if (GetDlgItem(IDC_FILE)) DDX_Text(dx, IDC_FILE, m_filePath);
    for (int i = 0; i < kGroups; ++i) {
        DDX_Control(dx, kComboIds[i], m_parControls[i].m_combo);
        DDX_Text(dx, kValueIds[i], m_parControls[i].m_valueText);
        DDX_Control(dx, kSliderIds[i], m_parControls[i].m_slider);
    }
}

// Runs in a fixed order: the base set-up, the defaults of a new element, the texts taken from the
// element or the default range, the visibility of the controls, and last the transfer to the
// window. m_initialised becomes true only at the end.
BOOL CEquationEditorDlg::OnInitDialog()
{
    const bool standalone = m_kind == kStandalone;
    ShowItem(m_digital ? IDC_PWM_MODULATOR : IDC_ADC_DPWM, false);
    if (m_digital) ShowItem(IDC_USER_MODULATOR, false);
    CGraphicsDlg::OnInitDialog();
    ShowItem(IDC_SWEEP_GROUP, true);
    m_zoomAllowed = true;
    if (m_multipleReturns) m_titleFromNames = true;
    m_mode = 1;
    ShowParControls(SW_HIDE);

    if (!standalone) {
        const char* word = m_editingPlant ? "Plant" : m_editingSensor ? "Sensor" : m_editingCompensator ? "Compensator" : "";
        SetWindowText(CString(word) + " " + kTemplate.caption);
    }
    // The flag is cleared once the defaults are in, so the modulator dialogs opened later start
    // from the element's stored values.
    if (m_newElement) {
        m_funci->m_equation = "";
        if (m_modulatorData) SetModulatorDefaults();
        m_newElement = 0;
    }
    if (standalone) {
        for (int id : {IDC_VO, IDC_VO_LABEL, IDC_FSW, IDC_FSW_LABEL}) ShowItem(id, false);
    }
    SetDlgItemText(IDC_VO_LABEL,
                   m_editingPlant ? static_cast<CPlant*>(m_funci.get())->GetControlledMagnitudeName() : CString());
    SetCodeFont();
    if (!m_modulatorData) {
        for (int id : {IDC_ADC_DPWM, IDC_PWM_MODULATOR, IDC_USER_MODULATOR}) ShowItem(id, false);
    } else {
        ShowItem(IDC_ADC_DPWM, m_digital);
        ShowItem(IDC_PWM_MODULATOR, !m_digital);
        ShowItem(IDC_USER_MODULATOR, !m_digital);
    }

    if (standalone) {
        SetDefaultRanges();
    } else {
        m_code = m_funci->m_equation;
        // The range boxes show the first and last stored frequency, so a table from 10 Hz to 1 MHz
        // opens again on that range. Without samples both are left empty here and SetDefaultRanges
        // fills them below.
        const int n = m_funci->SampleCount();
        m_fInitialText = n > 0 ? NumbToElect(m_funci->m_freq.front(), true) : CString();
        m_fEndText = n > 0 ? NumbToElect(m_funci->m_freq[static_cast<size_t>(n - 1)], true) : CString();
        if (!m_funci->IsEmpty()) {
            m_fswText = NumbToElect(m_funci->m_Fsw, true);
            if (m_editingPlant) m_voText = NumbToElect(static_cast<CPlant*>(m_funci.get())->GetUserValue(), true);
        }
        // Runs after the texts above and so replaces the Vo text too, and for a plant the Fsw
        // text.
        if (n == 0) SetDefaultRanges();
    }
    const bool plantKind = m_kind == 16 || m_kind == 26 || m_kind == 27;
    for (int id : {IDC_VO, IDC_VO_LABEL, IDC_FSW, IDC_FSW_LABEL}) ShowItem(id, plantKind);
    if (m_multipleReturns || IsElementKind()) {
        ShowItem(IDC_ONE_FREQUENCY, false);
        ShowItem(IDC_BODE, false);
    }
    ShowItem(IDC_EDIT_COMPILED, m_multipleReturns != 0);
    ShowItem(IDC_TS, UsesSamplingPeriod());
    ShowItem(IDC_TS_LABEL, UsesSamplingPeriod());
    if (UsesSamplingPeriod()) m_TsText = NumbToElect(m_funci->m_Ts, true);
    // UpdateModeControls reads the mode back from these buttons, so they are checked before it is
    // called.
    CheckRadioButton(IDC_ONE_FREQUENCY, IDC_BODE, m_mode == 0 ? IDC_ONE_FREQUENCY : IDC_BODE);
    UpdateData(FALSE);
    UpdateModeControls();
    // Until now OnCodeChange has ignored the notifications raised by filling the code box.
    m_initialised = true;
    return TRUE;
}

// A control that the template lacks is skipped, so callers can name ids without testing for them.
void CEquationEditorDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CEquationEditorDlg::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// The texts use the unit letters that ElectToNumb reads. Without a window only the members are
// set, and OnInitDialog transfers them later.
void CEquationEditorDlg::SetDefaultRanges()
{
    m_freqText = "10k";
    m_fInitialText = "10";
    m_fEndText = "10M";
    m_voText = "3.3";
    if (m_editingPlant) m_fswText = "100k";
    m_resultText = "";
    m_mode = 1;
    if (GetSafeHwnd()) {
        CheckRadioButton(IDC_ONE_FREQUENCY, IDC_BODE, IDC_BODE);
        UpdateData(FALSE);
    }
}

void CEquationEditorDlg::SetDefaultCode()
{
    // The boxes are read first because the UpdateData(FALSE) at the end writes all of them back;
    // otherwise a range typed a moment ago would return to its former member value.
    UpdateData(TRUE);
    ShowParControls(SW_HIDE);
    if (m_editingPlant) {
        m_code = static_cast<CPlant*>(m_funci.get())->GetDefaultSource();
    } else if (m_funci->m_type == 85 || m_kind == 85) {
        // The example gives K = 300.671 / 396.8855, about 0.758 or -2.4 dB at every frequency.
        m_code = "// Voltage divider (Sensor)\r\n\r\nRa = 96.2145\r\nRb = 300.671\r\n\r\nK = Rb / (Ra + Rb)\r\nreturn K\r\n";
    } else if (IsElementKind()) {
        m_code = "// PI (Compensator)\r\n\r\nKp = 15 m\r\nTi = 300 u\r\n\r\nR = Kp * (1 + s*Ti) / (s*Ti)\r\nreturn R\r\n";
    } else {
        // The example gives 12 at low frequency and resonates near 2.3 kHz, well inside the
        // default range.
        m_code = "// Buck (Power stage)\r\n\r\nR = 4.356\r\nL = 30 u\r\nC = 160 u\r\nVin = 12.0\r\n\r\n"
                 "// Plant transfer function\r\nGd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd\r\n";
    }
    UpdateData(FALSE);
}

// The radio buttons are the source and m_mode follows them. The frequency and result rows lie over
// the range rows, so at most one pair is shown; an element kind shows no range rows at all.
void CEquationEditorDlg::UpdateModeControls()
{
    const bool one = IsDlgButtonChecked(IDC_ONE_FREQUENCY) == BST_CHECKED;
    m_mode = one ? 0 : 1;
    for (int id : {IDC_FREQUENCY_LABEL, IDC_FREQUENCY, IDC_RESULT_LABEL, IDC_RESULT}) ShowItem(id, one);
    const bool range = !one && !IsElementKind();
    for (int id : {IDC_INITIAL_LABEL, IDC_INITIAL_FREQUENCY, IDC_END_LABEL, IDC_END_FREQUENCY}) ShowItem(id, range);
}

void CEquationEditorDlg::OnMode() { UpdateModeControls(); }

// Stops at the first fault and puts its text in error without showing it. A fault found before
// BuildFunctions leaves the curves as they were, which is why most callers then build with 0 to
// clear the compiled ones.
bool CEquationEditorDlg::CheckCode(CString& error)
{
    // The boxes are read first, so that a period or range typed since the last check counts.
    if (GetSafeHwnd()) UpdateData(TRUE);
    if (IsBlankText(m_code)) {
        error = "There are not code lines to be processed";
        return false;
    }
    // Element kinds have no range rows, so their m_fInitial and m_fEnd keep the values they
    // already had.
    if (!IsElementKind()) {
        double f0 = 0, f1 = 0;
        if (!ElectToNumb(m_fInitialText, f0)) {
            error = "Initial frequency format is not correct!";
            return false;
        }
        if (!ElectToNumb(m_fEndText, f1)) {
            error = "End frequency format is not correct!";
            return false;
        }
        // Equal ends are refused as well: 10k to 10k would leave no span to sample. The members
        // change only after both texts and their order were accepted.
        if (!(f0 < f1)) {
            error = "End frequency should be greater than initial one!";
            return false;
        }
        m_fInitial = f0;
        m_fEnd = f1;
    }
    if (UsesSamplingPeriod()) {
        double ts = 0;
        // A period of 0 or below puts every frequency at z = 1, where no equation in z means
        // anything.
        if (!ElectToNumb(m_TsText, ts) || !(ts > 0)) {
            error = "Ts value is not correct.\nPlease, fix the problem and try again.";
            return false;
        }
        m_funci->m_Ts = ts;
    }
    const int returns = getNumReturns(m_code);
    if (returns < 1) {
        error = "Return sentence was not found";
        return false;
    }
    // More than one return is accepted only where m_multipleReturns is set, since ApplyToElement
    // can store just one curve.
    if (returns > 1 && !m_multipleReturns) {
        error = "There should be only one Return sentence.";
        return false;
    }
    return BuildFunctions(returns, error);
}

// Settles the sampling period before anything is compiled. A program that needs none drops the
// element's own period and hides the box. Otherwise a period already owned is kept, a positive
// given one is taken next, and the user is asked last. False means that the user cancelled.
bool CEquationEditorDlg::CheckSamplingPeriod(const CString& program, CString& error, bool needsTs)
{
    if (!needsTs) {
        m_funci->m_ownTs = false;
        ShowItem(IDC_TS_LABEL, false);
        ShowItem(IDC_TS, false);
        return true;
    }
    const bool inZ = IsEquationOnZ(program) != 0;
    if (!m_funci->m_ownTs) {
        if (m_tsGiven && m_givenTs > 0) {
            m_funci->m_Ts = m_givenTs;
        } else {
            CSetTsDlg dialog(this);
            dialog.m_prompt = CString("It is necessary to define the sampling period(Ts)") +
                              (inZ ? " to operate with the z-transform." : "");
            if (dialog.DoModal() != IDOK) {
                error = CString("Sampling period was not defined.") +
                        (inZ ? "\nIt is necessary to operate with the z-transform." : "");
                m_funci->m_Ts = m_tsGiven ? m_givenTs : 0.0;
                // Set although no period was entered, so that the next check doesn't open the
                // dialog again; the emptied box gets the focus and the period can be typed there.
                m_funci->m_ownTs = true;
                m_TsText = "";
                ShowItem(IDC_TS_LABEL, true);
                ShowItem(IDC_TS, true);
                if (GetSafeHwnd()) {
                    SetDlgItemText(IDC_TS, "");
                    if (CWnd* ts = GetDlgItem(IDC_TS)) GotoDlgCtrl(ts);
                }
                return false;
            }
            m_funci->m_Ts = dialog.m_Ts;
        }
        m_funci->m_ownTs = true;
        m_TsText = NumbToElect(m_funci->m_Ts, true);
        // The box is written at once because CheckCode reads the boxes back on its next run, and
        // an old text there would replace this period.
        if (GetSafeHwnd()) SetDlgItemText(IDC_TS, m_TsText);
    }
    // The equation library works with this period, so it has to be handed over before Compilar or
    // EvalEquationBode runs.
    SetTsToNimbrel(m_funci->m_Ts);
    ShowItem(IDC_TS_LABEL, true);
    ShowItem(IDC_TS, true);
    return true;
}

// Makes n compiled curves from m_code and puts the external ones back behind them. With n = 0 it
// only clears the compiled curves, which callers use after a fault or a change of the text. A
// fault on the way sets n to 0 rather than returning, so that the external curves are still
// restored at the end.
bool CEquationEditorDlg::BuildFunctions(int n, CString& error)
{
    // The external curves stay as they are; only the compiled ones are made again.
    const int m = m_numExternal;
    std::vector<CFunctionData> external[2];
    for (int g = 0; g < 2; ++g) {
        const int total = m_set.getNumFunctions(g);
        // The external curves are the last m of each graph: of 5 curves with m = 2, curves 3 and 4
        // are copied. The max keeps the start at 0 when a graph holds fewer than m.
        for (int c = std::max(0, total - m); c < total; ++c) external[g].push_back(m_set.getFunctionData(g, c));
    }
    m_set.RemoveAllFunctions();
    m_numFunctions = n;
    m_points = kPoints;
    bool ok = true;
    std::vector<CString> returns;
    if (n > 0) {
        const size_t count = static_cast<size_t>(n);
        m_funcCodes.assign(count, CString());
        m_funcNames.assign(count, CString());
        // Resized rather than assigned, so the formats of curves that remain are not lost; new
        // entries start at 0 and the palette call follows.
        m_funcColors.resize(count, 0);
        m_funcStyles.resize(count, 0);
        tromod::ApplyPaletteWhenUnset(m_funcColors, m_funcStyles);
        ReadCurveStyles();
        // The second call covers entries that are still unset after the styles were read.
        tromod::ApplyPaletteWhenUnset(m_funcColors, m_funcStyles);
        returns.assign(count, CString());
        if (!LoadFunctionCodes(m_code, n, returns.data(), m_funcCodes.data())) {
            m_numFunctions = n = 0;
            ok = false;
        }
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) m_funcNames[i] = DeleteSpacesAndTabs(returns[i]);
    }
    std::vector<double> freqs(kPoints);
    double f0 = m_fInitial, f1 = m_fEnd;
    // While zoomed, all points are spread over the visible span, which gives finer curves there
    // but not the full range.
    if (IsZoomed()) GetZoomX(&f0, &f1);
    LogSpace(freqs, f0, f1);

    // One return that uses z or Ts makes the period necessary for all of them. Judged one by one,
    // a return without z would clear m_ownTs and hide the box that another return had just set up.
    bool needsTs = false;
    for (int i = 0; i < n; ++i) {
        const CString& code = m_funcCodes[static_cast<size_t>(i)];
        if (IsEquationOnZ(code) || IsEquationOnTs(code)) needsTs = true;
    }
    for (int i = 0; i < n; ++i) {
        if (!CheckSamplingPeriod(m_funcCodes[static_cast<size_t>(i)], error, needsTs)) {
            m_numFunctions = n = 0;
            ok = false;
            break;
        }
    }
    // Each return is compiled once at the first frequency before any curve is added, so a fault in
    // the second return can't leave the first one's curve behind.
    for (int i = 0; i < n; ++i) {
        CString message;
        int line = 0;
        if (!Compilar(m_funcCodes[static_cast<size_t>(i)], freqs[0], nullptr, nullptr, nullptr, &message, &line)) {
            error = message;
            m_numFunctions = n = 0;
            ok = false;
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The catalog calls take no name, colour or style, so the m_func formats reach the set
        // only through the last branch.
        if (m_editingPlant) AddCatalogFunctionBode(m_set, 1, kPoints);
        else if (m_editingSensor) AddCatalogFunctionBode(m_set, 21, kPoints);
        else if (m_editingCompensator) AddCatalogFunctionBode(m_set, 22, kPoints);
        else AddFunctionEquation(m_funcNames[k], m_funcColors[k], m_funcStyles[k], kPoints, m_set);
        // The new curve is the last one, and graph 1 is addressed with the same index, so both
        // graphs must hold equal numbers of curves.
        const int c = m_set.getNumFunctions(0) - 1;
        *m_set.getXptr(0, c) = freqs;
        *m_set.getXptr(1, c) = freqs;
        // A failed evaluation makes the result false but doesn't stop the loop or take the curve
        // out.
        if (!EvalEquationBode(m_funcCodes[k], freqs, *m_set.getYptr(0, c), *m_set.getYptr(1, c))) ok = false;
    }
    for (int g = 0; g < 2; ++g) {
        // Added last and in their former order, which keeps external curve i at m_numFunctions +
        // i.
        for (const CFunctionData& curve : external[g]) m_set.AddFunction(g, curve);
        m_set.setAttribute(g, m);
    }
    return ok;
}

// In Bode mode it checks the code and rebuilds the curves, and a fault clears the compiled ones.
// In one-frequency mode the curves are left alone and the program is run just once, with the
// answer going to the result box.
bool CEquationEditorDlg::Evaluate()
{
    UpdateData(TRUE);
    m_resultText = "";
    CString error;
    if (m_mode == 1) {
        if (CheckCode(error)) {
            UpdateGraphics();
            return true;
        }
        AfxMessageBox(error, MB_OK);
        CString ignored;
        BuildFunctions(0, ignored);
        UpdateGraphics();
        return false;
    }
    double f = 0;
    if (!ElectToNumb(m_freqText, f)) {
        AfxMessageBox("Frequency format isn't correct", MB_OK);
        return false;
    }
    const bool needsTs = IsEquationOnZ(m_code) || IsEquationOnTs(m_code);
    if (!CheckSamplingPeriod(m_code, error, needsTs)) {
        UpdateData(FALSE);
        return false;
    }
    double re = 0, im = 0;
    CString message;
    int line = 0;
    const bool ok = Compilar(m_code, f, &re, &im, nullptr, &message, &line) != 0;
    if (ok) {
        char text[200];
        // For a response of 3 + 4j the modulus is 5, shown as 13.9794 dB, with an argument of
        // 53.1301 degrees. A response of 0 shows an infinite negative modulus.
        std::snprintf(text, sizeof text, "Mod(dB) = %g \nArg(\xBA)= %g \n(%g,%g)", 20 * std::log10(std::hypot(re, im)),
                      std::atan2(im, re) * 180 / 3.141592653589793, re, im);
        m_resultText = text;
    } else {
        AfxMessageBox(message, MB_OK);
    }
    UpdateData(FALSE);
    return ok;
}

// On a fault this reports and returns without a redraw, unlike Evaluate, which also clears the
// compiled curves.
bool CEquationEditorDlg::Recompile()
{
    CString error;
    if (!CheckCode(error)) {
        AfxMessageBox(error, MB_OK);
        return false;
    }
    UpdateGraphics();
    return true;
}

// Compiles once more and moves the result into m_funci: first the table, then Vo for a plant and
// Fsw, and the equation text last. A false result keeps the dialog open when OK was pressed.
bool CEquationEditorDlg::ApplyToElement()
{
    UpdateData(TRUE);
    // Has to come before CheckCode, or the stored table would span only the zoomed frequencies.
    ZoomOff();
    CString error;
    if (!CheckCode(error)) {
        AfxMessageBox(error, MB_OK);
        BuildFunctions(0, error);
        return false;
    }
    UpdateGraphics();
    const bool equationCompensator = m_funci->m_type == 86 || m_funci->m_type == 87;
    // Curve 0 is the compiled one, because compiled curves stand first and a passed check has made
    // at least one. Frequencies come from graph 0, magnitude from graph 0 and phase from graph 1.
    if (m_set.getNumFunctions(0) < 1 ||
        !m_funci->LoadTable(*m_set.getXptr(0, 0), *m_set.getYptr(0, 0), *m_set.getYptr(1, 0), m_kind,
                            !equationCompensator)) {
        AfxMessageBox("Transfer function couldn't be processed", MB_OK);
        return false;
    }
    double value = 0;
    if (m_editingPlant) {
        if (!ElectToNumb(m_voText, value)) return false;
        static_cast<CPlant*>(m_funci.get())->SetUserValue(value);
    }
    if (!ElectToNumb(m_fswText, value)) return false;
    m_funci->m_Fsw = value;
    m_funci->m_equation = m_code;
    return true;
}

void CEquationEditorDlg::OnCompile()
{
    ZoomOff();
    // A one-frequency result gives no table, and an editor with several returns has no single
    // curve to store, so neither is applied.
    if (Evaluate() && m_mode == 1 && !m_multipleReturns) ApplyToElement();
}

// The code comes first because SetDefaultCode reads the boxes, which would bring back the old
// ranges if they had been set before it. SetDefaultRanges selects the Bode mode, so Evaluate makes
// curves and m_mode needs no test here.
void CEquationEditorDlg::OnSetDefaults()
{
    SetDefaultCode();
    SetDefaultRanges();
    UpdateModeControls();
    ZoomOff();
    if (Evaluate() && !m_multipleReturns) ApplyToElement();
}

// An editor with several returns closes without storing a table; otherwise the window stays open
// until ApplyToElement succeeds.
void CEquationEditorDlg::OnOkButton()
{
    if (m_multipleReturns || ApplyToElement()) EndDialog(IDOK);
}

void CEquationEditorDlg::OnDestroy()
{
    m_initialised = false; // a window made again fills its code box before its set-up
    CGraphicsDlg::OnDestroy();
}

// Goes straight to CDialog, past any handling in CGraphicsDlg.
void CEquationEditorDlg::OnCancel() { CDialog::OnCancel(); }

// The plant is tested first, as only then is the cast valid. The title is the last resort: it
// matches only the plain caption, not one with an element's word in front.
void CEquationEditorDlg::OnHelpButton()
{
    if (m_editingPlant) return OpenHelpTopic(static_cast<CPlant*>(m_funci.get())->GetTopologyCode());
    if (m_kind == 85) return OpenHelpTopic(26);
    if (m_kind == 86 || m_kind == 87) return OpenHelpTopic(27);
    CString title;
    GetWindowText(title);
    if (title == "Equation editor") OpenHelpTopic(4);
}

// Any typing makes the compiled curves outdated, so they are dropped at once and the parameter
// rows hidden; the external curves stay. Changes made by the program itself are left out by the
// test below.
void CEquationEditorDlg::OnCodeChange()
{
    if (m_settingCode || !m_initialised) return;
    ShowParControls(SW_HIDE);
    UpdateData(TRUE);
    CString ignored;
    BuildFunctions(0, ignored);
    UpdateGraphics();
}

// The graphs begin 10 pixels to the right of the sweep group, measured from its real position in
// client coordinates. A template without that group falls back on the base class.
int CEquationEditorDlg::GetAreaLeft()
{
    CRect group;
    if (CWnd* box = GetDlgItem(IDC_SWEEP_GROUP)) {
        box->GetWindowRect(&group);
        ScreenToClient(&group);
        return group.right + 10;
    }
    return CGraphicsDlg::GetAreaLeft();
}

// The graphs end 10 pixels above the OK button. MoveControls shifts that button, so the limit
// follows it.
int CEquationEditorDlg::GetAreaBottom()
{
    CRect ok;
    if (CWnd* button = GetDlgItem(IDOK)) {
        button->GetWindowRect(&ok);
        ScreenToClient(&ok);
        return ok.top - 10;
    }
    return CGraphicsDlg::GetAreaBottom();
}

bool CEquationEditorDlg::MoveControls(int dx, int dy)
{
    // Only the bottom buttons move; the column of controls on the left keeps its place. The casts
    // give the list one element type, which the loop needs because IDC_HELP is an enumerator.
    for (int id : {int(IDOK), int(IDCANCEL), int(IDC_HELP)}) MoveItem(id, dx, dy);
    return true;
}
