// The dialog of the update check: its template, texts and buttons.
#include "shell/update/VersionUpdateDlg.h"

#include "core/AppState.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

const dv::DialogTemplate kTemplate = {
    CVersionUpdateDlg::IDD,
    "Version Update",
    0, 0, 229, 125,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        CONTROL("", CVersionUpdateDlg::IDC_WARNING_ICON, WC_STATIC, SS_ICON, 10, 10, 20, 20),
        LTEXT("New Dravoline version M.M.P is available.", CVersionUpdateDlg::IDC_NEW_VERSION, 38, 12, 184, 8),
        LTEXT("Current installed version is", CVersionUpdateDlg::IDC_INSTALLED_VERSION, 38, 26, 184, 8),
        LTEXT("Press 'Update' if you want to upgrade your software now.", CVersionUpdateDlg::IDC_UPDATE_TEXT, 38, 44,
              184, 18),
        AUTOCHECKBOX("Do not notify again until new version is available", CVersionUpdateDlg::IDC_DO_NOT_NOTIFY, 38,
                     68, 184, 10),
        LTEXT("(You can check it through 'Options/Check for updates')", CVersionUpdateDlg::IDC_HINT, 50, 80, 172, 16),
        PUSHBUTTON("Update", CVersionUpdateDlg::IDC_UPDATE, 58, 102, 50, 14),
        DEFPUSHBUTTON("Skip", CVersionUpdateDlg::IDC_SKIP, 121, 102, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CVersionUpdateDlg, CDialog)

BEGIN_MESSAGE_MAP(CVersionUpdateDlg, CDialog)
    ON_BN_CLICKED(CVersionUpdateDlg::IDC_SKIP, &CVersionUpdateDlg::OnSkip)
    ON_BN_CLICKED(CVersionUpdateDlg::IDC_UPDATE, &CVersionUpdateDlg::OnUpdate)
    ON_BN_CLICKED(CVersionUpdateDlg::IDC_DO_NOT_NOTIFY, &CVersionUpdateDlg::OnDoNotNotify)
END_MESSAGE_MAP()

CVersionUpdateDlg::CVersionUpdateDlg(CWnd* parent)
    : CDialog(IDD, parent), m_referenceVersion(GetVersionText()), m_checkDate(Today())
{
}

void CVersionUpdateDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_DO_NOT_NOTIFY, m_doNotNotify);
}

BOOL CVersionUpdateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString text;
    text.Format("New Dravoline version %s is available.", m_newVersion.c_str());
    SetDlgItemText(IDC_NEW_VERSION, text);
    text.Format("Current installed version is %s", GetVersionText().c_str());
    SetDlgItemText(IDC_INSTALLED_VERSION, text);
    if (m_majorOrMinor) SetDlgItemText(IDC_UPDATE_TEXT, "Press 'Update' if you want to download the new Installer now.");
    return TRUE;
}

void CVersionUpdateDlg::OnDoNotNotify() { UpdateData(TRUE); }

void CVersionUpdateDlg::OnSkip()
{
    UpdateData(TRUE);
    m_referenceVersion = m_doNotNotify == 1 ? m_newVersion : GetVersionText();
    WriteState(m_doNotNotify, m_referenceVersion, m_checkDate);
    EndDialog(IDCANCEL);
}

void CVersionUpdateDlg::OnUpdate() { EndDialog(IDOK); }
