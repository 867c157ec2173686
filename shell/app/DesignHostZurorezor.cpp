// The component database dialog and the selector's question about capacitors in parallel, as the
// design document reaches them through its host.
#include "shell/app/DesignHost.h"

#include "libs/zurorezor/ui/ParallelCaps.h"
#include "libs/zurorezor/ui/WhMainDlg.h"

void CDesignHost::RunZurorezor()
{
    CWhMainDlg dialog;
    dialog.DoModal();
}

zuro::ParallelCapsQuestion* CDesignHost::GetParallelCapsQuestion()
{
    static zuro::ParallelCapsDialog question;
    return &question;
}
