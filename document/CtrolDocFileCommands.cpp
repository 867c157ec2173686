// The File menu's commands that are no exports of their own: importing curves to merge with the
// design's, opening text files in the desktop's viewer, the toolbar's two export drop-downs, and
// the dialog half of the transient exports.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "document/PathHelpers.h"

#include "core/Matrix.h"
#include "loopdesign/DocDat.h"

#include "platform/base/Services.h"

void CCtrolDoc::OnImportMerge()
{
    CDocDat* record = nullptr;
    if (m_designType == kDesignSingleLoop || m_designType == kDesignPeakCurrentMode)
        record = &m_outerRecord;
    else if (m_designType == kDesignDoubleLoop || m_designType == kDesignPfc)
        record = m_activeLoop == 0 ? &m_outerRecord : m_activeLoop == 1 ? &m_innerRecord : nullptr;
    if (!record) return;
    if (Host().RunMergeDialog(*record) != IDOK) return;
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
    if (!OpenInNotepad(path)) AfxMessageBox("Sorry, Notepad.exe wasn't found in Windows directory", MB_OK);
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
