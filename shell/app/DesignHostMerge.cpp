// The merge dialog the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "tools/ui/MergeDlg.h"

namespace {

int RunMerge(CCtrolDoc& doc, CDocDat& record, bool adding)
{
    CMergeDlg dialog;
    dialog.m_doc = &doc;
    dialog.m_record = &record;
    dialog.m_addAtStart = adding;
    return static_cast<int>(dialog.DoModal());
}

} // namespace

int CDesignHost::RunMergeDialog(CDocDat& record) { return RunMerge(m_doc, record, false); }

int CDesignHost::RunMergeDialogAdding(CDocDat& record) { return RunMerge(m_doc, record, true); }
