/*
 * Asks for a new minimum and maximum and closes with OK only when they form a range that holds
 * m_currentValue. The caller sets both texts and the value beforehand; OnOK reads the edits back
 * and checks them one by one. The parsed numbers serve the checks alone, and the result is the two
 * texts. Since a refused attempt has already stored its input in them, they count only when the
 * dialog ended with IDOK.
 */
#include "tools/ui/ModifyRangeDlg.h"

#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"

namespace {

const dv::DialogTemplate kTemplate = {
    CModifyRangeDlg::IDD,
    "New range",
    0, 0, 172, 89,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::LTEXT("Minimum value", IDC_STATIC, 14, 12, 60, 8),
        dv::rc::EDITTEXT(CModifyRangeDlg::IDC_MINIMUM, 14, 24, 64, 14, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Maximum value", IDC_STATIC, 94, 12, 60, 8),
        dv::rc::EDITTEXT(CModifyRangeDlg::IDC_MAXIMUM, 94, 24, 64, 14, ES_AUTOHSCROLL),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 30, 62, 50, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 92, 62, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CModifyRangeDlg, CDialog)

// The current value is left unset on purpose: every caller gives one.
CModifyRangeDlg::CModifyRangeDlg(CWnd* parent) : CDialog(IDD, parent), m_currentValue(0) {}

void CModifyRangeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_MAXIMUM, m_maximumText);
    DDX_Text(dx, IDC_MINIMUM, m_minimumText);
}

void CModifyRangeDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    double minimum = 0, maximum = 0;
    // The checks run in this order, so that a malformed minimum is named even when the maximum
    // is malformed too, and the current value is compared only with a well-formed range.
    if (!ElectToNumb(m_minimumText, minimum)) {
        AfxMessageBox("Minimum value format isn't correct.\nPlease, fix the problem and try again.", MB_OK);
        return;
    }
    if (!ElectToNumb(m_maximumText, maximum)) {
        AfxMessageBox("Maximum value format isn't correct.\nPlease, fix the problem and try again.", MB_OK);
        return;
    }
    // Equal ends pass here, but the next two checks then let through only a current value equal to
    // both.
    if (minimum > maximum) {
        AfxMessageBox("Maximum value should be greater than the minimum value.\nPlease, fix the problem and try again.",
                      MB_OK);
        return;
    }
    // Both ends belong to the range: for 2 to 10, the values 2 and 10 pass, 1.9 is refused here
    // and 10.1 by the next check.
    if (minimum > m_currentValue) {
        AfxMessageBox("The current value is smaller than the minimum introduced.\nPlease, fix the problem and try again.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_currentValue > maximum) {
        AfxMessageBox("The current value is greater then the maximum introduced.\nPlease, fix the problem and try again.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Each refusal returns before this call, which leaves the dialog open with the typed texts in
    // place.
    CDialog::OnOK();
}
