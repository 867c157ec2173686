// CCtlDoc: construction, start of a three-phase design, reports, exports and the design's windows.
#include "threephase/CtlDoc.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "export/SimbaExporter.h"
#include "threephase/EntityFactory.h"
#include "platform/base/Profile.h"
#include "core/AppState.h"
#include "core/LoopAnalysis.h"
#include "core/Observer.h"

IMPLEMENT_DYNCREATE(CCtlDoc, CCtrolDoc)

namespace {

// The model's end-of-change event: the document's reports and modified flag follow it whether or
// not the design has windows.
constexpr int kEventValuesChanged = 87;

class ModelWatcher : public CObserver {
public:
    explicit ModelWatcher(CCtlDoc& doc) : m_doc(doc) {}
    void Update(CSubject*, int eventId) override
    {
        if (eventId == kEventValuesChanged) m_doc.OnModelValuesChanged();
    }

private:
    CCtlDoc& m_doc;
};

} // namespace

CCtlDoc::CCtlDoc() = default;

CCtlDoc::~CCtlDoc()
{
    // The windows observe the model: they go first.
    Host().CloseAllWindows();
}

void CCtlDoc::CreateModel()
{
    m_model = std::make_unique<CConverter>(CreateEntity);
    m_modelWatcher = std::make_unique<ModelWatcher>(*this);
    m_model->Attach(m_modelWatcher.get());
}

void CCtlDoc::CreateWindowsAndReports()
{
    Host().CreateConverterWindows(*m_model);
    // The graph sets with the model's sweep; every fill announces its set, so windows made above
    // receive their first curves now.
    const int n = m_model->GetPointCount();
    const double fmin = m_model->GetLowestFrequency();
    const double fmax = m_model->GetHighestFrequency();
    m_model->FillBodeSet(n, fmin, fmax);
    m_model->FillEMISet(n, fmin, fmax);
    m_model->FillWaveformSet();
    m_model->FillNyquistSet();
    m_model->FillTransientSet();
    m_model->FillSolutionMaps();
    MakeInputReport();
    MakeOutputReport();
    Host().ShowBlockToolBar(true);
}

void CCtlDoc::StartThreePhasePfcDesign()
{
    m_designType = kDesignThreePhasePfc;
    CreateModel();
    CreateWindowsAndReports();
    m_keptWindowStates.clear();
    Host().ShowConverterWindow(0);
}

void CCtlDoc::OnModelValuesChanged()
{
    SetModifiedFlag(TRUE);
    MakeInputReport();
    MakeOutputReport();
    UpdateReportWindows();
    // The status bar tells the loop as the change left it, when it is this design's.
    if (GetActiveCtrolDoc() == this) UpdateStatusBar(TRUE);
}

void CCtlDoc::UpdateStatusBar(BOOL show)
{
    if (!IsThreePhase() || !m_model) {
        CCtrolDoc::UpdateStatusBar(show);
        return;
    }
    SetStatusFc(kStatusNoValue);
    SetStatusPhM(kStatusNoValue);
    SetStatusGM(kStatusNoValue);
    SetStatusAtt(kStatusNoValue);
    SetStatusNote(CString());
    if (!show) return;
    // The voltage loop is the design's outer loop, the one its output is regulated by.
    constexpr int kVoltageCompensator = 12;
    const int chosen = m_model->GetStatusBlock();
    CEntity* block = m_model->GetEntity(chosen >= 0 ? chosen : kVoltageCompensator);
    loop_analysis::LoopAnalysis analysis;
    if (block && block->AnalyseOwnLoop(&analysis)) SetStatusLoop(analysis);
}

// ---- Reports ----

void CCtlDoc::MakeInputReport()
{
    if (!IsThreePhase() || !m_model) {
        CCtrolDoc::MakeInputReport();
        return;
    }
    CConverter& c = *m_model;
    CString text = "INPUT\r\n\r\n";
    text += c.IsDqControl() ? "dq" : "alpha-beta";
    text += " control of Three-Phase PFC boost converter with ";
    if (c.IsFilterL()) {
        text += "L Filter";
    } else {
        text += "LCL Filter";
        if (c.IsFilterLCLActive())
            text += " and Active Damping";
        else if (c.IsFilterLCLPassive())
            text += " and Passive Damping";
    }
    text += "\r\n--------------------------------------------\r\n\r\n";
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type)
        if (CEntity* block = c.GetEntity(type)) text += block->GetReport();
    m_inputReport = text;
}

void CCtlDoc::MakeOutputReport()
{
    if (!IsThreePhase() || !m_model) {
        CCtrolDoc::MakeOutputReport();
        return;
    }
    CString text = "RESULTS\r\n\r\n";
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type)
        if (CEntity* block = m_model->GetEntity(type)) text += block->GetReportDetails();
    m_outputReport = text;
}

CString CCtlDoc::GetInputReport() { return IsThreePhase() ? m_inputReport : CCtrolDoc::GetInputReport(); }

CString CCtlDoc::GetOutputReport() { return IsThreePhase() ? m_outputReport : CCtrolDoc::GetOutputReport(); }

// ---- Exports ----

bool CCtlDoc::CanExportToZelt()
{
    if (!IsThreePhase()) return CCtrolDoc::CanExportToZelt();
    if (!m_model) return false;
    CConverter& c = *m_model;
    return !c.IsDigital() && c.IsLoadR() && (c.IsSynchSRF() || c.IsSynchNone());
}

bool CCtlDoc::CanExportToSimba() { return IsThreePhase() && CanExportToZelt(); }

// The script exporter joins here; until then nothing is exported.
// The script export reads the Python interpreter's path under the program's own settings key.
bool CCtlDoc::ExportToSimba()
{
    if (!IsThreePhase() || !m_model) return false;
    CSimbaExporter exporter(*m_model, dv::AppProfile().AppKeyPath());
    return exporter.Export();
}

std::vector<CGraphicInterface*> CCtlDoc::GetBlockCurveSources()
{
    std::vector<CGraphicInterface*> sources;
    if (!IsThreePhase() || !m_model) return sources;
    for (int type = 0; type < CConverter::kEntityTypeCount; ++type)
        if (CEntity* block = m_model->GetEntity(type)) sources.push_back(block);
    return sources;
}

CGraphicInterface* CCtlDoc::GetWaveformCurveSource()
{
    if (!IsThreePhase() || !m_model) return nullptr;
    return m_model->GetEntity(6);
}

std::vector<CGraphicInterface*> CCtlDoc::GetTransferFunctionSources(std::vector<std::unique_ptr<CGraphicInterface>>& owned)
{
    return IsThreePhase() ? GetBlockCurveSources() : CCtrolDoc::GetTransferFunctionSources(owned);
}

CGraphicInterface* CCtlDoc::GetWaveformExportSource()
{
    return IsThreePhase() ? GetWaveformCurveSource() : CCtrolDoc::GetWaveformExportSource();
}

// ---- Windows ----

void CCtlDoc::ShowConverterWindows(bool activate)
{
    if (IsThreePhase()) Host().ShowAllConverterWindows(activate);
}
