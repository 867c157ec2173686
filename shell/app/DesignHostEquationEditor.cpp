// The standalone equation editor that the design document runs through its host: every return
// sentence of its text is a curve, and nothing is handed back when it closes.
#include "shell/app/DesignHost.h"

#include "tools/ui/EquationEditorDlg.h"

int CDesignHost::RunEquationEditor()
{
    CEquationEditorDlg dialog;
    dialog.m_kind = CEquationEditorDlg::kStandalone;
    dialog.m_multipleReturns = 1;
    return static_cast<int>(dialog.DoModal());
}
