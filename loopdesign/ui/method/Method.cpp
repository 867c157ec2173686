#include "loopdesign/ui/method/Method.h"

#include "core/AppState.h"
#include "core/FigureNames.h"
#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"

#include "platform/base/Screen.h"
#include "platform/ui/Button.h"
#include "platform/base/CLocale.h"
#include "platform/ui/DataExchange.h"
#include "shell/dialogkit/ElectExchange.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

using M = CMethod;

constexpr DWORD kSlider = TBS_HORZ | TBS_NOTICKS | WS_TABSTOP;
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// One column of labels, edits and sliders under the tabs; the manual frequencies share the rows
// of the K plus, cross-frequency and phase-margin controls, which their tab hides. The panel is
// kWide dialog units wider than the narrowest that holds its controls: a window manager's title
// bar then has room for the caption beside its buttons, and the tabs "K", "Kplus" and "Manual"
// show whole. Every control that spans the column, and every edit, takes the extra width.
constexpr int kWide = 25;
constexpr int kColumn = 87 + kWide;       // width of a control across the column
constexpr int kEdit = 45 + kWide;         // width of an edit right of its label
constexpr int kButton = 40 + kWide / 2;   // width of a button of a pair
constexpr int kSecond = 4 + kButton + 3;  // left edge of the second button of a pair

constexpr const char* kRippleGainTip =
    "The gain of the sensor and the compensator together, K\xB7R, at the\n"
    "switching frequency: how much of the output's switching ripple\n"
    "reaches the modulator. Above 0 dB the loop amplifies the ripple;\n"
    "from -10 dB up the field is red.";

const dv::DialogTemplate kTemplate = {
    CMethod::IDD,
    "Method",
    0, 0, 91 + kWide, 337,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    "MS Sans Serif",
    8,
    {
        dv::rc::CONTROL("", M::IDC_TABS, WC_TABCONTROL, WS_TABSTOP, 2, 2, kColumn, 14),
        dv::rc::LTEXT("", M::IDC_NO_METHODS, 4, 4, kColumn - 4, 26),
        dv::rc::LTEXT("K", M::IDC_K_LABEL, 6, 23, 30, 8),
        dv::rc::EDITTEXT(M::IDC_K, 42, 21, kEdit, 12, kReadOnly),
        dv::rc::LTEXT("Kplus", M::IDC_KPLUS_LABEL, 6, 39, 30, 8),
        dv::rc::EDITTEXT(M::IDC_KPLUS, 42, 37, kEdit, 12, ES_AUTOHSCROLL),
        dv::rc::CONTROL("", M::IDC_KPLUS_SLIDER, TRACKBAR_CLASS, kSlider, 2, 50, kColumn, 13),
        dv::rc::LTEXT("fc(Hz)", M::IDC_FC_LABEL, 6, 67, 30, 8),
        dv::rc::EDITTEXT(M::IDC_FC, 42, 65, kEdit, 12, ES_AUTOHSCROLL),
        dv::rc::CONTROL("", M::IDC_FC_SLIDER, TRACKBAR_CLASS, kSlider, 2, 78, kColumn, 13),
        dv::rc::LTEXT("PhM(\xBA)", M::IDC_PHM_LABEL, 6, 95, 30, 8),
        dv::rc::EDITTEXT(M::IDC_PHM, 42, 93, kEdit, 12, ES_AUTOHSCROLL),
        dv::rc::CONTROL("", M::IDC_PHM_SLIDER, TRACKBAR_CLASS, kSlider, 2, 106, kColumn, 13),
        dv::rc::AUTOCHECKBOX("Edit Kp and Ti", M::IDC_EDIT_KP_TI, 6, 122, 80, 10),
        dv::rc::LTEXT("Kp", M::IDC_KP_LABEL, 6, 137, 16, 8),
        dv::rc::EDITTEXT(M::IDC_KP, 24, 135, 46 + kWide, 12, ES_AUTOHSCROLL),
        dv::rc::PUSHBUTTON("< >", M::IDC_KP_RANGE, 72 + kWide, 135, 16, 12),
        dv::rc::CONTROL("", M::IDC_KP_SLIDER, TRACKBAR_CLASS, kSlider, 2, 148, kColumn, 13),
        dv::rc::LTEXT("Ti(s)", M::IDC_TI_LABEL, 6, 165, 16, 8),
        dv::rc::EDITTEXT(M::IDC_TI, 24, 163, 46 + kWide, 12, ES_AUTOHSCROLL),
        dv::rc::PUSHBUTTON("< >", M::IDC_TI_RANGE, 72 + kWide, 163, 16, 12),
        dv::rc::CONTROL("", M::IDC_TI_SLIDER, TRACKBAR_CLASS, kSlider, 2, 176, kColumn, 13),
        dv::rc::LTEXT("fz1(Hz)", M::IDC_FZ1_LABEL, 6, 39, 34, 8),
        dv::rc::EDITTEXT(M::IDC_FZ1, 42, 37, kEdit, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("fz2(Hz)", M::IDC_FZ2_LABEL, 6, 55, 34, 8),
        dv::rc::EDITTEXT(M::IDC_FZ2, 42, 53, kEdit, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("fp1(Hz)", M::IDC_FP1_LABEL, 6, 71, 34, 8),
        dv::rc::EDITTEXT(M::IDC_FP1, 42, 69, kEdit, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("fp2(Hz)", M::IDC_FP2_LABEL, 6, 87, 34, 8),
        dv::rc::EDITTEXT(M::IDC_FP2, 42, 85, kEdit, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("fi(Hz)", M::IDC_FI_LABEL, 6, 103, 34, 8),
        dv::rc::EDITTEXT(M::IDC_FI, 42, 101, kEdit, 12, ES_AUTOHSCROLL),
        // 20 log10 |K R| at the switching frequency: a gain, whose positive values amplify the
        // ripple; "Attenuation" made a red +16.9 dB read as a good figure.
        // In the rows the PI kinds' Kp and Ti take, which the kinds with a Manual tab leave free.
        dv::rc::EDITTEXT(M::IDC_CROSSING_NOTE, 4, 122, kColumn - 4, 56, ES_MULTILINE | ES_READONLY),
        dv::rc::LTEXT(figure_names::kRippleGainAtFsw, M::IDC_ATTENUATION_LABEL, 4, 196, kColumn - 3, 8),
        dv::rc::EDITTEXT(M::IDC_ATTENUATION, 4, 206, kColumn - 4, 12, kReadOnly),
        dv::rc::LTEXT("Loop gain (2fl) (dB)", M::IDC_LOOP_GAIN_LABEL, 4, 222, kColumn - 3, 8),
        dv::rc::EDITTEXT(M::IDC_LOOP_GAIN, 4, 232, kColumn - 4, 12, kReadOnly),
        dv::rc::LTEXT("Estim.Vo(V)", M::IDC_VO_LABEL, 4, 248, kColumn - 3, 8),
        dv::rc::EDITTEXT(M::IDC_VO, 4, 258, kColumn - 4, 12, kReadOnly),
        dv::rc::DEFPUSHBUTTON("&Apply", M::IDC_APPLY, 4, 278, kButton, 22),
        dv::rc::PUSHBUTTON("Map", M::IDC_MAP, kSecond, 278, kButton, 22),
        dv::rc::PUSHBUTTON("&Help", M::IDC_HELP, 4, 306, kButton, 14),
        dv::rc::PUSHBUTTON("E&xit", IDCANCEL, kSecond, 306, kButton, 14),
        dv::rc::PUSHBUTTON("OK", IDOK, 4, 322, kButton, 12),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// Every control a tab may show; each tab shows its own after all of them were hidden.
const int kTabControls[] = {
    M::IDC_K_LABEL, M::IDC_K, M::IDC_KPLUS_LABEL, M::IDC_KPLUS, M::IDC_KPLUS_SLIDER, M::IDC_FC_LABEL, M::IDC_FC,
    M::IDC_FC_SLIDER, M::IDC_PHM_LABEL, M::IDC_PHM, M::IDC_PHM_SLIDER, M::IDC_EDIT_KP_TI, M::IDC_KP_LABEL, M::IDC_KP,
    M::IDC_KP_SLIDER, M::IDC_KP_RANGE, M::IDC_TI_LABEL, M::IDC_TI, M::IDC_TI_SLIDER, M::IDC_TI_RANGE,
    M::IDC_FZ1_LABEL, M::IDC_FZ1, M::IDC_FZ2_LABEL, M::IDC_FZ2, M::IDC_FP1_LABEL, M::IDC_FP1, M::IDC_FP2_LABEL,
    M::IDC_FP2, M::IDC_FI_LABEL, M::IDC_FI,
};

// The class library's refusal of a field that does not read as a number.
constexpr const char* kEnterNumber = "Please enter a number.";

// K plus shows and reads as the other fields do (engineering notation: "3.218", not every digit
// of the K that the K method found). A text left as it was shown keeps the value it stands for,
// so that K plus taken from the K method still designs the same compensator.
void ExchangeKplus(CDataExchange* dx, int id, double& value)
{
    const CString shown = NumbToElect(value);
    CString text = shown;
    double read = value;
    DDX_Elect(dx, id, text, read, kEnterNumber);
    if (dx->m_bSaveAndValidate && text != shown) value = read;
}

constexpr UINT kApplyBitmap = 149;
constexpr UINT kMapBitmap = 277;

// K rounded to four significant digits, as the panel shows it.
double FourDigits(double k)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", k);
    return std::atof(text);
}

} // namespace

BEGIN_MESSAGE_MAP(CMethod, CDialog)
    ON_BN_CLICKED(CMethod::IDC_APPLY, &CMethod::OnApply)
    ON_NOTIFY(TCN_SELCHANGE, CMethod::IDC_TABS, &CMethod::OnSelchangeTabs)
    ON_CONTROL_RANGE(EN_KILLFOCUS, CMethod::IDC_FZ1, CMethod::IDC_FI, &CMethod::OnFieldKillFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, CMethod::IDC_FC, CMethod::IDC_PHM, &CMethod::OnFieldKillFocus)
    ON_MESSAGE(CMethod::kRefocusField, &CMethod::OnRefocusField)
    ON_NOTIFY(NM_CUSTOMDRAW, CMethod::IDC_KPLUS_SLIDER, &CMethod::OnKplusSlider)
    ON_NOTIFY(NM_CUSTOMDRAW, CMethod::IDC_FC_SLIDER, &CMethod::OnFcSlider)
    ON_NOTIFY(NM_CUSTOMDRAW, CMethod::IDC_PHM_SLIDER, &CMethod::OnPhMSlider)
    ON_WM_HSCROLL()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(CMethod::IDC_HELP, &CMethod::OnHelp)
    ON_BN_CLICKED(CMethod::IDC_MAP, &CMethod::OnOpenMap)
    ON_BN_CLICKED(CMethod::IDC_KP_RANGE, &CMethod::OnKpRange)
    ON_BN_CLICKED(CMethod::IDC_TI_RANGE, &CMethod::OnTiRange)
    ON_BN_CLICKED(CMethod::IDC_EDIT_KP_TI, &CMethod::OnEditKpTi)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMethod::CMethod(CCtrolDoc& doc) : CDialog(IDD, nullptr), m_doc(doc) {}

CMethod::~CMethod()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CMethod::Create() { return CDialog::Create(IDD, nullptr); }

void CMethod::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TABS, m_tabs);
    DDX_Control(dx, IDC_PHM_SLIDER, m_phMSlider);
    DDX_Control(dx, IDC_FC_SLIDER, m_fcSlider);
    DDX_Control(dx, IDC_KPLUS_SLIDER, m_KplusSlider);
    DDX_Control(dx, IDC_KP_SLIDER, m_KpSlider);
    DDX_Control(dx, IDC_TI_SLIDER, m_TiSlider);
    DDX_Text(dx, IDC_K, m_K);
    DDX_Text(dx, IDC_FI, m_fi);
    DDX_Text(dx, IDC_FP1, m_fp1);
    DDX_Text(dx, IDC_FP2, m_fp2);
    DDX_Text(dx, IDC_FZ1, m_fz1);
    DDX_Text(dx, IDC_FZ2, m_fz2);
    DDX_Text(dx, IDC_FC, m_fc);
    DDX_Text(dx, IDC_ATTENUATION, m_attenuation);
    DDX_Text(dx, IDC_KP, m_KpText);
    DDX_Text(dx, IDC_TI, m_TiText);
    DDX_Text(dx, IDC_PHM, m_phM);
    DDX_Text(dx, IDC_LOOP_GAIN, m_loopGain);
    DDX_Text(dx, IDC_VO, m_voText);
    DDX_Check(dx, IDC_EDIT_KP_TI, m_editKpTi);
    // Last, so that a refused K plus leaves the other fields read.
    ExchangeKplus(dx, IDC_KPLUS, m_Kplus);
    DDV_MinMaxDouble(dx, m_Kplus, 1, 10);
}

BOOL CMethod::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_redBrush.CreateSolidBrush(method::kWarningRed);
    m_faceBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    m_whiteBrush.CreateSolidBrush(0xFFFFFF);
    // The pictures are files of the data folder; without them the buttons keep their texts.
    if (!m_applyBitmap.GetSafeHandle()) m_applyBitmap.LoadBitmap(kApplyBitmap);
    if (!m_mapBitmap.GetSafeHandle()) m_mapBitmap.LoadBitmap(kMapBitmap);
    if (m_applyBitmap.GetSafeHandle())
        static_cast<CButton*>(GetDlgItem(IDC_APPLY))->SetBitmap(static_cast<HBITMAP>(m_applyBitmap));
    if (m_mapBitmap.GetSafeHandle())
        static_cast<CButton*>(GetDlgItem(IDC_MAP))->SetBitmap(static_cast<HBITMAP>(m_mapBitmap));
    ShowItem(IDOK, false);
    ShowItem(IDC_CROSSING_NOTE, false);
    if (m_tips.Create(this)) {
        for (int id : {IDC_ATTENUATION_LABEL, IDC_ATTENUATION}) m_tips.AddTool(GetDlgItem(id), kRippleGainTip);
        m_tips.SetMaxTipWidth(300);
    }

    // "K", "Kplus" and "Manual" side by side in the narrow panel.
    m_tabs.SetPadding(CSize(6, 3));
    m_KplusSlider.SetRange(100, 1000);
    m_fcSlider.SetRange(0, method::kFcPositions);
    m_phMSlider.SetRange(0, method::kPhMPositions);
    m_KpSlider.SetRange(0, method::kRangePositions);
    m_TiSlider.SetRange(0, method::kRangePositions);
    m_Kp = m_Ti = 0;
    m_KpMin = m_KpMax = m_TiMin = m_TiMax = 0;

    InitControls();

    const int outerType = m_doc.m_outerRecord.m_compensator.m_type;
    if (m_designType == CCtrolDoc::kDesignSingleLoop &&
        (outerType == 56 || outerType == 57 || method::IsEquationKind(outerType))) {
        for (int id : {IDC_K, IDC_K_LABEL, IDC_ATTENUATION, IDC_ATTENUATION_LABEL}) ShowItem(id, false);
    }
    if (m_designType != CCtrolDoc::kDesignPfc || (m_record && method::IsEquationKind(CompensatorType()))) {
        ShowItem(IDC_LOOP_GAIN_LABEL, false);
        ShowItem(IDC_LOOP_GAIN, false);
    } else {
        SetDlgItemText(IDC_LOOP_GAIN_LABEL, m_activeLoop == 0 ? figure_names::kRippleGainAt2fl : "Loop gain (2fl) (dB)");
    }

    m_editKpTi = 0;
    UpdateData(FALSE);
    EnableItem(IDC_KP, false);
    EnableItem(IDC_TI, false);
    EnableItem(IDC_FC, true);
    EnableItem(IDC_PHM, true);
    return TRUE;
}

void CMethod::InitControls()
{
    m_designType = m_doc.m_designType;
    m_activeLoop = m_doc.m_activeLoop;
    m_panelLoop = m_doc.m_methodBoxLoop;
    switch (m_designType) {
    case CCtrolDoc::kDesignSingleLoop:
    case CCtrolDoc::kDesignPeakCurrentMode: m_record = &m_doc.m_outerRecord; break;
    case CCtrolDoc::kDesignDoubleLoop:
    case CCtrolDoc::kDesignPfc: m_record = m_panelLoop == 1 ? &m_doc.m_innerRecord : &m_doc.m_outerRecord; break;
    default: m_record = nullptr; return;
    }
    const int type = CompensatorType();
    const bool equation = method::IsEquationKind(type);
    ShowItem(IDC_ATTENUATION, !equation);
    ShowItem(IDC_ATTENUATION_LABEL, !equation);
    if (equation) {
        ShowItem(IDC_LOOP_GAIN, false);
        ShowItem(IDC_LOOP_GAIN_LABEL, false);
        for (int id : {int(IDC_APPLY), int(IDC_HELP), int(IDCANCEL), int(IDC_MAP), int(IDC_TABS)}) ShowItem(id, false);
        OpenEquationEditor();
    }
    CRect rect;
    GetWindowRect(&rect);
    m_doc.m_methodBoxRect = rect;

    DocDatValues& v = m_record->m_values;
    CDat& dat = m_record->m_dat;
    m_method = v.designMethod;
    m_Kplus = v.kPlus;
    m_phM = NumbToElect(dat.getPhM());
    m_fc = NumbToElect(dat.getFc());
    m_K = FourDigits(v.kFactor);
    CString* manual[] = {&m_fz1, &m_fz2, &m_fp1, &m_fp2, &m_fi};
    for (int i = 0; i < 5; ++i) *manual[i] = NumbToElect(v.manualFreqs[static_cast<size_t>(i)]);

    SetTrackedPosition(m_KplusSlider, m_KplusSliderPos, static_cast<int>(m_Kplus * 100));
    SetTrackedPosition(m_fcSlider, m_fcSliderPos, method::FcSliderPosition(dat.getFc(), dat.fmin, dat.fmax));
    SetTrackedPosition(m_phMSlider, m_phMSliderPos, method::PhMSliderPosition(dat.getPhM()));

    UpdateData(FALSE);

    m_tabs.DeleteAllItems();
    if (method::HasKMethods(type)) {
        m_tabs.InsertItem(0, "K");
        m_tabs.InsertItem(1, "Kplus");
        m_tabs.InsertItem(2, "Manual");
    } else if (method::IsPiKind(type)) {
        m_tabs.InsertItem(0, "PI tuning");
    } else if (method::IsSinglePoleKind(type)) {
        m_tabs.InsertItem(0, "Single pole tuning");
    }
    if (m_tabs.GetItemCount() > 0) m_tabs.SetCurSel(m_method < m_tabs.GetItemCount() ? m_method : 0);
    // A compensator without methods to choose (the digital ones) shows no empty strip of tabs, but
    // a line that says why there are none.
    const bool noTabs = !equation && m_tabs.GetItemCount() == 0;
    if (!equation) ShowItem(IDC_TABS, !noTabs);
    SetDlgItemText(IDC_NO_METHODS, noTabs ? method::NoMethodsLine(m_record->IsDigitalRegulator() == 1) : CString());
    ShowItem(IDC_NO_METHODS, noTabs);
    ShowTabControls(m_method);
    ShowResults(1);
    SyncKpTi();

    if (m_designType == CCtrolDoc::kDesignPfc)
        SetDlgItemText(IDC_LOOP_GAIN_LABEL, m_panelLoop == 0 ? figure_names::kRippleGainAt2fl : "Loop gain (2fl) (dB)");
    CString not_ = "not";
    EstimateOutputVoltage(not_);
}

void CMethod::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMethod::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

int CMethod::CompensatorType() const { return m_record ? m_record->m_compensator.m_type : 0; }

int CMethod::SelectedTab() const { return m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : -1; }

double CMethod::Parse(const CString& text) const
{
    double value = 0;
    ElectToNumb(text, value);
    return value;
}

double CMethod::FieldValue(const CString& text, double shown) const
{
    return text == NumbToElect(shown) ? shown : Parse(text);
}

void CMethod::ShowTabControls(int tab)
{
    for (int id : kTabControls) ShowItem(id, false);
    const int type = CompensatorType();
    const auto showAll = [this](std::initializer_list<int> ids) {
        for (int id : ids) ShowItem(id, true);
    };
    m_piShown = 0;
    if (method::IsEquationKind(type)) return;
    if (tab == 0 || tab == 1 || m_tabs.GetItemCount() == 0) {
        showAll({IDC_FC_LABEL, IDC_FC, IDC_FC_SLIDER, IDC_PHM_LABEL, IDC_PHM, IDC_PHM_SLIDER});
        if (tab == 1) {
            showAll({IDC_KPLUS_LABEL, IDC_KPLUS, IDC_KPLUS_SLIDER});
        } else if (method::HasKMethods(type)) {
            showAll({IDC_K_LABEL, IDC_K});
        } else if (method::IsPiKind(type)) {
            showAll({IDC_EDIT_KP_TI, IDC_KP_LABEL, IDC_KP, IDC_KP_SLIDER, IDC_KP_RANGE, IDC_TI_LABEL, IDC_TI,
                     IDC_TI_SLIDER, IDC_TI_RANGE});
            EnableItem(IDC_KP, m_editKpTi != 0);
            EnableItem(IDC_TI, m_editKpTi != 0);
            m_piShown = 1;
        }
    } else if (tab == 2 && method::HasKMethods(type)) {
        showAll({IDC_FZ1_LABEL, IDC_FZ1, IDC_FP1_LABEL, IDC_FP1, IDC_FI_LABEL, IDC_FI});
        const bool paired = method::IsPairedType2(type);
        SetDlgItemText(IDC_FZ1_LABEL, paired ? "fz(Hz)" : "fz1(Hz)");
        SetDlgItemText(IDC_FP1_LABEL, paired ? "fp(Hz)" : "fp1(Hz)");
        if (!paired) showAll({IDC_FZ2_LABEL, IDC_FZ2, IDC_FP2_LABEL, IDC_FP2});
    }
}

void CMethod::OnSelchangeTabs(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    const int tab = m_tabs.GetCurSel();
    RestoreRefusedValues();
    {
        // The tab control takes the focus the user gave it by the click: a field that had it
        // would hand it on through the fields the change of tab hides, each "left" in turn.
        m_switchingTab = true;
        if (CWnd* focus = GetFocus(); focus && focus != &m_tabs && IsChild(focus)) m_tabs.SetFocus();
        ShowTabControls(tab);
        m_switchingTab = false;
    }
    UpdateData(TRUE);
    DocDatValues& v = m_record->m_values;
    const CDat& dat = m_record->m_dat;
    const int type = CompensatorType();
    const int act = method::IsPiKind(type) || method::IsSinglePoleKind(type) ? 0 : tab;
    if (act == 0 || act == 1) {
        if (act == 1) {
            if (dat.KLastK >= 1 && dat.KLastK <= 10) m_Kplus = v.kPlus = dat.KLastK;
            else m_Kplus = v.kPlus;
        }
        m_method = v.designMethod = act;
        const std::vector<std::pair<double, double>> points = StartingPoints(act);
        if (points.empty()) {
            // No point this method can design is known: the fields show the design point, and
            // the design stays as it is until a point is typed.
            m_phM = NumbToElect(dat.getPhM());
            m_fc = NumbToElect(dat.getFc());
            UpdateData(FALSE);
            FollowDesignOnMap(false);
            return;
        }
        DesignChosenTab(points);
    } else if (act == 2) {
        m_method = v.designMethod = 2;
        DesignChosenTab({});
    } else {
        OnApply();
    }
}

std::vector<std::pair<double, double>> CMethod::StartingPoints(int tab) const
{
    const CDat& dat = m_record->m_dat;
    const double fsw = m_record->SwitchingFrequency();
    // The K tab starts from the point of the last K design, the K plus tab from the design
    // point; each falls back on the other. After a manual design the design point is where that
    // loop crosses, which may lie anywhere (an unstable one's negative phase margin).
    const std::pair<double, double> lastK{dat.fcLastK, dat.PhMLastK}, designPoint{dat.getFc(), dat.getPhM()};
    std::vector<std::pair<double, double>> points;
    for (const auto& p : tab == 0 ? std::array{lastK, designPoint} : std::array{designPoint, lastK}) {
        if (!method::FrequencyInRange(p.first) || !method::PhaseMarginInRange(p.second) ||
            !method::CrossFrequencyAboveHalfFsw(p.first, fsw).IsEmpty())
            continue;
        if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    }
    return points;
}

void CMethod::DesignChosenTab(const std::vector<std::pair<double, double>>& points)
{
    DocDatValues& v = m_record->m_values;
    CDat& dat = m_record->m_dat;
    v.kPlus = m_Kplus;
    const auto showPoint = [this, &dat](double fc, double phM) {
        dat.setFc(fc);
        dat.setPhM(phM);
        m_fc = NumbToElect(fc);
        m_phM = NumbToElect(phM);
        UpdateData(FALSE);
    };
    int designed = 0;
    if (points.empty()) {
        // The Manual tab starts from the frequencies of the last design, which give its
        // compensator again; a record never designed has none to start from.
        v.manualFreqs = v.savedManualFreqs;
        CString* manual[] = {&m_fz1, &m_fz2, &m_fp1, &m_fp2, &m_fi};
        for (size_t i = 0; i < 5; ++i) *manual[i] = NumbToElect(v.manualFreqs[i]);
        UpdateData(FALSE);
        if (method::ManualFrequenciesInRange(v.savedManualFreqs)) designed = CalculateKeeping(0);
        else designed = -1;
    } else {
        for (const auto& p : points) {
            designed = CalculateKeeping(0, [&] { showPoint(p.first, p.second); });
            if (designed) break;
        }
        // None designed: the fields show the first point, the design stays the one before.
        if (!designed) {
            m_fc = NumbToElect(points.front().first);
            m_phM = NumbToElect(points.front().second);
        }
    }
    if (designed == 0) SetSolutionMapStatus(method::kTextSolutionNotFound);
    SetSliderPositions();
    UpdateData(FALSE);
    MarkDesignPoint();
    SyncKpTi();
}

void CMethod::OnFieldKillFocus(UINT id)
{
    if (m_checkingField || m_switchingTab) return;
    // Only a field left for another control of the panel: the panel going behind another window
    // leaves the field as it is.
    CWnd* focus = GetFocus();
    if (!focus || focus == GetDlgItem(static_cast<int>(id)) || !IsChild(focus)) return;
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    const char* const names[] = {"fz1", "fz2", "fp1", "fp2", "fi"};
    const double fsw = m_record ? m_record->SwitchingFrequency() : 0;
    const CString refusal = id == IDC_PHM  ? method::PhaseMarginTextRefusal(text)
                            : id == IDC_FC ? method::CrossFrequencyTextRefusal(text, fsw)
                                           : method::ManualFrequencyTextRefusal(names[id - IDC_FZ1], text);
    if (refusal.IsEmpty()) return;
    // The focus goes back once the change of focus under way is over; until then the fields
    // it passes are not checked.
    m_checkingField = true;
    AfxMessageBox(refusal, MB_OK);
    PostMessage(kRefocusField, id, 0);
}

LRESULT CMethod::OnRefocusField(WPARAM id, LPARAM)
{
    if (CWnd* field = GetDlgItem(static_cast<int>(id))) GotoDlgCtrl(field);
    m_checkingField = false;
    return 0;
}

void CMethod::RestoreRefusedValues()
{
    if (!m_record) return;
    const auto refused = [this](int id, double low, double high) {
        CString text;
        GetDlgItemText(id, text);
        double value = 0;
        return !ElectToNumb(text, value) || !(value >= low && value <= high);
    };
    // K plus is the one field whose own exchange refuses a value (and would say so again at every
    // reading of the controls); the frequencies are text until a method reads them.
    if (refused(IDC_KPLUS, 1, 10)) {
        m_Kplus = m_record->m_values.kPlus;
        SetDlgItemText(IDC_KPLUS, NumbToElect(m_Kplus));
    }
    const CDat& dat = m_record->m_dat;
    const auto restoreText = [this](int id, CString& member, double good, bool bad) {
        if (!bad) return;
        member = NumbToElect(good);
        SetDlgItemText(id, member);
    };
    const auto badFrequency = [](const CString& text) {
        double f = 0;
        return !ElectToNumb(text, f) || !method::FrequencyInRange(f);
    };
    const auto badManualFrequency = [](const CString& text) {
        double f = 0;
        return !ElectToNumb(text, f) || !method::ManualFrequencyInRange(f);
    };
    CString fc, phM;
    GetDlgItemText(IDC_FC, fc);
    GetDlgItemText(IDC_PHM, phM);
    double phase = 0;
    restoreText(IDC_FC, m_fc, dat.getFc(), badFrequency(fc));
    restoreText(IDC_PHM, m_phM, dat.getPhM(), !ElectToNumb(phM, phase) || !method::PhaseMarginInRange(phase));
    const int ids[] = {IDC_FZ1, IDC_FZ2, IDC_FP1, IDC_FP2, IDC_FI};
    CString* members[] = {&m_fz1, &m_fz2, &m_fp1, &m_fp2, &m_fi};
    for (size_t i = 0; i < 5; ++i) {
        CString text;
        GetDlgItemText(ids[i], text);
        restoreText(ids[i], *members[i], m_record->m_values.savedManualFreqs[i], badManualFrequency(text));
    }
}

void CMethod::Recalculate()
{
    UpdateData(TRUE);
    if (!ValidateInputs() || TypedCrossFrequencyRefused()) return;
    m_record->m_values.kPlus = m_Kplus;
    CalculateTypedPoint();
    SetSliderPositions();
    UpdateData(FALSE);
}

void CMethod::UpdateK()
{
    if (!m_record || !GetSafeHwnd()) return;
    m_K = FourDigits(m_record->m_values.kFactor);
    UpdateData(FALSE);
}

void CMethod::OnHelp()
{
    if (m_designType != CCtrolDoc::kDesignSingleLoop && m_designType != CCtrolDoc::kDesignDoubleLoop &&
        m_designType != CCtrolDoc::kDesignPfc && m_designType != CCtrolDoc::kDesignPeakCurrentMode)
        return;
    const int tab = m_tabs.GetCurSel();
    if (tab < 0) return;
    char text[64] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!m_tabs.GetItem(tab, &item)) return;
    if (const int topic = method::HelpTopicOfTab(text)) OpenHelpTopic(topic);
}

void CMethod::OnOK() { Close(); }
void CMethod::OnCancel() { Close(); }

void CMethod::Close()
{
    UpdateData(TRUE);
    DestroyWindow();
    m_doc.m_outerRecord.m_values.methodBoxFlag = 0;
    if (GetOrganizeOnChange() == 1) m_doc.OrganizeAll();
}

void CMethod::OpenEquationEditor()
{
    if (!m_editor) {
        m_editor = std::make_unique<CCompensatorSCode>(this);
        m_editor->m_kind = CompensatorType();
        m_editor->SetFunci(m_record->m_compensator);
        m_editor->GetFunci()->m_type = CompensatorType();
        m_editor->m_fInitial = m_record->m_dat.fmin;
        m_editor->m_fEnd = m_record->m_dat.fmax;
        if (!m_editor->CreateInPanel(TRUE)) {
            m_editor.reset();
            return;
        }
    }
    m_editor->ShowWindow(SW_SHOW);
    // The panel grows to the editor's size (its own controls are hidden); it never shrinks.
    // A few pixels spare: the frame a window manager adds later may take some of the client area.
    constexpr int kSpare = 8;
    CRect editor, client, window;
    m_editor->GetWindowRect(&editor);
    GetClientRect(&client);
    GetWindowRect(&window);
    const int growX = std::max(0, editor.Width() + kSpare - client.Width());
    const int growY = std::max(0, editor.Height() + kSpare - client.Height());
    if (growX || growY) MoveWindow(window.left, window.top, window.Width() + growX, window.Height() + growY);
    m_editor->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMethod::OnDestroy()
{
    if (m_editor) {
        if (m_editor->GetSafeHwnd()) m_editor->DestroyWindow();
        m_editor.reset();
    }
    if (m_solutionMap) {
        if (m_solutionMap->GetSafeHwnd()) m_solutionMap->DestroyWindow();
        m_solutionMap.reset();
    }
    CDialog::OnDestroy();
}
