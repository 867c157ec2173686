// The design commands: the new-design flows of the single loop, the DC-DC double loop and peak
// current mode, "Modify data", "Digital control" and "Reset all".
//
// Every flow is split at its dialog: the document fills the dialog's input from its records, the
// host runs the dialog (headless: Cancel), and the document applies the answer. The double-loop
// and PFC dialogs can store data into the document while they run, so those flows save both
// records first and put them back on Cancel.
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"
#include "loopdesign/digital/DigiSettCheck.h"
#include "loopdesign/digital/DigitalCompCalc.h"

#include "core/AppState.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// ---- The new-design commands ----

void CCtrolDoc::OnSingleLoop() { DesignSingleLoop(1, 0); }

void CCtrolDoc::OnGenericControlSystem() { DesignSingleLoop(16, 1); }

void CCtrolDoc::OnPeakCurrentModeControl() { DesignPeakCurrentMode(); }

void CCtrolDoc::OnAverageCurrentControl() { DesignDoubleLoop(); }

void CCtrolDoc::OnPfcBoostConverter() { DesignPfc(); }

void CCtrolDoc::OnThreePhasePfc() { StartThreePhasePfcDesign(); }

// ---- Shared steps ----

void CCtrolDoc::CopyLoopRecord(CDocDat& target, const CDocDat& source)
{
    if (&target == &source) return;
    target.SetPlant(*source.GetPlant());
    target.SetSecondPlant(*source.GetSecondPlant());
    target = source;
    // The results of the design the record holds belong to that design.
    target.m_dat.setGainMargin(source.m_dat.getGainMargin());
    target.m_dat.setAttenuationFsw(source.m_dat.getAttenuationFsw());
    target.m_dat.setLoopGain2fl(source.m_dat.getLoopGain2fl());
    // So does whether its components were found (a record's own copy keeps its flag).
    target.m_ccc.m_noSolution = source.m_ccc.m_noSolution;
}

void CCtrolDoc::SaveRecordsForCancel()
{
    // The copies are no design on view: the status bar keeps telling the one that is.
    const StatusFiguresKept status;
    CopyLoopRecord(m_savedOuterRecord, m_outerRecord);
    CopyLoopRecord(m_savedInnerRecord, m_innerRecord);
    m_savedDesignType = m_designType;
    m_savedActiveLoop = m_activeLoop;
    m_savedMethodBoxLoop = m_methodBoxLoop;
}

void CCtrolDoc::RestoreRecordsAfterCancel()
{
    m_designType = m_savedDesignType;
    m_activeLoop = m_savedActiveLoop;
    m_methodBoxLoop = m_savedMethodBoxLoop;
    CopyLoopRecord(m_outerRecord, m_savedOuterRecord);
    CopyLoopRecord(m_innerRecord, m_savedInnerRecord);
    // The copies told the status bar the inner loop's figures; it tells the active loop's.
    UpdateStatusBar(TRUE);
    // Shown again, not recalculated.
    MakeInputReport();
    MakeOutputReport();
    SetModifiedFlag(TRUE);
    UpdateAllWindows(nullptr, 0, nullptr);
}

void CCtrolDoc::RefreshAndFinishDesignFlow()
{
    RefreshGraphs();
    MakeInputReport();
    MakeOutputReport();
    UpdateAllWindows(nullptr, 0, nullptr);
    FinishDesignFlow();
}

void CCtrolDoc::FinishDesignFlow()
{
    SetModifiedFlag(TRUE);
    ReopenMethodBox();
    // Posted: the design window is maximised and organised once the flow has returned.
    Host().PostMainFrameCommand(kCommandMaximizeActiveWindow);
    Host().PostMainFrameCommand(kCommandOrganizePanels);
}

// ---- Single loop ----

int CCtrolDoc::SingleLoopPresetKind(int code)
{
    switch (code) {
    case 1: return 99; // any predefined converter
    case 12: return 26; // s-domain model, voltage mode
    case 13: return 27; // s-domain model, current mode
    case 16: return 16; // generic control system
    case 202: return 2; // frequency-response file, voltage mode
    case 203: return 38; // frequency-response file, current mode
    default: return -1;
    }
}

void CCtrolDoc::FillSingleLoopInput(SingleLoopInput& input, int code, int equationFlag)
{
    const CDocDat& r = m_outerRecord;
    input.fmin = r.m_dat.fmin;
    input.fmax = r.m_dat.fmax;
    input.fc = r.m_dat.getFc();
    input.phM = r.m_dat.getPhM();
    input.phMmin = r.m_dat.PhMmin;
    input.digital = r.m_values.digitalChoice;
    CopyPlantInto(input.plant, *r.GetPlant());
    input.sensor = r.m_sensor;
    input.compensator = r.m_compensator;
    input.modulator = r.m_modulator;
    input.title = kSingleLoopTitle;
    input.presetKind = SingleLoopPresetKind(code);
    input.openMode = equationFlag;
}

void CCtrolDoc::ApplySingleLoopInput(const SingleLoopInput& input)
{
    if (KeepsDesign(input.change)) return;
    // The dialog's "Start calculations" designed these very data into the document.
    if (input.change == InputChange::kStored) {
        FinishDesignFlow();
        return;
    }
    m_designType = kDesignSingleLoop;
    SetInputDataSL(*input.plant, input.sensor, input.compensator, input.modulator, input.fc, input.fmax, input.fmin,
                   input.phM, input.phMmin, input.digital);
    SetDesignMethod(0);
    // An equation compensator is given, not designed: its coefficients must survive the first
    // calculation, which therefore runs with the compensator fixed.
    const int type = input.compensator.m_type;
    const bool equation = type == 86 || type == 87;
    int& fixed = m_outerRecord.m_own.fixedCompensator;
    const int keep = fixed;
    if (equation) fixed = 1;
    CalcSingleLoop(0, 1);
    if (equation) fixed = keep;
    FinishDesignFlow();
}

void CCtrolDoc::DesignSingleLoop(int code, int equationFlag)
{
    if (SingleLoopPresetKind(code) < 0) return;
    SingleLoopInput input;
    FillSingleLoopInput(input, code, equationFlag);
    // Cancel: what the dialog's "Start calculations" stored stays.
    if (Host().RunSingleLoopInput(input) == IDOK) ApplySingleLoopInput(input);
}

// ---- Double loop ----

void CCtrolDoc::FillDoubleLoopInput(DoubleLoopInput& input)
{
    const CDocDat& outer = m_outerRecord;
    const CDocDat& inner = m_innerRecord;
    input.fmin = outer.m_dat.fmin;
    input.fmax = outer.m_dat.fmax;
    input.innerFc = NumbToElect(inner.m_dat.getFc(), false);
    input.innerPhM = inner.m_dat.getPhM();
    input.phMmin = inner.m_dat.PhMmin;
    CopyPlantInto(input.plant, *inner.GetPlant());
    input.outerFc = NumbToElect(outer.m_dat.getFc(), false);
    input.outerPhM = outer.m_dat.getPhM();
    CopyPlantInto(input.outerPlant, *outer.GetPlant());
    CopyElementsToInput(input, inner, outer);
    input.title = kDoubleLoopTitle;
}

void CCtrolDoc::ApplyDoubleLoopInput(int result, const DoubleLoopInput& input)
{
    if (result == IDCANCEL) {
        RestoreRecordsAfterCancel();
        return;
    }
    double innerFc = 0;
    double outerFc = 0;
    ElectToNumb(input.innerFc, innerFc);
    ElectToNumb(input.outerFc, outerFc);
    if (result != IDOK || KeepsDesign(input.change)) return;
    m_designType = kDesignDoubleLoop;
    if (input.change == InputChange::kNew)
        SetInputDataDL(*input.plant, input.innerSensor, input.innerModulator, input.innerCompensator,
                       input.outerSensor, input.outerModulator, input.outerCompensator, innerFc, input.innerPhM,
                       outerFc, input.outerPhM, input.fmax, input.fmin, input.phMmin, TRUE, TRUE);
    RefreshAndFinishDesignFlow();
}

void CCtrolDoc::DesignDoubleLoop()
{
    DoubleLoopInput input;
    FillDoubleLoopInput(input);
    SaveRecordsForCancel();
    const int result = Host().RunDoubleLoopInput(input);
    ApplyDoubleLoopInput(result, input);
}

// ---- Peak current mode ----

namespace {

// The operating values are the last nine of the record's peak-current-mode values.
constexpr std::ptrdiff_t kOperatingOffset =
    static_cast<std::ptrdiff_t>(std::tuple_size_v<decltype(DocDatValues::pcmcValues)>) - 9;

} // namespace

void CCtrolDoc::FillPeakInput(PeakInput& input)
{
    const CDocDat& r = m_outerRecord;
    input.fmin = r.m_dat.fmin;
    input.fmax = r.m_dat.fmax;
    input.fc = r.m_dat.getFc();
    input.phM = r.m_dat.getPhM();
    CopyPlantInto(input.outerPlant, *r.GetPlant());
    input.sensor = r.m_sensor;
    input.compensator = r.m_compensator;
    input.modulator = r.m_modulator;
    CopyPlantInto(input.innerPlant, *r.GetSecondPlant());
    input.currentSensor = r.m_currentSensor;
    input.pcmcModulator = r.m_pcmcModulator;
    input.pcmcSet = r.m_pcmcSet;
    std::copy_n(r.m_values.pcmcValues.begin() + kOperatingOffset, 9, input.operatingValues.begin());
}

void CCtrolDoc::ApplyPeakInput(const PeakInput& input)
{
    if (KeepsDesign(input.change)) return;
    m_designType = kDesignPeakCurrentMode;
    // The last operating value is the minimum phase margin, the design point's fifth value.
    SetInputDataPeak(*input.outerPlant, *input.innerPlant, input.currentSensor, input.pcmcModulator, input.pcmcSet,
                     input.operatingValues, input.sensor, input.compensator, input.modulator, input.fc, input.fmax,
                     input.fmin, input.phM, input.operatingValues[8]);
    SetDesignMethod(0);
    CalcSingleLoop(0, 1);
    FinishDesignFlow();
}

void CCtrolDoc::DesignPeakCurrentMode()
{
    PeakInput input;
    FillPeakInput(input);
    if (Host().RunPeakInput(input) == IDOK) ApplyPeakInput(input);
}

// ---- Modify data ----

void CCtrolDoc::ModifyData()
{
    // Leaving the complete design's own data is asked once.
    if (m_completeDesignDone == 1 && m_completeDesignFresh != 0) {
        if (AfxMessageBox(kCompleteDesignQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        m_completeDesignFresh = 0;
        m_completeDesignRepeat = 0;
    }
    switch (m_designType) {
    case kDesignSingleLoop: {
        const CPlant* plant = m_outerRecord.GetPlant();
        if (!plant) return;
        if (plant->IsSingleLoop()) {
            DesignSingleLoop(1, 0);
            return;
        }
        switch (plant->m_type) {
        case 2: DesignSingleLoop(202, 0); break;
        case 16: DesignSingleLoop(16, 1); break;
        case 26: DesignSingleLoop(12, 1); break;
        case 27: DesignSingleLoop(13, 1); break;
        case 38: DesignSingleLoop(203, 0); break;
        default: break;
        }
        break;
    }
    case kDesignDoubleLoop: DesignDoubleLoop(); break;
    case kDesignPfc: DesignPfc(); break;
    case kDesignPeakCurrentMode: DesignPeakCurrentMode(); break;
    default: break;
    }
}

// ---- Digital control ----

namespace {

constexpr int kUc3854Multiplier = 62;

// The dialog's values of one compensator: its own, or where one was never set, 12 bits and the
// plant's switching period (100 kHz without a switching frequency).
void PresetGroup(DigitalControlInput::Group& group, const CMetaFunci& compensator, double fsw)
{
    double fs = compensator.m_fs;
    int bits = compensator.m_bits;
    double td = compensator.m_td;
    if (bits == static_cast<int>(CMetaFunci::kNotSet) || fs == CMetaFunci::kNotSet || td == CMetaFunci::kNotSet) {
        bits = 12;
        if (fsw != 0) {
            fs = fsw;
            td = 1.0 / fsw;
        } else {
            fs = 100000.0;
            td = 1e-5;
        }
    }
    group.samplingFrequency = NumbToElect(fs, false);
    group.bits = bits;
    group.delay = NumbToElect(td, false);
}

// The group's values; false, taking nothing, when a text does not read as a number or a value
// lies outside its field's range (the dialog refuses those, so that none reaches here from it). A
// sampling frequency written as a rounded whole ratio of the switching frequency (83.333k for a
// third of 250 kHz) runs at the ratio itself.
bool ParseGroup(const DigitalControlInput::Group& group, double fsw, double& fs, double& td)
{
    double bits = group.bits;
    if (!ElectToNumb(group.samplingFrequency, fs) || !ElectToNumb(group.delay, td) || !(fs > 0) || !std::isfinite(fs) ||
        (fsw > 0 && !IsSamplingFrequencyInRange(fs, fsw)) || !digital_settings::kDelayRange.Contains(td) ||
        !digital_settings::kBitsRange.Contains(bits))
        return false;
    double exact = 0;
    if (digital_settings::WholeRatioFrequency(fs, fsw, exact)) fs = exact;
    return true;
}

void StoreGroup(CDocDat& record, const DigitalControlInput::Group& group, double fs, double td)
{
    CMetaFunci& compensator = record.m_compensator;
    compensator.m_fs = fs;
    compensator.m_bits = group.bits;
    compensator.m_td = td;
    compensator.CalDigitalCoefs(record.m_dat.getFc());
    record.CalculateLimitCycleIndex();
}

void SwitchOffDigitalCurves(CDocDat& record)
{
    auto& show = record.m_values.showLoop;
    show[DocDatValues::kShowDigitalR] = 0;
    show[DocDatValues::kShowDigitalT] = 0;
    show[DocDatValues::kShowDigitalCL] = 0;
}

double SwitchingFrequency(const CDocDat& record) { return record.GetPlant() ? record.GetPlant()->GetFsw() : 0.0; }

} // namespace

bool CCtrolDoc::FillDigitalControlInput(DigitalControlInput& input)
{
    input.designType = m_designType;
    input.digital = m_outerRecord.m_compensator.m_digital;
    switch (m_designType) {
    case kDesignSingleLoop:
    case kDesignPeakCurrentMode: {
        const double fsw = DigitalControlSwitchingFrequency();
        PresetGroup(input.outer, m_outerRecord.m_compensator, fsw);
        input.switchingFrequency = fsw;
        break;
    }
    case kDesignDoubleLoop:
    case kDesignPfc: {
        if (m_outerRecord.m_multiplier.m_type == kUc3854Multiplier) {
            AfxMessageBox(kMultiplierNotAvailable, MB_OK);
            return false;
        }
        const double fsw = DigitalControlSwitchingFrequency();
        PresetGroup(input.outer, m_outerRecord.m_compensator, fsw);
        PresetGroup(input.inner, m_innerRecord.m_compensator, fsw);
        input.switchingFrequency = fsw;
        break;
    }
    default: break;
    }
    return true;
}

double CCtrolDoc::DigitalControlSwitchingFrequency() const
{
    switch (m_designType) {
    case kDesignSingleLoop:
    case kDesignPeakCurrentMode: return SwitchingFrequency(m_outerRecord);
    // Both loops run at the converter's switching frequency.
    case kDesignDoubleLoop:
    case kDesignPfc: return SwitchingFrequency(m_innerRecord);
    default: return 0;
    }
}

void CCtrolDoc::ApplyDigitalControlInput(const DigitalControlInput& input)
{
    m_outerRecord.m_compensator.m_digital = input.digital;
    if (!input.digital) SwitchOffDigitalCurves(m_outerRecord);
    const double fsw = DigitalControlSwitchingFrequency();
    switch (m_designType) {
    case kDesignSingleLoop:
    case kDesignPeakCurrentMode: {
        double fs = 0, td = 0;
        // A text that is no value of its field's range leaves the settings and the design alone.
        if (!ParseGroup(input.outer, fsw, fs, td)) return;
        StoreGroup(m_outerRecord, input.outer, fs, td);
        break;
    }
    case kDesignDoubleLoop:
    case kDesignPfc: {
        double fs = 0, td = 0, innerFs = 0, innerTd = 0;
        if (!ParseGroup(input.outer, fsw, fs, td) || !ParseGroup(input.inner, fsw, innerFs, innerTd)) return;
        StoreGroup(m_outerRecord, input.outer, fs, td);
        m_innerRecord.m_compensator.m_digital = input.digital;
        StoreGroup(m_innerRecord, input.inner, innerFs, innerTd);
        if (!input.digital) SwitchOffDigitalCurves(m_innerRecord);
        break;
    }
    default: break;
    }
    TellDigitalLoopStability(m_outerRecord);
    if (HasInnerLoop()) TellDigitalLoopStability(m_innerRecord);
    MakeOutputReport();
    MakeInputReport();
    RefreshGraphs();
    UpdateAllWindows(nullptr, 0, nullptr);
    SetModifiedFlag(TRUE);
}

void CCtrolDoc::OnDigitalControl()
{
    DigitalControlInput input;
    if (!FillDigitalControlInput(input)) return;
    if (Host().RunDigitalControlInput(input) == IDOK) ApplyDigitalControlInput(input);
}

// ---- Reset all ----

void CCtrolDoc::ResetAll()
{
    m_outerRecord.ResetContent();
    if (m_outerRecord.m_values.methodBoxFlag != 0) ShowMethodBox(FALSE);
    m_innerRecord.ResetContent();
    // The inner record's flag is not the box's: the outer record's is, and it goes with it.
    if (m_innerRecord.m_values.methodBoxFlag != 0) ShowMethodBox(FALSE);
    // Without a plant nothing of the old design can be modified, and a window of a design type
    // offers no new design: the window begins again as a new one, and says how.
    m_designType = kDesignNone;
    m_activeLoop = 0;
    m_methodBoxLoop = 0;
    RefreshGraphs();
    MakeOutputReport();
    MakeInputReport();
    Host().ShowAsNewDesignWindow();
    UpdateAllWindows(nullptr, 0, nullptr);
    UpdateStatusBar(FALSE);
    SetModifiedFlag(TRUE);
}
