// The transfer-functions window's imported curves in the curve-format dialog: colour, pen and
// deletion go to the window as the user makes them.
#include "shell/graphwin/TransferFunctionsDlg.h"

#include "tools/ui/FormatOfGraphs.h"

#include "platform/base/Services.h"

void CTransferFunctionsDlg::ManageImports()
{
    const int count = m_set.IsEmpty() ? 0 : m_set.getNumFunctions24();
    if (count == 0) {
        AfxMessageBox("No external functions are found.", MB_OK);
        return;
    }
    std::vector<CString> names;
    std::vector<int> codes;
    std::vector<COLORREF> colours;
    for (int i = 0; i < count; ++i) {
        const int c = ExternalIndex(i);
        names.push_back(m_set.getName(0, c));
        codes.push_back(m_set.getTipoGraf(0, c));
        colours.push_back(m_set.getColor(0, c));
    }
    CFormatOfGraphs dialog(this);
    dialog.m_external = true;
    dialog.m_deferred = false;
    dialog.m_targetExternal = true;
    dialog.m_target = this;
    dialog.SetFunctions(count, names.data(), codes.data(), colours.data());
    dialog.DoModal();
}
