// CDataInpu: the editors of the plant, the sensor and the compensator, and how the values they
// confirm become the sensor's, the compensator's and the modulator's parameters.
#include "inputdlg/DataInpu.h"

#include "document/CtrolDoc.h"
#include "inputdlg/EquationEditorRun.h"
#include "inputdlg/Planta.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/ui/DigitalCompData.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantTiming.h"
#include "plants/ui/PlantDlg.h"
#include "plants/ui/PlantTxtDlg.h"

#include "platform/base/Services.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kEquationSensor = 85;

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// These ids send EditCompensator to the digital dialog, whose result is a 13-value record. Any
// other id goes through the analog dialog and its ramp fields.
bool IsDigitalCompensator(int id) { return id == 56 || id == 57 || id == 87; }

CString Eng(double x) { return NumbToElect(x, true); }

// Text that cannot be read as a number gives 0, so callers cannot tell it from a typed zero.
double Number(const CString& text)
{
    double x = 0;
    return ElectToNumb(text, x) ? x : 0.0;
}

// A plant whose every stored value is zero was just created and never given values.
bool HasNoValues(CPlant& plant)
{
    // A plant that exposes no values at all also passes, because all_of is true for an empty list.
    const std::vector<double*> all = plant.GetAllValuePtrs();
    return std::all_of(all.begin(), all.end(), [](const double* p) { return *p == 0.0; });
}

} // namespace

// For a sensed current of 5 and a gain of 0.2 the term is 1. Other sensor ids give 0.
double CDataInpu::GetCurrentSensorTerm(int sensorId, double gain) const
{
    if (sensorId != 20 && sensorId != 21) return 0.0;
    return m_pPlant->GetSensedCurrent() * gain;
}

int CDataInpu::ChosenId(bool fromCombo, int comboId, const std::vector<int>& ids, int current, const char* refusal)
{
    // Any negative id counts as no choice. The message is shown here, so callers just return false
    // without a second one.
    const int id = fromCombo ? SelectedId(comboId, ids) : (Contains(ids, current) ? current : -1);
    if (id < 0) AfxMessageBox(refusal);
    return id;
}

// ---- Plant ----

bool CDataInpu::EditPlant(bool fromCombo)
{
    const int id = ChosenId(fromCombo, IDC_PLANT_COMBO, m_plantIds, PlantType(), "Please, select a plant and try again");
    if (id < 0) return false;
    // The class of the plant copy decides which editor opens, not the id, so the copy must already
    // match the chosen plant when this runs.
    if (m_pPlant->IsTxtFile()) return EditTextFilePlant(id, false);
    if (m_pPlant->IsSourceCode()) return EditEquationPlant(id, false);
    return EditModelPlant(id, false);
}

// Same choice of editor as EditPlant, but the id comes from the caller, so the combo is not
// consulted and no refusal is shown. The caller also decides whether the editor starts from
// defaults.
bool CDataInpu::EditPresetPlant(int id, bool fromDefaults)
{
    if (m_pPlant->IsTxtFile()) return EditTextFilePlant(id, fromDefaults);
    if (m_pPlant->IsSourceCode()) return EditEquationPlant(id, fromDefaults);
    return EditModelPlant(id, fromDefaults);
}

bool CDataInpu::EditModelPlant(int, bool fromDefaults)
{
    // The dialog works on the plant copy itself: it gets the pointer, and nothing is copied back
    // after OK.
    CPlantDlg dlg(m_pPlant.get(), m_pDoc, this);
    dlg.m_newPlant = fromDefaults || m_pPlant->IsEmpty() || HasNoValues(*m_pPlant);
    if (dlg.DoModal() != IDOK) return false;
    m_dataChanged = 1;
    return true;
}

void CDataInpu::TakeEditedPlant(const CPlant& edited)
{
    *m_pPlant = edited;
    // A measured table of a few points is no frequency range to study.
    const int n = m_pPlant->SampleCount();
    // The first and last points are taken as the limits without a search, which relies on the
    // table being in ascending frequency. Four points from 10 Hz to 100 kHz set that range; three
    // points leave the former one.
    if (n > 3) {
        m_fmin = m_pPlant->m_freq[0];
        m_fmax = m_pPlant->m_freq[n - 1];
    }
    // Writes the members into the controls, so the new range shows at once. Without a window there
    // are no controls to fill.
    if (m_hWnd) UpdateData(FALSE);
}

// The equation editors of the sensor and the compensator call this on cancel too. EndDialog only
// marks the dialog to close, so callers still run on and must return false themselves.
void CDataInpu::EndWhenNotFromButton()
{
    // Opening a design from a plant file or an equation cannot go on without that plant.
    if (!m_plantButtonFlag && m_hWnd) EndDialog(IDCANCEL);
}

bool CDataInpu::EditTextFilePlant(int id, bool)
{
    CPlantTxtDlg dlg(this);
    dlg.SetPlant(*m_pPlant);
    dlg.m_plantKind = id;
    if (dlg.DoModal() != IDOK) {
        EndWhenNotFromButton();
        return false;
    }
    TakeEditedPlant(dlg.Plant());
    // Set after TakeEditedPlant, because the assignment there replaces the plant's contents and
    // would overwrite a mark made earlier.
    m_pPlant->m_tableLoaded = 1;
    m_dataChanged = 1;
    return true;
}

bool CDataInpu::EditEquationPlant(int id, bool fromDefaults)
{
    EquationEditRequest request;
    // The editor gets a local copy of the plant's CMetaFunci part, so a cancelled edit leaves the
    // plant as it was. The request only points to this copy, which must outlive the editor call.
    CMetaFunci element = *m_pPlant;
    request.element = &element;
    request.typeId = id;
    request.kind = EquationEditRequest::kPlant;
    request.delay = m_pPlant->m_td;
    request.delayOn = m_pPlant->m_td != 0;
    request.fromDefaults = fromDefaults || m_pPlant->IsEmpty();
    request.presetKind = m_presetKind;
    request.openMode = m_openMode;
    if (!RunEquationEditor(request)) {
        EndWhenNotFromButton();
        return false;
    }
    // The type the editor left in the element wins; the requested id serves only when that type is
    // 0.
    std::unique_ptr<CPlant> edited(CreatePlant(element.m_type ? element.m_type : id));
    // Only the CMetaFunci part is filled from the editor. Whatever CPlant and its derived class
    // add stays as CreatePlant made it.
    static_cast<CMetaFunci&>(*edited) = element;
    // Assignment cannot change the class of an existing object, so the copy is replaced first when
    // the classes differ. Pointers taken earlier from m_pPlant are then no longer valid.
    if (typeid(*edited) != typeid(*m_pPlant)) m_pPlant.reset(CreatePlant(edited->m_type));
    TakeEditedPlant(*edited);
    m_dataChanged = 1;
    return true;
}

// ---- Sensor ----

bool CDataInpu::EditSensor(bool fromCombo)
{
    const int id = ChosenId(fromCombo, IDC_SENSOR_COMBO, m_sensorIds, m_sensor.m_type, "Please, select a sensor and try again");
    if (id < 0) return false;
    const double Vo = m_pPlant->GetParamA();
    // Stored values are shown only when the same sensor is edited again. A different id starts
    // from defaults, since the old values belong to another sensor.
    const bool fromDefaults = m_sensor.IsEmpty() || id != m_sensor.m_type;
    CPlanta dlg(this);
    // Sensor 19 has nothing to ask: the dialog is skipped and its two parameters are fixed at 1
    // below.
    if (id != 19) {
        dlg.m_type = id;
        if (m_pDoc) dlg.m_name = m_pDoc->GetSensorComboName(id);
        dlg.m_pDoc = m_pDoc;
        dlg.m_designType = CPlanta::kSingleLoop;
        dlg.m_position = 0;
        dlg.m_Vo = Vo;
        dlg.m_digital = m_digital;
        dlg.m_setDefaults = fromDefaults;
        if (!fromDefaults) {
            const double gain = m_sensor.m_sensorGain;
            switch (id) {
            case 18:
            case 50:
                dlg.m_texts[0] = Eng(gain);
                dlg.m_texts[1] = Eng(Vo);
                // With Vo = 12 and a gain of 0.2 this shows 2.4. With Vo at 0 the field is not
                // filled.
                if (Vo != 0) dlg.m_texts[2] = Eng(Vo * gain);
                dlg.m_texts[3] = Eng(id == 18 ? m_sensor.m_Jn[1] : m_sensor.m_sensorBandwidth);
                break;
            case 20: dlg.m_texts[0] = Eng(gain); break;
            case 21:
                dlg.m_texts[0] = Eng(gain);
                // A zero time constant has no finite corner frequency, so a fixed text stands in
                // for the division by zero. Otherwise the corner is 1/(2π·tau): 1 µs gives about
                // 159 kHz.
                dlg.m_texts[1] = m_sensor.m_sensorTau == 0 ? CString("500 G")
                                                           : Eng(1 / (2 * std::numbers::pi * m_sensor.m_sensorTau));
                break;
            default: break;
            }
        }
        if (dlg.DoModal() != IDOK) return false;
    }
    const double gain = Number(dlg.m_texts[0]);
    switch (id) {
    case 18:
    case 50: {
        // The product is worked out again from Vo and the confirmed gain; the third text is not
        // read back.
        const double p[3] = {gain, Vo * gain, Number(dlg.m_texts[3])};
        m_sensor.SetParameters(id, 0, 3, p);
        break;
    }
    case 19: {
        const double p[2] = {1, 1};
        m_sensor.SetParameters(id, 0, 2, p);
        break;
    }
    case 20: {
        const double p[2] = {gain, GetCurrentSensorTerm(id, gain)};
        m_sensor.SetParameters(id, 0, 2, p);
        break;
    }
    case 21: {
        // The second value is the corner frequency as shown in the dialog, not the time constant
        // it was derived from.
        const double p[3] = {gain, Number(dlg.m_texts[1]), GetCurrentSensorTerm(id, gain)};
        m_sensor.SetParameters(id, 0, 3, p);
        break;
    }
    default: break;
    }
    m_sensor.m_type = id;
    m_dataChanged = 1;
    return true;
}

bool CDataInpu::EditEquationSensor(int id, bool fromDefaults)
{
    EquationEditRequest request;
    CMetaFunci element = m_sensor;
    request.element = &element;
    request.typeId = id;
    request.kind = EquationEditRequest::kSensor;
    // The sensor's own delay comes first; the plant's is offered only when the sensor has none.
    const bool own = m_sensor.m_td != 0;
    request.delay = own ? m_sensor.m_td : m_pPlant->m_td;
    request.delayOn = request.delay != 0;
    request.fromDefaults = fromDefaults || m_sensor.IsEmpty();
    request.presetKind = m_presetKind;
    request.openMode = m_openMode;
    request.fmin = m_fmin;
    request.fmax = m_fmax;
    if (!RunEquationEditor(request)) {
        EndWhenNotFromButton();
        return false;
    }
    m_sensor = element;
    // The requested id is put back after the copy, whatever type the editor left in the element.
    m_sensor.m_type = id;
    m_dataChanged = 1;
    return true;
}

// ---- Compensator ----

bool CDataInpu::EditCompensator(bool fromCombo)
{
    const int id = ChosenId(fromCombo, IDC_COMPENSATOR_COMBO, m_compensatorIds, m_compensator.m_type, "Please, select a compensator and try again");
    if (id < 0) return false;
    const bool fromDefaults = m_compensator.IsEmpty() || id != m_compensator.m_type;
    const CString name = m_pDoc ? m_pDoc->GetRegulatorComboName(id) : CString();
    // Must come before the analog dialog is filled, because digital compensators keep their
    // settings in a record and not in the ramp fields.
    if (IsDigitalCompensator(id)) return EditDigitalCompensator(id, name, fromDefaults);

    CPlanta dlg(this);
    dlg.m_type = id;
    dlg.m_name = name;
    dlg.m_pDoc = m_pDoc;
    dlg.m_designType = CPlanta::kSingleLoop;
    dlg.m_position = 0;
    dlg.m_plantType = PlantType();
    dlg.m_Fsw = m_pPlant->GetFsw();
    if (PlantDefined()) dlg.m_Vo = m_pPlant->GetParamA();
    dlg.m_setDefaults = fromDefaults;
    if (!fromDefaults) {
        const CMetaFunci& c = m_compensator;
        // The text slots used here are the ones read back after OK, so both lists must change
        // together. Slot 6 is not used in either. The gain comes from the modulator, or is 1 while
        // there is none.
        dlg.m_texts[0] = m_modulator.IsEmpty() ? CString("1") : Eng(m_modulator.m_Mn[0]);
        dlg.m_texts[1] = Eng(c.m_R11);
        dlg.m_texts[2] = Eng(c.m_aux);
        dlg.m_texts[3] = Eng(c.m_K1);
        dlg.m_texts[4] = Eng(c.m_K2);
        dlg.m_texts[5] = Eng(c.m_K3);
        dlg.m_texts[7] = Eng(c.m_td);
        dlg.m_texts[8] = Eng(c.m_fs);
        dlg.m_texts[9] = Eng(c.m_bits);
    }
    if (dlg.DoModal() != IDOK) return false;
    CompensatorData data;
    data.R11 = Number(dlg.m_texts[1]);
    data.Vref = Number(dlg.m_texts[2]);
    data.Vp = Number(dlg.m_texts[3]);
    data.Vv = Number(dlg.m_texts[4]);
    data.tr = Number(dlg.m_texts[5]);
    data.delay = Number(dlg.m_texts[7]);
    data.fs = Number(dlg.m_texts[8]);
    // The fraction is dropped, so 10.7 becomes 10.
    data.bits = static_cast<int>(Number(dlg.m_texts[9]));
    data.digital = dlg.m_digital;
    data.Gmod = Number(dlg.m_texts[0]);
    // The gain is therefore computed from the ramp in ApplyCompensatorData, and the typed gain is
    // only stored with the compensator.
    data.gmodGiven = false;
    return ApplyCompensatorData(id, data);
}

bool CDataInpu::ApplyCompensatorData(int id, const CompensatorData& data)
{
    CMetaFunci& c = m_compensator;
    c.m_K1 = data.Vp;
    c.m_K2 = data.Vv;
    c.m_K3 = data.tr;
    c.m_Mn[0] = data.Gmod;
    c.m_X3 = data.gmodGiven;
    double Gmod = data.Gmod;
    if (!data.gmodGiven) {
        // Written as a negation so that equal voltages, and values that are not numbers, are
        // refused as well. The gain below divides by this difference.
        if (!(data.Vp - data.Vv > 0)) {
            AfxMessageBox("Peak voltage (Vp) should be greater than valley voltage (Vv).", MB_OK | MB_ICONERROR);
            return false;
        }
        // At 100 kHz with a rise time of 8 µs and a ramp from 1 V to 3 V, the gain is 0.8 / 2 =
        // 0.4.
        Gmod = plant_timing::CarrierGain(m_pPlant->GetFsw(), data.tr, data.Vp, data.Vv);
    }
    const double p[6] = {0, 0, Gmod, 0, 0, 1};
    m_modulator.SetParameters(23, 0, 6, p);
    // EditCompensator reads the gain back from this field when it opens on stored values.
    m_modulator.m_Mn[0] = Gmod;
    c.m_type = id;
    c.m_R11 = data.R11;
    c.m_aux = data.Vref;
    c.m_digital = data.digital;
    c.m_fs = data.fs;
    c.m_bits = data.bits;
    c.m_td = data.delay;
    m_dataChanged = 1;
    return true;
}

bool CDataInpu::EditEquationCompensator(int id, bool fromDefaults)
{
    EquationEditRequest request;
    CMetaFunci element = m_compensator;
    request.element = &element;
    request.typeId = id;
    request.kind = EquationEditRequest::kCompensator;
    request.plant = m_pPlant.get();
    // The first nonzero delay wins, in the order compensator, sensor, plant. With 0, 2 µs and 5 µs
    // the editor opens on 2 µs.
    request.delay = m_compensator.m_td != 0 ? m_compensator.m_td : m_sensor.m_td != 0 ? m_sensor.m_td : m_pPlant->m_td;
    request.delayOn = request.delay != 0;
    request.fromDefaults = fromDefaults || m_compensator.IsEmpty();
    request.presetKind = m_presetKind;
    request.openMode = m_openMode;
    request.fmin = m_fmin;
    request.fmax = m_fmax;
    request.digital = m_digital;
    // The switching frequency and duty cycle are set on the local copy, so they reach the
    // compensator only if the user confirms.
    element.m_Fsw = m_pPlant->GetFsw();
    element.m_D = request.fromDefaults ? m_pPlant->GetParamC() : m_compensator.m_D;
    if (!RunEquationEditor(request)) {
        EndWhenNotFromButton();
        return false;
    }
    m_compensator = element;
    m_compensator.m_type = id;
    if (m_digital) {
        double record[kDigitalRecordSize];
        // A separate copy is passed because ApplyDigitalData hands both the record and the
        // compensator on to be worked with, and the source must not change meanwhile.
        std::copy_n(m_compensator.m_digitalParams, kDigitalRecordSize, record);
        ApplyDigitalData(id, record);
    } else {
        // The values go back into the fields they came from; the call is needed to check the ramp
        // and rebuild the modulator.
        CompensatorData data;
        data.Vp = m_compensator.m_K1;
        data.Vv = m_compensator.m_K2;
        data.tr = m_compensator.m_K3;
        data.R11 = m_compensator.m_R11;
        data.Vref = m_compensator.m_aux;
        data.digital = m_compensator.m_digital;
        data.fs = m_compensator.m_fs;
        data.bits = m_compensator.m_bits;
        data.delay = m_compensator.m_td;
        data.Gmod = m_compensator.m_Mn[0];
        data.gmodGiven = m_compensator.m_X3;
        ApplyCompensatorData(id, data);
    }
    return true;
}

bool CDataInpu::EditDigitalCompensator(int id, const CString& name, bool fromDefaults)
{
    CDigitalCompData dlg(this);
    dlg.m_compType = id;
    dlg.m_caption = name;
    dlg.m_plant = m_pPlant.get();
    dlg.m_fsw = m_pPlant->GetFsw();
    // A model plant knows its duty cycle; a user's plant (table or equation) leaves it to the user.
    dlg.m_hideDuty = !(m_pPlant->IsTxtFile() || m_pPlant->IsSourceCode());
    dlg.m_D = m_pPlant->GetParamC();
    // The reference is taken from the sensor, except for type 85, where the dialog keeps its own
    // value and does not get the show flag.
    if (!m_sensor.IsEmpty() && m_sensor.m_type != 85) {
        dlg.m_Vref = m_sensor.m_aux;
        dlg.m_showVref = 1;
    }
    // A compensator that carries its own sampling period fixes the sampling frequency.
    if (m_compensator.m_ownTs && m_compensator.m_Ts > 0) {
        dlg.m_samplingFixed = 1;
        dlg.m_fixedTs = m_compensator.m_Ts;
    }
    // A compensator that never had digital settings (its record all zeros) opens on the dialog's
    // defaults, as a new one does.
    double stored[CDigitalCompData::kRecordSize];
    std::copy_n(m_compensator.m_digitalParams, CDigitalCompData::kRecordSize, stored);
    if (!fromDefaults && !m_compensator.IsEmpty() && CDigitalCompCalc::HoldsSettings(stored)) {
        // Replaces the plant's duty cycle set above with the one this compensator was designed
        // with.
        dlg.m_D = m_compensator.m_D;
        dlg.SetFromRecord(stored);
    }
    if (dlg.DoModal() != IDOK) return false;
    double record[kDigitalRecordSize];
    dlg.WriteRecord(record);
    if (!ApplyDigitalData(id, record)) return false;
    m_compensator.m_D = dlg.m_D;
    m_dataChanged = 1;
    return true;
}

bool CDataInpu::ApplyDigitalData(int id, const double (&record)[kDigitalRecordSize])
{
    const double fs = record[7];
    // A refused record returns here, before the frequency range is touched or a message appears.
    if (!ApplyDigitalRecord(id, record, *m_pPlant, m_compensator, m_modulator)) return false;

    CDat* dat = m_pDoc ? &m_pDoc->m_outerRecord.m_dat : nullptr;
    // With a document its own range is tested and corrected along with the dialog's. Without one
    // these references are the dialog's members, and the paired assignments below write the same
    // value twice.
    double& docMax = dat ? dat->fmax : m_fmax;
    double& docMin = dat ? dat->fmin : m_fmin;
    if (!(docMax < fs / 2)) {
        // Kept just under the limit, since a maximum equal to half the sampling frequency is also
        // refused. For fs = 200 kHz the maximum becomes 99.9 kHz.
        const double newMax = fs * 0.5 * 0.999;
        CString text;
        text.Format("Maximum frequency should be less than half sampling frequency, so it will be reduced to %s."
                    "\nYou shouldn't modify this parameter later on.",
                    NumbToElectUnit(newMax, "Hz").c_str());
        AfxMessageBox(text);
        docMax = newMax;
        m_fmax = newMax;
        // A minimum of 150 kHz against a new maximum of 99.9 kHz becomes 49.95 kHz, so the range
        // never ends up empty or reversed.
        if (!(m_fmax > m_fmin)) {
            AfxMessageBox("Minimum frequency must be less than maximum frequency, it will be changed accordingly");
            docMin = newMax / 2;
            m_fmin = newMax / 2;
        }
    }
    // Only this control is rewritten; a full UpdateData would also overwrite what the user has
    // typed in the others.
    if (m_hWnd && GetDlgItem(IDC_FMAX)) GetDlgItem(IDC_FMAX)->SetWindowText(NumbToElect(m_fmax));
    return true;
}

// The plant, sensor and compensator equation editors all pass through here, so one override
// replaces the dialog for the three of them.
bool CDataInpu::RunEquationEditor(EquationEditRequest& request) { return RunEquationEditorDialog(this, request); }
