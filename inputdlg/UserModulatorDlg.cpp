// The user modulator dialog: template 335 and its one gain.
#include "inputdlg/UserModulatorDlg.h"

#include "libs/common/HelpTopics.h"
#include "inputdlg/ModulatorPicture.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"

namespace {

using namespace dv::rc;

const dv::DialogTemplate kTemplate = {
    CUserModulatorDlg::IDD,
    "User Modulator",
    0, 0, 220, 150,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        LTEXT("Gmod", IDC_STATIC, 10, 112, 30, 8),
        EDITTEXT(CUserModulatorDlg::IDC_GMOD, 44, 110, 70, 12, ES_AUTOHSCROLL),
        DEFPUSHBUTTON("&OK", IDOK, 160, 92, 50, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 160, 110, 50, 14),
        PUSHBUTTON("Help", CUserModulatorDlg::IDC_HELP_BUTTON, 160, 128, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CUserModulatorDlg, CDialog)

BEGIN_MESSAGE_MAP(CUserModulatorDlg, CDialog)
    ON_BN_CLICKED(IDOK, &CUserModulatorDlg::OnOK)
    ON_BN_CLICKED(CUserModulatorDlg::IDC_HELP_BUTTON, &CUserModulatorDlg::OnHelpButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CUserModulatorDlg::CUserModulatorDlg(CWnd* parent) : CDialog(IDD, parent) { m_data.m_Gmod = 0; }

void CUserModulatorDlg::SetDefaults() { m_data.SetDefaults(nullptr); }

void CUserModulatorDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_GMOD, m_gmodText);
}

BOOL CUserModulatorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    dv::RegisterDialogPictures();
    m_gmodText = NumbToElect(m_data.m_Gmod, true);
    UpdateData(FALSE);
    return TRUE;
}

void CUserModulatorDlg::OnOK()
{
    UpdateData(TRUE);
    // Any number is a gain here: zero and negative ones model inverting or disabled modulators.
    double gain = 0;
    if (!ElectToNumb(m_gmodText, gain)) {
        AfxMessageBox("Gmod format isn't correct.\nPlease, fix it and try again.", MB_OK);
        return;
    }
    m_data.m_Gmod = gain;
    CDialog::OnOK();
}

void CUserModulatorDlg::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CUserModulatorDlg::OnPaint()
{
    CPaintDC dc(this);
    dv::DrawModulatorPicture(dc, kPicture, 15, 30);
}
