#include "inputdlg/DataInpu.h"
#include "inputdlg/LoopEditors.h"

#include "core/CompensatorKinds.h"
#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"
#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "shell/dialogkit/ElectExchange.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"

#include <algorithm>

namespace {

using namespace dv::rc;

// The element combos take the column left of the plant's picture, inside the loop's line: every
// plant name, up to "Phase Shifted Dual Active Bridge (VMC ERL - V1 to V2)", shows whole in them.
constexpr int kComboWidth = 200;
// What sits right of the combos (the plant's and the sensor's pictures, the frequency range, the
// solution map, the buttons below them) moved right by as much as the combos grew.
constexpr int kShift = CDataInpu::kRightShiftUnits;
static_assert(12 + kComboWidth + 3 == 141 + kShift, "the plant's picture starts 3 units right of the combos");

// The picture buttons sit on the loop the dialog draws: the plant above, the compensator and
// the sensor below it, joined by lines at 96 dots per inch along y 55, 260 and 273.
const dv::DialogTemplate kTemplate = {
    CDataInpu::IDD,
    "Data Input",
    0, 0, 430 + kShift, 236,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        LTEXT(".", CDataInpu::IDC_ORIGIN, 0, 0, 4, 8),
        CHECKBOX("Digital", CDataInpu::IDC_DIGITAL, 16, 12, 60, 10),
        LTEXT("Plant", CDataInpu::IDC_PLANT_LABEL, 12, 40, 60, 8),
        COMBOBOX(CDataInpu::IDC_PLANT_COMBO, 12, 50, kComboWidth, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Plant", CDataInpu::IDC_PLANT_BUTTON, 141 + kShift, 10, 155, 72, BS_BITMAP),
        LTEXT("Sensor", CDataInpu::IDC_SENSOR_LABEL, 12, 68, 60, 8),
        COMBOBOX(CDataInpu::IDC_SENSOR_COMBO, 12, 78, kComboWidth, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Sensor", CDataInpu::IDC_SENSOR_BUTTON, 185 + kShift, 130, 110, 72, BS_BITMAP),
        LTEXT("Compensator", CDataInpu::IDC_COMPENSATOR_LABEL, 12, 96, 60, 8),
        COMBOBOX(CDataInpu::IDC_COMPENSATOR_COMBO, 12, 106, kComboWidth, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Regulator", CDataInpu::IDC_COMPENSATOR_BUTTON, 19, 130, 155, 72, BS_BITMAP),
        GROUPBOX(" Frequency range(Hz) ", IDC_STATIC, 318 + kShift, 6, 104, 46),
        LTEXT("min", IDC_STATIC, 326 + kShift, 20, 18, 8),
        EDITTEXT(CDataInpu::IDC_FMIN, 346 + kShift, 18, 68, 13, ES_AUTOHSCROLL),
        LTEXT("max", IDC_STATIC, 326 + kShift, 35, 18, 8),
        EDITTEXT(CDataInpu::IDC_FMAX, 346 + kShift, 33, 68, 13, ES_AUTOHSCROLL),
        GROUPBOX(" Solution map ", IDC_STATIC, 318 + kShift, 60, 104, 130),
        LTEXT("Cross freq.", IDC_STATIC, 323 + kShift, 138, 40, 8),
        EDITTEXT(CDataInpu::IDC_FC, 366 + kShift, 136, 50, 13, ES_AUTOHSCROLL | WS_DISABLED),
        LTEXT("Phase marg.", IDC_STATIC, 323 + kShift, 154, 42, 8),
        EDITTEXT(CDataInpu::IDC_PHM, 366 + kShift, 152, 50, 13, ES_AUTOHSCROLL | WS_DISABLED),
        PUSHBUTTON("Set...", CDataInpu::IDC_SET, 323 + kShift, 170, 93, 14),
        EDITTEXT(CDataInpu::IDC_PHMMIN, 366 + kShift, 136, 20, 13, ES_AUTOHSCROLL).Not(WS_VISIBLE),
        PUSHBUTTON("&Start calculations", CDataInpu::IDC_START, 16, 214, 110, 16),
        PUSHBUTTON("&Help", CDataInpu::IDC_HELP_BUTTON, 214 + kShift, 214, 50, 14),
        DEFPUSHBUTTON("&OK", IDOK, 318 + kShift, 214, 50, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 372 + kShift, 214, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// Picture keys of the elements not chosen yet.
constexpr int kNoPlantPicture = 500;
constexpr int kNoCompensatorPicture = 501;
constexpr int kNoSensorPicture = 502;
// The equation sensor.
constexpr int kEquationSensor = 85;

using loop_editors::kFormatRefusal;

} // namespace

bool CDataInpu::Ask(const CString& text) { return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES; }

IMPLEMENT_DYNAMIC(CDataInpu, CDialog)

BEGIN_MESSAGE_MAP(CDataInpu, CDialog)
    ON_CBN_SELCHANGE(CDataInpu::IDC_PLANT_COMBO, &CDataInpu::OnPlantChange)
    ON_CBN_SELCHANGE(CDataInpu::IDC_SENSOR_COMBO, &CDataInpu::OnSensorChange)
    ON_CBN_SELCHANGE(CDataInpu::IDC_COMPENSATOR_COMBO, &CDataInpu::OnCompensatorChange)
    ON_BN_CLICKED(CDataInpu::IDC_PLANT_BUTTON, &CDataInpu::OnPlantButton)
    ON_BN_CLICKED(CDataInpu::IDC_SENSOR_BUTTON, &CDataInpu::OnSensorButton)
    ON_BN_CLICKED(CDataInpu::IDC_COMPENSATOR_BUTTON, &CDataInpu::OnCompensatorButton)
    ON_BN_CLICKED(CDataInpu::IDC_DIGITAL, &CDataInpu::OnDigital)
    ON_BN_CLICKED(CDataInpu::IDC_SET, &CDataInpu::OnSet)
    ON_BN_CLICKED(IDOK, &CDataInpu::OnOKButton)
    ON_BN_CLICKED(CDataInpu::IDC_START, &CDataInpu::OnStartCalculations)
    ON_BN_CLICKED(CDataInpu::IDC_HELP_BUTTON, &CDataInpu::OnHelpButton)
    ON_EN_CHANGE(CDataInpu::IDC_FMIN, &CDataInpu::OnValueChange)
    ON_EN_CHANGE(CDataInpu::IDC_FMAX, &CDataInpu::OnValueChange)
    ON_EN_CHANGE(CDataInpu::IDC_FC, &CDataInpu::OnValueChange)
    ON_EN_CHANGE(CDataInpu::IDC_PHM, &CDataInpu::OnValueChange)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDataInpu::CDataInpu(CWnd* parent) : CDialog(IDD, parent), m_pPlant(CreatePlant(0)) {}

CDataInpu::~CDataInpu() = default;

void CDataInpu::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Elect(dx, IDC_FC, m_fc, kFormatRefusal);
    DDX_Elect(dx, IDC_FMAX, m_fmax, kFormatRefusal);
    DDX_Elect(dx, IDC_FMIN, m_fmin, kFormatRefusal);
    DDX_Elect(dx, IDC_PHM, m_PhM, kFormatRefusal);
    DDX_Elect(dx, IDC_PHMMIN, m_PhMmin, kFormatRefusal);
    DDX_CBString(dx, IDC_PLANT_COMBO, m_plantText);
    DDX_CBString(dx, IDC_SENSOR_COMBO, m_sensorText);
    DDX_Check(dx, IDC_DIGITAL, m_digital);
}

void CDataInpu::SetPlant(const CPlant& plant)
{
    if (typeid(*m_pPlant) != typeid(plant)) m_pPlant.reset(CreatePlant(plant.m_type));
    *m_pPlant = plant;
}

std::unique_ptr<CPlant> CDataInpu::TakePlant()
{
    std::unique_ptr<CPlant> plant = std::move(m_pPlant);
    m_pPlant.reset(CreatePlant(0));
    return plant;
}

bool CDataInpu::PlantDefined() const { return m_pPlant && !m_pPlant->IsEmpty(); }
int CDataInpu::PlantType() const { return m_pPlant ? m_pPlant->m_type : 0; }

bool CDataInpu::IsUserPlantKind(int kind) const
{
    return kind == 2 || kind == 16 || kind == 26 || kind == 27 || kind == 38;
}

// ---- Element editors: shown by the element dialogs; none here ----

// ---- Opening ----

void CDataInpu::PlacePictureButtons()
{
    // The buttons keep their top-left corners and take the size of their pictures.
    struct Size {
        int id, cx, cy;
    };
    for (const Size& s : {Size{IDC_PLANT_BUTTON, 233, 117}, Size{IDC_SENSOR_BUTTON, 165, 117},
                          Size{IDC_COMPENSATOR_BUTTON, 233, 117}}) {
        CWnd* button = GetDlgItem(s.id);
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        button->MoveWindow(r.left, r.top, s.cx, s.cy);
    }
}

void CDataInpu::KeepCompensatorSettings()
{
    // A design reopened for changes keeps how its compensator is built (type, carrier, delays,
    // digital settings, the reference it regulates to); what the last design computed from them
    // is cleared.
    const CMetaFunci kept = m_compensator;
    m_compensator.Clear();
    m_compensator.m_type = kept.m_type;
    m_compensator.m_D = kept.m_D;
    m_compensator.m_td = kept.m_td;
    m_compensator.m_R11 = kept.m_R11;
    m_compensator.m_K1 = kept.m_K1;
    m_compensator.m_K2 = kept.m_K2;
    m_compensator.m_K3 = kept.m_K3;
    m_compensator.m_Mn[0] = kept.m_Mn[0];
    m_compensator.m_X3 = kept.m_X3;
    m_compensator.m_digital = kept.m_digital;
    m_compensator.m_fs = kept.m_fs;
    m_compensator.m_bits = kept.m_bits;
    m_compensator.m_aux = kept.m_aux;
    std::copy(std::begin(kept.m_digitalParams), std::end(kept.m_digitalParams),
              std::begin(m_compensator.m_digitalParams));
}

BOOL CDataInpu::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_ORIGIN)->ShowWindow(SW_HIDE);
    PlacePictureButtons();
    m_plantButtonFlag = 0;

    m_dpiX = dv::Screen().LogicalDpiX();
    m_dpiY = dv::Screen().LogicalDpiY();
    GetDpiScale(m_dpiX, m_dpiY, m_scaleX, m_scaleY);
    const int left = m_dpiX == 120 ? 646 : m_dpiX == 144 ? 808 : 485;
    const int width = m_dpiX == 120 ? 177 : m_dpiX == 144 ? 221 : 133;
    const int top = m_dpiY == 120 ? 152 : m_dpiY == 144 ? 181 : 124;
    const int height = m_dpiY == 120 ? 109 : m_dpiY == 144 ? 130 : 88;
    // How far the solution map's group moved (its left edge, 318 units in the pixel tables).
    CRect tableGroup(318, 0, 318 + kShift, 0);
    MapDialogRect(&tableGroup);
    m_rightShift = tableGroup.Width();
    m_mapRect = CRect(left + m_rightShift, top, left + m_rightShift + width, top + height);

    SetWindowText(m_title);
    FillPlantCombo();
    if (!PlantDefined()) SetInputState(0);
    else SetTitleFromPlant();

    SelectId(IDC_PLANT_COMBO, m_plantIds, PlantType());
    SetPlantPicture();
    FillSensorCombo();
    SelectId(IDC_SENSOR_COMBO, m_sensorIds, m_sensor.m_type);
    if (m_presetKind == 16) GetDlgItem(IDC_SENSOR_COMBO)->ShowWindow(SW_HIDE);
    SetSensorPicture();
    FillCompensatorCombo();
    KeepCompensatorSettings();
    SelectId(IDC_COMPENSATOR_COMBO, m_compensatorIds, m_compensator.m_type);
    SetCompensatorPicture();

    m_dataChanged = 0;
    m_calculationPending = 0;
    GetDlgItem(IDC_FC)->EnableWindow(FALSE);
    GetDlgItem(IDC_PHM)->EnableWindow(FALSE);
    GetDlgItem(IDC_PHMMIN)->ShowWindow(SW_HIDE);
    if (m_presetKind == 2 || m_presetKind == 26 || m_presetKind == 27 || m_presetKind == 38)
        GetDlgItem(IDC_DIGITAL)->ShowWindow(SW_HIDE);

    if (PlantDefined()) BuildSmallMap();
    UpdateMapValidity();
    UpdateSetButton();
    CenterWindow();
    // OK compares its data with these, read back as the fields show them.
    UpdateData(TRUE);
    m_changes.Opened(Image());

    if (m_presetKind != kNormalDesign && !PlantDefined()) {
        m_pPlant.reset(CreatePlant(m_presetKind));
        if (!EditPresetPlant(m_presetKind, true)) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        m_dataChanged = 1;
        m_sensor.Clear();
        m_compensator.Clear();
        FillPlantCombo();
        SelectId(IDC_PLANT_COMBO, m_plantIds, PlantType());
        SetPlantPicture();
        SetSensorPicture();
        SetCompensatorPicture();
        SetInputState(1);
        SetTitleFromPlant();
        if (IsUserPlantKind(m_presetKind)) GetDlgItem(IDC_PLANT_COMBO)->ShowWindow(SW_HIDE);
        if (m_presetKind == 16) {
            // The general equation plant brings its own equation sensor.
            if (!EditEquationSensor(kEquationSensor, true)) {
                m_sensor.Clear();
                m_sensor.m_type = kEquationSensor;
            }
            GetDlgItem(IDC_SENSOR_COMBO)->ShowWindow(SW_HIDE);
            SetSensorPicture();
            SetInputState(2);
        }
    }
    if (IsUserPlantKind(PlantType())) GetDlgItem(IDC_PLANT_COMBO)->ShowWindow(SW_HIDE);
    return TRUE;
}

void CDataInpu::SetTitleFromPlant()
{
    SetWindowText(GetPlantDisplayName(PlantType()) + ", single loop data input.");
}

// ---- Input levels and combos ----

void CDataInpu::SetInputState(int level)
{
    GetDlgItem(IDC_PLANT_COMBO)->EnableWindow(TRUE);
    GetDlgItem(IDC_PLANT_BUTTON)->EnableWindow(TRUE);
    if (level == 0) {
        CComboBox* sensors = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR_COMBO));
        sensors->ResetContent();
        m_sensorIds.clear();
    }
    if (level == 1) FillSensorCombo();
    GetDlgItem(IDC_SENSOR_COMBO)->EnableWindow(level >= 1);
    GetDlgItem(IDC_SENSOR_BUTTON)->EnableWindow(level >= 1);
    if (level <= 1) {
        CComboBox* compensators = static_cast<CComboBox*>(GetDlgItem(IDC_COMPENSATOR_COMBO));
        compensators->ResetContent();
        m_compensatorIds.clear();
    }
    if (level == 2) FillCompensatorCombo();
    GetDlgItem(IDC_COMPENSATOR_COMBO)->EnableWindow(level >= 2);
    GetDlgItem(IDC_COMPENSATOR_BUTTON)->EnableWindow(level >= 2);
    if (level <= 2) ZeroDesignPoint();
    GetDlgItem(IDC_FC)->EnableWindow(FALSE);
    GetDlgItem(IDC_PHM)->EnableWindow(FALSE);
    UpdateSetButton();
}

void CDataInpu::UpdateSetButton()
{
    m_setEnabled = PlantDefined() && SensorDefined() && CompensatorDefined() &&
                   !IsEquationCompensator(m_compensator.m_type);
    GetDlgItem(IDC_SET)->EnableWindow(m_setEnabled);
}

void CDataInpu::ZeroDesignPoint()
{
    m_fc = 0;
    m_PhM = 0;
    SetDlgItemText(IDC_FC, "0");
    SetDlgItemText(IDC_PHM, "0");
}

void CDataInpu::ShowDesignPoint()
{
    SetDlgItemText(IDC_FC, NumbToElect(m_fc));
    SetDlgItemText(IDC_PHM, NumbToElect(m_PhM));
}

void CDataInpu::FillPlantCombo()
{
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PLANT_COMBO));
    combo->ResetContent();
    m_plantIds.clear();
    if (IsUserPlantKind(m_presetKind)) {
        m_plantIds.push_back(m_presetKind);
        return;
    }
    if (!m_pDoc) return;
    for (int id : m_pDoc->m_tcSL.GetPlants()) {
        if (IsUserPlantKind(id)) continue;
        m_plantIds.push_back(id);
        combo->AddString(GetPlantDisplayName(id));
    }
}

void CDataInpu::FillSensorCombo()
{
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR_COMBO));
    combo->ResetContent();
    m_sensorIds.clear();
    if (!PlantDefined() || !m_pDoc) return;
    for (int id : m_pDoc->m_tcSL.GetSensors(PlantType())) {
        // The embedded divider feeds an analog error amplifier; a digital loop samples the
        // output through a real sensor.
        if (m_digital && id == 19) continue;
        m_sensorIds.push_back(id);
        combo->AddString(m_pDoc->GetSensorComboName(id));
    }
}

void CDataInpu::FillCompensatorCombo()
{
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMPENSATOR_COMBO));
    combo->ResetContent();
    m_compensatorIds.clear();
    if (!SensorDefined() || !m_pDoc) return;
    for (int id : m_pDoc->m_tcSL.GetCompensators(PlantType(), m_sensor.m_type)) {
        if (IsDigitalCompensator(id) != (m_digital != 0)) continue;
        m_compensatorIds.push_back(id);
        combo->AddString(m_pDoc->GetRegulatorComboName(id));
    }
}

void CDataInpu::SelectId(int comboId, const std::vector<int>& ids, int id)
{
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    const auto it = std::find(ids.begin(), ids.end(), id);
    combo->SetCurSel(it == ids.end() ? -1 : static_cast<int>(it - ids.begin()));
}

int CDataInpu::SelectedId(int comboId, const std::vector<int>& ids)
{
    const int index = static_cast<CComboBox*>(GetDlgItem(comboId))->GetCurSel();
    if (index < 0 || index >= static_cast<int>(ids.size())) return -1;
    return ids[static_cast<size_t>(index)];
}

void CDataInpu::ResetBelowPlant()
{
    m_sensor.Clear();
    m_compensator.Clear();
    SetSensorPicture();
    SetCompensatorPicture();
    ZeroDesignPoint();
    m_dataChanged = 1;
    SetInputState(1);
    UpdateMapValidity();
}

void CDataInpu::OnPlantChange()
{
    UpdateData(TRUE);
    const int id = SelectedId(IDC_PLANT_COMBO, m_plantIds);
    if (id < 0) return;
    if (SensorDefined() &&
        !Ask("You are about to change the plant.\nIf you continue sensor and regulator will be unloaded, in "
             "addition cross frequency and phase margin will be set to zero.\nDo you wish to continue?")) {
        SelectId(IDC_PLANT_COMBO, m_plantIds, PlantType());
        return;
    }
    const bool changed = id != PlantType();
    std::unique_ptr<CPlant> old;
    if (changed) {
        old = std::move(m_pPlant);
        m_pPlant.reset(CreatePlant(id));
    }
    if (!EditPlant(true)) {
        if (old) m_pPlant = std::move(old);
        SelectId(IDC_PLANT_COMBO, m_plantIds, PlantType());
        return;
    }
    old.reset();
    SetPlantPicture();
    SetTitleFromPlant();
    ResetBelowPlant();
}

void CDataInpu::OnSensorChange()
{
    UpdateData(TRUE);
    const int id = SelectedId(IDC_SENSOR_COMBO, m_sensorIds);
    if (id < 0) return;
    if (CompensatorDefined() &&
        !Ask("You are about to change the sensor.\nIf you continue regulator will be unloaded, in addition cross "
             "frequency and phase margin will be set to zero.\nDo you wish to continue?")) {
        SelectId(IDC_SENSOR_COMBO, m_sensorIds, m_sensor.m_type);
        return;
    }
    const bool fromDefaults = id != m_sensor.m_type;
    const bool confirmed = id == kEquationSensor ? EditEquationSensor(id, fromDefaults) : EditSensor(true);
    if (!confirmed) {
        SelectId(IDC_SENSOR_COMBO, m_sensorIds, m_sensor.m_type);
        return;
    }
    m_compensator.Clear();
    ZeroDesignPoint();
    m_dataChanged = 1;
    SetSensorPicture();
    SetCompensatorPicture();
    SetInputState(2);
    UpdateMapValidity();
}

void CDataInpu::OnCompensatorChange()
{
    UpdateData(TRUE);
    const int id = SelectedId(IDC_COMPENSATOR_COMBO, m_compensatorIds);
    if (id < 0) return;
    const bool fromDefaults = id != m_compensator.m_type;
    if (IsEquationCompensator(id)) {
        if (!EditEquationCompensator(id, fromDefaults)) {
            SelectId(IDC_COMPENSATOR_COMBO, m_compensatorIds, m_compensator.m_type);
            return;
        }
        SetCompensatorPicture();
        m_dataChanged = 1;
        SelectId(IDC_COMPENSATOR_COMBO, m_compensatorIds, id);
    } else {
        if ((m_fc != 0 || m_PhM != 0) &&
            !Ask("You are about to change the compensator.\nIf you continue cross frequency and phase margin will "
                 "be set to zero.\nDo you wish to continue?")) {
            SelectId(IDC_COMPENSATOR_COMBO, m_compensatorIds, m_compensator.m_type);
            return;
        }
        if (!EditCompensator(true)) {
            SelectId(IDC_COMPENSATOR_COMBO, m_compensatorIds, m_compensator.m_type);
            return;
        }
    }
    ZeroDesignPoint();
    m_dataChanged = 1;
    SetCompensatorPicture();
    // Level 3 without touching the combos.
    GetDlgItem(IDC_SENSOR_COMBO)->EnableWindow(TRUE);
    GetDlgItem(IDC_SENSOR_BUTTON)->EnableWindow(TRUE);
    GetDlgItem(IDC_COMPENSATOR_COMBO)->EnableWindow(TRUE);
    GetDlgItem(IDC_COMPENSATOR_BUTTON)->EnableWindow(TRUE);
    UpdateSetButton();
    UpdateMapValidity();
}

// ---- Picture buttons ----

void CDataInpu::OnPlantButton()
{
    m_plantButtonFlag = 1;
    if (!EditPlant(false)) return;
    m_plantButtonFlag = 0;
    m_dataChanged = 1;
    ZeroDesignPoint();
    UpdateSetButton();
    RedrawMap();
    if (IsUserPlantKind(m_presetKind)) SetPlantPicture();
}

void CDataInpu::OnSensorButton()
{
    const bool confirmed =
        m_sensor.m_type == kEquationSensor ? EditEquationSensor(kEquationSensor, false) : EditSensor(false);
    if (!confirmed) return;
    m_dataChanged = 1;
    ZeroDesignPoint();
    UpdateSetButton();
    RedrawMap();
}

void CDataInpu::OnCompensatorButton()
{
    const int id = m_compensator.m_type;
    const bool confirmed = IsEquationCompensator(id) ? EditEquationCompensator(id, false) : EditCompensator(false);
    if (!confirmed) return;
    SetCompensatorPicture();
    m_dataChanged = 1;
    ZeroDesignPoint();
}

void CDataInpu::OnDigital()
{
    UpdateData(TRUE);
    CButton* box = static_cast<CButton*>(GetDlgItem(IDC_DIGITAL));
    if (!SensorDefined()) {
        m_digital = !m_digital;
        box->SetCheck(m_digital);
        FillSensorCombo();
        return;
    }
    const bool equationSensor = m_sensor.m_type == kEquationSensor;
    if (equationSensor && !CompensatorDefined()) {
        m_digital = !m_digital;
        box->SetCheck(m_digital);
        FillCompensatorCombo();
        return;
    }
    CString question = "You are about to change the topology type.\n";
    question += "If you continue ";
    if (!equationSensor) question += "sensor and";
    question += " compensator will be unloaded";
    question += ", in addition cross frequency and phase margin will be set to zero.\n";
    question += "Do you wish to continue?";
    if (!Ask(question)) {
        box->SetCheck(m_digital);
        return;
    }
    m_digital = !m_digital;
    box->SetCheck(m_digital);
    if (equationSensor) {
        m_compensator.Clear();
        SetCompensatorPicture();
        ZeroDesignPoint();
        m_dataChanged = 1;
        SetInputState(2);
        UpdateMapValidity();
    } else {
        ResetBelowPlant();
    }
}

void CDataInpu::OnValueChange() { m_dataChanged = 1; }

// ---- Pictures ----

void CDataInpu::SetButtonPicture(int buttonId, CBitmap& bitmap, int code, int flag, int type, int variant,
                                 bool fourArgs)
{
    const CBmpPixs* pixels = fourArgs ? getBMPPixs(code, flag, type, variant) : getBMPPixs(code, flag, type);
    loop_editors::ShowPicture(*this, buttonId, bitmap, pixels);
}

void CDataInpu::SetPlantPicture()
{
    int code = PlantDefined() ? PlantType() : kNoPlantPicture;
    if (code == 16 || code == 26 || code == 27) code = 105;
    SetButtonPicture(IDC_PLANT_BUTTON, m_plantBitmap, code, 0, 0, 0, false);
}

void CDataInpu::SetSensorPicture()
{
    int code = SensorDefined() ? m_sensor.m_type : kNoSensorPicture;
    if (code == kEquationSensor) code = 103;
    SetButtonPicture(IDC_SENSOR_BUTTON, m_sensorBitmap, code, 0, 2, 0, false);
}

void CDataInpu::SetCompensatorPicture()
{
    if (!CompensatorDefined()) {
        SetButtonPicture(IDC_COMPENSATOR_BUTTON, m_compensatorBitmap, kNoCompensatorPicture, 0, 0, 0, false);
        return;
    }
    const int type = m_compensator.m_type;
    int code = type;
    if (type == 86) code = 101;
    if (type == 87) code = 102;
    // An unattenuated compensator regulating above the output needs the divider to its bias
    // supply in its picture.
    const bool biasDivider = PlantDefined() && (type == 34 || type == 35 || type == 36) &&
                             m_compensator.m_aux > m_pPlant->GetParamA();
    SetButtonPicture(IDC_COMPENSATOR_BUTTON, m_compensatorBitmap, code, 1, 2, 1, biasDivider);
}

