// The simulator export's windows: the exporting options and the preview of a file.
#include "shell/app/DesignHost.h"

#include "export/ui/RgExWay.h"
#include "shell/dialogkit/Board.h"

int CDesignHost::RunExportOptions(ExportOptions& options)
{
    CRgExWay dialog;
    dialog.m_options = options;
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK) options = dialog.m_options;
    return result;
}

void CDesignHost::ShowExportText(const CString& title, const CString& text)
{
    CBoard board;
    board.m_title = title;
    board.m_mode = CBoard::kShow;
    board.m_text = text;
    board.DoModal();
}
