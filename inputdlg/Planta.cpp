#include "inputdlg/Planta.h"

#include "inputdlg/ModulatorPicture.h"

#include "libs/common/HelpTopics.h"
#include "core/ui/getValue.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/ui/PlantDlg.h"
#include "libs/pixoran/Pixoran.h"

#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PaintDC.h"

#include <algorithm>
#include <memory>

namespace {

using namespace dv::rc;

// The pictures take the left part: the element's at (10, 10) pixels (up to 230 wide), the plant's
// timing picture at (10, 150). The rows stand right of them in one column.
dv::DialogTemplate MakeTemplate()
{
    dv::DialogTemplate t = {
        CPlanta::IDD,
        "Plant",
        0, 0, 400, 262,
        DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        "MS Sans Serif",
        8,
        {},
    };
    auto& c = t.controls;
    c.push_back(EDITTEXT(CPlanta::IDC_ORIGIN, 0, 0, 4, 4).Not(WS_VISIBLE));
    for (int i = 0; i < CPlanta::kRowCount; ++i) {
        const int y = 8 + 13 * i;
        const std::string caption = "Label" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        static std::vector<std::string> names(CPlanta::kRowCount);
        names[i] = caption;
        c.push_back(LTEXT(names[i].c_str(), CPlanta::kLabelIds[i], 160, y + 2, 52, 8));
        // A few units clear of the longest caption ("1st harm.rip.(%)").
        c.push_back(EDITTEXT(CPlanta::kEditIds[i], 216, y, 51, 12, ES_AUTOHSCROLL));
    }
    c.push_back(GROUPBOX(" Steady-state dc operating point ", CPlanta::IDC_GROUP, 272, 4, 124, 104));
    static const char* opNames[] = {"Conduction mode", "Duty cycle", "IL avg (A)", "IL max (A)",
                                    "IL min (A)", "Io avg (A)", "Vo (V)"};
    for (int k = 0; k < 7; ++k) {
        const int y = 16 + 13 * k;
        c.push_back(LTEXT(opNames[k], 1453 + k, 277, y + 2, 56, 8));
        c.push_back(EDITTEXT(1460 + k, 336, y, 54, 12, ES_AUTOHSCROLL | ES_READONLY));
    }
    c.push_back(LTEXT("Line frequency (Hz)", CPlanta::IDC_LINE_LABEL, 277, 116, 70, 8));
    c.push_back(COMBOBOX(CPlanta::IDC_LINE_COMBO, 349, 114, 43, 60, CBS_DROPDOWN | WS_VSCROLL));
    c.push_back(AUTOCHECKBOX("Calculate digital compensator", CPlanta::IDC_DIGITAL_CHECK, 277, 134, 115, 10));
    c.push_back(AUTOCHECKBOX("Use feedforward", CPlanta::IDC_FEEDFORWARD, 277, 148, 115, 10));
    c.push_back(LTEXT("(included in Plant schema)", CPlanta::IDC_SCHEMA_NOTE, 277, 162, 115, 8));
    c.push_back(PUSHBUTTON("&Update read only boxes", CPlanta::IDC_UPDATE, 140, 222, 120, 14));
    c.push_back(PUSHBUTTON("Set &defaults", CPlanta::IDC_DEFAULTS, 277, 204, 55, 14));
    c.push_back(PUSHBUTTON("Modify Vcc...", CPlanta::IDC_MODIFY_VCC, 337, 204, 55, 14));
    c.push_back(PUSHBUTTON("&Save as...", CPlanta::IDC_SAVE_AS, 277, 186, 55, 14));
    c.push_back(PUSHBUTTON("&Help", CPlanta::IDC_HELP_BUTTON, 140, 242, 50, 14));
    c.push_back(DEFPUSHBUTTON("OK", IDOK, 277, 242, 55, 14));
    c.push_back(PUSHBUTTON("Cancel", IDCANCEL, 337, 242, 55, 14));
    return t;
}

const dv::DialogTemplate kTemplate = MakeTemplate();
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// Where the pictures stand (client pixels): the gap round the element's frame, the margin between
// the frame and the picture, and the top of the plant's timing picture.
constexpr int kPictureGap = 10;
constexpr int kPictureMargin = 8;
constexpr int kTimingTop = 150;

bool IsDigitalOrEquation(int type) { return type == 56 || type == 57 || type == 86 || type == 87; }

CString Eng(double x) { return NumbToElect(x, true); }

} // namespace

IMPLEMENT_DYNAMIC(CPlanta, CDialog)

BEGIN_MESSAGE_MAP(CPlanta, CDialog)
    ON_BN_CLICKED(CPlanta::IDC_UPDATE, &CPlanta::OnUpdateReadOnlyBoxes)
    ON_BN_CLICKED(CPlanta::IDC_DEFAULTS, &CPlanta::OnSetDefaultsButton)
    ON_BN_CLICKED(CPlanta::IDC_MODIFY_VCC, &CPlanta::OnModifyVcc)
    ON_BN_CLICKED(CPlanta::IDC_DIGITAL_CHECK, &CPlanta::OnDigitalCheck)
    ON_BN_CLICKED(CPlanta::IDC_FEEDFORWARD, &CPlanta::OnFeedForward)
    ON_BN_CLICKED(CPlanta::IDC_HELP_BUTTON, &CPlanta::OnHelpButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPlanta::CPlanta(CWnd* parent) : CDialog(IDD, parent) {}

bool CPlanta::IsCompensator(int type)
{
    switch (type) {
    case 4: case 17: case 30: case 31: case 39: case 34: case 35: case 36: case 37: return true;
    default: return false;
    }
}

bool CPlanta::ShowsSwitchingRows() const
{
    if (IsDigitalOrEquation(m_type)) return false;
    if (m_plantType != 0 && m_designType == kSingleLoop) return true;
    return (m_designType == kDoubleLoop || m_designType == kPfc) && m_position == 1;
}

void CPlanta::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kRowCount; ++i) DDX_Text(dx, kEditIds[i], m_texts[i]);
    DDX_Text(dx, IDC_FSW_VALUE, m_fswText);
    DDX_Text(dx, IDC_TSW_VALUE, m_tswText);
    DDX_CBString(dx, IDC_LINE_COMBO, m_lineFrequency);
    DDX_Check(dx, IDC_DIGITAL_CHECK, m_digital);
    DDX_Check(dx, IDC_FEEDFORWARD, m_feedForward);
}

void CPlanta::ShowRow(int row, const char* caption, bool enabled)
{
    GetDlgItem(kLabelIds[row])->SetWindowText(caption);
    GetDlgItem(kLabelIds[row])->ShowWindow(SW_SHOW);
    GetDlgItem(kLabelIds[row])->EnableWindow(TRUE);
    GetDlgItem(kEditIds[row])->ShowWindow(SW_SHOW);
    GetDlgItem(kEditIds[row])->EnableWindow(enabled);
}

void CPlanta::HideRow(int row)
{
    GetDlgItem(kLabelIds[row])->ShowWindow(SW_HIDE);
    GetDlgItem(kEditIds[row])->ShowWindow(SW_HIDE);
}

void CPlanta::EnableRow(int row, bool enabled) { GetDlgItem(kEditIds[row])->EnableWindow(enabled); }

void CPlanta::PlaceDividerButton(int row)
{
    CWnd* button = GetDlgItem(IDC_UPDATE);
    button->SetWindowText(m_digital ? "Calculate Vref=Gain*Vo from Gain" : "Calculate Gain=Vref/Vo from Vref");
    button->ShowWindow(SW_SHOW);
    EnableRow(row, false);
    CRect edit, own;
    GetDlgItem(kEditIds[row])->GetWindowRect(&edit);
    ScreenToClient(&edit);
    button->GetWindowRect(&own);
    button->MoveWindow(edit.right + 10, edit.top, own.Width(), own.Height());
}

void CPlanta::SetCaptions()
{
    for (int i = 0; i < kRowCount; ++i) HideRow(i);
    for (int id = 1453; id <= 1466; ++id) GetDlgItem(id)->ShowWindow(SW_HIDE);
    // The line frequency stays with the texts the caller reads back, but no element shows it.
    for (int id : {int(IDC_GROUP), int(IDC_SCHEMA_NOTE), int(IDC_FEEDFORWARD), int(IDC_DIGITAL_CHECK), int(IDC_UPDATE),
                   int(IDC_LINE_LABEL), int(IDC_LINE_COMBO)})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    const bool rampRows = m_position == 0 || m_position == 1;
    switch (m_type) {
    case 18:
    case 50:
        ShowRow(0, "Gain");
        ShowRow(1, "Vo(V)", false);
        ShowRow(2, "Vref(V)");
        if (m_type == 50) {
            ShowRow(3, "HFPole(Hz)");
            if (m_designType == kPfc && m_position == 2) {
                GetDlgItem(kLabelIds[2])->EnableWindow(FALSE);
                EnableRow(2, false);
            }
        } else if (m_digital) {
            ShowRow(3, "Rb(Ohm)");
        }
        PlaceDividerButton(m_digital ? 2 : 0);
        break;
    case 20: ShowRow(0, "Gain (V/A)"); break;
    case 21:
        ShowRow(0, "Gain (V/A)");
        ShowRow(1, "fphall (Hz)");
        break;
    case 70:
        GetDlgItem(IDC_SCHEMA_NOTE)->ShowWindow(SW_SHOW);
        ShowRow(0, "Ri (Ohms)");
        break;
    case 73: ShowRow(0, "Rs (Ohms)"); break;
    case 61:
        ShowRow(1, "KB");
        ShowRow(2, "Km");
        GetDlgItem(IDC_FEEDFORWARD)->ShowWindow(SW_SHOW);
        if (m_feedForward) {
            ShowRow(0, "KFF");
            ShowRow(3, "1st harm.rip.(%)");
        }
        break;
    case 62:
        ShowRow(0, "KFF");
        ShowRow(2, "Km");
        ShowRow(3, "Rac(ohms)");
        ShowRow(4, "Rmo(ohms)");
        break;
    case 72:
        ShowRow(0, "Se(V/s)");
        ShowRow(1, "Sn(V/s)", false);
        ShowRow(2, "Sf(V/s)", false);
        ShowRow(3, "Att");
        ShowRow(14, "Tsw(s)", false);
        ShowRow(15, "Fsw(Hz)", false);
        break;
    default:
        if (!IsCompensator(m_type)) break;
        if (rampRows) {
            ShowRow(3, "Vp(V)");
            ShowRow(4, "Vv(V)");
            std::unique_ptr<CPlant> plant(CreatePlant(m_plantType));
            // The rise time is the plant's to fix for some topologies; the base plant lets the
            // user type it.
            ShowRow(5, "tr(s)", plant ? plant->IsRampTimeEditable() : true);
        }
        if (m_type != 39) ShowRow(1, "R11(ohms)");
        if (IsUnattenuated(m_type)) ShowRow(2, "Vref(V)");
        GetDlgItem(IDC_DIGITAL_CHECK)->ShowWindow(SW_SHOW);
        ShowRow(7, "Accumulated delay (s)");
        ShowRow(8, "Sampling frequency(Hz)");
        ShowRow(9, "Bits number");
        if ((m_plantType == 52 || m_plantType == 53) && m_position == 2) ShowRow(6, "Vsat(V)");
        if (ShowsSwitchingRows()) {
            GetDlgItem(IDC_FSW_LABEL)->SetWindowText("Fsw(Hz)");
            GetDlgItem(IDC_TSW_LABEL)->SetWindowText("Tsw(s)");
            // Into the group's upper area.
            for (int k = 0; k < 2; ++k) {
                for (int id : {IDC_FSW_LABEL + k, IDC_FSW_VALUE + k}) {
                    CWnd* w = GetDlgItem(id);
                    CRect r, top;
                    w->GetWindowRect(&r);
                    ScreenToClient(&r);
                    GetDlgItem(id - 5)->GetWindowRect(&top);
                    ScreenToClient(&top);
                    w->MoveWindow(r.left, top.top, r.Width(), r.Height());
                    w->ShowWindow(SW_SHOW);
                }
            }
        }
        break;
    }
    for (int id = 1460; id <= 1466; ++id) static_cast<CEdit*>(GetDlgItem(id))->SetReadOnly(TRUE);
    GetDlgItem(IDC_SAVE_AS)->ShowWindow(SW_HIDE);
}

void CPlanta::ShowDigitalRows(bool enabled)
{
    for (int row = 7; row <= 9; ++row) EnableRow(row, enabled);
}

void CPlanta::ApplyPfcConstraints()
{
    if (m_designType != kPfc || m_multiplierType != 62) return;
    if (m_type == 17 || m_type == 30 || m_type == 39) {
        EnableRow(3, false);
        EnableRow(4, false);
    }
    if (m_type == 17 || m_type == 30 || m_type == 31 || m_type == 34 || m_type == 36 || m_type == 37 || m_type == 39)
        EnableRow(6, false);
    if (m_type == 18) {
        double Vo = 1.0;
        if (ElectToNumb(m_texts[1], Vo) && Vo == 0) {
            AfxMessageBox("Vo should be different from zero");
            Vo = 1.0;
        } else if (!ElectToNumb(m_texts[1], Vo)) {
            Vo = 1.0;
        }
        m_texts[0] = Eng(7.5 / Vo);
        m_texts[1] = Eng(Vo);
        m_texts[2] = Eng(7.5);
        for (int row = 0; row < 3; ++row) EnableRow(row, false);
    }
    if (m_type == 34 || m_type == 36 || m_type == 37) {
        m_texts[2] = "7.5";
        EnableRow(2, false);
    }
}

BOOL CPlanta::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_name);
    SetCaptions();
    // Digital rows stay hidden in this dialog; their texts travel with the element.
    GetDlgItem(IDC_DIGITAL_CHECK)->ShowWindow(SW_HIDE);
    for (int row = 7; row <= 10; ++row) HideRow(row);
    if (m_setDefaults) SetDefaults();
    if (IsCompensator(m_type) && m_position == 2) m_texts[0] = "1";
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LINE_COMBO));
    combo->AddString("50");
    combo->AddString("60");
    combo->SelectString(-1, m_lineFrequency);
    if (ShowsSwitchingRows() && m_Fsw != 0) {
        m_fswText = Eng(m_Fsw);
        m_tswText = Eng(1.0 / m_Fsw);
    }
    if (m_type == 62) {
        EnableRow(0, false);
        EnableRow(2, false);
    }
    ApplyPfcConstraints();
    if (m_type == 72 && !m_setDefaults) {
        std::unique_ptr<CPlant> plant = PcmcPlant();
        const auto& v = m_pcmcValues;
        if (plant) {
            // A plant with a transformer gives the rise of the whole primary current, the
            // magnetising current included.
            if (!plant->GetPrimaryOnSlope(v[0], v[1], v[2], v[3], v[4], v[5], m_Sn))
                m_Sn = plant->GetOnSlope(v[0], v[1], v[2], v[3], v[4]);
            m_Sf = plant->GetOffSlope(v[0], v[1], v[2], v[3], v[4], m_pcmcMode);
        }
        m_texts[1] = Eng(m_Sn);
        m_texts[2] = Eng(m_Sf);
        if (m_Fsw != 0) m_texts[14] = Eng(1.0 / m_Fsw);
        m_texts[15] = Eng(m_Fsw);
    }
    UpdateData(FALSE);
    ShowDigitalRows(m_digital != 0);
    const bool knownPosition = m_position >= 0 && m_position <= 2;
    GetDlgItem(IDC_MODIFY_VCC)->ShowWindow(knownPosition && GetVcc() != 0 ? SW_SHOW : SW_HIDE);
    OnUpdateReadOnlyBoxes();
    return TRUE;
}

std::array<CString, CPlanta::kRowCount> CPlanta::SensorDefaults(int type, int designType, double Vo, int plantType2)
{
    std::array<CString, kRowCount> texts;
    switch (type) {
    case 18: {
        const double k = plantType2 == 81 ? 5.0 : 2.5;
        texts[0] = Eng(Vo != 0 ? k / Vo : 0);
        texts[1] = Eng(Vo);
        texts[2] = Eng(k);
        texts[3] = Eng(1e3);
        break;
    }
    case 50: {
        const double k = designType == kPfc ? 7.5 : 2.5;
        texts[0] = Eng(Vo != 0 ? k / Vo : 0);
        texts[1] = Eng(Vo);
        texts[2] = Eng(k);
        texts[3] = designType == kPfc ? "20 K" : "500 G";
        break;
    }
    case 20: texts[0] = "1"; break;
    case 21:
        texts[0] = kHallGain;
        texts[1] = kHallPole;
        break;
    case 70: texts[0] = "0.25"; break;
    case 73: texts[0] = "0.2"; break;
    default: break;
    }
    return texts;
}

void CPlanta::SetDefaults()
{
    m_lineFrequency = "50";
    switch (m_type) {
    case 18:
    case 50:
    case 20:
    case 21:
    case 70:
    case 73: {
        const std::array<CString, kRowCount> rows = SensorDefaults(m_type, m_designType, m_Vo, m_plantType2);
        for (size_t row = 0; row < rows.size(); ++row)
            if (!rows[row].IsEmpty()) m_texts[row] = rows[row];
        break;
    }
    case 61:
        m_texts[0] = "0.018";
        m_texts[1] = "0.011";
        m_texts[2] = "1.0";
        m_texts[3] = "1.0";
        break;
    case 62:
        m_texts[0] = "0.01763";
        m_texts[2] = "1.0";
        m_texts[3] = "910 K";
        m_texts[4] = "10 K";
        break;
    case 72: {
        std::unique_ptr<CPlant> plant = PcmcPlant();
        const auto& v = m_pcmcValues;
        double Se = 0;
        if (plant) {
            m_Sn = plant->GetOnSlope(v[0], v[1], v[2], v[3], v[4]);
            m_Sf = plant->GetOffSlope(v[0], v[1], v[2], v[3], v[4], m_pcmcMode);
            Se = plant->GetCompensationSlope(v[0], v[1], v[2], v[3], v[4], m_pcmcMode);
        }
        m_texts[0] = Eng(Se);
        m_texts[1] = Eng(m_Sn);
        m_texts[2] = Eng(m_Sf);
        m_texts[3] = "1";
        m_texts[14] = m_Fsw != 0 ? Eng(1.0 / m_Fsw) : CString("0");
        m_texts[15] = Eng(m_Fsw);
        break;
    }
    default: {
        if (!IsCompensator(m_type)) break;
        const bool unattenuated = IsUnattenuated(m_type);
        m_texts[0] = unattenuated ? "0.825" : "1";
        m_texts[1] = Eng(10e3);
        if (unattenuated) m_texts[2] = "5.0";
        if (m_designType == kPfc && !unattenuated) {
            m_texts[3] = "6.502";
            m_texts[4] = "1.095";
            m_texts[5] = "8.5u";
        } else {
            std::unique_ptr<CPlant> plant(CreatePlant(m_plantType));
            if (plant) {
                m_texts[3] = Eng(plant->GetDefaultRampPeak());
                m_texts[4] = Eng(plant->GetDefaultRampValley());
                m_texts[5] = Eng(plant->GetDeadTime(m_Fsw));
            }
        }
        m_texts[6] = "6.0";
        for (int row = 7; row <= 9; ++row) m_texts[row] = "-63";
        break;
    }
    }
}

void CPlanta::OnSetDefaultsButton()
{
    UpdateData(TRUE);
    SetDefaults();
    UpdateData(FALSE);
}

bool CPlanta::UpdateDividerValues()
{
    double Vo = 0, gain = 0, Vref = 0;
    if (!ElectToNumb(m_texts[1], Vo)) {
        AfxMessageBox("Inapproppriate format was found for Vo");
        return false;
    }
    if (m_digital) {
        if (!ElectToNumb(m_texts[0], gain)) {
            AfxMessageBox("Inappropriate format was found for Gain");
            return false;
        }
        Vref = gain * Vo;
        m_texts[2] = Eng(Vref);
    } else {
        if (!ElectToNumb(m_texts[2], Vref)) {
            AfxMessageBox("Inapproppriate format was found for Vref");
            return false;
        }
        if (Vo != 0) m_texts[0] = Eng(Vref / Vo);
    }
    if (Vo < Vref) {
        CString text = "Vref cannot be greater than Vo.";
        if (!m_digital) text += " Please, select regulator embedded voltage divider.";
        AfxMessageBox(text);
        return false;
    }
    UpdateData(FALSE);
    return true;
}

void CPlanta::OnUpdateReadOnlyBoxes()
{
    UpdateData(TRUE);
    if (m_type == 18 || m_type == 50)
        UpdateDividerValues();
    else
        ValidateValues();
}

void CPlanta::OnDigitalCheck()
{
    UpdateData(TRUE);
    ShowDigitalRows(m_digital != 0);
}

void CPlanta::OnFeedForward()
{
    UpdateData(TRUE);
    if (m_feedForward) {
        ShowRow(0, "KFF");
        ShowRow(3, "1st harm.rip.(%)");
    } else {
        HideRow(0);
        HideRow(3);
    }
}

double CPlanta::GetVcc() const
{
    if (!m_pDoc) return 0.0;
    if (m_position == 0 || m_position == 2) return m_pDoc->m_outerRecord.m_ccc.Vcc;
    if (m_position == 1) return m_pDoc->m_innerRecord.m_ccc.Vcc;
    return 0.0;
}

void CPlanta::StoreVcc(const CString& text)
{
    double Vcc = 0;
    if (!ElectToNumb(text, Vcc)) Vcc = 0;
    if (!m_pDoc) return;
    if (m_position == 0 || m_position == 2) m_pDoc->m_outerRecord.m_ccc.Vcc = Vcc;
    else if (m_position == 1) m_pDoc->m_innerRecord.m_ccc.Vcc = Vcc;
}

void CPlanta::OnModifyVcc()
{
    UpdateData(TRUE);
    double Vref = 0;
    if (!ElectToNumb(m_texts[2], Vref)) {
        AfxMessageBox("Inapproppriate format was found for Vref");
        return;
    }
    CgetValue dlg(this);
    dlg.m_caption = "Vcc(V)";
    dlg.m_label = "Vcc (operational amplifier bias voltage)";
    dlg.m_value = Eng(GetVcc());
    dlg.m_min = Vref;
    dlg.m_max = 1000.0;
    if (dlg.DoModal() == IDOK) StoreVcc(dlg.m_value);
}

void CPlanta::OnHelpButton()
{
    static const struct {
        int type, topic, outerTopic;
    } kTopics[] = {
        {18, 59, 59}, {19, 61, 61}, {20, 62, 62}, {21, 63, 63}, {50, 60, 60}, {61, 17, 17}, {62, 18, 18},
        {70, 57, 57}, {72, 88, 88}, {73, 58, 58}, {4, 66, 75},  {17, 64, 73}, {30, 68, 77}, {31, 71, 80},
        {34, 65, 74}, {35, 67, 76}, {36, 70, 79}, {37, 72, 81}, {39, 69, 78},
    };
    for (const auto& t : kTopics)
        if (t.type == m_type) {
            OpenHelpTopic(m_position >= 2 ? t.outerTopic : t.topic);
            return;
        }
}

const CBmpPixs* CPlanta::ElementPicture() const
{
    if (m_position < 0 || m_position > 2) return nullptr;
    static const int kPlain[3][2] = {{1, 2}, {1, 0}, {0, 1}};
    const int* keys = kPlain[m_position];
    if (IsCompensator(m_type)) {
        double Vref = m_Vo;
        ElectToNumb(m_texts[2], Vref);
        // Regulating above the output, the divider goes to the bias supply: the picture shows it.
        if (IsUnattenuated(m_type) && Vref > m_Vo) return getBMPPixs(m_type, keys[0], keys[1], 1);
        return getBMPPixs(m_type, keys[0], keys[1]);
    }
    switch (m_type) {
    case 18: case 19: case 20: case 21: case 50: {
        static const int kSensor[3][2] = {{0, 2}, {0, 0}, {0, 1}};
        return getBMPPixs(m_type, kSensor[m_position][0], kSensor[m_position][1]);
    }
    case 72: return getBMPPixs(72, 0, 1, 0);
    case 73: return getBMPPixs(73, 0, 0, 0);
    case 61: case 62: case 70: return getBMPPixs(m_type, 0, 0);
    default: return getBMPPixs(0, 0, 0);
    }
}

void CPlanta::OnPaint()
{
    CPaintDC dc(this);
    // The element's picture fills the free part left of the rows, above the timing picture when
    // there is one, else down to the buttons, with a margin inside its frame.
    const int timing = TimingPicture();
    CRect rows, client;
    GetDlgItem(kLabelIds[0])->GetWindowRect(&rows);
    ScreenToClient(&rows);
    GetClientRect(&client);
    // Down to the first button below the picture: the update button at its place under the
    // column, else Help. The divider's "Calculate Gain..." button stands beside its row, right of
    // the picture, and bounds nothing.
    int bottom = client.bottom;
    for (int id : {int(IDC_UPDATE), int(IDC_HELP_BUTTON)}) {
        CWnd* button = GetDlgItem(id);
        if (!button || !button->IsWindowVisible()) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.left < rows.left) bottom = std::min(bottom, static_cast<int>(r.top));
    }
    const CRect area(kPictureGap, kPictureGap, rows.left - kPictureGap, timing ? kTimingTop - kPictureGap : bottom - kPictureGap);
    DrawPictureInFrame(dc, ElementPicture(), area, kPictureMargin);
    // A compensator driving the modulator shows how the plant's carrier makes Vp, Vv and tr.
    if (timing) dv::DrawModulatorPicture(dc, timing, kPictureGap, kTimingTop);
}

std::unique_ptr<CPlant> CPlanta::PcmcPlant() const
{
    std::unique_ptr<CPlant> plant(CreatePlant(m_plantType));
    // The smallest external slope of a transformer plant subtracts the magnetising slope, taken
    // with the plant's own Lm: that of the design, not the new plant's empty one.
    if (plant) plant->m_Lm = m_pcmcValues[5];
    return plant;
}

int CPlanta::TimingPicture() const
{
    if (!IsCompensator(m_type) || !ShowsSwitchingRows()) return 0;
    std::unique_ptr<CPlant> plant(CreatePlant(m_plantType));
    return plant ? plant->GetModulatorPictureId() : 0;
}
