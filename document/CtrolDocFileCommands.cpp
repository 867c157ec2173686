// The File menu's commands that are no exports of their own: importing curves to merge with the
// design's, opening text files in the desktop's viewer, the toolbar's two export drop-downs, and
// the dialog half of the transient exports.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"

#include "core/Matrix.h"
#include "loopdesign/DocDat.h"

#include "platform/base/Services.h"

namespace {

// The record whose curves the merge dialog edits: the only loop, or the active loop of a double
// loop; none for the other designs.
CDocDat* MergeRecord(CCtrolDoc& doc)
{
    if (doc.m_designType == CCtrolDoc::kDesignSingleLoop || doc.m_designType == CCtrolDoc::kDesignPeakCurrentMode)
        return &doc.m_outerRecord;
    if (doc.m_designType == CCtrolDoc::kDesignDoubleLoop || doc.m_designType == CCtrolDoc::kDesignPfc)
        return doc.m_activeLoop == 0 ? &doc.m_outerRecord : doc.m_activeLoop == 1 ? &doc.m_innerRecord : nullptr;
    return nullptr;
}

} // namespace

void CCtrolDoc::OnImportMerge() { ImportMerge(false); }

void CCtrolDoc::SendMergeKeys() { ImportMerge(true); }

void CCtrolDoc::ImportMerge(bool adding)
{
    CDocDat* record = MergeRecord(*this);
    if (!record) return;
    const int result = adding ? Host().RunMergeDialogAdding(*record) : Host().RunMergeDialog(*record);
    if (result != IDOK) return;
    // Curves just imported are shown at once.
    int& shown = record->m_values.additionalShow[DocDatValues::kShowImported];
    if (shown == 0 && record->m_mergedCurves.GetCount() > 0) {
        shown = 1;
        RefreshGraphs();
        UpdateAllWindows();
    }
}

void CCtrolDoc::OnOpenTxtFiles()
{
    CString path;
    if (!SelectFileToOpen("txt", "Txt,Dat,Zelt files (*.txt, *.dat, *.fra)|*.txt;*.dat;*.fra|All files (*.*)|*.*||",
                          "Open txt file...", path))
        return;
    ShowTextFile(path);
}

void CCtrolDoc::OnExportMenuKeys()
{
    const UINT chosen = Host().TrackExportMenu(m_activeLoop == 1);
    if (chosen != 0) OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr);
}

void CCtrolDoc::OnExportToSimulators()
{
    const UINT chosen = Host().TrackSimulatorExportMenu();
    // Only the drop-down's own exports run from it.
    switch (chosen) {
    case doc_cmd::kCmdZeltSchematic:
    case doc_cmd::kCmdZeltUpdateParamFile:
    case doc_cmd::kCmdZeltParamFile:
    case doc_cmd::kCmdSimbaExport: OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr); break;
    default: break;
    }
}

void CCtrolDoc::ExportTransient(int kind)
{
    CMatrix table;
    if (!GetTransientSource(kind, table)) return;
    TransientExportInput input;
    input.table = &table;
    input.kind = kind;
    input.offsetText = m_transientOffsetText;
    input.scaleText = m_transientScaleText;
    if (Host().RunTransientExport(input) != IDOK) return;
    ExportTransientChosen(kind, input.offsetText, input.scaleText);
}
