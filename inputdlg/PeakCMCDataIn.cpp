// The peak-current-mode data input: opening, the access rules of its chain, the combo boxes, the
// pictures, the solution map, OK and the painting.
#include "inputdlg/PeakCMCDataIn.h"

#include "core/CompensatorKinds.h"
#include "libs/common/HelpTopics.h"
#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"
#include "libs/common/PathHelpers.h"
#include "inputdlg/FrecPhas.h"
#include "inputdlg/LoopEditors.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "loopdesign/ClassicElements.h"
#include "plants/Plant.h"
#include "shell/dialogkit/ElectExchange.h"
#include "plants/PlantFactory.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DC.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"

#include <algorithm>
#include <numbers>

namespace {

using namespace dv::rc;
using P = CPeakCMCDataIn;

// The sizes of the five element picture buttons hold only until OnInitDialog gives them their
// pixel sizes; their corners stay. DrawLoopLines joins the elements with fixed pixel tables, so
// moving a button here means changing those tables too.
const dv::DialogTemplate kTemplate = {
    P::IDD,
    "DC-DC converter (Peak Current Mode Control)",
    0, 0, 432, 309,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        LTEXT("R", P::IDC_ORIGIN, 0, 0, 8, 8).Not(WS_VISIBLE),
        LTEXT("Plant", IDC_STATIC, 79, 12, 22, 8),
        COMBOBOX(P::IDC_PLANT_COMBO, 102, 10, 130, 235, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Plant", P::IDC_PLANT_BUTTON, 79, 25, 153, 68, BS_BITMAP),
        LTEXT("Current sensor", IDC_STATIC, 55, 125, 52, 8),
        PUSHBUTTON("Sensor", P::IDC_CURRENT_SENSOR_BUTTON, 110, 115, 47, 48, BS_BITMAP),
        LTEXT("Modulator", IDC_STATIC, 22, 163, 50, 8),
        PUSHBUTTON("Modulator", P::IDC_MODULATOR_BUTTON, 22, 173, 137, 97, BS_BITMAP),
        LTEXT("Voltage sensor", IDC_STATIC, 173, 115, 78, 8),
        COMBOBOX(P::IDC_SENSOR_COMBO, 173, 125, 78, 110, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Sensor", P::IDC_SENSOR_BUTTON, 253, 115, 47, 48, BS_BITMAP),
        LTEXT("Compensator", IDC_STATIC, 173, 175, 80, 8),
        COMBOBOX(P::IDC_COMPENSATOR_COMBO, 173, 185, 80, 115, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Regulator", P::IDC_COMPENSATOR_BUTTON, 173, 202, 127, 68, BS_BITMAP),
        PUSHBUTTON("Solution map...", P::IDC_MAP, 175, 283, 125, 14),
        GROUPBOX(" Frequency range(Hz) ", IDC_STATIC, 315, 10, 105, 45),
        LTEXT("min", IDC_STATIC, 320, 21, 20, 8),
        EDITTEXT(P::IDC_FMIN, 320, 30, 47, 14, ES_AUTOHSCROLL),
        LTEXT("max", IDC_STATIC, 371, 21, 20, 8),
        EDITTEXT(P::IDC_FMAX, 371, 30, 44, 14, ES_AUTOHSCROLL),
        GROUPBOX(" Solution map ", IDC_STATIC, 315, 160, 105, 95),
        LTEXT("Cross freq.", IDC_STATIC, 320, 226, 47, 8),
        EDITTEXT(P::IDC_FC, 320, 235, 47, 14, ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED),
        LTEXT("Phase marg.", IDC_STATIC, 371, 226, 44, 8),
        EDITTEXT(P::IDC_PHM, 371, 235, 44, 14, ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED),
        PUSHBUTTON("&Help", P::IDC_HELP_BUTTON, 385, 265, 35, 14),
        PUSHBUTTON("&Start calculations", P::IDC_START, 315, 283, 15, 14),
        DEFPUSHBUTTON("OK", IDOK, 385, 283, 35, 14),
        PUSHBUTTON("Cancel", IDCANCEL, 333, 283, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr int kEquationSensor = 85;
// These two numbers serve both as element types and as picture codes. An element that carries its
// number counts as entered, which is what UpdateSensorAccess and UpdateModulatorAccess test.
constexpr int kCurrentSensor = 73;
constexpr int kPeakModulator = 72;
// Picture codes for an empty place in the chain, passed only to getBMPPixs and not used as element
// types.
constexpr int kNoCompensatorPicture = 501;
constexpr int kNoSensorPicture = 502;
constexpr int kSensorFunction = 21;

} // namespace

IMPLEMENT_DYNAMIC(CPeakCMCDataIn, CDialog)

BEGIN_MESSAGE_MAP(CPeakCMCDataIn, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_CBN_SELCHANGE(CPeakCMCDataIn::IDC_PLANT_COMBO, &CPeakCMCDataIn::OnPlantSelChange)
    ON_CBN_SELCHANGE(CPeakCMCDataIn::IDC_SENSOR_COMBO, &CPeakCMCDataIn::OnSensorSelChange)
    ON_CBN_SELCHANGE(CPeakCMCDataIn::IDC_COMPENSATOR_COMBO, &CPeakCMCDataIn::OnCompensatorSelChange)
    ON_BN_CLICKED(CPeakCMCDataIn::IDC_PLANT_BUTTON, &CPeakCMCDataIn::OnPlantButton)
    ON_BN_CLICKED(CPeakCMCDataIn::IDC_SENSOR_BUTTON, &CPeakCMCDataIn::OnSensorButton)
    ON_BN_CLICKED(CPeakCMCDataIn::IDC_COMPENSATOR_BUTTON, &CPeakCMCDataIn::OnCompensatorButton)
    ON_BN_CLICKED(CPeakCMCDataIn::IDC_CURRENT_SENSOR_BUTTON, &CPeakCMCDataIn::OnCurrentSensorButton)
    ON_BN_CLICKED(CPeakCMCDataIn::IDC_MODULATOR_BUTTON, &CPeakCMCDataIn::OnModulatorButton)
    ON_BN_CLICKED(CPeakCMCDataIn::IDC_MAP, &CPeakCMCDataIn::OnSolutionMapButton)
    ON_BN_CLICKED(CPeakCMCDataIn::IDC_HELP_BUTTON, &CPeakCMCDataIn::OnHelp)
    ON_BN_CLICKED(IDOK, &CPeakCMCDataIn::OnOKButton)
END_MESSAGE_MAP()

CPeakCMCDataIn::CPeakCMCDataIn(CWnd* parent)
    : CDialog(IDD, parent), m_plant(CreatePlant(0)), m_secondPlant(CreatePlant(0))
{
}

// Defined here, where Plant.h is included, because destroying a unique_ptr to CPlant needs the
// complete type.
CPeakCMCDataIn::~CPeakCMCDataIn() = default;

void CPeakCMCDataIn::SetInnerPlant(const CPlant& source) { CopyPlantInto(m_plant, source); }
// This plant is not edited in the dialog: OnOKButton replaces it with a copy of the inner plant
// that carries the peak-current-mode set.
void CPeakCMCDataIn::SetOuterPlant(const CPlant& source) { CopyPlantInto(m_secondPlant, source); }

std::unique_ptr<CPlant> CPeakCMCDataIn::TakePlant() { return loop_editors::TakePlant(m_plant); }

std::unique_ptr<CPlant> CPeakCMCDataIn::TakeSecondPlant() { return loop_editors::TakePlant(m_secondPlant); }

// A missing plant and the type 0 plant made by the constructor both give 0, which PlantLoaded
// takes as no plant.
int CPeakCMCDataIn::PlantType() const { return m_plant ? m_plant->m_type : 0; }
bool CPeakCMCDataIn::PlantLoaded() const { return PlantType() != 0; }

void CPeakCMCDataIn::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_CBString(dx, IDC_PLANT_COMBO, m_plantText);
    DDX_CBString(dx, IDC_SENSOR_COMBO, m_sensorText);
    // Frequencies in engineering notation, as the single-loop dialog shows and reads them.
    DDX_Elect(dx, IDC_FMIN, m_fmin, loop_editors::kFormatRefusal);
    DDX_Elect(dx, IDC_FMAX, m_fmax, loop_editors::kFormatRefusal);
    // The design point's fields are closed to typing but are still read back by UpdateData(TRUE),
    // so code that changes m_fc or m_PhM must also update the fields, or the old text overwrites
    // the new value.
    DDX_Elect(dx, IDC_FC, m_fc, loop_editors::kFormatRefusal);
    DDX_Text(dx, IDC_PHM, m_PhM);
}

// ---- Opening ----

void CPeakCMCDataIn::KeepCompensatorSettings()
{
    // Reopening keeps how the compensator is built, its digital settings, its user modulator and
    // the reference it regulates to; what the last design computed starts afresh.
    const CMetaFunci kept = m_compensator;
    // Clear works on the record itself, so the copy has to be taken first. A setting that must
    // survive reopening has to be in the list below; whatever is not put back stays as Clear
    // leaves it.
    m_compensator.Clear();
    m_compensator.m_type = kept.m_type;
    m_compensator.m_R11 = kept.m_R11;
    m_compensator.m_aux = kept.m_aux;
    m_compensator.m_td = kept.m_td;
    m_compensator.m_fs = kept.m_fs;
    m_compensator.m_K1 = kept.m_K1;
    m_compensator.m_K2 = kept.m_K2;
    m_compensator.m_K3 = kept.m_K3;
    m_compensator.m_X3 = kept.m_X3;
    m_compensator.m_Mn[0] = kept.m_Mn[0];
    m_compensator.m_digital = kept.m_digital;
    m_compensator.m_bits = kept.m_bits;
    m_compensator.m_tableLoaded = kept.m_tableLoaded;
    m_compensator.m_equation = kept.m_equation;
    // m_Ts goes back only when m_ownTs marks it; otherwise it belongs to what starts afresh.
    if (kept.m_ownTs) {
        m_compensator.m_ownTs = true;
        m_compensator.m_Ts = kept.m_Ts;
    }
}

// The chain is filled from the top down because each list depends on the elements above it:
// sensors on the plant's type, compensators on the types of plant and sensor. The small map needs
// all three elements, and the image for the later comparison is taken after the fields have
// settled.
BOOL CPeakCMCDataIn::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_ORIGIN)->ShowWindow(SW_HIDE);
    loop_editors::SizeButton(*this, IDC_PLANT_BUTTON, 230, 111);
    loop_editors::SizeButton(*this, IDC_SENSOR_BUTTON, 71, 78);
    loop_editors::SizeButton(*this, IDC_CURRENT_SENSOR_BUTTON, 71, 78);
    loop_editors::SizeButton(*this, IDC_COMPENSATOR_BUTTON, 191, 111);
    loop_editors::SizeButton(*this, IDC_MODULATOR_BUTTON, 203, 158);
    if (m_startBitmap.LoadBitmap(149))
        static_cast<CButton*>(GetDlgItem(IDC_START))->SetBitmap(static_cast<HBITMAP>(m_startBitmap));
    // The modulator and the current sensor have no combo and only one type each, so their pictures
    // are set once here and not again on a change.
    loop_editors::ShowPicture(*this, IDC_MODULATOR_BUTTON, BitmapFor(IDC_MODULATOR_BUTTON),
                              getBMPPixs(kPeakModulator, 0, 0));
    loop_editors::ShowPicture(*this, IDC_CURRENT_SENSOR_BUTTON, BitmapFor(IDC_CURRENT_SENSOR_BUTTON),
                              getBMPPixs(kCurrentSensor, 0, 0));

    // Read once for the whole dialog: the line tables, the small map's place and the scale given
    // to the large map all come from these values.
    m_dpiX = dv::Screen().LogicalDpiX();
    m_dpiY = dv::Screen().LogicalDpiY();
    GetDpiScale(m_dpiX, m_dpiY, m_scaleX, m_scaleY);
    m_map.Place(SmallSolutionMap::kLower, m_dpiX, m_dpiY);

    // The plant combo is filled once: the whole first level of the table.
    auto* plants = static_cast<CComboBox*>(GetDlgItem(IDC_PLANT_COMBO));
    plants->ResetContent();
    // Row i of the combo stands for m_plantIds[i]. That holds because AddString appends to a list
    // without CBS_SORT; sorting any of the three combos would make a row select the wrong id.
    m_plantIds.clear();
    for (int id : m_pDoc->m_tcPeak.GetPlants()) {
        m_plantIds.push_back(id);
        plants->AddString(GetPlantDisplayName(id));
    }
    // Without a plant the levels below are emptied and closed before the lists are filled.
    if (!PlantLoaded()) SetInputState(0);
    const auto at = std::find(m_plantIds.begin(), m_plantIds.end(), PlantType());
    plants->SetCurSel(at == m_plantIds.end() ? -1 : static_cast<int>(at - m_plantIds.begin()));
    SetElementPicture(PlantType(), 0, 0, IDC_PLANT_BUTTON);
    if (PlantLoaded()) SetTitleFromPlant(PlantType());

    FillSensorCombo();
    const auto sensorAt = std::find(m_sensorIds.begin(), m_sensorIds.end(), m_sensor.m_type);
    static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR_COMBO))
        ->SetCurSel(sensorAt == m_sensorIds.end() ? -1 : static_cast<int>(sensorAt - m_sensorIds.begin()));
    SetSensorPicture(m_sensor.m_type);

    FillCompensatorCombo();
    // The type is among the kept fields, so the selection and the picture below still find the
    // compensator.
    KeepCompensatorSettings();
    static_cast<CComboBox*>(GetDlgItem(IDC_COMPENSATOR_COMBO))->SetCurSel(FindCompensatorIndex(m_compensator.m_type));
    SetCompensatorPicture(m_compensator.m_type);

    m_modified = 0;
    // BuildSmallMap reads the fields back before it sweeps, so they must show the members first.
    UpdateData(FALSE);
    GetDlgItem(IDC_FC)->EnableWindow(FALSE);
    GetDlgItem(IDC_PHM)->EnableWindow(FALSE);
    BuildSmallMap();
    UpdateMapValidity();
    // OK compares its data with these, read back as the fields show them.
    UpdateData(TRUE);
    // Without the read-back, digits lost in the engineering notation would make an untouched
    // frequency look changed on OK.
    m_changes.Opened(Image());

    loop_editors::CentreOnWorkArea(*this);

    UpdateModulatorAccess();
    GetDlgItem(IDC_CURRENT_SENSOR_BUTTON)->EnableWindow(PlantLoaded() && m_plant->IsPCMC());
    return TRUE;
}

// Level 0 leaves only the plant open; level 1 also fills and opens the sensor level. The
// compensator level is closed in both cases and opens in EnableChain. Both lower lists are emptied
// first, so no row of the previous plant can still be chosen.
void CPeakCMCDataIn::SetInputState(int level)
{
    GetDlgItem(IDC_PLANT_COMBO)->EnableWindow(TRUE);
    GetDlgItem(IDC_PLANT_BUTTON)->EnableWindow(TRUE);
    static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR_COMBO))->ResetContent();
    m_sensorIds.clear();
    static_cast<CComboBox*>(GetDlgItem(IDC_COMPENSATOR_COMBO))->ResetContent();
    m_compensatorIds.clear();
    GetDlgItem(IDC_SENSOR_COMBO)->EnableWindow(level == 1);
    GetDlgItem(IDC_SENSOR_BUTTON)->EnableWindow(level == 1);
    GetDlgItem(IDC_COMPENSATOR_COMBO)->EnableWindow(FALSE);
    GetDlgItem(IDC_COMPENSATOR_BUTTON)->EnableWindow(FALSE);
    ZeroDesignPoint();
    GetDlgItem(IDC_FC)->EnableWindow(FALSE);
    GetDlgItem(IDC_PHM)->EnableWindow(FALSE);
    // This looks at the elements, not at the lists emptied above, so OnPlantSelChange clears the
    // sensor and the compensator before it comes here.
    UpdateMapButton();
    if (level == 1) FillSensorCombo();
}

void CPeakCMCDataIn::UpdateSensorAccess()
{
    // Both inner elements must be entered before the voltage sensor opens. This only enables or
    // disables the controls; a sensor already entered stays.
    const bool open = m_currentSensor.m_type == kCurrentSensor && m_pcmcModulator.m_type == kPeakModulator;
    GetDlgItem(IDC_SENSOR_COMBO)->EnableWindow(open);
    GetDlgItem(IDC_SENSOR_BUTTON)->EnableWindow(open);
}

// Together with the rule above this sets the order of entry: plant, current sensor, modulator,
// voltage sensor. PlantLoaded comes first in the condition because it also protects against a null
// m_plant.
void CPeakCMCDataIn::UpdateModulatorAccess()
{
    GetDlgItem(IDC_MODULATOR_BUTTON)
        ->EnableWindow(PlantLoaded() && m_plant->IsPCMC() && m_currentSensor.m_type == kCurrentSensor);
}

void CPeakCMCDataIn::SetTitleFromPlant(int type) { SetWindowText("DC-DC " + GetPlantDisplayName(type) + " converter"); }

// Rebuilds the rows and their ids together and selects nothing, so a caller with a sensor to show
// has to set the selection afterwards.
void CPeakCMCDataIn::FillSensorCombo()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR_COMBO));
    combo->ResetContent();
    m_sensorIds.clear();
    if (!PlantLoaded()) return;
    for (int id : m_pDoc->m_tcPeak.GetSensors(PlantType())) {
        m_sensorIds.push_back(id);
        combo->AddString(m_pDoc->GetSensorComboName(id));
    }
}

void CPeakCMCDataIn::FillCompensatorCombo()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMPENSATOR_COMBO));
    combo->ResetContent();
    m_compensatorIds.clear();
    // The allowed compensators depend on the sensor's type as well as the plant's, so without a
    // sensor the list stays empty.
    if (m_sensor.IsEmpty()) return;
    for (int id : m_pDoc->m_tcPeak.GetCompensators(PlantType(), m_sensor.m_type)) {
        m_compensatorIds.push_back(id);
        combo->AddString(m_pDoc->GetRegulatorComboName(id));
    }
}

// With the ids {30, 34, 35}, type 34 gives 1 and type 0 gives -1, which SetCurSel takes as no
// selection.
int CPeakCMCDataIn::FindCompensatorIndex(int type) const
{
    const auto it = std::find(m_compensatorIds.begin(), m_compensatorIds.end(), type);
    return it == m_compensatorIds.end() ? -1 : static_cast<int>(it - m_compensatorIds.begin());
}

void CPeakCMCDataIn::ZeroDesignPoint()
{
    m_fc = 0;
    m_PhM = 0;
    // The texts are set as well as the members because the next UpdateData(TRUE) would otherwise
    // bring the old point back. Writing just these two fields leaves a frequency range that is
    // still being typed untouched.
    SetDlgItemText(IDC_FC, "0");
    SetDlgItemText(IDC_PHM, "0");
}

void CPeakCMCDataIn::EnableChain()
{
    for (int id : {IDC_PLANT_COMBO, IDC_SENSOR_COMBO, IDC_COMPENSATOR_COMBO, IDC_PLANT_BUTTON, IDC_SENSOR_BUTTON,
                   IDC_COMPENSATOR_BUTTON})
        GetDlgItem(id)->EnableWindow(TRUE);
    // The point is chosen in the solution map, so its fields stay closed even when the whole chain
    // is open.
    GetDlgItem(IDC_FC)->EnableWindow(FALSE);
    GetDlgItem(IDC_PHM)->EnableWindow(FALSE);
}

void CPeakCMCDataIn::AfterDesignPointChange()
{
    UpdateMapButton();
    // The small map belonged to the elements and the point before the change. UpdateMapValidity
    // can turn it on again once a new point comes from the solution map.
    m_map.m_shown = 0;
    Invalidate(FALSE);
}

// ---- The chain ----

void CPeakCMCDataIn::OnPlantSelChange()
{
    const char* question = m_sensor.IsEmpty()
                               ? nullptr
                               : "You are about to change the plant.\nIf you continue sensor and regulator will be "
                                 "unloaded, in addition cross frequency and phase margin will be set to zero.\nDo you "
                                 "wish to continue?";
    // PlantType() is evaluated before the call, so it still gives the old type, while m_plant goes
    // by reference and already holds the new plant when EditPlant runs.
    const int id = loop_editors::ChangePlant(*this, IDC_PLANT_COMBO, m_plantIds, PlantType(), question, m_plant,
                                             [this](bool isNew) { return EditPlant(isNew); });
    // After a refusal the combo and the plant are as before, so nothing below may be cleared.
    if (id < 0) return;
    UpdateModulatorAccess();
    GetDlgItem(IDC_CURRENT_SENSOR_BUTTON)->EnableWindow(m_plant->IsPCMC());
    // The current sensor and its modulator are not cleared: they carry over to the new plant, and
    // with both entered the voltage sensor is open at once.
    m_sensor.Clear();
    SetSensorPicture(0);
    m_compensator.Clear();
    SetCompensatorPicture(0);
    ZeroDesignPoint();
    m_modified = 1;
    SetElementPicture(id, 0, 0, IDC_PLANT_BUTTON);
    SetTitleFromPlant(id);
    SetInputState(1);
    // SetInputState(1) has just opened the sensor level whatever the inner elements are; this
    // closes it again while one of them is missing, so it has to come second.
    UpdateSensorAccess();
    m_map.m_shown = 0;
    Invalidate(FALSE);
}

void CPeakCMCDataIn::OnSensorSelChange()
{
    const char* question = m_compensator.IsEmpty()
                               ? nullptr
                               : "You are about to change the sensor.\nIf you continue regulator will be unloaded, in "
                                 "addition cross frequency and phase margin will be set to zero.\nDo you wish to "
                                 "continue?";
    const int id = loop_editors::ChangeSelection(
        *this, IDC_SENSOR_COMBO, m_sensorIds, m_sensor.m_type, question, [this](int chosen, bool isNew) {
            return chosen == kEquationSensor ? EditEquationSensor(isNew) : EditSensor(isNew);
        });
    if (id < 0) return;
    // The compensators on offer depend on the sensor, so the old one cannot be kept. It is cleared
    // before UpdateMapButton, which then closes the map.
    m_compensator.Clear();
    SetCompensatorPicture(0);
    ZeroDesignPoint();
    m_modified = 1;
    SetSensorPicture(m_sensor.m_type);
    EnableChain();
    UpdateMapButton();
    // The list is looked up by m_sensor.m_type, so it can be filled only after the editor has
    // confirmed the new sensor.
    FillCompensatorCombo();
    m_map.m_shown = 0;
    Invalidate(FALSE);
}

void CPeakCMCDataIn::OnCompensatorSelChange()
{
    // An equation compensator asks nothing: its loop is worked out again at once.
    UpdateData(TRUE);
    const int chosen = loop_editors::SelectedId(*this, IDC_COMPENSATOR_COMBO, m_compensatorIds);
    // The user is asked only when there is a point to lose: 10 kHz with 60 degrees asks, while the
    // 0 and 0 left by ZeroDesignPoint do not.
    const char* question = IsEquationCompensator(chosen) || (m_fc == 0 && m_PhM == 0)
                               ? nullptr
                               : "You are about to change the regulator.\nIf you continue cross frequency and phase "
                                 "margin will be set to zero.\nDo you wish to continue?";
    const int id = loop_editors::ChangeSelection(
        *this, IDC_COMPENSATOR_COMBO, m_compensatorIds, m_compensator.m_type, question, [this](int type, bool isNew) {
            return IsEquationCompensator(type) ? EditEquationCompensator(type, isNew) : EditCompensator(isNew);
        });
    if (id < 0) return;
    ZeroDesignPoint();
    m_modified = 1;
    SetCompensatorPicture(m_compensator.m_type);
    EnableChain();
    AfterDesignPointChange();
}

// ---- Picture buttons ----

void CPeakCMCDataIn::OnPlantButton()
{
    // Editing the plant in place keeps its type, so the sensor and compensator stay and only the
    // design point is dropped.
    if (!EditPlant(false)) return;
    m_modified = 1;
    ZeroDesignPoint();
    AfterDesignPointChange();
    // Edited data may change what IsPCMC answers, so access to the inner elements is worked out
    // again.
    UpdateModulatorAccess();
    GetDlgItem(IDC_CURRENT_SENSOR_BUTTON)->EnableWindow(PlantLoaded() && m_plant->IsPCMC());
}

void CPeakCMCDataIn::OnCurrentSensorButton()
{
    ElementDialogRequest request;
    request.type = kCurrentSensor;
    request.name = "Ri sensor";
    request.doc = m_pDoc;
    request.designType = kDesignType;
    // Until a current sensor is confirmed there is no value of its own to show; later openings
    // start from the stored Rs().
    request.fromDefaults = m_currentSensor.m_type != kCurrentSensor;
    if (!request.fromDefaults) request.rows[0] = loop_editors::Text(Rs());
    if (!RunElementDialog(request)) return;
    const double rs = loop_editors::Number(request.rows[0]);
    m_currentSensor.SetParameters(kCurrentSensor, 0, 1, &rs);
    m_currentSensor.m_type = kCurrentSensor;
    // ComputePcmcSet and the next opening of this editor read Rs(), not the element, so the two
    // must change together.
    Rs() = rs;
    m_modified = 1;
    if (m_pcmcModulator.m_type == kPeakModulator) UpdateSensorAccess();
    // The first confirmed current sensor is what opens the modulator button on a plant for peak
    // current mode.
    UpdateModulatorAccess();
    ZeroDesignPoint();
    AfterDesignPointChange();
}

void CPeakCMCDataIn::OnModulatorButton()
{
    if (!EditModulator(false)) return;
    m_modified = 1;
    ZeroDesignPoint();
    AfterDesignPointChange();
}

void CPeakCMCDataIn::OnSensorButton()
{
    // Unlike a new selection in the combo, editing the present sensor keeps the compensator.
    if (!(m_sensor.m_type == kEquationSensor ? EditEquationSensor(false) : EditSensor(false))) return;
    m_modified = 1;
    ZeroDesignPoint();
    AfterDesignPointChange();
}

void CPeakCMCDataIn::OnCompensatorButton()
{
    const int type = m_compensator.m_type;
    if (!(IsEquationCompensator(type) ? EditEquationCompensator(type, false) : EditCompensator(false))) return;
    // The picture can change with the same type, since it also depends on whether the equation is
    // on z and on m_aux.
    SetCompensatorPicture(m_compensator.m_type);
    m_modified = 1;
    ZeroDesignPoint();
    AfterDesignPointChange();
}

void CPeakCMCDataIn::OnHelp() { OpenHelpTopic(11); }

// ---- Pictures ----

CBitmap& CPeakCMCDataIn::BitmapFor(int buttonId)
{
    // A button keeps only the bitmap's handle, so each picture lives in a member that lasts as
    // long as the dialog.
    switch (buttonId) {
    case IDC_PLANT_BUTTON: return m_bitmaps[0];
    case IDC_CURRENT_SENSOR_BUTTON: return m_bitmaps[1];
    case IDC_MODULATOR_BUTTON: return m_bitmaps[2];
    case IDC_SENSOR_BUTTON: return m_bitmaps[3];
    // Unlisted ids land on the compensator's bitmap as well, so a new picture button needs its own
    // case and slot.
    default: return m_bitmaps[4];
    }
}

void CPeakCMCDataIn::SetElementPicture(int code, int variant, int loop, int buttonId)
{
    CBitmap& bitmap = BitmapFor(buttonId);
    if (code == 0) {
        // These are bitmap resource ids for an empty place, loaded directly and not looked up
        // through getBMPPixs.
        const UINT empty = buttonId == IDC_PLANT_BUTTON                                                ? 220
                           : buttonId == IDC_SENSOR_BUTTON || buttonId == IDC_CURRENT_SENSOR_BUTTON   ? 221
                           : buttonId == IDC_COMPENSATOR_BUTTON || buttonId == IDC_MODULATOR_BUTTON ? 222
                                                                                                      : 224;
        // The old bitmap is freed before the same object loads the next one; if loading fails, the
        // button gets no bitmap.
        bitmap.DeleteObject();
        static_cast<CButton*>(GetDlgItem(buttonId))
            ->SetBitmap(bitmap.LoadBitmap(empty) ? static_cast<HBITMAP>(bitmap) : nullptr);
        return;
    }
    // Equation elements are shown by the kind of equation, so the code is swapped before the
    // lookup: sensor 85 becomes 104 for an equation on z and 103 otherwise, and an equation
    // compensator becomes 102 or 101.
    if (code == kEquationSensor) code = IsEquationOnZ(m_sensor.m_equation) ? 104 : 103;
    else if (IsEquationCompensator(code)) code = IsEquationOnZ(m_compensator.m_equation) ? 102 : 101;
    // Types 34, 35 and 36 have a second picture, used when m_aux is above GetParamA(): 15 against
    // 12 selects it, 12 against 12 does not. The compensator must be stored before its picture is
    // set, because its present values decide.
    const bool toSupply = PlantLoaded() && (code == 34 || code == 35 || code == 36) && !m_compensator.IsEmpty() &&
                          m_compensator.m_aux > m_plant->GetParamA();
    loop_editors::ShowPicture(*this, buttonId, bitmap,
                              toSupply ? getBMPPixs(code, variant, loop, 1) : getBMPPixs(code, variant, loop));
}

void CPeakCMCDataIn::SetSensorPicture(int type)
{
    // Type 0 is caught here because SetElementPicture would load bitmap 221 for it instead of
    // picture 502.
    if (type == 0)
        loop_editors::ShowPicture(*this, IDC_SENSOR_BUTTON, BitmapFor(IDC_SENSOR_BUTTON), getBMPPixs(kNoSensorPicture, 0, 1));
    else SetElementPicture(type, 0, 1, IDC_SENSOR_BUTTON);
}

void CPeakCMCDataIn::SetCompensatorPicture(int type)
{
    switch (type) {
    // A compensator type missing from this list is drawn as if none were chosen, so a new type has
    // to be added here too.
    case 4: case 17: case 30: case 34: case 35: case 36: case 39: case 86: case 87:
        SetElementPicture(type, 0, 1, IDC_COMPENSATOR_BUTTON);
        break;
    default:
        loop_editors::ShowPicture(*this, IDC_COMPENSATOR_BUTTON, BitmapFor(IDC_COMPENSATOR_BUTTON),
                                  getBMPPixs(kNoCompensatorPicture, 0, 1));
        break;
    }
}

// ---- The peak-current-mode set, the map and OK ----

bool CPeakCMCDataIn::ComputePcmcSet()
{
    // GetPcmcFlag has to run before m_pcmc is copied. When it answers false, m_pcmcSet keeps its
    // earlier content.
    if (!PlantLoaded() || !m_plant->GetPcmcFlag(Rs(), Se())) return false;
    m_pcmcSet = m_plant->m_pcmc;
    return true;
}

bool CPeakCMCDataIn::ComputeSolutionMapData(int n, LoopSweep& sweep)
{
    UpdateData(TRUE);
    if (!CheckMapRange(m_fmin, m_fmax)) return false;
    // The plant is dereferenced without a test, so callers make sure one is loaded: BuildSmallMap
    // directly, OnSolutionMapButton through ComputePcmcSet.
    MapLoop map{*m_plant, m_sensor, m_modulator, m_compensator};
    if (m_pDoc) {
        map.designMethod = m_pDoc->m_outerRecord.m_values.designMethod;
        map.kPlus = m_pDoc->m_outerRecord.m_values.kPlus;
    }
    map.pcmcSet = &m_pcmcSet;
    map.pcmcModulator = &m_pcmcModulator;
    sweep.Compute(n, m_fmin, m_fmax, map, [this](double f) {
        // The loop without its compensator is the sensor times the plant's peak-current-mode
        // function at s = j*2*pi*f. At f = 1 kHz, s is about j6283; the sensor takes that angular
        // frequency as a real number, the plant takes the complex s.
        const std::complex<double> s(0, 2 * std::numbers::pi * f);
        return m_sensor.Evaluate(0, s.imag()) * m_plant->EvalPcmcFunc(s, m_pcmcSet);
    });
    return true;
}

bool CPeakCMCDataIn::BuildSmallMap()
{
    // Cleared before the checks, so a missing element or a refused range leaves an empty map
    // rather than an outdated one.
    m_map.Clear();
    if (!PlantLoaded() || m_sensor.IsEmpty() || m_compensator.IsEmpty()) return false;
    LoopSweep sweep;
    if (!ComputeSolutionMapData(50, sweep)) return false;
    const CDocDat* record = m_pDoc->GetActiveDocDat();
    m_map.Build(sweep, m_compensator.m_type, record ? record->m_dat.PhMmin : PhMmin(), 0, m_plant->GetFsw(), m_fc,
                m_PhM);
    return true;
}

void CPeakCMCDataIn::UpdateMapValidity()
{
    if (IsEquationCompensator(m_compensator.m_type)) {
        m_map.m_shown = 0;
        // Only the fields are zeroed here; m_fc and m_PhM follow at the next UpdateData(TRUE),
        // which OnInitDialog runs right after this call.
        SetDlgItemText(IDC_FC, "0");
        SetDlgItemText(IDC_PHM, "0");
    } else {
        // Both values must be positive: 10 kHz with a phase margin of 0 does not show the map.
        m_map.m_shown = m_fc > 0 && m_PhM > 0;
    }
    UpdateMapButton();
}

void CPeakCMCDataIn::UpdateMapButton()
{
    // One flag governs both the button and a click on the small map in OnLButtonUp, so the two
    // ways in open and close together.
    m_map.m_enabled = PlantLoaded() && !m_sensor.IsEmpty() && !m_compensator.IsEmpty() &&
                      !IsEquationCompensator(m_compensator.m_type);
    GetDlgItem(IDC_MAP)->EnableWindow(m_map.m_enabled);
}

void CPeakCMCDataIn::OnSolutionMapButton()
{
    // The sweep evaluates the plant with m_pcmcSet, so the set is brought up to date first.
    if (!ComputePcmcSet()) return;
    LoopSweep sweep;
    if (!ComputeSolutionMapData(100, sweep)) return;
    UpdateData(TRUE);
    CFrecPhas dialog(this);
    dialog.m_pDoc = m_pDoc;
    dialog.m_fmin = m_fmin;
    dialog.m_fmax = m_fmax;
    dialog.m_fc = m_fc;
    dialog.m_PhM = m_PhM;
    dialog.m_n = 100;
    // The dialog borrows the sweep's arrays, so the sweep must outlive DoModal and must not be
    // computed again meanwhile; m_n has to match the number of points swept.
    dialog.m_frequencies = sweep.frequency.data();
    dialog.m_lower = sweep.lower.data();
    dialog.m_upper = sweep.upper.data();
    dialog.m_phase = sweep.phase.data();
    dialog.m_magnitude = sweep.magnitude.data();
    dialog.m_compensatorType = m_compensator.m_type;
    dialog.m_R11 = m_compensator.m_R11;
    dialog.m_PhMmin = PhMmin();
    dialog.m_Fsw = m_plant->GetFsw();
    {
        std::unique_ptr<CSensor> clone = CloneSensor(m_sensor);
        // Without a clone the sensor counts as 0 dB, a gain of one.
        dialog.m_sensorDbAtFsw = clone ? clone->getMagnitude(kSensorFunction, dialog.m_Fsw) : 0.0;
    }
    dialog.m_scaleX = m_scaleX;
    dialog.m_scaleY = m_scaleY;
    dialog.BuildMap();
    if (dialog.DoModal() != IDOK) return;
    m_modified = 1;
    m_fc = dialog.m_fc;
    m_PhM = dialog.m_PhM;
    // The new point must reach the fields before BuildSmallMap, whose read-back would otherwise
    // restore the old one.
    UpdateData(FALSE);
    UpdateMapValidity();
    BuildSmallMap();
    Invalidate(FALSE);
}

void CPeakCMCDataIn::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_map.Contains(point) && m_map.m_enabled) OnSolutionMapButton();
    CDialog::OnLButtonUp(flags, point);
}

void CPeakCMCDataIn::OnOKButton()
{
    // An equation compensator has no map to compute the set on the way.
    if (IsEquationCompensator(m_compensator.m_type) && ComputePcmcSet()) Invalidate(FALSE);
    // For the other compensators OK does not compute the set itself; it has to be valid already,
    // as after a successful ComputePcmcSet in OnSolutionMapButton.
    if (!m_pcmcSet.IsValid()) {
        AfxMessageBox("Data entrance has not been finished.");
        return;
    }
    // Assigning through CPlant cannot change the object's actual class, so a plant of the right
    // type is created first and then filled.
    m_secondPlant.reset(CreatePlant(PlantType()));
    *m_secondPlant = *m_plant;
    m_secondPlant->m_pcmc = m_pcmcSet;
    if (!UpdateData(TRUE)) return;
    // The image holds the frequency range and the design point, so it is taken only after the
    // fields have been read.
    m_change = m_changes.On(Image());
    CDialog::OnOK();
}

InputImage CPeakCMCDataIn::Image() const
{
    InputImage image;
    // An input left out of this image can change without OK noticing. Opening and OK both build it
    // here, so the two images always list the same items in the same order.
    image.Add(*m_plant).Add(m_currentSensor).Add(m_pcmcModulator).Add(m_sensor).Add(m_compensator).Add(m_modulator);
    for (double value : m_values) image.Add(value);
    image.Add(m_fc).Add(m_PhM).Add(m_fmin).Add(m_fmax);
    return image;
}

// ---- Painting ----

void CPeakCMCDataIn::DrawLoopLines(CDC& dc, int dpiX, int dpiY)
{
    // The first row of each table serves every resolution except 120 dpi, which has its own.
    static const int kX[2][8] = {{16, 32, 117, 198, 236, 260, 349, 413}, {18, 38, 137, 217, 242, 302, 368, 476}};
    static const int kY[2][8] = {{52, 153, 186, 265, 280, 329, 364, 412}, {61, 161, 229, 308, 345, 404, 429, 477}};
    const int* xs = kX[dpiX == 120 ? 1 : 0];
    const int* ys = kY[dpiY == 120 ? 1 : 0];
    // The indices count from 1: in the first table X(3), Y(1) is the point (117, 52), where the
    // line to the left of the plant starts.
    const auto X = [xs](int i) { return xs[i - 1]; };
    const auto Y = [ys](int i) { return ys[i - 1]; };
    struct Pt {
        int x, y;
    };
    std::vector<std::vector<Pt>> lines;
    if (dpiX != 120) {
        lines = {{{X(3), Y(1)}, {X(1), Y(1)}, {X(1), Y(7)}, {X(2), Y(7)}},
                 {{X(4), Y(2)}, {X(4), Y(3)}},
                 {{X(4), Y(4)}, {X(4), Y(5)}},
                 {{X(7), Y(1)}, {X(8), Y(1)}, {X(8), Y(3)}},
                 {{X(8), Y(4)}, {X(8), Y(6)}},
                 {{X(5), Y(8)}, {X(6), Y(8)}}};
    } else {
        // At 120 dpi some ends do not line up, so these lines step sideways halfway. The second
        // one runs (217, 161), (217, 195), (226, 195), (226, 229), with y23 = (161 + 229) / 2 =
        // 195.
        const int y23 = (Y(2) + Y(3)) / 2, y45 = (Y(4) + Y(5)) / 2, y46 = (Y(4) + Y(6)) / 2, x56 = (X(5) + X(6)) / 2;
        lines = {{{X(3), Y(1)}, {X(1), Y(1)}, {X(1), Y(7)}, {X(2), Y(7)}},
                 {{X(4), Y(2)}, {X(4), y23}, {226, y23}, {226, Y(3)}},
                 {{226, Y(4)}, {226, y45}, {204, y45}, {204, Y(5)}},
                 {{X(7), Y(1)}, {X(8), Y(1)}, {X(8), Y(3)}},
                 {{X(8), Y(4)}, {X(8), y46}, {456, y46}, {456, Y(6)}},
                 {{X(5), Y(8)}, {x56, Y(8)}, {x56, 488}, {X(6), 488}}};
    }
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    for (const auto& line : lines) {
        dc.MoveTo(line.front().x, line.front().y);
        for (size_t i = 1; i < line.size(); ++i) dc.LineTo(line[i].x, line[i].y);
    }
    // The old pen goes back before the local one is destroyed, because GDI does not delete a pen
    // that is still selected.
    dc.SelectObject(old);
}

void CPeakCMCDataIn::OnPaint()
{
    CPaintDC dc(this);
    // The line tables hold pixels, which is what one logical unit is in MM_TEXT.
    dc.SetMapMode(MM_TEXT);
    DrawLoopLines(dc, m_dpiX, m_dpiY);
    m_map.Paint(dc);
}
