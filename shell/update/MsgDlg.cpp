#include "shell/update/MsgDlg.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

// At the top-left of the screen, not centred; hidden until the second tick.
const dv::DialogTemplate kTemplate = {
    CMsgDlg::IDD,
    "Dravoline",
    0, 0, 161, 100,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION,
    "MS Shell Dlg",
    8,
    {
        LTEXT("Msg", CMsgDlg::IDC_MESSAGE, 20, 22, 130, 8),
        LTEXT("Please wait.", IDC_STATIC, 20, 38, 130, 8),
        CONTROL("", CMsgDlg::IDC_PROGRESS, PROGRESS_CLASS, WS_BORDER, 20, 68, 120, 6),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CMsgDlg, CDialog)

BEGIN_MESSAGE_MAP(CMsgDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CMsgDlg::CMsgDlg() : CDialog(IDD) {}

void CMsgDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
}

BOOL CMsgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.SetRange(0, kProgressEnd);
    m_progress.SetStep(1);
    return TRUE;
}

void CMsgDlg::Show(const CString& text)
{
    if (!m_hWnd) return;
    SetDlgItemText(IDC_MESSAGE, text);
    m_progress.SetPos(0);
    m_ticks = 0;
    SetTimer(kTimerId, kTickMs);
}

void CMsgDlg::Hide()
{
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    KillTimer(kTimerId);
}

void CMsgDlg::OnTimer(UINT_PTR id)
{
    ++m_ticks;
    if (m_ticks == 2) {
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (m_progress.GetPos() == kProgressEnd)
        m_progress.SetPos(0);
    else
        m_progress.StepIt();
    CDialog::OnTimer(id);
}

CMsgDlg& GetWaitDialog()
{
    // Never destroyed: its window goes with StopMsgThread while the window system still exists,
    // and nothing of it may be left for the exit handlers, which run after the window system.
    static CMsgDlg* dialog = new CMsgDlg;
    return *dialog;
}

void StartMsgThread()
{
    CMsgDlg& dialog = GetWaitDialog();
    if (!dialog.m_hWnd) dialog.Create(CMsgDlg::IDD, nullptr);
}

void StopMsgThread()
{
    CMsgDlg& dialog = GetWaitDialog();
    if (!dialog.m_hWnd) return;
    dialog.KillTimer(CMsgDlg::kTimerId);
    dialog.DestroyWindow();
}

void ShowWaitMsg(const CString& text) { GetWaitDialog().Show(text); }

void HideWaitMsg() { GetWaitDialog().Hide(); }
