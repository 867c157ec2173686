// The EMI spectrum window that the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "threephase/ui/EMIFilterDlg.h"

void CDesignHost::RunEMIFilterSpectrum()
{
    CEMIFilterDlg dialog;
    dialog.DoModal();
}
