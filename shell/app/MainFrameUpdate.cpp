// The main frame's update flows: the automatic offer of the start-up sequence, the manual check
// of the Options menu, and what Update does.
#include "shell/app/MainFrame.h"

#include "core/AppState.h"
#include "shell/update/VersionUpdateDlg.h"

#include "platform/base/Network.h"
#include "platform/base/Services.h"
#include "platform/ui/WinApp.h"

bool CMainFrame::UpdateVersion(const CString& /*installerName*/, bool /*majorOrMinor*/)
{
    // The download page, in the browser: the user downloads and installs the new version as any
    // other program. The package named by the server is not fetched or started by this program
    // (whatever a server sends never runs here), so no design window is closed and the program
    // goes on.
    const CString page = GetDownloadUrl();
    if (!dv::UrlOpeners().Open(page))
        AfxMessageBox("The download page could not be opened:\n" + page, MB_OK | MB_ICONINFORMATION);
    return false;
}

bool CMainFrame::OfferUpdateAtStartup()
{
    CVersionUpdateDlg dialog;
    if (!dialog.AutoCheck()) return false;
    if (dialog.DoModal() != IDOK) return false;
    return UpdateVersion(dialog.m_installerName, dialog.m_majorOrMinor);
}

void CMainFrame::CheckForUpdatesNow()
{
    CVersionUpdateDlg dialog;
    if (!dialog.CheckNow()) {
        AfxMessageBox(dialog.m_message, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (dialog.DoModal() != IDOK) return;
    if (UpdateVersion(dialog.m_installerName, dialog.m_majorOrMinor)) AfxPostQuitMessage(0);
}
