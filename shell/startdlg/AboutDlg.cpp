/*
 * Shows fixed texts from a template, two of whose lines are left empty and filled when the dialog
 * opens: OnInitDialog puts the result of GetProductVersionText into one and that of BuildLine into
 * the other.
 */
#include "shell/startdlg/AboutDlg.h"

#include "core/AppState.h"

namespace {

using namespace dv::rc;

// The first entry is the same IDD that the constructor passes to CDialog, so the two must stay
// equal.
const dv::DialogTemplate kTemplate = {
    CAboutDlg::IDD,
    "About Dravoline",
    0, 0, 243, 238,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        CONTROL("", IDC_STATIC, WC_STATIC, SS_ICON, 10, 10, 20, 20),
        LTEXT("", CAboutDlg::IDC_PRODUCT, 40, 12, 196, 8),
        LTEXT("", CAboutDlg::IDC_BUILD, 40, 24, 196, 8),
        LTEXT("Copyright (C) 2013-2024 The Dravoline developers", IDC_STATIC, 40, 42, 196, 8),
        LTEXT("All rights reserved", IDC_STATIC, 40, 53, 196, 8),
        LTEXT("For further information, please contact: ", IDC_STATIC, 40, 70, 196, 8),
        LTEXT("info@dravoline.example", IDC_STATIC, 50, 81, 186, 8),
        LTEXT("To report a software issue or provide a suggestion:", IDC_STATIC, 40, 98, 196, 8),
        LTEXT("support@dravoline.example", IDC_STATIC, 50, 109, 186, 8),
        GROUPBOX("", IDC_STATIC, 10, 128, 226, 70),
        LTEXT("Dravoline 3.0 and previous versions", CAboutDlg::IDC_EARLIER, 20, 140, 206, 8),
        LTEXT("Copyright (C) 2004-2012 The Dravoline research group", IDC_STATIC, 20, 155, 206, 8),
        LTEXT("and the Dravoline contributors", IDC_STATIC, 20, 166, 206, 8),
        LTEXT("All rights reserved", IDC_STATIC, 20, 181, 206, 8),
        DEFPUSHBUTTON("OK", IDOK, 186, 214, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

// When the argument is left out, __DATE__ is expanded where the call is compiled. The call in
// OnInitDialog therefore shows the day this source file was last compiled, which an incremental
// build can leave older than the rest of the program.
CString CAboutDlg::BuildLine(const char* compilerDate) { return CString("Build: ") + compilerDate; }

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PRODUCT, GetProductVersionText());
    SetDlgItemText(IDC_BUILD, BuildLine());
    // TRUE leaves it to the dialog to place the initial focus.
    return TRUE;
}
