// The double-loop data input: opening, the combo boxes and their id lists, the entry chain, the
// picture buttons and their pictures.
#include "inputdlg/DLDataInput.h"

#include "core/CompensatorKinds.h"
#include "libs/common/HelpTopics.h"
#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"
#include "libs/common/PathHelpers.h"
#include "inputdlg/LoopEditors.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "plants/Plant.h"
#include "shell/dialogkit/ElectExchange.h"
#include "plants/PlantFactory.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"

#include <algorithm>

namespace {

using namespace dv::rc;
using D = CDLDataInput;

// Runs the dialog in which a double-loop converter is put together as a chain: plant, inner
// sensor, inner compensator, outer sensor, outer compensator. Each combo handler confirms the
// change, runs the element's editor, unloads whatever stands further down, and where it opens the
// next combo fills it from m_pDoc->m_tcDL with the ids chosen so far. The picture buttons edit a
// loaded element in place: later elements stay, but design points that rested on it go back to
// zero. Every combo has a list of ids beside it, and the two must be filled and emptied together.
// m_pDoc has to point at the document before the dialog opens, because OnInitDialog already fills
// the combos through it.
const dv::DialogTemplate kTemplate = {
    D::IDD,
    "DC-DC converter, average current control data input",
    0, 0, 427, 311,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        LTEXT(".", D::IDC_ORIGIN, 0, 0, 8, 8).Not(WS_VISIBLE),
        LTEXT("Plant", IDC_STATIC, 79, 12, 22, 8),
        COMBOBOX(D::IDC_PLANT_COMBO, 102, 10, 130, 235, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Plant", D::IDC_PLANT_BUTTON, 79, 25, 153, 68, BS_BITMAP),
        LTEXT("Inner loop sensor", IDC_STATIC, 30, 115, 78, 8),
        COMBOBOX(D::IDC_INNER_SENSOR_COMBO, 30, 125, 78, 110, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Sensor", D::IDC_INNER_SENSOR_BUTTON, 110, 115, 47, 48, BS_BITMAP),
        LTEXT("Inner loop compensator", IDC_STATIC, 30, 175, 80, 8),
        COMBOBOX(D::IDC_INNER_COMP_COMBO, 30, 185, 80, 115, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Regulator", D::IDC_INNER_COMP_BUTTON, 30, 202, 127, 68, BS_BITMAP),
        PUSHBUTTON("Solution map (&inner loop)...", D::IDC_INNER_MAP, 30, 285, 127, 14),
        LTEXT("Outer loop sensor", IDC_STATIC, 173, 115, 78, 8),
        COMBOBOX(D::IDC_OUTER_SENSOR_COMBO, 173, 125, 78, 110, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Sensor", D::IDC_OUTER_SENSOR_BUTTON, 253, 115, 47, 48, BS_BITMAP),
        LTEXT("Outer loop compensator", IDC_STATIC, 173, 175, 80, 8),
        COMBOBOX(D::IDC_OUTER_COMP_COMBO, 173, 185, 80, 115, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Regulator", D::IDC_OUTER_COMP_BUTTON, 173, 202, 127, 68, BS_BITMAP),
        PUSHBUTTON("Solution map (&outer loop)...", D::IDC_OUTER_MAP, 175, 285, 125, 14),
        GROUPBOX(" Frequency range(Hz) ", IDC_STATIC, 315, 10, 105, 45),
        LTEXT("min", IDC_STATIC, 320, 21, 20, 8),
        EDITTEXT(D::IDC_FMIN, 320, 30, 47, 14, ES_AUTOHSCROLL),
        LTEXT("max", IDC_STATIC, 371, 21, 20, 8),
        EDITTEXT(D::IDC_FMAX, 371, 30, 44, 14, ES_AUTOHSCROLL),
        GROUPBOX(" Sol.map (inner loop) ", IDC_STATIC, 315, 60, 105, 95),
        LTEXT("Cross freq.", IDC_STATIC, 320, 126, 45, 8),
        EDITTEXT(D::IDC_INNER_FC, 320, 135, 45, 14, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Phase marg.", IDC_STATIC, 370, 126, 45, 8),
        EDITTEXT(D::IDC_INNER_PHM, 370, 135, 45, 14, ES_AUTOHSCROLL | ES_READONLY),
        GROUPBOX(" Sol.map (outer loop) ", IDC_STATIC, 315, 160, 105, 95),
        LTEXT("Cross freq.", IDC_STATIC, 320, 226, 47, 8),
        EDITTEXT(D::IDC_OUTER_FC, 320, 235, 47, 14, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Phase marg.", IDC_STATIC, 371, 226, 44, 8),
        EDITTEXT(D::IDC_OUTER_PHM, 371, 235, 44, 14, ES_AUTOHSCROLL | ES_READONLY),
        EDITTEXT(D::IDC_PHMMIN, 7, 49, 6, 14, ES_AUTOHSCROLL).Not(WS_VISIBLE),
        PUSHBUTTON("&Start calculations", D::IDC_START, 315, 285, 15, 14),
        PUSHBUTTON("&Help", D::IDC_HELP_BUTTON, 385, 265, 35, 14),
        DEFPUSHBUTTON("&OK", IDOK, 385, 285, 35, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 335, 285, 45, 14),
    },
};
// The constructor hands CDialog nothing but the id IDD, so the template has to be registered under
// that id for the dialog to be built.
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr int kEquationSensor = 85;
constexpr int kStartBitmap = 149;


} // namespace

IMPLEMENT_DYNAMIC(CDLDataInput, CDialog)

BEGIN_MESSAGE_MAP(CDLDataInput, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_CBN_SELCHANGE(CDLDataInput::IDC_PLANT_COMBO, &CDLDataInput::OnPlantSelChange)
    ON_CBN_SELCHANGE(CDLDataInput::IDC_INNER_SENSOR_COMBO, &CDLDataInput::OnInnerSensorSelChange)
    ON_CBN_SELCHANGE(CDLDataInput::IDC_INNER_COMP_COMBO, &CDLDataInput::OnInnerCompensatorSelChange)
    ON_CBN_SELCHANGE(CDLDataInput::IDC_OUTER_SENSOR_COMBO, &CDLDataInput::OnOuterSensorSelChange)
    ON_CBN_SELCHANGE(CDLDataInput::IDC_OUTER_COMP_COMBO, &CDLDataInput::OnOuterCompensatorSelChange)
    ON_BN_CLICKED(CDLDataInput::IDC_PLANT_BUTTON, &CDLDataInput::OnPlantButton)
    ON_BN_CLICKED(CDLDataInput::IDC_INNER_SENSOR_BUTTON, &CDLDataInput::OnInnerSensorButton)
    ON_BN_CLICKED(CDLDataInput::IDC_INNER_COMP_BUTTON, &CDLDataInput::OnInnerCompensatorButton)
    ON_BN_CLICKED(CDLDataInput::IDC_OUTER_SENSOR_BUTTON, &CDLDataInput::OnOuterSensorButton)
    ON_BN_CLICKED(CDLDataInput::IDC_OUTER_COMP_BUTTON, &CDLDataInput::OnOuterCompensatorButton)
    ON_BN_CLICKED(CDLDataInput::IDC_INNER_MAP, &CDLDataInput::OnInnerSolutionMap)
    ON_BN_CLICKED(CDLDataInput::IDC_OUTER_MAP, &CDLDataInput::OnOuterSolutionMap)
    ON_BN_CLICKED(CDLDataInput::IDC_START, &CDLDataInput::OnStartCalculations)
    ON_BN_CLICKED(CDLDataInput::IDC_HELP_BUTTON, &CDLDataInput::OnHelp)
    ON_BN_CLICKED(IDOK, &CDLDataInput::OnOKButton)
END_MESSAGE_MAP()

CDLDataInput::CDLDataInput(CWnd* parent)
    : CDialog(IDD, parent), m_plant(CreatePlant(0)), m_outerPlant(CreatePlant(0))
{
}

// Defined here, where Plant.h makes CPlant a complete type, which a smart pointer needs in order
// to delete its object.
CDLDataInput::~CDLDataInput() = default;

// Fills the dialog's own m_plant, the one the plant combo, the pictures and the compatibility
// queries work from. The outer plant is a separate object with no combo of its own.
void CDLDataInput::SetInnerPlant(const CPlant& source) { CopyPlantInto(m_plant, source); }
void CDLDataInput::SetOuterPlant(const CPlant& source) { CopyPlantInto(m_outerPlant, source); }

// Ownership of the returned plant passes to the caller. Only the inner plant leaves this way.
std::unique_ptr<CPlant> CDLDataInput::TakePlant() { return loop_editors::TakePlant(m_plant); }

// A null m_plant and a plant of type 0 both give 0, which PlantLoaded takes as "no plant chosen".
// Callers can therefore ask for the type without testing the pointer first.
int CDLDataInput::PlantType() const { return m_plant ? m_plant->m_type : 0; }
bool CDLDataInput::PlantLoaded() const { return PlantType() != 0; }

void CDLDataInput::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    if (dx->m_bSaveAndValidate) {
        // Only these three names are read back. The compensator combos take no part in the
        // exchange in either direction; their handlers work with ids instead.
        DDX_CBString(dx, IDC_PLANT_COMBO, m_plantText);
        DDX_CBString(dx, IDC_INNER_SENSOR_COMBO, m_innerSensorText);
        DDX_CBString(dx, IDC_OUTER_SENSOR_COMBO, m_outerSensorText);
    } else {
        // The combos show the elements the dialog holds: selecting by the name last read would
        // take an empty name for the list's first item, shown as chosen but never loaded.
        SelectId(IDC_PLANT_COMBO, m_plantIds, PlantType());
        SelectId(IDC_INNER_SENSOR_COMBO, m_innerSensorIds, m_innerSensor.m_type);
        // Nothing here selects in the two compensator combos, so code that needs their selection
        // restored must call SelectId itself, as OnInitDialog and OnOuterCompensatorSelChange do.
        SelectId(IDC_OUTER_SENSOR_COMBO, m_outerSensorIds, m_outerSensor.m_type);
    }
    // Frequencies in engineering notation, as the single-loop dialog shows and reads them.
    DDX_Elect(dx, IDC_FMIN, m_fmin, loop_editors::kFormatRefusal);
    DDX_Elect(dx, IDC_FMAX, m_fmax, loop_editors::kFormatRefusal);
    DDX_Text(dx, IDC_INNER_PHM, m_innerPhM);
    // This edit is hidden but still takes part in every exchange, so its control has to stay in
    // the template.
    DDX_Text(dx, IDC_PHMMIN, m_PhMmin);
    // Crossover frequencies are held as text and phase margins as numbers. That is why an unset
    // design point is the string "0" together with the number 0.
    DDX_Text(dx, IDC_INNER_FC, m_innerFc);
    DDX_Text(dx, IDC_OUTER_FC, m_outerFc);
    DDX_Text(dx, IDC_OUTER_PHM, m_outerPhM);
}

// ---- Opening ----

void CDLDataInput::PlacePictureButtons()
{
    // The buttons keep their corners and take the size of their pictures.
    loop_editors::SizeButton(*this, IDC_PLANT_BUTTON, 230, 111);
    loop_editors::SizeButton(*this, IDC_INNER_SENSOR_BUTTON, 71, 78);
    loop_editors::SizeButton(*this, IDC_OUTER_SENSOR_BUTTON, 71, 78);
    loop_editors::SizeButton(*this, IDC_INNER_COMP_BUTTON, 191, 111);
    loop_editors::SizeButton(*this, IDC_OUTER_COMP_BUTTON, 191, 111);
}

// Copies the whole element, clears it, then puts the listed fields back one by one. A field added
// to CMetaFunci is lost on reopening unless it is listed here too. The type survives, so the
// picture and the outer sensor list built afterwards in OnInitDialog still match the compensator.
void CDLDataInput::KeepInnerCompensatorSettings()
{
    // Reopening keeps how the inner compensator is built, its carrier and its user modulator;
    // what the last design computed from them, and the reference, start afresh.
    const CMetaFunci kept = m_innerCompensator;
    m_innerCompensator.Clear();
    m_innerCompensator.m_type = kept.m_type;
    m_innerCompensator.m_R11 = kept.m_R11;
    m_innerCompensator.m_K1 = kept.m_K1;
    m_innerCompensator.m_K2 = kept.m_K2;
    m_innerCompensator.m_K3 = kept.m_K3;
    m_innerCompensator.m_X3 = kept.m_X3;
    // Only the first entry of m_Mn is carried over; the others stay as Clear leaves them.
    m_innerCompensator.m_Mn[0] = kept.m_Mn[0];
    m_innerCompensator.m_digital = kept.m_digital;
    m_innerCompensator.m_tableLoaded = kept.m_tableLoaded;
    m_innerCompensator.m_equation = kept.m_equation;
    // The sampling value comes back only together with its flag. Without m_ownTs, m_Ts stays as
    // Clear left it, so a value from the last design does not linger.
    if (kept.m_ownTs) {
        m_innerCompensator.m_ownTs = true;
        m_innerCompensator.m_Ts = kept.m_Ts;
    }
}

// Works down the chain in order, because each list is looked up with the types of the elements
// above it. With no plant, ResetInput clears the elements first and the fills below then produce
// empty lists, so a new design and a reopened one share the same path.
BOOL CDLDataInput::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_ORIGIN)->ShowWindow(SW_HIDE);
    PlacePictureButtons();

    m_dpiX = dv::Screen().LogicalDpiX();
    m_dpiY = dv::Screen().LogicalDpiY();
    GetDpiScale(m_dpiX, m_dpiY, m_scaleX, m_scaleY);
    m_innerMap.Place(SmallSolutionMap::kUpper, m_dpiX, m_dpiY);
    m_outerMap.Place(SmallSolutionMap::kLower, m_dpiX, m_dpiY);

    // The bitmap is a member because the button keeps only the handle and does not own it. If
    // loading fails, the button keeps its caption.
    if (m_startBitmap.LoadBitmap(kStartBitmap))
        static_cast<CButton*>(GetDlgItem(IDC_START))->SetBitmap(static_cast<HBITMAP>(m_startBitmap));

    FillPlantCombo();
    // A new design shows no plant in its combo; the elements below wait until one is chosen.
    if (!PlantLoaded()) ResetInput();
    SelectId(IDC_PLANT_COMBO, m_plantIds, PlantType());
    SetElementPicture(PlantType(), 0, 0, IDC_PLANT_BUTTON);

    FillInnerSensorCombo();
    SelectId(IDC_INNER_SENSOR_COMBO, m_innerSensorIds, m_innerSensor.m_type);
    SetElementPicture(m_innerSensor.m_type, 0, 0, IDC_INNER_SENSOR_BUTTON);

    FillInnerCompensatorCombo();
    // Runs before the selection and the picture below, which both read the restored m_type, and
    // before the small map is built from the element.
    KeepInnerCompensatorSettings();
    SelectId(IDC_INNER_COMP_COMBO, m_innerCompIds, m_innerCompensator.m_type);
    SetElementPicture(m_innerCompensator.m_type, 1, 0, IDC_INNER_COMP_BUTTON);
    UpdateInnerMapValidity();
    // A small map needs a plant to be computed from, so a new design skips this step and the one
    // for the outer loop.
    if (PlantLoaded()) BuildSmallMap(1);

    FillOuterSensorCombo();
    SelectId(IDC_OUTER_SENSOR_COMBO, m_outerSensorIds, m_outerSensor.m_type);
    SetElementPicture(m_outerSensor.m_type, 0, 1, IDC_OUTER_SENSOR_BUTTON);

    FillOuterCompensatorCombo();
    SelectId(IDC_OUTER_COMP_COMBO, m_outerCompIds, m_outerCompensator.m_type);
    SetElementPicture(m_outerCompensator.m_type, 0, 1, IDC_OUTER_COMP_BUTTON);
    UpdateOuterMapValidity();
    if (PlantLoaded()) BuildSmallMap(2);

    m_modified = 0;
    UpdateData(FALSE);
    // OK compares its data with these, read back as the fields show them.
    UpdateData(TRUE);
    // Taken after the round trip through the fields: if a field shows fewer digits than its value
    // holds, a snapshot of the original value would make an untouched dialog look changed.
    m_changes.Opened(Image());
    GetDlgItem(IDC_PHMMIN)->ShowWindow(SW_HIDE);

    // Centred on the work area's size alone.
    loop_editors::CentreOnWorkArea(*this);
    // TRUE leaves the initial focus to the dialog manager, since no control is given the focus
    // here.
    return TRUE;
}

// Brings the dialog to the state where only the plant can be chosen: the four elements below are
// cleared and disabled, and both design points and maps are off. m_plant itself is not touched,
// nor are the pictures, which OnInitDialog sets afterwards.
void CDLDataInput::ResetInput()
{
    EnablePair(IDC_PLANT_COMBO, IDC_PLANT_BUTTON, true);
    FillPlantCombo();
    Unload(m_innerSensor, IDC_INNER_SENSOR_COMBO, IDC_INNER_SENSOR_BUTTON, m_innerSensorIds);
    Unload(m_innerCompensator, IDC_INNER_COMP_COMBO, IDC_INNER_COMP_BUTTON, m_innerCompIds);
    Unload(m_outerSensor, IDC_OUTER_SENSOR_COMBO, IDC_OUTER_SENSOR_BUTTON, m_outerSensorIds);
    Unload(m_outerCompensator, IDC_OUTER_COMP_COMBO, IDC_OUTER_COMP_BUTTON, m_outerCompIds);
    ZeroInnerDesignPoint();
    ZeroOuterDesignPoint();
    SetInnerMapEnabled(false);
    SetOuterMapEnabled(false);
}

// ---- Combos ----

void CDLDataInput::FillCombo(int comboId, std::vector<int>& ids, const std::vector<int>& source, bool sensors)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    combo->ResetContent();
    ids.clear();
    for (int id : source) {
        // The id at position i belongs to the combo item at position i. This holds because items
        // are appended in the same order and the template gives the combos no CBS_SORT; a sorted
        // combo would pair names with the wrong ids.
        ids.push_back(id);
        combo->AddString(sensors ? m_pDoc->GetSensorComboName(id) : m_pDoc->GetRegulatorComboName(id));
    }
}

void CDLDataInput::FillPlantCombo()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PLANT_COMBO));
    combo->ResetContent();
    m_plantIds.clear();
    for (int id : m_pDoc->m_tcDL.GetPlants()) {
        m_plantIds.push_back(id);
        combo->AddString(GetPlantDisplayName(id));
    }
}

// Without a plant the list is empty, not unfiltered, so nothing can be picked out of turn.
void CDLDataInput::FillInnerSensorCombo()
{
    const std::vector<int> ids =
        PlantLoaded() ? m_pDoc->m_tcDL.GetInnerSensors(PlantType()) : std::vector<int>{};
    FillCombo(IDC_INNER_SENSOR_COMBO, m_innerSensorIds, ids, true);
}

// Testing the sensor is enough: a plant change clears the sensor, so a loaded sensor goes with the
// current plant.
void CDLDataInput::FillInnerCompensatorCombo()
{
    const std::vector<int> ids = m_innerSensor.IsEmpty()
                                     ? std::vector<int>{}
                                     : m_pDoc->m_tcDL.GetInnerCompensators(PlantType(), m_innerSensor.m_type);
    FillCombo(IDC_INNER_COMP_COMBO, m_innerCompIds, ids, false);
}

void CDLDataInput::FillOuterSensorCombo()
{
    const std::vector<int> ids =
        m_innerCompensator.IsEmpty()
            ? std::vector<int>{}
            : m_pDoc->m_tcDL.GetOuterSensors(PlantType(), m_innerSensor.m_type, m_innerCompensator.m_type);
    FillCombo(IDC_OUTER_SENSOR_COMBO, m_outerSensorIds, ids, true);
}

// The lookup uses the types of all four elements above. A change further up does not refill this
// list: it clears m_outerSensor and empties the combo, and the list is built again once an outer
// sensor is chosen.
void CDLDataInput::FillOuterCompensatorCombo()
{
    const std::vector<int> ids =
        m_outerSensor.IsEmpty()
            ? std::vector<int>{}
            : m_pDoc->m_tcDL.GetOuterCompensators(PlantType(), m_innerSensor.m_type, m_innerCompensator.m_type,
                                                   m_outerSensor.m_type);
    FillCombo(IDC_OUTER_COMP_COMBO, m_outerCompIds, ids, false);
}

void CDLDataInput::SelectId(int comboId, const std::vector<int>& ids, int id)
{
    loop_editors::SelectId(*this, comboId, ids, id);
}

int CDLDataInput::SelectedId(int comboId, const std::vector<int>& ids)
{
    return loop_editors::SelectedId(*this, comboId, ids);
}

// ---- Levels ----

void CDLDataInput::EnablePair(int comboId, int buttonId, bool enable)
{
    GetDlgItem(comboId)->EnableWindow(enable);
    GetDlgItem(buttonId)->EnableWindow(enable);
}

// Clears the element, its combo and its id list together, then disables the combo and the button.
// A caller that wants the element open for a new choice must call EnablePair after this, not
// before. The picture is left alone, so the handlers follow up with SetElementPicture and code 0.
void CDLDataInput::Unload(CMetaFunci& element, int comboId, int buttonId, std::vector<int>& ids)
{
    element.Clear();
    static_cast<CComboBox*>(GetDlgItem(comboId))->ResetContent();
    ids.clear();
    EnablePair(comboId, buttonId, false);
}

// Sets both the members and the edits, so that a later UpdateData in either direction cannot bring
// the old point back. The small map's m_shown is cleared as well and the window repainted without
// erasing its background.
void CDLDataInput::ZeroInnerDesignPoint()
{
    m_innerFc = "0";
    m_innerPhM = 0;
    // Written straight to the two edits: UpdateData(FALSE) would rewrite every field from its
    // member and discard a frequency limit that was typed but not yet read.
    SetDlgItemText(IDC_INNER_FC, "0");
    SetDlgItemText(IDC_INNER_PHM, "0");
    m_innerMap.m_shown = 0;
    Invalidate(FALSE);
}

void CDLDataInput::ZeroOuterDesignPoint()
{
    m_outerFc = "0";
    m_outerPhM = 0;
    SetDlgItemText(IDC_OUTER_FC, "0");
    SetDlgItemText(IDC_OUTER_PHM, "0");
    m_outerMap.m_shown = 0;
    Invalidate(FALSE);
}

// The flag in the small map and the button for the full map change together here, so the two ways
// to the map cannot disagree.
void CDLDataInput::SetInnerMapEnabled(bool enable)
{
    m_innerMap.m_enabled = enable;
    GetDlgItem(IDC_INNER_MAP)->EnableWindow(enable);
}

void CDLDataInput::SetOuterMapEnabled(bool enable)
{
    m_outerMap.m_enabled = enable;
    GetDlgItem(IDC_OUTER_MAP)->EnableWindow(enable);
}

// ---- The chain ----

void CDLDataInput::OnPlantSelChange()
{
    // Looking at the next element alone is enough to know whether anything would be lost, because
    // the later ones can only be loaded after it. With nothing to lose, the question is null. The
    // sensor and inner compensator handlers follow the same rule.
    const char* question =
        m_innerSensor.IsEmpty()
            ? nullptr
            : "You are about to change the plant.\nIf you continue \ninner sensor,\ninner regulator, \nouter "
              "sensor,\nand outer regulator, \nwill be unloaded, in addition cross frequency and phase margin will "
              "be set to zero.\nDo you wish to continue?";
    const int id = loop_editors::ChangePlant(*this, IDC_PLANT_COMBO, m_plantIds, PlantType(), question, m_plant,
                                             [this](bool isNew) { return EditPlant(isNew); });
    // A negative id means the change did not go through, so the rest of the chain must stay as it
    // is. The other selection handlers rely on the same result.
    if (id < 0) return;
    m_modified = 1;
    SetElementPicture(id, 0, 0, IDC_PLANT_BUTTON);
    // The order matters: Unload disables the pair, EnablePair opens it again, and the fill asks
    // PlantType(), which by now has to be that of the new plant.
    Unload(m_innerSensor, IDC_INNER_SENSOR_COMBO, IDC_INNER_SENSOR_BUTTON, m_innerSensorIds);
    EnablePair(IDC_INNER_SENSOR_COMBO, IDC_INNER_SENSOR_BUTTON, true);
    FillInnerSensorCombo();
    Unload(m_innerCompensator, IDC_INNER_COMP_COMBO, IDC_INNER_COMP_BUTTON, m_innerCompIds);
    ZeroInnerDesignPoint();
    SetInnerMapEnabled(false);
    SetElementPicture(0, 0, 0, IDC_INNER_SENSOR_BUTTON);
    SetElementPicture(0, 1, 0, IDC_INNER_COMP_BUTTON);
    UnloadOuterStage();
}

// Shared by the plant, inner sensor and inner compensator handlers, since the whole outer loop is
// built on the inner one. It leaves the outer sensor disabled with an empty list, and those
// handlers do not reopen it themselves.
void CDLDataInput::UnloadOuterStage()
{
    Unload(m_outerSensor, IDC_OUTER_SENSOR_COMBO, IDC_OUTER_SENSOR_BUTTON, m_outerSensorIds);
    Unload(m_outerCompensator, IDC_OUTER_COMP_COMBO, IDC_OUTER_COMP_BUTTON, m_outerCompIds);
    ZeroOuterDesignPoint();
    SetOuterMapEnabled(false);
    SetElementPicture(0, 0, 1, IDC_OUTER_SENSOR_BUTTON);
    SetElementPicture(0, 0, 1, IDC_OUTER_COMP_BUTTON);
}

void CDLDataInput::OnInnerSensorSelChange()
{
    const char* question = m_innerCompensator.IsEmpty()
                               ? nullptr
                               : "You are about to change the sensor.\nIf you continue \ninner regulator, \nouter "
                                 "sensor,\nand outer regulator, \nwill be unloaded, in addition cross frequency and "
                                 "phase margin will be set to zero.\nDo you wish to continue?";
    const int id = loop_editors::ChangeSelection(
        *this, IDC_INNER_SENSOR_COMBO, m_innerSensorIds, m_innerSensor.m_type, question, [this](int chosen, bool isNew) {
            // The equation sensor has an editor of its own; the other ids share EditSensor, where
            // 1 stands for the inner loop and 2 for the outer.
            return chosen == kEquationSensor
                       ? EditInnerEquationSensor(isNew)
                       : EditSensor(IDC_INNER_SENSOR_COMBO, m_innerSensor, 1, isNew, m_innerSensorIds);
        });
    if (id < 0) return;
    m_modified = 1;
    SetElementPicture(m_innerSensor.m_type, 0, 0, IDC_INNER_SENSOR_BUTTON);
    Unload(m_innerCompensator, IDC_INNER_COMP_COMBO, IDC_INNER_COMP_BUTTON, m_innerCompIds);
    // Only the compensator directly below is opened. Its list is looked up with
    // m_innerSensor.m_type, so the editor has to have stored the new sensor before this point.
    EnablePair(IDC_INNER_COMP_COMBO, IDC_INNER_COMP_BUTTON, true);
    FillInnerCompensatorCombo();
    ZeroInnerDesignPoint();
    SetInnerMapEnabled(false);
    SetElementPicture(0, 1, 0, IDC_INNER_COMP_BUTTON);
    UnloadOuterStage();
}

void CDLDataInput::OnInnerCompensatorSelChange()
{
    const char* question = m_outerSensor.IsEmpty()
                               ? nullptr
                               : "You are about to change the inner regulator.\nIf you continue \nouter sensor\nand "
                                 "outer regulator, \nwill be unloaded, in addition cross frequency and phase margin "
                                 "will be set to zero.\nDo you wish to continue?";
    const int id = loop_editors::ChangeSelection(
        *this, IDC_INNER_COMP_COMBO, m_innerCompIds, m_innerCompensator.m_type, question, [this](int chosen, bool isNew) {
            return IsEquationCompensator(chosen)
                       ? EditInnerEquationCompensator(chosen, isNew)
                       : EditCompensator(IDC_INNER_COMP_COMBO, m_innerCompensator, m_innerModulator, 1, isNew);
        });
    if (id < 0) return;
    const bool equation = IsEquationCompensator(id);
    m_modified = 1;
    SetElementPicture(m_innerCompensator.m_type, 1, 0, IDC_INNER_COMP_BUTTON);
    ZeroInnerDesignPoint();
    // The map serves to pick a design point, which an equation does not have, so it is enabled for
    // the other compensators only.
    SetInnerMapEnabled(!equation);
    UnloadOuterStage();
    // An equation has no design point to pick: its loop is calculated at once.
    if (equation) AfterInnerEquationCompensator();
}

void CDLDataInput::OnOuterSensorSelChange()
{
    const char* question = m_outerCompensator.IsEmpty()
                               ? nullptr
                               : "You are about to change the outer sensor.\nIf you continue outer regulator will be "
                                 "unloaded, in addition cross frequency and phase margin will be set to zero.\nDo you "
                                 "wish to continue?";
    const int id = loop_editors::ChangeSelection(
        *this, IDC_OUTER_SENSOR_COMBO, m_outerSensorIds, m_outerSensor.m_type, question, [this](int chosen, bool isNew) {
            return chosen == kEquationSensor
                       ? EditOuterEquationSensor(isNew)
                       : EditSensor(IDC_OUTER_SENSOR_COMBO, m_outerSensor, 2, isNew, m_outerSensorIds);
        });
    if (id < 0) return;
    m_modified = 1;
    // Nothing on the inner side is touched, because the inner loop comes before the outer sensor
    // in the chain. Only the outer compensator and the outer design point are dropped.
    Unload(m_outerCompensator, IDC_OUTER_COMP_COMBO, IDC_OUTER_COMP_BUTTON, m_outerCompIds);
    EnablePair(IDC_OUTER_COMP_COMBO, IDC_OUTER_COMP_BUTTON, true);
    ZeroOuterDesignPoint();
    SetOuterMapEnabled(false);
    FillOuterCompensatorCombo();
    SetElementPicture(m_outerSensor.m_type, 0, 1, IDC_OUTER_SENSOR_BUTTON);
    SetElementPicture(0, 0, 1, IDC_OUTER_COMP_BUTTON);
}

void CDLDataInput::OnOuterCompensatorSelChange()
{
    // The design point shown is read from the edits as they are now.
    UpdateData(TRUE);
    // This is the end of the chain, so the only thing to lose is the design point. With "0" and 0
    // in the fields the change goes ahead unasked; with, say, "2500" and 60 the user is asked
    // first.
    const char* question = m_outerFc == "0" && m_outerPhM == 0
                               ? nullptr
                               : "You are about to change the outer regulator.\nIf you continue  cross frequency and "
                                 "phase margin for outer loop will be set to zero.\nDo you wish to continue?";
    const int id = loop_editors::ChangeSelection(
        *this, IDC_OUTER_COMP_COMBO, m_outerCompIds, m_outerCompensator.m_type, question, [this](int chosen, bool isNew) {
            return IsEquationCompensator(chosen)
                       ? EditOuterEquationCompensator(chosen, isNew)
                       : EditCompensator(IDC_OUTER_COMP_COMBO, m_outerCompensator, m_outerModulator, 2, isNew);
        });
    if (id < 0) return;
    const bool equation = IsEquationCompensator(id);
    m_modified = 1;
    SetElementPicture(m_outerCompensator.m_type, 0, 1, IDC_OUTER_COMP_BUTTON);
    // A provisional design point that stands only while the outer loop is being calculated. Each
    // way out of AfterOuterCompensator sets it back to zero, so 10000 and 65 do not remain as the
    // user's choice.
    m_outerFc = "10000";
    m_outerPhM = 65.0;
    UpdateData(FALSE);
    // UpdateData(FALSE) does not cover the compensator combos, so the new selection is set
    // explicitly.
    SelectId(IDC_OUTER_COMP_COMBO, m_outerCompIds, id);
    AfterOuterCompensator(equation);
}

// Tries the calculation before offering a map. On failure the compensator stays loaded, so its
// data can be corrected through the picture button, while the design point and the map are
// withdrawn. On success an ordinary compensator gets its map, and an equation gets none.
void CDLDataInput::AfterOuterCompensator(bool equation)
{
    if (!CalculateOuterLoop(0)) {
        AfxMessageBox("Equivalent plant for outer loop  cannot be calculated with data introduced, please fix the "
                      "problem and try again.");
        ZeroOuterDesignPoint();
        SetOuterMapEnabled(false);
        return;
    }
    if (!equation) {
        BuildSmallMap(2);
        SetOuterMapEnabled(true);
        // Follows BuildSmallMap so that m_shown ends at 0 whatever the build left in it: a new map
        // starts with no point picked.
        ZeroOuterDesignPoint();
        return;
    }
    ZeroOuterDesignPoint();
    SetOuterMapEnabled(false);
    m_modified = 1;
    UpdateData(FALSE);
}

// ---- Picture buttons ----

void CDLDataInput::OnPlantButton()
{
    // Editing the loaded plant keeps the sensors and compensators, unlike choosing another one in
    // the combo. Both design points are dropped, because each was picked for the old plant data. A
    // cancelled editor changes nothing here.
    if (!EditPlant(false)) return;
    m_modified = 1;
    SetInnerMapEnabled(true);
    ZeroInnerDesignPoint();
    ZeroOuterDesignPoint();
    SetOuterMapEnabled(false);
}

void CDLDataInput::OnInnerSensorButton()
{
    const bool confirmed = m_innerSensor.m_type == kEquationSensor
                               ? EditInnerEquationSensor(false)
                               : EditSensor(IDC_INNER_SENSOR_COMBO, m_innerSensor, 1, false, m_innerSensorIds);
    if (!confirmed) return;
    m_modified = 1;
    SetInnerMapEnabled(true);
    ZeroInnerDesignPoint();
    // The outer loop rests on the inner one, so a change to the inner sensor invalidates the outer
    // design point too.
    ZeroOuterDesignPoint();
    SetOuterMapEnabled(false);
}

void CDLDataInput::OnInnerCompensatorButton()
{
    const int type = m_innerCompensator.m_type;
    const bool equation = IsEquationCompensator(type);
    const bool confirmed =
        equation ? EditInnerEquationCompensator(type, false)
                 : EditCompensator(IDC_INNER_COMP_COMBO, m_innerCompensator, m_innerModulator, 1, false);
    if (!confirmed) return;
    ZeroInnerDesignPoint();
    SetInnerMapEnabled(!equation);
    ZeroOuterDesignPoint();
    SetOuterMapEnabled(false);
    // The picture can change though the type does not: an equation for which IsEquationOnZ becomes
    // true goes from picture 101 to 102, and a new m_aux can add or remove the supply resistor.
    SetElementPicture(m_innerCompensator.m_type, 1, 0, IDC_INNER_COMP_BUTTON);
    m_modified = 1;
}

void CDLDataInput::OnOuterSensorButton()
{
    const bool confirmed = m_outerSensor.m_type == kEquationSensor
                               ? EditOuterEquationSensor(false)
                               : EditSensor(IDC_OUTER_SENSOR_COMBO, m_outerSensor, 2, false, m_outerSensorIds);
    if (!confirmed) return;
    SetOuterMapEnabled(true);
    // Only the outer point is cleared; the inner loop does not depend on this sensor.
    ZeroOuterDesignPoint();
    m_modified = 1;
}

void CDLDataInput::OnOuterCompensatorButton()
{
    const int type = m_outerCompensator.m_type;
    const bool equation = IsEquationCompensator(type);
    const bool confirmed =
        equation ? EditOuterEquationCompensator(type, false)
                 : EditCompensator(IDC_OUTER_COMP_COMBO, m_outerCompensator, m_outerModulator, 2, false);
    if (!confirmed) return;
    m_modified = 1;
    AfterOuterCompensator(equation);
    // Done even when the calculation failed, because the edited compensator is still loaded and
    // its picture must match it.
    SetElementPicture(m_outerCompensator.m_type, 0, 1, IDC_OUTER_COMP_BUTTON);
}

void CDLDataInput::OnHelp() { OpenHelpTopic(12); }

// ---- Pictures ----

CBitmap& CDLDataInput::BitmapFor(int buttonId)
{
    // One bitmap per button, held as a member, since a button shows a handle it does not own and
    // the bitmap must live as long as it is on display. The outer compensator uses the default
    // slot.
    switch (buttonId) {
    case IDC_PLANT_BUTTON: return m_bitmaps[0];
    case IDC_INNER_SENSOR_BUTTON: return m_bitmaps[1];
    case IDC_INNER_COMP_BUTTON: return m_bitmaps[2];
    case IDC_OUTER_SENSOR_BUTTON: return m_bitmaps[3];
    default: return m_bitmaps[4];
    }
}

// Shows the picture for an element code, where 0 means nothing is loaded. Here loop is 0 for the
// inner loop and 1 for the outer, while the editors and BuildSmallMap count them as 1 and 2. Each
// call replaces the button's previous bitmap.
void CDLDataInput::SetElementPicture(int code, int variant, int loop, int buttonId)
{
    auto* button = static_cast<CButton*>(GetDlgItem(buttonId));
    CBitmap& bitmap = BitmapFor(buttonId);
    // The old bitmap has to be released first, because a CBitmap must be empty before another one
    // is loaded into it.
    bitmap.DeleteObject();
    if (code == 0) {
        const UINT empty = buttonId == IDC_PLANT_BUTTON                                        ? 220
                           : buttonId == IDC_INNER_SENSOR_BUTTON || buttonId == IDC_OUTER_SENSOR_BUTTON ? 221
                           : buttonId == IDC_INNER_COMP_BUTTON || buttonId == IDC_OUTER_COMP_BUTTON    ? 222
                                                                                                        : 224;
        // Without the empty picture the button shows its caption.
        button->SetBitmap(bitmap.LoadBitmap(empty) ? static_cast<HBITMAP>(bitmap) : nullptr);
        return;
    }
    if (code == kEquationSensor) {
        const CMetaFunci& sensor = buttonId == IDC_INNER_SENSOR_BUTTON ? m_innerSensor : m_outerSensor;
        // The equation id is not a picture code. An inner sensor of type 85 becomes 104 if its
        // equation is on Z and 103 if not; compensators become 102 or 101 in the same way. The
        // element is found from the button, not from the loop argument.
        code = IsEquationOnZ(sensor.m_equation) ? 104 : 103;
    } else if (IsEquationCompensator(code)) {
        const CMetaFunci& compensator = buttonId == IDC_INNER_COMP_BUTTON ? m_innerCompensator : m_outerCompensator;
        code = IsEquationOnZ(compensator.m_equation) ? 102 : 101;
    }
    const CBmpPixs* pixels = nullptr;
    // Also guards the use of m_plant below, which may be null when no plant is loaded.
    if (!PlantLoaded()) {
        pixels = getBMPPixs(code, variant, loop);
    } else {
        const CMetaFunci& compensator = loop == 0 ? m_innerCompensator : m_outerCompensator;
        // An unattenuated compensator regulating above the output needs the resistor to its
        // supply in its picture.
        const bool toSupply = (code == 34 || code == 35 || code == 36) && !compensator.IsEmpty() &&
                              compensator.m_aux > m_plant->GetParamA();
        // The comparison is strict. With code 35 and GetParamA() at 3.3, an m_aux of 5 selects the
        // picture with the extra argument 1, while an m_aux of exactly 3.3 keeps the plain one.
        // Equation compensators never get here as 34 to 36, since their code was replaced above.
        pixels = toSupply ? getBMPPixs(code, variant, loop, 1) : getBMPPixs(code, variant, loop);
    }
    loop_editors::ShowPicture(*this, buttonId, bitmap, pixels);
}
