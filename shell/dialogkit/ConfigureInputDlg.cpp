/*
 * Lets the user choose an arrangement and type a count for rows and one for columns. Opening
 * formats the integer counts into text members, UpdateData moves texts and radio choice between
 * members and controls, and OK parses the texts back into the counts. The arrangement follows each
 * click, so a caller should take it over only after IDOK.
 */
#include "shell/dialogkit/ConfigureInputDlg.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"

#include <cstdio>

namespace {

// "Show by:" over the two choices, each with its count beside it; OK and Cancel on the right.
const dv::DialogTemplate kTemplate = {
    CConfigureInputDlg::IDD,
    "Configure",
    0, 0, 167, 58,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::LTEXT("Show by:", IDC_STATIC, 7, 7, 60, 8),
        dv::rc::AUTORADIOBUTTON("Rows", CConfigureInputDlg::IDC_BY_ROWS, 14, 21, 45, 10, WS_GROUP | WS_TABSTOP),
        dv::rc::EDITTEXT(CConfigureInputDlg::IDC_ROWS_TEXT, 62, 19, 30, 14, ES_AUTOHSCROLL),
        dv::rc::AUTORADIOBUTTON("Columns", CConfigureInputDlg::IDC_BY_COLUMNS, 14, 39, 45, 10),
        dv::rc::EDITTEXT(CConfigureInputDlg::IDC_COLUMNS_TEXT, 62, 37, 30, 14, ES_AUTOHSCROLL),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 110, 7, 50, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 110, 25, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// A count as the user may type it: leading blanks and anything after the number are allowed
// ("3 words" is 3); it must be above 0.
bool ScanCount(const CString& text, int& count)
{
    // The scan stops at the first character that cannot belong to a whole number, so "2.5" gives
    // 2; "", "abc", "0" and "-4" are refused and leave count untouched.
    int value = 0;
    if (std::sscanf(text, "%d", &value) != 1 || value <= 0) return false;
    count = value;
    return true;
}

} // namespace

IMPLEMENT_DYNAMIC(CConfigureInputDlg, CDialog)

BEGIN_MESSAGE_MAP(CConfigureInputDlg, CDialog)
    ON_BN_CLICKED(CConfigureInputDlg::IDC_BY_ROWS, &CConfigureInputDlg::OnArrangement)
    ON_BN_CLICKED(CConfigureInputDlg::IDC_BY_COLUMNS, &CConfigureInputDlg::OnArrangement)
END_MESSAGE_MAP()

CConfigureInputDlg::CConfigureInputDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CConfigureInputDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ROWS_TEXT, m_rowText);
    DDX_Text(dx, IDC_COLUMNS_TEXT, m_columnText);
    // The index counts the radio buttons of the group that starts at IDC_BY_ROWS, so their order
    // in the template fixes the meaning of m_arrangement.
    DDX_Radio(dx, IDC_BY_ROWS, m_arrangement);
}

BOOL CConfigureInputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_rowText.Format("%d", m_rowCount);
    m_columnText.Format("%d", m_columnCount);
    // The base class has already run an exchange with the earlier texts; this second one brings
    // the formatted counts into the edits.
    UpdateData(FALSE);
    return TRUE;
}

void CConfigureInputDlg::OnArrangement() { UpdateData(TRUE); }

void CConfigureInputDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    int rows = 0, columns = 0;
    if (!ScanCount(m_rowText, rows)) {
        AfxMessageBox("Number of rows is not correct.\nPlease, fix the problem and try again.", MB_OK);
        return;
    }
    if (!ScanCount(m_columnText, columns)) {
        AfxMessageBox("Number of columns is not correct.\nPlease, fix the problem and try again.", MB_OK);
        return;
    }
    // Stored only once both texts have passed, so a refused column count does not leave a new row
    // count behind.
    m_rowCount = rows;
    m_columnCount = columns;
    EndDialog(IDOK);
}
