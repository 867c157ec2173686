// The element editors of the peak-current-mode data input.
#include "inputdlg/PeakCMCDataIn.h"
#include "inputdlg/ElementDialogs.h"

#include "core/CompensatorKinds.h"
#include "document/CtrolDoc.h"
#include "inputdlg/EquationEditorRun.h"
#include "plants/PlantTiming.h"
#include "inputdlg/LoopEditors.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"

#include <algorithm>

using namespace loop_editors;

namespace {

// EditCompensator shows this when m_K1 does not exceed m_K2. Equal values are refused too, since
// they leave the carrier no swing.
constexpr const char* kCarrierRefusal = "Peak voltage (Vp) should be greater than valley voltage (Vv).";

} // namespace

// The editors open their dialogs only through these three virtual functions, so a derived class
// can answer a request without showing a window. A false return makes the calling editor stop and
// return false as well.
bool CPeakCMCDataIn::RunPlantDialog(CPlant& plant, bool fromDefaults)
{
    return RunModelPlantDialog(this, plant, m_pDoc, fromDefaults);
}
bool CPeakCMCDataIn::RunElementDialog(ElementDialogRequest& request) { return RunElementParameterDialog(this, request); }
bool CPeakCMCDataIn::RunEquationEditor(EquationEditorRequest& request)
{
    // The equation editor gets a plain pointer to the plant; ownership stays with m_plant.
    return RunEquationEditorDialog(this, request, m_plant.get());
}

// Runs the plant dialog directly on m_plant and then refreshes Tsw from it. The index only proves
// that the plant is one of the listed ones: a new plant is looked up by the combo's selection, an
// existing one by its type.
bool CPeakCMCDataIn::EditPlant(bool isNew)
{
    const int index = isNew ? static_cast<CComboBox*>(GetDlgItem(IDC_PLANT_COMBO))->GetCurSel()
                            : static_cast<int>(std::find(m_plantIds.begin(), m_plantIds.end(), PlantType()) -
                                               m_plantIds.begin());
    // A type that is not listed makes std::find return the end, so the index equals the size. With
    // five ids it is 5 and is refused here, as is the -1 of an empty selection.
    if (index < 0 || index >= static_cast<int>(m_plantIds.size())) {
        AfxMessageBox("Please, select a plant and try again");
        return false;
    }
    if (!RunPlantDialog(*m_plant, isNew || !PlantLoaded())) return false;
    m_modified = 1;
    const double fsw = m_plant->GetFsw();
    // Tsw is the switching period: 100000 Hz gives 0.00001 s. A frequency of zero or less stores 0
    // and so avoids the division.
    Tsw() = fsw > 0 ? 1 / fsw : 0;
    return true;
}

// The sensor is always the one selected in the combo; isNew only decides whether the dialog starts
// from defaults or from the stored values. The type is found from the selected name through the
// document, so the combo's texts must be names that GetSensorComboId knows.
bool CPeakCMCDataIn::EditSensor(bool isNew)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR_COMBO));
    const int index = combo->GetCurSel();
    if (index < 0) {
        AfxMessageBox("Please, select a sensor and try again");
        return false;
    }
    ElementDialogRequest request;
    combo->GetLBText(index, request.name);
    request.type = m_pDoc->GetSensorComboId(request.name);
    request.designType = kDesignType;
    request.doc = m_pDoc;
    request.loopPosition = 2;
    const int type = request.type;
    // This dialog edits the dividers and the isolated sensor; other sensors take only their type.
    const bool rows = type == 18 || type == 19 || type == 50;
    request.fromDefaults = m_sensor.IsEmpty() || isNew;
    const double Vo = m_plant->GetParamA();
    if (request.fromDefaults) request.Vo = Vo;
    else if (rows) PrefillSensorRows(m_sensor, type, Vo, request);
    // Type 19 skips the dialog, and its request goes to ApplySensorRows as prepared above. For the
    // other types a cancel returns here, before m_sensor is touched.
    if (type != 19 && !RunElementDialog(request)) return false;
    if (rows) ApplySensorRows(m_sensor, type, request);
    else m_sensor.m_type = type;
    m_modified = 1;
    return true;
}

// Fills a request from m_compensator, runs the dialog and reads the rows back by position, so each
// row number must mean the same in both halves. The combo and m_compensatorIds must also share one
// order, because a single index gives both the type and the name.
bool CPeakCMCDataIn::EditCompensator(bool isNew)
{
    const int index = isNew ? static_cast<CComboBox*>(GetDlgItem(IDC_COMPENSATOR_COMBO))->GetCurSel()
                            : FindCompensatorIndex(m_compensator.m_type);
    if (index < 0 || index >= static_cast<int>(m_compensatorIds.size())) {
        AfxMessageBox("Please, select a regulator and try again");
        return false;
    }
    ElementDialogRequest request;
    request.type = m_compensatorIds[static_cast<size_t>(index)];
    static_cast<CComboBox*>(GetDlgItem(IDC_COMPENSATOR_COMBO))->GetLBText(index, request.name);
    request.designType = kDesignType;
    request.doc = m_pDoc;
    request.loopPosition = 2;
    request.fromDefaults = m_compensator.IsEmpty() || isNew;
    request.digital = m_compensator.m_digital;
    if (!request.fromDefaults) {
        // Row 0 only shows the modulator gain, with 0.2 when there is no modulator yet. It is not
        // read back after OK.
        request.rows[0] = m_modulator.IsEmpty() ? CString("0.2") : Text(ModulatorGain(m_modulator));
        request.rows[1] = Text(m_compensator.m_R11);
        request.rows[2] = Text(m_compensator.m_aux);
        request.rows[3] = Text(m_compensator.m_K1);
        request.rows[4] = Text(m_compensator.m_K2);
        request.rows[5] = Text(m_compensator.m_K3);
        request.rows[7] = Text(m_compensator.m_td);
        request.rows[8] = Text(m_compensator.m_fs);
        request.rows[9] = Text(m_compensator.m_bits);
    }
    request.fsw = m_plant->GetFsw();
    request.plantType = PlantType();
    if (PlantLoaded()) request.Vo = m_plant->GetParamA();
    if (!RunElementDialog(request)) return false;
    m_compensator.m_K1 = Number(request.rows[3]);
    m_compensator.m_K2 = Number(request.rows[4]);
    m_compensator.m_K3 = Number(request.rows[5]);
    if (m_compensator.m_K1 - m_compensator.m_K2 <= 0) {
        AfxMessageBox(kCarrierRefusal, MB_ICONERROR);
        return false;
    }
    // The gain is worked out again from the switching frequency and the values of rows 3 to 5, so
    // this call has to follow their reading and the check of the carrier's voltages.
    SetGainModulator(m_modulator, plant_timing::CarrierGain(request.fsw, m_compensator.m_K3, m_compensator.m_K1,
                                                       m_compensator.m_K2));
    m_compensator.m_X3 = false;
    m_compensator.m_type = request.type;
    m_compensator.m_R11 = Number(request.rows[1]);
    m_compensator.m_aux = Number(request.rows[2]);
    m_compensator.m_td = Number(request.rows[7]);
    m_compensator.m_fs = Number(request.rows[8]);
    m_compensator.m_bits = static_cast<int>(Number(request.rows[9]));
    m_compensator.m_digital = request.digital;
    m_modified = 1;
    return true;
}

// Edits the ramp and the attenuation. The results are kept twice, in m_values through Se() and
// Att() and in m_pcmcModulator, and the two must stay equal.
bool CPeakCMCDataIn::EditModulator(bool isNew)
{
    ElementDialogRequest request;
    request.type = 72;
    request.name = "Peak current modulator";
    request.doc = m_pDoc;
    request.designType = kDesignType;
    request.Vo = m_plant->GetParamA();
    request.Vin = m_plant->GetParamB();
    request.L = m_plant->m_L;
    request.fsw = m_plant->GetFsw();
    request.plantType = PlantType();
    request.Nt = m_plant->m_Nt;
    request.Lm = m_plant->m_Lm;
    request.mode = static_cast<int>(m_plant->m_mode);
    // Rs comes from m_values, where it is 0 until it has been set.
    request.Rs = Rs();
    request.modulatorValues[0] = m_pcmcModulator.m_Mn[6];
    request.modulatorValues[1] = m_pcmcModulator.m_Mn[8];
    request.fromDefaults = m_pcmcModulator.IsEmpty() || isNew;
    if (!request.fromDefaults) request.rows[0] = Text(m_pcmcModulator.m_Mn[6]);
    if (!RunElementDialog(request)) return false;
    Se() = Number(request.rows[0]);
    Att() = Number(request.rows[3]);
    // The order here is Se, then Att, the reverse of their places in m_values.
    const double p[2] = {Se(), Att()};
    m_pcmcModulator.SetParameters(72, 0, 2, p);
    m_pcmcModulator.m_type = 72;
    m_modified = 1;
    // The voltage sensor opens once the current sensor (type 73) is there as well. The combo is
    // filled only while no ids are loaded, so a later edit keeps its list.
    if (m_currentSensor.m_type == 73) {
        GetDlgItem(IDC_SENSOR_COMBO)->EnableWindow(TRUE);
        GetDlgItem(IDC_SENSOR_BUTTON)->EnableWindow(TRUE);
        if (m_sensorIds.empty()) FillSensorCombo();
    }
    return true;
}

// The editor works on a copy of m_sensor, so a cancel leaves the stored sensor as it was. The
// copy's type is set to 85 because it may still carry that of another sensor.
bool CPeakCMCDataIn::EditEquationSensor(bool isNew)
{
    UpdateData(TRUE);
    EquationEditorRequest request;
    request.element = m_sensor;
    request.kind = 85;
    request.element.m_type = 85;
    request.fmin = m_fmin;
    request.fmax = m_fmax;
    request.isNew = m_sensor.IsEmpty() || isNew;
    request.presetPlant = -1;
    if (!RunEquationEditor(request)) return false;
    m_sensor = request.element;
    m_modified = 1;
    loop_editors::ShowPicture(*this, IDC_SENSOR_BUTTON, BitmapFor(IDC_SENSOR_BUTTON),
                              getBMPPixs(IsEquationOnZ(m_sensor.m_equation) ? 104 : 103, 0, 1));
    return true;
}

// Works on a copy like EditEquationSensor, but m_compensator is replaced only after both the
// editor and SetEquationModulator succeed. A failure in either keeps the former compensator and
// its picture.
bool CPeakCMCDataIn::EditEquationCompensator(int type, bool isNew)
{
    UpdateData(TRUE);
    EquationEditorRequest request;
    request.element = m_compensator;
    request.kind = type;
    request.element.m_type = type;
    request.fmin = m_fmin;
    request.fmax = m_fmax;
    request.isNew = m_compensator.IsEmpty() || isNew;
    request.presetPlant = -1;
    if (!RunEquationEditor(request)) return false;
    // The loop still needs its modulator: the user's, else the carrier's.
    if (!SetEquationModulator(request.element, m_modulator, m_plant->GetFsw(), true)) return false;
    m_compensator = request.element;
    SetCompensatorPicture(type);
    m_modified = 1;
    return true;
}
