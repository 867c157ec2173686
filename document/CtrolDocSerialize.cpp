// The design file: the document's own fields around the two loop records and the nested records.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"

#include "core/AppState.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "platform/base/Archive.h"
#include "platform/base/Services.h"

#include <cstring>
#include <memory>

namespace {

template <class T, size_t N>
void Transfer(CArchive& ar, std::array<T, N>& values)
{
    for (T& v : values) {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
}

} // namespace

// The part of the identifier that is compared: of its first 26 characters the last 19
// ("_IDENTIF_0839292484").
bool CCtrolDoc::SameIdentifier(const CString& a, const CString& b)
{
    if (a.GetLength() < 26 || b.GetLength() < 26)
        return false;
    return std::memcmp(a.c_str() + 7, b.c_str() + 7, 19) == 0;
}

void CCtrolDoc::Serialize(CArchive& ar) { SerializeDoc(ar); }

void CCtrolDoc::SerializeDoc(CArchive& ar)
{
    int version = 50;
    if (ar.IsStoring()) {
        ar << m_identifier;
        ar << static_cast<std::int32_t>(m_activeLoop) << static_cast<std::int32_t>(m_methodBoxLoop)
           << static_cast<std::int32_t>(m_designType);
        ar << m_simKeyword << m_comments;
        ar << m_solutionMapRect;
        ar << static_cast<std::int32_t>(m_inputReportShown) << m_inputReportRect;
        ar << static_cast<std::int32_t>(m_outputReportShown) << m_outputReportRect;
    } else {
        const CString identifier = ar.ReadCString();
        version = ParseFileVersion(identifier);
        ar.SetFormatVersion(version);
        if (!SameIdentifier(identifier, m_identifier)) {
            AfxMessageBox("Format file isn't correct", MB_OK);
            // The load fails as a whole, so that the window never shows an empty design under the
            // file's name whose next save would overwrite the file.
            throw CReportedLoadError();
        }
        std::int32_t activeLoop = 0, methodBoxLoop = 0, designType = 0;
        ar >> activeLoop >> methodBoxLoop >> designType;
        m_activeLoop = activeLoop;
        m_methodBoxLoop = methodBoxLoop;
        m_designType = designType;
        // Only the double loops have a second loop; any other value for them would leave the
        // document without an active record.
        if ((m_designType == kDesignDoubleLoop || m_designType == kDesignPfc) && m_activeLoop != 0 &&
            m_activeLoop != 1)
            m_activeLoop = 0;
        ar >> m_simKeyword >> m_comments;
        if (version > 3)
            ar >> m_solutionMapRect;
        if (version > 4) {
            std::int32_t shown = 0;
            ar >> shown >> m_inputReportRect;
            m_inputReportShown = shown;
            ar >> shown >> m_outputReportRect;
            m_outputReportShown = shown;
        }
    }
    m_outerRecord.Serialize(ar);
    m_innerRecord.Serialize(ar);
    m_nestedRecords.Serialize(ar);

    if (ar.IsLoading() && version < 50)
        RebuildOldClosedLoopPlant();
    AfterRecordsTransferred(ar.IsLoading());
    if (ar.IsLoading() && version < 2)
        FixOldCurrentSensorReference();

    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_simGetPowerStage) << static_cast<std::int32_t>(m_simGetInitialConditions);
        ar << m_spareRect;
        Transfer(ar, m_phaseTranslation);
        ar << static_cast<std::int32_t>(m_completeDesignDone) << static_cast<std::int32_t>(m_completeDesignFresh);
        ar << static_cast<std::int32_t>(m_completeDesignRepeat);
        Transfer(ar, m_completeDesignResults.values);
        ar << m_completeDesignResults.mosfetName << m_completeDesignResults.diodeName;
        Transfer(ar, m_completeDesignResults.moreValues);
        ar << m_completeDesignResults.thirdPartName;
        ar << static_cast<std::int32_t>(m_completeDesignResults.options[1])
           << static_cast<std::int32_t>(m_completeDesignResults.options[2]);
        ar << m_wizardStartValue;
        ar << m_waveformsRect;
        ar << m_waveformsShown;
        return;
    }
    std::int32_t value = 0;
    if (version > 15) {
        ar >> value;
        m_simGetPowerStage = value;
        ar >> value;
        m_simGetInitialConditions = value;
    }
    if (version > 17)
        ar >> m_spareRect;
    if (version > 28)
        Transfer(ar, m_phaseTranslation);
    if (version > 30) {
        ar >> value;
        m_completeDesignDone = value;
        ar >> value;
        m_completeDesignFresh = value;
    }
    if (version > 32) {
        ar >> value;
        m_completeDesignRepeat = value;
        Transfer(ar, m_completeDesignResults.values);
        ar >> m_completeDesignResults.mosfetName >> m_completeDesignResults.diodeName;
        Transfer(ar, m_completeDesignResults.moreValues);
    }
    if (version > 33) {
        ar >> m_completeDesignResults.thirdPartName;
        ar >> value;
        m_completeDesignResults.options[1] = value;
        ar >> value;
        m_completeDesignResults.options[2] = value;
    }
    if (version > 38)
        ar >> m_wizardStartValue;
    if (version >= 42)
        ar >> m_waveformsRect;
    if (version >= 50)
        ar >> m_waveformsShown;
    // The power-stage design itself is not stored: its requirements come from the record, so
    // that the loop design sizes the divider for the power it was designed for.
    if (m_completeDesignDone == 1) TakeCompleteDesignRecord();
}

void CCtrolDoc::RelinkNestedRecords()
{
    if (m_nestedRecords.GetCount() == 0)
        return;
    if (CPlant* plant = m_outerRecord.GetPlant()) {
        plant->m_chainIndex = 0;
        plant->m_pDoc = this;
    }
    // The last record of the list keeps its position and owner: it is the end of the chain.
    for (int i = 0; i + 1 < m_nestedRecords.GetCount(); ++i) {
        CDocDat* record = m_nestedRecords.getDocDatPtr(i);
        if (record && record->GetPlant()) {
            record->GetPlant()->m_chainIndex = i + 1;
            record->GetPlant()->m_pDoc = this;
        }
    }
}

void CCtrolDoc::RebuildOldClosedLoopPlant()
{
    // Older files kept the outer plant of a double loop as a plant of its own kind (24); it is the
    // inner plant's kind seen through the closed inner loop.
    CPlant* old = m_outerRecord.GetPlant();
    const CPlant* inner = m_innerRecord.GetPlant();
    if (!old || old->m_type != 24 || !inner)
        return;
    old->m_type = inner->m_type;
    old->m_outerLoop = true;
    std::unique_ptr<CPlant> rebuilt(CreatePlant(old->m_type));
    if (!rebuilt)
        return;
    // The element data and the six s-domain functions.
    *rebuilt = *old;
    if (!rebuilt->IsEmpty())
        rebuilt->BuildModels(0);
    m_outerRecord.SetPlant(*rebuilt);
}

void CCtrolDoc::AfterRecordsTransferred(bool loading)
{
    // The records' plants find their document through their owner pointer.
    if (CPlant* plant = m_outerRecord.GetPlant())
        plant->m_pDoc = this;
    if (CPlant* plant = m_innerRecord.GetPlant())
        plant->m_pDoc = this;
    if (m_nestedRecords.GetCount() > 0)
        RelinkNestedRecords();
    // What was read is shown from graphs and reports made afresh. A save leaves them alone: the
    // records are written by then, and a refresh would put into the document what the next save
    // of the unchanged design writes, so that two saves in a row would not give the same bytes.
    const CPlant* inner = m_innerRecord.GetPlant();
    if (loading && inner && !inner->IsEmpty()) {
        RefuseNonFiniteLoops();
        RefreshGraphs();
        MakeInputReport();
        MakeOutputReport();
    }
    // The method box and the report windows the file had open come back; the design window is
    // arranged after the load.
    if (loading && m_outerRecord.m_values.methodBoxFlag != 0) ShowMethodBox(TRUE);
    Host().AfterFileTransfer(loading);
    // Windows are arranged for what was read; a save leaves them (and the pane sizes the design
    // keeps) as they are.
    if (loading && GetOrganizeOnLoad() == 1)
        OrganizeAll();
}

void CCtrolDoc::FixOldCurrentSensorReference()
{
    CPlant* plant = m_outerRecord.GetPlant();
    if (!plant)
        return;
    // The first files kept no reference for current sensors: it is the sensed current times the
    // sensor's gain (its constant numerator term).
    CMetaFunci& sensor = m_outerRecord.m_sensor;
    if (m_designType == kDesignSingleLoop && (sensor.m_type == 20 || sensor.m_type == 21) && plant->IsCurrentLoop())
        sensor.m_aux = plant->GetSensedCurrent() * sensor.m_poly[2][4];
    // Every design of such a file has its plant's operating point and models brought up to date
    // from the inputs it carries; the check's verdict is not needed here. A check that fails part
    // way has already replaced some of the operating point: the models are then built from what it
    // left, as reading the saved file builds them, so the file saves the same way every time.
    if (plant->ValidateInputs().first != 0 && !plant->IsEmpty())
        plant->BuildModels(0);
    // The graphs and reports made while loading came from the models as the file had them: make
    // them again from the checked plant, or the next save would store curves of the old models.
    const CPlant* inner = m_innerRecord.GetPlant();
    if (inner && !inner->IsEmpty()) {
        RefuseNonFiniteLoops();
        RefreshGraphs();
        MakeInputReport();
        MakeOutputReport();
        UpdateReportWindows();
    }
}

void CCtrolDoc::RefuseNonFiniteLoops()
{
    // The loops the design window analyses: the active one and, under the outer loop of a double
    // loop, the inner one it closes.
    CDocDat* active = GetActiveDocDat();
    const bool doubleLoop = m_designType == kDesignDoubleLoop || m_designType == kDesignPfc;
    const CDocDat* const records[] = {doubleLoop ? &m_innerRecord : nullptr, active};
    for (const CDocDat* record : records) {
        if (!record) continue;
        const CString why = record->NonFiniteLoop(&record->m_compensator);
        if (why.IsEmpty()) continue;
        AfxMessageBox("The design in this file cannot be analysed: " + why + ".", MB_ICONEXCLAMATION);
        // Refused as a whole, as a file of the wrong format is: nothing of it is kept.
        throw CReportedLoadError();
    }
}
