/*
 * Asks which of two loops to use and hands the answer back in m_loop. The preset value decides
 * which button is ticked at the start, the click handlers keep the pair exclusive, and m_loop
 * changes only on OK.
 */
#include "tools/ui/SeleLoop.h"

namespace {

using S = CSeleLoop;

const dv::DialogTemplate kTemplate = {
    CSeleLoop::IDD,
    "Select loop",
    0, 0, 196, 86,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION,
    "MS Sans Serif",
    8,
    {
        dv::rc::LTEXT("Double loop .tro file was loaded.", IDC_STATIC, 10, 8, 176, 9),
        dv::rc::LTEXT("Select the loop from which the function to be added will be read.", IDC_STATIC, 10, 20,
                      176, 18),
        dv::rc::RADIOBUTTON("Outer loop", S::IDC_OUTER, 20, 42, 70, 10, WS_GROUP | WS_TABSTOP),
        dv::rc::RADIOBUTTON("Inner loop", S::IDC_INNER, 20, 54, 70, 10),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 136, 66, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CSeleLoop, CDialog)

BEGIN_MESSAGE_MAP(CSeleLoop, CDialog)
    ON_BN_CLICKED(CSeleLoop::IDC_OUTER, &CSeleLoop::OnOuter)
    ON_BN_CLICKED(CSeleLoop::IDC_INNER, &CSeleLoop::OnInner)
END_MESSAGE_MAP()

CSeleLoop::CSeleLoop(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CSeleLoop::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_OUTER, m_loop == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_INNER, m_loop == 1 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// The template uses RADIOBUTTON, not AUTORADIOBUTTON, so Windows does not move the tick by itself;
// this handler and OnInner each have to set both buttons.
void CSeleLoop::OnOuter()
{
    CheckDlgButton(IDC_OUTER, BST_CHECKED);
    CheckDlgButton(IDC_INNER, BST_UNCHECKED);
}

void CSeleLoop::OnInner()
{
    CheckDlgButton(IDC_OUTER, BST_UNCHECKED);
    CheckDlgButton(IDC_INNER, BST_CHECKED);
}

void CSeleLoop::OnOK()
{
    // With neither button ticked, as after a preset other than 0 or 1, the result is 0.
    m_loop = IsDlgButtonChecked(IDC_INNER) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}
