// The text board: template 240, its two modes and the scroll to a long text's end.
#include "shell/dialogkit/Board.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

// A text longer than this opens scrolled so that its last kLinesInView lines show; the box is
// high enough for about that many lines of the board's face.
constexpr int kLongText = 20;
constexpr int kLinesInView = 15;

const dv::DialogTemplate kTemplate = {
    CBoard::IDD,
    "Board",
    0, 0, 280, 146,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "Courier New",
    8,
    {
        EDITTEXT(CBoard::IDC_TEXT, 7, 7, 266, 112, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                                                  WS_VSCROLL | WS_HSCROLL),
        PUSHBUTTON("Cancel", IDCANCEL, 7, 125, 60, 14),
        DEFPUSHBUTTON("OK", IDOK, 193, 125, 80, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

CBoard::CBoard(CWnd* parent) : CDialog(IDD, parent) {}

void CBoard::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TEXT, m_edit);
    DDX_Text(dx, IDC_TEXT, m_text);
}

BOOL CBoard::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    if (m_mode == kEdit) {
        if (m_pTarget) m_text = *m_pTarget;
        SetDlgItemText(IDOK, "&Save and exit");
    } else if (m_mode == kShow) {
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
    }
    m_edit.SetWindowText(m_text);
    const int lines = m_edit.GetLineCount();
    if (lines > kLongText) m_edit.LineScroll(lines - kLinesInView);
    m_edit.SetMargins(10, 0);
    return TRUE;
}

void CBoard::OnOK()
{
    if (m_mode == kEdit) {
        if (!UpdateData(TRUE)) return;
        if (m_pTarget) *m_pTarget = m_text;
    }
    EndDialog(IDOK);
}
