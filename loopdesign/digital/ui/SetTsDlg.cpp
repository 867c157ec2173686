#include "loopdesign/digital/ui/SetTsDlg.h"

#include "libs/nimbrel/Nimbrel.h"

#include "platform/ui/DataExchange.h"

namespace {

const dv::DialogTemplate kTemplate = {
    CSetTsDlg::IDD,
    "Define the sampling period.",
    0, 0, 220, 72,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::LTEXT("", CSetTsDlg::IDC_PROMPT, 7, 7, 206, 24),
        dv::rc::LTEXT("Ts(s)", IDC_STATIC, 7, 36, 24, 8),
        dv::rc::EDITTEXT(CSetTsDlg::IDC_TS, 33, 34, 70, 13, ES_AUTOHSCROLL),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 109, 52, 50, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 163, 52, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CSetTsDlg, CDialog)

BEGIN_MESSAGE_MAP(CSetTsDlg, CDialog)
END_MESSAGE_MAP()

CSetTsDlg::CSetTsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CSetTsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TS, m_TsText);
}

BOOL CSetTsDlg::OnInitDialog()
{
    if (m_Ts > 0) m_TsText = NumbToElect(m_Ts, true);
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PROMPT, m_prompt);
    GotoDlgCtrl(GetDlgItem(IDC_TS));
    return FALSE; // the focus is set
}

void CSetTsDlg::OnOK()
{
    UpdateData(TRUE);
    double ts = 0;
    const bool read = ElectToNumb(m_TsText, ts);
    // A period of 0 or below puts every frequency at z = 1: no equation in z means anything then,
    // so such a value is no sampling period either.
    if (!read || !(ts > 0)) {
        AfxMessageBox(kBadFormat, MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_TS));
        return;
    }
    m_Ts = ts;
    EndDialog(IDOK);
}
