// The document's lookups and small accessors.
#include "document/CtrolDoc.h"

#include "core/AppState.h"
#include "loopdesign/CrossingLimit.h"
#include "plants/Plant.h"

#include <cmath>
#include <cstdlib>

namespace {

CString NameOf(const DocNameTable& table, int id)
{
    for (size_t i = 0; i < table.ids.size() && i < table.names.size(); ++i)
        if (table.ids[i] == id)
            return table.names[i];
    return CString("Unknown");
}

bool IsDoubleLoop(int type) { return type == CCtrolDoc::kDesignDoubleLoop || type == CCtrolDoc::kDesignPfc; }

} // namespace

BOOL CCtrolDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

BOOL CCtrolDoc::OnSaveDocument(const char* path) { return CDocument::OnSaveDocument(path); }

// The main menu that the start-up attaches the design window's menu to (none before, none headless).
HMENU__* CCtrolDoc::GetDefaultMenu() { return Host().GetMainMenu(); }

CString CCtrolDoc::GetOutputReport()
{
    const CDocDat* record = GetActiveDocDat();
    return record ? record->m_values.resultsReport : CString();
}

CString CCtrolDoc::GetInputReport()
{
    const CDocDat* record = GetActiveDocDat();
    return record ? record->m_values.inputReport : CString();
}

bool CCtrolDoc::CanExportToSimba() { return false; }

bool CCtrolDoc::ExportToSimba() { return false; }

void CCtrolDoc::StartThreePhasePfcDesign() {}

CDocDat* CCtrolDoc::GetActiveDocDat()
{
    if (!IsDoubleLoop(m_designType))
        return &m_outerRecord;
    if (m_activeLoop == 0)
        return &m_outerRecord;
    if (m_activeLoop == 1)
        return &m_innerRecord;
    return nullptr;
}

CPlant* CCtrolDoc::GetPlant()
{
    return IsDoubleLoop(m_designType) ? m_innerRecord.GetPlant() : m_outerRecord.GetPlant();
}

int CCtrolDoc::GetUserPlantKind()
{
    if (m_designType != kDesignSingleLoop || !m_outerRecord.GetPlant())
        return -1;
    return m_outerRecord.GetPlant()->GetUserPlantId();
}

CGrafi* CCtrolDoc::GetGrafi(int panel)
{
    if (m_designType != kDesignSingleLoop && !IsDoubleLoop(m_designType) && m_designType != kDesignPeakCurrentMode)
        return nullptr;
    CDocDat* record = GetActiveDocDat();
    if (!record)
        return nullptr;
    switch (panel) {
    case 0: return &record->m_graphs[CDocDat::kGraphBodeMagnitude];
    case 1: return &record->m_graphs[CDocDat::kGraphBodePhase];
    case 2: return &record->m_graphs[CDocDat::kGraphNyquist];
    case 4:
        return m_designType == kDesignPfc ? &m_outerRecord.m_graphs[CDocDat::kGraphWaveform1] : nullptr;
    default: return nullptr;
    }
}

int CCtrolDoc::GetCursorCurve()
{
    if (m_cursorCurve >= 0 && m_cursorCurve <= 19)
        return m_cursorCurve;
    m_cursorCurve = -1;
    const CDocDat* record = GetActiveDocDat();
    if (!record)
        return -1;
    const DocDatValues& v = record->m_values;
    using V = DocDatValues;
    // Curves 0..19 in the order of the cursor read-out.
    const int shown[20] = {
        v.showG, v.showK, v.showLoop[V::kShowR], v.showLoop[V::kShowKR], v.showLoop[V::kShowA],
        v.showLoop[V::kShowT], v.showLoop[V::kShowCL], v.additionalShow[V::kShowGvv],
        v.additionalShow[V::kShowGvi], v.additionalShow[V::kShowGiLvi], v.additionalShow[V::kShowGiLio],
        v.additionalShow[V::kShowGiDvi], v.additionalShow[V::kShowGtvvi], v.additionalShow[V::kShowGtvio],
        v.additionalShow[V::kShowGtivi], v.additionalShow[V::kShowGtiio], v.additionalShow[V::kShowZi],
        v.additionalShow[V::kShowZiOl], v.additionalShow[V::kShowGi2viOl], v.additionalShow[V::kShowGi2viCl],
    };
    for (int i = 0; i < 20; ++i)
        if (shown[i])
            return i;
    return -1;
}

CString CCtrolDoc::GetSensorComboName(int id) const { return NameOf(m_sensorTable, id); }
CString CCtrolDoc::GetRegulatorComboName(int id) const { return NameOf(m_compensatorTable, id); }
CString CCtrolDoc::GetMultiplierComboName(int id) const { return NameOf(m_multiplierTable, id); }

int CCtrolDoc::GetSensorComboId(const CString& name) const
{
    for (size_t i = 0; i < m_sensorTable.ids.size() && i < m_sensorTable.names.size(); ++i)
        if (m_sensorTable.names[i] == name)
            return m_sensorTable.ids[i];
    return -1;
}

CString CCtrolDoc::GetDesignTypeTitle(int type, int loop)
{
    switch (type) {
    case kDesignSingleLoop: return CString("Single loop");
    case kDesignPeakCurrentMode: return CString("Peak current mode controlled");
    case kDesignDoubleLoop:
        if (loop == 0) return CString("DC-DC double loop (outer loop)");
        if (loop == 1) return CString("DC-DC double loop (inner loop)");
        return CString();
    case kDesignPfc:
        if (loop == 0) return CString("AC-DC PFC double loop (outer loop)");
        if (loop == 1) return CString("AC-DC PFC double loop (inner loop)");
        return CString();
    default: return CString();
    }
}

int CCtrolDoc::ParseFileVersion(const CString& identifier)
{
    const int length = identifier.GetLength();
    if (length == 26)
        return 1;
    if (length != 29)
        return -1;
    // The last two characters as the C library converts them: leading blanks and a sign are
    // taken, and the digits up to the first other character ("7a" is 7, " 9" is 9, "x0" is 0).
    const char lastTwo[3] = {identifier[27], identifier[28], '\0'};
    return std::atoi(lastTwo);
}

bool CCtrolDoc::IsTableOrEquationPlant(const CDocDat& record)
{
    const CPlant* plant = record.GetPlant();
    if (!plant)
        return false;
    switch (plant->m_type) {
    case 16: case 26: case 27: case 2: case 38: return true;
    default: return false;
    }
}

bool CCtrolDoc::IsCompleteDesignCase()
{
    const CPlant* plant = m_outerRecord.GetPlant();
    if (!plant || plant->IsEmpty() || m_designType != kDesignSingleLoop)
        return false;
    switch (plant->m_type) {
    case 3: case 5: case 9: case 12: case 32: break;
    default: return false;
    }
    return m_outerRecord.m_sensor.m_type == 18 && m_outerRecord.m_compensator.m_type == 4 &&
           m_completeDesignFresh != 0 && m_completeDesignDone == 1;
}

bool CCtrolDoc::IsPfcSinglePole()
{
    const int type = m_outerRecord.m_compensator.m_type;
    return m_designType == kDesignPfc && (type == 31 || type == 37);
}

double CCtrolDoc::GetReferenceVoltage()
{
    const CMetaFunci& sensor = m_outerRecord.m_sensor;
    const CMetaFunci& compensator = m_outerRecord.m_compensator;
    switch (compensator.m_type) {
    case 4: case 17: case 30: case 31: case 39: case 86:
        return sensor.IsEmpty() ? 0.0 : sensor.m_aux;
    case 34: case 35: case 36: case 37:
        return compensator.m_aux;
    default: return 0.0;
    }
}

int CCtrolDoc::CountImportedFunctions(std::array<int, 10>& counters)
{
    counters.fill(0);
    const CDocDat* record = GetActiveDocDat();
    if (!record)
        return 0;
    int sum = 0;
    for (int i = 0; i < record->m_mergedCurves.GetCount(); ++i) {
        const CFunMer* curve = record->m_mergedCurves.getFunMerPtr(i);
        if (curve && curve->GetType() >= 0 && curve->GetType() <= 9) {
            ++counters[static_cast<size_t>(curve->GetType())];
            ++sum;
        }
    }
    return sum;
}

int CCtrolDoc::CountImportedKind10(const CDocDat& record)
{
    int count = 0;
    for (int i = 0; i < record.m_mergedCurves.GetCount(); ++i) {
        const CFunMer* curve = record.m_mergedCurves.getFunMerPtr(i);
        if (curve && curve->GetType() == 10)
            ++count;
    }
    return count;
}

namespace {

CDocumentView* PaneAt(const std::vector<CDocumentView*>& views, size_t position, const char* name)
{
    if (position >= views.size() || !views[position])
        return nullptr;
    return views[position]->GetPaneName() == CString(name) ? views[position] : nullptr;
}

} // namespace

CDocumentView* CCtrolDoc::GetMagnitudeView() { return PaneAt(GetViews(), 0, "ctrolview"); }
CDocumentView* CCtrolDoc::GetPhaseView() { return PaneAt(GetViews(), 1, "blview"); }
CDocumentView* CCtrolDoc::GetNyquistView() { return PaneAt(GetViews(), 2, "tcview"); }
CDocumentView* CCtrolDoc::GetTransientsView() { return PaneAt(GetViews(), 3, "bcview"); }
CDocumentView* CCtrolDoc::GetWaveformView() { return PaneAt(GetViews(), 4, "view13"); }
CDocumentView* CCtrolDoc::GetWaveformExtraView() { return PaneAt(GetViews(), 5, "view23"); }

void CCtrolDoc::UpdateStatusBar(BOOL show)
{
    const auto showNothing = [] {
        SetStatusFc(kStatusNoValue);
        SetStatusPhM(kStatusNoValue);
        SetStatusGM(kStatusNoValue);
        SetStatusAtt(kStatusNoValue);
        SetStatusNote(CString());
    };
    const CDocDat* active = GetActiveDocDat();
    if (!show || !active || active->m_compensator.IsEmpty()) return showNothing();
    CDocDat* record = nullptr;
    if (m_designType == kDesignSingleLoop || m_designType == kDesignPeakCurrentMode) {
        record = &m_outerRecord;
    } else if (IsDoubleLoop(m_designType)) {
        record = m_activeLoop == 1 ? &m_innerRecord : &m_outerRecord;
    } else {
        return;
    }
    const DocDatValues& v = record->m_values;
    const CPlant* plant = record->GetPlant();
    const bool loop = plant && !plant->IsEmpty() && !record->m_sensor.IsEmpty() && !record->m_modulator.IsEmpty();
    // The status bar tells what the loop on screen does, never what was asked of a design: the
    // panes of a design without solution show no loop (nor does a record without its elements),
    // and a design that was refused leaves the loop of the last one on screen, whose crossing is
    // not the point refused.
    if (v.noSolution != 0 || !loop) return showNothing();
    // Every figure from the loop on screen, never kept from the last design (a refused design or a
    // changed setting leaves another loop on screen), from its whole-loop analysis; the ripple
    // gain at the switching frequency.
    const auto a = record->AnalyseRunningLoop();
    SetStatusLoop(a);
    SetStatusAtt(record->AttenuationAtFsw());
    // A loop kept as it was placed may cross where its averaged model no longer holds; a loop run
    // digitally that is unstable is said in the words the panes and the method panel use.
    CString note = CrossingLimitNote(*record);
    if (!a.Stable()) {
        const CString running = RunningLoopNote(*record);
        if (!running.IsEmpty()) note = note.IsEmpty() ? running : note + " " + running;
    }
    SetStatusNote(note);
}
