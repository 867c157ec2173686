// The recalculation chain: input data into the loop records, the compensator designs and the
// refresh that follows every successful design.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "document/DesignInputs.h"

#include "core/AppState.h"
#include "plants/Plant.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <cstddef>

namespace {

// A record holds a design once a calculation saved its manual frequencies; a value that is not a
// number is no zero either.
bool HoldsDesign(const CDocDat& record)
{
    for (double f : record.m_values.savedManualFreqs)
        if (!(f == 0.0)) return true;
    return false;
}

void StoreDesignPoint(CDocDat& record, double fc, double fmax, double fmin, double phM, double phMmin)
{
    record.m_dat.setFc(fc);
    record.m_dat.fmax = fmax;
    record.m_dat.fmin = fmin;
    record.m_dat.setPhM(phM);
    record.m_dat.PhMmin = phMmin;
}

void ShowGAndT(CDocDat& record)
{
    record.m_values.showG = 1;
    record.m_values.showLoop[DocDatValues::kShowT] = 1;
}

// A refused design leaves the loop of the last design on screen while its design point already
// holds what was asked (the point's setters also put it in the status bar): the status bar goes
// back to telling the loop on screen. 0, the calculation's answer.
int RefusedDesign(CCtrolDoc& doc)
{
    doc.UpdateStatusBar(TRUE);
    return 0;
}

} // namespace

bool CCtrolDoc::ConfirmReset(const CDocDat& record)
{
    if (!HoldsDesign(record)) return true;
    return AfxMessageBox(kResetQuestion, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

bool CCtrolDoc::KeepsDesign(InputChange change) const
{
    // With no design to keep, the data of an untouched dialog are stored all the same.
    return change == InputChange::kNone && HoldsDesign(m_outerRecord);
}

void CCtrolDoc::SaveVariables() { m_savedVariables = m_outerRecord.m_values.sourceVariables; }

void CCtrolDoc::RestoreVariables()
{
    SourceCodeVariables& target = m_outerRecord.m_values.sourceVariables;
    target.selection = m_savedVariables.selection;
    target.count = m_savedVariables.count;
    target.text = m_savedVariables.text;
    // The count came from a file: only the pairs the set can hold are copied.
    const int n = std::clamp(m_savedVariables.count, 0, SourceCodeVariables::kCapacity);
    for (int i = 0; i < n; ++i) {
        target.equations[static_cast<size_t>(i)] = m_savedVariables.equations[static_cast<size_t>(i)];
        target.values[static_cast<size_t>(i)] = m_savedVariables.values[static_cast<size_t>(i)];
    }
}

int CCtrolDoc::SetInputDataSL(const CPlant& plant, const CMetaFunci& sensor, const CMetaFunci& compensator,
                              const CMetaFunci& modulator, double fc, double fmax, double fmin, double phM,
                              double phMmin, int digitalChoice)
{
    // The complete-design flow repeats its own design without asking each time.
    if (m_completeDesignRepeat != 1 && !ConfirmReset(m_outerRecord)) return 0;
    SaveVariables();
    m_outerRecord.ResetContent();
    RestoreVariables();
    m_outerRecord.m_values.digitalChoice = digitalChoice;
    m_outerRecord.SetPlant(plant);
    m_outerRecord.m_sensor = sensor;
    m_outerRecord.m_compensator = compensator;
    m_outerRecord.m_modulator = modulator;
    StoreDesignPoint(m_outerRecord, fc, fmax, fmin, phM, phMmin);
    m_outerRecord.m_values.loopKind = 0;
    m_outerRecord.GetPlant()->m_pDoc = this;
    m_outerRecord.TabulateLoopWithoutCompensator();
    ShowGAndT(m_outerRecord);
    CPlant* stored = m_outerRecord.GetPlant();
    if (stored->m_outerLoop) {
        stored->m_I1 = 0;
        // A plant that stands for a saved design is nothing until that design is loaded.
        if (!LoadDesignAsPlant(stored->m_additionalText)) return 0;
    } else {
        m_nestedRecords.ResetContent();
    }
    return 1;
}

int CCtrolDoc::SetInputDataPeak(const CPlant& plant, const CPlant& secondPlant, const CMetaFunci& currentSensor,
                                const CMetaFunci& pcmcModulator, const CTrafunci0& pcmcSet,
                                const std::array<double, 9>& operatingValues, const CMetaFunci& sensor,
                                const CMetaFunci& compensator, const CMetaFunci& modulator, double fc,
                                double fmax, double fmin, double phM, double phMmin)
{
    if (!ConfirmReset(m_outerRecord)) return 0;
    SaveVariables();
    m_outerRecord.ResetContent();
    RestoreVariables();
    m_outerRecord.SetPlant(plant);
    m_outerRecord.SetSecondPlant(secondPlant);
    m_outerRecord.m_currentSensor = currentSensor;
    m_outerRecord.m_pcmcModulator = pcmcModulator;
    m_outerRecord.m_pcmcSet = pcmcSet;
    // The operating values are the last nine of the record's peak-current-mode values.
    auto& values = m_outerRecord.m_values.pcmcValues;
    std::copy(operatingValues.begin(), operatingValues.end(), values.end() - static_cast<std::ptrdiff_t>(operatingValues.size()));
    m_outerRecord.m_sensor = sensor;
    m_outerRecord.m_compensator = compensator;
    m_outerRecord.m_modulator = modulator;
    StoreDesignPoint(m_outerRecord, fc, fmax, fmin, phM, phMmin);
    m_outerRecord.m_values.loopKind = 0;
    m_outerRecord.GetPlant()->m_pDoc = this;
    m_outerRecord.TabulateLoopWithoutCompensator();
    ShowGAndT(m_outerRecord);
    CPlant* stored = m_outerRecord.GetPlant();
    if (stored->m_outerLoop) {
        stored->m_I1 = 0;
        if (!LoadDesignAsPlant(stored->m_additionalText)) return 0;
    } else {
        m_nestedRecords.ResetContent();
    }
    return 1;
}

namespace {

// The inner record's data, up to its tabulated loop.
void StoreInnerLoop(CCtrolDoc& doc, const CPlant& plant, const CMetaFunci& sensor, const CMetaFunci& modulator,
                    const CMetaFunci& compensator, double fc, double fmax, double fmin, double phM, double phMmin)
{
    CDocDat& inner = doc.m_innerRecord;
    inner.ResetContent();
    inner.SetPlant(plant);
    inner.m_sensor = sensor;
    inner.m_compensator = compensator;
    inner.m_modulator = modulator;
    StoreDesignPoint(inner, fc, fmax, fmin, phM, phMmin);
    inner.m_values.loopKind = 1;
    inner.GetPlant()->m_pDoc = &doc;
    inner.TabulateLoopWithoutCompensator();
}

// The outer record of a double loop: the same plant, seen through the closed inner loop.
void StoreOuterLoop(CCtrolDoc& doc, const CPlant& plant, const CMetaFunci& sensor, const CMetaFunci& modulator,
                    const CMetaFunci& compensator, const CMetaFunci* multiplier, double fc, double phM,
                    double fmax, double fmin, double phMmin)
{
    CDocDat& outer = doc.m_outerRecord;
    outer.ResetContent();
    outer.SetPlant(plant);
    CPlant* stored = outer.GetPlant();
    stored->m_outerLoop = true;
    stored->m_I1 = 0;
    outer.m_sensor = sensor;
    outer.m_compensator = compensator;
    outer.m_modulator = modulator;
    if (multiplier) outer.m_multiplier = *multiplier;
    StoreDesignPoint(outer, fc, fmax, fmin, phM, phMmin);
    outer.m_values.loopKind = 2;
    stored->m_pDoc = &doc;
    outer.TabulateLoopWithoutCompensator();
}

} // namespace

int CCtrolDoc::SetInputDataInner(const CPlant& plant, const CMetaFunci& sensor, const CMetaFunci& modulator,
                                 const CMetaFunci& compensator, double fc, double fmax, double fmin, double phM,
                                 double phMmin, BOOL ask)
{
    if (ask && !ConfirmReset(m_innerRecord)) return 0;
    StoreInnerLoop(*this, plant, sensor, modulator, compensator, fc, fmax, fmin, phM, phMmin);
    return m_innerRecord.CalculateRegulator(0, 1, nullptr);
}

int CCtrolDoc::SetInputDataDL(const CPlant& plant, const CMetaFunci& innerSensor, const CMetaFunci& innerModulator,
                              const CMetaFunci& innerCompensator, const CMetaFunci& outerSensor,
                              const CMetaFunci& outerModulator, const CMetaFunci& outerCompensator,
                              double innerFc, double innerPhM, double outerFc, double outerPhM, double fmax,
                              double fmin, double phMmin, BOOL ask, BOOL designOuter)
{
    if (ask && !ConfirmReset(m_outerRecord)) return 0;
    StoreInnerLoop(*this, plant, innerSensor, innerModulator, innerCompensator, innerFc, fmax, fmin, innerPhM,
                   phMmin);
    ShowGAndT(m_innerRecord);
    // The outer loop is seen through the inner one: without an inner design it stays as it was.
    if (!m_innerRecord.CalculateRegulator(0, 1, nullptr)) return 0;
    StoreOuterLoop(*this, plant, outerSensor, outerModulator, outerCompensator, nullptr, outerFc, outerPhM, fmax,
                   fmin, phMmin);
    if (designOuter) {
        ShowGAndT(m_outerRecord);
        if (!m_outerRecord.CalculateRegulator(0, 1, &m_innerRecord)) return 0;
    }
    return 1;
}

int CCtrolDoc::SetInputDataPFC(const CPlant& plant, const CMetaFunci& innerSensor, const CMetaFunci& innerModulator,
                               const CMetaFunci& innerCompensator, const CMetaFunci& outerSensor,
                               const CMetaFunci& outerModulator, const CMetaFunci& outerCompensator,
                               const CMetaFunci& multiplier, double innerFc, double innerPhM, double outerFc,
                               double outerPhM, double fmax, double fmin, double phMmin, BOOL ask,
                               BOOL designOuter)
{
    if (ask && !ConfirmReset(m_outerRecord)) return 0;
    StoreInnerLoop(*this, plant, innerSensor, innerModulator, innerCompensator, innerFc, fmax, fmin, innerPhM,
                   phMmin);
    ShowGAndT(m_innerRecord);
    if (!m_innerRecord.CalculateRegulator(0, 1, nullptr)) return 0;
    StoreOuterLoop(*this, plant, outerSensor, outerModulator, outerCompensator, &multiplier, outerFc, outerPhM,
                   fmax, fmin, phMmin);
    if (designOuter) {
        ShowGAndT(m_outerRecord);
        if (!m_outerRecord.CalculateRegulator(0, 1, &m_innerRecord)) return 0;
        if (!CalcPfcLineModel()) return 0;
    }
    return 1;
}

int CCtrolDoc::CalcSingleLoop(int mode, int showMessages)
{
    if (!m_outerRecord.CalculateRegulator(mode, showMessages, nullptr)) return RefusedDesign(*this);
    SetModifiedFlag();
    // The method box shows the K factor of the K method's last design.
    if (m_outerRecord.m_values.designMethod == 0 && m_outerRecord.m_values.methodBoxFlag && m_methodPanel)
        m_methodPanel->UpdateK();
    RefreshAfterDesign();
    return 1;
}

int CCtrolDoc::CalcDoubleLoop(int outerMode, int innerMode, int showMessages, int innerFirst)
{
    if (innerFirst == 1) {
        m_innerRecord.TabulateLoopWithoutCompensator();
        if (!m_innerRecord.CalculateRegulator(innerMode, showMessages, nullptr)) return RefusedDesign(*this);
        SetModifiedFlag();
    }
    m_outerRecord.TabulateLoopWithoutCompensator();
    if (!m_outerRecord.CalculateRegulator(outerMode, showMessages, &m_innerRecord)) {
        // The inner loop's point is refused for the outer loop's reason, which names that loop.
        if (innerFirst == 1) m_innerRecord.SetDesignRefusal(m_outerRecord.DesignRefusal());
        return RefusedDesign(*this);
    }
    if (m_designType == kDesignPfc && !CalcPfcLineModel()) return RefusedDesign(*this);
    SetModifiedFlag();
    RefreshAfterDesign();
    return 1;
}

void CCtrolDoc::RefreshAfterDesign()
{
    // Graphs before reports, both before the views; the report windows are updated last.
    RefreshGraphs();
    MakeInputReport();
    MakeOutputReport();
    if (GetOrganizeOnChange() == 1) OrganizeAll();
    SetModifiedFlag();
    UpdateAllWindows(nullptr, 0, nullptr);
    if (m_methodPanel && m_outerRecord.m_values.methodBoxFlag) m_methodPanel->FollowDesign();
}

void CCtrolDoc::SelectOuterLoop()
{
    m_activeLoop = 0;
    RefreshGraphs();
    MakeInputReport();
    MakeOutputReport();
    UpdateAllWindows();
}

void CCtrolDoc::SelectInnerLoop()
{
    m_activeLoop = 1;
    RefreshGraphs();
    MakeInputReport();
    MakeOutputReport();
    UpdateAllWindows();
}

void CCtrolDoc::ToggleReferenceStep()
{
    int& enabled = m_outerRecord.m_values.refStepEnable;
    if (enabled) {
        enabled = 0;
    } else {
        enabled = 1;
        switch (m_designType) {
        case kDesignSingleLoop:
        case kDesignPeakCurrentMode: CalcSingleLoop(0, 1); break;
        // The inner loop is redesigned first only while it is the loop shown.
        case kDesignDoubleLoop: CalcDoubleLoop(0, 0, 1, m_activeLoop); break;
        default: break;
        }
    }
    RefreshGraphs();
    UpdateAllWindows();
}
