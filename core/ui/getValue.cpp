/*
 * Asks for one number in a dialog built from the template registered here. The caller's label and
 * caption are put in place when the dialog opens. On OK the text is converted into m_number
 * through DoDataExchange, and the dialog closes only when that number passes both bounds.
 */
#include "core/ui/getValue.h"

#include "libs/nimbrel/Nimbrel.h"
#include "shell/dialogkit/ElectExchange.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"

namespace {

// 204 x 67 dialog units: the label over the edit, OK and Cancel at the bottom right.
const dv::DialogTemplate kTemplate = {
    CgetValue::IDD,
    "getValue",
    0, 0, 204, 67,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::LTEXT("Value", CgetValue::IDC_VALUE_LABEL, 7, 7, 190, 8),
        dv::rc::EDITTEXT(CgetValue::IDC_VALUE_EDIT, 7, 18, 190, 14, ES_AUTOHSCROLL),
        dv::rc::DEFPUSHBUTTON("&OK", IDOK, 93, 46, 50, 14),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 147, 46, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CgetValue, CDialog)

BEGIN_MESSAGE_MAP(CgetValue, CDialog)
    ON_BN_CLICKED(IDOK, &CgetValue::OnOK)
END_MESSAGE_MAP()

CgetValue::CgetValue(CWnd* parent) : CDialog(IDD, parent) {}

void CgetValue::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Elect(dx, IDC_VALUE_EDIT, m_value, m_number, "Value just introduced hasn't a correct format");
}

BOOL CgetValue::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_VALUE_LABEL, m_label);
    SetWindowText(m_caption);
    return TRUE;
}

void CgetValue::OnOK()
{
    // Runs DoDataExchange, so m_number is current only after this succeeds; text that fails to
    // convert leaves the dialog open.
    if (!UpdateData(TRUE)) return;
    const double value = m_number;
    CString message;
    // Strict comparisons let the bounds through: with m_min 1 and m_max 10, both 1 and 10 pass
    // while 0.5 is refused here.
    if (m_min > value) {
        message.Format("Value just introduced (%s) should be greater than %s", NumbToElect(value).c_str(),
                       NumbToElect(m_min).c_str());
        AfxMessageBox(message);
        return;
    }
    if (value > m_max) {
        message.Format("Value just introduced (%s) should be less than %s", NumbToElect(value).c_str(),
                       NumbToElect(m_max).c_str());
        AfxMessageBox(message);
        return;
    }
    // The text was already exchanged above, so the dialog is ended directly.
    EndDialog(IDOK);
}
