/*
 * Asks the user how many capacitors to connect in parallel and hands the answer to the selector as
 * a number or a refusal. Ask fills the fields of one mode, runs the dialog modally and reads
 * m_Number back when it ends with IDOK. OnAsk computes that number from the required and single
 * values, while OnOK takes it from the number box. Continue is the cancel button, so going on with
 * the proposed number makes Ask answer false.
 */
#include "libs/zurorezor/ui/ParallelCaps.h"

#include "platform/base/CLocale.h"
#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"

#include <algorithm>

namespace {

const dv::DialogTemplate kTemplate = {
    CParallelCaps::IDD,
    "Warning",
    0, 0, 406, 207,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::LTEXT("Capacitor selected doesn't have enough capacity according to the required value.",
                      CParallelCaps::IDC_PROBLEM, 14, 12, 380, 10),
        dv::rc::LTEXT("You have some options:", IDC_STATIC, 14, 30, 200, 8),
        dv::rc::GROUPBOX(" Options ", IDC_STATIC, 7, 44, 392, 150),
        dv::rc::LTEXT("1. Ask to Dravoline to calculate a suitable number of capacitors in parallel to achieve the desired value",
                      IDC_STATIC, 18, 60, 300, 18),
        dv::rc::DEFPUSHBUTTON("Ask ", CParallelCaps::IDC_ASK, 334, 60, 56, 14),
        dv::rc::LTEXT("2. Impose the number of capacitors in parallel you wish to connect", IDC_STATIC, 18, 96, 300, 8),
        dv::rc::EDITTEXT(CParallelCaps::IDC_NUMBER, 30, 112, 40, 14, ES_AUTOHSCROLL),
        dv::rc::LTEXT("capacitors", IDC_STATIC, 76, 115, 60, 8),
        dv::rc::PUSHBUTTON("Impose", IDOK, 334, 112, 56, 14),
        dv::rc::LTEXT("3. Continue using  ... capacitors in parallel", CParallelCaps::IDC_CONTINUE_TEXT, 18, 152, 300, 8),
        dv::rc::PUSHBUTTON("Continue", IDCANCEL, 334, 150, 56, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CParallelCaps, CDialog)

BEGIN_MESSAGE_MAP(CParallelCaps, CDialog)
    ON_BN_CLICKED(IDC_ASK, &CParallelCaps::OnAsk)
END_MESSAGE_MAP()

CParallelCaps::CParallelCaps(CWnd* parent) : CDialog(IDD, parent) {}

void CParallelCaps::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NUMBER, m_Typed);
}

BOOL CParallelCaps::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString text;
    text.Format("3. Continue using %d capacitors in parallel", m_Proposed);
    SetDlgItemText(IDC_CONTINUE_TEXT, text);
    // For these two modes the problem line is reworded, because the proposed number may also be
    // too high, which the template's text does not cover.
    if (m_Mode == 0 || m_Mode == 1) SetDlgItemText(IDC_PROBLEM, "The number of capacitors is not optimal (it's insufficient or excessive)");
    return TRUE;
}

void CParallelCaps::OnAsk()
{
    // One more than the whole quotient: enough even when the quotient is whole.
    if (m_Mode == 0) {
        // With 13 required and 5 per capacitor the quotient 2.6 is cut to 2 and the result is 3.
        // The result may be lower than m_Proposed, which corrects an excessive number.
        m_Number = static_cast<int>(m_Crequired / m_Cr) + 1;
    } else {
        // For current the result never drops below the proposed number: 13 A required at 5 A each
        // gives 3, but a proposed 4 stays 4.
        m_Number = std::max(static_cast<int>(m_Irequired / m_Ir) + 1, m_Proposed);
    }
    // Ends the dialog without passing through OnOK, so whatever is in the number box is neither
    // read nor checked.
    EndDialog(IDOK);
}

void CParallelCaps::OnOK()
{
    if (!UpdateData(TRUE)) return;
    const int n = dv::CAtoi(m_Typed);
    if (n < 1) {
        AfxMessageBox("You should to use at least one capacitor.\nFix the problem and try again.");
        // Returning without the base OnOK keeps the dialog open for another try.
        return;
    }
    m_Number = n;
    CDialog::OnOK();
}

namespace zuro {

// `number` is written only on IDOK; on false it keeps the caller's value. oneValue must not be
// zero, since OnAsk divides by it.
bool ParallelCapsDialog::Ask(int mode, int proposed, double oneValue, double required, int& number)
{
    CParallelCaps dlg;
    dlg.m_Mode = mode;
    dlg.m_Proposed = proposed;
    dlg.m_Number = proposed;
    if (mode == 0) {
        dlg.m_Cr = oneValue;
        dlg.m_Crequired = required;
    } else {
        dlg.m_Ir = oneValue;
        dlg.m_Irequired = required;
    }
    if (dlg.DoModal() != IDOK) return false;
    number = dlg.m_Number;
    return true;
}

} // namespace zuro
