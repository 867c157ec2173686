// The text exports of the document run through their dialogs: the host runs the dialog on the
// stored export settings, and on OK the writers of CtrolDocExport.cpp do the rest.
#include "document/CtrolDoc.h"

#include "core/GraphicInterface.h"
#include "plants/Plant.h"
#include "document/ExportChecks.h"
#include "libs/nimbrel/Nimbrel.h"

namespace {

// Each band export here takes one path: a band is made from a record's frequency limits and the
// stored export settings, the host's dialog runs on it, and on OK this function packs it with a
// function id into the choice the writers take. Any other result returns before a writer is
// called. The waveform export follows the same order with its own request and choice.
CCtrolDoc::BodeExportChoice ChoiceOf(const export_checks::FrequencyBand& band, int functionId)
{
    CCtrolDoc::BodeExportChoice c;
    c.fmin = band.fmin;
    c.fmax = band.fmax;
    c.points = band.points;
    c.spacing = band.spacing;
    c.separator = band.separator;
    c.functionId = functionId;
    return c;
}

} // namespace

void CCtrolDoc::OnExportTransferFunctions()
{
    // Must live until the save below is done: the sources are raw pointers, and those created for
    // this export belong to this vector.
    std::vector<std::unique_ptr<CGraphicInterface>> owned;
    const std::vector<CGraphicInterface*> sources = GetTransferFunctionSources(owned);
    if (sources.empty()) return;
    export_checks::FrequencyBand band =
        export_checks::FrequencyBand::Make("", m_outerRecord.m_dat.fmin, m_outerRecord.m_dat.fmax, m_exportFmin,
                                           m_exportFmax, m_exportPoints, m_exportSpacing, m_exportSeparator);
    int functionId = 121;
    if (Host().RunTransferFunctionExport(band, sources, functionId) != IDOK) return;
    SaveTransferFunctionsChosen(sources, ChoiceOf(band, functionId));
}

void CCtrolDoc::ExportDigitalFunction(const CString& name)
{
    // The band comes from the active loop's record here, not always from the outer one as for the
    // transfer functions.
    CDocDat* record = GetActiveDocDat();
    if (!record) return;
    export_checks::FrequencyBand band =
        export_checks::FrequencyBand::Make(name, record->m_dat.fmin, record->m_dat.fmax, m_exportFmin, m_exportFmax,
                                           m_exportPoints, m_exportSpacing, m_exportSeparator);
    if (Host().RunFunctionBandExport(band) != IDOK) return;
    // This dialog takes only the band, so the function id is a plain 0.
    ExportDigitalFunctionChosen(name, *record, ChoiceOf(band, 0));
}

void CCtrolDoc::OnExportGlobal() { Host().RunGlobalExport(*this); }

CGraphicInterface* CCtrolDoc::GetWaveformExportSource() { return m_outerRecord.GetPlant(); }

void CCtrolDoc::OnExportWaveforms()
{
    CGraphicInterface* source = GetWaveformExportSource();
    export_checks::WaveformExport request;
    // 0 means the source sets no point count, or there is no source. A count of 500 presets "500"
    // and marks it fixed; 0 presets m_exportPoints and leaves it free.
    const int fixed = source ? source->GetTimePointCount() : 0;
    request.fixedPoints = fixed != 0;
    request.values.pointsText.Format("%d", fixed != 0 ? fixed : m_exportPoints);
    request.values.shiftText = NumbToElect(m_exportTimeShift);
    request.separator = m_exportSeparator;
    if (Host().RunWaveformExport(source, request) != IDOK) return;
    WaveformExportChoice choice;
    // Only the texts were filled above, so points and shift are the numbers the dialog run left in
    // the request.
    choice.points = request.values.points;
    choice.separator = request.separator;
    choice.timeShift = request.values.shift;
    choice.functionId = request.functionId;
    choice.title1 = request.title1;
    choice.title2 = request.title2;
    SaveWaveformsChosen(source, choice);
}
