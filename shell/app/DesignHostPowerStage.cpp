// The complete power-stage design's dialogs, run for the design document: the wizard and Modify
// Data.
#include "shell/app/DesignHost.h"

#include "document/CtrolDoc.h"
#include "powerstage/DesignWizardRules.h"
#include "powerstage/ui/DesignWizard.h"
#include "powerstage/ui/ModifyData.h"

int CDesignHost::RunDesignWizard(DesignWizardRun& run)
{
    CDesignWizard dialog;
    dialog.m_strSnubber = run.snubberText;
    if (run.reopen) dialog.Reopen(run.texts, run.isolation, run.optimize, run.topologyName);
    const int answer = static_cast<int>(dialog.DoModal());
    if (answer != IDOK) return answer;
    run.snubberText = dialog.m_strSnubber;
    run.values = {dialog.m_VinMin, dialog.m_VinMax, dialog.m_Vo, dialog.m_PoMin, dialog.m_PoMax, dialog.m_Ripple};
    run.topology = dialog.m_Topology;
    run.optimize = dialog.m_bOptimize;
    run.texts = {dialog.m_strVinMin, dialog.m_strVinMax, dialog.m_strVo, dialog.m_strPoMin, dialog.m_strPoMax,
                 dialog.m_strRipple};
    run.isolation = dialog.m_Isolation != 0;
    run.topologyName = dialog.m_strConverter;
    return answer;
}

int CDesignHost::RunModifyData(ModifyDataRun& run)
{
    // The dialog reads and writes the document's record itself, the flag included.
    m_doc.m_completeDesignRepeat = run.usingValues;
    CModifyData dialog(&m_doc);
    const int answer = static_cast<int>(dialog.DoModal());
    run.usingValues = dialog.m_bUsing;
    run.newDesign = dialog.m_bNewDesign;
    return answer;
}
