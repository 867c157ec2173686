// The global export's OK: the band, the prefix, the files and the one message about files that
// could not be written.
#include "export/GlobalExportTexts.h"

#include "document/CtrolDoc.h"
#include "document/ExportChecks.h"
#include "libs/common/PathHelpers.h"
#include "platform/base/Services.h"

namespace global_export {

bool LoopFunctionBoxesEnabled(int designType, bool outerFunctionsTicked)
{
    return designType == 0 ? !outerFunctionsTicked : outerFunctionsTicked;
}

export_checks::FrequencyBand BandOf(const CCtrolDoc& doc)
{
    const CDat& point = doc.m_outerRecord.m_dat;
    return export_checks::FrequencyBand::Make(kBandCaption, point.fmin, point.fmax, doc.m_exportFmin, doc.m_exportFmax,
                                              doc.m_exportPoints, doc.m_exportSpacing, doc.m_exportSeparator);
}

GlobalExportBand StoreBand(CCtrolDoc& doc, const export_checks::FrequencyBand& band)
{
    doc.m_exportFmin = band.fmin;
    doc.m_exportFmax = band.fmax;
    doc.m_exportPoints = band.points;
    doc.m_exportSpacing = band.spacing;
    doc.m_exportSeparator = band.separator;
    return {band.fmin, band.fmax, band.points, band.spacing, band.separator};
}

bool Export(CCtrolDoc& doc, const GlobalExportChecks& checks, const CString& settingsPath)
{
    GlobalExportBand band;
    if (checks.NeedsBand()) {
        export_checks::FrequencyBand asked = BandOf(doc);
        if (doc.Host().RunFunctionBandExport(asked) != IDOK) return false;
        band = StoreBand(doc, asked);
    }
    CString prefix;
    if (!SelectFileToSaveKeyed("", "", kPrefixTitle, prefix, kLastPathKey)) return false;
    const std::vector<CString> unwritten = WriteFiles(doc, checks, band, prefix);
    // Each file is skipped on its own so that the others still come out; one message at the end
    // says which are missing, rather than an export that looks complete.
    if (!unwritten.empty()) AfxMessageBox(UnwrittenMessage(unwritten), MB_ICONEXCLAMATION);
    SaveSettings(checks, settingsPath);
    return true;
}

} // namespace global_export
