// The global export dialog the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "export/ui/GlobExport.h"

int CDesignHost::RunGlobalExport(CCtrolDoc& doc)
{
    CGlobExport dialog;
    dialog.m_pDoc = &doc;
    return static_cast<int>(dialog.DoModal());
}
